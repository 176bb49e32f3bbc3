/*
 * Defines the engine's global object pointers; each starts null until startup code assigns it.
 */
#include "engine/core/JCEngineGlobals.h"

namespace QOR {

JCApplication* Application = nullptr;
JCInput* Input = nullptr;
JCAppWindow* Window = nullptr;
JCClock* Clock = nullptr;
JCResourceRepository* Repository = nullptr;
JCPropertyMap* CommandLine = nullptr;

}  // namespace QOR
