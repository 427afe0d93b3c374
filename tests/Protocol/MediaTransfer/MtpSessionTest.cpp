// The responder's spine from the computer's side: the task and its
// messages, the DeviceInfo dataset byte for byte, the session rules of the
// dispatcher, malformed containers, and the host's cancel and reset.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "DevPhoneStatus.h"
#include "MtpDB.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "MtpTestEnv.h"
#include "OemDevUSB.h"
#include "SysConfig.h"
#include "TimeMgr.h"
#include "UmsMgr.h"
#include "drvkit/UsbKit.h"
#include "mxsvc/MxSvc.h"
#include "zoze_mtp_if.h"

using namespace mtptest;

namespace {

// The DeviceInfo the handset advertises, built from the lists it serves.
Bytes ExpectedDeviceInfo() {
  Bytes b;
  Put16(b, 100);
  Put32(b, 6);
  Put16(b, 100);
  Bytes ext = PtpString("microsoft.com: 1.0; microsoft.com/WMPPD: 11.0; ");
  b.insert(b.end(), ext.begin(), ext.end());
  Put16(b, 0);
  const std::vector<uint16_t> ops = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007,
                                     0x1008, 0x1009, 0x100B, 0x100C, 0x100D, 0x100F, 0x1014,
                                     0x1015, 0x1016, 0x101B, 0x9810, 0x9811, 0x9802, 0x9801,
                                     0x9803, 0x9804, 0x9805, 0x9806, 0x9201, 0x1011, 0x1012,
                                     0x1017, 0x1019, 0x101A, 0x9808, 0x9001, 0x9202};
  const std::vector<uint16_t> events = {0x4001, 0x4004, 0x4005, 0x4006};
  const std::vector<uint16_t> props = {0x5001, 0xD402, 0xD401};
  const std::vector<uint16_t> formats = {0xB984, 0x3009, 0xB901, 0xB981, 0x3801, 0x3001, 0xBA05,
                                         0x3000, 0x3807, 0x3804, 0x380B, 0x300C, 0xBA03};
  for (const auto* list : {&ops, &events, &props}) {
    Put32(b, (uint32_t)list->size());
    for (uint16_t c : *list) Put16(b, c);
  }
  Put32(b, 0);  // capture formats
  Put32(b, (uint32_t)formats.size());
  for (uint16_t c : formats) Put16(b, c);
  for (const std::string& s :
       {std::string(OEM_USB_MANUFACTURER), std::string(SysGetModelName()), std::string("1.0")}) {
    Bytes p = PtpString(s);
    b.insert(b.end(), p.begin(), p.end());
  }
  return b;
}

}  // namespace

TEST(MtpSession, DeviceInfoOutsideASessionIsTheWholeDatasetThenOk) {
  RunMtp(
      []() {
        Reply r = Exchange({Command(PTP_OPCODE_GETDEVICEINFO, 0)});
        ASSERT_GE(r.data.size(), 12u);
        EXPECT_EQ(r.data.size(), Get32(r.data, 0));
        EXPECT_EQ(2, Get16(r.data, 4));
        EXPECT_EQ(PTP_OPCODE_GETDEVICEINFO, Get16(r.data, 6));
        EXPECT_EQ(0u, Get32(r.data, 8));
        Bytes payload(r.data.begin() + 12, r.data.end());
        Bytes expected = ExpectedDeviceInfo();
        // The serial number (the IMEI or the built-in one) closes the dataset.
        ASSERT_GT(payload.size(), expected.size());
        EXPECT_EQ(expected, Bytes(payload.begin(), payload.begin() + (long)expected.size()));
        EXPECT_EQ(Bytes({0x0C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x20, 0x00, 0x00, 0x00, 0x00}),
                  r.response);
        // A transaction id other than 0 outside a session is refused.
        EXPECT_EQ(PTP_RESPONSECODE_PARAMETERNOTSUPPORTED,
                  Exchange({Command(PTP_OPCODE_GETDEVICEINFO, 5)}).code());
      },
      false);
}

