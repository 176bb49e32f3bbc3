#include "game/gameplay/gcBoard.h"

#include "game/shell/gcEditionRules.h"

#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCEventBus.h"
#include "engine/core/JCRandom.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/core/JCXmlHandle.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcLevelFile.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gPlayer_Solitaire.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

constexpr int32_t kRemovedPairZLayer = 500;
constexpr int32_t kDealCorners = 4;
constexpr int32_t kInputTaken = -109;
constexpr int32_t kBowlingLastFrame = 10;
constexpr int32_t kPinsPerFrame = 10;
// More stock cards than any deck could hold are a damaged level, not a reason
// to allocate without end.
constexpr int32_t kMaxStockCards = 1024;

JS_TRANSFORM3 MovedTo(const JS_TRANSFORM3& transform, const JS_VECTOR2& position) {
  JS_TRANSFORM3 moved = transform;
  moved.SetPosition(position);
  return moved;
}

}  // namespace

gcBoard::gcBoard(gcCardSheet* sheet, const gcEditionRules& rules)
    : rules_(&rules),
      deck_(std::make_unique<gcDeck>(sheet, rules)),
      panel_(std::make_unique<gcDeckPanel>(deck_.get())) {
  panel_->SetBoard(this);
  SetHandler(kEventPairRemoved, gcPairHandler::Bind<&gcBoard::OnPairRemoved>(this));
  SetHandler(kEventPairRestored, gcPairHandler::Bind<&gcBoard::OnPairRestored>(this));
  SetHandler(kEventChainCardRemoved, gcCardHandler::Bind<&gcBoard::OnChainCardRemoved>(this));
  SetHandler(kEventChainCardRestored, gcCardHandler::Bind<&gcBoard::OnChainCardRestored>(this));
  SetHandler(kEventChainCardMarkedRemoved, Closure<void()>::Bind<&gcBoard::OnChainCardMarkedRemoved>(this));
  SetHandler(kEventDealFromEmptyStock, Closure<void()>::Bind<&gcBoard::OnDealFromEmptyStock>(this));
  SetHandler(kEventReshuffle, Closure<void(std::vector<int>*)>::Bind<&gcBoard::OnRedeal>(this));
  if (JCEventBus* bus = gcGlobals::Instance().GetEventBus()) bus->AddListener(this);
}

gcBoard::~gcBoard() {
  // Flights point at this board's groups and at cards the card set owns.
  ForgetAllFlights();
  for (gcCard* card : deck_->GetCards()) card->SetOrderWatcher(nullptr);
  ReleaseResources();
}

bool gcBoard::LoadSettings() {
  const std::string key = gcGlobals::Instance().GetEdition().GetString("gameplay_settings");
  if (key.empty() || !Repository) return false;
  const JCXmlHandle document = AcquireConfigXml(Repository, key);
  LoadSettingsFrom(document->document_element());
  return true;
}

void gcBoard::LoadSettingsFrom(const pugi::xml_node& root) {
  const pugi::xml_node board = root.child("cards_board");
  if (const pugi::xml_node node = board.child("fly_pair")) flyPair_.Load(node);
  if (const pugi::xml_node node = board.child("fly_all")) flyAll_.Load(node);
  if (const pugi::xml_node node = root.child("gameprocess").child("transform")) transform_.Parse(node.text().as_string());
  panel_->LoadSettingsFrom(root.child("cards_deck"));
}

void gcBoard::LoadResources() {
  // Each level start asks again; the images are taken once until released.
  if (resourcesLoaded_) return;
  resourcesLoaded_ = true;
  panel_->LoadResources();
}

void gcBoard::ReleaseResources() {
  if (!resourcesLoaded_) return;
  resourcesLoaded_ = false;
  panel_->ReleaseResources();
}

void gcBoard::ForgetAllFlights() {
  group_.Clear();
  panel_->ClearFlights();
  for (gcCard* card : deck_->GetCards()) card->ClearFlights();
}

void gcBoard::ForgetLevelCards() {
  deck_->Clear();
  readCards_.clear();
  tableau_.clear();
  specials_.clear();
  raisedZ_.clear();
  gatheredByRedeal_.clear();
  jokersByRedeal_.clear();
}

