// Tests of the remote file packets: requests are built here as raw
// little-endian bytes, as a peer sends them, and responses are checked as
// the bytes the peer receives (byte-exact fixtures for a read and for the
// encoded attribute and quota records). Covers a whole session of calls on
// the RAM volume, requests served through "FmAsyncHigh", the failure
// answers, the cut of long reads, and malformed packets, which must be
// refused without any assertion report and without reaching a file system.
#include <cstring>
#include <string>
#include <vector>

#include "FmAsyncAPI.h"
#include "FmPacket.h"
#include "FmTestEnv.h"
#include "OsAL.h"

using namespace fmtest;

namespace {

// Only the test that posts requests to the task uses these options; the others call the handler
// directly.
const Options kAsync = {false, true, true, true};
// The caller and the count go into each request header at offsets 4 and 12, and a response must
// carry both back unchanged.
constexpr UINT32 kCaller = 0x55;
constexpr UINT32 kCount = 7;

// A request as the peer lays it out: 4080 bytes, fields at absolute offsets.
struct Req {
  // Zero filling does real work: fields left unset read as zero, and a name copied in without its
  // terminator is ended by the byte after it.
  std::vector<UINT8> b = std::vector<UINT8>(FM_PACKET_REQ_SIZE, 0);
  // Word 8 stays zero in the request; the response uses that place for its data length. Arguments
  // of a call start at offset 16, after the header.
  explicit Req(UINT32 api) {
    W(0, api);
    W(4, kCaller);
    W(12, kCount);
  }
  // Stores the lowest byte first whatever the host's byte order: 0x1234 becomes 34 12 00 00. The
  // offset is not checked and must leave four bytes of room. Returning the request lets calls be
  // chained.
  Req& W(size_t off, UINT32 v) {
    for (int i = 0; i < 4; ++i) b[off + i] = (UINT8)(v >> (8 * i));
    return *this;
  }
  // Copies the characters only. A string as long as the name field therefore leaves that field
  // without a terminator, which the malformed cases use.
  Req& S(size_t off, const std::string& s) {
    memcpy(&b[off], s.data(), s.size());
    return *this;
  }
};

UINT32 U32(const std::vector<UINT8>& v, size_t off) {
  // Each byte is widened before its shift, because a UINT8 would promote to a signed int and a top
  // byte of 0x80 or more would not fit after the shift by 24.
  return (UINT32)v[off] | ((UINT32)v[off + 1] << 8) | ((UINT32)v[off + 2] << 16) |
         ((UINT32)v[off + 3] << 24);
}

// Serves one request in the calling task; the response as wire bytes.
std::vector<UINT8> Serve(const Req& r, UINT16 len = FM_PACKET_REQ_SIZE) {
  // The handler runs to its end here, so the last response belongs to this request. Encoding it
  // into a separate buffer keeps it valid when the next request replaces that response.
  __FmFifoCallback(r.b.data(), len);
  std::vector<UINT8> out(FM_PACKET_RES_SIZE);
  // The buffer starts at the largest response size and is cut to the encoded length, so a test of
  // size() checks the real length on the wire.
  out.resize(FmPacketEncodeResponse(__FmPacketGetLastResponse(), out.data(), (UINT32)out.size()));
  return out;
}
// Every response starts its data with the result and the last error, at offsets 16 and 20. The
// result is signed because a failed open answers -1.
INT32 Result(const std::vector<UINT8>& res) { return (INT32)U32(res, 16); }
UINT32 LastErr(const std::vector<UINT8>& res) { return U32(res, 20); }

// Reads two digits per byte and allows spaces between pairs, not inside one. Adjacent literals may
// join without a space as long as each holds whole pairs.
std::vector<UINT8> Hex(const char* s) {
  std::vector<UINT8> v;
  for (; *s; ++s) {
    if (*s == ' ') continue;
    v.push_back((UINT8)std::stoi(std::string(s, 2), nullptr, 16));
    ++s;
  }
  return v;
}

}  // namespace

