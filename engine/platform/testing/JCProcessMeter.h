#pragma once

#include <string>
#include <vector>

namespace QOR {

// Processor time and memory as the operating system accounts them, for
// benchmarks that compare whole frames and whole processes.
double ThreadCpuSeconds();   // the calling thread's
double ProcessCpuSeconds();  // every thread of this process
double PeakMemoryMB();       // this process's peak resident memory

// A program started with the environment of this one, measured from outside
// while it runs and stopped with SIGTERM (then SIGKILL) when done.
class JCChildProcess {
 public:
  JCChildProcess() = default;
  ~JCChildProcess();
  JCChildProcess(const JCChildProcess&) = delete;
  JCChildProcess& operator=(const JCChildProcess&) = delete;

  // argv[0] is the program's path; false with the reason in error.
  bool Start(const std::vector<std::string>& argv, std::string& error);
  bool Running() const;
  // Its process id; -1 when not started.
  long Pid() const { return pid_; }
  // Processor time of all its threads so far; negative when it cannot be read.
  double CpuSeconds() const;
  // Its peak resident memory so far; negative when it cannot be read.
  double PeakMemoryMB() const;
  void Stop();

 private:
  int pid_ = -1;
};

// A bare window presenting its clear colour at rate frames a second (swap
// interval 1, the rest of each period slept away) for seconds: what an idle
// screen costs with nothing of the engine in it. Answers 0, or 1 on failure.
int RunBareWindow(int width, int height, int rate, double seconds);

}  // namespace QOR
