// The players file under sudden death: the real game is killed (SIGKILL) at
// random moments while it loads, while it saves after a player's action and
// while it saves on its way out, and started again on the same save folder
// each time. After every kill the players file must be whole (it parses and
// every player has every field) and hold either what it held before the
// interrupted save or what that save wrote, never a mix, never less; the next
// start must take it without complaint and keep it as it is.
//
// Several games run at once, each with its own X server, save folder and run
// folder. The seed is printed; QOR_KILL_SEED repeats a run's choices (the
// moments of the kills still depend on the machine's timing). QOR_KILL_TIMES
// prints where the time of the kills went.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

#ifdef QOR_GAME_BINARY

// ---------------------------------------------------------------------------
// The players file as the check sees it: every value under a path that names
// players by name (so that a new player shifts nothing), and what is missing.

using Profile = std::map<std::string, std::string>;

struct PlayersFile {
  bool present = false;
  Profile values;
  std::string fault;  // empty when the file is whole
  bool Whole() const { return present && fault.empty(); }
};

constexpr const char* kPlayerAttributes[] = {"name",        "sound_volume", "music_volume", "passed_tutorial",
                                             "game_cursor", "difficulty",   "inapp_bought"};
constexpr const char* kCounters[] = {
    "player_back_id",         "player_faces_id",       "player_joker_amount",       "player_joker_counter",
    "player_money",           "player_money_counter",  "player_shuffle_amount",     "player_shuffle_counter",
    "player_slots_amount",    "player_strike_counter", "player_strike_counter_max", "player_undo_amount",
    "player_undo_bought",     "player_undo_counter"};

// Every attribute of the subtree, under paths that number same-named children.
void Flatten(const pugi::xml_node node, const std::string& path, Profile& values) {
  for (const pugi::xml_attribute attribute : node.attributes()) values[path + "@" + attribute.name()] = attribute.value();
  std::map<std::string, int> seen;
  for (const pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata) values[path + "#text"] = child.value();
    if (child.type() != pugi::node_element) continue;
    const std::string name = child.name();
    Flatten(child, path + "/" + name + "[" + std::to_string(seen[name]++) + "]", values);
  }
}

PlayersFile ReadPlayersFile(const fs::path& path) {
  PlayersFile file;
  std::error_code error;
  if (!fs::exists(path, error)) return file;
  file.present = true;
  const std::string bytes = ReadAll(path);
  if (bytes.empty()) {
    file.fault = "the file is empty";
    return file;
  }
  if (bytes.rfind("\xEF\xBB\xBF<?xml", 0) != 0) {
    file.fault = "the file does not begin with the byte-order mark and the XML declaration";
    return file;
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    file.fault = std::string("the file does not parse (") + parsed.description() + " at byte " +
                 std::to_string(parsed.offset) + " of " + std::to_string(bytes.size()) + ")";
    return file;
  }
  const pugi::xml_node root = document.document_element();
  if (std::string(root.name()) != "Players" || !root.attribute("current")) {
    file.fault = "the root is not \"Players\" with \"current\"";
    return file;
  }
  file.values["current"] = root.attribute("current").value();
  std::set<std::string> names;
  for (const pugi::xml_node player : root.children("player")) {
    const std::string name = player.attribute("name").value();
    const std::string at = "player " + name;
    if (!names.insert(name).second) {
      file.fault = "the player \"" + name + "\" is there twice";
      return file;
    }
    for (const char* attribute : kPlayerAttributes) {
      if (!player.attribute(attribute)) {
        file.fault = at + " has no \"" + attribute + "\"";
        return file;
      }
      file.values[at + "@" + attribute] = player.attribute(attribute).value();
    }
    for (const char* volume : {"sound_volume", "music_volume"}) {
      const double value = player.attribute(volume).as_double(-1.0);
      if (value < -1e-6 || value > 1.0 + 1e-6) {
        file.fault = at + " has the " + volume + " " + player.attribute(volume).value();
        return file;
      }
    }
    if (!player.child("playeritems")) {
      file.fault = at + " has no \"playeritems\"";
      return file;
    }
    Flatten(player.child("playeritems"), at + "/playeritems", file.values);
    const pugi::xml_node dictionary = player.child("plist").child("dict");
    for (pugi::xml_node key = dictionary.child("key"); key; key = key.next_sibling("key")) {
      const pugi::xml_node value = key.next_sibling();
      if (std::string(value.name()) != "integer") {
        file.fault = at + ": the counter " + key.text().get() + " has no integer";
        return file;
      }
      const std::string number = value.text().get();
      char* end = nullptr;
      std::strtoll(number.c_str(), &end, 10);
      if (number.empty() || *end != '\0') {
        file.fault = at + ": the counter " + key.text().get() + " is \"" + number + "\"";
        return file;
      }
      file.values[at + "/counter " + key.text().get()] = number;
    }
    for (const char* counter : kCounters) {
      if (file.values.count(at + "/counter " + counter) == 0) {
        file.fault = at + " has no counter " + counter;
        return file;
      }
    }
    const pugi::xml_node packs = player.child("packs");
    if (!packs.child("packs_easy") || !packs.child("packs_hard")) {
      file.fault = at + " has no easy or no hard packs";
      return file;
    }
    Flatten(packs, at + "/packs", file.values);
  }
  if (names.empty()) {
    file.fault = "the file holds no player";
  } else if (!file.values["current"].empty() && names.count(file.values["current"]) == 0) {
    file.fault = "the current player \"" + file.values["current"] + "\" is not in the file";
  }
  return file;
}

