// The computed tables of the effects are what the generator writes: the
// generator runs for real into a scratch directory and each of its files
// must equal the checked-in one byte for byte (a hand edit of a table, or a
// generator change without regenerating, fails here).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "EffectTestSupport.h"
#include "HostTools.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct GeneratedFile {
  const char* folder;
  const char* name;
};
constexpr GeneratedFile kFiles[] = {
    {"comp", "PeakCompCurves.inc"},
    {"eq8", "Eq8Tables.inc"},
    {"3d_sound", "Sound3DTables.inc"},
    {"SB", "SbTables.inc"},
};

TEST(GeneratedTables, CheckedInFilesEqualTheGeneratorsOutput) {
  hosttools::TempDir dir("fxgen");
  std::string cmd = "'";
  cmd += fxtest::Python() + "' '" + fxtest::SourceRoot() + "/tools/gen_effect_tables.py' --out '" +
         dir.Dir() + "'";
  hosttools::CmdResult r = hosttools::RunCmd(cmd);
  ASSERT_EQ(r.status, 0) << "the table generator must run (python3 from tools/deps.sh --tests):\n"
                         << r.out;
  for (const GeneratedFile& g : kFiles) {
    std::string fresh = ReadFile(dir.Path(g.name));
    std::string checkedIn =
        ReadFile(fxtest::SourceRoot() + "/src/Reference/arm/" + g.folder + "/dev_code/" + g.name);
    ASSERT_FALSE(fresh.empty()) << g.name;
    EXPECT_TRUE(fresh == checkedIn) << g.name
                                    << " differs from the generator's output; run "
                                       "python3 tools/gen_effect_tables.py";
  }
}

}  // namespace
