/*
 * Exercises JCFileSystem through its singleton and static helpers against a ResourceFolder
 * fixture. It covers setting the base and resource folders, making and listing folders, and
 * reading zip directories. It also loads entries from plain folders, from zip archives with and
 * without a password, and from packed .qor files. Load fills a JCResourceEntry's path, name and
 * password before calling LoadResource, and the tests then inspect the entry's kind, bytes and
 * size.
 */
#include "engine/core/JCFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCErrorReport.h"
#include "engine/core/JCResourceEntry.h"
#include "engine/core/JCStatus.h"
#include "tests/core/ResourceFixture.h"

namespace {

using namespace QOR;
using qor_test::ResourceFolder;

// Counts calls made through the global ErrorCallback, so the Init test can tell whether a missing
// folder was reported.
int gErrorCalls = 0;
int32_t CountError(uint32_t) {
  ++gErrorCalls;
  return 0;
}

// Uses entry.size rather than a terminator, so the trailing zero byte is not part of the text.
std::string EntryText(const JCResourceEntry& entry) {
  return std::string(reinterpret_cast<const char*>(entry.bytes.get()), entry.size);
}

// Loads `name` from the group `path`; returns the status and leaves the entry for inspection.
int Load(JCResourceEntry& entry, const std::string& path, const std::string& name, const std::string& password = "") {
  entry.path = path;
  entry.name = name;
  entry.password = password;
  return JCFileSystem::Instance().LoadResource(entry);
}

TEST(JCFileSystemTest, InitMakesTheResourcesFolderAndReportsIt) {
  ResourceFolder folder;
  JCCallback callback;
  callback.function = &CountError;
  ErrorCallback = &callback;
  gErrorCalls = 0;

  JCFileSystem paths;
  // Backslashes in the input come back as forward slashes, with a trailing separator added to each
  // folder.
  paths.Init(folder.Working() + "\\Play\\X");
  const std::string working = folder.Working() + "/Play/X";
  EXPECT_STREQ(paths.GetBaseFolder(), (working + "/").c_str());
  EXPECT_STREQ(paths.GetResourcesFolder(), (working + "/Resources/").c_str());
  EXPECT_EQ(GetPathKind(working + "/Resources"), kPathFolder);
  EXPECT_EQ(gErrorCalls, 1);  // it was missing
  // parent_path of a path ending in a slash drops only the empty last part, so this expects the
  // working directory to be the Resources folder itself.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(working + "/Resources/").parent_path());

  paths.Init(folder.Working());  // present: nothing reported
  EXPECT_EQ(gErrorCalls, 1);
  // Cleared because ErrorCallback would otherwise keep pointing at this test's local callback
  // after the test returns.
  ErrorCallback = nullptr;
}

TEST(JCFileSystemTest, CreateFolderPathMakesEachLevel) {
  ResourceFolder folder;
  // Mixed separators and a trailing slash are accepted. Repeating a path that already exists still
  // returns true, while a file partway along the path makes the call fail.
  EXPECT_TRUE(JCFileSystem::CreateFolderPath(folder.Path("one/two\\three/")));
  EXPECT_EQ(GetPathKind(folder.Path("one/two/three")), kPathFolder);
  EXPECT_TRUE(JCFileSystem::CreateFolderPath(folder.Path("one/two")));
  EXPECT_FALSE(JCFileSystem::CreateFolderPath(folder.Path("main.txt/below")));  // a file is in the way
}

TEST(JCFileSystemTest, ListsFoldersAndArchives) {
  ResourceFolder folder;
  std::vector<std::string> names;
  JCFileSystem::ListFolder(folder.Path(""), "*", kListFiles, names);
  EXPECT_EQ(names, (std::vector<std::string>{"main.txt", "top.xml", "two words.txt"}));
  names.clear();
  JCFileSystem::ListFolder(folder.Path(""), "*", kListFolders, names);
  EXPECT_EQ(names, (std::vector<std::string>{"archives", "data"}));
  names.clear();
  // With the pattern "bin" only the .bin files match, and a kind value of 2 yields no names.
  JCFileSystem::ListFolder(folder.Path("data/packed"), "bin", kListFiles, names);
  EXPECT_EQ(names, (std::vector<std::string>{"plain.bin", "tiny.bin"}));
  names.clear();
  JCFileSystem::ListFolder(folder.Path(""), "*", 2, names);
  EXPECT_TRUE(names.empty());

  // ListZipEntries appends to what the vector already holds and does not sort, which is why
  // secret.txt follows sub/inner.xml.
  names = {"before"};
  JCFileSystem::ListZipEntries(folder.Path("archives/cards.zip"), names);
  EXPECT_EQ(names, (std::vector<std::string>{"before", "readme.txt", "settings.plist", "sub/inner.xml", "secret.txt",
                                             "secret_long.txt"}));
  for (const char* notAnArchive : {"archives/truncated.zip", "archives/fake.zip", "main.txt", "missing.zip"}) {
    names.clear();
    JCFileSystem::ListZipEntries(folder.Path(notAnArchive), names);
    EXPECT_TRUE(names.empty()) << notAnArchive;
  }
}

TEST(JCFileSystemTest, SniffsZipSignature) {
  ResourceFolder folder;
  // 1 marks a zip signature, 0 a readable file without one, and -1 a missing file.
  EXPECT_EQ(SniffFileSignature(folder.Path("archives/cards.zip")), 1);
  EXPECT_EQ(SniffFileSignature(folder.Path("main.txt")), 0);
  EXPECT_EQ(SniffFileSignature(folder.Path("data/packed/tiny.bin")), 0);
  EXPECT_EQ(SniffFileSignature(folder.Path("missing")), -1);
}

TEST(JCFileSystemTest, LoadsFromFoldersAndArchives) {
  ResourceFolder folder;
  JCResourceEntry entry;
  ASSERT_EQ(Load(entry, "", "main.txt"), kStatusOk);
  EXPECT_EQ(entry.kind, kResourceFile);
  EXPECT_EQ(EntryText(entry), "main entry text\n");
  // A successful load keeps a zero byte at bytes[size], one past the data.
  EXPECT_EQ(entry.bytes[entry.size], 0);

  JCResourceEntry inArchive;
  ASSERT_EQ(Load(inArchive, "archives/cards.zip", "sub/inner.xml"), kStatusOk);
  EXPECT_EQ(inArchive.size, 41u);
  EXPECT_EQ(inArchive.bytes[inArchive.size], 0);

  JCResourceEntry packed;
  // hello.qor comes back unpacked: 200 lines of 32 bytes each, 6400 bytes in all.
  ASSERT_EQ(Load(packed, "data/packed", "hello.qor"), kStatusOk);
  EXPECT_EQ(packed.size, 200u * 32u);
  EXPECT_EQ(EntryText(packed).substr(0, 32), "line 0000 of the packed fixture\n");
}

// A folder file used to count its terminating zero in its size, so the same
// binary property list read one byte longer from a folder than from an archive.
TEST(JCFileSystemTest, FolderFileSizeMatchesArchiveEntry) {
  ResourceFolder folder;
  JCResourceEntry fromFolder, fromArchive;
  ASSERT_EQ(Load(fromFolder, "data/share/plist", "settings.plist"), kStatusOk);
  ASSERT_EQ(Load(fromArchive, "archives/cards.zip", "settings.plist"), kStatusOk);
  const std::string onDisk = qor_test::ReadFile(folder.Path("data/share/plist/settings.plist"));
  // Both sizes must equal the file's length on disk, so neither source counts the terminating
  // zero.
  EXPECT_EQ(fromFolder.size, onDisk.size());
  EXPECT_EQ(fromArchive.size, onDisk.size());
  EXPECT_EQ(EntryText(fromFolder), EntryText(fromArchive));
  EXPECT_EQ(fromFolder.bytes[fromFolder.size], 0);  // still terminated
}

TEST(JCFileSystemTest, EncryptedEntriesNeedThePassword) {
  ResourceFolder folder;
  const std::string password = "TarniskCardsSecret";
  struct Case {
    const char* archive;
    const char* name;
    const char* start;
    uint32_t size;
  };
  const Case cases[] = {
      // Info-ZIP's entries: the password is checked against the time.
      {"archives/cards.zip", "secret.txt", "the se", 16},
      {"archives/cards.zip", "secret_long.txt", "a long", 600},
      // minizip's entries: the password is checked against the checksum.
      {"archives/crccheck.zip", "crc_secret.txt", "stored", 32},
      {"archives/crccheck.zip", "crc_secret_long.txt", "checke", 1160},
  };
  for (const Case& c : cases) {
    JCResourceEntry entry;
    ASSERT_EQ(Load(entry, c.archive, c.name, password), kStatusOk) << c.name;
    EXPECT_EQ(EntryText(entry).substr(0, 6), c.start) << c.name;
    EXPECT_EQ(entry.size, c.size) << c.name;
    JCResourceEntry without;
    // Loading with no password or with a wrong one must fail, leaving no kind and no bytes.
    EXPECT_NE(Load(without, c.archive, c.name), kStatusOk) << c.name;
    EXPECT_EQ(without.kind, kResourceNone);
    EXPECT_FALSE(without.bytes);
    JCResourceEntry wrong;
    EXPECT_NE(Load(wrong, c.archive, c.name, "WrongPassword"), kStatusOk) << c.name;
    EXPECT_FALSE(wrong.bytes);
  }
  // A plain entry opens without the password, and also when one is given.
  JCResourceEntry plain, plainWithPassword;
  // A password given for an unencrypted entry is ignored, so both loads yield the same 880 bytes.
  EXPECT_EQ(Load(plain, "archives/cards.zip", "readme.txt"), kStatusOk);
  EXPECT_EQ(Load(plainWithPassword, "archives/cards.zip", "readme.txt", password), kStatusOk);
  EXPECT_EQ(EntryText(plain), EntryText(plainWithPassword));
  EXPECT_EQ(plain.size, 880u);
}

TEST(JCFileSystemTest, WrongPasswordFails) {
  ResourceFolder folder;
  JCResourceEntry entry;
  // In this archive the string WrongPassword is the real password, and the password that opens the
  // other archives is refused.
  EXPECT_NE(Load(entry, "archives/otherpass.zip", "other.txt", "TarniskCardsSecret"), kStatusOk);
  EXPECT_FALSE(entry.bytes);
  JCResourceEntry right;
  EXPECT_EQ(Load(right, "archives/otherpass.zip", "other.txt", "WrongPassword"), kStatusOk);
  EXPECT_EQ(EntryText(right), "the other secret\n");
}

TEST(JCFileSystemTest, BadInputFailsClearly) {
  ResourceFolder folder;
  struct Case {
    const char* path;
    const char* name;
    int expected;
  };
  // As the cases show, a missing archive, entry, folder or empty name gives kStatusFailed, and
  // damaged or mis-sized data gives kStatusNotRunning. A missing file in an existing folder or an
  // unusable .qor header gives kStatusNoCallback.
  const Case cases[] = {
      {"archives/truncated.zip", "readme.txt", kStatusFailed},    // no central directory
      {"archives/corrupt.zip", "readme.txt", kStatusNotRunning},  // damaged data
      {"archives/cards.zip", "nothere.txt", kStatusFailed},
      {"archives/cards.zip", "", kStatusFailed},
      {"archives/fake.zip", "x", kStatusFailed},
      {"no/such/folder", "main.txt", kStatusFailed},
      {"", "nothere.txt", kStatusNoCallback},
      {"data/packed", "short.qor", kStatusNoCallback},        // shorter than its header
      {"data/packed", "huge.qor", kStatusNoCallback},         // 4 GiB declared
      {"data/packed", "corrupt.qor", kStatusNotRunning},      // LZO data damaged
      {"data/packed", "wrongsize.qor", kStatusNotRunning},    // more than declared
      {"data/packed", "shortsize.qor", kStatusNotRunning},    // less than declared
  };
  for (const Case& c : cases) {
    JCResourceEntry entry;
    EXPECT_EQ(Load(entry, c.path, c.name), c.expected) << c.path << " " << c.name;
    // Whatever the failing status, the entry is left empty: kind none, no bytes, size zero.
    EXPECT_EQ(entry.kind, kResourceNone);
    EXPECT_FALSE(entry.bytes);
    EXPECT_EQ(entry.size, 0u);
  }
}

TEST(JCFileSystemTest, FreeDataOnlyFreesBytes) {
  ResourceFolder folder;
  JCResourceEntry entry;
  ASSERT_EQ(Load(entry, "", "main.txt"), kStatusOk);
  // FreeData resets the kind as well as releasing the bytes, and it accepts a null entry.
  JCResourceEntry::FreeData(&entry);
  EXPECT_EQ(entry.kind, kResourceNone);
  EXPECT_FALSE(entry.bytes);
  JCResourceEntry::FreeData(nullptr);
}

TEST(JCFileSystemTest, AppDataFolderComesFromThePlatform) {
  // Only checks that the platform reports some folder for each query.
  EXPECT_FALSE(GetAppDataFolder().empty());
  EXPECT_FALSE(GetCurrentFolder().empty());
}

}  // namespace
