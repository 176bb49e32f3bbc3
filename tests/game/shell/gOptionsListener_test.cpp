/*
 * Checks that events sent on a JCEventBus reach each override of a gOptionsListener subclass,
 * while a plain base listener on the same bus takes them too.
 */
#include "game/shell/gOptionsListener.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/JCEventBus.h"

namespace {

class Recording : public QOR::gOptionsListener {
 public:
  void OnSoundsChanged() override { heard += "S"; }
  void OnMusicChanged() override { heard += "M"; }
  void OnFullscreenChanged() override { heard += "F"; }
  void OnCursorChanged() override { heard += "C"; }
  void OnCardFacesChanged() override { heard += "A"; }
  void OnCardBackChanged() override { heard += "B"; }
  std::string heard;
};

TEST(gOptionsListener, EventsZeroToFiveReachTheOverrides) {
  QOR::JCEventBus bus;
  Recording listener;
  QOR::gOptionsListener base;  // the base versions do nothing
  bus.AddListener(&listener);
  bus.AddListener(&base);
  for (int id = 0; id <= 6; ++id) bus.Send(id, false);
  // The expected string means ids 4 and 5 reach the card-back and card-faces handlers in that
  // order, and id 6 reaches none.
  EXPECT_EQ(listener.heard, "SMFCBA");
  EXPECT_EQ(listener.handlers.size(), 6u);
}

}  // namespace
