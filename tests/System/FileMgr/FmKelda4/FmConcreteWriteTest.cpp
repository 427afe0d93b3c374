// Concrete-write log: the record's byte layout, which writes are logged,
// the log's state while the file is written, and start-up after a power
// cut at every write of a logged write: the file ends old or new, an
// interrupted file write is redone, a record whose digest does not match
// is cleared without touching the file.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstring>
#include <vector>

#include "FmQuotaTestMedium.h"

namespace {

using memcore::RunK;

constexpr const char* kTarget = "/a/User/doc.bin";

std::vector<UINT8> Pattern(size_t n, UINT8 seed) {
  std::vector<UINT8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (UINT8)(seed + i * 13);
  return v;
}

BOOL PortWrite(INT32 fd, const void* p, UINT32 len, void*) {
  INT32 r = memcore::Write(fd, p, len);
  return r == (INT32)len;
}

FmConcreteWriteRecord LogRecord() {
  FmConcreteWriteRecord rec;
  __FmConcreteWriteDecode(memcore::File(FM_CONCRETE_WRITE_LOG_PATH).data(), &rec);
  return rec;
}

// Starts the concrete-write log, puts the target file of `size` bytes of
// `fill` and opens it with the log; the descriptor, or -1 on a failure.
INT32 OpenLoggedTarget(size_t size, UINT8 fill) {
  __OemFmKelda4InitConcreteWrite();
  memcore::PutFile(kTarget, size, fill);
  INT32 fd = memcore::Open(kTarget, O_RDWR);
  return fd >= 0 && __OemFmKelda4ConcreteWriteOpen(fd, kTarget) ? fd : -1;
}

// Power-off: every descriptor is gone, the files stay.
void Reboot() {
  memcore::S().writesLeft = -1;
  for (memcore::Fd& f : memcore::S().fds) f = memcore::Fd{};
  __OemFmKelda4TermConcreteWrite();
}

TEST(FmConcreteWrite, RecordIsEncodedByteExact) {
  FmConcreteWriteRecord rec;
  std::memset(&rec, 0, sizeof(rec));
  rec.uMagic = 0xCAFECAFE;
  rec.bUsed = 1;
  rec.uPosition = 0x01020304;
  rec.uBufSize = 0x00020000;
  for (int i = 0; i < 20; ++i) rec.uHash[i] = (UINT8)(0xA0 + i);
  std::strcpy(rec.szFilePathName, "/a/x");
  UINT8 raw[FM_CONCRETE_WRITE_RECORD_SIZE];
  __FmConcreteWriteEncode(&rec, raw);
  const UINT8 head[] = {0xFE, 0xCA, 0xFE, 0xCA, 1, 0, 0, 0, 4, 3, 2, 1, 0, 0, 2, 0};
  EXPECT_EQ(std::memcmp(raw, head, sizeof(head)), 0);
  EXPECT_EQ(raw[16], 0xA0);
  EXPECT_EQ(raw[35], 0xA0 + 19);
  EXPECT_EQ(std::memcmp(raw + 36, "/a/x\0", 5), 0);
  for (UINT32 i = 41; i < FM_CONCRETE_WRITE_RECORD_SIZE; ++i) ASSERT_EQ(raw[i], 0) << i;
  FmConcreteWriteRecord back;
  __FmConcreteWriteDecode(raw, &back);
  EXPECT_EQ(back.uPosition, rec.uPosition);
  EXPECT_EQ(back.uBufSize, rec.uBufSize);
  EXPECT_STREQ(back.szFilePathName, "/a/x");
}

TEST(FmConcreteWrite, MissingLogIsCreatedWithItsFullLength) {
  RunK([] {
    __OemFmKelda4InitConcreteWrite();
    EXPECT_EQ(memcore::File(FM_CONCRETE_WRITE_LOG_PATH).size(), FM_CONCRETE_WRITE_LOG_SIZE);
    EXPECT_TRUE(memcore::S().dirs.count("/a/quota"));
  });
}

TEST(FmConcreteWrite, OnlyWritesFrom513BytesOnADescriptorInUseAreLogged) {
  RunK([] {
    __OemFmKelda4InitConcreteWrite();
    memcore::PutFile(kTarget, 0);
    INT32 fd = memcore::Open(kTarget, O_RDWR);
    EXPECT_FALSE(__OemFmKelda4ConcreteWriteIsLogged(fd, 600));
    ASSERT_TRUE(__OemFmKelda4ConcreteWriteOpen(fd, kTarget));
    EXPECT_FALSE(__OemFmKelda4ConcreteWriteIsLogged(fd, 512));
    EXPECT_TRUE(__OemFmKelda4ConcreteWriteIsLogged(fd, 513));
    EXPECT_TRUE(__OemFmKelda4ConcreteWriteIsLogged(fd, 131072));
    EXPECT_FALSE(__OemFmKelda4ConcreteWriteIsLogged(fd, 131073));
    __OemFmKelda4ConcreteWriteClose(fd);
    EXPECT_FALSE(__OemFmKelda4ConcreteWriteIsLogged(fd, 600));
  });
}

struct Seen {
  FmConcreteWriteRecord rec;
  std::vector<UINT8> logged;
};

BOOL InspectingWrite(INT32 fd, const void* p, UINT32 len, void* user) {
  Seen* s = static_cast<Seen*>(user);
  s->rec = LogRecord();
  const std::vector<UINT8>& log = memcore::File(FM_CONCRETE_WRITE_LOG_PATH);
  s->logged.assign(log.begin() + 2048, log.begin() + 2048 + len);
  return PortWrite(fd, p, len, nullptr);
}

TEST(FmConcreteWrite, LogHoldsRecordAndDataWhileTheFileIsWrittenThenIsCleared) {
  RunK([] {
    INT32 fd = OpenLoggedTarget(1000, 0x55);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(memcore::Seek(fd, 100, SEEK_SET), 100);
    std::vector<UINT8> data = Pattern(700, 1);
    Seen seen;
    ASSERT_TRUE(__OemFmKelda4ConcreteWrite(fd, data.data(), 700, InspectingWrite, &seen));
    EXPECT_EQ(seen.rec.uMagic, FM_CONCRETE_WRITE_MAGIC);
    EXPECT_EQ(seen.rec.bUsed, 1u);
    EXPECT_EQ(seen.rec.uPosition, 100u);
    EXPECT_EQ(seen.rec.uBufSize, 700u);
    UINT8 digest[20];
    SHA1(data.data(), data.size(), digest);
    EXPECT_EQ(std::memcmp(seen.rec.uHash, digest, 20), 0);
    EXPECT_STREQ(seen.rec.szFilePathName, kTarget);
    EXPECT_EQ(seen.logged, data);
    EXPECT_EQ(LogRecord().uMagic, 0u);
    std::vector<UINT8> want(1000, 0x55);
    std::copy(data.begin(), data.end(), want.begin() + 100);
    EXPECT_EQ(memcore::File(kTarget), want);
  });
}

TEST(FmConcreteWrite, FailingLogWriteFailsBeforeTheFileIsTouched) {
  RunK([] {
    INT32 fd = OpenLoggedTarget(1000, 0x55);
    ASSERT_GE(fd, 0);
    std::vector<UINT8> data = Pattern(4000, 2);
    memcore::S().writesLeft = 1;  // the record goes in, the data does not
    SysSetLastError(0);
    EXPECT_FALSE(__OemFmKelda4ConcreteWrite(fd, data.data(), 4000, PortWrite, nullptr));
    EXPECT_EQ(SysGetLastError(), 0x190003u);
    EXPECT_EQ(memcore::File(kTarget), std::vector<UINT8>(1000, 0x55));
  });
}

// A power cut at each write of a logged write (record, data, file, record
// cleared), cutting the write in its middle, then a start over the same
// files: the target holds the old bytes or the new ones, never a mixture,
// and the log is left clear.
TEST(FmConcreteWrite, PowerCutAtEveryWriteLeavesTheFileOldOrNew) {
  RunK([] {
    const std::vector<UINT8> oldBytes(8192, 0x33);
    const std::vector<UINT8> data = Pattern(6000, 7);
    std::vector<UINT8> newBytes = oldBytes;
    std::copy(data.begin(), data.end(), newBytes.begin() + 1024);
    int sawOld = 0, sawNew = 0;
    for (int cut = 0; cut <= 4; ++cut) {
      memcore::Install();
      INT32 fd = OpenLoggedTarget(oldBytes.size(), 0x33);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(memcore::Seek(fd, 1024, SEEK_SET), 1024);
      memcore::S().writesLeft = cut;
      memcore::S().tornBytes = 100;
      __OemFmKelda4ConcreteWrite(fd, data.data(), (UINT32)data.size(), PortWrite, nullptr);
      Reboot();
      __OemFmKelda4InitConcreteWrite();
      const std::vector<UINT8>& now = memcore::File(kTarget);
      bool isOld = now == oldBytes, isNew = now == newBytes;
      EXPECT_TRUE(isOld || isNew) << "cut at write " << cut;
      sawOld += isOld;
      sawNew += isNew;
      FmConcreteWriteRecord rec = LogRecord();
      EXPECT_TRUE(rec.uMagic == 0 || rec.bUsed == 0) << "cut at write " << cut;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 1);  // the cut inside the file write was redone
  });
}

TEST(FmConcreteWrite, RecordWhoseDigestDoesNotMatchIsClearedWithoutTouchingTheFile) {
  RunK([] {
    __OemFmKelda4InitConcreteWrite();
    memcore::PutFile(kTarget, 4096, 0x44);
    FmConcreteWriteRecord rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.uMagic = FM_CONCRETE_WRITE_MAGIC;
    rec.bUsed = 1;
    rec.uPosition = 0;
    rec.uBufSize = 1000;
    std::memset(rec.uHash, 0x99, 20);  // not the digest of the logged bytes
    std::strcpy(rec.szFilePathName, kTarget);
    std::vector<UINT8>& log = memcore::File(FM_CONCRETE_WRITE_LOG_PATH);
    __FmConcreteWriteEncode(&rec, log.data());
    std::fill(log.begin() + 2048, log.begin() + 3048, 0x77);
    Reboot();
    __OemFmKelda4InitConcreteWrite();
    EXPECT_EQ(memcore::File(kTarget), std::vector<UINT8>(4096, 0x44));
    EXPECT_EQ(LogRecord().bUsed, 0u);
    // A matching record of the same shape is redone.
    UINT8 digest[20];
    std::vector<UINT8> logged(1000, 0x77);
    SHA1(logged.data(), logged.size(), digest);
    rec.bUsed = 1;
    std::memcpy(rec.uHash, digest, 20);
    __FmConcreteWriteEncode(&rec, memcore::File(FM_CONCRETE_WRITE_LOG_PATH).data());
    Reboot();
    __OemFmKelda4InitConcreteWrite();
    std::vector<UINT8> want(4096, 0x44);
    std::fill(want.begin(), want.begin() + 1000, 0x77);
    EXPECT_EQ(memcore::File(kTarget), want);
    EXPECT_EQ(LogRecord().bUsed, 0u);
  });
}

}  // namespace
