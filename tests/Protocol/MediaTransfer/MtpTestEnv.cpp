// Test environment of the media-transfer responder (see MtpTestEnv.h).
#include "MtpTestEnv.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "../../AppSvc/AppSvcTestVolume.h"
#include "DevPhoneStatus.h"
#include "DevUsb.h"
#include "EventMgr.h"
#include "EventPlatform.h"
#include "FileMgr.h"
#include "HostTools.h"
#include "MtpDB.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "NvMgr.h"
#include "OemDevUSB.h"
#include "Registry.h"
#include "UmsMgr.h"
#include "Zoze_driver_usb.h"
#include "drvkit/UsbKit.h"
#include "mxsvc/MxSvc.h"
#include "zoze_mtp_if.h"

// The file manager's write protection of "/SystemFS".
extern BOOL bSystemFsWriteProtection;

namespace mtptest {
namespace {

uint32_t gTransaction = 1;
std::vector<AgentEvent> gAgentEvents;

BOOL OnRequest(WmState*, WmEvent* pEvent) {
  const WmControlEvent& c = pEvent->control;
  gAgentEvents.push_back({c.action, c.param1, c.param2});
  return TRUE;
}

WmEventMapEntry kAgentMap[] = {{EV_REQUEST, EV_REQUEST, OnRequest}, {0xFFFF, 0xFFFF, nullptr}};

// Gives the kit's write completions while the responder writes, until
// nothing moved for a while: the task is waiting for the next packet.
void Settle() {
  int quiet = 0;
  while (quiet < 20) {
    OsSleep(1);
    if (gQmMtpSendIndex.bUsed) {
      OemMtpEventHandler(MTP_DATA_EP, MTP_WRITEDATA_COMPLETE, nullptr, 0);
      quiet = 0;
      continue;
    }
    OsMessage m;
    UINT count = 0;
    if (OsPeekMessageByTask(hMtpTask, &m, &count) && count > 0) {
      quiet = 0;
      continue;
    }
    ++quiet;
  }
  evplatform::DrainEvents();
}

}  // namespace

void Put16(Bytes& b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
uint16_t Get16(const Bytes& b, size_t at) {
  return at + 2 <= b.size() ? (uint16_t)(b[at] | (b[at + 1] << 8)) : 0;
}
uint32_t Get32(const Bytes& b, size_t at) {
  return at + 4 <= b.size() ? (uint32_t)Get16(b, at) | ((uint32_t)Get16(b, at + 2) << 16) : 0;
}

Bytes PtpString(const std::string& ascii) {
  Bytes b;
  if (ascii.empty()) {
    b.push_back(0);
    return b;
  }
  b.push_back((uint8_t)(ascii.size() + 1));
  for (char c : ascii) Put16(b, (uint8_t)c);
  Put16(b, 0);
  return b;
}

Bytes Command(uint16_t code, uint32_t transId, std::vector<uint32_t> params) {
  Bytes b;
  Put32(b, 12 + 4 * (uint32_t)params.size());
  Put16(b, 1);
  Put16(b, code);
  Put32(b, transId);
  for (uint32_t p : params) Put32(b, p);
  return b;
}

Bytes Data(uint16_t code, uint32_t transId, const Bytes& payload) {
  Bytes b;
  Put32(b, 12 + (uint32_t)payload.size());
  Put16(b, 2);
  Put16(b, code);
  Put32(b, transId);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

void Send(const std::vector<Bytes>& packets) {
  if (packets.empty()) Settle();
  for (const Bytes& p : packets) {
    // A block of exactly the packet's size: a read past its end is caught.
    std::unique_ptr<uint8_t[]> block(new uint8_t[p.size() == 0 ? 1 : p.size()]);
    if (!p.empty()) std::memcpy(block.get(), p.data(), p.size());
    OemMtpEventHandler(MTP_DATA_EP, MTP_READDATA_COMPLETE, block.get(), (UINT32)p.size());
    Settle();
  }
}

Reply Exchange(const std::vector<Bytes>& packets) {
  size_t before = DrvKitUsbMtpWrites(MTP_DATA_EP).size();
  Send(packets);
  std::vector<Bytes> all = DrvKitUsbMtpWrites(MTP_DATA_EP);
  Reply r;
  r.writes.assign(all.begin() + (long)before, all.end());
  size_t n = r.writes.size();
  if (n > 0 && r.writes[n - 1].size() >= 12 && Get16(r.writes[n - 1], 4) == 3) {
    r.response = r.writes[n - 1];
    --n;
  }
  for (size_t i = 0; i < n; ++i)
    r.data.insert(r.data.end(), r.writes[i].begin(), r.writes[i].end());
  return r;
}

uint32_t NextTransaction() { return gTransaction; }

Reply Call(uint16_t code, std::vector<uint32_t> params) {
  return Exchange({Command(code, gTransaction++, std::move(params))});
}

Reply CallWithData(uint16_t code, std::vector<uint32_t> params, const Bytes& payload) {
  uint32_t t = gTransaction++;
  return Exchange({Command(code, t, std::move(params)), Data(code, t, payload)});
}

std::vector<Bytes> EventWrites() { return DrvKitUsbMtpWrites(MTP_EVENT_EP); }
std::vector<AgentEvent> AgentEvents() {
  evplatform::DrainEvents();
  return gAgentEvents;
}

void MakeDir(const std::string& path) {
  FmCreateDir(path.c_str());
  MxSvcFsUpdateCreateDir(path.c_str());
}

void MakeFile(const std::string& path, const std::string& content) {
  HFile h = FmCreateFile(path.c_str(), FM_WRITE);
  if (h == INVALID_HOBJ) {
    ADD_FAILURE() << "cannot create " << path;
    return;
  }
  if (!content.empty()) FmWriteFile(h, content.data(), (UINT32)content.size());
  FmCloseFile(h);
  MxSvcFsUpdateCreateFile(path.c_str());
}

void AppendFile(const std::string& path, const std::string& content) {
  HFile h = FmOpenFile(path.c_str(), FM_READ | FM_WRITE);
  if (h == INVALID_HOBJ || !FmSeekFile(h, SEEK_END, 0) ||
      !FmWriteFile(h, content.data(), (UINT32)content.size()))
    ADD_FAILURE() << "cannot append to " << path;
  if (h != INVALID_HOBJ) FmCloseFile(h);
}

std::string ReadFile(const std::string& path) {
  HFile h = FmOpenFile(path.c_str(), FM_READ);
  if (h == INVALID_HOBJ) return "<absent>";
  std::string out;
  char buf[4096];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof buf, &got) && got > 0) out.append(buf, got);
  FmCloseFile(h);
  return out;
}

bool Exists(const std::string& path) {
  FmFileAttribute attr;
  return FmGetFileAttributes(path.c_str(), &attr) != FALSE;
}

uint32_t HandleOf(const std::string& path) { return MxSvcGetIndexByPath(path.c_str()); }

Bytes ObjectInfo(uint32_t storage, uint16_t format, uint32_t size, const std::string& name,
                 uint32_t parent) {
  Bytes b;
  Put32(b, storage);
  Put16(b, format);
  Put16(b, 0);  // protection
  Put32(b, size);
  Put16(b, 0);                              // thumb format
  for (int i = 0; i < 6; ++i) Put32(b, 0);  // thumb size, widths, heights, depth
  Put32(b, parent);
  Put16(b, format == PTP_FORMATCODE_ASSOCIATION ? 1 : 0);
  Put32(b, 0);
  Put32(b, 0);
  Bytes s = PtpString(name);
  b.insert(b.end(), s.begin(), s.end());
  for (int i = 0; i < 3; ++i) b.push_back(0);  // dates and keywords empty
  return b;
}

std::string Rows(const char* sql) { return appsvctest::Rows(sql); }

std::string Sqlite(const std::string& sql) {
  static hosttools::TempDir dir("mtpdb");
  std::string file = dir.Path("phonedb");
  if (!appsvctest::ExportDatabase(file)) return "<no export>";
  if (hosttools::FindTool("sqlite3").empty()) {
    ADD_FAILURE() << hosttools::MissingTool("sqlite3");
    return "<no sqlite3>";
  }
  hosttools::CmdResult r = hosttools::RunArgs({"sqlite3", file, sql});
  return r.status == 0 ? r.out : "<status " + std::to_string(r.status) + "> " + r.out;
}

void ShowMtpLines() {
  gSysDebugConfig.diagnoseInfo[MID_MTP].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
}

int Lines(const char* text) {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_MTP))
    n += l.message.find(text) != std::string::npos;
  return n;
}

