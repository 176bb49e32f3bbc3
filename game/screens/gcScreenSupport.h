#pragma once

// What the game's screens share: the managers they reach through the globals
// (any of which may be missing), commands to the game controller, the string
// table, the "settings" pairs of a description, texts of the data filled with
// one value, labels filled from their first text, and the tutorial step's
// widget lists.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/core/JCFormatWide.h"

namespace pugi {
class xml_node;
}

namespace QOR {

class JCGuiTree;
class JCPageDots;
struct JS_TRANSFORM3;
class JCWindow;
class JCWindowManager;
class JC_GUI_OBJECT;
class JC_GUI_WLABEL;
class JC_GUI_BUTTON5;
class JCStringTable;
class gcIGame;
class gcITutorial;
class gPlayer_Solitaire;
class gPackList;

namespace screens {

JCWindowManager* Windows();
gcIGame* Game();
gcITutorial* Tutorial();
gPlayer_Solitaire* Player();
gPackList* Packs();
const JCStringTable* Strings();
JCEventBus* Bus();

JCWindow* Open(const std::string& name);
JCWindow* Close(const std::string& name);
// The command goes to the game controller when there is one.
void Command(const std::string& command);
// Plays a sound through the game controller (through the globals' sound
// banks without one); nothing for an empty name.
void PlaySound(const std::string& name);
// True while a level is being played (the game's "level" state).
bool IsLevelRunning();
// True while a level file named on the command line ("-level") is played.
bool IsSingleLevelRun();

// The localised text of a key (the key itself without a table or entry).
std::wstring Text(const std::string& key);
std::wstring Decimal(int64_t value);

// Reads every child's "key" and "value" into `pairs`; a later pair with the
// same key replaces the earlier.
void ReadPairs(const pugi::xml_node& settings, std::map<std::string, std::string>& pairs);
// The value of a key, empty when absent.
std::string PairValue(const std::map<std::string, std::string>& pairs, const std::string& key);

// A text of the data ("Level %d", "Delete player %ls?") filled with one
// value, by the engine's one-value substitution (FormatWideInt and
// FormatWideText): it reads nothing but the value.
constexpr size_t kNoCapacityLimit = kNoWideLimit;
inline std::wstring FormatInt(const std::wstring& format, int64_t value, size_t capacity = kNoCapacityLimit) {
  return FormatWideInt(format, value, capacity);
}
inline std::wstring FormatText(const std::wstring& format, const std::wstring& value,
                               size_t capacity = kNoCapacityLimit) {
  return FormatWideText(format, value, capacity);
}

JC_GUI_WLABEL* Label(const JCGuiTree& tree, int32_t id);
JC_GUI_BUTTON5* Button(const JCGuiTree& tree, int32_t id);
void SetLabel(const JCGuiTree& tree, int32_t id, const std::wstring& text);
void SetVisible(const JCGuiTree& tree, int32_t id, bool visible);
void SetEnabled(const JCGuiTree& tree, int32_t id, bool enabled);
// The page dots a paged screen's "settings" describe ("page_number": their
// texture, "pos": where they stand in the window), under the window's
// transform, one dot per page; none without a texture.
std::unique_ptr<JCPageDots> MakePageDots(const pugi::xml_node& settings, const JS_TRANSFORM3* parent,
                                         uint32_t pages);

// A label's first text: kept the first time it is asked for, so a label that
// was filled in since still gives back its format.
class FirstText {
 public:
  const std::wstring& Of(const JCGuiTree& tree, int32_t id);
  bool IsKept() const { return kept_; }

 private:
  std::wstring text_;
  bool kept_ = false;
};

// The tutorial step that events 6 and 8 carry, as the tutorial describes it
// (nothing without a tutorial).
std::vector<std::string> StepEntries(const ::JCTutorialStep* step, const std::string& list);
bool StepOpenedBy(const ::JCTutorialStep* step, const std::string& trigger);

// The widget id of a step entry addressed to this window ("<window>_<id>"):
// the window's name must be followed by one separator character, so "title"
// does not take the entries of "title_top". False for other windows.
bool EntryWidgetId(const std::string& entry, const std::string& window, int32_t& id);
// The widgets of the window that the entries of a list name.
std::vector<JC_GUI_OBJECT*> StepWidgets(const ::JCTutorialStep* step, const std::string& list,
                                        const std::string& window, const JCGuiTree& tree);

}  // namespace screens
}  // namespace QOR
