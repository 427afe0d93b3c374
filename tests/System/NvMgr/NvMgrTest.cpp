// Tests of the NV item manager: argument checks, the string limits, change
// marks and what a flush stores, the item-file image, the media routing
// (RAM-only, flash and modem items), the catalogue and factory defaults, the
// text forms without secrets, the phone-lock digest, text loading, the
// option-menu tables, the per-test override hook and the event manager's
// NV seam. Every case boots the platform in the host kernel and creates the
// manager over the memory-only host media.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Capture.h"
#include "EmSeams.h"
#include "EventMgr.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "NvInternal.h"
#include "NvMgr.h"
#include "NvStorage.h"
#include "OsAL.h"
#include "board/Board.h"

namespace {

// The capture goes in before the platform boots, so reports and debug lines raised during the boot
// already pass through it. Cases that create and delete the manager themselves call this directly;
// the others go through RunWithNv.
void BootPlatform() {
  capture::Install();
  evplatform::BootEventPlatform();
}

// Runs `body` in the kernel after creating the NV manager.
void RunWithNv(std::function<void()> body) {
  // The manager must exist before the body touches an item, so a failed DLL_CREATE ends the task
  // here. Bodies mostly copy results into locals captured by reference, and the case checks those
  // after the kernel has returned.
  RunInKernel([&] {
    BootPlatform();
    TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
    body();
  });
}

// The match is on the whole expression text, spacing included, so rewording a check in the manager
// means rewording it in the cases too. Callers use capture::Reset just before the calls under
// test, which keeps reports of the boot and the creation out of the count.
std::vector<capture::Report> RequireReports(const std::string& expr) {
  std::vector<capture::Report> out;
  for (const auto& r : capture::ReportsOfKind(ASSERTION_REQUIRE))
    if (r.expression == expr) out.push_back(r);
  return out;
}

std::string ReadStored(const char* path) {
  // The buffer is static to keep 256 KB off the task's stack. The next call overwrites it, which
  // does no harm because the result is returned as a string copy of the bytes read.
  static char buf[256 * 1024];
  UINT32 len = 0;
  // The marker keeps a file that cannot be read apart from an empty one, which gives "" with a
  // length of 0.
  if (!_NvGetStorageMedia()->readTextFile(path, buf, sizeof(buf), &len)) return "<missing>";
  return std::string(buf, len);
}

UINT32 Le32(const std::vector<UINT8>& b, size_t at) {
  // The top byte is cast before its shift because a byte of 0x80 or more shifted by 24 does not
  // fit a signed int. The bytes 04 03 02 01 give 0x01020304. The caller keeps at + 3 inside the
  // vector, as operator[] checks no bounds.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (UINT32)b[at + 3] << 24;
}

}  // namespace

// ---- Argument checks and limits ------------------------------------------------

TEST(NvItems, OutOfRangeIntegerIdsReadMinusOneAfterARequireReport) {
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "(nvItemId >= NVID_ITEM_START) && (nvItemId <= NVID_INT_ITEM_MAX)");
  // Both start at 0, so the -1 checked below must have come from NvGetInt. The ids are the two
  // edges: 1495 is still a valid integer id, 1496 is one past it, and -1 is one below the first.
  INT32 above = 0, negative = 0;
  RunWithNv([&] {
    capture::Reset();
    above = NvGetInt(1496);
    negative = NvGetInt(-1);
  });
  EXPECT_EQ(above, -1);
  EXPECT_EQ(negative, -1);
  EXPECT_EQ(
      RequireReports("(nvItemId >= NVID_ITEM_START) && (nvItemId <= NVID_INT_ITEM_MAX)").size(),
      2u);
}

TEST(NvItems, BadStringIdsAndNullBuffersChangeNothing) {
  capture::ExpectReports(
      ASSERTION_REQUIRE,
      "(nvItemId >= NVID_LONGSTR_ITEM_START) && (nvItemId <= NVID_LONGSTR_ITEM_MAX)");
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "(nvItemId >= NVID_STR_ITEM_START) && (nvItemId <= NVID_STR_ITEM_MAX)");
  capture::ExpectReports(ASSERTION_REQUIRE, "pszBuf != NULL");
  // All three start TRUE, so a FALSE afterwards is the call's own answer. Ids 361 and 21 are one
  // past the last string id, 360, and the last long-string id, 20.
  BOOL setOk = TRUE, longOk = TRUE, nullOk = TRUE;
  RunWithNv([&] {
    capture::Reset();
    setOk = NvSetString(361, "x");
    longOk = NvSetLongString(21, "x");
    // Id 0 is a valid string id, so the null buffer is the one thing wrong here and the report
    // must name pszBuf rather than the id range.
    nullOk = NvSetString(0, nullptr);
  });
  EXPECT_FALSE(setOk);
  EXPECT_FALSE(longOk);
  EXPECT_FALSE(nullOk);
  EXPECT_EQ(
      RequireReports("(nvItemId >= NVID_STR_ITEM_START) && (nvItemId <= NVID_STR_ITEM_MAX)").size(),
      1u);
  EXPECT_EQ(RequireReports("(nvItemId >= NVID_LONGSTR_ITEM_START) && (nvItemId <= "
                           "NVID_LONGSTR_ITEM_MAX)")
                .size(),
            1u);
  EXPECT_EQ(RequireReports("pszBuf != NULL").size(), 1u);
}

TEST(NvItems, A512CharacterStringReadsBackAs511AndLongerIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "AcStrlen(pszBuf)<=NV_STR_LEN_MAX");
  std::string got, unchanged;
  BOOL ok512 = FALSE, ok513 = TRUE;
  RunWithNv([&] {
    // A string of 512 characters passes the length check, which allows equality, but its slot has
    // 512 bytes including the terminator, so the last character is dropped. The 'b' in front shows
    // that the cut is made at the end and not at the start.
    std::string s512(512, 'a');
    s512[0] = 'b';
    ok512 = NvSetString(NV_SI_PHONE_USERNAME, s512.c_str());
    // NvGetString is given no buffer size, so a caller has to offer room for a full slot of
    // NV_STR_LEN_MAX bytes however short the text is expected to be.
    char buf[NV_STR_LEN_MAX];
    NvGetString(NV_SI_PHONE_USERNAME, buf);
    got = buf;
    capture::Reset();
    // One character more than the limit is refused outright instead of being cut, so the slot must
    // still hold the 511 characters from the call before.
    ok513 = NvSetString(NV_SI_PHONE_USERNAME, std::string(513, 'c').c_str());
    NvGetString(NV_SI_PHONE_USERNAME, buf);
    unchanged = buf;
  });
  EXPECT_TRUE(ok512);
  EXPECT_EQ(got.size(), 511u);
  EXPECT_EQ(got[0], 'b');
  EXPECT_FALSE(ok513);
  EXPECT_EQ(unchanged, got);
  EXPECT_EQ(RequireReports("AcStrlen(pszBuf)<=NV_STR_LEN_MAX").size(), 1u);
}

TEST(NvItems, LongStringsKeep1023Characters) {
  std::string got;
  RunWithNv([&] {
    // Same rule as for the short strings: 1024 characters are given, and 1023 plus the terminator
    // fill the slot.
    NvSetLongString(3, std::string(1024, 'L').c_str());
    char buf[NV_LONGSTR_LEN_MAX];
    NvGetLongString(3, buf);
    got = buf;
  });
  EXPECT_EQ(got, std::string(1023, 'L'));
}

// ---- Change marks and flush ----------------------------------------------------------

