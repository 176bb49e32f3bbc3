#include "game/shell/gcLoadingScreen.h"

#include <atomic>
#include <pugixml.hpp>

#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/core/JCSystem.h"
#include "engine/core/JS_COLOR.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/media/bots/JCBotFactories.h"
#include "engine/media/drawing/JCHotSpot.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/media/drawing/JCTexturedQuad.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

// The very first Update of the process does nothing: the frame time of the
// first frame holds everything that start-up took.
std::atomic<bool> gFirstUpdatePending{true};

// The platform whose splash pictures come from the repository group "fsdata".
constexpr int32_t kPlatformFsdata = 3;
constexpr const char* kFsdataPrefix = "../fsdata/";
constexpr const char* kFsdataGroup = "fsdata";

}  // namespace

void gcLoadingScreen::SetFirstUpdatePending(bool pending) { gFirstUpdatePending.store(pending); }

gcLoadingScreen::gcLoadingScreen(JCThread::Function work, const std::string& descriptionKey) : JC_LOADER(work) {
  const JCXmlHandle description = AcquireConfigXml(Repository, descriptionKey);
  ReadDescription(description->document_element());
}

void gcLoadingScreen::ReadDescription(const pugi::xml_node& root) {
  background_.Load(root.child(kKeyBackground));
  logo_.Load(root.child(kKeyLogo));
  animation_.Load(root.child(kKeyAnimation));

  const pugi::xml_node splashes = root.child(kKeySplashes);
  if (const pugi::xml_attribute a = splashes.attribute(kKeyTimePerSplash)) timePerSplash_ = a.as_float();
  if (const pugi::xml_attribute a = splashes.attribute(kKeyTimeFade)) timeFade_ = a.as_float();
  if (const pugi::xml_attribute a = splashes.attribute(kKeyBackColor)) {
    JS_COLOR color;
    color.Parse(a.as_string());
    backColor_ = color.argb;
    backTexture_ = Renderer ? Renderer->CreateTexture(2, 2) : nullptr;
    if (backTexture_) {
      const uint32_t pixels[4] = {color.argb, color.argb, color.argb, color.argb};
      backTexture_->CopyPixels(pixels);
      back_.BindTexture(backTexture_);
      const JCAppSettings& app = JCApplication::Instance().settings;
      back_.SetSizeWH(static_cast<float>(app.width), static_cast<float>(app.height));
      back_.mesh.SetPosition(static_cast<float>(app.width) / 2.0f, static_cast<float>(app.height) / 2.0f, 0.0f);
    }
  }
  for (const pugi::xml_node splash : splashes.children()) ReadSplash(splash);
}

void gcLoadingScreen::ReadSplash(const pugi::xml_node& node) {
  const std::string file = node.child_value(kKeyFile);
  Splash splash;
  if (GetPlatform() != kPlatformFsdata) {
    // A picture that is not there makes no splash; the others still show.
    if (file.empty() || GetPathKind(file) != kPathFile || !Renderer) return;
    splash.texture = Renderer->LoadTextureFile(file);
  } else {
    std::string key = file;
    if (key.rfind(kFsdataPrefix, 0) == 0) {
      key = std::string(kFsdataGroup) + " " + key.substr(std::char_traits<char>::length(kFsdataPrefix));
      if (Repository) Repository->AddGroup(kFsdataGroup);
    }
    splash.texture = Repository ? Repository->AcquireTexture(key) : nullptr;
    if (splash.texture) splash.repositoryKey = key;
  }
  // The default texture stands for a picture that did not decode: no splash.
  if (!splash.texture || splash.texture == DefaultTexture()) {
    if (!splash.repositoryKey.empty()) Repository->ReleaseByKey(splash.repositoryKey);
    return;
  }
  splash.quad = std::make_unique<JCTexturedQuad>(splash.texture, nullptr);
  if (const pugi::xml_node pos = node.child(kKeyPos)) {
    const JS_VECTOR2 at(std::string(pos.child_value()));
    splash.quad->mesh.SetPosition(at.x, at.y, 0.0f);
  }
  if (const pugi::xml_node hotSpot = node.child(kKeyHotSpot)) {
    splash.quad->SetHotSpot(JCHotSpot::Parse(hotSpot.child_value()), 0.0f, 0.0f);
  }
  splashes_.push_back(std::move(splash));
}

