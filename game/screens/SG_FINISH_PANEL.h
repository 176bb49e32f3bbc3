#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/gui/JCWindow.h"
#include "game/gameplay/gcLevelEndWindows.h"

namespace QOR {

class JC_GUI_WLABEL;

// The end-of-level panel ("gameplay_finish"): the level's throw word and
// results, and the next level (1), restart (2) and back to the levels (3).
// It blocks the level's input while it is up; the level hears the choice when
// the panel has hidden.
class SG_FINISH_PANEL : public JCWindow, public gcIFinishPanel {
 public:
  static constexpr const char* kTypeName = "SG_FINISH_PANEL";
  enum Button : int32_t { kNext = 1, kRestart = 2, kLevels = 3 };
  static constexpr int32_t kWordLabelId = 4;
  static constexpr int32_t kLevelLabelId = 5;
  static constexpr int32_t kBestLabelId = 6;
  static constexpr int32_t kThisLabelId = 7;
  static constexpr int32_t kMissingLabelId = 8;
  static constexpr size_t kTextCapacity = 256;

  void LoadSettings(const pugi::xml_node& settings) override;
  void OnOpen() override;
  void OnShowStarted() override;
  void OnHidden() override;
  void OnButton(int32_t widgetId) override;

  // 0 strike, 1 spare, 2 other; a word holding "%" is formatted with `value`.
  // The sound of the kind ("sound_strike", "sound_spare", "sound_other") plays
  // at once when the panel is up, else when its show starts.
  void ShowThrowWord(int32_t kind, int32_t value) override;
  // Label 5 the level number, 6 the first text (the stored throws), 7 the
  // second (this level's throws), each through the text the label first held.
  void SetResults(const std::wstring& first, const std::wstring& second) override;

  int32_t GetLastButton() const { return lastButton_; }
  const std::map<std::string, std::string>& GetSettings() const { return settings_; }

 private:
  JC_GUI_WLABEL* Label(int32_t id) const;
  // Fills the label through its kept format (the text it held the first time).
  void Fill(int32_t id, std::optional<std::wstring>& format, const std::wstring& value);
  void Fill(int32_t id, std::optional<std::wstring>& format, int32_t value);

  void PlayPendingSound();

  int32_t lastButton_ = 0;
  std::string pendingSound_;
  std::optional<std::wstring> levelFormat_;
  std::optional<std::wstring> bestFormat_;
  std::optional<std::wstring> thisFormat_;
  std::optional<std::wstring> missingFormat_;
  std::map<std::string, std::string> settings_;
};

}  // namespace QOR
