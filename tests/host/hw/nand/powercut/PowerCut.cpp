// Power-cut sweep over the NAND chip model (see PowerCut.h).
//
// Each cut runs in a forked child: it loads a copy of the image, binds the
// chip, boots, arms the cut and runs the work; the chip model saves its torn
// state and ends the process at the cut. A second child loads what the cut
// left and runs the verifier, whose verdict comes back through a pipe.
#include "PowerCut.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "ChildProcess.h"
#include "nand/NandMmio.h"

namespace powercut {

using hostnand::NandChip;

namespace {

// Runs `fn` in a child; returns its exit status (-1 on abnormal end) and
// what it wrote into the pipe.
int InChild(const std::function<int(int fd)>& fn, std::string* out) {
  int p[2];
  if (pipe(p) != 0) return -1;
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(p[0]);
    // Nothing of a sweep reads the register-access trace, and every boot
    // would grow it anew.
    NandMmioSetTracing(false);
    // A check that fails in the child ends it with kChildFailedExit, so the
    // sweep sees it (a cut child ends inside the chip model, at the cut).
    harness::EndChildOnFailure();
    int rc = fn(p[1]);
    harness::CheckChildEnd();
    close(p[1]);
    _exit(rc);
  }
  close(p[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(p[0], buf, sizeof(buf))) > 0) text.append(buf, size_t(n));
  close(p[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = text;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

void WriteAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    ssize_t w = write(fd, s.data() + off, s.size() - off);
    if (w <= 0) return;
    off += size_t(w);
  }
}

void Run(const Scenario& s, const std::function<void()>& work) {
  if (s.runner)
    s.runner(work);
  else
    work();
}

constexpr int kDone = 0;
constexpr int kNoImage = 3;

// How a child that did not end as expected ended.
std::string ChildEnd(int rc) {
  if (rc == harness::kChildFailedExit) return "failed a check (its failure is printed above)";
  return "ended abnormally (" + std::to_string(rc) + ")";
}

}  // namespace

std::string Report::Summary() const {
  std::ostringstream o;
  o << operations << " operations, " << cutsTried << " cuts, " << failures.size() << " failures";
  for (size_t i = 0; i < failures.size() && i < 10; ++i) o << "\n  " << failures[i];
  return o.str();
}

namespace {
// Directories made by this process; removed when it exits normally (the
// children of a sweep end with _exit and leave them alone).
std::vector<std::string>& TempDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}
pid_t gOwner;
void RemoveTempDirs() {
  if (getpid() != gOwner) return;
  std::error_code ec;
  for (const auto& d : TempDirs()) std::filesystem::remove_all(d, ec);
}
}  // namespace

std::string MakeTempDir(const std::string& tag) {
  const char* base = getenv("TMPDIR");
  std::string t = std::string(base ? base : "/tmp") + "/nand-" + tag + "-XXXXXX";
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back('\0');
  char* d = mkdtemp(buf.data());
  if (d == nullptr) return std::string();
  if (TempDirs().empty()) {
    gOwner = getpid();
    atexit(RemoveTempDirs);
  }
  TempDirs().push_back(d);
  return std::string(d);
}

bool PrepareImage(const std::string& path, const hostnand::NandGeometry& g,
                  const std::function<void(NandChip&)>& setup, uint64_t seed) {
  int rc = InChild(
      [&](int) {
        NandChip chip(g, seed);
        chip.AttachFile(path);
        hostnand::NandSetBoardChip(&chip);
        if (setup) setup(chip);
        return chip.Save() ? kDone : 1;
      },
      nullptr);
  return rc == kDone;
}

namespace {
// Runs the work uncut in a child; false when the child did not get through
// it (no image, a check that failed in it, an abnormal end).
bool CountInChild(const Scenario& s, uint64_t* count) {
  std::string out;
  int rc = InChild(
      [&](int fd) {
        auto chip = NandChip::Load(s.image, s.seed);
        if (!chip) return kNoImage;
        hostnand::NandSetBoardChip(chip.get());
        uint64_t before = 0, after = 0;
        Run(s, [&] {
          if (s.boot) s.boot(*chip);
          before = chip->Operations();
          s.operation(*chip);
          after = chip->Operations();
        });
        WriteAll(fd, std::to_string(after - before));
        return kDone;
      },
      &out);
  *count = 0;
  if (rc != kDone || out.empty()) return false;
  *count = std::strtoull(out.c_str(), nullptr, 10);
  return true;
}
}  // namespace

uint64_t CountOperations(const Scenario& s) {
  uint64_t n = 0;
  CountInChild(s, &n);
  return n;
}

Report SweepPowerCuts(const Scenario& s, uint64_t firstCut, uint64_t lastCut) {
  Report rep;
  // A sweep whose uncut run failed would cut nothing and find nothing.
  if (!CountInChild(s, &rep.operations)) {
    rep.failures.push_back("the uncut run of the work did not get through it");
    return rep;
  }
  uint64_t cuts = rep.operations;
  bool toEnd = lastCut == 0 || lastCut >= cuts;
  if (!toEnd) cuts = lastCut;
  if (firstCut == 0) firstCut = 1;
  std::string work = s.image + ".cut." + std::to_string(firstCut);
  for (uint64_t n = firstCut; n <= cuts + (toEnd ? 1 : 0); ++n) {
    bool complete = n == cuts + 1;
    // Copy through the model: it reads and writes only the programmed pages.
    auto src = NandChip::Load(s.image, s.seed);
    if (!src || !src->SaveAs(work)) {
      rep.failures.push_back("cannot copy the image " + s.image);
      break;
    }
    int rc = InChild(
        [&](int) {
          auto chip = NandChip::Load(work, s.seed + n);
          if (!chip) return kNoImage;
          hostnand::NandSetBoardChip(chip.get());
          Run(s, [&] {
            if (s.boot) s.boot(*chip);
            if (!complete) chip->ArmPowerCut(n, hostnand::PowerCutAction::ExitProcess);
            s.operation(*chip);
          });
          chip->Save();
          return kDone;
        },
        nullptr);
    uint64_t cutAt = complete ? 0 : n;
    if (!complete) ++rep.cutsTried;
    if (rc != hostnand::kPowerCutExitCode && rc != kDone) {
      rep.failures.push_back("cut at " + std::to_string(n) + ": the work " + ChildEnd(rc));
      continue;
    }
    if (!complete && rc == kDone) break;  // the work issued fewer operations this time
    std::string verdict;
    int vrc = InChild(
        [&](int fd) {
          auto chip = NandChip::Load(work, s.seed + 1000000 + n);
          if (!chip) {
            WriteAll(fd, "image unreadable after the cut");
            return kDone;
          }
          hostnand::NandSetBoardChip(chip.get());
          std::string v;
          Run(s, [&] { v = s.verify(*chip, cutAt); });
          WriteAll(fd, v);
          return kDone;
        },
        &verdict);
    if (vrc != kDone) verdict = "the verifier " + ChildEnd(vrc) + " " + verdict;
    if (!verdict.empty()) rep.failures.push_back("cut at " + std::to_string(n) + ": " + verdict);
  }
  std::filesystem::remove(work);
  return rep;
}

}  // namespace powercut
