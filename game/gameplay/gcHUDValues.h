#pragma once

#include <cstdint>
#include <string>

namespace QOR {

class gPlist;

// A value of a game dictionary as the HUD reads it: any integer form, a bool,
// or a real truncated towards 0 (held to the int range); 0 when absent.
int32_t HudInt(const gPlist& values, const std::string& key);
// A real, or any integer form; 0 when absent.
float HudFloat(const gPlist& values, const std::string& key);

}  // namespace QOR
