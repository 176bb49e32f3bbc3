/*
 * Turns XML GUI descriptions into widget trees. Each element's name selects a creator from a
 * mutex-guarded registry that RegisterGuiTypes and RegisterGuiWidgetType fill, so a load made
 * before registration finds no creators and builds nothing. CreateAt enforces the nesting limit
 * and records the depth in a thread-local variable for the length of the creator call. The
 * creators check their required attributes, build their widget and pass it through ApplyCommon,
 * which also builds CONTEXT children by calling back into CreateAt. LoadGuiFromXml replaces a
 * tree's top-level widgets with those of a description and rebuilds its layers; the other public
 * functions relabel texts from a string table and switch buttons by id.
 */
#include "engine/gui/JCGuiLoader.h"

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/JCXmlText.h"
#include "engine/core/JCText.h"
#include "engine/core/JS_COLOR.h"
#include "engine/gui/JCGUI_PageNumber.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_CHECKBOX5.h"
#include "engine/gui/JC_GUI_CHECKBOX_IOS.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_LINEBOX.h"
#include "engine/gui/JC_GUI_LISTBOX.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/gui/JC_GUI_PANEL.h"
#include "engine/gui/JC_GUI_PROGRESS_BAR.h"
#include "engine/gui/JC_GUI_SLIDER13.h"
#include "engine/gui/JC_GUI_WLABEL.h"

namespace QOR {

namespace {

// Keys of GUI descriptions.
constexpr const char* kId = "ID";
constexpr const char* kName = "NAME";
constexpr const char* kEnable = "ENABLE";
constexpr const char* kVisible = "VISIBLE";
constexpr const char* kTransform = "TRANSFORM";
constexpr const char* kSize = "SIZE";
constexpr const char* kPosition = "POSITION";
constexpr const char* kContext = "CONTEXT";
constexpr const char* kTexture = "TEXTURE";
constexpr const char* kFont = "FONT";
constexpr const char* kFontTexture = "FONT_TEXTURE";
constexpr const char* kText = "TEXT";
constexpr const char* kLineHeight = "LINE_HEIGHT";
constexpr const char* kHotSpot = "HOT_SPOT";
constexpr const char* kFontColor = "FONT_COLOR";
constexpr const char* kMovable = "MOVABLE";
constexpr const char* kScripts = "SCRIPTS";
constexpr const char* kEvent = "EVENT";
constexpr const char* kGrab = "GRAB";
constexpr const char* kTxPanel = "TX_PANEL";
constexpr const char* kTxButton = "TX_BTN";
constexpr const char* kValueChanged = "VALUE_CHANGED";
constexpr const char* kStart = "START";
constexpr const char* kEnd = "END";
constexpr const char* kRadius = "RADIUS";
constexpr const char* kButtonDistance = "BTN_DISTANCE";
constexpr const char* kMin = "MIN";
constexpr const char* kMax = "MAX";
constexpr const char* kStep = "STEP";
constexpr const char* kValue = "VALUE";
constexpr const char* kProgress = "PROGRESS";
constexpr const char* kRunner = "RUNNER";
constexpr const char* kMaxLength = "MAXLEN";
constexpr const char* kMaxPixels = "MAXLENPIX";
constexpr const char* kBlinkTime = "CARRY_BLINK_TIME";
constexpr const char* kAlignment = "ALIGNMENT";
constexpr const char* kInputArea = "INPUT_AREA";
constexpr const char* kListTexture = "LIST_TEXTURE";
constexpr const char* kPanelTexture = "PANEL_TEXTURE";
constexpr const char* kSliderTexture = "SLIDER12_TEXTURE";
constexpr const char* kSliderButtonDistance = "SLIDER_BTN_DIST";
constexpr const char* kItems = "ITEMS";
constexpr const char* kVisibleCount = "VISIBLE_COUNT";
constexpr const char* kLeftMargin = "LEFT_MARGIN";
constexpr const char* kUpperMargin = "UPPER_MARGIN";
constexpr const char* kSelectedColor = "FONT_SELECTED_COLOR";
constexpr const char* kSliderDistance = "SLIDER_DISTANCE";
constexpr const char* kRowTexture = "ROW_TEXTURE";
constexpr const char* kDrawCount = "DRAW_COUNT";
constexpr const char* kMaxRow = "MAX_ROW";
// CreatePanel9 copies these by index into the nine texture names it hands the panel, so this order
// is the order the panel's constructor receives; a missing key gives an empty name.
constexpr std::array<const char*, 9> kNineKeys = {"TX_1_1", "TX_1_2", "TX_1_3", "TX_2_1", "TX_2_2",
                                                  "TX_2_3", "TX_3_1", "TX_3_2", "TX_3_3"};

// Descriptions nest through CONTEXT; a document nested deeper than this is
// refused below this depth rather than running the stack out.
constexpr int kMaxDepth = 64;

// Function-local statics are built on first use, so a registration made from another file's static
// initialiser finds the mutex and the map ready whatever the initialisation order.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, JCGuiWidgetCreator>& Registry() {
  static std::map<std::string, JCGuiWidgetCreator> creators;
  return creators;
}

// The pointer is copied out under the lock and the creator runs after the lock is gone, so a
// creator may create further widgets through CreateWidgetFromXml without locking the non-recursive
// mutex a second time; an unregistered name gives null, which CreateAt turns into a skipped node.
JCGuiWidgetCreator FindCreator(const char* name) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  const auto found = Registry().find(name);
  return found == Registry().end() ? nullptr : found->second;
}