// The first few differences between two profiles, to read in a failure.
std::string Differences(const Profile& before, const Profile& after) {
  std::ostringstream out;
  int shown = 0;
  std::set<std::string> keys;
  for (const auto& [key, value] : before) keys.insert(key);
  for (const auto& [key, value] : after) keys.insert(key);
  for (const std::string& key : keys) {
    const auto a = before.find(key);
    const auto b = after.find(key);
    const std::string was = a == before.end() ? "(none)" : a->second;
    const std::string is = b == after.end() ? "(none)" : b->second;
    if (was == is) continue;
    if (++shown > 8) {
      out << " ...";
      break;
    }
    out << " [" << key << ": " << was << " -> " << is << "]";
  }
  return out.str();
}

// ---------------------------------------------------------------------------
// What the game does when it is killed, and which changes of the players file
// the save it was making may bring.

enum class Step { kLoading, kExit, kOptions, kNewPlayer, kLevel, kCount };
constexpr const char* kStepNames[] = {"loading", "exit", "options", "new player", "level"};

// Counters that only grow while a level is played without buying anything.
bool OnlyGrows(const std::string& counter) {
  return counter == "player_money" || counter == "player_money_counter" || counter == "player_strike_counter_max";
}

// Whether `after` is what the save that the step made may write over `before`:
// empty when it may, else what is wrong. The file is replaced whole by every
// save, so a sound file is `before` itself or one whole later state.
std::string NotASuccessor(Step step, const PlayersFile& before, const PlayersFile& after) {
  if (!before.present) return {};  // the first start writes the first profile
  const std::string current = before.values.at("current");
  const std::string self = "player " + current;
  for (const auto& [key, value] : before.values) {
    const auto found = after.values.find(key);
    if (found == after.values.end()) return "lost " + key;
    if (found->second == value) continue;
    const bool own = key.rfind(self + "@", 0) == 0 || key.rfind(self + "/", 0) == 0;
    const std::string field = own ? key.substr(self.size()) : key;
    bool allowed = false;
    switch (step) {
      case Step::kOptions:
        allowed = own && (field == "@sound_volume" || field == "@music_volume");
        break;
      case Step::kNewPlayer:
        allowed = key == "current";
        break;
      case Step::kExit:
        // Unloading the gameplay gives a player still in the tutorial the
        // undo the tutorial needs, and the exit's save writes it.
        allowed = own && field == "/counter player_undo_amount" && value == "0" && found->second == "1";
        break;
      case Step::kLevel:
        if (own && field.rfind("/counter ", 0) == 0) {
          const std::string counter = field.substr(9);
          allowed = !OnlyGrows(counter) || std::stoll(found->second) >= std::stoll(value);
        } else {
          allowed = own && (field.rfind("/packs", 0) == 0 || (field == "@passed_tutorial" && found->second == "true"));
        }
        break;
      default:
        break;
    }
    if (!allowed) return "changed " + key + " from " + value + " to " + found->second;
  }
  for (const auto& [key, value] : after.values) {
    if (before.values.count(key)) continue;
    bool allowed = false;
    if (step == Step::kNewPlayer) {
      // A whole new player: none of the known ones.
      const std::string name = key.substr(7, key.find_first_of("@/") - 7);
      allowed = key.rfind("player ", 0) == 0 && !before.values.count("player " + name + "@name");
    } else if (step == Step::kLevel) {
      allowed = key.rfind(self + "/packs", 0) == 0;
    }
    if (!allowed) return "added " + key + " = " + value;
  }
  return {};
}

