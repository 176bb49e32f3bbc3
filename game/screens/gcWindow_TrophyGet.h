#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/JCWindow.h"
#include "game/screens/gcWindow_Trophy.h"
#include "game/shell/gcManagers.h"

namespace QOR {

// Announces a trophy just earned ("trophy_get"): the game controller queues
// each earned trophy here and the window shows the newest one when it opens.
class gcWindow_TrophyGet : public JCWindow, public gcITrophyQueue {
 public:
  static constexpr int32_t kButtonOk = 2;

  static std::unique_ptr<JCWindow> Create();

  void OnGuiLoaded(const pugi::xml_node& guiNode) override;
  void OnOpen() override;
  void OnHidden() override;
  void OnCommand(const std::string& command, const std::string& argument) override;
  void OnButton(int32_t widgetId) override;

  // Null is ignored.
  void QueueTrophy(G_TROPHY* trophy) override;
  const std::vector<G_TROPHY*>& GetQueue() const { return queue_; }
  const gcTrophyDisplay& GetDisplay() const { return display_; }

 private:
  void KeepValueFormat();

  gcTrophyDisplay display_;
  bool valueFormatKept_ = false;
  bool pausedLevel_ = false;  // this opening sent "level_pause"
  std::vector<G_TROPHY*> queue_;  // not owned: the trophy list's
};

}  // namespace QOR
