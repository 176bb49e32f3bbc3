/*
 * Holds the single game-service state; signing in only sets a flag.
 */
#include "engine/services/JCGameCenter.h"

namespace QOR {

JCGameCenter& JCGameCenter::Instance() {
  static JCGameCenter center;
  return center;
}

bool JCGameCenter::SignIn() {
  signedIn_ = 1;
  return true;
}

}  // namespace QOR
