// The players file: read as the game reads players.xml at start-up (every
// player, its counters and pack progress, the current one), written back and
// read again. An unreadable file is moved aside, never lost; a file that reads
// only with changes (two players of one name, characters XML forbids) keeps
// every player, is kept as it was beside the new one, and what is written
// back holds no character XML forbids.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <pugixml.hpp>

#include "engine/core/JCXmlText.h"
#include "fuzz/FuzzSupport.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"

namespace {

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::DataRoot& root = qorfuzz::DataRoot::Get();
  const std::filesystem::path folder = root.Resources() / "save";
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  root.Write("save/players.xml", data, size);

  QOR::JCPlayerManager manager;
  bool told = false;
  manager.SetNotifier([&](const std::string&) { told = true; });
  if (manager.Load(folder.string())) {
    // Every player element of the file is a player: none dropped.
    pugi::xml_document lenient;
    lenient.load_buffer(data, size);
    int elements = 0;
    for (const pugi::xml_node element : lenient.document_element().children()) {
      if (element.type() == pugi::node_element) ++elements;
    }
    if (manager.GetPlayerCount() != elements) __builtin_trap();
    // Whatever changed was told with a copy of the file as it was kept.
    if (manager.GetLoadState() == QOR::JCPlayerManager::kDamaged &&
        (!told || qorfuzz::AsText(data, size) != ReadFileText(manager.GetMovedAsidePath()))) {
      __builtin_trap();
    }
    const std::string text = manager.ToXmlText();
    pugi::xml_document strict;
    if (!QOR::ParseXmlDocument(strict, text.data(), text.size())) __builtin_trap();
    for (const std::wstring& name : manager.GetPlayerNames()) {
      auto* player = dynamic_cast<QOR::gPlayer_Solitaire*>(manager.FindPlayer(name));
      if (!player) continue;
      player->GetEasyTotal();
      player->GetHardTotal();
      player->CountPacksWithScore(10, -1);
    }
    manager.Save(folder.string());
    QOR::JCPlayerManager again;
    again.SetNotifier([](const std::string&) {});
    if (!again.Load(folder.string()) || again.ToXmlText() != manager.ToXmlText()) __builtin_trap();
  }
  return 0;
}
