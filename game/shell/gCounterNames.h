#pragma once

// The names of the solitaire profile's counters, as the players file, the shop
// items ("player_" items are counters), the HUD and the trophies know them.
// Every reader and writer of a counter spells it through these.
namespace QOR::counter {

inline constexpr const char* kBackId = "player_back_id";
inline constexpr const char* kFacesId = "player_faces_id";
// Coins to spend, and every coin ever earned (spending leaves it alone).
inline constexpr const char* kMoney = "player_money";
inline constexpr const char* kMoneyCounter = "player_money_counter";
inline constexpr const char* kSlotsAmount = "player_slots_amount";
// "_amount": what the player holds; "_counter": how often it was used.
inline constexpr const char* kShuffleAmount = "player_shuffle_amount";
inline constexpr const char* kShuffleCounter = "player_shuffle_counter";
inline constexpr const char* kJokerAmount = "player_joker_amount";
inline constexpr const char* kJokerCounter = "player_joker_counter";
inline constexpr const char* kStrikeCounter = "player_strike_counter";
inline constexpr const char* kStrikeCounterMax = "player_strike_counter_max";
inline constexpr const char* kUndoAmount = "player_undo_amount";
inline constexpr const char* kUndoCounter = "player_undo_counter";
inline constexpr const char* kUndoBought = "player_undo_bought";

// Every counter, each set to 0 for a new profile (the slots then to 2).
inline constexpr const char* kAll[] = {kBackId,        kFacesId,       kMoney,          kMoneyCounter, kSlotsAmount,
                                       kShuffleAmount, kShuffleCounter, kJokerAmount,   kJokerCounter, kStrikeCounter,
                                       kStrikeCounterMax, kUndoAmount, kUndoCounter,   kUndoBought};

}  // namespace QOR::counter
