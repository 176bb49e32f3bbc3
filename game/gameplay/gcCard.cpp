/*
 * Keeps one card's two records: level_ holds the entry as read, and current_ holds what play
 * changes. The seven quads each hang on their own transform parented to transform_, so moving or
 * turning transform_ moves the whole card. Flights wait in flights_ as gcCardFlight bots and run
 * one after another. Each flight's begin and end go through OnFlightStart and OnFlightEnd, which
 * set the moving flag and the global animating flag and pop the next callback from the start and
 * end deques in the order StartFlight pushed them. A change of zLayer or of the moving flag tells
 * the order watcher, and Draw picks back or face by comparing which side faces the viewer with the
 * free flag.
 */
#include "game/gameplay/gcCard.h"

#include <cmath>
#include <memory>
#include <pugixml.hpp>
#include <utility>

#include "engine/core/JCCallback.h"
#include "engine/core/JCRandom.h"
#include "engine/media/bots/JCBotFactories.h"
#include "engine/media/bots/JC_BOT_SWING.h"
#include "engine/media/bots/JC_BOT_TRANSFORM.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcFlightParams.h"
#include "game/gameplay/gcLevelFile.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

// Used by Draw to turn a face seen from behind a further half turn.
constexpr float kPi = 3.14159265358979323846f;

struct ShakeSettings {
  float shift = 3.0f;
  float speed = 100.0f;
  float damping = 100.0f;
};
// A function-local static that every card shares: SetShakeSettings overwrites it and Shake reads
// it, so new settings reach every card's next swing.
ShakeSettings& Shaking() {
  static ShakeSettings settings;
  return settings;
}

// One flight of a card: waits out its delay, then carries the card's
// transform from where it stands to the end transform, telling the card when
// it starts and when it ends.
class gcCardFlight : public JC_BASE {
 public:
  gcCardFlight(gcCard* card, const JS_TRANSFORM3& end, float durationSeconds, float delaySeconds)
      : card_(card), end_(end), duration_(durationSeconds), delay_(delaySeconds) {
    InitDirectBot(*this, "card_flight");
  }

  // While the flight has not begun, each update takes FrameTime off the delay. With a delay of
  // 0.05 and a frame time of 0.016, the values run 0.034, 0.018 and 0.002, and on the fourth
  // update -0.014 starts the flight, whose transform bot is updated in that same frame. Once
  // ended_ is set, End cannot run twice. kMsgFinishNow begins a flight that is still waiting, so
  // both hooks fire in order even when it is cut short.
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override {
    if (message == kMsgUpdate) {
      if (ended_) return kBotFinished;
      if (!transform_) {
        delay_ -= FrameTime;
        if (delay_ > 0.0f) return 0;
        Begin();
      }
      if (transform_->OnMessage(kMsgUpdate, a, b, c, d) == kBotFinished) {
        End();
        return kBotFinished;
      }
      return 0;
    }
    if (message == kMsgFinishNow) {
      if (ended_) return 0;
      if (!transform_) Begin();
      transform_->JumpToEnd();
      End();
      return 0;
    }
    return 0;
  }

 private:
  void Begin() {
    // The start is captured now, when the delay has run out.
    transform_ = CreateBotTransform(&card_->GetTransform(), end_, duration_, 0.0f);
    // The hook runs only after the transform bot exists, so a callback already sees a started
    // flight.
    card_->OnFlightStart();
  }
  void End() {
    ended_ = true;
    card_->OnFlightEnd();
  }

  gcCard* card_ = nullptr;  // the owner of the queue that holds this flight
  JS_TRANSFORM3 end_;
  float duration_ = 0.0f;
  float delay_ = 0.0f;
  std::unique_ptr<JC_BOT_TRANSFORM> transform_;
  bool ended_ = false;
};

}  // namespace

// Both arrays are members and copying is deleted, so these pointers into the card stay valid for
// the card's whole life.
gcCard::gcCard(gcCardSheet* sheet, gcDeck* deck) : sheet_(sheet), deck_(deck) {
  for (int32_t i = 0; i < kQuadCount; ++i) {
    quadTransforms_[i].parent = &transform_;
    quads_[i].mesh.transform = &quadTransforms_[i];
  }
}

gcCard::~gcCard() {
  // The flights and bots point into this card; they go first.
  flights_.DeleteAll();
  bots_.DeleteAll();
}

