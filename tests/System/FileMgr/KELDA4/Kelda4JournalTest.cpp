// Journal of the DAZA engine: the byte layout of records, the ring written
// at mount, the scan that finds the newest record (stamp wrap, torn
// records), and the replay of records left by a power loss. Journal files
// are put into mkfs.fat images by mtools; fsck.fat and mtools judge the
// result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "Kelda4JournalTestSupport.h"

using namespace kelda4test;

namespace {

t_dir_entry Entry(const char* name11, UINT8 attr, UINT32 first, UINT32 size) {
  t_dir_entry d;
  std::memset(&d, 0, sizeof d);
  std::memcpy(d.sDir_Name, name11, 11);
  d.cDir_Attr = attr;
  d.wDir_FstClusHi = static_cast<UINT16>(first >> 16);
  d.wDir_FstClusLo = static_cast<UINT16>(first);
  d.dwDir_FileSize = size;
  return d;
}

UINT32 Le32(const std::vector<UINT8>& b, size_t at) { return kelda4_le32(&b[at]); }

// A record of the given type with every field zero.
t_daza_log Record(UINT32 type) {
  t_daza_log l;
  std::memset(&l, 0, sizeof l);
  l.dwLogType = type;
  return l;
}

t_daza_log Ok() { return Record(enuLOG_OK); }

// An Unlink record for the entries [offset, offset + length) of the root.
t_daza_log UnlinkRecord(UINT32 offset, UINT32 length, UINT32 nextToFree, const t_dir_entry& de) {
  t_daza_log rec = Record(enuLOG_Unlink);
  t_unlink_log& u = rec.u.stUnlink;
  u.dwParentFirstCluster = 0;
  u.dwParentClusterOffset = offset;
  u.dwEntryLength = length;
  u.dwEntryCount = length / 32;
  u.dwNextFAT_ToFree = nextToFree;
  u.stDE_Old = de;
  return rec;
}

// A ring whose slot k holds an OK record of stamps[k] (-1: torn).
std::vector<UINT8> Ring(const std::vector<int>& stamps) {
  std::vector<UINT8> ring;
  for (int s : stamps) {
    std::vector<UINT8> rec = s < 0 ? std::vector<UINT8>(512, 0x5A) : EncodeRecord(Ok(), s, false);
    ring.insert(ring.end(), rec.begin(), rec.end());
  }
  return ring;
}

}  // namespace

// ---------------------------------------------------------------------------
// Record layout
// ---------------------------------------------------------------------------
TEST(Kelda4JournalCodec, RenameRecordHasTheFixedByteLayout) {
  t_daza_log l = Record(enuLOG_Rename);
  t_rename_log& r = l.u.stRename;
  r.dwParent1FirstCluster = 0x11111111;
  r.dwParent1ClusterOffset = 0x40;
  r.dwParent1EntryCount = 2;
  r.dwParent1EntryLength = 64;
  r.stDE_1 = Entry("OLD     TXT", 0x20, 0x00030005, 77);
  r.dwParent2FirstCluster = 0x22222222;
  r.stDE_2 = Entry("NEW     TXT", 0x20, 0x00030005, 77);
  r.bParent3Valid = 1;
  r.dwParent3EntryLength = 0x33;
  r.stDE_3 = Entry("TGT     TXT", 0x20, 9, 1);
  r.dwStartToFree = 9;
  std::vector<UINT8> b = EncodeRecord(l, 0x1234, false);
  ASSERT_EQ(512u, b.size());
  EXPECT_EQ((std::vector<UINT8>{'v', '1', '5', '0'}), std::vector<UINT8>(b.begin(), b.begin() + 4));
  EXPECT_EQ(0x12345670u + 0x1234, Le32(b, 4));
  EXPECT_EQ(0x1234000Bu, Le32(b, 8));
  EXPECT_EQ(0x11111111u, Le32(b, 12));
  EXPECT_EQ(0x40u, Le32(b, 20));
  EXPECT_EQ(2u, Le32(b, 24));
  EXPECT_EQ(64u, Le32(b, 28));
  EXPECT_EQ(0, std::memcmp(&b[32], "OLD     TXT", 11));
  EXPECT_EQ(0x20, b[32 + 11]);
  EXPECT_EQ(0x0003, kelda4_le16(&b[32 + 20]));  // first cluster high
  EXPECT_EQ(0x0005, kelda4_le16(&b[32 + 26]));  // first cluster low
  EXPECT_EQ(77u, Le32(b, 32 + 28));
  EXPECT_EQ(0x22222222u, Le32(b, 64));
  EXPECT_EQ(0, std::memcmp(&b[84], "NEW     TXT", 11));
  EXPECT_EQ(1u, Le32(b, 116));
  EXPECT_EQ(0x33u, Le32(b, 136));
  EXPECT_EQ(0, std::memcmp(&b[140], "TGT     TXT", 11));
  EXPECT_EQ(9u, Le32(b, 172));
  EXPECT_EQ(Le32(b, 4) + 1, Le32(b, 508));
  EXPECT_TRUE(kelda4_fs_daza_log_is_valid(b.data()));

  t_daza_log back;
  kelda4_fs_daza_log_decode(b.data(), &back, 0);
  EXPECT_EQ(0x1234000Bu, back.dwLogType);
  EXPECT_EQ(0, std::memcmp(&back.u.stRename, &r, sizeof r));
}

