#pragma once

// The packs the tests of the game's mechanisms play, and the packs the game
// ships.
//
// tests/game/fixtures/packs holds a small hand-made Pack01 (three levels of
// six cards, a pyramid under card 5) and Pack02 (two levels): the scores, card
// places, counts and deals that those tests check by hand rest on them, so the
// test worlds put them where the shipped Pack01 and Pack02 would be. The
// shipped packs are made by tools/data/make_levels.py and may change; the
// tests about them read what they hold (ShippedLevelFiles).
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qor_test {

inline std::filesystem::path FixturePacks() {
  return std::filesystem::path(QOR_TEST_SOURCE_DIR) / "tests/game/fixtures/packs";
}

// Every level file of the shipped packs Pack01, Pack02, ... up to the first
// missing folder, in pack and level order, as "PackNN/levelMM.xml" paths below
// Resources/.
inline std::vector<std::string> ShippedLevelFiles() {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(QOR_TEST_SOURCE_DIR) / "Resources";
  std::vector<std::string> files;
  for (int n = 1;; ++n) {
    const std::string folder = (n < 10 ? "Pack0" : "Pack") + std::to_string(n);
    pugi::xml_document description;
    if (!fs::is_directory(shipped / folder) || !description.load_file((shipped / folder / "Description.xml").c_str()))
      break;
    for (const pugi::xml_node level : description.child("pack").child("levels").children("level"))
      files.push_back(folder + "/" + level.attribute("file").value());
  }
  return files;
}

}  // namespace qor_test