void gcCard::SetShakeSettings(float shift, float speed, float damping) {
  Shaking() = ShakeSettings{shift, speed, damping};
}

bool gcCard::ReadEntry(const pugi::xml_node& node) {
  gcCardRecord record = gcLevelFile::ReadCardRecord(node);
  // A value the sheet cannot draw is dealt instead (the level reader refuses such files).
  if (record.value != -1 && !gcCardSheet::IsCardValue(record.value)) record.value = -1;
  return SetRecord(record);
}

bool gcCard::SetRecord(const gcCardRecord& record) {
  // Checks the value again because SetRecord can be called directly with a record built in code,
  // not only through ReadEntry.
  gcCardRecord fresh;
  record.CopyInto(fresh);
  if (fresh.value != -1 && !gcCardSheet::IsCardValue(fresh.value)) fresh.value = -1;
  // The level copy is the entry as read; the current copy keeps its dealt
  // value when the entry leaves the value to the deal.
  level_ = fresh;
  fresh.CopyInto(current_);
  // The quads are set up first so that RefreshValueFace reads the new joker flag and value, and
  // the watcher hears last because the zLayer may have changed.
  RefreshQuads();
  PlaceTransform();
  OrderChanged();
  return true;
}

void gcCard::PlaceTransform() {
  transform_.SetPosition(current_.position);
  transform_.SetAngle(current_.angle);
}

void gcCard::RefreshQuads() {
  // Without a sheet no quad is touched.
  if (!sheet_) return;
  sheet_->SetupFaceBase(quads_[kQuadFaceBase], &quadTransforms_[kQuadFaceBase]);
  RefreshBack();
  sheet_->SetupSpecialBackMark(quads_[kQuadSpecialBackMark], &quadTransforms_[kQuadSpecialBackMark]);
  RefreshValueFace();
  sheet_->SetupSpecialBase(quads_[kQuadSpecialBase], &quadTransforms_[kQuadSpecialBase]);
  sheet_->SetupBonus(quads_[kQuadBonus], &quadTransforms_[kQuadBonus]);
  sheet_->SetupHighlight(quads_[kQuadHighlight], &quadTransforms_[kQuadHighlight]);
}

void gcCard::RefreshBack() {
  if (sheet_) sheet_->SetupBack(quads_[kQuadBack], &quadTransforms_[kQuadBack]);
}

void gcCard::RefreshValueFace() {
  if (!sheet_) return;
  if (current_.joker) {
    sheet_->SetupJoker(quads_[kQuadValue], &quadTransforms_[kQuadValue]);
  } else {
    sheet_->SetupValue(quads_[kQuadValue], current_.value, &quadTransforms_[kQuadValue]);
  }
}

void gcCard::SetValue(int32_t v) {
  // The level's fixed value wins: with level_.value 5 and v 9 the card gets 5, and with
  // level_.value -1 it gets 9. A value the sheet cannot draw leaves the card's value and face
  // unchanged.
  const int32_t value = level_.value != -1 ? level_.value : v;
  // Only values the sheet draws become the card's.
  if (!gcCardSheet::IsCardValue(value)) return;
  current_.value = value;
  RefreshValueFace();
}

void gcCard::OverrideValue(int32_t v) {
  if (!gcCardSheet::IsCardValue(v)) return;
  current_.value = v;
  RefreshValueFace();
}

void gcCard::MarkBonus() {
  // Both records are set here, while the joker, selected and removed markers change only current_.
  // Draw reads the bonus flag directly, so no quad refresh is needed.
  level_.bonus = true;
  current_.bonus = true;
}

void gcCard::MakeJoker() {
  current_.joker = true;
  RefreshValueFace();
}

void gcCard::ClearJoker() {
  current_.joker = false;
  RefreshValueFace();
}

void gcCard::ResetToLevel() {
  // Goes through the setter, so the watcher hears only when the layer really changes.
  SetZLayer(level_.zLayer);
  current_.under = level_.under;
  current_.over = level_.over;
  current_.removed = false;
  current_.selected = false;
  current_.hovered = false;
  // Cleared through ClearJoker so the value face is set up again.
  if (current_.joker) ClearJoker();
  // Free follows the restored cover list: a card that play had uncovered is
  // covered again (and not takeable) once its cards are back on it.
  RecomputeFree();
}