TEST(Kelda4JournalCodec, DeallocateAndAllocateUse16BitListsOnFat12) {
  t_daza_log l = Record(enuLOG_Deallocate);
  t_deallocate_log& d = l.u.stDeallocate;
  d.dwPrevEOF = 7;
  d.dwPrevEOF_Value = 0xFF8;
  d.dwClusterCount = 190;
  d.dwStartToFree = 0x123;
  d.dwIndexMax = 190;
  d.wIndexChain16[0] = 0x123;
  d.wIndexChain16[189] = 0xABC;
  d.bMeetEOC = 1;
  std::vector<UINT8> b = EncodeRecord(l, 3, true);
  EXPECT_EQ(0x0003000Du, Le32(b, 8));
  EXPECT_EQ(7u, Le32(b, 12));
  EXPECT_EQ(0xFF8u, Le32(b, 16));
  EXPECT_EQ(190u, Le32(b, 20));
  EXPECT_EQ(0x123u, Le32(b, 28));
  EXPECT_EQ(190u, Le32(b, 36));
  EXPECT_EQ(0x123, kelda4_le16(&b[40]));
  EXPECT_EQ(0xABC, kelda4_le16(&b[40 + 2 * 189]));
  EXPECT_EQ(1, b[420]);

  l = Record(enuLOG_Allocate);
  l.u.stAllocate.dwPrevEOF = 5;
  l.u.stAllocate.dwFSL_Count = 2;
  l.u.stAllocate.fsl16[0] = 341;
  l.u.stAllocate.fsl16[1] = 0xABC;
  l.u.stAllocate.dwNextToFree = 341;
  b = EncodeRecord(l, 0, true);
  EXPECT_EQ(341, kelda4_le16(&b[20]));
  EXPECT_EQ(0xABC, kelda4_le16(&b[22]));
  EXPECT_EQ(341u, Le32(b, 500));
  // The same list on FAT16/32 holds 32-bit cluster numbers.
  l.u.stAllocate.fsl[0] = 0x00012345;
  b = EncodeRecord(l, 0, false);
  EXPECT_EQ(0x00012345u, Le32(b, 20));
}

TEST(Kelda4JournalCodec, TornSectorFailsTheSignatureTest) {
  std::vector<UINT8> b = EncodeRecord(Ok(), 17, false);
  EXPECT_TRUE(kelda4_fs_daza_log_is_valid(b.data()));
  std::vector<UINT8> torn = b;
  kelda4_put_le32(&torn[508], Le32(b, 508) + 8);  // the tail of the next write
  EXPECT_FALSE(kelda4_fs_daza_log_is_valid(torn.data()));
  torn = b;
  torn[0] = 'w';
  EXPECT_FALSE(kelda4_fs_daza_log_is_valid(torn.data()));
}

// ---------------------------------------------------------------------------
// Ring at mount
// ---------------------------------------------------------------------------
class Kelda4JournalRing : public Kelda4Journal {};

TEST_F(Kelda4JournalRing, LogInitWritesEightNoneRecordsAndUnmountAnOkRecord) {
  img = tmp.Path("fat16.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_LOG_INIT));
  t_volume_table_entry* v = Vol();
  ASSERT_NE(nullptr, v);
  EXPECT_FALSE(v->dwFlag & enuVOLUME_NO_LOG);
  EXPECT_EQ(0u, v->dwLogCurrentSector);
  EXPECT_EQ(8u, v->dwLogCurrentTimestamp);
  Unmount();
  std::vector<UINT8> j = GetJournal(img);
  ASSERT_EQ(4096u, j.size());
  for (UINT32 k = 0; k < 8; k++) {
    const UINT8* r = &j[512 * k];
    UINT32 stamp = k == 0 ? 8 : k;
    UINT32 type = k == 0 ? enuLOG_OK : enuLOG_None;
    EXPECT_TRUE(kelda4_fs_daza_log_is_valid(r)) << k;
    EXPECT_EQ(type | (stamp << 16), kelda4_le32(r + 8)) << k;
    EXPECT_EQ(0x12345670u + stamp, kelda4_le32(r + 4)) << k;
  }
  EXPECT_EQ(0, Fsck(img).status) << Fsck(img).out;
}

TEST_F(Kelda4JournalRing, FreshVolumeGetsAJournalFileOfEightNoneRecords) {
  img = tmp.Path("fresh.img");
  ASSERT_TRUE(MakeFatImage(img, 16384, "-F 16 -s 1"));
  ASSERT_TRUE(MountImage(img, 0));
  t_volume_table_entry* v = Vol();
  EXPECT_FALSE(v->dwFlag & enuVOLUME_NO_LOG);
  EXPECT_EQ(4096u, v->stLogFTE.dwSize);
  EXPECT_EQ(8u, v->dwLogCurrentTimestamp);
  EXPECT_EQ(0u, v->dwLogCurrentSector);
  Unmount();
  std::vector<UINT8> j = GetJournal(img);
  ASSERT_EQ(4096u, j.size());
  for (UINT32 k = 1; k < 8; k++)
    EXPECT_EQ(enuLOG_None | (k << 16), kelda4_le32(&j[512 * k + 8])) << k;
  CmdResult a = kelda4test::Run("MTOOLS_SKIP_CHECK=1 mattrib -i " + img + " ::kelda4_150.ess");
  EXPECT_NE(std::string::npos, a.out.find("SH ")) << a.out;  // system, hidden
  EXPECT_EQ(0, Fsck(img).status) << Fsck(img).out;
  // The second mount finds the ring and replays nothing.
  ASSERT_TRUE(MountImage(img, 0));
  EXPECT_EQ(1u, Vol()->dwLogCurrentSector);
  EXPECT_EQ(9u, Vol()->dwLogCurrentTimestamp);
  Unmount();
}

TEST_F(Kelda4JournalRing, ReadOnlyMountNeitherReadsNorWritesTheJournal) {
  img = tmp.Path("ro.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  std::vector<UINT8> before = ReadFile(img);
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_RDONLY));
  EXPECT_TRUE(Vol()->dwFlag & enuVOLUME_NO_LOG);
  Unmount();
  EXPECT_TRUE(before == ReadFile(img));
}

