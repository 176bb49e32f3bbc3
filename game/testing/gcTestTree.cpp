/*
 * Sets up a temporary tree whose Resources folder is a set of links into the shipped data or the
 * fixture packs. Links are turned into real folders and files only on demand. The constructor
 * points XDG_DATA_HOME at the tree's home, and the destructor unsets it before deleting the tree.
 * Write, and through it Edit, relies on Own so that writes land in the tree's own files rather
 * than through a link.
 */
#include "game/testing/gcTestTree.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "game/testing/gcTestEdition.h"

namespace QOR {

namespace fs = std::filesystem;

gcTestTree::gcTestTree(const std::string& edition, bool fixturePacks, const std::string& sourceDir) {
  const fs::path source = sourceDir.empty() ? fs::path(QOR_GAME_TESTING_SOURCE_DIR) : fs::path(sourceDir);
  shipped_ = source / "Resources";
  fixtures_ = source / "tests/game/fixtures/packs";
  // The process id and a random number keep concurrent runs, and several trees in one process,
  // apart.
  root_ = fs::temp_directory_path() /
          ("qor_tree_" + std::to_string(getpid()) + "_" + std::to_string(std::random_device{}()));
  std::error_code code;
  fs::remove_all(root_, code);
  fs::create_directories(Resources());
  // home/ is left for the game to make, as it makes its save folder anywhere.
  setenv("XDG_DATA_HOME", Home().c_str(), 1);
  if (!fs::is_directory(shipped_)) {
    error_ = "no shipped tree at " + shipped_.string();
    return;
  }
  // Each top-level entry links to the fixture folder of the same name when fixture packs are on
  // and that folder exists; otherwise it links to the shipped entry.
  for (const auto& entry : fs::directory_iterator(shipped_)) {
    const fs::path name = entry.path().filename();
    const bool fixture = fixturePacks && fs::is_directory(fixtures_ / name);
    fs::create_symlink(fixture ? fixtures_ / name : entry.path(), Resources() / name);
  }
  SetEdition(edition);
}

gcTestTree::~gcTestTree() {
  unsetenv("XDG_DATA_HOME");
  std::error_code ignored;
  // The working directory is moved out of the tree and owner permissions are added first, so
  // remove_all can still delete the tree after a test changed into it or narrowed its permissions.
  fs::current_path(fs::temp_directory_path(), ignored);
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root_, ignored);
}

bool gcTestTree::SetEdition(const std::string& edition) { return SetTestEdition(Resources(), edition, &error_); }

fs::path gcTestTree::Own(const std::string& rel, bool folder) {
  fs::path at = Resources();
  const fs::path wanted = fs::path(rel).lexically_normal();
  std::error_code code;
  size_t left = static_cast<size_t>(std::distance(wanted.begin(), wanted.end()));
  for (const fs::path& part : wanted) {
    at /= part;
    --left;
    const bool last = left == 0;
    // A part that is not a link is created as a folder only when it is not the last part or a
    // folder was asked for; an existing real file is left as it is.
    if (!fs::is_symlink(at, code)) {
      if (!last || folder) fs::create_directories(at, code);
      continue;
    }
    const fs::path target = fs::read_symlink(at, code);
    fs::remove(at, code);
    // A linked folder becomes a real folder of links to its entries, so only the next part of the
    // path is copied. For example, Own("Pack01/x.xml") turns Pack01 into a folder and then copies
    // x.xml.
    if (fs::is_directory(target, code)) {
      fs::create_directory(at, code);
      for (const auto& entry : fs::directory_iterator(target, code))
        fs::create_symlink(entry.path(), at / entry.path().filename(), code);
    } else {
      fs::copy_file(target, at, code);
    }
  }
  return at;
}

std::string gcTestTree::Read(const std::string& rel) const {
  std::ifstream in(Resources(rel), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void gcTestTree::Write(const std::string& rel, const std::string& bytes) {
  std::ofstream out(Own(rel), std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool gcTestTree::Edit(const std::string& rel, const std::string& from, const std::string& to) {
  std::string text = Read(rel);
  if (from.empty() || text.find(from) == std::string::npos) return false;
  // The search resumes past the inserted text, so a `to` that contains `from` is not replaced
  // again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  Write(rel, text);
  return true;
}

}  // namespace QOR
