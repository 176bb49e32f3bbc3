#pragma once

namespace QOR {

class JCPlayer;

// Who plays now, for a part that acts for the current player (the tutorial):
// it asks here each time instead of keeping a copy that a switch or a deleted
// profile would leave stale. The player manager answers.
class JICurrentPlayer {
 public:
  // Null when nobody plays.
  virtual JCPlayer* GetCurrentPlayer() const = 0;

 protected:
  ~JICurrentPlayer() = default;
};

}  // namespace QOR