// Present and not empty.
bool Has(const pugi::xml_node& node, const char* key) { return node.attribute(key).value()[0] != '\0'; }

// Stops at the first missing or empty key; an empty list gives true.
bool HasAll(const pugi::xml_node& node, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (!Has(node, key)) return false;
  }
  return true;
}

// An absent attribute gives an empty string.
std::string Text(const pugi::xml_node& node, const char* key) { return node.attribute(key).as_string(); }

// "x y" as two integers; false unless both are there.
bool ReadPair(const pugi::xml_node& node, int32_t& a, int32_t& b) {
  // Only the first two pieces are read, so "10 20 30" gives a = 10 and b = 20. With fewer than two
  // pieces a and b keep their values and the result is false.
  const auto pieces = Split(node.child_value(), ' ', true);
  if (pieces.size() < 2) return false;
  a = StringToInt(pieces[0].c_str());
  b = StringToInt(pieces[1].c_str());
  return true;
}

// Declared ahead so that ApplyCommon can build nested widgets through it.
JC_GUI_OBJECT* CreateAt(const pugi::xml_node& node, int depth);

// The attributes every widget takes, in this order, each only when present.
void ApplyCommon(JC_GUI_OBJECT& widget, const pugi::xml_node& node, int depth) {
  // ENABLE and VISIBLE are applied before CONTEXT, so the flags copied onto nested widgets below
  // are already final.
  if (const pugi::xml_attribute enable = node.attribute(kEnable)) widget.SetEnabled(enable.as_bool());
  if (const pugi::xml_attribute visible = node.attribute(kVisible)) widget.SetVisible(visible.as_bool());
  if (const pugi::xml_node transform = node.child(kTransform)) widget.GetTransform()->Parse(transform.child_value());
  // SIZE and POSITION share a and b; a failed POSITION read skips SetPosition, so the values left
  // over from SIZE never reach it.
  int32_t a = 0;
  int32_t b = 0;
  if (const pugi::xml_node size = node.child(kSize); size && ReadPair(size, a, b)) widget.SetSize(a, b);
  if (const pugi::xml_node position = node.child(kPosition); position && ReadPair(position, a, b)) {
    // A description gives no depth; z is always 0.
    widget.SetPosition(static_cast<float>(a), static_cast<float>(b), 0.0f);
  }
  if (const pugi::xml_node context = node.child(kContext)) {
    // Text and comment children are skipped, and a nested node that cannot be created is dropped
    // without failing its parent.
    for (const pugi::xml_node child : context.children()) {
      if (child.type() != pugi::node_element) continue;
      // One deeper for each CONTEXT level, so every level counts toward kMaxDepth.
      JC_GUI_OBJECT* nested = CreateAt(child, depth + 1);
      if (!nested) continue;
      // The tree draws layer by layer, each widget by its own flag, so nested
      // widgets take the flags of the widget they belong to.
      if (!widget.IsVisible()) nested->SetVisible(false);
      // Flags pass down only as off: a hidden parent hides the child, while a visible parent
      // leaves a child's own VISIBLE="false" in place.
      if (!widget.IsEnabled()) nested->SetEnabled(false);
      widget.AddChild(nested);
    }
  }
}

