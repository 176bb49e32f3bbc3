// A few minutes of play on the real game, driven by X input as a player drives
// it, and the game's resident memory and its peak (VmRSS and VmHWM of
// /proc/<pid>/status) after each step, then the session's peak just before the
// game is asked to end.
//
//   session_memory [--game GAME_BINARY] [ROUNDS] [GoogleTest flags]
//
// GAME_BINARY defaults to the game of this build; ROUNDS (default 3) is how
// often the route below is played in the one session. The game runs through
// the tests' own driver (tests/GameProcess.h): a copy of the shipped tree, a
// new save folder and run-time folder (a new player), an X server of its own.
// With QOR_SCREENSHOT_DIR=<folder> set, a screenshot is kept at each step.
//
// The route: the first round leads a new player from the title into the first
// pack's first level, skips the tutorial and wins the level, goes on to the
// next level from the finish panel and makes a pair there, then leaves through
// the pause panel for the levels, the packs and the title. Later rounds enter
// the first level again, make a pair, restart it from the pause panel, make a
// pair again and leave the same way. Every round then buys in the shop, looks
// at the trophies, changes the volumes in the options and opens the players.
//
// Every control, card, the stock and the slots stand where the shipped data
// puts them (game/testing/gcGameControls.h). Each step waits for what the
// screen shows (a screen standing still, a new screen, the title back) or for
// what the game saved, read with an XML reader. The first level played by a
// new player deals the same cards in every run (its generators start from
// fixed states), so its winning play is known; a bonus card may also clear the
// special cards early, and the play stops there. Elsewhere a pair is found by
// trying the free cards against the slots and each other; a removal shows in
// the money the players file keeps. A step that does not happen (a card not
// taken off, no finish panel, the next level not reached, the title not back,
// nothing bought) fails the program with a message and status 1.
//
// The game gets the caller's software GL settings (LP_NUM_THREADS, the shader
// cache), not the ones the tests pin, so that its memory is a player's.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
// The game played: this build's, or the one named on the command line.
std::string gameBinary = QOR_BUILT_GAME;
int rounds = 3;
}  // namespace

#define QOR_GAME_BINARY gameBinary
#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char* const kFirstLevel = "Pack01/level01.xml";
const char* const kSecondLevel = "Pack01/level02.xml";
// The finish panel's rectangle, and the head-up display's level name.
constexpr int kPanel[] = {272, 134, 752, 634};
constexpr int kLevelName[] = {0, 0, 120, 36};

class Session : public GameSession {
 public:
  // Starts the game as a player does: the splash goes at the first key, then
  // loading ends (the window gets its title) and the title stands still.
  void Begin() {
    std::map<std::string, std::string> caller;
    for (const char* name : {"LP_NUM_THREADS", "MESA_SHADER_CACHE_DISABLE"}) {
      const char* value = std::getenv(name);
      caller[name] = value ? value : "";
    }
    ASSERT_TRUE(Open("qor_session_", caller));
    ASSERT_TRUE(Launch());
    start_ = Clock::now();
    ASSERT_TRUE(WaitForWindow()) << "the game's window was never mapped\n" << Errors();
    ASSERT_TRUE(Xdotool({"mousemove", "--window", WindowId(), "512", "384", "key", "Escape"}));
    ASSERT_TRUE(WaitForLoaded()) << "the game never finished loading\n" << Errors();
    ASSERT_TRUE(Settle()) << "the title never stood still";
    title_ = Grab();
    Note("title");
  }

  // Once the screen stands still: the resident memory and its peak.
  void Note(const std::string& what) {
    ASSERT_FALSE(Ended()) << "the game ended during: " << what << "\n" << Errors();
    ASSERT_TRUE(Settle()) << "the screen never stood still at: " << what;
    std::printf("%3d  %6.1f s  rss %6.1f MB  peak %6.1f MB  %s\n", ++step_, Seconds(), Game().ResidentMemoryMB(),
                Game().PeakMemoryMB(), what.c_str());
    std::fflush(stdout);
    std::string name = what;
    std::replace(name.begin(), name.end(), ' ', '_');
    char number[8];
    std::snprintf(number, sizeof number, "%03d_", step_);
    Shot(number + name);
  }

