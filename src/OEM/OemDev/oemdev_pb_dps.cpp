// PictBridge printing's PTP responder and DPS client (oemdev_pb_dps.h).
//
// Relies on the PictBridge board glue, the phone status's USB flag and the
// file manager.
#include "oemdev_pb_dps.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "FileMgr.h"
#include "OemDevPhoneStatus.h"
#include "OemDev_PB.h"

// Rebuilds PTP containers from the printer's bytes, answers them, and runs the DPS script dialogue
// on top. USB_BulkOut_Callback collects bytes and passes each whole container to Command or
// DataPhase; scripts that arrive there go to InterpretScript, which moves s_dps_state on. The
// phone cannot push a script: RequestTransfer stores the text in s_dps_data and raises an event,
// and the printer then fetches it with GetObject. Images go out one packet at a time, each write
// completion starting the next. The state is file-wide and unlocked, so there is one session, one
// offered script and one stream at a time.
const char* const s_dps_script[DPS_SCRIPT_COUNT] = {"DDISCVRY.DPS", "HDISCVRY.DPS", "DREQUEST.DPS",
                                                    "HRSPONSE.DPS", "HREQUEST.DPS", "DRSPONSE.DPS"};

UINT8 s_dps_state = DPS_STATE_IDLE;
// Permission for one job, granted by the printer's device status and used up by
// DPS_PrintJobSelections.
BOOL s_dps_newJobOK = FALSE;
// 0 when the service is idle, otherwise the status byte plus one; non-zero lets a print call
// continue the current job.
UINT32 s_dps_dpsPrintServiceStatus = 0;
UINT32 s_dps_errorStatus = 0;
UINT32 s_dps_errorReason = 0;
// Set while a negotiation or a print job runs; images are served and aborts sent only while it is
// TRUE.
BOOL gPictPrintOn = FALSE;
BOOL discovery_done = FALSE;
char s_dps_data[DPS_SCRIPT_BUFFER];
UINT32 s_dps_size = 0;
UINT32 s_ptp_test_id = 0;
// The image with object handle n sits in slot n - 1. Slots start out invalid, since DPS_CloseFiles
// closes whatever is not.
HFile s_dps_fileinfo[DPS_FILE_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1};
// Collects containers across reads, with s_ptp_offset bytes filled; s_ptp_buffer below receives
// the reads themselves.
UINT8 s_ptp_buf[PTP_RX_BUF_SIZE];
UINT32 s_ptp_offset = 0;
UINT8 s_ptp_buffer[PTP_READ_SIZE];

namespace {

// ---- Little-endian and PTP strings
// ---------------------------------------------------------------
struct Out {
  UINT8* p;
  // Both the next write position and the size so far. Room is not checked, so the caller's buffer
  // must fit everything written.
  UINT32 n = 0;
  constexpr void U8(UINT8 v) { p[n++] = v; }
  constexpr void U16(UINT16 v) {
    U8((UINT8)v);
    U8((UINT8)(v >> 8));
  }
  constexpr void U32(UINT32 v) {
    U16((UINT16)v);
    U16((UINT16)(v >> 16));
  }
  // A PTP string: a count byte with the terminator, then UTF-16 code units.
  constexpr void Str(const char* s) {
    UINT32 len = 0;
    while (s[len] != 0) ++len;
    // An empty string is a lone zero byte without terminator. "TEST" takes 11 bytes: the count 5,
    // then five 16-bit units.
    if (len == 0) {
      U8(0);
      return;
    }
    U8((UINT8)(len + 1));
    for (UINT32 i = 0; i < len; ++i) U16((UINT8)s[i]);
    U16(0);
  }
};

UINT16 Get16(const UINT8* p) { return (UINT16)(p[0] | (p[1] << 8)); }
UINT32 Get32(const UINT8* p) {
  return (UINT32)p[0] | ((UINT32)p[1] << 8) | ((UINT32)p[2] << 16) | ((UINT32)p[3] << 24);
}

constexpr UINT16 kOperations[] = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007,
                                  0x1008, 0x1009, 0x100A, 0x100C, 0x100D, 0x101B};

// Built at compile time, so a field written past the array stops the build. With the 13 operations
// above the fields take 95 bytes; each further operation adds two, and DPS_DEVICEINFO_SIZE has to
// follow.
constexpr std::array<UINT8, DPS_DEVICEINFO_SIZE> MakeDeviceInfo() {
  std::array<UINT8, DPS_DEVICEINFO_SIZE> a{};
  Out o{a.data()};
  o.U16(100);  // standard version
  o.U32(0);    // vendor extension id
  o.U16(0);    // vendor extension version
  o.Str("");   // vendor extension description
  o.U16(0);    // functional mode
  o.U32(sizeof kOperations / sizeof kOperations[0]);
  for (UINT16 op : kOperations) o.U16(op);
  o.U32(1);
  o.U16(PTP_EC_RequestObjectTransfer);
  o.U32(0);  // device properties
  o.U32(0);  // capture formats
  o.U32(2);
  o.U16(PTP_OFC_EXIF_JPEG);
  o.U16(PTP_OFC_Script);
  o.Str("TEST");
  o.Str("TEST");
  o.Str("1.0");
  o.Str("");
  return a;
}
constexpr std::array<UINT8, DPS_DEVICEINFO_SIZE> kDeviceInfo = MakeDeviceInfo();

}  // namespace

const UINT8* const s_dps_deviceinfo = kDeviceInfo.data();

