// Every text of the shipped windows, page layouts, HUD and tutorial steps, in
// each edition, measured with its own font as the game lays it out (and every
// picture of a page item, which stays inside its item): it lies
// inside its box (the nearest enclosing widget with a size: an image, a
// button, a panel, or else the page item it belongs to; the screen for a text
// with none) and overlaps no other text of the same box. A label is measured
// with its TEXT key and with the texts the code puts there at their widest:
// the trophies' names and descriptions, the shop's annotations, the throw
// words and formats of the banner and the finish panel, the greeting of a
// player with a 20-character name, the counters at their widest.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCFileSystem.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCStringTable.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JCPages.h"
#include "engine/gui/JCPagesItem.h"
#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/gui/JC_GUI_PANEL.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/media/drawing/G_ANIMATION.h"
#include "engine/media/fonts/JCFontText.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/platform/testing/JCTestPlatform.h"
#include "engine/services/JCInAppCatalogue.h"
#include "game/gameplay/gcHUDManager.h"
#include "game/gameplay/gcHUD_LevelProgress.h"
#include "engine/services/G_TROPHY.h"
#include "engine/services/JCTrophyList.h"
#include "engine/core/gPlist.h"
#include "engine/media/fonts/JCFontRef.h"
#include "game/shell/gcGameEvents.h"
#include "game/screens/SG_FINISH_PANEL.h"
#include "game/screens/SG_WINDOW_HELP.h"
#include "game/screens/SG_WINDOW_LEVEL.h"
#include "game/screens/SG_WINDOW_LEVEL_SCORE.h"
#include "game/screens/SG_WINDOW_SHOP.h"
#include "game/screens/SG_WINDOW_TITLE_TOP.h"
#include "game/screens/gcScreenSupport.h"
#include "game/screens/gPages_Level.h"
#include "game/screens/gcPages_Pack.h"
#include "game/screens/gcWindow_Pack.h"
#include "game/screens/gcWindow_Trophy.h"
#include "game/screens/gcWindow_TrophyGet.h"
#include "tests/game/screens/ScreensWorld.h"

