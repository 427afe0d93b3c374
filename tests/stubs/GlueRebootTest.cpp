// Tests of the board glue's set-up booted twice in one process: the second
// boot's RAM volume is an empty one of its own, not the first boot's over a
// heap that was created again.
#include <vector>

#include "BoardGlueTestSupport.h"
#include "FileMgr.h"
#include "Harness.h"

namespace {

using gluetest::BootWithRamVolumes;
using gluetest::Exists;
using gluetest::FileBytes;
using gluetest::WriteBytes;

TEST(GlueReboot, ASecondBootStartsFromAnEmptyRamVolume) {
  const std::vector<unsigned char> first = {1, 2, 3}, second = {9, 8, 7, 6};
  RunInKernel([&] {
    BootWithRamVolumes();
    ASSERT_TRUE(FmCreateDir("/Media/Clips"));
    ASSERT_TRUE(WriteBytes("/Media/Clips/one.bin", first));
    // Left open, as a run that ends mid-use leaves it.
    ASSERT_NE(INVALID_HOBJ, FmOpenFile("/Media/Clips/one.bin", FM_READ));
  });
  RunInKernel([&] {
    BootWithRamVolumes();
    EXPECT_FALSE(Exists("/Media/Clips"));
    EXPECT_FALSE(Exists("/Media/Clips/one.bin"));
    ASSERT_TRUE(FmCreateDir("/Media/Clips"));
    ASSERT_TRUE(WriteBytes("/Media/Clips/two.bin", second));
    EXPECT_EQ(second, FileBytes("/Media/Clips/two.bin"));
  });
}

}  // namespace
