// The shipped data against the code that reads it: every window that the
// game's code or data opens by name is described in a window list of the
// tree, and every widget id that a screen looks up exists in the description
// of each window of that screen's type. A failure names what is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/gui/JCWindowManager.h"
#include "engine/gui/JCWindow_Simple.h"
#include "game/screens/gcGameWindows.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QOR_TEST_SOURCE_DIR;
const fs::path kResources = kSource / "Resources";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "group file" -> the file in the tree.
fs::path FileOfKey(const std::string& key) {
  const size_t blank = key.find(' ');
  if (blank == std::string::npos) return kResources / key;
  return kResources / key.substr(0, blank) / key.substr(blank + 1);
}

void CollectIds(const pugi::xml_node& node, std::set<int>& ids) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (pugi::xml_attribute id = child.attribute("ID")) ids.insert(id.as_int());
    CollectIds(child, ids);
  }
}

// The widget ids of each item of a page layout.
std::vector<std::set<int>> ItemIds(const pugi::xml_node& layout) {
  std::vector<std::set<int>> items;
  for (pugi::xml_node item : layout.children()) {
    if (item.type() != pugi::node_element) continue;
    std::set<int> ids;
    CollectIds(item.child("GUI"), ids);
    items.push_back(ids);
  }
  return items;
}

// The scene lists the editions name.
std::set<std::string> EditionSceneLists(const pugi::xml_document& editions) {
  std::set<std::string> lists;
  for (const pugi::xpath_node& key : editions.select_nodes("//key[text()='scenes']")) {
    lists.insert(key.node().next_sibling("string").text().as_string());
  }
  return lists;
}

// The window files a scene list names, in its order; empty when the list does not load.
std::vector<std::string> WindowKeysOf(const std::string& list) {
  std::vector<std::string> keys;
  pugi::xml_document document;
  if (!document.load_file(FileOfKey(list).c_str())) return keys;
  for (pugi::xml_node entry : document.document_element().children()) {
    const std::string key = entry.attribute("file").as_string();
    if (!key.empty()) keys.push_back(key);
  }
  return keys;
}

struct Window {
  std::string file;
  std::string type;
  std::set<int> ids;
  std::vector<std::set<int>> items;  // page items of its layouts
  pugi::xml_document document;
};

class ShippedWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine's list and every edition's scenes.
    pugi::xml_document editions;
    ASSERT_TRUE(editions.load_file((kResources / "data/share/main/other/editions.plist").c_str()));
    std::set<std::string> lists = EditionSceneLists(editions);
    lists.insert("data/share/main/other windows.xml");
    ASSERT_GE(lists.size(), 2u) << "no edition names its scenes";
    for (const std::string& list : lists) {
      const std::vector<std::string> keys = WindowKeysOf(list);
      ASSERT_FALSE(keys.empty()) << list;
      for (const std::string& key : keys) {
        auto window = std::make_unique<Window>();
        window->file = key;
        ASSERT_TRUE(window->document.load_file(FileOfKey(key).c_str())) << key;
        const pugi::xml_node root = window->document.document_element();
        window->type = root.attribute("_type").as_string();
        CollectIds(root.child("GUI"), window->ids);
        for (const char* layout : {"gPages", "gPages_InApp", "gPagesScore"}) {
          const pugi::xml_node node = root.child(layout);
          if (!node) continue;
          std::vector<std::set<int>> items;
          if (node.attribute("file")) {
            pugi::xml_document file;
            ASSERT_TRUE(file.load_file(FileOfKey(node.attribute("file").as_string()).c_str())) << key << " " << layout;
            items = ItemIds(file.document_element());
          } else {
            items = ItemIds(node);
          }
          window->items.insert(window->items.end(), items.begin(), items.end());
        }
        windows[root.attribute("_name").as_string()] = std::move(window);
      }
    }
  }

  std::map<std::string, std::unique_ptr<Window>> windows;
};