namespace qor_test {
namespace {

namespace fs = std::filesystem;
using QOR::JC_GUI_OBJECT;
using QOR::JC_GUI_WLABEL;

struct Box {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  Box Inset(float margin) const { return Box{left + margin, top + margin, right - margin, bottom - margin}; }
  bool Holds(const Box& inner) const {
    return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
  }
  bool Overlaps(const Box& other) const {
    return std::min(right, other.right) > std::max(left, other.left) &&
           std::min(bottom, other.bottom) > std::max(top, other.top);
  }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += (c == L'\n') ? '|' : (c < 128 ? static_cast<char>(c) : '?');
  return out;
}

// The box of local vertices under a transform, its pivot (a sprite's hot
// spot) taken off first (the GUI neither rotates nor skews).
bool WorldBox(const QOR::JS_TRANSFORM3& transform, const QOR::JS_VERTEX* vertices, int count, Box& box) {
  if (!vertices || count <= 0) return false;
  const QOR::JS_TRANSFORM3 world = transform.GetWorld();
  box = Box{1e9f, 1e9f, -1e9f, -1e9f};
  for (int i = 0; i < count; ++i) {
    const float x = world.position.x + (vertices[i].x - world.pivot.x) * world.scale.x;
    const float y = world.position.y + (vertices[i].y - world.pivot.y) * world.scale.y;
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  }
  return box.right > box.left && box.bottom > box.top;
}

// The drawn box of a widget that has a size; false for the others.
bool SizedBox(const JC_GUI_OBJECT& widget, Box& box) {
  if (const auto* image = dynamic_cast<const QOR::JC_GUI_IMAGE*>(&widget)) {
    const QOR::G_ANIMATION* animation = image->GetAnimation();
    return animation && WorldBox(*widget.GetTransform(), animation->mesh.vertices, animation->mesh.vertexCount, box);
  }
  if (const auto* button = dynamic_cast<const QOR::JC_GUI_BUTTON5*>(&widget)) {
    return button->GetQuad() && WorldBox(*widget.GetTransform(), button->GetQuad()->GetVertices(), 4, box);
  }
  if (const auto* panel = dynamic_cast<const QOR::JC_GUI_PANEL*>(&widget)) {
    return panel->GetQuad() && WorldBox(*widget.GetTransform(), panel->GetQuad()->GetVertices(), 4, box);
  }
  if (const auto* panel = dynamic_cast<const QOR::JC_GUI_PANEL9*>(&widget)) {
    const float w = panel->GetWidth() / 2.0f;
    const float h = panel->GetHeight() / 2.0f;
    QOR::JS_VERTEX corners[2];
    corners[0].x = -w, corners[0].y = -h;
    corners[1].x = w, corners[1].y = h;
    return WorldBox(*widget.GetTransform(), corners, 2, box);
  }
  return false;
}

bool Shown(const JC_GUI_OBJECT* widget) {
  for (; widget; widget = widget->GetParent()) {
    if (!widget->IsVisible()) return false;
  }
  return true;
}

// A text as the game draws it: laid out by the font into glyph quads.
bool TextBox(QOR::JCFontText& font, const std::wstring& text, const QOR::JS_TRANSFORM3& transform, Box& box) {
  if (text.empty()) return false;
  const int quads = font.Layout(text.c_str());
  return WorldBox(transform, font.GetVertices(), quads * 4, box);
}

struct Text {
  const JC_GUI_OBJECT* label = nullptr;
  std::string where;  // window, item or step, and the label's id
  std::wstring text;
  Box box;
  std::string owner;  // the box's name
  Box ownerBox;
};

// The rim of a panel (a box at least kPanelSide wide and high) that its texts keep clear of.
constexpr float kPanelSide = 96.0f;
constexpr float kRim = 8.0f;

// Collects what a check finds wrong.
class Findings {
 public:
  // Every shown label of the tree with a text, boxed by its nearest sized
  // ancestor, else by `fallback`.
  std::vector<Text> Tree(const std::string& where, JC_GUI_OBJECT* root, const Box& fallback,
                         const std::string& fallbackName) {
    std::vector<Text> texts;
    fallbackName_ = fallbackName;
    Walk(where, root, fallback, texts);
    Check(texts);
    return texts;
  }
  // One text drawn by a window itself (not a label), in a known box.
  void Drawn(const std::string& where, QOR::JCFontText& font, const std::wstring& text, const Box& owner,
             const std::string& ownerName) {
    Text found;
    found.where = where;
    found.text = text;
    found.owner = ownerName;
    found.ownerBox = owner;
    if (TextBox(font, text, font.GetTransform(), found.box)) Check({found});
  }
  // Every shown picture of a page item lies inside the item and clear of
  // the item's texts and buttons (its background, the picture that holds
  // them, aside).
  void Pictures(const std::string& where, JC_GUI_OBJECT* root, const Box& item, const std::vector<Text>& texts) {
    std::vector<std::pair<const JC_GUI_OBJECT*, Box>> pictures;
    std::vector<std::pair<const JC_GUI_OBJECT*, Box>> buttons;
    Collect(root, pictures, buttons);
    for (const auto& [picture, box] : pictures) {
      std::ostringstream line;
      if (!item.Holds(box)) {
        line << where << " picture " << picture->GetId() << " " << box << " runs out of its item " << item;
        lines_.push_back(line.str());
        continue;
      }
      if (box.right - box.left >= 0.9f * (item.right - item.left) &&
          box.bottom - box.top >= 0.9f * (item.bottom - item.top)) {
        continue;  // the background
      }
      for (const Text& text : texts) {
        bool holds = false;
        for (const JC_GUI_OBJECT* up = text.label; up && !holds; up = up->GetParent()) holds = up == picture;
        if (holds || !box.Overlaps(text.box)) continue;
        line << where << " picture " << picture->GetId() << " " << box << " lies over " << text.where << " \""
             << Narrow(text.text) << "\" " << text.box;
        lines_.push_back(line.str());
        line.str("");
      }
      for (const auto& [button, area] : buttons) {
        if (!box.Overlaps(area)) continue;
        line << where << " picture " << picture->GetId() << " " << box << " lies over button " << button->GetId()
             << " " << area;
        lines_.push_back(line.str());
        line.str("");
      }
    }
  }
  std::string Report() const {
    std::ostringstream out;
    for (const std::string& line : lines_) out << line << "\n";
    return out.str();
  }
  bool Empty() const { return lines_.empty(); }

