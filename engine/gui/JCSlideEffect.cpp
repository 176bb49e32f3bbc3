/*
 * Moves one borrowed transform between precomputed page positions. RebuildTargets places page i at
 * the origin less i turn offsets whenever the target, origin, count, type or offset changes.
 * StartSlide runs a single lerp bot from the current position to a page; when it finishes, the
 * current page is updated and the delegate told. Pointer messages drive a drag: a press inside the
 * slide rect starts it and stops any slide, moves shift the target along the turn axis, and the
 * release picks the page to slide to.
 */
#include "engine/gui/JCSlideEffect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/JCClock.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/gui/JCGuiSupport.h"
#include "engine/gui/JCSlideEffectDelegate.h"
#include "engine/media/bots/JCBot_LerpTick.h"

namespace QOR {

JCSlideEffect::JCSlideEffect() {
  name = "slide_effect";
  // Derives the flick zones from the default rect.
  SetSlideRect(slideRect_[0], slideRect_[1], slideRect_[2], slideRect_[3]);
}

JCSlideEffect::~JCSlideEffect() = default;

// Without a clock every time is 0, so each drag lasts 0 seconds and counts as a flick.
double JCSlideEffect::Now() { return Clock ? Clock->GetTimeSeconds() : 0.0; }

void JCSlideEffect::SetTarget(JS_TRANSFORM3* target) {
  target_ = target;
  if (target_) origin_ = target_->GetPosition2();
  RebuildTargets();
}

void JCSlideEffect::SetOrigin(float x, float y) {
  origin_ = {x, y};
  RebuildTargets();
}

void JCSlideEffect::SetPageCount(int32_t count) {
  pageCount_ = count;
  RebuildTargets();
}

void JCSlideEffect::SetTurnType(int32_t type) {
  turnType_ = type;
  SetSlideRect(slideRect_[0], slideRect_[1], slideRect_[2], slideRect_[3]);
  RebuildTargets();
}

void JCSlideEffect::SetTurnSpeed(float speed) {
  if (speed > 0.0f && std::isfinite(speed)) turnSpeed_ = speed;
}

void JCSlideEffect::SetTurnOffset(const JS_VECTOR2& offset) {
  turnOffset_ = offset;
  RebuildTargets();
}

void JCSlideEffect::SetSlideRect(float x1, float y1, float x2, float y2) {
  slideRect_[0] = x1;
  slideRect_[1] = y1;
  slideRect_[2] = x2;
  slideRect_[3] = y2;
  // The flick zone is the middle half of the rect along the turn axis: the default 412 to 612
  // gives quarters of 50 and a zone from 462 to 562.
  const float quarterWidth = (x2 - x1) / 4.0f;
  const float quarterHeight = (y2 - y1) / 4.0f;
  flickZone_[0] = x1 + quarterWidth;
  flickZone_[1] = y1;
  flickZone_[2] = x2 - quarterWidth;
  flickZone_[3] = y2;
  // Vertical pages turn by where the pointer ends along y.
  if (turnType_ == kTurnVertical) {
    flickZone_[0] = x1;
    flickZone_[1] = y1 + quarterHeight;
    flickZone_[2] = x2;
    flickZone_[3] = y2 - quarterHeight;
  }
}

// Pages lie side by side as the layout puts them: along x, or along y for
// vertical turning; page i is reached by moving the target back by i offsets.
void JCSlideEffect::RebuildTargets() {
  pageTargets_.clear();
  if (!target_) return;
  for (int32_t i = 0; i < pageCount_; ++i) {
    JS_TRANSFORM3 page;
    // Assign copies the rest of the target's transform, so pages differ only in 2D position; with
    // an offset of 1024, page 2 lies at origin.x - 2048.
    page.Assign(*target_);
    if (turnType_ == kTurnVertical) {
      page.SetPosition(JS_VECTOR2{origin_.x, origin_.y - static_cast<float>(i) * turnOffset_.y});
    } else {
      page.SetPosition(JS_VECTOR2{origin_.x - static_cast<float>(i) * turnOffset_.x, origin_.y});
    }
    pageTargets_.push_back(page);
  }
}

void JCSlideEffect::SetTargetPosition(void* effect, const JS_VECTOR2& position) {
  auto* self = static_cast<JCSlideEffect*>(effect);
  // Bot callback; effect is the JCSlideEffect passed as context in StartSlide.
  if (self->target_) self->target_->SetPosition(position);
}

void JCSlideEffect::OnSlideFinished(void* effect) {
  auto* self = static_cast<JCSlideEffect*>(effect);
  // The current page changes only when a slide finishes, so during a slide it still names the page
  // being left.
  self->currentPage_ = self->targetPage_;
  if (self->delegate_) self->delegate_->OnPageChanged(self->currentPage_);
}

bool JCSlideEffect::SlideToPage(int32_t page) { return StartSlide(page, true); }

bool JCSlideEffect::JumpToPage(int32_t page) { return StartSlide(page, false); }

bool JCSlideEffect::StartSlide(int32_t page, bool animated) {
  // Also refused before a target is set, since no page targets exist then.
  if (page < 0 || page >= pageCount_ || !target_ || static_cast<size_t>(page) >= pageTargets_.size()) return false;
  targetPage_ = page;
  const JS_VECTOR2 from = target_->GetPosition2();
  const JS_VECTOR2 to = pageTargets_[static_cast<size_t>(page)].GetPosition2();
  float distance = 0.0f;
  if (turnType_ == kTurnHorizontal) distance = std::fabs(to.x - from.x);
  if (turnType_ == kTurnVertical) distance = std::fabs(to.y - from.y);
  // Example: 1024 pixels at 1500 pixels per second take about 0.68 seconds. A momental turn type
  // leaves the distance at 0, so its slide takes no time.
  const float seconds = animated ? distance / turnSpeed_ : 0.0f;
  // Any slide under way is dropped, and the new one starts from wherever the target is now.
  bots_.DeleteAll();
  auto bot = std::make_unique<JCBot_LerpTick<JS_VECTOR2>>(from, to, seconds, this, &SetTargetPosition);
  bot->SetFinishCallback(this, &OnSlideFinished);
  bots_.Add(std::move(bot));
  return true;
}

void JCSlideEffect::BeginDrag() {
  if (!dragEnabled_ || turnType_ == kTurnMomental) return;
  const float x = GuiSupport::PointerX();
  const float y = GuiSupport::PointerY();
  // Strictly inside: a point on the rect's edge, or any point of an empty rect, starts nothing.
  if (!(x > slideRect_[0] && x < slideRect_[2] && y > slideRect_[1] && y < slideRect_[3])) return;
  dragging_ = true;
  dragPoint_ = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
  dragStartTime_ = Now();
  bots_.DeleteAll();  // a slide stops where it is
  if (delegate_) delegate_->OnDragStarted();
}

void JCSlideEffect::Drag() {
  if (!dragging_ || !target_) return;
  const JS_POINT cursor(static_cast<int32_t>(GuiSupport::PointerX()), static_cast<int32_t>(GuiSupport::PointerY()));
  // Moves by the change since the last move, locked to the turn axis; coordinates are truncated to
  // whole pixels.
  float dx = static_cast<float>(cursor.x - dragPoint_.x);
  float dy = static_cast<float>(cursor.y - dragPoint_.y);
  if (turnType_ == kTurnHorizontal) dy = 0.0f;
  if (turnType_ == kTurnVertical) dx = 0.0f;
  target_->Move(dx, dy);
  dragPoint_ = cursor;
}

int32_t JCSlideEffect::EndDrag() {
  if (!dragging_) return 0;
  dragging_ = false;
  // A slide started during the drag is left to run.
  if (!bots_.Empty() || !target_ || pageTargets_.empty()) return 0;
  // currentPage_ is clamped into the page range to pick the page the drag started from.
  const size_t current = static_cast<size_t>(std::max(0, std::min(currentPage_, pageCount_ - 1)));
  const JS_VECTOR2 here = target_->GetPosition2();
  const JS_VECTOR2 page = pageTargets_[std::min(current, pageTargets_.size() - 1)].GetPosition2();
  const float dx = std::fabs(here.x - page.x);
  const float dy = std::fabs(here.y - page.y);
  const double seconds = Now() - dragStartTime_;
  const float x = GuiSupport::PointerX();
  const float y = GuiSupport::PointerY();
  int32_t turnTo = currentPage_;
  // A turn needs the pages moved at least kTurnDistance from the current page. Within
  // kFlickSeconds the drag's direction decides: pages moved left, with here.x below page.x, go to
  // the next page. Slower drags turn only if released left of the flick zone (next) or right of it
  // (previous).
  if (turnType_ == kTurnHorizontal && dx >= kTurnDistance) {
    if (seconds <= kFlickSeconds) {
      turnTo += here.x < page.x ? 1 : -1;
    } else if (x < flickZone_[0]) {
      turnTo += 1;
    } else if (x > flickZone_[2]) {
      turnTo -= 1;
    }
  } else if (turnType_ == kTurnVertical && dy >= kTurnDistance) {
    if (seconds <= kFlickSeconds) {
      turnTo += here.y < page.y ? 1 : -1;
    } else if (y < flickZone_[1]) {
      turnTo += 1;
    } else if (y > flickZone_[3]) {
      turnTo -= 1;
    }
  }
  // A page out of range, such as one past the last, makes the pages slide back to the current one.
  if (!SlideToPage(turnTo)) SlideToPage(currentPage_);
  const float moved = turnType_ == kTurnVertical ? dy : dx;
  // Example: a 30-pixel drag turns no page but still returns -109, so the items ignore the
  // release.
  return moved >= static_cast<float>(kDragThreshold) ? -109 : 0;
}

int32_t JCSlideEffect::OnMessage(int32_t message, float, float, float, void*) {
  switch (message) {
    case kMsgUpdate: bots_.Update(); return 0;
    case kMsgPointerDown: BeginDrag(); return 0;
    case kMsgPointerUp: return EndDrag();
    case kMsgPointerMove: Drag(); return 0;
    default: return 0;
  }
}

}  // namespace QOR
