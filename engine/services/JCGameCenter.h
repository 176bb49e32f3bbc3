#pragma once

#include <cstdint>

namespace QOR {

// What the game service would tell the game (the game controller implements
// it). Nothing in this program calls it.
class JCGameCenter_Delegate {
 public:
  virtual ~JCGameCenter_Delegate() = default;
  virtual void OnSignInChanged(bool signedIn) = 0;
  virtual void OnScoresReported() = 0;
};

// The state of the game service: available until the game signs in, signed in
// after. No network is reached.
class JCGameCenter {
 public:
  // The one state of the game, made on first use (available, not signed in).
  static JCGameCenter& Instance();

  // Signs in; true every time.
  bool SignIn();

  bool IsAvailable() const { return available_ != 0; }
  void SetAvailable(bool available) { available_ = available ? 1 : 0; }
  bool IsSignedIn() const { return signedIn_ != 0; }
  void SetDelegate(JCGameCenter_Delegate* delegate) { delegate_ = delegate; }
  JCGameCenter_Delegate* GetDelegate() const { return delegate_; }

 private:
  uint8_t available_ = 1;
  uint8_t signedIn_ = 0;
  JCGameCenter_Delegate* delegate_ = nullptr;  // not owned
};

}  // namespace QOR
