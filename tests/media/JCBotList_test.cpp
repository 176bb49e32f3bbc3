// Bot lists, queues, timers, the tween bots and the direct bots.
#include "engine/media/bots/JCBotList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCPropertyMap.h"
#include "engine/core/JS_COLORf.h"
#include "engine/media/bots/JCBotFactories.h"
#include "engine/media/bots/JCBotQueue.h"
#include "engine/media/bots/JCBot_LerpTick.h"
#include "engine/media/bots/JCTimer.h"
#include "engine/media/bots/JC_BOT_SWING.h"
#include "engine/media/drawing/JC_MESH.h"

namespace QOR {
namespace {

// A bot whose answers are scripted; it counts its ticks and draws.
class ScriptedBot : public JC_BASE {
 public:
  explicit ScriptedBot(float prio = 0.0f, std::vector<int32_t>* log = nullptr, int32_t tag = 0)
      : log_(log), tag_(tag) {
    priority = prio;
  }
  int32_t OnMessage(int32_t message, float, float, float, void*) override {
    if (message == kMsgUpdate) {
      ++ticks;
      if (log_) log_->push_back(tag_);
      return updateAnswer;
    }
    if (message == kMsgDraw) {
      ++draws;
      if (log_) log_->push_back(tag_);
      return drawAnswer;
    }
    return 0;
  }
  int ticks = 0;
  int draws = 0;
  int32_t updateAnswer = 0;
  int32_t drawAnswer = 0;