namespace {

// ---- Scripts
// ----------------------------------------------------------------------------------------
#define DPS_HEAD "<?xml version=\"1.0\"?><dps xmlns=\"http://www.cipa.jp/dps/schema/\">"
#define DPS_TAIL "</dps>"
constexpr const char kConfigure[] = DPS_HEAD
    "<input><configurePrintService><dpsVersions>1.0</dpsVersions><vendorName>Test</vendorName>"
    "<vendorSpecificVersion>1.00</vendorSpecificVersion><productName>Test</productName>"
    "</configurePrintService></input>" DPS_TAIL;
constexpr const char kCapabilityHead[] = DPS_HEAD "<input><getCapability><capability>";
constexpr const char kCapabilityTail[] = "</capability></getCapability></input>" DPS_TAIL;
// The three placeholders are filled in the order paper size, date print, layout.
constexpr const char kStartJobHead[] = DPS_HEAD
    "<input><startJob><jobConfig><quality>50000000</quality><paperSize>%08X</paperSize>"
    "<paperType>52000000</paperType><fileType>53000000</fileType><datePrint>%08X</datePrint>"
    "<fileNamePrint>55000000</fileNamePrint><layout>%08X</layout></jobConfig>";
constexpr const char kPrintInfo[] =
    "<printInfo><fileID>%08X</fileID><date>%s</date><copies>%03d</copies></printInfo>";
constexpr const char kStartJobTail[] = "</startJob></input>" DPS_TAIL;
constexpr const char kContinue[] = DPS_HEAD "<input><continueJob/></input>" DPS_TAIL;
constexpr const char kAbort[] =
    DPS_HEAD "<input><abortJob><abortStyle>90000000</abortStyle></abortJob></input>" DPS_TAIL;
constexpr const char kReplyDevice[] =
    DPS_HEAD "<output><result>10000000</result><notifyDeviceStatus/></output>" DPS_TAIL;
constexpr const char kReplyJob[] =
    DPS_HEAD "<output><result>10000000</result><notifyJobStatus/></output>" DPS_TAIL;
constexpr const char kNotSupported[] =
    DPS_HEAD "<output><result>10020000</result></output>" DPS_TAIL;
constexpr const char kNotRecognised[] =
    DPS_HEAD "<output><result>10030000</result></output>" DPS_TAIL;
constexpr const char kDefaultDate[] = "2005/02/19";

constexpr UINT32 kResultOk = 0x10000000;
constexpr UINT32 kServiceAvailable = 0x30010000;
constexpr UINT32 kNewJobOkTrue = 0x76010000;
constexpr UINT32 kServicePrinting = 0x70000000;
constexpr UINT32 kServiceIdle = 0x70010000;

// ---- Session and transfer state ----------------------------------------------------------------
UINT32 gSessionId = 0;
UINT16 gContainerType = 0;
UINT16 gContainerCode = 0;
UINT32 gTransactionId = 0;
UINT32 gCommandParams[5];
UINT32 gCommandParamCount = 0;
// An index into s_dps_script, or -1. It links SendObjectInfo, which names the script, with the
// later SendObject, which carries only its content.
int gPendingScript = -1;  // the script the last SendObjectInfo announced
// Compared with the next idle report, so that only a change from printing to idle counts as a
// finished job.
UINT32 gPrevServiceStatus = kServiceIdle;
bool gPrintComplete = false;
bool gPrintCompleteVal = false;
bool gDetectionPending = false;  // discovery done, the notice not sent yet
bool gDetectionSent = false;
int gFileCount = 0;  // files of the job (objects 1 to gFileCount)

// Capability exchange.
NegotiationInfo_1stLevel* gNego1 = nullptr;
NegotiatiationInfo_2ndLevel* gNego2 = nullptr;
// Which answer comes next: 0 paper sizes, 1 date prints, 2 layouts.
int gNegoSequence = 0;
int gNegoIndex = 0;
// Kept apart from the caller's structure because the second level walks this list, asking for the
// layouts of one size at a time.
int gPaperSizes[PB_PAPER_SIZE_MAX];

// A file being streamed.
struct Stream {
  bool active = false;
  HFile h = INVALID_HOBJ;
  // File bytes not yet read. Reaching 0 makes the next write completion end the stream.
  UINT32 remaining = 0;
  UINT32 sent = 0;
  // The operation and transaction that opened the stream, copied because later commands overwrite
  // the global ones.
  UINT16 code = 0;
  UINT32 tid = 0;
} gStream;

// ---- Sending
// ----------------------------------------------------------------------------------------
void WriteBulk(const UINT8* p, UINT32 n) {
  // Bulk-in writes go out in pieces of at most PTP_READ_SIZE bytes.
  while (n > 0) {
    UINT32 k = n < PTP_READ_SIZE ? n : PTP_READ_SIZE;
    OemPtpUsbWrite(2, const_cast<UINT8*>(p), (int)k);
    p += k;
    n -= k;
  }
}

// A response of transaction `tid`.
void RespondTo(UINT32 tid, UINT16 code, std::initializer_list<UINT32> params = {}) {
  // Room for the header and five parameters, the most a response may be given here.
  UINT8 b[PTP_HEADER_SIZE + 5 * 4];
  Out o{b};
  o.U32(PTP_HEADER_SIZE + 4 * (UINT32)params.size());
  o.U16(PTP_CONTAINER_RESPONSE);
  o.U16(code);
  o.U32(tid);
  for (UINT32 p : params) o.U32(p);
  WriteBulk(b, o.n);
}

// A response of the command being handled.
void Respond(UINT16 code, std::initializer_list<UINT32> params = {}) {
  RespondTo(gTransactionId, code, params);
}

void SendData(const UINT8* data, UINT32 n) {
  static UINT8 b[PTP_HEADER_SIZE + DPS_SCRIPT_BUFFER + 256];
  // Longer data is cut to the buffer, and the header below announces the cut length, so header and
  // content agree.
  if (n > sizeof b - PTP_HEADER_SIZE) n = sizeof b - PTP_HEADER_SIZE;
  Out o{b};
  o.U32(PTP_HEADER_SIZE + n);
  o.U16(PTP_CONTAINER_DATA);
  o.U16(gContainerCode);
  o.U32(gTransactionId);
  std::memcpy(b + PTP_HEADER_SIZE, data, n);
  WriteBulk(b, PTP_HEADER_SIZE + n);
}

// Offers a script to the printer: the current DPS data becomes `text`, the
// event names the script object with a fresh running id.
void RequestTransfer(const char* text, UINT32 length, int scriptIndex) {
  // Cut so that the terminator still fits.
  if (length >= sizeof s_dps_data) length = sizeof s_dps_data - 1;
  std::memcpy(s_dps_data, text, length);
  s_dps_data[length] = 0;
  s_dps_size = length;
  // Steps of 256 keep the low byte free for the script index, and the mask clears the top bit:
  // after 0x7FFFFF00 comes 0. DPS_Init does not reset the id, so a new session does not start over
  // with ids already used.
  s_ptp_test_id = (s_ptp_test_id + 256) & 0x7FFFFF00u;
  UINT8 b[16];
  Out o{b};
  o.U32(16);
  o.U16(PTP_CONTAINER_EVENT);
  o.U16(PTP_EC_RequestObjectTransfer);
  // Marks the event as belonging to no transaction.
  o.U32(0xFFFFFFFFu);
  o.U32(DPS_SCRIPT_HANDLE | s_ptp_test_id | (UINT32)scriptIndex);
  OemPtpUsbWrite(1, b, 16);
}

void SendRequest(const char* text, UINT32 length, UINT8 state) {
  RequestTransfer(text, length, DPS_SCRIPT_DREQUEST);
  s_dps_state = state;
}

void SendReply(const char* text) {
  RequestTransfer(text, (UINT32)std::strlen(text), DPS_SCRIPT_DRSPONSE);
  // A state of 0x20 or more means an own request still awaits its answer. It is kept, or that
  // answer would later be read as a request from the printer.
  if (s_dps_state < 0x20) s_dps_state = DPS_STATE_WAIT_REQUEST;
}

void SendCapabilityRequest(const char* capability) {
  char text[DPS_SCRIPT_BUFFER];
  int n = std::snprintf(text, sizeof text, "%s%s%s", kCapabilityHead, capability, kCapabilityTail);
  SendRequest(text, (UINT32)n, DPS_STATE_CAPABILITY);
}

// ---- Reading the printer's scripts
// ------------------------------------------------------------------- The text of the first element
// `name` (attributes allowed); empty when absent.
bool ElementText(const std::string& xml, const char* name, std::string* out,
                 std::string* attributes = nullptr) {
  std::string open = std::string("<") + name;
  size_t at = 0;
  while ((at = xml.find(open, at)) != std::string::npos) {
    char next = at + open.size() < xml.size() ? xml[at + open.size()] : 0;
    // The character after the name must end it; otherwise a search for "layout" would stop at a
    // "layouts" element.
    if (next == '>' || next == ' ' || next == '/') break;
    at += open.size();
  }
  if (at == std::string::npos) return false;
  size_t gt = xml.find('>', at);
  if (gt == std::string::npos) return false;
  if (attributes != nullptr) *attributes = xml.substr(at + open.size(), gt - at - open.size());
  // A self-closed element counts as present with empty text, which is how notifyDeviceStatus
  // without content is still recognised. When an element is absent or unclosed, the output is left
  // untouched.
  if (xml[gt - 1] == '/') {
    out->clear();
    return true;
  }
  size_t close = xml.find(std::string("</") + name + ">", gt);
  if (close == std::string::npos) return false;
  *out = xml.substr(gt + 1, close - gt - 1);
  return true;
}

bool HexValue(const std::string& text, UINT32* v) {
  // Exactly eight digits without prefix, such as 51010000. The output is written only when all of
  // them are valid.
  if (text.size() != 8) return false;
  UINT32 r = 0;
  for (char c : text) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                     : -1;
    if (d < 0) return false;
    r = (r << 4) | (UINT32)d;
  }
  *v = r;
  return true;
}

