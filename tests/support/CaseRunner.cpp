// The test programs' main: a plain run is GoogleTest's own (InitGoogleTest,
// RUN_ALL_TESTS). With --handset_shard=I/N the program is a case runner
// instead: it runs every N-th case matching the GoogleTest filter, starting
// at the I-th, each in a process of its own forked from this one after
// start-up, and reports every case by name. CTest registers a test binary
// as such shards (the root CMakeLists.txt), so the start-up of a process
// (loading, the sanitizers' set-up, static initialisers) is paid once per
// shard instead of once per case, while each case still starts from the
// same fresh image a process of its own would have: nothing a case leaves
// behind (statics, heap, kernel state, files it holds open) reaches the
// next one.
//
// A case passes only when its process ran exactly that one test, GoogleTest
// recorded it as passed, and the process then ended with exit status 0
// (the static destructors and LeakSanitizer's scan at exit included; a
// forked case's exit ends right after the scan, see
// EndCaseAfterDestructors). A case that ends its process early (exit,
// abort, a signal, a sanitizer report), runs past --handset_case_timeout
// seconds (default 1500), or is not found fails with the reason; its whole
// output is printed, passing cases print one line with their wall time,
// the CPU their process took and its page faults (.ci/case-figures sums
// these). The runner exits 1 when any case failed.
//
// Before forking, the program's writable segments are made huge pages and
// mapped once (PrepareWritableSegments); HANDSET_HUGE_SEGMENTS=0 leaves the
// huge pages out, HANDSET_CASE_FULL_EXIT=1 gives the cases the whole
// normal exit: the same cases both ways, to compare.
//
// Under AddressSanitizer, heap blocks of 2 MB or more and their shadow are
// offered to the kernel for huge pages, in plain runs and shards alike
// (see AdviseHugeLargeBlocks): it only changes how the memory is mapped.
//
// The runner forks only while it is the process's one thread (nothing runs
// before main's start-up); otherwise each case runs in a new process of
// this program with its own --gtest_filter, which isolates them the same.
//
// Before the first fork the runner calls the program's shard set-up steps
// (ShardSetUp.h): start-up work every case would repeat (a formatted board
// image, for instance) done once, in the shard's process, so each forked
// case starts from its result (the shard prints the CPU the steps took).
// A step that leaves a thread behind makes the runner start the cases as
// new processes instead (they then do the work themselves, as in a plain
// run). HANDSET_SHARD_SETUP=0 in the
// environment skips the steps (the cases do the work themselves): the
// same cases both ways, to compare or to rule the steps out.
//
// Declared weak, so a test program with a main of its own keeps it.
//
// Relies on: GoogleTest, the harness's table of shard set-up steps, Linux
// (fork, memfd_create, pidfd_open, poll, wait4, madvise), the C library's
// exit handlers, the sanitizer runtime's allocator hooks and leak check
// when built with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ShardSetUp.h"

namespace {

constexpr const char* kShardFlag = "--handset_shard=";
constexpr const char* kTimeoutFlag = "--handset_case_timeout=";
// Makes the program say first that it has this main (the registration asks,
// so a binary whose main is another one is never run as shards).
constexpr const char* kAskFlag = "--handset_case_runner";
constexpr const char* kAnswer = "[handset case runner]";
#ifdef MADV_COLLAPSE
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;      // Linux 6.1's value
#endif
#ifdef MADV_POPULATE_READ
constexpr int kPopulateRead = MADV_POPULATE_READ;
#else
constexpr int kPopulateRead = 22;  // Linux 5.14's value
#endif

// GoogleTest's wildcard match: '*' any text, '?' one character.
bool Glob(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') return Glob(pattern + 1, name) || (*name != '\0' && Glob(pattern, name + 1));
  if (*name == '\0') return false;
  return (*pattern == '?' || *pattern == *name) && Glob(pattern + 1, name + 1);
}

// Whether `name` matches one of the ':'-separated patterns of `list`.
bool MatchesAny(const std::string& list, const std::string& name) {
  size_t begin = 0;
  while (begin <= list.size()) {
    size_t end = list.find(':', begin);
    if (end == std::string::npos) end = list.size();
    if (Glob(list.substr(begin, end - begin).c_str(), name.c_str())) return true;
    begin = end + 1;
  }
  return false;
}

// GoogleTest's filter: positive patterns, then '-' and negative patterns.
bool FilterMatches(const std::string& filter, const std::string& name) {
  const size_t dash = filter.find('-');
  const std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
  const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
  if (!MatchesAny(positive.empty() ? std::string("*") : positive, name)) return false;
  return negative.empty() || !MatchesAny(negative, name);
}

bool IsDisabled(const std::string& suite, const std::string& test) {
  return suite.rfind("DISABLED_", 0) == 0 || test.rfind("DISABLED_", 0) == 0;
}

// The full names of the cases this shard runs, in GoogleTest's order.
std::vector<std::string> ShardCases(int index, int count) {
  const std::string filter = GTEST_FLAG_GET(filter);
  const bool alsoDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
  std::vector<std::string> cases;
  int matching = 0;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      const std::string name = std::string(suite.name()) + "." + info.name();
      if (!FilterMatches(filter, name)) continue;
      if (!alsoDisabled && IsDisabled(suite.name(), info.name())) continue;
      if (matching++ % count == index) cases.push_back(name);
    }
  }
  return cases;
}

