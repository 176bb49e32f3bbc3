/*
 * A pile is a property map holding its position, shifts, drawn-card count, back sprite and face
 * flag, plus an ordered list of entries with the top card last. Each entry records its card, the
 * pile it came from and the earlier origins, so moves can be taken back one at a time. A move
 * removes the entry from the source, starts the flight in the target's group and appends the entry
 * to the target at once, so Count and CardPlace for the next card already include the one in the
 * air. The group's landing hook lays each card face up or down by the pile's face flag, and
 * drawing, hovering and pressing reach only the drawn cards.
 */
#include "game/gameplay/gcCardPile.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/media/drawing/G_SPRITE.h"
#include "game/gameplay/gcCard.h"

namespace QOR {

namespace {

// The end of a flight onto a pile: the card's transform at the place, angle 0.
JS_TRANSFORM3 PlaceTransform(const gcCard* card, const JS_VECTOR2& place) {
  // Copying the current transform keeps the flip angles; only the position and the z angle are
  // set.
  JS_TRANSFORM3 end = card->GetTransform();
  end.SetPosition(place);
  end.rotation.z = 0.0f;
  return end;
}

// The entry of a card that leaves `from` (where it had `entry`) for another pile.
gcCardPile::Entry Moved(const gcCardPile::Entry& entry, gcCardPile* from) {
  // A dealt card has no origin and an empty history. Moved from A to B, it gets origin A and
  // history [null]; moved on to C, it gets origin B and history [null, A]. Returned from there, it
  // gets origin A and history [null].
  gcCardPile::Entry moved;
  moved.card = entry.card;
  moved.origin = from;
  moved.earlier = entry.earlier;
  moved.earlier.push_back(entry.origin);
  return moved;
}

// The entry of a card whose last move is taken back.
gcCardPile::Entry Returned(const gcCardPile::Entry& entry) {
  gcCardPile::Entry back;
  back.card = entry.card;
  back.earlier = entry.earlier;
  // An empty history leaves the origin null, so the card cannot be returned further.
  if (!back.earlier.empty()) {
    back.origin = back.earlier.back();
    back.earlier.pop_back();
  }
  return back;
}

}  // namespace

gcCardPile::gcCardPile(const std::string& name) {
  Init(name);
  group_.SetLandingHook(this, &gcCardPile::OnCardLanded);
}

// Copies the properties and flight parameters but no entries or flights. The hook binds to the new
// object, and resources load only if the other pile had them loaded.
gcCardPile::gcCardPile(const gcCardPile& other) : JCPropertyMap(other), params_(other.params_) {
  group_.SetLandingHook(this, &gcCardPile::OnCardLanded);
  LoadBackImage();
  if (other.resourcesLoaded_) LoadResources();
}

gcCardPile::~gcCardPile() {
  // The flights end here: their hooks must not reach a pile that is gone.
  group_.Clear();
  ReleaseResources();
}

void gcCardPile::Init(const std::string& name) {
  // The defaults are one drawn card, no back sprite and face down.
  JCPropertyMap::Clear();
  SetVector(kPosition, JS_VECTOR2(0.0f, 0.0f));
  SetVector(kShiftOne, JS_VECTOR2(0.0f, 0.0f));
  SetVector(kShiftFirst, JS_VECTOR2(0.0f, 0.0f));
  SetInt(kMaxDrawCards, 1u);
  SetText(kBackSprite, "");
  SetText(kDebugName, name);
  SetBool(kIsFace, false);
}

void gcCardPile::Load(const pugi::xml_node& node) {
  if (const pugi::xml_node fly = node.child("fly_property")) params_.Load(fly);
  if (const pugi::xml_node params = node.child("params")) LoadFromXml(params);
  // The loaded state is kept across the back image reload.
  const bool loaded = resourcesLoaded_;
  ReleaseResources();
  LoadBackImage();
  if (loaded) LoadResources();
  // Setting the loaded position again moves the back transform and every resting card onto it.
  SetPosition(GetPosition());
}

void gcCardPile::LoadBackImage() {
  back_.reset();
  const std::string& name = Get(kBackSprite).GetText();
  if (name.empty()) return;
  // The back transform is created once and kept across reloads.
  if (!backTransform_) backTransform_ = std::make_unique<JS_TRANSFORM3>();
  back_ = std::make_unique<G_SPRITE>(name);
  back_->SetTransform(backTransform_.get());
  backTransform_->SetPosition(GetPosition());
}

void gcCardPile::LoadResources() {
  resourcesLoaded_ = true;
  if (back_) back_->LoadResources();
}

void gcCardPile::ReleaseResources() {
  resourcesLoaded_ = false;
  if (back_) back_->ReleaseResources();
}

JS_VECTOR2 gcCardPile::GetPosition() const { return Get(kPosition).GetVector(); }

bool gcCardPile::IsFace() const { return Get(kIsFace).GetBool(); }

JS_VECTOR2 gcCardPile::CardPlace(int32_t n) const {
  const JS_VECTOR2 position = GetPosition();
  const JS_VECTOR2 first = Get(kShiftFirst).GetVector();
  const JS_VECTOR2 step = Get(kShiftOne).GetVector();
  // n is clamped to 0..max. With position (100,50), first shift (10,0), step (20,0) and max 3: n =
  // 5 gives k = 3 and (170,50), and n = -2 gives (110,50).
  const float k = static_cast<float>(std::min(std::max(n, 0), Get(kMaxDrawCards).GetInt()));
  return JS_VECTOR2(position.x + first.x + step.x * k, position.y + first.y + step.y * k);
}

void gcCardPile::PlaceCard(gcCard* card, int32_t n) const {
  card->SetPosition(CardPlace(n));
  card->SetAngle(0.0f);
}

void gcCardPile::OnCardLanded(void* self, gcCard* card) {
  const gcCardPile* pile = static_cast<const gcCardPile*>(self);
  // Laid like an instant card: the stock keeps its cards face down even
  // though nothing covers them.
  card->SetFree(pile->IsFace());
  card->GetTransform().rotation.x = 0.0f;
  card->GetTransform().rotation.y = 0.0f;
}

void gcCardPile::AddCard(gcCard* card) {
  if (!card) return;
  // Placed at Count before the push, so the card's place index equals its list index.
  PlaceCard(card, Count());
  card->SetFree(IsFace());
  card->GetTransform().rotation.x = 0.0f;
  card->GetTransform().rotation.y = 0.0f;
  entries_.push_back({card, nullptr, {}});
}

const gcCardPile::Entry* gcCardPile::FindEntry(const gcCard* card) const {
  for (const Entry& entry : entries_)
    if (entry.card == card) return &entry;
  return nullptr;
}

bool gcCardPile::Contains(const gcCard* card) const { return FindEntry(card) != nullptr; }

bool gcCardPile::Remove(gcCard* card) {
  auto found = std::find_if(entries_.begin(), entries_.end(), [card](const Entry& e) { return e.card == card; });
  if (found == entries_.end()) return false;
  entries_.erase(found);
  return true;
}

gcCard* gcCardPile::TopCard() const { return entries_.empty() ? nullptr : entries_.back().card; }

gcCard* gcCardPile::PopTop() {
  if (entries_.empty()) return nullptr;
  gcCard* card = entries_.back().card;
  entries_.pop_back();
  return card;
}

gcCard* gcCardPile::MoveTopCardTo(gcCardPile& target) {
  gcCard* card = TopCard();
  if (!card) return nullptr;
  MoveCardTo(card, target);
  return card;
}

bool gcCardPile::MoveCardTo(gcCard* card, gcCardPile& target) {
  const Entry* entry = FindEntry(card);
  if (!entry) return false;
  Fly(*entry, target, Moved(*entry, this));
  return true;
}

void gcCardPile::Fly(const Entry& entry, gcCardPile& target, Entry arriving) {
  gcCard* card = entry.card;
  // The card and the arriving entry are taken before Remove erases the entry that `entry` refers
  // to.
  Remove(card);
  Launch(card, target, std::move(arriving));
}

void gcCardPile::Launch(gcCard* card, gcCardPile& target, Entry arriving) {
  const JS_TRANSFORM3 start = card->GetTransform();
  // The target place is read before the push, so it is the next free slot.
  const JS_VECTOR2 place = target.CardPlace(target.Count());
  params_.SetFlight(start, PlaceTransform(card, place));
  // The card's place is where it is going; the flight carries the transform there.
  card->SetPosition(place);
  card->SetAngle(0.0f);
  // The target's group runs the flight, so the landing hook that lays the card is the target's.
  group_.Forget(card);
  target.group_.AddFlight(card, params_);
  target.entries_.push_back(std::move(arriving));
}

bool gcCardPile::ReturnTo(gcCard* card, gcCardPile& target) {
  const Entry* entry = FindEntry(card);
  if (!entry) return false;
  Fly(*entry, target, Returned(*entry));
  return true;
}

void gcCardPile::FlyCardIn(gcCard* card, const JS_VECTOR3& turnover) {
  if (!card) return;
  const JS_TRANSFORM3 start = card->GetTransform();
  const JS_VECTOR2 place = CardPlace(Count());
  params_.SetFlightWithTurnover(start, PlaceTransform(card, place), turnover);
  card->SetPosition(place);
  card->SetAngle(0.0f);
  group_.AddFlight(card, params_);
  // A null origin marks the card as dealt: ReturnCard refuses it and DropDealtFromTableau drops
  // it.
  entries_.push_back({card, nullptr, {}});
}

// Moves the entry without a flight; the card's transform and position stay where they are.
bool gcCardPile::TakeCard(gcCard* card, gcCardPile& target) {
  const Entry* entry = FindEntry(card);
  if (!entry) return false;
  Entry arriving = Moved(*entry, this);
  Remove(card);
  group_.Forget(card);
  target.entries_.push_back(std::move(arriving));
  return true;
}

bool gcCardPile::ReturnCard(gcCard* card) {
  const Entry* entry = FindEntry(card);
  if (!entry || !entry->origin) return false;
  return ReturnTo(card, *entry->origin);
}

void gcCardPile::ReturnAll() {
  // In the order they were taken.
  std::vector<gcCard*> cards;
  for (const Entry& entry : entries_) cards.push_back(entry.card);
  for (gcCard* card : cards) ReturnCard(card);
}

void gcCardPile::GatherInto(gcCardPile& target, float step, void* object, gcFlightGroup::Function function) {
  const JS_VECTOR2 savedRange = params_.GetDelayRange();
  std::vector<Entry> leaving;
  leaving.swap(entries_);
  int32_t i = 0;
  // Launched from the top down with growing delays: three cards with step 0.1 leave after 0, 0.1
  // and 0.2. The shared delay range is restored afterwards.
  for (auto it = leaving.rbegin(); it != leaving.rend(); ++it, ++i) {
    const float delay = static_cast<float>(i) * step;
    params_.SetDelayRange(JS_VECTOR2(delay, delay));
    Launch(it->card, target, Moved(*it, this));
  }
  params_.SetDelayRange(savedRange);
  // The completion is set only after every flight is queued.
  target.group_.SetCompletion(object, function);
  // With nothing to gather the follow-up runs at once.
  target.group_.IsIdle();
}

// AddCard gives each card a fresh entry with no origin, so the move history is lost.
void gcCardPile::MoveAllInstantly(gcCardPile& target) {
  std::vector<Entry> leaving;
  leaving.swap(entries_);
  for (const Entry& entry : leaving) {
    group_.Forget(entry.card);
    target.AddCard(entry.card);
  }
}

void gcCardPile::LayCardsAsPile() {
  for (const Entry& entry : entries_) {
    if (group_.Contains(entry.card)) continue;  // it turns when it lands
    entry.card->SetFree(IsFace());
    entry.card->GetTransform().rotation.x = 0.0f;
    entry.card->GetTransform().rotation.y = 0.0f;
  }
}

// Entries with no origin are those added by AddCard or FlyCardIn.
void gcCardPile::DropDealtFromTableau() {
  for (const Entry& entry : entries_)
    if (!entry.origin) group_.Forget(entry.card);
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.origin; }),
                 entries_.end());
}

