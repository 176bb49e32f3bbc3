/*
 * Holds one page cell: Load reads its size, builds a widget tree whose root hangs from the item's
 * transform and reads its properties, and OnMessage hands position, size, pointer and resource
 * messages to it. A release is taken when a widget handles it or when the pointer lies on the
 * item's box.
 */
#include "engine/gui/JCPagesItem.h"

#include <pugixml.hpp>

#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCGuiSupport.h"

namespace QOR {

namespace {
constexpr const char* kSize = "size";
constexpr const char* kGui = "GUI";
constexpr const char* kProperty = "property";
}  // namespace

JCPagesItem::~JCPagesItem() = default;

void JCPagesItem::Load(const pugi::xml_node& node, const JCStringTable* strings) {
  if (pugi::xml_attribute size = node.attribute(kSize)) size_.Parse(size.as_string());
  if (pugi::xml_node gui = node.child(kGui)) {
    tree_ = std::make_unique<JCGuiTree>();
    // JCPages parents the item's transform to its own, so placing and sliding the item carries its
    // widgets with it.
    tree_->GetRoot()->GetTransform()->parent = &transform_;
    LoadGuiFromXml(*tree_, gui);
    // Texts are localised only after the whole tree is loaded.
    if (strings) LocaliseGuiTexts(tree_->GetRoot(), *strings);
  }
  if (pugi::xml_node property = node.child(kProperty)) properties_.LoadFromXml(property);
}

int32_t JCPagesItem::OnMessage(int32_t message, float a, float b, float, void* d) {
  switch (message) {
    case kMsgUpdate: Update(); return 0;
    case kMsgDraw: Draw(); return 0;
    case kMsgSetPosition: transform_.SetPosition(a, b, 0.0f); return 1;
    case kMsgGetWidth: return size_.x;
    case kMsgGetHeight: return size_.y;
    case kMsgSetParentTransform: transform_.parent = static_cast<const JS_TRANSFORM3*>(d); return 0;
    case kMsgPointerDown: return OnPointerDown();
    case kMsgPointerUp: return OnPointerUp();
    case kMsgPointerMove: return OnPointerMove();
    case kMsgLoadResources: LoadResources(); return 1;
    case kMsgReleaseResources: ReleaseResources(); return 1;
    case kMsgRefresh: Refresh(); return 1;
    default: return 0;
  }
}

void JCPagesItem::LoadResources() {
  if (tree_) tree_->LoadResources();
}

void JCPagesItem::ReleaseResources() {
  if (tree_) tree_->ReleaseResources();
}

void JCPagesItem::Draw() {
  if (tree_) tree_->Draw();
}

int32_t JCPagesItem::OnPointerDown() {
  if (tree_) tree_->OnPointerDown();
  return 0;
}

int32_t JCPagesItem::OnPointerMove() {
  if (tree_) tree_->OnPointerMove();
  return 0;
}

int32_t JCPagesItem::OnPointerUp() {
  // An item without a tree never takes the release, even under the pointer.
  if (!tree_) return 0;
  // A widget that handles the release wins before any hit test.
  if (tree_->OnPointerUp()) return -109;
  // In floats: a layout may put the item anywhere, even beyond whole numbers.
  const JS_TRANSFORM3 world = tree_->GetRoot()->GetTransform()->GetWorld();
  // The box is centred on the root's world position using integer halves: for width 101 the half
  // is 50, so it spans x - 50 to x + 51. Points on the edges count as inside.
  const float left = world.position.x - static_cast<float>(size_.x / 2);
  const float top = world.position.y - static_cast<float>(size_.y / 2);
  const float x = GuiSupport::PointerX();
  const float y = GuiSupport::PointerY();
  const bool inside = left <= x && x <= left + static_cast<float>(size_.x) && top <= y &&
                      y <= top + static_cast<float>(size_.y);
  return inside ? -109 : 0;
}

}  // namespace QOR