bool HexElement(const std::string& xml, const char* name, UINT32* v) {
  std::string t;
  return ElementText(xml, name, &t) && HexValue(t, v);
}

// Up to `max` blank-separated hexadecimal values.
int HexList(const std::string& text, int* out, int max) {
  // Malformed entries are skipped without ending the list: "51010000 xyz 51020000" gives two
  // values. Slots beyond the returned count are not written, so callers clear the array first.
  int n = 0;
  size_t at = 0;
  while (n < max && at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    UINT32 v = 0;
    if (end > at && HexValue(text.substr(at, end - at), &v)) out[n++] = (int)v;
    at = end;
  }
  return n;
}

// The code's upper 16 bits kept when they are one of `allowed`, else `other`.
UINT32 Pick(UINT32 code, const UINT16* allowed, size_t count, UINT32 other) {
  // 0x51030002 becomes 0x51030000 with the paper table; 0x51990000 is not listed and gives the
  // fallback.
  for (size_t i = 0; i < count; ++i)
    if ((code >> 16) == allowed[i]) return (UINT32)allowed[i] << 16;
  return other;
}
constexpr UINT16 kPaperSizes[] = {0x5101, 0x5102, 0x5103, 0x5104, 0x5106,
                                  0x5107, 0x5108, 0x510A, 0x5114};
constexpr UINT16 kLayouts[] = {0x5701, 0x5702, 0x5703, 0x5704, 0x5705, 0x5706, 0x5707,
                               0x5708, 0x5709, 0x570C, 0x570F, 0x5710, 0x57FF};

void RequestLayouts() {
  // A size outside the table is asked for as 0x51000000, while CapabilityResponse still files the
  // answer under the size the printer reported.
  UINT32 size = Pick((UINT32)gPaperSizes[gNegoIndex], kPaperSizes,
                     sizeof kPaperSizes / sizeof kPaperSizes[0], 0x51000000u);
  char capability[64];
  std::snprintf(capability, sizeof capability, "<layouts paperSize=\"%08X\"/>", (unsigned)size);
  SendCapabilityRequest(capability);
}

bool NextPaperSizeEnds() {
  // The list ends at the array's end or at the first value below 0x51000000, which includes the
  // zeros left by clearing.
  return gNegoIndex >= PB_PAPER_SIZE_MAX || (UINT32)gPaperSizes[gNegoIndex] < 0x51000000u;
}

// Each answer triggers the next question. The first level runs from paper sizes to date prints and
// then notifies the application; the second repeats the last part for each paper size. A missing
// element leaves the text empty and so gives an empty list.
void CapabilityResponse(const std::string& xml) {
  std::string text;
  if (gNegoSequence == 0) {
    ElementText(xml, "paperSizes", &text);
    // The zeros left after the last size are what ends the list in NextPaperSizeEnds.
    std::memset(gPaperSizes, 0, sizeof gPaperSizes);
    HexList(text, gPaperSizes, PB_PAPER_SIZE_MAX);
    if (gNego1 != nullptr) std::memcpy(gNego1->paperSizes, gPaperSizes, sizeof gPaperSizes);
    gNegoSequence = 1;
    SendCapabilityRequest("<datePrints/>");
    return;
  }
  if (gNegoSequence == 1) {
    ElementText(xml, "datePrints", &text);
    if (gNego1 != nullptr) {
      std::memset(gNego1->date_on_off, 0, sizeof gNego1->date_on_off);
      HexList(text, gNego1->date_on_off, 3);
    }
    gNegoSequence = 2;
    s_dps_state = DPS_STATE_WAIT_REQUEST;
    // The negotiation had set the flag to mark itself busy; it is cleared before the application
    // hears of the end and may start something new.
    gPictPrintOn = FALSE;
    OemPbNotify(PB_NOTIFY_NEGOTIATION_STATUS, PB_FIRST_LEVEL_NEGOTIATION_DONE);
    return;
  }
  // The layouts of the paper size at the current index.
  ElementText(xml, "layouts", &text);
  if (gNego2 != nullptr && gNegoIndex < PB_PAPER_SIZE_MAX) {
    gNego2->paperSize[gNegoIndex] = gPaperSizes[gNegoIndex];
    // Cleared first, so that fewer layouts than before leave no old ones behind.
    std::memset(gNego2->pageLayout[gNegoIndex], 0, sizeof gNego2->pageLayout[gNegoIndex]);
    HexList(text, gNego2->pageLayout[gNegoIndex], PB_LAYOUT_MAX);
  }
  ++gNegoIndex;
  if (NextPaperSizeEnds()) {
    gNegoIndex = 0;
    s_dps_state = DPS_STATE_WAIT_REQUEST;
    gPictPrintOn = FALSE;
    OemPbNotify(PB_NOTIFY_NEGOTIATION_STATUS, PB_SECOND_LEVEL_NEGOTIATION_DONE);
    return;
  }
  RequestLayouts();
}