// Names the game's code passes to a window manager.
std::set<std::string> NamesOpenedInCode() {
  std::set<std::string> names;
  // A name is passed as a literal or as a constant of the code ("kModeSelect").
  const std::string calls =
      R"re(\b(?:Open|OpenWindow|OpenConfirm|OpenConfirmYesNo|QueueWindow|CloseWindow|Close|FindWindow|FindOpenWindow|FadeSwitchWindow|FinishHide|PrepareWindow|RefreshWindow|OpenReturning|CloseIfOpen)\(\s*(?:\w+,\s*)?)re";
  const std::regex literal(calls + R"re("([A-Za-z0-9_]+)")re");
  const std::regex named(calls + R"re((?:\w+::)?(k\w+)\s*[,)])re");
  const std::regex constant(R"re(\b(k\w+)(?:\[\])?\s*=\s*"([A-Za-z0-9_]+)")re");
  std::map<std::string, std::string> constants;
  std::set<std::string> used;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "game")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    const std::string text = Read(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
      names.insert((*it)[1].str());
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it) {
      used.insert((*it)[1].str());
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it) {
      constants[(*it)[1].str()] = (*it)[2].str();
    }
  }
  for (const std::string& name : used) {
    auto found = constants.find(name);
    if (found != constants.end()) names.insert(found->second);
  }
  return names;
}

// Those names, and the triggers of the data that name a window ("open.<name>",
// "close.<name>").
std::set<std::string> NamesOpenedByName() {
  std::set<std::string> names = NamesOpenedInCode();
  const std::regex trigger(R"re("(?:open|close)\.([A-Za-z0-9_]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
    if (entry.path().extension() != ".xml") continue;
    const std::string text = Read(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), trigger); it != std::sregex_iterator(); ++it) {
      names.insert((*it)[1].str());
    }
  }
  return names;
}

TEST_F(ShippedWindows, EveryWindowOpenedByNameIsDescribed) {
  const std::set<std::string> names = NamesOpenedByName();
  // The screens of the road from the title to a level are among them.
  for (const char* name : {"mode_select", "packs", "levels", "pack_purchase", "shop_money", "window_black_screen"}) {
    EXPECT_EQ(names.count(name), 1u) << name << " is no longer opened by name: the scan lost it";
  }
  for (const std::string& name : names) {
    EXPECT_EQ(windows.count(name), 1u) << "window \"" << name << "\" is opened by name but no window list describes it";
  }
}

// The list of the screens the code opens by name holds every name the code
// passes to the screen window manager (the HUD's windows are the gameplay's
// own manager's), and each is shipped.
TEST_F(ShippedWindows, TheLoadCheckKnowsEveryScreenTheCodeOpensByName) {
  const std::vector<std::string>& checked = QOR::ScreenWindowsOpenedByName();
  const std::set<std::string> listed(checked.begin(), checked.end());
  EXPECT_EQ(listed.size(), checked.size()) << "a name stands twice in the list";
  // The HUD's windows, by the lists every edition names as "gameplay_windows".
  std::set<std::string> hud;
  pugi::xml_document editions;
  ASSERT_TRUE(editions.load_file((kResources / "data/share/main/other/editions.plist").c_str()));
  for (const pugi::xpath_node& key : editions.select_nodes("//key[text()='gameplay_windows']")) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file(FileOfKey(key.node().next_sibling("string").text().as_string()).c_str()));
    for (pugi::xml_node entry : list.document_element().children()) {
      pugi::xml_document description;
      if (!entry.attribute("file") || !description.load_file(FileOfKey(entry.attribute("file").as_string()).c_str())) {
        continue;
      }
      hud.insert(description.document_element().attribute("_name").as_string());
    }
  }
  ASSERT_FALSE(hud.empty());
  for (const std::string& name : NamesOpenedInCode()) {
    if (hud.count(name)) continue;
    EXPECT_EQ(listed.count(name), 1u) << "the code opens \"" << name << "\" but loading does not check for it";
  }
  for (const std::string& name : checked) {
    EXPECT_EQ(windows.count(name), 1u) << "loading asks for \"" << name << "\", which no window list describes";
  }
}

