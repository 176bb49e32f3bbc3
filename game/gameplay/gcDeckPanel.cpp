/*
 * Runs the piles under the tableau: the stock, the slots cloned from a template pile and the abyss
 * for removed slot cards, plus a counter label and two hints for an empty stock. Settings from a
 * "cards_deck" node place the slots in a row centred on a configured point. Deal fills the stock
 * for a level, and TakeFromAddDeck moves one stock card into each slot. A reserve pass records the
 * slots' cards and then gathers the slots onto the stock one after another, each next slot started
 * by the landing callback of the one before. Card events move cards between the slots and the
 * abyss, and each change renews the draw order and the label.
 */
#include "game/gameplay/gcDeckPanel.h"

#include <algorithm>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "engine/core/JCStringTable.h"
#include "engine/core/gPlist.h"
#include "engine/gui/JCGuiLoader.h"
#include "engine/gui/JC_GUI_OBJECT.h"
#include "engine/gui/JC_GUI_WLABEL.h"
#include "game/gameplay/gcBoard.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcDeck.h"
#include "game/shell/gcEditionRules.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

// A stock click does not deal by itself: it hands this command name to the game's command
// execution.
constexpr const char* kTakeCommand = "level_take_from_add_deck";
// Time step handed to each slot's GatherInto.
constexpr float kGatherStepSeconds = 0.05f;
constexpr int32_t kLeftButton = 1;
// Stock ids run from this plus 1, so a level of 3 cards gets 10001, 10002 and 10003.
constexpr int32_t kFirstStockId = 10000;


// One widget from the first element child of the node (or the node itself).
std::unique_ptr<JC_GUI_OBJECT> MakeWidget(const pugi::xml_node& node) {
  // A missing node gives no widget; the widget pointers then stay null and are skipped when
  // drawing and loading.
  if (!node) return nullptr;
  std::unique_ptr<JC_GUI_OBJECT> widget(CreateWidgetFromXml(node));
  if (widget) {
    // Texts are localised only when the globals hold a string table.
    if (const JCStringTable* table = gcGlobals::Instance().GetStringTable()) LocaliseGuiTexts(widget.get(), *table);
  }
  return widget;
}

}  // namespace

// Each event id is bound to a member handler before the panel joins the event bus. The draw order
// is built at once, so Draw works before any settings are loaded.
gcDeckPanel::gcDeckPanel(gcDeck* deck)
    : deck_(deck), stock_("deck"), abyss_("abyss"), slotTemplate_("add"), anchor_(std::make_unique<JS_TRANSFORM3>()) {
  SetHandler(kEventPairRemoved, gcPairHandler::Bind<&gcDeckPanel::OnPairRemoved>(this));
  SetHandler(kEventPairRestored, gcPairHandler::Bind<&gcDeckPanel::OnPairRestored>(this));
  SetHandler(kEventChainCardRemoved, gcCardHandler::Bind<&gcDeckPanel::OnChainCardRemoved>(this));
  SetHandler(kEventChainCardRestored, gcCardHandler::Bind<&gcDeckPanel::OnChainCardRestored>(this));
  SetHandler(kEventValueChanged, Closure<void(const char*, const gPlist*)>::Bind<&gcDeckPanel::OnValueChanged>(this));
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->AddListener(this);
  RenewDrawOrder();
}

// Flights are cleared first so that no card lands and calls back into a pile that is being torn
// down.
gcDeckPanel::~gcDeckPanel() {
  ClearFlights();
  ReleaseResources();
}

bool gcDeckPanel::LoadSettings() {
  const std::string key = gcGlobals::Instance().GetEdition().GetString("gameplay_settings");
  // With no settings key or no repository nothing is read and the panel keeps its current
  // settings.
  if (key.empty() || !Repository) return false;
  const JCXmlHandle document = AcquireConfigXml(Repository, key);
  LoadSettingsFrom(document->document_element().child("cards_deck"));
  return true;
}

