/*
 * Checks which leaderboard elements count: any element name, both attributes required, the first
 * id kept for a repeated name.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/services/JCLeaderboards.h"

namespace QOR {
namespace {

TEST(Leaderboards, ElementsNeedBothAttributesAndTheFirstIdWins) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<leaderboards>
    <board name="money" leaderboard_id="board.money"/>
    <board name="score"/>
    <board leaderboard_id="board.orphan"/>
    <other name="score" leaderboard_id="board.score"/>
    <board name="money" leaderboard_id="board.money.again"/>
    <!-- a comment --><board name="empty" leaderboard_id=""/>
  </leaderboards>)"));
  JCLeaderboards boards;
  boards.LoadFromNode(doc.document_element());
  const struct {
    const char* name;
    const char* id;
  } cases[] = {{"money", "board.money"}, {"score", "board.score"}, {"empty", ""}, {"", ""}, {"unknown", ""}};
  for (const auto& c : cases) EXPECT_EQ(boards.GetId(c.name), c.id) << c.name;
  EXPECT_EQ(boards.GetIds().size(), 3u);
}

}  // namespace
}  // namespace QOR
