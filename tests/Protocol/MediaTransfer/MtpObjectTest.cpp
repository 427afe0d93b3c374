// Objects from the computer's side: storages, listings without the hidden
// files, ObjectInfo, object data in slices, sending objects in and
// streaming them through the temporary file, deletion, names that must
// stay inside their folder, object properties, references and device
// properties; every data phase and response checked byte for byte.
#include <gtest/gtest.h>

#include "DevPhoneStatus.h"
#include "MtpDB.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "MtpTestEnv.h"
#include "OemDevUSB.h"
#include "drvkit/UsbKit.h"
#include "zoze_mtp_if.h"

using namespace mtptest;

namespace {

// The handles of a GetObjectHandles data phase.
std::vector<uint32_t> HandlesOf(const Reply& r) {
  // A data phase is a 12-byte container header, a 32-bit count at offset 12 and the handles from
  // offset 16, 4 bytes each. A reply too short to hold the count gives an empty list, so a refused
  // call compares as no handles.
  std::vector<uint32_t> out;
  if (r.data.size() < 16) return out;
  uint32_t n = Get32(r.data, 12);
  for (uint32_t i = 0; i < n; ++i) out.push_back(Get32(r.data, 16 + 4 * (size_t)i));
  return out;
}

// Keeps the order of the writes and counts a zero-length packet as an entry of 0, so a test can
// compare how a transfer was cut up, not only what it carried.
std::vector<size_t> Sizes(const Reply& r) {
  std::vector<size_t> out;
  for (const Bytes& w : r.writes) out.push_back(w.size());
  return out;
}

// Multiplying by 7 alone would repeat the text every 26 bytes. The i / 251 term shifts it by one
// letter each 251 bytes, so a slice that is lost, doubled or read from a wrong offset shows up.
// Byte 0 is 'a', byte 1 is 'h', and byte 251 is (1757 + 1) % 26 = 16, a 'q'.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = (char)('a' + (i * 7 + i / 251) % 26);
  return s;
}

// The string of a packed PTP string at `at`, as ASCII.
std::string StringAt(const Bytes& b, size_t at) {
  std::string s;
  // The leading byte counts 16-bit characters with the terminating zero included. "Phone" has the
  // count 6: the loop takes the low bytes of five characters and leaves the terminator out. A
  // count of 0 or 1 gives an empty string.
  uint8_t n = b[at];
  for (uint8_t i = 0; i + 1 < n; ++i) s += (char)b[at + 1 + 2 * (size_t)i];
  return s;
}

}  // namespace

TEST(MtpObjects, StorageIdsAndTheirInformation) {
  RunMtp([]() {
    // This has to be the first command of the test, since the bytes expected below hold
    // transaction id 1.
    Reply ids = Call(PTP_OPCODE_GETSTORAGEIDS);
    EXPECT_EQ(PTP_RESPONSECODE_OK, ids.code());
    // Length 20 (12 of header, 4 of count, 4 for one id), container type 2 for data, operation
    // 0x1004, transaction 1, then a count of 1 and the storage id 0x00010001, all little-endian.
    EXPECT_EQ(
        Bytes({0x14, 0, 0, 0, 2, 0, 0x04, 0x10, 1, 0, 0, 0, 1, 0, 0, 0, 0x01, 0x00, 0x01, 0x00}),
        ids.data);
    Reply info = Call(PTP_OPCODE_GETSTORAGEINFO, {kPhone});
    ASSERT_EQ(PTP_RESPONSECODE_OK, info.code());
    FmQuotaStat q{};
    ASSERT_TRUE(FmGetQuotaStat("/Media", FM_DIR_TYPE, &q));
    // The dataset follows the 12-byte header: three 16-bit fields at 12, 14 and 16, the 64-bit
    // capacity at 18 and free space at 26, a 32-bit count of free objects at 34, and two packed
    // strings from 38.
    const Bytes& d = info.data;
    EXPECT_EQ(d.size(), Get32(d, 0));
    EXPECT_EQ(3, Get16(d, 12));  // fixed RAM
    EXPECT_EQ(2, Get16(d, 14));  // generic hierarchical
    EXPECT_EQ(0, Get16(d, 16));  // read-write
    // The reply has no alignment for 64-bit values, so each is put together from its low and then
    // its high half.
    uint64_t capacity = (uint64_t)Get32(d, 18) | ((uint64_t)Get32(d, 22) << 32);
    uint64_t free = (uint64_t)Get32(d, 26) | ((uint64_t)Get32(d, 30) << 32);
    // 0x150000 bytes are kept back from what the volume has free.
    EXPECT_EQ(q.availableSize - q.reservedSize - 0x150000, free);
    EXPECT_GT(capacity, free);
    // All ones in the count of free objects means that the storage gives no such count; the
    // computer has to go by the free bytes.
    EXPECT_EQ(0xFFFFFFFFu, Get32(d, 34));
    EXPECT_EQ("Phone", StringAt(d, 38));
    // The volume label starts where the description ends: one count byte and six 16-bit characters
    // ("Phone" and its terminator) after offset 38, which is 51. Only its last two characters are
    // fixed here.
    std::string label = StringAt(d, 38 + 1 + 2 * 6);
    EXPECT_EQ("02", label.substr(label.size() - 2));
    struct Case {
      std::vector<uint32_t> params;
      uint16_t code;
    };
    // The first case names a storage other than the one listed above, the second gives one
    // parameter more than the operation takes.
    for (const Case& c : {Case{{0x00020001}, PTP_RESPONSECODE_INVALIDSTORAGEID},
                          Case{{kPhone, 1}, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED}})
      EXPECT_EQ(c.code, Call(PTP_OPCODE_GETSTORAGEINFO, c.params).code());
    EXPECT_EQ(PTP_RESPONSECODE_PARAMETERNOTSUPPORTED, Call(PTP_OPCODE_GETSTORAGEIDS, {1}).code());
  });
}

