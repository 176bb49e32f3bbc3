#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/JC_BASE.h"
#include "engine/core/JS_POINT.h"
#include "engine/core/JS_TRANSFORM3.h"
#include "engine/core/JS_VECTOR2.h"
#include "engine/media/bots/JCBotList.h"

namespace QOR {

class JCSlideEffectDelegate;

// Ways of turning pages ("turn_type").
enum JC_TURN_TYPE : int32_t {
  kTurnHorizontal = 0,  // "SLIDE_HORIZONTAL"
  kTurnVertical = 1,    // "SLIDE_VERTICAL"
  kTurnMomental = 2,    // "MOMENTAL" and any other text
};

// Slides a transform between page positions: dragged by the pointer inside
// its slide rect, flicked, or sent to a page; tells its delegate when a drag
// begins and when a slide has ended on a page.
class JCSlideEffect : public JC_BASE {
 public:
  // Pixels a release must have dragged for the items not to hear it.
  static constexpr int32_t kDragThreshold = 4;
  // Pixels a drag must have moved the pages to turn them.
  static constexpr float kTurnDistance = 100.0f;
  // Seconds within which a drag counts as a flick.
  static constexpr double kFlickSeconds = 0.5;

  JCSlideEffect();
  ~JCSlideEffect() override;

  // 1 update, 47 begin drag, 48 end drag (-109 when it moved), 49 drag.
  int32_t OnMessage(int32_t message, float a, float b, float c, void* d) override;

  // False for a page outside 0 to count - 1; else a slide of distance / speed seconds.
  bool SlideToPage(int32_t page);
  // The same without animation (a slide of no time).
  bool JumpToPage(int32_t page);
  bool NextPage() { return SlideToPage(currentPage_ + 1); }
  bool PrevPage() { return SlideToPage(currentPage_ - 1); }

  void SetDelegate(JCSlideEffectDelegate* delegate) { delegate_ = delegate; }
  // The transform that slides (not owned); its position now is page 0's.
  void SetTarget(JS_TRANSFORM3* target);
  // Page 0's position moved (the pages were placed anew).
  void SetOrigin(float x, float y);
  void SetPageCount(int32_t count);
  void SetTurnType(int32_t type);
  // Pixels per second; a speed of 0 or less is refused (the slide time would be infinite).
  void SetTurnSpeed(float speed);
  void SetTurnOffset(const JS_VECTOR2& offset);
  void SetSlideRect(float x1, float y1, float x2, float y2);
  void SetDragEnabled(bool enabled) { dragEnabled_ = enabled; }

  int32_t GetCurrentPage() const { return currentPage_; }
  int32_t GetTargetPage() const { return targetPage_; }
  int32_t GetPageCount() const { return pageCount_; }
  bool IsDragging() const { return dragging_; }
  bool IsSliding() const { return !bots_.Empty(); }
  bool IsDragEnabled() const { return dragEnabled_; }
  float GetTurnSpeed() const { return turnSpeed_; }
  int32_t GetTurnType() const { return turnType_; }
  const float* GetSlideRect() const { return slideRect_; }
  const JS_VECTOR2& GetTurnOffset() const { return turnOffset_; }
  const std::vector<JS_TRANSFORM3>& GetPageTargets() const { return pageTargets_; }

 private:
  static void SetTargetPosition(void* effect, const JS_VECTOR2& position);
  static void OnSlideFinished(void* effect);
  bool StartSlide(int32_t page, bool animated);
  void RebuildTargets();
  void BeginDrag();
  void Drag();
  int32_t EndDrag();
  static double Now();

  JCBotList bots_;
  bool dragEnabled_ = true;
  int32_t turnType_ = kTurnHorizontal;
  int32_t pageCount_ = 1;
  float turnSpeed_ = 1500.0f;                           // pixels per second
  float slideRect_[4] = {412.0f, 284.0f, 612.0f, 484.0f};  // x1, y1, x2, y2
  JS_VECTOR2 turnOffset_{1024.0f, 768.0f};
  JCSlideEffectDelegate* delegate_ = nullptr;  // not owned
  JS_TRANSFORM3* target_ = nullptr;            // not owned
  JS_VECTOR2 origin_;                          // the target's position on page 0
  bool dragging_ = false;
  int32_t currentPage_ = 0;
  int32_t targetPage_ = 0;
  JS_POINT dragPoint_;
  double dragStartTime_ = 0.0;  // seconds, the clock's time of its last tick
  std::vector<JS_TRANSFORM3> pageTargets_;
  float flickZone_[4] = {};
};

}  // namespace QOR
