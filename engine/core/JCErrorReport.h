#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace QOR {

struct JCCallback;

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
  // JCCallback::Invoke on the callback in the slot, under the error lock.
  int32_t Invoke(uint32_t argument) const;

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

// Told of every error report; null until the game fills it.
extern JCErrorCallbackSlot ErrorCallback;

// The engine's one last-error text; file and resource code overwrite it when they fail.
extern JCErrorText LastError;

// Sets LastError, then invokes ErrorCallback with 0, both under the error lock,
// so the callback reads the text of its own report even when two threads report
// at once. The callback may read LastError and report again; it must not wait
// for another thread that reports an error.
void ReportError(const std::string& text);

}  // namespace QOR
