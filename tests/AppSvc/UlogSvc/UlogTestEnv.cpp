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
#include "StoreCut.h"
#include "UlogSvcSimMgr.h"
#include "UlogSvcUtil.h"

// The file manager's write protection of "/SystemFS".
extern BOOL bSystemFsWriteProtection;

namespace ulogtest {
namespace {

// Raised while events are processed, so it is up to date only once Refreshes has emptied the
// queue.
int gRefreshes = 0;

BOOL Ignore(WmState*, WmEvent*) { return TRUE; }
BOOL CountRefresh(WmState*, WmEvent* e) {
  if (e->notify.nType == ULOG_NOTIFY_REFRESH_LOG) gRefreshes++;
  return TRUE;
}

// The first entry hands the whole range of events to Ignore; the entry without a function closes
// the map.
WmEventMapEntry kMap[] = {{0x0000, 0xFFFF, Ignore}, {0xFFFF, 0xFFFF, nullptr}};
WmEventMapEntry kCallLogMap[] = {{EV_NOTIFY, EV_NOTIFY, CountRefresh}, {0xFFFF, 0xFFFF, nullptr}};

// The contacts service's digit count follows the customer's country (the
// pre-configuration NV item): 7, 8 (no country) or 11 digits.
bool SetDigits(int digits) {
  // Any other count, such as 9, gives -1: SetDigits then answers false and leaves the NV item
  // alone.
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
  // With a wait of 0 the loop ends as soon as no event is queued, so it never blocks the test
  // task.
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
  // Starting from -1 lets a test see what the log fills in: after Add, the first entry's nDbIndex
  // is 1.
  i.nDbIndex = i.nSortIndex = i.nPersonID = i.nParentID = i.nSnDbLastIndex = -1;
  i.hLog = -1;
  i.tmStart = start;
  i.tmEnd = end;
  std::snprintf(i.szNumber, sizeof i.szNumber, "%s", number);
  return i;
}

UlogInfo Msg(UlogLogType type, const char* number, int kind, const char* email) {
  // A message has no duration, so start and end are the same. Call clears the whole record, so the
  // message fields are set after it.
  UlogInfo i = Call(type, number, 2000, 2000, ULOG_CALL_NONE);
  i.nMsgLogType = kind;
  std::snprintf(i.szEmailAddress, sizeof i.szEmailAddress, "%s", email);
  return i;
}

// The log writes into the parameter, a copy. The caller's own record changes only if the result is
// assigned to it, as in t = Add(t).
UlogInfo Add(UlogInfo info) {
  EXPECT_TRUE(UlogAddCallLog((UlogLogType)info.iLogType, &info));
  return info;
}

void ShowLines() { appsvctest::ShowLines({MID_CALLLOGSVC, MID_EXCEPTION}); }

int AddContact(const char* display, std::initializer_list<const char*> numbers, const char* email,
               const char* image) {
  // The record is shared by all calls, so it is initialised anew each time; otherwise a contact
  // could inherit fields from the one before.
  static CtRecord r;
  CtDbInitCtRecord(&r);
  r.recordType = CT_RECORD_TYPE_PHONE;
  r.index = 0;
  std::snprintf(r.szDisplayName, sizeof r.szDisplayName, "%s", display);
  int i = 0;
  // Numbers fill the slots from 0 on, so the first one given becomes the default number set below.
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

// Brings the layers up from the bottom, each on top of those before it, and stops at the first
// that fails. What a test may vary comes from the options; a remounted volume skips the steps
// whose results it already holds.
bool BootUlog(const Options& options) {
  if (!appsvctest::BringUpPlatform()) return false;
  // Only boardChip and reboot together mean a volume with earlier contents; reboot without
  // boardChip still starts fresh.
  const bool fresh = !options.boardChip || !options.reboot;
  if (options.boardChip ? !storecut::MountMainVolume(fresh) : !appsvctest::BringUpVolume()) {
    ADD_FAILURE() << "the main volume did not come up";
    return false;
  }
  if (!RegDispatch(DLL_CREATE, 0, 0, nullptr)) {
    ADD_FAILURE() << "the registry did not come up";
    return false;
  }
  bSystemFsWriteProtection = FALSE;
  if (fresh)
    for (const char* d : {"/Registry", "/User"})
      if (!FmCreateDir(d)) {
        ADD_FAILURE() << d;
        return false;
      }
  if (!SetDigits(options.digits)) {
    ADD_FAILURE() << "digits " << options.digits;
    return false;
  }
  if (fresh) {
    if (appsvctest::BringUpDatabase("UlogTest", kMap) == INVALID_HOBJ) return false;
  } else {
    // The folder "/DB2" is there already.
    HEventHandler eh = INVALID_HOBJ;
    // The handle stays invalid if any of the three steps fails, so the one check below covers them
    // all. A fresh start gets its handler from BringUpDatabase instead.
    if (_Db2MgrBindPlatform() && Db2Dispatch(DLL_CREATE, 0, 0, nullptr) == 1)
      eh = WmCreateEventHandler("UlogTest", nullptr, kMap, INVALID_HOBJ, EM_EH_CREATE_START);
    if (eh == INVALID_HOBJ) {
      ADD_FAILURE() << "the SQL layer did not come up again";
      return false;
    }
    WmSetCurrentEventHandler(eh);
  }
  // Without this handler the log finds no receiver for its refresh notification, the case that
  // callLog = false is for.
  if (options.callLog && WmCreateEventHandler(ULOG_APP, nullptr, kCallLogMap, INVALID_HOBJ,
                                              EM_EH_CREATE_START) == INVALID_HOBJ) {
    ADD_FAILURE() << "no CallLog handler";
    return false;
  }
  if (!_OsStartSoftTimerDriver()) return false;
  _NvTestOverrideInt(NV_SI_LOCALE_LANGUAGE, 1);
  // The contact tables are made once, with the volume.
  if (!RsrcDispatch(DLL_CREATE, 0, 0, nullptr) || !InstallSystemStrings() ||
      (fresh && !CtDbTableCreate())) {
    ADD_FAILURE() << "the resources or the contact tables did not come up";
    return false;
  }
  Db2Commit();
  // With start off, a test makes the tables and the component itself and can look at the state in
  // between.
  if (options.start && (!UlogCreateDbTable() || !UlogSvcDispatch(DLL_CREATE, 0, 0, nullptr))) {
    ADD_FAILURE() << "the log did not start";
    return false;
  }
  // The log's other singletons live for the run too, made on first use.
  CUlogSvcFilterMgr::Instance();
  CUlogSvcIteratorAdapter::Instance();
  CUlogSvcSimMgr::Instance();
  // Whatever is allocated by now counts as lasting for the run. A test that makes further
  // singletons has to mark the baseline again after them.
  harness::MarkHeapBaseline();
  // "Ulog.ini" stays loaded while the service runs: its keys grow there.
  harness::ExpectHeapBlocksLeft("Registry.cpp");
  // Drops what the bring-up itself caused, so that a test counts only its own lines and reports.
  capture::Reset();
  return true;
}

KnStopReason RunUlog(std::function<void()> body, Options options) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  // The lambda holds the options and the body by reference, which works because RunInKernel
  // returns only when the run has stopped. A failed bring-up keeps the body from running.
  return RunInKernel([&]() {
    TASK_ASSERT(ASSERT_TRUE(BootUlog(options)));
    body();
  });
}

}  // namespace ulogtest
