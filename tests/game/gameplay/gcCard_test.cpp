/*
 * Exercises gcCard on its own or through a gcDeck: reading a level entry, the free/covered state
 * that picks face or back, hover and press, the queue of flights that Update advances by the
 * global FrameTime, gcFlightParams, deal start corners, draw order, shaking and resetting to the
 * level record. Cards share process-wide state: FrameTime, PointerPosition and the card-animating
 * flag that a flight sets and that OnPress checks. FrameTimeGuard puts these back at scope exit. A
 * card needs SetRecord before the over list or position matter. Flights queued by StartFlight only
 * begin on a later Update.
 */
#include "game/gameplay/gcCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCRandom.h"
#include "engine/media/drawing/JCTexture.h"
#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcFlightParams.h"
#include "tests/game/gameplay/CardTestSupport.h"

namespace {

using QOR::gcCard;
using QOR::gcCardSheet;
using QOR::gcDeck;
using QOR::gcFlightParams;
using qor_test::CardEventLog;
using qor_test::EditionGlobals;
using qor_test::Record;

// Used for the flip angles and the turnover expectations, which are in radians.
constexpr float kPi = 3.14159265358979323846f;

// Restores the globals a test changed, so frame time, a pointer into a local array or a stuck
// animating flag cannot reach the next test; declared after EditionGlobals where both appear, so
// it is destroyed first.
struct FrameTimeGuard {
  ~FrameTimeGuard() {
    QOR::FrameTime = 0.0f;
    QOR::PointerPosition = nullptr;
    QOR::gcGlobals::Instance().SetCardAnimating(false);
  }
};

// The returned node points into the caller's document, which must outlive it; reusing a document
// replaces its earlier content. On a parse failure the expectation fails and an empty node comes
// back.
pugi::xml_node Parse(pugi::xml_document& document, const char* text) {
  EXPECT_TRUE(document.load_string(text)) << text;
  return document.first_child();
}

TEST(gcCard, ReadEntryKeepsAFixedValueAndPlacesTheTransform) {
  EditionGlobals globals("pair");
  gcCardSheet sheet;
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  pugi::xml_document document;
  gcCard* fixed = deck.NewCard();  // dealt 0
  // The angle attribute is in degrees: 90 is checked below as about 1.5708 radians in rotation.z.
  // The single over entry makes the card covered.
  ASSERT_TRUE(fixed->ReadEntry(Parse(document, "<card id='4' zLayer='2' x='100' y='200' angle='90' "
                                               "assignedValue='7' isSpecial='true'><over>5</over></card>")));
  EXPECT_EQ(fixed->GetValue(), 7);
  // An assigned value is fixed, so SetValue has no effect here.
  fixed->SetValue(30);
  EXPECT_EQ(fixed->GetValue(), 7);
  EXPECT_EQ(fixed->GetId(), 4);
  EXPECT_EQ(fixed->GetZLayer(), 2);
  EXPECT_TRUE(fixed->IsSpecial());
  EXPECT_FALSE(fixed->IsFree());
  EXPECT_FLOAT_EQ(fixed->GetTransform().rotation.z, 1.5707963f);
  EXPECT_FLOAT_EQ(fixed->GetTransform().position.x, 100.0f);
  EXPECT_FLOAT_EQ(fixed->GetTransform().position.y, 200.0f);
  EXPECT_EQ(fixed->GetLevelRecord().value, 7);

  gcCard* dealt = deck.NewCard();  // dealt 13
  // -1 means no assigned value: the dealt 13 stays and can still be changed, while the level
  // record keeps -1.
  ASSERT_TRUE(dealt->ReadEntry(Parse(document, "<card id='5' assignedValue='-1'/>")));
  EXPECT_EQ(dealt->GetValue(), 13);
  EXPECT_EQ(dealt->GetLevelRecord().value, -1);
  dealt->SetValue(30);
  EXPECT_EQ(dealt->GetValue(), 30);
  EXPECT_TRUE(dealt->IsFree());
  EXPECT_TRUE(dealt->DrawsFace());

  // A value the sheet cannot draw is dealt instead of drawn.
  gcCard* wrong = deck.NewCard();  // dealt 26
  ASSERT_TRUE(wrong->ReadEntry(Parse(document, "<card id='6' assignedValue='60'/>")));
  EXPECT_EQ(wrong->GetValue(), 26);
}

TEST(gcCard, ACoveredCardShowsItsBackUntilTheCardOverItGoes) {
  gcCardSheet sheet;
  gcCard card(&sheet, nullptr);
  // The third argument is the over list, ids 2 and 3, so the card starts covered.
  card.SetRecord(Record(1, {}, {2, 3}));
  EXPECT_FALSE(card.DrawsFace());
  card.GetTransform().rotation.x = 0.4f;  // a flip in progress
  // Removing one of two covering ids leaves the card covered and does not touch a flip in
  // progress.
  card.RemoveOver(2);
  EXPECT_FALSE(card.IsFree());
  EXPECT_FLOAT_EQ(card.GetTransform().rotation.x, 0.4f);
  // Removing the last covering id frees the card and snaps rotation.x to 0.
  card.RemoveOver(3);
  EXPECT_TRUE(card.IsFree());
  EXPECT_TRUE(card.DrawsFace());
  EXPECT_EQ(card.GetTransform().rotation.x, 0.0f);  // face up
  card.AddOver(2);
  EXPECT_FALSE(card.IsFree());
  // AddOver accepts a duplicate id.
  card.AddOver(2);
  card.RemoveOver(2);  // only the first occurrence goes
  EXPECT_EQ(card.GetOver(), (std::vector<int32_t>{2}));
}

TEST(gcCard, FaceOrBackFollowsFreeAndTheFlipAngles) {
  struct Case {
    bool free;
    float x, y;
    bool face;
  };
  // No flip on a free card shows the face; a half turn about x, about y or both shows the back; a
  // full turn counts as no flip. For a covered card the single half turns show the face instead.
  const Case cases[] = {
      {true, 0, 0, true},  {true, kPi, 0, false},  {true, 0, kPi, false},  {true, kPi, kPi, false},
      {false, 0, 0, false}, {false, kPi, 0, true}, {false, 0, kPi, true}, {true, 2 * kPi, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.free) + " " + std::to_string(c.x) + " " + std::to_string(c.y));
    gcCardSheet sheet;
    gcCard card(&sheet, nullptr);
    // An empty over list means free; {2} means covered.
    card.SetRecord(Record(1, {}, c.free ? std::vector<int32_t>{} : std::vector<int32_t>{2}));
    card.GetTransform().rotation.x = c.x;
    card.GetTransform().rotation.y = c.y;
    EXPECT_EQ(card.DrawsFace(), c.face);
    card.Draw();  // without a renderer: nothing drawn, the angles stay
    EXPECT_EQ(card.GetTransform().rotation.y, c.y);
  }
}

