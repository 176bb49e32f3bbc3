#pragma once

// The platform's child process and private X server for tests: a program
// that cannot be started fails the test that starts it, saying why ("program
// not found: NAME" when it is not on the PATH: every program a test starts is
// one scripts/install-deps.sh installs).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/testing/JCChildProcess.h"

namespace QOR::test {

class ChildProcess : public JCChildProcess {
 public:
  // The program's standard error goes to this file (made or emptied) instead
  // of the test's; for the next Start.
  void SetErrorFile(const std::string& path) { errorFile_ = path; }

  // Starts the program; false, and a failure of the test, when it could not
  // be started. The descriptor passFd, when not -1, is its descriptor 3.
  bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& workingDirectory = "", int passFd = -1) {
    Options options;
    options.workingDirectory = workingDirectory;
    options.errorFile = errorFile_;
    options.passFd = passFd;
    std::string error;
    if (JCChildProcess::Start(arguments, environment, options, error)) return true;
    ADD_FAILURE() << error;
    return false;
  }

  // Runs a program to its end; its exit code, or -1 when it did not start
  // (a failure of the test), died of a signal or outlived the limit. Its
  // standard output, read through a pipe, goes to output when given.
  static int Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 std::chrono::milliseconds limit = std::chrono::seconds(60), std::string* output = nullptr) {
    std::string error;
    const int status = JCChildProcess::Run(arguments, environment, limit, output, error);
    if (!error.empty()) ADD_FAILURE() << error;
    return status;
  }

 private:
  std::string errorFile_;
};

// An X server of its own; one that does not start fails the test.
class PrivateXServer : public JCPrivateXServer {
 public:
  bool Start(const std::vector<std::string>& extraArguments = {}) {
    std::string error;
    if (JCPrivateXServer::Start(extraArguments, error)) return true;
    ADD_FAILURE() << error;
    return false;
  }
};

}  // namespace QOR::test
