/*
 * Runs one particle system. LoadSystem reserves its pool against a budget shared by every system,
 * LoadEmitter and LoadImpact read how particles are born and pulled, and CheckNumbers refuses an
 * effect whose numbers would turn infinite or NaN. Each Update first ages the live particles,
 * whatever the state: they move, grow, recolour, animate and die. Then, while running, it gives
 * birth to at most one. Live particles are packed at the front of the pool and counted by
 * liveCount_; a dead one is replaced by the last. The destructor returns the pool's records to the
 * budget.
 */
#include "engine/media/particles/JC_APARTICLE_SYSTEM.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/JCCallback.h"
#include "engine/media/particles/JCParticleRandom.h"

namespace QOR {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
// Every particle lives at least this long, so age / life never divides by zero or by a negative
// life.
constexpr float kLifeFloor = 0.001f;  // seconds

// A missing node or attribute reads as 0 for both ends.
void ReadRange(const pugi::xml_node& node, float& min, float& max) {
  min = node.attribute("min").as_float();
  max = node.attribute("max").as_float();
}

JS_COLORf ReadColor(const pugi::xml_attribute& attribute) {
  // The text is read as hexadecimal, so "FF" gives 255; a missing attribute parses "0".
  return JS_COLORf(static_cast<uint32_t>(std::strtoul(attribute.as_string("0"), nullptr, 16)));
}

// Particle records held by every living system together.
std::atomic<int64_t> reservedParticles{0};

// Takes `count` records (negative: gives them back); false when they do not fit.
bool Reserve(int64_t count) {
  // The compare-and-swap retries with the fresh total until the update lands. A give-back always
  // lands, while a take fails once it would pass the budget: with a budget of 100 and 95 held,
  // taking 10 fails.
  int64_t held = reservedParticles.load();
  do {
    if (count > 0 && held + count > JC_APARTICLE_SYSTEM::kParticleBudget) return false;
  } while (!reservedParticles.compare_exchange_weak(held, held + count));
  return true;
}

// A double can hold a finite value that overflows a float, such as 1e39. The loaders read floats,
// so such a value counts as not finite.
bool FiniteFloat(double value) { return std::isfinite(value) && std::fabs(value) <= static_cast<double>(FLT_MAX); }

// The attributes an effect reads as numbers (blank-separated when there are two);
// the integers ("count_max", "row", ...) cannot be anything but finite.
constexpr const char* kNumberAttributes[] = {
    "position", "emission_time", "emission_delay", "value", "min", "max", "start_x", "start_y", "end_x",
    "end_y", "random", "attraction", "texX1", "texY1", "texX2", "texY2"};

bool IsNumberAttribute(const char* name) {
  for (const char* number : kNumberAttributes) {
    if (std::strcmp(name, number) == 0) return true;
  }
  return false;
}

// Each blank-separated piece of the text read as a number, as the loaders read it.
bool AllPiecesFinite(const char* text) {
  // strtod also reads "inf" and "nan", which are refused here. In "1 2" both pieces are checked,
  // and a piece such as "abc" is skipped, as the loaders read it as 0.
  const char* cursor = text;
  while (*cursor != '\0') {
    char* end = nullptr;
    const double value = std::strtod(cursor, &end);
    if (!FiniteFloat(value)) return false;
    if (end == cursor) {  // not a number: read as 0; skip the piece
      while (*cursor != '\0' && *cursor != ' ') ++cursor;
    } else {
      cursor = end;
    }
    while (*cursor == ' ') ++cursor;
  }
  return true;
}

// A missing attribute reads as 0.
double Number(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_double(); }

// A span the emitter scales a random fraction by; its ends are finite already.
bool SpanFinite(double from, double to) {
  // Both ends are rounded to float and subtracted in float, as the emitter does. For example, min
  // -3e38 and max 3e38 are each finite, but their span overflows to infinity.
  return FiniteFloat(static_cast<double>(static_cast<float>(to) - static_cast<float>(from)));
}

// Walks the element and its element children depth first. The first failure writes the element
// path (names joined by "/") and what failed into `where`, then stops the walk.
bool CheckNode(const pugi::xml_node& node, const std::string& path, std::string* where) {
  const auto fail = [&](const std::string& what) {
    if (where) *where = path + " " + what;
    return false;
  };
  for (const pugi::xml_attribute attribute : node.attributes()) {
    if (IsNumberAttribute(attribute.name()) && !AllPiecesFinite(attribute.value())) {
      return fail(std::string("\"") + attribute.name() + "\"");
    }
  }
  if (node.attribute("min") && node.attribute("max") && !SpanFinite(Number(node, "min"), Number(node, "max"))) {
    return fail("max - min");
  }
  // Spread is drawn between -value and value, so the span checked is twice the value.
  if (std::strcmp(node.name(), "spread") == 0 && !SpanFinite(-Number(node, "value"), Number(node, "value"))) {
    return fail("2 x value");
  }
  if (std::strcmp(node.name(), "size") == 0 && (!SpanFinite(Number(node, "start_x"), Number(node, "end_x")) ||
                                                !SpanFinite(Number(node, "start_y"), Number(node, "end_y")))) {
    return fail("end - start");
  }
  for (const pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (!CheckNode(child, path + "/" + child.name(), where)) return false;
  }
  return true;
}

}  // namespace

