/*
 * Runs other programs for tests and owns each one until it is reaped. A JCChildProcess keeps three
 * things: pid_, status_ (the wait status once the program has been reaped) and outputFd_ (the read
 * end of its standard-output pipe). Once status_ is set, the program counts as ended, so no signal
 * is sent to a pid the system may have reused. Start spawns the program; Wait, Kill and Stop reap
 * it; ReadOutput drains the pipe and then closes it; the measuring methods read /proc for the pid.
 * JCPrivateXServer starts Xvfb through a JCChildProcess and reads the display number that Xvfb
 * writes to a pipe passed to it as descriptor 3.
 */
#include "engine/platform/testing/JCChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace QOR {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll treats a negative timeout as "wait forever" and sleep_for must not get
// a negative time.
int MillisecondsLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// Kill runs first, so no unreaped child (zombie) outlives its owner.
JCChildProcess::~JCChildProcess() {
  Kill();
  CloseOutput();
}

JCChildProcess::JCChildProcess(JCChildProcess&& other) noexcept
    : pid_(other.pid_), status_(other.status_), outputFd_(other.outputFd_) {
  // With pid -1 and descriptor -1, the moved-from object's destructor neither kills the child nor
  // closes the pipe.
  other.pid_ = -1;
  other.status_.reset();
  other.outputFd_ = -1;
}

JCChildProcess& JCChildProcess::operator=(JCChildProcess&& other) noexcept {
  if (this != &other) {
    // The target's own program is killed and its pipe closed before it takes over the other's.
    Kill();
    CloseOutput();
    pid_ = other.pid_;
    status_ = other.status_;
    outputFd_ = other.outputFd_;
    other.pid_ = -1;
    other.status_.reset();
    other.outputFd_ = -1;
  }
  return *this;
}

std::vector<std::string> JCChildProcess::Environment(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // A variable is matched by its name up to the first '='. Example: with HOME=/h and PATH=/b in
    // the environment and changes {LANG: "C", PATH: ""}, the result is HOME=/h, LANG=C.
    if (changes.count(text.substr(0, text.find('='))) == 0) result.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    // Changed variables are added after the kept ones, in name order, because the map is ordered.
    if (!value.empty()) result.push_back(name + "=" + value);
  }
  return result;
}

std::string JCChildProcess::FindProgram(const std::string& name, const std::vector<std::string>& environment) {
  if (name.empty()) return {};
  // A name with a slash is not searched for; it is only checked for being executable.
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  std::string path;
  bool given = false;
  for (const std::string& variable : environment) {
    // A prefix test. The loop does not stop at a match, so the last PATH entry wins.
    if (variable.rfind("PATH=", 0) == 0) {
      path = variable.substr(5);
      given = true;
    }
  }
  if (!given) {
    const char* own = std::getenv("PATH");
    // Used when this process has no PATH either.
    path = own ? own : "/usr/local/bin:/usr/bin:/bin";
  }
  size_t from = 0;
  for (;;) {
    const size_t end = path.find(':', from);
    std::string folder = path.substr(from, end == std::string::npos ? std::string::npos : end - from);
    // An empty element stands for the current folder. Example: PATH "/a::/b" tries /a/NAME, then
    // ./NAME, then /b/NAME.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return {};
    from = end + 1;
  }
}

bool JCChildProcess::Start(const std::vector<std::string>& arguments, std::string& error) {
  return Start(arguments, Environment(), Options(), error);
}