TEST_F(Kelda4JournalRing, RepeatedOkRecordsAreCollapsed) {
  img = tmp.Path("ok.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_LOG_INIT));
  t_volume_table_entry* v = Vol();
  EXPECT_EQ(0, kelda4_fs_daza_log_ok(v->wVolId));
  UINT32 after = v->dwLogCurrentTimestamp;
  EXPECT_EQ(0, kelda4_fs_daza_log_ok(v->wVolId));
  EXPECT_EQ(0, kelda4_fs_daza_log_ok(v->wVolId));
  EXPECT_EQ(after, v->dwLogCurrentTimestamp);
  EXPECT_EQ(9u, after);
  Unmount();
}

// The scan finds the newest record by its stamp, across the stamp's wrap.
struct WrapCase {
  std::vector<int> stamps;
  UINT32 nextSector;
  UINT32 nextStamp;
  friend void PrintTo(const WrapCase& c, std::ostream* os) {
    for (int t : c.stamps) *os << t << ' ';
  }
};

class Kelda4JournalWrap : public Kelda4Journal, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Kelda4JournalWrap, NewestRecordDecidesTheRingPosition) {
  const WrapCase& c = GetParam();
  img = tmp.Path("wrap.img");
  std::vector<UINT8> ring = Ring(c.stamps);
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1", &ring));
  ASSERT_TRUE(MountImage(img, 0));
  t_volume_table_entry* v = Vol();
  ASSERT_NE(nullptr, v);
  EXPECT_FALSE(v->dwFlag & enuVOLUME_NO_LOG);
  EXPECT_EQ(c.nextSector, v->dwLogCurrentSector);
  EXPECT_EQ(c.nextSector * 512, v->dwLogCurrentOffset);
  EXPECT_EQ(c.nextStamp, v->dwLogCurrentTimestamp);
  // The next record goes exactly there.
  t_daza_log* l = kelda4_fs_daza_log_buffer(v);
  l->dwLogType = enuLOG_StatSet;
  EXPECT_EQ(0, kelda4_fs_daza_log_write(v, l));
  kelda4_bcm_sync_dev(v->stBootRecord.wDevId, enuBCACHE_FLUSH);
  std::vector<UINT8> j = GetJournal(img);
  ASSERT_EQ(4096u, j.size());
  EXPECT_EQ(enuLOG_StatSet | (c.nextStamp << 16), kelda4_le32(&j[512 * c.nextSector + 8]));
  Unmount();
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, Kelda4JournalWrap,
    ::testing::Values(WrapCase{{32598, 32599, 0, 1, 2, 3, 4, 5}, 0, 6},
                      WrapCase{{3, 4, 5, 6, 7, 0, 1, 2}, 5, 8},
                      WrapCase{{0, 1, 2, 3, 32596, 32597, 32598, 32599}, 4, 4},
                      WrapCase{{32597, 32598, 32599, 0, 1, 32594, 32595, 32596}, 5, 2},
                      // a torn slot does not stop the scan: the ring goes on
                      // after the newest valid record, over the torn slot
                      WrapCase{{8, 9, 10, -1, 4, 5, 6, 7}, 3, 11},
                      WrapCase{{-1, 1, 2, 3, 4, 5, 6, 7}, 0, 8}));