// Loading refuses a tree only for a screen without which the player would be
// left on an empty screen; any other may be missing.
TEST(MissingScreenWindows, NamesOnlyTheScreensThatLeadOn) {
  const std::vector<std::string>& leadOn = QOR::ScreenWindowsThatLeadOn();
  const std::vector<std::string>& opened = QOR::ScreenWindowsOpenedByName();
  for (const std::string& name : leadOn) {
    EXPECT_NE(std::find(opened.begin(), opened.end(), name), opened.end()) << name << " is opened by no code";
  }
  const auto manager = [](const std::vector<std::string>& names) {
    auto windows = std::make_unique<QOR::JCWindowManager>(nullptr, nullptr);
    for (const std::string& name : names) {
      pugi::xml_document description;
      description.append_child("window").append_attribute("_name") = name.c_str();
      auto window = std::make_unique<QOR::JCWindow_Simple>();
      window->LoadDescription(description.document_element());
      windows->AddWindow(std::move(window));
    }
    return windows;
  };
  // Without any of them, each is named, in the list's order.
  EXPECT_EQ(QOR::MissingScreenWindows(*manager({})), leadOn);
  // Every other screen the code opens, but none of them.
  std::vector<std::string> others;
  for (const std::string& name : opened) {
    if (std::find(leadOn.begin(), leadOn.end(), name) == leadOn.end()) others.push_back(name);
  }
  ASSERT_FALSE(others.empty());
  EXPECT_EQ(QOR::MissingScreenWindows(*manager(others)), leadOn);
  // Only they: nothing is missing.
  EXPECT_TRUE(QOR::MissingScreenWindows(*manager(leadOn)).empty());
  // One of them away, or one byte off, is named alone.
  for (const std::string& gone : leadOn) {
    SCOPED_TRACE(gone);
    std::vector<std::string> names = opened;
    for (std::string& name : names) {
      if (name == gone) name.back() = name.back() == 'm' ? 'n' : 'm';
    }
    EXPECT_EQ(QOR::MissingScreenWindows(*manager(names)), std::vector<std::string>{gone});
  }
}

// What the shipped editions leave out: each is a paid edition, so no pack is
// sold (a locked one shows "pack_lock") and the catalogue sells coins only;
// no window a paid edition opens says "Free Coins" or "Restore" (their
// buttons: NoButtonForAServiceTheDesktopLacks).
TEST(ShippedEditions, SellNoPacksAndShowNoOfferWallFreeCoinsOrRestore) {
  pugi::xml_document editions;
  ASSERT_TRUE(editions.load_file((kResources / "data/share/main/other/editions.plist").c_str()));
  const std::set<std::string> lists = EditionSceneLists(editions);
  ASSERT_EQ(lists.size(), 3u);
  for (const char* flag : {"free", "f2p"}) {
    const pugi::xpath_node_set keys = editions.select_nodes(("//key[text()='" + std::string(flag) + "']").c_str());
    EXPECT_EQ(keys.size(), 3u) << flag;
    for (const pugi::xpath_node& key : keys) EXPECT_STREQ(key.node().next_sibling().name(), "false") << flag;
  }
  pugi::xml_document products;
  ASSERT_TRUE(products.load_file((kResources / "data/share/main/other/inapp.xml").c_str()));
  for (pugi::xml_node item : products.document_element().children("item")) {
    EXPECT_EQ(std::string(item.attribute("product_id").as_string()).rfind("money_", 0), 0u)
        << item.attribute("product_id").as_string();
  }
  for (const std::string& list : lists) {
    const std::vector<std::string> keys = WindowKeysOf(list);
    ASSERT_FALSE(keys.empty()) << list;
    for (const std::string& key : keys) {
      pugi::xml_document window;
      ASSERT_TRUE(window.load_file(FileOfKey(key).c_str())) << key;
      const pugi::xml_node root = window.document_element();
      const std::string name = root.attribute("_name").as_string();
      EXPECT_FALSE(root.select_node("//*[@TEXT='btn_free_coins']")) << key;
      // The pack purchase and its question open only in a free edition.
      if (name != "pack_purchase" && name != "pack_purchase_confirm") {
        EXPECT_FALSE(root.select_node("//*[@TEXT='btn_restore']")) << key;
      }
    }
  }
}