int64_t JC_APARTICLE_SYSTEM::ReservedParticles() { return reservedParticles.load(); }

bool JC_APARTICLE_SYSTEM::CheckNumbers(const pugi::xml_node& effect, std::string* where) {
  return CheckNode(effect, effect.name(), where);
}

// Gives back every record the pool holds, live or not.
JC_APARTICLE_SYSTEM::~JC_APARTICLE_SYSTEM() { Reserve(-static_cast<int64_t>(particles_.size())); }

bool JC_APARTICLE_SYSTEM::LoadSystem(const pugi::xml_node& system) {
  if (!system) return false;
  // More than the whole budget is refused here rather than wrapped or cut.
  const unsigned long long wanted = system.attribute("count_max").as_ullong();
  if (wanted > static_cast<unsigned long long>(kParticleBudget)) return false;
  // The fields below are set only after the capacity is granted, so a refused system keeps its
  // earlier settings.
  if (!SetCapacity(static_cast<int32_t>(wanted))) return false;
  name_ = system.attribute("name").as_string();
  loop_ = system.attribute("loop").as_bool();
  position_.Parse(system.attribute("position").as_string());
  emissionTime_ = system.attribute("emission_time").as_float();
  emissionDelay_ = system.attribute("emission_delay").as_float();
  // These stay at 1 or more, so the frame period below never divides by zero and the frame index
  // modulo is defined.
  frameCount_ = std::max(1, system.attribute("frame_count").as_int(1));
  rows_ = std::max(1, system.attribute("row").as_int(1));
  columns_ = std::max(1, system.attribute("col").as_int(1));
  framesPerSecond_ = std::max(1, system.attribute("frame_per_second").as_int(1));
  return true;
}

bool JC_APARTICLE_SYSTEM::LoadEmitter(const pugi::xml_node& emitter) {
  if (!emitter) return false;
  const pugi::xml_node emission = emitter.child("emission");
  // Absent children read as 0, so this answers true for any non-null emitter.
  direction_ = emission.child("direction").attribute("value").as_float();
  spread_ = emission.child("spread").attribute("value").as_float();
  perSecond_ = emission.child("per_second").attribute("value").as_float();
  const pugi::xml_node particle = emitter.child("particle");
  ReadRange(particle.child("life_time"), lifeMin_, lifeMax_);
  ReadRange(particle.child("speed"), speedMin_, speedMax_);
  ReadRange(particle.child("acceleration"), accelerationMin_, accelerationMax_);
  ReadRange(particle.child("acceleration_tangential"), tangentialMin_, tangentialMax_);
  // Tangential acceleration is stored in radians now, while direction, spread, angle and spin stay
  // in degrees until Emit converts them.
  tangentialMin_ *= kRadiansPerDegree;
  tangentialMax_ *= kRadiansPerDegree;
  ReadRange(particle.child("gravitation"), gravitationMin_, gravitationMax_);
  const pugi::xml_node size = particle.child("size");
  startSize_.Set(size.attribute("start_x").as_float(), size.attribute("start_y").as_float());
  endSize_.Set(size.attribute("end_x").as_float(), size.attribute("end_y").as_float());
  sizeRandom_ = size.attribute("random").as_float();
  ReadRange(particle.child("angle"), angleMin_, angleMax_);
  ReadRange(particle.child("spin"), spinMin_, spinMax_);
  const pugi::xml_node color = particle.child("color");
  startColor_ = ReadColor(color.attribute("start"));
  endColor_ = ReadColor(color.attribute("end"));
  colorRandom_ = color.attribute("random").as_float();
  return true;
}