void gcCardPile::Clear() {
  group_.Clear();
  entries_.clear();
}

void gcCardPile::SetPosition(const JS_VECTOR2& position) {
  SetVector(kPosition, position);
  if (backTransform_) backTransform_->SetPosition(position);
  for (size_t n = 0; n < entries_.size(); ++n) {
    gcCard* card = entries_[n].card;
    if (group_.Contains(card) || card->IsMoving()) continue;  // a flying card keeps its flight
    PlaceCard(card, static_cast<int32_t>(n));
  }
}

bool gcCardPile::IsClicked() const {
  // An empty pile falls back to the back sprite, and only once its mesh has vertices.
  if (const gcCard* top = TopCard()) return top->GetQuad(gcCard::kQuadFaceBase).mesh.IsUnderCursor();
  return back_ && back_->mesh.vertices && back_->mesh.IsUnderCursor();
}

size_t gcCardPile::FirstDrawn() const {
  // A face-down pile draws every card. With 5 entries and a maximum of 3, drawing starts at index
  // 2; a negative maximum gives 0 shown, so nothing is drawn.
  if (!IsFace()) return 0;
  const size_t shown = static_cast<size_t>(std::max(Get(kMaxDrawCards).GetInt(), 0));
  return entries_.size() > shown ? entries_.size() - shown : 0;
}

