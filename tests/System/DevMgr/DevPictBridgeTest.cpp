// Tests of PictBridge printing against a scripted printer on the kit's PTP
// pipe: the PTP responder's containers byte for byte (device information,
// object counts and handles, refusals), discovery with configurePrintService
// offered once, the printer's status requests and the detection notice,
// capability exchanges filling the application's records, print jobs (one
// printInfo per file, the date and layout rules, refusals), a file streamed
// in 64-byte packets, progress, completion and errors, and the reading of
// a JPEG header with its EXIF thumbnail.
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "Dev_PB.h"
#include "DeviceTestSupport.h"
#include "OemDevPhoneStatus.h"
#include "board/BoardPower.h"
#include "drvkit/DrvKit.h"
#include "drvkit/UsbKit.h"

namespace {

using devtest::DrainEvents;
using Bytes = std::vector<UINT8>;

// Puts the low byte first, since PTP containers are little-endian: 0x3002 becomes 02 30. Put32
// builds on this, low half first, so 0x80000001 becomes 01 00 00 80.
void Put16(Bytes& b, UINT16 v) {
  b.push_back((UINT8)v);
  b.push_back((UINT8)(v >> 8));
}
void Put32(Bytes& b, UINT32 v) {
  Put16(b, (UINT16)v);
  Put16(b, (UINT16)(v >> 16));
}
// Reads back what Put16 writes. There is no bounds check: i + 1 must lie inside b, which is why
// several tests assert the number of writes or use at() before reading fields.
UINT16 At16(const Bytes& b, size_t i) { return (UINT16)(b[i] | (b[i + 1] << 8)); }
UINT32 At32(const Bytes& b, size_t i) {
  return (UINT32)At16(b, i) | ((UINT32)At16(b, i + 2) << 16);
}

// The header is 12 bytes: length at offset 0, type at 4, code at 6, transaction id at 8, and
// parameters or data from 12 on. The length counts the header too, so a command with two
// parameters is 20 bytes long. The tests use these same offsets with At16 and At32.
Bytes Container(UINT16 type, UINT16 code, UINT32 tid, const Bytes& payload) {
  Bytes b;
  Put32(b, (UINT32)(12 + payload.size()));
  Put16(b, type);
  Put16(b, code);
  Put32(b, tid);
  for (UINT8 x : payload) b.push_back(x);
  return b;
}
// Parameters are 32-bit words packed one after another. The same helper serves a response's
// parameters and the array of a GetObjectHandles data phase, whose first word is the count.
Bytes Params(std::initializer_list<UINT32> ps) {
  Bytes b;
  for (UINT32 p : ps) Put32(b, p);
  return b;
}

// The printer: containers go in through the kit's read events, what the
// handset writes comes back per pipe.
struct Printer {
  // Id of the latest command. Command raises it before sending, so after a call it still names the
  // transaction the answer must carry.
  UINT32 tid = 0;
  // The bytes must be queued before the request event, because that read is what fetches them; the
  // completion event then hands them to the receiver. Whatever the responder writes in answer is
  // there when Send returns, so tests can call Take straight away.
  void Send(const Bytes& c) {
    DrvKitUsbQueuePtpRead(c);
    OemPtpEventHandler(2, PTP_READDATA_REQUEST, nullptr, 0);
    OemPtpEventHandler(2, PTP_READDATA_COMPLETE, nullptr, 0);
  }
  void Command(UINT16 code, std::initializer_list<UINT32> ps = {}) {
    Send(Container(PTP_CONTAINER_COMMAND, code, ++tid, Params(ps)));
  }
  // Reuses the id of the preceding Command, since a data phase belongs to its command's
  // transaction. A test that needs a mismatch builds the container itself.
  void Data(UINT16 code, const Bytes& payload) {
    Send(Container(PTP_CONTAINER_DATA, code, tid, payload));
  }
  // What arrived since the last call on the bulk-in (2) or event (1) pipe.
  std::vector<Bytes> Take(int pipe) {
    std::vector<Bytes> w = DrvKitUsbPtpWrites(pipe);
    std::vector<Bytes> out(w.begin() + (long)seen[pipe], w.end());
    seen[pipe] = w.size();
    return out;
  }
  // A script sent as SendObjectInfo + SendObject.
  void SendScript(const char* name, const std::string& xml) {
    Bytes info(52, 0);
    info[4] = (UINT8)PTP_OFC_Script;
    info[5] = (UINT8)(PTP_OFC_Script >> 8);
    info.push_back((UINT8)(std::strlen(name) + 1));
    for (const char* c = name; *c; ++c) Put16(info, (UINT8)*c);
    Put16(info, 0);
    for (int i = 0; i < 3; ++i) info.push_back(0);
    Command(PTP_OC_SendObjectInfo, {0, 0});
    Data(PTP_OC_SendObjectInfo, info);
    Command(PTP_OC_SendObject);
    Data(PTP_OC_SendObject, Bytes(xml.begin(), xml.end()));
  }
  // The script the handset offers with its last event, fetched by GetObject.
  std::string FetchOffered(UINT32* pHandle = nullptr) {
    std::vector<Bytes> events = Take(1);
    if (events.empty()) return "";
    UINT32 handle = At32(events.back(), 12);
    if (pHandle != nullptr) *pHandle = handle;
    // Drops answers still unread on the bulk pipe, such as the two from SendScript, so that out[0]
    // below is the data container and out[1] its response.
    Take(2);
    Command(PTP_OC_GetObject, {handle});
    std::vector<Bytes> out = Take(2);
    // A refusal is a lone response without a data phase, and yields "" too.
    if (out.size() < 2) return "";
    return std::string(out[0].begin() + 12, out[0].end());
  }
  // Read positions indexed by pipe number; 1 and 2 are used, 0 is not.
  size_t seen[3] = {0, 0, 0};
};

// The expected handset scripts are built with this same wrapper and compared whole, so the
// handset's XML declaration and namespace must match it byte for byte.
std::string Dps(const std::string& body) {
  return "<?xml version=\"1.0\"?><dps xmlns=\"http://www.cipa.jp/dps/schema/\">" + body + "</dps>";
}
// The job flag comes first and the service status second, although the XML holds them the other
// way round. In these tests 76010000 sets newJobOK and 76000000 clears it, while 70010000 is idle
// and 70000000 is printing. The defaults for error and reason stand for a status without an error.
std::string DeviceStatus(const char* newJobOK, const char* service, const char* error = "72000000",
                         const char* reason = "73000000") {
  return Dps(std::string("<input><notifyDeviceStatus><dpsPrintServiceStatus>") + service +
             "</dpsPrintServiceStatus><jobEndReason>74000000</jobEndReason><errorStatus>" + error +
             "</errorStatus><errorReason>" + reason +
             "</errorReason><disconnectEnable>75010000</disconnectEnable><capabilityChanged>"
             "77000000</capabilityChanged><newJobOK>" +
             newJobOK + "</newJobOK></notifyDeviceStatus></input>");
}

// The platform with the notifications' handler "Pictbridge" on this task,
// a USB cable in, PictBridge enabled and (unless `openSession` is false) a
// session open.
void BootPrinter(devtest::NotifyTrace* trace, Printer* printer, bool openSession = true) {
  devtest::BootDevicePlatform();
  devtest::ListenByName("Pictbridge", trace);
  bOemPhsUSBInserted = TRUE;
  DrvKitReset();
  Set_PB_Usb();
  if (!openSession) return;
  printer->Command(PTP_OC_OpenSession, {1});
  // Moves the cursors past the answer to OpenSession, so that a test's first Take sees only its
  // own traffic.
  printer->Take(2);
  printer->Take(1);
}

// Discovery up to the printer's first status request (idle, new job OK).
void Discover(Printer& p) {
  p.SendScript("HDISCVRY.DPS", "");
  p.FetchOffered();
  p.SendScript("HRSPONSE.DPS",
               Dps("<output><result>10000000</result><configurePrintService>"
                   "<dpsVersions>1.0</dpsVersions><dpsPrintServiceAvailable>30010000"
                   "</dpsPrintServiceAvailable></configurePrintService></output>"));
  p.SendScript("HREQUEST.DPS", DeviceStatus("76010000", "70010000"));
  p.FetchOffered();
}

// Gives each notice as type/param2/param1, with param2 before param1: "768/769/2" is type 768,
// param2 769, param1 2. The order of arrival is kept, so comparing whole lists also checks that
// nothing extra was posted.
std::vector<std::string> Notices(const devtest::NotifyTrace& t) {
  std::vector<std::string> out;
  for (const WmNotifyEvent& e : t.events)
    out.push_back(std::to_string(e.nType) + "/" + std::to_string(e.param2) + "/" +
                  std::to_string(e.param1));
  return out;
}

TEST(DevPictBridge, ResponderAnswersTheSessionOperations) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    p.Command(PTP_OC_GetDeviceInfo);
    std::vector<Bytes> w = p.Take(2);
    TASK_ASSERT(ASSERT_EQ(2u, w.size()));
    EXPECT_EQ(107u, w[0].size());
    EXPECT_EQ(107u, At32(w[0], 0));
    EXPECT_EQ(PTP_CONTAINER_DATA, At16(w[0], 4));
    EXPECT_EQ(100, At16(w[0], 12));  // standard version
    // Offset 23 is the 12-byte header plus version (2), vendor id (4), vendor version (2), an
    // empty description (1) and functional mode (2). The operation codes follow from 27, so the
    // last of the 13 lies at 27 + 2 * 12 = 51.
    EXPECT_EQ(13u, At32(w[0], 23));  // operations
    EXPECT_EQ(0x101B, At16(w[0], 27 + 2 * 12));
    // The operations end at 53, where the 4-byte event count stands, so the first event code is at
    // 57.
    EXPECT_EQ(PTP_EC_RequestObjectTransfer, At16(w[0], 57));
    // Count of image formats: one event code (2 bytes) and two empty arrays of 4 bytes each lie
    // between 57 and 67. Two format codes then put the manufacturer's string at 75.
    EXPECT_EQ(2u, At32(w[0], 67));
    EXPECT_EQ(5, w[0][75]);  // "TEST" with its terminator
    EXPECT_EQ('T', w[0][76]);
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, p.tid, {}), w[1]);

    // Zero and 0xFFFFFFFF both act as wildcards for storage and format, and the six scripts are
    // counted as format 0x3002. A storage or format that matches nothing is answered with OK and a
    // count of 0, not with an error.
    const struct {
      UINT32 storage, format, count;
    } counts[] = {{0xFFFFFFFF, 0x3002, 6},
                  {0, 0xFFFFFFFF, 6},
                  {0, 0, 6},
                  {0x10001, 0x3002, 0},
                  {0, 0x3801, 0}};
    for (const auto& c : counts) {
      p.Command(PTP_OC_GetNumObjects, {c.storage, c.format});
      EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, p.tid, Params({c.count})),
                p.Take(2).at(0));
    }
    p.Command(PTP_OC_GetObjectHandles, {0xFFFFFFFF, 0x3002});
    w = p.Take(2);
    // The data is a counted array: 6, then the handles. A script's handle is 0x80000000 plus its
    // index, so 0x80000005 is the last.
    EXPECT_EQ(Container(PTP_CONTAINER_DATA, PTP_OC_GetObjectHandles, p.tid,
                        Params({6, 0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004,
                                0x80000005})),
              w.at(0));

    p.Command(PTP_OC_GetObjectInfo, {0x80000004});
    w = p.Take(2);
    // 82 bytes are 52 fixed ones, a count byte, 13 characters of 2 bytes and three empty strings,
    // the layout SendScript builds for a name of the same length. The count is at 52 and the first
    // character at 53.
    EXPECT_EQ(12u + 82u, w.at(0).size());
    EXPECT_EQ(PTP_OFC_Script, At16(w[0], 12 + 4));
    EXPECT_EQ(13, w[0][12 + 52]);
    EXPECT_EQ('H', w[0][12 + 53]);
    // One past the last of the six scripts.
    p.Command(PTP_OC_GetObjectInfo, {0x80000006});
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_Invalid_ObjectHandle, p.tid, {}),
              p.Take(2).at(0));
    p.Command(PTP_OC_GetObjectInfo, {3});  // no job: no image object
    EXPECT_EQ(PTP_RC_Invalid_ObjectHandle, At16(p.Take(2).at(0), 6));

    // Operations the responder does not serve are refused, not left
    // unanswered (GetStorageIDs, GetStorageInfo, a vendor's own).
    for (UINT16 code : {0x1004, 0x1005, 0x9201}) {
      p.Command(code);
      EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_Operation_Not_Supported, p.tid, {}),
                p.Take(2).at(0))
          << code;
    }
    p.Command(PTP_OC_SendObjectInfo, {0, 0});
    // The command itself is not answered until its data phase arrives, so the first response here
    // is the one for the foreign transaction id.
    p.Send(Container(PTP_CONTAINER_DATA, PTP_OC_SendObjectInfo, p.tid + 5, Bytes(60, 0)));
    EXPECT_EQ(PTP_RC_Invalid_TransactionID, At16(p.Take(2).at(0), 6));
    // A storage id of 1 instead of 0 is what gets refused here.
    p.Command(PTP_OC_SendObjectInfo, {1, 0});
    p.Data(PTP_OC_SendObjectInfo, Bytes(60, 0));
    EXPECT_EQ(PTP_RC_Parameter_Not_Supported, At16(p.Take(2).at(0), 6));
    // A script name the handset does not know is turned down at SendObjectInfo, whose response
    // comes first.
    p.SendScript("OTHER.DPS", "");
    EXPECT_EQ(PTP_RC_Store_Not_Available, At16(p.Take(2).at(0), 6));
  });
}