void DeviceStatusRequest(const std::string& xml) {
  UINT32 newJobOK = 0;
  // Without a readable newJobOK the permission is withdrawn, so no job can start on an outdated
  // answer.
  if (!HexElement(xml, "newJobOK", &newJobOK)) {
    s_dps_newJobOK = FALSE;
    SendReply(kNotRecognised);
    return;
  }
  s_dps_newJobOK = newJobOK == kNewJobOkTrue;
  UINT32 service = 0;
  if (!HexElement(xml, "dpsPrintServiceStatus", &service) ||
      (service & 0xFF00FFFFu) != 0x70000000u) {
    s_dps_newJobOK = FALSE;
    SendReply(kNotSupported);
    return;
  }
  // 70NN0000: NN 00 printing, 01 idle, 02 paused; kept as 0 for idle.
  const UINT32 nn = (service >> 16) & 0xFF;
  // 0x70000000 gives 1, 0x70010000 gives 0 and 0x70020000 gives 3.
  s_dps_dpsPrintServiceStatus = nn == 1 ? 0 : nn + 1;
  if ((service >> 16) == 0x7000) {
    gPrevServiceStatus = kServicePrinting;
  } else if ((service >> 16) == 0x7001) {
    // An idle printer needs no more image data, so the job's files can go.
    DPS_CloseFiles();
    if (gPrevServiceStatus == kServicePrinting) {
      // Only noted here; InterpretScript notifies the application once the reply has been offered
      // to the printer.
      gPrintComplete = true;
      gPrintCompleteVal = gPictPrintOn != FALSE;
      gPictPrintOn = FALSE;
    }
    gPrevServiceStatus = kServiceIdle;
  }
  UINT32 v = 0;
  // Stored relative to the base, so 0x72010000 becomes 0x10000. An absent or unreadable element
  // counts as no error.
  s_dps_errorStatus = HexElement(xml, "errorStatus", &v) ? v - 0x72000000u : 0;
  s_dps_errorReason = HexElement(xml, "errorReason", &v) ? v - 0x73000000u : 0;
  SendReply(kReplyDevice);
  if (!discovery_done) {
    discovery_done = TRUE;
    // The notice waits until the printer fetches a script, which GetObject sees. gDetectionSent
    // limits it to one until DPS_Init.
    gDetectionPending = !gDetectionSent;
  }
  if (s_dps_errorStatus != 0) OemPbNotify(PB_NOTIFY_ERROR_STATUS, s_dps_errorReason);
}

void JobStatusRequest(const std::string& xml) {
  std::string progress;
  ElementText(xml, "progress", &progress);
  unsigned printed = 0, total = 0;
  // "3/10" reports 3; absent or unreadable progress reports 0.
  std::sscanf(progress.c_str(), "%u/%u", &printed, &total);
  SendReply(kReplyJob);
  OemPbNotify(PB_JOB_PROGRESS_STATUS, printed);
}

void PrinterRequest(const std::string& xml) {
  std::string ignored;
  if (ElementText(xml, "notifyDeviceStatus", &ignored))
    DeviceStatusRequest(xml);
  else if (ElementText(xml, "notifyJobStatus", &ignored))
    JobStatusRequest(xml);
  else
    SendReply(kNotRecognised);
}

void PrinterResponse(const std::string& xml) {
  // The low half of the state tells which request is being answered; InterpretScript calls this
  // only in states 0x20 to 0x2F.
  switch (s_dps_state & 0x0F) {
    case 1: {  // configurePrintService
      UINT32 available = 0;
      HexElement(xml, "dpsPrintServiceAvailable", &available);
      DPS_CloseFiles();
      // In DPS_STATE_UNAVAILABLE later scripts are ignored until the state is reset, as DPS_Init
      // and CloseSession do.
      s_dps_state = available == kServiceAvailable ? DPS_STATE_WAIT_REQUEST : DPS_STATE_UNAVAILABLE;
      break;
    }
    case 2:
      CapabilityResponse(xml);
      break;
    case 6: {  // abortJob
      UINT32 result = 0;
      // A missing result stays 0, which is not kResultOk, and is therefore reported as an error.
      HexElement(xml, "result", &result);
      if (result == kResultOk)
        gPictPrintOn = FALSE;
      else
        OemPbNotify(PB_NOTIFY_ERROR_STATUS, result);
      s_dps_state = DPS_STATE_WAIT_REQUEST;
      break;
    }
    // Answers without a case of their own only free the dialogue for the next request.
    default:
      s_dps_state = DPS_STATE_WAIT_REQUEST;
      break;
  }
}

void InterpretScript(const UINT8* data, UINT32 n) {
  const std::string xml(reinterpret_cast<const char*>(data), n);
  // Before the configure exchange has finished there is no dialogue for a script to belong to.
  if (s_dps_state == DPS_STATE_UNAVAILABLE || s_dps_state < DPS_STATE_WAIT_REQUEST) return;
  const bool isOutput = xml.find("<output") != std::string::npos;
  // An output script is an answer only while a request is outstanding; in other states it is
  // treated like a request.
  if (isOutput && s_dps_state >= 0x20 && s_dps_state < 0x30)
    PrinterResponse(xml);
  else
    PrinterRequest(xml);
  if (gPrintComplete) {
    gPrintComplete = false;
    OemPbNotify(PB_NOTIFY_PRINT_STATUS, PB_COMPLETED);
  }
}

