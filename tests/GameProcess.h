#pragma once

// The game's real binary on a copy of the shipped tree, with a save folder and
// a run-time folder of its own, on an X server of its own, driven by X input
// events (xdotool) as a player drives it: started, and started again on the
// same saves, clicked by the controls its window files describe
// (tests/GameControls.h), read back through what it saved (with an XML
// parser), its window's pixels (through Xlib, in process), its standard error
// and its exit status. Nothing waits for a fixed time: each step waits for
// what it needs to see (the window, its title, the screen standing still, a
// file), with a generous deadline and a failure that says what never came.
//
// GameSession is one such game, for a test that runs several (one per
// thread, or a second copy beside the first); GameProcess is the GoogleTest
// fixture that holds one.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <pugixml.hpp>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/testing/JCX11Screen.h"
#include "tests/ChildProcess.h"
#include "tests/GameControls.h"
#include "tests/GameFolder.h"
#include "tests/GameScreen.h"

namespace QOR::test {

class GameSession {
 public:
  // How long a step may wait for what it needs before the test fails: long
  // enough for a sanitized build on a machine with every core busy.
  static constexpr std::chrono::seconds kDeadline{90};
  // How often the waits for the window and its title look: a look costs a
  // short X connection, and a test that starts the game often waits less.
  static constexpr std::chrono::milliseconds kLook{20};

  GameSession() = default;
  ~GameSession() { Close(); }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Makes the folder set (below the temporary folder, named from the prefix)
  // and starts the X server; `extra` adds variables to the game's
  // environment. False, with a failure of the test, when either cannot be had.
  bool Open(const std::string& prefix = "qor_game_", const std::map<std::string, std::string>& extra = {}) {
    root_ = MakeGameFolder(prefix);
    extra_ = extra;
    controls_ = std::make_unique<GameControls>(root_ / "Resources");
    return RestartServer();
  }
  // Ends the game, takes the X server away and removes the folder set
  // (unless it is kept, to look at after a failure).
  void Close(bool keepFolder = false) {
    Stop();
    game_.Kill();
    server_.reset();
    if (!root_.empty() && !keepFolder) {
      std::error_code ignored;
      std::filesystem::remove_all(root_, ignored);
    }
    root_.clear();
  }
  // A new X server for the runs that follow (the old one is taken away).
  bool RestartServer() {
    server_ = std::make_unique<PrivateXServer>();
    if (!server_->Start()) return false;
    environment_ = GameEnvironment(root_, server_->Display(), extra_);
    return true;
  }

  // Makes the copied tree the given edition ("pair", "chain", "bowling").
  void SetEdition(const std::string& edition) {
    ASSERT_TRUE(SetGameEdition(root_, edition)) << "game.plist names no edition";
  }

  const std::filesystem::path& Root() const { return root_; }
  // The save folder of the pair edition, which the tests that write saves
  // before a start play.
  std::filesystem::path SaveFolder() const { return root_ / "home/Tarnisk/SolitairePairs"; }
  // The X server the game draws on (":N").
  std::string Display() const { return server_ ? server_->Display() : std::string(); }
  PrivateXServer& Server() { return *server_; }
  const std::vector<std::string>& Environment() const { return environment_; }
  // The controls of the game's tree.
  const GameControls& Controls() const { return *controls_; }

  // Starts the game (its arguments after the binary; `launcher`, e.g. a
  // resource limit, runs it) with its standard error in a file, and returns
  // at once. The game of an earlier start must have ended.
  bool Launch(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& launcher = {}) {
    window_ = 0;
    arguments_ = arguments;
    launcher_ = launcher;
    return Launch(game_, ErrorsPath(), arguments, launcher);
  }
  // Starts another copy of the game on the same folders and display, its
  // standard error in the file.
  bool Launch(ChildProcess& process, const std::filesystem::path& errors, const std::vector<std::string>& arguments,
              const std::vector<std::string>& launcher = {}) const {
    std::vector<std::string> command = launcher;
    command.push_back(QOR_GAME_BINARY);
    command.insert(command.end(), arguments.begin(), arguments.end());
    process.SetErrorFile(errors.string());
    return process.Start(command, environment_, root_.string());
  }
  ChildProcess& Game() { return game_; }
  // Whether the game has ended (it is reaped then).
  bool Ended() { return game_.Wait(std::chrono::milliseconds(0)).has_value(); }
  std::filesystem::path ErrorsPath() const { return root_ / "game.stderr"; }
  // What the game wrote on its standard error.
  std::string Errors() const { return ReadAll(ErrorsPath()); }

