/*
 * Implements the game's gcIGameplayLink as a card sheet that exists from construction and a
 * gameplay controller built over it by CreateGameplay. Card back and face calls always reach the
 * sheet. Every other call passes to the gameplay when it exists, and otherwise does nothing or
 * answers false. The class sits in an anonymous namespace, so MakeGameplayLink is the only way to
 * get one, handed back through the interface.
 */
#include "game/app/gcGameplayLink.h"

#include "game/gameplay/gcCardSheet.h"
#include "game/gameplay/gcGameplay.h"

namespace QOR {

namespace {

// The game's link: the card sheet from the start, the gameplay controller over
// it once the data is loaded.
class gcGameplayLink final : public gcIGameplayLink {
 public:
  ~gcGameplayLink() override {
    // The gameplay draws from the sheet: it goes first.
    gameplay_.reset();
  }

  void SetCardBack(int32_t backId) override { sheet_.SetBackId(backId); }
  void SetCardFaces(JCTexture* texture) override { sheet_.SetTexture(texture); }

  void CreateGameplay() override {
    // A second call keeps the existing controller, so a running level is not lost.
    if (!gameplay_) gameplay_ = std::make_unique<gcGameplay>(&sheet_);
  }
  bool HasGameplay() const override { return gameplay_ != nullptr; }
  // True only when the gameplay exists and has a level loaded.
  bool IsLevelRunning() const override { return gameplay_ && gameplay_->IsLevelLoaded(); }

  void Prepare() override {
    if (gameplay_) gameplay_->Prepare();
  }
  bool StartLevel(const std::string& key) override { return gameplay_ && gameplay_->StartLevel(key); }
  void Unload() override {
    if (gameplay_) gameplay_->Unload();
  }
  void Update() override {
    if (gameplay_) gameplay_->Update();
  }
  void Draw() override {
    if (gameplay_) gameplay_->Draw();
  }
  bool OnPointerDown(int32_t code) override { return gameplay_ && gameplay_->OnPointerDown(code); }
  bool OnPointerUp(int32_t code) override { return gameplay_ && gameplay_->OnPointerUp(code); }
  void OnPointerMove() override {
    if (gameplay_) gameplay_->OnPointerMove();
  }
  void OnCommand(const std::string& command) override {
    if (gameplay_) gameplay_->OnCommand(command);
  }
  void Resume() override {
    if (gameplay_) gameplay_->Resume();
  }
  void SetBackground(const std::string& spriteName) override {
    if (gameplay_) gameplay_->SetBackground(spriteName);
  }

 private:
  // The gameplay is given this sheet's address, so the sheet must outlive it. Declaring the sheet
  // first already gives that order at destruction, and the destructor's reset states it outright.
  gcCardSheet sheet_;
  std::unique_ptr<gcGameplay> gameplay_;
};

}  // namespace

std::unique_ptr<gcIGameplayLink> MakeGameplayLink() { return std::make_unique<gcGameplayLink>(); }

}  // namespace QOR