// Without an open session every operation but GetDeviceInfo and OpenSession
// is refused with SessionNotOpen, a refused command's data phase is dropped,
// and CloseSession or a new connection of the cable closes the session.
TEST(DevPictBridge, OperationsWaitForAnOpenSession) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p, false);
    // Runs the same refusals in each of the three states without a session. The ids keep counting
    // up through p.tid, so an answer left over from an earlier round cannot match.
    auto expectRefused = [&](const char* when) {
      const struct {
        UINT16 code;
        Bytes params;
      } ops[] = {{PTP_OC_GetNumObjects, Params({0, 0x3002})},
                 {PTP_OC_GetObjectHandles, Params({0xFFFFFFFF, 0x3002})},
                 {PTP_OC_GetObjectInfo, Params({0x80000000})},
                 {PTP_OC_GetObject, Params({0x80000002})},
                 {PTP_OC_GetPartialObject, Params({0x80000002, 0, 16})},
                 {PTP_OC_CloseSession, {}},
                 {0x1004, {}}};
      for (const auto& op : ops) {
        p.Send(Container(PTP_CONTAINER_COMMAND, op.code, ++p.tid, op.params));
        std::vector<Bytes> w = p.Take(2);
        TASK_ASSERT(ASSERT_EQ(1u, w.size()) << when << " " << op.code);
        EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_SessionNotOpen, p.tid, {}), w[0])
            << when << " " << op.code;
      }
      // The printer's discovery script is refused at its SendObjectInfo; its
      // data phases bring no second answer and offer no configuration.
      p.SendScript("HDISCVRY.DPS", "");
      std::vector<Bytes> w = p.Take(2);
      TASK_ASSERT(ASSERT_EQ(2u, w.size()) << when);
      EXPECT_EQ(PTP_RC_SessionNotOpen, At16(w[0], 6)) << when;
      EXPECT_EQ(PTP_RC_SessionNotOpen, At16(w[1], 6)) << when;
      EXPECT_TRUE(p.Take(1).empty()) << when;
      // State 0 shows that the refused discovery script did not start the exchange; when accepted,
      // it moves the state to 2.
      EXPECT_EQ(0, DPS_GetState()) << when;
    };
    expectRefused("before OpenSession");

    // GetDeviceInfo is answered in full while the session is still closed, with the same 107 bytes
    // as in an open one.
    p.Command(PTP_OC_GetDeviceInfo);
    std::vector<Bytes> w = p.Take(2);
    TASK_ASSERT(ASSERT_EQ(2u, w.size()));
    EXPECT_EQ(107u, w[0].size());
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, p.tid, {}), w[1]);

    p.Command(PTP_OC_OpenSession, {1});
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, p.tid, {}), p.Take(2).at(0));
    p.Command(PTP_OC_GetNumObjects, {0, 0x3002});
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, p.tid, Params({6})), p.Take(2).at(0));
    p.Command(PTP_OC_CloseSession);
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, p.tid, {}), p.Take(2).at(0));
    expectRefused("after CloseSession");

    p.Command(PTP_OC_OpenSession, {1});
    p.Take(2);
    // No CloseSession is sent before this, so the refusals that follow come from the new
    // connection alone.
    Set_PB_Usb();  // the still-image mode again: a new connection
    expectRefused("after a new connection");
  });
}