TEST(MtpSession, SessionRules) {
  RunMtp(
      []() {
        // Nothing but GetDeviceInfo and OpenSession before a session.
        Reply r = Exchange({Command(PTP_OPCODE_GETSTORAGEIDS, 3)});
        EXPECT_EQ(PTP_RESPONSECODE_SESSIONNOTOPEN, r.code());
        EXPECT_TRUE(r.data.empty());
        EXPECT_EQ(DEVICE_PHASE_IDLE, pMtpMgr->sDevice.Phase);
        struct Case {
          std::vector<uint32_t> params;
          uint32_t transId;
          uint16_t code;
        };
        for (const Case& c : {Case{{1, 7}, 0, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED},
                              Case{{0}, 0, PTP_RESPONSECODE_INVALIDPARAMETER},
                              Case{{1}, 4, PTP_RESPONSECODE_INVALIDPARAMETER}}) {
          OsSleep(3000);  // outside the repeat window of OpenSession
          EXPECT_EQ(c.code,
                    Exchange({Command(PTP_OPCODE_OPENSESSION, c.transId, c.params)}).code());
        }
        // Another command ends the run of OpenSession commands.
        EXPECT_EQ(PTP_RESPONSECODE_SESSIONNOTOPEN,
                  Exchange({Command(PTP_OPCODE_GETNUMOBJECTS, 1)}).code());
        EXPECT_EQ(PTP_RESPONSECODE_OK, Exchange({Command(PTP_OPCODE_OPENSESSION, 0, {9})}).code());
        // A repeat within the next second gets no answer at all.
        EXPECT_TRUE(Exchange({Command(PTP_OPCODE_OPENSESSION, 0, {9})}).writes.empty());
        OsSleep(2100);
        Reply again = Exchange({Command(PTP_OPCODE_OPENSESSION, 0, {10})});
        EXPECT_EQ(PTP_RESPONSECODE_SESSIONALREADYOPENED, again.code());
        ASSERT_EQ(1u, again.params());
        EXPECT_EQ(9u, again.param(0));
        EXPECT_EQ(PTP_RESPONSECODE_PARAMETERNOTSUPPORTED,
                  Call(PTP_OPCODE_CLOSESESSION, {1}).code());
        EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_CLOSESESSION).code());
        EXPECT_EQ(PTP_RESPONSECODE_SESSIONNOTOPEN, Call(PTP_OPCODE_CLOSESESSION).code());
      },
      false);
}

TEST(MtpSession, UnknownAndUnadvertisedOperations) {
  RunMtp([]() {
    struct Case {
      uint16_t op;
      uint16_t code;
    };
    for (const Case& c : {Case{PTP_OPCODE_INITIATECAPTURE, PTP_RESPONSECODE_OPERATIONNOTSUPPORTED},
                          Case{0x9999, PTP_RESPONSECODE_OPERATIONNOTSUPPORTED},
                          Case{PTP_OPCODE_SELFTEST, PTP_RESPONSECODE_OK},
                          Case{PTP_OPCODE_RESETDEVICE, PTP_RESPONSECODE_OK},
                          Case{MTP_OPCODE_VENDOR_1, PTP_RESPONSECODE_GENERALERROR}}) {
      Reply r = Call(c.op);
      EXPECT_EQ(c.code, r.code()) << std::hex << c.op;
      // The response carries the command's transaction id.
      EXPECT_EQ(NextTransaction() - 1, Get32(r.response, 8));
    }
    // GetThumb is served though not advertised: this device has none.
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTHANDLE, Call(PTP_OPCODE_GETTHUMB, {12345}).code());
  });
}