TEST(MtpObjects, ListingsHideWhatTheComputerMustNotSee) {
  // The same kinds of files lie in the root and in a subfolder, because the rules differ: a .tmp
  // file is hidden in both places, a .hds file only in the root.
  RunMtp([]() {
    MakeDir("/Media/Music");
    MakeFile("/Media/a.mp3", "AAAA");
    MakeFile("/Media/x.hds", "h");
    MakeFile("/Media/b.tmp", "t");
    MakeFile("/Media/Music/c.mp3", "CC");
    MakeFile("/Media/Music/y.hds", "y");
    MakeFile("/Media/Music/d.tmp", "d");
    MakeFile("/User/MTP/HiddenPhone/WMPInfo.xml", "<x/>");
    const uint32_t music = HandleOf("/Media/Music"), a = HandleOf("/Media/a.mp3");
    const uint32_t c = HandleOf("/Media/Music/c.mp3"), y = HandleOf("/Media/Music/y.hds");
    ASSERT_NE(0u, music);
    // The parameters are storage, format and parent. A format of 0 filters nothing, and a parent
    // of 0 stands for the root alone: c.mp3, one level down, must not appear.
    Reply root = Call(PTP_OPCODE_GETOBJECTHANDLES, {kPhone, 0, 0});
    EXPECT_EQ(PTP_RESPONSECODE_OK, root.code());
    // The information file lies outside the media root but is listed in the root under a fixed
    // handle, after the indexed objects.
    EXPECT_EQ(std::vector<uint32_t>({music, a, MTP_HANDLE_WMPINFO_PHONE}), HandlesOf(root));
    EXPECT_EQ(std::vector<uint32_t>({c, y}),
              HandlesOf(Call(PTP_OPCODE_GETOBJECTHANDLES, {kPhone, 0, music})));
    // Here all ones stand for every storage and, as the parent, for every depth, so the MP3 filter
    // finds a.mp3 in the root and c.mp3 in its subfolder together.
    EXPECT_EQ(
        std::vector<uint32_t>({a, c}),
        HandlesOf(Call(PTP_OPCODE_GETOBJECTHANDLES, {0xFFFFFFFF, PTP_FORMATCODE_MP3, 0xFFFFFFFF})));
    Reply num = Call(PTP_OPCODE_GETNUMOBJECTS, {kPhone, 0, music});
    EXPECT_EQ(PTP_RESPONSECODE_OK, num.code());
    // The count follows the same hiding rules as the listing: c.mp3 and y.hds, but not d.tmp. A
    // count that disagreed would mislead a computer that sizes its list by it.
    EXPECT_EQ(2u, num.param(0));
    struct Case {
      std::vector<uint32_t> params;
      uint16_t code;
    };
    // A handle that exists but is a file is refused as a parent, while one that names nothing is
    // an invalid handle. The two answers must stay apart.
    for (const Case& k : {Case{{kPhone, 0, a}, PTP_RESPONSECODE_INVALIDPARENT},
                          Case{{kPhone, 0, 4242}, PTP_RESPONSECODE_INVALIDOBJECTHANDLE},
                          Case{{0x00020001, 0, 0}, PTP_RESPONSECODE_INVALIDSTORAGEID}})
      EXPECT_EQ(k.code, Call(PTP_OPCODE_GETOBJECTHANDLES, k.params).code());
  });
}

TEST(MtpObjects, ObjectInfoOfAFileAndAFolder) {
  RunMtp([]() {
    MakeDir("/Media/Pics");
    MakeFile("/Media/Pics/p.png", std::string(300, 'p'));
    const uint32_t pics = HandleOf("/Media/Pics"), p = HandleOf("/Media/Pics/p.png");
    Reply r = Call(PTP_OPCODE_GETOBJECTINFO, {p});
    ASSERT_EQ(PTP_RESPONSECODE_OK, r.code());
    // Offsets count from the start of the container, so a field of the ObjectInfo dataset lies at
    // 12 plus its own offset: the parent at 38, the association type at 42 and the file name at
    // 52.
    const Bytes& d = r.data;
    EXPECT_EQ(d.size(), Get32(d, 0));
    EXPECT_EQ(kPhone, Get32(d, 12));
    EXPECT_EQ(PTP_FORMATCODE_IMAGE_PNG, Get16(d, 16));
    EXPECT_EQ(0, Get16(d, 18));
    EXPECT_EQ(300u, Get32(d, 20));
    EXPECT_EQ(pics, Get32(d, 12 + 38));  // the parent folder
    EXPECT_EQ("p.png", StringAt(d, 12 + 52));
    Reply f = Call(PTP_OPCODE_GETOBJECTINFO, {pics});
    ASSERT_EQ(PTP_RESPONSECODE_OK, f.code());
    EXPECT_EQ(PTP_FORMATCODE_ASSOCIATION, Get16(f.data, 16));
    // A folder directly in the root reports 0 as its parent, unlike the answer to SendObjectInfo,
    // which gives the root as 0xFFFFFFFF.
    EXPECT_EQ(0u, Get32(f.data, 12 + 38));
    EXPECT_EQ(1, Get16(f.data, 12 + 42));  // generic folder
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTHANDLE, Call(PTP_OPCODE_GETOBJECTINFO, {777}).code());
    EXPECT_EQ(PTP_RESPONSECODE_PARAMETERNOTSUPPORTED,
              Call(PTP_OPCODE_GETOBJECTINFO, {p, 1}).code());
    // Files that grew after the media service indexed them: an odf, o4a or
    // o4v file shows its size on the volume, another the media service's.
    struct Case {
      const char* path;
      uint32_t size;
    };
    // Each file is indexed with 5 bytes and then grows to 10. The first two must report 10 and the
    // png the indexed 5. The capital letters of m.ODF show that the extension is matched without
    // regard to case.
    for (const Case& c : {Case{"/Media/Pics/v.o4v", 10}, Case{"/Media/Pics/m.ODF", 10},
                          Case{"/Media/Pics/w.png", 5}}) {
      MakeFile(c.path, "12345");
      // The growth must come after MakeFile and without a new indexing, or both sources would give
      // the same size and the cases would prove nothing.
      AppendFile(c.path, "67890");
      Reply g = Call(PTP_OPCODE_GETOBJECTINFO, {HandleOf(c.path)});
      ASSERT_EQ(PTP_RESPONSECODE_OK, g.code()) << c.path;
      EXPECT_EQ(c.size, Get32(g.data, 20)) << c.path;
    }
  });
}

TEST(MtpObjects, ObjectDataGoesOutInSlicesWithZeroLengthPacketsAfterWholePackets) {
  RunMtp([]() {
    struct Case {
      size_t size;
      std::vector<size_t> writes;  // adapter writes of the data phase and the response
    };
    // A slice is 716800 bytes, header included, written as 512000 and 204800. 500 + 12 = 512 and
    // 716788 + 12 = 716800 end on a whole 512-byte packet, so a zero-length packet must tell the
    // host that the data is over. 2000012 bytes are two slices and 566412 more (512000 + 54412);
    // the last write ends in a short packet and needs none. The final 12 is the response.
    for (const Case& c :
         {Case{1000, {1012, 12}}, Case{500, {512, 0, 12}}, Case{716788, {512000, 204800, 0, 12}},
          Case{2000000, {512000, 204800, 512000, 204800, 512000, 54412, 12}}}) {
      std::string path = "/Media/f" + std::to_string(c.size) + ".bin";
      std::string content = Pattern(c.size);
      MakeFile(path, content);
      Reply r = Call(PTP_OPCODE_GETOBJECT, {HandleOf(path)});
      EXPECT_EQ(PTP_RESPONSECODE_OK, r.code()) << c.size;
      EXPECT_EQ(c.writes, Sizes(r)) << c.size;
      // Stops the test on a wrong size, because the comparison of the content below reads c.size
      // bytes behind the header.
      ASSERT_EQ(c.size + 12, r.data.size());
      // The header goes out once, in front of the first slice, and its length covers the whole
      // object, not the slice.
      EXPECT_EQ(c.size + 12, Get32(r.data, 0));
      EXPECT_EQ(2, Get16(r.data, 4));
      EXPECT_TRUE(std::equal(content.begin(), content.end(), r.data.begin() + 12)) << c.size;
    }
    // A sliced transfer runs in a state of its own; after the last slice the responder must be
    // back in service, or it would not take the next command.
    EXPECT_EQ(MTP_STATE_ONSERVICE, pMtpMgr->sInfo.mtpOpState);
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTHANDLE, Call(PTP_OPCODE_GETOBJECT, {31337}).code());
    // A partial read from an offset, the count read as the parameter.
    MakeFile("/Media/part.bin", "0123456789");
    // From offset 4 of a 10-byte file only 6 bytes are left of the 100 asked for. The container
    // length is then 12 + 6 = 18, and the response repeats the 6 as its parameter.
    Reply p = Call(PTP_OPCODE_GETPARTIALOBJECT, {HandleOf("/Media/part.bin"), 4, 100});
    EXPECT_EQ(PTP_RESPONSECODE_OK, p.code());
    EXPECT_EQ(Bytes({18, 0, 0, 0, 2, 0, 0x1B, 0x10}), Bytes(p.data.begin(), p.data.begin() + 8));
    EXPECT_EQ("456789", std::string(p.data.begin() + 12, p.data.end()));
    EXPECT_EQ(6u, p.param(0));
  });
}

