#pragma once

#include <filesystem>
#include <string>

namespace QOR {

// A data tree of a test's own in a temporary folder: Resources/ links to the
// shipped data entry by entry (with Pack01 and Pack02 the hand-made packs of
// tests/game/fixtures/packs unless the shipped ones are asked for), its
// game.plist a file of its own naming the edition, and a save folder of its
// own (home/) made XDG_DATA_HOME. A test changes a file only through Own(),
// Write() or Edit(), which first turn the links on its way into folders and a
// file of the tree's own, so the shipped tree is never written. Removed, and
// XDG_DATA_HOME unset, with the object.
class gcTestTree {
 public:
  // `sourceDir` holds the shipped Resources/; empty: this source tree.
  explicit gcTestTree(const std::string& edition = "pair", bool fixturePacks = true, const std::string& sourceDir = "");
  ~gcTestTree();
  gcTestTree(const gcTestTree&) = delete;
  gcTestTree& operator=(const gcTestTree&) = delete;

  // Empty when the tree was made; else what failed.
  const std::string& Error() const { return error_; }

  std::filesystem::path Root() const { return root_; }
  std::filesystem::path Resources(const std::string& rel = "") const { return root_ / "Resources" / rel; }
  std::filesystem::path Home() const { return root_ / "home"; }
  // The shipped tree's Resources/.
  std::filesystem::path Shipped(const std::string& rel = "") const { return shipped_ / rel; }
  // The hand-made packs (Pack01, Pack02).
  std::filesystem::path FixturePacks() const { return fixtures_; }

  // Makes game.plist name that edition.
  bool SetEdition(const std::string& edition);
  // Makes Resources/<rel> a file (or, with `folder`, a folder) of the tree's
  // own: every link on the way becomes a folder of links to what it held, and
  // a linked file a copy. Answers the path.
  std::filesystem::path Own(const std::string& rel, bool folder = false);
  std::string Read(const std::string& rel) const;
  void Write(const std::string& rel, const std::string& bytes);
  // Replaces every `from` in Resources/<rel> by `to`; false when there is none.
  bool Edit(const std::string& rel, const std::string& from, const std::string& to);

 private:
  std::filesystem::path root_;
  std::filesystem::path shipped_;
  std::filesystem::path fixtures_;
  std::string error_;
};

}  // namespace QOR
