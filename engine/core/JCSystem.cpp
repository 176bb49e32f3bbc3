/*
 * Answers the engine's small platform questions: the screen size comes from ScreenWidth and
 * ScreenHeight, the time from the system clock, and opening files and sleeping go to the platform
 * backend, while language, platform code and host driving are fixed answers.
 */
#include "engine/core/JCSystem.h"

#include <chrono>

#include "engine/core/JCAppWindow.h"
#include "engine/platform/JIPlatform.h"

namespace QOR {

void GetScreenSize(int32_t& width, int32_t& height) {
  width = ScreenWidth;
  height = ScreenHeight;
}

JS_POINT GetScreenSizePoint() { return JS_POINT(ScreenWidth, ScreenHeight); }

int64_t GetUnixTime() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string GetDeviceLanguage() { return "no locale"; }

bool OpenUrl(const std::string& fileOrAddress) { return PlatformBackend().OpenWithDesktop(fileOrAddress); }

int32_t GetPlatform() { return 0; }

bool IsHostDriven() { return false; }

void SleepMs(uint32_t ms) { PlatformBackend().SleepMs(ms); }

}  // namespace QOR