TEST(FmPacket, ReadOfTenBytesAnswersTheExactResponseBytes) {
  // Static, so that the lambda can fill it with an empty capture list and the checks can read it
  // after RunFm returns.
  static std::vector<UINT8> res;
  RunFm([] {
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/Mount/RamFile/r.txt", "0123456789")));
    HFile h = FmOpenFile("/Mount/RamFile/r.txt", FM_READ);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    res = Serve(Req(FM_PACKET_READFILE).W(16, (UINT32)h).W(20, 100));
  });
  // The request asked for 100 bytes, but the file holds 10. The data length is 4 + 4 + 4 + 10 =
  // 22, or 0x16, and with the 16-byte header the response has 38 bytes.
  const std::vector<UINT8> expected =
      Hex("04000010 55000000 16000000 07000000"  // apiId, caller, dataLen 22, counter
          "01000000 00000000 0a000000"           // result 1, lastError 0, readLen 10
          "30313233343536373839");
  EXPECT_EQ(res, expected);
  EXPECT_EQ(res.size(), 38u);
}

TEST(FmPacket, SessionOnTheRamVolumeRunsEveryCallWithItsResult) {
  static std::vector<std::string> log;
  static std::string content;
  static std::vector<std::string> names;
  RunFm([] {
    // Logs a call as name=result/lastError and hands the response on for closer checks. Calls that
    // answer a handle are not logged, because their result is no fixed number.
    auto step = [](const char* what, const std::vector<UINT8>& r) {
      log.push_back(std::string(what) + "=" + std::to_string(Result(r)) + "/" +
                    std::to_string(LastErr(r)));
      return r;
    };
    const std::string d = "/Mount/RamFile/d";
    step("mkdir", Serve(Req(FM_PACKET_CREATEDIR).S(16, d)));
    std::vector<UINT8> r =
        Serve(Req(FM_PACKET_CREATEFILE).W(16, FM_CREATE | FM_WRITE).S(20, d + "/f"));
    // The result word of a successful create is the handle that the following requests pass at
    // offset 16.
    HFile h = Result(r);
    EXPECT_EQ(h & FM_HOBJ_TYPE_EXTRACT, FM_HOBJ_TYPE_FILE);
    EXPECT_EQ(LastErr(r), 0u);
    step("write", Serve(Req(FM_PACKET_WRITEFILE).W(16, h).W(20, 11).S(24, "hello world")));
    step("seek", Serve(Req(FM_PACKET_SEEKFILE).W(16, h).W(20, SEEK_SET).W(24, 6)));
    step("tell", Serve(Req(FM_PACKET_TELLFILE).W(16, h)));
    // Cuts "hello world" to "hello". The position was moved to 6 before this, and the tell above
    // confirms it.
    step("truncate", Serve(Req(FM_PACKET_TRUNCATEFILE).W(16, h).W(20, 5)));
    step("flush", Serve(Req(FM_PACKET_FLUSHFILE).W(16, h)));
    r = step("fattr", Serve(Req(FM_PACKET_FGETFILEATTR).W(16, h)));
    // The data is the result and the last error, 8 bytes, followed by the attribute record of 96
    // bytes, which thus begins at offset 24.
    EXPECT_EQ(U32(r, 8), 8u + 96u);
    EXPECT_EQ(U32(r, 24 + 84), 5u);  // fileSize of the encoded attributes
    step("close", Serve(Req(FM_PACKET_CLOSEFILE).W(16, h)));
    step("setattr", Serve(Req(FM_PACKET_SETFILEATTR).W(16, 0).S(20, d + "/f")));
    step("move",
         Serve(Req(FM_PACKET_MOVEFILE).S(16, d + "/f").S(16 + FM_PACKET_NAME_SIZE, d + "/g")));
    r = Serve(Req(FM_PACKET_OPENDIR).S(16, d));
    HDir hd = Result(r);
    EXPECT_EQ(hd & FM_HOBJ_TYPE_EXTRACT, FM_HOBJ_TYPE_DIR);
    // The bound keeps a listing that never reports its end from looping forever. The length is
    // checked before the break, so the final answer without an entry must also carry a full record
    // of 576 bytes.
    for (int i = 0; i < 5; ++i) {
      r = Serve(Req(FM_PACKET_READDIR).W(16, hd));
      EXPECT_EQ(U32(r, 8), 8u + 576u);
      if (Result(r) != TRUE) break;
      names.push_back(std::string((const char*)&r[24 + 336]));
    }
    step("closedir", Serve(Req(FM_PACKET_CLOSEDIR).W(16, hd)));
    // Read through the file manager directly, to show that the packets changed the real file; it
    // has to happen before the removal below.
    ReadAll("/Mount/RamFile/d/g", &content);
    step("rm", Serve(Req(FM_PACKET_REMOVEFILE).S(16, d + "/g")));
    step("rmdir", Serve(Req(FM_PACKET_REMOVEDIR).S(16, d)));
    step("gone", Serve(Req(FM_PACKET_GETFILEATTR).S(16, d)));
  });
  EXPECT_EQ(log, (std::vector<std::string>{"mkdir=1/0", "write=1/0", "seek=1/0", "tell=6/0",
                                           "truncate=1/0", "flush=1/0", "fattr=1/0", "close=1/0",
                                           "setattr=1/0", "move=1/0", "closedir=1/0", "rm=1/0",
                                           "rmdir=1/0", "gone=0/393219"}));  // 0x00060003
  EXPECT_EQ(content, "hello");
  EXPECT_NE(std::find(names.begin(), names.end(), "g"), names.end());
}

