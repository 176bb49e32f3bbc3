/*
 * Keeps one solitaire player's profile on top of JCPlayer. It holds the counters dictionary, the
 * easy and hard pack progress lists with a pointer to the one the difficulty selects, an in-app
 * purchase flag and the chosen card-face texture. AddCounter and SubtractCounter work in 64 bits
 * and clamp to the int32 range, and adding coins also adds to the money counter. Progress calls
 * take 0 for easy, 1 for hard, or any other value for the current list. Loading and saving run the
 * base class first, then the counters, difficulty, purchase flag and both lists, in the same order
 * for XML and binary.
 */
#include "game/shell/gPlayer_Solitaire.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/JCBinaryStream.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCResourceRepository.h"
#include "engine/media/drawing/G_SPRITE.h"
#include "game/shell/gCounterNames.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {

// A counter's sum or difference, worked in 64 bits, kept to what a counter
// holds: a huge amount (a price or a reward from a damaged file) stops at the
// counter's end instead of wrapping round to the other sign.
int32_t ClampToCounter(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A pack record that fails to load is skipped rather than failing the whole list.
void LoadPackList(const pugi::xml_node& node, std::list<gPackProgress>& packs) {
  for (const pugi::xml_node child : node.children("pack")) {
    gPackProgress pack;
    if (pack.LoadXml(child)) packs.push_back(pack);
  }
}

// A binary list fails as a whole: after a raw 32-bit count comes each record, and any failing
// record or closed stream returns false with the list partly filled.
bool LoadPackList(JCBinaryStream& stream, std::list<gPackProgress>& packs) {
  uint32_t count = 0;
  if (!stream.ReadBytes(&count, sizeof count)) return false;
  for (uint32_t i = 0; i < count && stream.IsOpen(); ++i) {
    gPackProgress pack;
    if (!pack.LoadBinary(stream)) return false;
    packs.push_back(pack);
  }
  return stream.IsOpen();
}

void SavePackList(JCBinaryStream& stream, const std::list<gPackProgress>& packs) {
  stream.WriteInt32(static_cast<int32_t>(packs.size()));
  for (const gPackProgress& pack : packs) pack.SaveBinary(stream);
}

}  // namespace

// A new player starts from ResetCounters: every counter at 0, two slots, easy difficulty and no
// purchase.
gPlayer_Solitaire::gPlayer_Solitaire() { ResetCounters(); }

gPlayer_Solitaire::gPlayer_Solitaire(const gPlayer_Solitaire& other)
    : JCPlayer(other),
      counters_(other.counters_),
      easy_(other.easy_),
      hard_(other.hard_),
      difficulty_(other.difficulty_),
      inapp_bought_(other.inapp_bought_) {
  // current_ must point into this object's own lists rather than the other's, so it is recomputed
  // from the copied difficulty.
  current_ = difficulty_ != 0 ? &hard_ : &easy_;
  // The texture is acquired again for the copy, so each player releases only what it acquired. If
  // the acquire fails, the copy holds no faces and GetCardFaces returns the default.
  if (other.cardFaces_ && Repository) {
    cardFaces_ = Repository->AcquireTexture(other.cardFacesKey_);
    if (cardFaces_) cardFacesKey_ = other.cardFacesKey_;
  }
}

gPlayer_Solitaire::~gPlayer_Solitaire() {
  // Detaches the counters' observer before the player goes away.
  counters_.SetObserver(nullptr, nullptr);
  ReleaseCardFaces();
}

void gPlayer_Solitaire::LoadCardFaces() {
  // Any held texture is released first, so repeated calls do not pile up acquisitions.
  ReleaseCardFaces();
  const gcGlobals& globals = gcGlobals::Instance();
  const int chosen = counters_.GetInt(counter::kFacesId);
  // When the chosen id differs from the usable one, the usable id is written back into the
  // counter.
  const int shown = globals.GetUsableCardFaces(chosen);
  if (shown != chosen) {
    // A set the list lacks has no picture: the cards would not be drawn at
    // all. The player is shown the classic faces and keeps them.
    std::fprintf(stderr, "player \"%s\": no card faces of id %d; the classic faces are used\n", GetNameUtf8().c_str(),
                 chosen);
    counters_.SetInt(counter::kFacesId, shown);
  }
  // With no file for the id, or no repository, cardFaces_ stays null and GetCardFaces falls back
  // to the default texture.
  const std::string key = globals.GetCardFacesFile(shown);
  if (key.empty() || !Repository) return;
  JCTexture* texture = Repository->AcquireTexture(key);
  // A texture equal to DefaultTexture is not kept, so the default is not released through this
  // player.
  if (!texture || texture == DefaultTexture()) return;
  cardFaces_ = texture;
  cardFacesKey_ = key;
}

void gPlayer_Solitaire::ReleaseCardFaces() {
  if (cardFaces_ && Repository) Repository->ReleaseTexture(cardFaces_);
  cardFaces_ = nullptr;
  cardFacesKey_.clear();
}

