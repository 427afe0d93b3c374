// Tests of the USB device with its board port, class-mode selection and
// media-transfer glue: the client channels and their refusals, the
// platform's framing on the raw pipe and its unframing (length limits, the
// ring's wrap, several and partial frames, a missing stop flag), raw
// service routing, the settings screen's choices, the class modes with
// their descriptors, the MTP class requests and read deferral, the power-on
// start from the driver settings, and the chunked MTP bulk writes.
#include <string>
#include <vector>

#include "Capture.h"
#include "DevPhoneStatus.h"
#include "DeviceTestSupport.h"
#include "DriverNV.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemDevUSB.h"
#include "OemDev_PB.h"
#include "SysConfig.h"
#include "Zoze_driver_usb.h"
#include "board/BoardPower.h"
#include "board/BoardSysparm.h"
#include "drvkit/DrvKit.h"
#include "drvkit/UsbKit.h"
#include "orvel_hooks.h"
#include "zoze_mtp_if.h"

namespace {

using Bytes = std::vector<UINT8>;

struct Received {
  UsbPacketType type;
  Bytes body;
};
std::vector<Received> gReceived;

template <UsbPacketType T>
void Record(char* p, UINT16 len) {
  gReceived.push_back({T, Bytes(p, p + len)});
}

Bytes Frame(UsbPacketType type, const Bytes& body, UINT8 stop = USB_STOP_FLAG) {
  // Built byte by byte: GCC 12 misreads an insert after a four-byte
  // initialiser list as an out-of-bounds copy.
  Bytes f;
  f.reserve(body.size() + 5);
  for (UINT8 b :
       {USB_START_FLAG, (UINT8)(body.size() & 0xFF), (UINT8)(body.size() >> 8), (UINT8)type})
    f.push_back(b);
  for (UINT8 b : body) f.push_back(b);
  f.push_back(stop);
  return f;
}

Bytes Body(size_t n, UINT8 seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = (UINT8)(i + seed);
  return b;
}

void Feed(const Bytes& bytes) { _UsbReceiveCallback(bytes.data(), (int)bytes.size()); }

// The platform with the USB device created, NV items for the mode choice,
// the driver settings file on a RAM volume, a USB cable in and the
// boot-time start over.
void BootUsb() {
  devtest::BootDevicePlatform();
  TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(ASSERT_TRUE(UsbDispatch(DLL_CREATE, 0, 0, nullptr)));
  devtest::MountRamVolumeWithDebugFolder();
  DriverNvRead();                   // the settings file the mode selection rewrites
  harness::ExpectHeapBlocksLeft();  // the file stays on the RAM volume
  BoardSetChargerPlugged(true, true);
  BootingUsbStartStatus = FALSE;
  DrvKitReset();
  gReceived.clear();
  OemClearObexBuffer();
}

TEST(DevUsb, ChannelsRefuseBadTypesCallbacksAndLengths) {
  RunInKernel([] {
    BootUsb();
    capture::ExpectReports(ASSERTION_ASSERT);
    capture::ExpectReports(ASSERTION_REQUIRE);
    EXPECT_EQ(-1, UsbOpen(USB_PACKET_NONE, Record<USB_PACKET_NONE>));
    EXPECT_EQ(-1, UsbOpen(USB_PACKET_MAX, Record<USB_PACKET_MAX>));
    EXPECT_EQ(-1, UsbOpen(USB_PACKET_DIAG, nullptr));
    EXPECT_EQ(3u, capture::ReportsOfKind(ASSERTION_ASSERT).size());
    EXPECT_EQ(USB_PACKET_DIAG, UsbOpen(USB_PACKET_DIAG, Record<USB_PACKET_DIAG>));
    char data[4] = {1, 2, 3, 4};
    EXPECT_EQ(-1, UsbWrite(USB_PACKET_DIAG, nullptr, 4));
    EXPECT_EQ(-1, UsbWrite(USB_PACKET_DIAG, data, 0));
    EXPECT_EQ(-1, UsbWrite(0, data, 4));
    EXPECT_FALSE(UsbClose(0));
    EXPECT_FALSE(UsbClose(USB_PACKET_MAX));
    EXPECT_EQ(2u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());
    EXPECT_TRUE(UsbClose(USB_PACKET_DIAG));
    EXPECT_EQ(nullptr, usbClient[USB_PACKET_DIAG]);
  });
}

// Framed types go out as start flag, length, type, body, stop flag; the AT
// and PC-sync types raw.
TEST(DevUsb, WritesAreFramedOrRawByType) {
  RunInKernel([] {
    BootUsb();
    ASSERT_EQ(USB_PACKET_DIAG, UsbOpen(USB_PACKET_DIAG, Record<USB_PACKET_DIAG>));
    ASSERT_EQ(USB_PACKET_AT, UsbOpen(USB_PACKET_AT, Record<USB_PACKET_AT>));
    char line[] = "0001 0002";
    EXPECT_EQ(9, UsbWrite(USB_PACKET_DIAG, line, 9));
    char at[] = "OK\r\n";
    EXPECT_EQ(4, UsbWrite(USB_PACKET_AT, at, 4));
    Bytes expected = Frame(USB_PACKET_DIAG, Bytes(line, line + 9));
    expected.insert(expected.end(), at, at + 4);
    EXPECT_EQ(expected, DrvKitSerialWritten(SERIAL_HANDLE_USB_AT));
    std::vector<char> big(USB_PACKET_LEN_MAX + 1);
    EXPECT_EQ(-1, UsbWrite(USB_PACKET_DIAG, big.data(), (int)big.size()));
  });
}

// What a PC sends in frames reaches the client of the frame's type: length
// limits, frames across the ring's end, two in one block, half a frame, a
// missing stop flag.
TEST(DevUsb, ReceivedFramesReachTheirClients) {
  RunInKernel([] {
    BootUsb();
    ASSERT_EQ(USB_PACKET_DIAG, UsbOpen(USB_PACKET_DIAG, Record<USB_PACKET_DIAG>));
    ASSERT_EQ(USB_PACKET_FILE, UsbOpen(USB_PACKET_FILE, Record<USB_PACKET_FILE>));
    // 2049 bytes: dropped at the length field (its body is then searched
    // for a start flag and holds none); 2048: delivered.
    Bytes tooLong = Frame(USB_PACKET_DIAG, Bytes(2049, 0x11));
    Feed(tooLong);
    EXPECT_TRUE(gReceived.empty());
    Feed(Frame(USB_PACKET_DIAG, Body(2048, 1)));
    ASSERT_EQ(1u, gReceived.size());
    EXPECT_EQ(Body(2048, 1), gReceived[0].body);
    // Fill the ring to just before its end, then a frame that wraps.
    gReceived.clear();
    while (usb_rx_inp < USB_RX_BUF_SIZE - 1000) Feed(Frame(USB_PACKET_FILE, Body(100, 2)));
    gReceived.clear();
    Feed(Frame(USB_PACKET_FILE, Body(2000, 3)));
    ASSERT_EQ(1u, gReceived.size());
    EXPECT_EQ(Body(2000, 3), gReceived[0].body);
    EXPECT_LT(usb_rx_inp, usb_rx_outp + 1);  // the frame crossed the end
    // Two frames in one block; then half a frame waits for its rest.
    gReceived.clear();
    Bytes two = Frame(USB_PACKET_DIAG, Body(5, 4));
    Bytes second = Frame(USB_PACKET_FILE, Body(7, 5));
    two.insert(two.end(), second.begin(), second.end());
    Feed(two);
    ASSERT_EQ(2u, gReceived.size());
    EXPECT_EQ(USB_PACKET_DIAG, gReceived[0].type);
    EXPECT_EQ(USB_PACKET_FILE, gReceived[1].type);
    gReceived.clear();
    Bytes half = Frame(USB_PACKET_DIAG, Body(300, 6));
    Feed(Bytes(half.begin(), half.begin() + 150));
    EXPECT_TRUE(gReceived.empty());
    Feed(Bytes(half.begin() + 150, half.end()));
    ASSERT_EQ(1u, gReceived.size());
    EXPECT_EQ(Body(300, 6), gReceived[0].body);
    // No stop flag: the frame is dropped, the next one arrives.
    gReceived.clear();
    Feed(Frame(USB_PACKET_DIAG, Body(10, 7), 0x00));
    Feed(Frame(USB_PACKET_DIAG, Body(10, 8)));
    ASSERT_EQ(1u, gReceived.size());
    EXPECT_EQ(Body(10, 8), gReceived[0].body);
    // A frame for a type without a client goes nowhere.
    Feed(Frame(USB_PACKET_PROTO, Body(3, 9)));
    EXPECT_EQ(1u, gReceived.size());
  });
}

// An open PC-connection service takes the raw bytes as they come; the
// PC-browsing service discards them.
TEST(DevUsb, OpenServiceTakesRawBytes) {
  RunInKernel([] {
    BootUsb();
    ASSERT_EQ(USB_PACKET_COMMCONNECTION,
              UsbOpen(USB_PACKET_COMMCONNECTION, Record<USB_PACKET_COMMCONNECTION>));
    UsbOpenJavaConnect(TRUE);
    EXPECT_TRUE(UsbCheckJavaConnect());
    EXPECT_TRUE(UsbSvcCheck(USB_PACKET_MAX));
    Feed(Bytes{USB_START_FLAG, 'h', 'i'});
    ASSERT_EQ(1u, gReceived.size());
    EXPECT_EQ((Bytes{USB_START_FLAG, 'h', 'i'}), gReceived[0].body);
    EXPECT_EQ(USB_DPATH_AP, _UsbCheckDataPath(nullptr));
    UsbOpenJavaConnect(FALSE);
    EXPECT_FALSE(UsbCheckJavaConnect());
    UsbSvcOpen(USB_PACKET_PCBROWSING);
    EXPECT_EQ(USB_DPATH_CP, _UsbCheckDataPath(nullptr));
    Feed(Bytes{'x'});
    EXPECT_EQ(1u, gReceived.size());
    UsbSvcClose(USB_PACKET_PCBROWSING);
    Bytes raw = {'A', 'T'};
    EXPECT_EQ(USB_DPATH_CP, _UsbCheckDataPath(raw.data()));
  });
}

TEST(DevUsb, SettingsChoicesBecomeModeAndAskPairs) {
  struct Case {
    BOOL bAuto;
    int nv, sel, main, ask;
  } cases[] = {
      {TRUE, 2, 0, 2, 1},
      {TRUE, 7, 0, 0, 1},
      {FALSE, 0, DEFAULT_USB, 0, 1},
      {FALSE, 0, VTP_USB, 4, 1},
      {FALSE, 0, ASK_DEFAULT_USB, 1, 0},
      {FALSE, 0, ASK_MTP_USB, 1, 2},
      {FALSE, 0, ASK_VTP_USB, 1, 4},
      {FALSE, 0, MAX_USB, 0, 1},
      {FALSE, 0, 12, 0, 1},
  };
  RunInKernel([&] {
    BootUsb();
    for (const Case& c : cases) {
      NvSetInt(NV_SI_MTP_ACTIVATION, c.nv);
      int main = -9, ask = -9;
      _UsbSelectionFor(c.bAuto, c.sel, &main, &ask);
      EXPECT_EQ(c.main, main) << c.bAuto << " " << c.nv << " " << c.sel;
      EXPECT_EQ(c.ask, ask) << c.bAuto << " " << c.nv << " " << c.sel;
    }
  });
}

// (FALSE, ASK_MTP_USB) switches to media transfer now and asks on the next
// connection; (FALSE, DEFAULT_USB) selects the default and stops asking;
// the same mode again with the stack up changes nothing.
TEST(DevUsb, ModeSelectionSetsDescriptorsAndAsking) {
  RunInKernel([] {
    BootUsb();
    UsbSelectMode(FALSE, ASK_MTP_USB);
    EXPECT_EQ(MTP_MEDIAPLAYER, userDefinedusbModel);
    EXPECT_EQ(ASK_ON_CONNECTION, askOnConnection);
    EXPECT_EQ(OEM_MTP, OemUsbMode);
    EXPECT_EQ(ZOZE_PID_MTP, DrvKitUsbGetDescriptor().productId);
    EXPECT_EQ(ASK_ON_CONNECTION, UsbInsertSelection());  // the user is asked

    NvSetInt(NV_SI_ADM_MTP_SCREENBLOCK_CONTROL, 0);
    UsbSelectMode(FALSE, DEFAULT_USB);
    EXPECT_EQ(NON_ASK_ON_CONNECTION, askOnConnection);
    EXPECT_EQ(ZOZE_PID_DEFAULT_MTP, DrvKitUsbGetDescriptor().productId);
    EXPECT_EQ(std::string(hsu_mtp_canonical_name), DrvKitUsbGetDescriptor().serial);
    DrvKitClearCalls();
    UsbSelectMode(FALSE, DEFAULT_USB);
    EXPECT_TRUE(DrvKitCalls().empty());

    // The administrator's composite setting: the default is the composite.
    NvSetInt(NV_SI_ADM_MTP_SCREENBLOCK_CONTROL, 1);
    UsbSelectMode(FALSE, MTP_USB);
    UsbSelectMode(FALSE, DEFAULT_USB);
    EXPECT_EQ(OEM_ACM, OemUsbMode);
    EXPECT_EQ(ZOZE_PID_COMPOSITE, DrvKitUsbGetDescriptor().productId);
    EXPECT_EQ(ZOZE_CLASS_COMPOSITE, DrvKitUsbClassMode());
    EXPECT_EQ("", DrvKitUsbGetDescriptor().serial);
    EXPECT_EQ(4, DrvKitAtcDevice());  // AT commands over the cable
  });
}

// The still-image mode chosen on the settings screen, without PictBridge's
// start, takes the PTP vendor id, the "0," serial and the PTP responder.
TEST(DevUsb, StillImageFromTheSettingsRegistersThePtpResponder) {
  RunInKernel([] {
    BootUsb();
    UsbSelectMode(FALSE, VTP_USB);
    EXPECT_EQ(STILL_IMAGE, userDefinedusbModel);
    EXPECT_EQ(OEM_PTP, OemUsbMode);
    EXPECT_EQ(OEM_USB_PTP_VENDOR_ID, DrvKitUsbGetDescriptor().vendorId);
    EXPECT_EQ("0,", DrvKitUsbGetDescriptor().serial);
    EXPECT_EQ(&OemPtpEventHandler, DrvKitUsbPtpHandler());
  });
}

TEST(DevUsb, MassStorageNeedsAMemoryCard) {
  RunInKernel([] {
    BootUsb();
    PhsSetStatus(PS_SDCARDDETECT, 0);
    UsbSelectMode(FALSE, UMS_USB);
    EXPECT_EQ(OEM_DEFAULT, OemUsbMode);
    EXPECT_FALSE(DrvKitMscExported());
    PhsSetStatus(PS_SDCARDDETECT, 1);
    UsbSelectMode(FALSE, DEFAULT_USB);
    UsbSelectMode(FALSE, UMS_USB);
    EXPECT_EQ(OEM_MSC, OemUsbMode);
    EXPECT_EQ(ZOZE_PID_MSC, DrvKitUsbGetDescriptor().productId);
    EXPECT_EQ(ZOZE_CLASS_MSC, DrvKitUsbClassMode());
    EXPECT_TRUE(DrvKitMscExported());
    // Pulling the cable ends the export and the stack.
    OemDisableUsbSelection();
    EXPECT_FALSE(DrvKitMscExported());
    EXPECT_EQ(OEM_DEFAULT, OemUsbMode);
    EXPECT_FALSE(JUsbAdapter_IsInitialized());
  });
}

// A device-status request answers busy while a host cancel is in progress,
// OK once it is over.
TEST(DevUsb, DeviceStatusDuringAndAfterCancellation) {
  RunInKernel([] {
    BootUsb();
    UINT8 cancel[8] = {0x21, MTP_HOST_CANCEL_REQUEST};
    UINT8 status[8] = {0xA1, MTP_HOST_DEVICE_STATUS_REQUEST};
    OemMtpEventHandler(MTP_CONTROL_EP, MTP_CLASSCMD_REQUEST, cancel, sizeof cancel);
    OemMtpEventHandler(MTP_CONTROL_EP, MTP_CLASSCMD_REQUEST, status, sizeof status);
    OemMtpIfInitCancellation();
    OemMtpEventHandler(MTP_CONTROL_EP, MTP_CLASSCMD_REQUEST, status, sizeof status);
    auto writes = DrvKitUsbMtpWrites(MTP_CONTROL_EP);
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ((Bytes{8, 0, 0x19, 0x20, 0, 0, 0, 0}), writes[0]);
    EXPECT_EQ((Bytes{8, 0, 0x01, 0x20, 0, 0, 0, 0}), writes[1]);
  });
}

// A read request the media-transfer layer cannot take yet is deferred by a
// one-tick timer that loops the request back through the kit's queue.
TEST(DevUsb, MtpReadIsDeferredUntilTheLayerIsReady) {
  RunInKernel([] {
    BootUsb();
    OemMtpIfUsbStatus(1, 0);  // busy
    OemMtpEventHandler(MTP_DATA_EP, MTP_READDATA_REQUEST, nullptr, 0);
    EXPECT_TRUE(_OemMtpDeferralRunning(MTP_DATA_EP));
    OemMtpIfUsbStatus(1, 1);
    OemMtpEventHandler(MTP_CONTROL_EP, MTP_READDATA_REQUEST, nullptr, 0);  // data timer runs
    EXPECT_TRUE(_OemMtpDeferralRunning(MTP_CONTROL_EP));
    KnSleep(3);
    EXPECT_FALSE(_OemMtpDeferralRunning(MTP_DATA_EP));
    EXPECT_FALSE(_OemMtpDeferralRunning(MTP_CONTROL_EP));
    EXPECT_EQ(2u, DrvKitCallsWith("mtp-cmd").size());
    OemMtpEventHandler(MTP_DATA_EP, MTP_READDATA_REQUEST, nullptr, 0);
    EXPECT_EQ((std::vector<std::string>{"mtp-read 2 32768"}), DrvKitCallsWith("mtp-read"));
    EXPECT_EQ(0, OemMtpIfUsbStatus(0, 0));
  });
}

// Power-on after the engineering menu chose USB logging: the kit's driver
// mode with its logging interface, logs on USB; the serial number is the
// packed IMEI read as "A" and the 15 digits.
TEST(DevUsb, PowerOnStartsTheModeOfTheDriverSettings) {
  RunInKernel([] {
    BootUsb();
    ASSERT_TRUE(BoardSysparmSetImei("356789012345678"));
    NvSetInt(NV_SI_ADM_MTP_SCREENBLOCK_CONTROL, 1);
    AtcFlag = USB_TRACE_MODE;
    ModemusbMode = 1;
    old_usb_Sel = -1;
    CORVANE_USB_INIT();
    EXPECT_STREQ("A356789012345678", hsu_mtp_canonical_name);
    EXPECT_EQ(ZOZE_USB_DRIVER, userDefinedusbModel);
    EXPECT_TRUE(DrvKitUsbGetDescriptor().loggingVisible);
    EXPECT_EQ(4, DrvKitLogIoDevice());
    const char* model = SysGetModelName();
    EXPECT_EQ(2 + 2 * std::min<size_t>(30, strlen(model)), usbdc_mtp_product_string_descriptor[0]);
  });
}

// The AT channel: once the SIM is ready it moves to the USB cable (logs to
// port 9 in the AT mode) and the boot-time start is over; a removed cable
// hands it back to the UART; without a cable the SIM start only ends the
// boot-time start. The factory connection takes the AT mode and the cable.
// "MOBEX" (any case) is the one command the PC sync refuses.
TEST(DevUsb, AtChannelFollowsTheCableTheSimStartTheFactoryAndThePcSuite) {
  RunInKernel([] {
    BootUsb();
    AtcFlag = ATC_MODE;
    BootingUsbStartStatus = TRUE;
    DrvKitReset();
    ATCommandInit();
    EXPECT_EQ(4, DrvKitAtcDevice());
    EXPECT_EQ(9, DrvKitLogIoDevice());
    EXPECT_FALSE(BootingUsbStartStatus);

    UsbRemoveSelection();
    EXPECT_EQ(0, UsbAtcFlag);
    EXPECT_EQ(0, DrvKitAtcDevice());

    BoardSetChargerPlugged(true, false);
    BootingUsbStartStatus = TRUE;
    ATCommandInit();
    EXPECT_EQ(0, DrvKitAtcDevice());
    EXPECT_FALSE(BootingUsbStartStatus);

    BoardSetChargerPlugged(true, true);
    AtcFlag = USB_TRACE_MODE;
    BootingUsbStartStatus = TRUE;
    old_usb_Sel = -1;
    FpmConnInit();
    EXPECT_EQ(ATC_MODE, AtcFlag);
    EXPECT_EQ(1, UsbAtcFlag);
    EXPECT_TRUE(is_fpm);
    EXPECT_FALSE(BootingUsbStartStatus);
    EXPECT_EQ(MODEM_SYNCHRONIZER, userDefinedusbModel);

    // Ending a PC-suite connection over the cable gives AT commands back to
    // the UART in the AT mode, to USB in a trace mode.
    ATC_ConfigSerialDevForATC(4);
    OemUsbCloseObexConnect();
    EXPECT_EQ(0, DrvKitAtcDevice());
    AtcFlag = USB_TRACE_MODE;
    OemUsbCloseObexConnect();
    EXPECT_EQ(4, DrvKitAtcDevice());
    AtcFlag = ATC_MODE;

    EXPECT_FALSE(OemPcSyncCheckObexMode("MOBEX"));
    EXPECT_FALSE(OemPcSyncCheckObexMode("mObEx"));
    EXPECT_TRUE(OemPcSyncCheckObexMode("AT+CGMI"));
  });
}

// A bulk write above 512,000 bytes leaves in chunks, each after the
// previous one completed.
TEST(DevUsb, LargeMtpWritesGoOutInChunks) {
  RunInKernel([] {
    BootUsb();
    ASSERT_TRUE(OemMtpIfInitializeUsb());
    std::vector<UINT8> data(1024001, 0x5A);
    EXPECT_EQ(1024001u, OemMtpIfSendData(data.data(), (UINT32)data.size()));
    __OemMtpIfSendCallback();
    __OemMtpIfSendCallback();
    __OemMtpIfSendCallback();
    std::vector<size_t> sizes;
    for (const auto& w : DrvKitUsbMtpWrites(MTP_DATA_EP)) sizes.push_back(w.size());
    EXPECT_EQ((std::vector<size_t>{512000, 512000, 1}), sizes);
    EXPECT_EQ(0, gQmMtpSendIndex.bUsed);
    capture::ExpectReports(ASSERTION_ASSERT, "size <= OEMMTP_IF_EVENT_MAXSIZE");
    UINT8 event[37] = {};
    EXPECT_EQ(0u, OemMtpIfSendEvent(event, 37));
    OemMtpIfDeinitializeUsb();
  });
}

// A write cancelled while its chain was queued, whose transfer the adapter
// dropped without a completion: once the cancel is over, the next write's
// chain holds only its own chunks.
TEST(DevUsb, ACancelledWriteLeavesNoChunksForTheNext) {
  RunInKernel([] {
    BootUsb();
    ASSERT_TRUE(OemMtpIfInitializeUsb());
    std::vector<UINT8> cancelled(1024001, 0x11), next(600000, 0x22);
    EXPECT_EQ(1024001u, OemMtpIfSendData(cancelled.data(), (UINT32)cancelled.size()));
    OemMtpIfCheckCancellation(1, 1);
    OemMtpIfInitCancellation();
    EXPECT_EQ(600000u, OemMtpIfSendData(next.data(), (UINT32)next.size()));
    __OemMtpIfSendCallback();
    __OemMtpIfSendCallback();
    const auto writes = DrvKitUsbMtpWrites(MTP_DATA_EP);
    ASSERT_EQ(3u, writes.size());
    EXPECT_EQ(512000u, writes[1].size());
    EXPECT_EQ(Bytes(88000, 0x22), writes[2]);
    EXPECT_EQ(0, gQmMtpSendIndex.bUsed);
    OemMtpIfDeinitializeUsb();
  });
}

// A start over buffers kept from an earlier start arms reads again.
TEST(DevUsb, AStartOverKeptBuffersIsReadyToReceive) {
  RunInKernel([] {
    BootUsb();
    ASSERT_TRUE(OemMtpIfInitializeUsb());
    OemMtpIfUsbStatus(1, 0);
    ASSERT_TRUE(OemMtpIfInitializeUsb());
    EXPECT_EQ(1, OemMtpIfUsbStatus(0, 0));
    OemMtpIfDeinitializeUsb();
  });
}

}  // namespace
