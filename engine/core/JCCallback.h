#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace QOR {

class JCErrorCallbackSlot;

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
  // The same for the error slot, under the error lock (see JCErrorCallbackSlot).
  static int32_t Invoke(const JCErrorCallbackSlot& slot, uint32_t argument);
};

// The slot of QOR::ErrorCallback. Errors are reported from the loader thread as
// well as the main thread, so the slot is read, replaced and invoked under one
// lock, the error lock, which also guards QOR::LastError. Replacing the callback
// waits for a report in progress: once the assignment has returned, the old
// callback runs nowhere and may be deleted.
class JCErrorCallbackSlot {
 public:
  JCErrorCallbackSlot() = default;
  JCErrorCallbackSlot(const JCErrorCallbackSlot&) = delete;
  JCErrorCallbackSlot& operator=(const JCErrorCallbackSlot&) = delete;

  JCErrorCallbackSlot& operator=(JCCallback* callback);
  // The callback now in the slot (only a look: it may be replaced at once).
  operator JCCallback*() const;

 private:
  JCCallback* callback_ = nullptr;
};

// The engine's last-error text. Read and written like a string, each operation
// under the error lock; reads answer copies, never a reference into a text that
// another thread may be rewriting.
class JCErrorText {
 public:
  explicit JCErrorText(std::string initial) : text_(std::move(initial)) {}
  JCErrorText(const JCErrorText&) = delete;
  JCErrorText& operator=(const JCErrorText&) = delete;

  JCErrorText& operator=(std::string text);
  std::string Get() const;
  operator std::string() const { return Get(); }

  void clear();
  bool empty() const;
  std::size_t find(std::string_view part) const;

  friend bool operator==(const JCErrorText& text, std::string_view other);
  friend std::ostream& operator<<(std::ostream& out, const JCErrorText& text);

 private:
  std::string text_;
};

// The fifteen slots through which the engine calls the game; null until filled.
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
extern JCErrorCallbackSlot ErrorCallback;
extern JCCallback* ReleaseResourceCallback;
extern JCCallback* OneFrameCallback;

// Frame time in seconds, written by the game clock each logic tick. Atomic
// because the sound thread reads it beside the main thread.
extern std::atomic<float> FrameTime;

// The engine's one last-error text; file and resource code overwrite it when they fail.
extern JCErrorText LastError;

// Sets LastError, then invokes ErrorCallback with 0, both under the error lock,
// so the callback reads the text of its own report even when two threads report
// at once. The callback may read LastError and report again; it must not wait
// for another thread that reports an error.
void ReportError(const std::string& text);

}  // namespace QOR
