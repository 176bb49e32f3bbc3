#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace QOR {

// A named callback: the engine calls the game only through these.
struct JCCallback {
  using Function = int32_t (*)(uint32_t);

  uint32_t defaultArgument = 0;  // passed when the caller passes 0
  std::string name;              // optional label
  Function function = nullptr;   // null: nothing to call

  // Allocates a callback; a null name leaves the name empty.
  static JCCallback* Create(Function function, const char* name, uint32_t defaultArgument);

  // Null callback: -108. No function: 0. Otherwise the function's result, called
  // with the argument, or with the default argument when the argument is 0.
  static int32_t Invoke(const JCCallback* callback, uint32_t argument);
};

// The slots through which the engine calls the game; null until filled. The
// fifteenth, ErrorCallback, is in engine/core/JCErrorReport.h.
extern JCCallback* StartCallback;
extern JCCallback* CloseCallback;
extern JCCallback* InitCallback;
extern JCCallback* UpdateCallback;
extern JCCallback* DrawCallback;
extern JCCallback* KeyDownCallback;
extern JCCallback* KeyUpCallback;
extern JCCallback* PointerMoveCallback;
extern JCCallback* ActivateCallback;
extern JCCallback* DeactivateCallback;
extern JCCallback* RunBeginCallback;
extern JCCallback* RunEndCallback;
extern JCCallback* ReleaseResourceCallback;
extern JCCallback* OneFrameCallback;

// Frame time in seconds, written by the game clock each logic tick. Atomic
// because the sound thread reads it beside the main thread.
extern std::atomic<float> FrameTime;

}  // namespace QOR
