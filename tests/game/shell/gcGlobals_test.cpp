#include "game/shell/gcGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCXmlText.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "tests/game/shell/GlobalsFolder.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

namespace fs = std::filesystem;
using QOR::gcGlobals;
using qor_test::GlobalsFolder;
using qor_test::TempFolder;

struct ScreenCall {
  int width = 0, height = 0;
  bool fullscreen = false, letterbox = false;
};

void Wire(gcGlobals& globals, int desktopWidth, int desktopHeight, ScreenCall& call) {
  globals.SetDesktopSize([=](int32_t& w, int32_t& h) {
    w = desktopWidth;
    h = desktopHeight;
  });
  globals.SetScreenModeSetter([&](int32_t w, int32_t h, bool full, bool box) { call = {w, h, full, box}; });
}

TEST(gcGlobals, ScreenModesAndBars) {
  struct Case {
    int width, height;
    bool userFullscreen;
    bool fullscreen, side, top;
    int bar;
  };
  const Case cases[] = {
      {800, 600, false, true, false, false, 0},      // too small: forced fullscreen, 4:3 keeps no bars
      {1280, 1024, true, true, false, true, 128},    // taller than 4:3: bars above and below
      {1920, 1080, true, true, true, false, 170},    // wider: side bars, (1920 * 768 / 1080 - 1024) / 2
      {1600, 1200, true, true, false, false, 0},     // 4:3: none
      {2560, 1080, false, false, true, false, 398},  // windowed stays windowed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    GlobalsFolder folder("pair");
    fs::create_directories(folder.Home("Tarnisk/SolitairePairs"));
    TempFolder::Write(folder.Home("Tarnisk/SolitairePairs/game.plist"),
                      std::string("<root version=\"1.0\"><dict><key>fullscreen</key><") +
                          (c.userFullscreen ? "true" : "false") + "/></dict></root>");
    gcGlobals globals;
    ScreenCall call;
    Wire(globals, c.width, c.height, call);
    ASSERT_TRUE(globals.Init("game.plist"));
    EXPECT_EQ(call.width, 1024);
    EXPECT_EQ(call.height, 768);
    EXPECT_EQ(call.fullscreen, c.fullscreen);
    EXPECT_TRUE(call.letterbox);
    EXPECT_EQ(globals.IsFullscreen(), c.fullscreen);
    EXPECT_EQ(globals.GetLetterbox().side, c.side);
    EXPECT_EQ(globals.GetLetterbox().top, c.top);
    EXPECT_EQ(globals.GetLetterbox().barSize, c.bar);
    // The forced value is what was saved.
    const std::string saved = TempFolder::Read(folder.Home("Tarnisk/SolitairePairs/game.plist"));
    EXPECT_NE(saved.find(c.fullscreen ? "<true />" : "<false />"), std::string::npos) << saved;
    globals.DrawLetterbox();  // without a renderer it queues nothing and must not fail
    globals.Shutdown();
  }
}

TEST(gcGlobals, LetterboxKeepsFlagsOnFourByThreeAndComputesWithoutIntegerRatio) {
  const QOR::gcLetterbox side{true, false, 0};
  EXPECT_TRUE(gcGlobals::ComputeLetterbox(1024, 768, side).side);
  EXPECT_EQ(gcGlobals::ComputeLetterbox(1920, 1080, {}).barSize, 170);
  EXPECT_EQ(gcGlobals::ComputeLetterbox(1366, 768, {}).barSize, 171);
  EXPECT_GE(gcGlobals::ComputeLetterbox(1025, 768, {}).barSize, 0);
  EXPECT_EQ(gcGlobals::ComputeLetterbox(0, 0, side).side, true);
}

