// The responder's transport from the computer's side: the two receive
// buffers of the USB glue and the order in which the task takes them, the
// glue's bulk-in write lines, a command sent in place of a data phase, the
// edge of the in-memory receive buffer, and a data phase whose block the
// heap cannot give.
#include <gtest/gtest.h>

#include "MemTestHooks.h"
#include "MtpTestEnv.h"
#include "OemDevUSB.h"
#include "drvkit/UsbKit.h"
#include "zoze_mtp_if.h"

using namespace mtptest;

namespace {

// A bulk-out read completion as the kit's USB task reports it.
void Arrive(Bytes packet) {
  OemMtpEventHandler(MTP_DATA_EP, MTP_READDATA_COMPLETE, packet.data(), (UINT32)packet.size());
}

// A command and its data phase both wait while the task is busy: the data
// lands in the temporary buffer and is handed on after the command, so the
// operation gets its data; each bulk-in write is logged with its lengths
// before and after it starts.
TEST(MtpTransport, APacketBehindAFullBufferIsTakenAfterIt) {
  RunMtp([]() {
    ShowMtpLines();
    const Bytes info = ObjectInfo(kPhone, PTP_FORMATCODE_UNDEFINED, 3, "queued.bin");
    OsSuspendTask(hMtpTask);
    Arrive(Command(PTP_OPCODE_SENDOBJECTINFO, 300, {kPhone, 0}));
    Arrive(Data(PTP_OPCODE_SENDOBJECTINFO, 300, info));
    EXPECT_EQ(info.size() + 12, gQmMtpRecvTempPacket.nPktLen);
    const size_t before = DrvKitUsbMtpWrites(MTP_DATA_EP).size();
    OsResumeTask(hMtpTask);
    Send({});
    const std::vector<Bytes> writes = DrvKitUsbMtpWrites(MTP_DATA_EP);
    ASSERT_EQ(before + 1, writes.size());
    const Bytes& response = writes.back();
    EXPECT_EQ(24u, response.size());
    EXPECT_EQ(PTP_RESPONSECODE_OK, Get16(response, 6));
    EXPECT_EQ(300u, Get32(response, 8));
    EXPECT_EQ(0u, gQmMtpRecvPacket.nPktLen);
    EXPECT_EQ(0u, gQmMtpRecvTempPacket.nPktLen);
    EXPECT_EQ(1, Lines("OemMtpIfSendData: write start, size[24], chunk[24]"));
    EXPECT_EQ(1, Lines("OemMtpIfSendData: write started, size[24], chunk[24]"));
  });
}

// A host that gives up a data phase and sends its next command instead:
// that command runs and is answered, and the responder is idle after it.
TEST(MtpTransport, ACommandInPlaceOfTheDataRuns) {
  RunMtp([]() {
    ShowMtpLines();
    struct Case {
      Bytes next;
      uint16_t code;
    };
    for (const Case& c :
         {Case{Command(PTP_OPCODE_GETSTORAGEIDS, 401), PTP_OPCODE_GETSTORAGEIDS},
          Case{Command(PTP_OPCODE_GETSTORAGEINFO, 401, {kPhone}), PTP_OPCODE_GETSTORAGEINFO}}) {
      EXPECT_TRUE(Exchange({Command(PTP_OPCODE_SENDOBJECTINFO, 400, {kPhone, 0})}).writes.empty());
      ASSERT_EQ(DEVICE_PHASE_DATAOUT, pMtpMgr->sDevice.Phase);
      Reply r = Exchange({c.next});
      EXPECT_EQ(PTP_RESPONSECODE_OK, r.code()) << std::hex << c.code;
      EXPECT_EQ(401u, Get32(r.response, 8)) << std::hex << c.code;
      EXPECT_EQ(c.code, Get16(r.data, 6)) << std::hex << c.code;
      EXPECT_EQ(DEVICE_PHASE_IDLE, pMtpMgr->sDevice.Phase);
      EXPECT_EQ(MTP_STATE_ONSERVICE, pMtpMgr->sInfo.mtpOpState);
    }
    EXPECT_EQ(2, Lines("__MtpRecvUsbCallback : Another command"));
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETSTORAGEIDS).code());
  });
}

// A payload that just fits the 524,672-byte receive buffer stays in
// memory; one byte more streams through the temporary file. Both land
// whole.
TEST(MtpTransport, TheReceiveBufferHoldsExactlyItsSize) {
  RunMtp([]() {
    struct Case {
      uint32_t size;
      bool file;
    };
    uint32_t t = 500;
    for (const Case& c :
         {Case{MTP_FILE_BUFFER_SIZE, false}, Case{MTP_FILE_BUFFER_SIZE + 1, true}}) {
      const std::string name = "edge" + std::to_string(c.size) + ".bin";
      Reply info = Exchange({Command(PTP_OPCODE_SENDOBJECTINFO, t, {kPhone, 0}),
                             Data(PTP_OPCODE_SENDOBJECTINFO, t,
                                  ObjectInfo(kPhone, PTP_FORMATCODE_UNDEFINED, c.size, name))});
      ASSERT_EQ(PTP_RESPONSECODE_OK, info.code()) << c.size;
      ++t;
      Bytes payload(c.size);
      for (uint32_t i = 0; i < c.size; ++i) payload[i] = (uint8_t)(i * 7 + i / 251);
      const Bytes all = Data(PTP_OPCODE_SENDOBJECT, t, payload);
      std::vector<Bytes> packets = {Command(PTP_OPCODE_SENDOBJECT, t)};
      for (size_t at = 0; at < all.size(); at += 32768)
        packets.emplace_back(all.begin() + (long)at,
                             all.begin() + (long)std::min(all.size(), at + 32768));
      Reply r = Exchange(packets);
      EXPECT_EQ(PTP_RESPONSECODE_OK, r.code()) << c.size;
      EXPECT_EQ(c.file, pMtpMgr->sBuffer.bUseFile != FALSE) << c.size;
      EXPECT_EQ(std::string(payload.begin(), payload.end()), ReadFile("/Media/" + name)) << c.size;
      ++t;
    }
  });
}

// Both receives log a block the heap cannot give and fetch nothing.
TEST(MtpTransport, AReceiveWithoutABlockSaysSo) {
  RunMtp([]() {
    ShowMtpLines();
    capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
    sUsbDataContainer d;
    initDataUSBContainer(&d, PTP_OPCODE_SENDOBJECT, 1);
    MemTestFailAllocation(1);
    EXPECT_FALSE(receiveDataUsbContainer(&d, nullptr, 64));
    EXPECT_EQ(nullptr, d.pData);
    char path[256] = "";
    MemTestFailAllocation(1);
    EXPECT_FALSE(receiveDataUsbContainerFile(&d, nullptr, path));
    EXPECT_EQ(nullptr, d.pData);
    EXPECT_STREQ("", path);
    EXPECT_EQ(2, Lines("receiveDataUsbContainer :malloc failed reason["));
  });
}

}  // namespace
