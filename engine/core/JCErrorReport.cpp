/*
 * Implements the error-callback slot, the last-error text and ReportError, with every operation
 * taking one shared recursive lock so text and callback stay consistent across threads.
 */
#include "engine/core/JCErrorReport.h"

#include <mutex>
#include <ostream>

#include "engine/core/JCCallback.h"

namespace QOR {
namespace {

// Guards LastError and ErrorCallback. Recursive, so an error callback may read
// the text or report again. Never destroyed: errors may be reported while
// static objects are being destroyed at exit.
std::recursive_mutex& ErrorLock() {
  // The function-local static is initialised once, even when two threads report their first error
  // at the same moment.
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

using ErrorGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace

JCErrorCallbackSlot ErrorCallback;
// LastError starts with this text, so empty() is false before any error has been reported.
JCErrorText LastError("Created with Brisqor2");

JCErrorCallbackSlot& JCErrorCallbackSlot::operator=(JCCallback* callback) {
  ErrorGuard guard(ErrorLock());
  callback_ = callback;
  return *this;
}

JCErrorCallbackSlot::operator JCCallback*() const {
  ErrorGuard guard(ErrorLock());
  return callback_;
}

int32_t JCErrorCallbackSlot::Invoke(uint32_t argument) const {
  ErrorGuard guard(ErrorLock());
  return JCCallback::Invoke(callback_, argument);
}

JCErrorText& JCErrorText::operator=(std::string text) {
  ErrorGuard guard(ErrorLock());
  // The caller's argument is copied before the lock is taken; under the lock only a cheap swap
  // runs.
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

// Compares text_ in place under the lock, avoiding the copy that Get would make.
bool operator==(const JCErrorText& text, std::string_view other) {
  ErrorGuard guard(ErrorLock());
  return text.text_ == other;
}

std::ostream& operator<<(std::ostream& out, const JCErrorText& text) { return out << text.Get(); }

void ReportError(const std::string& text) {
  ErrorGuard guard(ErrorLock());
  LastError = text;
  ErrorCallback.Invoke(0);
}

}  // namespace QOR
