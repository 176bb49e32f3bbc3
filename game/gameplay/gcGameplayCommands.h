#pragma once

// The gameplay controller's commands: the undo stack and what runs on it (the
// removals of matched cards, jokers, the player's undo), and the refund of the
// jokers and reshuffles a tutorial level took when it is left or restarted.
#include <memory>

namespace QOR {

class JCCommandStack;
class JICommandBase;
class JICommandDelegate;
class gcBoard;
class gcCard;
class gcGameplayScore;

class gcGameplayCommands {
 public:
  // The board the commands act on and the scoring that removals score into
  // (neither owned); the delegate hears every run and undo of the stack.
  gcGameplayCommands(gcBoard* board, gcGameplayScore* score, JICommandDelegate* delegate);
  ~gcGameplayCommands();
  gcGameplayCommands(const gcGameplayCommands&) = delete;
  gcGameplayCommands& operator=(const gcGameplayCommands&) = delete;

  void ExecuteCommand(std::unique_ptr<JICommandBase> command);
  void OnPairMatch(gcCard* a, gcCard* b);
  void OnChainMatch(gcCard* card);
  // A selected card takes an armed joker, or is only heard.
  void OnCardSelected(gcCard* card);
  void ArmJoker();
  void UseJokerOnCurrent();
  void DisarmJoker() { SetJokerArmed(false); }
  bool IsJokerArmed() const { return jokerArmed_; }
  // Told whenever the joker is armed or disarmed (the HUD shows it).
  using ArmedFunction = void (*)(void* object, bool armed);
  void SetArmedListener(void* object, ArmedFunction function) {
    armedObject_ = object;
    armedFunction_ = function;
  }
  // "level_undo": one undo spent on the newest command, when there is one to take back.
  void Undo();
  void RefundLevelItems();
  void ForgetCommands();

  JCCommandStack* GetCommandStack() const { return commands_.get(); }

 private:
  gcBoard* board_;
  gcGameplayScore* score_;
  std::unique_ptr<JCCommandStack> commands_;
  void SetJokerArmed(bool armed);

  bool jokerArmed_ = false;
  void* armedObject_ = nullptr;
  ArmedFunction armedFunction_ = nullptr;
};

}  // namespace QOR
