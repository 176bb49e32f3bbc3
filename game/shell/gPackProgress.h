#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace QOR {

class JCBinaryStream;
class gcEditionRules;

// One level's progress: whether it is open and, per throw, the count of special
// cards the throw removed (the best throws the gameplay kept).
class gLevelInfo {
 public:
  virtual ~gLevelInfo() = default;

  // The value at the index, 0 when out of range.
  uint32_t GetProgress(int index) const;
  bool LoadXml(const pugi::xml_node& node);
  bool SaveXml(pugi::xml_node node) const;
  bool LoadBinary(JCBinaryStream& stream);
  void SaveBinary(JCBinaryStream& stream) const;

  bool is_open = false;
  std::vector<uint32_t> progress;
};

// One pack's progress in one difficulty.
class gPackProgress {
 public:
  // The pack total over levels 0..last (-1 or past the end: every level), by
  // the rules of the edition the game runs (gcGlobals::GetRules). With the
  // bowling rules a level of 10 earns the next throws as a bonus: a spare
  // (two values) the next level's first, a strike (one value) the next two.
  int GetScore(int lastLevel) const;
  int GetTotalScore() const { return GetScore(-1); }
  // The same by the rules given.
  int GetScore(int lastLevel, const gcEditionRules& rules) const;
  gLevelInfo* GetLevelInfo(int index);
  const gLevelInfo* GetLevelInfo(int index) const;
  void OpenNextLevel();
  bool HasOpenLevel() const;
  // Drops every level and opens the first again.
  void Reset();

  bool LoadXml(const pugi::xml_node& node);
  bool SaveXml(pugi::xml_node node) const;
  bool LoadBinary(JCBinaryStream& stream);
  void SaveBinary(JCBinaryStream& stream) const;

  std::string name;
  int last_level = 0;
  std::vector<gLevelInfo> levels;
};

}  // namespace QOR
