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

namespace {

// The one value a format is filled with: a number or a text.
struct FillValue {
  bool isNumber = false;
  int64_t number = 0;
  const std::wstring* text = nullptr;
};

// Collects the output and notices when it reaches its limit.
class Output {
 public:
  explicit Output(size_t capacity) : limit_(capacity == 0 ? 0 : capacity - 1) {}
  bool Put(wchar_t c) {
    if (text_.size() >= limit_) return false;
    text_ += c;
    return true;
  }
  bool Repeat(wchar_t c, size_t times) {
    for (size_t i = 0; i < times; ++i) {
      if (!Put(c)) return false;
    }
    return true;
  }
  bool Append(const std::wstring& text) {
    for (const wchar_t c : text) {
      if (!Put(c)) return false;
    }
    return true;
  }
  std::wstring Take() { return std::move(text_); }

 private:
  std::wstring text_;
  size_t limit_ = 0;
};

// The value where a conversion stood, padded to `width` as the engine's
// formatter pads: a number with zeros between its sign and digits when the
// "0" flag was given, else (and a text always) with blanks before it.
bool PutValue(Output& out, const FillValue& value, size_t width, bool zeroFlag) {
  if (!value.isNumber) {
    const std::wstring& text = *value.text;
    if (width > text.size() && !out.Repeat(L' ', width - text.size())) return false;
    return out.Append(text);
  }
  const bool negative = value.number < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value.number) : static_cast<uint64_t>(value.number);
  const std::wstring digits = std::to_wstring(magnitude);
  const size_t used = digits.size() + (negative ? 1 : 0);
  const size_t pad = width > used ? width - used : 0;
  if (!zeroFlag && !out.Repeat(L' ', pad)) return false;
  if (negative && !out.Put(L'-')) return false;
  if (zeroFlag && !out.Repeat(L'0', pad)) return false;
  return out.Append(digits);
}

std::wstring Substitute(const std::wstring& format, const FillValue& value, size_t capacity) {
  Output out(capacity);
  bool filled = false;
  size_t i = 0;
  const size_t size = format.size();
  const auto at = [&](size_t k) { return k < size ? format[k] : L'\0'; };
  while (i < size) {
    if (format[i] != L'%') {
      if (!out.Put(format[i++])) break;
      continue;
    }
    const size_t start = i++;
    if (at(i) == L'%') {
      if (!out.Put(L'%')) break;
      ++i;
      continue;
    }
    const bool zeroFlag = at(i) == L'0';
    if (zeroFlag) ++i;
    size_t width = 0;
    while (at(i) >= L'0' && at(i) <= L'9') {
      // Widths past what any screen shows are kept from overflowing.
      if (width < 100000) width = width * 10 + static_cast<size_t>(at(i) - L'0');
      ++i;
    }
    if (at(i) == L'.') {
      ++i;
      while (at(i) >= L'0' && at(i) <= L'9') ++i;
    }
    if (at(i) == L'l') ++i;
    const wchar_t conversion = at(i);
    if (conversion == L'\0') break;  // a conversion cut off by the end writes nothing
    ++i;
    bool fits = true;
    switch (conversion) {
      case L's': case L'd': case L'i': case L'u': case L'f':
        if (filled) {
          // There is no second value to read: the conversion stays as written.
          fits = out.Append(format.substr(start, i - start));
        } else {
          fits = PutValue(out, value, width, zeroFlag && value.isNumber && conversion != L's');
          filled = true;
        }
        break;
      default: fits = out.Put(conversion); break;
    }
    if (!fits) break;
  }
  return out.Take();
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
  if (name.empty()) return;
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

bool IsSingleLevelRun() {
  // Not the command line itself: a level file it names that was refused
  // leaves an ordinary game.
  const gPackList* packs = Packs();
  return packs && packs->IsPlayingLevelFile();
}

std::wstring Text(const std::string& key) {
  const JCStringTable* strings = Strings();
  if (!strings || !strings->Lookup(key.c_str())) return pugi::as_wide(key.c_str());
  return strings->GetWide(key);
}

std::wstring Decimal(int64_t value) { return std::to_wstring(value); }

std::wstring FormatInt(const std::wstring& format, int64_t value, size_t capacity) {
  FillValue fill;
  fill.isNumber = true;
  fill.number = value;
  return Substitute(format, fill, capacity);
}

std::wstring FormatText(const std::wstring& format, const std::wstring& value, size_t capacity) {
  FillValue fill;
  fill.text = &value;
  return Substitute(format, fill, capacity);
}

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