// ---------------------------------------------------------------------------
// What all the games counted, and what went wrong.

struct Totals {
  std::atomic<int> kills{0};
  std::atomic<int> claimed{0};  // kills that games have set out to make
  std::atomic<int> starts{0};
  std::atomic<int> filesChecked{0};
  std::atomic<int> killsMidWrite{0};  // a temporary file of the save was left
  std::atomic<int> losses{0};
  std::atomic<int> exitsBeforeKill{0};
  std::atomic<int> displayRefused{0};  // starts the X server turned away
  std::atomic<int> kept[static_cast<int>(Step::kCount)] = {};
  std::atomic<int> advanced[static_cast<int>(Step::kCount)] = {};
  std::mutex mutex;
  std::vector<std::string> failures;
  std::map<std::string, double> seconds;  // of each part of the kills, over all games

  void Fail(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    failures.push_back(text);
  }
  // Adds the time since `since` to a part's (processor time, given, to the
  // game's).
  void Spent(const std::string& part, Clock::time_point since, double add = -1.0) {
    const double value = add >= 0.0 ? add : std::chrono::duration<double>(Clock::now() - since).count();
    std::lock_guard<std::mutex> lock(mutex);
    seconds[part] += value;
  }
};

// One game, started and killed again and again on one save folder.
class KilledGame {
 public:
  KilledGame(int index, uint32_t seed, Totals& totals, int targetKills, Clock::time_point deadline)
      : index_(index), random_(seed * 7919u + static_cast<uint32_t>(index)), totals_(totals),
        targetKills_(targetKills), deadline_(deadline) {}