TEST(gcGlobals, UserFileGivesBackOnlyFullscreenAndHash) {
  GlobalsFolder folder("bowling");
  fs::create_directories(folder.Home("Tarnisk/SolitaireBowling"));
  TempFolder::Write(folder.Home("Tarnisk/SolitaireBowling/game.plist"),
                    "<root version=\"1.0\"><dict><key>lang</key><string>de</string><key>edition</key><string>chain</string>"
                    "<key>fullscreen</key><true/><key>player_hash</key><string>h1</string>"
                    "<key>archive_password</key><string>other</string></dict></root>");
  gcGlobals globals;
  ScreenCall call;
  Wire(globals, 1920, 1080, call);
  ASSERT_TRUE(globals.Init("game.plist"));
  EXPECT_EQ(globals.GetSettings().GetString("lang"), "en");
  EXPECT_EQ(globals.GetSettings().GetString("edition"), "bowling");
  EXPECT_EQ(globals.GetEdition().GetString("product"), "SolitaireBowling");
  EXPECT_FALSE(globals.IsChainMode());
  EXPECT_TRUE(globals.IsFullscreen());
  EXPECT_EQ(globals.GetPlayerHash(), "h1");
  EXPECT_EQ(globals.GetSaveFolder(), folder.Home("Tarnisk/SolitaireBowling/"));
  EXPECT_EQ(globals.GetCardFacesFile(1), "data/share/image/cards cards_bright.png");
  EXPECT_EQ(globals.GetCardFacesFile(7), "");
  // The shipped password never goes to the user's file.
  const std::string saved = TempFolder::Read(folder.Home("Tarnisk/SolitaireBowling/game.plist"));
  EXPECT_EQ(saved.find("archive_password"), std::string::npos);
  EXPECT_EQ(saved.rfind("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<root version=\"1.0\">\n\t<dict>", 0), 0u) << saved;
  EXPECT_NE(saved.find("<string>h1</string>"), std::string::npos);
  // A save that cannot be written is reported and leaves what is there.
  const std::string kept = TempFolder::Read(folder.Home("Tarnisk/SolitaireBowling/game.plist"));
  fs::permissions(folder.Home("Tarnisk/SolitaireBowling"), fs::perms::owner_write, fs::perm_options::remove);
  if (::geteuid() != 0) {
    globals.SetPlayerHash("h2");
    EXPECT_FALSE(globals.SaveSettings());
    EXPECT_EQ(TempFolder::Read(folder.Home("Tarnisk/SolitaireBowling/game.plist")), kept);
  }
  fs::permissions(folder.Home("Tarnisk/SolitaireBowling"), fs::perms::owner_write, fs::perm_options::add);
  fs::remove(folder.Home("Tarnisk/SolitaireBowling/game.plist"));
  fs::create_directories(folder.Home("Tarnisk/SolitaireBowling/game.plist/in"));
  EXPECT_FALSE(globals.SaveSettings());
  EXPECT_TRUE(fs::is_directory(folder.Home("Tarnisk/SolitaireBowling/game.plist/in")));
  fs::remove_all(folder.Home("Tarnisk/SolitaireBowling/game.plist"));
  globals.SetPlayerHash("h1");
  // A settings file that parses but is not a dictionary changes nothing.
  TempFolder::Write(folder.Home("Tarnisk/SolitaireBowling/game.plist"), "<root><array/></root>");
  globals.LoadSettingsFile("game.plist");
  EXPECT_EQ(globals.GetPlayerHash(), "h1");
}

// The user's settings file holding a character XML forbids (here a control
// character, which the writer would put back as a reference no strict reader
// takes), or not reading at all: it is kept aside, never written over unseen,
// the player is told, and the settings file written anew holds no such
// character.
TEST(gcGlobals, ADamagedUserSettingsFileIsKeptAsideAndTold) {
  const std::string damaged[] = {
      "<root version=\"1.0\"><dict><key>fullscreen</key><true/><key>player_hash</key><string>\x01</string></dict></root>",
      "<root version=\"1.0\"><dict><key>player_hash</key><string>&#x1;</string></dict></root>",
      "<root version=\"1.0\"><dict><key>fullscreen</key><true/></dict>",
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(content);
    GlobalsFolder folder("bowling");
    const std::string save = folder.Home("Tarnisk/SolitaireBowling/");
    fs::create_directories(save);
    TempFolder::Write(save + "game.plist", content);
    gcGlobals globals;
    ScreenCall call;
    Wire(globals, 1920, 1080, call);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(globals.Init("game.plist"));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("[Warning] The settings file \"" + save + "game.plist\"\ncould not be read ("),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find(save + "game.plist.unreadable-1"), std::string::npos) << printed;
    EXPECT_EQ(TempFolder::Read(save + "game.plist.unreadable-1"), content);
    EXPECT_FALSE(globals.IsFullscreen());  // the settings start anew
    const std::string written = TempFolder::Read(save + "game.plist");
    EXPECT_EQ(written.find("&#"), std::string::npos) << written;
    EXPECT_EQ(written.find('\x01'), std::string::npos) << written;
    globals.Shutdown();
  }
}

