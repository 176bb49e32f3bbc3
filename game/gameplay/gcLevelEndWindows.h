#pragma once

#include <cstdint>
#include <string>

namespace QOR {

// What the gameplay asks of the level score banner ("gameplay_score") and the
// finish panel ("gameplay_finish"), windows of the screens layer, which
// implement these beside JCWindow. Throw kinds: 0 strike, 1 spare, 2 other.
class gcILevelScoreWindow {
 public:
  virtual ~gcILevelScoreWindow() = default;
  virtual void SetBonusText(const std::wstring& text) = 0;
  virtual void ShowThrowWord(int32_t kind, int32_t value) = 0;
  // Run once when the banner of the next text given (SetBonusText or
  // ShowThrowWord) has hidden. The banner may be queued again while it is up;
  // each text keeps its own follow-up, which a hidden-callback of the window
  // (one slot for every showing) could not.
  virtual void SetFollowUp(void* context, void (*function)(void* context)) { (void)context, (void)function; }
};

class gcIFinishPanel {
 public:
  virtual ~gcIFinishPanel() = default;
  virtual void ShowThrowWord(int32_t kind, int32_t value) = 0;
  virtual void SetResults(const std::wstring& first, const std::wstring& second) = 0;
};

}  // namespace QOR
