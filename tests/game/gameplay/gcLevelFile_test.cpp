/*
 * Checks the level-file reader against fixture files, in-memory documents and every shipped level.
 * A refused file gives false, an error naming the file and the fault, and nothing kept from it. A
 * file that is accepted may leave attributes out, which then read as 0. Cover-list ids are parsed
 * like atoi, with out-of-range numbers clamped, and are kept even when no card has that id.
 */
#include "game/gameplay/gcLevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>

namespace {

using QOR::gcLevelFile;

// Fixtures are found under QOR_TEST_SOURCE_DIR, so the test does not depend on the working
// directory.
std::string Fixture(const std::string& name) {
  return std::string(QOR_TEST_SOURCE_DIR) + "/tests/game/gameplay/fixtures/" + name;
}

std::string ReadFile(const std::string& path) {
  // Reads raw bytes in binary mode; a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ReadFixture(gcLevelFile& level, const std::string& name) {
  const std::string bytes = ReadFile(Fixture(name));
  // An empty read flags a missing fixture apart from a parse refusal.
  EXPECT_FALSE(bytes.empty()) << name;
  // The name given here is the one quoted in the error, as in Level file "name": ...
  return level.ReadBuffer(bytes.data(), bytes.size(), name);
}

TEST(gcLevelFile, RefusedFilesNameTheFileAndTheFault) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"level_value_out_of_range.xml",
       "Level file \"level_value_out_of_range.xml\": card 1 has \"assignedValue\" 52 (must be -1 or 0..51)"},
      {"level_value_negative.xml",
       "Level file \"level_value_negative.xml\": card 4 has \"assignedValue\" -2 (must be -1 or 0..51)"},
      {"level_unknown_child.xml", "Level file \"level_unknown_child.xml\": unknown element \"slot\" in \"level\""},
      {"level_deck_value_out_of_range.xml",
       "Level file \"level_deck_value_out_of_range.xml\": \"deck\" entry \"99\" is not a card value 0..51"},
      {"level_deck_not_a_number.xml",
       "Level file \"level_deck_not_a_number.xml\": \"deck\" entry \"seven\" is not a card value 0..51"},
      {"level_no_level.xml", "Level file \"level_no_level.xml\": no \"level\" element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    gcLevelFile level;
    // The loop checks the whole message text, so a change to any error wording shows up here.
    EXPECT_FALSE(ReadFixture(level, c.file));
    EXPECT_EQ(level.GetError(), c.message);
    // Nothing of a refused file is kept.
    EXPECT_TRUE(level.cards.empty());
    EXPECT_TRUE(level.deck.empty());
    EXPECT_EQ(level.levelNumber, 0);
  }
  gcLevelFile level;
  EXPECT_FALSE(ReadFixture(level, "level_cut_short.xml"));
  // After "not XML: " comes parser text that may vary, so only the prefix is checked: rfind at
  // position 0 returns 0 only when the string starts with it.
  EXPECT_EQ(level.GetError().rfind("Level file \"level_cut_short.xml\": not XML: ", 0), 0u) << level.GetError();
}

TEST(gcLevelFile, MissingAttributesAndLooseIdsAreAccepted) {
  gcLevelFile level;
  ASSERT_TRUE(ReadFixture(level, "level_loose_ends.xml")) << level.GetError();
  EXPECT_TRUE(level.GetError().empty());
  EXPECT_EQ(level.levelNumber, 7);
  EXPECT_EQ(level.numberOfBonusCards, 2u);
  EXPECT_EQ(level.numberOfCardsInStockPile, 0);
  EXPECT_EQ(level.numberOfReservePiles, 0);
  EXPECT_EQ(level.deck, (std::vector<int32_t>{51, 0}));
  ASSERT_EQ(level.cards.size(), 3u);

  const QOR::gcCardRecord& first = level.cards[0];
  EXPECT_EQ(first.id, 0);
  EXPECT_EQ(first.zLayer, 0);
  EXPECT_FLOAT_EQ(first.position.x, 10.5f);
  EXPECT_FLOAT_EQ(first.position.y, -3.0f);
  EXPECT_FLOAT_EQ(first.angle, 1.5707963f);
  EXPECT_EQ(first.value, 7);
  EXPECT_TRUE(first.special);
  EXPECT_EQ(first.over, (std::vector<int32_t>{1, 42}));  // 42 names no card: kept, ignored later
  EXPECT_EQ(first.under, (std::vector<int32_t>{-5}));
  EXPECT_FALSE(first.free);

  const QOR::gcCardRecord& second = level.cards[1];
  EXPECT_EQ(second.id, 1);
  EXPECT_EQ(second.zLayer, 3);
  EXPECT_FLOAT_EQ(second.angle, -0.78539819f);
  EXPECT_EQ(second.value, 0);  // a missing attribute reads as 0
  EXPECT_FALSE(second.special);
  EXPECT_TRUE(second.free);
  EXPECT_FALSE(second.bonus || second.joker || second.selected || second.hovered || second.moving ||
               second.removed);

  // A document whose element is not the level itself also works (child "level").
  pugi::xml_document document;
  // The document is built in memory with only levelNumber set, so a missing deck reads as empty.
  document.append_child("level").append_attribute("levelNumber").set_value(3);
  gcLevelFile fromDocument;
  EXPECT_TRUE(fromDocument.ReadDocument(document, "made"));
  EXPECT_EQ(fromDocument.levelNumber, 3);
  EXPECT_TRUE(fromDocument.deck.empty());
}

// Traced: " 12abc" gives 12, skipping the leading space and stopping at the first non-digit. "x"
// gives 0. 99999999999 clamps to the int32 maximum and -99999999999 to the minimum. An empty under
// gives 0.
TEST(gcLevelFile, CardIdsInCoverListsReadLikeAtoi) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      "<card><over> 12abc</over><over>x</over><over>99999999999</over><under>-99999999999</under><under/></card>"));
  const QOR::gcCardRecord record = gcLevelFile::ReadCardRecord(document.child("card"));
  EXPECT_EQ(record.over, (std::vector<int32_t>{12, 0, 2147483647}));
  EXPECT_EQ(record.under, (std::vector<int32_t>{-2147483647 - 1, 0}));
}

TEST(gcLevelFile, EveryShippedLevelReads) {
  int count = 0;
  for (const auto& pack : std::filesystem::directory_iterator(std::string(QOR_TEST_SOURCE_DIR) + "/Resources")) {
    // Only directories under Resources whose names start with "Pack" count, and only files in them
    // whose names start with "level".
    if (!pack.is_directory() || pack.path().filename().string().rfind("Pack", 0) != 0) continue;
    for (const auto& file : std::filesystem::directory_iterator(pack.path())) {
      const std::string name = file.path().filename().string();
      if (name.rfind("level", 0) != 0) continue;
      SCOPED_TRACE(file.path().string());
      const std::string bytes = ReadFile(file.path().string());
      gcLevelFile level;
      EXPECT_TRUE(level.ReadBuffer(bytes.data(), bytes.size(), name)) << level.GetError();
      EXPECT_FALSE(level.cards.empty());
      ++count;
    }
  }
  // Checks that at least one level file was found, so a walk that finds nothing cannot pass as a
  // success.
  EXPECT_GT(count, 0);
}

}  // namespace
