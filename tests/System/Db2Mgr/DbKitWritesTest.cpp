// How a commit of the database kit reaches the storage port: the journal's
// records, and the database's neighbouring pages, go to the port in one
// write each, whatever their size - every write of the port is a durable
// operation of the FAT volume (data, journal record and directory entry),
// so a journal handed over in pieces pays that again for every piece. The
// port is wrapped to count the writes of each file; the rows written read
// back whole.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "DbTestEnv.h"
#include "dbkit/DbKit.h"

using namespace dbtest;

namespace {

DbKitPort gReal;
std::map<int, std::string> gPathOf;    // open handles of the port
std::map<std::string, int> gWritesTo;  // writes per path
std::map<std::string, long> gBytesTo;  // bytes per path

int CountingOpen(const char* path, int flags, int mode) {
  const int fd = gReal.open(path, flags, mode);
  if (fd >= 0) gPathOf[fd] = path;
  return fd;
}

int CountingClose(int fd) {
  gPathOf.erase(fd);
  return gReal.close(fd);
}

long CountingWrite(int fd, const void* buf, unsigned long n) {
  const std::string& path = gPathOf[fd];
  gWritesTo[path]++;
  gBytesTo[path] += (long)n;
  return gReal.write(fd, buf, n);
}

// Rows of about 3 KB, one to a page of the database.
std::string Row(int i, char fill) {
  return "(" + std::to_string(i) + ", '" + std::string(3000, fill) + std::to_string(i) + "')";
}

TEST(DbKitWrites, ACommitHandsEachFileItsContiguousBytesInOneWrite) {
  constexpr int kRows = 80;
  constexpr const char* kDb = "/DB2/writes.db";
  const std::string journal = std::string(kDb) + "-journal";
  bool ran = false;
  KnStopReason why = RunDb({}, [&] {
    gReal = *DbKitGetPort();
    DbKitPort counting = gReal;
    counting.open = CountingOpen;
    counting.close = CountingClose;
    counting.write = CountingWrite;
    DbKitSetPort(&counting);
    int err = 0;
    iSQL* db = iSQL_Connect(kDb, &err);
    TASK_ASSERT(ASSERT_NE(nullptr, db) << err);
    TASK_ASSERT(
        ASSERT_EQ(DBKIT_OK, iSQL_Exec(db, "CREATE TABLE big(id INTEGER PRIMARY KEY, body TEXT)")));
    for (int i = 1; i <= kRows; i++)
      TASK_ASSERT(
          ASSERT_EQ(DBKIT_OK, iSQL_Exec(db, ("INSERT INTO big VALUES " + Row(i, 'a')).c_str())));
    TASK_ASSERT(ASSERT_EQ(DBKIT_OK, DB_Commit(db)));

    // Every page of the table changes in one transaction: its journal holds
    // them all (over 300 KB), and the pages lie next to each other.
    gWritesTo.clear();
    gBytesTo.clear();
    TASK_ASSERT(
        ASSERT_EQ(DBKIT_OK, iSQL_Exec(db, "UPDATE big SET body = replace(body, 'a', 'b')")));
    TASK_ASSERT(ASSERT_EQ(DBKIT_OK, DB_Commit(db)));

    EXPECT_GT(gBytesTo[journal], 300 * 1024);
    // The records with the journal's header, then the header again with
    // their count once they are synced.
    EXPECT_EQ(2, gWritesTo[journal]);
    // The pages in at most two runs (the first pages with the change
    // counter and the table's root; its leaves), not one write for every
    // 64 KB of them.
    EXPECT_GE(gBytesTo[kDb], kRows * 4096);
    EXPECT_LE(gWritesTo[kDb], 2);

    std::string want;
    for (int i = 1; i <= kRows; i++)
      want += std::to_string(i) + "|" + std::to_string(3000 + (int)std::to_string(i).size()) + "|" +
              std::string(3, 'b') + "\n";
    EXPECT_EQ(want,
              KitRows(db, "SELECT id, length(body), substr(body, 1, 3) FROM big ORDER BY id"));
    EXPECT_EQ("ok\n", KitRows(db, "PRAGMA integrity_check"));
    EXPECT_EQ(DBKIT_OK, iSQL_Disconnect(db));
    DbKitSetPort(&gReal);
    ran = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
  EXPECT_TRUE(ran);
}

}  // namespace