 private:
  static void Collect(const JC_GUI_OBJECT* widget, std::vector<std::pair<const JC_GUI_OBJECT*, Box>>& pictures,
                      std::vector<std::pair<const JC_GUI_OBJECT*, Box>>& buttons) {
    if (!widget || !widget->IsVisible()) return;
    Box box;
    if (dynamic_cast<const QOR::JC_GUI_IMAGE*>(widget) && SizedBox(*widget, box)) pictures.emplace_back(widget, box);
    if (dynamic_cast<const QOR::JC_GUI_BUTTON5*>(widget) && SizedBox(*widget, box)) buttons.emplace_back(widget, box);
    for (const JC_GUI_OBJECT* child : widget->GetChildren()) Collect(child, pictures, buttons);
  }
  void Walk(const std::string& where, JC_GUI_OBJECT* widget, const Box& fallback, std::vector<Text>& texts) {
    if (!widget || !widget->IsVisible()) return;
    if (auto* label = dynamic_cast<JC_GUI_WLABEL*>(widget)) {
      Text found;
      found.label = label;
      found.where = where + " label " + std::to_string(label->GetId());
      found.text = label->GetText();
      if (Shown(label) && label->IsLoaded() &&
          TextBox(label->GetFontText(), found.text, *label->GetTransform(), found.box)) {
        found.owner = fallbackName_;
        found.ownerBox = fallbackName_ == "its item" ? fallback.Inset(kRim) : fallback;
        for (const JC_GUI_OBJECT* up = label->GetParent(); up; up = up->GetParent()) {
          Box box;
          if (SizedBox(*up, box)) {
            found.owner = "widget " + std::to_string(up->GetId());
            // A panel's text keeps clear of its rim; a button's caption may
            // use the whole button.
            const bool panel = !dynamic_cast<const QOR::JC_GUI_BUTTON5*>(up) && box.right - box.left >= kPanelSide &&
                               box.bottom - box.top >= kPanelSide;
            found.ownerBox = panel ? box.Inset(kRim) : box;
            break;
          }
        }
        texts.push_back(found);
      }
    }
    for (JC_GUI_OBJECT* child : widget->GetChildren()) Walk(where, child, fallback, texts);
  }
  void Check(const std::vector<Text>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
      const Text& a = texts[i];
      if (!a.ownerBox.Holds(a.box)) {
        std::ostringstream line;
        line << a.where << " \"" << Narrow(a.text) << "\" " << a.box << " runs out of " << a.owner << " "
             << a.ownerBox;
        lines_.push_back(line.str());
      }
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const Text& b = texts[j];
        if (a.owner == b.owner && a.box.Overlaps(b.box)) {
          std::ostringstream line;
          line << a.where << " \"" << Narrow(a.text) << "\" " << a.box << " overlaps " << b.where << " \""
               << Narrow(b.text) << "\" " << b.box;
          lines_.push_back(line.str());
        }
      }
    }
  }
  std::vector<std::string> lines_;
  std::string fallbackName_;
};

const Box kScreen{0.0f, 0.0f, 1024.0f, 768.0f};