TEST(NvFlush, SettingAnUnchangedValueMarksNothingAndWritesNothing) {
  // The counts start at 99 so that a body that stopped early cannot pass for one that wrote
  // nothing.
  UINT32 writes[NV_FILE_MAX] = {99, 99, 99};
  UINT32 flashWrites = 99;
  RunWithNv([&] {
    // The first start wrote the factory defaults; begin from a clean count.
    NvFlush();
    _NvHostMediaReset();
    NvFlush();
    INT32 sleep = NvGetInt(NV_SI_PHONE_SLEEP);
    // Writing back the value just read still succeeds, but it must not mark the file. The manager
    // therefore has to compare old and new before marking, or every redundant set would cost a
    // file write at the next flush.
    EXPECT_TRUE(NvSetInt(NV_SI_PHONE_SLEEP, sleep));
    char name[NV_STR_LEN_MAX];
    NvGetString(NV_SI_PHONE_USERNAME, name);
    EXPECT_TRUE(NvSetString(NV_SI_PHONE_USERNAME, name));
    // The windows file holds no defaults, so nothing has marked it yet.
    EXPECT_TRUE(NvSetInt(500, NvGetInt(500)));
    EXPECT_TRUE(NvSetLongString(1, ""));
    // The mark is read before the flush, since afterwards a cleared mark would say nothing about
    // whether the sets above had raised it.
    EXPECT_FALSE(_NvIsFileChanged(NV_WINSET_FILE));
    NvFlush();
    for (int f = 0; f < NV_FILE_MAX; ++f) writes[f] = _NvHostMediaFileWrites(f);
    flashWrites = _NvHostMediaFlashWrites();
  });
  for (int f = 0; f < NV_FILE_MAX; ++f) EXPECT_EQ(writes[f], 0u) << "file " << f;
  EXPECT_EQ(flashWrites, 0u);
}

