#include "game/shell/JCPlayerManager.h"

#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/JCFileSystem.h"
#include "engine/core/JCXmlText.h"
#include "engine/platform/JIPlatform.h"
#include "game/shell/gPlayer_Solitaire.h"

namespace QOR {

namespace {

std::string WithSlash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

}  // namespace

JCPlayerManager::JCPlayerManager() {
  factory_ = [] { return std::unique_ptr<JCPlayer>(new gPlayer_Solitaire()); };
}

JCPlayerManager::~JCPlayerManager() {
  current_ = nullptr;
  players_.clear();
}

void JCPlayerManager::SetCurrent(JCPlayer* player, bool removed) {
  if (current_ == player) return;
  JCPlayer* previous = current_;
  current_ = player;
  if (currentListener_) currentListener_(current_, previous, removed);
}

bool JCPlayerManager::AddPlayer(JCPlayer* player) {
  if (!player) return false;
  std::unique_ptr<JCPlayer> owned(player);
  if (FindPlayer(player->GetName())) return false;
  players_.push_back(std::move(owned));
  if (players_.size() == 1) SetCurrentPlayer(player);
  return true;
}

bool JCPlayerManager::RemovePlayer(const std::wstring& name) {
  for (auto it = players_.begin(); it != players_.end(); ++it) {
    if ((*it)->GetName() != name) continue;
    // Out of the list first, so that a save made while its holders let it go
    // no longer lists it; deleted only after they have.
    const std::unique_ptr<JCPlayer> removed = std::move(*it);
    players_.erase(it);
    if (current_ == removed.get()) SetCurrent(nullptr, true);
    return true;
  }
  return false;
}

JCPlayer* JCPlayerManager::FindPlayer(const std::wstring& name) const {
  for (const auto& player : players_) {
    if (player->GetName() == name) return player.get();
  }
  return nullptr;
}

bool JCPlayerManager::SetCurrentPlayer(JCPlayer* player) {
  if (!player) return false;
  JCPlayer* found = FindPlayer(player->GetName());
  if (!found) return false;
  SetCurrent(found, false);
  return true;
}

bool JCPlayerManager::SetCurrentPlayerByName(const std::wstring& name) { return SetCurrentPlayer(FindPlayer(name)); }

std::vector<std::wstring> JCPlayerManager::GetPlayerNames() const {
  std::vector<std::wstring> names;
  for (const auto& player : players_) names.push_back(player->GetName());
  return names;
}

bool JCPlayerManager::RenamePlayer(JCPlayer* player, const std::wstring& name) {
  if (!player || name.empty()) return false;
  bool held = false;
  for (const auto& other : players_) {
    if (other.get() == player) {
      held = true;
    } else if (other->GetName() == name) {
      return false;
    }
  }
  if (!held) return false;
  player->SetName(name);
  return true;
}

std::string JCPlayerManager::MoveAside(const std::string& path) { return MoveAsideUnreadable(path); }

bool JCPlayerManager::Load(const std::string& folder, const std::string& /*hash*/) {
  const std::string path = WithSlash(folder) + kFileName;
  movedAside_.clear();
  keepBeforeSave_.clear();
  if (GetPathKind(path) == kPathMissing) {
    loadState_ = kMissing;
    return false;
  }
  // Read by the game itself, never by the XML reader's own file access: a
  // folder standing in the file's place reports a size that is no length.
  std::string bytes;
  FileFault readFault = PlatformFiles::kFaultNone;
  const bool read = ReadRegularFile(path, bytes, &readFault);
  pugi::xml_document document;
  std::string why;
  // What the file holds that had to be changed to be played with; each is
  // told, and the file as it was is kept.
  std::vector<std::string> changes;
  // The attributes that lost characters on the way in (names among them).
  std::vector<pugi::xml_attribute> cleaned;
  if (!read) {
    why = readFault == PlatformFiles::kFaultIsAFolder ? "it is a folder or something else that is not a file"
                                                      : "it could not be opened";
  } else {
    std::string strict;
    if (!ParseXmlDocument(document, bytes.data(), bytes.size(), &strict)) {
      // Characters no XML text may hold: the reader would keep them (and the
      // save would write them back as no reader should take them) or drop or
      // change them unseen. The file is read leniently and each is left out
      // alone.
      if (!ParseXmlDocumentLeniently(document, bytes.data(), bytes.size(), &why, &cleaned)) {
        if (why.empty()) why = "it is not XML";
      } else {
        changes.push_back("it holds characters that are no text (" + strict + "); they were left out");
      }
    }
    if (why.empty() && !document.document_element()) why = "it holds no players";
  }
  if (!why.empty()) {
    loadState_ = kUnreadable;
    movedAside_ = MoveAside(path);
    std::string text = "The players file \"" + path + "\"\ncould not be read (" + why + ").";
    if (!movedAside_.empty()) {
      text += "\nIt was kept as \"" + movedAside_ + "\";\na new players file will be started.";
    } else {
      text += "\nIt could not be moved aside and will not be written over.";
      // Without a copy the file must stay as it is: a save would lose it.
      keepBeforeSave_ = path;
    }
    Tell(text);
    return false;
  }
  const std::set<pugi::xml_attribute> wasCleaned(cleaned.begin(), cleaned.end());

  const pugi::xml_node root = document.document_element();
  const pugi::xml_attribute currentAttribute = root.attribute("current");
  const std::wstring current = pugi::as_wide(currentAttribute.as_string());
  // A current name that lost characters still names a player, even when
  // nothing is left of it.
  const bool currentNamed = !current.empty() || wasCleaned.count(currentAttribute) > 0;

  struct Read {
    std::unique_ptr<JCPlayer> player;
    JCPlayer* held = nullptr;  // the player, once the list holds it
    std::wstring name;         // as read, before any renaming
    bool cleanName = true;
    bool keepsName = false;
    std::string problem;
    std::vector<std::string> notes;  // what was changed in a player read whole
  };
  std::vector<Read> readPlayers;
  for (const pugi::xml_node element : root.children()) {
    if (element.type() != pugi::node_element) continue;
    std::unique_ptr<JCPlayer> player = factory_();
    // What had to change in this player, told under the name it plays on with.
    std::string problem;
    try {
      if (!player->LoadXml(element)) {
        problem = "could not be read whole";
        if (!player->GetLoadNote().empty()) problem += " (" + player->GetLoadNote() + ")";
      }
    } catch (const std::exception& error) {
      // One bad player must not end the game at every start: that player
      // keeps its defaults under its own name.
      std::fprintf(stderr, "players.xml: player \"%s\" could not be read whole: %s\n",
                   element.attribute("name").as_string(), error.what());
      std::unique_ptr<JCPlayer> fresh = factory_();
      fresh->SetName(pugi::as_wide(element.attribute("name").as_string()));
      player = std::move(fresh);
      problem = "could not be read and starts anew";
    }
    Read entry;
    entry.problem = problem;
    entry.notes = player->TakeLoadChanges();
    entry.name = player->GetName();
    entry.cleanName = wasCleaned.count(element.attribute("name")) == 0;
    entry.player = std::move(player);
    readPlayers.push_back(std::move(entry));
  }

  // Names already held, and every name the file gives, so that a name made
  // for a player is none that another player has.
  std::set<std::wstring> taken;
  for (const auto& held : players_) taken.insert(held->GetName());
  std::set<std::wstring> named(taken);
  for (const Read& entry : readPlayers) named.insert(entry.name);
  // Of two players of one name the first keeps it, but a name written as it
  // is goes before one that had characters left out (the player really of
  // that name keeps it). An empty name is no name to show.
  for (const bool clean : {true, false}) {
    for (Read& entry : readPlayers) {
      if (entry.cleanName == clean && !entry.name.empty()) entry.keepsName = taken.insert(entry.name).second;
    }
  }
  // The next number to try after each name, so that many players of one
  // name are each named in one step rather than by counting from 2 again.
  std::map<std::wstring, int> nextNumber;
  int renamed = 0;
  for (Read& entry : readPlayers) {
    if (entry.keepsName) continue;
    const bool empty = entry.name.empty();
    const std::wstring base = empty ? std::wstring(kUnnamed) : entry.name;
    std::wstring unique = base;
    if (!empty || taken.count(unique) || named.count(unique)) {
      int& n = nextNumber.try_emplace(base, 2).first->second;
      do {
        unique = base + L" (" + std::to_wstring(n++) + L")";
      } while (taken.count(unique) || named.count(unique));
    }
    taken.insert(unique);
    entry.player->SetName(unique);
    if (empty) {
      // Nothing was left of the name (or the file gave none): the row would
      // show nothing to pick.
      changes.push_back("a player had no name that can be shown; it is now \"" + pugi::as_utf8(unique) + "\"");
    } else if (++renamed <= 3) {
      // Two players of one name (by hand, or names that were equal once
      // characters were left out): the later one plays on under a name of
      // its own rather than being dropped, and the first save would have
      // deleted it for good.
      changes.push_back("two players were named \"" + pugi::as_utf8(entry.name) + "\"; the " +
                        (entry.cleanName ? "second" : "one with characters left out") + " is now \"" +
                        pugi::as_utf8(unique) + "\"");
    } else if (renamed == 4) {
      changes.push_back("more players had a name another had; each now has a name of its own");
    }
  }

  for (const Read& entry : readPlayers) {
    if (!entry.problem.empty()) {
      changes.push_back("the player \"" + entry.player->GetNameUtf8() + "\" " + entry.problem);
    }
    for (const std::string& note : entry.notes) {
      changes.push_back("the player \"" + entry.player->GetNameUtf8() + "\" " + note);
    }
  }

  const bool wasEmpty = players_.empty();
  JCPlayer* chosen = nullptr;
  for (Read& entry : readPlayers) {
    JCPlayer* player = entry.held = entry.player.get();
    players_.push_back(std::move(entry.player));
    if (wasEmpty && players_.size() == 1) chosen = player;  // the first player of an empty manager
  }
  if (currentNamed) {
    // The player that holds the current name now; else the one renamed from
    // it (a current name that was empty once characters were left out).
    JCPlayer* namedCurrent = FindPlayer(current);
    for (const Read& entry : readPlayers) {
      if (namedCurrent) break;
      if (!entry.keepsName && entry.name == current) namedCurrent = entry.held;
    }
    if (namedCurrent) chosen = namedCurrent;
  }
  if (chosen) SetCurrent(chosen, false);
  if (changes.empty()) {
    loadState_ = kLoaded;
    return true;
  }
  loadState_ = kDamaged;
  // The file as it was is kept (a copy beside it) before any save replaces it.
  movedAside_ = KeepCopy(path, bytes);
  std::string text = "The players file \"" + path + "\"\ncould not be read whole:";
  constexpr size_t kMostShown = 6;
  for (size_t i = 0; i < changes.size() && i < kMostShown; ++i) text += "\n- " + changes[i] + ";";
  if (changes.size() > kMostShown) text += "\n- and " + std::to_string(changes.size() - kMostShown) + " more;";
  if (!movedAside_.empty()) {
    text += "\nThe file as it was is kept as \"" + movedAside_ + "\";\nevery player that was read plays on.";
  } else {
    text += "\nIt could not be copied and will be kept under a new name at the first save.";
    keepBeforeSave_ = path;
  }
  Tell(text);
  return true;
}

void JCPlayerManager::Tell(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  if (notifier_) {
    notifier_(text);
  } else {
    PlatformBackend().ShowMessageBox(nullptr, "Warning", text);
  }
}

std::string JCPlayerManager::KeepCopy(const std::string& path, const std::string& bytes) {
  constexpr int kMostCopies = 10000;
  for (int n = 1; n < kMostCopies; ++n) {
    const std::string copy = path + ".unreadable-" + std::to_string(n);
    if (GetPathKind(copy) != kPathMissing) continue;
    return WriteFileReplacing(copy, bytes) ? copy : std::string();
  }
  return {};
}

std::string JCPlayerManager::ToXmlText() const {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Players");
  root.append_attribute("current").set_value(current_ ? current_->GetNameUtf8().c_str() : "");
  for (const auto& player : players_) player->SaveXml(root.append_child("player"));
  // Nothing read from a file holds such characters any more; whatever else
  // put one into a name or a counter, the file stays one every reader takes.
  if (const std::size_t removed = RemoveNonXmlCharacters(document)) {
    std::fprintf(stderr, "players.xml: %zu characters no XML text may hold were left out of the save\n", removed);
  }
  return XmlDocumentText(document);
}

bool JCPlayerManager::Save(const std::string& folder, std::string* hash, FileFault* fault) {
  if (hash) hash->clear();
  FileFault ignored = PlatformFiles::kFaultNone;
  if (!fault) fault = &ignored;
  *fault = PlatformFiles::kFaultNone;
  const std::string path = WithSlash(folder) + kFileName;
  if (folder.empty() || !JCFileSystem::CreateFolderPath(folder, fault)) {
    if (folder.empty()) *fault = PlatformFiles::kFaultNoFolder;
    std::fprintf(stderr, "players.xml: the save folder \"%s\" could not be made; nothing was saved\n", folder.c_str());
    return false;
  }
  if (!keepBeforeSave_.empty()) {
    // The file on the disk holds players that did not load whole: it is kept
    // under a new name before the new file takes its place.
    if (GetPathKind(keepBeforeSave_) != kPathMissing && MoveAside(keepBeforeSave_).empty()) {
      std::fprintf(stderr, "players.xml: \"%s\" could not be kept aside; it is not written over\n",
                   keepBeforeSave_.c_str());
      *fault = PlatformFiles::kFaultNotAllowed;
      return false;
    }
    keepBeforeSave_.clear();
  }
  if (!WriteFileReplacing(path, ToXmlText(), fault)) {
    std::fprintf(stderr, "players.xml: \"%s\" could not be written; the old file is kept\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace QOR