  void Run() {
    if (!game_.Open("qor_kill_" + std::to_string(index_) + "_")) return Fail("the game's folders or X server could not be had");
    saveFolder_ = game_.SaveFolder();
    known_ = ReadPlayersFile(saveFolder_ / "players.xml");
    const GameControls& controls = game_.Controls();
    title_ = {controls.Widget("title", 1), controls.Widget("title", 6), controls.Widget("title", 2)};
    options_ = {controls.SliderButton("options", 9, false), controls.SliderButton("options", 9, true),
                controls.SliderButton("options", 10, false), controls.SliderButton("options", 10, true),
                controls.Widget("options", 3)};
    playersAdd_ = controls.Widget("player_list", 5);
    entryOk_ = controls.Widget("player_enter_name", 3);
    level_ = {controls.Widget("mode_select", 2), controls.Pack(0), controls.Level("Pack01", 0),
              controls.TutorialWidget("tutorial_pair", "open.pack.0.level.0", 3), controls.Widget("window_tutorial_skip", 3),
              controls.Stock(), controls.Card("Pack01/level01.xml", 5), controls.Slot(1)};

    // The very first start is killed too: before and while it writes the
    // first profile. No game sets out to make a kill beyond the target, so
    // that none of them starts a cycle only to wait for the others' ends.
    Step step = Step::kLoading;
    while (!failed_ && Clock::now() < deadline_ && Claim()) {
      killed_ = false;
      const Clock::time_point began = Clock::now();
      Cycle(step);
      totals_.Spent(std::string("cycles of the ") + kStepNames[static_cast<int>(step)] + " step", began);
      // A cycle without a kill (the game ended first) leaves its kill to the
      // next cycle.
      if (!killed_) --totals_.claimed;
      step = NextStep();
    }
    // The last kill, too, is followed by a start that must take the file.
    if (!failed_ && StartToTitle()) {
      game_.Game().Signal(SIGTERM);
      if (!game_.Game().Wait(60s)) return Fail("the game did not end on SIGTERM");
      // The saves of this run cleared what the cut-short saves left.
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(saveFolder_, error)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
          Fail("a cut-short save's temporary file stayed: " + entry.path().string());
        }
      }
    }
  }

 private:
  void Fail(const std::string& text) {
    failed_ = true;
    totals_.Fail("game " + std::to_string(index_) + " (" + std::to_string(cycle_) + " starts): " + text);
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  // Sets out to make one more kill; false once the target is claimed.
  bool Claim() {
    int claimed = totals_.claimed.load();
    while (claimed < targetKills_) {
      if (totals_.claimed.compare_exchange_weak(claimed, claimed + 1)) return true;
    }
    return false;
  }

  Step NextStep() {
    const int roll = Uniform(0, 99);
    if (roll < 25) return Step::kLoading;
    if (roll < 40) return Step::kExit;
    if (roll < 75) return Step::kOptions;
    // A level takes a while to reach; players are made until there are a few.
    if (roll < 88 && players_ < 4) return Step::kNewPlayer;
    return Step::kLevel;
  }

  // Mostly within the few milliseconds that a save takes after its action,
  // sometimes well after it.
  std::chrono::microseconds KillDelay(int longest) {
    const int kind = Uniform(0, 9);
    if (kind < 5) return std::chrono::microseconds(Uniform(0, 15000));
    if (kind < 7) return std::chrono::microseconds(Uniform(20000, 150000));
    return std::chrono::microseconds(Uniform(150000, longest * 1000));
  }

  bool StartGame() {
    ++cycle_;
    ++totals_.starts;
    if (!game_.Launch()) {
      Fail("the game did not start");
      return false;
    }
    return true;
  }

  // Starts the game and waits for its title; the file must have been taken
  // without complaint and kept as it was.
  bool StartToTitle() {
    Clock::time_point since = Clock::now();
    if (!StartGame()) return false;
    const int refusals = game_.DisplayRefusals();
    bool loaded = game_.WaitForWindow();
    totals_.Spent("start: to the window", since);
    since = Clock::now();
    loaded = loaded && game_.WaitForLoaded(120s);
    totals_.Spent("start: to the title", since);
    since = Clock::now();
    totals_.displayRefused += game_.DisplayRefusals() - refusals;
    if (!loaded) {
      Fail("the game never reached its title (" + Diagnosis() + "); it said: " + game_.Errors());
      return false;
    }
    const std::string said = game_.Errors();
    for (const char* complaint : {"players.xml", "could not be read", "[Warning]", "[Error]", "AddressSanitizer",
                                  "runtime error"}) {
      if (said.find(complaint) != std::string::npos) {
        Fail("the game complained on its start: " + said);
        return false;
      }
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(saveFolder_, error)) {
      if (entry.path().filename().string().find(".unreadable") != std::string::npos) {
        Fail("the start put the players file aside as " + entry.path().string());
        return false;
      }
    }
    const PlayersFile started = ReadPlayersFile(saveFolder_ / "players.xml");
    ++totals_.filesChecked;
    if (!started.Whole()) {
      Fail("after the start: " + (started.present ? started.fault : std::string("no players file")));
      return false;
    }
    if (known_.present && started.values != known_.values) {
      ++totals_.losses;
      Fail("the start did not keep the players file:" + Differences(known_.values, started.values));
      return false;
    }
    known_ = started;
    totals_.Spent("start: checks", since);
    return true;
  }

  // Why a start may have stuck: whether the game runs, whether its window and
  // the X server are there, and where its threads stand.
  std::string Diagnosis() {
    const bool running = game_.Game().Running();
    std::string text = running ? "running" : "ended";
    text += game_.Window() ? ", window " + game_.WindowId() : ", no window";
    text += game_.ServerAnswers() ? ", X answers" : ", X does not answer";
    if (running) {
      std::string trace;
      ChildProcess::Run({"gdb", "-p", std::to_string(game_.Game().Pid()), "-batch", "-ex", "thread apply all bt 25"},
                        game_.Environment(), 60s, &trace);
      std::istringstream lines(trace);
      int shown = 0;
      text += "; threads:\n";
      for (std::string line; std::getline(lines, line) && shown < 120;) {
        if (line.rfind("Thread", 0) == 0 || line.rfind("#", 0) == 0) {
          text += line + "\n";
          ++shown;
        }
      }
    }
    return text;
  }

  void Cycle(Step step) {
    if (std::getenv("QOR_KILL_LOG")) {
      std::printf("game %d, start %d: %s\n", index_, cycle_ + 1, kStepNames[static_cast<int>(step)]);
      std::fflush(stdout);
    }
    if (step == Step::kLoading) {
      if (!StartGame()) return;
      // At a random moment of the loading: a moment after the title came
      // would kill a game that no longer loads, so the kill comes then.
      const auto moment = std::chrono::milliseconds(Uniform(0, 3500));
      const Clock::time_point since = Clock::now();
      WaitUntil([&] { return Loaded(); }, moment, 10ms);
      totals_.Spent("loading until the kill", since);
      return KillAndCheck(step);
    }
    if (!StartToTitle()) return;
    // (The title's show effect ends before the first click, which waits for a
    // still screen.)
    const PlayersFile& before = known_;
    const std::string self = "player " + before.values.at("current");
    switch (step) {
      case Step::kExit: {
        game_.Game().Signal(SIGTERM);
        // A game that ends before the moment is not waited for.
        const Clock::time_point since = Clock::now();
        game_.Game().Wait(std::chrono::milliseconds(Uniform(0, 700)));
        totals_.Spent("after an action until the kill", since);
        if (game_.Ended()) ++totals_.exitsBeforeKill;
        return KillAndCheck(step);
      }
      case Step::kOptions: {
        Click(title_.options, 700ms);
        const double sound = std::stod(before.values.at(self + "@sound_volume"));
        const double music = std::stod(before.values.at(self + "@music_volume"));
        // The slider's steps start no effect: they and the save are one
        // quick gesture.
        std::vector<const ControlPlace*> clicks;
        for (int i = Uniform(1, 3); i > 0; --i) {
          clicks.push_back(sound > 0.65 ? &options_.soundMinus : &options_.soundPlus);
        }
        if (Uniform(0, 1)) clicks.push_back(music > 0.65 ? &options_.musicMinus : &options_.musicPlus);
        clicks.push_back(&options_.save);
        Gesture({}, clicks);
        return WaitAndKill(step, KillDelay(800));
      }
      case Step::kNewPlayer: {
        Click(title_.players, 700ms);
        Click(playersAdd_, 700ms);
        // Typing starts no effect: the name and its OK are one gesture.
        Gesture(game_.KeyWords("k" + std::to_string(index_) + "n" + std::to_string(cycle_), 80ms), {&entryOk_});
        return WaitAndKill(step, KillDelay(800));
      }
      case Step::kLevel: {
        // (The cards fly in; the next click waits for them to land.)
        for (const ControlPlace* at : {&title_.play, &level_.easy, &level_.pack, &level_.level}) Click(*at, 700ms);
        if (before.values.at(self + "@passed_tutorial") != "true") {
          Click(level_.tutorialClose, 700ms);
          Click(level_.yes, 700ms);
        }
        // The stock deals the rank of the level's top card into the second
        // slot; choosing a card starts no effect, so the pair is one gesture.
        Click(level_.stock, 1000ms);
        Gesture({}, {&level_.topCard, &level_.secondSlot});
        // The pair is scored, and saved, once its cards have flown.
        return WaitAndKill(step, Uniform(0, 1) ? KillDelay(800) : std::chrono::milliseconds(Uniform(300, 2000)));
      }
      default:
        return;
    }
  }

  // The kill a while after the last action.
  void WaitAndKill(Step step, std::chrono::microseconds delay) {
    const Clock::time_point since = Clock::now();
    std::this_thread::sleep_for(delay);
    totals_.Spent("after an action until the kill", since);
    KillAndCheck(step);
  }

  void KillAndCheck(Step step) {
    Clock::time_point since = Clock::now();
    if (!game_.Ended()) {
      ++totals_.kills;
      killed_ = true;
      totals_.Spent(std::string("game's processor time in the ") + kStepNames[static_cast<int>(step)] + " step", since,
                    std::max(0.0, game_.Game().CpuSeconds()));
    }
    game_.Game().Kill();
    totals_.Spent("kill and reap", since);
    since = Clock::now();
    Check(step);
    totals_.Spent("file checks after the kill", since);
  }

  // The files after a kill in the step.
  void Check(Step step) {
    const std::string said = game_.Errors();
    for (const char* fault : {"AddressSanitizer", "runtime error"}) {
      if (said.find(fault) != std::string::npos) return Fail("the game failed before the kill: " + said);
    }
    std::error_code error;
    bool midWrite = false;
    for (const auto& entry : fs::directory_iterator(saveFolder_, error)) {
      if (entry.path().filename().string().rfind("players.xml.tmp-", 0) == 0) midWrite = true;
    }
    if (midWrite) ++totals_.killsMidWrite;
    // The settings are saved right after the players, the same way.
    if (const std::string settings = (saveFolder_ / "game.plist").string(); fs::exists(settings, error)) {
      settingsSeen_ = true;
      pugi::xml_document document;
      if (!document.load_file(settings.c_str()) || std::string(document.document_element().name()) != "root") {
        ++totals_.losses;
        return Fail("game.plist is not whole: " + ReadAll(settings));
      }
    } else if (settingsSeen_) {
      ++totals_.losses;
      return Fail("game.plist is gone");
    }
    const PlayersFile after = ReadPlayersFile(saveFolder_ / "players.xml");
    ++totals_.filesChecked;
    const std::string what = std::string("killed in the ") + kStepNames[static_cast<int>(step)] + " step: ";
    if (!after.present) {
      if (known_.present) {
        ++totals_.losses;
        Fail(what + "the players file is gone");
      }
      return;
    }
    if (!after.Whole()) {
      ++totals_.losses;
      return Fail(what + after.fault);
    }
    if (known_.present && after.values == known_.values) {
      ++totals_.kept[static_cast<int>(step)];
      return;
    }
    if (const std::string wrong = NotASuccessor(step, known_, after); !wrong.empty()) {
      ++totals_.losses;
      return Fail(what + "neither the file before the save nor one it may write: " + wrong);
    }
    ++totals_.advanced[static_cast<int>(step)];
    players_ = 0;
    for (const auto& [key, value] : after.values) {
      players_ += key.ends_with("@name") && key.find('/') == std::string::npos;
    }
    known_ = after;
  }

  // A quick click on a control once the screen stands still (no window's
  // effect runs that would refuse it). The time `after` is the most the
  // click's effect is given to begin; the kill that follows a click is timed
  // from the click, not from a still screen.
  void Click(const ControlPlace& control, std::chrono::milliseconds after) {
    const Clock::time_point since = Clock::now();
    game_.QuickClick(control, after);
    totals_.Spent("clicks and keys", since);
  }
  // Keys (xdotool's words), then quick clicks, as one gesture once the
  // screen stands still; the kill that follows is timed from its end.
  void Gesture(std::vector<std::string> words, const std::vector<const ControlPlace*>& clicks) {
    const Clock::time_point since = Clock::now();
    std::string what = "a gesture ending on";
    for (const ControlPlace* control : clicks) {
      const std::vector<std::string> click = game_.QuickClickWords(*control);
      words.insert(words.end(), click.begin(), click.end());
      what += " " + control->what;
    }
    game_.Gesture(words, 0ms, what);
    totals_.Spent("clicks and keys", since);
  }

  // Whether the game's window shows that loading has ended (its title text).
  bool Loaded() {
    const unsigned long window = FindProcessWindow(game_.Display(), game_.Game().Pid());
    return window && !WindowTitle(game_.Display(), window).empty();
  }

  struct Title {
    ControlPlace play, players, options;
  };
  struct Options {
    ControlPlace soundMinus, soundPlus, musicMinus, musicPlus, save;
  };
  struct Level {
    ControlPlace easy, pack, level, tutorialClose, yes, stock, topCard, secondSlot;
  };

  const int index_;
  std::mt19937 random_;
  Totals& totals_;
  const int targetKills_;
  const Clock::time_point deadline_;
  GameSession game_;
  fs::path saveFolder_;
  Title title_;
  Options options_;
  ControlPlace playersAdd_;
  ControlPlace entryOk_;
  Level level_;
  PlayersFile known_;
  int players_ = 1;
  bool settingsSeen_ = false;
  int cycle_ = 0;
  bool killed_ = false;  // in this cycle
  bool failed_ = false;
};