// Containers split over several reads and two in one read are both taken.
TEST(DevPictBridge, ReceiverJoinsAndSplitsContainers) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    // Ids 7 and 8 are set by hand, apart from p.tid, to tell the two answers apart.
    Bytes a = Container(PTP_CONTAINER_COMMAND, PTP_OC_GetNumObjects, 7, Params({0, 0x3002}));
    Bytes b = Container(PTP_CONTAINER_COMMAND, PTP_OC_CloseSession, 8, {});
    // Five bytes hold the length and half of the type, so the receiver knows that 20 are due but
    // must wait. The second call brings the other 15 and the whole 12-byte CloseSession behind
    // them, and both must be answered in order.
    USB_BulkOut_Callback(a.data(), 5);
    EXPECT_TRUE(p.Take(2).empty());
    Bytes rest(a.begin() + 5, a.end());
    rest.insert(rest.end(), b.begin(), b.end());
    USB_BulkOut_Callback(rest.data(), (UINT32)rest.size());
    std::vector<Bytes> w = p.Take(2);
    TASK_ASSERT(ASSERT_EQ(2u, w.size()));
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, 7, Params({6})), w[0]);
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, 8, {}), w[1]);
    // Nothing may remain in the receiver once the last container is complete; a leftover offset
    // would shift the next one.
    EXPECT_EQ(0u, s_ptp_offset);
  });
}

