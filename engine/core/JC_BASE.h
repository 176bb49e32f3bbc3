#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QOR {

// Message ids every message object shares; a class answers those it knows and
// 0 to the rest.
enum JC_MESSAGE : int32_t {
  kMsgUpdate = 1,             // one logic tick; -113: finished, the owner deletes it
  kMsgDraw = 2,
  kMsgSetPosition = 12,       // a = x, b = y; answers 1
  kMsgGetWidth = 23,          // answers the width, whole
  kMsgGetHeight = 24,         // answers the height, whole
  kMsgSetAnchor = 25,         // d = hot-spot number
  kMsgSetParentTransform = 32,  // d = the parent transform
  kMsgSetFinishCallback = 38,   // d = a JCCallback, copied; run when the object finishes
  kMsgFinishNow = 45,
  kMsgPointerDown = 47,       // d = button code (1, 2 or 4); -109: taken
  kMsgPointerUp = 48,         // as 47
  kMsgPointerMove = 49,       // as 47
  kMsgLoadResources = 50,     // 0 or 1
  kMsgReleaseResources = 51,  // 0 or 1
  kMsgRefresh = 56,           // answers 1
};

// The base of engine objects driven by messages (bots, timers, pages, page
// items, the slide effect): a name, a last name and an id by which owners find
// them, and one operation through which the owner ticks, draws, feeds input to
// and finishes them.
class JC_BASE {
 public:
  JC_BASE() = default;
  virtual ~JC_BASE() = default;

  // (message id, a, b, c, d) -> answer; see JC_MESSAGE.
  virtual int32_t OnMessage(int32_t message, float a, float b, float c, void* d) = 0;

  std::string name = "nonamed";
  std::string lastName = "nolastname";
  std::vector<void*> list;        // kept empty by every class of this program
  int32_t id = 0x64696F6E;        // its little-endian bytes read "noid"
  uint32_t word = 0;              // for derived classes
  float priority = 0.0f;          // order in a bot list, higher first
  void* ownerList = nullptr;      // the bot list that holds the object
  uint8_t updateFlag = 1;         // takes the update message in its list
  uint8_t drawFlag = 1;           // takes the draw message in its list
};

}  // namespace QOR
