// The players file: read as the game reads players.xml at start-up (every
// player, its counters and pack progress, the current one), written back and
// read again. An unreadable file is moved aside, never lost.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/shell/JCPlayerManager.h"
#include "game/shell/gPlayer_Solitaire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorfuzz::DataRoot& root = qorfuzz::DataRoot::Get();
  const std::filesystem::path folder = root.Resources() / "save";
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  root.Write("save/players.xml", data, size);

  QOR::JCPlayerManager manager;
  manager.SetNotifier([](const std::string&) {});
  if (manager.Load(folder.string())) {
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