TEST(NvFlush, AChangedItemMarksOnlyItsFileAndTheFlushStoresIt) {
  BOOL before = TRUE, after[NV_FILE_MAX] = {};
  UINT32 writes[NV_FILE_MAX] = {};
  RunWithNv([&] {
    NvFlush();
    _NvHostMediaReset();
    before = _NvIsFileChanged(NV_WINSET_FILE);
    // Integer ids 450 to 1115 belong to the windows file, so id 500 must raise that file's mark
    // and leave the write counts of the system and application files at 0.
    EXPECT_TRUE(NvSetInt(500, 1234));  // an unnamed item of the windows file
    for (int f = 0; f < NV_FILE_MAX; ++f) after[f] = _NvIsFileChanged((NvFileIndex)f);
    NvFlush();
    for (int f = 0; f < NV_FILE_MAX; ++f) writes[f] = _NvHostMediaFileWrites(f);
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(after[NV_WINSET_FILE]);
  EXPECT_EQ(writes[NV_WINSET_FILE], 1u);
  EXPECT_EQ(writes[NV_SYSTEM_FILE] + writes[NV_APP_FILE], 0u);
}

TEST(NvFlush, TheTopIdsLiveInRamOnly) {
  UINT32 writes = 99;
  INT32 value = 0;
  RunWithNv([&] {
    NvFlush();
    _NvHostMediaReset();
    EXPECT_TRUE(NvSetInt(1495, 77));
    EXPECT_TRUE(NvSetString(360, "ram"));
    // NvWriteInt normally stores its item at once. For an id without a file it must change the RAM
    // copy and write nothing, which the zero total over the three files shows.
    EXPECT_TRUE(NvWriteInt(1495, 78));
    NvFlush();
    writes = _NvHostMediaFileWrites(0) + _NvHostMediaFileWrites(1) + _NvHostMediaFileWrites(2);
    NvReinitialize();  // as at the next power-on
    value = NvGetInt(1495);
  });
  EXPECT_EQ(writes, 0u);
  EXPECT_EQ(value, 0);
}

// The item file is the items in id order, then the sum of its 32-bit words
// and the age; the first write after power-on has age 1.
TEST(NvFlush, TheSystemFileImageIsByteExact) {
  // The offsets checked below follow from the item counts of the system file: 450 integers of 4
  // bytes fill 0 to 1799, 205 strings of 512 bytes start at 1800, one long string of 1024 bytes
  // starts at 1800 + 205 * 512 = 106760, and the sum and the age take the last 8 bytes. That makes
  // 107792 in all, so a change to an id range or a slot size moves these numbers.
  std::vector<UINT8> image;
  RunWithNv([&] {
    NvSetInt(0, 0x01020304);
    NvSetInt(449, -2);
    NvSetString(0, "AB");
    NvSetLongString(0, "Z");
    NvFlush();
    image.resize(107792);
    EXPECT_TRUE(_NvGetStorageMedia()->readFile(NV_SYSTEM_FILE, image.data(), 107792));
  });
  ASSERT_EQ(image.size(), 107792u);
  EXPECT_EQ((std::vector<UINT8>(image.begin(), image.begin() + 4)),
            (std::vector<UINT8>{0x04, 0x03, 0x02, 0x01}));
  // Id 449 is the file's last integer, at offset 1796. The value -2 is stored in two's complement,
  // hence 0xFFFFFFFE.
  EXPECT_EQ(Le32(image, 449 * 4), 0xFFFFFFFEu);
  EXPECT_EQ(image[1800], 'A');
  EXPECT_EQ(image[1801], 'B');
  EXPECT_EQ(image[1802], 0);
  EXPECT_EQ(image[1800 + 205 * 512], 'Z');
  UINT32 sum = 0;
  // The sum runs over the 107784 item bytes, that is 26946 words, and wraps modulo 2 to the 32nd.
  // The sum itself and the age are not part of it.
  for (size_t i = 0; i < 107792 - 8; i += 4) sum += Le32(image, i);
  EXPECT_EQ(Le32(image, 107792 - 8), sum);
  // The age has a lower bound instead of an exact value, because it depends on how many times the
  // file was written before this flush, the storing of the defaults included.
  EXPECT_GE(Le32(image, 107792 - 4), 1u);
}

TEST(NvFlush, FlushedValuesSurviveAReinitialisation) {
  INT32 i = 0;
  std::string s;
  RunWithNv([&] {
    NvSetInt(NV_SI_PHONE_DIM, 9);
    NvSetString(NV_SI_SCREEN_IDLE_GREETINGMSG, "hello");
    NvFlush();
    NvSetInt(NV_SI_PHONE_DIM, 1);  // not flushed: lost
    // Reinitialising drops the RAM copy and loads the files again. The 9 that comes back is the
    // flushed value; a 1 would mean that the unflushed set had survived.
    NvReinitialize();
    i = NvGetInt(NV_SI_PHONE_DIM);
    char buf[NV_STR_LEN_MAX];
    NvGetString(NV_SI_SCREEN_IDLE_GREETINGMSG, buf);
    s = buf;
  });
  EXPECT_EQ(i, 9);
  EXPECT_EQ(s, "hello");
}

TEST(NvFlush, ACorruptItemFileLeavesItsItemsZero) {
  INT32 value = -1;
  RunWithNv([&] {
    NvSetInt(NV_SI_PHONE_DIM, 9);
    NvFlush();
    std::vector<UINT8> image(107792);
    _NvGetStorageMedia()->readFile(NV_SYSTEM_FILE, image.data(), 107792);
    // Byte 100 belongs to integer id 25, as 100 / 4 = 25. The stored sum is left as it was, so it
    // no longer matches the items and the load must not take the file's contents over.
    image[100] ^= 0x40;  // a bit flip the checksum catches
    _NvGetStorageMedia()->writeFile(NV_SYSTEM_FILE, image.data(), 107792);
    NvReinitialize();
    value = NvGetInt(NV_SI_PHONE_DIM);
  });
  // The item reads 0 and not 9, so neither the rejected file nor the former RAM copy supplies a
  // value.
  EXPECT_EQ(value, 0);
}

// ---- Media routing -----------------------------------------------------------------------

TEST(NvMedia, ItemsFollowTheirMedium) {
  struct Row {
    NvIdType type;
    UINT32 id;
    NvMediaType media;
  };
  // Id 1495 has the file-system medium although it is never stored: RAM-only items are told apart
  // by _NvGetFileIndex, which gives NV_FILE_NONE for them, and not by their medium. Code that
  // decides whether an item gets stored has to look at both.
  const Row rows[] = {
      {NV_INT_TYPE, NV_SI_SLIENT_BOOT, NV_MEDIA_FLASH},
      {NV_INT_TYPE, NV_SI_SYSTEM_DEBUG_LEVEL, NV_MEDIA_FLASH},
      {NV_INT_TYPE, NV_SI_UPLOAD_DISABLED, NV_MEDIA_FLASH},
      {NV_STR_TYPE, NV_SI_RC2_SALES_CODE, NV_MEDIA_FLASH},
      {NV_INT_TYPE, NV_SI_PRODUCT_INFO_I, NV_MEDIA_MODEM},
      {NV_STR_TYPE, NV_SI_PRODUCT_CODE_I, NV_MEDIA_MODEM},
      {NV_INT_TYPE, 0, NV_MEDIA_FILESYSTEM},
      {NV_INT_TYPE, 1495, NV_MEDIA_FILESYSTEM},
      {NV_LONGSTR_TYPE, 20, NV_MEDIA_FILESYSTEM},
  };
  std::vector<int> got;
  RunWithNv([&] {
    for (const Row& r : rows) got.push_back(_NvGetMedia(r.type, r.id));
  });
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(got[i], rows[i].media) << "row " << i;
}

TEST(NvMedia, FileOfAnItemFollowsTheComparisonRule) {
  struct Row {
    NvIdType type;
    UINT32 id;
    NvFileIndex file;
  };
  // The integer rows come in pairs on either side of a border, such as 449 and 450 or 1494 and
  // 1495, so a comparison that is off by one shows up here.
  const Row rows[] = {
      {NV_INT_TYPE, 449, NV_SYSTEM_FILE},   {NV_INT_TYPE, 450, NV_WINSET_FILE},
      {NV_INT_TYPE, 1115, NV_WINSET_FILE},  {NV_INT_TYPE, 1116, NV_APP_FILE},
      {NV_INT_TYPE, 1494, NV_APP_FILE},     {NV_INT_TYPE, 1495, NV_FILE_NONE},
      {NV_STR_TYPE, 204, NV_SYSTEM_FILE},   {NV_STR_TYPE, 205, NV_WINSET_FILE},
      {NV_STR_TYPE, 265, NV_APP_FILE},      {NV_STR_TYPE, 360, NV_FILE_NONE},
      {NV_LONGSTR_TYPE, 0, NV_SYSTEM_FILE}, {NV_LONGSTR_TYPE, 10, NV_WINSET_FILE},
      {NV_LONGSTR_TYPE, 11, NV_APP_FILE},   {NV_LONGSTR_TYPE, 20, NV_FILE_NONE},
  };
  // This runs without the kernel or the manager, so the file index has to stay a plain function of
  // type and id.
  for (const Row& r : rows) EXPECT_EQ(_NvGetFileIndex(r.type, r.id), r.file) << r.id;
}

TEST(NvMedia, FlashItemsAreOneRecordWrittenOnlyWhenTheyChange) {
  UINT32 firstWrites = 0, secondWrites = 0;
  INT32 after = 0;
  RunWithNv([&] {
    _NvHostMediaReset();
    // NvWriteInt stores a flash item at once, so the count is 1 before any flush. The count is
    // cumulative: still 1 after NvFlush means that the write left no pending mark behind.
    EXPECT_TRUE(NvWriteInt(NV_SI_SYSTEM_DEBUG_LEVEL, 2));
    firstWrites = _NvHostMediaFlashWrites();
    NvFlush();  // nothing changed since the record
    secondWrites = _NvHostMediaFlashWrites();
    NvReinitialize();
    after = NvGetInt(NV_SI_SYSTEM_DEBUG_LEVEL);
  });
  EXPECT_EQ(firstWrites, 1u);
  EXPECT_EQ(secondWrites, 1u);
  EXPECT_EQ(after, 2);
}

TEST(NvMedia, ModemItemsAreRefusedBySetsAndReadFromTheBackupBlock) {
  BOOL setOk = TRUE, writeOk = FALSE;
  INT32 absent = 0, present = 0;
  std::string code;
  RunWithNv([&] {
    // A modem item cannot be changed through the set path. The read that follows gives -1, the
    // answer for an item absent from the backup block, which shows that the refused 5 was kept
    // nowhere. NvWriteInt is the way that reaches the block.
    setOk = NvSetInt(NV_SI_PRODUCT_INFO_I, 5);
    absent = NvGetInt(NV_SI_PRODUCT_INFO_I);
    writeOk = NvWriteInt(NV_SI_PRODUCT_INFO_I, 0x12345);
    present = NvGetInt(NV_SI_PRODUCT_INFO_I);
    EXPECT_TRUE(NvWriteString(NV_SI_PRODUCT_CODE_I, "GT-X1234-EXAMPLE-CODE-LONG"));
    char buf[NV_STR_LEN_MAX];
    NvGetString(NV_SI_PRODUCT_CODE_I, buf);
    code = buf;
  });
  EXPECT_FALSE(setOk);
  EXPECT_EQ(absent, -1);
  EXPECT_TRUE(writeOk);
  EXPECT_EQ(present, 0x2345);               // the first 16 bits
  EXPECT_EQ(code, "GT-X1234-EXAMPLE-COD");  // the backup item holds 20 bytes
}

// ---- Catalogue and defaults -------------------------------------------------------------

namespace {
struct ExpectedName {
  NvIdType type;
  UINT32 id;
  const char* name;
};
// The included file supplies the rows of this initialiser and must hold nothing else. Its order
// matters: all system-table rows first, then the application table's, because the comparison walks
// both tables with one running index.
const ExpectedName kExpectedNames[] = {
#include "NvExpectedNames.inc"
};
}  // namespace

// One index k runs on through both tables. The bound check inside the loop ends the case before a
// table that has grown, or lost its end record, could lead to a read past the expected names.
TEST(NvCatalogue, EveryItemOfBothTablesHasItsNameInOrder) {
  ASSERT_EQ(std::size(kExpectedNames), size_t(655 + 406));
  size_t k = 0;
  for (const NvStrIdType* table : {NvStrIdSysTable, NvStrIdAppTable}) {
    for (const NvStrIdType* row = table; row->pszName != nullptr; ++row, ++k) {
      ASSERT_LT(k, std::size(kExpectedNames));
      EXPECT_EQ(row->id, kExpectedNames[k].id) << k;
      EXPECT_EQ(row->type, kExpectedNames[k].type) << k;
      EXPECT_STREQ(row->pszName, kExpectedNames[k].name) << k;
    }
  }
  EXPECT_EQ(k, std::size(kExpectedNames));
  // The total alone would also hold for 656 + 405 rows, so the end record is checked at its exact
  // place in each table.
  EXPECT_EQ(NvStrIdSysTable[655].pszName, nullptr);
  EXPECT_EQ(NvStrIdAppTable[406].pszName, nullptr);
}

TEST(NvCatalogue, NamesAndIdsConvertBothWaysWithoutRegardToCase) {
  for (const ExpectedName& e : kExpectedNames) {
    // Going both ways needs a one-to-one catalogue: if two rows shared an id and type under
    // different names, one of the names would fail here.
    EXPECT_STREQ(__OemNvConvertStringID(e.id, e.type), e.name);
    NvIdType type;
    UINT32 id;
    std::string lower(e.name);
    // The cast to unsigned char is needed because std::tolower is undefined for a negative char.
    for (char& c : lower) c = (char)std::tolower((unsigned char)c);
    ASSERT_TRUE(__OemNvConvertIntID(lower.c_str(), &type, &id)) << e.name;
    EXPECT_EQ(id, e.id);
    EXPECT_EQ(type, e.type);
  }
  EXPECT_EQ(__OemNvConvertStringID(500, NV_INT_TYPE), nullptr);
  // An unknown name returns FALSE with null result pointers, so the lookup must not write its
  // results before it has found a row.
  EXPECT_FALSE(__OemNvConvertIntID("NV_SI_NO_SUCH_ITEM", nullptr, nullptr));
  // Spot checks of the id constants against the names.
  EXPECT_EQ(NV_SI_MODE_NORMAL_CALL_ALERT_TYPE, 32);
  EXPECT_EQ(NV_SI_MODE_SLEEPING_PHONE_VIBRATION_LEVEL, 157);
  EXPECT_EQ(NV_SI_MODE_FLIGHT_FOLDER_TONE_PATH, 116);
  EXPECT_EQ(NV_SI_QUICK_ACCESS_APP_ID, 1434);
  EXPECT_EQ(NV_SI_WIDGET_MEMO_3, 353);
}

// The plain scan the id-to-name lookup must agree with: the system table,
// then the application table, first row with the id and type.
static const char* ScanForName(UINT32 id, NvIdType type) {
  // The order of the tables is part of the rule: should both hold the same id and type, the system
  // table's name wins.
  for (const NvStrIdType* table : {NvStrIdSysTable, NvStrIdAppTable})
    for (const NvStrIdType* row = table; row->pszName != nullptr; ++row)
      if (row->id == id && row->type == type) return row->pszName;
  return nullptr;
}

TEST(NvCatalogue, IdLookupGivesTheSameRowAsAScanForEveryCatalogueEntry) {
  size_t rows = 0;
  for (const NvStrIdType* table : {NvStrIdSysTable, NvStrIdAppTable}) {
    for (const NvStrIdType* row = table; row->pszName != nullptr; ++row, ++rows) {
      // The very pointer of the row the scan meets first, not just an equal text.
      const char* expected = ScanForName(row->id, row->type);
      ASSERT_NE(expected, nullptr) << row->pszName;
      // On two const char pointers EXPECT_EQ compares addresses, so a lookup that returned a copy
      // or another row with the same text would fail.
      EXPECT_EQ(__OemNvConvertStringID(row->id, row->type), expected) << row->pszName;
    }
  }
  // The row count shows that the loop really walked both tables and did not stop at an early null
  // name.
  EXPECT_EQ(rows, size_t(NV_SYS_TABLE_COUNT + NV_APP_TABLE_COUNT));
}

TEST(NvCatalogue, IdLookupAgreesWithAScanOnIdsAndTypesWithoutARow) {
  // Every id of every type up to past the largest item, found or not.
  size_t notFound = 0;
  for (UINT32 type : {0u, 1u, 2u, 3u}) {
    // With 1495 as the largest integer id this reaches 1559, so 1560 ids are tried for each of
    // four types, 6240 lookups in all. That covers the area just past the end, where a lookup by
    // index could run off its table.
    for (UINT32 id = 0; id <= NVID_INT_ITEM_MAX + 64; ++id) {
      const char* expected = ScanForName(id, (NvIdType)type);
      notFound += expected == nullptr ? 1 : 0;
      EXPECT_EQ(__OemNvConvertStringID(id, (NvIdType)type), expected) << type << "/" << id;
    }
  }
  EXPECT_GT(notFound, size_t(0));
  // Rows that do not exist: gaps, the long-string type (no named rows), a
  // widget-set string that has no catalogue row, the far end of the range
  // and types past the last one.
  struct Miss {
    UINT32 id;
    UINT32 type;
  };
  // The id 0xFFFFFFFF is there because arithmetic on it wraps: a bound check written as id + 1
  // would see 0 and let it through.
  const Miss kMissingRows[] = {
      {500, NV_INT_TYPE},
      {NVID_INT_ITEM_MAX + 1, NV_INT_TYPE},
      {0, NV_LONGSTR_TYPE},
      {NV_SI_WINSET_CUBEMENU_BITMAP_FILE, NV_STR_TYPE},
      {0xFFFFFFFFu, NV_INT_TYPE},
      {0xFFFFFFFFu, NV_STR_TYPE},
      {0, 3},
      {0, 0xFFFFFFFFu},
  };
  for (const Miss& m : kMissingRows) {
    // The scan is asked first to prove that the row is really absent. If an item is ever added to
    // the catalogue at one of these ids, this line fails and the row has to be replaced.
    EXPECT_EQ(ScanForName(m.id, (NvIdType)m.type), nullptr) << m.type << "/" << m.id;
    EXPECT_EQ(__OemNvConvertStringID(m.id, (NvIdType)m.type), nullptr) << m.type << "/" << m.id;
  }
}

TEST(NvDefaults, EveryDefaultBelongsToANamedFileItemAndTheCountsHold) {
  // A new default has to raise this count or the next one. It also needs a row in the catalogue,
  // and its item must live in a file, not in flash or modem storage.
  EXPECT_EQ(_NvDefaultIntCount(), 567);
  EXPECT_EQ(_NvDefaultStringCount(), 250);
  RunWithNv([&] {
    for (UINT32 id = 0; id <= NVID_INT_ITEM_MAX; ++id) {
      // The null result pointer asks just whether the item has a default, without fetching the
      // value.
      if (!_NvGetIntDefault(id, nullptr)) continue;
      EXPECT_NE(__OemNvConvertStringID(id, NV_INT_TYPE), nullptr) << id;
      EXPECT_EQ(_NvGetMedia(NV_INT_TYPE, id), NV_MEDIA_FILESYSTEM) << id;
    }
    for (UINT32 id = 0; id <= NVID_STR_ITEM_MAX; ++id) {
      if (!_NvGetStringDefault(id, nullptr)) continue;
      EXPECT_NE(__OemNvConvertStringID(id, NV_STR_TYPE), nullptr) << id;
      EXPECT_EQ(_NvGetMedia(NV_STR_TYPE, id), NV_MEDIA_FILESYSTEM) << id;
    }
  });
}

// The product's listed defaults, and every other default read back after a
// reset exactly as the catalogue gives it.
TEST(NvDefaults, AResetWritesEveryCatalogueDefault) {
  struct IntRow {
    int id;
    INT32 value;
  };
  // These values are written out here rather than taken from _NvGetIntDefault, so an altered
  // catalogue value is caught as well. The loops after the reset cover the other defaults,
  // comparing the items with the catalogue itself.
  const IntRow ints[] = {
      {0, 1},     {1, 1},     {2, 1},     {3, 4096},  {4, 16},     {5, 0},    {6, 0},    {7, 72},
      {8, 0},     {9, 0},     {10, 0},    {11, 2},    {12, 2},     {13, 2},   {14, 0},   {15, 3},
      {17, 80},   {18, 84},   {28, 1},    {29, 1},    {30, 48},    {31, 52},  {261, 1},  {263, 8},
      {269, 30},  {270, 5},   {271, 10},  {272, 5},   {276, 0},    {277, 1},  {298, 0},  {299, 17},
      {300, 0},   {335, 1},   {406, 100}, {446, 0},   {1117, 100}, {1121, 1}, {1122, 0}, {1126, 58},
      {1170, 66}, {1189, 66}, {1246, 4},  {1433, -1},
  };
  struct StrRow {
    int id;
    const char* value;
  };
  const StrRow strs[] = {
      {1, "/SystemFS/Media/Sounds/Corvane Tune.mp3"},
      {12, "/SystemFS/Media/Sounds/Corvane Tune.mp3"},
      {4, "/System/MediaSet/Sound/MessageAlert/Message incoming 01.wav"},
      {15, "/System/MediaSet/Vibration/IncomingCall/manner mode 1.ivt"},
      {19, "/System/MediaSet/Vibration/MessageAlert/Message alert 01.ivt"},
      {25, "/System/MediaSet/Sound/KeyTone/Feltrim"},
      {184, "/System/MediaSet/Sound/KeyTone/Feltrim"},
      {26, "/System/MediaSet/Sound/EffectTone"},
      {192, "/System/MediaSet/Sound/TouchTone/Feltrim"},
      {188, "/System/Rsrc/Bmp/Black/"},
      {266, "How are you today?"},
      {284, "Welcome to 3G"},
  };
  std::vector<INT32> gotInts;
  std::vector<std::string> gotStrs;
  int mismatches = 0;
  INT32 unnamed = 0, flash = 0;
  RunWithNv([&] {
    // Each integer that has a default first gets 12345, a value not found in the list above, so a
    // default read afterwards was put there by the reset and is not left over from the creation.
    for (UINT32 id = 0; id <= NVID_INT_ITEM_MAX; ++id)
      if (_NvGetIntDefault(id, nullptr)) NvSetInt((int)id, 12345);
    NvSetInt(500, 4242);
    NvWriteInt(NV_SI_SYSTEM_DEBUG_LEVEL, 3);
    EXPECT_TRUE(NvReset(NV_RESET_ALL));
    for (const IntRow& r : ints) gotInts.push_back(NvGetInt(r.id));
    char buf[NV_STR_LEN_MAX];
    for (const StrRow& r : strs) {
      NvGetString(r.id, buf);
      gotStrs.push_back(buf);
    }
    for (UINT32 id = 0; id <= NVID_INT_ITEM_MAX; ++id) {
      INT32 v;
      if (_NvGetIntDefault(id, &v) && NvGetInt((int)id) != v) ++mismatches;
    }
    for (UINT32 id = 0; id <= NVID_STR_ITEM_MAX; ++id) {
      const char* v;
      // The lock code is skipped because it is stored as a salted derivation, so its slot never
      // equals the plain text of the catalogue.
      if (id == NV_SI_PHONELOCK_PASSWD) continue;
      if (_NvGetStringDefault(id, &v)) {
        NvGetString((int)id, buf);
        if (std::strcmp(buf, v) != 0) ++mismatches;
      }
    }
    unnamed = NvGetInt(500);
    flash = NvGetInt(NV_SI_SYSTEM_DEBUG_LEVEL);
  });
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(gotInts[i], ints[i].value) << ints[i].id;
  for (size_t i = 0; i < std::size(strs); ++i) EXPECT_EQ(gotStrs[i], strs[i].value) << strs[i].id;
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(unnamed, 4242);  // unnamed items are not touched
  EXPECT_EQ(flash, 3);       // nor are flash items
}

TEST(NvDefaults, FeatureDependentDefaultsFollowTheFeatureItems) {
  INT32 down = 0, block = 0, wheel = 0;
  RunWithNv([&] {
    // The overrides are set after the creation and still change the answers, so these defaults
    // have to be worked out at the time of the call and not once at start.
    _NvTestOverrideInt(NV_SI_APP_FEATURE_GOOGLE_SEARCH, 0);
    _NvTestOverrideInt(NV_SI_APP_FEATURE_GPS_NAVI, 1);
    _NvGetIntDefault(NV_SI_SHORTCUT_DOWN, &down);
    _NvGetIntDefault(NV_SI_MAIN_MENU_BLOCK_02, &block);
    _NvGetIntDefault(NV_SI_MAIN_MENU_WHEEL_09, &wheel);
  });
  EXPECT_EQ(down, 32);
  EXPECT_EQ(block, 80);
  EXPECT_EQ(wheel, 46);
}

TEST(NvDefaults, CreationWithAnotherSystemVersionResetsToDefaults) {
  INT32 version = 0, sleep = 0;
  RunInKernel([&] {
    BootPlatform();
    NvDispatch(DLL_CREATE, 0, 0, nullptr);
    // Both writes store their item at once, so they are in the file before the manager is deleted.
    // The second creation finds 71 where it wants 72 and resets, which turns the 99 back into 30
    // as well.
    NvWriteInt(NV_SI_SYSTEM_VERSION, 71);
    NvWriteInt(NV_SI_PHONE_SLEEP, 99);
    NvDispatch(DLL_DELETE, 0, 0, nullptr);
    NvDispatch(DLL_CREATE, 0, 0, nullptr);
    version = NvGetInt(NV_SI_SYSTEM_VERSION);
    sleep = NvGetInt(NV_SI_PHONE_SLEEP);
  });
  EXPECT_EQ(version, 72);
  EXPECT_EQ(sleep, 30);
}

// The creation switches the phone status to its debug state exactly when
// the debug-state item is 1 (its default).
TEST(NvDefaults, CreationSwitchesThePhoneStatusToDebugStateWhenTheItemIsOne) {
  // The vector is static because the switch is given a lambda without captures, which can reach a
  // static but not a local. Being static it also keeps its contents, so it is cleared at the start
  // of each pass.
  static std::vector<BOOL> calls;
  std::vector<std::vector<BOOL>> seen;
  RunInKernel([&] {
    BootPlatform();
    _NvSetPhoneStatusDebugSwitch([](BOOL b) { calls.push_back(b); });
    for (INT32 state : {1, 0}) {
      calls.clear();
      NvDispatch(DLL_CREATE, 0, 0, nullptr);
      seen.push_back(calls);
      // The item is read during creation, so the state for the next pass has to be written before
      // this manager goes. The first pass runs with the default 1 and leaves 0; the second runs
      // with 0 and puts 1 back.
      NvWriteInt(NV_SI_SYSTEM_DEBUG_STATE, state == 1 ? 0 : 1);
      NvDispatch(DLL_DELETE, 0, 0, nullptr);
    }
    _NvSetPhoneStatusDebugSwitch(nullptr);
  });
  EXPECT_EQ(seen, (std::vector<std::vector<BOOL>>{{TRUE}, {}}));
}

// Every read and write of an item file gives its duration as a
// "Performance Test" line.
TEST(NvFlush, EveryItemFileOperationPrintsItsDuration) {
  std::vector<std::string> lines;
  RunWithNv([&] {
    // Debug lines of the manager appear only with its debug cases and a high enough level switched
    // on. The capture is reset after that, so the lines of the creation are not counted.
    gSysDebugConfig.diagnoseInfo[MID_NVMGR].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    capture::Reset();
    NvWriteInt(NV_SI_PHONE_DIM, 7);
    NvSetInt(NV_SI_PHONE_SLEEP, 41);
    NvFlush();
    NvReinitialize();
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_NVMGR))
      if (l.message.rfind("Performance Test", 0) == 0) lines.push_back(l.message);
  });
  // The five lines are one item write from NvWriteInt, one file write from the flush, which finds
  // just the system file changed, and three reads, one for each item file, from NvReinitialize.
  ASSERT_EQ(lines.size(), 5u);
  // The call rfind(text, 0) == 0 is a test for a prefix. The rest of the line holds the measured
  // duration, which differs from run to run.
  EXPECT_EQ(lines[0].rfind("Performance Test : write item /NV/nv_system_0.cfg ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("Performance Test : write /NV/nv_system_0.cfg ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Performance Test : read /NV/nv_system_0.cfg ", 0), 0u);
  EXPECT_EQ(lines[4].rfind("Performance Test : read /NV/nv_psh_0.cfg ", 0), 0u);
}

// ---- Text forms and secrets ---------------------------------------------------------------

TEST(NvText, TheDebugDumpListsNamedItemsAndNoSecret) {
  std::string text;
  RunWithNv([&] {
    NvSetString(NV_SI_PROTO_USER_PASSWD, "proto-secret");
    NvSetString(NV_SI_PHONELOCK_PASSWD, "4321");
    NvSetInt(NV_SI_PHONE_SLEEP, 31);
    EXPECT_TRUE(NvGetTextFile());
    text = ReadStored(NV_DEBUG_INI);
  });
  EXPECT_EQ(text.rfind("#Version\r\nVersion=1\r\n#NvId\r\nNV_SI_LOCALE_LANGUAGE=1\r\n", 0), 0u);
  // The line breaks on both sides make this match a whole line, so a value such as 310 or a longer
  // item name would not pass.
  EXPECT_NE(text.find("\r\nNV_SI_PHONE_SLEEP=31\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nNV_SI_SCREEN_IDLE_GREETINGMSG=How are you today?\r\n"),
            std::string::npos);
  EXPECT_EQ(text.find("PASSWD"), std::string::npos);
  EXPECT_EQ(text.find("proto-secret"), std::string::npos);
  // The search covers the whole dump, so the digits 4321 may not turn up in another listed item's
  // value either. That matters when a default is added or changed.
  EXPECT_EQ(text.find("4321"), std::string::npos);
}

// The stored form "$P1$" count "$" 32 hex salt "$" 64 hex digest.
bool IsDerivedForm(const std::string& v) {
  if (v.rfind("$P1$", 0) != 0) return false;
  // The count starts at index 4 and ends at the next "$"; an end at 4 means there is no count. For
  // a count of 60000 countEnd is 9, the salt fills 10 to 41, the separator is at 9 + 33 = 42 and
  // the length is 9 + 98 = 107. Digits and hex are not checked, just the shape.
  size_t countEnd = v.find('$', 4);
  if (countEnd == std::string::npos || countEnd == 4) return false;
  return v.size() == countEnd + 1 + 32 + 1 + 64 && v[countEnd + 33] == '$';
}

TEST(NvText, ThePhoneLockCodeIsKeptAsASlowSaltedDerivation) {
  std::string stored, storedTwice;
  BOOL right = FALSE, wrong = TRUE, empty = TRUE, rightAgain = FALSE;
  RunWithNv([&] {
    EXPECT_TRUE(NvWriteString(NV_SI_PHONELOCK_PASSWD, "0000"));
    char buf[NV_STR_LEN_MAX];
    NvGetString(NV_SI_PHONELOCK_PASSWD, buf);
    stored = buf;
    right = NvCheckPhoneLockPassword("0000");
    wrong = NvCheckPhoneLockPassword("0001");
    empty = NvCheckPhoneLockPassword("");
    // NvSetString has to derive the code just as NvWriteString does, or this path would leave the
    // plain code in the slot.
    NvSetString(NV_SI_PHONELOCK_PASSWD, "0000");  // same code, fresh salt
    NvGetString(NV_SI_PHONELOCK_PASSWD, buf);
    storedTwice = buf;
    rightAgain = NvCheckPhoneLockPassword("0000");
  });
  EXPECT_TRUE(IsDerivedForm(stored)) << stored;
  EXPECT_TRUE(right);
  EXPECT_FALSE(wrong);
  EXPECT_FALSE(empty);
  EXPECT_TRUE(IsDerivedForm(storedTwice)) << storedTwice;
  // Different salt, so a different digest for the same code.
  EXPECT_NE(storedTwice.substr(0, storedTwice.size() - 65), stored.substr(0, stored.size() - 65));
  // The last 64 characters are the digest. The comparison before this one cuts off 65, the digest
  // and its separator, which leaves the prefix, the count and the salt.
  EXPECT_NE(storedTwice.substr(storedTwice.size() - 64), stored.substr(stored.size() - 64));
  EXPECT_TRUE(rightAgain);
}

// "$S1$" + salt 0011223344556677 + SHA-256(salt || "2468"): the form written
// before the slow derivation.
constexpr const char* kLegacy2468 =
    "$S1$0011223344556677$47c154002204ba2c715dc5b49b5d0ff771735b5f75e649681502568b9ef2ae58";

TEST(NvText, AnEarlierFastDigestStillVerifiesAndIsUpgradedOnTheRightCode) {
  std::string afterWrong, afterRight;
  BOOL wrong = TRUE, right = FALSE, rightAfterUpgrade = FALSE;
  RunWithNv([&] {
    // A stored form is taken as it is, the way a restored NV file brings it.
    EXPECT_TRUE(NvWriteString(NV_SI_PHONELOCK_PASSWD, kLegacy2468));
    char buf[NV_STR_LEN_MAX];
    // A wrong code must leave the stored form untouched. The new derivation needs the plain code,
    // and that is known only once a check has succeeded, so the right code is the one occasion for
    // the upgrade.
    wrong = NvCheckPhoneLockPassword("2469");
    NvGetString(NV_SI_PHONELOCK_PASSWD, buf);
    afterWrong = buf;
    right = NvCheckPhoneLockPassword("2468");
    NvGetString(NV_SI_PHONELOCK_PASSWD, buf);
    afterRight = buf;
    rightAfterUpgrade = NvCheckPhoneLockPassword("2468");
  });
  EXPECT_FALSE(wrong);
  EXPECT_EQ(afterWrong, kLegacy2468);
  EXPECT_TRUE(right);
  EXPECT_TRUE(IsDerivedForm(afterRight)) << afterRight;
  EXPECT_TRUE(rightAfterUpgrade);
}

// Replaces the lock-code item in its stored item file with `raw` (as a
// damaged file would hold it, with a valid file checksum) and loads the
// files again. The slot is found by the well-formed value written first.
void PutRawLockCode(const std::string& raw) {
  // The marker has the well-formed stored shape, so it goes into the slot as it is and is not
  // derived again, which is what lets the search below find it in the image.
  const std::string marker =
      std::string("$P1$60000$") + std::string(32, 'a') + "$" + std::string(64, 'b');
  TASK_ASSERT(ASSERT_TRUE(NvWriteString(NV_SI_PHONELOCK_PASSWD, marker.c_str())));
  int f = _NvGetFileIndex(NV_STR_TYPE, NV_SI_PHONELOCK_PASSWD);
  UINT32 len = _NvFileLength(f);
  std::vector<UINT8> image(len);
  TASK_ASSERT(ASSERT_TRUE(_NvGetStorageMedia()->readFile(f, image.data(), len)));
  auto at = std::search(image.begin(), image.end(), marker.begin(), marker.end());
  TASK_ASSERT(ASSERT_NE(at, image.end()));
  // The whole slot is cleared first, since the marker's 107 characters would otherwise stick out
  // behind a shorter raw value. raw itself must fit in NV_STR_LEN_MAX bytes with its terminator.
  std::fill(at, at + NV_STR_LEN_MAX, 0);
  std::copy(raw.begin(), raw.end(), at);
  // The sum covers all but the last 8 bytes and is stored low byte first at len - 8; the age
  // behind it stays. Without a matching sum the reload would reject the whole file, and the
  // damaged code would never reach the check.
  UINT32 sum = _NvChecksum(image.data(), len - 8);
  for (int i = 0; i < 4; ++i) image[len - 8 + i] = (UINT8)(sum >> (8 * i));
  TASK_ASSERT(ASSERT_TRUE(_NvGetStorageMedia()->writeFile(f, image.data(), len)));
  NvReinitialize();
}

TEST(NvText, ADamagedStoredLockCodeIsRefused) {
  const std::string hex32(32, 'a'), hex64(64, 'b');
  // Salt and digest are otherwise well formed, so most rows have a single flaw. The two large
  // counts test different things: 4000000000 still fits in 32 bits and must be stopped by an upper
  // limit, while 99999999999999999999 does not fit and must not wrap round to an acceptable count.
  const std::string damaged[] = {
      "$P1$",
      "$P1$$",
      "$P1$60000$",
      "$P1$60000$" + hex32 + "$" + hex64.substr(1),       // digest cut short
      "$P1$60000$" + hex32 + "#" + hex64,                 // separator lost
      "$P1$60000$" + hex32.substr(0, 31) + "G$" + hex64,  // not hex
      "$P1$999$" + hex32 + "$" + hex64,                   // count below the floor
      "$P1$4000000000$" + hex32 + "$" + hex64,            // count that would stall the check
      "$P1$99999999999999999999$" + hex32 + "$" + hex64,  // count overflowing 32 bits
      "$S1$0011223344556677$47c1",
      "$S1$00112233445566ZZ$47c154002204ba2c715dc5b49b5d0ff771735b5f75e649681502568b9ef2ae58",
      "2468",  // the code itself, as an old file might have kept it
  };
  std::vector<std::string> seen;
  std::vector<BOOL> verdicts;
  RunWithNv([&] {
    for (const std::string& raw : damaged) {
      PutRawLockCode(raw);
      char buf[NV_STR_LEN_MAX];
      NvGetString(NV_SI_PHONELOCK_PASSWD, buf);
      seen.push_back(buf);
      // The code tried is the same as the plain text in the last row, so a fallback that compared
      // the slot with the entered text would be noticed.
      verdicts.push_back(NvCheckPhoneLockPassword("2468"));
    }
  });
  ASSERT_EQ(seen.size(), std::size(damaged));
  for (size_t i = 0; i < seen.size(); ++i) {
    // This has to hold for the refusal to mean something: an empty slot would be refused too,
    // though not because of the damage.
    EXPECT_EQ(seen[i], damaged[i]) << "the damaged value reached the slot";
    EXPECT_FALSE(verdicts[i]) << damaged[i];
  }
}

TEST(NvText, LoadingStopsAtAnUnknownNameWithoutFlushing) {
  BOOL ok = TRUE;
  INT32 a = 0, b = 0, c = 0;
  UINT32 writes = 99;
  RunWithNv([&] {
    NvFlush();
    const char* text =
        "#Version\r\nVersion=1\r\n#NvId\r\nNV_SI_PHONE_DIM=7\r\nNV_SI_COVER_PHONE_DIM=8\r\n"
        "NV_SI_NOT_AN_ITEM=1\r\nNV_SI_PHONE_SLEEP=9\r\n";
    _NvGetStorageMedia()->writeTextFile("/load.ini", text, (UINT32)std::strlen(text));
    _NvHostMediaReset();
    // The text is written again after the media reset, so the file is there for NvLoad whatever
    // the reset does to stored files.
    _NvGetStorageMedia()->writeTextFile("/load.ini", text, (UINT32)std::strlen(text));
    ok = NvLoad("/load.ini");
    a = NvGetInt(NV_SI_PHONE_DIM);
    b = NvGetInt(NV_SI_COVER_PHONE_DIM);
    c = NvGetInt(NV_SI_PHONE_SLEEP);
    writes = _NvHostMediaFileWrites(0);
  });
  EXPECT_FALSE(ok);
  // Loading does not roll back: the two items before the unknown name keep their new values in
  // RAM, while the one behind it still has its default of 30. With no flush made, a
  // reinitialisation would bring the stored values back.
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(c, 30);
  EXPECT_EQ(writes, 0u);
}

TEST(NvText, DefaultItemsComeFromTheDefaultValuesFile) {
  BOOL missing = TRUE, loaded = FALSE, written = FALSE;
  INT32 value = 0, reloaded = 0;
  RunWithNv([&] {
    // No default-values file has been written yet, so this load must fail. NvFlushDefault then
    // creates it from the current values, which is how the 45 gets into it.
    missing = NvLoadIntDefaultItem(NV_SI_PHONE_SLEEP);
    NvSetInt(NV_SI_PHONE_SLEEP, 45);
    EXPECT_TRUE(NvFlushDefault());
    NvSetInt(NV_SI_PHONE_SLEEP, 10);
    loaded = NvLoadIntDefaultItem(NV_SI_PHONE_SLEEP);
    value = NvGetInt(NV_SI_PHONE_SLEEP);
    written = NvWriteIntDefaultItem(NV_SI_PHONE_DIM, 6);
    // The RAM value is moved away from 6 before the load, so the 6 read back must come from the
    // default-values file.
    NvSetInt(NV_SI_PHONE_DIM, 1);
    NvLoadIntDefaultItem(NV_SI_PHONE_DIM);
    reloaded = NvGetInt(NV_SI_PHONE_DIM);
  });
  EXPECT_FALSE(missing);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(value, 45);
  EXPECT_TRUE(written);
  EXPECT_EQ(reloaded, 6);
}

TEST(NvText, DamagedDefaultValuesFileReadsByItemNameLastLineWinning) {
  // A default-values file edited by hand or left by another build: names in
  // other cases, a name repeated, an item missing.
  const char* text =
      "#Version\r\nVersion=1\r\n#NvId\r\nnv_si_phone_sleep=40\r\nNV_SI_PHONE_DIM=3\r\n"
      "NV_SI_PHONE_DIM=4\r\nNv_Si_Phone_UserName=first\r\nNV_SI_PHONE_USERNAME=second\r\n";
  BOOL sleepOk = FALSE, dimOk = FALSE, nameOk = FALSE, missingOk = TRUE, written = FALSE;
  INT32 sleep = 0, dim = 0, cover = 0, rewritten = 0;
  std::string missingMsg;
  char name[NV_STR_LEN_MAX] = {};
  RunWithNv([&] {
    _NvGetStorageMedia()->writeTextFile(NV_DEFAULT_INI, text, (UINT32)std::strlen(text));
    // The manager keeps an index of the default-values file. Text written straight to the media
    // does not go through it, so the index has to be dropped before the next load can see the new
    // file.
    _NvFreeDefaultIndex();
    // The file has no line for this item, so the 9 shows whether a failed load leaves the value
    // alone.
    NvSetInt(NV_SI_COVER_PHONE_DIM, 9);
    sleepOk = NvLoadIntDefaultItem(NV_SI_PHONE_SLEEP);
    sleep = NvGetInt(NV_SI_PHONE_SLEEP);
    dimOk = NvLoadIntDefaultItem(NV_SI_PHONE_DIM);
    dim = NvGetInt(NV_SI_PHONE_DIM);
    nameOk = NvLoadStringDefaultItem(NV_SI_PHONE_USERNAME);
    NvGetString(NV_SI_PHONE_USERNAME, name);
    capture::ExpectReports(ASSERTION_ASSERT, "i >= 0");
    missingOk = NvLoadIntDefaultItem(NV_SI_COVER_PHONE_DIM);
    for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_ASSERT))
      missingMsg = r.message;
    cover = NvGetInt(NV_SI_COVER_PHONE_DIM);
    // The file has two lines for this item, 3 and 4. After the write and a fresh index the load
    // must give 6, so the rewrite may not leave an old line in a place where it wins.
    written = NvWriteIntDefaultItem(NV_SI_PHONE_DIM, 6);
    NvSetInt(NV_SI_PHONE_DIM, 1);
    _NvFreeDefaultIndex();
    NvLoadIntDefaultItem(NV_SI_PHONE_DIM);
    rewritten = NvGetInt(NV_SI_PHONE_DIM);
  });
  EXPECT_TRUE(sleepOk);
  EXPECT_EQ(sleep, 40);
  EXPECT_TRUE(dimOk);
  EXPECT_EQ(dim, 4);
  EXPECT_TRUE(nameOk);
  EXPECT_STREQ(name, "second");
  EXPECT_FALSE(missingOk) << "an item the file lacks fails";
  EXPECT_EQ(missingMsg, "__OemNvSearchIntEntryFS : __OemNvBinarySearchIntEntryFS failed!!");
  EXPECT_EQ(cover, 9);
  EXPECT_TRUE(written);
  EXPECT_EQ(rewritten, 6);
}

