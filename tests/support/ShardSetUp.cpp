// The table of shard set-up steps (see ShardSetUp.h). Filled from static
// initialisers, so it is a fixed table with no constructor of its own.
//
// Relies on: Linux (fork, pipe, waitpid).
#include "ShardSetUp.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace harness {

namespace {

constexpr int kMaxShardSteps = 32;
// A step without context is kept in `plain`, one with context in `with`.
struct Step {
  ShardStep plain;
  ShardStepWith with;
  void* context;
};
Step gSteps[kMaxShardSteps];
int gStepCount = 0;
bool gStepsRan = false;

}  // namespace

bool AddShardStep(ShardStep step) {
  if (step == nullptr || gStepCount == kMaxShardSteps) return false;
  gSteps[gStepCount++] = {step, nullptr, nullptr};
  return true;
}

bool AddShardStepWith(ShardStepWith step, void* context) {
  if (step == nullptr || gStepCount == kMaxShardSteps) return false;
  gSteps[gStepCount++] = {nullptr, step, context};
  return true;
}

void RunShardSteps() {
  if (gStepsRan) return;
  gStepsRan = true;
  for (int i = 0; i < gStepCount; ++i) {
    if (gSteps[i].plain != nullptr)
      gSteps[i].plain();
    else
      gSteps[i].with(gSteps[i].context);
  }
}

bool ShardStepsRan() { return gStepsRan; }

namespace {

bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool ReadAll(int fd, char* data, size_t n) {
  while (n > 0) {
    const ssize_t r = read(fd, data, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    data += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

bool BuildInHelper(void (*build)(void* context, std::string* out), void* context,
                   std::string* bytes) {
  bytes->clear();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // The helper: the length, then the bytes. It ends without the exit's
    // handlers (no static destructor, no leak scan: it leaves nothing).
    close(fds[0]);
    std::string out;
    build(context, &out);
    const uint64_t n = out.size();
    const bool sent = WriteAll(fds[1], reinterpret_cast<const char*>(&n), sizeof n) &&
                      WriteAll(fds[1], out.data(), out.size());
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  uint64_t n = 0;
  bool ok = ReadAll(fds[0], reinterpret_cast<char*>(&n), sizeof n);
  if (ok) {
    bytes->resize(static_cast<size_t>(n));  // one block, of the final size
    ok = ReadAll(fds[0], bytes->data(), bytes->size());
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ok) bytes->clear();
  return ok;
}

}  // namespace harness