 private:
  std::vector<int32_t>* log_;
  int32_t tag_;
};

// Counts how many live ScriptedBot-like objects exist, to see deletions.
struct Tracked : ScriptedBot {
  explicit Tracked(int* alive, float prio = 0.0f) : ScriptedBot(prio), alive_(alive) { ++*alive_; }
  ~Tracked() override { --*alive_; }
  int* alive_;
};

class Widget : public JIGuiBotTarget {
 public:
  void BotSetVisible(bool v) override { visible = v; }
  void BotSetAlpha(float a) override { alpha = a; }
  bool visible = true;
  float alpha = 1.0f;
};

class BotTest : public ::testing::Test {
 protected:
  void SetUp() override { FrameTime = 1.0f / 60.0f; }
  void TearDown() override { FrameTime = 0.0f; }
  static int32_t Tick(JC_BASE& bot) { return bot.OnMessage(kMsgUpdate, 0, 0, 0, nullptr); }
};

TEST_F(BotTest, BotFinishingInTheMiddleIsDeletedAndTheNextStillTickedInThatPass) {
  JCBotList list;
  int alive = 0;
  auto a = std::make_unique<Tracked>(&alive);
  auto b = std::make_unique<Tracked>(&alive);
  auto c = std::make_unique<Tracked>(&alive);
  Tracked* pa = a.get();
  Tracked* pc = c.get();
  b->updateAnswer = kBotFinished;
  list.Add(std::move(a));
  list.Add(std::move(b));
  list.Add(std::move(c));
  EXPECT_EQ(list.At(0)->ownerList, &list);
  list.Update();
  EXPECT_EQ(alive, 2);
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(pa->ticks, 1);
  EXPECT_EQ(pc->ticks, 1);
}

TEST_F(BotTest, StopAnswerEndsThePassAndStopsDrawing) {
  JCBotList list;
  std::vector<int32_t> log;
  for (int tag = 1; tag <= 3; ++tag) list.Add(std::make_unique<ScriptedBot>(0.0f, &log, tag));
  static_cast<ScriptedBot*>(list.At(1))->updateAnswer = kBotStopPass;
  static_cast<ScriptedBot*>(list.At(1))->drawAnswer = kBotStopPass;
  list.Update();
  EXPECT_EQ(log, (std::vector<int32_t>{1, 2}));
  log.clear();
  list.DrawAll();  // from the last to the first
  EXPECT_EQ(log, (std::vector<int32_t>{3, 2}));
  log.clear();
  list.SetPaused(true);
  list.Update();
  EXPECT_TRUE(log.empty());
}

TEST_F(BotTest, FilterModesCompareTheBotsByteWithTheListsValue) {
  struct Row {
    int32_t mode;
    uint8_t bot, list;
    bool passes;
  };
  const Row rows[] = {
      {2, 0, 1, true},  {2, 1, 1, true},  {2, 2, 1, false}, {3, 1, 1, true},  {3, 0, 1, false},
      {5, 1, 1, true},  {5, 2, 1, true},  {5, 0, 1, false}, {6, 0, 1, true},  {6, 1, 1, false},
      {0, 0, 1, true},  {4, 9, 1, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(JCBotList::Passes(row.mode, row.bot, row.list), row.passes) << row.mode << " " << int(row.bot);
    JCBotList list;
    list.SetFilterMode(row.mode);
    auto bot = std::make_unique<ScriptedBot>();
    bot->updateFlag = row.bot;
    bot->drawFlag = row.bot;
    ScriptedBot* seen = bot.get();
    list.Add(std::move(bot));
    list.Update();
    list.DrawAll();
    EXPECT_EQ(seen->ticks, row.passes ? 1 : 0) << row.mode;
    EXPECT_EQ(seen->draws, row.passes ? 1 : 0) << row.mode;
  }
  // With the defaults a direct bot (draw byte 0) is ticked but not drawn.
  JCBotList list;
  auto bot = std::make_unique<ScriptedBot>();
  bot->drawFlag = 0;
  ScriptedBot* seen = bot.get();
  list.Add(std::move(bot));
  list.Update();
  list.DrawAll();
  EXPECT_EQ(seen->ticks, 1);
  EXPECT_EQ(seen->draws, 0);
}

TEST_F(BotTest, OnePassSortsBotsByPriorityHigherFirst) {
  JCBotList list;
  for (float p : {1.0f, 5.0f, 3.0f}) list.Add(std::make_unique<ScriptedBot>(p));
  list.Update();
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.At(0)->priority, 5.0f);
  EXPECT_EQ(list.At(1)->priority, 3.0f);
  EXPECT_EQ(list.At(2)->priority, 1.0f);
  // A direct bot goes before every tween bot.
  list.Add(CreateBotSleep(nullptr, nullptr, 10.0f, 0));
  list.Update();
  EXPECT_EQ(list.At(0)->name, "bot_sleep");
}

// The previous bot of a pass is never read in a later pass, where it may have been deleted.
TEST_F(BotTest, PreviousBotIsResetEachPassSoADeletedBotIsNeverCompared) {
  JCBotList list;
  int alive = 0;
  list.Add(std::make_unique<Tracked>(&alive, 1.0f));
  auto last = std::make_unique<Tracked>(&alive, 0.0f);
  Tracked* doomed = last.get();
  list.Add(std::move(last));
  list.Update();
  // The last bot of the pass is taken out and deleted between passes.
  list.Detach(doomed).reset();
  EXPECT_EQ(alive, 1);
  list.Add(std::make_unique<Tracked>(&alive, 0.5f));
  list.Update();  // under AddressSanitizer a read of the deleted bot would stop here
  list.Update();
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.At(0)->priority, 1.0f);
}

// A bot that logs the tag of every message it takes and, on the first message of
// one kind, runs a given change to its container, then answers. It reports a
// test failure when the change destroys it: its handler is still running then.
class ChangingBot : public JC_BASE {
 public:
  using Change = std::function<void(ChangingBot& self)>;
  ChangingBot(int32_t tag, std::vector<int32_t>* log, int* alive) : tag_(tag), log_(log), alive_(alive) { ++*alive_; }
  ~ChangingBot() override {
    --*alive_;
    if (destroyed_) *destroyed_ = true;
  }
  int32_t OnMessage(int32_t message, float, float, float, void*) override {
    log_->push_back(tag_);
    const int32_t answer = message == kMsgUpdate ? updateAnswer : 0;  // read before the change
    if (change && message == changeOn) {
      Change run = std::move(change);  // once; and off the bot, which the change may destroy
      change = nullptr;
      const int32_t tag = tag_;
      bool destroyed = false;
      destroyed_ = &destroyed;
      run(*this);
      if (destroyed) {
        ADD_FAILURE() << "bot " << tag << " was destroyed while it handled message " << message;
        return answer;
      }
      destroyed_ = nullptr;
    }
    return answer;
  }
  int32_t tag() const { return tag_; }
  Change change;
  int32_t changeOn = kMsgUpdate;  // the message whose first arrival runs the change
  int32_t updateAnswer = 0;

