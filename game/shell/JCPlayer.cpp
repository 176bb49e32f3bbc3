/*
 * Holds one player's profile: name, sound and music gains, tutorial and cursor flags, and named
 * item counts. LoadXml/SaveXml use attributes of one element plus a "playeritems" child.
 * LoadBinary/SaveBinary use a stream in one fixed order that both must share. Every volume,
 * whether set or read, passes through ClampVolume.
 */
#include "game/shell/JCPlayer.h"

#include <cmath>
#include <cstring>

#include "engine/core/JCBinaryStream.h"

namespace QOR {

// The negated comparison sends NaN and negatives to 0. For example, -0.2 gives 0, 1.5 gives 1 and
// 0.7 stays 0.7.
float ClampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;
  return volume > 1.0f ? 1.0f : volume;
}

void JCPlayer::SetSoundVolume(float volume) { sound_volume_ = ClampVolume(volume); }
void JCPlayer::SetMusicVolume(float volume) { music_volume_ = ClampVolume(volume); }

std::string JCPlayer::GetNameUtf8() const { return pugi::as_utf8(name_); }

// Swapping leaves the stored list empty, so each change is handed over only once.
std::vector<std::string> JCPlayer::TakeLoadChanges() {
  std::vector<std::string> changes;
  changes.swap(loadChanges_);
  return changes;
}

bool JCPlayer::LoadXml(const pugi::xml_node& node) {
  // The change list and note are cleared first, so they describe only this load, even for an empty
  // node.
  loadChanges_.clear();
  loadNote_.clear();
  if (!node) return false;
  name_ = pugi::as_wide(node.attribute("name").as_string());
  sound_volume_ = ClampVolume(node.attribute("sound_volume").as_float(0.0f));
  music_volume_ = ClampVolume(node.attribute("music_volume").as_float(0.0f));
  passed_tutorial_ = node.attribute("passed_tutorial").as_bool(false);
  game_cursor_ = node.attribute("game_cursor").as_bool(false);
  items_.clear();
  for (const pugi::xml_node item : node.child("playeritems").children("item")) {
    // A repeated item name keeps the later count, and a missing count reads as 0.
    items_[item.attribute("name").as_string()] = item.attribute("count").as_int(0);
  }
  return true;
}

bool JCPlayer::SaveXml(pugi::xml_node node) const {
  if (!node) return false;
  node.append_attribute("name").set_value(GetNameUtf8().c_str());
  node.append_attribute("sound_volume").set_value(sound_volume_);
  node.append_attribute("music_volume").set_value(music_volume_);
  node.append_attribute("passed_tutorial").set_value(passed_tutorial_);
  node.append_attribute("game_cursor").set_value(game_cursor_);
  pugi::xml_node items = node.append_child("playeritems");
  for (const auto& [name, count] : items_) {
    pugi::xml_node item = items.append_child("item");
    item.append_attribute("name").set_value(name.c_str());
    item.append_attribute("count").set_value(count);
  }
  return true;
}

namespace {

float ReadFloat(JCBinaryStream& stream) {
  const int32_t bits = stream.ReadInt32();
  float value = 0.0f;
  // Copying the raw bits through an int32 makes a saved float read back exactly.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void WriteFloat(JCBinaryStream& stream, float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  stream.WriteInt32(bits);
}

}  // namespace

bool JCPlayer::LoadBinary(JCBinaryStream& stream) {
  // The fields are read in the order SaveBinary writes them.
  name_ = pugi::as_wide(stream.ReadString());
  sound_volume_ = ClampVolume(ReadFloat(stream));
  music_volume_ = ClampVolume(ReadFloat(stream));
  passed_tutorial_ = stream.ReadByte() != 0;
  game_cursor_ = stream.ReadByte() != 0;
  items_.clear();
  // Every count is read so that the end of the stream is noticed: a damaged
  // count then ends the load instead of looping over nothing.
  uint32_t count = 0;
  if (!stream.ReadBytes(&count, sizeof count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::string name = stream.ReadString();
    int32_t value = 0;
    if (!stream.ReadBytes(&value, sizeof value)) return false;
    items_[name] = value;
  }
  // The result reports whether the stream was still open after the last item.
  return stream.IsOpen();
}

bool JCPlayer::SaveBinary(JCBinaryStream& stream) const {
  stream.WriteString(GetNameUtf8());
  WriteFloat(stream, sound_volume_);
  WriteFloat(stream, music_volume_);
  stream.WriteByte(passed_tutorial_ ? 1 : 0);
  stream.WriteByte(game_cursor_ ? 1 : 0);
  stream.WriteInt32(static_cast<int32_t>(items_.size()));
  for (const auto& [name, count] : items_) {
    stream.WriteString(name);
    stream.WriteInt32(count);
  }
  return stream.IsOpen();
}

}  // namespace QOR
