#pragma once

// Where the game's controls stand in its 1024 by 768 frame, read from the
// shipped data as the game lays them out (game/testing/gcGameControls.h), for
// the tests that drive the real binary with X input: what the data does not
// say is a failure of the running test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "game/testing/gcGameControls.h"

namespace QOR::test {

using ControlPlace = gcControlPlace;

class GameControls : public gcGameControls {
 public:
  // The controls of a data tree's Resources folder (by default the shipped one).
  explicit GameControls(std::filesystem::path resources = std::filesystem::path(QOR_TEST_SOURCE_DIR) / "Resources")
      : gcGameControls(std::move(resources), [](const std::string& message) { ADD_FAILURE() << message; }) {}
};

}  // namespace QOR::test
