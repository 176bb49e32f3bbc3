#pragma once

// The engine's single objects. The pointers that JCApplication::Init fills are
// null before it and null again after JCApplication::Shutdown; none of them owns.
// The callback slots and FrameTime are in engine/core/JCCallback.h, LastError
// and the error reports in engine/core/JCErrorReport.h; the renderer and the
// sound system are published by the media layer.
namespace QOR {

class JCApplication;
class JCInput;
class JCAppWindow;
class JCClock;
class JCResourceRepository;
class JCPropertyMap;

extern JCApplication* Application;      // set by the game's start function
extern JCInput* Input;                  // Init
extern JCAppWindow* Window;             // Init
extern JCClock* Clock;                  // Init; the game clock, writes QOR::FrameTime
extern JCResourceRepository* Repository;  // Init
extern JCPropertyMap* CommandLine;      // main

}  // namespace QOR
