#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QOR {

class JCTexture;

// What the game controller asks of the level's side of the game: the card
// sheet every card draws from (made with the link, so that the option events
// of the first player switch reach it before any level exists) and the
// gameplay controller (made at the end of the data loading). Every call that
// acts on the gameplay does nothing while it does not exist.
class gcIGameplayLink {
 public:
  virtual ~gcIGameplayLink() = default;

  // The card sheet: the player's card back and card-face texture.
  virtual void SetCardBack(int32_t backId) = 0;
  virtual void SetCardFaces(JCTexture* texture) = 0;

  // Makes the gameplay controller over the card sheet (once).
  virtual void CreateGameplay() = 0;
  virtual bool HasGameplay() const = 0;
  // A level is loaded and being played.
  virtual bool IsLevelRunning() const = 0;

  virtual void Prepare() = 0;
  // Starts the level of that resource key; false when it did not load.
  virtual bool StartLevel(const std::string& key) = 0;
  virtual void Unload() = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  // True when the gameplay took the press or release.
  virtual bool OnPointerDown(int32_t code) = 0;
  virtual bool OnPointerUp(int32_t code) = 0;
  virtual void OnPointerMove() = 0;
  // A command text that begins with "level_".
  virtual void OnCommand(const std::string& command) = 0;
  virtual void Resume() = 0;
  // The background sprite of the level ("" for none).
  virtual void SetBackground(const std::string& spriteName) = 0;
};

using gcGameplayLinkFactory = std::function<std::unique_ptr<gcIGameplayLink>()>;

// The game's own link: a card sheet and the gameplay controller of game/gameplay.
std::unique_ptr<gcIGameplayLink> MakeGameplayLink();

}  // namespace QOR