// Whether PrepareWritableSegments collapses whole 2 MB into huge pages
// (HANDSET_HUGE_SEGMENTS=0 in the environment leaves it out, to compare).
bool collapseSegments = true;

// Copies `bytes` bytes (a multiple of 8) word by word, leaving the
// destination's zero words untouched (it is fresh zeroed memory). Out of
// AddressSanitizer's sight on purpose: it reads the globals' red zones too.
__attribute__((no_sanitize("address"))) void CopyNonZeroWords(uintptr_t to, uintptr_t from,
                                                              size_t bytes) {
  auto* dst = reinterpret_cast<volatile uint64_t*>(to);
  const auto* src = reinterpret_cast<const volatile uint64_t*>(from);
  for (size_t i = 0; i < bytes / sizeof(uint64_t); ++i)
    if (const uint64_t w = src[i]; w != 0) dst[i] = w;
}

// Moves the pages [begin, end) of a writable segment into anonymous memory
// that may use huge pages: the initialised data of a segment is a private
// mapping of the program file, which the kernel keeps in 4 KB pages, and a
// forked case's first look at each of them (LeakSanitizer reads every
// global at the end of each case) is dear where mappings are (virtual
// machines with shadow page tables). The contents stay byte for byte the
// same, at the same addresses; nothing else runs meanwhile (the runner is
// the only thread). On any failure the segment stays as it was.
void MoveToHugeAnonymousPages(uintptr_t begin, uintptr_t end) {
  constexpr uintptr_t kHuge = 2u << 20;
  const size_t length = end - begin;
  void* area = mmap(nullptr, length + kHuge, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) return;
  const uintptr_t areaBegin = reinterpret_cast<uintptr_t>(area);
  // The copy sits at the segment's own offset within 2 MB, so its huge
  // pages line up with the segment's after the move.
  uintptr_t copy = (areaBegin & ~(kHuge - 1)) + (begin & (kHuge - 1));
  if (copy < areaBegin) copy += kHuge;
  if (copy > areaBegin) munmap(area, copy - areaBegin);
  const uintptr_t areaEnd = areaBegin + length + kHuge;
  if (areaEnd > copy + length)
    munmap(reinterpret_cast<void*>(copy + length), areaEnd - (copy + length));
  madvise(reinterpret_cast<void*>(copy), length, MADV_HUGEPAGE);
  CopyNonZeroWords(copy, begin, length);
  if (mremap(reinterpret_cast<void*>(copy), length, length, MREMAP_MAYMOVE | MREMAP_FIXED,
             reinterpret_cast<void*>(begin)) == MAP_FAILED)
    munmap(reinterpret_cast<void*>(copy), length);
}