TEST_F(ShippedWindows, EveryWidgetIdAScreenLooksUpExists) {
  struct Needs {
    const char* type;
    std::vector<int> ids;       // in the window's GUI
    std::vector<int> itemIds;   // in each item of its page layouts
  };
  const Needs needs[] = {
      {"SG_WINDOW_GAME_MODE", {1, 2, 3, 4, 5}, {}},
      {"SG_WINDOW_PACK", {1, 2, 3}, {}},
      {"SG_WINDOW_PACK_BUY", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
      {"SG_WINDOW_LEVEL", {1, 2, 4}, {1, 2, 3}},
      {"SG_WINDOW_SHOP", {1, 2, 6, 7}, {1, 2, 3, 4, 5, 6}},
      {"SG_WINDOW_SHOP_FREEZE", {0}, {}},
      {"GG_WINDOW_OFFERWALL", {1, 2, 3}, {}},
      {"SG_WINDOW_TROPHY", {1, 2, 3}, {2, 3, 4, 5}},
      {"SG_WINDOW_TROPHY_GET", {1, 2, 3, 4, 5}, {}},
  };
  for (const Needs& need : needs) {
    int found = 0;
    for (const auto& [name, window] : windows) {
      if (window->type != need.type) continue;
      ++found;
      for (int id : need.ids) {
        EXPECT_EQ(window->ids.count(id), 1u) << "window \"" << name << "\" (" << window->file << ") lacks widget " << id;
      }
      for (size_t i = 0; i < window->items.size(); ++i) {
        for (int id : need.itemIds) {
          EXPECT_EQ(window->items[i].count(id), 1u)
              << "window \"" << name << "\": page item " << i << " lacks widget " << id;
        }
      }
    }
    EXPECT_GT(found, 0) << "no shipped window of type " << need.type;
  }
  // The pack window's page number and the purchase window's images, named by their settings.
  const Window& packs = *windows.at("packs");
  EXPECT_EQ(packs.ids.count(packs.document.document_element().child("gPages").attribute("gui").as_int()), 1u);
  const pugi::xml_node buy = windows.at("pack_purchase")->document.document_element().child("settings");
  for (const char* images : {"packs_this", "packs_bundles"}) {
    EXPECT_EQ(windows.at("pack_purchase")->ids.count(buy.child(images).attribute("id").as_int()), 1u) << images;
  }
}

TEST(ShippedPacks, EveryPackItemAndLevelItemHasTheWidgetsItsScreenFills) {
  for (int n = 1;; ++n) {
    const std::string folder = n < 10 ? "Pack0" + std::to_string(n) : "Pack" + std::to_string(n);
    if (!fs::is_directory(kResources / folder)) break;
    pugi::xml_document pack;
    ASSERT_TRUE(pack.load_file((kResources / folder / "Description.xml").c_str())) << folder;
    std::set<int> ids;
    CollectIds(pack.document_element().child("GUI"), ids);
    EXPECT_EQ(ids.count(3), 1u) << folder << ": the pack item lacks its score label 3";
    const pugi::xml_node levels = pack.document_element().child("levels");
    EXPECT_GT(levels.attribute("cols").as_int(), 0) << folder << ": the level pages have no layout";
    int index = 0;
    for (const std::set<int>& item : ItemIds(levels)) {
      for (int id : {2, 3}) EXPECT_EQ(item.count(id), 1u) << folder << ": level item " << index << " lacks widget " << id;
      ++index;
    }
  }
}

}  // namespace

