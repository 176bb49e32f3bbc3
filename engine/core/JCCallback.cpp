/*
 * Defines the callback slots and the shared frame time, and creates and calls callbacks. Create
 * allocates with nothrow, so it returns null instead of throwing when memory runs out. Invoke
 * gives kStatusNoCallback for a null slot and kStatusNothing for a slot without a function.
 */
#include "engine/core/JCCallback.h"

#include <new>

#include "engine/core/JCStatus.h"

namespace QOR {

JCCallback* StartCallback = nullptr;
JCCallback* CloseCallback = nullptr;
JCCallback* InitCallback = nullptr;
JCCallback* UpdateCallback = nullptr;
JCCallback* DrawCallback = nullptr;
JCCallback* KeyDownCallback = nullptr;
JCCallback* KeyUpCallback = nullptr;
JCCallback* PointerMoveCallback = nullptr;
JCCallback* ActivateCallback = nullptr;
JCCallback* DeactivateCallback = nullptr;
JCCallback* RunBeginCallback = nullptr;
JCCallback* RunEndCallback = nullptr;
JCCallback* ReleaseResourceCallback = nullptr;
JCCallback* OneFrameCallback = nullptr;

std::atomic<float> FrameTime{0.0f};

JCCallback* JCCallback::Create(Function function, const char* name, uint32_t defaultArgument) {
  auto* callback = new (std::nothrow) JCCallback;
  if (!callback) return nullptr;
  callback->function = function;
  callback->defaultArgument = defaultArgument;
  if (name) callback->name = name;
  return callback;
}

int32_t JCCallback::Invoke(const JCCallback* callback, uint32_t argument) {
  if (!callback) return kStatusNoCallback;
  if (!callback->function) return kStatusNothing;
  // A caller's 0 is replaced by defaultArgument, so 0 reaches the function only when the default
  // is also 0.
  return callback->function(argument != 0 ? argument : callback->defaultArgument);
}

}  // namespace QOR
