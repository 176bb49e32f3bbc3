#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Closure.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/media/bots/JCBotList.h"
#include "engine/media/bots/JCBotQueue.h"
#include "engine/media/drawing/JCTexturedQuad.h"
#include "game/gameplay/gcCardRecord.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class gcCardSheet;
class gcDeck;
class gcFlightParams;

// Told when what the tableau's drawing order reads of a card changes: its
// current zLayer, or whether it is moving. The board keeps its cards sorted
// only when one of these has changed, instead of sorting every frame.
class gcCardOrderWatcher {
 public:
  virtual void OnCardOrderChanged() = 0;

 protected:
  ~gcCardOrderWatcher() = default;
};

// One playing card on the board: its level entry and current state, seven
// quads from the card sheet hung on one transform, and a queue of flights.
// Created and owned by the card set (gcDeck).
class gcCard {
 public:
  // A flight's start or end callback: an object and a function of it, called
  // with the card.
  using FlightCallback = Closure<void(gcCard*)>;

  // The quads, in the order the sheet sets them up.
  enum Quad : int32_t {
    kQuadFaceBase = 0,
    kQuadBack,
    kQuadSpecialBackMark,
    kQuadValue,
    kQuadSpecialBase,
    kQuadBonus,
    kQuadHighlight,
    kQuadCount,
  };

  // The design screen that the deal start corners lie beyond.
  static constexpr float kDealCornerMargin = 400.0f;

  // Fresh records, the transform reset, the quads on the transform, visible.
  // Neither the sheet nor the deck is owned; the deck may be null (a card on its own).
  gcCard(gcCardSheet* sheet, gcDeck* deck);
  virtual ~gcCard();
  gcCard(const gcCard&) = delete;
  gcCard& operator=(const gcCard&) = delete;

  // Draws the back or the face (only when visible). A face seen from behind
  // (a covered card turned over) is drawn a half turn further round, so it
  // never shows mirrored; the card's own angle is not changed by drawing.
  virtual void Draw();
  // A button press: true when taken (already selected, or the deck took it).
  virtual bool OnPress();
  // A pointer move: answers whether the pointer is over the card's face.
  virtual bool OnHover();
  // Runs the flights and the short effects; answers 1.
  virtual int32_t Update();

  // Reads a "card" element into both records (see gcLevelFile::ReadCardRecord),
  // sets the quads from the sheet and places the transform; true.
  bool ReadEntry(const pugi::xml_node& node);
  // The same from a record built in code (the stock cards).
  bool SetRecord(const gcCardRecord& record);

  // The current value: the level value when the level fixes one, else v.
  void SetValue(int32_t v);
  // The value v even where the level fixes one: the tutorial makes a dealt
  // card match the card it points at, whatever the level dealt there.
  void OverrideValue(int32_t v);
  int32_t GetValue() const { return current_.value; }
  void MarkBonus();
  void MakeJoker();
  void ClearJoker();
  // Current zLayer and cover lists from the level copy; removed, joker,
  // selected and hovered off.
  void ResetToLevel();
  // Removed on; joker, selected and hovered off; then tells the deck.
  void MarkRemoved();
  // Removed off (a restore); the deck decides what else follows.
  void ClearRemoved() { current_.removed = false; }

  // The first occurrence of id out of the current "over" list, or id appended,
  // then free recomputed.
  void RemoveOver(int32_t id);
  void AddOver(int32_t id);
  // A card that becomes free turns face up (both flip angles 0).
  void SetFree(bool free);
  void RecomputeFree();

  void SetSelected(bool selected) { current_.selected = selected; }
  void SetHovered(bool hovered) { current_.hovered = hovered; }
  void SetVisible(bool visible) { visible_ = visible; }

  // Current position (the transform follows), angle (radians; the
  // transform's angle follows) and zLayer.
  void SetPosition(const JS_VECTOR2& position);
  void SetAngle(float angle);
  void SetZLayer(int32_t zLayer);
  // Shifts the level position and the transform by the board's offset.
  void OffsetPosition(const JS_VECTOR2& offset);

  // Places the transform at the parameters' start transform now and queues
  // a flight to their end transform over their time, after a random delay
  // from their range; the flight starts from wherever the transform stands
  // when its delay has run out. The callbacks run when the flight starts and
  // when it ends; flights run one after another. A callback may clear the
  // card's flights; the card itself must outlive the callback (the deck
  // keeps cleared cards until it is safe, see gcDeck::Clear).
  void StartFlight(const gcFlightParams& params, FlightCallback onStart, FlightCallback onEnd);
  // The same with the callbacks as (target, function) pairs.
  void StartFlight(const gcFlightParams& params, void* startTarget, FlightCallback::Function startFunction,
                   void* endTarget, FlightCallback::Function endFunction);
  // Empties both callback queues and the flight queue (no callback runs); a
  // card cut off in the air stops moving, so that input is not left blocked.
  void ClearFlights();
  size_t GetFlightCount() const { return flights_.Size(); }
  // The hint swing.
  void Shake();
  // The hint swing's settings ("shake_card": "shift", "speed", "damping"),
  // shared by every card; 3, 100 and 100 until set.
  static void SetShakeSettings(float shift, float speed, float damping);

