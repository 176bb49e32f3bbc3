#include "engine/gui/JC_GUI_OBJECT.h"

#include <algorithm>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"

namespace QOR {

bool IsFocusMovingKind(int32_t kind) {
  return kind == kGuiFocus || kind == kGuiPress || kind == kGuiClick || kind == kGuiLineActivity;
}

JC_GUI_OBJECT::JC_GUI_OBJECT(int32_t id) : transform_(std::make_unique<JS_TRANSFORM3>()) { event_.id = id; }

JC_GUI_OBJECT::~JC_GUI_OBJECT() {
  for (JC_GUI_OBJECT* child : children_) delete child;
}

void JC_GUI_OBJECT::SetPosition(float x, float y, float z) { transform_->SetPosition(x, y, z); }

void JC_GUI_OBJECT::SetSize(int32_t, int32_t) {}

void JC_GUI_OBJECT::SetEnabled(bool enabled) {
  enabled_ = enabled;
  for (JC_GUI_OBJECT* child : children_) child->SetEnabled(enabled);
}

void JC_GUI_OBJECT::SetAlpha(float) {}

void JC_GUI_OBJECT::AddChild(JC_GUI_OBJECT* child) {
  if (!child || child == this) return;
  child->transform_->parent = transform_.get();
  AttachChild(child);
}

void JC_GUI_OBJECT::AttachChild(JC_GUI_OBJECT* child) {
  if (!child || child == this) return;
  child->parent_ = this;
  child->ownerWord_ = ownerWord_;
  children_.push_back(child);
}

JC_GUI_OBJECT* JC_GUI_OBJECT::FindById(int32_t id) const {
  for (JC_GUI_OBJECT* child : children_) {
    if (child->event_.id == id) return child;
    if (JC_GUI_OBJECT* found = child->FindById(id)) return found;
  }
  return nullptr;
}

JS_GUI_EVENT* JC_GUI_OBJECT::Dispatch(PointerCall call) {
  if (!enabled_) return nullptr;
  if (call == PointerCall::kMove && InputInstance) {
    pointerX_ = static_cast<float>(InputInstance->GetPointerX());
    pointerY_ = static_cast<float>(InputInstance->GetPointerY());
  }
  // A press or a release belongs to one widget: the first child that answers
  // takes it. A move goes to every child, since in one move the pointer can
  // leave one widget and enter another, and both must hear of it; the first
  // answer is the one reported.
  JS_GUI_EVENT* result = nullptr;
  size_t answered = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    JS_GUI_EVENT* event = children_[i]->Dispatch(call);
    if (!event || result) continue;
    result = event;
    answered = i;
    if (call != PointerCall::kMove) break;
  }
  if (!result) {
    switch (call) {
      case PointerCall::kDown: return OnPointerDown();
      case PointerCall::kUp: return OnPointerUp();
      case PointerCall::kMove: return OnPointerMove();
    }
    return nullptr;
  }
  if (IsFocusMovingKind(result->kind)) {
    focus_ = true;
    for (size_t i = 0; i < children_.size(); ++i) {
      if (i != answered) children_[i]->SetFocusTree(false);
    }
  }
  return result;
}

JS_GUI_EVENT* JC_GUI_OBJECT::DispatchPointerDown() { return Dispatch(PointerCall::kDown); }
JS_GUI_EVENT* JC_GUI_OBJECT::DispatchPointerUp() { return Dispatch(PointerCall::kUp); }
JS_GUI_EVENT* JC_GUI_OBJECT::DispatchPointerMove() { return Dispatch(PointerCall::kMove); }

JS_GUI_EVENT* JC_GUI_OBJECT::UpdateTree() {
  if (!enabled_) return nullptr;
  JS_GUI_EVENT* result = nullptr;
  size_t answered = 0;
  for (; answered < children_.size(); ++answered) {
    result = children_[answered]->UpdateTree();
    if (result) break;
  }
  if (!result) return Update();
  if (IsFocusMovingKind(result->kind)) {
    focus_ = true;
    // Only the children updated before the one that answered lose their focus:
    // the later ones were not updated in this frame.
    for (size_t i = 0; i < answered; ++i) children_[i]->SetFocusTree(false);
  }
  return result;
}

void JC_GUI_OBJECT::LoadResourcesTree() {
  LoadResources();
  for (JC_GUI_OBJECT* child : children_) child->LoadResourcesTree();
}

void JC_GUI_OBJECT::ReleaseResourcesTree() {
  ReleaseResources();
  for (JC_GUI_OBJECT* child : children_) child->ReleaseResourcesTree();
}

void JC_GUI_OBJECT::DrawTree() {
  if (!visible_) return;
  Draw();
  for (JC_GUI_OBJECT* child : children_) child->DrawTree();
}

void JC_GUI_OBJECT::SetVisible(bool visible) {
  visible_ = visible;
  for (JC_GUI_OBJECT* child : children_) child->SetVisible(visible);
}

void JC_GUI_OBJECT::SetFocusTree(bool focus) {
  focus_ = focus;
  for (JC_GUI_OBJECT* child : children_) child->SetFocusTree(focus);
}

void JC_GUI_OBJECT::SetAlphaTree(float alpha) {
  for (JC_GUI_OBJECT* child : children_) child->SetAlphaTree(alpha);
  alpha_ = alpha;
  SetAlpha(alpha);
}

void JC_GUI_OBJECT::Run(const JCCallback* callback) {
  JCCallback::Invoke(callback, static_cast<uint32_t>(event_.id));
}

JCGuiTree::JCGuiTree() : root_(std::make_unique<JC_GUI_OBJECT>(0)) {}

JCGuiTree::~JCGuiTree() = default;

void JCGuiTree::Clear() {
  root_->ClearChildren();
  layers_.clear();
  last_ = nullptr;
}

void JCGuiTree::Draw() {
  for (const auto& layer : layers_) {
    // A widget's Draw may not change the layers, but a copy keeps the walk safe.
    const std::vector<JC_GUI_OBJECT*> widgets = layer;
    for (JC_GUI_OBJECT* widget : widgets) widget->Draw();
  }
}

namespace {

void CollectLayers(const JC_GUI_OBJECT& object, size_t depth, std::vector<std::vector<JC_GUI_OBJECT*>>& layers) {
  for (JC_GUI_OBJECT* child : object.GetChildren()) {
    if (layers.size() <= depth) layers.resize(depth + 1);
    layers[depth].push_back(child);
    CollectLayers(*child, depth + 1, layers);
  }
}

}  // namespace

void JCGuiTree::RebuildLayers() {
  layers_.clear();
  CollectLayers(*root_, 0, layers_);
  // Widgets of one texture next to each other, in the order in which their
  // textures first appear, so the renderer switches textures as little as it can.
  for (auto& layer : layers_) {
    auto insert = layer.begin();
    while (insert != layer.end()) {
      const JCTexture* texture = (*insert)->GetTexture();
      insert = std::stable_partition(insert, layer.end(),
                                     [texture](const JC_GUI_OBJECT* w) { return w->GetTexture() == texture; });
    }
  }
}

}  // namespace QOR