void gcDeckPanel::LoadSettingsFrom(const pugi::xml_node& cardsDeck) {
  // Without a "property" child the position and both offsets keep their earlier values.
  if (const pugi::xml_node property = cardsDeck.child("property")) {
    pos_ = JS_VECTOR2(std::string(property.attribute("pos").as_string()));
    offsetSlots_ = JS_VECTOR2(std::string(property.attribute("offset_slots").as_string()));
    offsetBetweenSlots_ = JS_VECTOR2(std::string(property.attribute("offset_between_slots").as_string()));
  }
  // Resources are dropped before the piles reload and are loaded again at the end only if they
  // were loaded on entry.
  const bool loaded = resourcesLoaded_;
  ReleaseResources();
  if (const pugi::xml_node node = cardsDeck.child("deck")) stock_.Load(node);
  if (const pugi::xml_node node = cardsDeck.child("slot")) slotTemplate_.Load(node);
  if (const pugi::xml_node node = cardsDeck.child("abyss")) abyss_.Load(node);
  // Slots made before these settings take the new template; their cards stay.
  for (auto& slot : slots_) {
    // Each old slot's entries are added to a fresh copy of the new template in their order, and
    // the old slot is cleared before it is replaced.
    auto fresh = std::make_unique<gcCardPile>(slotTemplate_);
    for (const gcCardPile::Entry& entry : slot->GetEntries()) fresh->AddCard(entry.card);
    slot->Clear();
    slot = std::move(fresh);
  }
  // Finish and shuffle are built from the first child of their container nodes; the label is built
  // from the "WLABEL" node itself.
  finishWidget_ = MakeWidget(cardsDeck.child("GUI_Finish").first_child());
  shuffleWidget_ = MakeWidget(cardsDeck.child("GUI_Shuffle").first_child());
  labelWidget_ = MakeWidget(cardsDeck.child("WLABEL"));
  finish_ = finishWidget_.get();
  shuffle_ = shuffleWidget_.get();
  // label_ is set only when the widget really is a label; any other widget is still drawn but
  // never gets the counter text.
  label_ = labelWidget_ && labelWidget_->GetType() == kGuiTypeLabel ? static_cast<JC_GUI_WLABEL*>(labelWidget_.get())
                                                                    : nullptr;
  // The widgets hang on the anchor, which LayoutSlots moves to the stock's place, so they follow
  // the stock.
  for (JC_GUI_OBJECT* widget : {finish_, shuffle_, labelWidget_.get()})
    if (widget && widget->GetTransform()) widget->GetTransform()->parent = anchor_.get();
  LayoutSlots();
  RenewDrawOrder();
  RenewLabel();
  if (loaded) LoadResources();
}

void gcDeckPanel::LoadResources() {
  // The flag is set first, so slots that SetupSlots adds later load their own resources.
  resourcesLoaded_ = true;
  stock_.LoadResources();
  abyss_.LoadResources();
  slotTemplate_.LoadResources();
  for (auto& slot : slots_) slot->LoadResources();
  for (JC_GUI_OBJECT* widget : {finish_, shuffle_, labelWidget_.get()})
    if (widget) widget->LoadResourcesTree();
}

void gcDeckPanel::ReleaseResources() {
  resourcesLoaded_ = false;
  stock_.ReleaseResources();
  abyss_.ReleaseResources();
  slotTemplate_.ReleaseResources();
  for (auto& slot : slots_) slot->ReleaseResources();
  for (JC_GUI_OBJECT* widget : {finish_, shuffle_, labelWidget_.get()})
    if (widget) widget->ReleaseResourcesTree();
}

void gcDeckPanel::Deal(int32_t stockCount, const std::vector<int32_t>& values, int32_t reservePiles) {
  // At least one reserve pile, so the pass counter always starts at 1 of 1 or more.
  reservePileCount_ = std::max(1, reservePiles);
  stockValues_ = values;
  ClearPiles();
  passes_.clear();
  SetupSlots();
  std::vector<gcCard*> made;
  size_t next = 0;
  for (int32_t k = 1; k <= stockCount; ++k) {
    gcCardRecord record;
    record.id = kFirstStockId + k;
    record.zLayer = k;
    // Values go to cards in order and cards beyond the list get -1: for 3 cards and values {5, 7},
    // ids 10001 to 10003 get 5, 7 and -1.
    record.value = next < stockValues_.size() ? stockValues_[next++] : -1;
    record.position = stock_.GetPosition();
    gcCard* card = deck_ ? deck_->NewCard() : nullptr;
    // When the deck cannot make another card the deal stops there, with fewer cards than asked.
    if (!card) break;
    card->SetRecord(record);
    made.push_back(card);
  }
  // The first listed value ends on top.
  for (auto it = made.rbegin(); it != made.rend(); ++it) stock_.AddCard(*it);
  currentReservePile_ = 1;
  blocked_ = false;
  levelLoaded_ = true;
  RenewLabel();
  RenewDrawOrder();
  // The chain's first current card; an empty stock is no throw at a load.
  if (Rules().DealtCardIsCurrent() && stock_.Count() > 0) TakeFromAddDeck();
}