TEST(NvText, EmptyTextFilesLoadNothing) {
  BOOL loaded = TRUE, defaulted = TRUE;
  std::string text = "x";
  INT32 sleep = 0;
  RunWithNv([&] {
    NvSetInt(NV_SI_PHONE_SLEEP, 44);
    _NvGetStorageMedia()->writeTextFile("/load.ini", "", 0);
    _NvGetStorageMedia()->writeTextFile(NV_DEFAULT_INI, "", 0);
    // An empty text here, and not the missing marker, shows that the file exists with length 0, so
    // the refusals that follow are about empty files and not absent ones.
    text = ReadStored("/load.ini");
    loaded = NvLoad("/load.ini");
    _NvFreeDefaultIndex();
    capture::ExpectReports(ASSERTION_ASSERT, "i >= 0");
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    defaulted = NvLoadIntDefaultItem(NV_SI_PHONE_SLEEP);
    sleep = NvGetInt(NV_SI_PHONE_SLEEP);
  });
  EXPECT_EQ(text, "");
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(defaulted);
  EXPECT_EQ(sleep, 44);
}

TEST(NvText, VersionsByFileName) {
  INT32 psh0 = 0, psh1 = 0, sys = 0;
  RunWithNv([&] {
    psh0 = NvGetVersion("nv_psh_0.cfg");
    psh1 = NvGetVersion("nv_psh_1.cfg");
    sys = NvGetVersion("nv_system_0.cfg");
  });
  EXPECT_EQ(psh0, 100);
  // The file name has to match in full: the same name with a 1 in place of the 0 has no version
  // and gives -1.
  EXPECT_EQ(psh1, -1);
  EXPECT_EQ(sys, 72);
}