// On the desktop only the test store and no advert network stand behind the
// title's free coins (8, the offer wall) and the shop's restore (3) and offer
// wall (4): a button that can never do anything is not shown.
TEST_F(ShippedWindows, NoButtonForAServiceTheDesktopLacks) {
  const std::pair<const char*, int> absent[] = {{"title", 8}, {"shop", 3}, {"shop", 4}, {"shop_money", 3}, {"shop_money", 4}};
  for (const auto& [name, id] : absent) {
    ASSERT_EQ(windows.count(name), 1u) << name;
    EXPECT_EQ(windows.at(name)->ids.count(id), 0u) << "window \"" << name << "\" shows button " << id;
  }
}

// The levels screen heads its score lines (level, the special cards cleared and
// what they count, or in bowling the throws and the score), and every shipped pack's item says what its
// "total/needed" score is.
TEST_F(ShippedWindows, ScoresAreCaptioned) {
  std::set<std::string> levelTexts;
  for (const pugi::xpath_node& label : windows.at("levels")->document.select_nodes("//WLABEL")) {
    levelTexts.insert(label.node().attribute("TEXT").as_string());
  }
  EXPECT_EQ(levelTexts.count("level_col_level"), 1u);
  EXPECT_EQ(levelTexts.count("level_col_cleared") + levelTexts.count("level_col_throws"), 1u);
  EXPECT_EQ(levelTexts.count("level_col_counts") + levelTexts.count("level_col_score"), 1u);
  int packs = 0;
  for (const auto& entry : fs::directory_iterator(kResources)) {
    if (entry.path().filename().string().rfind("Pack", 0) != 0) continue;
    ++packs;
    pugi::xml_document pack;
    ASSERT_TRUE(pack.load_file((entry.path() / "Description.xml").c_str())) << entry.path();
    EXPECT_TRUE(pack.select_node("/pack/GUI//WLABEL[@TEXT='pack_score_caption']")) << entry.path();
  }
  EXPECT_GE(packs, 6);
}

