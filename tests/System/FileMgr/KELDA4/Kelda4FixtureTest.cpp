// Operation lists that once showed faults of the FAT library (fixtures/,
// format in fixtures/README.md), replayed on the volumes they were found
// on. Every line must give the result the model predicts; the lines marked
// as cut lines are also interrupted by a power cut at every device write
// they make (and the sync after them), the next mount replays the journal,
// and fsck.fat and mtools must find the tree before or after the line with
// every file's bytes from before or after it. After every line (and its
// sync) the image must pass fsck.fat -n; at the end the unmounted
// image must pass fsck.fat -n and mtools must show exactly the model's tree
// and bytes.
#include <gtest/gtest.h>

#include <set>

#include "Kelda4OpReplay.h"

using namespace kelda4test;

namespace {

struct Fixture {
  const char* file;
  FatVolume volume;
  std::set<size_t> cutLines;  // 1-based
  friend void PrintTo(const Fixture& f, std::ostream* os) { *os << f.file; }
};

const FatVolume kFat16{"fat16", 16384, "-F 16 -s 1"};
const FatVolume kFat12{"fat12", 4096, "-F 12 -s 1"};
const FatVolume kFat32{"fat32", 68000, "-F 32 -s 1"};

std::string FixturePath(const std::string& file) {
  return std::string(KELDA4_FIXTURES) + "/" + file;
}

class Kelda4Fixture : public Kelda4Ops, public ::testing::WithParamInterface<Fixture> {};

}  // namespace

TEST_P(Kelda4Fixture, ReplaysCleanAndSurvivesACutAtEveryWriteOfItsCutLines) {
  ASSERT_TRUE(RequireTool("fsck.fat"));
  ASSERT_TRUE(RequireTool("mcopy"));
  const Fixture& fx = GetParam();
  OpList ops;
  ASSERT_TRUE(LoadOps(FixturePath(fx.file), &ops));
  ASSERT_TRUE(MakeVolume(fx.volume));
  for (size_t i = 0; i < ops.size(); i++) {
    const size_t line = i + 1;
    if (fx.cutLines.count(line)) {
      const UINT64 before = cuts;
      EXPECT_EQ("", SweepCuts(ops[i])) << fx.file << " line " << line;
      EXPECT_GT(cuts, before) << "no cut judged at line " << line;
    }
    ASSERT_EQ("", Step(ops[i])) << fx.file << " line " << line;
    // After the sync the image on the medium is a clean volume.
    ASSERT_EQ("", JudgeImage(nullptr)) << fx.file << " after line " << line;
  }
  EXPECT_EQ(model.nodes, LibraryTree());
  EXPECT_EQ("", UnmountAndJudge()) << fx.file;
}

INSTANTIATE_TEST_SUITE_P(Lists, Kelda4Fixture,
                         ::testing::Values(Fixture{"case-only-rename.ops", kFat16, {}},
                                           Fixture{"cut-grow-zeros.ops", kFat16, {4}},
                                           Fixture{"cut-rename-duplicate.ops", kFat16, {20}},
                                           Fixture{
                                               "cut-create-orphan.ops", kFat12, {11, 14, 29, 31}},
                                           Fixture{"cut-root-extend.ops", kFat32, {3}},
                                           Fixture{"folder-name-limits.ops", kFat16, {}}),
                         [](const ::testing::TestParamInfo<Fixture>& i) {
                           std::string n = i.param.file;
                           std::string out;
                           for (char c : n.substr(0, n.find('.'))) out += (c == '-') ? '_' : c;
                           return out;
                         });