TEST(DevPictBridge, DiscoveryConfiguresOnceAndNotifiesDetection) {
  devtest::NotifyTrace trace;
  std::string configure;
  UINT32 handle = 0;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    p.SendScript("HDISCVRY.DPS", "");
    // The response to SendObjectInfo gives storage, parent and the handle set aside for the coming
    // object. Its id is tid - 1 because SendScript has sent SendObject since. Reading at seen[2]
    // looks at the first unread write without moving the cursor.
    EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, p.tid - 1,
                        Params({0, 0xFFFFFFFF, 0x80000001})),
              DrvKitUsbPtpWrites(2).at(p.seen[2]));
    EXPECT_EQ(DPS_STATE_CONFIGURE, s_dps_state);
    EXPECT_EQ(2, DPS_GetState());
    configure = p.FetchOffered(&handle);
    p.SendScript("HDISCVRY.DPS", "");  // announced again: no second request
    EXPECT_TRUE(p.Take(1).empty());
    p.SendScript("HRSPONSE.DPS", Dps("<output><result>10000000</result><configurePrintService>"
                                     "<dpsPrintServiceAvailable>30010000</dpsPrintServiceAvailable>"
                                     "</configurePrintService></output>"));
    EXPECT_EQ(DPS_STATE_WAIT_REQUEST, s_dps_state);
    p.SendScript("HREQUEST.DPS", DeviceStatus("76010000", "70010000"));
    EXPECT_TRUE(s_dps_newJobOK);
    EXPECT_TRUE(discovery_done);
    EXPECT_EQ(Dps("<output><result>10000000</result><notifyDeviceStatus/></output>"),
              p.FetchOffered());
    // The same status again is answered again but must not post a second detection notice.
    p.SendScript("HREQUEST.DPS", DeviceStatus("76010000", "70010000"));
    p.FetchOffered();
    // Lets the notification handler run before the trace is read outside the kernel.
    DrainEvents();
  });
  EXPECT_EQ(274u, configure.size());
  EXPECT_NE(std::string::npos, configure.find("<configurePrintService><dpsVersions>1.0"));
  EXPECT_EQ(0x80000102u, handle);  // running id 256, script 2 ("DREQUEST.DPS")
  EXPECT_EQ((std::vector<std::string>{"65/0/0"}), Notices(trace));  // detection, once
}

TEST(DevPictBridge, UnavailableServiceAndUnreadableRequests) {
  devtest::NotifyTrace trace;
  std::vector<std::string> replies;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    p.SendScript("HDISCVRY.DPS", "");
    p.FetchOffered();
    p.SendScript("HRSPONSE.DPS", Dps("<output><result>10000000</result><configurePrintService>"
                                     "<dpsPrintServiceAvailable>30000000</dpsPrintServiceAvailable>"
                                     "</configurePrintService></output>"));
    EXPECT_EQ(DPS_STATE_UNAVAILABLE, s_dps_state);
    p.SendScript("HREQUEST.DPS", DeviceStatus("76010000", "70010000"));
    EXPECT_TRUE(p.Take(1).empty());  // stays unavailable

    // Starts afresh and puts the state machine straight into the state that follows a good
    // configuration, so the request checks below need no discovery.
    DPS_Init();
    s_dps_state = DPS_STATE_WAIT_REQUEST;
    // A status that lacks its other fields, newJobOK among them, is answered with 10030000.
    p.SendScript("HREQUEST.DPS", Dps("<input><notifyDeviceStatus><dpsPrintServiceStatus>70010000"
                                     "</dpsPrintServiceStatus></notifyDeviceStatus></input>"));
    replies.push_back(p.FetchOffered());
    p.SendScript("HREQUEST.DPS", DeviceStatus("76010000", "71000000"));
    replies.push_back(p.FetchOffered());
    // The refused status carried 76010000, which sets the flag in an accepted one, yet nothing was
    // taken over from it.
    EXPECT_FALSE(s_dps_newJobOK);
    p.SendScript("HREQUEST.DPS", Dps("<input><getFileID/></input>"));
    replies.push_back(p.FetchOffered());
  });
  EXPECT_EQ((std::vector<std::string>{Dps("<output><result>10030000</result></output>"),
                                      Dps("<output><result>10020000</result></output>"),
                                      Dps("<output><result>10030000</result></output>")}),
            replies);
}

