#pragma once

#include <cstdint>

namespace QOR {

// Hears the slide effect: a drag began, a slide ended on a page.
class JCSlideEffectDelegate {
 public:
  virtual ~JCSlideEffectDelegate() = default;
  virtual void OnDragStarted() = 0;
  virtual void OnPageChanged(int32_t page) = 0;
};

}  // namespace QOR
