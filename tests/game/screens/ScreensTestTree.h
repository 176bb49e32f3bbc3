#pragma once

// A data tree for the screens' tests: the shipped one, linked file by file
// (with the hand-made Pack01 and Pack02 of FixturePacks.h, and a copy of that
// Pack02 as Pack03), with an editions list that adds a free edition ("free") and a third pack
// that sells itself through three in-app keys.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "tests/game/FixturePacks.h"

namespace qor_test {

class ScreensTestTree {
 public:
  // With `shippedPacks`, the shipped packs stand in the tree instead of the
  // hand-made ones (and no third pack is made).
  explicit ScreensTestTree(bool shippedPacks = false) {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("qor_screens_tree_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path shipped = fs::path(QOR_TEST_SOURCE_DIR) / "Resources";
    const fs::path res = root_ / "Resources";
    fs::create_directories(res / "data/share/main/other");
    if (shippedPacks) {
      for (const auto& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Pack", 0) == 0) fs::create_symlink(entry.path(), res / name);
      }
    } else {
      for (const char* link : {"Pack01", "Pack02"}) fs::create_symlink(FixturePacks() / link, res / link);
    }
    for (const char* link : {"data/en", "data/share/font", "data/share/fx", "data/share/image", "data/share/music",
                             "data/share/sound"}) {
      fs::create_symlink(shipped / link, res / link);
    }
    for (const auto& entry : fs::directory_iterator(shipped / "data/share/main/other")) {
      const std::string name = entry.path().filename().string();
      if (name == "editions.plist" || name == "inapp.xml") continue;
      fs::create_symlink(entry.path(), res / "data/share/main/other" / name);
    }
    std::string editions = Read(shipped / "data/share/main/other/editions.plist");
    // A free pair edition: the pair edition's keys with "free" set.
    const size_t pairAt = editions.find("<key>pair</key>");
    const size_t open = editions.find("<dict>", pairAt);
    const size_t close = editions.find("</dict>", open);
    std::string free = editions.substr(open, close + 7 - open);
    const size_t freeKey = free.find("<key>free</key>");
    const size_t falseAt = free.find("<false/>", freeKey);
    free.replace(falseAt, 8, "<true/>");
    editions.insert(editions.find("<dict>") + 7, "\t<key>free</key>\n\t" + free + "\n");
    Write(res / "data/share/main/other/editions.plist", editions);
    std::string inapp = Read(shipped / "data/share/main/other/inapp.xml");
    inapp.insert(inapp.find("</inapp>"),
                 "\t<item name=\"pack02_unlock\" product_id=\"pack02_unlock\" type=\"N\"/>\n"
                 "\t<item name=\"all_packs_unlock\" product_id=\"all_packs_unlock\" type=\"N\"/>\n"
                 "\t<item name=\"pack03_all\" product_id=\"pack03_all\" type=\"N\"/>\n");
    Write(res / "data/share/main/other/inapp.xml", inapp);
    if (shippedPacks) return;
    fs::create_directories(res / "Pack03");
    std::string pack = Read(FixturePacks() / "Pack02/Description.xml");
    Replace(pack, "name=\"Pack02\"", "name=\"Pack03\"");
    Replace(pack, "inapp_key=\"pack02_unlock all_packs_unlock\"", "inapp_key=\"pack02_unlock all_packs_unlock pack03_all\"");
    Write(res / "Pack03/Description.xml", pack);
    for (const auto& entry : fs::directory_iterator(FixturePacks() / "Pack02")) {
      const std::string name = entry.path().filename().string();
      if (name != "Description.xml") fs::create_symlink(entry.path(), res / "Pack03" / name);
    }
  }
  ~ScreensTestTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScreensTestTree(const ScreensTestTree&) = delete;
  ScreensTestTree& operator=(const ScreensTestTree&) = delete;

  // Writes game.plist with the edition.
  void SelectEdition(const std::string& edition) const {
    Write(root_ / "Resources/game.plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
          "\t<key>archive_password</key>\n\t<string>TarniskCardsSecret</string>\n"
          "\t<key>edition</key>\n\t<string>" + edition + "</string>\n"
          "\t<key>fullscreen</key>\n\t<false/>\n\t<key>lang</key>\n\t<string>en</string>\n"
          "\t<key>player_hash</key>\n\t<string></string>\n</dict>\n</plist>\n");
  }
  std::string Root() const { return root_.string(); }
  std::string Resources() const { return (root_ / "Resources").string() + "/"; }

 private:
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::filesystem::path root_;
};

}  // namespace qor_test