  // Waits until the game's window is mapped; false when it never was within
  // the limit or the game ended first. A loaded X server now and then
  // refuses a connection while it still answers others: a game that ended
  // for want of a display the server still has is started again (the
  // refusals are counted).
  bool WaitForWindow(std::chrono::milliseconds limit = kDeadline) {
    for (int refused = 0; !window_; ++refused) {
      window_ = QOR::test::WaitForWindow(Display(), game_.Pid(), limit, [&] { return Ended(); }, kLook);
      if (window_ || refused == 3 || !Ended() || Errors().find("No display could be opened") == std::string::npos ||
          !ServerAnswers()) {
        break;
      }
      ++displayRefusals_;
      if (!Launch(arguments_, launcher_)) break;
    }
    return window_ != 0;
  }
  // How many starts the X server turned away (see WaitForWindow).
  int DisplayRefusals() const { return displayRefusals_; }
  // Whether the X server takes connections.
  bool ServerAnswers() const {
    std::vector<uint8_t> pixel;
    std::string error;
    return GrabScreenRectangle(Display(), 0, 0, 1, 1, pixel, error);
  }
  // Waits until loading has finished: the window gets its title text then;
  // false when it never did or the game ended.
  bool WaitForLoaded(std::chrono::milliseconds limit = kDeadline) {
    return WaitForWindow(limit) &&
           WaitUntil([&] { return !WindowTitle(Display(), window_).empty() || Ended(); }, limit, kLook) && !Ended();
  }
  // Starts the game and waits for its title: loading has finished, and the
  // title's show effect has ended when the screen stands still.
  void Start(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& launcher = {}) {
    ASSERT_TRUE(Launch(arguments, launcher));
    ASSERT_TRUE(WaitForWindow()) << "the game's window was never mapped\n" << Errors();
    ASSERT_TRUE(WaitForLoaded()) << "the game never finished loading (its window got no title)\n" << Errors();
    ASSERT_TRUE(Settle()) << "the title never stood still";
  }
  // Asks the game to end as a quit signal does and waits for its end.
  void Stop() {
    if (!game_.Running()) return;
    game_.Signal(SIGTERM);
    EXPECT_TRUE(game_.Wait(std::chrono::seconds(60)).has_value()) << "the game did not end after SIGTERM";
    window_ = 0;
  }
  // The game's exit status once it has ended by itself (within the limit, a
  // guard against a hang); nothing when it still runs or died of a signal.
  std::optional<int> ExitStatus(std::chrono::milliseconds limit) {
    const std::optional<int> status = game_.Wait(limit);
    if (!status || !WIFEXITED(*status)) return std::nullopt;
    window_ = 0;
    return WEXITSTATUS(*status);
  }