TEST(MtpObjects, PartialReadsAtOrBeyondTheEndReadNothingAndLeaveTheFile) {
  RunMtp([]() {
    MakeFile("/Media/part.bin", "0123456789");
    const uint32_t handle = HandleOf("/Media/part.bin");
    // At the end, just beyond it, beyond what the file system would fill
    // up to, and as far as an offset reaches.
    for (uint32_t offset : {10u, 11u, 0x400000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      // An offset with nothing behind it is no error: the operation succeeds with an empty data
      // phase and a count of 0. The two largest offsets also catch a signed comparison, where
      // 0xFFFFFFFF would become -1 and pass as lying before the end.
      Reply p = Call(PTP_OPCODE_GETPARTIALOBJECT, {handle, offset, 100});
      EXPECT_EQ(PTP_RESPONSECODE_OK, p.code()) << offset;
      // The data phase is the header alone.
      Bytes header(p.data.begin(), p.data.begin() + (long)std::min<size_t>(8, p.data.size()));
      // The prefix is cut with min, so a reply that is too short fails this comparison and is not
      // read beyond its end.
      EXPECT_EQ(Bytes({12, 0, 0, 0, 2, 0, 0x1B, 0x10}), header) << offset;
      EXPECT_EQ(12u, p.data.size()) << offset;
      EXPECT_EQ(0u, p.param(0)) << offset;
      // Seeking beyond the end can make a file longer on some file systems, so the content is read
      // back after each offset.
      EXPECT_EQ("0123456789", ReadFile("/Media/part.bin")) << offset;
    }
  });
}

// This device keeps no thumbnails: reading one writes nothing and refuses
// an unknown object and a missing buffer.
TEST(MtpObjects, ThumbnailReadsRefuseWithoutWriting) {
  RunMtp([]() {
    MakeFile("/Media/thumb.jpg", "jpeg");
    const uint32_t handle = HandleOf("/Media/thumb.jpg");
    // The first byte is a marker: it must still be 0x5A after the calls, which shows that none of
    // them wrote to the buffer.
    UINT8 buf[16] = {0x5A};
    // Each refusal has a code of its own: 0xFFFD for an unknown object, 0xFFFF for a null buffer
    // and 0xFFFE for a known object without a thumbnail.
    EXPECT_EQ(0xFFFD, wGetObjectEntryThumb(0x7FFFFFF0u, buf, sizeof buf));
    EXPECT_EQ(0xFFFF, wGetObjectEntryThumb(handle, nullptr, 64));
    EXPECT_EQ(0xFFFE, wGetObjectEntryThumb(handle, buf, sizeof buf));
    EXPECT_EQ(0x5A, buf[0]);
    // Starts at a value other than 0, so that the 0 read below must have been written by the call
    // even though it reports failure.
    UINT32 size = 7;
    EXPECT_EQ(0xFFFE, wGetObjectEntryThumbSize(handle, &size));
    EXPECT_EQ(0u, size);
  });
}

TEST(MtpObjects, CancelStopsASlicedTransferWithoutAResponse) {
  RunMtp([]() {
    MakeFile("/Media/big.bin", Pattern(1500000));
    // The adapter's record holds the writes of earlier commands too, so the check below works with
    // the difference.
    size_t before = DrvKitUsbMtpWrites(MTP_DATA_EP).size();
    Bytes cmd = Command(PTP_OPCODE_GETOBJECT, NextTransaction(), {HandleOf("/Media/big.bin")});
    // The task sends the first slice and arms its timer before this returns.
    OemMtpEventHandler(MTP_DATA_EP, MTP_READDATA_COMPLETE, cmd.data(), (UINT32)cmd.size());
    EXPECT_EQ(MTP_STATE_DATA_TRANSFER_UL, pMtpMgr->sInfo.mtpOpState);
    // A USB setup packet: 0x21 is a class request to an interface, from host to device, and the
    // second byte is the request. It arrives on the control endpoint while the data endpoint is
    // still busy.
    UINT8 cancel[8] = {0x21, MTP_HOST_CANCEL_REQUEST};
    OemMtpEventHandler(MTP_CONTROL_EP, MTP_CLASSCMD_REQUEST, cancel, sizeof cancel);
    Send({});
    std::vector<Bytes> writes = DrvKitUsbMtpWrites(MTP_DATA_EP);
    // The first adapter write of the first slice only: the queued rest and
    // the later slices are dropped, and no response follows.
    ASSERT_EQ(before + 1, writes.size());
    // The first slice is 716800 bytes in two writes; only its 512000-byte part had reached the
    // adapter when the cancel came.
    EXPECT_EQ(512000u, writes.back().size());
    EXPECT_EQ(MTP_STATE_ONSERVICE, pMtpMgr->sInfo.mtpOpState);
    EXPECT_EQ(DEVICE_PHASE_IDLE, pMtpMgr->sDevice.Phase);
    // Ends the cancelled condition; until then the glue would go on refusing writes, and the
    // GetStorageIDs below could not answer.
    OemMtpIfInitCancellation();
    // The GetObject command was built by hand with an id from NextTransaction, so an empty call
    // keeps the ids in step before the next real operation.
    Call(0, {});
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETSTORAGEIDS).code());
  });
}