void JC_APARTICLE_SYSTEM::LoadImpact(const pugi::xml_node& impact) {
  impact_.reset();
  // The reset comes first, so reloading without an impact drops the old one; only type 1 builds a
  // magnet.
  if (!impact || impact.attribute("type").as_int() != 1) return;
  JS_VECTOR2 position;
  position.Parse(impact.attribute("position").as_string());
  impact_ = std::make_unique<JC_APARTICLE_IMPACT_MAGNET>(impact.attribute("name").as_string(),
                                                         impact.attribute("attraction").as_float(), position);
}

bool JC_APARTICLE_SYSTEM::SetCapacity(int32_t capacity) {
  capacity = std::max(0, capacity);
  // An unchanged capacity with a matching pool returns at once, without touching the budget.
  if (capacity == capacity_ && particles_.size() == static_cast<size_t>(capacity)) return true;
  // Shrinking gives records back and always succeeds. Going from 100 to 40 with 55 live gives back
  // 60 records, keeps the first 40 live particles and drops 15.
  const int64_t growth = static_cast<int64_t>(capacity) - static_cast<int64_t>(particles_.size());
  if (!Reserve(growth)) return false;
  std::vector<JSParticle> resized(static_cast<size_t>(capacity));
  liveCount_ = std::min(liveCount_, capacity);
  // Only the front liveCount_ slots hold particles, so copying them keeps every surviving
  // particle.
  std::copy_n(particles_.begin(), liveCount_, resized.begin());
  particles_.swap(resized);
  capacity_ = capacity;
  return true;
}

bool JC_APARTICLE_SYSTEM::Start() {
  if (state_ == kRunning) return false;
  // From kStopped the emission clock and the delay restart; from kPaused both continue where they
  // were.
  if (state_ == kStopped) {
    elapsed_ = 0.0f;
    countdown_ = emissionDelay_;
  }
  state_ = kRunning;
  return true;
}

bool JC_APARTICLE_SYSTEM::Stop() {
  if (state_ == kStopped) return false;
  // Live particles keep ageing in Update whatever the state, so they finish their lives.
  state_ = kStopped;
  return true;
}

bool JC_APARTICLE_SYSTEM::Pause() {
  if (state_ != kRunning) return false;
  // Only emission pauses; Age still runs in each Update, so live particles keep moving.
  state_ = kPaused;
  return true;
}

void JC_APARTICLE_SYSTEM::Update() { Update(FrameTime); }

void JC_APARTICLE_SYSTEM::Update(float dt) {
  // Ageing comes first, so a slot freed by a death this frame can take this frame's birth.
  Age(dt);
  if (state_ != kRunning) return;
  elapsed_ += dt;
  // A looping system never stops here; a single-shot one stops once its emission time has passed.
  if (elapsed_ > emissionTime_ && !loop_) {
    state_ = kStopped;
    return;
  }
  // One birth a frame at most: a countdown that stays at or below zero (a zero
  // frame time, a high rate) must neither fill the pool at once nor spin.
  if (liveCount_ >= capacity_) return;
  // With per_second 20 the countdown is 0.05 s. At dt 0.016 it goes 0.034, 0.018, 0.002, -0.014,
  // so a particle is born every fourth frame. That is 15 a second at 60 frames, because the
  // remainder is dropped on reset.
  countdown_ -= dt;
  if (countdown_ > 0.0f) return;
  Emit();
  // A zero or negative rate makes the countdown infinite, so only the first particle after the
  // delay is born.
  countdown_ = perSecond_ > 0.0f ? 1.0f / perSecond_ : std::numeric_limits<float>::infinity();
}