// Readies the program's writable segments (data and bss, most of it the
// sanitizer runtime's own tables and AddressSanitizer's descriptions of
// the globals) before the cases are forked: huge pages where they cover
// whole 2 MB, and every page mapped now, once. A forked case inherits the
// mappings, so LeakSanitizer's scan at the end of each case, which reads
// all of these segments, takes no page fault for them (without this each
// case faulted in over a thousand pages, a large part of its cost where a
// fault is dear, as on virtual machines). Memory contents are the same
// either way. Segments the loader makes read-only after relocation are
// left where they are.
int PrepareWritableSegments(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') return 0;  // the program only
  constexpr uintptr_t kHuge = 2u << 20;
  const uintptr_t kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t relroBegin = 0, relroEnd = 0;
  for (int j = 0; j < info->dlpi_phnum; ++j)
    if (info->dlpi_phdr[j].p_type == PT_GNU_RELRO) {
      relroBegin = info->dlpi_addr + info->dlpi_phdr[j].p_vaddr;
      relroEnd = relroBegin + info->dlpi_phdr[j].p_memsz;
    }
  for (int j = 0; j < info->dlpi_phnum; ++j) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[j];
    if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) == 0) continue;
    const uintptr_t first = info->dlpi_addr + ph.p_vaddr;
    const uintptr_t last = first + ph.p_memsz;
    const uintptr_t begin = (first + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = last & ~(kHuge - 1);
    const uintptr_t pageBegin = first & ~(kPage - 1);
    const uintptr_t pageEnd = (last + kPage - 1) & ~(kPage - 1);
    const bool relro = pageBegin < relroEnd && relroBegin < pageEnd;
    if (collapseSegments && !relro && begin < end) MoveToHugeAnonymousPages(pageBegin, pageEnd);
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    // Whole huge pages made now: a forked case inherits them as such, and
    // its first look at them costs one mapping per 2 MB instead of 512
    // where that is dear. Kernels without MADV_COLLAPSE refuse it: the
    // pages stay as they are, nothing else changes.
    if (collapseSegments)
      for (uintptr_t a = begin; a < end; a += kHuge)
        madvise(reinterpret_cast<void*>(a), kHuge, kCollapse);
    if (madvise(reinterpret_cast<void*>(pageBegin), pageEnd - pageBegin, kPopulateRead) != 0) {
      // Kernels before 5.14: read each page instead.
      for (uintptr_t a = pageBegin; a < pageEnd; a += kPage)
        (void)*reinterpret_cast<const volatile char*>(a);
    }
  }
  return 0;
}

#if defined(__SANITIZE_ADDRESS__)
// Large heap blocks (NAND chips' arrays, whole images, the sweeps' copies
// of them) are mapped afresh by AddressSanitizer's allocator each time, and
// touched page by page together with their shadow. Each block of 2 MB or
// more and the shadow of it are offered to the kernel for huge pages as the
// block is handed out: one fault per 2 MB instead of 512 where faults are
// dear (as on virtual machines). Contents and poisoning are unchanged.
constexpr size_t kLargeBlock = 2u << 20;
size_t shadowScale = 0, shadowOffset = 0;

// The sanitizer runtime's interface (declared here: not every compiler
// ships the allocator's header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
extern "C" void __asan_get_shadow_mapping(size_t* scale, size_t* offset);

void AdviseHuge(uintptr_t first, uintptr_t last) {
  const uintptr_t begin = (first + kLargeBlock - 1) & ~(kLargeBlock - 1);
  const uintptr_t end = last & ~(kLargeBlock - 1);
  if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void OnMalloc(const volatile void* block, size_t size) {
  if (size < kLargeBlock) return;
  const uintptr_t a = reinterpret_cast<uintptr_t>(block);
  AdviseHuge(a, a + size);
  AdviseHuge((a >> shadowScale) + shadowOffset, ((a + size) >> shadowScale) + shadowOffset);
}

void OnFree(const volatile void*) {}

void AdviseHugeLargeBlocks() {
  __asan_get_shadow_mapping(&shadowScale, &shadowOffset);
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}
#else
void AdviseHugeLargeBlocks() {}
#endif

bool OnlyThread() {
  int threads = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::strncmp(line, "Threads:", 8) == 0) threads = std::atoi(line + 8);
    std::fclose(f);
  }
  return threads == 1;
}

