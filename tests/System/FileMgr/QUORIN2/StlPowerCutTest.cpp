// Power cuts at NAND operations of a random workload of writes, overwrites
// and deletes on the sector translation layer. After every cut and a
// reopen, each logical sector reads the value of the last request that
// completed; the sectors of the interrupted request read their old or
// their new value. Deleted sectors read erased or the value they held
// (a deletion changes only the map in memory until the next header or
// snapshot of its logical unit reaches the flash).
//
// Every operation of a few representative requests is cut, plus a seeded
// sample over the whole workload, to keep the binary fast.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "PowerCut.h"
#include "StlTestUtil.h"

using hostnand::NandChip;
using namespace stltest;

namespace {

constexpr UINT32 kBlocks = 12;
constexpr STLConfig kCfg = {96, 1, 3, 1};
constexpr UINT32 kLogUnits = kBlocks - 3;
constexpr UINT32 kTotal = kLogUnits * 240;
constexpr int kRequests = 36;

struct Request {
  bool del;
  UINT32 lsn, n;
};

std::vector<Request> Workload() {
  std::mt19937 rng(1234);
  std::vector<Request> w;
  for (int i = 0; i < kRequests; ++i) {
    UINT32 k = rng() % 10;
    Request r{};
    r.del = k == 0;
    r.n = k < 7 ? 1 : 2 + rng() % 15;
    if (r.del) r.n = 1 + rng() % 6;
    // Most requests fall on a few hot logical units, so chains grow and
    // compaction runs; the rest spread over the whole partition.
    UINT32 lu = (rng() % 3 == 0) ? rng() % kLogUnits : rng() % 3;
    r.lsn = lu * 240 + rng() % (240 - r.n);
    w.push_back(r);
  }
  return w;
}

// What a sector may read after request `done` completed and request
// `done + 1` (when any) was interrupted: the allowed versions, -1 erased.
std::vector<std::vector<int>> Allowed(int done) {
  std::vector<Request> w = Workload();
  std::vector<std::vector<int>> allowed(kTotal, std::vector<int>{0});
  for (int i = 0; i < (int)w.size() && i <= done; ++i) {
    bool interrupted = i == done;
    for (UINT32 s = w[i].lsn; s < w[i].lsn + w[i].n; ++s) {
      std::vector<int>& a = allowed[s];
      if (w[i].del) {
        a.push_back(-1);  // the old values stay possible
      } else if (interrupted) {
        a.push_back(i + 1);
      } else {
        a = {i + 1};
      }
    }
  }
  return allowed;
}

std::string gProgress;  // file the work appends the completed request numbers to

void Boot(NandChip& chip) {
  hostnand::NandSetBoardChip(&chip);
  qtest::InstallReportCapture();
  BML_Init();
  BML_Open(0);
  STL_Init();
  STLInfo info{0, 0, 0, 0};
  STL_Open(0, kPart, &info);
}

void Work(NandChip& chip) {
  int fd = open(gProgress.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  uint64_t base = chip.Operations();
  std::vector<Request> w = Workload();
  for (int i = 0; i < (int)w.size(); ++i) {
    const Request& r = w[i];
    if (r.del) {
      STL_Delete(0, kPart, r.lsn, r.n);
    } else {
      std::vector<UINT8> d = Sectors(r.lsn, r.n, i + 1);
      STL_Write(0, kPart, r.lsn, r.n, d.data());
    }
    char line[64];
    int len = snprintf(line, sizeof(line), "%d %llu\n", i,
                       (unsigned long long)(chip.Operations() - base));
    if (write(fd, line, len) != len) break;
  }
  close(fd);
}

// Completed requests and the operation count at which each ended.
std::vector<uint64_t> ReadProgress() {
  std::vector<uint64_t> ends;
  FILE* f = fopen(gProgress.c_str(), "r");
  if (!f) return ends;
  int i;
  unsigned long long ops;
  while (fscanf(f, "%d %llu", &i, &ops) == 2) ends.push_back(ops);
  fclose(f);
  return ends;
}

std::string Verify(NandChip& chip, uint64_t) {
  hostnand::NandSetBoardChip(&chip);
  qtest::InstallReportCapture();
  BML_Init();
  if (BML_Open(0) != BML_SUCCESS) return "block layer does not open";
  STL_Init();
  STLInfo info{0, 0, 0, 0};
  INT32 r = STL_Open(0, kPart, &info);
  if (r != STL_SUCCESS) return "open failed: " + std::to_string(r);
  int done = (int)ReadProgress().size();  // requests 0 .. done-1 completed
  std::vector<std::vector<int>> allowed = Allowed(done);
  std::vector<UINT8> back(kTotal * 512), e(512);
  r = STL_Read(0, kPart, 0, kTotal, back.data());
  if (r != STL_SUCCESS) return "read failed: " + std::to_string(r);
  for (UINT32 s = 0; s < kTotal; ++s) {
    bool ok = false;
    for (int v : allowed[s]) {
      if (v < 0)
        ok = ok || IsFF(back.data() + s * 512);
      else {
        Fill(e.data(), s, v);
        ok = ok || std::memcmp(back.data() + s * 512, e.data(), 512) == 0;
      }
    }
    if (!ok) {
      UINT32 got[2];
      std::memcpy(got, back.data() + s * 512, 8);
      return "sector " + std::to_string(s) + " after " + std::to_string(done) +
             " requests reads lsn " + std::to_string(got[0]) + " version " + std::to_string(got[1]);
    }
  }
  // The partition takes new writes after the reboot.
  std::vector<UINT8> d = Sectors(5, 1, 999), b(512);
  if (STL_Write(0, kPart, 5, 1, d.data()) != STL_SUCCESS ||
      STL_Read(0, kPart, 5, 1, b.data()) != STL_SUCCESS || b != d)
    return "write after the reboot failed";
  return "";
}

powercut::Scenario MakeScenario() {
  std::string dir = powercut::MakeTempDir("stl");
  gProgress = dir + "/progress";
  powercut::Scenario s;
  s.image = dir + "/nand.img";
  EXPECT_TRUE(powercut::PrepareImage(s.image, qtest::Geometry(0xF1), [](NandChip& chip) {
    qtest::FormatAndOpenOn(chip, Table(kBlocks));
    STL_Init();
    STLConfig c = kCfg;
    STL_Format(0, kPart, &c, 0);
    STLInfo info{0, 0, 0, 0};
    STL_Open(0, kPart, &info);
    std::vector<UINT8> all = Sectors(0, kTotal, 0);
    STL_Write(0, kPart, 0, kTotal, all.data());
    STL_Close(0, kPart);
    BML_Close(0);
  }));
  s.boot = Boot;
  s.operation = Work;
  s.verify = Verify;
  return s;
}

void Expect(const powercut::Report& r) {
  std::printf("%s\n", r.Summary().c_str());
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}

}  // namespace

// Every operation of the first request: a first access that allocates a unit.
TEST(StlPowerCut, EveryOperationOfTheFirstRequest) {
  powercut::Scenario s = MakeScenario();
  uint64_t n = powercut::CountOperations(s);
  std::vector<uint64_t> ends = ReadProgress();
  ASSERT_EQ(ends.size(), (size_t)kRequests);
  ASSERT_GT(n, 100u);
  Expect(powercut::SweepPowerCuts(s, 1, std::min<uint64_t>(ends[0], 15)));
}

// Operations of the request that costs the most (compaction and merging),
// a dozen spread over it: each cut costs a process pair, so the sweep is bounded.
TEST(StlPowerCut, OperationsOfTheLongestRequest) {
  powercut::Scenario s = MakeScenario();
  powercut::CountOperations(s);
  std::vector<uint64_t> ends = ReadProgress();
  ASSERT_EQ(ends.size(), (size_t)kRequests);
  size_t best = 0;
  uint64_t bestLen = ends[0];
  for (size_t i = 1; i < ends.size(); ++i)
    if (ends[i] - ends[i - 1] > bestLen) {
      best = i;
      bestLen = ends[i] - ends[i - 1];
    }
  uint64_t first = best ? ends[best - 1] + 1 : 1;
  std::printf("request %zu: operations %llu to %llu\n", best, (unsigned long long)first,
              (unsigned long long)ends[best]);
  ASSERT_GT(bestLen, 50u);  // the workload does reach a compaction
  uint64_t step = std::max<uint64_t>(1, bestLen / 12);
  for (uint64_t k = first; k <= ends[best]; k += step) {
    powercut::Report r = powercut::SweepPowerCuts(s, k, k);
    if (!r.failures.empty()) {
      Expect(r);
      return;
    }
  }
}

// A seeded sample of cut points over the whole workload, and its completion.
TEST(StlPowerCut, SampledOperationsOfTheWholeWorkload) {
  powercut::Scenario s = MakeScenario();
  uint64_t n = powercut::CountOperations(s);
  std::mt19937 rng(99);
  for (int i = 0; i < 12; ++i) {
    uint64_t k = 1 + rng() % n;
    powercut::Report r = powercut::SweepPowerCuts(s, k, k);
    if (!r.failures.empty()) {
      Expect(r);
      return;
    }
  }
  Expect(powercut::SweepPowerCuts(s, n, 0));  // the last operation, then the completed work
}