// ---- Object handles
// ----------------------------------------------------------------------------------
bool IsScriptHandle(UINT32 h) { return (h & DPS_SCRIPT_HANDLE) != 0; }
// Four bits can exceed the script table, so callers compare the result with DPS_SCRIPT_COUNT.
int ScriptIndex(UINT32 h) { return (int)(h & 0x0F); }
HFile ImageFile(UINT32 h) {
  // Handles start at 1. Zero, one beyond the table and an empty slot all come back as
  // INVALID_HOBJ.
  if (h < 1 || h > (UINT32)DPS_FILE_MAX) return INVALID_HOBJ;
  return s_dps_fileinfo[h - 1];
}
// The object listing covers scripts only, so a filter for another format, such as JPEG, finds
// nothing.
bool Matches(UINT32 storage, UINT32 format) {
  return (storage == 0 || storage == 0xFFFFFFFFu) &&
         (format == 0 || format == 0xFFFFFFFFu || format == PTP_OFC_Script);
}

// The DPS data with every "%" replaced by the job's fileID elements.
std::string CurrentScript() {
  std::string out;
  for (UINT32 i = 0; i < s_dps_size; ++i) {
    if (s_dps_data[i] != '%') {
      out += s_dps_data[i];
      continue;
    }
    // With two files one percent sign turns into two elements, for ids 00000001 and 00000002;
    // without files it disappears.
    for (int f = 1; f <= gFileCount; ++f) {
      char id[32];
      std::snprintf(id, sizeof id, "<fileID>000000%02X</fileID>", (unsigned)f);
      out += id;
    }
  }
  return out;
}

// The size of a file and the reading of its JPEG header.
bool ReadImage(HFile h, UINT32* pSize, DpsImageInfo* pInfo) {
  // The header window holds the frame header and the EXIF segment with its
  // thumbnail (at most 64 KB).
  static UINT8 head[65536 + 1024];
  // The position is saved and put back because the same handle may be in the middle of streaming,
  // and StreamNext reads on from wherever the file stands.
  const INT32 at = FmTellFile(h);
  FmSeekFile(h, SEEK_END, 0);
  const INT32 end = FmTellFile(h);
  FmSeekFile(h, SEEK_SET, 0);
  UINT32 got = 0;
  BOOL ok = end >= 0 && FmReadFile(h, head, sizeof head, &got);
  FmSeekFile(h, SEEK_SET, at < 0 ? 0 : at);
  *pSize = end < 0 ? 0 : (UINT32)end;
  std::memset(pInfo, 0, sizeof *pInfo);
  // The parse result is not part of the return value: a file that reads but has no recognised
  // frame is still served, with width and height 0.
  if (ok) _DpsParseJpeg(head, got, pInfo);
  return ok != FALSE;
}

void ObjectInfo(UINT32 handle) {
  // The longest block is an image's, 114 bytes: 52 of fixed fields, 27 for the name, 33 for the
  // date and two empty strings.
  UINT8 b[128];
  Out o{b};
  if (IsScriptHandle(handle)) {
    int index = ScriptIndex(handle);
    if (index >= DPS_SCRIPT_COUNT) {
      Respond(PTP_RC_Invalid_ObjectHandle);
      return;
    }
    o.U32(0x00010001);  // storage
    o.U16(PTP_OFC_Script);
    o.U16(0);
    o.U32(s_dps_size);
    o.U16(0);                              // thumbnail format
    for (int i = 0; i < 7; ++i) o.U32(0);  // thumbnail and image sizes, bit depth, parent
    o.U16(0);                              // association type
    o.U32(0);
    o.U32(0);
    // The name starts at offset 52, the same place where DataPhase looks for it in the printer's
    // blocks.
    o.Str(s_dps_script[index]);
    o.Str("");
    o.Str("");
    o.Str("");
    SendData(b, o.n);
    Respond(PTP_RC_OK);
    return;
  }
  HFile f = ImageFile(handle);
  UINT32 size = 0;
  DpsImageInfo info;
  if (f == INVALID_HOBJ || !ReadImage(f, &size, &info)) {
    Respond(PTP_RC_Invalid_ObjectHandle);
    return;
  }
  o.U32(0x00010001);
  o.U16(PTP_OFC_EXIF_JPEG);
  o.U16(0);
  o.U32(size);
  o.U16(PTP_OFC_JFIF);
  o.U32(info.thumbSize);
  o.U32(info.thumbWidth);
  o.U32(info.thumbHeight);
  o.U32(info.width);
  o.U32(info.height);
  o.U32(24);  // bit depth
  o.U32(0);   // parent
  o.U16(0);
  o.U32(0);
  o.U32(0);
  char name[16];
  // Handle 7 becomes PIX00007.JPG and handle 12 becomes PIX00012.JPG.
  std::snprintf(name, sizeof name, "PIX000%u%u.JPG", (unsigned)((handle / 10) % 10),
                (unsigned)(handle % 10));
  o.Str(name);
  o.Str("20040101T000000");
  o.Str("");
  o.Str("");
  SendData(b, o.n);
  Respond(PTP_RC_OK);
}

void StreamNext() {
  if (!gStream.active) return;
  UINT8 packet[PTP_PACKET_SIZE];
  UINT32 n = 0;
  // Nothing sent yet means this is the first packet. Its header announces the whole length, and
  // file data fills the rest of the packet.
  if (gStream.sent == 0) {
    Out o{packet};
    o.U32(PTP_HEADER_SIZE + gStream.remaining);
    o.U16(PTP_CONTAINER_DATA);
    o.U16(gStream.code);
    o.U32(gStream.tid);
    n = PTP_HEADER_SIZE;
  }
  UINT32 want = PTP_PACKET_SIZE - n;
  if (want > gStream.remaining) want = gStream.remaining;
  UINT32 got = 0;
  if (want > 0) FmReadFile(gStream.h, packet + n, want, &got);
  gStream.remaining -= got;
  gStream.sent += got;
  // Lets the next completion finish the stream instead of trying to read again.
  if (got < want) gStream.remaining = 0;  // the file ended early: what there was
  OemPtpUsbWrite(2, packet, (int)(n + got));
}

