#pragma once

// The game's globals set up on the shipped configuration of one edition (its
// event bus, its "chain" key), a recorder of the card set's events, and
// cards built from records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JCEventBus.h"
#include "engine/core/gListener.h"
#include "game/gameplay/gcCard.h"
#include "game/gameplay/gcCardEvents.h"
#include "game/gameplay/gcDeck.h"
#include "game/shell/gcGameEvents.h"
#include "game/shell/gcGlobals.h"
#include "tests/game/shell/GlobalsFolder.h"

namespace qor_test {

// gcGlobals::Instance() initialised for an edition of the shipped
// editions.plist ("pair", "chain", "bowling"); shut down afterwards.
class EditionGlobals {
 public:
  explicit EditionGlobals(const std::string& edition) : folder_(edition) {
    QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
    globals.SetScreenModeSetter([](int32_t, int32_t, bool, bool) {});
    globals.SetDesktopSize([](int32_t& width, int32_t& height) {
      width = 1024;
      height = 768;
    });
    ok = globals.Init("game.plist");
    EXPECT_TRUE(ok) << edition;
  }
  ~EditionGlobals() {
    QOR::gcGlobals& globals = QOR::gcGlobals::Instance();
    globals.SetPlayer(nullptr);
    globals.SetCardAnimating(false);
    globals.Shutdown();
  }
  QOR::JCEventBus& Bus() const { return *QOR::gcGlobals::Instance().GetEventBus(); }

  bool ok = false;

 private:
  GlobalsFolder folder_;
};

// Records the card set's events as text: "27:4" (card id 4), "28:1,2",
// "14" (no payload).
class CardEventLog : public QOR::gListener {
 public:
  explicit CardEventLog(QOR::JCEventBus& bus) {
    using namespace QOR;
    BindCard<kEventCardSelected>();
    BindCard<kEventChainCardRestored>();
    BindCard<kEventCardCompared>();
    BindCard<kEventChainMatch>();
    BindCard<kEventChainCardRemoved>();
    BindPair<kEventPairFound>();
    BindPair<kEventPairRemoved>();
    BindPair<kEventPairRestored>();
    SetHandler(kEventChainCardMarkedRemoved, Closure<void()>::Bind<&CardEventLog::Plain<14>>(this));
    bus.AddListener(this);
    bus.ApplyPending();
  }

  std::string Text() const {
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : " ") + entry;
    return text;
  }
  void Clear() { entries.clear(); }

  std::vector<std::string> entries;

 private:
  template <int32_t Id>
  void BindCard() {
    SetHandler(Id, QOR::gcCardHandler::Bind<&CardEventLog::Card<Id>>(this));
  }
  template <int32_t Id>
  void BindPair() {
    SetHandler(Id, QOR::gcPairHandler::Bind<&CardEventLog::Pair<Id>>(this));
  }
  template <int32_t Id>
  void Card(QOR::gcCard* card) {
    entries.push_back(std::to_string(Id) + ":" + std::to_string(card->GetId()));
  }
  template <int32_t Id>
  void Pair(QOR::gcCard* a, QOR::gcCard* b) {
    entries.push_back(std::to_string(Id) + ":" + std::to_string(a->GetId()) + "," + std::to_string(b->GetId()));
  }
  template <int32_t Id>
  void Plain() {
    entries.push_back(std::to_string(Id));
  }
};

// A card record with an id, a cover list and an optional fixed value.
inline QOR::gcCardRecord Record(int32_t id, std::vector<int32_t> under = {}, std::vector<int32_t> over = {},
                                int32_t assignedValue = -1, int32_t zLayer = 0) {
  QOR::gcCardRecord record;
  record.id = id;
  record.under = std::move(under);
  record.over = std::move(over);
  record.free = record.over.empty();
  record.value = assignedValue;
  record.zLayer = zLayer;
  return record;
}

}  // namespace qor_test