TEST(MtpObjects, FailedDataPhasesAreAnsweredAsTheirOperationsSay) {
  RunMtp([]() {
    // A refused response never reaches the adapter, so the test reads the response codes from the
    // responder's trace lines instead.
    ShowMtpLines();
    MakeFile("/Media/small.bin", "0123456789");
    // The command is in the receive buffer before a host cancel makes the
    // glue refuse every write the task then makes.
    auto failing = [](uint16_t code, std::vector<uint32_t> params) {
      Bytes cmd = Command(code, 900, std::move(params));
      // While the task is suspended, the command can be delivered and the cancel set without the
      // task running in between. Otherwise it could answer before the writes are refused, and the
      // failure under test would not occur.
      OsSuspendTask(hMtpTask);
      OemMtpEventHandler(MTP_DATA_EP, MTP_READDATA_COMPLETE, cmd.data(), (UINT32)cmd.size());
      OemMtpIfCheckCancellation(1, TRUE);
      // Counted before the task resumes, so that the result is the number of writes that got
      // through; both calls below expect 0.
      size_t before = DrvKitUsbMtpWrites(MTP_DATA_EP).size();
      OsResumeTask(hMtpTask);
      Send({});
      OemMtpIfInitCancellation();
      return DrvKitUsbMtpWrites(MTP_DATA_EP).size() - before;
    };
    // GetObject answers a failed write with a general error, which leaves
    // the phase idle.
    EXPECT_EQ(0u, failing(PTP_OPCODE_GETOBJECT, {HandleOf("/Media/small.bin")}));
    // 0x1009 is GetObject and 0x2002 the general error. The line must come exactly once: a second
    // one would mean that the failed response was tried again.
    EXPECT_EQ(1, Lines("Opcode[0x1009], ResponseCode[0x2002]"));
    EXPECT_EQ(DEVICE_PHASE_IDLE, pMtpMgr->sDevice.Phase);
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETSTORAGEIDS).code());
    // GetStorageIDs answers it too and leaves the phase not ready.
    EXPECT_EQ(0u, failing(PTP_OPCODE_GETSTORAGEIDS, {}));
    EXPECT_EQ(1, Lines("Opcode[0x1004], ResponseCode[0x2002]"));
    // The two operations end differently on the same failure. The phase decides whether the next
    // command is heard, so a change in the error handling of either one shows here.
    EXPECT_EQ(DEVICE_PHASE_NOTREADY, pMtpMgr->sDevice.Phase);
    // The not-ready phase costs the next packet.
    EXPECT_TRUE(Call(PTP_OPCODE_GETSTORAGEIDS).writes.empty());
    // The command before this one was swallowed in resetting the phase; this one must be answered
    // normally.
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETSTORAGEIDS).code());
  });
}

TEST(MtpObjects, SentObjectsLandInTheirFolderWithTheAnnouncedHandle) {
  RunMtp([]() {
    MakeDir("/Media/In");
    const uint32_t in = HandleOf("/Media/In");
    Reply info = CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, in},
                              ObjectInfo(kPhone, PTP_FORMATCODE_MP3, 10, "new.mp3"));
    ASSERT_EQ(PTP_RESPONSECODE_OK, info.code());
    // The response gives the storage, the parent and the new handle, in this order. The computer
    // uses the handle from now on, before the file's data has arrived.
    ASSERT_EQ(3u, info.params());
    EXPECT_EQ(kPhone, info.param(0));
    EXPECT_EQ(in, info.param(1));
    const uint32_t handle = info.param(2);
    Reply send = CallWithData(PTP_OPCODE_SENDOBJECT, {},
                              Bytes({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    EXPECT_EQ(PTP_RESPONSECODE_OK, send.code());
    EXPECT_EQ("0123456789", ReadFile("/Media/In/new.mp3"));
    // The handle was promised before the media service had indexed the file. If indexing gave it
    // another one, the computer would hold a handle to nothing.
    EXPECT_EQ(handle, HandleOf("/Media/In/new.mp3"));
    EXPECT_EQ(std::vector<uint32_t>({handle}),
              HandlesOf(Call(PTP_OPCODE_GETOBJECTHANDLES, {kPhone, 0, in})));
    // A folder needs no data: three parameters, the root as 0xFFFFFFFF, and a
    // SendObject after it has nothing to write.
    Reply folder = CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0},
                                ObjectInfo(kPhone, PTP_FORMATCODE_ASSOCIATION, 0, "Dir"));
    EXPECT_EQ(PTP_RESPONSECODE_OK, folder.code());
    EXPECT_EQ(0xFFFFFFFFu, folder.param(1));
    EXPECT_TRUE(Exists("/Media/Dir"));
    // A folder is made and indexed by SendObjectInfo itself, so the announced handle is already
    // valid without a SendObject.
    EXPECT_EQ(folder.param(2), HandleOf("/Media/Dir"));
    EXPECT_FALSE(pMtpMgr->sHandler.Data4SendObject.bValid);
    EXPECT_EQ(PTP_RESPONSECODE_NOVALIDOBJECTINFO,
              CallWithData(PTP_OPCODE_SENDOBJECT, {}, Bytes({1})).code());
  });
}

TEST(MtpObjects, LargeObjectsStreamThroughTheTemporaryFile) {
  RunMtp([]() {
    // With its header the object is 600012 bytes: 18 packets of 32768 and a last one of 10188, too
    // much for the receive path to hold in memory at once.
    const size_t size = 600000;
    Reply info =
        CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0},
                     ObjectInfo(kPhone, PTP_FORMATCODE_UNDEFINED, (uint32_t)size, "large.bin"));
    ASSERT_EQ(PTP_RESPONSECODE_OK, info.code());
    std::string content = Pattern(size);
    // Command and data packets are built by hand and must carry the same transaction id, which the
    // response then repeats.
    uint32_t t = NextTransaction();
    Bytes all = Data(PTP_OPCODE_SENDOBJECT, t, Bytes(content.begin(), content.end()));
    std::vector<Bytes> packets = {Command(PTP_OPCODE_SENDOBJECT, t)};
    for (size_t at = 0; at < all.size(); at += 32768)
      packets.emplace_back(all.begin() + (long)at,
                           all.begin() + (long)std::min(all.size(), at + 32768));
    Call(0, {});  // keeps the transaction ids in step
    Reply r = Exchange(packets);
    EXPECT_EQ(PTP_RESPONSECODE_OK, r.code());
    EXPECT_EQ(t, Get32(r.response, 8));
    EXPECT_EQ(content, ReadFile("/Media/large.bin"));
    // The content has ended up under the final name, and nothing of the temporary file may stay
    // behind, where a later transfer would meet it.
    EXPECT_FALSE(Exists(MTP_TEMP_FILE));
    EXPECT_EQ(DEVICE_PHASE_IDLE, pMtpMgr->sDevice.Phase);
  });
}