TEST(MtpSession, MalformedCommandsAreDroppedWithoutHarm) {
  RunMtp([]() {
    Bytes goodTail = Command(PTP_OPCODE_GETSTORAGEIDS, 40);
    Bytes lengthLies = Command(PTP_OPCODE_GETSTORAGEIDS, 41);
    lengthLies[0] = 0xFF;  // header length beyond the packet
    Bytes notCommand = Command(PTP_OPCODE_GETSTORAGEIDS, 42);
    notCommand[4] = 2;
    Bytes sevenParams = Command(PTP_OPCODE_GETSTORAGEIDS, 43, {1, 2, 3, 4, 5, 6, 7});
    for (const Bytes& bad : {Bytes{}, Bytes{0x0C, 0x00, 0x00}, Bytes(11, 0xFF), lengthLies,
                             notCommand, sevenParams, Bytes(40000, 0x01)}) {
      Reply r = Exchange({bad});
      EXPECT_TRUE(r.writes.empty()) << bad.size();
      EXPECT_EQ(DEVICE_PHASE_IDLE, pMtpMgr->sDevice.Phase);
    }
    // A command of 12 to 36 bytes whose header tells its length is taken:
    // one with a stray byte behind its header has no parameter, one of 36
    // bytes keeps the five parameters a container holds.
    Bytes oddLength = Command(PTP_OPCODE_GETSTORAGEIDS, 44);
    oddLength.push_back(0);
    oddLength[0] = 13;
    EXPECT_EQ(PTP_RESPONSECODE_OK, Exchange({oddLength}).code());
    Bytes sixParams = Command(PTP_OPCODE_GETSTORAGEINFO, 45, {kPhone, 0, 0, 0, 0, 7});
    Reply six = Exchange({sixParams});
    EXPECT_EQ(PTP_RESPONSECODE_OK, six.code());
    EXPECT_EQ(PTP_OPCODE_GETSTORAGEINFO, Get16(six.data, 6));
    // A 20-byte command with the 16-byte tail of a new command behind it:
    // the tail is the command that runs.
    Bytes packet = Command(PTP_OPCODE_GETOBJECTHANDLES, 50, {1, 2});
    packet[4] = 9;  // the front is no command
    Bytes tail = Command(PTP_OPCODE_GETSTORAGEINFO, 51, {0x00010001});
    packet.insert(packet.end(), tail.begin(), tail.end());
    Reply r = Exchange({packet});
    EXPECT_EQ(PTP_RESPONSECODE_OK, r.code());
    EXPECT_EQ(51u, Get32(r.response, 8));
    EXPECT_EQ(PTP_OPCODE_GETSTORAGEINFO, Get16(r.data, 6));
    // Still answering afterwards.
    EXPECT_EQ(PTP_RESPONSECODE_OK, Exchange({goodTail}).code());
  });
}

TEST(MtpSession, TaskMessagesAndTheirGuards) {
  RunMtp([]() {
    // A type-0 post is folded while a type-0 message is at the head of the
    // queue, and not while another type is.
    struct Case {
      std::vector<UINT8> posts;
      UINT queued;
    };
    for (const Case& c :
         {Case{{MTP_TASK_MSG_USB_DATA, MTP_TASK_MSG_USB_DATA, MTP_TASK_MSG_USB_DATA}, 1},
          Case{{MTP_TASK_MSG_SET_BATTLEVEL, MTP_TASK_MSG_USB_DATA, MTP_TASK_MSG_USB_DATA}, 3},
          Case{{MTP_TASK_MSG_FULL_PLAYLIST_UPDATE, MTP_TASK_MSG_DBREBUILD_SUCCESS}, 2}}) {
      OsSuspendTask(hMtpTask);
      for (UINT8 type : c.posts) EXPECT_TRUE(MtpSendMessageToMtpTask(type));
      OsMessage m;
      UINT count = 0;
      ASSERT_TRUE(OsPeekMessageByTask(hMtpTask, &m, &count));
      EXPECT_EQ(c.queued, count);
      OsResumeTask(hMtpTask);
      Send({});
    }
    OsSuspendTask(hMtpTask);
    // A message with another magic is dropped and the task goes on.
    OsMessage bad{};
    SMtpTaskMsg junk{0x12345678u, MTP_TASK_MSG_INITIALIZE, 0, {}};
    std::memcpy(bad.data, &junk, sizeof junk);
    EXPECT_TRUE(OsSendMessage(hMtpTask, &bad));
    OsResumeTask(hMtpTask);
    Send({});
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETSTORAGEIDS).code());
    // Packets wait in the buffers while MTP is off.
    PhsSetStatus(PS_MTP, 0);
    Reply r = Exchange({Command(PTP_OPCODE_GETSTORAGEIDS, 70)});
    EXPECT_TRUE(r.writes.empty());
    EXPECT_NE(0u, gQmMtpRecvPacket.nPktLen);
    PhsSetStatus(PS_MTP, 1);
    MtpSendMessageToMtpTask(MTP_TASK_MSG_USB_DATA);
    r = Exchange({});
    EXPECT_EQ(PTP_RESPONSECODE_OK, r.code());
    EXPECT_EQ(70u, Get32(r.response, 8));
  });
}

TEST(MtpSession, ResetRequestEndsTheSession) {
  RunMtp([]() {
    UINT8 reset[8] = {0x21, MTP_HOST_RESET_REQUEST};
    OemMtpEventHandler(MTP_CONTROL_EP, MTP_CLASSCMD_REQUEST, reset, sizeof reset);
    Send({});
    EXPECT_EQ(0u, pMtpMgr->sHandler.SessionId);
    EXPECT_EQ(PTP_RESPONSECODE_SESSIONNOTOPEN, Call(PTP_OPCODE_GETSTORAGEIDS).code());
  });
}