TEST(DevPictBridge, CapabilityExchangesFillTheRecords) {
  devtest::NotifyTrace trace;
  // The printer's replies fill these records after the negotiation calls have returned, so the
  // storage must outlive the calls. Being static, it also starts zeroed.
  static NegotiationInfo_1stLevel nego1;
  static NegotiatiationInfo_2ndLevel nego2;
  std::vector<std::string> asked;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    Discover(p);
    PB_Negotiation_1stLevel(&nego1);
    asked.push_back(p.FetchOffered());
    // The flag stays on through the exchanges and goes off once the last layout reply is in, as
    // checked after the loop.
    EXPECT_TRUE(gPictPrintOn);
    p.SendScript("HRSPONSE.DPS",
                 Dps("<output><result>10000000</result><getCapability><capability><paperSizes>"
                     "51000000 51020000 51FF0000</paperSizes></capability></getCapability>"
                     "</output>"));
    // The reply with the paper sizes makes the handset ask for datePrints by itself; the
    // application does not call again.
    asked.push_back(p.FetchOffered());
    p.SendScript("HRSPONSE.DPS",
                 Dps("<output><result>10000000</result><getCapability><capability><datePrints>"
                     "54010000 54020000</datePrints></capability></getCapability></output>"));
    PB_Negotiation_2ndLevel(&nego2);
    // One layout request goes out for each of the three paper sizes from the first level, and the
    // next is offered only after the reply to the one before.
    for (int i = 0; i < 3; ++i) {
      asked.push_back(p.FetchOffered());
      // All three replies name 51020000, whichever size was asked for, and only the middle one has
      // two layouts. Finding both in pageLayout[1] shows that each reply is filed under the size
      // it answers.
      std::string layouts = i == 1 ? "57010000 57020000" : "57010000";
      p.SendScript("HRSPONSE.DPS",
                   Dps("<output><result>10000000</result><getCapability><capability><layouts "
                       "paperSize=\"51020000\">" +
                       layouts + "</layouts></capability></getCapability></output>"));
    }
    EXPECT_FALSE(gPictPrintOn);
    EXPECT_EQ(DPS_STATE_WAIT_REQUEST, s_dps_state);
    DrainEvents();
  });
  const std::string cap = "<input><getCapability><capability>";
  EXPECT_EQ(155u, asked[0].size());
  EXPECT_EQ(Dps(cap + "<paperSizes/></capability></getCapability></input>"), asked[0]);
  EXPECT_EQ(Dps(cap + "<datePrints/></capability></getCapability></input>"), asked[1]);
  EXPECT_EQ(Dps(cap + "<layouts paperSize=\"51000000\"/></capability></getCapability></input>"),
            asked[2]);
  EXPECT_NE(std::string::npos, asked[3].find("paperSize=\"51020000\""));
  EXPECT_NE(std::string::npos, asked[4].find("paperSize=\"51000000\""));  // 51FF: other
  // The codes are stored as numbers in the printer's order, with a 0 after the last one to mark
  // the end.
  EXPECT_EQ((std::vector<int>{0x51000000, 0x51020000, (int)0x51FF0000u, 0}),
            std::vector<int>(nego1.paperSizes, nego1.paperSizes + 4));
  EXPECT_EQ((std::vector<int>{0x54010000, 0x54020000, 0}),
            std::vector<int>(nego1.date_on_off, nego1.date_on_off + 3));
  EXPECT_EQ(0x51020000, nego2.paperSize[1]);
  EXPECT_EQ((std::vector<int>{0x57010000, 0x57020000, 0}),
            std::vector<int>(nego2.pageLayout[1], nego2.pageLayout[1] + 3));
  // Five capability exchanges end in just three notices of type 768, after the detection notice
  // from discovery.
  EXPECT_EQ((std::vector<std::string>{"65/0/0", "768/771/0", "768/772/0", "768/772/2"}),
            Notices(trace));
}

// Replaces what the file held before. The handle is asserted first, so a volume that is not
// mounted shows up here and not as a print failure later.
void WriteFile(const char* path, const Bytes& bytes) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, h));
  FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  FmCloseFile(h);
}

