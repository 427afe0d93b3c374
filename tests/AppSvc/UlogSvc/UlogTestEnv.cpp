// Test environment of the unified log (see UlogTestEnv.h).
#include "UlogTestEnv.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "../AppSvcTestSim.h"
#include "../AppSvcTestStrings.h"
#include "DevSIM.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OsAL.h"
#include "Registry.h"
#include "RsrcMgr.h"
#include "UlogSvcSimMgr.h"
#include "UlogSvcUtil.h"

// The file manager's write protection of "/SystemFS".
extern BOOL bSystemFsWriteProtection;

namespace ulogtest {
namespace {

int gRefreshes = 0;

BOOL Ignore(WmState*, WmEvent*) { return TRUE; }
BOOL CountRefresh(WmState*, WmEvent* e) {
  if (e->notify.nType == ULOG_NOTIFY_REFRESH_LOG) gRefreshes++;
  return TRUE;
}

WmEventMapEntry kMap[] = {{0x0000, 0xFFFF, Ignore}, {0xFFFF, 0xFFFF, nullptr}};
WmEventMapEntry kCallLogMap[] = {{EV_NOTIFY, EV_NOTIFY, CountRefresh}, {0xFFFF, 0xFFFF, nullptr}};

// The contacts service's digit count follows the customer's country (the
// pre-configuration NV item): 7, 8 (no country) or 11 digits.
bool SetDigits(int digits) {
  const int country = digits == 11 ? 4 : digits == 7 ? 5 : digits == 8 ? 0 : -1;
  return country >= 0 && _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, country);
}

// The system module's strings (module 0): the names of the three call
// lists and the word for today.
bool InstallSystemStrings() {
  return appsvctest::InstallStrings(0, {{1206, "Missed calls"},
                                        {1209, "Received calls"},
                                        {1211, "Dialled calls"},
                                        {ULOG_STRING_TODAY, "Today"}});
}

}  // namespace

int Refreshes() {
  WmEvent ev;
  while (WmReceiveEvent(0, &ev, nullptr)) WmProcessEvent(&ev);
  return gRefreshes;
}

UlogInfo Call(UlogLogType type, const char* number, UINT32 start, UINT32 end,
              UlogCallType callType) {
  UlogInfo i;
  std::memset(&i, 0, sizeof i);
  i.iLogType = type;
  i.iCallType = callType;
  i.iLineType = ULOG_LINE_1;
  i.iPhoneType = ULOG_PHONE_NONE;
  i.iStorageType = ULOG_STORAGE_NONE;
  i.nCtIndex = -1;
  i.nCallCost = -1;
  i.nDbIndex = i.nSortIndex = i.nPersonID = i.nParentID = i.nSnDbLastIndex = -1;
  i.hLog = -1;
  i.tmStart = start;
  i.tmEnd = end;
  std::snprintf(i.szNumber, sizeof i.szNumber, "%s", number);
  return i;
}

UlogInfo Msg(UlogLogType type, const char* number, int kind, const char* email) {
  UlogInfo i = Call(type, number, 2000, 2000, ULOG_CALL_NONE);
  i.nMsgLogType = kind;
  std::snprintf(i.szEmailAddress, sizeof i.szEmailAddress, "%s", email);
  return i;
}

UlogInfo Add(UlogInfo info) {
  EXPECT_TRUE(UlogAddCallLog((UlogLogType)info.iLogType, &info));
  return info;
}

void ShowLines() { appsvctest::ShowLines({MID_CALLLOGSVC, MID_EXCEPTION}); }

int AddContact(const char* display, std::initializer_list<const char*> numbers, const char* email,
               const char* image) {
  static CtRecord r;
  CtDbInitCtRecord(&r);
  r.recordType = CT_RECORD_TYPE_PHONE;
  r.index = 0;
  std::snprintf(r.szDisplayName, sizeof r.szDisplayName, "%s", display);
  int i = 0;
  for (const char* n : numbers) std::snprintf(r.phoneInfo[i++].szNumber, 42, "%s", n);
  r.defaultPhoneIndex = 0;
  std::snprintf(r.szEMail[0], sizeof r.szEMail[0], "%s", email);
  std::snprintf(r.szImage, sizeof r.szImage, "%s", image);
  EXPECT_TRUE(CtDbCtAdd(&r));
  return r.index;
}

void InsertSimCard(const std::string& imsi, SIM_APPL_TYPE_t type) {
  SimNetCard card;
  card.type = type;
  card.pin1Enabled = false;
  card.imsi = imsi;
  appsvctest::InsertSimCard(card);
}

KnStopReason RunUlog(std::function<void()> body, Options options) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel([&]() {
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpPlatform()));
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpVolume()));
    TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
    bSystemFsWriteProtection = FALSE;
    for (const char* d : {"/Registry", "/User"}) TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)) << d);
    TASK_ASSERT(ASSERT_TRUE(SetDigits(options.digits)));
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, appsvctest::BringUpDatabase("UlogTest", kMap)));
    if (options.callLog)
      TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, WmCreateEventHandler(ULOG_APP, nullptr, kCallLogMap,
                                                               INVALID_HOBJ, EM_EH_CREATE_START)));
    TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
    _NvTestOverrideInt(NV_SI_LOCALE_LANGUAGE, 1);
    TASK_ASSERT(ASSERT_TRUE(RsrcDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(InstallSystemStrings()));
    TASK_ASSERT(ASSERT_TRUE(CtDbTableCreate()));
    Db2Commit();
    if (options.start) {
      TASK_ASSERT(ASSERT_TRUE(UlogCreateDbTable()));
      TASK_ASSERT(ASSERT_TRUE(UlogSvcDispatch(DLL_CREATE, 0, 0, nullptr)));
    }
    // The log's other singletons live for the run too, made on first use.
    CUlogSvcFilterMgr::Instance();
    CUlogSvcIteratorAdapter::Instance();
    CUlogSvcSimMgr::Instance();
    harness::MarkHeapBaseline();
    // "Ulog.ini" stays loaded while the service runs: its keys grow there.
    harness::ExpectHeapBlocksLeft("Registry.cpp");
    capture::Reset();
    body();
  });
}

}  // namespace ulogtest
