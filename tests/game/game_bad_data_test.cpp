// The game's real binary started on a damaged copy of its data tree: one file
// the game reads at start is cut short, replaced by bytes that are not XML,
// emptied or taken away. A file whose loss is fatal makes the game end within
// seconds with a non-zero status and a message on stderr that names the file;
// a file the game can do without (a picture, a splash, a pack folder past a
// gap, the player's own settings) lets it go on to its title and end normally.
// Never a signal, a sanitizer report or a hang.
//
// Each case has its own X server, tree copy, save folder and run-time folder,
// so CTest may run the cases side by side.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/GameProcess.h"

namespace QOR::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

enum class Damage {
  kCutShort,  // the first half of its bytes
  kGarbage,   // bytes that are no text at all
  kEmpty,     // no bytes
  kMissing,   // gone (a folder too)
  kForeign,   // well-formed XML with none of what the reader looks for
  kFlipped,   // one flipped bit: the first byte of its last attribute value is no UTF-8 any more
  kRenamed,   // well-formed, its window's "_name" one byte off
  kLeadOnOnly,  // a window list that keeps only the screens that lead on (none of the others)
  kNoClassic,   // a card-face list whose classic faces (id="0") have another id
};

enum class Outcome {
  kEnds,    // non-zero status, a message naming the file
  kGoesOn,  // the title, then a normal end
};

struct BadFile {
  const char* name;
  const char* path;  // below the case's root: "Resources/..." or the save folder "home/..."
  Damage damage;
  Outcome outcome;
  const char* told;  // a part of stderr that names the file (ending cases)
};

void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

// Bytes that are neither XML nor a picture; the same for every run.
std::string Garbage() {
  std::mt19937 generator(20261213u);
  std::string bytes(3000, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

void Spoil(const fs::path& file, Damage damage) {
  switch (damage) {
    case Damage::kCutShort: {
      const std::string bytes = ReadAll(file.string());
      ASSERT_GT(bytes.size(), 1u) << file;
      WriteAll(file.string(), bytes.substr(0, bytes.size() / 2));
      break;
    }
    case Damage::kGarbage:
      WriteAll(file.string(), Garbage());
      break;
    case Damage::kEmpty:
      WriteAll(file.string(), std::string());
      break;
    case Damage::kMissing:
      ASSERT_TRUE(fs::exists(file)) << file;
      fs::remove_all(file);
      break;
    case Damage::kForeign:
      WriteAll(file.string(), "<?xml version=\"1.0\"?>\n<nothing_here/>\n");
      break;
    case Damage::kFlipped: {
      // The XML reader still takes such a file; the game must not.
      std::string bytes = ReadAll(file.string());
      const size_t at = bytes.rfind("=\"");
      ASSERT_NE(at, std::string::npos) << file;
      bytes[at + 2] = static_cast<char>(bytes[at + 2] ^ 0x80);
      WriteAll(file.string(), bytes);
      break;
    }
    case Damage::kLeadOnOnly: {
      // The screens opened only once the one before has gone, by their files.
      const char* const kept[] = {" title.xml\"", " mode_select.xml\"", " packs.xml\"", " levels.xml\"",
                                  " options.xml\"", " shop.xml\"", " trophy.xml\"", " gameplay_finish.xml\""};
      std::istringstream lines(ReadAll(file.string()));
      std::string bytes;
      int dropped = 0;
      for (std::string line; std::getline(lines, line);) {
        bool keep = line.find("<window ") == std::string::npos;
        for (const char* name : kept) keep = keep || line.find(name) != std::string::npos;
        if (keep) {
          bytes += line + "\n";
        } else {
          ++dropped;
        }
      }
      ASSERT_GT(dropped, 20) << file;
      WriteAll(file.string(), bytes);
      break;
    }
    case Damage::kNoClassic: {
      std::string bytes = ReadAll(file.string());
      const size_t id = bytes.find("id=\"0\"");
      ASSERT_NE(id, std::string::npos) << file;
      bytes[id + 4] = '2';
      WriteAll(file.string(), bytes);
      break;
    }
    case Damage::kRenamed: {
      std::string bytes = ReadAll(file.string());
      const size_t name = bytes.find("_name=\"");
      ASSERT_NE(name, std::string::npos) << file;
      const size_t last = bytes.find('"', name + 7) - 1;
      bytes[last] = bytes[last] == 'm' ? 'n' : 'm';
      WriteAll(file.string(), bytes);
      break;
    }
  }
}

class GameOnBadData : public GameProcess, public ::testing::WithParamInterface<BadFile> {};

// A sanitizer's report or a runtime error in what the game wrote.
void ExpectNoSanitizerReport(const std::string& errors) {
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

TEST_P(GameOnBadData, EndsWithItsNameOrGoesOn) {
  const BadFile& bad = GetParam();
  const std::string path = bad.path;
  if (path.rfind("home/", 0) == 0) {
    // The player's own file: a first run makes the save folder, a second one reads it.
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(WaitForLoaded()) << "the game never finished loading; stderr:\n" << Errors();
    Game().Signal(SIGTERM);
    ASSERT_TRUE(Game().Wait(30s).has_value());
  }
  Spoil(root_ / path, bad.damage);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Launch());

  if (bad.outcome == Outcome::kEnds) {
    // The guard against a hang: a sound game ends within a second or two,
    // and within the generous deadline on a machine with every core busy
    // (its exit's leak check alone took over 20 s there).
    const std::optional<int> status = Game().Wait(kDeadline);
    ASSERT_TRUE(status.has_value()) << "the game did not end; stderr:\n" << Errors();
    ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status) << "; stderr:\n" << Errors();
    EXPECT_NE(WEXITSTATUS(*status), 0) << Errors();
    EXPECT_NE(Errors().find(bad.told), std::string::npos) << "no message names " << bad.told << ":\n" << Errors();
  } else {
    ASSERT_TRUE(WaitForLoaded()) << "the game never finished loading, or ended; stderr:\n" << Errors();
    // The title drawn, on a tree that lacks a picture or two.
    ASSERT_TRUE(WaitFor([&] { return FrameDrawn(Display(), Window()) || Ended(); }, kDeadline))
        << "the title was never drawn";
    ASSERT_FALSE(Ended()) << "the game ended; stderr:\n" << Errors();
    Game().Signal(SIGTERM);
    const std::optional<int> status = Game().Wait(30s);
    ASSERT_TRUE(status.has_value()) << "the game did not end; stderr:\n" << Errors();
    ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status) << "; stderr:\n" << Errors();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Errors();
  }
  ExpectNoSanitizerReport(Errors());
}

