// The command line: the input split at zero bytes into arguments, handed to the
// engine's part of main, which builds QOR::CommandLine before the start callback.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCPropertyMap.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Start callback run by RunMain: it aborts unless QOR::CommandLine already exists, reads every
// entry both as text and as a bool, looks each key up again, then asks for "level" whether or not
// it was given.
int32_t ReadCommandLine(uint32_t) {
  if (!QOR::CommandLine) std::abort();
  for (const auto& [key, value] : QOR::CommandLine->Entries()) {
    value.GetText();
    value.GetBool();
    QOR::CommandLine->Get(key);
  }
  QOR::CommandLine->Get("level").GetText();
  return QOR::kExitNormal;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorfuzz::QuietEnvironment();
  QOR::StartCallback = QOR::JCCallback::Create(ReadCommandLine, nullptr, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Argument zero is a fixed program path, so input only fills arguments one onward; bytes
  // "a\0\0b" give path, "a", "", "b".
  std::vector<std::string> arguments(1, "/usr/games/solitaire");
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  // Bytes after the last zero form a final argument; input ending in a zero adds none.
  if (!current.empty()) arguments.push_back(current);
  std::vector<const char*> argv;
  // These pointers point into arguments, which must stay unchanged until RunMain returns.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  if (QOR::RunMain(static_cast<int>(arguments.size()), argv.data()) != QOR::kExitNormal) std::abort();
  QOR::JCApplication::Instance().Shutdown();
  // Shutdown must clear the command line; one left over aborts.
  if (QOR::CommandLine) std::abort();
  return 0;
}
