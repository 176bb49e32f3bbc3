#pragma once

#include <cstdint>

#include "engine/gui/JC_GUI_OBJECT.h"

namespace QOR {

// What every check box answers, whatever it looks like.
class JC_GUI_CHECKBOX_INTERFACE : public JC_GUI_OBJECT {
 public:
  explicit JC_GUI_CHECKBOX_INTERFACE(int32_t id) : JC_GUI_OBJECT(id) {}

  virtual bool IsChecked() const = 0;
  // immediate: no animation (a box without one ignores it).
  virtual void SetChecked(bool checked, bool immediate) = 0;
};

}  // namespace QOR