TEST(MtpObjects, NamesFromTheComputerStayInsideTheirFolder) {
  RunMtp([]() {
    MakeDir("/Media/Box");
    const uint32_t box = HandleOf("/Media/Box");
    struct Case {
      std::string name;
      uint16_t code;
      std::string landed;
    };
    // Separators and the colon become spaces, so "../up.txt" turns into the harmless single name
    // ".. up.txt". A name that is "..", empty, or made of nothing but separators leaves nothing
    // usable and is refused before any file is made.
    for (const Case& c : {Case{"../up.txt", PTP_RESPONSECODE_OK, "/Media/Box/.. up.txt"},
                          Case{"a\\b:c.txt", PTP_RESPONSECODE_OK, "/Media/Box/a b c.txt"},
                          Case{"..", PTP_RESPONSECODE_NOVALIDOBJECTINFO, ""},
                          Case{"///", PTP_RESPONSECODE_NOVALIDOBJECTINFO, ""},
                          Case{"", PTP_RESPONSECODE_NOVALIDOBJECTINFO, ""}}) {
      Reply r = CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, box},
                             ObjectInfo(kPhone, PTP_FORMATCODE_UNDEFINED, 1, c.name));
      EXPECT_EQ(c.code, r.code()) << c.name;
      // A refused ObjectInfo leaves no object pending, so there is no data phase to send for it.
      if (c.code != PTP_RESPONSECODE_OK) continue;
      EXPECT_EQ(PTP_RESPONSECODE_OK, CallWithData(PTP_OPCODE_SENDOBJECT, {}, Bytes({'x'})).code());
      EXPECT_TRUE(Exists(c.landed)) << c.landed;
    }
    // The places that "../up.txt" would reach if the slash were kept: one level above Box, and the
    // root of the volume.
    EXPECT_FALSE(Exists("/Media/up.txt"));
    EXPECT_FALSE(Exists("/up.txt"));
    // A malformed dataset is refused without harm.
    for (const Bytes& bad : {Bytes{}, Bytes(10, 0xFF), Bytes(60, 0xFF)})
      EXPECT_EQ(PTP_RESPONSECODE_NOVALIDOBJECTINFO,
                CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, box}, bad).code());
  });
}

TEST(MtpObjects, NamesTooLongForTheFileSystemAreStoredShortAndShownLong) {
  RunMtp([]() {
    // Two names of 244 characters that share their first 68: each is kept
    // under a short name of its own, and the computer sees the long one.
    const std::string first = std::string(240, 'L') + ".mp3";
    // The first 120 characters equal those of the other name, so both shorten to the same 68 and
    // only the number after the tilde keeps them apart.
    const std::string second = std::string(120, 'L') + std::string(120, 'M') + ".mp3";
    const std::string stored = "/Media/" + std::string(68, 'L');
    struct Case {
      const std::string& name;
      std::string path;
      std::string content;
    };
    // Filled in the order of the cases: index 0 belongs to the first name and index 1 to the
    // second, which the loop and the later calls rely on.
    std::vector<uint32_t> handles;
    for (const Case& c :
         {Case{first, stored + "~0.mp3", "one"}, Case{second, stored + "~1.mp3", "two"}}) {
      Reply info = CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0},
                                ObjectInfo(kPhone, PTP_FORMATCODE_MP3, 3, c.name));
      ASSERT_EQ(PTP_RESPONSECODE_OK, info.code());
      ASSERT_EQ(PTP_RESPONSECODE_OK,
                CallWithData(PTP_OPCODE_SENDOBJECT, {}, Bytes(c.content.begin(), c.content.end()))
                    .code());
      // Reading both files by their short paths shows that the second name did not overwrite the
      // first.
      EXPECT_EQ(c.content, ReadFile(c.path));
      handles.push_back(HandleOf(c.path));
    }
    // Listed anew from the media service, the objects still show the names
    // they were given.
    MtpStoreFreeAllObject();
    for (size_t i = 0; i < 2; ++i) {
      Reply r = Call(PTP_OPCODE_GETOBJECTINFO, {handles[i]});
      ASSERT_EQ(PTP_RESPONSECODE_OK, r.code());
      // The ObjectInfo dataset and the file name property are built separately, so both are
      // checked for the long name. Its 244 characters and the terminator make 245, which still
      // fits the one-byte count.
      EXPECT_EQ(i == 0 ? first : second, StringAt(r.data, 12 + 52));
      Reply v =
          Call(MTP_OPCODE_GETOBJECTPROPVALUE, {handles[i], MTP_OBJ_PROPERTYCODE_OBJECTFILENAME});
      EXPECT_EQ(PtpString(i == 0 ? first : second), Bytes(v.data.begin() + 12, v.data.end()));
    }
    // One row for each shortened name links the stored path with the long name; without it the
    // long name could not be shown again.
    EXPECT_EQ("2\n", Sqlite("select count(*) from MtpCompressDB;"));
    // A rename to a long name is stored short too; deleting drops the row.
    const std::string renamed = std::string(240, 'R') + ".mp3";
    ASSERT_EQ(PTP_RESPONSECODE_OK,
              CallWithData(MTP_OPCODE_SETOBJECTPROPVALUE,
                           {handles[0], MTP_OBJ_PROPERTYCODE_OBJECTFILENAME}, PtpString(renamed))
                  .code());
    // No other stored name begins with these 68 letters, so the number starts again at 0.
    const std::string renamedPath = "/Media/" + std::string(68, 'R') + "~0.mp3";
    EXPECT_EQ("one", ReadFile(renamedPath));
    Reply r = Call(PTP_OPCODE_GETOBJECTINFO, {HandleOf(renamedPath)});
    EXPECT_EQ(renamed, StringAt(r.data, 12 + 52));
    // Still two rows: the rename replaced the row of the old path. A row left over would tie the
    // old long name to a path that no longer exists.
    EXPECT_EQ("2\n", Sqlite("select count(*) from MtpCompressDB;"));
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_DELETEOBJECT, {handles[1]}).code());
    EXPECT_EQ(renamedPath + "|" + renamed + "\n",
              Sqlite("select virtual_fullpath, origin_filename from MtpCompressDB;"));
  });
}

TEST(MtpObjects, NamesTheFileSystemRefusesAreRefusedAsInvalid) {
  RunMtp([]() {
    // Line breaks and the reserved device names: the file system would
    // report them as assertions, the responder refuses them first.
    struct Case {
      // Each name is tried with a format, since files and folders are created along different
      // paths and both must refuse. The lower-case "nul" shows that the reserved names are matched
      // without regard to case.
      std::string name;
      uint16_t format;
    };
    for (const Case& c :
         {Case{"bi\n.bin", PTP_FORMATCODE_UNDEFINED}, Case{"CON", PTP_FORMATCODE_MP3},
          Case{"a\rb", PTP_FORMATCODE_ASSOCIATION}, Case{"nul", PTP_FORMATCODE_ASSOCIATION}}) {
      EXPECT_EQ(PTP_RESPONSECODE_NOVALIDOBJECTINFO,
                CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0},
                             ObjectInfo(kPhone, c.format,
                                        c.format == PTP_FORMATCODE_ASSOCIATION ? 0 : 1, c.name))
                    .code())
          << c.name;
      // Not only the answer counts: an object left pending would let the next SendObject write
      // under the refused name.
      EXPECT_FALSE(pMtpMgr->sHandler.Data4SendObject.bValid) << c.name;
    }
    // Nothing is pending, so the data has nowhere to go.
    EXPECT_EQ(PTP_RESPONSECODE_NOVALIDOBJECTINFO,
              CallWithData(PTP_OPCODE_SENDOBJECT, {}, Bytes({'x'})).code());
    // A rename to such a name keeps the old one.
    MakeFile("/Media/keep.txt", "k");
    const uint32_t keep = HandleOf("/Media/keep.txt");
    for (const char* name : {"PRN", "x\ny"})
      EXPECT_EQ(PTP_INVALID_DEVICEPROP_VALUE,
                CallWithData(MTP_OPCODE_SETOBJECTPROPVALUE,
                             {keep, MTP_OBJ_PROPERTYCODE_OBJECTFILENAME}, PtpString(name))
                    .code())
          << name;
    // The refusal must come before anything is moved, so the file is still there with its content.
    EXPECT_EQ("k", ReadFile("/Media/keep.txt"));
  });
}