int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

TEST(SavesUnderKill, ThePlayersFileIsKeptWholeThroughKillsInLoadingPlaySavesAndExit) {
  const char* seedText = std::getenv("QOR_KILL_SEED");
  const uint32_t seed = seedText && *seedText ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10))
                                              : std::random_device{}();
  const int targetKills = FromEnvironment("QOR_KILL_COUNT", 200);
  const int games = FromEnvironment("QOR_KILL_GAMES", 8);
  std::printf("seed %u (QOR_KILL_SEED=%u repeats the choices), %d games, %d kills\n", seed, seed, games, targetKills);
  std::fflush(stdout);

  Totals totals;
  // Well inside the test's time limit, so that a slow machine reports what it
  // reached instead of being cut off.
  const Clock::time_point began = Clock::now();
  const auto deadline = began + 600s;
  std::vector<std::thread> threads;
  for (int i = 0; i < games; ++i) {
    threads.emplace_back([&, i] {
      KilledGame game(i, seed, totals, targetKills, deadline);
      game.Run();
    });
  }
  for (std::thread& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();

  std::ostringstream steps;
  for (int i = 0; i < static_cast<int>(Step::kCount); ++i) {
    steps << " " << kStepNames[i] << " " << totals.kept[i] << " kept/" << totals.advanced[i] << " saved;";
  }
  std::printf("kills %d, starts %d, files checked %d, losses %d; kills that cut a save short %d; exits done "
              "before their kill %d; starts without a display %d;%s\n",
              totals.kills.load(), totals.starts.load(), totals.filesChecked.load(), totals.losses.load(),
              totals.killsMidWrite.load(), totals.exitsBeforeKill.load(), totals.displayRefused.load(),
              steps.str().c_str());
  if (std::getenv("QOR_KILL_TIMES")) {
    const int kills = std::max(1, totals.kills.load());
    std::printf("%.1f s, %.2f s a kill; the test's own processor time %.1f s; the games' time (%d games) by part, "
                "a kill's share:\n",
                seconds, seconds / kills, static_cast<double>(std::clock()) / CLOCKS_PER_SEC, games);
    for (const auto& [part, spent] : totals.seconds) {
      std::printf("  %-50s %8.1f s %7.3f s\n", part.c_str(), spent, spent / kills);
    }
  }
  for (const std::string& failure : totals.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(totals.losses.load(), 0);
  // Every kill, and every kind of step killed, within the time.
  EXPECT_GE(totals.kills.load(), targetKills) << "too few kills in the time";
  for (int i = 0; i < static_cast<int>(Step::kCount); ++i) {
    EXPECT_GT(totals.kept[i].load() + totals.advanced[i].load(), 0)
        << "no kill in the step " << kStepNames[i] << " in the time";
  }
  // The kills after the actions must have found saves made, or they tried
  // nothing; the options, whose save follows the click at once, always do.
  EXPECT_GT(totals.advanced[static_cast<int>(Step::kOptions)].load(), 0);
  EXPECT_GE(totals.advanced[static_cast<int>(Step::kOptions)].load() +
                totals.advanced[static_cast<int>(Step::kNewPlayer)].load() +
                totals.advanced[static_cast<int>(Step::kLevel)].load(),
            5);
}

#endif  // QOR_GAME_BINARY

}  // namespace
}  // namespace QOR::test