// A JPEG of w x h whose EXIF segment holds a thumbnail of tw x th.
Bytes Jpeg(UINT16 w, UINT16 h, UINT16 tw, UINT16 th, size_t pad) {
  // A frame header is 19 bytes here: the marker, a length of 0x0011 = 17 that counts itself, the
  // precision, and ten bytes of filler. Unlike the PTP fields, its sizes are big-endian, and
  // height comes before width.
  auto sof = [](Bytes& b, UINT16 width, UINT16 height) {
    for (UINT8 x : {0xFF, 0xC0, 0x00, 0x11, 0x08}) b.push_back(x);
    b.push_back((UINT8)(height >> 8));
    b.push_back((UINT8)height);
    b.push_back((UINT8)(width >> 8));
    b.push_back((UINT8)width);
    for (int i = 0; i < 10; ++i) b.push_back(0);
  };
  Bytes thumb = {0xFF, 0xD8};
  sof(thumb, tw, th);
  thumb.push_back(0xFF);
  thumb.push_back(0xD9);
  Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
  // Filler in place of a TIFF directory, so nothing points to the thumbnail and it has to be found
  // by its own markers.
  for (int i = 0; i < 20; ++i) exif.push_back(0x11);
  exif.insert(exif.end(), thumb.begin(), thumb.end());
  Bytes j = {0xFF, 0xD8, 0xFF, 0xE1};
  // A segment's length includes its own two bytes: 6 + 20 + 23 bytes of EXIF data give 49 + 2 =
  // 51.
  j.push_back((UINT8)((exif.size() + 2) >> 8));
  j.push_back((UINT8)(exif.size() + 2));
  j.insert(j.end(), exif.begin(), exif.end());
  for (UINT8 x : {0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00}) j.push_back(x);  // a table segment
  sof(j, w, h);
  // Steps of 3 keep neighbouring bytes different, so lost or swapped packets show up in a
  // comparison. The value 0xFF is always followed by 0x02, so no false end marker appears.
  for (size_t i = 0; i < pad; ++i) j.push_back((UINT8)(i * 3));
  j.push_back(0xFF);
  j.push_back(0xD9);
  return j;
}

TEST(DevPictBridge, JpegHeaderGivesSizesAndTheThumbnail) {
  Bytes j = Jpeg(640, 480, 160, 120, 10);
  DpsImageInfo info;
  EXPECT_TRUE(_DpsParseJpeg(j.data(), (UINT32)j.size(), &info));
  EXPECT_EQ(640u, info.width);
  EXPECT_EQ(480u, info.height);
  EXPECT_EQ(160u, info.thumbWidth);
  EXPECT_EQ(120u, info.thumbHeight);
  // Start marker, frame header and end marker of the embedded thumbnail, 23 bytes in all.
  EXPECT_EQ(2u + 19u + 2u, info.thumbSize);
  EXPECT_FALSE(_DpsParseJpeg(reinterpret_cast<const UINT8*>("GIF89a"), 6, &info));
}

TEST(DevPictBridge, PrintJobCarriesOnePrintInfoPerFile) {
  devtest::NotifyTrace trace;
  std::string job, cont;
  static PrintInfo info;
  std::vector<int> results;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    devtest::MountRamVolumeWithDebugFolder();
    harness::ExpectHeapBlocksLeft();
    for (int i = 0; i < 3; ++i) {
      std::string path = "/Debug/p" + std::to_string(i) + ".jpg";
      WriteFile(path.c_str(), Jpeg(64, 48, 8, 6, 100));
      std::strcpy(info.filenames[i], path.c_str());
    }
    Discover(p);
    info.numFiles = 3;
    info.numOfCopies = 2;
    info.PageLayout = 0x57020000;
    info.paperSizes = 0x51140000;
    // The date text must have at least its ten characters to count. With nine, the job asks for
    // datePrint 54000000 and its <date> is not taken from this text.
    std::strcpy(info.dateToPrint, "2009/06/1");  // 9 characters: no date print
    results.push_back(PB_Print_File(&info));
    job = p.FetchOffered();
    EXPECT_TRUE(Oem_Getprintstatus());
    // Image handles count from 1 in the order of the job's files, so 2 is /Debug/p1.jpg; before a
    // job exists such handles are invalid.
    p.Command(PTP_OC_GetObjectInfo, {2});
    Bytes oi = p.Take(2).at(0);
    EXPECT_EQ(12u + 114u, oi.size());
    EXPECT_EQ(64u, At32(oi, 12 + 26));  // image width
    EXPECT_EQ(8u, At32(oi, 12 + 18));   // thumbnail width
    // Name characters start at 53 and take two bytes each, so indexes 6 and 7 are the last two
    // digits of the number in the name.
    EXPECT_EQ('0', oi[12 + 53 + 2 * 6]);
    EXPECT_EQ('2', oi[12 + 53 + 2 * 7]);  // "PIX00002.JPG"
    p.SendScript("HRSPONSE.DPS", Dps("<output><result>10000000</result><startJob/></output>"));

    // A second job while the printer has not said newJobOK: while it
    // prints, continueJob; when idle, refused.
    p.SendScript("HREQUEST.DPS", DeviceStatus("76000000", "70000000"));
    p.FetchOffered();
    results.push_back(PB_Print_File(&info));
    cont = p.FetchOffered();
    p.SendScript("HRSPONSE.DPS", Dps("<output><result>10000000</result><continueJob/></output>"));
    p.SendScript("HREQUEST.DPS", DeviceStatus("76000000", "70010000"));
    p.FetchOffered();
    results.push_back(PB_Print_File(&info));
    info.numFiles = 17;
    results.push_back(PB_Print_File(&info));
    // With the cable flag off the call fails whatever the printer last reported, and the
    // application gets a notice of its own.
    bOemPhsUSBInserted = FALSE;
    info.numFiles = 1;
    results.push_back(PB_Print_File(&info));
    DrainEvents();
  });
  EXPECT_EQ((std::vector<int>{0, 0, -1, -1, -1}), results);
  const std::string info1 =
      "<printInfo><fileID>00000001</fileID><date>2005/02/19</date><copies>002</copies></printInfo>";
  EXPECT_NE(std::string::npos, job.find(info1));
  EXPECT_NE(std::string::npos, job.find("<fileID>00000002</fileID>"));
  EXPECT_NE(std::string::npos, job.find("<fileID>00000003</fileID>"));
  EXPECT_EQ(std::string::npos, job.find("<fileID>00000004</fileID>"));
  EXPECT_NE(std::string::npos, job.find("<paperSize>51140000</paperSize>"));
  EXPECT_NE(std::string::npos, job.find("<datePrint>54000000</datePrint>"));
  EXPECT_NE(std::string::npos, job.find("<layout>57020000</layout>"));
  EXPECT_EQ(Dps("<input><continueJob/></input>"), cont);
  // Printing then idle completed the job; without a cable: no printer.
  std::vector<std::string> n = Notices(trace);
  // These two notices are neighbours, so the refusals between them, the idle one and the one with
  // 17 files, returned -1 without posting anything.
  EXPECT_EQ("768/768/2", n.at(n.size() - 2));
  EXPECT_EQ("768/770/4", n.back());
}