TEST(MtpObjects, DeletionOfFilesFoldersAndProtectedFiles) {
  RunMtp([]() {
    MakeDir("/Media/Old");
    MakeFile("/Media/Old/1.mp3", "1");
    MakeFile("/Media/Old/2.mp3", "2");
    MakeFile("/Media/keep.mp3", "k");
    MakeFile("/Media/gone.mp3", "g");
    const uint32_t old = HandleOf("/Media/Old"), keep = HandleOf("/Media/keep.mp3");
    const uint32_t gone = HandleOf("/Media/gone.mp3");
    // Write protection is an attribute of the file on the volume; the delete below must honour it
    // and leave the file in place.
    FmSetFileAttributes("/Media/keep.mp3", FM_ATTRIBUTE_READONLY);
    // A format together with a single handle is refused, and nothing is deleted: the same handle
    // is still good for the next call.
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTFORMATCODE,
              Call(PTP_OPCODE_DELETEOBJECT, {gone, PTP_FORMATCODE_MP3}).code());
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_DELETEOBJECT, {gone}).code());
    EXPECT_FALSE(Exists("/Media/gone.mp3"));
    EXPECT_EQ(0u, HandleOf("/Media/gone.mp3"));
    // The handle died with the object. A second delete must report it as unknown and must not hit
    // another file.
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTHANDLE, Call(PTP_OPCODE_DELETEOBJECT, {gone}).code());
    EXPECT_EQ(PTP_RESPONSECODE_OBJECTWRITEPROTECTED, Call(PTP_OPCODE_DELETEOBJECT, {keep}).code());
    EXPECT_TRUE(Exists("/Media/keep.mp3"));
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_DELETEOBJECT, {old}).code());
    EXPECT_FALSE(Exists("/Media/Old"));
    // Deleting a folder removes its files from the volume and their rows from the index. A child
    // row left behind would be a handle without a file.
    EXPECT_EQ(0u, HandleOf("/Media/Old/1.mp3"));
    EXPECT_EQ(std::vector<uint32_t>({keep}),
              HandlesOf(Call(PTP_OPCODE_GETOBJECTHANDLES, {kPhone, 0, 0})));
  });
}

TEST(MtpObjects, PropertiesAreStoredPerObjectAndReadBack) {
  RunMtp([]() {
    // The apostrophes in the path and in the artist end up in SQL text, where they must be
    // doubled; a place that forgets this fails here.
    MakeFile("/Media/Ann's.mp3", "song");
    const uint32_t h = HandleOf("/Media/Ann's.mp3");
    Reply supported = Call(MTP_OPCODE_GETOBJECTPROPSUPPORTED, {PTP_FORMATCODE_MP3});
    EXPECT_EQ(PTP_RESPONSECODE_OK, supported.code());
    // The data begins with the number of property codes. This count changes whenever a property is
    // added to or taken from the MP3 format.
    EXPECT_EQ(19u, Get32(supported.data, 12));
    // The name reads as the file name until the computer sets another.
    Reply name = Call(MTP_OPCODE_GETOBJECTPROPVALUE, {h, MTP_OBJ_PROPERTYCODE_NAME});
    EXPECT_EQ(PtpString("Ann's.mp3"), Bytes(name.data.begin() + 12, name.data.end()));
    EXPECT_EQ(PTP_RESPONSECODE_OK,
              CallWithData(MTP_OPCODE_SETOBJECTPROPVALUE, {h, MTP_OBJ_PROPERTYCODE_ARTIST},
                           PtpString("O'Neil"))
                  .code());
    Bytes rating;
    Put16(rating, 80);
    EXPECT_EQ(PTP_RESPONSECODE_OK, CallWithData(MTP_OPCODE_SETOBJECTPROPVALUE,
                                                {h, MTP_OBJ_PROPERTYCODE_USERRATING}, rating)
                                       .code());
    Reply artist = Call(MTP_OPCODE_GETOBJECTPROPVALUE, {h, MTP_OBJ_PROPERTYCODE_ARTIST});
    EXPECT_EQ(PtpString("O'Neil"), Bytes(artist.data.begin() + 12, artist.data.end()));
    Reply r = Call(MTP_OPCODE_GETOBJECTPROPVALUE, {h, MTP_OBJ_PROPERTYCODE_USERRATING});
    EXPECT_EQ(Bytes({80, 0}), Bytes(r.data.begin() + 12, r.data.end()));
    // No stored genre: the description's default, an empty string.
    Reply genre = Call(MTP_OPCODE_GETOBJECTPROPVALUE, {h, MTP_OBJ_PROPERTYCODE_GENRE});
    EXPECT_EQ(PTP_RESPONSECODE_OK, genre.code());
    // An empty packed string is a single count byte of 0, with no terminator behind it.
    EXPECT_EQ(Bytes({0}), Bytes(genre.data.begin() + 12, genre.data.end()));
    // Both properties were set by separate calls but share one row, keyed by the path: the second
    // call must update the row and not add another.
    EXPECT_EQ("/Media/Ann's.mp3|O'Neil|80|0\n",
              Sqlite("select full_path, artist, user_rating, bool_external from MtpPropertyDB;"));
    struct Case {
      uint32_t handle;
      uint32_t code;
      uint16_t response;
    };
    // Storage id is a property that exists but is read-only, 0xDC99 is none that the responder
    // knows, and 999 is no object. Each has an answer of its own.
    for (const Case& c :
         {Case{h, MTP_OBJ_PROPERTYCODE_STORAGEID, PTP_RESPONSECODE_ACCESSDENIED},
          Case{h, 0xDC99, PTP_RESPONSECODE_PROPERTYNOTSUPPORTED},
          Case{999, MTP_OBJ_PROPERTYCODE_ARTIST, PTP_RESPONSECODE_INVALIDOBJECTHANDLE}})
      EXPECT_EQ(c.response,
                CallWithData(MTP_OPCODE_SETOBJECTPROPVALUE, {c.handle, c.code}, Bytes({0, 0, 0, 0}))
                    .code());
    // A new file name renames the file.
    EXPECT_EQ(PTP_RESPONSECODE_OK,
              CallWithData(MTP_OPCODE_SETOBJECTPROPVALUE, {h, MTP_OBJ_PROPERTYCODE_OBJECTFILENAME},
                           PtpString("b.mp3"))
                  .code());
    EXPECT_EQ("song", ReadFile("/Media/b.mp3"));
    EXPECT_FALSE(Exists("/Media/Ann's.mp3"));
    // The stored properties are keyed by the path, so the row has to follow the rename; otherwise
    // the artist would be lost with the old name.
    EXPECT_EQ("/Media/b.mp3|O'Neil\n", Sqlite("select full_path, artist from MtpPropertyDB;"));
  });
}

