/*
 * Drives a gcGameplay without a screen. Load seeds the random generators and starts a level.
 * ListMoves builds the legal moves from the board and the player's counters. Play sends one move
 * through the same entry points as player input, then Settle runs frames until events, board and
 * card flights are idle. time_ adds up the simulated seconds of every frame that Settle and Wait
 * run. With logging on, Load and each Play append a StepJson line; StepJson compares card values
 * with lastValues_ and takes the drawn bonus types from the gameplay, so each call changes what
 * the next step records.
 */
#include "game/gameplay/gcLevelDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCRandom.h"
#include "game/gameplay/JCCommandStack.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardPile.h"
#include "game/gameplay/gcDeck.h"
#include "game/gameplay/gcDeckPanel.h"
#include "game/gameplay/gcGameplay.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcHUD_LevelProgress_Bonus.h"
#include "game/gameplay/gcScoreMultiplier.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPackList.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

gcGlobals& Globals() { return gcGlobals::Instance(); }

// JSON has no infinities and no NaN: such a number is written as null.
std::string Number(double value) {
  // Precision 9 gives enough significant digits to round-trip any float: 0.1f, widened to double,
  // is written as 0.100000001.
  if (!std::isfinite(value)) return "null";
  std::ostringstream out;
  out.precision(9);
  out << value;
  return out.str();
}