bool gcCardPile::PressCards(int32_t button) {
  if (button != 1) return false;
  // Only the cards that are drawn can be taken.
  std::vector<gcCard*> cards;
  // The cards are collected first, because a press the deck takes may move entries.
  for (size_t i = FirstDrawn(); i < entries_.size(); ++i) cards.push_back(entries_[i].card);
  for (gcCard* card : cards)
    if (card->OnPress()) return true;
  return false;
}

bool gcCardPile::HoverCards() {
  const size_t first = FirstDrawn();
  // A card hidden under the drawn ones keeps no hover from the time it was on top.
  for (size_t i = 0; i < first; ++i) entries_[i].card->SetHovered(false);
  // Walks from the top down so the uppermost card under the pointer wins.
  for (size_t i = entries_.size(); i > first; --i)
    if (entries_[i - 1].card->OnHover()) return true;
  return false;
}

void gcCardPile::DrawBack() const {
  if (back_ && back_->mesh.vertices) back_->Draw();
}

void gcCardPile::DrawCards() const {
  for (size_t i = FirstDrawn(); i < entries_.size(); ++i) entries_[i].card->Draw();
}

void gcCardPile::Update() {
  // A landing may move cards between piles: walk a copy.
  std::vector<gcCard*> cards;
  cards.reserve(entries_.size());
  for (const Entry& entry : entries_) cards.push_back(entry.card);
  for (gcCard* card : cards) card->Update();
}

bool gcCardPile::IsTopFlying() const {
  const gcCard* top = TopCard();
  // A card counts as flying while it is moving or its flight is still in the group.
  return top && (top->IsMoving() || group_.Contains(top));
}

}  // namespace QOR