TEST(MtpObjects, PlaylistReferencesAreKeptInTheReferenceTable) {
  RunMtp([]() {
    MakeFile("/Media/a.mp3", "a");
    MakeFile("/Media/b.wma", "b");
    const uint32_t a = HandleOf("/Media/a.mp3"), b = HandleOf("/Media/b.wma");
    // The name comes without an extension; the format makes the responder add .pla, and the object
    // has no data of its own (size 0).
    Reply info = CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0},
                              ObjectInfo(kPhone, MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST, 0, "mix"));
    ASSERT_EQ(PTP_RESPONSECODE_OK, info.code());
    const uint32_t pl = info.param(2);
    EXPECT_TRUE(Exists("/Media/mix.pla"));
    Bytes refs;
    // The payload is a count and then the handles. b comes before a, against the order in which
    // the files were made, so a list that were sorted on the way would be noticed.
    Put32(refs, 2);
    Put32(refs, b);
    Put32(refs, a);
    EXPECT_EQ(PTP_RESPONSECODE_OK, CallWithData(MTP_OPCODE_SETOBJECTREFERENCES, {pl}, refs).code());
    Bytes expected;
    Put32(expected, 2);
    Put32(expected, b);
    Put32(expected, a);
    Reply got = Call(MTP_OPCODE_GETOBJECTREFERENCES, {pl});
    EXPECT_EQ(expected, Bytes(got.data.begin() + 12, got.data.end()));
    // A count beyond the payload is refused and the old members stay.
    Bytes shortRefs;
    // The count promises three handles, 16 bytes in all, but only 8 bytes are there. The check has
    // to come before the old rows are deleted, or the refusal would cost the playlist its members.
    Put32(shortRefs, 3);
    Put32(shortRefs, a);
    EXPECT_EQ(PTP_RESPONSECODE_GENERALERROR,
              CallWithData(MTP_OPCODE_SETOBJECTREFERENCES, {pl}, shortRefs).code());
    got = Call(MTP_OPCODE_GETOBJECTREFERENCES, {pl});
    EXPECT_EQ(expected, Bytes(got.data.begin() + 12, got.data.end()));
    // The table holds paths, not handles: one Referencer row that names the playlist, and one row
    // for each member, whose key carries its position from Member0000 on.
    EXPECT_EQ(
        "Referencer|0|/Media/mix.pla\n/Media/mix.pla|Member0000|/Media/b.wma\n/Media/"
        "mix.pla|Member0001|/Media/a.mp3\n",
        Sqlite("select ref_val, key_val, ret_val from MtpReferenceDB order by num_index;"));
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTHANDLE,
              Call(MTP_OPCODE_GETOBJECTREFERENCES, {424242}).code());
    // Renamed, then moved into a folder, the playlist keeps its members.
    MakeDir("/Media/Lists");
    ASSERT_EQ(PTP_RESPONSECODE_OK,
              CallWithData(MTP_OPCODE_SETOBJECTPROPVALUE, {pl, MTP_OBJ_PROPERTYCODE_OBJECTFILENAME},
                           PtpString("road.pla"))
                  .code());
    ASSERT_TRUE(Exists("/Media/road.pla"));
    // The handle is looked up again by the new path, so the check does not depend on the old one
    // outliving the rename.
    got = Call(MTP_OPCODE_GETOBJECTREFERENCES, {HandleOf("/Media/road.pla")});
    EXPECT_EQ(expected, Bytes(got.data.begin() + 12, got.data.end()));
    ASSERT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_MOVEOBJECT, {HandleOf("/Media/road.pla"), kPhone,
                                                                HandleOf("/Media/Lists")})
                                       .code());
    const uint32_t moved = HandleOf("/Media/Lists/road.pla");
    got = Call(MTP_OPCODE_GETOBJECTREFERENCES, {moved});
    EXPECT_EQ(expected, Bytes(got.data.begin() + 12, got.data.end()));
    // The playlist's path occurs both as the value of the Referencer row and as the key of the
    // member rows. A rename or move has to rewrite all of them, while the members' own paths stay.
    EXPECT_EQ(
        "Referencer|/Media/Lists/road.pla\n/Media/Lists/road.pla|/Media/b.wma\n/Media/Lists/"
        "road.pla|/Media/a.mp3\n",
        Sqlite("select ref_val, ret_val from MtpReferenceDB order by num_index;"));
    // Deleting the playlist drops its rows.
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_DELETEOBJECT, {moved}).code());
    EXPECT_EQ("", Sqlite("select * from MtpReferenceDB;"));
  });
}