// ---- Option menus -------------------------------------------------------------------------

TEST(NvOptionMenu, LookupsFindTheEntriesAndStopAtTheEndRecord) {
  SettingOptionMenuInfo info;
  ASSERT_TRUE(SettingOptionMenuGetInfo(OPTION_MENU_MSG_SMS_WRITE, &info));
  EXPECT_EQ(info.did, 0x111100u);
  EXPECT_EQ(info.action, 0x11110001u);
  EXPECT_EQ(info.param1, 1233u);
  EXPECT_EQ(info.param2, 47u);
  ASSERT_TRUE(PshSetOptionMenuGetInfo(OPTION_MENU_GOOGLE, &info));
  EXPECT_EQ(info.action, 0x11103013u);
  EXPECT_EQ(info.param2, 72u);
  // The lookup also answers for the end record's own id, 32, and returns that record, which is
  // zero apart from its id. A TRUE result alone therefore does not prove that there is a real
  // entry.
  ASSERT_TRUE(SettingOptionMenuGetInfo(32, &info));
  SettingOptionMenuInfo end = {};
  end.menuID = 32;
  EXPECT_EQ(std::memcmp(&info, &end, sizeof(info)), 0);
  EXPECT_FALSE(SettingOptionMenuGetInfo(1, &info));
  EXPECT_FALSE(PshSetOptionMenuGetInfo(31, &info));
  // The 29 entries have the ids 2 to 30 without a gap, which is why 1 and 31 are not found. Both
  // tables must stay byte for byte the same, so an edit to one has to be made in the other.
  for (int i = 0; i < 29; ++i) EXPECT_EQ(gSettingOptionMenuInfo[i].menuID, i + 2);
  EXPECT_EQ(
      std::memcmp(gSettingOptionMenuInfo, gPshSetOptionMenuInfo, sizeof(gSettingOptionMenuInfo)),
      0);
}

