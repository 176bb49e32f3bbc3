// A leaderboard file as the game reads it: by repository key, behind the
// configuration guard (input that does not parse is not a leaderboard file, so
// only parsing documents reach it), then the game's two names looked up.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/services/JCLeaderboards.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = qorfuzz::AsText(data, size);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return 0;
  QOR::JCLeaderboards boards;
  boards.LoadFromNode(document.document_element());
  boards.GetId("money");
  boards.GetId("score");
  for (const auto& entry : boards.GetIds()) boards.GetId(entry.first);
  return 0;
}