void FinishStream() {
  // Cleared before responding, so that the response's own write completion finds no stream and
  // does nothing.
  gStream.active = false;
  UINT32 total = gStream.sent;
  // The response ends the stream's own transaction, whatever the printer
  // sent in the meantime.
  if (gStream.code == PTP_OC_GetPartialObject)
    RespondTo(gStream.tid, PTP_RC_OK, {total});
  else
    RespondTo(gStream.tid, PTP_RC_OK);
}

void GetObject(UINT32 handle, UINT32 offset, UINT32 max, bool partial) {
  if (IsScriptHandle(handle)) {
    if (ScriptIndex(handle) >= DPS_SCRIPT_COUNT) {
      Respond(PTP_RC_Invalid_ObjectHandle);
      return;
    }
    std::string text = CurrentScript();
    // An offset past the end yields zero bytes. For a text of 900 bytes, offset 800 and a maximum
    // of 200 send the last 100.
    UINT32 from = offset < text.size() ? offset : (UINT32)text.size();
    UINT32 n = (UINT32)text.size() - from;
    if (partial && n > max) n = max;
    SendData(reinterpret_cast<const UINT8*>(text.data()) + from, n);
    if (partial)
      Respond(PTP_RC_OK, {n});
    else
      Respond(PTP_RC_OK);
    if (gDetectionPending) {
      gDetectionPending = false;
      gDetectionSent = true;
      OemPbNotifyDetectionDone();
    }
    return;
  }
  HFile f = ImageFile(handle);
  // Image handles are honoured only while a job or negotiation is on, even if a file is still
  // open.
  if (f == INVALID_HOBJ || !gPictPrintOn) {
    Respond(PTP_RC_Invalid_ObjectHandle);
    return;
  }
  UINT32 size = 0;
  DpsImageInfo info;
  ReadImage(f, &size, &info);
  UINT32 from = offset < size ? offset : size;
  UINT32 n = size - from;
  if (partial && n > max) n = max;
  // ReadImage restored the old position, so the stream's start has to be set explicitly.
  FmSeekFile(f, SEEK_SET, (INT32)from);
  gStream = Stream{true, f, n, 0, gContainerCode, gTransactionId};
  StreamNext();  // the response follows the last packet's completion
}

// ---- Containers
// -----------------------------------------------------------------------------------------
void Command(const UINT8* c, UINT32 len) {
  gTransactionId = Get32(c + 8);
  // The receive loop passes on no container shorter than a header, so the subtraction cannot wrap.
  // A 24-byte command has three parameters.
  gCommandParamCount = (len - PTP_HEADER_SIZE) / 4;
  if (gCommandParamCount > 5) gCommandParamCount = 5;
  // Parameters the printer leaves out read as 0, which Matches takes as no filter.
  std::memset(gCommandParams, 0, sizeof gCommandParams);
  for (UINT32 i = 0; i < gCommandParamCount; ++i) gCommandParams[i] = Get32(c + 12 + 4 * i);
  const UINT32* p = gCommandParams;
  // Without a session only the device information and the session's opening
  // are served; everything else is refused until OpenSession.
  if (gSessionId == 0 && gContainerCode != PTP_OC_GetDeviceInfo &&
      gContainerCode != PTP_OC_OpenSession) {
    Respond(PTP_RC_SessionNotOpen);
    return;
  }
  switch (gContainerCode) {
    case PTP_OC_GetDeviceInfo:
      SendData(kDeviceInfo.data(), DPS_DEVICEINFO_SIZE);
      Respond(PTP_RC_OK);
      break;
    case PTP_OC_OpenSession:
      // A new session starts from a clean dialogue. This also empties the receive buffer, which
      // the receive loop must allow for.
      DPS_Init();
      gSessionId = 1;
      Respond(PTP_RC_OK);
      break;
    case PTP_OC_CloseSession:
      gSessionId = 0;
      Respond(PTP_RC_OK);
      s_dps_state = DPS_STATE_IDLE;
      break;
    case PTP_OC_GetNumObjects:
      // Images are not counted; the printer learns their ids from the start-job script.
      Respond(PTP_RC_OK, {Matches(p[0], p[1]) ? (UINT32)DPS_SCRIPT_COUNT : 0u});
      break;
    case PTP_OC_GetObjectHandles: {
      UINT8 b[4 + 4 * DPS_SCRIPT_COUNT];
      Out o{b};
      if (Matches(p[0], p[1])) {
        o.U32(DPS_SCRIPT_COUNT);
        for (int i = 0; i < DPS_SCRIPT_COUNT; ++i) o.U32(DPS_SCRIPT_HANDLE + (UINT32)i);
      } else {
        o.U32(0);
      }
      SendData(b, o.n);
      Respond(PTP_RC_OK);
      break;
    }
    case PTP_OC_GetObjectInfo:
      ObjectInfo(p[0]);
      break;
    case PTP_OC_GetObject:
      GetObject(p[0], 0, 0, false);
      break;
    case PTP_OC_GetPartialObject:
      GetObject(p[0], p[1], p[2], true);
      break;
    case PTP_OC_SendObjectInfo:
    case PTP_OC_SendObject:
      break;  // answered after their data phase
    default:
      // Every command gets a response, or the printer waits for one until
      // its time-out: an operation not served here is refused as such.
      Respond(PTP_RC_Operation_Not_Supported);
      break;
  }
}

