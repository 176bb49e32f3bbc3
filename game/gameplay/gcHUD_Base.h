#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JCPropertyMap.h"
#include "engine/core/gListener.h"
#include "engine/gui/JCWindow.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class JCEventBus;
class gPlist;

// A window of the head-up display. It listens on the game's event bus: when a
// game value changes (kEventValueChanged, with its key and the dictionary that
// holds it) it re-applies the rules of its elements, which enable, disable,
// show, hide or relabel widgets by the values of named keys, and then lets its
// kind react (OnValueChanged). A widget's "action" goes to the game
// controller's command router when the widget is clicked. The window leaves the
// bus when it is destroyed.
class gcHUD_Base : public JCWindow {
 public:
  // The rules of one widget: keys "link", "enable", "disable", "show", "hide"
  // and "action" (texts; key lists are joined by '|').
  struct Element {
    int32_t id = 0;
    JCPropertyMap rules;
  };

  // Rule keys.
  static constexpr const char* kRuleLink = "link";
  static constexpr const char* kRuleEnable = "enable";
  static constexpr const char* kRuleDisable = "disable";
  static constexpr const char* kRuleShow = "show";
  static constexpr const char* kRuleHide = "hide";
  static constexpr const char* kRuleAction = "action";

  // Joins the game's event bus (the globals'), when there is one.
  gcHUD_Base();
  ~gcHUD_Base() override;

  // "elements" (each child: attribute "id", child nodes as key/value pairs),
  // then the store texts of the "link" rules, then "properties".
  void LoadSettings(const pugi::xml_node& settings) override;
  // Every element of that id with an "action" sends it to the game controller.
  void OnButton(int32_t widgetId) override;
  // The kind's own reaction to a changed value; empty here.
  virtual void OnValueChanged(const std::string& key, const gPlist& values);

  // Gives every button whose element sends `action` the held look (the
  // pressed cell stays shown) or takes it away: a tool armed and waiting for
  // its target shows so. Answers whether a button sends that action.
  bool SetActionHeld(const std::string& action, bool held);

  // The handler of kEventValueChanged: the element rules, then OnValueChanged.
  void OnGameValueChanged(const char* key, const gPlist* values);

  const std::vector<Element>& GetElements() const { return elements_; }
  const JCPropertyMap& GetProperties() const { return properties_; }
  // The bus this window joined at its construction; null when the game had
  // none. Only a look: the bus may have gone since (the listener is told).
  JCEventBus* GetJoinedBus() const { return bus_; }
  // The gameplay's level values, read by the "enable" rule for keys that do not
  // begin with "player_" (those are the current player's); null reads 0. The
  // HUD manager hands them to its windows.
  void SetLevelValues(const gPlist* values);
  const gPlist* GetLevelValues() const { return levelValues_; }

 protected:
  // The kinds add their handlers here (it is already on the bus).
  gListener& GetListener() { return listener_; }
  // Reads "elements" and "properties" of a settings node.
  void LoadElements(const pugi::xml_node& settings);
  JCPropertyMap& Properties() { return properties_; }

 private:
  void ApplyRules(const Element& element, const std::string& key, const gPlist& values);
  int32_t ReadEnableValue(const std::string& key) const;

  gListener listener_;
  JCEventBus* bus_ = nullptr;
  std::vector<Element> elements_;
  JCPropertyMap properties_;
  const gPlist* levelValues_ = nullptr;
};

}  // namespace QOR