gcLoadingScreen::~gcLoadingScreen() {
  // The work may still run: stop it before anything it could reach goes.
  StopThread();
  if (backTexture_) {
    back_.BindTexture(DefaultTexture());
    if (Renderer) Renderer->ReleaseTexture(backTexture_);
    backTexture_ = nullptr;
  }
  fades_.DeleteAll();
  for (Splash& splash : splashes_) {
    if (!splash.repositoryKey.empty()) {
      if (Repository) Repository->ReleaseByKey(splash.repositoryKey);
    } else if (Renderer) {
      Renderer->ReleaseTexture(splash.texture);
    }
    splash.quad.reset();
  }
  splashes_.clear();
  ReleaseResources();
}

void gcLoadingScreen::LoadResources() {
  // An opaque back behind each splash covers the whole screen while the splash does.
  const bool covered = backTexture_ && (backColor_ >> 24) == 0xFFu && !SplashesDone();
  if (!covered) LoadBeneath();
}

void gcLoadingScreen::LoadBeneath() {
  if (beneathLoaded_) return;
  beneathLoaded_ = true;
  background_.LoadResources();
  logo_.LoadResources();
  animation_.LoadResources();
}

void gcLoadingScreen::RevealBeneath(bool endsNow) {
  if (SplashesDone() && !endsNow) LoadBeneath();
}

void gcLoadingScreen::ReleaseResources() {
  beneathLoaded_ = false;
  background_.ReleaseResources();
  logo_.ReleaseResources();
  animation_.ReleaseResources();
}

void gcLoadingScreen::Start() {
  JC_LOADER::Start();
  animation_.Play(0.0f);
}

JCWindowManager* gcLoadingScreen::WindowManager() const {
  return windowManager_ ? windowManager_ : gcGlobals::Instance().GetWindowManager();
}

bool gcLoadingScreen::MayUseWindows() const {
  // The loader thread fills the window manager until it reports 100.
  return SplashesDone() && GetProgress() >= 100;
}

void gcLoadingScreen::Update() {
  if (gFirstUpdatePending.exchange(false)) return;
  animation_.Update();
  fades_.Update();
  if (SplashesDone()) {
    if (MayUseWindows()) {
      if (JCWindowManager* manager = WindowManager()) manager->Update();
    }
    return;
  }
  splashTimer_ += FrameTime;
  if (splashTimer_ >= timePerSplash_) {
    splashTimer_ = 0.0f;
    ShowNextSplash();
    ++splashIndex_;
    // Finished once this frame is drawn (IsFinished), with the splash still whole.
    RevealBeneath(GetProgress() >= 100);
  }
}

bool gcLoadingScreen::ShowNextSplash() {
  if (splashIndex_ < 0 || splashIndex_ >= static_cast<int32_t>(splashes_.size())) return false;
  fades_.Add(CreateBotColor(&splashes_[static_cast<size_t>(splashIndex_)].quad->mesh, timeFade_, kFadedColor, 0.0f));
  return true;
}

bool gcLoadingScreen::SkipSplash() {
  splashTimer_ = 0.0f;
  const bool started = ShowNextSplash();
  // Past the last splash the index stays where it is: every splash has begun.
  if (started) ++splashIndex_;
  // The fade takes its first step before the next frame is drawn.
  if (started) RevealBeneath(false);
  return started;
}

void gcLoadingScreen::Draw() {
  if (MayUseWindows()) {
    if (JCWindowManager* manager = WindowManager()) manager->Draw();
    gcGlobals::Instance().DrawLetterbox();
  }
  background_.Draw();
  logo_.Draw();
  animation_.Draw();
  for (size_t i = splashes_.size(); i-- > 0;) {
    const JCTexturedQuad& quad = *splashes_[i].quad;
    if (backTexture_) {
      // The back takes the splash's fade, so a fading splash shows the next
      // one through it rather than what lies below the loading screen.
      const uint32_t alpha = GetSplashColor(i) & 0xFF000000u;
      back_.SetColor((back_.GetColor() & 0x00FFFFFFu) | alpha);
      back_.Draw();
    }
    quad.DrawComposed();
  }
}

uint32_t gcLoadingScreen::GetSplashColor(size_t index) const {
  const JC_MESH& mesh = splashes_[index].quad->mesh;
  return mesh.vertices && mesh.vertexCount > 0 ? mesh.vertices[0].color : 0u;
}

bool gcLoadingScreen::IsFinished() {
  if (!finished_ && GetProgress() >= 100 && SplashesDone()) finished_ = true;
  return finished_;
}

}  // namespace QOR