bool JCChildProcess::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           const Options& options, std::string& error) {
  if (Running()) {
    error = "a program still runs in this process object";
    return false;
  }
  // Kill reaps a program that has ended but was not reaped yet; the state is then cleared so the
  // object can start again.
  Kill();  // reaps one that ended unseen
  pid_ = -1;
  status_.reset();
  CloseOutput();
  if (arguments.empty()) {
    error = "no program to start";
    return false;
  }
  // Checked before any pipe is opened, so a missing program gives the "program not found" message.
  if (FindProgram(arguments[0], environment).empty()) {
    error = "program not found: " + arguments[0];
    return false;
  }
  std::vector<char*> argv;
  // The spawn interface takes char*; the strings outlive the call.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);

  int outputPipe[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of this and other spawned programs; the duplicated
  // descriptor 1 loses the flag.
  if (options.readOutput && pipe2(outputPipe, O_CLOEXEC) != 0) {
    error = std::string("no pipe for the output of ") + arguments[0] + ": " + std::strerror(errno);
    return false;
  }

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  // SIGINT and SIGTERM go back to their default action, and the mask is emptied, so an ignored or
  // blocked signal inherited from here does not reach the child.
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
  if (options.passFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, options.passFd, 3);
    // A descriptor that already is 3 is not duplicated, so it must not close on exec.
    if (options.passFd == 3) fcntl(3, F_SETFD, 0);
  }
  if (outputPipe[1] >= 0) posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  if (!options.errorFile.empty()) {
    // The error file is created or truncated, readable only by the user.
    posix_spawn_file_actions_addopen(&actions, 2, options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }

  pid_t pid = -1;
  // posix_spawnp returns the error number instead of setting errno, hence strerror(result).
  const int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent closes its write end, so a read sees end of file once the child closes its standard
  // output.
  if (outputPipe[1] >= 0) close(outputPipe[1]);
  if (result != 0) {
    if (outputPipe[0] >= 0) close(outputPipe[0]);
    error = arguments[0] + " could not be started: " + std::strerror(result);
    return false;
  }
  pid_ = pid;
  outputFd_ = outputPipe[0];
  return true;
}

bool JCChildProcess::Running() const {
  if (pid_ <= 0 || status_) return false;
  siginfo_t info{};
  // WNOWAIT looks without reaping, so Wait or Kill can still collect the status. An si_pid of 0
  // means the child has not ended. An error of waitid counts as not running.
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

void JCChildProcess::Signal(int signal) const {
  // No signal is sent after reaping, because the pid may already belong to another process.
  if (pid_ > 0 && !status_) kill(static_cast<pid_t>(pid_), signal);
}

std::optional<int> JCChildProcess::Wait(std::chrono::milliseconds limit) {
  // An already reaped program returns its stored status at once; a never-started one returns
  // nothing.
  if (pid_ <= 0 || status_) return status_;
  const auto end = Clock::now() + limit;
  // Short steps first: most waits are for a program that is about to end.
  auto step = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(pid_), &status, WNOHANG);
    if (done == pid_) {
      status_ = status;
      return status_;
    }
    if (done < 0 || Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::min(step, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now())));
    // The sleeps grow 1, 2, 4, 8, 16, then stay at 20 ms, each one cut to the time left.
    step = std::min(step * 2, std::chrono::milliseconds(20));
  }
}

void JCChildProcess::Kill() {
  if (pid_ <= 0 || status_) return;
  kill(static_cast<pid_t>(pid_), SIGKILL);
  int status = 0;
  // A blocking wait: a killed program ends promptly, and reaping it here leaves no zombie.
  if (waitpid(static_cast<pid_t>(pid_), &status, 0) == pid_) status_ = status;
}

void JCChildProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0 || status_) return;
  Signal(SIGTERM);
  if (!Wait(grace)) Kill();
}

std::string JCChildProcess::ReadOutput(std::chrono::milliseconds limit) {
  std::string text;
  if (outputFd_ < 0) return text;
  const auto end = Clock::now() + limit;
  char buffer[4096];
  for (;;) {
    pollfd fd{outputFd_, POLLIN, 0};
    // poll returns 0 when the limit passes and a negative value on an error; both end the read.
    if (poll(&fd, 1, MillisecondsLeft(end)) <= 0) break;  // the limit passed
    const ssize_t got = read(outputFd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // closed
    text.append(buffer, static_cast<size_t>(got));
  }
  // The pipe is closed whatever ended the loop, so a second call returns "".
  CloseOutput();
  return text;
}

void JCChildProcess::CloseOutput() {
  if (outputFd_ >= 0) close(outputFd_);
  outputFd_ = -1;
}

double JCChildProcess::CpuSeconds() const {
  if (pid_ <= 0) return -1.0;
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return -1.0;
  // The command name may hold spaces; the fields after it do not.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1.0;
  // Skipping ") " makes field 3 (the state) the first one read.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  unsigned long long user = 0;
  unsigned long long system = 0;
  // Fields 3 to 13 come before utime (14) and stime (15).
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14) user = std::stoull(field);
    if (index == 15) system = std::stoull(field);
  }
  // Ticks are turned into seconds. Example: 250 ticks at 100 ticks per second give 2.5 s.
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A memory line of the process's status ("VmHWM:", in kB there) in MB.
static double StatusMemoryMB(long pid, const std::string& field) {
  if (pid <= 0) return -1.0;
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    // stod skips the leading spaces and stops before " kB". Example: "VmHWM:   2048 kB" gives 2.0.
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
  }
  return -1.0;
}