// Without a deck the pair rules apply.
const gcEditionRules& gcDeckPanel::Rules() const { return deck_ ? deck_->GetRules() : gcEditionRules::Pair(); }

void gcDeckPanel::SetupSlots() {
  const gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
  // Without a player the count asked for is 1; the rules then clamp it, 1 in the chain.
  const int32_t count = Rules().SlotCount(player ? player->GetCounter(counter::kSlotsAmount) : 1);
  if (count == GetSlotCount()) return;
  while (GetSlotCount() < count) {
    slots_.push_back(std::make_unique<gcCardPile>(slotTemplate_));
    if (resourcesLoaded_) slots_.back()->LoadResources();
  }
  while (GetSlotCount() > count) {
    // The cards of a slot that goes are not lost: they go back on the stock.
    gcCardPile& last = *slots_.back();
    last.MoveAllInstantly(stock_);
    slots_.pop_back();
  }
  LayoutSlots();
  RenewDrawOrder();
  RenewLabel();
}

// The row is centred on pos_: with pos_.x 100, offsetSlots_.x 10, offsetBetweenSlots_.x 20 and 3
// slots, p.x is 100 - (60 + 10) / 2 = 65, the stock and anchor sit at 65, and the slots at 95, 115
// and 135.
void gcDeckPanel::LayoutSlots() {
  const float n = static_cast<float>(slots_.size());
  const JS_VECTOR2 p(pos_.x - (n * offsetBetweenSlots_.x + offsetSlots_.x) / 2.0f,
                     pos_.y - (n * offsetBetweenSlots_.y + offsetSlots_.y) / 2.0f);
  stock_.SetPosition(p);
  anchor_->SetPosition(p);
  for (size_t i = 0; i < slots_.size(); ++i) {
    const float k = static_cast<float>(i + 1);
    slots_[i]->SetPosition(
        JS_VECTOR2(p.x + offsetSlots_.x + k * offsetBetweenSlots_.x, p.y + offsetSlots_.y + k * offsetBetweenSlots_.y));
  }
}

std::vector<gcCard*> gcDeckPanel::TakeFromAddDeck() {
  std::vector<gcCard*> moved;
  // An empty stock during a level only sends the empty-stock event; without a level loaded it goes
  // on and sends the begin and end events with no cards moved.
  if (stock_.Count() == 0 && levelLoaded_) {
    SendGameEvent(kEventDealFromEmptyStock, false);
    return moved;
  }
  SendGameEvent(kEventDealBegins, false);
  // One card per slot in slot order, stopping when the stock runs out; each moved card is made
  // current in turn, so the last slot filled ends as the current card.
  for (auto& slot : slots_) {
    if (stock_.Count() == 0) break;
    gcCard* card = stock_.MoveTopCardTo(*slot);
    if (deck_) deck_->SetCurrentCard(card);
    moved.push_back(card);
  }
  SendGameEvent(kEventDealEnded, true);
  RenewDrawOrder();
  RenewLabel();
  return moved;
}

void gcDeckPanel::UndoTake(const std::vector<gcCard*>& moved) {
  // Newest first; a card already on the stock or in no pile is skipped.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    gcCardPile* pile = FindPileOf(*it);
    if (pile && pile != &stock_) pile->ReturnTo(*it, stock_);
  }
  // In the chain the current card falls back to the first non-empty slot's top, or null.
  if (Rules().DealtCardIsCurrent() && deck_) deck_->SetCurrentCard(GetFirstSlotTopCard());
  RenewDrawOrder();
  RenewLabel();
}

bool gcDeckPanel::NextReservePile() {
  // The chain has no passes, and a pass beyond the last is refused.
  if (!Rules().HasReservePasses() || currentReservePile_ >= reservePileCount_) return false;
  ++currentReservePile_;
  // The plan is taken before the gather starts, because the gather moves the cards over several
  // landings.
  passes_.push_back(PlanGather());
  RenewLabel();
  GatherSlots();
  return true;
}