TEST(gcCard, PressingWhileAnyCardFliesDoesNothing) {
  EditionGlobals globals("pair");
  FrameTimeGuard guard;
  CardEventLog log(globals.Bus());
  // A sheet with a texture, used for the hit test below.
  QOR::JCTexture texture(nullptr, 0, 1300, 600);
  gcCardSheet sheet;
  sheet.SetTexture(&texture);
  gcDeck deck(&sheet, QOR::gcEditionRules::Pair());
  gcCard* card = deck.NewCard();
  QOR::gcCardRecord record = Record(0);
  record.position.Set(300.0f, 200.0f);
  card->SetRecord(record);

  int32_t pointer[2] = {349, 249};  // the face is 100 by 100 about (300, 200), edges included
  QOR::PointerPosition = pointer;
  EXPECT_TRUE(card->OnHover());
  // One past the right edge at 350 misses.
  pointer[0] = 351;
  EXPECT_FALSE(card->OnHover());
  // 250 is the left edge, which still counts.
  pointer[0] = 250;
  EXPECT_TRUE(card->OnHover());

  // While any card is animating, OnPress refuses and logs nothing.
  QOR::gcGlobals::Instance().SetCardAnimating(true);
  EXPECT_FALSE(card->OnPress());
  EXPECT_EQ(log.Text(), "");
  QOR::gcGlobals::Instance().SetCardAnimating(false);
  // The first press logs one event in CardEventLog's format.
  EXPECT_TRUE(card->OnPress());
  EXPECT_EQ(log.Text(), "27:0");
  EXPECT_TRUE(card->OnPress());  // already selected: taken, nothing sent
  EXPECT_EQ(log.Text(), "27:0");

  // A covered card shows its back: no hover, no press.
  card->AddOver(9);
  // Clears the hover left from the earlier checks, so OnHover's answer depends only on the card
  // now being covered.
  card->SetHovered(false);
  EXPECT_FALSE(card->OnHover());
  EXPECT_FALSE(card->OnPress());
}

