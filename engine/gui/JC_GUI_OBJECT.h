#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/JS_TRANSFORM3.h"
#include "engine/media/bots/JIGuiBotTarget.h"

namespace QOR {

struct JCCallback;
class JCTexture;

// What the pointer or an update did to a widget: its id and the kind of event.
struct JS_GUI_EVENT {
  int32_t id = 0;
  int32_t kind = 0;
};

// Kinds of the event record.
enum JC_GUI_EVENT_KIND : int32_t {
  kGuiNothing = 0,
  kGuiFocus = 2,        // moves the focus; no widget of the engine raises it
  kGuiEnter = 3,        // pointer entered
  kGuiLeave = 4,        // pointer left
  kGuiPress = 7,        // pressed
  kGuiClick = 8,        // released over the widget that was pressed
  kGuiDrag = 9,         // pointer moved while pressed
  kGuiValueChanged = 10,
  kGuiLineActivity = 11,
};

// Type ids of the widget classes (0: the base, the simple slider, the page number).
enum JC_GUI_TYPE : int32_t {
  kGuiTypeBase = 0,
  kGuiTypeButton5 = 1,
  kGuiTypeCheckbox5 = 2,
  kGuiTypeLinebox = 4,
  kGuiTypeProgressBar = 5,
  kGuiTypePanel = 7,
  kGuiTypeImage = 9,
  kGuiTypeSlider13 = 11,
  kGuiTypeLabel = 13,
  kGuiTypeListbox = 14,
  kGuiTypePanel9 = 15,
  kGuiTypeCheckboxIos = 16,
};

// True for the kinds after which a container moves its focus to the path of
// the widget that raised them.
bool IsFocusMovingKind(int32_t kind);

// A node of a widget tree: owns its children, carries an id, a type id, a
// transform chained to its parent's, visible, enabled and focus flags and an
// alpha, and reports what the pointer did to it through its event record.
class JC_GUI_OBJECT : public JIGuiBotTarget {
 public:
  explicit JC_GUI_OBJECT(int32_t id);
  ~JC_GUI_OBJECT() override;
  JC_GUI_OBJECT(const JC_GUI_OBJECT&) = delete;
  JC_GUI_OBJECT& operator=(const JC_GUI_OBJECT&) = delete;

  // Widget operations; the base does nothing and answers no event.
  virtual JS_GUI_EVENT* Update() { return nullptr; }
  virtual void Draw() {}
  virtual JS_GUI_EVENT* OnPointerUp() { return nullptr; }
  virtual JS_GUI_EVENT* OnPointerDown() { return nullptr; }
  virtual JS_GUI_EVENT* OnPointerMove() { return nullptr; }
  virtual float GetWidth() const { return 0.0f; }
  virtual float GetHeight() const { return 0.0f; }
  // The texture the widget draws with; only used to group draws.
  virtual JCTexture* GetTexture() const { return nullptr; }
  virtual void SetPosition(float x, float y, float z);
  virtual void SetSize(int32_t width, int32_t height);
  // Stores the flag here and in every descendant.
  virtual void SetEnabled(bool enabled);
  virtual void LoadResources() {}
  virtual void ReleaseResources() {}
  virtual void SetAlpha(float alpha);

  // Tree operations.
  // Takes ownership; chains the child's transform to this one's.
  void AddChild(JC_GUI_OBJECT* child);
  // Takes ownership; leaves the child's transform as it is.
  void AttachChild(JC_GUI_OBJECT* child);
  // Forgets the children without deleting them: the caller owns them afterwards.
  void ClearChildren() { children_.clear(); }
  // Depth first, children in order; never answers this object itself.
  JC_GUI_OBJECT* FindById(int32_t id) const;
  JS_GUI_EVENT* DispatchPointerDown();
  JS_GUI_EVENT* DispatchPointerUp();
  JS_GUI_EVENT* DispatchPointerMove();
  JS_GUI_EVENT* UpdateTree();
  void LoadResourcesTree();
  void ReleaseResourcesTree();
  // When visible: this object, then each child's tree.
  void DrawTree();
  void SetVisible(bool visible);
  void SetFocusTree(bool focus);
  void SetAlphaTree(float alpha);

  // What the show and hide bots drive.
  void BotSetVisible(bool visible) override { SetVisible(visible); }
  void BotSetAlpha(float alpha) override { SetAlphaTree(alpha); }