// The item's size around its place.
Box ItemBox(QOR::JCPagesItem& item) {
  const QOR::JS_TRANSFORM3 world = item.GetTransform().GetWorld();
  const float w = static_cast<float>(item.GetSize().x) / 2.0f;
  const float h = static_cast<float>(item.GetSize().y) / 2.0f;
  return Box{world.position.x - w, world.position.y - h, world.position.x + w, world.position.y + h};
}

class TextFit : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    input_ = std::make_unique<QOR::JCInput>();
    world_.Start(GetParam(), true, nullptr);
  }
  void TearDown() override {
    world_.Stop();
    input_.reset();
    QOR::FrameTime = 0.0f;
  }
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      QOR::FrameTime = 0.05f;
      QOR::JCInAppCatalogue::Instance().Update();
      world_.Windows().Update();
      if (QOR::JCEventBus* bus = QOR::gcGlobals::Instance().GetEventBus()) bus->FlushQueued();
      input_->Update();
    }
  }
  const QOR::JCStringTable& Strings() const { return *QOR::gcGlobals::Instance().GetStringTable(); }
  std::wstring Localised(const std::string& key) const { return Strings().GetWide(key); }

  // Every item of the pages, each page in turn, loaded as its page would be.
  void Pages(const std::string& where, QOR::JCPages* pages) {
    if (!pages) return;
    int index = 0;
    for (const auto& item : pages->GetItems()) {
      ++index;
      if (!item->GetTree()) continue;
      item->GetTree()->GetRoot()->LoadResourcesTree();
      const std::string name = where + " item " + std::to_string(index);
      const std::vector<Text> texts = findings_.Tree(name, item->GetTree()->GetRoot(), ItemBox(*item), "its item");
      findings_.Pictures(name, item->GetTree()->GetRoot(), ItemBox(*item), texts);
    }
  }
  // The window's own tree and the pages it holds.
  void Window(const std::string& where, QOR::JCWindow& window) {
    findings_.Tree(where, window.GetGuiTree().GetRoot(), kScreen, "the screen");
    if (auto* trophies = dynamic_cast<QOR::gcWindow_Trophy*>(&window)) Pages(where, trophies->GetPages());
    if (auto* shop = dynamic_cast<QOR::SG_WINDOW_SHOP*>(&window)) {
      Pages(where, shop->GetMoneyPages());
      Pages(where, shop->GetInAppPages());
    }
    if (auto* help = dynamic_cast<QOR::SG_WINDOW_HELP*>(&window)) Pages(where, help->GetPages());
    if (auto* packs = dynamic_cast<QOR::gcWindow_Pack*>(&window)) Pages(where, packs->GetPages());
    if (auto* levels = dynamic_cast<QOR::SG_WINDOW_LEVEL*>(&window)) {
      Pages(where, levels->GetLevelPages());
      Pages(where, levels->GetScorePages());
    }
  }

  QOR::JCTestPlatform platform_;
  std::unique_ptr<QOR::JCInput> input_;
  ScreensWorld world_;
  Findings findings_;
};


