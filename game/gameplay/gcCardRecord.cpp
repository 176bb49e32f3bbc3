/*
 * Copies one card record over another, keeping the target's value when this record's value is -1.
 */
#include "game/gameplay/gcCardRecord.h"

namespace QOR {

void gcCardRecord::CopyInto(gcCardRecord& target) const {
  if (&target == this) return;
  const int32_t keptValue = target.value;
  target = *this;
  if (value == -1) target.value = keptValue;
}

}  // namespace QOR