// ---- Hooks and binding ----------------------------------------------------------------------

TEST(NvHooks, AnOverrideWinsWithoutTheManagerAndClears) {
  // The case counts slots, so it needs an empty table: two overrides are set here, the loop takes
  // the remaining NV_TEST_OVERRIDE_MAX - 2, and the next one must be refused.
  _NvTestClearOverrides();
  EXPECT_TRUE(_NvTestOverrideInt(NV_SI_DT_TIMEZONE, 540));
  EXPECT_TRUE(_NvTestOverrideString(NV_SI_PHONE_USERNAME, "tester"));
  EXPECT_EQ(NvGetInt(NV_SI_DT_TIMEZONE), 540);
  char buf[NV_STR_LEN_MAX];
  NvGetString(NV_SI_PHONE_USERNAME, buf);
  EXPECT_STREQ(buf, "tester");
  // The invalid id must be refused without using up a slot, or the last override of the loop would
  // find the table full.
  EXPECT_FALSE(_NvTestOverrideInt(1496, 1));
  for (int i = 0; i < NV_TEST_OVERRIDE_MAX - 2; ++i) EXPECT_TRUE(_NvTestOverrideInt(600 + i, i));
  EXPECT_FALSE(_NvTestOverrideInt(900, 1));  // the table is full
  _NvTestClearOverrides();
  EXPECT_EQ(NvGetInt(NV_SI_DT_TIMEZONE), 0);
}

