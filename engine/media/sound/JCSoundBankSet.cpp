/*
 * Keeps each bank of a sound document by name and steps their playlists on a per-frame timer. Load
 * builds one bank per child element, and the calls by bank name forward to that bank.
 * StartPlaylist sets the period and clears the elapsed time; Update then adds FrameTime each frame
 * and, once a period is reached, steps every bank whose playlist is on.
 */
#include "engine/media/sound/JCSoundBankSet.h"

#include "engine/core/JCCallback.h"
#include "engine/core/JCStatus.h"

namespace QOR {

void JCSoundBankSet::Load(const pugi::xml_node& root) {
  const auto isElement = [](const pugi::xml_node& node) { return node.type() == pugi::node_element; };
  // A document node is swapped for its first element child, so a document and its root element
  // load alike.
  const pugi::xml_node element = root.type() == pugi::node_document ? root.find_child(isElement) : root;
  for (const pugi::xml_node& bankElement : element.children()) {
    if (bankElement.type() != pugi::node_element) continue;
    auto bank = std::make_unique<JCSoundBank>();
    bank->LoadRecords(bankElement);
    std::unique_ptr<JCSoundBank>& slot = banks_[bankElement.attribute("name").as_string()];
    // The bank it replaces (a repeated name, or a second load) gives its sounds back.
    if (slot) slot->ReleaseSounds();
    slot = std::move(bank);
  }
}

JCSoundBank* JCSoundBankSet::FindBank(const std::string& name) {
  const auto it = banks_.find(name);
  return it == banks_.end() ? nullptr : it->second.get();
}

void JCSoundBankSet::LoadBank(const std::string& name) {
  if (JCSoundBank* bank = FindBank(name)) bank->LoadSounds();
}

void JCSoundBankSet::ReleaseBank(const std::string& name) {
  if (JCSoundBank* bank = FindBank(name)) bank->ReleaseSounds();
}

int JCSoundBankSet::SetVolume(const std::string& bankName, float volume) {
  JCSoundBank* bank = FindBank(bankName);
  if (!bank) return kStatusFailed;
  bank->SetVolume(volume);
  return kStatusOk;
}

int JCSoundBankSet::Play(const std::string& bankName, const std::string& recordName) {
  JCSoundBank* bank = FindBank(bankName);
  if (!bank) return kStatusFailed;
  return bank->Play(recordName);
}

int JCSoundBankSet::StartPlaylist(const std::string& bankName, float periodSeconds) {
  // The timer starts even when the bank is unknown, so Update still steps any other bank whose
  // playlist is on.
  timerRunning_ = true;
  JCSoundBank* bank = FindBank(bankName);
  if (!bank) return kStatusFailed;
  periodSeconds_ = periodSeconds;
  elapsedSeconds_ = 0.0f;
  return bank->StartPlaylist();
}

void JCSoundBankSet::Update() {
  if (!timerRunning_) return;
  elapsedSeconds_ += FrameTime;
  if (elapsedSeconds_ < periodSeconds_) return;
  // Elapsed time restarts at 0 rather than dropping one period, so overshoot is lost: with a 2 s
  // period and 0.7 s frames, steps come every 2.1 s.
  elapsedSeconds_ = 0.0f;
  for (const auto& [name, bank] : banks_) {
    if (bank->IsPlaylistOn()) bank->NextTrack();
  }
}

}  // namespace QOR
