/*
 * Core of every HUD window. The constructor binds OnGameValueChanged to kEventValueChanged and
 * joins the global event bus, so each changed game value runs every element's rules against the
 * widget of that id and then the virtual OnValueChanged. LoadElements reads a rule map per widget
 * from "elements", seeds linked labels with the game's store text, then reads "properties". Clicks
 * send "action" texts to the game's ExecuteCommand, and SetActionHeld marks the buttons that send
 * an action. The "enable" rule reads "player_" keys from the current player and the rest from the
 * level values the manager hands in.
 */
#include "game/gameplay/gcHUD_Base.h"

#include <pugixml.hpp>

#include "engine/core/JCEventBus.h"
#include "engine/core/gPlist.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcHUDValues.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "game/shell/gcManagers.h"

namespace QOR {

namespace {

constexpr const char* kElements = "elements";
constexpr const char* kProperties = "properties";
constexpr const char* kId = "id";
constexpr const char* kPlayerPrefix = "player_";

// Whether `key` is one of the '|'-joined keys of `list`.
bool ListHolds(const std::string& list, const std::string& key) {
  size_t start = 0;
  for (;;) {
    const size_t end = list.find('|', start);
    const size_t length = (end == std::string::npos ? list.size() : end) - start;
    if (list.compare(start, length, key) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

}  // namespace

gcHUD_Base::gcHUD_Base() {
  // The handler is set before the listener joins the bus, so no value event reaches a listener
  // without it.
  listener_.SetHandler(kEventValueChanged,
                       Closure<void(const char*, const gPlist*)>::Bind<&gcHUD_Base::OnGameValueChanged>(this));
  // With no bus, bus_ stays null and the window never gets value events.
  bus_ = gcGlobals::Instance().GetEventBus();
  if (bus_) bus_->AddListener(&listener_);
}

// The listener leaves the bus in its own destructor, before any member it
// calls into is gone.
gcHUD_Base::~gcHUD_Base() = default;

void gcHUD_Base::LoadSettings(const pugi::xml_node& settings) { LoadElements(settings); }

void gcHUD_Base::LoadElements(const pugi::xml_node& settings) {
  for (const pugi::xml_node child : settings.child(kElements).children()) {
    // Comments and text nodes between elements are skipped; an element without "id" gets 0.
    if (child.type() != pugi::node_element) continue;
    Element element;
    element.id = child.attribute(kId).as_int();
    element.rules.LoadFromXml(child);
    // Elements keep their XML order, which is the order their rules run in.
    elements_.push_back(std::move(element));
  }
  // A label linked to a store property starts with its text.
  if (gcIGame* game = gcGlobals::Instance().GetGame()) {
    for (const Element& element : elements_) {
      if (!element.rules.Has(kRuleLink)) continue;
      // The lookup uses the window's GUI tree; a link whose widget is not found there as a label
      // is skipped.
      auto* label = dynamic_cast<JC_GUI_WLABEL*>(GetGuiTree().FindById(element.id));
      if (!label) continue;
      if (const JCPropertyValue* property = game->GetStoreProperty(element.rules.Get(kRuleLink).GetText())) {
        label->SetText(property->GetText());
      }
    }
  }
  properties_.LoadFromXml(settings.child(kProperties));
}

void gcHUD_Base::SetLevelValues(const gPlist* values) { levelValues_ = values; }

void gcHUD_Base::OnButton(int32_t widgetId) {
  // The commands are gathered first: a command may change this window.
  std::vector<std::string> actions;
  // Several elements may share one widget id; each of their actions runs, in element order.
  for (const Element& element : elements_) {
    if (element.id == widgetId && element.rules.Has(kRuleAction)) {
      actions.push_back(element.rules.Get(kRuleAction).GetText());
    }
  }
  for (const std::string& action : actions) {
    // The game is fetched again for each command; when there is none, that command is skipped.
    if (gcIGame* game = gcGlobals::Instance().GetGame()) game->ExecuteCommand(action);
  }
}

void gcHUD_Base::OnValueChanged(const std::string& /*key*/, const gPlist& /*values*/) {}

bool gcHUD_Base::SetActionHeld(const std::string& action, bool held) {
  bool found = false;
  for (const Element& element : elements_) {
    if (!element.rules.Has(kRuleAction) || element.rules.Get(kRuleAction).GetText() != action) continue;
    // Matching elements whose widget is not a JC_GUI_BUTTON5 do not count towards the answer.
    if (auto* button = dynamic_cast<JC_GUI_BUTTON5*>(GetGuiTree().FindById(element.id))) {
      button->SetHeld(held);
      found = true;
    }
  }
  return found;
}

void gcHUD_Base::OnGameValueChanged(const char* key, const gPlist* values) {
  // A null key or dictionary is dropped entirely: neither the rules nor OnValueChanged run.
  if (!key || !values) return;
  const std::string name(key);
  // Every element runs, not only those naming the key, because "enable" re-reads all of its keys
  // on any change.
  for (const Element& element : elements_) ApplyRules(element, name, *values);
  OnValueChanged(name, *values);
}

int32_t gcHUD_Base::ReadEnableValue(const std::string& key) const {
  // Prefix test by compare: "player_lives" reads the current player's dictionary, "stars" the
  // level values; no player or no level values reads 0.
  if (key.compare(0, std::char_traits<char>::length(kPlayerPrefix), kPlayerPrefix) == 0) {
    const gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
    return player ? HudInt(player->GetPlist(), key) : 0;
  }
  return levelValues_ ? HudInt(*levelValues_, key) : 0;
}

void gcHUD_Base::ApplyRules(const Element& element, const std::string& key, const gPlist& values) {
  JC_GUI_OBJECT* widget = GetGuiTree().FindById(element.id);
  // An element whose id finds no widget in the tree is skipped.
  if (!widget) return;
  const JCPropertyMap& rules = element.rules;
  // The whole "link" text must equal the changed key.
  if (rules.Has(kRuleLink) && rules.Get(kRuleLink).GetText() == key) {
    if (auto* label = dynamic_cast<JC_GUI_WLABEL*>(widget)) {
      const gAny* value = values.Find(key.c_str());
      // A key missing from the dictionary clears the label's text.
      label->SetText(value ? value->ToText() : std::string());
    }
  }
  if (rules.Has(kRuleEnable)) {
    // Every listed key above 0, whichever value changed.
    const std::string& list = rules.Get(kRuleEnable).GetText();
    bool enabled = true;
    size_t start = 0;
    for (;;) {
      const size_t end = list.find('|', start);
      const std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // Empty names from "a||b" or a trailing '|' are ignored. E.g. "coins|player_lives" with
      // coins 3 and player_lives 0 disables the widget.
      if (!name.empty() && ReadEnableValue(name) <= 0) enabled = false;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    widget->SetEnabled(enabled);
  }
  if (rules.Has(kRuleDisable) && ListHolds(rules.Get(kRuleDisable).GetText(), key)) {
    // Runs after "enable", so on its own key it decides last: value 2 disables, 0 enables.
    widget->SetEnabled(HudInt(values, key) == 0);
  }
  if (rules.Has(kRuleShow) && ListHolds(rules.Get(kRuleShow).GetText(), key)) {
    widget->SetVisible(HudInt(values, key) != 0);
  }
  // Runs after "show", so when both rules list the key, "hide" decides the visibility.
  if (rules.Has(kRuleHide) && ListHolds(rules.Get(kRuleHide).GetText(), key)) {
    widget->SetVisible(HudInt(values, key) == 0);
  }
}

}  // namespace QOR
