/*
 * Gives two kinds of panel the same pointer handling: hover, press, release and, for a movable
 * panel, dragging over a rectangular hit area. JC_GUI_PANEL draws one quad, and JC_GUI_PANEL9
 * draws nine quads laid out as corners, edges and centre. The pointer handlers rely on call order:
 * OnPointerMove sets hovered_, and a later OnPointerDown uses it. Each panel builds its quads and
 * hit area in its first LoadResources. Until then, SetSize only stores the size, and Draw,
 * SetAlpha and GetTexture do nothing.
 */
#include "engine/gui/JC_GUI_PANEL.h"

#include <algorithm>

#include "engine/core/JCCallback.h"
#include "engine/gui/JCGuiSupport.h"

namespace QOR {

using GuiSupport::Acquire;
using GuiSupport::LeftPressed;
using GuiSupport::LeftReleased;
using GuiSupport::Release;

namespace {

constexpr int kTopLeft = 0;

}  // namespace

// Both panels ---------------------------------------------------------------

JC_GUI_PANEL_BASE::JC_GUI_PANEL_BASE(int32_t id, bool movable) : JC_GUI_OBJECT(id), movable_(movable) {}

JC_GUI_PANEL_BASE::~JC_GUI_PANEL_BASE() = default;

void JC_GUI_PANEL_BASE::SetDragCallback(std::unique_ptr<JCCallback> callback) { dragCallback_ = std::move(callback); }

JS_GUI_EVENT* JC_GUI_PANEL_BASE::OnPointerMove() {
  ClearKind();
  if (!hitArea_) return nullptr;
  // hovered_ flips only when the pointer crosses the edge, so each crossing runs onEnter or
  // onLeave once.
  if (hitArea_->Contains(pointerX_, pointerY_)) {
    if (!hovered_) {
      Run(onEnter);
      Raise(kGuiEnter);
      hovered_ = true;
    }
  } else if (hovered_) {
    Run(onLeave);
    Raise(kGuiLeave);
    hovered_ = false;
  }
  // Keeps the point grabbed under the pointer. A panel at (100,50) pressed at (110,60) gets grab
  // (10,10), so a pointer at (200,80) puts it at (190,70).
  if (dragging_ && movable_) {
    SetPosition(pointerX_ - static_cast<float>(grabX_), pointerY_ - static_cast<float>(grabY_), 0.0f);
    JCCallback::Invoke(dragCallback_.get(), static_cast<uint32_t>(GetId()));
    // An enter or leave raised earlier in the same call is overwritten, so a drag step reports
    // only kGuiDrag.
    Raise(kGuiDrag);
  }
  return Answer();
}

JS_GUI_EVENT* JC_GUI_PANEL_BASE::OnPointerDown() {
  ClearKind();
  if (!hitArea_ || !LeftPressed()) return nullptr;
  // A press counts only if the last move left the pointer inside; a press anywhere else takes the
  // focus away.
  if (!hovered_) {
    focus_ = false;
    return nullptr;
  }
  const JS_TRANSFORM3& transform = *GetTransform();
  const float x = GuiSupport::PointerX();
  const float y = GuiSupport::PointerY();
  grabX_ = GuiSupport::WholePixels(x - transform.position.x);
  grabY_ = GuiSupport::WholePixels(y - transform.position.y);
  dragging_ = true;
  focus_ = true;
  Run(onPress);
  Raise(kGuiPress);
  return Answer();
}

JS_GUI_EVENT* JC_GUI_PANEL_BASE::OnPointerUp() {
  ClearKind();
  if (!hitArea_ || !LeftReleased()) return nullptr;
  // Every left release ends a drag, also one that lands outside the panel:
  // the panel would otherwise follow the pointer with no button held.
  dragging_ = false;
  // A click needs the pointer still over the panel and the focus that a press on it gives.
  if (!hovered_ || !focus_) return nullptr;
  Run(onRelease);
  Raise(kGuiClick);
  return Answer();
}

// Panel ---------------------------------------------------------------------

JC_GUI_PANEL::JC_GUI_PANEL(int32_t id, const std::string& textureKey)
    : JC_GUI_PANEL_BASE(id, true), textureKey_(textureKey) {
  type_ = kGuiTypePanel;
}

JC_GUI_PANEL::~JC_GUI_PANEL() { ReleaseResources(); }

void JC_GUI_PANEL::Draw() {
  if (visible_ && quad_) quad_->DrawComposed();
}

JCTexture* JC_GUI_PANEL::GetTexture() const { return quad_ ? quad_->mesh.texture : nullptr; }

void JC_GUI_PANEL::ApplySize() {
  quad_->SetSizeWH(width_, height_);
  quad_->SetHotSpot(GuiSupport::kCentre, 0.0f, 0.0f);
  hitArea_->SetWidth(width_);
  hitArea_->SetHeight(height_);
}

void JC_GUI_PANEL::SetSize(int32_t width, int32_t height) {
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
  // With no quad yet, the flag stops the first load from replacing this size with the texture's
  // own.
  if (quad_) {
    ApplySize();
  } else {
    sizeSet_ = true;
  }
}

void JC_GUI_PANEL::LoadResources() {
  if (quad_) {
    // A second load without a release in between takes no second reference.
    GuiSupport::Reacquire(*quad_, textureKey_);
  } else {
    quad_ = std::make_unique<JCTexturedQuad>(Acquire(textureKey_), GetTransform());
    // With no size given, the panel takes its texture's natural size.
    if (!sizeSet_) {
      width_ = quad_->GetWidth();
      height_ = quad_->GetHeight();
    }
    hitArea_ = std::make_unique<JCHitArea>(JCHitArea::kRectangle, GetTransform(), width_, height_);
    ApplySize();
  }
  // Applies an alpha stored before the quad existed.
  SetAlpha(alpha_);
}

void JC_GUI_PANEL::ReleaseResources() {
  if (quad_) Release(*quad_);
}

void JC_GUI_PANEL::SetAlpha(float alpha) {
  if (quad_) quad_->SetAlpha(alpha);
}

// Nine-piece panel ------------------------------------------------------------

namespace {

// Quad indices, row by row from the top left.
enum Piece { kTL, kT, kTR, kL, kC, kR, kBL, kB, kBR };

}  // namespace

JC_GUI_PANEL9::JC_GUI_PANEL9(int32_t id, const std::array<std::string, 9>& textureKeys)
    : JC_GUI_PANEL_BASE(id, false), keys_(textureKeys) {
  type_ = kGuiTypePanel9;
  // Chaining every piece and the hit area to the widget's transform makes them follow the widget
  // as it moves.
  hitTransform_.parent = GetTransform();
  for (JS_TRANSFORM3& transform : quadTransforms_) transform.parent = GetTransform();
}

JC_GUI_PANEL9::~JC_GUI_PANEL9() { ReleaseResources(); }

void JC_GUI_PANEL9::Draw() {
  if (!visible_ || !created_) return;
  for (const JCTexturedQuad& quad : quads_) quad.DrawComposed();
}

JCTexture* JC_GUI_PANEL9::GetTexture() const { return created_ ? quads_[kC].mesh.texture : nullptr; }

void JC_GUI_PANEL9::SetSize(int32_t width, int32_t height) {
  width_ = std::max(minWidth_, static_cast<float>(width));
  height_ = std::max(minHeight_, static_cast<float>(height));
  // Before the first load, minWidth_ and minHeight_ are still 0, so this clamp does nothing yet.
  if (!created_) return;  // clamped to the corners at the first load
  Layout();
}

void JC_GUI_PANEL9::LoadResources() {
  if (created_) {
    for (size_t i = 0; i < quads_.size(); ++i) {
      GuiSupport::Reacquire(quads_[i], keys_[i]);
    }
    SetAlpha(alpha_);
    return;
  }
  for (size_t i = 0; i < quads_.size(); ++i) {
    quads_[i] = JCTexturedQuad(Acquire(keys_[i]), &quadTransforms_[i]);
    // Natural sizes, read before any stretching; Layout uses them for corner and edge thickness.
    baseWidth_[i] = quads_[i].GetWidth();
    baseHeight_[i] = quads_[i].GetHeight();
    // With the hot spot at the top left, the positions Layout sets are the pieces' top-left
    // corners.
    quads_[i].SetHotSpot(kTopLeft, 0.0f, 0.0f);
  }
  // Edges stretch along their length, the centre both ways, the corners not at all.
  for (const int piece : {kT, kB}) quads_[piece].mesh.renderFlags = (quads_[piece].mesh.renderFlags | 0x8000u) & ~0x10000u;
  for (const int piece : {kL, kR}) quads_[piece].mesh.renderFlags = (quads_[piece].mesh.renderFlags | 0x10000u) & ~0x8000u;
  quads_[kC].mesh.renderFlags |= 0x18000u;
  // Only the top corners set the minimum width, and only the left corners the minimum height.
  minWidth_ = baseWidth_[kTL] + baseWidth_[kTR];
  minHeight_ = baseHeight_[kTL] + baseHeight_[kBL];
  // A size given before the corners were known is clamped to them now; no size
  // at all is the smallest block.
  width_ = std::max(width_, minWidth_);
  height_ = std::max(height_, minHeight_);
  hitArea_ = std::make_unique<JCHitArea>(JCHitArea::kRectangle, &hitTransform_, width_, height_);
  created_ = true;
  Layout();
  SetAlpha(alpha_);
}

void JC_GUI_PANEL9::Layout() {
  // With width 100 and top corners 10 and 20 wide, cw is 70 and the column lefts are -50, -35 and
  // 35. The centre spans -35 to 35.
  const float cw = width_ - baseWidth_[kTL] - baseWidth_[kTR];
  const float ch = height_ - baseHeight_[kTL] - baseHeight_[kBL];
  // Column and row sizes: the corners keep theirs, the middle takes the rest.
  const float colWidth[3] = {baseWidth_[kTL], cw, baseWidth_[kTR]};
  const float rowHeight[3] = {baseHeight_[kTL], ch, baseHeight_[kBL]};
  const float colX[3] = {-width_ / 2.0f, -cw / 2.0f, cw / 2.0f};
  const float rowY[3] = {-height_ / 2.0f, -ch / 2.0f, ch / 2.0f};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int piece = row * 3 + col;
      // Edges keep their own thickness; they stretch only along the centre.
      const float w = col == 1 ? colWidth[1] : baseWidth_[piece];
      const float h = row == 1 ? rowHeight[1] : baseHeight_[piece];
      quads_[piece].SetSizeWH(w, h);
      // A left piece narrower than its column is shifted right so it touches the centre. At 8 wide
      // it starts at -50+10-8 = -48. Right pieces start at the centre's edge.
      quadTransforms_[piece].SetPosition(col == 2 ? colX[2] : colX[col] + (col == 0 ? colWidth[0] - w : 0.0f),
                                         row == 2 ? rowY[2] : rowY[row] + (row == 0 ? rowHeight[0] - h : 0.0f),
                                         0.0f);
    }
  }
  hitTransform_.SetPivot(width_ / 2.0f, height_ / 2.0f, 0.0f);
  hitArea_->SetWidth(width_);
  hitArea_->SetHeight(height_);
}

void JC_GUI_PANEL9::ReleaseResources() {
  // Nothing was acquired before the first load.
  if (!created_) return;
  for (JCTexturedQuad& quad : quads_) Release(quad);
}

void JC_GUI_PANEL9::SetAlpha(float alpha) {
  if (!created_) return;
  for (JCTexturedQuad& quad : quads_) quad.SetAlpha(alpha);
}

}  // namespace QOR