void RunMtp(std::function<void()> body, bool bSession) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  gTransaction = 1;
  gAgentEvents.clear();
  RunInKernel([&]() {
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpPlatform()));
    TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpVolume()));
    bSystemFsWriteProtection = FALSE;
    for (const char* d : {"/DB2", "/Registry", "/Debug", "/User", "/Media"}) FmCreateDir(d);
    TASK_ASSERT(ASSERT_TRUE(_Db2MgrBindPlatform()));
    TASK_ASSERT(ASSERT_EQ(1, Db2Dispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
    HEventHandler eh =
        WmCreateEventHandler(MTP_AGENT_NAME, nullptr, kAgentMap, INVALID_HOBJ, EM_EH_CREATE_START);
    TASK_ASSERT(ASSERT_NE(eh, INVALID_HOBJ));
    WmSetCurrentEventHandler(eh);
    TASK_ASSERT(ASSERT_TRUE(MxSvcInit()));
    TASK_ASSERT(ASSERT_TRUE(MxSvcScanStorage(MTP_STORAGE_INTERNAL)));
    TASK_ASSERT(ASSERT_TRUE(MtpDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(UmsDispatch(DLL_CREATE, 0, 0, nullptr)));
    PhsSetStatus(PS_MTP, 1);
    devPhs.psDev.bIsUsbInserted = TRUE;  // the cable is in
    PhsSetStatus(PS_INTERNALUMSTYPE, 2);
    userDefinedusbModel = MTP_MEDIAPLAYER;
    MtpDBInitBootTime();
    TASK_ASSERT(ASSERT_TRUE(MtpTaskCreateStartTask()));
    OsSleep(1);
    TASK_ASSERT(ASSERT_TRUE(MtpSendMessageToMtpTask(MTP_TASK_MSG_INITIALIZE)));
    Settle();
    TASK_ASSERT(ASSERT_TRUE(pMtpMgr->sDevice.bInitialized));
    TASK_ASSERT(ASSERT_TRUE(usb_initialize()));
    MtpSendStateChangeEvent(MTP_STATE_ONSERVICE);
    evplatform::DrainEvents();
    // An OpenSession comes with transaction id 0.
    if (bSession)
      TASK_ASSERT(ASSERT_EQ(PTP_RESPONSECODE_OK,
                            Exchange({Command(PTP_OPCODE_OPENSESSION, 0, {1})}).code()));
    harness::MarkHeapBaseline();
    body();
    MtpDeInitialize();
    usb_revert_default();
    harness::EndRun();
  });
}

}  // namespace mtptest
