// Tests of the PC-sync file lists: the volume-prefix mapping of add-list
// and delete-list records against the storage table, the end of a list,
// malformed records (no terminator, a mapped path too long), reopening a
// list that is open, a handle closed at the end never closed again, and
// the space a PC sync may use.
#include <cstring>
#include <string>
#include <vector>

#include "FmPfsAPI.h"
#include "FmTestEnv.h"
#include "FmVolumeMgr.h"

using namespace fmtest;

namespace {

std::string Record(const std::string& path) {
  std::string r = path;
  r.resize(FM_PFS_RECORD_SIZE, '\0');
  return r;
}

// Storage 1 with one partition of volume path "/b" mounted at szMount.
void AddStorage1(const char* szMount) {
  gstStorageInfo.uTotalStorageNum = 2;
  FmVolPI& s = gstStorageInfo.stPartitionInfo[1];
  memset(&s, 0, sizeof(s));
  s.uTotalPartNum = 1;
  strcpy(s.stMBRParam[0].szOemVolPath, "/b");
  strcpy(s.stMBRParam[0].szMountPath, szMount);
}

std::vector<std::string> ReadList(const char* list) {
  std::vector<std::string> out;
  HFile h = FmGetFirstPfsList(list);
  if (h == INVALID_HOBJ) return {"<open failed>"};
  for (int i = 0; i < 10; ++i) {
    const char* p = FmGetNextPfsList(h);
    if (p == nullptr) break;
    out.push_back(p);
  }
  return out;
}

}  // namespace

TEST(FmPfs, RecordsAreMappedByTheVolumePrefixOfStorageOne) {
  static std::vector<std::string> add, del, addNoStorage;
  static int openAfter;
  RunFm([] {
    const std::string list = Record("/b/Music/a.mp3") + Record("/c/Photo/p.jpg");
    TASK_ASSERT(ASSERT_TRUE(WriteAll(FM_PFS_ADD_LIST_PATH, list)));
    TASK_ASSERT(ASSERT_TRUE(WriteAll(FM_PFS_DELETE_LIST_PATH, list)));
    addNoStorage = ReadList(FM_PFS_ADD_LIST_PATH);
    AddStorage1("/Mount/Storage");
    add = ReadList(FM_PFS_ADD_LIST_PATH);
    del = ReadList(FM_PFS_DELETE_LIST_PATH);
    openAfter = Fat().openDescriptors;
  });
  EXPECT_EQ(addNoStorage, (std::vector<std::string>{"/Music/a.mp3", "/Photo/p.jpg"}));
  EXPECT_EQ(add, (std::vector<std::string>{"/Mount/Storage/Music/a.mp3", "/Photo/p.jpg"}));
  EXPECT_EQ(del, (std::vector<std::string>{"/Mount/Storage/Music/a.mp3", "/c/Photo/p.jpg"}));
  EXPECT_EQ(openAfter, 0);  // each list was closed at its end
  EXPECT_EQ(ghPFSAddlistLastOpened, INVALID_HOBJ);
  EXPECT_EQ(ghPFSDeletelistLastOpened, INVALID_HOBJ);
}