bool gcBoard::LoadLevel(const pugi::xml_node& levelElement, gPlayer_Solitaire* player) {
  player_ = player;
  // Every flight of the last level goes before its cards do: a flight group
  // must never hold a card the card set has destroyed.
  ForgetAllFlights();
  panel_->ClearPiles();
  ForgetLevelCards();
  savedValues_.clear();
  winPending_ = false;

  gcLevelFile file;
  if (levelElement && !file.Read(levelElement, "level")) {
    // A damaged level is not played at all (nor half read): the board stays
    // without a level and says so.
    std::fprintf(stderr, "%s\n", file.GetError().c_str());
    active_ = false;
    finished_ = false;
    panel_->SetLevelLoaded(false);
    return false;
  }
  ReadLevelAttributes(file);
  ReadCards(file);

  panel_->Deal(stockCount_, stockValues_, reservePiles_);
  throws_.clear();
  deck_->ShuffleValues(nullptr);
  active_ = true;
  panel_->SetLevelLoaded(true);
  FlyIn(false, this, &gcBoard::CompletionFlownIn);
  finished_ = false;
  throwSum_ = 0;
  SendGameEvent(kEventLevelLoaded, true);
  return active_;
}

void gcBoard::ReadLevelAttributes(const gcLevelFile& file) {
  levelNumber_ = file.levelNumber;
  bonusCount_ = file.numberOfBonusCards;
  stockCount_ = std::clamp(file.numberOfCardsInStockPile, 0, kMaxStockCards);
  reservePiles_ = file.numberOfReservePiles;
  stockValues_ = file.deck;
}

void gcBoard::ReadCards(const gcLevelFile& file) {
  specialCount_ = 0;
  const JS_VECTOR2 offset = transform_.GetPosition2();
  for (const gcCardRecord& record : file.cards) {
    gcCard* card = deck_->NewCard();
    card->SetRecord(record);
    if (card->IsSpecial()) {
      ++specialCount_;
      specials_.push_back(card);
    }
    card->OffsetPosition(offset);
    card->SetFileIndex(readCards_.size());
    card->SetOrderWatcher(this);
    readCards_.push_back(card);
    tableau_.push_back(card);
  }
  ChooseBonusCards();
  SortTableau();
}

void gcBoard::ChooseBonusCards() {
  std::vector<size_t> candidates(readCards_.size());
  for (size_t i = 0; i < candidates.size(); ++i) candidates[i] = i;
  uint32_t marked = 0;
  // Every remaining candidate can be drawn; special cards are drawn and
  // dropped, so there are never more bonus cards than plain ones.
  while (marked < bonusCount_ && !candidates.empty()) {
    const int32_t pick = JCRandom::Instance().NextInt(0, static_cast<int32_t>(candidates.size()));
    const size_t position = candidates[static_cast<size_t>(pick)];
    candidates.erase(candidates.begin() + pick);
    gcCard* card = readCards_[position];
    if (card->IsSpecial()) continue;
    card->MarkBonus();
    ++marked;
  }
}

void gcBoard::SortTableau() {
  // Cards of one depth keep the order of the level file, so that the drawing
  // order after any moves and their undos is the one the level began with.
  // Everything compared is kept in the cards: this runs at every flight's
  // start and end.
  std::sort(tableau_.begin(), tableau_.end(), [](const gcCard* a, const gcCard* b) {
    if (gcCard::DrawsBefore(a, b)) return true;
    if (gcCard::DrawsBefore(b, a)) return false;
    return a->GetFileIndex() < b->GetFileIndex();
  });
  orderChanged_ = false;
}

void gcBoard::SortTableauIfChanged() {
  if (orderChanged_) SortTableau();
}

std::vector<gcCard*> gcBoard::TableauInPlay() const {
  std::vector<gcCard*> list;
  for (gcCard* card : readCards_)
    if (std::find(tableau_.begin(), tableau_.end(), card) != tableau_.end()) list.push_back(card);
  return list;
}

void gcBoard::Unload() {
  ForgetAllFlights();
  panel_->ClearPiles();
  panel_->SetLevelLoaded(false);
  ForgetLevelCards();
  active_ = false;
  winPending_ = false;
  ReleaseResources();
}

void gcBoard::SetActive(bool active) {
  active_ = active;
  panel_->SetLevelLoaded(active);
}

bool gcBoard::IsBusy() const { return group_.HasFlights() || panel_->IsBusy(); }