// What a case's process tells the runner, written to `statusFd` once
// RUN_ALL_TESTS returned: 'P' passed, 'S' skipped, 'F' failed, 'N' the
// filter ran not exactly this one test.
char CaseStatus() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  if (unit.test_to_run_count() != 1) return 'N';
  if (unit.failed_test_count() != 0 || !unit.Passed()) return 'F';
  return unit.skipped_test_count() != 0 ? 'S' : 'P';
}

// The same from the output of a case run as a new process (GoogleTest's
// verdict line for it), 0 when it has none.
char VerdictInOutput(const std::string& output, const std::string& name) {
  if (output.find("[  FAILED  ] " + name) != std::string::npos) return 'F';
  if (output.find("[  SKIPPED ] " + name) != std::string::npos) return 'S';
  if (output.find("[       OK ] " + name) != std::string::npos) return 'P';
  return 0;
}

struct Outcome {
  bool passed = false;
  bool skipped = false;
  long cpuMs = 0;   // user + system CPU of the case's process
  long faults = 0;  // the page faults it took (minor and major)
  std::string why;  // for a failed case
};

long CpuMs(const rusage& u) {
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000L +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000L;
}

// The CPU of this process and of the processes it waited for so far.
long OwnAndHelpersCpuMs() {
  rusage self = {}, children = {};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  return CpuMs(self) + CpuMs(children);
}

std::string ReadAll(int fd) {
  std::string text;
  char buf[65536];
  if (lseek(fd, 0, SEEK_SET) < 0) return text;
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

// Waits for `pid` at most `timeoutSec` seconds; false on a timeout. `usage`
// gets the CPU the process and the processes it waited for used.
bool WaitFor(pid_t pid, int timeoutSec, int* status, rusage* usage) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd p = {pidfd, POLLIN, 0};
    int rc;
    do rc = poll(&p, 1, timeoutSec > INT_MAX / 1000 ? -1 : timeoutSec * 1000);
    while (rc < 0 && errno == EINTR);
    close(pidfd);
    if (rc == 0) return false;
  }
  while (wait4(pid, status, 0, usage) < 0 && errno == EINTR) {
  }
  return true;
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __lsan_do_leak_check();
#endif

// How a forked case's process ends. Its exit runs the program's static
// destructors and then LeakSanitizer's scan, as any process's exit does.
// What a normal exit does after the scan, GoogleTest's registry taken apart
// test by test and the loader's finalisers (AddressSanitizer unregistering
// every global among them), only frees and unmaps what the process loses
// anyway, yet writes to over a thousand copy-on-write pages: about a fifth
// of a widget case's page faults and CPU. So the runner's exit handler,
// registered right after GoogleTest's registry is made, before any other
// static of the program exists, runs after every static destructor the exit
// runs and just before the registry's: for a forked case it runs the leak
// scan there (the one the exit would run next; LeakSanitizer runs it once)
// and ends the process with the case's exit status. A leak still ends the
// process with the scan's report and a non-zero status. HANDSET_CASE_FULL_EXIT=1
// in the environment gives the cases the whole normal exit, to compare.
bool gCaseEnding = false;
int gCaseStatus = 0;

void EndCaseAfterDestructors() {
  if (!gCaseEnding) return;  // any other process ends as usual
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  std::fflush(nullptr);
  std::_Exit(gCaseStatus);
}

// Priority 101: before the static initialisers of every test source, so
// their destructors run before this handler.
[[gnu::constructor(101)]] void RegisterCaseEnd() {
  testing::UnitTest::GetInstance();
  std::atexit(EndCaseAfterDestructors);
}

// A case's process stays on the CPU it started on (HANDSET_CASE_PIN=0 lets
// it move). The host kernel runs one task at a time, so a case gains nothing
// from a second CPU, while every CPU its threads have run on must take part
// in each TLB flush of the process: each copy-on-write fault after the fork
// and each unmapping then interrupts them all. Kept on one CPU, the whole
// suite took about 5% less CPU and a tenth less time (15 cores, four runs
// each way taken in turn), the system time most of it.
// Threads the case starts and programs it runs inherit the CPU.
void PinToCurrentCpu() {
  const char* pin = std::getenv("HANDSET_CASE_PIN");
  if (pin != nullptr && std::strcmp(pin, "0") == 0) return;
  const int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  sched_setaffinity(0, sizeof one, &one);  // a refusal leaves the case as it was
}

