// Dispatch rules of the event bus: immediate and queued sends, listeners added
// during a delivery, typed sends, and listeners leaving when destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/core/gPlist.h"

using namespace QOR;

namespace {

using Log = std::vector<std::string>;

// A listener that logs "<name>:<id>" for the ids it handles and may run an action.
class Recorder {
 public:
  Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  void OnAny() {
    log_.push_back(name_ + ":" + std::to_string(current_));
    if (action) action();
  }
  // Each id gets a handler of its own that knows the id.
  void Handle(int32_t id) {
    handled_[id] = std::make_unique<Thunk>(Thunk{this, id});
    listener.SetHandler(id, Closure<void()>::Bind<&Thunk::Run>(handled_[id].get()));
  }

  struct Thunk {
    Recorder* self;
    int32_t id;
    void Run() {
      self->current_ = id;
      self->OnAny();
    }
  };

  gListener listener;
  std::function<void()> action;

 private:
  std::string name_;
  Log& log_;
  int32_t current_ = 0;
  std::map<int32_t, std::unique_ptr<Thunk>> handled_;
};

std::unique_ptr<Recorder> MakeRecorder(const std::string& name, Log& log, std::vector<int32_t> ids) {
  auto recorder = std::make_unique<Recorder>(name, log);
  for (int32_t id : ids) recorder->Handle(id);
  return recorder;
}

TEST(JCEventBus, ImmediateSendReachesListenersInOrderOfRegistration) {
  Log log;
  JCEventBus bus;
  auto a = MakeRecorder("a", log, {1, 2});
  auto b = MakeRecorder("b", log, {1});
  bus.AddListener(&a->listener);
  bus.AddListener(&b->listener);
  bus.Send(1, false);
  bus.Send(2, false);
  bus.Send(3, false);  // no handler anywhere: skipped
  EXPECT_EQ(log, (Log{"a:1", "b:1", "a:2"}));
  EXPECT_FALSE(bus.IsDispatching());
}

TEST(JCEventBus, QueuedSendsWaitForTheFlushAndKeepTheirOrder) {
  Log log;
  JCEventBus bus;
  auto a = MakeRecorder("a", log, {1, 2});
  bus.AddListener(&a->listener);
  bus.Send(1, true);
  bus.Send(2, true);
  bus.Send(1, true);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(bus.QueuedCount(), 3u);
  bus.FlushQueued();
  EXPECT_EQ(log, (Log{"a:1", "a:2", "a:1"}));
  EXPECT_EQ(bus.QueuedCount(), 0u);
  bus.FlushQueued();
  EXPECT_EQ(log.size(), 3u);
}

TEST(JCEventBus, AddingTwiceRegistersOnce) {
  Log log;
  JCEventBus bus;
  auto a = MakeRecorder("a", log, {1});
  bus.AddListener(&a->listener);
  bus.AddListener(&a->listener);
  EXPECT_EQ(bus.ListenerCount(), 1u);
  bus.Send(1, false);
  EXPECT_EQ(log, (Log{"a:1"}));
}

TEST(JCEventBus, ListenerAddedDuringDeliveryJoinsAfterIt) {
  Log log;
  JCEventBus bus;
  auto a = MakeRecorder("a", log, {1});
  auto late = MakeRecorder("late", log, {1});
  a->action = [&] { bus.AddListener(&late->listener); };
  bus.AddListener(&a->listener);
  bus.Send(1, false);
  EXPECT_EQ(log, (Log{"a:1"}));
  a->action = nullptr;
  bus.Send(1, false);
  EXPECT_EQ(log, (Log{"a:1", "a:1", "late:1"}));
}

TEST(JCEventBus, IdQueuedDuringFlushIsDeliveredInTheSameFlush) {
  Log log;
  JCEventBus bus;
  auto a = MakeRecorder("a", log, {1, 2, 3});
  bool once = true;
  a->action = [&] {
    if (once) bus.Send(3, true);
    once = false;
  };
  bus.AddListener(&a->listener);
  bus.Send(1, true);
  bus.Send(2, true);
  bus.FlushQueued();
  EXPECT_EQ(log, (Log{"a:1", "a:2", "a:3"}));
  EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST(JCEventBus, InnerSendIsDeliveredToAllBeforeTheOuterGoesOn) {
  Log log;
  JCEventBus bus;
  auto a = MakeRecorder("a", log, {1, 2});
  auto b = MakeRecorder("b", log, {1, 2});
  auto late = MakeRecorder("late", log, {1, 2});
  // While handling 1, a adds a listener, then sends 2 now: the inner delivery
  // ends by applying the pending addition, so "late" also gets the rest of 1.
  a->action = [&] {
    if (log.back() != "a:1") return;
    bus.AddListener(&late->listener);
    bus.Send(2, false);
  };
  bus.AddListener(&a->listener);
  bus.AddListener(&b->listener);
  bus.Send(1, false);
  EXPECT_EQ(log, (Log{"a:1", "a:2", "b:2", "b:1", "late:1"}));
}

TEST(JCEventBus, ListenerJoiningMidFlushKeepsTheWalkValid) {
  Log log;
  JCEventBus bus;
  auto a = MakeRecorder("a", log, {1, 2, 5});
  std::vector<std::unique_ptr<Recorder>> joined;
  a->action = [&] {
    if (log.back() != "a:1") return;
    for (int i = 0; i < 50; ++i) {  // enough to move the listeners' storage
      joined.push_back(MakeRecorder("j", log, {}));
      bus.AddListener(&joined.back()->listener);
    }
    bus.Send(5, false);  // clears the mark: later additions join at once
  };
  bus.AddListener(&a->listener);
  bus.Send(1, true);
  bus.Send(2, true);
  bus.FlushQueued();
  EXPECT_EQ(log, (Log{"a:1", "a:5", "a:2"}));
  EXPECT_EQ(bus.ListenerCount(), 51u);
}

struct TypedListener {
  TypedListener() {
    listener.SetHandler(7, Closure<void(const char*, const gPlist*)>::Bind<&TypedListener::OnText>(this));
    listener.SetHandler(8, Closure<void(unsigned int)>::Bind<&TypedListener::OnNumber>(this));
    listener.SetHandler(9, Closure<void(std::vector<int>*)>::Bind<&TypedListener::OnVector>(this));
    listener.SetHandler(10, Closure<void(G_TROPHY*)>::Bind<&TypedListener::OnTrophy>(this));
    listener.SetHandler(11, Closure<void(JCTutorialStep*)>::Bind<&TypedListener::OnStep>(this));
  }
  void OnTrophy(G_TROPHY* trophy) { pointer = trophy; }
  void OnStep(JCTutorialStep* step) { pointer = step; }
  void* pointer = nullptr;
  void OnText(const char* text, const gPlist* dictionary) {
    seen = std::string(text) + "/" + std::to_string(dictionary->GetInt("n"));
  }
  void OnNumber(unsigned int value) { seen = std::to_string(value); }
  void OnVector(std::vector<int>* values) { values->push_back(42); }
  gListener listener;
  std::string seen;
};

TEST(JCEventBus, TypedSendsPassTheirArguments) {
  JCEventBus bus;
  TypedListener typed;
  bus.AddListener(&typed.listener);
  gPlist dictionary;
  dictionary.SetInt("n", 3);
  bus.SendWithTwoArgs(7, "hello", &dictionary);
  EXPECT_EQ(typed.seen, "hello/3");
  bus.SendUInt(8, true, 4000000000u);  // typed sends are never queued
  EXPECT_EQ(typed.seen, "4000000000");
  std::vector<int> values;
  bus.SendIntVector(9, false, &values);
  EXPECT_EQ(values, std::vector<int>{42});
  bus.SendTyped<unsigned int>(100, 1u);  // no handler: nothing
  // The trophy and tutorial-step sends only pass their pointers through.
  int trophy = 0;
  int step = 0;
  bus.SendTrophy(10, true, reinterpret_cast<G_TROPHY*>(&trophy));
  EXPECT_EQ(typed.pointer, &trophy);
  bus.SendStep(11, false, reinterpret_cast<JCTutorialStep*>(&step));
  EXPECT_EQ(typed.pointer, &step);
}

TEST(JCEventBus, SignatureMismatchRaisesBadCast) {
  JCEventBus bus;
  TypedListener typed;
  bus.AddListener(&typed.listener);
  try {
    bus.SendUInt(7, false, 1u);
    FAIL() << "no error";
  } catch (const std::bad_cast& error) {
    EXPECT_STREQ(error.what(), "bad cast");
  }
  EXPECT_FALSE(bus.IsDispatching());
  // A plain send reaching a typed handler: the type-erasure library's error.
  EXPECT_THROW(bus.Send(8, false), boost::bad_any_cast);
  EXPECT_FALSE(bus.IsDispatching());
}

TEST(JCEventBus, ClosureWithoutFunctionDoesNothing) {
  JCEventBus bus;
  gListener listener;
  listener.SetHandler(1, Closure<void()>{});
  bus.AddListener(&listener);
  EXPECT_NO_THROW(bus.Send(1, false));
}

// Regression: a listener could not leave the bus, so a deleted one was still called.
TEST(JCEventBus, DestroyedListenerIsNeverCalled) {
  Log log;
  JCEventBus bus;
  auto a = MakeRecorder("a", log, {1});
  auto b = MakeRecorder("b", log, {1});
  auto c = MakeRecorder("c", log, {1});
  bus.AddListener(&a->listener);
  bus.AddListener(&b->listener);
  bus.AddListener(&c->listener);
  b.reset();
  bus.Send(1, false);
  EXPECT_EQ(log, (Log{"a:1", "c:1"}));
  EXPECT_EQ(bus.ListenerCount(), 2u);

  // Deleted by an earlier handler during the delivery, queued or not.
  log.clear();
  a->action = [&] { c.reset(); };
  bus.Send(1, true);
  bus.FlushQueued();
  EXPECT_EQ(log, (Log{"a:1"}));
  EXPECT_EQ(bus.ListenerCount(), 1u);

  // Deleted while waiting in the pending additions.
  log.clear();
  auto pending = MakeRecorder("p", log, {1});
  a->action = [&] {
    bus.AddListener(&pending->listener);
    pending.reset();
  };
  bus.Send(1, false);
  a->action = nullptr;
  bus.Send(1, false);
  EXPECT_EQ(log, (Log{"a:1", "a:1"}));
}

TEST(JCEventBus, ListenerMayOutliveTheBus) {
  Log log;
  auto a = MakeRecorder("a", log, {1});
  {
    JCEventBus bus;
    bus.AddListener(&a->listener);
  }
  a.reset();  // must not touch the bus that is gone
  SUCCEED();
}

}  // namespace