void gcDeckPanel::UndoNextReservePile() {
  // Only a pass that was opened is taken back: the count never falls below 1.
  if (passes_.empty() || currentReservePile_ <= 1) return;
  // The cards the last opened pass gathered, returned the last gathered first.
  const std::vector<gcCard*> gathered = std::move(passes_.back());
  passes_.pop_back();
  ReturnGathered(gathered);
  --currentReservePile_;
  RenewLabel();
}

std::vector<gcCard*> gcDeckPanel::PlanGather() const {
  std::vector<gcCard*> order;
  for (const auto& slot : slots_) {
    // Entries are read from the end so that each slot's cards are listed from the top down.
    const auto& entries = slot->GetEntries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) order.push_back(it->card);
  }
  return order;
}

void gcDeckPanel::ReturnGathered(const std::vector<gcCard*>& gathered) {
  for (auto it = gathered.rbegin(); it != gathered.rend(); ++it) {
    const gcCardPile::Entry* entry = stock_.FindEntry(*it);
    // Cards no longer on the stock, or without a recorded origin pile, stay where they are.
    if (!entry || !entry->origin) continue;
    stock_.ReturnTo(*it, *entry->origin);
  }
  RenewDrawOrder();
  RenewLabel();
}

bool gcDeckPanel::GatherSlots() {
  // Only the first non-empty slot is started; its landing callback calls this again for the next
  // one. With slots holding 2, 0 and 3 cards, slot 0 goes first, then slot 2, and the third call
  // finds none.
  for (auto& slot : slots_) {
    if (slot->Count() == 0) continue;
    slot->GatherInto(stock_, kGatherStepSeconds, this, &gcDeckPanel::OnGatherLanded);
    RenewDrawOrder();
    RenewLabel();
    return true;
  }
  // In the chain, once every slot is empty, the next current card is dealt.
  if (Rules().DealtCardIsCurrent()) TakeFromAddDeck();
  return false;
}

// Static trampoline for the flight callback, which passes the panel as a plain pointer.
void gcDeckPanel::OnGatherLanded(void* self) { static_cast<gcDeckPanel*>(self)->GatherSlots(); }

void gcDeckPanel::ResetPiles() {
  currentReservePile_ = 1;
  passes_.clear();
  RenewLabel();
  if (Rules().DealtCardIsCurrent() && !slots_.empty()) slots_.front()->DropDealtFromTableau();
  // Removed cards come back onto the stock before the slots are gathered.
  abyss_.MoveAllInstantly(stock_);
  // The cards that stayed in the stock were set back to their level record,
  // which leaves them free (face up): the stock shows backs only.
  stock_.LayCardsAsPile();
  GatherSlots();
}

bool gcDeckPanel::OnPointerDown(int32_t button) {
  if (button != kLeftButton) return false;
  // A blocked panel ignores stock clicks but slot cards still take presses.
  if (stock_.IsClicked() && !blocked_) {
    if (gcIGame* game = gcGlobals::Instance().GetGame()) game->ExecuteCommand(kTakeCommand);
    return true;
  }
  for (auto& slot : slots_)
    if (slot->PressCards(kLeftButton)) return true;
  return false;
}

void gcDeckPanel::OnHover() {
  for (auto& slot : slots_)
    if (slot->HoverCards()) return;
}

// Backs first, then the hint, the label and finally the cards, so every card is drawn over the
// widgets.
void gcDeckPanel::Draw() {
  stock_.DrawBack();
  for (auto& slot : slots_) slot->DrawBack();
  if (stock_.Count() == 0) {
    // The chain edition opens no pass: its empty stock is always the last one.
    const bool last = !Rules().HasReservePasses() || currentReservePile_ >= reservePileCount_;
    JC_GUI_OBJECT* hint = last ? finish_ : shuffle_;
    if (hint) hint->DrawTree();
  }
  if (labelWidget_) labelWidget_->DrawTree();
  for (gcCardPile* pile : drawOrder_) pile->DrawCards();
}

// The draw order is renewed each frame because flights start and end during updates.
void gcDeckPanel::Update() {
  for (auto& slot : slots_) slot->Update();
  stock_.Update();
  abyss_.Update();
  RenewDrawOrder();
}