TEST(NvHooks, TheEventManagerReadsRealItemsOnceBound) {
  int before = -1, after = -1;
  RunWithNv([&] {
    // Creating the manager does not connect the event manager by itself: until the bind, its read
    // gives 0 in place of the stored 30.
    before = _EmNvGetInt(NV_SI_PHONE_SLEEP);
    _NvBindEventManager();
    after = _EmNvGetInt(NV_SI_PHONE_SLEEP);
  });
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 30);
}

TEST(NvComponent, TheTableIsRegisteredInSlotOrder) {
  const ENvMgr* vtbl = nullptr;
  // The pointer is used after the kernel has ended, so the registered table has to be an object
  // that outlives it.
  RunWithNv([&] { vtbl = static_cast<const ENvMgr*>(SysGetInterface(CID_NVMGR)); });
  ASSERT_NE(vtbl, nullptr);
  EXPECT_EQ(vtbl->GetInt, &NvGetInt);
  EXPECT_EQ(vtbl->Flush, &NvFlush);
  EXPECT_EQ(vtbl->NvReinitialize, &NvReinitialize);
}

// The flash record: index, the flash integers in list order (340, 262, 352),
// the flash string (204) NUL-padded to 512 bytes, padding, the index again.
TEST(NvMedia, TheFlashRecordIsByteExact) {
  std::vector<UINT8> rec(2048);
  RunWithNv([&] {
    // The two sets just change the RAM copy. The writes after them store the record, and as it
    // holds all the flash items together, the set values go out with it and no flush is needed.
    NvSetInt(NV_SI_SLIENT_BOOT, 0x11223344);
    NvSetString(NV_SI_RC2_SALES_CODE, "XEU");
    NvWriteInt(NV_SI_SYSTEM_DEBUG_LEVEL, 2);
    NvWriteInt(NV_SI_UPLOAD_DISABLED, -1);
    EXPECT_TRUE(_NvGetStorageMedia()->readFlashRecord(rec.data(), 2048));
  });
  UINT32 index = Le32(rec, 0);
  EXPECT_GE(index, 2u);  // the factory reset wrote the first record
  EXPECT_EQ(Le32(rec, 4), 0x11223344u);
  EXPECT_EQ(Le32(rec, 8), 2u);
  EXPECT_EQ(Le32(rec, 12), 0xFFFFFFFFu);
  // The explicit length of 4 brings the terminator into the comparison. The string slot runs from
  // 16 to 527, and the loop below checks the rest of it together with the padding up to the second
  // index at 2044.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[16]), 4), std::string("XEU\0", 4));
  for (size_t i = 20; i < 2044; ++i) ASSERT_EQ(rec[i], 0) << i;
  EXPECT_EQ(Le32(rec, 2044), index);
}

// With a board directory the item files are host files that the next start
// reads back.
TEST(NvHostMedia, ItemFilesPersistInTheBoardDirectory) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  std::string dir = testing::TempDir() + "nv_board_" + std::to_string(::getpid());
  // The board is opened before the manager is created, so that its first file access already goes
  // to this directory.
  ASSERT_TRUE(BoardOpen(dir));
  INT32 after = 0;
  RunWithNv([&] {
    NvSetInt(NV_SI_PHONE_DIM, 17);
    NvFlush();
    NvReinitialize();
    after = NvGetInt(NV_SI_PHONE_DIM);
  });
  EXPECT_EQ(after, 17);
  std::ifstream f(dir + "/nv/NV/nv_system_1.cfg", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.size(), 107792u);
  // The board is closed before its directory is removed, so later cases do not run on files that
  // are gone.
  BoardClose();
  std::filesystem::remove_all(dir);
}
