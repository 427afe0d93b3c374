// A benchmark's run of a whole program (its exit code, wall time and the
// CPU time it used, with a time limit) and the scratch folder of its boards.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace benchsupport {

struct ChildRun {
  int status = -1;  // exit code, -1 when the child did not end normally in time
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user + system of the child
};

// Runs argv[0] (looked up on PATH when it has no slash) with its arguments
// and `extraEnv` added to the environment, output to /dev/null; a run that
// does not end within two minutes of wall time is killed.
inline ChildRun RunChild(const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {}) {
  ChildRun r;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStore(extraEnv);
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return r;
  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd p = {pidfd, POLLIN, 0};
    if (poll(&p, 1, 120000) == 0) kill(pid, SIGKILL);
    close(pidfd);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return r;
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.cpuSeconds = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                 double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A folder of its own under the temporary folder (`prefix` then random
// letters), so two runs at once never share a board; removed with its
// contents at the end. A folder that cannot be made ends the program.
struct ScratchDir {
  explicit ScratchDir(const char* prefix) {
    std::string name = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
      std::perror(prefix);
      std::exit(1);
    }
    dir = name;
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

}  // namespace benchsupport
