#include "game/screens/gcScreenSupport.h"

#include <cctype>
#include <climits>
#include <cwctype>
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
#include "game/shell/gcGlobals.h"

namespace QOR {
namespace screens {

namespace {
// Fills the first conversion of a printf-like format with `value`; "%%" stays
// one "%", further conversions are kept as they are. Nothing is read from a
// variable argument list, so no format can make it read what was not passed.
std::wstring Substitute(const std::wstring& format, const std::wstring& value) {
  std::wstring out;
  bool done = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const wchar_t c = format[i];
    if (c != L'%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    if (format[i + 1] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    // Flags, width, precision and length, then the conversion letter.
    size_t j = i + 1;
    while (j < format.size() && !std::iswalpha(format[j])) ++j;
    while (j < format.size() && (format[j] == L'l' || format[j] == L'h')) ++j;
    if (j >= format.size() || done) {
      out.append(format, i, (j < format.size() ? j + 1 : j) - i);
      i = j;
      continue;
    }
    out += value;
    done = true;
    i = j;
  }
  return out;
}
}  // namespace

JCWindowManager* Windows() { return gcGlobals::Instance().GetWindowManager(); }
gcIGame* Game() { return gcGlobals::Instance().GetGame(); }
gcITutorial* Tutorial() { return gcGlobals::Instance().GetTutorial(); }
gPlayer_Solitaire* Player() { return gcGlobals::Instance().GetPlayer(); }
gPackList* Packs() { return gcGlobals::Instance().GetPackList(); }
const JCStringTable* Strings() { return gcGlobals::Instance().GetStringTable(); }
JCEventBus* Bus() { return gcGlobals::Instance().GetEventBus(); }

JCWindow* Open(const std::string& name) {
  JCWindowManager* windows = Windows();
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
  if (gcIGame* game = Game()) {
    game->PlaySound(name);
  } else {
    gcGlobals::Instance().PlaySound(name);
  }
}

bool IsLevelRunning() {
  const gcIGame* game = Game();
  return game && game->IsLevelRunning();
}

std::wstring Text(const std::string& key) {
  const JCStringTable* strings = Strings();
  if (!strings || !strings->Lookup(key.c_str())) return std::wstring(key.begin(), key.end());
  return strings->GetWide(key);
}

std::wstring Decimal(int64_t value) { return std::to_wstring(value); }

std::wstring FormatInt(const std::wstring& format, int64_t value) { return Substitute(format, Decimal(value)); }

std::wstring FormatText(const std::wstring& format, const std::wstring& value) { return Substitute(format, value); }

std::unique_ptr<JCPageDots> MakePageDots(const pugi::xml_node& settings, const JS_TRANSFORM3* parent,
                                         uint32_t pages) {
  const pugi::xml_attribute texture = settings.attribute("page_number");
  if (!texture) return nullptr;
  auto dots = std::make_unique<JCPageDots>(texture.as_string());
  std::istringstream pos(settings.attribute("pos").as_string());
  float x = 0.0f;
  float y = 0.0f;
  if (!(pos >> x >> y)) x = y = 0.0f;
  dots->SetPosition(x, y);
  dots->SetParentTransform(parent);
  dots->SetCount(pages);
  return dots;
}

JC_GUI_WLABEL* Label(const JCGuiTree& tree, int32_t id) {
  JC_GUI_OBJECT* widget = tree.FindById(id);
  return widget && widget->GetType() == kGuiTypeLabel ? static_cast<JC_GUI_WLABEL*>(widget) : nullptr;
}

JC_GUI_BUTTON5* Button(const JCGuiTree& tree, int32_t id) {
  JC_GUI_OBJECT* widget = tree.FindById(id);
  return widget && widget->GetType() == kGuiTypeButton5 ? static_cast<JC_GUI_BUTTON5*>(widget) : nullptr;
}

void SetLabel(const JCGuiTree& tree, int32_t id, const std::wstring& text) {
  if (JC_GUI_WLABEL* label = Label(tree, id)) label->SetTextW(text);
}

void SetVisible(const JCGuiTree& tree, int32_t id, bool visible) {
  if (JC_GUI_OBJECT* widget = tree.FindById(id)) widget->SetVisible(visible);
}

void SetEnabled(const JCGuiTree& tree, int32_t id, bool enabled) {
  if (JC_GUI_OBJECT* widget = tree.FindById(id)) widget->SetEnabled(enabled);
}

const std::wstring& FirstText::Of(const JCGuiTree& tree, int32_t id) {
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
  if (!step || !tutorial) return {};
  return tutorial->GetStepEntries(step, list);
}

bool StepOpenedBy(const ::JCTutorialStep* step, const std::string& trigger) {
  const gcITutorial* tutorial = Tutorial();
  return step && tutorial && tutorial->IsStepOpenedBy(step, trigger);
}

bool EntryWidgetId(const std::string& entry, const std::string& window, int32_t& id) {
  if (window.empty() || entry.size() < window.size() + 2) return false;
  if (entry.compare(0, window.size(), window) != 0) return false;
  // One separator character that cannot continue a name, and then a whole
  // number: "title_top_3" is not an entry of "title" ("top_3" is no number).
  if (std::isalnum(static_cast<unsigned char>(entry[window.size()]))) return false;
  const std::string rest = entry.substr(window.size() + 1);
  if (rest.empty()) return false;
  size_t digits = 0;
  if (rest[0] == '-') digits = 1;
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
    if (JC_GUI_OBJECT* widget = tree.FindById(id)) widgets.push_back(widget);
  }
  return widgets;
}

}  // namespace screens
}  // namespace QOR