TEST_F(Kelda4JournalRing, EmptyRingReplaysNothingAndStartsAtSlotZero) {
  img = tmp.Path("zero.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  ASSERT_TRUE(MountImage(img, 0));
  EXPECT_EQ(0u, Vol()->dwLogCurrentSector);
  EXPECT_EQ(0u, Vol()->dwLogCurrentTimestamp);
  Unmount();
}

TEST_F(Kelda4JournalRing, JournalNameThatIsADirectoryLeavesTheVolumeWithoutJournal) {
  img = tmp.Path("dir.img");
  ASSERT_TRUE(MakeFatImage(img, 16384, "-F 16 -s 1"));
  ASSERT_TRUE(Mtools("mmd -i " + img + " ::kelda4_150.ess"));
  ASSERT_TRUE(MountImage(img, 0));
  EXPECT_TRUE(Vol()->dwFlag & enuVOLUME_NO_LOG);
  Unmount();
}

// ---------------------------------------------------------------------------
// Replay
// ---------------------------------------------------------------------------
class Kelda4JournalReplay : public Kelda4Journal {
 protected:
  // Image with one file "data.bin" of `clusters` clusters, its short entry
  // at root offset `entryOff`.
  RawGeometry geo;
  std::vector<UINT8> RingWith(const t_daza_log& rec, UINT32 stamp, bool fat12 = false) {
    std::vector<int> st;
    for (UINT32 k = 0; k < 8; k++) st.push_back(static_cast<int>(stamp - 7 + k));
    std::vector<UINT8> ring = Ring(st);
    std::vector<UINT8> r = EncodeRecord(rec, stamp, fat12);
    std::copy(r.begin(), r.end(), ring.begin() + 7 * 512);
    return ring;
  }
  // Root-directory offset of the short entry with this 11-byte name.
  long FindRoot(const std::vector<UINT8>& b, const char* name11) {
    size_t base = static_cast<size_t>(geo.reserved + geo.fats * geo.fatSectors) * 512;
    if (geo.fatBits == 32)
      base = (static_cast<size_t>(geo.firstData) + (geo.rootCluster - 2) * geo.sectorsPerCluster) *
             512;
    for (size_t o = 0; o < 512u * 32; o += 32)
      if (std::memcmp(&b[base + o], name11, 11) == 0) return static_cast<long>(o);
    return -1;
  }
  // Attaches the image as a removable card and mounts it with the journal.
  bool MountRemovable() {
    dev = blockdev::BlockDevice::OpenImage(img);
    if (!dev) return false;
    dev->SetRemovable(true);
    drv.dev = dev.get();
    drv.name = "/dev/nf";
    EXPECT_EQ(0, Register(drv));
    INT32 r = kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), 0);
    EXPECT_EQ(0, r) << "last error " << kelda4_get_errno();
    return r == 0;
  }
  size_t RootBase() const {
    if (geo.fatBits == 32)
      return (static_cast<size_t>(geo.firstData) + (geo.rootCluster - 2) * geo.sectorsPerCluster) *
             512;
    return static_cast<size_t>(geo.reserved + geo.fats * geo.fatSectors) * 512;
  }
  // Sets img to a FAT16 journal image (one sector a cluster) whose FAT
  // holds `chain` as an orphan chain, as a release cut by a power loss
  // leaves it.
  void OrphanChainImage(const std::string& name, const std::vector<UINT32>& chain) {
    img = tmp.Path(name);
    ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
    std::vector<UINT8> b = ReadFile(img);
    geo = ParseGeometry(b);
    ASSERT_EQ(16, geo.fatBits);
    RawChain(b, geo, chain);
    WriteFile(img, b);
  }
};

TEST_F(Kelda4JournalReplay, TornRecordAfterAReleaseRecordStillFinishesTheRelease) {
  ASSERT_NO_FATAL_FAILURE(OrphanChainImage("torn.img", {400, 401, 402, 700, 403}));
  t_daza_log rec = Record(enuLOG_Deallocate);
  rec.u.stDeallocate.dwStartToFree = 400;
  std::vector<int> st{8, 9, 10, -1, 4, 5, 6, 7};
  std::vector<UINT8> ring = Ring(st);
  std::vector<UINT8> r = EncodeRecord(rec, 10, false);
  std::copy(r.begin(), r.end(), ring.begin() + 2 * 512);
  ASSERT_TRUE(PutJournal(img, ring));
  EXPECT_NE(0, Fsck(img).status);  // the orphan chain is lost clusters
  ASSERT_TRUE(MountImage(img, 0));
  Unmount();
  std::vector<UINT8> b = ReadFile(img);
  for (UINT32 c : {400u, 401u, 402u, 403u, 700u}) EXPECT_EQ(0u, RawGetFat(b, geo, 0, c)) << c;
  EXPECT_TRUE(FatsEqual(b, geo));
  CmdResult f = Fsck(img);
  EXPECT_EQ(0, f.status) << f.out;
  // The torn slot now holds the release's OK record... or a later one.
  std::vector<UINT8> j = GetJournal(img);
  EXPECT_TRUE(kelda4_fs_daza_log_is_valid(&j[3 * 512]));
}

