#pragma once

// Runs other programs from a test (the game, an X server, xdotool) as a
// player's shell would: with SIGINT and SIGTERM at their defaults, whatever the
// test runner inherited, and with the environment given. A program that is not
// on the PATH fails the test that starts it with "program not found: NAME":
// every program a test starts is one scripts/install-deps.sh installs.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace QOR::test {

class ChildProcess {
 public:
  // The current environment with the given variables replaced (an empty value removes one).
  static std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      if (changes.count(name) == 0) result.push_back(text);
    }
    for (const auto& [name, value] : changes) {
      if (!value.empty()) result.push_back(name + "=" + value);
    }
    return result;
  }

  // Where a program is found, as the child's PATH (else this process's) finds
  // it; empty when it is not there.
  static std::string FindProgram(const std::string& name, const std::vector<std::string>& environment = {}) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    std::string path;
    bool given = false;
    for (const std::string& variable : environment) {
      if (variable.rfind("PATH=", 0) == 0) {
        path = variable.substr(5);
        given = true;
      }
    }
    if (!given) {
      const char* own = std::getenv("PATH");
      path = own ? own : "/usr/local/bin:/usr/bin:/bin";
    }
    size_t from = 0;
    for (;;) {
      const size_t end = path.find(':', from);
      std::string folder = path.substr(from, end == std::string::npos ? std::string::npos : end - from);
      if (folder.empty()) folder = ".";
      const std::string candidate = folder + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      if (end == std::string::npos) return {};
      from = end + 1;
    }
  }

  // The program's standard error goes to this file (made or emptied) instead
  // of the test's; for the next Start.
  void SetErrorFile(const std::string& path) { errorFile_ = path; }

  // Starts the program; false when it could not be started. The descriptor
  // passFd, when not -1, is handed to the child as descriptor 3.
  bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& workingDirectory = "", int passFd = -1) {
    status_.reset();  // a ChildProcess may start its program again once it ended
    if (arguments.empty()) return false;
    if (FindProgram(arguments[0], environment).empty()) {
      ADD_FAILURE() << "program not found: " << arguments[0];
      return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    if (!errorFile_.empty())
      posix_spawn_file_actions_addopen(&actions, 2, errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const int result = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
      pid_ = -1;
      ADD_FAILURE() << arguments[0] << " could not be started: " << std::strerror(result);
    }
    return pid_ > 0;
  }

  pid_t Pid() const { return pid_; }
  bool Running() const { return pid_ > 0 && !status_; }

  void Signal(int signal) const {
    if (Running()) kill(pid_, signal);
  }

  // Waits for the end of the program, at most limit; its wait status, or
  // nothing when it still runs. Only a guard against a hang: a sound program
  // ends long before.
  std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    if (pid_ <= 0 || status_) return status_;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        status_ = status;
        return status_;
      }
      if (done < 0 || std::chrono::steady_clock::now() >= end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Ends a program that is still running and reaps it.
  void Kill() {
    if (!Running()) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = status;
  }

  ~ChildProcess() { Kill(); }

  // Runs a program to its end; its exit code, or -1 when it did not start,
  // died of a signal or outlived the limit.
  static int Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    ChildProcess child;
    if (!child.Start(arguments, environment)) return -1;
    const std::optional<int> status = child.Wait(limit);
    if (!status || !WIFEXITED(*status)) return -1;
    return WEXITSTATUS(*status);
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string errorFile_;
};

// An X server of its own (Xvfb on the first free display), which a test may
// take away under a program.
class PrivateXServer {
 public:
  // Starts the server, with further arguments of Xvfb, and waits until it
  // takes connections; false when it cannot.
  bool Start(const std::vector<std::string>& extraArguments = {}) {
    int pipeFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0) return false;
    // -noreset: by default the server starts over whenever its last client
    // leaves, and a game connecting in that moment loses its connection and
    // finds no display; a test's probes come and go all the time.
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp", "-noreset"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const bool started = server_.Start(arguments, ChildProcess::Environment({}), "", pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (started && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }

  const std::string& Display() const { return display_; }

  // Takes the server away as its administrator would.
  bool Stop() {
    server_.Signal(SIGTERM);
    return server_.Wait().has_value();
  }

 private:
  ChildProcess server_;
  std::string display_;
};

}  // namespace QOR::test