void gcBoard::FlyOut(bool skipRemoved, void* object, gcFlightGroup::Function function) {
  group_.SetCompletion(object, function);
  deck_->ClearSelection();
  int32_t k = 0;
  for (gcCard* card : std::vector<gcCard*>(tableau_)) {
    if (skipRemoved && card->IsRemoved()) continue;
    const JS_TRANSFORM3 start = card->GetTransform();
    flyAll_.SetFlight(start, MovedTo(start, gcCard::DealStartPosition(k % kDealCorners)));
    group_.AddFlight(card, flyAll_);
    ++k;
  }
  if (group_.IsIdle()) return;
  gcGlobals::Instance().PlaySound("card_fly");
}

void gcBoard::FlyIn(bool skipRemoved, void* object, gcFlightGroup::Function function) {
  group_.SetCompletion(object, function);
  deck_->ClearSelection();
  int32_t k = 0;
  for (gcCard* card : std::vector<gcCard*>(tableau_)) {
    if (skipRemoved && card->IsRemoved()) continue;
    const gcCardRecord& level = card->GetLevelRecord();
    JS_TRANSFORM3 start = card->GetTransform();
    start.SetPosition(gcCard::DealStartPosition(k % kDealCorners));
    JS_TRANSFORM3 end = MovedTo(start, level.position);
    end.rotation.z = level.angle;
    flyAll_.SetFlight(start, end);
    card->SetPosition(level.position);
    card->SetAngle(level.angle);
    group_.AddFlight(card, flyAll_);
    ++k;
  }
  if (group_.IsIdle()) return;
  gcGlobals::Instance().PlaySound("card_fly");
}

bool gcBoard::Restart() {
  if (IsBusy()) return false;
  finished_ = false;
  winPending_ = false;
  throws_.clear();
  throwSum_ = 0;
  FlyOut(true, this, &gcBoard::CompletionRedeal);
  return true;
}

bool gcBoard::Rethrow() {
  if (IsBusy()) return false;
  finished_ = false;
  winPending_ = false;
  throwSum_ = 0;
  FlyOut(true, this, &gcBoard::CompletionRedeal);
  return true;
}

void gcBoard::Redeal() {
  deck_->ResetCards();
  panel_->ResetPiles();
  tableau_ = readCards_;
  SortTableau();
  raisedZ_.clear();
  gatheredByRedeal_.clear();
  jokersByRedeal_.clear();
  SendGameEvent(kEventLevelLoaded, true);
  FlyIn(false, this, &gcBoard::CompletionFlownIn);
}

bool gcBoard::Hide(void* object, gcFlightGroup::Function function) {
  if (IsBusy()) return false;
  FlyOut(true, object, function);
  panel_->ResetPiles();
  return true;
}

void gcBoard::OnRedeal(std::vector<int>* values) {
  if (IsBusy()) return;
  if (values) {
    savedValues_.assign(values->begin(), values->end());
  } else {
    savedValues_.clear();
  }
  FlyOut(true, this, &gcBoard::CompletionFinishRedeal);
}

std::map<const gcCard*, int32_t> gcBoard::CountJokersGivenBack() const {
  std::map<const gcCard*, int32_t> given;
  for (const std::vector<gcCard*>& jokers : jokersByRedeal_)
    for (const gcCard* card : jokers) ++given[card];
  return given;
}

void gcBoard::FinishRedeal() {
  const bool chain = rules_->ReshufflesTableauOnly();
  const std::vector<gcCard*> inPlay = TableauInPlay();
  const std::vector<gcCard*>* list = chain ? &inPlay : nullptr;
  if (savedValues_.empty()) {
    std::vector<gcCard*> jokers;
    for (gcCard* card : list ? *list : deck_->GetCards())
      if (card->IsJoker()) jokers.push_back(card);
    jokersByRedeal_.push_back(std::move(jokers));
    deck_->ShuffleValues(list);
  } else {
    deck_->AssignValues(std::vector<int32_t>(savedValues_.begin(), savedValues_.end()), list);
    if (!jokersByRedeal_.empty()) {
      // The reshuffle had given these jokers back; with it taken back they are
      // on their cards and in use again, and their own undo refunds them.
      gPlayer_Solitaire* player = gcGlobals::Instance().GetPlayer();
      for (gcCard* card : jokersByRedeal_.back()) {
        if (card->IsJoker() || card->IsRemoved()) continue;
        card->MakeJoker();
        if (player) {
          player->AddCounter(counter::kJokerAmount, -1);
          player->AddCounter(counter::kJokerCounter, 1);
        }
      }
      jokersByRedeal_.pop_back();
    }
  }
  if (!chain) {
    if (savedValues_.empty()) {
      gatheredByRedeal_.push_back(panel_->PlanGather());
      panel_->GatherSlots();
    } else if (!gatheredByRedeal_.empty()) {
      // The undo of a reshuffle lays the gathered slot cards back.
      const std::vector<gcCard*> gathered = std::move(gatheredByRedeal_.back());
      gatheredByRedeal_.pop_back();
      panel_->ReturnGathered(gathered);
    }
  }
  savedValues_.clear();
  FlyIn(true, this, &gcBoard::CompletionFlownInAgain);
}

