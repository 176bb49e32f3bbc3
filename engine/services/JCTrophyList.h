#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/G_TROPHY.h"

namespace QOR {

class JCEventBus;

// Every trophy of the edition's trophy file, in document order. Loaded on the
// loader thread; tested on the main thread.
class JCTrophyList {
 public:
  // The event sent (at once, with the trophy) when a trophy becomes earned.
  static constexpr int32_t kEventTrophyEarned = -1;

  JCTrophyList() = default;
  JCTrophyList(const JCTrophyList&) = delete;
  JCTrophyList& operator=(const JCTrophyList&) = delete;

  // False for an empty root; else one trophy per child element, appended; true.
  bool Load(const pugi::xml_node& root);
  // The first trophy of that name, or null.
  G_TROPHY* Find(const std::string& name) const;
  // Tests the named trophy (false when there is none). When this earned it and
  // an event bus is set, the bus delivers kEventTrophyEarned with the trophy.
  bool Update(const std::string& name, const JS_TROPHY_STAT& stat);
  // Every trophy not earned again.
  void ResetEarned();

  // Not owned; null (the default) announces nothing.
  void SetEventBus(JCEventBus* bus) { bus_ = bus; }

  const std::vector<std::unique_ptr<G_TROPHY>>& GetTrophies() const { return trophies_; }

 private:
  std::vector<std::unique_ptr<G_TROPHY>> trophies_;
  JCEventBus* bus_ = nullptr;
};

}  // namespace QOR
