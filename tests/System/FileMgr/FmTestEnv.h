// Test environment of the file manager: boots the system base, the OS layer
// (the harness task adopted as "TestMain") and the memory manager inside the
// host kernel, creates the file manager with a recording stand-in for the
// FAT port, and mounts the main volume "/" (root "/a"), optionally the card
// "/Mount/Mmc" (root "/e", same stand-in, removable partition) and the RAM
// volume "/Mount/RamFile". Assertion reports return to the caller and are
// captured.
//
// The stand-in FAT port is case-blind like a FAT volume: it keeps a set of
// lower-cased file names with their contents, answers directory opens for
// any path, and records every volume path it is given.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "FmECOM.h"
#include "FmInternal.h"
#include "Harness.h"

namespace fmtest {

struct FakeFat {
  std::vector<std::string> calls;            // "Op:volume path"
  std::map<std::string, std::string> files;  // lower-cased volume path -> content
  int mountCalls = 0;
  int openDescriptors = 0;
  BOOL truncateResult = TRUE;
  long long writeBudget = -1;                   // bytes the volume still takes; -1: no limit
  UINT64 quotaAvailable = 64ull * 1024 * 1024;  // available size of every quota query
  BOOL quotaResult = TRUE;                      // FALSE: quota queries fail (device error)
  int nextFd = 0;
  // Hooks: run inside the write (before it lands), answer a mount, see an
  // unmount.
  std::function<void(UINT32 len)> onWrite;
  std::function<BOOL(const char* root)> onMount;
  std::function<void(const char* root)> onUnmount;
  bool HasCall(const std::string& c) const;
};
FakeFat& Fat();

struct Options {
  bool mountCard = false;
  bool mountRam = true;
  bool eventMgr = false;    // create the event manager before the file manager
  bool asyncTasks = false;  // start "FmAsyncTask" and "FmAsyncHigh"
};

// Runs body on the platform task "TestMain" with the file manager created;
// with asyncTasks it runs at priority 10050, above the asynchronous file
// tasks, which then run only while the body waits.
// The run must end normally; with `expected`, it must stop for that reason
// (see Harness.h).
KnStopReason RunFm(std::function<void()> body, Options opt = {});
KnStopReason RunFm(KnStopReason expected, std::function<void()> body, Options opt = {});

// Reads a whole file through the file manager ("" and FALSE on failure).
bool ReadAll(const char* path, std::string* out);
// Creates (or replaces) a file with the given content.
bool WriteAll(const char* path, const std::string& content);
UINT64 RamUsed();
bool HasReport(const std::string& expressionOrMessagePart);

// A second platform task at a given priority; the run ends normally only
// once its body has returned (see harness::RunBody).
using evplatform::SpawnTask;

}  // namespace fmtest
