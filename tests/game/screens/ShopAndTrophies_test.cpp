/*
 * Tests for the shop, coin shop, offerwall, trophy list and trophy announcement windows, each run
 * in the "pair" edition. A test starts the world, sets player counters, opens a window by name,
 * and finds a page item by its store type. It then clicks through the screen or calls the window
 * directly, advancing simulated time with Frames. Results are checked against the player's
 * counters, the label texts and the command strings the game controller records in
 * world.game->commands. The Shop fixture adds helpers that locate an item, press its buy button
 * and read that button's frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/gui/JC_GUI_BUTTON5.h"
#include "engine/gui/JC_GUI_IMAGE.h"
#include "engine/gui/JCPageDots.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "engine/services/G_TROPHY.h"
#include "engine/services/JCTrophyList.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "game/screens/SG_WINDOW_SHOP.h"
#include "game/screens/SG_WINDOW_TITLE.h"
#include "game/screens/gPages_Shop_Item.h"
#include "game/screens/gcScreenSupport.h"
#include "game/screens/gcWindow_Offerwall.h"
#include "game/screens/gcWindow_Trophy.h"
#include "game/screens/gcWindow_TrophyGet.h"
#include "tests/game/screens/ChoiceScreensTest.h"

namespace qor_test {
namespace {

using QOR::gPages_Shop_Item;
using QOR::SG_WINDOW_SHOP;

std::wstring LabelText(const QOR::JCGuiTree* tree, int32_t id) {
  const QOR::JC_GUI_WLABEL* label = tree ? QOR::screens::Label(*tree, id) : nullptr;
  return label ? label->GetText() : L"<none>";
}

class Shop : public ChoiceScreensTest {
 protected:
  // Returns the first shop item of the pages whose type matches, skipping items of any other class
  // through the dynamic_cast. It returns nullptr when none matches, which every caller asserts
  // against before use.
  gPages_Shop_Item* Item(QOR::JCPages* pages, const std::string& type) {
    for (const auto& item : pages->GetItems()) {
      auto* offer = dynamic_cast<gPages_Shop_Item*>(item.get());
      if (offer && offer->GetType() == type) return offer;
    }
    return nullptr;
  }
  // Clicks an item's buy button (widget 1) on the current page.
  void Buy(gPages_Shop_Item& item) {
    // The ASSERT_NE leaves only this helper when it fails, which is standard gtest behaviour.
    // Where then fills x and y with the button's screen point, and Click sends the pointer there,
    // so the purchase goes through the same input path a player uses.
    const QOR::JC_GUI_OBJECT* button = item.GetTree()->FindById(gPages_Shop_Item::kButtonBuy);
    ASSERT_NE(button, nullptr);
    int32_t x = 0;
    int32_t y = 0;
    Where(button, x, y);
    Click(x, y);
  }
  // The buy button's current frame. A test compares it with kDisabled to tell whether the item is
  // offered as affordable.
  static int32_t Frame(const gPages_Shop_Item& item) {
    return QOR::screens::Button(*item.GetTree(), gPages_Shop_Item::kButtonBuy)->GetState();
  }
  static int32_t DisabledFrame() {
    return QOR::JC_GUI_BUTTON5::kDisabled;
  }
};

TEST_F(Shop, SellsForMoneyAndRefusesWithoutIt) {
  struct Case {
    int money;
    int moneyAfter;
    int jokersAfter;
  };
  // The joker costs 150. With 200 the player buys and keeps 50 with one joker. With 100 the
  // purchase is refused and nothing changes. With exactly 150 it succeeds and leaves 0.
  const Case cases[] = {{200, 50, 1}, {100, 100, 0}, {150, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    Start("pair");
    world.player->SetCounter("player_money", c.money);
    world.player->SetCounter("player_joker_amount", 0);
    auto* shop = dynamic_cast<SG_WINDOW_SHOP*>(Open("shop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(LabelText(&shop->GetGuiTree(), SG_WINDOW_SHOP::kLabelMoney), std::to_wstring(c.money));
    gPages_Shop_Item* joker = Item(shop->GetMoneyPages(), "player_joker_amount");
    ASSERT_NE(joker, nullptr);
    EXPECT_EQ(joker->GetPriceText(), L"150");
    EXPECT_EQ(LabelText(joker->GetTree(), gPages_Shop_Item::kLabelName), L"Joker");
    EXPECT_EQ(LabelText(joker->GetTree(), gPages_Shop_Item::kLabelAnnotation), L"A joker matches any card.");
    // The button is disabled exactly when money is below the price: it is enabled for 200 and 150
    // and disabled for 100.
    EXPECT_EQ(Frame(*joker) == DisabledFrame(), c.money < 150);
    // A click on the item sends the command whatever the money: the game
    // controller decides. (A button in its disabled frame takes no pointer,
    // so the click is handed to the shop as its pages would.)
    if (c.money >= 150) {
      Buy(*joker);
    } else {
      shop->OnItemClicked(joker);
    }
    ASSERT_FALSE(world.game->commands.empty());
    EXPECT_EQ(world.game->commands.back(), "buy player_joker_amount");
    EXPECT_EQ(world.player->GetCounter("player_money"), c.moneyAfter);
    EXPECT_EQ(world.player->GetCounter("player_joker_amount"), c.jokersAfter);
    EXPECT_EQ(LabelText(&shop->GetGuiTree(), SG_WINDOW_SHOP::kLabelMoney), std::to_wstring(c.moneyAfter));
    // The frame follows the new balance. After the purchase from 200 the balance is 50, so the
    // button is disabled, as it is for 100 and for 0.
    EXPECT_EQ(Frame(*joker) == DisabledFrame(), c.moneyAfter < 150);
    // Resets the world inside the loop, so each case's Start begins from a fresh shop and an empty
    // command list.
    TearDown();
  }
}

// A player clicking Buy twice without moving the pointer buys twice: the
// refresh after the first purchase leaves the button ready under the pointer.
TEST_F(Shop, ASecondClickAtTheSamePlaceBuysAgain) {
  // 300 coins pay for exactly two jokers at 150, so the second purchase must leave 0.
  Start("pair");
  world.player->SetCounter("player_money", 300);
  world.player->SetCounter("player_joker_amount", 0);
  auto* shop = dynamic_cast<SG_WINDOW_SHOP*>(Open("shop"));
  ASSERT_NE(shop, nullptr);
  gPages_Shop_Item* joker = Item(shop->GetMoneyPages(), "player_joker_amount");
  ASSERT_NE(joker, nullptr);
  Buy(*joker);
  ASSERT_EQ(world.player->GetCounter("player_joker_amount"), 1);
  // The same point, frames between, no pointer move.
  Frames(0.3f);
  // The press is held for 0.1 s and released at the point Buy last clicked, because no pointer
  // move happens in between.
  Button(true);
  Frames(0.1f);
  Button(false);
  Frames(0.3f);
  EXPECT_EQ(world.player->GetCounter("player_joker_amount"), 2);
  EXPECT_EQ(world.player->GetCounter("player_money"), 0);
  // Exactly two buy commands must have been sent, one per click.
  EXPECT_EQ(std::count(world.game->commands.begin(), world.game->commands.end(), "buy player_joker_amount"), 2);
}

TEST_F(Shop, SellsAnInAppCoinPackThroughTheTestStoreAfterItsTwoSeconds) {
  Start("pair");
  world.player->SetCounter("player_money", 10);
  auto* shop = dynamic_cast<SG_WINDOW_SHOP*>(Open("shop"));
  gPages_Shop_Item* coins = Item(shop->GetInAppPages(), "money_small");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->GetPriceText(), L"TEST");
  EXPECT_EQ(LabelText(coins->GetTree(), gPages_Shop_Item::kLabelAnnotation), L"1000 coins to spend in the shop.");
  EXPECT_NE(Frame(*coins), DisabledFrame());
  Buy(*coins);
  ASSERT_FALSE(world.game->commands.empty());
  EXPECT_EQ(world.game->commands.front(), "buy money_small");
  Frames(0.5f);
  EXPECT_TRUE(world.IsOpen("shop_freeze"));
  EXPECT_EQ(world.player->GetCounter("player_money"), 10);
  Frames(1.0f);
  EXPECT_EQ(world.player->GetCounter("player_money"), 10);
  Frames(1.0f);
  EXPECT_EQ(world.player->GetCounter("player_money"), 1010);
  EXPECT_EQ(LabelText(&shop->GetGuiTree(), SG_WINDOW_SHOP::kLabelMoney), L"1010");
  Frames(0.5f);
  EXPECT_FALSE(world.IsOpen("shop_freeze"));
  EXPECT_TRUE(world.IsOpen("shop"));
}

// Opening the coin shop from the shop closes the shop and records "shop" as the coin shop's
// pending window. A completed purchase closes the coin shop, reopens the recorded window and
// clears the record to "".
TEST_F(Shop, TheCoinShopReturnsToTheShopThatOpenedItOnceAPurchaseCompletes) {
  Start("pair");
  auto* shop = dynamic_cast<SG_WINDOW_SHOP*>(Open("shop"));
  ClickWidget(*shop, SG_WINDOW_SHOP::kButtonMoneyShop);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("shop"));
  auto* money = world.Window<SG_WINDOW_SHOP>("shop_money");
  ASSERT_TRUE(world.IsOpen("shop_money"));
  EXPECT_EQ(money->GetPendingWindow(), "shop");
  Buy(*Item(money->GetInAppPages(), "money_large"));
  Frames(3.0f);
  EXPECT_FALSE(world.IsOpen("shop_money"));
  EXPECT_TRUE(world.IsOpen("shop"));
  EXPECT_EQ(money->GetPendingWindow(), "");
}

// Title, then its shop, then "More coins": stepping aside to the coin shop is
// no close of the shop, so the title stays closed beneath it. Whether the coin
// shop ends with a purchase or with its back button, the player is back in the
// shop, alone on the screen (a title left open beneath the shop would be drawn
// through it), and the shop's own back button then brings the title back.
TEST_F(Shop, TheCoinShopReturnsToTheTitlesShopWithoutTheTitleBeneath) {
  // Runs once for each way of leaving the coin shop, a purchase or its back button, and expects
  // the same end state from both.
  for (const bool purchase : {true, false}) {
    SCOPED_TRACE(purchase ? "a purchase" : "the back button");
    Start("pair");
    // With showTitleWindows set, ShowTitle brings up the title window whose shop button is clicked
    // next.
    world.game->showTitleWindows = true;
    world.game->ShowTitle(false);
    Frames(1.0f);
    ClickWidget(*world.Windows().FindWindow("title"), QOR::SG_WINDOW_TITLE::kShopId);
    Frames(1.0f);
    auto* shop = world.Window<SG_WINDOW_SHOP>("shop");
    ASSERT_TRUE(world.IsOpen("shop"));
    ClickWidget(*shop, SG_WINDOW_SHOP::kButtonMoneyShop);
    Frames(1.0f);
    auto* money = world.Window<SG_WINDOW_SHOP>("shop_money");
    ASSERT_TRUE(world.IsOpen("shop_money"));
    EXPECT_FALSE(world.IsOpen("title"));
    // Whatever stays beneath (the background, or a level) is not drawn
    // through: the coin shop is drawn last, its first drawing an opaque
    // backdrop over the whole screen.
    const std::vector<QOR::JCWindow*>& open = world.Windows().GetOpenWindows();
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open.front()->GetName(), "shop_money");
    const QOR::G_SPRITE* backdrop = open.front()->GetBackground();
    ASSERT_NE(backdrop, nullptr);
    // A backdrop at least 1024 by 768 covers the whole screen.
    EXPECT_GE(backdrop->GetWidth(), 1024.0f);
    EXPECT_GE(backdrop->GetHeight(), 768.0f);
    // The top byte of the colour must be 0xFF, which is the byte this check treats as the
    // backdrop's opacity.
    EXPECT_EQ(backdrop->GetColor() >> 24, 0xFFu);
    if (purchase) {
      Buy(*Item(money->GetInAppPages(), "money_small"));
    } else {
      ClickWidget(*money, SG_WINDOW_SHOP::kButtonClose);
    }
    Frames(3.0f);
    EXPECT_FALSE(world.IsOpen("shop_money"));
    EXPECT_TRUE(world.IsOpen("shop"));
    EXPECT_FALSE(world.IsOpen("title"));
    // The purchase round can leave a success window over the shop, so it is closed before the
    // shop's back button is clicked.
    world.Windows().CloseWindow("purchase_success", false);
    Frames(1.0f);
    ClickWidget(*shop, SG_WINDOW_SHOP::kButtonClose);
    Frames(1.0f);
    EXPECT_FALSE(world.IsOpen("shop"));
    EXPECT_TRUE(world.IsOpen("title"));
    // Stops the world so the next round's Start builds it again.
    world.Stop();
  }
}

TEST_F(Shop, EachHideRunsOneCloseListenerTheLastAddedFirst) {
  Start("pair");
  auto* shop = world.Window<SG_WINDOW_SHOP>("shop");
  // Static because the listeners are captureless lambdas, which cannot reach a local variable.
  static std::vector<int> heard;
  heard.clear();
  // The ids 1 and 2 travel as void pointers and are turned back into ints when a listener runs.
  shop->AddCloseListener(reinterpret_cast<void*>(1), [](void* id) { heard.push_back(static_cast<int>(reinterpret_cast<intptr_t>(id))); });
  shop->AddCloseListener(reinterpret_cast<void*>(2), [](void* id) { heard.push_back(static_cast<int>(reinterpret_cast<intptr_t>(id))); });
  for (int round = 0; round < 2; ++round) {
    Open("shop");
    ClickWidget(*shop, SG_WINDOW_SHOP::kButtonClose);
    Frames(1.0f);
  }
  // Two hides yield {2, 1}. The first hide ran only the later listener, and the second hide ran
  // the earlier one. No id repeats, so each listener ran once.
  EXPECT_EQ(heard, (std::vector<int>{2, 1}));
}

// With a level running, opening the shop sends "level_pause" and nothing else. Closing it adds
// "level_resume".
TEST_F(Shop, OverALevelTheShopPausesItAndResumesIt) {
  Start("pair");
  world.game->levelRunning = true;
  auto* shop = dynamic_cast<SG_WINDOW_SHOP*>(Open("shop"));
  EXPECT_EQ(world.game->commands, std::vector<std::string>{"level_pause"});
  ClickWidget(*shop, SG_WINDOW_SHOP::kButtonClose);
  Frames(1.0f);
  EXPECT_EQ(world.game->commands, (std::vector<std::string>{"level_pause", "level_resume"}));
}

// On the first of two pages only Next is enabled. After Next and 1.5 s of scrolling the view is on
// page 1, only Prev is enabled, and the page dots mark 1.
TEST_F(Shop, ArrowsFollowTheMoneyPages) {
  Start("pair");
  auto* shop = dynamic_cast<SG_WINDOW_SHOP*>(Open("shop"));
  const QOR::JCGuiTree& tree = shop->GetGuiTree();
  ASSERT_EQ(shop->GetMoneyPages()->GetPageCount(), 2);
  EXPECT_FALSE(tree.FindById(SG_WINDOW_SHOP::kButtonPrev)->IsEnabled());
  EXPECT_TRUE(tree.FindById(SG_WINDOW_SHOP::kButtonNext)->IsEnabled());
  ClickWidget(*shop, SG_WINDOW_SHOP::kButtonNext);
  Frames(1.5f);
  EXPECT_EQ(shop->GetMoneyPages()->GetCurrentPage(), 1);
  EXPECT_TRUE(tree.FindById(SG_WINDOW_SHOP::kButtonPrev)->IsEnabled());
  EXPECT_FALSE(tree.FindById(SG_WINDOW_SHOP::kButtonNext)->IsEnabled());
  ASSERT_NE(shop->GetDots(), nullptr);
  EXPECT_EQ(shop->GetDots()->GetCurrent(), 1);
}

// A layout whose type "not_sold" has no store entry. The item must still load: it has no store
// item, its annotation is label 3's own TEXT, its picture is image 5's file, its price is empty,
// image 6 is shown as the mark, and the buy button is disabled.
TEST_F(Shop, AnItemTheStoreLacksShowsItsDefaultsAndTheMissingMark) {
  Start("pair");
  pugi::xml_document layout;
  ASSERT_TRUE(layout.load_string(
      "<item size=\"300 200\" type=\"not_sold\"><GUI>"
      "<BUTTON5 ID=\"1\" TEXTURE=\"data/share/image/gui button_small.png\"/>"
      "<WLABEL ID=\"3\" FONT=\"data/share/font font_small.xml\" FONT_TEXTURE=\"data/share/font font_small.png\" TEXT=\"fallback\"/>"
      "<IMAGE ID=\"5\"><FILE>data/share/image/gui icon_lock.png</FILE></IMAGE>"
      "<IMAGE ID=\"6\"><FILE>data/share/image/gui icon_lock.png</FILE></IMAGE>"
      "</GUI></item>"));
  gPages_Shop_Item item(layout.document_element(), nullptr);
  item.LoadResources();
  EXPECT_EQ(item.GetStoreItem(), nullptr);
  EXPECT_EQ(item.GetAnnotation(), L"fallback");
  EXPECT_EQ(item.GetImage(), "data/share/image/gui icon_lock.png");
  EXPECT_EQ(item.GetPriceText(), L"");
  EXPECT_TRUE(item.GetTree()->FindById(6)->IsVisible());
  EXPECT_EQ(Frame(item), DisabledFrame());
  // Pairs the LoadResources above.
  item.ReleaseResources();
}

// One offer, pack_second, is sold through the in-app key "pack02_unlock". The offer counts as
// spent only when every pack that key unlocks is open in difficulty 0.
TEST_F(Shop, APackOfferIsSpentOnceEveryPackItSellsIsOpenInEasy) {
  Start("pair");
  pugi::xml_document offers;
  ASSERT_TRUE(offers.load_string(
      "<shop_items><item name=\"pack_second\" price=\"0\" value=\"1\" endless=\"true\" "
      "annotation=\"shop_txt_money\" image=\"data/share/image/gui icon_star.png\" InAppKey=\"pack02_unlock\"/></shop_items>"));
  ASSERT_TRUE(world.game->store.Load(offers.document_element()));
  pugi::xml_document layout;
  ASSERT_TRUE(layout.load_string(
      "<item size=\"300 200\" type=\"pack_second\"><GUI>"
      "<BUTTON5 ID=\"1\" TEXTURE=\"data/share/image/gui button_small.png\"/>"
      "</GUI></item>"));
  // "pack02_unlock" sells Pack02 and, in this tree, Pack03.
  struct Case {
    std::vector<const char*> open;  // in easy
    int difficultyOpen;             // of these packs
    bool spent;
  };
  // Nothing open, or only Pack02 open, leaves the offer for sale. Both packs open in difficulty 1
  // also leaves it for sale. Only both packs open in difficulty 0 disables the button.
  const Case cases[] = {
      {{}, 0, false},
      {{"Pack02"}, 0, false},
      {{"Pack02", "Pack03"}, 1, false},  // open in hard only: still for sale
      {{"Pack02", "Pack03"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.open.size()) + " open in difficulty " + std::to_string(c.difficultyOpen));
    for (const char* pack : c.open) world.player->OpenPack(pack, c.difficultyOpen);
    // A fresh item is built for each case, so its state is read from the packs open at load time.
    gPages_Shop_Item item(layout.document_element(), nullptr);
    item.LoadResources();
    EXPECT_EQ(item.GetPriceText(), L"TEST");
    EXPECT_EQ(Frame(item) == DisabledFrame(), c.spent);
    item.ReleaseResources();
    // Empties both difficulties' pack lists, so the next case starts with no packs open.
    world.player->GetPacks(0).clear();
    world.player->GetPacks(1).clear();
  }
}

class Offerwall : public ChoiceScreensTest {};

// The offer button is enabled only while at least one network is listed. Using the offer closes
// the window and empties the list, so the next opening shows the button disabled again.
TEST_F(Offerwall, TheOfferButtonLastsAsLongAsANetworkIsListed) {
  Start("pair");
  auto* wall = world.Window<QOR::gcWindow_Offerwall>("offerwall");
  ASSERT_NE(wall, nullptr);
  Open("offerwall");
  EXPECT_FALSE(wall->GetGuiTree().FindById(QOR::gcWindow_Offerwall::kButtonOffer)->IsEnabled());
  // Closed and given 0.5 s, so the following Open is a fresh opening that reads the network list
  // again.
  world.Windows().CloseWindow("offerwall", true);
  Frames(0.5f);
  wall->AddNetwork(3);
  Open("offerwall");
  EXPECT_TRUE(wall->GetGuiTree().FindById(QOR::gcWindow_Offerwall::kButtonOffer)->IsEnabled());
  ClickWidget(*wall, QOR::gcWindow_Offerwall::kButtonOffer);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("offerwall"));
  EXPECT_TRUE(wall->GetNetworks().empty());
  Open("offerwall");
  EXPECT_FALSE(wall->GetGuiTree().FindById(QOR::gcWindow_Offerwall::kButtonOffer)->IsEnabled());
}

class Trophies : public ChoiceScreensTest {};

TEST_F(Trophies, PagesShowEarnedAndUnearnedTrophies) {
  Start("pair");
  QOR::JCTrophyList& list = *QOR::gcGlobals::Instance().GetTrophyList();
  // Needs at least three trophies, because indices 0 to 2 are used below.
  ASSERT_GE(list.GetTrophies().size(), 3u);
  list.GetTrophies()[1]->SetEarned(true);
  auto* window = dynamic_cast<QOR::gcWindow_Trophy*>(Open("trophy"));
  ASSERT_NE(window, nullptr);
  // The item list must match the trophy list one to one, by index. This reference is used again
  // after the window reopens.
  const auto& items = window->GetPages()->GetItems();
  ASSERT_EQ(items.size(), list.GetTrophies().size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    auto* item = dynamic_cast<QOR::gcPagesItem_Trophy*>(items[i].get());
    ASSERT_NE(item, nullptr);
    QOR::G_TROPHY& trophy = *list.GetTrophies()[i];
    EXPECT_EQ(item->GetTrophyName(), trophy.GetName());
    // An earned trophy shows its open image, and any other trophy shows its closed image.
    const std::string expected = trophy.IsEarned() ? trophy.GetImageOpen().GetName() : trophy.GetImageClose().GetName();
    EXPECT_EQ(item->GetDisplay().image->GetTextureName(), expected);
    EXPECT_EQ(item->GetDisplay().name->GetText(), QOR::screens::Text(trophy.GetName()));
    EXPECT_EQ(item->GetDisplay().value->GetText(), L"Bonus +" + std::to_wstring(trophy.GetBonus()));
  }
  // Earned while the window was hidden: the next opening shows it open.
  world.Windows().CloseWindow("trophy", true);
  Frames(0.5f);
  list.GetTrophies()[0]->SetEarned(true);
  Open("trophy");
  auto* first = dynamic_cast<QOR::gcPagesItem_Trophy*>(items[0].get());
  EXPECT_EQ(first->GetDisplay().image->GetTextureName(), list.GetTrophies()[0]->GetImageOpen().GetName());
  // Each hide shows the title again, the back button's as well.
  EXPECT_EQ(world.game->titles.size(), 1u);
  ClickWidget(*window, QOR::gcWindow_Trophy::kButtonClose);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("trophy"));
  EXPECT_EQ(world.game->titles.size(), 2u);
}

TEST_F(Trophies, TheAnnouncementShowsTheNewestQueuedTrophy) {
  Start("pair");
  QOR::JCTrophyList& list = *QOR::gcGlobals::Instance().GetTrophyList();
  auto* get = world.Window<QOR::gcWindow_TrophyGet>("trophy_get");
  ASSERT_NE(get, nullptr);
  // Three calls but only two entries, because a null trophy is not queued.
  get->QueueTrophy(list.GetTrophies()[0].get());
  get->QueueTrophy(nullptr);
  get->QueueTrophy(list.GetTrophies()[2].get());
  EXPECT_EQ(get->GetQueue().size(), 2u);
  Open("trophy_get");
  // Opening shows the newest queued trophy, index 2, and removes it from the queue, leaving one
  // entry. It also pauses the level.
  EXPECT_EQ(get->GetDisplay().name->GetText(), QOR::screens::Text(list.GetTrophies()[2]->GetName()));
  EXPECT_EQ(get->GetDisplay().image->GetTextureName(), list.GetTrophies()[2]->GetImageOpen().GetName());
  EXPECT_EQ(get->GetDisplay().value->GetText(), L"Bonus +" + std::to_wstring(list.GetTrophies()[2]->GetBonus()));
  EXPECT_EQ(get->GetQueue().size(), 1u);
  EXPECT_EQ(world.game->commands, std::vector<std::string>{"level_pause"});
  // A "set_trophy" command with a known name replaces the shown trophy. An unknown name leaves the
  // display as it was.
  get->OnCommand("set_trophy", list.GetTrophies()[1]->GetName());
  EXPECT_EQ(get->GetDisplay().name->GetText(), QOR::screens::Text(list.GetTrophies()[1]->GetName()));
  get->OnCommand("set_trophy", "no_such_trophy");
  EXPECT_EQ(get->GetDisplay().name->GetText(), QOR::screens::Text(list.GetTrophies()[1]->GetName()));
  ClickWidget(*get, QOR::gcWindow_TrophyGet::kButtonOk);
  Frames(1.0f);
  EXPECT_FALSE(world.IsOpen("trophy_get"));
  // OK hides the announcement, saves once and resumes the level.
  EXPECT_EQ(world.game->saves, 1);
  EXPECT_EQ(world.game->commands, (std::vector<std::string>{"level_pause", "level_resume"}));
}

// Regression: an announcement opened with nothing queued (or filled by name)
// sent no pause but sent "level_resume" when it hid, taking back a pause that
// another window (the pause menu) held.
TEST_F(Trophies, TheAnnouncementResumesOnlyAfterItsOwnPause) {
  Start("pair");
  QOR::JCTrophyList& list = *QOR::gcGlobals::Instance().GetTrophyList();
  auto* get = world.Window<QOR::gcWindow_TrophyGet>("trophy_get");
  ASSERT_NE(get, nullptr);
  // Round 0 opens with an empty queue and fills the display by name, expecting no commands at all.
  // Round 1 queues a trophy and expects a pause followed by a resume.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Cleared each round, so the comparison sees only that round's commands.
    world.game->commands.clear();
    const bool queued = round == 1;
    if (queued) get->QueueTrophy(list.GetTrophies()[0].get());
    Open("trophy_get");
    if (!queued) get->OnCommand("set_trophy", list.GetTrophies()[1]->GetName());
    ClickWidget(*get, QOR::gcWindow_TrophyGet::kButtonOk);
    Frames(1.0f);
    EXPECT_FALSE(world.IsOpen("trophy_get"));
    EXPECT_EQ(world.game->commands,
              queued ? (std::vector<std::string>{"level_pause", "level_resume"}) : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace qor_test