void gcCard::MarkRemoved() {
  current_.removed = true;
  current_.selected = false;
  current_.hovered = false;
  if (current_.joker) ClearJoker();
  // The deck is told only after the flags are cleared, so it sees the card already removed.
  if (deck_) deck_->OnFlightDone();
}

void gcCard::RemoveOver(int32_t id) {
  // Only the first match is erased. An absent id removes nothing, but free is still recomputed.
  for (auto it = current_.over.begin(); it != current_.over.end(); ++it) {
    if (*it == id) {
      current_.over.erase(it);
      break;
    }
  }
  RecomputeFree();
}

void gcCard::AddOver(int32_t id) {
  current_.over.push_back(id);
  RecomputeFree();
}

void gcCard::SetFree(bool free) {
  current_.free = free;
  // Only becoming free resets the flips; a card that loses free keeps its rotation.
  if (free) {
    transform_.rotation.x = 0.0f;
    transform_.rotation.y = 0.0f;
  }
}

void gcCard::RecomputeFree() { SetFree(current_.over.empty()); }

void gcCard::SetPosition(const JS_VECTOR2& position) {
  current_.position = position;
  transform_.SetPosition(position);
}

void gcCard::SetAngle(float angle) {
  current_.angle = angle;
  transform_.SetAngle(angle);
}

// Unlike SetPosition, this shifts the level record as well, so ResetToLevel and later reads keep
// the board offset.
void gcCard::OffsetPosition(const JS_VECTOR2& offset) {
  level_.position.x += offset.x;
  level_.position.y += offset.y;
  current_.position.x += offset.x;
  current_.position.y += offset.y;
  transform_.Move(offset.x, offset.y);
}

bool gcCard::IsFaceSideShown() const {
  // A flip of pi about y gives a cosine of -1, so the back side is towards the viewer.
  return std::cos(transform_.rotation.x) > 0.0f && std::cos(transform_.rotation.y) > 0.0f;
}

// Free with the face towards the viewer draws the face; covered with the face towards the viewer
// draws the back; covered and turned by pi draws the face; free and turned draws the back.
bool gcCard::DrawsFace() const { return IsFaceSideShown() == current_.free; }

void gcCard::Draw() {
  if (!visible_) return;
  if (!DrawsFace()) {
    quads_[kQuadBack].DrawComposed();
    if (current_.special) quads_[kQuadSpecialBackMark].DrawComposed();
    return;
  }
  // A face seen from behind (turned about y past a quarter turn) is drawn a
  // half turn further, so that it never shows mirrored. Only the drawing
  // uses the turned angle: the card's own angle stays as its flight left it.
  const float flipY = transform_.rotation.y;
  // For example, 2.5 radians has a negative cosine and is drawn at about 5.64, whose cosine is
  // positive. The real angle comes back after the quads are drawn.
  if (std::cos(flipY) < 0.0f) transform_.rotation.y = flipY + kPi;
  // The highlight is drawn first so it lies under the face base.
  if (current_.selected || current_.hovered) quads_[kQuadHighlight].DrawComposed();
  quads_[current_.special ? kQuadSpecialBase : kQuadFaceBase].DrawComposed();
  quads_[kQuadValue].DrawComposed();
  if (current_.bonus) quads_[kQuadBonus].DrawComposed();
  transform_.rotation.y = flipY;
}

bool gcCard::OnHover() {
  // While anything moves, the hovered flag keeps its last value rather than being cleared.
  if (current_.moving || gcGlobals::Instance().IsCardAnimating()) return false;
  if (!DrawsFace()) return false;
  // The hit test uses the face base quad even for a special card, whose drawn base is a different
  // quad.
  current_.hovered = quads_[kQuadFaceBase].mesh.IsUnderCursor();
  return current_.hovered;
}

bool gcCard::OnPress() {
  // A press counts only on a card the last OnHover found under the pointer.
  if (current_.moving || gcGlobals::Instance().IsCardAnimating() || !current_.hovered) return false;
  if (current_.selected) return true;
  return deck_ ? deck_->TryCard(this) : false;
}

int32_t gcCard::Update() {
  // A counter rather than a flag, so an Update nested inside a callback keeps IsUpdating true
  // until the outer call ends.
  ++updating_;
  flights_.Run();
  bots_.Update();
  --updating_;
  return 1;
}