// A callback that only carries a name: the script an owner looks up.
std::unique_ptr<JCCallback> ScriptCallback(const pugi::xml_node& node, const char* event) {
  // A missing SCRIPTS gives an empty node whose loop runs zero times. The first script with a
  // non-empty text and an EVENT equal to the event wins; later matches are ignored, and null comes
  // back when none matches.
  for (const pugi::xml_node script : node.child(kScripts).children()) {
    const std::string text = script.child_value();
    if (text.empty() || std::string(script.attribute(kEvent).as_string()) != event) continue;
    auto callback = std::make_unique<JCCallback>();
    callback->name = text;
    return callback;
  }
  return nullptr;
}

// Depth of the node being made; the creators of the table read it to pass it on.
thread_local int currentDepth = 0;

JC_GUI_OBJECT* CreateLabel(const pugi::xml_node& node) {
  // TEXT is optional; without it the label starts with an empty text.
  if (!HasAll(node, {kId, kFontTexture, kFont})) return nullptr;
  auto label = std::make_unique<JC_GUI_WLABEL>(node.attribute(kId).as_int(), Text(node, kFont), Text(node, kFontTexture),
                                               pugi::as_wide(node.attribute(kText).as_string()));
  if (const pugi::xml_attribute height = node.attribute(kLineHeight)) label->SetLineHeight(height.as_uint());
  if (const pugi::xml_attribute hotSpot = node.attribute(kHotSpot)) label->SetAnchor(hotSpot.as_int());
  if (const pugi::xml_attribute colour = node.attribute(kFontColor)) {
    // On a label FONT_COLOR is hexadecimal, so "FF00FF00" gives 0xFF00FF00, whereas line and list
    // boxes read the same key through Colour as four decimal numbers.
    label->SetFontColor(static_cast<uint32_t>(std::strtoul(colour.as_string(), nullptr, 16)));
  }
  // The unique_ptr frees the label if anything in between throws; release hands ownership to the
  // caller only at the end.
  ApplyCommon(*label, node, currentDepth);
  return label.release();
}

JC_GUI_OBJECT* CreateImage(const pugi::xml_node& node) {
  if (!Has(node, kId)) return nullptr;
  // The image reads its other attributes from the node itself; only ID is checked here.
  auto image = std::make_unique<JC_GUI_IMAGE>(node);
  ApplyCommon(*image, node, currentDepth);
  return image.release();
}

JC_GUI_OBJECT* CreateButton(const pugi::xml_node& node) {
  if (!HasAll(node, {kId, kTexture})) return nullptr;
  auto button = std::make_unique<JC_GUI_BUTTON5>(node.attribute(kId).as_int(), Text(node, kTexture));
  ApplyCommon(*button, node, currentDepth);
  // ApplyCommon has already set the enabled flag; a button described as disabled also shows its
  // disabled frame, and an absent ENABLE leaves the normal frame.
  if (const pugi::xml_attribute enable = node.attribute(kEnable); enable && !enable.as_bool()) {
    button->ShowDisabledFrame();
  }
  return button.release();
}

JC_GUI_OBJECT* CreatePanel(const pugi::xml_node& node) {
  if (!HasAll(node, {kId, kTexture})) return nullptr;
  auto panel = std::make_unique<JC_GUI_PANEL>(node.attribute(kId).as_int(), Text(node, kTexture));
  if (const pugi::xml_attribute movable = node.attribute(kMovable)) panel->SetMovable(movable.as_bool());
  ApplyCommon(*panel, node, currentDepth);
  // Null when the description has no GRAB script, so the panel can be given a null callback.
  panel->SetDragCallback(ScriptCallback(node, kGrab));
  return panel.release();
}

JC_GUI_OBJECT* CreatePanel9(const pugi::xml_node& node) {
  if (!Has(node, kId)) return nullptr;
  std::array<std::string, 9> keys;
  // Only ID is required, so any of the nine keys may be empty.
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = Text(node, kNineKeys[i]);
  auto panel = std::make_unique<JC_GUI_PANEL9>(node.attribute(kId).as_int(), keys);
  if (const pugi::xml_attribute movable = node.attribute(kMovable)) panel->SetMovable(movable.as_bool());
  ApplyCommon(*panel, node, currentDepth);
  return panel.release();
}

JC_GUI_OBJECT* CreateCheckbox(const pugi::xml_node& node) {
  if (!HasAll(node, {kId, kTexture})) return nullptr;
  auto box = std::make_unique<JC_GUI_CHECKBOX5>(node.attribute(kId).as_int(), Text(node, kTexture));
  ApplyCommon(*box, node, currentDepth);
  return box.release();
}

