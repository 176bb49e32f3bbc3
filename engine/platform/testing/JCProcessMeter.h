#pragma once

#include "engine/platform/testing/JCChildProcess.h"

namespace QOR {

// Processor time and memory as the operating system accounts them, for
// benchmarks that compare whole frames and whole processes.
double ThreadCpuSeconds();   // the calling thread's
double ProcessCpuSeconds();  // every thread of this process
double PeakMemoryMB();       // this process's peak resident memory

// A bare window presenting its clear colour at rate frames a second (swap
// interval 1, the rest of each period slept away) for seconds: what an idle
// screen costs with nothing of the engine in it. Answers 0, or 1 on failure.
int RunBareWindow(int width, int height, int rate, double seconds);

}  // namespace QOR