  // A click on a control, as a player clicks: once the screen stands still
  // (no effect runs that would refuse the press), the pointer goes there, and
  // once what it points at is drawn, the button is pressed and let go. Then,
  // for a while (at most `effect`), the click's effect is given time to
  // begin, so that the next step's wait sees it.
  void Click(const ControlPlace& control, std::chrono::milliseconds effect = std::chrono::seconds(3)) {
    ASSERT_TRUE(control.Valid()) << "no place to click";
    ASSERT_TRUE(Settle()) << "the screen never stood still before a click on " << control.what;
    ASSERT_TRUE(Xdotool({"mousemove", "--window", WindowId(), std::to_string(control.x), std::to_string(control.y)}));
    ASSERT_TRUE(Settle()) << "the screen never stood still with the pointer on " << control.what;
    const FramePixels before = Grab();
    ASSERT_TRUE(Xdotool({"mousedown", "1", "sleep", "0.1", "mouseup", "1"}));  // the press is held a moment
    // (A click that ends the game takes its window away: no picture then.)
    if (effect.count() > 0) {
      WaitUntil([&] { return TryGrabFrame(Display(), window_).rgb != before.rgb; }, effect);
    }
  }
  // A quick player's click on a control: once the screen stands still, the
  // pointer goes there and presses a moment later (the moment the first-click
  // test shows a button takes), without waiting for the hover to be drawn;
  // then at most `effect` for the click's effect to begin.
  void QuickClick(const ControlPlace& control, std::chrono::milliseconds effect) {
    Gesture(QuickClickWords(control), effect, "a click on " + control.what);
  }
  // xdotool's words for the quick click above, to join with others into one
  // gesture; none (and a failure of the test) when the control has no place.
  std::vector<std::string> QuickClickWords(const ControlPlace& control) const {
    if (!control.Valid()) {
      ADD_FAILURE() << "no place to click";
      return {};
    }
    return {"mousemove", "--window", WindowId(), std::to_string(control.x), std::to_string(control.y), "sleep",
            "0.12", "mousedown", "1", "sleep", "0.08", "mouseup", "1"};
  }
  // xdotool's words that type the text into the window, a key every `delay`
  // (xdotool takes no words after these).
  std::vector<std::string> TypeWords(const std::string& text, std::chrono::milliseconds delay) const {
    return {"type", "--window", WindowId(), "--delay", std::to_string(delay.count()), text};
  }
  // As above, for letters and digits only (each is the name of its key), as
  // words that others may follow.
  std::vector<std::string> KeyWords(const std::string& text, std::chrono::milliseconds delay) const {
    std::vector<std::string> words = {"key", "--window", WindowId(), "--delay", std::to_string(delay.count())};
    for (const char key : text) {
      if (!std::isalnum(static_cast<unsigned char>(key))) {
        ADD_FAILURE() << "\"" << text << "\" is not only letters and digits";
        return {};
      }
      words.emplace_back(1, key);
    }
    return words;
  }
  // Clicks and keys that a quick player does in one go, where none starts an
  // effect that would refuse the next (the steps of a slider, a name and its
  // OK): once the screen stands still, one xdotool run does them all; then
  // at most `effect` for the effect of the last to begin.
  void Gesture(const std::vector<std::string>& words, std::chrono::milliseconds effect, const std::string& what) {
    ASSERT_FALSE(words.empty()) << "nothing to do for " << what;
    FramePixels before;
    ASSERT_TRUE(Settle(kDeadline, 0, 0, FramePixels::kWidth, FramePixels::kHeight, &before))
        << "the screen never stood still before " << what;
    ASSERT_TRUE(Xdotool(words)) << "xdotool did not do " << what;
    if (effect.count() > 0) {
      WaitUntil([&] { return TryGrabFrame(Display(), window_).rgb != before.rgb; }, effect);
    }
  }
  // A click at a point of the game's 1024 by 768 frame, as above.
  void Click(int x, int y) { Click(At(x, y)); }
  // A click that leads to another screen (or lays a level's cards): waits
  // until the frame differs from the one before the click in more than the
  // share of its pixels, then stands still.
  void ClickToScreen(const ControlPlace& control, double share = 0.3) {
    ASSERT_TRUE(Settle()) << "the screen never stood still before a click on " << control.what;
    const FramePixels before = Grab();
    Click(control);
    ASSERT_TRUE(WaitUntil([&] { return Grab().Differs(before) > share; }, kDeadline))
        << "no new screen came after the click on " << control.what;
    ASSERT_TRUE(Settle()) << "the screen after the click on " << control.what << " never stood still";
  }
  void ClickToScreen(int x, int y, double share = 0.3) { ClickToScreen(At(x, y), share); }
  // A quicker click, for a card: once the screen stands still (the board
  // takes no press while a card flies), without waiting for its effect.
  void Tap(int x, int y) {
    ASSERT_TRUE(Settle()) << "the screen never stood still before a tap at " << x << "," << y;
    ASSERT_TRUE(Xdotool({"mousemove", "--window", WindowId(), std::to_string(x), std::to_string(y), "mousedown", "1",
                         "sleep", "0.1", "mouseup", "1"}));
  }
  // Kept for tests that name a time after the tap; the wait is the next
  // step's, for the screen standing still.
  void Tap(int x, int y, std::chrono::milliseconds) { Tap(x, y); }
  // Types the text into the window once the screen stands still, a key
  // every `delay` as a quick typist does.
  void Type(const std::string& text, std::chrono::milliseconds delay = std::chrono::milliseconds(150)) {
    Gesture(TypeWords(text, delay), std::chrono::milliseconds(0), "typing");
  }
  // Runs xdotool on the game's display; true when it did all it was asked.
  bool Xdotool(const std::vector<std::string>& arguments, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return ChildProcess::Run(command, environment_, limit) == 0;
  }