constexpr Damage kCut = Damage::kCutShort;
constexpr Damage kGarbage = Damage::kGarbage;
constexpr Damage kEmpty = Damage::kEmpty;
constexpr Damage kMissing = Damage::kMissing;
constexpr Damage kForeign = Damage::kForeign;
constexpr Damage kFlipped = Damage::kFlipped;
constexpr Damage kRenamed = Damage::kRenamed;
constexpr Damage kLeadOnOnly = Damage::kLeadOnOnly;
constexpr Damage kNoClassic = Damage::kNoClassic;
constexpr Outcome kEnds = Outcome::kEnds;
constexpr Outcome kGoesOn = Outcome::kGoesOn;

#define QOR_EVERY_DAMAGE(name, path, told)                                                           \
  BadFile{name "CutShort", path, kCut, kEnds, told}, BadFile{name "Garbage", path, kGarbage, kEnds, told}, \
      BadFile{name "Empty", path, kEmpty, kEnds, told}, BadFile{name "Missing", path, kMissing, kEnds, told}

INSTANTIATE_TEST_SUITE_P(
    Files, GameOnBadData,
    ::testing::Values(
        // The settings and the editions, read before the window's first frame.
        QOR_EVERY_DAMAGE("Settings", "Resources/game.plist", "game.plist"),
        QOR_EVERY_DAMAGE("Editions", "Resources/data/share/main/other/editions.plist", "editions.plist"),
        BadFile{"ResourceListCutShort", "Resources/data/share/main/other/resource_list.xml", kCut, kEnds,
                "resource_list.xml"},
        BadFile{"ResourceListMissing", "Resources/data/share/main/other/resource_list.xml", kMissing, kEnds,
                "resource_list.xml"},
        BadFile{"LoadingScreenCutShort", "Resources/data/share/main/other/screen_loading.xml", kCut, kEnds,
                "screen_loading.xml"},
        BadFile{"EarsGarbage", "Resources/data/share/main/other/ears.xml", kGarbage, kEnds, "ears.xml"},
        // Without its card faces no level could show a card.
        QOR_EVERY_DAMAGE("CardFaceList", "Resources/data/share/main/other/cards_faces.xml", "cards_faces.xml"),
        BadFile{"CardFaceListFlipped", "Resources/data/share/main/other/cards_faces.xml", kFlipped, kEnds,
                "cards_faces.xml"},
        BadFile{"CardFaceListWithoutClassic", "Resources/data/share/main/other/cards_faces.xml", kNoClassic, kEnds,
                "cards_faces.xml: lists no classic card faces"},
        // Nor without a picture of the list.
        BadFile{"CardSheetCutShort", "Resources/data/share/image/cards/cards_classic.png", kCut, kEnds,
                "cards_faces.xml: the card faces of id 0, \"data/share/image/cards cards_classic.png\""},
        BadFile{"CardSheetMissing", "Resources/data/share/image/cards/cards_bright.png", kMissing, kEnds,
                "cards_faces.xml: the card faces of id 1, \"data/share/image/cards cards_bright.png\""},
        BadFile{"CardSheetGarbage", "Resources/data/share/image/cards/cards_bright.png", kGarbage, kEnds,
                "cards_faces.xml: the card faces of id 1, \"data/share/image/cards cards_bright.png\""},
        // What the loader thread reads.
        QOR_EVERY_DAMAGE("Strings", "Resources/data/en/strings.xml", "strings.xml"),
        // Without its language folder the desktop game has no language folder, so no texts.
        BadFile{"LanguageFolderMissing", "Resources/data/en", kMissing, kEnds, "strings.xml"},
        QOR_EVERY_DAMAGE("FontList", "Resources/data/share/font/fonts.xml", "fonts.xml"),
        QOR_EVERY_DAMAGE("Font", "Resources/data/share/font/font_small.xml", "font_small.xml"),
        BadFile{"SoundsCutShort", "Resources/data/share/main/other/sound.xml", kCut, kEnds, "sound.xml"},
        BadFile{"EffectsGarbage", "Resources/data/share/fx/fx.xml", kGarbage, kEnds, "fx.xml"},
        BadFile{"StoreItemsEmpty", "Resources/data/share/main/other/shop_items.xml", kEmpty, kEnds, "shop_items.xml"},
        QOR_EVERY_DAMAGE("Cursor", "Resources/data/share/main/other/gCursor.xml", "gCursor.xml"),
        QOR_EVERY_DAMAGE("Screens", "Resources/data/share/main/other/scenes.xml", "scenes.xml"),
        QOR_EVERY_DAMAGE("HudWindows", "Resources/data/share/main/other/hud_windows.xml", "hud_windows.xml"),
        QOR_EVERY_DAMAGE("TitleWindow", "Resources/data/share/main/other/title.xml", "title.xml"),
        BadFile{"BackgroundWindowFlipped", "Resources/data/share/main/other/window_background.xml", kFlipped, kEnds,
                "window_background.xml"},
        BadFile{"TitleWindowFlipped", "Resources/data/share/main/other/title.xml", kFlipped, kEnds, "title.xml"},
        // A screen opened only once the one before has gone, which the tree
        // lacks, would strand the player on an empty screen: loading refuses
        // it and names the window. Any other may be missing: the black
        // screen's switch then comes at once, a notice or question is skipped.
        BadFile{"LevelsWindowRenamed", "Resources/data/share/main/other/levels.xml", kRenamed, kEnds, "\"levels\""},
        BadFile{"ModeSelectRenamed", "Resources/data/share/main/other/mode_select.xml", kRenamed, kEnds,
                "\"mode_select\""},
        BadFile{"BlackScreenRenamed", "Resources/data/share/main/other/window_black_screen.xml", kRenamed, kGoesOn,
                ""},
        BadFile{"ScreensThatLeadOnOnly", "Resources/data/share/main/other/scenes.xml", kLeadOnOnly, kGoesOn, ""},
        QOR_EVERY_DAMAGE("PackDescription", "Resources/Pack01/Description.xml", "Pack01 Description.xml"),
        QOR_EVERY_DAMAGE("Level", "Resources/Pack01/level01.xml", "Pack01 level01.xml"),
        QOR_EVERY_DAMAGE("Tutorial", "Resources/data/share/main/other/tutorial_pair.xml", "tutorial_pair.xml"),
        QOR_EVERY_DAMAGE("Trophies", "Resources/data/share/main/other/trophies.xml", "trophies.xml"),
        BadFile{"GameplaySettingsCutShort", "Resources/data/share/main/other/gameplay_settings.xml", kCut, kEnds,
                "gameplay_settings.xml"},
        BadFile{"TemplatePlayerGarbage", "Resources/data/share/main/other/player.xml", kGarbage, kEnds,
                "player.xml"},
        // What the game does without: the packs end at the first gap, a picture
        // that does not decode is drawn with the default texture, a splash
        // that is not there is skipped, the player's own files are defaults.
        BadFile{"PackFolderGap", "Resources/Pack03", kMissing, kGoesOn, ""},
        BadFile{"ButtonPictureGarbage", "Resources/data/share/image/gui/button_orange.png", kGarbage, kGoesOn, ""},
        BadFile{"FontPictureMissing", "Resources/data/share/font/font_small.png", kMissing, kGoesOn, ""},
        BadFile{"SplashMissing", "Resources/data/share/image/title/splash_studio.png", kMissing, kGoesOn, ""},
        BadFile{"UserSettingsGarbage", "home/Tarnisk/SolitairePairs/game.plist", kGarbage, kGoesOn, ""},
        BadFile{"UserSettingsCutShort", "home/Tarnisk/SolitairePairs/game.plist", kCut, kGoesOn, ""},
        BadFile{"PlayersGarbage", "home/Tarnisk/SolitairePairs/players.xml", kGarbage, kGoesOn, ""},
        BadFile{"PlayersCutShort", "home/Tarnisk/SolitairePairs/players.xml", kCut, kGoesOn, ""},
        BadFile{"PlayersEmpty", "home/Tarnisk/SolitairePairs/players.xml", kEmpty, kGoesOn, ""},
        // Well-formed files that hold nothing the reader wants: texts show
        // their keys, the tutorial is not there, the loading screen has no
        // pictures and no splashes.
        BadFile{"StringsForeign", "Resources/data/en/strings.xml", kForeign, kGoesOn, ""},
        BadFile{"TutorialForeign", "Resources/data/share/main/other/tutorial_pair.xml", kForeign, kGoesOn, ""},
        BadFile{"LoadingScreenForeign", "Resources/data/share/main/other/screen_loading.xml", kForeign, kGoesOn,
                ""}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

#undef QOR_EVERY_DAMAGE

using GameOnFewScreens = GameProcess;

// With only the screens that lead on, a player still goes from the title to a
// level of the first pack: the missing backdrop, black screen and notices are
// skipped on the way.
TEST_F(GameOnFewScreens, TheTitleStillLeadsToALevel) {
  Spoil(root_ / "Resources/data/share/main/other/scenes.xml", Damage::kLeadOnOnly);
  if (HasFatalFailure()) return;
  // A player past the tutorial, so that no step stands in the way.
  SavePlayerPastTheTutorial("Mia");
  if (HasFatalFailure()) return;

  Start();
  const GameControls& controls = Controls();
  Click(controls.Widget("title", 1));
  Click(controls.Widget("mode_select", 2));
  Click(controls.Pack(0));
  ASSERT_TRUE(Settle()) << "the levels never stood still";
  // The level's bar comes down over the top of the screen.
  const FramePixels levels = Grab();
  Click(controls.Level("Pack01", 0));
  const bool level = WaitFor([&] { return Grab().Differs(levels, 0, 0, FramePixels::kWidth, 60) > 0.5; }, kDeadline);
  Shot("few_screens_level");
  ASSERT_TRUE(level) << "no level came after the click on its button";
  ASSERT_FALSE(Ended()) << Errors();
  Game().Signal(SIGTERM);
  const std::optional<int> status = Game().Wait(30s);
  ASSERT_TRUE(status.has_value()) << "the game did not end; stderr:\n" << Errors();
  ASSERT_TRUE(WIFEXITED(*status)) << Errors();
  EXPECT_EQ(WEXITSTATUS(*status), 0) << Errors();
  ExpectNoSanitizerReport(Errors());
}

}  // namespace
}  // namespace QOR::test