// A replay whose FAT write the device refuses fails the mount; the FAT
// sector the replay changed is still written as the failed mount lets the
// device go, so the copies do not stay apart (the mirror was written
// before copy 0), and the next mount finishes the release.
TEST_F(Kelda4JournalReplay, MountFailedInTheReplayWritesWhatTheReplayChanged) {
  ASSERT_NO_FATAL_FAILURE(OrphanChainImage("refused.img", {400, 401, 402}));
  t_daza_log rec = Record(enuLOG_Deallocate);
  rec.u.stDeallocate.dwStartToFree = 400;
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 30)));
  dev = blockdev::BlockDevice::OpenImage(img);
  ASSERT_NE(nullptr, dev);
  drv.dev = dev.get();
  drv.name = "/dev/nf";
  ASSERT_EQ(0, Register(drv));
  // FAT 0's sector of clusters 400..402 refuses the release's write and
  // its retry, twice (its sync, then the restoring of the cache state).
  blockdev::FailureRule refuse;
  refuse.sector = geo.reserved + 400 * 2 / 512;
  refuse.times = 4;
  dev->AddFailure(refuse);
  EXPECT_EQ(-1, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), 0));
  EXPECT_EQ(KELDA4_ELOG_RECOVERY, kelda4_get_errno());
  std::vector<UINT8> b = ReadFile(img);
  for (UINT32 c : {400u, 401u, 402u}) EXPECT_EQ(0u, RawGetFat(b, geo, 0, c)) << c;
  EXPECT_TRUE(FatsEqual(b, geo));
  ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), 0))
      << kelda4_get_errno();
  Unmount();
  CmdResult f = Fsck(img);
  EXPECT_EQ(0, f.status) << f.out;
}

TEST_F(Kelda4JournalReplay, WriteRecordCompletesTheShortEntry) {
  img = tmp.Path("write.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  std::string host = tmp.Path("payload");
  WriteFile(host, std::vector<UINT8>(1536, 0x77));
  ASSERT_TRUE(Mtools("mcopy -i " + img + " " + host + " ::DATA.BIN"));
  std::vector<UINT8> b = ReadFile(img);
  geo = ParseGeometry(b);
  long off = FindRoot(b, "DATA    BIN");
  ASSERT_GE(off, 0);
  t_dir_entry now;
  kelda4_fs_daza_decode_dentry(&b[RootBase() + off], &now);
  t_dir_entry old = now;
  old.dwDir_FileSize = 512;  // the entry before the write grew the file
  kelda4_fs_daza_encode_dentry(&old, &b[RootBase() + off]);
  WriteFile(img, b);
  t_daza_log rec = Record(enuLOG_Write);
  rec.u.stWrite.dwParentFirstCluster = 0;
  rec.u.stWrite.dwParentClusterOffset = static_cast<UINT32>(off);
  rec.u.stWrite.stDE_Old = old;
  rec.u.stWrite.stDE_New = now;
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 20)));
  ASSERT_TRUE(MountImage(img, 0));
  Unmount();
  b = ReadFile(img);
  t_dir_entry after;
  kelda4_fs_daza_decode_dentry(&b[RootBase() + off], &after);
  EXPECT_EQ(1536u, after.dwDir_FileSize);
  EXPECT_EQ(0, Fsck(img).status) << Fsck(img).out;
  std::vector<UINT8> j = GetJournal(img);
  EXPECT_EQ(enuLOG_OK | (21u << 16), kelda4_le32(&j[8]));  // OK record after the replay
}

TEST_F(Kelda4JournalReplay, UnlinkRecordMarksTheEntriesAndReleasesTheChain) {
  img = tmp.Path("unlink.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  std::string host = tmp.Path("payload");
  WriteFile(host, std::vector<UINT8>(3000, 0x31));
  ASSERT_TRUE(Mtools("mcopy -i " + img + " " + host + " ::LongNameFile.data"));
  std::vector<UINT8> b = ReadFile(img);
  geo = ParseGeometry(b);
  // The object's entries: long entries then the short one.
  size_t base = RootBase();
  long sfn = -1;
  for (size_t o = 0; o < 512u * 32; o += 32)
    if (b[base + o] != 0 && b[base + o] != 0xE5 && b[base + o + 11] != 0x0F &&
        !(b[base + o + 11] & 0x08) && std::memcmp(&b[base + o], "KELDA4", 6) != 0) {
      sfn = static_cast<long>(o);
      break;
    }
  ASSERT_GT(sfn, 0);
  long start = sfn;
  while (start > 0 && b[base + start - 32 + 11] == 0x0F) start -= 32;
  ASSERT_LT(start, sfn);  // it has long entries
  t_dir_entry de;
  kelda4_fs_daza_decode_dentry(&b[base + sfn], &de);
  UINT32 first = de.wDir_FstClusLo;
  t_daza_log rec =
      UnlinkRecord(static_cast<UINT32>(start), static_cast<UINT32>(sfn - start + 32), first, de);
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 100)));
  ASSERT_TRUE(MountImage(img, 0));
  Unmount();
  b = ReadFile(img);
  for (long o = start; o <= sfn; o += 32) EXPECT_EQ(0xE5, b[base + o]) << o;
  EXPECT_EQ(0u, RawGetFat(b, geo, 0, first));
  EXPECT_TRUE(FatsEqual(b, geo));
  EXPECT_EQ(0, Fsck(img).status) << Fsck(img).out;
  for (const std::string& p : MdirPaths(img)) EXPECT_EQ(std::string::npos, p.find("LongName")) << p;
}

