/*
 * Stores and scores a player's progress through packs. gLevelInfo holds one level's open flag and
 * its per-throw values. gPackProgress holds a pack's name, its last level and its ordered levels,
 * and sums them into a score. The sum is either plain or, when the edition's rules total in
 * frames, adds bowling-style bonuses to frames worth exactly 10. Both types read and write the
 * same data as XML attributes and children or as a binary stream, with each pack writing its
 * levels inside its own record.
 */
#include "game/shell/gPackProgress.h"

#include <numeric>

#include "engine/core/JCBinaryStream.h"
#include "game/shell/gcEditionRules.h"
#include "game/shell/gcGlobals.h"

namespace QOR {

namespace {
// Sums in 64 bits so that hand-edited values cannot overflow; the total is held
// to the int range callers use.
int64_t Sum(const gLevelInfo& level) {
  return std::accumulate(level.progress.begin(), level.progress.end(), int64_t{0});
}

int ToInt(int64_t value) {
  // Only the top needs a cap, because a sum of unsigned 32-bit values is never negative.
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int>(value);
}
}  // namespace

uint32_t gLevelInfo::GetProgress(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= progress.size()) return 0;
  return progress[static_cast<size_t>(index)];
}

bool gLevelInfo::LoadXml(const pugi::xml_node& node) {
  if (!node) return false;
  // is_open keeps its previous value when the attribute is missing, whereas progress is always
  // rebuilt.
  if (const pugi::xml_attribute open = node.attribute("is_open")) is_open = open.as_bool();
  progress.clear();
  // A progress child without val reads as 0.
  for (const pugi::xml_node value : node.children("progress")) progress.push_back(value.attribute("val").as_uint(0));
  return true;
}

bool gLevelInfo::SaveXml(pugi::xml_node node) const {
  node.append_attribute("is_open").set_value(is_open);
  for (const uint32_t value : progress) node.append_child("progress").append_attribute("val").set_value(value);
  return true;
}

bool gLevelInfo::LoadBinary(JCBinaryStream& stream) {
  // The layout is one flag byte (any nonzero value means open), a 32-bit count read as raw bytes,
  // then count raw 32-bit values.
  is_open = stream.ReadByte() != 0;
  uint32_t count = 0;
  if (!stream.ReadBytes(&count, sizeof count)) return false;
  progress.clear();
  // The loop also stops if the stream closes, and the final IsOpen check turns a truncated read
  // into failure.
  for (uint32_t i = 0; i < count && stream.IsOpen(); ++i) {
    uint32_t value = 0;
    if (!stream.ReadBytes(&value, sizeof value)) return false;
    progress.push_back(value);
  }
  return stream.IsOpen();
}

void gLevelInfo::SaveBinary(JCBinaryStream& stream) const {
  stream.WriteByte(is_open ? 1 : 0);
  // Fields are written in the order LoadBinary reads them: flag byte, count, then each value.
  stream.WriteInt32(static_cast<int32_t>(progress.size()));
  for (const uint32_t value : progress) stream.WriteInt32(static_cast<int32_t>(value));
}

// Scores by the rules of the running edition, taken from gcGlobals.
int gPackProgress::GetScore(int lastLevel) const { return GetScore(lastLevel, gcGlobals::Instance().GetRules()); }