void gcBoard::OnPairRemoved(gcCard* a, gcCard* b) {
  for (gcCard* card : {a, b}) {
    if (!card) continue;
    raisedZ_.emplace(card, card->GetZLayer());
    card->SetZLayer(kRemovedPairZLayer);
  }
  SortTableau();
  group_.SetCompletion(this, &gcBoard::CompletionCheckWin);
  for (gcCard* card : {a, b}) {
    if (!card) continue;
    const JS_TRANSFORM3 start = card->GetTransform();
    flyPair_.SetFlight(start, MovedTo(start, gcCard::DealStartPosition(-1)));
    group_.AddFlight(card, flyPair_);
  }
  group_.IsIdle();
}

void gcBoard::OnPairRestored(gcCard* a, gcCard* b) {
  bool flying = false;
  for (gcCard* card : {a, b}) {
    if (!card) continue;
    // The card draws at the depth it had again, under the cards covering it.
    auto raised = raisedZ_.find(card);
    if (raised != raisedZ_.end()) {
      card->SetZLayer(raised->second);
      raisedZ_.erase(raised);
    }
    if (std::find(readCards_.begin(), readCards_.end(), card) == readCards_.end()) continue;
    if (!flying) group_.QueueCardCallback(this, &gcBoard::SendRestoredLanded);
    flying = true;
    FlyToLevelPlace(card, false);
  }
  SortTableau();
}

void gcBoard::FlyToLevelPlace(gcCard* card, bool back) {
  group_.Forget(card);
  card->ClearFlights();
  const gcCardRecord& level = card->GetLevelRecord();
  const JS_TRANSFORM3 start = card->GetTransform();
  JS_TRANSFORM3 end = MovedTo(start, level.position);
  end.rotation.z = level.angle;
  if (back) {
    flyAll_.SetFlightBack(start, end);
  } else {
    flyAll_.SetFlight(start, end);
  }
  card->SetPosition(level.position);
  card->SetAngle(level.angle);
  group_.AddFlight(card, flyAll_);
}

void gcBoard::OnChainCardRemoved(gcCard* card) {
  tableau_.erase(std::remove(tableau_.begin(), tableau_.end(), card), tableau_.end());
}

void gcBoard::OnChainCardRestored(gcCard* card) {
  if (!card) return;
  group_.QueueCardCallback(this, &gcBoard::SendRestoredLanded);
  if (std::find(tableau_.begin(), tableau_.end(), card) == tableau_.end()) {
    tableau_.push_back(card);
    card->SetOrderWatcher(this);
  }
  FlyToLevelPlace(card, true);
  SortTableau();
}

void gcBoard::OnChainCardMarkedRemoved() { CheckWin(); }

void gcBoard::OnDealFromEmptyStock() { RecordThrow(); }

int32_t gcBoard::GetRemovedSpecialCount() const {
  return static_cast<int32_t>(std::count_if(specials_.begin(), specials_.end(), [](const gcCard* c) { return c->IsRemoved(); }));
}

void gcBoard::CheckWin() {
  if (!active_) return;
  const int32_t removed = GetRemovedSpecialCount();
  if (removed < specialCount_ || finished_) return;
  finished_ = true;
  RecordThrow();
  // The level's end waits for every flight, so that nothing that follows it
  // (the next level's load) meets a card in the air.
  if (IsBusy()) {
    winPending_ = true;
  } else {
    SendGameEvent(kEventLevelCleared, true);
  }
}

void gcBoard::RecordThrow() {
  const int32_t pins = GetRemovedSpecialCount() - throwSum_;
  throws_.push_back(pins);
  throwSum_ += pins;
}

bool gcBoard::PopThrow() {
  if (throws_.empty()) return false;
  throwSum_ -= throws_.back();
  throws_.pop_back();
  return true;
}

int32_t gcBoard::GetThrowTotal() const {
  int32_t total = 0;
  for (int32_t pins : throws_) total += pins;
  return total;
}