TEST_F(Kelda4JournalReplay, UnlinkRecordOnARemovableCardKeepsAChainAnEntryNowUses) {
  img = tmp.Path("card.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  std::string host = tmp.Path("payload");
  WriteFile(host, std::vector<UINT8>(3000, 0x31));
  ASSERT_TRUE(Mtools("mmd -i " + img + " ::sub"));
  ASSERT_TRUE(Mtools("mcopy -i " + img + " " + host + " ::sub/KEEP.BIN"));
  // The record names a file that another host deleted; its chain start is
  // now KEEP.BIN's first cluster, and the old entry place is free.
  std::vector<UINT8> b = ReadFile(img);
  geo = ParseGeometry(b);
  std::string out =
      kelda4test::Run("MTOOLS_SKIP_CHECK=1 mshowfat -i " + img + " ::sub/KEEP.BIN").out;
  size_t lt = out.find('<');
  ASSERT_NE(std::string::npos, lt) << out;
  UINT32 first = static_cast<UINT32>(std::stoul(out.substr(lt + 1)));
  // The entry's place, 32 * 40, is a free place of the root.
  t_daza_log rec = UnlinkRecord(32 * 40, 32, first, Entry("GONE    BIN", 0x20, first, 3000));
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 100)));
  ASSERT_TRUE(MountRemovable());
  Unmount();
  b = ReadFile(img);
  EXPECT_NE(0u, RawGetFat(b, geo, 0, first));
  CmdResult f = Fsck(img);
  EXPECT_EQ(0, f.status) << f.out;
}

TEST_F(Kelda4JournalReplay, UnlinkRecordOnARemovableCardReleasesAChainNothingUses) {
  img = tmp.Path("card2.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  std::string host = tmp.Path("payload");
  WriteFile(host, std::vector<UINT8>(3000, 0x31));
  ASSERT_TRUE(Mtools("mmd -i " + img + " ::sub ::sub/deeper"));
  // A subdirectory filled to its last entry: its end is the end of its chain.
  for (int i = 0; i < 40; i++)
    ASSERT_TRUE(
        Mtools("mcopy -i " + img + " " + host + " ::sub/deeper/F" + std::to_string(i) + ".BIN"));
  std::vector<UINT8> b = ReadFile(img);
  geo = ParseGeometry(b);
  RawChain(b, geo, {3000, 3001, 3002});  // the deleted file's chain, left over
  WriteFile(img, b);
  t_daza_log rec = UnlinkRecord(32 * 40, 32, 3000, Entry("GONE    BIN", 0x20, 3000, 1500));
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 100)));
  ASSERT_TRUE(MountRemovable());
  Unmount();
  b = ReadFile(img);
  for (UINT32 c : {3000u, 3001u, 3002u}) EXPECT_EQ(0u, RawGetFat(b, geo, 0, c)) << c;
  CmdResult f = Fsck(img);
  EXPECT_EQ(0, f.status) << f.out;
}

