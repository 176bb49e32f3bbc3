/*
 * Routes gameplay actions onto a command stack that this object owns. Removals go through the
 * scoring, so the points they earn are tied to the command that is running. The player's undo
 * spends one undo counter, but only when the stack really takes a command back. A joker is armed
 * first and then spent on the next selected card, and an optional plain-function listener hears
 * each change of the armed state. RefundLevelItems walks the stack's commands to give back jokers
 * and reshuffles before the tutorial is passed, then clears the stack and the score history's
 * links to it.
 */
#include "game/gameplay/gcGameplayCommands.h"

#include <map>

#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcGameplayScore.h"
#include "game/gameplay/gcGameplaySupport.h"
#include "game/gameplay/sgCommands.h"

namespace QOR {

using namespace gameplay_support;

gcGameplayCommands::gcGameplayCommands(gcBoard* board, gcGameplayScore* score, JICommandDelegate* delegate)
    : board_(board), score_(score), commands_(std::make_unique<JCCommandStack>()) {
  // The delegate is set at once, so it hears the first command executed on the stack.
  commands_->SetDelegate(delegate);
}

gcGameplayCommands::~gcGameplayCommands() = default;

void gcGameplayCommands::ExecuteCommand(std::unique_ptr<JICommandBase> command) {
  // release() hands the raw pointer to the stack, so this object no longer owns the command after
  // the call.
  commands_->Execute(command.release());
}

void gcGameplayCommands::Undo() {
  gPlayer_Solitaire* player = Player();
  // The counter and busy checks run before Undo(), so a refused undo never touches the stack; the
  // counters move only when the stack reports that it undid something.
  if (player && player->GetCounter(counter::kUndoAmount) > 0 && !board_->IsBusy() && commands_->Undo()) {
    player->SubtractCounter(counter::kUndoAmount, 1);
    player->AddCounter(counter::kUndoCounter, 1);
  }
}

void gcGameplayCommands::ForgetCommands() {
  // Both are cleared together so that no score entry keeps a pointer to a command the stack has
  // dropped.
  commands_->Clear();
  score_->ForgetCommands();
}

void gcGameplayCommands::OnCardSelected(gcCard* card) {
  if (jokerArmed_) {
    // If the stack refuses the command, the joker stays armed and the next selected card tries
    // again.
    if (commands_->Execute(new sgCommand_JokerUse(card))) SetJokerArmed(false);
  } else {
    Sound("card_select");
  }
}

void gcGameplayCommands::ArmJoker() {
  gPlayer_Solitaire* player = Player();
  if (!player || player->GetCounter(counter::kJokerAmount) == 0) return;
  board_->GetDeck().ClearSelection();
  Sound("joker_click");
  SetJokerArmed(true);
}

void gcGameplayCommands::SetJokerArmed(bool armed) {
  jokerArmed_ = armed;
  if (armedFunction_) armedFunction_(armedObject_, armed);
}

void gcGameplayCommands::UseJokerOnCurrent() {
  gPlayer_Solitaire* player = Player();
  if (!player || player->GetCounter(counter::kJokerAmount) == 0) return;
  board_->GetDeck().ClearSelection();
  Sound("joker_click");
  // Unlike an armed joker, this runs at once; it does nothing when the deck has no current card.
  if (gcCard* current = board_->GetDeck().GetCurrentCard()) ExecuteCommand(std::make_unique<sgCommand_JokerUse>(current));
}

void gcGameplayCommands::OnPairMatch(gcCard* a, gcCard* b) {
  score_->RunRemoval(*commands_, std::make_unique<sgCommand_RemovePair>(&board_->GetDeck(), a, b));
}

void gcGameplayCommands::OnChainMatch(gcCard* card) {
  score_->RunRemoval(*commands_, std::make_unique<sgCommand_RemoveChain>(&board_->GetDeck(), card));
}

void gcGameplayCommands::RefundLevelItems() {
  gPlayer_Solitaire* player = Player();
  if (player && !player->HasPassedTutorial()) {
    // Every joker the level took comes back, on its card or spent on a pair,
    // except one that a reshuffle already gave back: it is not given twice.
    std::map<const gcCard*, int32_t> givenBack = board_->CountJokersGivenBack();
    for (JICommandBase* command : commands_->GetCommands()) {
      if (command->GetName() == "joker_use") {
        const auto* joker = static_cast<const sgCommand_JokerUse*>(command);
        // operator[] inserts a zero for cards the board did not count, so those are refunded. Each
        // counted card skips that many joker uses. For example, a card counted once that had two
        // joker_use commands skips the first and refunds the second.
        if (int32_t& given = givenBack[joker->GetCard()]; given > 0) {
          --given;
          continue;
        }
        player->AddCounter(counter::kJokerAmount, 1);
      } else if (command->GetName() == "shuffle_use") {
        player->AddCounter(counter::kShuffleAmount, 1);
      }
    }
    // Whatever was refunded, the player leaves a tutorial level with at least one undo.
    if (player->GetCounter(counter::kUndoAmount) == 0) player->SetCounter(counter::kUndoAmount, 1);
  }
  // Refunds run at restart, at leaving and at unload: what was refunded once
  // must not be found again, so the stack goes with it.
  ForgetCommands();
}

}  // namespace QOR