// While it lives, this process obeys the mode bits of files even when it runs
// as root (which otherwise reads a file whatever its mode): the powers to pass
// them are taken out of its effective set and put back afterwards.
class ObeyingFileModes {
 public:
  ObeyingFileModes() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~ObeyingFileModes() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  ObeyingFileModes(const ObeyingFileModes&) = delete;
  ObeyingFileModes& operator=(const ObeyingFileModes&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool lowered_ = false;
};

// A settings file there that the game may not read (mode 000 in a folder it
// may write): the settings it holds would be lost to the first save, so it is
// kept aside and the player told, as for a damaged one.
TEST(gcGlobals, AUserSettingsFileThatMayNotBeReadIsKeptAsideAndTold) {
  GlobalsFolder folder("bowling");
  const std::string save = folder.Home("Tarnisk/SolitaireBowling/");
  fs::create_directories(save);
  const std::string content =
      "<root version=\"1.0\"><dict><key>fullscreen</key><true/><key>player_hash</key><string>h</string></dict></root>";
  TempFolder::Write(save + "game.plist", content);
  fs::permissions(save + "game.plist", fs::perms::none);
  gcGlobals globals;
  ScreenCall call;
  Wire(globals, 1920, 1080, call);
  std::string printed;
  {
    ObeyingFileModes obeying;
    ASSERT_EQ(TempFolder::Read(save + "game.plist"), "");  // the mode is obeyed
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(globals.Init("game.plist"));
    printed = ::testing::internal::GetCapturedStderr();
  }
  EXPECT_NE(printed.find("[Warning] The settings file \"" + save + "game.plist\"\ncould not be read ("),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find(save + "game.plist.unreadable-1"), std::string::npos) << printed;
  EXPECT_EQ(TempFolder::Read(save + "game.plist.unreadable-1"), content);
  // The start's save writes a new file beside the one kept.
  EXPECT_TRUE(globals.SaveSettings());
  const std::string written = TempFolder::Read(save + "game.plist");
  EXPECT_NE(written.find("<key>player_hash</key>"), std::string::npos) << written;
  globals.Shutdown();
}

// The name of the player last chosen, whatever it holds, reads back as it was
// saved: a carriage return, or a text of blanks alone, would not if written as
// they are.
TEST(gcGlobals, TheSavedPlayerNameReadsBackAsItWas) {
  for (const std::string hash : {"\r", " ", "\t\n", "a\r\nb", " x "}) {
    SCOPED_TRACE(hash);
    GlobalsFolder folder("bowling");
    gcGlobals globals;
    ScreenCall call;
    Wire(globals, 1920, 1080, call);
    ASSERT_TRUE(globals.Init("game.plist"));
    globals.SetPlayerHash(hash);
    ASSERT_TRUE(globals.SaveSettings());
    const std::string saved = TempFolder::Read(folder.Home("Tarnisk/SolitaireBowling/game.plist"));
    pugi::xml_document strict;
    std::string why;
    EXPECT_TRUE(QOR::ParseXmlDocument(strict, saved.data(), saved.size(), &why)) << why << "\n" << saved;
    globals.SetPlayerHash("other");
    ::testing::internal::CaptureStderr();
    globals.LoadSettingsFile("game.plist");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    EXPECT_EQ(globals.GetPlayerHash(), hash) << saved;
    ASSERT_TRUE(globals.SaveSettings());
    EXPECT_EQ(TempFolder::Read(folder.Home("Tarnisk/SolitaireBowling/game.plist")), saved);
    globals.Shutdown();
  }
}

// The shipped settings and the editions are read in the encoding they
// declare; a character XML forbids in either is a read error that names the
// file, and the start fails as for a file that does not parse.
TEST(gcGlobals, ShippedPropertyListsTakeTheirEncodingAndRefuseForbiddenCharacters) {
  {
    GlobalsFolder folder("pair");
    const std::string shipped = TempFolder::Read(folder.Resources() + "/game.plist");
    const size_t declaration = shipped.find("?>");
    ASSERT_NE(declaration, std::string::npos) << shipped;
    std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + shipped.substr(declaration + 2);
    TempFolder::Write(folder.Resources() + "/game.plist", latin);
    gcGlobals globals;
    ScreenCall call;
    Wire(globals, 1024, 768, call);
    EXPECT_TRUE(globals.Init("game.plist"));
    globals.Shutdown();
  }
  for (const char* file : {"game.plist", "data/share/main/other/editions.plist"}) {
    SCOPED_TRACE(file);
    GlobalsFolder folder("pair");
    const std::string path = folder.Resources() + "/" + file;
    std::string content = TempFolder::Read(path);
    const size_t key = content.find("<key>");
    ASSERT_NE(key, std::string::npos);
    content.insert(key, "<key>note</key><string>a&#1;</string>");
    TempFolder::Write(path, content);
    gcGlobals globals;
    ScreenCall call;
    Wire(globals, 1024, 768, call);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(globals.Init("game.plist"));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(std::string(file == std::string("game.plist") ? "game.plist" : "editions.plist") +
                           ": Plist: XML parsed with error a reference to no XML character (&#1;)"),
              std::string::npos)
        << printed;
    globals.Shutdown();
  }
}