TEST_P(TextFit, EveryTextLiesInsideItsBoxAndClearOfItsNeighbours) {
  QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
  // The longest name the name box takes, of the widest letter.
  world_.player->SetName(std::wstring(20, L'W'));
  // The counters as far as the game counts them.
  for (const char* counter : {"player_money", "player_joker_amount", "player_shuffle_amount", "player_undo_amount"}) {
    world_.player->SetCounter(counter, INT32_MAX);
  }
  world_.Packs().SetCurrentPackName(world_.Packs().GetPack(0)->GetName());

  QOR::JCWindowManager& windows = world_.Windows();
  for (size_t i = 0; i < windows.GetWindowCount(); ++i) {
    QOR::JCWindow* window = windows.GetWindow(i);
    const std::string name = window->GetName();
    if (auto* got = dynamic_cast<QOR::gcWindow_TrophyGet*>(window)) {
      // The trophy just won: each trophy's name and description in turn.
      for (const auto& trophy : globals.GetTrophyList()->GetTrophies()) {
        got->QueueTrophy(trophy.get());
        windows.OpenWindow(name, true);
        Frames(0.5f);
        Window(name + " " + trophy->GetName(), *window);
        windows.CloseWindow(name, true);
        Frames(0.5f);
      }
      continue;
    }
    windows.OpenWindow(name, true);
    Frames(0.5f);
    Window(name, *window);
    if (auto* top = dynamic_cast<QOR::SG_WINDOW_TITLE_TOP*>(window)) {
      // The greeting is drawn by the window itself, on its bar (widget 2).
      window->Draw();
      Box bar;
      if (top->GetBigFont() && window->GetGuiTree().FindById(2) &&
          SizedBox(*window->GetGuiTree().FindById(2), bar)) {
        const std::wstring greeting =
            QOR::screens::FormatText(top->GetGreetingFormat(), top->GetPlayerName(), 256);
        findings_.Drawn(name + " greeting", *top->GetBigFont(), greeting, bar, "its bar");
      }
    }
    // The throw words of the banner and the finish panel, each with the
    // widest value a throw has.
    for (int kind = 0; kind < 3; ++kind) {
      if (auto* banner = dynamic_cast<QOR::SG_WINDOW_LEVEL_SCORE*>(window)) {
        banner->ShowThrowWord(kind, 10);
        Window(name + " throw word " + std::to_string(kind), *window);
      }
      if (auto* finish = dynamic_cast<QOR::SG_FINISH_PANEL*>(window)) {
        finish->ShowThrowWord(kind, 10);
        finish->SetResults(L"10 10 10", L"10 10 10");
        Window(name + " throw word " + std::to_string(kind), *window);
      }
    }
    windows.CloseWindow(name, true);
    Frames(0.5f);
  }

  // The head-up display of the edition, its values at their widest: the
  // counters as far as the game counts (it clamps them to 32 bits), the level
  // number of a pack's last level, each pack's name in turn.
  QOR::gcHUDManager hud(&Strings());
  ASSERT_TRUE(hud.LoadWindows(globals.GetEdition().GetString("gameplay_windows")));
  for (size_t i = 0; i < hud.GetWindowCount(); ++i) hud.OpenWindow(hud.GetWindow(i)->GetName(), true);
  for (int f = 0; f < 10; ++f) hud.Update();
  QOR::gPlist values;
  values.SetString("name_level", pugi::as_utf8(QOR::screens::FormatInt(Localised("game_txt_level_number"), 10, 64)));
  for (const char* counter : {"player_money", "score_earned", "player_joker_amount", "player_shuffle_amount",
                              "player_undo_amount", "multipler_value"}) {
    values.SetInt(counter, INT32_MAX);
  }
  QOR::JCEventBus& bus = *globals.GetEventBus();
  for (const char* key : {"name_level", "player_money", "score_earned", "player_joker_amount", "player_shuffle_amount",
                          "player_undo_amount", "multipler_value"}) {
    bus.SendWithTwoArgs(QOR::kEventValueChanged, key, &values);
  }
  bus.FlushQueued();
  // The values reached the display (the money of the top bar is in every edition).
  QOR::JCWindow* top = hud.FindWindow("HUD_top");
  ASSERT_NE(top, nullptr);
  const auto* money = dynamic_cast<const JC_GUI_WLABEL*>(top->GetGuiTree().FindById(5));
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->GetText(), L"2147483647");
  for (int pack = 0; QOR::gPackInfo* info = world_.Packs().GetPack(pack); ++pack) {
    values.SetString("name_pack", pugi::as_utf8(Localised(info->GetNameInGame())));
    bus.SendWithTwoArgs(QOR::kEventValueChanged, "name_pack", &values);
    bus.FlushQueued();
    for (size_t i = 0; i < hud.GetWindowCount(); ++i) {
      QOR::JCWindow* window = hud.GetWindow(i);
      Window("hud " + window->GetName() + " (" + info->GetName() + ")", *window);
      // The bowling frame writes each throw's pins (10 at most) in its box.
      auto* bowling = dynamic_cast<QOR::gcHUD_LevelProgress_Bowling*>(window);
      if (!bowling || !bowling->GetScoreBox() || !bowling->GetScoreFont().IsValid()) continue;
      QOR::JCFontText& font = *bowling->GetScoreFont().font;
      const int alignment = font.GetAlignment();
      font.SetAlignment(bowling->GetScoreFont().anchor);
      font.GetTransform() = QOR::JS_TRANSFORM3();
      const QOR::JS_TRANSFORM3 at = bowling->GetScoreBox()->GetTransform()->GetWorld();
      font.GetTransform().SetPosition(at.position.x, at.position.y, 0.0f);
      Box box;
      for (const JC_GUI_OBJECT* child : bowling->GetScoreBox()->GetChildren()) {
        if (SizedBox(*child, box)) findings_.Drawn("hud " + window->GetName() + " throw", font, L"10", box, "its box");
      }
      font.SetAlignment(alignment);
    }
  }

  // The tutorial's steps, built as the tutorial builds them.
  pugi::xml_document* tutorial = world_.Repository().AcquireXml(globals.GetEdition().GetString("tutorial"));
  if (tutorial) {
    int step = 0;
    for (pugi::xml_node node : tutorial->document_element().children("step")) {
      ++step;
      const pugi::xml_node gui = node.child("GUI");
      if (!gui) continue;
      QOR::JCGuiTree tree;
      QOR::LoadGuiFromXml(tree, gui);
      QOR::LocaliseGuiTexts(tree.GetRoot(), Strings());
      tree.GetRoot()->LoadResourcesTree();
      findings_.Tree("tutorial step " + std::to_string(step), tree.GetRoot(), kScreen, "the screen");
      tree.GetRoot()->ReleaseResourcesTree();
    }
    world_.Repository().ReleaseByData(tutorial);
  }

  EXPECT_TRUE(findings_.Empty()) << findings_.Report();
}

