#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JC_LOADER.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "engine/media/bots/JCBotList.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class JCTexture;
class JCTexturedQuad;
class JCWindowManager;

// What the player sees while the loader thread reads the game's data: a
// background, a logo and a looping animation, with full-screen splash pictures
// on top that fade out one after the other. The main thread updates and draws
// it each frame of the loading state and deletes it once IsFinished answers
// true. The screen window manager, which the loader thread fills, is left
// alone until the loader reported 100 and every splash has begun to fade.
class gcLoadingScreen : public JC_LOADER {
 public:
  // The description file.
  static constexpr const char* kDescriptionKey = "data/share/main/other screen_loading.xml";
  // Node and attribute names of the description.
  static constexpr const char* kKeyBackground = "background";
  static constexpr const char* kKeyLogo = "logo";
  static constexpr const char* kKeyAnimation = "animation";
  static constexpr const char* kKeySplashes = "splashes";
  static constexpr const char* kKeyTimePerSplash = "time_per_splash";
  static constexpr const char* kKeyTimeFade = "time_fade";
  static constexpr const char* kKeyBackColor = "back_color";
  static constexpr const char* kKeyFile = "FILE";
  static constexpr const char* kKeyPos = "POS";
  static constexpr const char* kKeyHotSpot = "HOT_SPOT";
  // The colour a splash fades to: white, fully transparent.
  static constexpr uint32_t kFadedColor = 0x00FFFFFFu;

  // Reads the description (a missing or broken file ends the process through
  // the XML guard). `work` runs on the loader thread once Start is called.
  explicit gcLoadingScreen(JCThread::Function work, const std::string& descriptionKey = kDescriptionKey);
  ~gcLoadingScreen() override;

  // Starts the loader thread, then plays the animation.
  void Start() override;
  // True, and latched, once the progress is 100 or more and every splash has
  // begun to fade.
  bool IsFinished() override;
  void Draw() override;
  void Update() override;

  // The background, the logo and the animation. Under an opaque "back_color"
  // nothing of them shows until the last splash starts to fade, and by then
  // loading is mostly done and the screen ends: they are acquired only when
  // that fade starts while loading still runs (BeneathLoaded), so a full-screen
  // picture no one sees is not held beside everything loading made.
  void LoadResources();
  void ReleaseResources();
  // Whether the background, the logo and the animation hold their pictures.
  bool BeneathLoaded() const { return beneathLoaded_; }
  // A key or button press: the current splash starts fading at once and the
  // timer starts again for the next. Answers whether a fade was started.
  bool SkipSplash();
  // Starts the fade of the splash at the splash index; false when there is none.
  bool ShowNextSplash();

  // The window manager updated and drawn once loading is done; the one of the
  // game globals unless another was given (tests).
  void SetWindowManager(JCWindowManager* manager) { windowManager_ = manager; }
  // The very first Update of the process only clears this flag; tests set it again.
  static void SetFirstUpdatePending(bool pending);

  float GetTimeFade() const { return timeFade_; }
  float GetTimePerSplash() const { return timePerSplash_; }
  size_t GetSplashCount() const { return splashes_.size(); }
  int32_t GetSplashIndex() const { return splashIndex_; }
  float GetSplashTimer() const { return splashTimer_; }
  // The ARGB colour of a splash's first vertex (its alpha is its fade).
  uint32_t GetSplashColor(size_t index) const;
  const JCTexturedQuad& GetSplash(size_t index) const { return *splashes_[index].quad; }
  const G_SPRITE& GetBackSprite() const { return back_; }
  const G_SPRITE& GetBackground() const { return background_; }
  const G_SPRITE& GetLogo() const { return logo_; }
  const G_ANIMATION& GetAnimation() const { return animation_; }
  size_t GetFadeCount() const { return fades_.Size(); }
  // Every splash has begun to fade.
  bool SplashesDone() const { return splashIndex_ >= static_cast<int32_t>(splashes_.size()); }

 private:
  struct Splash {
    std::unique_ptr<JCTexturedQuad> quad;
    JCTexture* texture = nullptr;    // held until destruction
    std::string repositoryKey;       // set when the texture came from the repository
  };

  void ReadDescription(const pugi::xml_node& root);
  void ReadSplash(const pugi::xml_node& node);
  // Loading has reported 100 and no splash is left waiting: the main thread
  // may touch the window manager.
  bool MayUseWindows() const;
  // The last splash has started to fade: what lies beneath it shows from the
  // next frame on, unless the screen ends first (`endsNow`: loading is done and
  // this frame is drawn before the fade takes a step).
  void RevealBeneath(bool endsNow);
  void LoadBeneath();
  JCWindowManager* WindowManager() const;

  G_SPRITE background_;
  G_SPRITE logo_;
  G_ANIMATION animation_;
  float timeFade_ = 0.2f;        // seconds
  float timePerSplash_ = 2.0f;   // seconds
  G_SPRITE back_;
  JCTexture* backTexture_ = nullptr;  // the 2 by 2 texture of "back_color", owned by the renderer's store
  uint32_t backColor_ = 0;            // "back_color" as ARGB
  bool beneathLoaded_ = false;
  std::vector<Splash> splashes_;
  bool finished_ = false;
  int32_t splashIndex_ = 0;
  float splashTimer_ = 0.0f;     // seconds
  JCBotList fades_;
  JCWindowManager* windowManager_ = nullptr;
  bool resourcesLoaded_ = false;
};

}  // namespace QOR
