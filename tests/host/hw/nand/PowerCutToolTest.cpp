// The power-cut sweep tool over a toy piece of work: a two-copy record
// whose copies are written in turn must always verify as old or new.
#include <gtest/gtest.h>

#include <vector>

#include "PowerCut.h"
#include "nand/NandChip.h"

using namespace hostnand;

namespace {
NandGeometry Small() {
  NandGeometry g;
  GeometryForDeviceCode(0xF1, &g);
  return g;
}
}  // namespace

TEST(PowerCutTool, CutsEveryOperationAndVerifiesEach) {
  std::string dir = powercut::MakeTempDir("tool");
  powercut::Scenario s;
  s.image = dir + "/nand.img";
  ASSERT_TRUE(powercut::PrepareImage(s.image, Small(), [](NandChip& c) {
    std::vector<uint8_t> v(4, 0x11);
    c.Program(0, 0, v.data(), 4);
  }));
  s.operation = [](NandChip& c) {
    std::vector<uint8_t> v(4, 0x22);
    c.Program(64, 0, v.data(), 4);  // new copy in block 1
    c.Erase(0);                     // old copy dropped
  };
  s.verify = [](NandChip& c, uint64_t cutAt) -> std::string {
    uint8_t a, b;
    c.Peek(0, 0, &a, 1);
    c.Peek(64, 0, &b, 1);
    if (cutAt == 0 && !(a == 0xFF && b == 0x22)) return "completed work left the wrong state";
    if (a != 0x11 && b != 0x22) return "neither copy intact";
    return "";
  };
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_EQ(r.operations, 2u);
  EXPECT_EQ(r.cutsTried, 2u);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}

TEST(PowerCutTool, ReportsABrokenInvariant) {
  std::string dir = powercut::MakeTempDir("tool2");
  powercut::Scenario s;
  s.image = dir + "/nand.img";
  ASSERT_TRUE(powercut::PrepareImage(s.image, Small(), [](NandChip& c) {
    std::vector<uint8_t> v(4, 0x11);
    c.Program(0, 0, v.data(), 4);
  }));
  // Unsafe order: the old copy is erased before the new one exists.
  s.operation = [](NandChip& c) {
    c.Erase(0);
    std::vector<uint8_t> v(4, 0x22);
    c.Program(64, 0, v.data(), 4);
  };
  s.verify = [](NandChip& c, uint64_t) -> std::string {
    uint8_t a, b;
    c.Peek(0, 0, &a, 1);
    c.Peek(64, 0, &b, 1);
    return (a != 0x11 && b != 0x22) ? "neither copy intact" : "";
  };
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_FALSE(r.failures.empty());
}