int32_t gcBoard::GetFrameResult() const {
  int32_t total = GetThrowTotal();
  if (rules_->PlaysFrames() && levelNumber_ == kBowlingLastFrame) {
    if (throws_.size() == 3) return 2;
    int32_t running = 0;
    for (size_t i = 0; i < throws_.size(); ++i) {
      running += throws_[i];
      if (running >= kPinsPerFrame && i + 1 != throws_.size()) running = 0;
    }
    total = running;
  }
  if (total == 0) return 2;
  if (specialCount_ == 0 || total % specialCount_ != 0) return 2;
  return panel_->GetCurrentReservePile() == 1 ? 0 : 1;
}

void gcBoard::CollectTableauValues(std::vector<int32_t>& out) const {
  out.clear();
  for (const gcCard* card : TableauInPlay()) out.push_back(card->GetValue());
}

gcCard* gcBoard::FindMatchFor(gcCard* card) const {
  if (!card) return nullptr;
  for (gcCard* candidate : tableau_) {
    if (candidate == card || !candidate->IsFree() || candidate->IsRemoved()) continue;
    if (deck_->IsMatch(card, candidate)) return candidate;
  }
  return nullptr;
}

void gcBoard::RemoveRemainingSpecials() {
  deck_->ClearSelection();
  std::vector<gcCard*> doomed;
  for (gcCard* card : specials_)
    if (!card->IsRemoved()) doomed.push_back(card);
  if (doomed.size() % 2 == 1) {
    for (gcCard* card : readCards_) {
      if (card->IsRemoved() || card->IsSpecial() || card->IsBonus()) continue;
      doomed.push_back(card);
      break;
    }
  }
  for (size_t i = 0; i + 1 < doomed.size(); i += 2) deck_->RemovePair(doomed[i], doomed[i + 1]);
}

int32_t gcBoard::OnPointerDown(int32_t button) {
  if (!active_) return 0;
  // A card takes a press only while it is hovered, and hovers are not tested
  // while cards fly: a pointer that came to rest on a card during a flight,
  // or a card that came under a pointer at rest, would find it deaf until the
  // pointer moved again. The press is where the pointer is now.
  OnPointerMove();
  if (panel_->OnPointerDown(button) || PressCard(button)) return kInputTaken;
  deck_->ClearSelection();
  SendGameEvent(kEventClickHitNothing, false);
  return 1;
}

bool gcBoard::PressCard(int32_t button) {
  (void)button;
  if (inputBlocked_) return false;
  SortTableauIfChanged();
  for (gcCard* card : std::vector<gcCard*>(tableau_))
    if (card->OnPress()) return true;
  return false;
}

void gcBoard::OnPointerMove() {
  if (!active_) return;
  panel_->OnHover();
  SortTableauIfChanged();
  for (gcCard* card : tableau_) card->OnHover();
}

void gcBoard::Draw() {
  if (!active_) return;
  // A change since the last update (an event handled after it) is drawn now,
  // not a frame later.
  SortTableauIfChanged();
  for (gcCard* card : tableau_) card->Draw();
  panel_->Draw();
}

void gcBoard::Update() {
  if (!active_) return;
  panel_->Update();
  for (gcCard* card : std::vector<gcCard*>(tableau_)) card->Update();
  // A card that took off draws above the cards at rest, one that landed
  // among them again; a card whose depth changed where its depth says.
  SortTableauIfChanged();
  // Once the last card has landed the hover look follows the pointer at rest.
  const bool busy = IsBusy();
  if (wasBusy_ && !busy) OnPointerMove();
  wasBusy_ = busy;
  if (winPending_ && !IsBusy()) {
    winPending_ = false;
    SendGameEvent(kEventLevelCleared, true);
  }
}

void gcBoard::CompletionFlownIn(void* self) {
  (void)self;
  SendGameEvent(kEventCardsFlownInFirst, true);
  SendGameEvent(kEventCardsFlownIn, true);
}

void gcBoard::CompletionFlownInAgain(void* self) {
  (void)self;
  SendGameEvent(kEventCardsFlownIn, true);
}

void gcBoard::CompletionRedeal(void* self) { static_cast<gcBoard*>(self)->Redeal(); }

void gcBoard::CompletionFinishRedeal(void* self) { static_cast<gcBoard*>(self)->FinishRedeal(); }

void gcBoard::CompletionCheckWin(void* self) { static_cast<gcBoard*>(self)->CheckWin(); }

void gcBoard::SendRestoredLanded(void* self, gcCard* card) {
  (void)self;
  SendCardEvent(kEventRestoredCardLanded, card);
}

}  // namespace QOR
