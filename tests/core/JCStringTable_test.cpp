// The string table read from a workbook saved by a spreadsheet program, the
// edition store over the resource repository, and the configuration XML guard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <pugixml.hpp>

#include "engine/core/EnsureXmlLoaded.h"
#include "engine/core/JCEditionStore.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"

using namespace QOR;

namespace {

const std::string kFixtures = std::string(QOR_TEST_SOURCE_DIR) + "/tests/core/fixtures/";

class StringTableFromWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(document.load_file((kFixtures + "strings_workbook.xml").c_str()));
    ASSERT_TRUE(table.LoadWorkbook(document, 0, 0));
  }
  pugi::xml_document document;
  JCStringTable table;
};

TEST_F(StringTableFromWorkbook, ReadsEveryRowWithDefaultColumns) {
  EXPECT_EQ(table.GetKeyColumn(), 1);
  EXPECT_EQ(table.GetValueColumn(), 2);
  EXPECT_EQ(table.GetEntryCount(), 9);  // the heading row is a row too
  EXPECT_STREQ(table.Lookup("key"), "text");
  EXPECT_STREQ(table.Lookup("hello"), "Hello, world");
  EXPECT_STREQ(table.Lookup("title"), "Пасьянс");
  EXPECT_EQ(table.GetWideC("menu_play"), L"Играть ▶");
  EXPECT_EQ(table.GetWide("title"), L"Пасьянс");
  EXPECT_EQ(table.Entries()[2]->row, 3);
}

TEST_F(StringTableFromWorkbook, UpperRowOfEqualKeysWins) { EXPECT_STREQ(table.Lookup("duplicate"), "first"); }

TEST_F(StringTableFromWorkbook, MissingCellsLoadWhatTheyCan) {
  // Regression: a cell that is there but holds no "Data" (the export writes one
  // for the blank text of this row) showed "Value not loaded"; it is an empty text.
  EXPECT_STREQ(table.Lookup("lonely_key"), "");
  // Only a cell missing from the row keeps the placeholder.
  pugi::xml_document single;
  ASSERT_TRUE(single.load_string(
      "<Workbook><Worksheet><Table><Row><Cell><Data>only</Data></Cell></Row></Table></Worksheet></Workbook>"));
  JCStringTable keyOnly;
  ASSERT_TRUE(keyOnly.LoadWorkbook(single, 0, 0));
  EXPECT_STREQ(keyOnly.Lookup("only"), "Value not loaded");
  // Cells count by position: an index that skips a position is not honoured,
  // so the third column's cell stands second here.
  EXPECT_STREQ(table.Lookup("only_key"), "note without text");
  EXPECT_STREQ(table.Lookup("text without key"), "no key cell");
}

TEST_F(StringTableFromWorkbook, UnknownKeyReturnsTheVeryPointerPassed) {
  const char* key = "no_such_key";
  EXPECT_EQ(table.Lookup(key), key);
  EXPECT_EQ(table.GetWideC(key), L"no_such_key");
  EXPECT_STREQ(table.Lookup("hell"), "hell");  // same prefix, other length
}

TEST_F(StringTableFromWorkbook, LoadingTwiceAppendsAndDeleteEmpties) {
  ASSERT_TRUE(table.LoadWorkbook(document, 0, 0));
  EXPECT_EQ(table.GetEntryCount(), 18);
  EXPECT_STREQ(table.Lookup("duplicate"), "first");
  table.DeleteEntries();
  EXPECT_EQ(table.GetEntryCount(), 0);
  EXPECT_STREQ(table.Lookup("hello"), "hello");
}

TEST(JCStringTable, ColumnsChosenByPosition) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file((kFixtures + "strings_workbook.xml").c_str()));
  JCStringTable notes;
  ASSERT_TRUE(notes.LoadWorkbook(document, 1, 3));
  EXPECT_STREQ(notes.Lookup("hello"), "greeting");
  JCStringTable same;
  ASSERT_TRUE(same.LoadWorkbook(document, 2, 2));
  EXPECT_STREQ(same.Lookup("Hello, world"), "Hello, world");
  JCStringTable none;
  pugi::xml_document other;
  other.load_string("<Workbook><Worksheet><Table/></Worksheet></Workbook>");
  EXPECT_FALSE(none.LoadWorkbook(other, 0, 0));
  EXPECT_EQ(none.GetEntryCount(), 0);
}

// The shipped table, loaded as the game does: the language folder is a group and
// the workbook is the resource "data/en strings.xml".
TEST(JCStringTable, ShippedEnglishStrings) {
  JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);
  JCResourceRepository repository;
  ASSERT_EQ(repository.AddRepository("data/en"), 1);
  pugi::xml_document* document = repository.AcquireXml("data/en strings.xml");
  ASSERT_NE(document, nullptr);
  JCStringTable table;
  ASSERT_TRUE(table.LoadWorkbook(*document, 0, 0));
  repository.ReleaseByKey("data/en strings.xml");
  EXPECT_GT(table.GetEntryCount(), 10);
  EXPECT_STREQ(table.Lookup("game_title_pair"), "Tarnisk Solitaire");
  EXPECT_STREQ(table.Lookup("key"), "en");  // the heading row is a row too
  for (const auto& entry : table.Entries()) {
    EXPECT_NE(entry->key, "Value not loaded") << "row " << entry->row;
    EXPECT_NE(entry->text, "Value not loaded") << "row " << entry->row;
    // No key is shadowed by an upper row of the same key.
    EXPECT_EQ(table.Lookup(entry->key.c_str()), entry->text.c_str()) << entry->key;
  }
  const char* missing = "no_such_text_key";
  EXPECT_EQ(table.Lookup(missing), missing);
  EXPECT_EQ(table.GetWideC(missing), L"no_such_text_key");
}