TEST_F(Kelda4JournalReplay, ReplayRefusesRecordsOutsideTheVolume) {
  img = tmp.Path("bad.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  std::vector<UINT8> before = ReadFile(img);
  geo = ParseGeometry(before);
  struct Bad {
    UINT32 type;
    UINT32 a, b, c;
  };
  // Each record points outside the volume: a parent beyond the data area,
  // an offset past the root region, a count beyond a long name.
  for (const Bad& x : {Bad{enuLOG_Unlink, 0x7FFFFF, 0, 1}, Bad{enuLOG_Unlink, 0, 0x100000, 1},
                       Bad{enuLOG_Unlink, 0, 32, 400}, Bad{enuLOG_Write, 0xFFFFFFF0, 0, 1},
                       Bad{enuLOG_TruncateH, 0, 0x7FFFFFE0, 1}, Bad{enuLOG_MkDir, 0, 0, 0xFFFF}}) {
    WriteFile(img, before);
    t_daza_log rec = Record(x.type);
    if (x.type == enuLOG_Unlink) {
      rec.u.stUnlink.dwParentFirstCluster = x.a;
      rec.u.stUnlink.dwParentClusterOffset = x.b;
      rec.u.stUnlink.dwEntryCount = x.c;
      rec.u.stUnlink.dwEntryLength = x.c * 32;
      rec.u.stUnlink.dwNextFAT_ToFree = 0x7FFFFF;
    } else if (x.type == enuLOG_Write) {
      rec.u.stWrite.dwParentFirstCluster = x.a;
    } else if (x.type == enuLOG_TruncateH) {
      rec.u.stTruncate.dwParentClusterOffset = x.b;
    } else {
      rec.u.stMkDir.dwEntryCount = x.c;
      rec.u.stMkDir.dwDeallocateThis = 0x7FFFFF;
    }
    ASSERT_TRUE(PutJournal(img, RingWith(rec, 50)));
    std::vector<UINT8> staged = ReadFile(img);
    ASSERT_TRUE(MountImage(img, 0)) << x.type;
    Unmount();
    kelda4_terminate();
    ASSERT_EQ(0, kelda4_init());
    std::vector<UINT8> after = ReadFile(img);
    // Only the journal changed (its OK record): FATs and directories not.
    size_t meta = RootBase() + 512u * geo.rootSectors;
    EXPECT_TRUE(std::equal(staged.begin(), staged.begin() + static_cast<long>(meta), after.begin()))
        << "type " << x.type;
    EXPECT_EQ(0, Fsck(img).status) << x.type;
  }
}

// Replay of the records whose operations shorten, create or extend: each
// record is laid out as a cut leaves it, and the mount must bring the
// volume to a state fsck.fat accepts.
class Kelda4JournalUndo : public Kelda4JournalReplay {
 protected:
  t_dir_entry de;
  long off = -1;
  UINT32 first = 0;
  // Image with DATA.BIN of `bytes` bytes; returns its clusters.
  std::vector<UINT32> WithFile(const std::string& mkfs, UINT32 sectors, UINT32 bytes) {
    img = tmp.Path("undo.img");
    EXPECT_TRUE(MakeJournalImage(img, sectors, mkfs));
    std::string host = tmp.Path("payload");
    WriteFile(host, std::vector<UINT8>(bytes, 0x5C));
    EXPECT_TRUE(Mtools("mcopy -i " + img + " " + host + " ::DATA.BIN"));
    std::vector<UINT8> b = ReadFile(img);
    geo = ParseGeometry(b);
    off = FindRoot(b, "DATA    BIN");
    EXPECT_GE(off, 0);
    kelda4_fs_daza_decode_dentry(&b[RootBase() + off], &de);
    first = de.wDir_FstClusLo | (static_cast<UINT32>(de.wDir_FstClusHi) << 16);
    std::vector<UINT32> chain;
    UINT32 end = geo.fatBits == 12 ? 0xFF8 : (geo.fatBits == 16 ? 0xFFF8 : 0x0FFFFFF8);
    for (UINT32 c = first; c >= 2 && c < end && chain.size() < 1000; c = RawGetFat(b, geo, 0, c))
      chain.push_back(c);
    return chain;
  }
  void MountAndCheck() {
    ASSERT_TRUE(MountImage(img, 0));
    Unmount();
    CmdResult f = Fsck(img);
    EXPECT_EQ(0, f.status) << f.out;
    EXPECT_TRUE(FatsEqual(ReadFile(img), geo));
  }
};

TEST_F(Kelda4JournalUndo, TruncateLowRecordShortensEntryAndChain) {
  std::vector<UINT32> chain = WithFile("-F 16 -s 1", 16384, 1500);
  ASSERT_EQ(3u, chain.size());
  t_daza_log rec = Record(enuLOG_TruncateL);
  t_truncate_log& t = rec.u.stTruncate;
  t.dwParentClusterOffset = static_cast<UINT32>(off);
  t.stDE_Old = de;
  t.stDE_New = de;
  t.stDE_New.dwDir_FileSize = 100;
  t.dwEOF = chain[0];
  t.ful = {chain[0], 0xFFFF, 0xDEAD, 0xBEEF};  // a stale position is not used
  t.dwStartToFree = chain[1];
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 30)));
  MountAndCheck();
  std::vector<UINT8> b = ReadFile(img);
  EXPECT_EQ(0xFFFFu, RawGetFat(b, geo, 0, chain[0]));
  EXPECT_EQ(0u, RawGetFat(b, geo, 0, chain[1]));
  EXPECT_EQ(0u, RawGetFat(b, geo, 0, chain[2]));
  bool present = false;
  Mtools("mcopy -n -i " + img + " ::DATA.BIN " + tmp.Path("back"));
  std::vector<UINT8> back = ReadFile(tmp.Path("back"));
  present = back.size() == 100;
  EXPECT_TRUE(present) << back.size();
}

TEST_F(Kelda4JournalUndo, MkDirRecordWithoutItsEntryFreesTheNewCluster) {
  WithFile("-F 16 -s 1", 16384, 10);
  std::vector<UINT8> b = ReadFile(img);
  const UINT32 dirCl = 900;
  RawSetFat(b, geo, dirCl, 0xFFFF);  // the cut came after the FAT entry
  WriteFile(img, b);
  t_daza_log rec = Record(enuLOG_MkDir);
  rec.u.stMkDir.dwParentClusterOffset = 32 * 100;  // a free place in the root
  rec.u.stMkDir.dwEntryCount = 3;
  rec.u.stMkDir.dwDeallocateThis = dirCl;
  rec.u.stMkDir.stDE = Entry("NEWDIR     ", 0x10, dirCl, 0);
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 30)));
  MountAndCheck();
  EXPECT_EQ(0u, RawGetFat(ReadFile(img), geo, 0, dirCl));
}