// Records flight callbacks in order: "s1" (start of flight 1), "e1" ...
struct FlightLog {
  // One struct serves several flights: each N binds a separate callback, so the log shows which
  // flight started or ended.
  template <int N>
  void Start(gcCard*) {
    text += " s" + std::to_string(N);
  }
  template <int N>
  void End(gcCard* card) {
    text += " e" + std::to_string(N);
    // Records IsMoving as it stands while the end callback runs.
    moving = card->IsMoving();
  }
  std::string text;
  bool moving = true;
};

// Builds a flight from a default transform to (x, y, 0) that lasts the given seconds.
gcFlightParams Flight(float x, float y, float seconds) {
  gcFlightParams params;
  params.SetTime(seconds);
  QOR::JS_TRANSFORM3 start;
  QOR::JS_TRANSFORM3 end;
  end.SetPosition(x, y, 0.0f);
  params.SetFlight(start, end);
  return params;
}

TEST(gcCard, TwoFlightsRunOneAfterTheOtherWithTheirOwnCallbacks) {
  FrameTimeGuard guard;
  gcCardSheet sheet;
  gcCard card(&sheet, nullptr);
  card.SetRecord(Record(0));
  FlightLog log;
  // Queues the first flight with bound callbacks.
  card.StartFlight(Flight(100, 50, 0.5f), gcCard::FlightCallback::Bind<&FlightLog::Start<1>>(&log),
                   gcCard::FlightCallback::Bind<&FlightLog::End<1>>(&log));
  gcFlightParams second = Flight(300, 0, 0.5f);
  QOR::JS_TRANSFORM3 from;
  from.SetPosition(100, 50, 0);
  QOR::JS_TRANSFORM3 to;
  to.SetPosition(300, 0, 0);
  second.SetFlight(from, to);
  // The second flight uses the overload that takes an object and a function pointer for each
  // callback; it is queued after the first, going from (100, 50) to (300, 0).
  card.StartFlight(second, &log, gcCard::FlightCallback::Bind<&FlightLog::Start<2>>(&log).function, &log,
                   gcCard::FlightCallback::Bind<&FlightLog::End<2>>(&log).function);
  // Both are queued, but nothing moves until an Update.
  EXPECT_EQ(card.GetFlightCount(), 2u);
  EXPECT_FALSE(card.IsMoving());

  QOR::FrameTime = 0.25f;
  EXPECT_EQ(card.Update(), 1);
  EXPECT_EQ(log.text, " s1");
  EXPECT_TRUE(card.IsMoving());
  // The global flag is set while a card flies, which is what blocks OnPress.
  EXPECT_TRUE(QOR::gcGlobals::Instance().IsCardAnimating());
  // Each start places the transform at once, so the first flight starts
  // from where the second begins.
  EXPECT_FLOAT_EQ(card.GetTransform().position.x, 100.0f);
  EXPECT_FLOAT_EQ(card.GetTransform().position.y, 50.0f);
  card.Update();
  // Ticks of 0.25 s: the third passes the first flight's 0.5 s, so it lands, and the second starts
  // and advances 0.25 s, half of its 0.5 s, in the same tick.
  card.Update();  // past its time: lands, and the second starts in the same tick
  EXPECT_EQ(log.text, " s1 e1 s2");
  EXPECT_FALSE(log.moving);  // the end hook clears moving before the callback
  // Half way from (100, 50) to (300, 0) is (200, 25).
  EXPECT_FLOAT_EQ(card.GetTransform().position.x, 200.0f);  // half way
  EXPECT_FLOAT_EQ(card.GetTransform().position.y, 25.0f);
  // Two more ticks finish the second flight; the extra ticks must do nothing once the queue is
  // empty.
  for (int i = 0; i < 4; ++i) card.Update();
  EXPECT_EQ(log.text, " s1 e1 s2 e2");
  EXPECT_FALSE(card.IsMoving());
  EXPECT_FALSE(QOR::gcGlobals::Instance().IsCardAnimating());
  EXPECT_FLOAT_EQ(card.GetTransform().position.x, 300.0f);
  EXPECT_EQ(card.GetFlightCount(), 0u);
}

