#pragma once

// The gameplay controller's level end: the bowling rule of another throw, a
// stock that runs out, the cleared level (strikes, best throws, the level's
// win, leaderboards), the level score banner and the finish panel, and the
// trophy progress that counters and packs report.
#include <cstdint>
#include <string>
#include <vector>

namespace QOR {

class gPlist;
class gcBoard;

class gcGameplayLevelEnd {
 public:
  // The board it ends levels of (not owned).
  explicit gcGameplayLevelEnd(gcBoard* board) : board_(board) {}

  // A new level, or the same one restarted: not ended.
  void Reset();

  bool IsAnotherThrow() const;
  // The bowling rule of another throw, for frame `frame` (1 to 10) with the
  // pins of each throw recorded so far.
  static bool IsAnotherThrow(int32_t frame, const std::vector<int32_t>& throws);
  void OnAddDeckEmpty();
  void OnLevelCleared();
  // The level score banner with a bonus's text and no follow-up.
  void ShowBonusWindow(const std::wstring& text);
  // The trophies fed by the counter of `key`.
  void OnValueChanged(const char* key, const gPlist* values);

  bool IsLevelEnded() const { return levelEnded_; }
  int32_t GetEndResult() const { return endResult_; }

 private:
  using FollowUp = void (*)(void* context);
  void ShowScoreWindow(void* context, FollowUp function);
  static void ShowFinishThunk(void* context);
  void ShowFinish();
  void UpdateBestThrows();
  void ReportPackTrophies();

  gcBoard* board_;
  bool levelEnded_ = false;
  int32_t endResult_ = -1;
};

}  // namespace QOR
