#pragma once

#include <typeinfo>

namespace QOR {

// A bound callback: an object and a trampoline that calls one member function of
// it. A plain value, copied freely. The template is over the signature, e.g.
// Closure<void()> or Closure<void(const char*, const gPlist*)>.
template <class Signature>
struct Closure;

template <class... Args>
struct Closure<void(Args...)> {
  using Function = void (*)(void* object, Args... args);

  void* object = nullptr;
  Function function = nullptr;  // may be null: calling does nothing

  // Binds a member function of a listening object:
  //   Closure<void()>::Bind<&gcGame::OnWin>(this)
  template <auto Method, class T>
  static Closure Bind(T* target) {
    Closure closure;
    closure.object = target;
    closure.function = [](void* self, Args... args) { (static_cast<T*>(self)->*Method)(args...); };
    return closure;
  }

  void operator()(Args... args) const {
    if (function) function(object, args...);
  }
};

// Raised when a typed send reaches a handler whose closure has another signature.
class BadClosureCast : public std::bad_cast {
 public:
  const char* what() const noexcept override { return "bad cast"; }
};

}  // namespace QOR