TEST(gcCard, ClearingFlightsInTheAirLetsInputGoOn) {
  FrameTimeGuard guard;
  gcCardSheet sheet;
  gcCard card(&sheet, nullptr);
  FlightLog log;
  card.StartFlight(Flight(100, 0, 1.0f), gcCard::FlightCallback::Bind<&FlightLog::Start<1>>(&log),
                   gcCard::FlightCallback::Bind<&FlightLog::End<1>>(&log));
  QOR::FrameTime = 0.1f;
  // 0.1 s into a 1 s flight, so it is still in the air.
  card.Update();
  ASSERT_TRUE(card.IsMoving());
  card.ClearFlights();
  EXPECT_FALSE(card.IsMoving());
  // ClearFlights also lowers the global animating flag; otherwise input would stay blocked.
  EXPECT_FALSE(QOR::gcGlobals::Instance().IsCardAnimating());
  card.Update();
  EXPECT_EQ(log.text, " s1");  // no end callback for a flight taken away
}

// A card that clears its own flights from a flight's end callback.
struct ClearingLog {
  void End(gcCard* card) {
    ++ends;
    card->ClearFlights();
  }
  int ends = 0;
};

TEST(gcCard, AFlightCallbackMayClearTheCardsFlights) {
  FrameTimeGuard guard;
  gcCardSheet sheet;
  gcCard card(&sheet, nullptr);
  ClearingLog log;
  // Three flights of 0.1 s with no start callback.
  for (int i = 0; i < 3; ++i) {
    card.StartFlight(Flight(10, 0, 0.1f), gcCard::FlightCallback{},
                     gcCard::FlightCallback::Bind<&ClearingLog::End>(&log));
  }
  // 0.2 s ticks land each flight within a single tick, but the first end callback removes the
  // other two, so there is only one end and the queue is left empty.
  QOR::FrameTime = 0.2f;
  for (int i = 0; i < 5; ++i) card.Update();
  EXPECT_EQ(log.ends, 1);
  EXPECT_EQ(card.GetFlightCount(), 0u);
}

