/*
 * Rewrites a data tree's game.plist so its edition key names the given edition. It starts from the
 * existing file or, when there is none, from built-in settings.
 */
#include "game/testing/gcTestEdition.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace QOR {

namespace {

// The settings the game ships with (Resources/game.plist).
constexpr const char* kShippedSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
    "\t<key>archive_password</key>\n\t<string>TarniskCardsSecret</string>\n"
    "\t<key>edition</key>\n\t<string>pair</string>\n"
    "\t<key>fullscreen</key>\n\t<false/>\n\t<key>lang</key>\n\t<string>en</string>\n"
    "\t<key>player_hash</key>\n\t<string></string>\n</dict>\n</plist>\n";

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

bool SetTestEdition(const std::filesystem::path& resources, const std::string& edition, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path path = resources / "game.plist";
  std::string settings = kShippedSettings;
  std::error_code code;
  // An error from `exists` counts as no file, so the built-in settings are used.
  if (fs::exists(path, code)) {
    std::ifstream in(path, std::ios::binary);
    settings.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The edition is the text between the first `<string>` after the key and the next `</string>`.
  // Adding 8 skips the opening tag itself, so in `<string>pair</string>` only `pair` is replaced.
  const size_t key = settings.find("<key>edition</key>");
  if (key == std::string::npos) return Fail(error, path.string() + " names no edition");
  const size_t open = settings.find("<string>", key);
  const size_t close = open == std::string::npos ? open : settings.find("</string>", open);
  if (close == std::string::npos) return Fail(error, path.string() + " names no edition");
  settings.replace(open + 8, close - open - 8, edition);
  fs::remove(path, code);  // a link goes; the file it named stays as it was
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << settings;
  out.close();
  // Checking the stream after close also catches write errors that appear only when the data is
  // flushed.
  if (!out) return Fail(error, "cannot write " + path.string());
  return true;
}

}  // namespace QOR
