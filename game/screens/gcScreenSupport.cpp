/*
 * Gathers what the game's screens share. Accessors fetch managers from the globals, and each may
 * return null, so every helper below checks before use. Widget helpers look up a tree by id and
 * check the widget's type before casting. MakePageDots builds page dots from a screen's settings,
 * and FirstText keeps a label's original text. The tutorial helpers turn a step's entry lists into
 * widgets of one window: EntryWidgetId parses "<window>_<id>", and StepWidgets looks each id up in
 * the window's tree.
 */
#include "game/screens/gcScreenSupport.h"

#include <cctype>
#include <climits>
#include <sstream>
#include <string>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/JCStringTable.h"
#include "engine/gui/JCPageDots.h"
#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/shell/JCTutorial.h"
#include "game/shell/gPackList.h"
#include "game/shell/gcGlobals.h"

namespace QOR {
namespace screens {

JCWindowManager* Windows() { return gcGlobals::Instance().GetWindowManager(); }
gcIGame* Game() { return gcGlobals::Instance().GetGame(); }
gcITutorial* Tutorial() { return gcGlobals::Instance().GetTutorial(); }
gPlayer_Solitaire* Player() { return gcGlobals::Instance().GetPlayer(); }
gPackList* Packs() { return gcGlobals::Instance().GetPackList(); }
const JCStringTable* Strings() { return gcGlobals::Instance().GetStringTable(); }
JCEventBus* Bus() { return gcGlobals::Instance().GetEventBus(); }

JCWindow* Open(const std::string& name) {
  JCWindowManager* windows = Windows();
  // With no window manager nothing opens and null is returned; Close below behaves the same way.
  return windows ? windows->OpenWindow(name, false) : nullptr;
}

JCWindow* Close(const std::string& name) {
  JCWindowManager* windows = Windows();
  return windows ? windows->CloseWindow(name, false) : nullptr;
}

void Command(const std::string& command) {
  if (gcIGame* game = Game()) game->ExecuteCommand(command);
}

void PlaySound(const std::string& name) {
  if (name.empty()) return;
  if (gcIGame* game = Game()) {
    game->PlaySound(name);
  } else {
    // Without a game controller the sound still plays through the globals, unlike Command, which
    // is dropped.
    gcGlobals::Instance().PlaySound(name);
  }
}

bool IsLevelRunning() {
  const gcIGame* game = Game();
  return game && game->IsLevelRunning();
}

bool IsSingleLevelRun() {
  // Not the command line itself: a level file it names that was refused
  // leaves an ordinary game.
  const gPackList* packs = Packs();
  return packs && packs->IsPlayingLevelFile();
}

std::wstring Text(const std::string& key) {
  const JCStringTable* strings = Strings();
  // Lookup is checked first so a key missing from the table gives the widened key itself rather
  // than whatever GetWide returns for it.
  if (!strings || !strings->Lookup(key.c_str())) return pugi::as_wide(key.c_str());
  return strings->GetWide(key);
}

// For example -5 gives L"-5".
std::wstring Decimal(int64_t value) { return std::to_wstring(value); }

void ReadPairs(const pugi::xml_node& settings, std::map<std::string, std::string>& pairs) {
  for (const pugi::xml_node child : settings.children()) {
    if (child.type() != pugi::node_element) continue;
    pairs[child.attribute("key").as_string()] = child.attribute("value").as_string();
  }
}

std::string PairValue(const std::map<std::string, std::string>& pairs, const std::string& key) {
  const auto found = pairs.find(key);
  return found == pairs.end() ? std::string() : found->second;
}

std::unique_ptr<JCPageDots> MakePageDots(const pugi::xml_node& settings, const JS_TRANSFORM3* parent,
                                         uint32_t pages) {
  const pugi::xml_attribute texture = settings.attribute("page_number");
  // Page dots exist only when the settings name a texture.
  if (!texture) return nullptr;
  auto dots = std::make_unique<JCPageDots>(texture.as_string());
  std::istringstream pos(settings.attribute("pos").as_string());
  float x = 0.0f;
  float y = 0.0f;
  // Both coordinates must parse: "120 40" places the dots at (120, 40), while "120" alone reads x
  // but fails on y, so both fall back to 0.
  if (!(pos >> x >> y)) x = y = 0.0f;
  dots->SetPosition(x, y);
  dots->SetParentTransform(parent);
  dots->SetCount(pages);
  return dots;
}

JC_GUI_WLABEL* Label(const JCGuiTree& tree, int32_t id) {
  JC_GUI_OBJECT* widget = tree.FindById(id);
  // The type is checked before the static cast; a widget of another type under the id gives null
  // just as a missing id does.
  return widget && widget->GetType() == kGuiTypeLabel ? static_cast<JC_GUI_WLABEL*>(widget) : nullptr;
}

JC_GUI_BUTTON5* Button(const JCGuiTree& tree, int32_t id) {
  JC_GUI_OBJECT* widget = tree.FindById(id);
  return widget && widget->GetType() == kGuiTypeButton5 ? static_cast<JC_GUI_BUTTON5*>(widget) : nullptr;
}

void SetLabel(const JCGuiTree& tree, int32_t id, const std::wstring& text) {
  // Setting a missing or non-label widget does nothing; SetVisible and SetEnabled likewise ignore
  // an id not in the tree.
  if (JC_GUI_WLABEL* label = Label(tree, id)) label->SetTextW(text);
}

void SetVisible(const JCGuiTree& tree, int32_t id, bool visible) {
  if (JC_GUI_OBJECT* widget = tree.FindById(id)) widget->SetVisible(visible);
}

void SetEnabled(const JCGuiTree& tree, int32_t id, bool enabled) {
  if (JC_GUI_OBJECT* widget = tree.FindById(id)) widget->SetEnabled(enabled);
}

const std::wstring& FirstText::Of(const JCGuiTree& tree, int32_t id) {
  // The text is kept only once a label is found; until then each call retries and returns an empty
  // text. Once kept, later calls ignore `tree` and `id`.
  if (!kept_) {
    if (JC_GUI_WLABEL* label = Label(tree, id)) {
      text_ = label->GetText();
      kept_ = true;
    }
  }
  return text_;
}

std::vector<std::string> StepEntries(const ::JCTutorialStep* step, const std::string& list) {
  const gcITutorial* tutorial = Tutorial();
  // No step or no tutorial gives an empty list, so StepWidgets finds nothing.
  if (!step || !tutorial) return {};
  return tutorial->GetStepEntries(step, list);
}

bool StepOpenedBy(const ::JCTutorialStep* step, const std::string& trigger) {
  const gcITutorial* tutorial = Tutorial();
  return step && tutorial && tutorial->IsStepOpenedBy(step, trigger);
}

bool EntryWidgetId(const std::string& entry, const std::string& window, int32_t& id) {
  // The entry needs room for the window name, a separator and at least one character.
  if (window.empty() || entry.size() < window.size() + 2) return false;
  if (entry.compare(0, window.size(), window) != 0) return false;
  // One separator character that cannot continue a name, and then a whole
  // number: "title_top_3" is not an entry of "title" ("top_3" is no number).
  if (std::isalnum(static_cast<unsigned char>(entry[window.size()]))) return false;
  // Traced: window "title" with "title_3" gives 3 and "title_-12" gives -12, while "titles_3"
  // fails the separator test above.
  const std::string rest = entry.substr(window.size() + 1);
  if (rest.empty()) return false;
  size_t digits = 0;
  if (rest[0] == '-') digits = 1;
  // A lone "-" has no digits and is refused.
  if (digits >= rest.size()) return false;
  for (size_t i = digits; i < rest.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
  }
  // A number past the widget ids' range names no widget.
  if (rest.size() - digits > 10) return false;
  const long long value = std::stoll(rest);
  if (value < INT32_MIN || value > INT32_MAX) return false;
  id = static_cast<int32_t>(value);
  return true;
}

std::vector<JC_GUI_OBJECT*> StepWidgets(const ::JCTutorialStep* step, const std::string& list,
                                        const std::string& window, const JCGuiTree& tree) {
  std::vector<JC_GUI_OBJECT*> widgets;
  for (const std::string& entry : StepEntries(step, list)) {
    int32_t id = 0;
    if (!EntryWidgetId(entry, window, id)) continue;
    // Entries for other windows and ids with no widget in this tree are skipped; the result keeps
    // the entries' order.
    if (JC_GUI_OBJECT* widget = tree.FindById(id)) widgets.push_back(widget);
  }
  return widgets;
}

}  // namespace screens
}  // namespace QOR