void gcCard::StartFlight(const gcFlightParams& params, FlightCallback onStart, FlightCallback onEnd) {
  // The callbacks are queued in the same order as the flights, so each flight's hooks pop its own
  // pair.
  startCallbacks_.push_back(onStart);
  endCallbacks_.push_back(onEnd);
  const JS_TRANSFORM3& start = params.GetStart();
  // The transform jumps to the start now, and the flight reads it again only when its delay runs
  // out.
  transform_.SetPosition(start.position);
  transform_.SetRotation(start.rotation);
  flights_.Push(std::make_unique<gcCardFlight>(this, params.GetEnd(), params.GetTime(), params.GetDelay()));
}

void gcCard::StartFlight(const gcFlightParams& params, void* startTarget, FlightCallback::Function startFunction,
                         void* endTarget, FlightCallback::Function endFunction) {
  FlightCallback onStart;
  onStart.object = startTarget;
  onStart.function = startFunction;
  FlightCallback onEnd;
  onEnd.object = endTarget;
  onEnd.function = endFunction;
  StartFlight(params, onStart, onEnd);
}

void gcCard::ClearFlights() {
  // The callbacks are dropped together with their flights, so no later flight picks up a stale
  // pair.
  startCallbacks_.clear();
  endCallbacks_.clear();
  flights_.DeleteAll();
  // A flight cut off in the air never reaches its end hook: the card (and
  // the game's input) would stay blocked as moving.
  if (current_.moving) {
    SetMoving(false);
    gcGlobals::Instance().SetCardAnimating(false);
  }
}

void gcCard::SetZLayer(int32_t zLayer) {
  // An unchanged layer does not notify, which spares the board a sort.
  if (current_.zLayer == zLayer) return;
  current_.zLayer = zLayer;
  OrderChanged();
}

void gcCard::SetMoving(bool moving) {
  if (current_.moving == moving) return;
  current_.moving = moving;
  OrderChanged();
}

void gcCard::OnFlightStart() {
  // The flags are set before the callback runs, so the callback already sees the card as moving.
  gcGlobals::Instance().SetCardAnimating(true);
  SetMoving(true);
  if (startCallbacks_.empty()) return;
  // Copied and popped before the call, because the callback may clear the card's queues.
  const FlightCallback callback = startCallbacks_.front();
  startCallbacks_.pop_front();
  callback(this);
}

void gcCard::OnFlightEnd() {
  gcGlobals::Instance().SetCardAnimating(false);
  SetMoving(false);
  if (endCallbacks_.empty()) return;
  const FlightCallback callback = endCallbacks_.front();
  endCallbacks_.pop_front();
  callback(this);
}

void gcCard::Shake() {
  // Running swings are finished first so a new shake does not stack on the offset of an old one.
  bots_.SendToMatching(kMsgFinishNow, 0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0);
  const ShakeSettings& shake = Shaking();
  const float angle = transform_.rotation.z;
  // The shift lies along the card's z angle: at angle 0 with the defaults, dx is 3, dy is 0 and
  // the third argument is 3 / 100 = 0.03.
  const float dx = shake.shift * std::cos(angle);
  const float dy = shake.shift * std::sin(angle);
  bots_.Add(std::make_unique<JC_BOT_SWING>(&transform_.position.x, dx, dx / shake.speed, shake.damping));
  bots_.Add(std::make_unique<JC_BOT_SWING>(&transform_.position.y, dy, dy / shake.speed, shake.damping));
}

JS_VECTOR2 gcCard::DealStartPosition(int32_t corner) {
  // A corner such as -1 or 7 is replaced by a random pick.
  if (corner < 0 || corner > 3) corner = JCRandom::Instance().NextInt(0, 4);
  const float width = static_cast<float>(gcGlobals::kDesignWidth);
  const float height = static_cast<float>(gcGlobals::kDesignHeight);
  const float left = -kDealCornerMargin;
  const float right = width + kDealCornerMargin;
  const float top = -kDealCornerMargin;
  const float bottom = height + kDealCornerMargin;
  // With design width W, corner 1 gives (W + 400, -400).
  switch (corner) {
    case 0: return {left, top};
    case 1: return {right, top};
    case 2: return {left, bottom};
    default: return {right, bottom};
  }
}

bool gcCard::DrawsBefore(const gcCard* a, const gcCard* b) {
  // A moving card always draws after a resting one: a moving card in zLayer 1 comes after a
  // resting card in zLayer 9.
  if (a->IsMoving() != b->IsMoving()) return !a->IsMoving();
  return a->GetZLayer() < b->GetZLayer();
}

}  // namespace QOR