TEST(FmPfs, MalformedRecordsEndTheListWithAnError) {
  static std::vector<std::string> unterminated, tooLong, shortLast;
  static UINT32 tooLongError;
  static HFile missing;
  RunFm([] {
    AddStorage1(std::string(200, 'm').insert(0, "/").c_str());
    TASK_ASSERT(ASSERT_TRUE(
        WriteAll(FM_PFS_ADD_LIST_PATH, Record("/x/ok") + std::string(FM_PFS_RECORD_SIZE, 'a'))));
    unterminated = ReadList(FM_PFS_ADD_LIST_PATH);
    TASK_ASSERT(ASSERT_TRUE(
        WriteAll(FM_PFS_ADD_LIST_PATH, Record("/b/" + std::string(100, 'f')) + Record("/x/y"))));
    tooLong = ReadList(FM_PFS_ADD_LIST_PATH);
    tooLongError = SysGetLastError();
    // A last record cut short by the end of the file still carries its path.
    TASK_ASSERT(ASSERT_TRUE(WriteAll(FM_PFS_DELETE_LIST_PATH, Record("/x/first") + "/x/last")));
    shortLast = ReadList(FM_PFS_DELETE_LIST_PATH);
    FmCloseFile(ghPFSAddlistLastOpened);  // left open by the error
    TASK_ASSERT(ASSERT_TRUE(FmRemoveFile(FM_PFS_ADD_LIST_PATH)));
    missing = FmGetFirstPfsList(FM_PFS_ADD_LIST_PATH);
  });
  EXPECT_EQ(unterminated, (std::vector<std::string>{"/ok"}));
  EXPECT_EQ(tooLong, (std::vector<std::string>{}));
  EXPECT_EQ(tooLongError, (UINT32)FMERR_TOO_LONG_PATH);
  EXPECT_EQ(shortLast, (std::vector<std::string>{"/x/first", "/x/last"}));
  EXPECT_EQ(missing, INVALID_HOBJ);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(FmPfs, ReopeningAnOpenListClosesOnlyTheModulesOwnHandle) {
  static std::string first, again;
  static int openWhileReading;
  static INT32 otherPos;
  RunFm([] {
    TASK_ASSERT(ASSERT_TRUE(WriteAll(FM_PFS_ADD_LIST_PATH, Record("/x/one") + Record("/x/two"))));
    HFile h = FmGetFirstPfsList(FM_PFS_ADD_LIST_PATH);
    first = FmGetNextPfsList(h);
    HFile h2 = FmGetFirstPfsList(FM_PFS_ADD_LIST_PATH);  // the first handle is closed
    openWhileReading = Fat().openDescriptors;
    again = FmGetNextPfsList(h2);
    while (FmGetNextPfsList(h2) != nullptr) {
    }
    // The list was closed at its end; its old handle value may now belong
    // to another file, which a later open of the list must leave alone.
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/other.bin", "0123")));
    // Slots are handed out round-robin: cycle until the old value comes back.
    HFile other = FmOpenFile("/other.bin", FM_READ);
    for (int i = 0; i < FM_FILE_OPEN_MAX && other != h2; ++i) {
      FmCloseFile(other);
      other = FmOpenFile("/other.bin", FM_READ);
    }
    TASK_ASSERT(ASSERT_EQ(other, h2));
    FmSeekFile(other, SEEK_SET, 3);
    HFile foreign = FmOpenFile(FM_PFS_ADD_LIST_PATH, FM_READ);  // someone else reads it
    HFile h3 = FmGetFirstPfsList(FM_PFS_ADD_LIST_PATH);
    otherPos = FmTellFile(other);
    FmCloseFile(h3);
    FmCloseFile(foreign);
    FmCloseFile(other);
  });
  EXPECT_EQ(first, "/one");
  EXPECT_EQ(openWhileReading, 1);
  EXPECT_EQ(again, "/one");
  EXPECT_EQ(otherPos, 3);
}

TEST(FmPfs, SyncSpaceLeavesFiveMegabytesFree) {
  struct Case {
    UINT64 available;
    BOOL quotaOk;
    BOOL result;
    UINT64 space;
  };
  const Case cases[] = {
      {4ull << 20, TRUE, TRUE, 0},
      {6ull << 20, TRUE, TRUE, 1ull << 20},
      {5ull << 20, TRUE, TRUE, 0},
      {8ull << 30, TRUE, TRUE, (8ull << 30) - (5ull << 20)},  // beyond 32 bits
      {6ull << 20, FALSE, FALSE, 0xDEAD},
  };
  static std::vector<std::pair<BOOL, UINT64>> got;
  static BOOL nullOut;
  static std::vector<Case> table;
  table.assign(std::begin(cases), std::end(cases));
  RunFm([] {
    for (const Case& c : table) {
      Fat().quotaAvailable = c.available;
      Fat().quotaResult = c.quotaOk;
      UINT64 space = 0xDEAD;
      BOOL ok = FmGetPfsNandQuotaSize(&space);
      got.push_back({ok, space});
    }
    Fat().quotaResult = TRUE;
    nullOut = FmGetPfsNandQuotaSize(nullptr);
    EXPECT_TRUE(Fat().HasCall("GetQuotaStat:/a/Debug/") || Fat().HasCall("GetQuotaStat:/a/Debug"));
  });
  ASSERT_EQ(got.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(got[i].first, table[i].result) << i;
    EXPECT_EQ(got[i].second, table[i].space) << i;
  }
  EXPECT_FALSE(nullOut);
}