  // The face side is towards the viewer (both flip angles' cosines above 0).
  bool IsFaceSideShown() const;
  // What Draw shows: the face (true) or the back. A covered card shows its
  // back; turned over by half a turn it shows its face.
  bool DrawsFace() const;

  // Where a card that flies in starts: corner k (0 top left, 1 top right,
  // 2 bottom left, 3 bottom right), 400 beyond the design screen; any other k
  // picks one of the four at random (the shared JCRandom).
  static JS_VECTOR2 DealStartPosition(int32_t corner);
  // The tableau's drawing order: cards at rest before moving ones, then by
  // current zLayer ascending. A strict weak order for std::stable_sort.
  static bool DrawsBefore(const gcCard* a, const gcCard* b);

  // The one watcher told of every change DrawsBefore would see (null: none).
  void SetOrderWatcher(gcCardOrderWatcher* watcher) { orderWatcher_ = watcher; }
  // The card's place in its level file, which orders cards of one depth; a
  // card that is not in the file (a stock card) has kNotInFile.
  static constexpr size_t kNotInFile = static_cast<size_t>(-1);
  void SetFileIndex(size_t index) { fileIndex_ = index; }
  size_t GetFileIndex() const { return fileIndex_; }

  // State.
  int32_t GetId() const { return current_.id; }
  int32_t GetZLayer() const { return current_.zLayer; }
  bool IsSpecial() const { return current_.special; }
  bool IsBonus() const { return current_.bonus; }
  bool IsJoker() const { return current_.joker; }
  bool IsSelected() const { return current_.selected; }
  bool IsHovered() const { return current_.hovered; }
  bool IsMoving() const { return current_.moving; }
  bool IsRemoved() const { return current_.removed; }
  bool IsFree() const { return current_.free; }
  bool IsVisible() const { return visible_; }
  const std::vector<int32_t>& GetUnder() const { return current_.under; }
  const std::vector<int32_t>& GetOver() const { return current_.over; }
  const JS_VECTOR2& GetPosition() const { return current_.position; }
  float GetAngle() const { return current_.angle; }
  const gcCardRecord& GetRecord() const { return current_; }
  const gcCardRecord& GetLevelRecord() const { return level_; }
  JS_TRANSFORM3& GetTransform() { return transform_; }
  const JS_TRANSFORM3& GetTransform() const { return transform_; }
  const JCTexturedQuad& GetQuad(Quad quad) const { return quads_[quad]; }
  gcDeck* GetDeck() const { return deck_; }
  // True while Update runs (a flight's callback may be running).
  bool IsUpdating() const { return updating_ > 0; }
  gcCardSheet* GetSheet() const { return sheet_; }

  // Sets every quad again from the sheet (a new face set), or only the back.
  void RefreshQuads();
  void RefreshBack();

  // The flight bot's hooks: the card is moving while a flight runs.
  void OnFlightStart();
  void OnFlightEnd();

 private:
  void PlaceTransform();
  void RefreshValueFace();
  void SetMoving(bool moving);
  void OrderChanged() {
    if (orderWatcher_) orderWatcher_->OnCardOrderChanged();
  }

  gcCardRecord level_;
  gcCardRecord current_;
  JS_TRANSFORM3 transform_;
  gcCardSheet* sheet_ = nullptr;  // not owned
  gcDeck* deck_ = nullptr;        // not owned; the owner
  JCBotList bots_;
  JCBotQueue flights_;
  std::deque<FlightCallback> startCallbacks_;
  std::deque<FlightCallback> endCallbacks_;
  std::array<JCTexturedQuad, kQuadCount> quads_;
  // Each quad's own transform, hung on the card's: the quads' hot spots live
  // there, so that a flight moves only the card's position and rotations.
  std::array<JS_TRANSFORM3, kQuadCount> quadTransforms_;
  bool visible_ = true;
  int32_t updating_ = 0;  // nesting of Update
  gcCardOrderWatcher* orderWatcher_ = nullptr;  // not owned
  size_t fileIndex_ = kNotInFile;
};

}  // namespace QOR