void DataPhase(const UINT8* c, UINT32 len) {
  if (gSessionId == 0) return;  // its command was already refused
  // The data must belong to the command last received, because gContainerCode below still names
  // that command's operation.
  if (Get32(c + 8) != gTransactionId) {
    Respond(PTP_RC_Invalid_TransactionID);
    return;
  }
  const UINT8* d = c + PTP_HEADER_SIZE;
  const UINT32 n = len - PTP_HEADER_SIZE;
  if (gContainerCode == PTP_OC_SendObjectInfo) {
    for (UINT32 i = 0; i < gCommandParamCount; ++i)
      if (gCommandParams[i] != 0) {
        Respond(PTP_RC_Parameter_Not_Supported);
        return;
      }
    gPendingScript = -1;
    // The shortest usable block is the 52 fixed bytes and the name's count byte.
    if (n >= 53 && Get16(d + 4) == PTP_OFC_Script) {
      // The file name: a PTP string at offset 52.
      char name[32] = {0};
      UINT32 count = d[52];
      // Stops before the terminator, at 31 characters, or where the data ends, whatever the count
      // claims. Only the low byte of each unit is kept, which is enough to compare with the plain
      // script names.
      for (UINT32 i = 0; i + 1 < count && i < sizeof name - 1 && 53 + 2 * i + 1 < n; ++i)
        name[i] = (char)d[53 + 2 * i];
      for (int s = 0; s < DPS_SCRIPT_COUNT; ++s)
        if (std::strcmp(name, s_dps_script[s]) == 0) gPendingScript = s;
    }
    if (gPendingScript < 0) {
      Respond(PTP_RC_Store_Not_Available);
      return;
    }
    // Returns the handle under which the printer's script is taken in, formed like those in the
    // listing.
    Respond(PTP_RC_OK, {0, 0xFFFFFFFFu, DPS_SCRIPT_HANDLE + (UINT32)gPendingScript});
    // HDISCVRY.DPS, index 1, starts the dialogue, and only from idle, so a repeated announcement
    // does not restart it. The response goes first, since SendRequest raises a new event.
    if (gPendingScript == 1 && s_dps_state == DPS_STATE_IDLE)
      SendRequest(kConfigure, sizeof kConfigure - 1, DPS_STATE_CONFIGURE);
    return;
  }
  if (gContainerCode == PTP_OC_SendObject) {
    // Sent before the script is read, because reading it usually offers the printer a new one.
    Respond(PTP_RC_OK);
    // The printer's requests and responses are read; the discovery file
    // only announces the printer (at its SendObjectInfo).
    if (gPendingScript == 3 || gPendingScript == 4) InterpretScript(d, n);
  }
}

void Container(const UINT8* c, UINT32 len) {
  gContainerType = Get16(c + 4);
  const UINT16 code = Get16(c + 6);
  if (gContainerType == PTP_CONTAINER_COMMAND) {
    // Only commands set the code; a data container leaves it, so the data phase and its response
    // stay with their command.
    gContainerCode = code;
    Command(c, len);
  } else if (gContainerType == PTP_CONTAINER_DATA) {
    DataPhase(c, len);
  }
}

}  // namespace

// Leaves the session id, gPictPrintOn and the job's open files alone. A new connection therefore
// also calls DPS_CloseSession, as Set_PB_Usb does.
void DPS_Init() {
  std::memset(s_dps_data, 0, sizeof s_dps_data);
  s_dps_size = 0;
  s_dps_state = DPS_STATE_IDLE;
  s_dps_newJobOK = FALSE;
  s_dps_errorStatus = 0;
  s_dps_errorReason = 0;
  s_dps_dpsPrintServiceStatus = 0;
  discovery_done = FALSE;
  gDetectionPending = false;
  gDetectionSent = false;
  gPrevServiceStatus = kServiceIdle;
  gPrintComplete = false;
  gStream = Stream{};
  s_ptp_offset = 0;
}

void DPS_CloseSession() { gSessionId = 0; }

// The high half of the state is the phase: every outstanding request, 0x20 to 0x2F, gives 2.
int DPS_GetState() { return s_dps_state / 16; }

void USB_BulkOut_Callback(const UINT8* payload, UINT32 len) {
  if (payload == nullptr) return;
  UINT32 room = PTP_RX_BUF_SIZE - s_ptp_offset;
  UINT32 take = len < room ? len : room;
  std::memcpy(s_ptp_buf + s_ptp_offset, payload, take);
  s_ptp_offset += take;
  while (s_ptp_offset >= PTP_HEADER_SIZE) {
    // A length below the header size would never advance the loop, and one above the buffer could
    // never complete, so both empty the buffer.
    UINT32 clen = Get32(s_ptp_buf);
    if (clen < PTP_HEADER_SIZE || clen > PTP_RX_BUF_SIZE) {
      // A container this receiver can never hold: drop what is buffered.
      SysDebugPrintf(MID_USB, "USB_BulkOut_Callback: container of %u bytes dropped\n",
                     (unsigned)clen);
      s_ptp_offset = 0;
      return;
    }
    if (s_ptp_offset < clen) {
      SysDebugPrintf(MID_USB, "USB_BulkOut_Callback:Next Data\n");
      return;
    }
    static UINT8 container[PTP_RX_BUF_SIZE];
    std::memcpy(container, s_ptp_buf, clen);
    std::memmove(s_ptp_buf, s_ptp_buf + clen, s_ptp_offset - clen);
    // The container is copied out and removed before it is handled: OpenSession sets s_ptp_offset
    // to 0 through DPS_Init, and subtracting afterwards would wrap below zero.
    s_ptp_offset -= clen;
    Container(container, clen);
  }
}

void DPS_WriteComplete() {
  // Responses and events complete here too; without a stream there is nothing to continue.
  if (!gStream.active) return;
  if (gStream.remaining == 0) {
    FinishStream();
    return;
  }
  StreamNext();
}

void DPS_Negotiation_1stLevel(NegotiationInfo_1stLevel* nego1) {
  // Only the pointer is kept and filled as answers arrive, so the structure must live until the
  // first-level notification.
  gNego1 = nego1;
  gNegoSequence = 0;
  gPictPrintOn = TRUE;
  SendCapabilityRequest("<paperSizes/>");
}

void DPS_Negotiation_2ndLevel(NegotiatiationInfo_2ndLevel* nego2) {
  gNego2 = nego2;
  // Relies on the paper sizes from the first level. With none stored the end is notified at once
  // and the printer is not asked.
  gNegoSequence = 2;
  gNegoIndex = 0;
  if (NextPaperSizeEnds()) {
    OemPbNotify(PB_NOTIFY_NEGOTIATION_STATUS, PB_SECOND_LEVEL_NEGOTIATION_DONE);
    return;
  }
  gPictPrintOn = TRUE;
  RequestLayouts();
}

namespace {

// The date text as XML character data.
std::string Escaped(const char* text, size_t max) {
  std::string out;
  // Bounded by max because the date field need not be terminated.
  for (size_t i = 0; i < max && text[i] != 0; ++i) {
    switch (text[i]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += text[i];
        break;
    }
  }
  return out;
}

}  // namespace