JC_GUI_OBJECT* CreateSwitch(const pugi::xml_node& node) {
  if (!HasAll(node, {kId, kTxPanel, kTxButton})) return nullptr;
  auto box = std::make_unique<JC_GUI_CHECKBOX_IOS>(node.attribute(kId).as_int(), Text(node, kTxPanel),
                                                   Text(node, kTxButton));
  ApplyCommon(*box, node, currentDepth);
  return box.release();
}

JC_GUI_OBJECT* CreatePageNumber(const pugi::xml_node& node) {
  if (!Has(node, kId)) return nullptr;
  // The pager reads its own ID, FILE and buttons; ApplyCommon then adds the shared attributes and
  // any CONTEXT children.
  auto pager = std::make_unique<JCGUI_PageNumber>(node);
  ApplyCommon(*pager, node, currentDepth);
  return pager.release();
}

// "x y" as two floats.
JS_VECTOR2 Point(const pugi::xml_node& node, const char* key) {
  JS_VECTOR2 point;
  point.Parse(Text(node, key));
  return point;
}

// Four decimal integers, alpha, red, green and blue.
uint32_t Colour(const pugi::xml_attribute& attribute) {
  JS_COLOR colour;
  colour.Parse(attribute.as_string());
  return colour.ToInt();
}

JC_GUI_OBJECT* CreateSlider(const pugi::xml_node& node) {
  // START and END are required; the rest have defaults: radius 20, button distance 1.5, range 0 to
  // 100 in steps of 5 and a starting value of 0.
  if (!HasAll(node, {kId, kTexture, kStart, kEnd})) return nullptr;
  const JS_VECTOR2 start = Point(node, kStart);
  const JS_VECTOR2 end = Point(node, kEnd);
  auto slider = std::make_unique<JC_GUI_SLIDER13>(
      node.attribute(kId).as_int(), Text(node, kTexture), start.x, start.y, end.x, end.y,
      node.attribute(kRadius).as_float(20.0f), node.attribute(kButtonDistance).as_float(1.5f),
      node.attribute(kMin).as_float(0.0f), node.attribute(kMax).as_float(100.0f), node.attribute(kStep).as_float(5.0f),
      node.attribute(kValue).as_float(0.0f));
  ApplyCommon(*slider, node, currentDepth);
  // The VALUE_CHANGED script, or null when the description has none.
  slider->SetValueChangedCallback(ScriptCallback(node, kValueChanged));
  return slider.release();
}

JC_GUI_OBJECT* CreateSimpleSlider(const pugi::xml_node& node) {
  if (!HasAll(node, {kProgress, kRunner, kId})) return nullptr;
  auto slider = std::make_unique<JC_GUI_SIMPLE_SLIDER>(node.attribute(kId).as_int(), Text(node, kProgress),
                                                       Text(node, kRunner));
  ApplyCommon(*slider, node, currentDepth);
  return slider.release();
}

JC_GUI_OBJECT* CreateProgressBar(const pugi::xml_node& node) {
  // The bar reads its own node and refuses one without an id.
  auto bar = std::make_unique<JC_GUI_PROGRESS_BAR>(node.attribute(kId).as_int(-1));
  // On refusal the unique_ptr deletes the bar and the node is skipped.
  if (!bar->Load(node)) return nullptr;
  ApplyCommon(*bar, node, currentDepth);
  return bar.release();
}

JC_GUI_OBJECT* CreateLinebox(const pugi::xml_node& node) {
  if (!HasAll(node, {kId, kTexture, kFont, kFontTexture})) return nullptr;
  auto box = std::make_unique<JC_GUI_LINEBOX>(node.attribute(kId).as_int(), Text(node, kTexture),
                                              Text(node, kFontTexture), Text(node, kFont));
  ApplyCommon(*box, node, currentDepth);
  if (const pugi::xml_attribute length = node.attribute(kMaxLength)) box->SetMaxLength(length.as_uint());
  if (const pugi::xml_attribute pixels = node.attribute(kMaxPixels)) box->SetMaxPixels(pixels.as_int());
  if (const pugi::xml_attribute text = node.attribute(kText)) box->SetText(pugi::as_wide(text.as_string()));
  if (const pugi::xml_attribute blink = node.attribute(kBlinkTime)) box->SetBlinkTime(blink.as_float());
  if (const pugi::xml_attribute colour = node.attribute(kFontColor)) box->SetFontColor(Colour(colour));
  if (const pugi::xml_attribute alignment = node.attribute(kAlignment)) {
    // Any value other than exactly "RIGHT" or "CENTER" aligns left; "center" in lower case, for
    // example, gives left.
    const std::string value = alignment.as_string();
    box->SetAlignment(value == "RIGHT" ? JC_GUI_LINEBOX::kRight
                                       : value == "CENTER" ? JC_GUI_LINEBOX::kCentre : JC_GUI_LINEBOX::kLeft);
  }
  if (const pugi::xml_node area = node.child(kInputArea)) {
    // Four numbers in the order the setter takes them; with fewer than four the input area keeps
    // its value, and any extra numbers are ignored.
    const auto pieces = Split(area.child_value(), ' ', true);
    if (pieces.size() >= 4) {
      box->SetInputArea(StringToFloat(pieces[0].c_str()), StringToFloat(pieces[1].c_str()),
                        StringToFloat(pieces[2].c_str()), StringToFloat(pieces[3].c_str()));
    }
  }
  return box.release();
}