TEST(FmPacket, RequestsPostedToTheHighTaskAreServedThere) {
  static std::vector<UINT8> open, write, close;
  static std::string content;
  RunFm(
      [] {
        Req o(FM_PACKET_OPENFILE);
        o.W(16, FM_CREATE | FM_WRITE).S(20, "/Mount/RamFile/p.bin");
        // Only the low 16 bits of the length word count.
        TASK_ASSERT(ASSERT_TRUE(__FmAsyncPostFifoPacket(o.b.data(), 0x10000 + FM_PACKET_REQ_SIZE)));
        // Gives the serving task time to run. The response must be fetched before the next post,
        // because there is only one last response.
        OsSleep(10);
        std::vector<UINT8> r(FM_PACKET_RES_SIZE);
        r.resize(FmPacketEncodeResponse(__FmPacketGetLastResponse(), r.data(), FM_PACKET_RES_SIZE));
        open = r;
        Req w(FM_PACKET_WRITEFILE);
        w.W(16, (UINT32)Result(open)).W(20, 6).S(24, "remote");
        // A posted packet may end right after its data: 24 bytes of header and arguments plus the
        // 6 bytes to write.
        TASK_ASSERT(ASSERT_TRUE(__FmAsyncPostFifoPacket(w.b.data(), 24 + 6)));
        OsSleep(10);
        // Keeps the low byte of the result only, which is enough to recognise the expected 1.
        write.assign(1, (UINT8)__FmPacketGetLastResponse()->result);
        Req c(FM_PACKET_CLOSEFILE);
        c.W(16, (UINT32)Result(open));
        TASK_ASSERT(ASSERT_TRUE(__FmAsyncPostFifoPacket(c.b.data(), FM_PACKET_REQ_SIZE)));
        OsSleep(10);
        close.assign(1, (UINT8)__FmPacketGetLastResponse()->result);
        ReadAll("/Mount/RamFile/p.bin", &content);
      },
      kAsync);
  // An open answers no record: 16 bytes of header, the result and the last error.
  ASSERT_EQ(open.size(), 24u);
  EXPECT_EQ(U32(open, 0), (UINT32)FM_PACKET_OPENFILE);
  EXPECT_EQ(U32(open, 4), kCaller);  // the caller's task travels back
  EXPECT_EQ(U32(open, 12), kCount);
  EXPECT_EQ(Result(open) & FM_HOBJ_TYPE_EXTRACT, FM_HOBJ_TYPE_FILE);
  EXPECT_EQ(LastErr(open), 0u);
  EXPECT_EQ(write, std::vector<UINT8>{1});
  EXPECT_EQ(close, std::vector<UINT8>{1});
  EXPECT_EQ(content, "remote");
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(FmPacket, FailuresCarryTheLastErrorAndSuccessesNever) {
  static std::vector<UINT8> missingAttr, missingOpen, tellAtZero;
  RunFm([] {
    missingAttr = Serve(Req(FM_PACKET_GETFILEATTR).S(16, "/nofile.txt"));
    missingOpen = Serve(Req(FM_PACKET_OPENFILE).W(16, FM_READ).S(20, "/nofile.txt"));
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/Mount/RamFile/t", "abc")));
    HFile h = FmOpenFile("/Mount/RamFile/t", FM_READ);
    SysSetLastError(FMERR_EOF);  // left over from an earlier call
    tellAtZero = Serve(Req(FM_PACKET_TELLFILE).W(16, (UINT32)h));
  });
  EXPECT_EQ(Result(missingAttr), 0);
  EXPECT_EQ(LastErr(missingAttr), 0x00060003u);
  // A failed query still carries the attribute record: 8 + 96 = 104 bytes of data, and 120 with
  // the header.
  EXPECT_EQ(U32(missingAttr, 8), 104u);
  EXPECT_EQ(missingAttr.size(), 120u);
  // A failed open answers -1; its reason goes with it.
  EXPECT_EQ(Result(missingOpen), -1);
  EXPECT_EQ(LastErr(missingOpen), 0x00060003u);
  // Position 0 is a success: no stale error travels with it.
  EXPECT_EQ(Result(tellAtZero), 0);
  EXPECT_EQ(LastErr(tellAtZero), 0u);
}

TEST(FmPacket, ReadLongerThanTheDataBufferIsCut) {
  static std::vector<UINT8> res;
  static std::string data;
  RunFm([] {
    data.assign(5000, 'x');
    // A repeating alphabet instead of one letter, so that data taken from a wrong offset is
    // noticed.
    for (size_t i = 0; i < data.size(); ++i) data[i] = (char)('a' + i % 26);
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/Mount/RamFile/big", data)));
    HFile h = FmOpenFile("/Mount/RamFile/big", FM_READ);
    res = Serve(Req(FM_PACKET_READFILE).W(16, (UINT32)h).W(20, 10000));
  });
  // Both the file and the requested length exceed 4056, so the packet's data buffer sets the
  // limit. The data length is 4 + 4 + 4 + 4056 = 4068, and the whole response has 4084 bytes.
  ASSERT_EQ(res.size(), 16u + 8u + 4u + 4056u);
  EXPECT_EQ(U32(res, 8), 4068u);
  EXPECT_EQ(U32(res, 24), 4056u);
  EXPECT_EQ(std::string((const char*)&res[28], 4056), data.substr(0, 4056));
}

TEST(FmPacket, QuotaRequestAnswersTheEncodedQuotaRecord) {
  static std::vector<UINT8> res;
  RunFm([] {
    // Wider than 32 bits, so both halves of the encoded field are tested: the low word is
    // 0x23456789 and the high word is 1.
    Fat().quotaAvailable = 0x123456789ull;
    res = Serve(Req(FM_PACKET_GETQUOTASTAT).S(16, "/Debug"));
  });
  ASSERT_EQ(res.size(), 16u + 8u + 56u);
  EXPECT_EQ(Result(res), 1);
  EXPECT_EQ(U32(res, 24 + 16), 0x23456789u);  // availableSize, low word
  EXPECT_EQ(U32(res, 24 + 20), 0x1u);
  EXPECT_EQ(U32(res, 24 + 48), 4096u);  // clusterSize
}

TEST(FmPacket, EncodedAttributeAndQuotaRecordsMatchTheirFixtures) {
  FmFileAttribute a;
  // Fields not set below must encode as zero, as the fixture expects at offsets 4 and 68.
  memset(&a, 0, sizeof(a));
  a.oldFileSize = 0x11223344;
  a.attribute = FM_ATTRIBUTE_READONLY;
  a.iVol = 2;
  a.dt = {2026, 12, 17, 3, 4, 5};
  a.oldAllocatedSize = 0x1000;
  a.stModifiedDataTime = {2027, 1, 2, 3, 4, 5};
  a.u64EntryUniqID = 0x0102030405060708ull;
  a.uReservedField = 0xAABBCCDD;
  a.fileSize = 10;
  a.allocatedSize = 4096;
  std::vector<UINT8> attr(FM_PACKET_FILE_ATTR_SIZE);
  FmPacketEncodeFileAttr(&a, attr.data());
  // The rows follow the record: four words, the first date and time, the old allocated size, the
  // modified time, then the rest. The 64-bit id goes out low word first, so 0x0102030405060708
  // reads 08070605 04030201.
  EXPECT_EQ(attr, Hex("44332211 00000000 00040000 02000000"
                      "ea070000 0c000000 11000000 03000000 04000000 05000000"
                      "00100000"
                      "eb070000 01000000 02000000 03000000 04000000 05000000"
                      "00000000 08070605 04030201 ddccbbaa 0a000000 00100000 00000000"));

  // Four 32-bit words come first, then 64-bit values. The fifth value, 0x100000005, shows the
  // split as 05000000 01000000, and 0x8000 lands at offset 48, where the quota request test reads
  // the cluster size.
  FmQuotaStat q = {1, 2, 3, 4, 0x100000005ull, 6, 7, 8, 0x8000};
  std::vector<UINT8> quota(FM_PACKET_QUOTA_STAT_SIZE);
  FmPacketEncodeQuotaStat(&q, quota.data());
  EXPECT_EQ(quota, Hex("01000000 02000000 03000000 04000000 05000000 01000000 06000000 00000000"
                       "07000000 00000000 08000000 00000000 00800000 00000000"));

  FmDirEntry e;
  memset(&e, 0, sizeof(e));
  e.type = FM_DIR_TYPE;
  strcpy(e.szDummy, "Music");
  strcpy(e.szName, "Music");
  e.u64EntryUniqID = 0x0A0B0C0D0E0F1011ull;
  e.fileSize = 77;
  e.uReservedField = 0x5A5A5A5A;
  std::vector<UINT8> entry(FM_PACKET_DIR_ENTRY_SIZE);
  FmPacketEncodeDirEntry(&e, entry.data());
  // Only chosen offsets are compared, not the whole record. The two names sit at 36 and 336, the
  // id at 320 with its low word first, and the reserved word at 572 closes the 576 bytes.
  EXPECT_EQ(U32(entry, 0), 2u);
  EXPECT_EQ(std::string((const char*)&entry[36]), "Music");
  EXPECT_EQ(U32(entry, 320), 0x0E0F1011u);
  EXPECT_EQ(U32(entry, 324), 0x0A0B0C0Du);
  EXPECT_EQ(U32(entry, 328), 77u);
  EXPECT_EQ(std::string((const char*)&entry[336]), "Music");
  EXPECT_EQ(U32(entry, 572), 0x5A5A5A5Au);
}

TEST(FmPacket, MalformedRequestsAreRefusedWithoutReportOrFileSystemCall) {
  // One bad request with the length it is delivered with and the answer it must get. The expected
  // result is -1 for calls that answer a handle and 0 for the others.
  struct Case {
    const char* name;
    Req req;
    UINT16 len;
    INT32 result;
    UINT32 lastError;
  };
  // Mismatches are collected rather than asserted one by one, so a single run names every failing
  // case.
  static std::vector<std::string> failures;
  static std::string content;
  RunFm([] {
    TASK_ASSERT(ASSERT_TRUE(WriteAll("/w.bin", "keep")));
    // A valid open handle, so that cases using it are refused for the fault under test and not for
    // a bad handle.
    HFile h = FmOpenFile("/w.bin", FM_WRITE);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    std::string noNul(FM_PACKET_NAME_SIZE, 'a');
    // Lengths matter as much as contents. The write declares 100 bytes but its packet of 34 holds
    // 10, and the move's second name starts at 272 in a packet that ends at 282.
    const Case cases[] = {
        {"unknown id", Req(FM_PACKET_MAX), FM_PACKET_REQ_SIZE, 0, FMERR_INVALID_PARAM},
        {"name without terminator", Req(FM_PACKET_OPENFILE).W(16, FM_READ).S(20, noNul),
         FM_PACKET_REQ_SIZE, -1, FMERR_INVALID_PARAM},
        {"empty name", Req(FM_PACKET_REMOVEFILE), FM_PACKET_REQ_SIZE, 0, FMERR_INVALID_PARAM},
        {"directory handle to a file call", Req(FM_PACKET_CLOSEFILE).W(16, 0x2001),
         FM_PACKET_REQ_SIZE, 0, FMERR_INVALID_HANDLE},
        {"handle -1", Req(FM_PACKET_FGETFILEATTR).W(16, 0xFFFFFFFFu), FM_PACKET_REQ_SIZE, 0,
         FMERR_INVALID_HANDLE},
        {"file handle to a directory call", Req(FM_PACKET_READDIR).W(16, (UINT32)h),
         FM_PACKET_REQ_SIZE, 0, FMERR_INVALID_HANDLE},
        {"write data beyond the packet", Req(FM_PACKET_WRITEFILE).W(16, (UINT32)h).W(20, 100),
         16 + 8 + 10, 0, FMERR_INVALID_PARAM},
        {"names beyond the packet", Req(FM_PACKET_MOVEFILE).S(16, "/w.bin").S(272, "/x.bin"),
         16 + 256 + 10, 0, FMERR_INVALID_PARAM},
        {"shorter than a header", Req(FM_PACKET_CLOSEFILE).W(16, (UINT32)h), 8, 0,
         FMERR_INVALID_PARAM},
        {"longer than a request", Req(FM_PACKET_CLOSEFILE), FM_PACKET_REQ_SIZE + 1, 0,
         FMERR_INVALID_PARAM},
        {"refused open mode", Req(FM_PACKET_OPENFILE).W(16, 0x0200).S(20, "/w.bin"),
         FM_PACKET_REQ_SIZE, -1, FMERR_INVALID_PARAM},
        {"create in the backup folder",
         Req(FM_PACKET_CREATEFILE).W(16, FM_CREATE).S(20, "/SystemFS/x"), FM_PACKET_REQ_SIZE, -1,
         FMERR_PERMISSION},
        {"move into the backup folder",
         Req(FM_PACKET_MOVEFILE).S(16, "/w.bin").S(272, "/SystemFS/w.bin"), FM_PACKET_REQ_SIZE, 0,
         FMERR_PERMISSION},
    };
    // Drops the calls made by the setup above, so that the list shows only what the cases cause.
    Fat().calls.clear();
    for (const Case& c : cases) {
      std::vector<UINT8> buf = c.req.b;
      // One byte longer than a request, so the case that claims an excess length still points at
      // existing memory.
      buf.resize(FM_PACKET_REQ_SIZE + 1, 0);
      __FmFifoCallback(buf.data(), c.len);
      const FmResPkt* r = __FmPacketGetLastResponse();
      // Even a refusal must carry at least the fixed part of a response.
      if (r->result != c.result || r->lastError != c.lastError ||
          r->dataLen < FM_PACKET_RES_FIXED_LEN)
        failures.push_back(std::string(c.name) + ": result " + std::to_string(r->result) +
                           " lastError " + std::to_string(r->lastError));
    }
    // Checked before the handle is closed and the file read back, since those may reach the file
    // system themselves.
    EXPECT_TRUE(Fat().calls.empty());
    FmCloseFile(h);
    ReadAll("/w.bin", &content);
  });
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_TRUE(capture::Reports().empty());
  // Neither the oversized write nor the refused moves touched the file.
  EXPECT_EQ(content, "keep");
}
