#pragma once

#include <cstdint>
#include <string>

#include "engine/core/JS_POINT.h"

// Small platform questions the rest of the engine asks.
namespace QOR {

// The screen size read when the window was constructed.
void GetScreenSize(int32_t& width, int32_t& height);
JS_POINT GetScreenSizePoint();

// Seconds since 1970.
int64_t GetUnixTime();

// The device language; on this platform always "no locale".
std::string GetDeviceLanguage();

// Opens a file or an address with the desktop's opener; true when it started.
bool OpenUrl(const std::string& fileOrAddress);

// The platform code: 0 on this platform (1: no own loop, 3: no sound thread).
int32_t GetPlatform();

// False on this platform: the application runs its own loop.
bool IsHostDriven();

// Suspends the calling thread.
void SleepMs(uint32_t ms);

}  // namespace QOR
