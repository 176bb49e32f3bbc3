// The program entry. Until the game shell takes over the start, the start
// function opens the game's window and runs the loop until it is closed.

#include <cstdint>

#include "engine/core/JCAppWindow.h"
#include "engine/core/JCApplication.h"
#include "engine/core/JCCallback.h"
#include "engine/core/JCEngineGlobals.h"
#include "engine/core/JCStatus.h"
#include "engine/media/JCMediaRegistration.h"

namespace {

constexpr const char* kWindowTitle = "Tarnisk Solitaire";
constexpr int32_t kRatePerSecond = 60;

int32_t OnClose(uint32_t) {
  QOR::Application->settings.running = 0;
  return 0;
}

int32_t OnRunEnd(uint32_t) { return QOR::Application->Shutdown(); }

int32_t OnInit(uint32_t) {
  QOR::Application->settings.drawRate = kRatePerSecond;
  QOR::Application->settings.logicRate = kRatePerSecond;
  return QOR::kStatusOk;
}

int32_t StartGame(uint32_t) {
  QOR::JCApplication& application = QOR::JCApplication::Instance();
  QOR::Application = &application;

  delete QOR::CloseCallback;
  QOR::CloseCallback = QOR::JCCallback::Create(OnClose, "close", 0);
  delete QOR::InitCallback;
  QOR::InitCallback = QOR::JCCallback::Create(OnInit, "init", 0);
  delete QOR::RunEndCallback;
  QOR::RunEndCallback = QOR::JCCallback::Create(OnRunEnd, "exit", 0);

  QOR::RegisterMediaFactories();
  const int32_t initResult = application.Init(kWindowTitle);
  if (initResult != QOR::kStatusOk || !QOR::Window->GetHandle()) {
    // A failed Init has already told the player why; say nothing twice.
    if (initResult == QOR::kStatusOk) QOR::Window->ShowMessage("Error", "Failed to open the game window.");
    application.Shutdown();
    return QOR::kExitRefused;
  }
  application.Run();
  return QOR::kExitNormal;
}

const QOR::JCApplicationRegistrar registrar(StartGame);

}  // namespace

int main(int argc, char** argv) { return QOR::ToProcessStatus(QOR::RunMain(argc, argv)); }