TEST(DevPictBridge, DateTextIsPrintedAndEscaped) {
  devtest::NotifyTrace trace;
  std::string job;
  static PrintInfo info;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    devtest::MountRamVolumeWithDebugFolder();
    harness::ExpectHeapBlocksLeft();
    WriteFile("/Debug/a.jpg", Jpeg(10, 10, 0, 0, 0));
    std::strcpy(info.filenames[0], "/Debug/a.jpg");
    Discover(p);
    info.numFiles = 1;
    info.numOfCopies = 1;
    // An unknown layout is replaced by 57000000 and does not make the job fail. The paper size is
    // never set, so the zero in the static record becomes 51000000 in the same way.
    info.PageLayout = 0x57440000;  // not a layout code: the default
    // Fifteen characters: a full date and further text. The first turns datePrint to 54020000, and
    // the markup characters must be escaped or the script would no longer be well-formed XML.
    std::strcpy(info.dateToPrint, "2009/06/15 <b>&");
    EXPECT_EQ(0, PB_Print_File(&info));
    job = p.FetchOffered();
  });
  EXPECT_NE(std::string::npos, job.find("<datePrint>54020000</datePrint>"));
  EXPECT_NE(std::string::npos, job.find("<date>2009/06/15 &lt;b&gt;&amp;</date>"));
  EXPECT_NE(std::string::npos, job.find("<layout>57000000</layout>"));
  EXPECT_NE(std::string::npos, job.find("<paperSize>51000000</paperSize>"));
}

// After discovery, a one-file job of `file` ("/Debug/f.jpg") and the
// printer's GetObject of it: the first packet of the stream is out.
void StreamOneFile(Printer& p, const Bytes& file) {
  devtest::MountRamVolumeWithDebugFolder();
  harness::ExpectHeapBlocksLeft();
  WriteFile("/Debug/f.jpg", file);
  static PrintInfo info;
  std::strcpy(info.filenames[0], "/Debug/f.jpg");
  info.numFiles = 1;
  Discover(p);
  TASK_ASSERT(ASSERT_EQ(0, PB_Print_File(&info)));
  p.FetchOffered();
  p.Command(PTP_OC_GetObject, {1});
}

// 1000 bytes: the header and 52 bytes, then 64 bytes per write completion,
// then the response.
TEST(DevPictBridge, FileIsStreamedIn64BytePackets) {
  devtest::NotifyTrace trace;
  std::vector<Bytes> packets;
  // Built once without padding to learn the fixed size, 82 bytes, then again with 918 bytes of
  // padding to reach exactly 1000.
  Bytes file = Jpeg(32, 32, 0, 0, 0);
  file = Jpeg(32, 32, 0, 0, 1000 - file.size());
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    StreamOneFile(p, file);
    // Each completion brings the next packet, the last one the response.
    for (int i = 0; i < 40; ++i) {
      std::vector<Bytes> w = p.Take(2);
      packets.insert(packets.end(), w.begin(), w.end());
      if (!packets.empty() && packets.back().size() >= 8 &&
          At16(packets.back(), 4) == PTP_CONTAINER_RESPONSE)
        break;
      OemPtpEventHandler(2, PTP_WRITEDATA_COMPLETE, nullptr, 0);
    }
    OemPtpEventHandler(2, PTP_WRITEDATA_COMPLETE, nullptr, 0);  // nothing more
    EXPECT_TRUE(p.Take(2).empty());
  });
  ASSERT_EQ(1000u, file.size());
  ASSERT_EQ(17u, packets.size());  // 16 data packets and the response
  // The length field covers the whole container, 12 + 1000, not just this first packet.
  EXPECT_EQ(1012u, At32(packets[0], 0));
  EXPECT_EQ(PTP_OC_GetObject, At16(packets[0], 6));
  Bytes got(packets[0].begin() + 12, packets[0].end());
  for (size_t i = 1; i < 16; ++i) {
    // After the first 52 bytes come 14 full packets, 896 bytes, which leaves 1000 - 52 - 896 = 52
    // for the last.
    EXPECT_EQ(i < 15 ? 64u : 1000u - 52u - 14u * 64u, packets[i].size()) << i;
    got.insert(got.end(), packets[i].begin(), packets[i].end());
  }
  EXPECT_EQ(file, got);
  EXPECT_EQ(PTP_RC_OK, At16(packets[16], 6));
}

