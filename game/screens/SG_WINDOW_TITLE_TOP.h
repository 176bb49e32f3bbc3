#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/JCWindow.h"

namespace QOR {

class JCFontText;
struct JS_TRANSFORM3;

// The bar above the title: greets the current player (the greeting lights up
// under the pointer) and offers the exit (button 3).
class SG_WINDOW_TITLE_TOP : public JCWindow {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_TITLE_TOP";
  static constexpr int32_t kAnchorId = 1;
  static constexpr int32_t kExitId = 3;

  // Settings attributes.
  static constexpr const char* kKeyTextColor = "text_color";
  static constexpr const char* kKeyHighlightColor = "text_color_highlight";
  static constexpr const char* kKeyFontBig = "font_big";
  static constexpr const char* kKeyFontMed = "font_med";
  static constexpr const char* kKeyShiftX = "shift_x";
  static constexpr const char* kKeyShiftY = "shift_y";
  // Text keys.
  static constexpr const char* kTextHello = "title_txt_hello_player";
  static constexpr const char* kTextDefaultName = "profiles_txt_default_name";
  static constexpr const char* kTextChangePlayer = "label_change_player";

  ~SG_WINDOW_TITLE_TOP() override = default;
  void Draw() override;
  JS_GUI_EVENT* OnPointerMove() override;
  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void LoadSettings(const pugi::xml_node& settings) override;
  void OnDeactivate() override;
  void Refresh() override;
  void OnLoadResources() override;
  void OnButton(int32_t widgetId) override;

  uint32_t GetTextColor() const { return textColor_; }
  uint32_t GetHighlightColor() const { return highlightColor_; }
  uint32_t GetCurrentColor() const { return currentColor_; }
  const std::string& GetBigFontName() const { return bigFontName_; }
  const std::string& GetMedFontName() const { return medFontName_; }
  JCFontText* GetBigFont() const { return bigFont_; }
  JCFontText* GetMedFont() const { return medFont_; }
  const std::wstring& GetGreetingFormat() const { return greeting_; }
  const std::wstring& GetPlayerName() const { return playerName_; }
  // The greeting as drawn: its format filled with the player's name.
  const std::wstring& GetGreetingText() const { return greetingText_; }
  const std::wstring& GetChangePlayerText() const { return changePlayer_; }
  float GetHalfWidth() const { return halfWidth_; }
  float GetHalfHeight() const { return halfHeight_; }
  int32_t GetShiftX() const { return shiftX_; }
  int32_t GetShiftY() const { return shiftY_; }
  // The box in which the greeting lights up: left, top, right, bottom.
  bool GetHighlightBox(float box[4]) const;

 private:
  uint32_t textColor_ = 0xFFFFFFFFu;
  uint32_t highlightColor_ = 0xFFFF0000u;
  std::string bigFontName_;
  std::string medFontName_;
  JCFontText* bigFont_ = nullptr;  // the font set's
  JCFontText* medFont_ = nullptr;
  JS_TRANSFORM3* anchor_ = nullptr;  // widget 1's, owned by the tree
  std::wstring greeting_;
  std::wstring playerName_;
  std::wstring greetingText_;
  std::wstring changePlayer_;
  uint32_t currentColor_ = 0xFFFFFFFFu;
  float halfWidth_ = 0.0f;
  float halfHeight_ = 0.0f;
  int32_t shiftX_ = 0;
  int32_t shiftY_ = 0;
};

}  // namespace QOR