// The case's process, forked: runs only `name`, its output into `outFd`.
[[noreturn]] void RunCaseInChild(const std::string& name, int outFd, int statusFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  setpgid(0, 0);  // its own group: a timeout ends whatever it started too
  dup2(outFd, STDOUT_FILENO);
  dup2(outFd, STDERR_FILENO);
  close(outFd);
  GTEST_FLAG_SET(filter, name);
  GTEST_FLAG_SET(also_run_disabled_tests, true);  // the runner chose the case already
  const int rc = RUN_ALL_TESTS();
  const char status = CaseStatus();
  if (write(statusFd, &status, 1) != 1) std::_Exit(125);
  close(statusFd);
  std::fflush(nullptr);
  const char* fullExit = std::getenv("HANDSET_CASE_FULL_EXIT");
  gCaseEnding = fullExit == nullptr || std::strcmp(fullExit, "1") != 0;
  gCaseStatus = rc;
  std::exit(rc);  // the static destructors, the leak scan (EndCaseAfterDestructors)
}

// The case in a new process of this program (when forking is not safe).
[[noreturn]] void ExecCase(const std::string& name, int outFd, int statusFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  setpgid(0, 0);
  dup2(outFd, STDOUT_FILENO);
  dup2(outFd, STDERR_FILENO);
  close(outFd);
  close(statusFd);
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) std::_Exit(126);
  const std::string filter = "--gtest_filter=" + name;
  const char* argv[] = {self, filter.c_str(), "--gtest_also_run_disabled_tests", nullptr};
  execv(self, const_cast<char* const*>(argv));
  std::_Exit(127);
}

Outcome RunCase(const std::string& name, bool fork, int timeoutSec, std::string* output) {
  Outcome out;
  const int outFd = memfd_create("case-output", MFD_CLOEXEC);
  int statusPipe[2];
  // Non-blocking: a process the case started may outlive it holding the
  // pipe, and the case's byte, when written, is there once it ended.
  if (outFd < 0 || pipe2(statusPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    out.why = std::string("cannot set up its process: ") + std::strerror(errno);
    return out;
  }
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    close(statusPipe[0]);
    PinToCurrentCpu();
    if (fork) RunCaseInChild(name, outFd, statusPipe[1]);
    ExecCase(name, outFd, statusPipe[1]);
  }
  close(statusPipe[1]);
  int status = 0;
  rusage usage = {};
  bool ended = pid > 0 && WaitFor(pid, timeoutSec, &status, &usage);
  if (pid > 0 && !ended) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
  }
  out.cpuMs = CpuMs(usage);
  out.faults = usage.ru_minflt + usage.ru_majflt;
  char reported = 0;
  if (fork && read(statusPipe[0], &reported, 1) != 1) reported = 0;
  close(statusPipe[0]);
  *output = ReadAll(outFd);
  close(outFd);
  if (!fork) reported = VerdictInOutput(*output, name);
  const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
  if (pid < 0) {
    out.why = std::string("cannot start its process: ") + std::strerror(errno);
  } else if (!ended) {
    out.why = "did not end within " + std::to_string(timeoutSec) + " s (killed)";
  } else if (WIFSIGNALED(status)) {
    out.why = "its process ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
              strsignal(WTERMSIG(status)) + ")";
  } else if (reported == 0) {
    out.why = "its process ended (exit status " + std::to_string(WEXITSTATUS(status)) +
              ") before the test finished";
  } else if (reported == 'N') {
    out.why = "no test of this name ran";
  } else if (WEXITSTATUS(status) != 0) {
    out.why = (reported == 'F' ? "failed, exit status " : "its process ended with exit status ") +
              std::to_string(WEXITSTATUS(status)) +
              (reported == 'F' ? "" : " after the test (a leak or an error at exit)");
  } else {
    out.passed = true;
    out.skipped = reported == 'S';
  }
  if (out.passed)
    out.why = std::to_string(ms) + " ms, CPU " + std::to_string(out.cpuMs) + " ms, " +
              std::to_string(out.faults) + " page faults";
  return out;
}