// The printer going idle closes the job's files; a file streamed at that
// moment ends where it is (the next completion brings the response) and its
// closed handle is not read again. The response carries the stream's own
// transaction, not that of the script the printer sent meanwhile.
TEST(DevPictBridge, StreamEndsWhenItsFileIsClosed) {
  devtest::NotifyTrace trace;
  std::vector<Bytes> after;
  UINT32 streamTid = 0;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    // The file is 1082 bytes long, and the two packets sent before the status carry only 52 + 64 =
    // 116 of them, so the stream is far from done when its file is closed.
    StreamOneFile(p, Jpeg(32, 32, 0, 0, 1000));
    streamTid = p.tid;
    OemPtpEventHandler(2, PTP_WRITEDATA_COMPLETE, nullptr, 0);
    EXPECT_EQ(2u, p.Take(2).size());  // the header packet and one more
    p.SendScript("HREQUEST.DPS", DeviceStatus("76010000", "70010000"));
    p.Take(2);  // the answers to the script's two operations
    // Three completions but one write: the first brings the response, the other two find no stream
    // left.
    for (int i = 0; i < 3; ++i) {
      OemPtpEventHandler(2, PTP_WRITEDATA_COMPLETE, nullptr, 0);
      std::vector<Bytes> w = p.Take(2);
      after.insert(after.end(), w.begin(), w.end());
    }
  });
  ASSERT_EQ(1u, after.size());
  EXPECT_EQ(PTP_CONTAINER_RESPONSE, At16(after[0], 4));
  EXPECT_EQ(PTP_RC_OK, At16(after[0], 6));
  // SendScript has raised p.tid by 2 since the stream began, so an answer using the latest id
  // would not match.
  EXPECT_EQ(streamTid, At32(after[0], 8));
}

// Reads through the kit give the receiver the bytes they brought: a
// zero-length packet is nothing, a container split over reads is answered
// once it is whole, and what an earlier read left in the buffer is never
// taken for the rest of a short one.
TEST(DevPictBridge, ReadsHandOnTheBytesTheyBrought) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    p.Send({});
    EXPECT_TRUE(p.Take(2).empty());
    EXPECT_EQ(0u, s_ptp_offset);
    // An earlier, longer container fills the read buffer first.
    p.Command(PTP_OC_GetNumObjects, {0, 0x3801});
    p.Take(2);
    // The cuts fall inside the type field, exactly after the header with both parameters still
    // due, and one byte before the end of the 20.
    for (size_t cut : {5u, 12u, 19u}) {
      Bytes c = Container(PTP_CONTAINER_COMMAND, PTP_OC_GetNumObjects, ++p.tid, Params({0, 0}));
      p.Send(Bytes(c.begin(), c.begin() + (long)cut));
      EXPECT_TRUE(p.Take(2).empty()) << cut;
      p.Send(Bytes(c.begin() + (long)cut, c.end()));
      std::vector<Bytes> w = p.Take(2);
      TASK_ASSERT(ASSERT_EQ(1u, w.size()) << cut);
      EXPECT_EQ(Container(PTP_CONTAINER_RESPONSE, PTP_RC_OK, p.tid, Params({6})), w[0]) << cut;
    }
    // A completion without a read hands on nothing.
    OemPtpEventHandler(2, PTP_READDATA_COMPLETE, nullptr, 0);
    EXPECT_TRUE(p.Take(2).empty());
    EXPECT_EQ(0u, s_ptp_offset);
  });
}

TEST(DevPictBridge, ProgressErrorsAndAbort) {
  devtest::NotifyTrace trace;
  std::string abort;
  RunInKernel([&] {
    Printer p;
    BootPrinter(&trace, &p);
    devtest::MountRamVolumeWithDebugFolder();
    harness::ExpectHeapBlocksLeft();
    Discover(p);
    p.SendScript("HREQUEST.DPS", Dps("<input><notifyJobStatus><prtPID>1</prtPID><progress>2/5"
                                     "</progress></notifyJobStatus></input>"));
    EXPECT_EQ(Dps("<output><result>10000000</result><notifyJobStatus/></output>"),
              p.FetchOffered());
    // The notice carries the reason without its leading 73: 0x73030000 becomes 0x30000.
    p.SendScript("HREQUEST.DPS", DeviceStatus("76000000", "70000000", "72020000", "73030000"));
    p.FetchOffered();
    PB_Cancel_Print();  // no job: nothing
    EXPECT_TRUE(p.Take(1).empty());
    // Set by hand in place of a real job, because PB_Cancel_Print offers abortJob only while this
    // flag is on.
    gPictPrintOn = TRUE;
    PB_Cancel_Print();
    abort = p.FetchOffered();
    // A refused abort leaves the job running and passes the printer's result code 0x10010000 on in
    // a notice. The abort can then be tried again.
    p.SendScript("HRSPONSE.DPS", Dps("<output><result>10010000</result><abortJob/></output>"));
    EXPECT_TRUE(gPictPrintOn);
    PB_Cancel_Print();
    p.FetchOffered();
    // An accepted abort ends the job by clearing the flag and posts no notice, so the list below
    // stops at the refused one.
    p.SendScript("HRSPONSE.DPS", Dps("<output><result>10000000</result><abortJob/></output>"));
    EXPECT_FALSE(gPictPrintOn);
    DrainEvents();
  });
  EXPECT_EQ(140u, abort.size());
  EXPECT_EQ((std::vector<std::string>{"65/0/0", "768/769/2", "768/770/" + std::to_string(0x30000),
                                      "768/770/" + std::to_string(0x10010000)}),
            Notices(trace));
}

TEST(DevPictBridge, StoredScriptsHaveTheirLengths) {
  // The first and third lengths are those of the configuration and abort scripts measured in the
  // tests above, 274 and 140.
  const size_t lengths[] = {274, 100, 140, 134, 131, 113, 113};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(lengths[i], std::strlen(_DpsTemplate(i))) << i;
  // One past the last template gives a null pointer, so callers can detect an index that is out of
  // range.
  EXPECT_EQ(nullptr, _DpsTemplate(7));
}

}  // namespace