// A PNG's width and height from its header; 0, 0 when it is none.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof(head)) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') {
    return {0, 0};
  }
  const auto word = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  return {word(16), word(20)};
}

fs::path FileOfKey(const std::string& key) {
  const size_t blank = key.find(' ');
  const fs::path resources = fs::path(QOR_TEST_SOURCE_DIR) / "Resources";
  return blank == std::string::npos ? resources / key : resources / key.substr(0, blank) / key.substr(blank + 1);
}

// The shop puts each store item's picture in the place of its item's icon
// (image 5 of the shop's items), which keeps its size: a picture larger than
// that icon would be drawn over the item's texts and its Buy button.
TEST(ShopPictures, EveryStoreItemPictureIsTheSizeOfTheIconItReplaces) {
  pugi::xml_document shop;
  ASSERT_TRUE(shop.load_file(FileOfKey("data/share/main/other shop.xml").c_str()));
  std::pair<uint32_t, uint32_t> icon{0, 0};
  for (const pugi::xpath_node& image : shop.select_nodes("//item/GUI/IMAGE[@ID='5']/FILE")) {
    const auto size = PngSize(FileOfKey(image.node().child_value()));
    icon = {std::max(icon.first, size.first), std::max(icon.second, size.second)};
  }
  ASSERT_GT(icon.first, 0u);
  pugi::xml_document items;
  ASSERT_TRUE(items.load_file(FileOfKey("data/share/main/other shop_items.xml").c_str()));
  for (const pugi::xpath_node& item : items.select_nodes("//item[@image]")) {
    const std::string key = item.node().attribute("image").as_string();
    const auto size = PngSize(FileOfKey(key));
    EXPECT_GT(size.first, 0u) << key;
    EXPECT_LE(size.first, icon.first) << item.node().attribute("name").as_string() << ": " << key;
    EXPECT_LE(size.second, icon.second) << item.node().attribute("name").as_string() << ": " << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, TextFit, ::testing::Values("pair", "chain", "bowling"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace qor_test
