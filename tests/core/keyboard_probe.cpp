// Opens the engine's window and runs its input as the game's loop does, and
// writes every key-down callback, with the typed text it sees, to descriptor 3:
// one line per press, the virtual key and then the typed characters in hex.
// Ends with status 0 at the press of Escape, 1 when none came in time, 2 when
// no window could be made. The real-keyboard test starts it as a player starts
// the game: on an X server whose keyboard layout was set beforehand.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCInput.h"
#include "engine/core/JCSystem.h"

using namespace QOR;

namespace {

constexpr uint32_t kEscape = 27;
bool escaped = false;

int32_t OnKeyDown(uint32_t key) {
  std::string line = std::to_string(key);
  for (const wchar_t* c = InputInstance ? InputInstance->GetTypedText() : L""; *c; ++c) {
    char hex[16];
    std::snprintf(hex, sizeof(hex), " %x", static_cast<unsigned>(*c));
    line += hex;
  }
  line += '\n';
  if (write(3, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 0;
  if (key == kEscape) escaped = true;
  return 0;
}

}  // namespace

int main() {
  KeyDownCallback = JCCallback::Create(OnKeyDown, nullptr, 0);
  int status = 2;
  {
    JCAppWindow window;
    if (window.Create("Typing")) {
      JCInput input;
      // The limit only guards against a test that never sends Escape.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!escaped && std::chrono::steady_clock::now() < end) {
        input.Update();
        input.PumpMessages(&window);
        SleepMs(5);
      }
      status = escaped ? 0 : 1;
    }
  }
  delete KeyDownCallback;
  KeyDownCallback = nullptr;
  close(3);
  return status;
}
