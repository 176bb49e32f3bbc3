// The program entry: the command line goes to the engine, which runs the
// game's start function; its result becomes the process status (0 after a
// normal run).
#include "engine/core/JCApplication.h"
#include "game/app/GameMain.h"

namespace {

int32_t StartGame(uint32_t unused) { return QOR::GameMain(unused); }

const QOR::JCApplicationRegistrar registrar(StartGame);

}  // namespace

int main(int argc, char** argv) { return QOR::ToProcessStatus(QOR::RunMain(argc, argv)); }