namespace {

// A value of an edition's dictionary in editions.plist ("" when absent).
std::string EditionValue(const std::string& edition, const std::string& key) {
  pugi::xml_document editions;
  if (!editions.load_file((kResources / "data/share/main/other/editions.plist").c_str())) return "";
  for (pugi::xml_node name : editions.document_element().child("dict").children("key")) {
    if (std::string(name.text().as_string()) != edition) continue;
    for (pugi::xml_node entry : name.next_sibling("dict").children("key")) {
      if (std::string(entry.text().as_string()) == key) return entry.next_sibling("string").text().as_string();
    }
  }
  return "";
}

// The English text of a key of the string table ("" when absent).
std::string EnglishText(const std::string& key) {
  pugi::xml_document strings;
  if (!strings.load_file((kResources / "data/en/strings.xml").c_str())) return "";
  for (const pugi::xpath_node& row : strings.select_nodes("//Row")) {
    const pugi::xml_node first = row.node().child("Cell");
    if (std::string(first.child("Data").text().as_string()) == key) {
      return first.next_sibling("Cell").child("Data").text().as_string();
    }
  }
  return "";
}

// The text keys of every label of a window of an edition's screens, by the
// window's name, and "caption3=" with the text key of the window's own label 3.
std::multiset<std::string> LabelTexts(const std::string& edition, const std::string& window) {
  std::multiset<std::string> texts;
  pugi::xml_document list;
  if (!list.load_file(FileOfKey(EditionValue(edition, "scenes")).c_str())) return texts;
  for (pugi::xml_node entry : list.document_element().children()) {
    pugi::xml_document description;
    if (!description.load_file(FileOfKey(entry.attribute("file").as_string()).c_str())) continue;
    if (std::string(description.document_element().attribute("_name").as_string()) != window) continue;
    for (const pugi::xpath_node& label : description.select_nodes("//WLABEL")) {
      texts.insert(label.node().attribute("TEXT").as_string());
    }
    if (const pugi::xpath_node three = description.select_node("/window/GUI/WLABEL[@ID='3']")) {
      texts.insert("caption3=" + std::string(three.node().attribute("TEXT").as_string()));
    }
  }
  return texts;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// In the pair and chain editions a pack's total is the special (gold) cards
// cleared in its levels, in the bowling edition its bowling score, and neither
// is the points of the HUD. Each edition's levels screen captions the total
// with what it counts, its packs screen says it beside the "total/needed" of
// every pack, and its help tells how a pack opens; the pair and bowling help
// (pair rules) tells that a reshuffle puts the slot cards back in the deck,
// the chain help does not (a chain reshuffle leaves the slot card).
TEST(ShippedEditionWindows, EachEditionSaysWhatItsPackTotalsCountAndHowAPackOpens) {
  struct Case {
    const char* edition;
    const char* levelsCaption;
    const char* packsCaption;
    const char* helpPackLine;
    const char* helpShuffle;
    const char* counts;  // words of what a total counts, in the captions and the help
    bool slotsGoBack;
  };
  const Case cases[] = {
      {"pair", "level_total_cleared", "packs_caption_cleared", "help_packs_cleared_1", "help_shuffle_slots",
       "gold cards", true},
      {"chain", "level_total_cleared", "packs_caption_cleared", "help_packs_cleared_1", "help_shuffle_1",
       "gold cards", false},
      {"bowling", "level_total_bowling", "packs_caption_bowling", "help_packs_bowling_1", "help_shuffle_slots",
       "bowling score", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    EXPECT_EQ(LabelTexts(c.edition, "levels").count(std::string("caption3=") + c.levelsCaption), 1u)
        << "the levels screen's total is not captioned";
    EXPECT_EQ(LabelTexts(c.edition, "packs").count(c.packsCaption), 1u);
    const std::multiset<std::string> help = LabelTexts(c.edition, "help");
    for (const char* line : {c.helpPackLine, "help_packs_2", c.helpShuffle}) EXPECT_EQ(help.count(line), 1u) << line;
    for (const char* key : {c.levelsCaption, c.packsCaption, c.helpPackLine}) {
      EXPECT_NE(Lower(EnglishText(key)).find(c.counts), std::string::npos) << key << ": " << EnglishText(key);
    }
    EXPECT_NE(EnglishText("help_packs_2"), "");
    EXPECT_EQ(Lower(EnglishText(c.helpShuffle)).find("slot") != std::string::npos, c.slotsGoBack)
        << EnglishText(c.helpShuffle);
  }
}

// Each edition's help tells where a deal from the deck goes as its board has
// it: one card into each of the slots in the pair and bowling editions, the
// next card onto the chain's one pile (the word its help uses for the slot) in
// the chain edition, which has a line of its own for it.
TEST(ShippedEditionWindows, EachEditionsHelpSaysWhereADealGoes) {
  struct Case {
    const char* edition;
    const char* deckLine;
    const char* said;  // words the line must hold
    const char* notSaid;
  };
  const Case cases[] = {
      {"pair", "help_deck_1", "each slot", "pile"},
      {"bowling", "help_deck_1", "each slot", "pile"},
      {"chain", "help_deck_chain_1", "onto the pile", "slot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    const std::multiset<std::string> help = LabelTexts(c.edition, "help");
    EXPECT_EQ(help.count(c.deckLine), 1u) << "the help shows another line on the deck";
    const std::string text = Lower(EnglishText(c.deckLine));
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    EXPECT_EQ(text.find(c.notSaid), std::string::npos) << text;
  }
  // The chain's own line, like its line on undo.
  EXPECT_EQ(LabelTexts("chain", "help").count("help_deck_1"), 0u);
}
