#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QOR {

// Another program run by a test or a benchmark (the game's binary, an X
// server, xdotool, a measured window) as a player's shell would run it: with
// SIGINT and SIGTERM at their defaults and no signal blocked, whatever this
// process inherited, and with the environment given. Ending it, waiting for
// it and measuring it from outside are its own; what it writes on its
// standard output can be read through a pipe.
class JCChildProcess {
 public:
  struct Options {
    std::string workingDirectory;  // empty: this process's
    std::string errorFile;         // its standard error, made or emptied; empty: this process's
    int passFd = -1;               // handed to it as its descriptor 3; -1: none
    bool readOutput = false;       // its standard output goes to a pipe that ReadOutput() reads
  };

  JCChildProcess() = default;
  // A program still running when its owner goes is killed and reaped.
  ~JCChildProcess();
  JCChildProcess(const JCChildProcess&) = delete;
  JCChildProcess& operator=(const JCChildProcess&) = delete;
  JCChildProcess(JCChildProcess&& other) noexcept;
  JCChildProcess& operator=(JCChildProcess&& other) noexcept;

  // This process's environment with the given variables replaced (an empty
  // value removes one).
  static std::vector<std::string> Environment(const std::map<std::string, std::string>& changes = {});
  // Where a program is found, as the PATH of `environment` (else this
  // process's) finds it; empty when it is not there.
  static std::string FindProgram(const std::string& name, const std::vector<std::string>& environment = {});

  // Starts the program (found on the PATH unless its name holds a slash);
  // false with the reason in error: "program not found: NAME" when it is not
  // there. A process object may start its program again once it ended.
  bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const Options& options, std::string& error);
  // As above, with this process's environment and no options.
  bool Start(const std::vector<std::string>& arguments, std::string& error);

  long Pid() const { return pid_; }
  // Started and not yet ended (an ended program that was not reaped yet
  // counts as ended).
  bool Running() const;
  void Signal(int signal) const;
  // Waits for the end of the program, at most limit (only a guard against a
  // hang); its wait status, or nothing while it still runs.
  std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
  // Ends a program that still runs (SIGKILL) and reaps it.
  void Kill();
  // Asks it to end (SIGTERM), gives it the grace time, then kills it.
  void Stop(std::chrono::milliseconds grace = std::chrono::seconds(1));

  // What it wrote on its standard output (Options::readOutput) until it
  // closed it or the limit passed.
  std::string ReadOutput(std::chrono::milliseconds limit = std::chrono::seconds(60));

  // Processor time of all its threads so far; negative when it cannot be read.
  double CpuSeconds() const;
  // Its peak resident memory so far; negative when it cannot be read.
  double PeakMemoryMB() const;
  // Its resident memory now; negative when it cannot be read.
  double ResidentMemoryMB() const;

  // Runs a program to its end with the environment; its exit code, or -1
  // when it did not start (the reason in error), died of a signal or
  // outlived the limit. Its standard output goes to output when given.
  static int Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 std::chrono::milliseconds limit, std::string* output, std::string& error);

 private:
  void CloseOutput();

  long pid_ = -1;
  std::optional<int> status_;
  int outputFd_ = -1;
};

// An X server of its own (Xvfb on the first free display, which it names
// itself; QOR_X_DISPLAYS=FIRST-LAST keeps it to those numbers), for a test or
// a benchmark that must not share the caller's display; one that may be taken
// away under a program.
class JCPrivateXServer {
 public:
  JCPrivateXServer() = default;
  // A server still running is taken away as by Stop(), leaving no lock behind.
  ~JCPrivateXServer() { Stop(); }
  JCPrivateXServer(const JCPrivateXServer&) = delete;
  JCPrivateXServer& operator=(const JCPrivateXServer&) = delete;

  // Starts the server with one screen of the given size and depth and the
  // further Xvfb arguments, and waits until it takes connections; false with
  // the reason in error.
  bool Start(const std::vector<std::string>& extraArguments, std::string& error,
             const std::string& screen = "1280x1024x24");
  // ":N" once started.
  const std::string& Display() const { return display_; }
  // Takes the server away as its administrator would; true once it ended.
  bool Stop();

 private:
  // Starts Xvfb on the display (":N"; empty: the first free one).
  bool StartOn(const std::string& display, const std::vector<std::string>& extraArguments, std::string& error,
               const std::string& screen);

  JCChildProcess server_;
  std::string display_;
};

}  // namespace QOR