void gcDeckPanel::RenewDrawOrder() {
  drawOrder_.clear();
  drawOrder_.push_back(&stock_);
  drawOrder_.push_back(&abyss_);
  for (auto& slot : slots_) drawOrder_.push_back(slot.get());
  // stable_partition keeps the order otherwise but moves piles whose top card is flying to the
  // end, so they are drawn last and above the rest.
  std::stable_partition(drawOrder_.begin(), drawOrder_.end(), [](const gcCardPile* p) { return !p->IsTopFlying(); });
}

std::wstring gcDeckPanel::GetLabelText() const {
  // Pair mode shows the passes left, 3 piles with pass 1 current showing 2; the chain shows the
  // stock's count. Negative counts show as 0.
  const int32_t n = Rules().HasReservePasses() ? reservePileCount_ - currentReservePile_ : stock_.Count();
  return std::to_wstring(std::max(n, 0));
}

void gcDeckPanel::RenewLabel() {
  if (label_) label_->SetTextW(GetLabelText());
}

gcCard* gcDeckPanel::GetFirstSlotTopCard() const {
  for (const auto& slot : slots_)
    if (gcCard* top = slot->TopCard()) return top;
  return nullptr;
}

void gcDeckPanel::CollectSlotTopCards(std::vector<gcCard*>& out) const {
  for (const auto& slot : slots_)
    if (gcCard* top = slot->TopCard()) out.push_back(top);
}

// Searched in the order stock, abyss, then slots, and the first pile that holds the card is
// answered.
gcCardPile* gcDeckPanel::FindPileOf(const gcCard* card) {
  if (stock_.Contains(card)) return &stock_;
  if (abyss_.Contains(card)) return &abyss_;
  for (auto& slot : slots_)
    if (slot->Contains(card)) return slot.get();
  return nullptr;
}

bool gcDeckPanel::IsBusy() const {
  if (stock_.IsBusy() || abyss_.IsBusy()) return true;
  return std::any_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->IsBusy(); });
}

void gcDeckPanel::ClearFlights() {
  stock_.GetFlightGroup().Clear();
  abyss_.GetFlightGroup().Clear();
  for (auto& slot : slots_) slot->GetFlightGroup().Clear();
}

void gcDeckPanel::ClearPiles() {
  stock_.Clear();
  abyss_.Clear();
  for (auto& slot : slots_) slot->Clear();
  RenewDrawOrder();
}

void gcDeckPanel::OnPairRemoved(gcCard* a, gcCard* b) {
  // The abyss is placed before the cards are taken, so they go to its new place.
  abyss_.SetPosition(gcCard::DealStartPosition(-1));
  for (gcCard* card : {a, b}) {
    // Each card goes from the first slot holding it; a card in no slot is left alone.
    for (auto& slot : slots_) {
      if (slot->TakeCard(card, abyss_)) break;
    }
  }
  RenewDrawOrder();
}

void gcDeckPanel::OnPairRestored(gcCard* a, gcCard* b) {
  // Only the pair's own cards come back; others in the abyss stay removed.
  for (gcCard* card : {a, b}) abyss_.ReturnCard(card);
  RenewDrawOrder();
}

void gcDeckPanel::OnChainCardRemoved(gcCard* card) {
  if (slots_.empty() || !card) return;
  // A removed chain card flies into the first slot, where it becomes that slot's top.
  slots_.front()->FlyCardIn(card, JS_VECTOR3(0.0f, 0.0f, 6.0f));
  RenewDrawOrder();
}

void gcDeckPanel::OnChainCardRestored(gcCard* card) {
  if (slots_.empty() || !card) return;
  gcCardPile& first = *slots_.front();
  // The restored card's own entry (the top one, as moves are undone newest
  // first); a slot that does not hold the card loses nothing.
  if (first.Contains(card)) {
    first.GetFlightGroup().Forget(card);
    first.Remove(card);
  }
  // The current card becomes the first slot's new top, or null when it is empty.
  if (deck_) deck_->SetCurrentCard(first.TopCard());
  RenewDrawOrder();
}

void gcDeckPanel::OnValueChanged(const char* key, const gPlist* /*dictionary*/) {
  // Only a change of the slot count counter rebuilds the slots.
  if (key && std::string(key) == counter::kSlotsAmount) SetupSlots();
}

}  // namespace QOR