TEST(gcCard, FlightParamsBuildTurnedEndsAndDrawDelaysFromTheirRange) {
  pugi::xml_document document;
  gcFlightParams params;
  // turnover gives half turns per axis added by SetFlight: 0 on x, 1 (pi) on y and 6 (6 pi) on z.
  params.Load(Parse(document, "<fly time='0.75' turnover='0 1 6' delayminmax='0.1 0.3'/>"));
  EXPECT_FLOAT_EQ(params.GetTime(), 0.75f);
  EXPECT_FLOAT_EQ(params.GetDelayRange().x, 0.1f);
  EXPECT_FLOAT_EQ(params.GetDelayRange().y, 0.3f);
  // Fixed seed so the drawn delays repeat; each must fall inside the loaded range, ends included.
  QOR::JCRandom::Instance().SetSeed(7);
  for (int i = 0; i < 100; ++i) {
    const float delay = params.GetDelay();
    EXPECT_GE(delay, 0.1f);
    EXPECT_LE(delay, 0.3f);
  }
  QOR::JS_TRANSFORM3 start;
  start.SetPosition(1, 2, 3);
  QOR::JS_TRANSFORM3 end;
  end.SetRotation(0.5f, 0.0f, 0.25f);
  params.SetFlight(start, end);
  EXPECT_FLOAT_EQ(params.GetStart().position.y, 2.0f);
  EXPECT_FLOAT_EQ(params.GetEnd().rotation.x, 0.5f);
  EXPECT_FLOAT_EQ(params.GetEnd().rotation.y, kPi);
  EXPECT_FLOAT_EQ(params.GetEnd().rotation.z, 0.25f + 6 * kPi);  // three whole turns
  // SetFlightBack subtracts the same turns instead of adding them.
  params.SetFlightBack(start, end);
  EXPECT_FLOAT_EQ(params.GetEnd().rotation.y, -kPi);
  EXPECT_FLOAT_EQ(params.GetEnd().rotation.z, 0.25f - 6 * kPi);
  // An explicit turnover vector replaces the loaded one: one half turn on x, nothing on z.
  params.SetFlightWithTurnover(start, end, QOR::JS_VECTOR3{1, 0, 0});
  EXPECT_FLOAT_EQ(params.GetEnd().rotation.x, 0.5f + kPi);
  EXPECT_FLOAT_EQ(params.GetEnd().rotation.z, 0.25f);
  // Missing attributes keep what was there.
  params.Load(Parse(document, "<fly/>"));
  EXPECT_FLOAT_EQ(params.GetTime(), 0.75f);
}

TEST(gcCard, DealStartCornersLieBeyondTheDesignScreen) {
  // Each corner lies 400 beyond the screen's edges: -400, 1024 + 400 and 768 + 400.
  const std::pair<float, float> corners[] = {{-400, -400}, {1424, -400}, {-400, 1168}, {1424, 1168}};
  for (int k = 0; k < 4; ++k) {
    const QOR::JS_VECTOR2 p = gcCard::DealStartPosition(k);
    EXPECT_EQ(p.x, corners[k].first) << k;
    EXPECT_EQ(p.y, corners[k].second) << k;
  }
  std::set<std::pair<float, float>> seen;
  for (int i = 0; i < 64; ++i) {
    // Indices outside 0..3 (here -1 and 4) still give only these corners, and over 64 calls every
    // one of the four appears.
    const QOR::JS_VECTOR2 p = gcCard::DealStartPosition(i % 2 ? -1 : 4);
    seen.insert({p.x, p.y});
  }
  EXPECT_EQ(seen.size(), 4u);
  for (const auto& corner : seen) {
    EXPECT_NE(std::find(std::begin(corners), std::end(corners), corner), std::end(corners));
  }
}

TEST(gcCard, TableauOrderPutsCardsAtRestFirstThenByLayer) {
  FrameTimeGuard guard;
  gcCardSheet sheet;
  std::vector<std::unique_ptr<gcCard>> owned;
  std::vector<gcCard*> cards;
  // (id, zLayer, moving)
  const int rows[][3] = {{0, 2, 0}, {1, 0, 1}, {2, 1, 0}, {3, 0, 0}, {4, 5, 1}, {5, 1, 0}};
  for (const auto& row : rows) {
    owned.push_back(std::make_unique<gcCard>(&sheet, nullptr));
    owned.back()->SetRecord(Record(row[0], {}, {}, -1, row[1]));
    // OnFlightStart marks the card as moving without queuing any flight.
    if (row[2]) owned.back()->OnFlightStart();
    cards.push_back(owned.back().get());
  }
  // DrawsBefore puts cards at rest before moving ones, then lower zLayer first; stable_sort keeps
  // input order on ties. At rest: 3 (z 0), 2 and 5 (z 1), 0 (z 2); moving: 1 (z 0), 4 (z 5).
  std::stable_sort(cards.begin(), cards.end(), gcCard::DrawsBefore);
  std::vector<int32_t> order;
  for (const gcCard* card : cards) order.push_back(card->GetId());
  EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 5, 0, 1, 4}));
}