JC_GUI_OBJECT* CreateListbox(const pugi::xml_node& node) {
  if (!HasAll(node, {kId, kListTexture, kPanelTexture, kSliderTexture, kFont, kFontTexture})) return nullptr;
  auto list = std::make_unique<JC_GUI_LISTBOX>(node.attribute(kId).as_int(), Text(node, kListTexture),
                                               Text(node, kPanelTexture), Text(node, kSliderTexture),
                                               Text(node, kFontTexture), Text(node, kFont),
                                               node.attribute(kSliderButtonDistance).as_float(1.5f));
  ApplyCommon(*list, node, currentDepth);
  // The limit first, so that it holds for the description's own items too.
  if (const pugi::xml_attribute maxRow = node.attribute(kMaxRow)) list->SetMaxRows(maxRow.as_uint());
  // Items are added in document order; text and comment children are skipped.
  for (const pugi::xml_node item : node.child(kItems).children()) {
    if (item.type() == pugi::node_element) list->AddItem(pugi::as_wide(item.child_value()));
  }
  if (const pugi::xml_attribute count = node.attribute(kVisibleCount)) {
    list->SetVisibleCount(static_cast<int32_t>(count.as_uint()));
  }
  if (const pugi::xml_attribute margin = node.attribute(kLeftMargin)) list->SetLeftMargin(margin.as_int());
  if (const pugi::xml_attribute margin = node.attribute(kUpperMargin)) list->SetUpperMargin(margin.as_int());
  if (const pugi::xml_attribute colour = node.attribute(kFontColor)) list->SetFontColor(Colour(colour));
  if (const pugi::xml_attribute colour = node.attribute(kSelectedColor)) list->SetSelectedColor(Colour(colour));
  if (const pugi::xml_attribute distance = node.attribute(kSliderDistance)) list->SetSliderDistance(distance.as_int());
  // Both attributes must be present; the value of DRAW_COUNT is not read here.
  if (node.attribute(kRowTexture) && node.attribute(kDrawCount)) list->SetRowTexture(Text(node, kRowTexture));
  return list.release();
}

// Top-level widgets are at depth 0; with kMaxDepth at 64 a node at depth 65 gives null and its
// whole subtree is dropped while shallower levels still load. currentDepth is saved and restored
// around the creator, so a nested CreateAt puts the caller's depth back and the creator's own
// later ApplyCommon call still reads its own level.
JC_GUI_OBJECT* CreateAt(const pugi::xml_node& node, int depth) {
  if (depth > kMaxDepth) return nullptr;
  const JCGuiWidgetCreator creator = FindCreator(node.name());
  if (!creator) return nullptr;
  const int saved = currentDepth;
  currentDepth = depth;
  JC_GUI_OBJECT* widget = creator(node);
  currentDepth = saved;
  return widget;
}

// Null for an unknown id or a widget of another type, so the button helpers below do nothing then.
JC_GUI_BUTTON5* FindButton(JCGuiTree& tree, int32_t id) {
  JC_GUI_OBJECT* widget = tree.FindById(id);
  return widget && widget->GetType() == kGuiTypeButton5 ? static_cast<JC_GUI_BUTTON5*>(widget) : nullptr;
}

}  // namespace

// operator[] adds the name or overwrites it, so the last registration of a name wins.
void RegisterGuiWidgetType(const std::string& nodeName, JCGuiWidgetCreator creator) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry()[nodeName] = creator;
}