TEST(MtpSession, TheServiceTableAndTheMassStorageComponent) {
  // The media-library slots keep their places: slot 9 to slot 26.
  static_assert(offsetof(EMtpMgr, GetTotalPlaylistCnt) == 8 * sizeof(void*));
  static_assert(offsetof(EMtpMgr, GetAlbumArtByPath) == 18 * sizeof(void*));
  static_assert(offsetof(EMtpMgr, GetMtpInformation) == 25 * sizeof(void*));
  RunMtp([]() {
    const auto* t = static_cast<const EMtpMgr*>(SysGetInterface(CID_MTP));
    ASSERT_EQ(pMtpMgr->pVtblEMtpMgr, t);
    const UINT32 count = pMtpMgr->refCount;
    EXPECT_EQ(count + 1, t->AddRef());
    EXPECT_EQ(count, t->Release());
    t->Release();
    EXPECT_TRUE(t->InitUsbDevice());
    EXPECT_FALSE(t->CheckMtpMxDBloading());
    for (MtpMediaLibraryFn slot : {t->GetTotalPlaylistCnt, t->UpdateMetadata, t->GetMtpInformation})
      EXPECT_FALSE(slot());
    EXPECT_STREQ("MMSVCDBPHONETABLE", pMtpMgr->sFileDbQuery.intStoreTable);
    EXPECT_STREQ("MMSVCDBMMCTABLE", pMtpMgr->sFileDbQuery.extStoreTable);
    EXPECT_STREQ("FI_NAME", pMtpMgr->sFileDbQuery.nameField);
    // The playlist requests of the table are task messages 8 and 10.
    OsSuspendTask(hMtpTask);
    EXPECT_TRUE(t->SendStartFullPlaylistSync());
    EXPECT_TRUE(t->SendStartFullPlaylistGarbage());
    OsMessage m;
    UINT queued = 0;
    ASSERT_TRUE(OsPeekMessageByTask(hMtpTask, &m, &queued));
    EXPECT_EQ(2u, queued);
    SMtpTaskMsg head;
    std::memcpy(&head, m.data, sizeof head);
    EXPECT_EQ(MTP_TASK_CMD_MAGIC, head.cmdMagic);
    EXPECT_EQ(MTP_TASK_MSG_FULL_PLAYLIST_UPDATE, head.opType);
    OsResumeTask(hMtpTask);
    Send({});
    // The mass-storage component beside it, every client entry free.
    EXPECT_EQ(gUmsMgr.pVtblEUmsMgr, SysGetInterface(CID_UMS));
    gUmsMgr.pVtblEUmsMgr->Release();
    for (const UmsClientInfo& c : gUmsMgr.clientInfo) {
      EXPECT_FALSE(c.bUsed);
      EXPECT_EQ(UMS_STORAGE_INVALID, c.nStoreType);
      EXPECT_EQ((DID)-1, c.did);
    }
  });
}

// The mass-storage table keeps its working slots in their places (slot 4
// to slot 15); with no mass-storage agent they all answer FALSE.
TEST(MtpSession, TheMassStorageTableNamesItsSlots) {
  static_assert(offsetof(EUmsMgr, RegisterClient) == 3 * sizeof(void*));
  static_assert(offsetof(EUmsMgr, Start) == 6 * sizeof(void*));
  static_assert(offsetof(EUmsMgr, SendStartEvent) == 8 * sizeof(void*));
  static_assert(offsetof(EUmsMgr, SendVtpEvent) == 14 * sizeof(void*));
  RunMtp([]() {
    const auto* t = static_cast<const EUmsMgr*>(SysGetInterface(CID_UMS));
    ASSERT_EQ(gUmsMgr.pVtblEUmsMgr, t);
    t->Release();
    for (UmsServiceFn slot :
         {t->RegisterClient, t->UnregisterClient, t->CallClient, t->Start, t->End,
          t->SendStartEvent, t->SendRequestEvent, t->SendStateChangeEvent, t->SendNotifyEvent,
          t->SendStartEventVtp, t->StartDBUpdate, t->SendVtpEvent})
      EXPECT_FALSE(slot());
  });
}