  int32_t GetId() const { return event_.id; }
  int32_t GetType() const { return type_; }
  bool IsVisible() const { return visible_; }
  bool IsEnabled() const { return enabled_; }
  bool HasFocus() const { return focus_; }
  void SetFocus(bool focus) { focus_ = focus; }
  float GetAlpha() const { return alpha_; }
  JC_GUI_OBJECT* GetParent() const { return parent_; }
  const std::vector<JC_GUI_OBJECT*>& GetChildren() const { return children_; }
  JS_TRANSFORM3* GetTransform() const { return transform_.get(); }
  const JS_GUI_EVENT& GetEvent() const { return event_; }
  float GetPointerX() const { return pointerX_; }
  float GetPointerY() const { return pointerY_; }
  uint32_t GetOwnerWord() const { return ownerWord_; }
  void SetOwnerWord(uint32_t word) { ownerWord_ = word; }

  // The enter, leave, press and release callbacks, not owned. The widgets run
  // them with the widget's id as argument (a callback argument is 32 bits).
  JCCallback* onEnter = nullptr;
  JCCallback* onLeave = nullptr;
  JCCallback* onPress = nullptr;
  JCCallback* onRelease = nullptr;

 protected:
  // Starts a handler: the kind goes back to 0.
  void ClearKind() { event_.kind = kGuiNothing; }
  // Sets the kind of this call.
  void Raise(int32_t kind) { event_.kind = kind; }
  // The record when a kind was set in this call, else null.
  JS_GUI_EVENT* Answer() { return event_.kind != kGuiNothing ? &event_ : nullptr; }
  // Runs one of the base callbacks with this widget.
  void Run(const JCCallback* callback);

  int32_t type_ = kGuiTypeBase;
  bool visible_ = true;
  bool enabled_ = true;
  bool focus_ = false;
  float alpha_ = 1.0f;
  float pointerX_ = 0.0f;
  float pointerY_ = 0.0f;

 private:
  enum class PointerCall { kDown, kUp, kMove };
  JS_GUI_EVENT* Dispatch(PointerCall call);

  JS_GUI_EVENT event_;
  uint32_t ownerWord_ = 0;
  JC_GUI_OBJECT* parent_ = nullptr;
  std::vector<JC_GUI_OBJECT*> children_;  // owned, in dispatch order
  std::unique_ptr<JS_TRANSFORM3> transform_;
};

// The widget tree of one window or panel: an invisible root of id 0 and the
// draw layers built from the tree.
class JCGuiTree {
 public:
  JCGuiTree();
  ~JCGuiTree();
  JCGuiTree(const JCGuiTree&) = delete;
  JCGuiTree& operator=(const JCGuiTree&) = delete;

  void AddWidget(JC_GUI_OBJECT* widget) { root_->AddChild(widget); }
  void AddChild(JC_GUI_OBJECT* widget) { root_->AttachChild(widget); }
  // Detaches every widget from the root without deleting it; the draw layers
  // are emptied too, since they would point at widgets the tree no longer owns.
  void Clear();
  JC_GUI_OBJECT* FindById(int32_t id) const { return root_->FindById(id); }
  JS_GUI_EVENT* OnPointerDown() { return last_ = root_->DispatchPointerDown(); }
  JS_GUI_EVENT* OnPointerUp() { return last_ = root_->DispatchPointerUp(); }
  JS_GUI_EVENT* OnPointerMove() { return last_ = root_->DispatchPointerMove(); }
  JS_GUI_EVENT* Update() { return last_ = root_->UpdateTree(); }
  void LoadResources() { root_->LoadResourcesTree(); }
  void ReleaseResources() { root_->ReleaseResourcesTree(); }
  // Layer by layer, each widget's own Draw in layer order.
  void Draw();
  void SetAlpha(float alpha) { root_->SetAlphaTree(alpha); }
  void SetEnabled(bool enabled) { root_->SetEnabled(enabled); }
  // Call after widgets were added: one layer per depth, each grouped by texture.
  void RebuildLayers();

  JC_GUI_OBJECT* GetRoot() const { return root_.get(); }
  JS_GUI_EVENT* GetLastEvent() const { return last_; }
  const std::vector<std::vector<JC_GUI_OBJECT*>>& GetLayers() const { return layers_; }

 private:
  JS_GUI_EVENT* last_ = nullptr;
  std::unique_ptr<JC_GUI_OBJECT> root_;
  std::vector<std::vector<JC_GUI_OBJECT*>> layers_;  // not owning
};

}  // namespace QOR
