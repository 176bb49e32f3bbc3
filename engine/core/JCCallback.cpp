#include "engine/core/JCCallback.h"

#include <mutex>
#include <new>
#include <ostream>

#include "engine/core/JCStatus.h"

namespace QOR {
namespace {

// Guards LastError and ErrorCallback. Recursive, so an error callback may read
// the text or report again. Never destroyed: errors may be reported while
// static objects are being destroyed at exit.
std::recursive_mutex& ErrorLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

using ErrorGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace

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
JCErrorCallbackSlot ErrorCallback;
JCCallback* ReleaseResourceCallback = nullptr;
JCCallback* OneFrameCallback = nullptr;

std::atomic<float> FrameTime{0.0f};
JCErrorText LastError("Created with Brisqor2");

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
  return callback->function(argument != 0 ? argument : callback->defaultArgument);
}

int32_t JCCallback::Invoke(const JCErrorCallbackSlot& slot, uint32_t argument) {
  ErrorGuard guard(ErrorLock());
  return Invoke(static_cast<JCCallback*>(slot), argument);
}

JCErrorCallbackSlot& JCErrorCallbackSlot::operator=(JCCallback* callback) {
  ErrorGuard guard(ErrorLock());
  callback_ = callback;
  return *this;
}

JCErrorCallbackSlot::operator JCCallback*() const {
  ErrorGuard guard(ErrorLock());
  return callback_;
}

JCErrorText& JCErrorText::operator=(std::string text) {
  ErrorGuard guard(ErrorLock());
  text_.swap(text);
  return *this;
}

std::string JCErrorText::Get() const {
  ErrorGuard guard(ErrorLock());
  return text_;
}

void JCErrorText::clear() {
  ErrorGuard guard(ErrorLock());
  text_.clear();
}

bool JCErrorText::empty() const {
  ErrorGuard guard(ErrorLock());
  return text_.empty();
}

std::size_t JCErrorText::find(std::string_view part) const {
  ErrorGuard guard(ErrorLock());
  return text_.find(part);
}

bool operator==(const JCErrorText& text, std::string_view other) {
  ErrorGuard guard(ErrorLock());
  return text.text_ == other;
}

std::ostream& operator<<(std::ostream& out, const JCErrorText& text) { return out << text.Get(); }

void ReportError(const std::string& text) {
  ErrorGuard guard(ErrorLock());
  LastError = text;
  JCCallback::Invoke(ErrorCallback, 0);
}

}  // namespace QOR
