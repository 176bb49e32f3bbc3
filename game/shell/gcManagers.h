#pragma once

// The game-wide managers that belong to higher layers or to parts not built
// yet. The globals hold them through these interfaces; game/app installs the
// factories that make the real ones at start-up.
#include <functional>
#include <memory>

namespace QOR {

class gcITutorial {
 public:
  virtual ~gcITutorial() = default;
};

class gcIGame {
 public:
  virtual ~gcIGame() = default;
};

template <class T>
using gcFactory = std::function<std::unique_ptr<T>()>;

}  // namespace QOR