 private:
  int32_t tag_;
  std::vector<int32_t>* log_;
  int* alive_;
  bool* destroyed_ = nullptr;  // set while the change runs
};

void AddChanging(JCBotList& list, std::vector<int32_t>& log, int& alive, int32_t tag) {
  list.Add(std::make_unique<ChangingBot>(tag, &log, &alive));
}

JC_BASE* FindTag(JCBotList& list, int32_t tag) {
  for (size_t i = 0; i < list.Size(); ++i) {
    if (static_cast<ChangingBot*>(list.At(i))->tag() == tag) return list.At(i);
  }
  return nullptr;
}

// The passes of a list: an update, a draw, and a send of "finish now" to every bot
// (as a window forwards it).
enum class Pass { kUpdate, kDraw, kSend };

int32_t MessageOf(Pass pass) {
  switch (pass) {
    case Pass::kUpdate: return kMsgUpdate;
    case Pass::kDraw: return kMsgDraw;
    case Pass::kSend: return kMsgFinishNow;
  }
  return 0;
}

void RunPass(JCBotList& list, Pass pass) {
  switch (pass) {
    case Pass::kUpdate: list.Update(); break;
    case Pass::kDraw: list.DrawAll(); break;
    case Pass::kSend: list.SendToMatching(kMsgFinishNow, 0, 0, 0, nullptr, nullptr, nullptr, 0); break;
  }
}

using ListChange = std::function<void(JCBotList&, ChangingBot&, std::vector<int32_t>&, int&,
                                      std::vector<std::unique_ptr<JC_BASE>>&)>;

struct ListChangeRow {
  const char* what;
  int32_t changer;  // tag of the bot whose first message of the pass changes the list (bots 1, 2, 3)
  ListChange change;
  int32_t answer;                  // the changer's answer to its ticks
  std::vector<int32_t> firstPass;  // tags of the messages taken in the first pass
  std::vector<int32_t> after;      // tags in the list after it
  int aliveAfter;                  // bots not yet destroyed (list and kept ones)
  Pass pass = Pass::kUpdate;
};

// Each row: bots 1, 2, 3 in a list, one pass of the row's kind in which the
// changer changes the list, then a second pass of that kind, which must visit
// exactly the bots left, once each (a draw from the last to the first).
void CheckListChanges(const std::vector<ListChangeRow>& rows) {
  for (const ListChangeRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<int32_t> log;
    int alive = 0;
    std::vector<std::unique_ptr<JC_BASE>> kept;
    {
      JCBotList list;
      for (int32_t tag = 1; tag <= 3; ++tag) {
        auto bot = std::make_unique<ChangingBot>(tag, &log, &alive);
        if (tag == row.changer) {
          bot->updateAnswer = row.answer;
          bot->changeOn = MessageOf(row.pass);
          bot->change = [&, change = row.change](ChangingBot& self) { change(list, self, log, alive, kept); };
        }
        list.Add(std::move(bot));
      }
      RunPass(list, row.pass);
      EXPECT_EQ(log, row.firstPass);
      std::vector<int32_t> after;
      for (size_t i = 0; i < list.Size(); ++i) after.push_back(static_cast<ChangingBot*>(list.At(i))->tag());
      EXPECT_EQ(after, row.after);
      EXPECT_EQ(alive, row.aliveAfter);
      log.clear();
      RunPass(list, row.pass);
      if (row.pass == Pass::kDraw) std::reverse(after.begin(), after.end());
      EXPECT_EQ(log, after);
    }
    kept.clear();
    EXPECT_EQ(alive, 0);
  }
}

// Every change a tick may make to its own list: the pass goes on with the bot
// that now follows, never reads a bot that is gone (AddressSanitizer), never
// ticks one twice, and bots added during the pass are ticked in it.
TEST_F(BotTest, PassIsSafeAgainstAnyChangeATickMakesToItsList) {
  const auto add = AddChanging;
  const auto find = FindTag;
  CheckListChanges({
      {"clears the list and adds two bots", 1,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>& log, int& alive, auto&) {
         list.DeleteAll();
         add(list, log, alive, 4);
         add(list, log, alive, 5);
       },
       0, {1, 4, 5}, {4, 5}, 2},
      {"clears the list, adds a bot and finishes", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>& log, int& alive, auto&) {
         list.DeleteAll();
         add(list, log, alive, 4);
       },
       kBotFinished, {1, 2, 4}, {4}, 1},
      {"detaches itself", 2,
       [&](JCBotList& list, ChangingBot& self, std::vector<int32_t>&, int&, auto& kept) {
         kept.push_back(list.Detach(&self));
       },
       0, {1, 2, 3}, {1, 3}, 3},
      {"detaches itself and finishes: the taker owns it", 1,
       [&](JCBotList& list, ChangingBot& self, std::vector<int32_t>&, int&, auto& kept) {
         kept.push_back(list.Detach(&self));
       },
       kBotFinished, {1, 2, 3}, {2, 3}, 3},
      {"removes the next bot", 1,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Detach(find(list, 2)).reset(); },
       0, {1, 3}, {1, 3}, 2},
      {"removes the bot before it", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Detach(find(list, 1)).reset(); },
       0, {1, 2, 3}, {2, 3}, 2},
      {"removes the bot before it and finishes", 3,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Detach(find(list, 1)).reset(); },
       kBotFinished, {1, 2, 3}, {2}, 1},
      {"adds a bot", 3,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>& log, int& alive, auto&) { add(list, log, alive, 4); },
       0, {1, 2, 3, 4}, {1, 2, 3, 4}, 4},
      {"updates its own list again", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Update(); },
       0, {1, 2, 3}, {1, 2, 3}, 3},
  });
}