void AppendInts(std::ostringstream& out, const std::vector<int32_t>& values) {
  out << '[';
  for (size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
  out << ']';
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// "value" is the card's current value, while "fixed" is the value its level record assigned.
void AppendCard(std::ostringstream& out, const gcCard& card) {
  out << "{\"id\":" << card.GetId() << ",\"value\":" << card.GetValue()
      << ",\"fixed\":" << card.GetLevelRecord().value << ",\"special\":" << (card.IsSpecial() ? "true" : "false")
      << ",\"bonus\":" << (card.IsBonus() ? "true" : "false") << ",\"joker\":" << (card.IsJoker() ? "true" : "false")
      << ",\"removed\":" << (card.IsRemoved() ? "true" : "false") << ",\"z\":" << card.GetZLayer() << ",\"over\":";
  // The cards lying on this one, as a set: their order carries no meaning.
  std::vector<int32_t> over = card.GetOver();
  std::sort(over.begin(), over.end());
  AppendInts(out, over);
  out << '}';
}

// Entries without a card are skipped, so the array holds only real cards, in the pile's own order.
void AppendPile(std::ostringstream& out, const char* name, const gcCardPile& pile) {
  out << Quote(name) << ":[";
  bool first = true;
  for (const gcCardPile::Entry& entry : pile.GetEntries()) {
    if (!entry.card) continue;
    if (!first) out << ',';
    first = false;
    AppendCard(out, *entry.card);
  }
  out << ']';
}

void AppendPlist(std::ostringstream& out, const gPlist& values) {
  out << '{';
  bool first = true;
  for (const auto& [key, value] : values.Entries()) {
    if (!first) out << ',';
    first = false;
    out << Quote(key) << ':';
    // Strings are quoted and floats or doubles go through Number; any other or missing type is
    // written with GetInt.
    if (const gAny* any = values.Find(key.c_str()); any && any->Is<std::string>())
      out << Quote(values.GetString(key.c_str()));
    else if (any && (any->Is<float>() || any->Is<double>()))
      out << Number(values.GetFloat(key.c_str()));
    else
      out << values.GetInt(key.c_str());
  }
  out << '}';
}

}  // namespace

const char* MoveKindName(gcMove::Kind kind) {
  switch (kind) {
    case gcMove::kPair: return "pair";
    case gcMove::kChain: return "chain";
    case gcMove::kDeal: return "deal";
    case gcMove::kJoker: return "joker";
    case gcMove::kShuffle: return "shuffle";
    case gcMove::kUndo: return "undo";
  }
  // This return is reached only for a value outside the enumerators.
  return "?";
}

// Ids are printed only when set (>= 0). A pair of cards 4 and 9 reads "pair 4 9", while a deal
// reads just "deal".
std::string DescribeMove(const gcMove& move) {
  std::ostringstream out;
  out << MoveKindName(move.kind);
  if (move.first >= 0) out << ' ' << move.first;
  if (move.second >= 0) out << ' ' << move.second;
  return out.str();
}

bool gcLevelDriver::Load(const std::string& levelKey, uint32_t seed, int32_t packIndex, int32_t levelIndex) {
  JCRandom::Instance().SetSeed(seed);
  // Each generator gets its own seed, derived from seed in wrapping unsigned arithmetic. For seed
  // 0 the shuffle gets 1 and the bonus draw gets 7.
  gcDeck::ShuffleRandom().SetSeed(seed * 2654435761u + 1u);
  gameplay_.GetBonusTable().GetRandom().SetSeed(seed * 40503u + 7u);
  if (gPackList* packs = Globals().GetPackList()) {
    if (packIndex >= 0) packs->SetCurrentPackByIndex(packIndex);
    if (levelIndex >= 0) packs->SetCurrentLevelIndex(levelIndex);
  }
  // Records from any previous run are dropped, so step numbers, value comparisons and the clock
  // start fresh.
  log_.clear();
  lastValues_.clear();
  time_ = 0.0f;
  // Discards the bonus types drawn before this load, so step 0 reports only those drawn while this
  // level starts.
  gameplay_.TakeDrawnBonuses();
  if (!gameplay_.StartLevel(levelKey)) return false;
  Settle();
  // Step 0 is logged after settling, so the state it records is the settled board.
  if (logging_) log_.push_back(StepJson(nullptr));
  return true;
}

int32_t gcLevelDriver::Settle(float frameSeconds, int32_t maxFrames) {
  JCEventBus* bus = Globals().GetEventBus();
  gcBoard* board = gameplay_.GetBoard();
  int32_t frames = 0;
  // Events queued before the loop are delivered first, so the idle check already sees their
  // effects.
  if (bus) bus->FlushQueued();
  for (; frames < maxFrames; ++frames) {
    const bool waiting = bus && bus->QueuedCount() > 0;
    // The level is idle when no event is queued, the board is not busy, no card animates, and no
    // card moves or has flights pending. Only then does the loop stop without running a frame, so
    // an already settled level returns 0.
    if (!waiting && !board->IsBusy() && !Globals().IsCardAnimating()) {
      bool moving = false;
      for (const gcCard* card : board->GetDeck().GetCards()) moving = moving || card->IsMoving() || card->GetFlightCount();
      if (!moving) break;
    }
    // The engine's frame time is set before each update, so the gameplay advances by exactly
    // frameSeconds.
    FrameTime = frameSeconds;
    gameplay_.Update();
    time_ += frameSeconds;
    if (bus) bus->FlushQueued();
  }
  return frames;
}

void gcLevelDriver::Wait(float seconds) {
  JCEventBus* bus = Globals().GetEventBus();
  const float end = time_ + seconds;
  // Half a frame of slack, so that a wait of whole frames runs no extra one.
  while (time_ + frameSeconds_ * 0.5f < end) {
    FrameTime = frameSeconds_;
    gameplay_.Update();
    time_ += frameSeconds_;
    if (bus) bus->FlushQueued();
  }
}

gcCard* gcLevelDriver::FindCard(int32_t id) const { return gameplay_.GetBoard()->GetDeck().FindCard(id); }

std::vector<gcCard*> gcLevelDriver::PressableCards() const {
  gcBoard* board = gameplay_.GetBoard();
  std::vector<gcCard*> cards;
  // Only uncovered cards that are still in play can be pressed.
  for (gcCard* card : board->GetTableau())
    if (card->IsFree() && !card->IsRemoved()) cards.push_back(card);
  // Pair mode: the slots' top cards can be taken as well.
  if (gameplay_.GetRules().SlotCardsArePlayable())
    for (int32_t i = 0; i < board->GetDeckPanel().GetSlotCount(); ++i)
      if (gcCard* top = board->GetDeckPanel().GetSlot(i).TopCard(); top && !top->IsRemoved()) cards.push_back(top);
  return cards;
}

bool gcLevelDriver::IsEnded() const { return gameplay_.IsLevelEnded(); }

std::vector<gcMove> gcLevelDriver::ListMoves() const {
  std::vector<gcMove> moves;
  // A paused gameplay offers no moves, the same as an ended level.
  if (IsEnded() || gameplay_.GetPauseCount() > 0) return moves;
  gcBoard* board = gameplay_.GetBoard();
  gcDeck& deck = board->GetDeck();
  const std::vector<gcCard*> cards = PressableCards();
  const gcEditionRules& rules = gameplay_.GetRules();
  // Chain rules match each card against the current card. Otherwise every unordered pair of
  // pressable cards is tested once (i < j), in PressableCards order.
  if (rules.TakesAgainstCurrentCard()) {
    for (gcCard* card : cards)
      if (deck.IsMatch(deck.GetCurrentCard(), card)) moves.push_back(gcMove{gcMove::kChain, card->GetId()});
  } else {
    for (size_t i = 0; i < cards.size(); ++i)
      for (size_t j = i + 1; j < cards.size(); ++j)
        if (deck.IsMatch(cards[i], cards[j]))
          moves.push_back(gcMove{gcMove::kPair, cards[i]->GetId(), cards[j]->GetId()});
  }
  // A deal is always listed while the level runs; Play then reports whether it was actually taken.
  moves.push_back(gcMove{gcMove::kDeal});
  // Jokers, reshuffle and undo depend on the player's counters, which read 0 without a player, so
  // in that case none of them is listed.
  if (GetCounter(counter::kJokerAmount) > 0) {
    if (rules.JokerTurnsCurrentCard()) {
      if (gcCard* current = deck.GetCurrentCard(); current && !current->IsJoker())
        moves.push_back(gcMove{gcMove::kJoker, current->GetId()});
    } else {
      for (gcCard* card : cards)
        if (!card->IsJoker()) moves.push_back(gcMove{gcMove::kJoker, card->GetId()});
    }
  }
  if (GetCounter(counter::kShuffleAmount) > 0) moves.push_back(gcMove{gcMove::kShuffle});
  // Undo also needs at least one command on the stack.
  if (GetCounter(counter::kUndoAmount) > 0 && !gameplay_.GetCommandStack()->GetCommands().empty())
    moves.push_back(gcMove{gcMove::kUndo});
  return moves;
}

bool gcLevelDriver::Play(const gcMove& move) {
  // An ended level waits for the finish panel, which blocks the level's input.
  if (IsEnded()) return false;
  gcBoard* board = gameplay_.GetBoard();
  gcDeck& deck = board->GetDeck();
  // The command count and the "actions" level value are recorded before the move; a change in
  // either afterwards means the move was taken.
  const size_t before = gameplay_.GetCommandStack()->GetCommands().size();
  const int32_t actions = GetInt("actions");
  bool taken = false;
  switch (move.kind) {
    case gcMove::kPair: {
      gcCard* a = FindCard(move.first);
      gcCard* b = FindCard(move.second);
      // A pair naming an unknown card does nothing and is reported as not taken.
      if (!a || !b) break;
      // The selection is cleared first so that an earlier, half-made selection cannot combine with
      // a.
      deck.ClearSelection();
      deck.TryCard(a);
      deck.TryCard(b);
      break;
    }
    case gcMove::kChain:
      deck.TryCard(FindCard(move.first));
      break;
    case gcMove::kDeal:
      gameplay_.OnCommand("level_take_from_add_deck");
      break;
    case gcMove::kJoker:
      gameplay_.OnCommand("level_use_joker");
      // For a joker on a chosen card, the command arms the joker and the card press applies it.
      // Clearing the selection before and after keeps the press from joining or leaving a
      // selection.
      if (!gameplay_.GetRules().JokerTurnsCurrentCard() && gameplay_.IsJokerArmed()) {
        deck.ClearSelection();
        deck.TryCard(FindCard(move.first));
        deck.ClearSelection();
      }
      break;
    case gcMove::kShuffle:
      gameplay_.OnCommand("level_use_shuffle");
      break;
    case gcMove::kUndo:
      gameplay_.OnCommand("level_undo");
      break;
  }
  // This is measured before settling, so a change that happens only while the frames run does not
  // count.
  taken = gameplay_.GetCommandStack()->GetCommands().size() != before || GetInt("actions") != actions;
  Settle();
  if (logging_) log_.push_back(StepJson(&move));
  return taken;
}

int32_t gcLevelDriver::GetInt(const char* key) const { return gameplay_.GetLevelValues().GetInt(key); }

// Answers 0 when there is no current player.
int32_t gcLevelDriver::GetCounter(const char* key) const {
  const gPlayer_Solitaire* player = Globals().GetPlayer();
  return player ? player->GetCounter(key) : 0;
}

// Writes one "id":value entry per card, sorted by id; ids are written as strings because JSON keys
// must be strings. Example: cards 7→12 and 3→40 give {"3":40,"7":12}.
std::string gcLevelDriver::ValuesById() const {
  std::vector<std::pair<int32_t, int32_t>> values;
  for (const gcCard* card : gameplay_.GetBoard()->GetDeck().GetCards()) values.emplace_back(card->GetId(), card->GetValue());
  std::sort(values.begin(), values.end());
  std::ostringstream out;
  out << '{';
  for (size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << '"' << values[i].first << "\":" << values[i].second;
  out << '}';
  return out.str();
}

std::string gcLevelDriver::StateJson() const {
  gcBoard* board = gameplay_.GetBoard();
  gcDeckPanel& panel = board->GetDeckPanel();
  std::ostringstream out;
  out << "{\"piles\":{\"tableau\":[";
  // The tableau bottom to top: by z layer, then id, whatever is in flight.
  std::vector<gcCard*> tableau = board->GetReadCards();
  // Example: a card at z 1 with id 9 comes before one at z 2 with id 4, and at equal z the lower
  // id comes first.
  std::stable_sort(tableau.begin(), tableau.end(), [](const gcCard* a, const gcCard* b) {
    return a->GetZLayer() != b->GetZLayer() ? a->GetZLayer() < b->GetZLayer() : a->GetId() < b->GetId();
  });
  for (size_t i = 0; i < tableau.size(); ++i) {
    if (i) out << ',';
    AppendCard(out, *tableau[i]);
  }
  out << "],";
  AppendPile(out, "stock", panel.GetStock());
  out << ',';
  AppendPile(out, "abyss", panel.GetAbyss());
  out << ",\"slots\":[";
  for (int32_t i = 0; i < panel.GetSlotCount(); ++i) {
    if (i) out << ',';
    // AppendPile writes a named key, so each slot gets its own stream and is wrapped as an object
    // of the form {"cards":[...]}.
    std::ostringstream pile;
    AppendPile(pile, "cards", panel.GetSlot(i));
    out << '{' << pile.str() << '}';
  }
  out << "]},\"level\":";
  AppendPlist(out, gameplay_.GetLevelValues());
  // There is no null check here: the gameplay must have a multiplier whenever the state is
  // written.
  const gcScoreMultiplier* multiplier = gameplay_.GetMultiplier();
  out << ",\"multiplier\":{\"value\":" << multiplier->GetValue() << ",\"percent\":" << Number(multiplier->GetPercent())
      << ",\"reserve\":" << Number(multiplier->GetReserve()) << '}';
  out << ",\"player\":";
  if (const gPlayer_Solitaire* player = Globals().GetPlayer())
    AppendPlist(out, player->GetPlist());
  else
    out << "{}";
  out << ",\"gauge\":{\"reserve_pile\":" << panel.GetCurrentReservePile()
      << ",\"removed_specials\":" << board->GetRemovedSpecialCount() << ",\"specials\":" << board->GetSpecialCount()
      << ",\"throws\":";
  AppendInts(out, board->GetThrows());
  // The bonus gauge of the HUD, when the edition's HUD has one.
  if (const gcHUDManager* hud = gameplay_.GetHUDManager())
    for (size_t i = 0; const JCWindow* window = hud->GetWindow(i); ++i)
      if (const auto* bonus = dynamic_cast<const gcHUD_LevelProgress_Bonus*>(window)) {
        out << ",\"bonus_run\":" << bonus->GetRun() << ",\"bonus_total\":" << bonus->GetTotal();
        break;
      }
  out << "},\"commands\":[";
  const auto& commands = gameplay_.GetCommandStack()->GetCommands();
  for (size_t i = 0; i < commands.size(); ++i) out << (i ? "," : "") << Quote(commands[i]->GetName());
  out << "],\"end\":";
  // "end" is null while the level runs, and otherwise an object holding the end result.
  if (gameplay_.IsLevelEnded())
    out << "{\"frame_result\":" << gameplay_.GetEndResult() << '}';
  else
    out << "null";
  out << '}';
  return out.str();
}

std::string gcLevelDriver::StepJson(const gcMove* move) {
  std::ostringstream out;
  // The step number is the log size before this line is added: the load is 0, and the first move
  // is 1 when logging was on from the load.
  out << "{\"step\":" << log_.size() << ",\"move\":";
  if (move) {
    out << "{\"kind\":\"" << MoveKindName(move->kind) << "\",\"first\":" << move->first << ",\"second\":" << move->second
        << '}';
  } else {
    out << "\"load\"";
  }
  // The random results this step used.
  out << ",\"random\":{";
  std::vector<int32_t> values;
  for (const gcCard* card : gameplay_.GetBoard()->GetDeck().GetCards()) values.push_back(card->GetValue());
  bool comma = false;
  // Values are written at the load, after a reshuffle, and whenever they differ from those of the
  // previous StepJson call. The comparison follows deck order, so a change of order alone also
  // counts.
  if (!move || move->kind == gcMove::kShuffle || values != lastValues_) {
    out << "\"values_by_id\":" << ValuesById();
    comma = true;
  }
  // lastValues_ is updated on every call, so each call compares with the last one even when
  // nothing was written.
  lastValues_ = values;
  // Only the load step lists the bonus cards, by id in deck order.
  if (!move) {
    std::vector<int32_t> bonus;
    for (const gcCard* card : gameplay_.GetBoard()->GetDeck().GetCards())
      if (card->IsBonus()) bonus.push_back(card->GetId());
    out << (comma ? "," : "") << "\"bonus_cards\":";
    std::ostringstream ids;
    AppendInts(ids, bonus);
    out << ids.str();
    comma = true;
  }
  out << (comma ? "," : "") << "\"bonus_types\":[";
  // Takes the bonus types drawn since the previous take, so each step reports its own draws
  // exactly once.
  const std::vector<std::string> drawn = gameplay_.TakeDrawnBonuses();
  for (size_t i = 0; i < drawn.size(); ++i) out << (i ? "," : "") << Quote(drawn[i]);
  out << "]},\"state\":" << StateJson() << '}';
  return out.str();
}

}  // namespace QOR