TEST(MtpObjects, DevicePropertiesWithTheBatteryEvent) {
  RunMtp([]() {
    const uint8_t level = (uint8_t)PhsGetStatus(PS_BATTLEVEL);
    // Events have their own endpoint and a running record, so new ones are counted from here.
    size_t events = EventWrites().size();
    Reply desc = Call(PTP_OPCODE_GETDEVICEPROPDESC, {PTP_PROPERTYCODE_BATTERYLEVEL});
    EXPECT_EQ(PTP_RESPONSECODE_OK, desc.code());
    // Property 0x5001, data type 2 (an unsigned byte), 0 for read-only, the default 100, the
    // current level, then form 1, a range from 0 to 100 in steps of 1.
    EXPECT_EQ(Bytes({0x01, 0x50, 0x02, 0x00, 0x00, 100, level, 0x01, 0, 100, 1}),
              Bytes(desc.data.begin() + 12, desc.data.end()));
    std::vector<Bytes> ev = EventWrites();
    ASSERT_EQ(events + 1, ev.size());
    // An event container of 16 bytes: type 4, code 0x4006 for a changed device property, and as
    // its parameter at offset 12 the property concerned.
    EXPECT_EQ(Bytes({0x10, 0, 0, 0, 4, 0, 0x06, 0x40}),
              Bytes(ev.back().begin(), ev.back().begin() + 8));
    EXPECT_EQ(0x5001u, Get32(ev.back(), 12));
    Reply value = Call(PTP_OPCODE_GETDEVICEPROPVALUE, {PTP_PROPERTYCODE_BATTERYLEVEL});
    EXPECT_EQ(Bytes({level}), Bytes(value.data.begin() + 12, value.data.end()));
    // Only asking for the description raises the event; reading the value must add none.
    EXPECT_EQ(events + 1, EventWrites().size());
    std::string longName(70, 'N');
    EXPECT_EQ(PTP_RESPONSECODE_OK,
              CallWithData(PTP_OPCODE_SETDEVICEPROPVALUE, {MTP_PROPERTYCODE_DEVICEFRIENDLYNAME},
                           PtpString(longName))
                  .code());
    // 70 characters are sent and 64 kept: a name that is too long is cut and still accepted, not
    // refused.
    EXPECT_EQ(std::string(64, 'N'), pMtpMgr->sInfo.mtpRegInfo.deviceName);
    Reply name = Call(PTP_OPCODE_GETDEVICEPROPVALUE, {MTP_PROPERTYCODE_DEVICEFRIENDLYNAME});
    EXPECT_EQ(PtpString(std::string(64, 'N')), Bytes(name.data.begin() + 12, name.data.end()));
    // The settings file keeps all 64.
    pMtpMgr->sInfo.mtpRegInfo.deviceName[0] = 0;
    // The name in memory was emptied just before, so what is compared below can only have come
    // from the stored settings.
    ASSERT_TRUE(MtpGetInfoFromReg());
    EXPECT_EQ(std::string(64, 'N'), pMtpMgr->sInfo.mtpRegInfo.deviceName);
    EXPECT_EQ(PTP_RESPONSECODE_PROPERTYNOTSUPPORTED,
              Call(PTP_OPCODE_GETDEVICEPROPDESC, {0xD123}).code());
    EXPECT_EQ(
        PTP_RESPONSECODE_ACCESSDENIED,
        CallWithData(PTP_OPCODE_SETDEVICEPROPVALUE, {PTP_PROPERTYCODE_BATTERYLEVEL}, Bytes({5}))
            .code());
    // An empty data phase does not even hold the count byte of a string, so there is no value to
    // take.
    EXPECT_EQ(
        PTP_INVALID_DEVICEPROP_VALUE,
        CallWithData(PTP_OPCODE_SETDEVICEPROPVALUE, {MTP_PROPERTYCODE_DEVICEFRIENDLYNAME}, Bytes{})
            .code());
  });
}

TEST(MtpObjects, MalformedDataPhasesAreRefusedWithoutHarm) {
  RunMtp([]() {
    Bytes info = ObjectInfo(kPhone, PTP_FORMATCODE_UNDEFINED, 1, "d.bin");
    struct Case {
      const char* what;
      // Builds the data packet from the transaction id, which is known only when the case runs, so
      // that one case can break just the id and the others keep it right.
      std::function<Bytes(uint32_t)> data;
      bool response;  // the handler answers (else the phase is left not ready)
      uint16_t code;
    };
    const Case cases[] = {
        {"other transaction",
         [&](uint32_t t) { return Data(PTP_OPCODE_SENDOBJECTINFO, t + 9, info); }, false, 0},
        {"other operation", [&](uint32_t t) { return Data(PTP_OPCODE_SENDOBJECT, t, info); }, false,
         0},
        {"no payload", [&](uint32_t t) { return Data(PTP_OPCODE_SENDOBJECTINFO, t, Bytes{}); },
         true, PTP_RESPONSECODE_NOVALIDOBJECTINFO},
        {"short header",
         [&](uint32_t) {
           // Three bytes do not even fill the 4-byte length field, so nothing in the container
           // header may be read from them.
           return Bytes({0x20, 0, 0});
         },
         false, 0},
        {"cut dataset",
         [&](uint32_t t) {
           // 30 bytes of the dataset end before the parent at 38 and the name at 52. The container
           // itself is well-formed, so the handler has to notice the cut and answer.
           return Data(PTP_OPCODE_SENDOBJECTINFO, t, Bytes(info.begin(), info.begin() + 30));
         },
         true, PTP_RESPONSECODE_NOVALIDOBJECTINFO},
    };
    for (const Case& c : cases) {
      uint32_t t = NextTransaction();
      Call(0, {});  // keeps the transaction ids in step
      Reply r = Exchange({Command(PTP_OPCODE_SENDOBJECTINFO, t, {kPhone, 0}), c.data(t)});
      // Where the container does not belong to the command, silence is right: the responder has no
      // transaction to answer. Where only the dataset is bad, the handler responds.
      EXPECT_EQ(c.response, !r.response.empty()) << c.what;
      if (c.response) {
        EXPECT_EQ(c.code, r.code()) << c.what;
      }
      // Whatever came before, the responder answers the next commands.
      Call(PTP_OPCODE_GETSTORAGEIDS);
      // The call before this one may be swallowed by a phase left not ready, so its result is not
      // looked at; this one must succeed after every case.
      EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETSTORAGEIDS).code()) << c.what;
      EXPECT_FALSE(pMtpMgr->sHandler.Data4SendObject.bValid) << c.what;
    }
    EXPECT_FALSE(Exists("/Media/d.bin"));
  });
}

TEST(MtpObjects, ACancelDuringAStreamedReceiveClosesTheTemporaryFile) {
  RunMtp([]() {
    const size_t size = 600000;
    ASSERT_EQ(PTP_RESPONSECODE_OK,
              CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0},
                           ObjectInfo(kPhone, PTP_FORMATCODE_UNDEFINED, (uint32_t)size, "half.bin"))
                  .code());
    uint32_t t = NextTransaction();
    Call(0, {});
    // The header announces all 600000 bytes, but the loop below sends only 17 packets, 557056
    // bytes with the header. The last 42956 never come, and the receive is still open when the
    // cancel arrives.
    Bytes all = Data(PTP_OPCODE_SENDOBJECT, t, Bytes(size, 'h'));
    std::vector<Bytes> packets = {Command(PTP_OPCODE_SENDOBJECT, t)};
    // Enough for one flush to the temporary file, not the whole object.
    for (size_t at = 0; at < 17 * 32768; at += 32768)
      packets.emplace_back(all.begin() + (long)at, all.begin() + (long)(at + 32768));
    // The object is incomplete, so nothing may be answered yet.
    EXPECT_TRUE(Exchange(packets).writes.empty());
    // The open handle proves that a flush has taken place. Without it the check after the cancel
    // would pass with nothing to close.
    EXPECT_NE(INVALID_HOBJ, pMtpMgr->sBuffer.mtpHFile);
    UINT8 cancel[8] = {0x21, MTP_HOST_CANCEL_REQUEST};
    OemMtpEventHandler(MTP_CONTROL_EP, MTP_CLASSCMD_REQUEST, cancel, sizeof cancel);
    Send({});
    OemMtpIfInitCancellation();
    // A handle left open would keep the temporary file in use and hinder the next streamed object.
    EXPECT_EQ(INVALID_HOBJ, pMtpMgr->sBuffer.mtpHFile);
    EXPECT_EQ(DEVICE_PHASE_IDLE, pMtpMgr->sDevice.Phase);
    Call(0, {});
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETSTORAGEIDS).code());
    // The announced name must not appear on the volume: a cancelled object leaves no half-written
    // file for the computer to find.
    EXPECT_FALSE(Exists("/Media/half.bin"));
  });
}
