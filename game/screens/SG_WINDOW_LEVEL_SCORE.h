#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/gui/JCWindow.h"
#include "game/gameplay/gcLevelEndWindows.h"

namespace QOR {

// The short banner over a level ("gameplay_score") for a bonus or a bowling
// throw: it blocks the level's input while it is up, plays its sound and
// particles as it shows, and closes itself as soon as it has shown.
//
// Every text given to it is one showing of its own: a result given while an
// earlier one is still up or waiting (the window queued twice) waits for its
// own opening, with its own sound and its own follow-up.
class SG_WINDOW_LEVEL_SCORE : public JCWindow, public gcILevelScoreWindow {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_LEVEL_SCORE";
  static constexpr int32_t kLabelId = 1;
  enum ThrowKind : int32_t { kStrike = 0, kSpare = 1, kOther = 2 };

  // The particles stop following the window that goes.
  ~SG_WINDOW_LEVEL_SCORE() override;

  void LoadSettings(const pugi::xml_node& settings) override;
  void OnOpen() override;
  void OnShowStarted() override;
  void OnShown() override;
  void OnHidden() override;
  void OnButton(int32_t /*widgetId*/) override {}

  // A bonus text with the bonus sound.
  void SetBonusText(const std::wstring& text) override;
  // The word of a throw (0 strike, 1 spare, 2 other, formatted with `value`)
  // with its sound; any other kind shows an empty text and no sound of its own.
  void ShowThrowWord(int32_t kind, int32_t value) override;
  // Run once when the banner of the next result given has hidden.
  void SetFollowUp(void* context, Callback function) override;

  const std::string& GetPendingSound() const { return pendingSound_; }
  const std::map<std::string, std::string>& GetSettings() const { return settings_; }
  size_t GetWaitingCount() const { return waiting_.size(); }

 private:
  struct Result {
    std::wstring text;
    std::string sound;
    bool keepsSound = false;  // leaves the pending sound as it was
    void* followContext = nullptr;
    Callback follow = nullptr;
  };
  void Give(Result result);
  void Show(const Result& result);

  std::map<std::string, std::string> settings_;
  std::string pendingSound_;
  std::deque<Result> waiting_;
  Result shown_;
  void* nextFollowContext_ = nullptr;
  Callback nextFollow_ = nullptr;
};

}  // namespace QOR
