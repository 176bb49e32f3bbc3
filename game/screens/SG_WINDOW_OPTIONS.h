#pragma once

#include <cstdint>
#include <memory>

#include "engine/gui/JCWindow.h"
#include "game/screens/gcCloseListeners.h"

namespace QOR {

class gOptionsPages;
class gPlayer_Solitaire;

// The options ("options"): sound (slider 9) and music (slider 10) volumes,
// fullscreen (check box 7), the game's cursor (check box 8), card faces and
// card backs (two sets of choices). Changes apply at once and are announced
// as option events; save (3) keeps them, cancel (4) puts back what the
// player had when the window opened. Help (5) and credits (6) return here;
// whoever opened the options hears of their close (a close listener) only
// when they close for good, not when they step aside for help or credits.
class SG_WINDOW_OPTIONS : public JCWindow, public gcCloseListeners {
 public:
  static constexpr const char* kTypeName = "SG_WINDOW_OPTIONS";
  enum Widget : int32_t {
    kSave = 3,
    kCancel = 4,
    kHelp = 5,
    kCredits = 6,
    kFullscreen = 7,
    kCursor = 8,
    kSound = 9,
    kMusic = 10,
    kFullscreenLabel = 11,
  };

  SG_WINDOW_OPTIONS();
  ~SG_WINDOW_OPTIONS() override;

  void Draw() override;
  JS_GUI_EVENT* OnPointerDown(int32_t code) override;
  JS_GUI_EVENT* OnPointerUp(int32_t code) override;
  JS_GUI_EVENT* OnPointerMove() override;
  void OnLoadXml(const pugi::xml_node& node) override;
  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void OnOpen() override;
  void OnHidden() override;
  void OnLoadResources() override;
  void OnReleaseResources() override;
  void OnUpdate() override;
  void OnButton(int32_t widgetId) override;

  gOptionsPages* GetFaces() const { return faces_.get(); }
  gOptionsPages* GetBacks() const { return backs_.get(); }

 private:
  // The player the window opened with, while it is still the current one.
  gPlayer_Solitaire* Player() const;
  void LeaveFor(const char* windowName);
  static void ReopenOptions(void* options);
  void Apply(int32_t widgetId);

  gPlayer_Solitaire* player_ = nullptr;  // not owned
  std::unique_ptr<gPlayer_Solitaire> backup_;
  gPlayer_Solitaire* backedUp_ = nullptr;  // whose values the backup holds; not owned
  bool fullscreenAtOpen_ = false;
  bool returning_ = false;  // the next open comes back from help or credits
  std::unique_ptr<gOptionsPages> faces_;
  std::unique_ptr<gOptionsPages> backs_;
  // The help or credits window whose hiding brings the options back; its
  // callback is taken off again when it has run.
  JCWindow* returnFrom_ = nullptr;
};

}  // namespace QOR
