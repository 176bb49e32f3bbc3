// The engine's last-error text and error callback, written from the loader
// thread (failed loads, textures the renderer cannot make) beside the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/JCCallback.h"
#include "engine/core/JCErrorReport.h"

namespace QOR {
namespace {

// Longer than any short-string buffer, so every text lives on the heap.
const std::string kLoaderText(200, 'L');
const std::string kMainText(200, 'M');

thread_local const std::string* reportedHere = nullptr;
std::atomic<int> mismatches{0};

int32_t CheckTheTextOfThisReport(uint32_t) {
  const std::string seen = LastError;
  if (!reportedHere || seen != *reportedHere) ++mismatches;
  return 0;
}

void ReportMany(const std::string& text, int count) {
  reportedHere = &text;
  for (int i = 0; i < count; ++i) ReportError(text);
}

// Regression: the text was a plain string written by the loader thread while the
// main thread wrote and read it, so a report could tear it, and a callback
// could read the text of the other thread's report.
TEST(LastErrorTest, ReportsFromTwoThreadsKeepTheirTextsWhole) {
  JCCallback check;
  check.function = CheckTheTextOfThisReport;
  ErrorCallback = &check;
  mismatches = 0;
  std::thread loader(ReportMany, std::cref(kLoaderText), 20000);
  ReportMany(kMainText, 20000);
  loader.join();
  ErrorCallback = nullptr;
  EXPECT_EQ(mismatches.load(), 0);
  const std::string last = LastError;
  EXPECT_TRUE(last == kLoaderText || last == kMainText);
}

struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  bool finished = false;
};
Gate* gate = nullptr;

int32_t WaitAtTheGate(uint32_t) {
  std::unique_lock<std::mutex> lock(gate->mutex);
  gate->entered = true;
  gate->changed.notify_all();
  gate->changed.wait(lock, [] { return gate->released; });
  gate->finished = true;
  return 0;
}

// Regression: the main thread could replace (and delete) the error callback
// while the loader thread was running it. Replacing it now waits for a report
// in progress, so the old callback may be deleted as soon as it is replaced.
TEST(LastErrorTest, ReplacingTheCallbackWaitsForAReportInProgress) {
  Gate waiting;
  gate = &waiting;
  auto* slow = JCCallback::Create(WaitAtTheGate, "slow", 0);
  ErrorCallback = slow;
  std::thread loader([] { ReportError("texture could not be made"); });
  {
    std::unique_lock<std::mutex> lock(waiting.mutex);
    waiting.changed.wait(lock, [&] { return waiting.entered; });
  }

  std::atomic<bool> replaced{false};
  bool finishedWhenReplaced = false;
  std::thread main([&] {
    ErrorCallback = nullptr;
    std::lock_guard<std::mutex> lock(waiting.mutex);
    finishedWhenReplaced = waiting.finished;
    replaced = true;
  });
  // Give the replacement every chance to pass the running report; it must not.
  for (int i = 0; i < 200 && !replaced.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    std::lock_guard<std::mutex> lock(waiting.mutex);
    waiting.released = true;
  }
  waiting.changed.notify_all();
  main.join();
  loader.join();
  EXPECT_TRUE(finishedWhenReplaced);
  delete slow;
  EXPECT_EQ(static_cast<JCCallback*>(ErrorCallback), nullptr);
  EXPECT_EQ(std::string(LastError), "texture could not be made");
}

}  // namespace
}  // namespace QOR
