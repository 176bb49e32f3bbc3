#pragma once

namespace QOR {

// What a real advertising network would report to the game (the game controller
// implements it). No wrapper of this program calls it.
class JIAdDelegate {
 public:
  virtual ~JIAdDelegate() = default;
  virtual void OnReward(int amount, int network) = 0;
  virtual void Notify2(int argument) = 0;
  virtual void Notify3(int argument) = 0;
  virtual void Notify4(int network) = 0;
  virtual void OnAdLoaded(int network, int kind, int argument) = 0;
  virtual void Notify6(int, int, int) {}
  virtual void OnOfferAvailable(int network, int argument) = 0;
  virtual void Notify8(int, int) {}
};

}  // namespace QOR