int RunShard(const char* spec, int timeoutSec) {
  int index = -1, count = 0;
  if (std::sscanf(spec, "%d/%d", &index, &count) != 2 || count < 1 || index < 0 || index >= count) {
    std::fprintf(stderr, "%s wants I/N with 0 <= I < N, not '%s'\n", kShardFlag, spec);
    return 2;
  }
  const std::vector<std::string> cases = ShardCases(index, count);
  bool fork = OnlyThread();
  const char* setUp = std::getenv("HANDSET_SHARD_SETUP");
  if (fork && !cases.empty() && (setUp == nullptr || std::strcmp(setUp, "0") != 0)) {
    const long before = OwnAndHelpersCpuMs();
    harness::RunShardSteps();
    // What the steps cost (their helper processes included), once for the
    // shard: the cases' figures do not hold it (.ci/case-figures sums it).
    std::printf("[==========] shard %d/%d: set-up steps, CPU %ld ms\n", index, count,
                OwnAndHelpersCpuMs() - before);
    fork = OnlyThread();
    if (!fork)
      std::printf("[==========] shard %d/%d: a set-up step left a thread running\n", index, count);
  }
  if (fork) {
    const char* huge = std::getenv("HANDSET_HUGE_SEGMENTS");
    collapseSegments = huge == nullptr || std::strcmp(huge, "0") != 0;
    dl_iterate_phdr(PrepareWritableSegments, nullptr);
  }
  std::printf("[==========] shard %d/%d: %zu case(s), each in a process of its own (%s)\n", index,
              count, cases.size(), fork ? "forked" : "started anew");
  std::vector<std::string> failed, skipped;
  long cpuMs = 0, faults = 0;
  for (const std::string& name : cases) {
    std::string output;
    const Outcome o = RunCase(name, fork, timeoutSec, &output);
    cpuMs += o.cpuMs;
    faults += o.faults;
    if (o.passed) {
      std::printf("[   PASS   ] %s (%s)%s\n", name.c_str(), o.why.c_str(),
                  o.skipped ? " skipped" : "");
      if (o.skipped) skipped.push_back(name);
    } else {
      std::printf("[ FAILURE  ] %s: %s; its output:\n%s[ FAILURE  ] %s\n", name.c_str(),
                  o.why.c_str(), output.c_str(), name.c_str());
      failed.push_back(name);
    }
    std::fflush(stdout);
  }
  std::printf(
      "[==========] shard %d/%d: %zu case(s), %zu passed, %zu failed, CPU of the cases %ld ms, "
      "%ld page faults\n",
      index, count, cases.size(), cases.size() - failed.size(), failed.size(), cpuMs, faults);
  for (const std::string& name : skipped) std::printf("[ SKIPPED: ] %s\n", name.c_str());
  for (const std::string& name : failed) std::printf("[ FAILURE  ] %s\n", name.c_str());
  return failed.empty() ? 0 : 1;
}

}  // namespace

__attribute__((weak)) int main(int argc, char** argv) {
  AdviseHugeLargeBlocks();
  // A "threadsafe" death test runs its statement in a fresh start of this
  // program with the original arguments plus GoogleTest's internal flag:
  // that child runs the one case itself, never as a shard.
  bool deathTestChild = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) deathTestChild = true;
  testing::InitGoogleTest(&argc, argv);
  const char* shard = nullptr;
  int timeoutSec = 1500;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kShardFlag, std::strlen(kShardFlag)) == 0)
      shard = argv[i] + std::strlen(kShardFlag);
    else if (std::strncmp(argv[i], kTimeoutFlag, std::strlen(kTimeoutFlag)) == 0)
      timeoutSec = std::atoi(argv[i] + std::strlen(kTimeoutFlag));
    else if (std::strcmp(argv[i], kAskFlag) == 0)
      std::printf("%s\n", kAnswer);
  }
  if (shard != nullptr && !deathTestChild)
    return RunShard(shard, timeoutSec > 0 ? timeoutSec : 1500);
  return RUN_ALL_TESTS();
}