TEST_F(Kelda4JournalUndo, Fat12AllocateRecordUndoesTheExtension) {
  std::vector<UINT32> chain = WithFile("-F 12 -s 1", 2048, 1500);
  ASSERT_EQ(12, geo.fatBits);
  ASSERT_EQ(3u, chain.size());
  // The allocation had linked the file's end to 341 (whose entry straddles
  // two FAT sectors) and 341 to 342 when the power went.
  std::vector<UINT8> b = ReadFile(img);
  RawSetFat(b, geo, chain[2], 341);
  RawSetFat(b, geo, 341, 342);
  RawSetFat(b, geo, 342, 0xFFF);
  WriteFile(img, b);
  t_daza_log rec = Record(enuLOG_Allocate);
  t_allocate_log& a = rec.u.stAllocate;
  a.dwPrevEOF = chain[2];
  a.dwFSL_Count = 2;
  a.fsl16[0] = 341;
  a.fsl16[1] = 342;
  a.dwNextToFree = 341;
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 30, true)));
  MountAndCheck();
  b = ReadFile(img);
  EXPECT_EQ(0xFFFu, RawGetFat(b, geo, 0, chain[2]));
  EXPECT_EQ(0u, RawGetFat(b, geo, 0, 341));
  EXPECT_EQ(0u, RawGetFat(b, geo, 0, 342));
}

TEST_F(Kelda4JournalUndo, RenameRecordFinishesAMoveAndLeavesOneName) {
  WithFile("-F 16 -s 1", 16384, 700);
  // A cut after the record: the source still there, nothing at the new place.
  t_daza_log rec = Record(enuLOG_Rename);
  t_rename_log& r = rec.u.stRename;
  r.dwParent1ClusterOffset = static_cast<UINT32>(off);
  r.dwParent1EntryCount = 1;
  r.dwParent1EntryLength = 32;
  r.stDE_1 = de;
  std::vector<UINT8> b = ReadFile(img);
  long freeSlot = 0;
  while (b[RootBase() + freeSlot] != 0) freeSlot += 32;
  r.dwParent2ClusterOffset = static_cast<UINT32>(freeSlot);
  r.dwParent2EntryCount = 1;
  r.dwParent2EntryLength = 32;
  r.stDE_2 = de;
  std::memcpy(r.stDE_2.sDir_Name, "MOVED   BIN", 11);
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 30)));
  MountAndCheck();
  std::vector<std::string> paths = MdirPaths(img);
  int data = 0, moved = 0;
  for (const std::string& p : paths) {
    data += p == "DATA.BIN";
    moved += p == "MOVED.BIN";
  }
  EXPECT_EQ(0, data);
  EXPECT_EQ(1, moved);
  // A record whose new place lies behind the end of the directory keeps
  // the source: a replay never hides a file.
  WithFile("-F 16 -s 1", 16384, 700);
  r.dwParent1ClusterOffset = static_cast<UINT32>(off);
  r.stDE_1 = de;
  r.dwParent2ClusterOffset = 32 * 300;
  ASSERT_TRUE(PutJournal(img, RingWith(rec, 30)));
  kelda4_terminate();
  ASSERT_EQ(0, kelda4_init());
  MountAndCheck();
  paths = MdirPaths(img);
  EXPECT_NE(paths.end(), std::find(paths.begin(), paths.end(), "DATA.BIN"));
}

// The journal file reached by its path is refused like the volume's own
// entry: opening it, asking for access, setting its status, truncating,
// renaming and deleting it all give -16; its status can be read.
TEST_F(Kelda4JournalRing, JournalFileByItsPathIsRefused) {
  img = tmp.Path("fresh.img");
  ASSERT_TRUE(MakeFatImage(img, 16384, "-F 16 -s 1"));
  ASSERT_TRUE(MountImage(img, 0));
  const std::vector<t_char> p = W("/a/kelda4_150.ess");
  t_stat st{};
  ASSERT_EQ(0, kelda4_stat(p.data(), &st));
  EXPECT_EQ(4096u, st.st_size);
  struct Case {
    const char* what;
    std::function<INT32()> call;
  };
  const Case cases[] = {
      {"open for writing", [&] { return kelda4_open(p.data(), O_RDWR); }},
      {"open for reading", [&] { return kelda4_open(p.data(), O_RDONLY); }},
      {"write access", [&] { return kelda4_access(p.data(), W_OK); }},
      {"read access", [&] { return kelda4_access(p.data(), R_OK); }},
      {"status set", [&] { return kelda4_stat_set(p.data(), &st); }},
      {"truncate", [&] { return kelda4_truncate(p.data(), 0); }},
      {"rename", [&] { return kelda4_rename(p.data(), W("/a/x").data()); }},
      {"unlink", [&] { return kelda4_unlink(p.data()); }},
  };
  for (const Case& c : cases) {
    kelda4_set_errno(0);
    EXPECT_EQ(-1, c.call()) << c.what;
    EXPECT_EQ(KELDA4_EACCESS, kelda4_get_errno()) << c.what;
  }
  Unmount();
  EXPECT_EQ(0, Fsck(img).status) << Fsck(img).out;
}
