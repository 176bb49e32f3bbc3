#pragma once

#include <filesystem>
#include <string>

namespace QOR {

// Makes a test's data tree play an edition ("pair", "chain", "bowling"): the
// tree's Resources/game.plist keeps its other keys and gets the edition. A
// tree without one gets the shipped settings. A game.plist that is a link
// (to the shipped one) is replaced by a file of its own, so the shipped
// settings are never written. False, with the reason in `error`, when the
// settings name no edition or cannot be written.
bool SetTestEdition(const std::filesystem::path& resources, const std::string& edition, std::string* error = nullptr);

}  // namespace QOR