JCTexture* gPlayer_Solitaire::GetCardFaces() const { return cardFaces_ ? cardFaces_ : DefaultTexture(); }

void gPlayer_Solitaire::ResetCounters() {
  // Each name in kAll is zeroed, then the slots are set to 2 and the difficulty to easy.
  for (const char* name : counter::kAll) counters_.SetInt(name, 0);
  counters_.SetInt(counter::kSlotsAmount, 2);
  SetDifficulty(0);
  inapp_bought_ = false;
}

void gPlayer_Solitaire::AddCounter(const char* name, int delta) {
  // Money changes are also applied to the money counter with the same delta, so +30 coins adds 30
  // to both.
  if (std::string(name) == counter::kMoney) AddCounter(counter::kMoneyCounter, delta);
  // The sum is taken in 64 bits and clamped, so 2147483600 + 100 stays at 2147483647.
  counters_.SetInt(name, ClampToCounter(static_cast<int64_t>(counters_.GetInt(name)) + delta));
}

void gPlayer_Solitaire::SubtractCounter(const char* name, int amount) {
  const int64_t value = counters_.GetInt(name);
  // Taking more than is held leaves 0: 5 minus 8 gives 0, while 8 minus 5 gives 3. A negative
  // amount raises the value, clamped at the top.
  counters_.SetInt(name, amount <= value ? ClampToCounter(value - amount) : 0);
}

// Stores the value as given, with no clamping and no change to the money counter.
void gPlayer_Solitaire::SetCounter(const char* name, int value) { counters_.SetInt(name, value); }

void gPlayer_Solitaire::SetDifficulty(int difficulty) {
  difficulty_ = difficulty;
  // Any nonzero difficulty selects the hard list.
  current_ = difficulty != 0 ? &hard_ : &easy_;
}

std::list<gPackProgress>& gPlayer_Solitaire::GetPacks(int difficulty) {
  // 0 and 1 name a list directly; any other value, such as the -1 passed by gPackList, means the
  // current one.
  if (difficulty == 0) return easy_;
  if (difficulty == 1) return hard_;
  return *current_;
}

gPackProgress* gPlayer_Solitaire::FindPackProgress(const std::string& pack, int difficulty) {
  for (gPackProgress& record : GetPacks(difficulty)) {
    if (record.name == pack) return &record;
  }
  return nullptr;
}

gLevelInfo* gPlayer_Solitaire::GetLevelInfo(const std::string& pack, int level, int difficulty) {
  gPackProgress* record = FindPackProgress(pack, difficulty);
  return record ? record->GetLevelInfo(level) : nullptr;
}

void gPlayer_Solitaire::OpenPack(const std::string& pack, int difficulty) {
  // Opening a pack that already has a record does nothing, so its progress is kept.
  if (FindPackProgress(pack, difficulty)) return;
  gPackProgress record;
  record.name = pack;
  record.OpenNextLevel();
  GetPacks(difficulty).push_back(record);
}

void gPlayer_Solitaire::OpenNextLevel(const std::string& pack, int difficulty) {
  // A pack the player has no record of gets no level.
  if (gPackProgress* record = FindPackProgress(pack, difficulty)) record->OpenNextLevel();
}

void gPlayer_Solitaire::SetLastLevel(const std::string& pack, int level) {
  // Always writes into the hard list (difficulty 1), whatever the current difficulty.
  if (gPackProgress* record = FindPackProgress(pack, 1)) record->last_level = level;
}

bool gPlayer_Solitaire::HasTrophy(const std::string& name) const {
  // A trophy is the item named kTrophyItemPrefix plus the name, and it counts only with a positive
  // quantity.
  const auto found = Items().find(kTrophyItemPrefix + name);
  return found != Items().end() && found->second > 0;
}

void gPlayer_Solitaire::RecordTrophy(const std::string& name) {
  // An empty name records nothing.
  if (!name.empty()) Items()[kTrophyItemPrefix + name] = 1;
}

bool gPlayer_Solitaire::IsSecondPackOpen() const {
  // Looks at the second record of the easy list in load order, so at least two records are needed.
  if (easy_.size() < 2) return false;
  return std::next(easy_.begin())->HasOpenLevel();
}