TEST(gcGlobals, MissingEditionGivesItsMessageAndFalse) {
  GlobalsFolder folder("nosuch");
  gcGlobals globals;
  ScreenCall call;
  Wire(globals, 1024, 768, call);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(globals.Init("game.plist"));
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("EDITION with name \"nosuch\" not found"), std::string::npos) << printed;
  EXPECT_FALSE(fs::exists(folder.Home()));
}

// Every player whose set the list lacks is shown the classic faces: a list
// without them ends the start, naming the file.
TEST(gcGlobals, ACardFaceListWithoutTheClassicFacesEndsTheStartNamingIt) {
  const struct {
    const char* list;
    bool starts;
  } cases[] = {
      {R"(<cards_faces><faces id="1" file="data/share/image/cards cards_bright.png"/></cards_faces>)", false},
      {R"(<cards_faces/>)", false},
      {R"(<cards_faces><faces id="01" file="data/share/image/cards cards_classic.png"/></cards_faces>)", false},
      {R"(<cards_faces><faces id="1" file="data/share/image/cards cards_bright.png"/>)"
       R"(<faces id="0" file="data/share/image/cards cards_classic.png"/></cards_faces>)",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    GlobalsFolder folder("pair");
    folder.Write("data/share/main/other/cards_faces.xml", c.list);
    gcGlobals globals;
    ScreenCall call;
    Wire(globals, 1024, 768, call);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(globals.Init("game.plist"), c.starts);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const std::string told = "[Error] data/share/main/other cards_faces.xml: lists no classic card faces";
    EXPECT_EQ(printed.find(told) != std::string::npos, !c.starts) << printed;
    globals.Shutdown();
  }
}

TEST(gcGlobals, MissingShippedSettingsIsFalse) {
  GlobalsFolder folder("pair");
  gcGlobals globals;
  EXPECT_FALSE(globals.Init("nothing.plist"));
}

TEST(gcGlobals, NoUsableSaveFolderIsAnErrorNeverTheRoot) {
  for (const char* edition : {"nameless", "climbing"}) {
    SCOPED_TRACE(edition);
    GlobalsFolder folder(edition);
    gcGlobals globals;
    ScreenCall call;
    Wire(globals, 1024, 768, call);
    ASSERT_TRUE(globals.Init("game.plist"));
    EXPECT_EQ(globals.GetSaveFolder(), "");
    EXPECT_FALSE(globals.SaveSettings());
    // Nothing was written anywhere below the application-data folder.
    EXPECT_FALSE(fs::exists(folder.Home()));
  }
}

TEST(gcGlobals, EditionFlagsReachThePackRules) {
  GlobalsFolder folder("sells");
  gcGlobals globals;
  ScreenCall call;
  Wire(globals, 1024, 768, call);
  ASSERT_TRUE(globals.Init("game.plist"));
  EXPECT_TRUE(globals.HasInApp());
  EXPECT_TRUE(globals.IsChainMode());
  EXPECT_FALSE(globals.IsFreeEdition());
  EXPECT_EQ(globals.GetPlatform(), 0);
  EXPECT_FALSE(globals.IsMobilePlatform());
}

TEST(gcGlobals, ResourceListAndLanguageFolder) {
  GlobalsFolder folder("pair");
  gcGlobals globals;
  ScreenCall call;
  Wire(globals, 1024, 768, call);
  ASSERT_TRUE(globals.Init("game.plist"));
  EXPECT_FALSE(globals.LoadResourceList("data/share/main/other missing.xml"));
  EXPECT_TRUE(globals.LoadResourceList("data/share/main/other resource_list.xml"));
  EXPECT_EQ(globals.GetLanguageFolder(), "data/en");
  EXPECT_NE(QOR::Repository->FindEntry("data/en strings.xml"), nullptr);
  globals.RemoveResourceList();
  EXPECT_EQ(globals.GetLanguageFolder(), "");
}

TEST(gcGlobals, RemovingTheCurrentPlayerClearsTheGlobalsFirst) {
  GlobalsFolder folder("pair");
  gcGlobals globals;
  ScreenCall call;
  Wire(globals, 1024, 768, call);
  ASSERT_TRUE(globals.Init("game.plist"));
  auto* player = new QOR::gPlayer_Solitaire();
  player->SetName(L"A");
  ASSERT_TRUE(globals.GetPlayerManager()->AddPlayer(player));
  EXPECT_EQ(globals.GetPlayer(), player);
  ASSERT_TRUE(globals.GetPlayerManager()->RemovePlayer(L"A"));
  EXPECT_EQ(globals.GetPlayer(), nullptr);
}

}  // namespace