// Calling this again stores the same pointers under the same names, so the table does not change.
void RegisterGuiTypes() {
  RegisterGuiWidgetType("WLABEL", CreateLabel);
  RegisterGuiWidgetType("IMAGE", CreateImage);
  RegisterGuiWidgetType("BUTTON5", CreateButton);
  RegisterGuiWidgetType("PANEL", CreatePanel);
  RegisterGuiWidgetType("PANEL9", CreatePanel9);
  RegisterGuiWidgetType("CHECKBOX", CreateCheckbox);
  RegisterGuiWidgetType("CHECKBOX_IOS", CreateSwitch);
  RegisterGuiWidgetType("PAGE_NUMBER", CreatePageNumber);
  RegisterGuiWidgetType("SLIDER13", CreateSlider);
  RegisterGuiWidgetType("SIMPLESLIDER", CreateSimpleSlider);
  RegisterGuiWidgetType("PROGRESS_BAR", CreateProgressBar);
  RegisterGuiWidgetType("LINEBOX", CreateLinebox);
  RegisterGuiWidgetType("LISTBOX", CreateListbox);
}

// One level below the widget being made, so widgets built from inside a creator count toward the
// nesting limit; called outside any creator, currentDepth is 0 and the widget is made at depth 1.
JC_GUI_OBJECT* CreateWidgetFromXml(const pugi::xml_node& node) { return CreateAt(node, currentDepth + 1); }

void LoadGuiFromXml(JCGuiTree& tree, const pugi::xml_node& node, const char* name) {
  pugi::xml_node subtree = node;
  // find_child_by_attribute gives an empty node when no child matches; the tree is then still
  // cleared and nothing loads.
  if (name) subtree = node.find_child_by_attribute(kName, name);
  // The widgets of an earlier load are replaced, not left to nobody.
  const std::vector<JC_GUI_OBJECT*> earlier = tree.GetRoot()->GetChildren();
  tree.Clear();
  for (JC_GUI_OBJECT* widget : earlier) delete widget;
  if (subtree) {
    for (const pugi::xml_node child : subtree.children()) {
      if (child.type() != pugi::node_element) continue;
      // Top-level nodes start at depth 0; unknown or incomplete ones are skipped.
      if (JC_GUI_OBJECT* widget = CreateAt(child, 0)) tree.AddWidget(widget);
    }
  }
  // Rebuilt even when nothing loaded, so the layers match the cleared root.
  tree.RebuildLayers();
}

bool LoadGuiFromMemory(JCGuiTree& tree, const void* bytes, size_t size, const char* name, std::string& error) {
  pugi::xml_document document;
  // Refused whole, never half-applied: bytes the reader would take leniently
  // (not UTF-8, control characters) fail like text that does not parse.
  std::string why;
  // The bytes are parsed before LoadGuiFromXml runs, so a failure returns with the tree untouched.
  if (!ParseXmlDocument(document, bytes, size, &why)) {
    error = "GUI description is not XML: " + why;
    return false;
  }
  // The document element is the root element; a name is matched among its children.
  LoadGuiFromXml(tree, document.document_element(), name);
  return true;
}

// A null widget ends the recursion. A label's current text, in UTF-8, is the lookup key, and the
// table's answer replaces it.
void LocaliseGuiTexts(JC_GUI_OBJECT* widget, const JCStringTable& table) {
  if (!widget) return;
  if (widget->GetType() == kGuiTypeLabel) {
    auto* label = static_cast<JC_GUI_WLABEL*>(widget);
    const std::string key = pugi::as_utf8(label->GetText());
    label->SetText(table.Lookup(key.c_str()));
  }
  // Every widget's children are visited, so labels nested inside labels are relabelled too.
  for (JC_GUI_OBJECT* child : widget->GetChildren()) LocaliseGuiTexts(child, table);
}

void DisableButton(JCGuiTree& tree, int32_t id) {
  if (JC_GUI_BUTTON5* button = FindButton(tree, id)) button->SetEnabled(false);
}

void EnableButton(JCGuiTree& tree, int32_t id) {
  if (JC_GUI_BUTTON5* button = FindButton(tree, id)) button->SetEnabled(true);
}

// Hiding also disables, so a hidden button is disabled as well; showing enables it again even if
// it was disabled before it was hidden.
void HideButton(JCGuiTree& tree, int32_t id) {
  if (JC_GUI_BUTTON5* button = FindButton(tree, id)) {
    button->SetVisible(false);
    button->SetEnabled(false);
  }
}

void ShowButton(JCGuiTree& tree, int32_t id) {
  if (JC_GUI_BUTTON5* button = FindButton(tree, id)) {
    button->SetVisible(true);
    button->SetEnabled(true);
  }
}

}  // namespace QOR