// Starts a new job if the printer has allowed one, else continues a job that is printing or
// paused, else fails. The caller must pass a non-null pointer.
int DPS_PrintJobSelections(const PrintInfo* pPrintInfo) {
  if (!OemIsUSBInserted()) {
    OemPbNotify(PB_NOTIFY_ERROR_STATUS, PB_NO_PRINTER);
    return -1;
  }
  if (pPrintInfo->numFiles > DPS_FILE_MAX || pPrintInfo->numFiles < 0) {
    SysDebugPrintf(MID_USB, "DPS_PrintJobSelections ERROR File number \n");
    return -1;
  }
  if (s_dps_newJobOK) {
    // Taken back at once: a second job needs a fresh device status from the printer.
    s_dps_newJobOK = FALSE;
    gPictPrintOn = TRUE;
    gFileCount = pPrintInfo->numFiles;
    const size_t dateLen = strnlen(pPrintInfo->dateToPrint, sizeof pPrintInfo->dateToPrint);
    // A full date such as 2005/02/19 has ten characters. Anything shorter is replaced by the
    // default text and sends the other date print code.
    const bool withDate = dateLen > 9;
    const std::string date = withDate ? Escaped(pPrintInfo->dateToPrint, dateLen) : kDefaultDate;
    const UINT32 layout =
        Pick(pPrintInfo->PageLayout, kLayouts, sizeof kLayouts / sizeof kLayouts[0], 0x57000000u);
    const UINT32 paper = Pick(pPrintInfo->paperSizes, kPaperSizes,
                              sizeof kPaperSizes / sizeof kPaperSizes[0], 0x51000000u);
    int copies = pPrintInfo->numOfCopies;
    if (copies < 0) copies = 0;
    // Keeps the value within the three digits of the template.
    if (copies > 999) copies = 999;
    char text[DPS_SCRIPT_BUFFER];
    int n = std::snprintf(text, sizeof text, kStartJobHead, (unsigned)paper,
                          withDate ? 0x54020000u : 0x54000000u, (unsigned)layout);
    // snprintf returns the length it wanted, so n can pass the buffer's size. The checks then stop
    // further writing, and the incomplete script is refused below.
    for (int f = 1; f <= gFileCount && n > 0 && n < (int)sizeof text; ++f)
      n += std::snprintf(text + n, sizeof text - (size_t)n, kPrintInfo, (unsigned)f, date.c_str(),
                         copies);
    if (n > 0 && n < (int)sizeof text)
      n += std::snprintf(text + n, sizeof text - (size_t)n, "%s", kStartJobTail);
    if (n <= 0 || n >= (int)sizeof text) {
      gPictPrintOn = FALSE;
      return -1;
    }
    SendRequest(text, (UINT32)n, DPS_STATE_START_JOB);
    return 0;
  }
  if (s_dps_dpsPrintServiceStatus != 0) {
    SendRequest(kContinue, sizeof kContinue - 1, DPS_STATE_CONTINUE_JOB);
    return 0;
  }
  SysDebugPrintf(MID_USB, "DPS_PrintJobSelections ERROR s_dps_newJobOK \n ");
  return -1;
}

void DPS_AbortJob() {
  // The flag stays set until the printer confirms; PrinterResponse clears it.
  if (gPictPrintOn) SendRequest(kAbort, sizeof kAbort - 1, DPS_STATE_ABORT_JOB);
}

void DPS_CloseFiles() {
  // A file being streamed ends where it is, as a file that ended early: the
  // next write completion sends the response, and the closed handle (which
  // the file manager may give to another file) is not read again.
  if (gStream.active) {
    gStream.h = INVALID_HOBJ;
    gStream.remaining = 0;
  }
  for (HFile& h : s_dps_fileinfo) {
    if (h != INVALID_HOBJ) FmCloseFile(h);
    // Marking the slot makes repeated calls harmless, and several paths call this for the same
    // job.
    h = INVALID_HOBJ;
  }
}

BOOL _DpsParseJpeg(const UINT8* data, UINT32 size, DpsImageInfo* pInfo) {
  std::memset(pInfo, 0, sizeof *pInfo);
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return FALSE;
  UINT32 at = 2;
  bool frame = false;
  while (at + 4 <= size && !frame) {
    if (data[at] != 0xFF) return FALSE;
    UINT8 marker = data[at + 1];
    // These markers stand alone, so skipping two bytes is enough; reading a length here would
    // misplace the walk.
    if (marker >= 0xD0 && marker <= 0xD9) {  // no segment length
      at += 2;
      continue;
    }
    UINT32 segLen = ((UINT32)data[at + 2] << 8) | data[at + 3];
    // The length counts its own two bytes but not the marker. A segment reaching past the data
    // ends the walk, and thumbnail values already found are kept.
    if (segLen < 2 || at + 2 + segLen > size) break;
    const UINT8* seg = data + at + 4;
    if (marker == 0xC0 && segLen >= 7) {
      // seg[0] is the sample precision; height comes before width. Bytes 04 B0 06 40 give height
      // 1200 and width 1600.
      pInfo->height = ((UINT32)seg[1] << 8) | seg[2];
      pInfo->width = ((UINT32)seg[3] << 8) | seg[4];
      frame = true;
    } else if (marker == 0xE1 && pInfo->thumbSize == 0) {
      // The thumbnail: a JPEG of its own inside the EXIF segment.
      const UINT32 segStart = at + 4, segEnd = at + 2 + segLen;
      // Takes the first start marker in the segment and runs to the first end marker after it;
      // without an end there is no thumbnail.
      for (UINT32 i = segStart; i + 1 < segEnd; ++i) {
        if (data[i] != 0xFF || data[i + 1] != 0xD8) continue;
        UINT32 end = i + 2;
        while (end + 1 < segEnd && !(data[end] == 0xFF && data[end + 1] == 0xD9)) ++end;
        if (end + 1 >= segEnd) break;
        DpsImageInfo thumb;
        // The slice is shorter than the data being parsed, so the recursion ends. Its offset
        // counts from the start of the outer data.
        if (_DpsParseJpeg(data + i, end + 2 - i, &thumb)) {
          pInfo->thumbOffset = i;
          pInfo->thumbSize = end + 2 - i;
          pInfo->thumbWidth = thumb.width;
          pInfo->thumbHeight = thumb.height;
        }
        break;
      }
    }
    // Two marker bytes plus the length: a segment with length 16 moves on by 18.
    at += 2 + segLen;
  }
  return frame ? TRUE : FALSE;
}

const char* _DpsTemplate(int which) {
  static const char* const kTemplates[] = {kConfigure, kContinue,     kAbort,        kReplyDevice,
                                           kReplyJob,  kNotSupported, kNotRecognised};
  // An index outside the table gives a null pointer.
  return which >= 0 && which < (int)(sizeof kTemplates / sizeof kTemplates[0]) ? kTemplates[which]
                                                                               : nullptr;
}