TEST(gcCard, ShakeSwingsTheCardAndPutsItBack) {
  FrameTimeGuard guard;
  gcCardSheet sheet;
  gcCard card(&sheet, nullptr);
  QOR::gcCardRecord record = Record(0);
  record.position.Set(10.0f, 20.0f);
  // A quarter turn, so a sideways swing shows up along y.
  record.angle = kPi / 2;
  card.SetRecord(record);
  card.Shake();
  card.Shake();  // a second shake finishes the first before starting
  QOR::FrameTime = 0.01f;
  bool moved = false;
  // 200 ticks of 0.01 s give the shake 2 s to finish and return the card to its record position.
  for (int i = 0; i < 200; ++i) {
    card.Update();
    moved = moved || std::fabs(card.GetTransform().position.y - 20.0f) > 1e-3f;
  }
  EXPECT_TRUE(moved);  // turned a quarter: the swing runs along y
  EXPECT_FLOAT_EQ(card.GetTransform().position.x, 10.0f);
  EXPECT_FLOAT_EQ(card.GetTransform().position.y, 20.0f);
}

TEST(gcCard, RecordsResetAndMove) {
  gcCardSheet sheet;
  gcCard card(&sheet, nullptr);
  // id 3, over {7}, no assigned value, zLayer 4.
  QOR::gcCardRecord record = Record(3, {1}, {7}, -1, 4);
  record.position.Set(5.0f, 6.0f);
  card.SetRecord(record);
  card.SetValue(9);
  card.MarkBonus();
  EXPECT_TRUE(card.GetLevelRecord().bonus);
  EXPECT_TRUE(card.IsBonus());
  card.RemoveOver(7);
  card.SetZLayer(9);
  card.MakeJoker();
  card.SetSelected(true);
  // MarkRemoved also clears the joker and selected states.
  card.MarkRemoved();  // no deck: nothing told
  EXPECT_TRUE(card.IsRemoved());
  EXPECT_FALSE(card.IsJoker());
  EXPECT_FALSE(card.IsSelected());
  // ResetToLevel restores removed state, zLayer and over list from the record; the value set above
  // stays, because the record holds -1.
  card.ResetToLevel();
  EXPECT_FALSE(card.IsRemoved());
  EXPECT_EQ(card.GetZLayer(), 4);
  EXPECT_EQ(card.GetOver(), (std::vector<int32_t>{7}));
  EXPECT_FALSE(card.IsFree());
  EXPECT_EQ(card.GetValue(), 9);
  // OffsetPosition moves both the level record and the live transform: 5 + 100 = 105, 6 + 10 = 16.
  card.OffsetPosition(QOR::JS_VECTOR2(100.0f, 10.0f));
  EXPECT_FLOAT_EQ(card.GetLevelRecord().position.x, 105.0f);
  EXPECT_FLOAT_EQ(card.GetPosition().y, 16.0f);
  EXPECT_FLOAT_EQ(card.GetTransform().position.x, 105.0f);
  card.SetPosition(QOR::JS_VECTOR2(1.0f, 2.0f));
  card.SetAngle(0.5f);
  EXPECT_FLOAT_EQ(card.GetTransform().position.y, 2.0f);
  EXPECT_FLOAT_EQ(card.GetTransform().rotation.z, 0.5f);
  // Copying a record keeps the target's value for -1.
  QOR::gcCardRecord target;
  target.value = 12;
  Record(1).CopyInto(target);
  EXPECT_EQ(target.value, 12);
  Record(1, {}, {}, 8).CopyInto(target);
  EXPECT_EQ(target.value, 8);
}

}  // namespace
