#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JS_COLORf.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/media/particles/JC_APARTICLE_IMPACT.h"

namespace pugi {
class xml_node;
}

namespace QOR {

// One particle of a system's fixed pool (136 bytes).
struct JSParticle {
  float life = 0.0f;  // seconds
  float age = 0.0f;   // seconds
  JS_VECTOR2 position;
  JS_VECTOR2 velocity;      // pixels per second
  float acceleration = 0.0f;            // along the motion
  float tangentialAcceleration = 0.0f;  // across the motion
  JS_VECTOR2 gravity;                   // (0, gravitation)
  JS_VECTOR2 size;
  JS_VECTOR2 birthSize;
  JS_VECTOR2 deathSize;
  float angle = 0.0f;  // radians
  float spin = 0.0f;   // radians per second
  JS_COLORf color;
  JS_COLORf birthColor;
  JS_COLORf deathColor;
  int32_t frameCount = 1;
  int32_t frameIndex = 0;
  float framePeriod = 1.0f;  // seconds
  float frameTimer = 0.0f;
};

// The core of a particle effect: emits, moves, ages and removes particles; a
// renderer derived from it draws them.
class JC_APARTICLE_SYSTEM {
 public:
  enum State : int32_t { kStopped = 0, kRunning = 1, kPaused = 2 };

  JC_APARTICLE_SYSTEM() = default;
  virtual ~JC_APARTICLE_SYSTEM();
  JC_APARTICLE_SYSTEM(const JC_APARTICLE_SYSTEM&) = delete;
  JC_APARTICLE_SYSTEM& operator=(const JC_APARTICLE_SYSTEM&) = delete;

  // -1 without a drawing object, else 1.
  virtual int Draw() = 0;

  // Every number an effect element holds must be finite as a float, and so must
  // the spans the emitter draws from (max - min, the spread both ways, end size -
  // start size): anything else would give particles of infinite or NaN life,
  // place or colour. False names the first offender in `where` (may be null).
  static bool CheckNumbers(const pugi::xml_node& effect, std::string* where);

  // The parts of an effect element; false when the element is missing.
  // LoadSystem is also false, with nothing changed, when the particle budget
  // cannot take its "count_max".
  bool LoadSystem(const pugi::xml_node& system);
  bool LoadEmitter(const pugi::xml_node& emitter);
  // Only "type" 1 (a magnet) makes an impact; anything else leaves none.
  void LoadImpact(const pugi::xml_node& impact);

  // Moves and ages the live particles, then emits at most one (frame time from QOR::FrameTime).
  void Update();
  void Update(float dt);
  bool Start();
  bool Stop();
  bool Pause();
  // Keeps the live particles that fit. False, with nothing changed, when the
  // growth does not fit the particle budget shared by all systems.
  bool SetCapacity(int32_t capacity);

  // Particle records all systems together may hold. Every record costs memory
  // from load on (136 bytes), whether or not it ever lives, so the bound is on
  // all pools together. The shipped effects hold 181 records and a frame can
  // sensibly draw a few thousand particles; 65536 records (under 9 MB) leaves
  // ample room for richer data, while a small, hand-edited or damaged "fx.xml"
  // can no longer make the game ask for gigabytes ("count_max" alone could ask
  // for four billion records per effect).
  static constexpr int64_t kParticleBudget = 65536;
  // Particle records the living systems hold now.
  static int64_t ReservedParticles();

  void SetPosition(float x, float y) { position_.Set(x, y); }
  const JS_VECTOR2& GetPosition() const { return position_; }
  const std::string& GetName() const { return name_; }
  State GetState() const { return state_; }
  int32_t GetLiveCount() const { return liveCount_; }
  int32_t GetCapacity() const { return capacity_; }
  const JSParticle& GetParticle(int32_t index) const { return particles_[static_cast<size_t>(index)]; }
  float GetElapsed() const { return elapsed_; }
  const JC_APARTICLE_IMPACT* GetImpact() const { return impact_.get(); }
  const JS_VECTOR2& GetStartSize() const { return startSize_; }
  int32_t GetRows() const { return rows_; }
  int32_t GetColumns() const { return columns_; }

 protected:
  void Emit();
  void Age(float dt);

  std::string name_;
  bool loop_ = false;
  JS_VECTOR2 position_;
  float emissionTime_ = 0.0f;   // seconds
  float emissionDelay_ = 0.0f;  // seconds
  int32_t capacity_ = 0;
  int32_t frameCount_ = 1;
  int32_t rows_ = 1;
  int32_t columns_ = 1;
  int32_t framesPerSecond_ = 1;
  State state_ = kStopped;

  float direction_ = 0.0f;  // degrees, 90 up the screen
  float spread_ = 0.0f;     // degrees either side
  float perSecond_ = 0.0f;
  float lifeMin_ = 0.0f, lifeMax_ = 0.0f;
  float speedMin_ = 0.0f, speedMax_ = 0.0f;
  float accelerationMin_ = 0.0f, accelerationMax_ = 0.0f;
  float tangentialMin_ = 0.0f, tangentialMax_ = 0.0f;  // radians
  float gravitationMin_ = 0.0f, gravitationMax_ = 0.0f;
  JS_VECTOR2 startSize_;
  JS_VECTOR2 endSize_;
  float sizeRandom_ = 0.0f;
  float angleMin_ = 0.0f, angleMax_ = 0.0f;  // degrees
  float spinMin_ = 0.0f, spinMax_ = 0.0f;    // degrees per second
  JS_COLORf startColor_;
  JS_COLORf endColor_;
  float colorRandom_ = 0.0f;

  std::unique_ptr<JC_APARTICLE_IMPACT> impact_;
  std::vector<JSParticle> particles_;  // capacity records; the first liveCount_ live
  float elapsed_ = 0.0f;
  float countdown_ = 0.0f;  // seconds to the next birth
  int32_t liveCount_ = 0;
};

}  // namespace QOR
