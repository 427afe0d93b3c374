// Shared set-up of the flash library tests (see QuorinTestUtil.h).
#include "QuorinTestUtil.h"

#include <cstring>

#include "Capture.h"

namespace qtest {

std::vector<Report> Reports() {
  std::vector<Report> out;
  // Copied into strings of its own, so the list stays valid after ClearReports.
  for (const capture::Report& r : capture::Reports()) out.push_back({r.kindName, r.expression});
  return out;
}
void ClearReports() { capture::Reset(); }
void InstallReportCapture() {
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::Reset();
}

hostnand::NandGeometry Geometry(uint8_t deviceCode) {
  hostnand::NandGeometry g;
  EXPECT_TRUE(hostnand::GeometryForDeviceCode(deviceCode, &g));
  return g;
}

// Rows fill stPEntry in the order given and are counted as they go; nothing checks the count
// against the array's size. Whatever is not set here stays 0xFF.
static QUORINPartI Table(std::initializer_list<QUORINPartEntry> rows) {
  QUORINPartI p;
  std::memset(&p, 0xFF, sizeof(p));
  std::memcpy(p.aSig, "QRNPARTI", 8);
  p.nVer = 0x11000;
  p.nNumOfPartEntry = 0;
  for (const auto& r : rows) p.stPEntry[p.nNumOfPartEntry++] = r;
  return p;
}

QUORINPartI SmallTable(UINT32 usableBlocks) {
  // The last two values of a row are first block and block count. The file system starts at block
  // 4, so usableBlocks must be above 4: the unsigned subtraction would wrap below that.
  return Table({{0, 0x22, 0, 2}, {3, 0x02, 2, 2}, {8, 0x01, 4, usableBlocks - 4}});
}

QUORINPartI BoardTable() {
  // Each row starts where the one before ends (1 + 27 = 28, 28 + 228 = 256), and the last ends
  // before block 2002. Block 0 is in no row.
  return Table({{0, 0x22, 1, 27},
                {3, 0x22, 28, 228},
                {0x10000000, 0x01, 256, 552},
                {8, 0x01, 808, 1173},
                {0x10000001, 0x01, 1981, 5},
                {0x10000002, 0x01, 1986, 16}});
}

void FormatAndOpenOn(hostnand::NandChip& chip, const QUORINPartI& table) {
  hostnand::NandSetBoardChip(&chip);
  InstallReportCapture();
  // An earlier case in the same process may have initialized the layer already, so that result
  // passes too.
  INT32 r = BML_Init();
  ASSERT_TRUE(r == BML_SUCCESS || r == BML_ALREADY_INITIALIZED);
  // BML_Format takes a non-const pointer, hence the copy.
  QUORINPartI t = table;
  ASSERT_EQ(BML_Format(0, &t, BML_INIT_FORMAT), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
}

std::unique_ptr<hostnand::NandChip> FormatAndOpen(uint8_t deviceCode, const QUORINPartI& table) {
  auto chip = std::make_unique<hostnand::NandChip>(Geometry(deviceCode));
  // A failed ASSERT there leaves only that function, so the chip is returned even when the volume
  // did not open.
  FormatAndOpenOn(*chip, table);
  return chip;
}

std::vector<UINT8> Pattern(size_t n, UINT32 seed) {
  std::vector<UINT8> v(n);
  UINT32 x = seed * 2654435761u + 1;
  for (auto& b : v) {
    x = x * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so bits 16 to 23 are taken.
    // Seed 0 starts at x = 1 and gives 0xC6 first.
    b = UINT8(x >> 16);
  }
  return v;
}

}  // namespace qtest

namespace {
// Closes what a test left open so that cases also run one after another in
// one process (ctest runs each in its own).
class CloseVolumes : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    // Stops as soon as the volume reads closed; the bound of eight keeps a close that fails from
    // looping forever.
    for (int i = 0; i < 8 && gstVolCxt[0].bVolOpen; ++i) BML_Close(0);
    hostnand::NandSetBoardChip(nullptr);
  }
};
// Initialized before main runs, which registers the listener without a call from any test; gtest's
// listener list then owns it.
const bool gListener = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CloseVolumes);
  return true;
}();
}  // namespace
