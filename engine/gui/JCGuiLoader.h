#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pugi {
class xml_node;
}

namespace QOR {

class JCGuiTree;
class JC_GUI_OBJECT;
class JCStringTable;

// Makes one widget from its node, or null when the node lacks what the widget needs.
using JCGuiWidgetCreator = JC_GUI_OBJECT* (*)(const pugi::xml_node& node);

// Registers the widget node names of this layer ("WLABEL", "IMAGE", "BUTTON5",
// "PANEL", "PANEL9", "CHECKBOX", "CHECKBOX_IOS", "PAGE_NUMBER", "SLIDER13",
// "SIMPLESLIDER", "PROGRESS_BAR", "LINEBOX", "LISTBOX"). Called once at
// start-up, before any description is loaded; calling it again changes nothing.
void RegisterGuiTypes();
// Adds or replaces the creator of a node name; widgets of other files register here.
void RegisterGuiWidgetType(const std::string& nodeName, JCGuiWidgetCreator creator);

// Builds the widgets described by the children of `node` into `tree` (with a
// name: of node's first child whose "NAME" equals it; none such loads nothing).
// The tree's root is emptied first without deleting what it held. Unknown node
// names and widgets missing a required attribute are skipped; the rest loads.
void LoadGuiFromXml(JCGuiTree& tree, const pugi::xml_node& node, const char* name = nullptr);
// The same from the bytes of an XML document, built from its document element.
// False with the parser's reason in `error` when the bytes are not XML; the tree
// is then left as it was.
bool LoadGuiFromMemory(JCGuiTree& tree, const void* bytes, size_t size, const char* name, std::string& error);
// One widget from its node by the node's name; null for an unknown name.
JC_GUI_OBJECT* CreateWidgetFromXml(const pugi::xml_node& node);

// Gives every label in the subtree (the widget included) the text the table
// holds under the label's current text as key.
void LocaliseGuiTexts(JC_GUI_OBJECT* widget, const JCStringTable& table);

// On the five-cell button with this id; anything else is left alone.
void DisableButton(JCGuiTree& tree, int32_t id);
void EnableButton(JCGuiTree& tree, int32_t id);
void HideButton(JCGuiTree& tree, int32_t id);
void ShowButton(JCGuiTree& tree, int32_t id);

}  // namespace QOR
