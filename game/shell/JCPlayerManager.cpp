#include "game/shell/JCPlayerManager.h"

#include <cstdio>
#include <exception>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/JCFileSystem.h"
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
  if (!read) {
    why = readFault == PlatformFiles::kFaultIsAFolder ? "it is a folder or something else that is not a file"
                                                      : "it could not be opened";
  } else {
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
      why = parsed.description();
    } else if (!document.document_element()) {
      why = "it holds no players";
    }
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
    std::fprintf(stderr, "%s\n", text.c_str());
    if (notifier_) {
      notifier_(text);
    } else {
      PlatformBackend().ShowMessageBox(nullptr, "Warning", text);
    }
    return false;
  }

  const pugi::xml_node root = document.document_element();
  const std::wstring current = pugi::as_wide(root.attribute("current").as_string());
  bool damaged = false;
  for (const pugi::xml_node element : root.children()) {
    if (element.type() != pugi::node_element) continue;
    std::unique_ptr<JCPlayer> player = factory_();
    try {
      if (!player->LoadXml(element)) damaged = true;
    } catch (const std::exception& error) {
      // One bad player must not end the game at every start: that player
      // keeps its defaults under its own name.
      std::fprintf(stderr, "players.xml: player \"%s\" could not be read whole: %s\n",
                   element.attribute("name").as_string(), error.what());
      std::unique_ptr<JCPlayer> fresh = factory_();
      fresh->SetName(pugi::as_wide(element.attribute("name").as_string()));
      player = std::move(fresh);
      damaged = true;
    }
    AddPlayer(player.release());
  }
  if (!current.empty()) SetCurrentPlayerByName(current);
  loadState_ = damaged ? kDamaged : kLoaded;
  if (damaged) keepBeforeSave_ = path;
  return true;
}

std::string JCPlayerManager::ToXmlText() const {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Players");
  root.append_attribute("current").set_value(current_ ? current_->GetNameUtf8().c_str() : "");
  for (const auto& player : players_) player->SaveXml(root.append_child("player"));
  std::ostringstream out;
  document.save(out, "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
  return out.str();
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