int gPackProgress::GetScore(int lastLevel, const gcEditionRules& rules) const {
  if (levels.empty()) return 0;
  const size_t count = levels.size();
  // An out-of-range lastLevel is clamped to the last level: with 5 levels, both -1 and 7 give last
  // = 4.
  const size_t last = (lastLevel < 0 || static_cast<size_t>(lastLevel) >= count) ? count - 1 : static_cast<size_t>(lastLevel);
  int64_t total = 0;
  // Without frame totals, the score is the plain sum of every value up to last.
  if (!rules.TotalsPackInFrames()) {
    for (size_t i = 0; i <= last; ++i) total += Sum(levels[i]);
    return ToInt(total);
  }
  for (size_t i = 0; i <= last; ++i) {
    const gLevelInfo& level = levels[i];
    const int64_t frame = Sum(level);
    // Closed levels and frames that sum to 0 add nothing and earn no bonus.
    if (!level.is_open || frame == 0) continue;
    total += frame;
    // Only a frame of exactly 10 that has a following level earns a bonus, so a 10 on the final
    // level gets none. A 10 made of three or more values also gets none.
    if (frame != 10 || i + 1 >= count) continue;
    const gLevelInfo& next = levels[i + 1];
    // Two values summing to 10 make a spare: [4,6] followed by [3,5] scores 10 + 3 for this frame.
    if (level.progress.size() == 2) {
      total += next.GetProgress(0);
    } else if (level.progress.size() == 1) {
      // When the next frame has two or more throws, its first two are added: [10] then [3,4]
      // scores 10 + 7.
      if (next.progress.size() >= 2) {
        total += int64_t{next.GetProgress(0)} + next.GetProgress(1);
      } else {
        // When the next frame is itself a single throw or is empty, its sum is added plus the
        // first value of the frame after it. For example, [10], [10], [7,2] scores 10 + 10 + 7 for
        // the first frame.
        total += Sum(next);
        if (i + 2 < count) total += levels[i + 2].GetProgress(0);
      }
    }
  }
  return ToInt(total);
}

gLevelInfo* gPackProgress::GetLevelInfo(int index) {
  if (index < 0 || static_cast<size_t>(index) >= levels.size()) return nullptr;
  return &levels[static_cast<size_t>(index)];
}

const gLevelInfo* gPackProgress::GetLevelInfo(int index) const {
  // The const overload reuses the bounds check by calling the non-const version, which only reads.
  return const_cast<gPackProgress*>(this)->GetLevelInfo(index);
}

// Appends an open level with no progress values to the end of the list.
void gPackProgress::OpenNextLevel() {
  gLevelInfo level;
  level.is_open = true;
  levels.push_back(level);
}

bool gPackProgress::HasOpenLevel() const {
  for (const gLevelInfo& level : levels) {
    if (level.is_open) return true;
  }
  return false;
}

void gPackProgress::Reset() {
  levels.clear();
  OpenNextLevel();
}

bool gPackProgress::LoadXml(const pugi::xml_node& node) {
  if (!node) return false;
  name = node.attribute("name").as_string();
  // A missing last_level reads as 0.
  last_level = node.attribute("last_level").as_int(0);
  levels.clear();
  // Every element child becomes a level in document order, whatever its tag.
  for (const pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    gLevelInfo level;
    if (!level.LoadXml(child)) return false;
    levels.push_back(level);
  }
  return true;
}

bool gPackProgress::SaveXml(pugi::xml_node node) const {
  node.append_attribute("name").set_value(name.c_str());
  node.append_attribute("last_level").set_value(last_level);
  for (const gLevelInfo& level : levels) level.SaveXml(node.append_child("level"));
  return true;
}

bool gPackProgress::LoadBinary(JCBinaryStream& stream) {
  // The binary layout is the name string, the last level, a raw 32-bit level count, then each
  // level's own record; a failing level ends the load with false.
  name = stream.ReadString();
  last_level = stream.ReadInt32();
  uint32_t count = 0;
  if (!stream.ReadBytes(&count, sizeof count)) return false;
  levels.clear();
  for (uint32_t i = 0; i < count && stream.IsOpen(); ++i) {
    gLevelInfo level;
    if (!level.LoadBinary(stream)) return false;
    levels.push_back(level);
  }
  return stream.IsOpen();
}

void gPackProgress::SaveBinary(JCBinaryStream& stream) const {
  stream.WriteString(name);
  stream.WriteInt32(last_level);
  stream.WriteInt32(static_cast<int32_t>(levels.size()));
  for (const gLevelInfo& level : levels) level.SaveBinary(stream);
}

}  // namespace QOR
