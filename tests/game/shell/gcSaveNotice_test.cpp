#include "game/shell/gcSaveNotice.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/gcGlobals.h"
#include "tests/game/shell/GlobalsFolder.h"
#include "tests/game/shell/ShellTestFolder.h"

namespace {

namespace fs = std::filesystem;
using QOR::gcGlobals;
using QOR::gcSaveNotice;
using QOR::PlatformFiles;
using qor_test::GlobalsFolder;
using qor_test::TempFolder;

// Globals on a 1024 by 768 desktop that change no screen mode and write each
// notice they would show into `shown`.
void PrepareGlobals(gcGlobals& globals, std::vector<std::string>& shown) {
  globals.SetDesktopSize([](int32_t& w, int32_t& h) {
    w = 1024;
    h = 768;
  });
  globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
  globals.GetSaveNotice().SetShower([&shown](const std::string&, const std::string& text) { shown.push_back(text); });
}

// The player is told at the first failed save, not again while the saves keep
// failing the same way, and again at the first failure after a save that
// worked or when the cause changes.
TEST(gcSaveNotice, TellsOncePerRunOfFailures) {
  struct Case {
    const char* name;
    const char* outcomes;  // per save: 'f' full disk, 'n' not allowed, 's' saved
    int shown;
  };
  const Case cases[] = {
      {"all saved", "sss", 0},
      {"one failure", "f", 1},
      {"failing on", "fffff", 1},
      {"failing from the start, then saved", "fffs", 1},
      {"failing again after a save that worked", "ffsff", 2},
      {"three runs of failures", "fsfsf", 3},
      {"the cause changes", "ffnn", 2},
  };
  for (const Case& c : cases) {
    gcSaveNotice notice;
    std::vector<std::string> shown;
    notice.SetShower([&](const std::string& caption, const std::string& text) {
      EXPECT_EQ(caption, "Warning");
      shown.push_back(text);
    });
    for (const char* outcome = c.outcomes; *outcome; ++outcome) {
      if (*outcome == 's') {
        notice.Saved();
      } else {
        notice.Failed("/home/p/.local/share/Tarnisk/SolitairePairs/", "players.xml",
                      *outcome == 'f' ? PlatformFiles::kFaultNoSpace : PlatformFiles::kFaultNotAllowed);
      }
    }
    EXPECT_EQ(static_cast<int>(shown.size()), c.shown) << c.name;
    EXPECT_EQ(notice.GetTimesShown(), c.shown) << c.name;
    for (const std::string& text : shown) {
      EXPECT_NE(text.find("\"/home/p/.local/share/Tarnisk/SolitairePairs/\""), std::string::npos) << text;
    }
  }
}

// Each cause is said in words a player understands, with the folder named.
TEST(gcSaveNotice, NamesTheFolderAndTheReason) {
  const struct {
    PlatformFiles::Fault fault;
    const char* words;
  } cases[] = {
      {PlatformFiles::kFaultNoSpace, "the disk is full"},
      {PlatformFiles::kFaultNotAllowed, "not allowed to write"},
      {PlatformFiles::kFaultReadOnly, "can only be read"},
      {PlatformFiles::kFaultTooLarge, "file-size limit"},
      {PlatformFiles::kFaultNoFolder, "does not exist"},
      {PlatformFiles::kFaultNotAFolder, "a file stands where a folder"},
      {PlatformFiles::kFaultIsAFolder, "stands where \"game.plist\" should be"},
      {PlatformFiles::kFaultOther, "refused to write \"game.plist\""},
      {PlatformFiles::kFaultLinkLoop, "\"game.plist\" is a symbolic link that leads round in a loop"},
  };
  for (const auto& c : cases) {
    const std::string text = gcSaveNotice::Text("/saves/", "game.plist", c.fault);
    EXPECT_NE(text.find("could not be saved in the folder \"/saves/\""), std::string::npos) << text;
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
    EXPECT_NE(text.find("The game goes on"), std::string::npos) << text;
  }
}

// The first save of a run is the settings' at start-up: a save folder that
// cannot be made is told then, once.
TEST(gcSaveNotice, AStartThatCannotSaveIsToldOnce) {
  GlobalsFolder folder("pair");
  fs::create_directories(folder.Home());
  TempFolder::Write(folder.Home("Tarnisk"), "a file where the company's folder should be");
  gcGlobals globals;
  std::vector<std::string> shown;
  PrepareGlobals(globals, shown);
  ASSERT_TRUE(globals.Init("game.plist"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(globals.GetSaveFolder()), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("a file stands where a folder"), std::string::npos) << shown[0];
  EXPECT_EQ(TempFolder::Read(folder.Home("Tarnisk")), "a file where the company's folder should be");
}

// A folder where the settings file should be is neither read (its reported
// size is no length) nor left to fail every save: it is moved aside, the
// player is told where, and the settings are saved anew.
TEST(gcSaveNotice, ASettingsFileThatIsAFolderIsMovedAsideAndTold) {
  GlobalsFolder folder("pair");
  const std::string save = folder.Home("Tarnisk/SolitairePairs/");
  fs::create_directories(save + "game.plist/inside");
  TempFolder::Write(save + "game.plist/inside/note", "kept");
  gcGlobals globals;
  std::vector<std::string> saveFailures;
  PrepareGlobals(globals, saveFailures);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(globals.Init("game.plist"));
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("[Warning] The settings file \"" + save + "game.plist\"\ncould not be read (it is a folder"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find(save + "game.plist.unreadable-1"), std::string::npos) << printed;
  EXPECT_EQ(TempFolder::Read(save + "game.plist.unreadable-1/inside/note"), "kept");
  EXPECT_TRUE(fs::is_regular_file(save + "game.plist"));
  EXPECT_TRUE(saveFailures.empty());
}

// While it lives, the calling thread is bound by file permissions even when
// it runs as the superuser: root's override of them is set aside (raised
// again at the end), so that a read-only folder refuses its writes.
class BoundByPermissions {
 public:
  BoundByPermissions() {
    if (::geteuid() != 0) return;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~BoundByPermissions() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  BoundByPermissions(const BoundByPermissions&) = delete;
  BoundByPermissions& operator=(const BoundByPermissions&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool lowered_ = false;
};

// A players file that is a symbolic link is written where the link leads: a
// save that fails there names that folder (and the link) with the reason met
// there, never the save folder, which could be written; a loop of links is
// named as one. Real links in a real folder, saved by the globals.
TEST(gcSaveNotice, ALinkedPlayersFileNamesTheFolderWhereTheWriteFailed) {
  enum class Link { kIntoLockedFolder, kIntoMissingFolder, kLoop };
  const struct {
    const char* name;
    Link link;
  } cases[] = {
      {"a link into a read-only folder", Link::kIntoLockedFolder},
      {"a link into a folder that does not exist", Link::kIntoMissingFolder},
      {"a loop of links", Link::kLoop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalsFolder folder("pair");
    const fs::path save = folder.Home("Tarnisk/SolitairePairs");
    const fs::path elsewhere = fs::path(folder.Home("elsewhere"));
    fs::create_directories(save);
    fs::create_directories(elsewhere);
    std::string where;  // the folder the player must read
    std::string words;  // the reason the player must read
    switch (c.link) {
      case Link::kIntoLockedFolder:
        // A relative link: the folder is named as it is found, without "..".
        TempFolder::Write((elsewhere / "players.xml").string(), "kept");
        fs::create_symlink("../../elsewhere/players.xml", save / "players.xml");
        fs::permissions(elsewhere, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        where = fs::canonical(elsewhere).string() + "/";
        words = "the game is not allowed to write in this folder";
        break;
      case Link::kIntoMissingFolder:
        fs::create_symlink(elsewhere / "gone" / "players.xml", save / "players.xml");
        where = (elsewhere / "gone").string() + "/";
        words = "the folder does not exist.";
        break;
      case Link::kLoop:
        fs::create_symlink("players.xml.other", save / "players.xml");
        fs::create_symlink("players.xml", save / "players.xml.other");
        where = save.string() + "/";
        words = "\"players.xml\" is a symbolic link that leads round in a loop";
        break;
    }
    gcGlobals globals;
    std::vector<std::string> shown;
    PrepareGlobals(globals, shown);
    ASSERT_TRUE(globals.Init("game.plist"));
    ASSERT_TRUE(shown.empty()) << shown[0];
    {
      BoundByPermissions bound;
      if (c.link == Link::kIntoLockedFolder) {
        // The case stands only if the folder really refuses this thread.
        TempFolder::Write((elsewhere / "probe").string(), "x");
        ASSERT_FALSE(fs::exists(elsewhere / "probe")) << "the read-only folder let the test write";
      }
      globals.SaveAll();
    }
    fs::permissions(elsewhere, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("could not be saved in the folder \"" + where + "\":\n" + words), std::string::npos)
        << shown[0];
    if (c.link != Link::kLoop) {
      // The link is named, with where it leads.
      EXPECT_NE(shown[0].find((save / "players.xml").string() + "\"\nis a link to \"" + where + "players.xml\""),
                std::string::npos)
          << shown[0];
    }
    // Nothing was written over: the links stay, the linked file is as it was.
    EXPECT_TRUE(fs::is_symlink(save / "players.xml"));
    if (c.link == Link::kIntoLockedFolder) {
      EXPECT_EQ(TempFolder::Read((elsewhere / "players.xml").string()), "kept");
    }
  }
}

}  // namespace