// --- Editions -----------------------------------------------------------------

class EditionStore : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("qor_editions_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Resources" / "data");
    std::ofstream(folder / "Resources" / "data" / "editions.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>full</key><dict><key>company</key><string>Tarnisk</string><key>chain</key><true/></dict>"
           "<key>free</key><dict><key>company</key><string>Tarnisk Free</string><key>ad</key><true/></dict>"
           "<key>flat</key><string>not an edition</string>"
           "</dict></plist>";
    std::ofstream(folder / "Resources" / "data" / "broken.plist") << "<plist><dict><key>x</key></dict></plist>";
    JCFileSystem::Instance().Init(folder.string());
    ASSERT_EQ(repository.AddRepository("data"), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  JCResourceRepository repository;
};

TEST_F(EditionStore, LoadsAndSelectsAnEdition) {
  JCEditionStore store;
  ASSERT_TRUE(store.Load(repository, "data editions.plist", "full"));
  EXPECT_EQ(store.GetSelected().GetString("company"), "Tarnisk");
  EXPECT_TRUE(store.GetSelected().GetBool("chain"));
  EXPECT_TRUE(store.GetEditions().Has("free"));
  EXPECT_EQ(repository.FindEntry("data editions.plist")->useCount, 0);  // released
}

TEST_F(EditionStore, UnknownEditionKeepsTheSelection) {
  JCEditionStore store;
  ASSERT_TRUE(store.Load(repository, "data editions.plist", "free"));
  EXPECT_FALSE(store.SelectEdition("deluxe"));
  EXPECT_FALSE(store.SelectEdition("flat"));
  EXPECT_EQ(store.GetSelected().GetString("company"), "Tarnisk Free");
  EXPECT_TRUE(store.SelectEdition("full"));
  EXPECT_EQ(store.GetSelected().GetString("company"), "Tarnisk");
}

TEST_F(EditionStore, EmptyNameLoadsWithoutSelecting) {
  JCEditionStore store;
  EXPECT_TRUE(store.Load(repository, "data editions.plist", ""));
  EXPECT_TRUE(store.GetSelected().Entries().empty());
  EXPECT_EQ(store.GetEditions().Entries().size(), 3u);
}

TEST_F(EditionStore, MissingOrBrokenFile) {
  JCEditionStore store;
  EXPECT_FALSE(store.Load(repository, "data missing.plist", "full"));
  EXPECT_THROW(store.Load(repository, "data broken.plist", "full"), std::runtime_error);
  EXPECT_EQ(repository.FindEntry("data broken.plist")->useCount, 0);  // released all the same
}

// The shipped editions file, read through the repository as the game does.
TEST(JCEditionStoreShipped, EveryShippedEditionSelects) {
  JCFileSystem::Instance().Init(QOR_TEST_SOURCE_DIR);
  JCResourceRepository repository;
  ASSERT_EQ(repository.AddRepository("data/share/main/other"), 1);
  const std::string key = "data/share/main/other editions.plist";
  JCEditionStore store;
  ASSERT_TRUE(store.Load(repository, key, ""));
  EXPECT_EQ(repository.FindEntry(key)->useCount, 0);
  ASSERT_FALSE(store.GetEditions().Entries().empty());
  for (const auto& [name, edition] : store.GetEditions().Entries()) {
    ASSERT_TRUE(store.SelectEdition(name)) << name;
    const gPlist& selected = store.GetSelected();
    EXPECT_FALSE(selected.GetString("company").empty()) << name;
    EXPECT_FALSE(selected.GetString("product").empty()) << name;
    EXPECT_FALSE(selected.GetString("window_title").empty()) << name;
  }
  ASSERT_TRUE(store.Load(repository, key, "chain"));
  EXPECT_TRUE(store.GetSelected().GetBool("chain"));
  EXPECT_FALSE(store.GetSelected().GetBool("bowling"));
  EXPECT_FALSE(store.Load(repository, key, "no_such_edition"));
  EXPECT_TRUE(store.GetSelected().GetBool("chain"));  // the selection stays
}

// --- The configuration XML guard ------------------------------------------------

class EnsureXmlLoadedDeathTest : public ::testing::Test {
 protected:
  // Message boxes go to stderr, where the death test reads them.
  void SetUp() override { setenv("QOR_MESSAGE_BOX", "print", 1); }
};

TEST_F(EnsureXmlLoadedDeathTest, PresentDocumentReturns) {
  pugi::xml_document document;
  EnsureXmlLoaded(&document, "data/share/main/other sound.xml");
  SUCCEED();
}

TEST_F(EnsureXmlLoadedDeathTest, MissingDocumentShowsTheMessageAndEndsWithMinusOne) {
  EXPECT_EQ(XmlLoadErrorText("a b.xml"),
            "Ошибка загрузки \"a b.xml\".\nФайл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел");
  EXPECT_EXIT(EnsureXmlLoaded(nullptr, "data/share/main/other sound.xml"), ::testing::ExitedWithCode(255),
              "Ошибка загрузки \"data/share/main/other sound\\.xml\"\\.");
}

// Regression: the guard ended the process in a way that ran exit handlers and
// static destructors, which the main thread may still be using when the guard
// runs on the loader thread. An exit handler here would change the status.
TEST_F(EnsureXmlLoadedDeathTest, EndsWithoutExitHandlersFromTheLoaderThread) {
  EXPECT_EXIT(
      {
        std::atexit([] { std::_Exit(7); });
        std::thread loader([] { EnsureXmlLoaded(nullptr, "data fonts.xml"); });
        loader.join();
      },
      ::testing::ExitedWithCode(255), "data fonts\\.xml");
}

}  // namespace