int gPlayer_Solitaire::GetEasyTotal() const {
  int64_t total = 0;
  for (const gPackProgress& record : easy_) total += record.GetTotalScore();
  // Summed in 64 bits and capped at INT32_MAX, as GetScore caps its own total.
  return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

int gPlayer_Solitaire::GetHardTotal() const {
  int64_t total = 0;
  for (const gPackProgress& record : hard_) total += record.GetTotalScore();
  return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

int gPlayer_Solitaire::CountPacksWithScore(int score, int difficulty) {
  int count = 0;
  for (const gPackProgress& record : GetPacks(difficulty)) {
    if (record.GetTotalScore() >= score) ++count;
  }
  return count;
}

int gPlayer_Solitaire::CountPacksCompleted(int difficulty,
                                           const std::function<int(const std::string&)>& specialCardTotal) {
  int count = 0;
  for (const gPackProgress& record : GetPacks(difficulty)) {
    // A missing callback or a negative answer skips the record. A pack counts only when its total
    // equals the pack's special card total exactly.
    const int total = specialCardTotal ? specialCardTotal(record.name) : -1;
    if (total < 0) continue;  // the pack is gone from the data
    if (record.GetTotalScore() == total) ++count;
  }
  return count;
}

bool gPlayer_Solitaire::LoadXml(const pugi::xml_node& node) {
  // The base profile must load first; if it fails, the whole load fails with nothing of this class
  // read.
  if (!JCPlayer::LoadXml(node)) return false;
  bool whole = true;
  if (const pugi::xml_node plist = node.child("plist")) {
    // The codec throws on a malformed dictionary: the counters then keep
    // their defaults, the rest of the profile is still read, and the caller
    // hears that the profile was not read whole.
    try {
      bool clamped = false;
      // LoadFromXml sets clamped when a stored value lay beyond what a counter holds.
      counters_.LoadFromXml(plist, &clamped);
      if (clamped) {
        // Kept at the counter's end rather than wrapped round; the file no
        // longer holds what will be saved.
        loadNote_ = "a counter past what a counter holds now stands at its end";
        whole = false;
      }
    } catch (const std::exception& error) {
      std::fprintf(stderr, "player \"%s\": counters could not be read (%s); they keep their defaults\n",
                   GetNameUtf8().c_str(), error.what());
      loadNote_ = "its counters could not be read and start anew";
      whole = false;
    }
  }
  // A face set the list lacks (one damaged digit) would leave every card
  // undrawn: the player gets the classic faces, and is told.
  const int faces = counters_.GetInt(counter::kFacesId);
  // The load stays whole here; NoteLoadChange carries the message instead.
  if (const int shown = gcGlobals::Instance().GetUsableCardFaces(faces); shown != faces) {
    counters_.SetInt(counter::kFacesId, shown);
    NoteLoadChange("had the card faces " + std::to_string(faces) +
                   ", which the game does not have; the classic faces are used");
  }
  // A missing difficulty reads as 0, which is easy.
  SetDifficulty(node.attribute("difficulty").as_int(0));
  inapp_bought_ = node.attribute("inapp_bought").as_bool(false);
  // Both lists are emptied before reading, so a profile without a packs node loads with none.
  easy_.clear();
  hard_.clear();
  const pugi::xml_node packs = node.child("packs");
  LoadPackList(packs.child("packs_easy"), easy_);
  LoadPackList(packs.child("packs_hard"), hard_);
  return whole;
}

bool gPlayer_Solitaire::SaveXml(pugi::xml_node node) const {
  if (!JCPlayer::SaveXml(node)) return false;
  counters_.SaveToXml(node.append_child("plist"));
  node.append_attribute("difficulty").set_value(difficulty_);
  node.append_attribute("inapp_bought").set_value(inapp_bought_);
  pugi::xml_node packs = node.append_child("packs");
  pugi::xml_node easy = packs.append_child("packs_easy");
  for (const gPackProgress& record : easy_) record.SaveXml(easy.append_child("pack"));
  pugi::xml_node hard = packs.append_child("packs_hard");
  for (const gPackProgress& record : hard_) record.SaveXml(hard.append_child("pack"));
  return true;
}

bool gPlayer_Solitaire::LoadBinary(JCBinaryStream& stream) {
  if (!JCPlayer::LoadBinary(stream)) return false;
  // The codec throws on damaged bytes; the counters then stay as they were.
  try {
    // Whether the codec throws or returns false, the load fails before the difficulty, flag and
    // lists are read.
    if (!counters_.LoadFromStream(stream)) return false;
  } catch (const std::exception&) {
    return false;
  }
  // The fields follow in the order SaveBinary writes them: difficulty, purchase byte, easy list,
  // hard list.
  SetDifficulty(stream.ReadInt32());
  inapp_bought_ = stream.ReadByte() != 0;
  easy_.clear();
  hard_.clear();
  // The hard list is read only if the easy list loaded.
  return LoadPackList(stream, easy_) && LoadPackList(stream, hard_);
}

bool gPlayer_Solitaire::SaveBinary(JCBinaryStream& stream) const {
  if (!JCPlayer::SaveBinary(stream)) return false;
  counters_.SaveToStream(stream);
  stream.WriteInt32(difficulty_);
  stream.WriteByte(inapp_bought_ ? 1 : 0);
  SavePackList(stream, easy_);
  SavePackList(stream, hard_);
  // Success is judged by the stream still being open after every write.
  return stream.IsOpen();
}

}  // namespace QOR
