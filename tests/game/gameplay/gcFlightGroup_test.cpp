/*
 * Tests gcFlightGroup, which gathers the flights of several cards and reports when all of them
 * have landed. The Flights fixture makes three bare cards and gives each one, through the group, a
 * flight to a point on the x axis. It advances every card by 0.05 s a frame, and its destructor
 * puts back the shared frame time and the global animating flag. Recorder counts completions and
 * landed cards through static functions that receive the recorder as a void pointer.
 */
#include "game/gameplay/gcFlightGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/JCCallback.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcFlightParams.h"
#include "game/shell/gcGlobals.h"

namespace {

using QOR::gcCard;
using QOR::gcFlightGroup;

struct Recorder {
  int completions = 0;
  std::vector<gcCard*> landed;
  // Static, so each fits the callback form of a context pointer plus a plain function, which is
  // how SetCallback takes them.
  static void Complete(void* self) { ++static_cast<Recorder*>(self)->completions; }
  static void Land(void* self, gcCard* card) { static_cast<Recorder*>(self)->landed.push_back(card); }
};

struct Flights {
  Flights() {
    params.SetTime(0.2f);
    for (auto& card : cards) card = std::make_unique<gcCard>(nullptr, nullptr);
  }
  ~Flights() {
    // FrameTime and the animating flag are global; resetting them lets the next test start with
    // nothing moving.
    QOR::FrameTime = 0.0f;
    QOR::gcGlobals::Instance().SetCardAnimating(false);
  }
  void Fly(int index, float x) {
    QOR::JS_TRANSFORM3 end;
    end.SetPosition(x, 0.0f, 0.0f);
    // The flight starts from wherever the card stands at the moment of the call.
    params.SetFlight(cards[index]->GetTransform(), end);
    group.AddFlight(cards[index].get(), params);
  }
  void Frame() {
    QOR::FrameTime = 0.05f;
    for (auto& card : cards) card->Update();
  }
  QOR::gcFlightParams params;
  std::unique_ptr<gcCard> cards[3];
  gcFlightGroup group;
};

TEST(gcFlightGroup, CompletionRunsOnceWhenTheLastCardLandsAndTheCardCallbackHearsEachLanding) {
  Flights f;
  Recorder recorder;
  f.Fly(0, 100.0f);
  // Card 1 flies 0.4 s against card 0's 0.2 s, so card 0 lands first, which the order in landed
  // relies on.
  f.params.SetTime(0.4f);
  f.Fly(1, 200.0f);
  f.group.SetCallback(&recorder, &Recorder::Complete, &recorder, &Recorder::Land);
  EXPECT_FALSE(f.group.IsIdle());
  // 20 frames of 0.05 s make 1 s, long enough for both flights.
  for (int i = 0; i < 20; ++i) f.Frame();
  EXPECT_EQ(recorder.completions, 1);
  EXPECT_EQ(recorder.landed, (std::vector<gcCard*>{f.cards[0].get(), f.cards[1].get()}));
  EXPECT_FLOAT_EQ(f.cards[1]->GetTransform().position.x, 200.0f);
  EXPECT_TRUE(f.cards[0]->IsFree()) << "a landed card's free mark is recomputed";
  EXPECT_TRUE(f.group.IsIdle());
  EXPECT_EQ(recorder.completions, 1) << "a completion runs once";
  // The card callback was dropped with the group's end: a new flight is not heard.
  f.Fly(2, 50.0f);
  for (int i = 0; i < 20; ++i) f.Frame();
  EXPECT_EQ(recorder.landed.size(), 2u);
}

TEST(gcFlightGroup, AnEmptyGroupCompletesAtItsIdleCheck) {
  Flights f;
  Recorder recorder;
  f.group.SetCompletion(&recorder, &Recorder::Complete);
  // With no flights at all, the completion runs inside IsIdle itself.
  EXPECT_TRUE(f.group.IsIdle());
  EXPECT_EQ(recorder.completions, 1);
}

TEST(gcFlightGroup, ClearedGroupForgetsItsCardsAndTheirHooks) {
  Flights f;
  Recorder recorder;
  f.Fly(0, 100.0f);
  f.group.SetCompletion(&recorder, &Recorder::Complete);
  f.Frame();
  EXPECT_TRUE(f.cards[0]->IsMoving());
  // Clear must stop card 0 mid-flight and drop its flights and hooks, so no completion comes from
  // the later frames.
  f.group.Clear();
  EXPECT_FALSE(f.cards[0]->IsMoving());
  EXPECT_EQ(f.cards[0]->GetFlightCount(), 0u);
  for (int i = 0; i < 20; ++i) f.Frame();
  EXPECT_EQ(recorder.completions, 0);
  EXPECT_FALSE(QOR::gcGlobals::Instance().IsCardAnimating());
}

TEST(gcFlightGroup, DestroyedGroupLeavesNoHookInItsCards) {
  Flights f;
  {
    gcFlightGroup doomed;
    QOR::JS_TRANSFORM3 end;
    f.params.SetFlight(f.cards[0]->GetTransform(), end);
    // The group dies while card 0's flight is still attached; the frames below must finish that
    // flight without calling back into the group.
    doomed.AddFlight(f.cards[0].get(), f.params);
  }
  for (int i = 0; i < 20; ++i) f.Frame();  // under ASan: no call into the freed group
  EXPECT_EQ(f.cards[0]->GetFlightCount(), 0u);
}

}  // namespace
