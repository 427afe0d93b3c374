// Restarts of the FAT library inside one process. The handset ends and
// starts the library again without a reboot (the main volume's format
// unregisters the device and initialises the library anew) and unmounts
// and mounts memory cards at run time, so nothing the library remembers of
// an earlier volume may steer a later one. Each case runs one journalled
// operation on an image, restarts (terminate and init, or unmount and
// mount), puts a fresh copy of the starting image in place — as a
// reformatted volume or another card would be — and then extends or
// appends to a file. fsck.fat -n must find nothing and mtools must read
// back exactly the bytes written. A variant cuts the power in the middle
// of the first operation before the in-process restart.
#include <gtest/gtest.h>

#include <functional>

#include "Kelda4JournalTestSupport.h"

using namespace kelda4test;

namespace {

std::vector<UINT8> Head(size_t n) { return {Payload().begin(), Payload().begin() + n}; }

enum class Restart { Library, Volume };

struct Case {
  const char* name;
  Restart restart;
  bool extend;  // true: truncate to 9000 bytes; false: append 2000 bytes
  bool card;    // another volume holds the first logical device, as on the handset
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Kelda4Restart : public Kelda4Journal, public ::testing::WithParamInterface<Case> {
 protected:
  std::vector<UINT8> base;
  std::unique_ptr<blockdev::BlockDevice> mainDev;
  SimDriver mainDrv;

  // With `card` set, the main volume ("/dev/mm0" on "/b/") is mounted
  // first, so the volume under test lives on a later logical device.
  bool MountMain() {
    if (!GetParam().card) return true;
    if (!mainDev) {
      std::string path = tmp.Path("main.img");
      if (!MakeFatImage(path, 8192, "-F 16 -s 1")) return false;
      mainDev = blockdev::BlockDevice::OpenImage(path);
      if (!mainDev) return false;
    }
    mainDrv.dev = mainDev.get();
    mainDrv.name = "/dev/mm";
    EXPECT_EQ(0, Register(mainDrv));
    INT32 r = kelda4_mount(W("/dev/mm0").data(), W("/b/").data(), W("RORIVI").data(),
                           KELDA4_MOUNT_NO_LOG);
    EXPECT_EQ(0, r) << "last error " << kelda4_get_errno();
    return r == 0;
  }

  // Terminate and init of the library, the main volume mounted again.
  bool RestartLibrary() {
    kelda4_terminate();
    EXPECT_EQ(0, kelda4_init());
    return MountMain();
  }

  bool MakeBase(UINT32 sectors, const std::string& mkfs) {
    if (!MountMain()) return false;
    if (!MakeOperationsImage("rs.img", sectors, mkfs)) return false;
    dev.reset();
    base = ReadFile(img);
    return true;
  }

  // Ends what the first operation left mounted and brings up the starting
  // image again under the given kind of restart.
  bool RestartOnBase(Restart how) {
    if (dev->PowerLost()) {
      // The volume cannot be unmounted cleanly without power: the library
      // ends with its caches lost, as at a reboot.
      if (!RestartLibrary()) return false;
    } else {
      Unmount();
      if (how == Restart::Library && !RestartLibrary()) return false;
    }
    dev.reset();
    WriteFile(img, base);
    if (!MountImage(img, 0)) return false;
    // With the main volume present the card is not the first logical
    // device (the FAT cache treats device 0 differently).
    if (GetParam().card) {
      EXPECT_NE(0, Vol()->stBootRecord.wDevId);
    }
    return true;
  }

  // The second operation, then the verdict of fsck.fat and mtools.
  void SecondOpAndJudge(bool extend) {
    INT32 r = JournalledRun(extend ? "truncate_extend" : "append")();
    ASSERT_EQ(0, r) << "error " << kelda4_get_errno();
    Unmount();
    dev.reset();
    CmdResult f = Fsck(img);
    EXPECT_EQ(0, f.status) << f.out;
    std::vector<UINT8> want = extend ? Head(3000) : Payload();
    if (extend) want.resize(9000, 0);
    std::string out = img + ".read";
    ASSERT_TRUE(Mtools("mcopy -n -i " + img + " ::data.bin " + out));
    EXPECT_EQ(want, ReadFile(out));
  }
};

}  // namespace

TEST_P(Kelda4Restart, EarlierOperationsLeaveNothingBehind) {
  ASSERT_TRUE(MakeBase(4096, "-F 12 -s 1"));
  for (const JournalledOp& op : JournalledOps()) {
    SCOPED_TRACE(op.name);
    WriteFile(img, base);
    ASSERT_TRUE(MountImage(img, 0));
    ASSERT_EQ(0, op.run()) << "error " << kelda4_get_errno();
    ASSERT_TRUE(RestartOnBase(GetParam().restart));
    SecondOpAndJudge(GetParam().extend);
    if (HasFailure()) return;
  }
}

TEST_P(Kelda4Restart, PowerCutThenRestartInProcess) {
  ASSERT_TRUE(MakeBase(16384, "-F 16 -s 1"));
  for (const JournalledOp& op : JournalledOps()) {
    SCOPED_TRACE(op.name);
    for (UINT32 k : {1u, 2u, 3u}) {
      SCOPED_TRACE(k);
      WriteFile(img, base);
      ASSERT_TRUE(MountImage(img, 0));
      dev->CutPowerAfterWrites(k);
      op.run();
      ASSERT_TRUE(RestartOnBase(GetParam().restart));
      SecondOpAndJudge(GetParam().extend);
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fat, Kelda4Restart,
    ::testing::Values(Case{"library_extend", Restart::Library, true, false},
                      Case{"library_append", Restart::Library, false, false},
                      Case{"volume_extend", Restart::Volume, true, false},
                      Case{"volume_append", Restart::Volume, false, false},
                      Case{"card_library_extend", Restart::Library, true, true},
                      Case{"card_library_append", Restart::Library, false, true},
                      Case{"card_volume_extend", Restart::Volume, true, true},
                      Case{"card_volume_append", Restart::Volume, false, true}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

namespace {
class Kelda4RestartJournal : public Kelda4Journal {
 protected:
  // Device writes of an open and close of a file, which ends with the
  // journal's OK record unless the last record already was one.
  uint64_t WritesOfOpenClose() {
    uint64_t w0 = dev->WriteCount();
    INT32 fd = kelda4_open(W("/a/data.bin").data(), O_RDONLY);
    EXPECT_GE(fd, 0) << kelda4_get_errno();
    if (fd >= 0) {
      EXPECT_EQ(0, kelda4_close(fd));
    }
    return dev->WriteCount() - w0;
  }
};
}  // namespace

// The journal remembers that its last record was an OK record, to write
// no second one. That memory belongs to the mounted volume: the volume
// mounted next in the same row behaves exactly as after a fresh start.
TEST_F(Kelda4RestartJournal, RemountedVolumeStartsWithoutTheLastRecordMemory) {
  img = tmp.Path("ok.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  std::string host = tmp.Path("payload");
  WriteFile(host, std::vector<UINT8>(700, 0x42));
  ASSERT_TRUE(Mtools("mcopy -i " + img + " " + host + " ::data.bin"));
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_LOG_INIT));
  Unmount();
  kelda4_terminate();
  ASSERT_EQ(0, kelda4_init());
  ASSERT_TRUE(MountImage(img, 0));
  const uint64_t fresh = WritesOfOpenClose();
  EXPECT_EQ(1u, fresh);                // the OK record
  EXPECT_EQ(0u, WritesOfOpenClose());  // collapsed while mounted
  Unmount();
  ASSERT_TRUE(MountImage(img, 0));
  EXPECT_EQ(fresh, WritesOfOpenClose());
  Unmount();
  CmdResult f = Fsck(img);
  EXPECT_EQ(0, f.status) << f.out;
}