// Packets that come while the responder is stopped or still starting wait
// in the receive buffers and are answered once it serves.
TEST(MtpSession, PacketsWaitWhileTheResponderIsNotServing) {
  RunMtp([]() {
    uint32_t t = 80;
    for (UINT8 state : {MTP_STATE_STOPPED, MTP_STATE_INITIALIZING}) {
      pMtpMgr->sInfo.mtpOpState = state;
      Reply r = Exchange({Command(PTP_OPCODE_GETSTORAGEIDS, t)});
      EXPECT_TRUE(r.writes.empty()) << (int)state;
      EXPECT_NE(0u, gQmMtpRecvPacket.nPktLen) << (int)state;
      pMtpMgr->sInfo.mtpOpState = MTP_STATE_ONSERVICE;
      MtpSendMessageToMtpTask(MTP_TASK_MSG_USB_DATA);
      r = Exchange({});
      EXPECT_EQ(PTP_RESPONSECODE_OK, r.code()) << (int)state;
      EXPECT_EQ(t, Get32(r.response, 8)) << (int)state;
      ++t;
    }
  });
}

// An object announced by SendObjectInfo stays pending across another
// command; marked as partly written by the store, it is given up by the
// next command other than SendObject, and its reserved bytes go back to
// the storage's free space.
TEST(MtpSession, AnAnnouncedObjectIsGivenUpOnlyWhenPartlyWritten) {
  RunMtp([]() {
    MakeFile("/Media/seen.txt", "x");
    const uint32_t seen = HandleOf("/Media/seen.txt");
    MtpStore* store = GetStoreMtpDevice(&pMtpMgr->sDevice, kPhone);
    ASSERT_NE(nullptr, store);
    const DATA4SENDOBJECT& pending = pMtpMgr->sHandler.Data4SendObject;
    for (const bool partly : {false, true}) {
      Reply info = CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0},
                                ObjectInfo(kPhone, PTP_FORMATCODE_MP3, 4000, "wait.mp3"));
      ASSERT_EQ(PTP_RESPONSECODE_OK, info.code()) << partly;
      ASSERT_TRUE(pending.bValid) << partly;
      const UINT64 free = store->StorageInfo.FreeSpaceInBytes;
      pMtpMgr->sHandler.Data4SendObject.bDataSent = partly;
      EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETOBJECTINFO, {seen}).code()) << partly;
      EXPECT_EQ(!partly, pending.bValid != FALSE) << partly;
      EXPECT_EQ(partly ? free + 4000 : free, store->StorageInfo.FreeSpaceInBytes) << partly;
    }
    EXPECT_EQ(nullptr, pending.pObject);
  });
}

// A start takes the index the media service predicts for a card database
// that has just been made (5,000,001) with a file made and deleted at
// once, so no object of the computer's ever gets it; a database further on
// is left alone. Without a card the file cannot be made, which is logged.
TEST(MtpSession, AStartTakesTheFreshCardIndex) {
  RunMtp([]() {
    const char* kTried = "MtpInitialize : cannot make [/Mount/Mmc/DevTemp.tmp]";
    ShowMtpLines();
    ASSERT_EQ(5000000u, MtpMainGetNextFileIndex(MTP_STORAGE_EXTERNAL));
    MtpInitialize(MTP_ADDREM_INTERNAL);
    EXPECT_EQ(0, Lines(kTried));
    // The card database has given out its first index.
    ASSERT_LE(0, Db2QueryEx("insert into %s (FI_IDX, FI_PATH, FI_NAME) values(5000000, '%s', '%s')",
                            MXSVC_CARD_TABLE, "/Mount/Mmc", "a.txt"));
    Db2Commit();
    ASSERT_EQ(5000001u, MtpMainGetNextFileIndex(MTP_STORAGE_EXTERNAL));
    MtpInitialize(MTP_ADDREM_INTERNAL);
    EXPECT_EQ(1, Lines(kTried));
    EXPECT_FALSE(Exists("/Media/DevTemp.tmp"));
  });
}

TEST(MtpSession, TheStartIsReportedToTheAgent) {
  RunMtp([]() {
    // The agent hears INITIALIZING when the responder starts, ONSERVICE
    // when it serves.
    std::vector<unsigned long> states;
    for (const AgentEvent& e : AgentEvents())
      if (e.action == MTP_EVENT_STATE_CHANGED) states.push_back(e.param1);
    ASSERT_EQ(2u, states.size());
    EXPECT_EQ(MTP_STATE_INITIALIZING, states[0]);
    EXPECT_EQ(MTP_STATE_ONSERVICE, states[1]);
  });
}