// The draw pass (from the last bot to the first) and the send pass (front to
// back; windows forward "finish now" this way, and a finishing bot often leaves
// its list) keep the rules of the update pass: no bot is destroyed while it
// handles its message, none is skipped or visited twice, nested updates and
// draws do nothing. Messages sent from inside a pass are delivered. Bots added
// during a send take the message; a bot added during a draw lies behind it and
// is drawn from the next frame on.
TEST_F(BotTest, DrawAndSendPassesAreSafeAgainstAnyChangeAHandlerMakesToItsList) {
  const auto add = AddChanging;
  const auto find = FindTag;
  const auto kDraw = Pass::kDraw;
  const auto kSend = Pass::kSend;
  CheckListChanges({
      {"draw: clears the list", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.DeleteAll(); },
       0, {3, 2}, {}, 0, kDraw},
      {"draw: clears the list and adds a bot", 3,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>& log, int& alive, auto&) {
         list.DeleteAll();
         add(list, log, alive, 4);
       },
       0, {3}, {4}, 1, kDraw},
      {"draw: removes the bot drawn next", 3,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Detach(find(list, 2)).reset(); },
       0, {3, 1}, {1, 3}, 2, kDraw},
      {"draw: removes a bot drawn already", 1,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Detach(find(list, 3)).reset(); },
       0, {3, 2, 1}, {1, 2}, 2, kDraw},
      {"draw: detaches itself", 2,
       [&](JCBotList& list, ChangingBot& self, std::vector<int32_t>&, int&, auto& kept) {
         kept.push_back(list.Detach(&self));
       },
       0, {3, 2, 1}, {1, 3}, 3, kDraw},
      {"draw: draws its own list again", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.DrawAll(); },
       0, {3, 2, 1}, {1, 2, 3}, 3, kDraw},
      {"draw: updates its own list, where it would finish", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Update(); },
       kBotFinished, {3, 2, 1}, {1, 2, 3}, 3, kDraw},
      {"send: clears the list", 1,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.DeleteAll(); },
       0, {1}, {}, 0, kSend},
      {"send: clears the list and adds two bots", 1,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>& log, int& alive, auto&) {
         list.DeleteAll();
         add(list, log, alive, 4);
         add(list, log, alive, 5);
       },
       0, {1, 4, 5}, {4, 5}, 2, kSend},
      {"send: detaches itself", 2,
       [&](JCBotList& list, ChangingBot& self, std::vector<int32_t>&, int&, auto& kept) {
         kept.push_back(list.Detach(&self));
       },
       0, {1, 2, 3}, {1, 3}, 3, kSend},
      {"send: removes the bot before it", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Detach(find(list, 1)).reset(); },
       0, {1, 2, 3}, {2, 3}, 2, kSend},
      {"send: removes the next bot", 1,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Detach(find(list, 2)).reset(); },
       0, {1, 3}, {1, 3}, 2, kSend},
      {"send: adds a bot", 3,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>& log, int& alive, auto&) { add(list, log, alive, 4); },
       0, {1, 2, 3, 4}, {1, 2, 3, 4}, 4, kSend},
      {"send: sends to its own list again", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { RunPass(list, Pass::kSend); },
       0, {1, 2, 1, 2, 3, 3}, {1, 2, 3}, 3, kSend},
      {"send: updates its own list, where it would finish", 2,
       [&](JCBotList& list, ChangingBot&, std::vector<int32_t>&, int&, auto&) { list.Update(); },
       kBotFinished, {1, 2, 3}, {1, 2, 3}, 3, kSend},
  });
}

