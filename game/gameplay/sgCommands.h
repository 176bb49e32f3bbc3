#pragma once

// The player's undoable moves. The gameplay controller makes each one and
// hands it to its JCCommandStack.
#include <cstdint>
#include <vector>

#include "engine/core/JCPropertyMap.h"
#include "engine/core/JICommandBase.h"

namespace QOR {

class gcBoard;
class gcCard;
class gcDeck;
class gcDeckPanel;

// Removes a matched pair; undo lays it back (and gives a card back the joker
// it carried when it was removed).
class sgCommand_RemovePair : public JICommandBase {
 public:
  sgCommand_RemovePair(gcDeck* deck, gcCard* a, gcCard* b);
  bool Execute() override;
  void Undo() override;
  bool IsUndoable() override { return true; }
  gcCard* GetFirst() const { return a_; }
  gcCard* GetSecond() const { return b_; }
  JCPropertyMap& GetProperties() { return properties_; }

 private:
  gcDeck* deck_;
  gcCard* a_;
  gcCard* b_;
  bool jokerA_ = false;
  bool jokerB_ = false;
  JCPropertyMap properties_;
};

// Removes the chain card that follows the current card; undo lays it back.
class sgCommand_RemoveChain : public JICommandBase {
 public:
  sgCommand_RemoveChain(gcDeck* deck, gcCard* card);
  bool Execute() override;
  void Undo() override;
  bool IsUndoable() override { return true; }
  gcCard* GetCard() const { return card_; }
  JCPropertyMap& GetProperties() { return properties_; }

 private:
  gcDeck* deck_;
  gcCard* card_;
  bool joker_ = false;
  JCPropertyMap properties_;
};

// Deals one card from the stock into each slot. With an empty stock it deals
// nothing (the stock's emptiness is announced, which records a throw and may
// open a reserve pass); its undo takes back exactly what the deal did.
class sgCommand_TakeFromAddDeck : public JICommandBase {
 public:
  explicit sgCommand_TakeFromAddDeck(gcDeckPanel* panel);
  bool Execute() override;
  void Undo() override;
  bool IsUndoable() override { return true; }
  const std::vector<gcCard*>& GetMoved() const { return moved_; }

 private:
  gcDeckPanel* panel_;
  std::vector<gcCard*> moved_;
  gcCard* previousCurrent_ = nullptr;  // the current card before the deal
  bool openedPass_ = false;
  bool recordedThrow_ = false;
};

// Makes a card a joker for one of the player's jokers.
class sgCommand_JokerUse : public JICommandBase {
 public:
  explicit sgCommand_JokerUse(gcCard* card);
  bool Execute() override;
  // Gives the joker back only while the card still is one: a reshuffle that
  // already gave it back has undone the use.
  void Undo() override;
  bool IsUndoable() override { return true; }
  gcCard* GetCard() const { return card_; }

 private:
  gcCard* card_;
};

// Deals the values anew for one of the player's reshuffles; undo gives the
// cards their old values back.
class sgCommand_ShuffleUse : public JICommandBase {
 public:
  explicit sgCommand_ShuffleUse(gcBoard* board);
  bool Execute() override;
  void Undo() override;
  bool IsUndoable() override { return true; }
  const std::vector<int>& GetSavedValues() const { return saved_; }

 private:
  gcBoard* board_;
  std::vector<int> saved_;
};

}  // namespace QOR