void JC_APARTICLE_SYSTEM::Emit() {
  if (liveCount_ >= capacity_) return;
  JSParticle& p = particles_[static_cast<size_t>(liveCount_)];
  // The direction is in degrees, plus a random offset within plus or minus the spread, then
  // converted to radians.
  const float direction = (direction_ + JCParticleRandom::Range(-spread_, spread_)) * kRadiansPerDegree;
  // Written so that a NaN, too, gives the shortest life rather than one that never ends.
  const float life = JCParticleRandom::Range(lifeMin_, lifeMax_);
  p.life = life > kLifeFloor ? life : kLifeFloor;
  p.age = 0.0f;
  const float speed = JCParticleRandom::Range(speedMin_, speedMax_);
  p.acceleration = JCParticleRandom::Range(accelerationMin_, accelerationMax_);
  p.tangentialAcceleration = JCParticleRandom::Range(tangentialMin_, tangentialMax_);
  const float gravitation = JCParticleRandom::Range(gravitationMin_, gravitationMax_);
  p.angle = JCParticleRandom::Range(angleMin_, angleMax_) * kRadiansPerDegree;
  p.spin = JCParticleRandom::Range(spinMin_, spinMax_) * kRadiansPerDegree;
  p.position = position_;
  p.velocity.Set(speed * std::cos(direction), -speed * std::sin(direction));  // y grows downwards
  p.gravity.Set(0.0f, gravitation);
  p.birthSize = startSize_;
  p.deathSize = endSize_;
  // The birth size moves from the start size towards the end size by a random share up to
  // sizeRandom: start 10, end 30 and random 0.5 give 10 to 20.
  if (sizeRandom_ > 0.0f) p.birthSize += (endSize_ - startSize_) * JCParticleRandom::Range(0.0f, sizeRandom_);
  p.birthColor = startColor_;
  p.deathColor = endColor_;
  // The birth colour is offset towards the end colour in the same way as the size.
  if (colorRandom_ > 0.0f) p.birthColor += (endColor_ - startColor_) * JCParticleRandom::Range(0.0f, colorRandom_);
  p.size = p.birthSize;
  p.color = p.birthColor;
  p.frameCount = frameCount_;
  p.frameIndex = 0;
  // framesPerSecond_ 10 gives 0.1 s per frame.
  p.framePeriod = 1.0f / static_cast<float>(framesPerSecond_);
  p.frameTimer = 0.0f;
  ++liveCount_;
}

void JC_APARTICLE_SYSTEM::Age(float dt) {
  int32_t i = 0;
  // The order of live particles is not kept: with 5 live, a death at index 1 copies index 4 there,
  // and index 1 is checked again.
  while (i < liveCount_) {
    JSParticle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age > p.life) {
      // The last live particle takes its place and is examined next.
      p = particles_[static_cast<size_t>(liveCount_ - 1)];
      --liveCount_;
      continue;
    }
    // The acceleration acts along the direction of travel and the tangential one at right angles
    // to it; gravity is added as a fixed vector.
    JS_VECTOR2 along = p.velocity;
    along.Normalize();
    JS_VECTOR2 across = along;
    across.Rotate(3.14159265358979f / 2.0f);
    // The position moves with the velocity from before this frame's change.
    p.position += p.velocity * dt;
    p.velocity += (along * p.acceleration + across * p.tangentialAcceleration + p.gravity) * dt;
    // t stays at or below 1, because a particle past its life was removed above.
    const float t = p.age / p.life;
    if (p.deathSize != p.birthSize) p.size = p.birthSize + (p.deathSize - p.birthSize) * t;
    p.angle += p.spin * dt;
    if (p.deathColor != p.birthColor) p.color = p.birthColor + (p.deathColor - p.birthColor) * t;
    if (p.frameCount > 1) {
      p.frameTimer += dt;
      if (p.frameTimer > p.framePeriod) {
        // The leftover time is dropped, so at most one frame is advanced each update, wrapping to
        // 0 after the last.
        p.frameTimer = 0.0f;
        p.frameIndex = (p.frameIndex + 1) % p.frameCount;
      }
    }
    // The impact sees the particle after it has moved.
    if (impact_) impact_->Apply(p, dt);
    ++i;
  }
}

}  // namespace QOR