  void Round(int round) {
    const GameControls& c = Controls();
    ASSERT_NO_FATAL_FAILURE(IntoFirstLevel());
    if (round == 1) {
      ASSERT_NO_FATAL_FAILURE(Click(c.TutorialWidget("tutorial_pair", "open.pack.0.level.0", 3)));
      ASSERT_NO_FATAL_FAILURE(Click(c.Widget("window_tutorial_skip", 3)));
      ASSERT_TRUE(WaitFor([&] { return CurrentPlayer().attribute("passed_tutorial").as_bool(); }, kDeadline))
          << "the tutorial was not skipped\n" << Players();
      ASSERT_NO_FATAL_FAILURE(Note("round 1 first level"));
      const FramePixels level = Grab();
      ASSERT_NO_FATAL_FAILURE(WinFirstLevel());
      ASSERT_TRUE(FirstLevelWon()) << "the first level was not won\n" << Players();
      // The score banner, then the finish panel comes down and stays.
      FramePixels panel;
      ASSERT_TRUE(WaitFor([&] { return Grab().Differs(level, kPanel[0], kPanel[1], kPanel[2], kPanel[3]) > 0.5; },
                          kDeadline) &&
                  Settle(kDeadline, kPanel[0], kPanel[1], kPanel[2], kPanel[3], &panel))
          << "no finish panel after the first level was won";
      ASSERT_NO_FATAL_FAILURE(Note("round 1 level won"));
      ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Widget("gameplay_finish", 1)));
      const FramePixels next = Grab();
      ASSERT_GT(next.Differs(panel, kPanel[0], kPanel[1], kPanel[2], kPanel[3]), 0.3) << "the finish panel stayed";
      ASSERT_GT(next.Differs(level, kLevelName[0], kLevelName[1], kLevelName[2], kLevelName[3]), 0.005)
          << "the next level was not reached";
      ASSERT_NO_FATAL_FAILURE(LoadLevel(kSecondLevel));
      ASSERT_NO_FATAL_FAILURE(AnyPair("the second level"));
      ASSERT_NO_FATAL_FAILURE(Note("round 1 second level"));
    } else {
      ASSERT_NO_FATAL_FAILURE(Note("round " + std::to_string(round) + " first level"));
      ASSERT_NO_FATAL_FAILURE(AnyPair("the first level"));
      ASSERT_NO_FATAL_FAILURE(Click(c.Widget("hud_top", 6)));
      ASSERT_NO_FATAL_FAILURE(Click(c.Widget("gameplay_pause", 2)));
      // The cards are laid again.
      ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Widget("gameplay_restart_confirm", 3), 0.1));
      ASSERT_NO_FATAL_FAILURE(LoadLevel(kFirstLevel));
      ASSERT_NO_FATAL_FAILURE(AnyPair("the restarted first level"));
      ASSERT_NO_FATAL_FAILURE(Note("round " + std::to_string(round) + " first level restarted"));
    }
    ASSERT_NO_FATAL_FAILURE(LeaveLevel());
    ASSERT_NO_FATAL_FAILURE(Screens());
  }

  // Asks the game to end as a quit signal does and prints the session's figures.
  int End() {
    const double rss = Game().ResidentMemoryMB();
    const double peak = Game().PeakMemoryMB();
    const double seconds = Seconds();
    const long long money = Money();
    Game().Signal(SIGTERM);
    const std::optional<int> status = Game().Wait(60s);
    const int code = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    std::printf("session: %.0f s, %d rounds; money saved %lld; exit status %d\n", seconds, rounds, money, code);
    std::printf("peak resident memory: %.1f MB (resident at the end %.1f MB)\n", peak, rss);
    const std::string errors = Errors();
    if (!errors.empty()) std::fprintf(stderr, "the game's standard error:\n%s", errors.c_str());
    return code;
  }

 private:
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  // --- What the game saved ---------------------------------------------------
  pugi::xml_node CurrentPlayer() {
    ReadPlayers(players_);
    return FindPlayer(players_, players_.document_element().attribute("current").value());
  }
  long long Money() { return PlayerCounter(CurrentPlayer(), "player_money").value_or(0); }
  // The first level of the first pack is won when its score is saved.
  bool FirstLevelWon() {
    for (const pugi::xml_node difficulty : CurrentPlayer().child("packs").children()) {
      const pugi::xml_node first = difficulty.find_child_by_attribute("pack", "name", "Pack01").child("level");
      if (first.attribute("is_open").as_bool() && first.child("progress").attribute("val").as_int() > 0) return true;
    }
    return false;
  }
  // The price of the shop's reshuffle.
  long long ShufflePrice() const {
    pugi::xml_document shop;
    shop.load_file((Root() / "Resources/data/share/main/other/shop_items.xml").c_str());
    return shop.find_node([](const pugi::xml_node& n) {
                 return std::string(n.attribute("name").value()) == "player_shuffle_amount";
               })
        .attribute("price")
        .as_llong(-1);
  }

  // --- Playing a level -------------------------------------------------------
  struct Card {
    ControlPlace at;
    std::vector<int> over;  // the cards that lie over it
  };

  void LoadLevel(const std::string& level) {
    still_ = false;
    cards_.clear();
    removed_.clear();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((Root() / "Resources" / level).c_str())) << level;
    for (const pugi::xml_node card : document.document_element().children("card")) {
      const int id = card.attribute("id").as_int();
      Card& entry = cards_[id];
      entry.at = Controls().Card(level, id);
      for (const pugi::xml_node over : card.children("over")) entry.over.push_back(over.text().as_int());
    }
    ASSERT_FALSE(cards_.empty()) << "no cards in " << level;
  }
  // The board's cards with nothing left over them, by id.
  std::vector<int> FreeCards() const {
    std::vector<int> free;
    for (const auto& [id, card] : cards_) {
      if (removed_.count(id)) continue;
      if (std::all_of(card.over.begin(), card.over.end(), [&](int o) { return removed_.count(o) > 0; }))
        free.push_back(id);
    }
    return free;
  }
  void Deal() {
    Tap(Controls().Stock().x, Controls().Stock().y);
    still_ = false;
  }
  // Clicks the card and then the place in one go, as a quick player does (a
  // card chosen starts no effect), once the board stands still; true when a
  // pair was taken off: the money grew once the board stands still again.
  bool TryPair(int id, const ControlPlace& place) {
    if (!still_ && !Settle()) ADD_FAILURE() << "the board never stood still before a pair was tried";
    const long long before = Money();
    std::vector<std::string> words = QuickClickWords(cards_[id].at);
    const std::vector<std::string> second = QuickClickWords(place);
    words.insert(words.end(), second.begin(), second.end());
    if (!Xdotool(words)) ADD_FAILURE() << "xdotool did not click card " << id << " and " << place.what;
    still_ = Settle();
    if (!still_) ADD_FAILURE() << "the board never stood still after a pair was tried";
    if (Money() <= before) return false;
    removed_.insert(id);
    return true;
  }
  // A pair the rules take; the play stops once the level is won.
  void Pair(int id, const ControlPlace& place, const std::string& what, int other = -1) {
    if (FirstLevelWon()) return;
    ASSERT_TRUE(TryPair(id, place)) << "card " << id << " was not taken off with " << place.what << " (" << what
                                    << ")";
    if (other >= 0) removed_.insert(other);
  }
  // Finds a pair by trying each free card against the slots, then against the
  // other free cards; deals when none is found, up to three times.
  void AnyPair(const std::string& where) {
    const GameControls& c = Controls();
    for (int deal = 0; deal < 3; ++deal) {
      Deal();
      for (const int card : FreeCards())
        if (TryPair(card, c.Slot(0)) || TryPair(card, c.Slot(1))) return;
      const std::vector<int> free = FreeCards();
      for (const int card : free) {
        for (const int other : free) {
          if (other <= card) continue;
          if (TryPair(card, cards_[other].at)) {
            removed_.insert(other);
            return;
          }
        }
      }
    }
    FAIL() << "no pair could be taken off in " << where;
  }
  // The first level's winning play, as a new player is dealt it: the slots'
  // cards, one deal after another, are 5 2, Q K, 7 7, K 6, 8 2, 7 3, 9 5, 3 5,
  // J 3, 8 3, Q A, 4 4, 10 7, 8 9, A Q, 9 Q, K J; the upper row holds 2 7 9 J 6
  // 8 (cards 5 to 10), the lower row A A J K 4 (cards 0 to 4).
  void WinFirstLevel() {
    // Deals before the pair, the card, what it goes with: a slot (0, 1) or
    // the card (2 + its id), which is then taken off too.
    struct Move {
      int deals;
      int card;
      int with;
      const char* what;
    };
    constexpr int kOnCard = 2;
    static constexpr Move kPlay[] = {
        {1, 5, 1, "the twos"},  {2, 6, 0, "the sevens"},          {1, 9, 1, "the sixes"},
        {1, 10, 0, "the eights"}, {2, 7, 0, "the nines"},         {2, 8, 0, "the jacks"},
        {0, 0, kOnCard + 1, "the aces"}, {3, 4, 0, "the fours"}, {5, 3, 0, "the kings"},
        {0, 2, 1, "the jacks"}};
    for (const Move& move : kPlay) {
      for (int i = 0; i < move.deals && !FirstLevelWon(); ++i) Deal();
      if (move.with < kOnCard) {
        ASSERT_NO_FATAL_FAILURE(Pair(move.card, Controls().Slot(move.with), move.what));
      } else {
        ASSERT_NO_FATAL_FAILURE(Pair(move.card, cards_[move.with - kOnCard].at, move.what, move.with - kOnCard));
      }
    }
  }

  // --- The screens -----------------------------------------------------------
  void IntoFirstLevel() {
    const GameControls& c = Controls();
    ASSERT_NO_FATAL_FAILURE(Click(c.Widget("title", 1)));
    ASSERT_NO_FATAL_FAILURE(Click(c.Widget("mode_select", 2)));
    ASSERT_NO_FATAL_FAILURE(Click(c.Pack(0)));
    ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Level("Pack01", 0)));  // the cards fly in
    ASSERT_NO_FATAL_FAILURE(LoadLevel(kFirstLevel));
  }
  // Clicks the control that closes a screen and waits for the title.
  void BackToTitle(const ControlPlace& close, const std::string& after) {
    ASSERT_NO_FATAL_FAILURE(Click(close));
    ASSERT_TRUE(WaitFor([&] { return Grab().Differs(title_) < 0.1; }, kDeadline))
        << "the title did not come back after: " << after;
  }
  void LeaveLevel() {
    const GameControls& c = Controls();
    ASSERT_NO_FATAL_FAILURE(Click(c.Widget("hud_top", 6)));
    ASSERT_NO_FATAL_FAILURE(Click(c.Widget("gameplay_pause", 4)));
    ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Widget("gameplay_levels_confirm", 3)));
    ASSERT_NO_FATAL_FAILURE(Note("levels"));
    ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Widget("levels", 1)));
    ASSERT_NO_FATAL_FAILURE(Note("packs"));
    ASSERT_NO_FATAL_FAILURE(BackToTitle(c.Widget("packs", 1), "leaving the level"));
    ASSERT_NO_FATAL_FAILURE(Note("title again"));
  }
  void Screens() {
    const GameControls& c = Controls();
    ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Widget("title", 7)));
    ASSERT_NO_FATAL_FAILURE(Note("shop"));
    const long long before = Money();
    const long long price = ShufflePrice();
    ASSERT_GT(price, 0) << "the shop sells no reshuffle";
    ASSERT_NO_FATAL_FAILURE(Click(c.PageWidget("shop", "gPages", 1, 1)));
    // The second item (a reshuffle) is bought whenever the money suffices.
    if (before >= price) {
      ASSERT_TRUE(WaitFor([&] { return Money() < before; }, kDeadline)) << "nothing was bought in the shop";
    }
    ASSERT_NO_FATAL_FAILURE(BackToTitle(c.Widget("shop", 1), "the shop"));
    ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Widget("title", 4)));
    ASSERT_NO_FATAL_FAILURE(Note("trophies"));
    ASSERT_NO_FATAL_FAILURE(BackToTitle(c.Widget("trophy", 3), "the trophies"));
    ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Widget("title", 2), 0.1));
    ASSERT_NO_FATAL_FAILURE(Click(c.SliderButton("options", 9, true)));
    ASSERT_NO_FATAL_FAILURE(Click(c.SliderButton("options", 9, true)));
    ASSERT_NO_FATAL_FAILURE(Click(c.SliderButton("options", 10, false)));
    ASSERT_NO_FATAL_FAILURE(Note("options"));
    ASSERT_NO_FATAL_FAILURE(BackToTitle(c.Widget("options", 3), "the options"));
    ASSERT_NO_FATAL_FAILURE(ClickToScreen(c.Widget("title", 6), 0.1));
    ASSERT_NO_FATAL_FAILURE(Note("players"));
    ASSERT_NO_FATAL_FAILURE(BackToTitle(c.Widget("player_list", 8), "the players"));
  }

  Clock::time_point start_;
  int step_ = 0;
  FramePixels title_;
  pugi::xml_document players_;
  std::map<int, Card> cards_;
  std::set<int> removed_;
  bool still_ = false;  // the board stood still after the last pair tried, untouched since
};

TEST(SessionMemory, PlaysTheRoute) {
  Session session;
  ASSERT_NO_FATAL_FAILURE(session.Begin());
  for (int round = 1; round <= rounds; ++round) ASSERT_NO_FATAL_FAILURE(session.Round(round));
  EXPECT_EQ(session.End(), 0) << "the game did not end well";
}

}  // namespace
}  // namespace QOR::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--game" && i + 1 < argc) {
      gameBinary = argv[++i];
    } else if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos) {
      rounds = std::max(1, std::atoi(word.c_str()));
    } else {
      std::fprintf(stderr, "usage: %s [--game GAME_BINARY] [ROUNDS]\n", argv[0]);
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