TEST_F(BotTest, DetachSendToMatchingAndDeleteAll) {
  JCBotList list;
  int alive = 0;
  auto a = std::make_unique<Tracked>(&alive);
  a->name = "fade";
  a->id = 7;
  Tracked* pa = a.get();
  list.Add(std::move(a));
  list.Add(std::make_unique<Tracked>(&alive));
  EXPECT_EQ(list.SendToMatching(kMsgUpdate, 0, 0, 0, nullptr, "fade", nullptr, 7), 0);
  EXPECT_EQ(pa->ticks, 1);
  list.SendToMatching(kMsgUpdate, 0, 0, 0, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(pa->ticks, 2);
  list.SendToMatching(kMsgUpdate, 0, 0, 0, nullptr, "other", nullptr, 0);
  EXPECT_EQ(pa->ticks, 2);
  std::unique_ptr<JC_BASE> taken = list.Detach(pa);
  ASSERT_EQ(taken.get(), pa);
  EXPECT_EQ(pa->ownerList, nullptr);
  EXPECT_EQ(list.Detach(pa), nullptr);
  list.DeleteAll();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(alive, 1);
}

TEST_F(BotTest, QueueDeletesTwoBotsThatEndOnTheSameTickInOneRun) {
  JCBotQueue queue;
  EXPECT_FALSE(queue.Run());
  int alive = 0;
  for (int i = 0; i < 2; ++i) {
    auto bot = std::make_unique<Tracked>(&alive);
    bot->updateAnswer = kBotFinished;
    queue.Push(std::move(bot));
  }
  auto third = std::make_unique<Tracked>(&alive);
  Tracked* pthird = third.get();
  queue.Push(std::move(third));
  EXPECT_TRUE(queue.Run());
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(queue.Size(), 1u);
  EXPECT_EQ(pthird->ticks, 1);
  queue.DeleteAll();
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(queue.Run());
}

// A tick may change the queue that runs it: the running bot is never destroyed
// under its own tick, and a run started from inside a run does nothing.
TEST_F(BotTest, QueueRunIsSafeAgainstAnyChangeATickMakesToItsQueue) {
  struct Row {
    const char* what;
    std::function<void(JCBotQueue&, std::vector<int32_t>&, int&)> change;  // made by bot 1's first tick
    int32_t answer;                 // bot 1's answer to its ticks; bots 2 and 3 go on (0)
    std::vector<int32_t> firstRun;  // tags ticked in the first run
    size_t sizeAfter;
    int aliveAfter;
    std::vector<int32_t> secondRun;
  };
  const auto push = [](JCBotQueue& queue, std::vector<int32_t>& log, int& alive, int32_t tag) {
    queue.Push(std::make_unique<ChangingBot>(tag, &log, &alive));
  };
  const std::vector<Row> rows = {
      {"clears the queue", [](JCBotQueue& queue, auto&, int&) { queue.DeleteAll(); }, 0, {1}, 0, 0, {}},
      {"clears the queue, pushes a bot and finishes",
       [&](JCBotQueue& queue, std::vector<int32_t>& log, int& alive) {
         queue.DeleteAll();
         push(queue, log, alive, 4);
       },
       kBotFinished, {1, 4}, 1, 1, {4}},
      {"pushes a bot and finishes",
       [&](JCBotQueue& queue, std::vector<int32_t>& log, int& alive) { push(queue, log, alive, 4); },
       kBotFinished, {1, 2}, 3, 3, {2}},
      {"runs its queue again", [](JCBotQueue& queue, auto&, int&) { EXPECT_TRUE(queue.Run()); }, 0, {1}, 3, 3, {1}},
      {"runs its queue again and finishes", [](JCBotQueue& queue, auto&, int&) { EXPECT_TRUE(queue.Run()); },
       kBotFinished, {1, 2}, 2, 2, {2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<int32_t> log;
    int alive = 0;
    {
      JCBotQueue queue;
      for (int32_t tag = 1; tag <= 3; ++tag) {
        auto bot = std::make_unique<ChangingBot>(tag, &log, &alive);
        if (tag == 1) {
          bot->updateAnswer = row.answer;
          bot->change = [&, change = row.change](ChangingBot&) { change(queue, log, alive); };
        }
        queue.Push(std::move(bot));
      }
      EXPECT_TRUE(queue.Run());
      EXPECT_EQ(log, row.firstRun);
      EXPECT_EQ(queue.Size(), row.sizeAfter);
      EXPECT_EQ(alive, row.aliveAfter);
      log.clear();
      EXPECT_EQ(queue.Run(), row.sizeAfter > 0);
      EXPECT_EQ(log, row.secondRun);
    }
    EXPECT_EQ(alive, 0);
  }
}

// On each message it takes, adds another bot of its kind through the given
// function and answers its answer. It gives up after a number of bots so that
// a pass that would never end still ends the test.
class BreedingBot : public JC_BASE {
 public:
  using Breed = std::function<void(std::unique_ptr<JC_BASE>)>;
  static constexpr int32_t kGiveUp = 50;
  BreedingBot(int32_t tag, std::vector<int32_t>* log, Breed breed, int32_t answer)
      : tag_(tag), log_(log), breed_(std::move(breed)), answer_(answer) {}
  int32_t OnMessage(int32_t, float, float, float, void*) override {
    log_->push_back(tag_);
    const int32_t answer = answer_;
    if (tag_ < kGiveUp) breed_(std::make_unique<BreedingBot>(tag_ + 1, log_, breed_, answer_));
    return answer;
  }

 private:
  int32_t tag_;
  std::vector<int32_t>* log_;
  Breed breed_;
  int32_t answer_;
};

// Bots added during a pass take their first step in it, but a pass still ends:
// it visits the bots present at its start, then once the bots added meanwhile;
// bots those add wait for the next pass. A draw visits only the bots present at its start.
TEST_F(BotTest, APassEndsWhenEveryBotAddsAnotherOnEachMessage) {
  struct Row {
    const char* what;
    std::function<void(JCBotList&)> pass;
    std::vector<int32_t> visited;
    size_t sizeAfter;
  };
  const std::vector<Row> rows = {
      {"update", [](JCBotList& list) { list.Update(); }, {1, 2}, 3},
      {"send", [](JCBotList& list) { RunPass(list, Pass::kSend); }, {1, 2}, 3},
      {"draw", [](JCBotList& list) { list.DrawAll(); }, {1}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<int32_t> log;
    JCBotList list;
    list.Add(std::make_unique<BreedingBot>(1, &log, [&list](std::unique_ptr<JC_BASE> bot) { list.Add(std::move(bot)); }, 0));
    row.pass(list);
    EXPECT_EQ(log, row.visited);
    EXPECT_EQ(list.Size(), row.sizeAfter);
  }
  // A queue's bots that each push the next and finish.
  std::vector<int32_t> log;
  JCBotQueue queue;
  queue.Push(std::make_unique<BreedingBot>(1, &log, [&queue](std::unique_ptr<JC_BASE> bot) { queue.Push(std::move(bot)); },
                                           kBotFinished));
  EXPECT_TRUE(queue.Run());
  EXPECT_EQ(log, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(queue.Size(), 1u);
}

void CountTimer(void* context) { ++*static_cast<int*>(context); }

TEST_F(BotTest, TimerFiresOnceItsPeriodIsReachedAndAtOnceAfterFinishNow) {
  int fired = 0;
  JCTimer timer(0.05f, &fired, &CountTimer);
  EXPECT_EQ(Tick(timer), 0);
  EXPECT_EQ(Tick(timer), 0);
  EXPECT_EQ(Tick(timer), kBotFinished);  // 3 / 60 s
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(Tick(timer), 0);
  JCTimer later(100.0f, &fired, &CountTimer);
  later.OnMessage(kMsgFinishNow, 0, 0, 0, nullptr);
  EXPECT_EQ(Tick(later), kBotFinished);
  EXPECT_EQ(fired, 2);
}

TEST_F(BotTest, MoveBotWithHalfSecondDelayStartsOnTick30Or31AndMovesFromTheNext) {
  JS_TRANSFORM3 target;
  JCBot_Move bot(&target, {10.0f, 20.0f}, {70.0f, 20.0f}, 1.0f, 0.5f);
  EXPECT_EQ(target.position.x, 10.0f);  // at "from" from construction on
  int startTick = 0;
  for (int tick = 1; tick <= 40 && startTick == 0; ++tick) {
    EXPECT_EQ(Tick(bot), 0);
    if (bot.IsRunning()) startTick = tick;
  }
  EXPECT_TRUE(startTick == 30 || startTick == 31) << startTick;
  EXPECT_EQ(target.position.x, 10.0f);
  Tick(bot);
  EXPECT_NEAR(target.position.x, 11.0f, 1e-3);
  int ticks = 0;
  while (Tick(bot) == 0 && ticks < 100) ++ticks;
  EXPECT_EQ(target.position.x, 70.0f);
  EXPECT_NEAR(ticks, 58, 1);
}

TEST_F(BotTest, FinishNowMakesTheNextTickEndATweenBot) {
  JS_TRANSFORM3 target;
  bool called = false;
  JCBot_Move bot(&target, {0.0f, 0.0f}, {100.0f, 0.0f}, 10.0f, 5.0f);
  bot.SetFinishCallback(&called, [](void* flag) { *static_cast<bool*>(flag) = true; });
  EXPECT_EQ(bot.OnMessage(kMsgFinishNow, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(Tick(bot), kBotFinished);
  EXPECT_EQ(target.position.x, 100.0f);
  EXPECT_TRUE(called);
}

TEST_F(BotTest, MoveLoopFlipsEachLegAndRunsItsCallbackOncePerLeg) {
  JS_TRANSFORM3 target;
  int legs = 0;
  JCBot_MoveLoop loop(&target, {0.0f, 0.0f}, {6.0f, 0.0f}, 0.1f, 0.0f, 0.0f);
  loop.SetFinishCallback(&legs, [](void* count) { ++*static_cast<int*>(count); });
  float highest = 0.0f;
  float lowestAfterTop = 100.0f;
  for (int tick = 0; tick < 40; ++tick) {
    EXPECT_EQ(Tick(loop), 0);
    highest = std::max(highest, target.position.x);
    if (legs >= 1) lowestAfterTop = std::min(lowestAfterTop, target.position.x);
  }
  EXPECT_EQ(highest, 6.0f);
  EXPECT_EQ(lowestAfterTop, 0.0f);
  EXPECT_GE(legs, 3);
  loop.OnMessage(kMsgFinishNow, 0, 0, 0, nullptr);
  EXPECT_EQ(Tick(loop), kBotFinished);
}

TEST_F(BotTest, GuiShowFadesInAndGuiHideWithTimeZeroHidesAtOnce) {
  Widget widget;
  JCBot_GuiShow show(&widget, 0.1f, 0.0f);
  EXPECT_FALSE(widget.visible);
  EXPECT_EQ(widget.alpha, 0.0f);
  int ticks = 0;
  while (Tick(show) == 0 && ticks < 20) ++ticks;
  EXPECT_TRUE(widget.visible);
  EXPECT_EQ(widget.alpha, 1.0f);

  JCBot_GuiHide hide(&widget, 0.0f, 0.0f);
  EXPECT_EQ(Tick(hide), 0);  // OnStart hides it
  EXPECT_FALSE(widget.visible);
  EXPECT_EQ(widget.alpha, 0.0f);
  EXPECT_EQ(Tick(hide), kBotFinished);

  widget.visible = true;
  JCBot_GuiHide fade(&widget, 0.1f, 0.0f);
  Tick(fade);
  Tick(fade);
  EXPECT_GT(widget.alpha, 0.0f);
  EXPECT_LT(widget.alpha, 1.0f);
  fade.OnMessage(kMsgFinishNow, 0, 0, 0, nullptr);
  EXPECT_EQ(widget.alpha, 0.0f);
  EXPECT_EQ(Tick(fade), kBotFinished);
  EXPECT_FALSE(widget.visible);
}

TEST_F(BotTest, LerpTickHandsEachValueToItsSetterAndEndsOnTheEndValue) {
  std::vector<JS_COLORf> seen;
  JCBot_LerpTick<JS_COLORf> bot(JS_COLORf(0, 0, 0, 0), JS_COLORf(1, 1, 1, 1), 0.1f, &seen,
                                [](void* out, const JS_COLORf& c) { static_cast<std::vector<JS_COLORf>*>(out)->push_back(c); });
  int answer = 0;
  int ticks = 0;
  while ((answer = Tick(bot)) == 0 && ticks < 20) ++ticks;
  EXPECT_EQ(answer, kBotFinished);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_GT(seen.front().r, 0.0f);
  EXPECT_LT(seen.front().r, 1.0f);
  EXPECT_EQ(seen.back().a, 1.0f);
}

TEST_F(BotTest, SwingWithPeriodZeroRestoresAndEndsOnItsFirstTick) {
  float value = 3.0f;
  JC_BOT_SWING still(&value, 5.0f, 0.0f, 1.0f);
  EXPECT_EQ(still.name, "bot_swing");
  EXPECT_EQ(Tick(still), kBotFinished);
  EXPECT_EQ(value, 3.0f);
  JC_BOT_SWING swing(&value, 1.0f, 0.5f, 4.0f);  // amplitude term 2, gone after half a second
  EXPECT_EQ(Tick(swing), 0);
  EXPECT_NE(value, 3.0f);
  int ticks = 1;
  while (Tick(swing) == 0 && ticks < 100) ++ticks;
  EXPECT_EQ(value, 3.0f);
  EXPECT_NEAR(ticks, 30, 1);
}

int sleepCalls = 0;
int32_t CountSleep(uint32_t) { return ++sleepCalls; }

TEST_F(BotTest, SleepAfterMessage45WritesAndCallsThenAgainOnTheNextTickAndEnds) {
  sleepCalls = 0;
  uint32_t word = 0;
  JCCallback callback;
  callback.function = &CountSleep;
  auto bot = CreateBotSleep(&word, &callback, 10.0f, 42u);
  EXPECT_EQ(bot->name, "bot_sleep");
  EXPECT_EQ(bot->priority, kDirectBotPriority);
  EXPECT_EQ(bot->drawFlag, 0);
  EXPECT_EQ(Tick(*bot), 0);
  EXPECT_EQ(bot->OnMessage(kMsgFinishNow, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(word, 42u);
  EXPECT_EQ(sleepCalls, 1);
  word = 0;
  EXPECT_EQ(Tick(*bot), kBotFinished);
  EXPECT_EQ(word, 42u);
  EXPECT_EQ(sleepCalls, 2);
  // Without finishing early it sleeps its time.
  auto nap = CreateBotSleep(&word, nullptr, 0.05f, 7u);
  EXPECT_EQ(Tick(*nap), 0);
  EXPECT_EQ(Tick(*nap), 0);
  EXPECT_EQ(Tick(*nap), kBotFinished);
  EXPECT_EQ(word, 7u);
}

int finishCalls = 0;
int32_t CountFinish(uint32_t) { return ++finishCalls; }

TEST_F(BotTest, DirectBotsInterpolateAndJumpToTheirEnd) {
  finishCalls = 0;
  JCCallback callback;
  callback.function = &CountFinish;

  JS_TRANSFORM3 target;
  JS_TRANSFORM3 end;
  end.SetPosition(60.0f, 0.0f, 0.0f);
  end.SetScale(3.0f, 3.0f, 1.0f);
  auto transform = CreateBotTransform(&target, end, 1.0f, 0.0f);
  EXPECT_EQ(transform->priority, kDirectBotPriority);
  transform->OnMessage(kMsgSetFinishCallback, 0, 0, 0, &callback);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Tick(*transform), 0);
  EXPECT_NEAR(target.position.x, 30.0f, 0.01f);
  EXPECT_NEAR(target.scale.x, 2.0f, 0.01f);
  transform->OnMessage(kMsgFinishNow, 0, 0, 0, nullptr);
  EXPECT_EQ(target.position.x, 60.0f);
  EXPECT_EQ(finishCalls, 1);
  EXPECT_EQ(Tick(*transform), kBotFinished);

  target.SetPosition(0.0f, 0.0f, 0.0f);
  auto move = CreateBotMove(&target, 0.0f, 0.0f, 60.0f, 0.0f, 0.0f, 0.0f);  // one second
  move->OnMessage(kMsgSetFinishCallback, 0, 0, 0, &callback);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(Tick(*move), 0);
  EXPECT_NEAR(target.position.x, 30.0f, 0.01f);
  int ticks = 0;
  while (Tick(*move) == 0 && ticks < 100) ++ticks;
  EXPECT_EQ(target.position.x, 60.0f);
  EXPECT_EQ(finishCalls, 2);

  JS_VERTEX vertices[4];
  SetVertexColors(vertices, 4, 0xFF000000u);
  JC_MESH mesh;
  mesh.vertices = vertices;
  mesh.vertexCount = 4;
  auto colour = CreateBotColor(&mesh, 0.5f, 0xFFFF0000u, 0.0f);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Tick(*colour), 0);
  const uint32_t red = (vertices[3].color >> 16) & 0xFF;
  EXPECT_NEAR(static_cast<double>(red), 127.0, 10.0);
  colour->OnMessage(kMsgSetFinishCallback, 0, 0, 0, &callback);
  ticks = 0;
  while (Tick(*colour) == 0 && ticks < 100) ++ticks;
  EXPECT_EQ(vertices[0].color, 0xFFFF0000u);
  EXPECT_EQ(finishCalls, 3);
}

TEST_F(BotTest, CreatorsReadTheWindowsBotProperties) {
  JCPropertyMap props;
  props.SetText("position_begin", "10 20");
  props.SetText("position_end", "30 40");
  props.SetText("time", "0.5");
  props.SetText("delay", "0");
  props.SetText("delay_step", "0.25");
  JS_TRANSFORM3 target;
  auto move = CreateBotMoveFromProps(props, &target);
  EXPECT_EQ(target.position.x, 10.0f);
  EXPECT_EQ(target.position.y, 20.0f);
  int ticks = 0;
  while (Tick(*move) == 0 && ticks < 100) ++ticks;
  EXPECT_EQ(target.position.x, 30.0f);
  EXPECT_EQ(target.position.y, 40.0f);
  EXPECT_NEAR(ticks, 31, 1);
  EXPECT_NE(CreateBotMoveLoop(props, &target), nullptr);
  auto animation = CreateBotAnimation(props, nullptr);
  EXPECT_EQ(Tick(*animation), 0);
  Widget widget;
  auto show = CreateBotGuiShow(props, &widget);
  EXPECT_FALSE(widget.visible);
  auto hide = CreateBotGuiHide(props, &widget);
  Tick(*hide);
  Tick(*hide);
  EXPECT_LT(widget.alpha, 1.0f);
}

}  // namespace
}  // namespace QOR