double JCChildProcess::PeakMemoryMB() const { return StatusMemoryMB(pid_, "VmHWM:"); }

double JCChildProcess::ResidentMemoryMB() const { return StatusMemoryMB(pid_, "VmRSS:"); }

int JCChildProcess::Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                        std::chrono::milliseconds limit, std::string* output, std::string& error) {
  JCChildProcess child;
  Options options;
  options.readOutput = output != nullptr;
  if (!child.Start(arguments, environment, options, error)) return -1;
  const auto end = Clock::now() + limit;
  // The output is read while the program runs: a full pipe would stop it.
  if (output) *output = child.ReadOutput(limit);
  // The wait gets only the time that reading left, so the whole run stays near limit. When the
  // limit passes, the destructor kills the child.
  const std::optional<int> status = child.Wait(std::chrono::milliseconds(MillisecondsLeft(end)));
  if (!status || !WIFEXITED(*status)) return -1;
  return WEXITSTATUS(*status);
}

bool JCPrivateXServer::Start(const std::vector<std::string>& extraArguments, std::string& error,
                             const std::string& screen) {
  // QOR_X_DISPLAYS=FIRST-LAST keeps the server to those display numbers, so
  // that runs beside other people's keep off theirs; else Xvfb takes the
  // first free one from 0 on.
  int first = -1;
  int last = -1;
  const char* range = std::getenv("QOR_X_DISPLAYS");
  // A value counts only with two numbers, FIRST at least 0 and LAST at least FIRST. When
  // QOR_X_DISPLAYS is unset or empty, first stays -1.
  if (range && *range && (std::sscanf(range, "%d-%d", &first, &last) != 2 || first < 0 || last < first)) {
    error = std::string("QOR_X_DISPLAYS is not FIRST-LAST: ") + range;
    return false;
  }
  if (first < 0) return StartOn("", extraArguments, error, screen);
  for (int number = first; number <= last; ++number) {
    if (StartOn(":" + std::to_string(number), extraArguments, error, screen)) return true;
  }
  // The reason of the last attempt is kept in parentheses.
  error = "no display from " + std::to_string(first) + " to " + std::to_string(last) + " was free (" + error + ")";
  return false;
}

bool JCPrivateXServer::StartOn(const std::string& display, const std::vector<std::string>& extraArguments,
                               std::string& error, const std::string& screen) {
  int pipeFds[2] = {-1, -1};
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::string("no pipe for the X server's display number: ") + std::strerror(errno);
    return false;
  }
  // -noreset: a server that resets whenever its last client leaves turns
  // away a client that connects during the reset, which a test that reads
  // the screen through short connections beside a starting game would meet
  // now and then.
  std::vector<std::string> arguments = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
                                        "-noreset"};
  // The display goes right after "Xvfb", as its first argument.
  if (!display.empty()) arguments.insert(arguments.begin() + 1, display);
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  JCChildProcess::Options options;
  options.passFd = pipeFds[1];
  const bool started = server_.Start(arguments, JCChildProcess::Environment(), options, error);
  // The parent's copy of the write end is closed, so the read below ends at end of file if Xvfb
  // exits without writing.
  close(pipeFds[1]);
  // Xvfb writes its display number once it takes connections.
  std::string number;
  char c = 0;
  while (started && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  if (!started) return false;
  if (number.empty()) {
    // An empty number means Xvfb closed the pipe without naming a display, for instance because it
    // ended at start.
    error = "Xvfb named no display" + (display.empty() ? std::string() : " (" + display + " taken?)");
    server_.Kill();
    return false;
  }
  display_ = ":" + number;
  return true;
}

bool JCPrivateXServer::Stop() {
  // For a program that is not running, Wait(0) returns a stored status or reaps an ended one. A
  // server that was never started gives false.
  if (!server_.Running()) return server_.Wait(std::chrono::milliseconds(0)).has_value();
  // Xvfb gets ten seconds after SIGTERM before it is killed.
  server_.Stop(std::chrono::seconds(10));
  return server_.Wait(std::chrono::milliseconds(0)).has_value();
}

}  // namespace QOR