  // The game's window (0 before it is mapped) and its id as xdotool takes it.
  unsigned long Window() const { return window_; }
  std::string WindowId() const { return std::to_string(window_); }
  // The game's frame as it stands, where its window lies on the screen; a
  // frame that cannot be read fails the test, saying why.
  FramePixels Grab() { return GrabFrame(Display(), window_); }
  // Waits until the game's frame (or the rectangle) stands still (see
  // SettleFrame, which also says what `still` gets); false when it still
  // moved at the deadline.
  bool Settle(std::chrono::milliseconds limit = kDeadline, int left = 0, int top = 0, int right = FramePixels::kWidth,
              int bottom = FramePixels::kHeight, FramePixels* still = nullptr) {
    return SettleFrame(Display(), window_, limit, left, top, right, bottom, still);
  }
  // With QOR_SCREENSHOT_DIR set, the game's frame as it stands, to look at.
  void Shot(const std::string& name) {
    const char* folder = std::getenv("QOR_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    const FramePixels frame = Grab();
    std::string error;
    if (frame.Valid() &&
        !WriteRgbPng(std::string(folder) + "/" + name + ".png", FramePixels::kWidth, FramePixels::kHeight, frame.rgb,
                     error))
      ADD_FAILURE() << error;
  }
  // The size of the game's X window as the X server has it (no window
  // manager stands between); false when it cannot be read.
  bool WindowSize(int& width, int& height) {
    return QOR::WindowSize(Display(), window_, width, height) && width > 0 && height > 0;
  }
  static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return WaitUntil(done, limit);
  }

  // The players file under the save folder, which each edition names after
  // its company and product.
  std::string PlayersFile() const {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root_ / "home", error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->path().filename() == "players.xml") return it->path().string();
    }
    return (SaveFolder() / "players.xml").string();
  }
  std::string Players() const { return ReadAll(PlayersFile()); }
  // Saves a players file of one player, made from the tree's template player
  // under the given name and past the tutorial, so that no step stands over
  // a level; the pair edition's save folder, as SaveFolder().
  void SavePlayerPastTheTutorial(const std::string& name) {
    pugi::xml_document shipped;
    ASSERT_TRUE(shipped.load_file((root_ / "Resources/data/share/main/other/player.xml").c_str()));
    pugi::xml_document players;
    pugi::xml_node list = players.append_child("Players");
    list.append_attribute("current") = name.c_str();
    pugi::xml_node player = list.append_copy(shipped.document_element());
    player.attribute("name").set_value(name.c_str());
    player.attribute("passed_tutorial").set_value("true");
    std::filesystem::create_directories(SaveFolder());
    ASSERT_TRUE(players.save_file((SaveFolder() / "players.xml").c_str()));
  }
  // The players file read by an XML parser; an empty document when there is
  // none or it does not parse.
  static pugi::xml_node FindPlayer(const pugi::xml_document& players, const std::string& name) {
    return players.document_element().find_child_by_attribute("player", "name", name.c_str());
  }
  void ReadPlayers(pugi::xml_document& players) const {
    const std::string text = Players();
    if (!players.load_buffer(text.data(), text.size())) players.reset();
  }
  // A counter ("player_money") of a player's property list; nothing when the
  // player or the counter is not there.
  static std::optional<long long> PlayerCounter(const pugi::xml_node& player, const std::string& counter) {
    const pugi::xml_node dictionary = player.child("plist").child("dict");
    for (pugi::xml_node key = dictionary.child("key"); key; key = key.next_sibling("key")) {
      if (counter != key.text().get()) continue;
      const pugi::xml_node value = key.next_sibling();
      if (std::string(value.name()) != "integer") return std::nullopt;
      return value.text().as_llong();
    }
    return std::nullopt;
  }

 private:
  static ControlPlace At(int x, int y) {
    ControlPlace place;
    place.x = x;
    place.y = y;
    place.what = "the point " + std::to_string(x) + "," + std::to_string(y);
    return place;
  }

  std::filesystem::path root_;
  std::map<std::string, std::string> extra_;
  std::unique_ptr<GameControls> controls_;
  std::unique_ptr<PrivateXServer> server_;
  std::vector<std::string> environment_;
  ChildProcess game_;
  std::vector<std::string> arguments_;
  std::vector<std::string> launcher_;
  unsigned long window_ = 0;
  int displayRefusals_ = 0;
};

// The fixture of a test on one game: a folder set and an X server of the
// test's own, the game ended and the folder removed at the test's end.
class GameProcess : public ::testing::Test, public GameSession {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Open());
    root_ = Root();
  }
  void TearDown() override { Close(); }

  std::filesystem::path root_;
};

}  // namespace QOR::test
