#pragma once

// The data tree of the screens' tests: the test world's tree with an editions
// list that adds a free edition ("free") and three in-app keys in the in-app
// list; its packs are the hand-made Pack01 and Pack02 of FixturePacks.h and a
// copy of that Pack02 as Pack03 that sells itself through those keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/testing/gcTestTree.h"

namespace qor_test {

// With `shippedPacks` the tree holds the shipped packs (and no Pack03 is made).
inline void MakeScreensTestTree(QOR::gcTestTree& tree, bool shippedPacks) {
  const std::string editionsFile = "data/share/main/other/editions.plist";
  std::string editions = tree.Read(editionsFile);
  // A free pair edition: the pair edition's keys with "free" set.
  const size_t pairAt = editions.find("<key>pair</key>");
  const size_t open = editions.find("<dict>", pairAt);
  const size_t close = editions.find("</dict>", open);
  std::string free = editions.substr(open, close + 7 - open);
  const size_t freeKey = free.find("<key>free</key>");
  const size_t falseAt = free.find("<false/>", freeKey);
  free.replace(falseAt, 8, "<true/>");
  editions.insert(editions.find("<dict>") + 7, "\t<key>free</key>\n\t" + free + "\n");
  tree.Write(editionsFile, editions);
  EXPECT_TRUE(tree.Edit("data/share/main/other/inapp.xml", "</inapp>",
                        "\t<item name=\"pack02_unlock\" product_id=\"pack02_unlock\" type=\"N\"/>\n"
                        "\t<item name=\"all_packs_unlock\" product_id=\"all_packs_unlock\" type=\"N\"/>\n"
                        "\t<item name=\"pack03_all\" product_id=\"pack03_all\" type=\"N\"/>\n</inapp>"));
  if (shippedPacks) return;
  // The hand-made packs alone, and a copy of the second.
  for (const auto& entry : std::filesystem::directory_iterator(tree.Resources())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Pack", 0) == 0 && name != "Pack01" && name != "Pack02") std::filesystem::remove(entry.path());
  }
  std::filesystem::create_directory_symlink(tree.Resources("Pack02"), tree.Resources("Pack03"));
  EXPECT_TRUE(tree.Edit("Pack03/Description.xml", "name=\"Pack02\"", "name=\"Pack03\""));
  EXPECT_TRUE(tree.Edit("Pack03/Description.xml", "inapp_key=\"pack02_unlock all_packs_unlock\"",
                        "inapp_key=\"pack02_unlock all_packs_unlock pack03_all\""));
}

}  // namespace qor_test
