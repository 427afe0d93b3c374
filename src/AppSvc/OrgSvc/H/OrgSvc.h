// The organizer service's public interface: its class and module ids, the
// organizer-wide enumerations, the error codes with their last-error form,
// the component object with its function table of 153 slots, and the
// dispatch entry.
//
// The service runs no task and takes no lock: every operation runs in the
// calling task. Callers reach the operations by name or through the table
// that SysGetInterface(CID_ORGSVC) gives.
//
// Relies on the system base (class registry, last error).
#pragma once

#include "SysBase.h"

static_assert(CID_ORGSVC == 0x1000053, "organizer class id");
static_assert(MID_ORGSVC == 98, "organizer module id");

// Kind of an organizer record; the kind argument of every notification.
// 7 to 10 are reported by the exchange-format conversions only.
enum OrgType : UINT8 {
  ORG_TYPE_SCH = 0,
  ORG_TYPE_ANNIV = 1,
  ORG_TYPE_HOLIDAY = 2,
  ORG_TYPE_IMPORTANT = 3,
  ORG_TYPE_PRIVATE = 4,
  ORG_TYPE_TODO = 5,
  ORG_TYPE_MEMO = 6,
  ORG_TYPE_ZA5_EVENT_BIRTHDAY = 7,
  ORG_TYPE_ZA5_EVENT_BIRTHDAY_REMIND = 8,
  ORG_TYPE_ZA5_EVENT_ANNIVERSARY = 9,
  ORG_TYPE_ZA5_EVENT_ANNIVERSARY_REMIND = 10,
};

// Record checks treat 4 and above, and negative values, as no repeat.
enum OrgRepeatTerm : UINT8 {
  ORG_REPEAT_EVERY_DAY = 0,
  ORG_REPEAT_EVERY_WEEK = 1,
  ORG_REPEAT_EVERY_MONTH = 2,
  ORG_REPEAT_EVERY_YEAR = 3,
  ORG_REPEAT_NONE = 4,
};

enum OrgRepeatWeekCount : UINT8 {
  ORG_REPEAT_1ST_WEEK = 0,
  ORG_REPEAT_2ND_WEEK = 1,
  ORG_REPEAT_3RD_WEEK = 2,
  ORG_REPEAT_4TH_WEEK = 3,
  ORG_REPEAT_LAST_WEEK = 4,
};

// Weekday mask of the repeatType field of schedule, important and private
// records.
constexpr UINT32 ORG_REPEAT_START_SUN = 0x0001;
constexpr UINT32 ORG_REPEAT_TYPE_SUN = 0x0002;
constexpr UINT32 ORG_REPEAT_TYPE_SAT = 0x0004;
constexpr UINT32 ORG_REPEAT_TYPE_FRI = 0x0008;
constexpr UINT32 ORG_REPEAT_TYPE_THU = 0x0010;
constexpr UINT32 ORG_REPEAT_TYPE_WED = 0x0020;
constexpr UINT32 ORG_REPEAT_TYPE_TUE = 0x0040;
constexpr UINT32 ORG_REPEAT_TYPE_MON = 0x0080;

enum OrgAlertType : UINT8 {
  ORG_ALERT_MELODY = 0,
  ORG_ALERT_VIBRATION = 1,
  ORG_ALERT_MUTE = 2,
  ORG_ALERT_VIBMELODY = 3,
};

enum OrgCalType : UINT8 { ORG_CAL_SOLAR = 0, ORG_CAL_LUNAR = 1 };

enum OrgSchRemindTickUnit : UINT8 {
  ORG_SCH_TIME_UNIT_MIN = 0,
  ORG_SCH_TIME_UNIT_HOUR = 1,
  ORG_SCH_TIME_UNIT_DAY = 2,
  ORG_SCH_TIME_UNIT_WEEK = 3,
  ORG_SCH_TIME_UNIT_MONTH = 4,
};

enum OrgAnnivRemindTickUnit : UINT8 {
  ORG_ANNIV_TIME_UNIT_DAY = 0,
  ORG_ANNIV_TIME_UNIT_WEEK = 1,
  ORG_ANNIV_TIME_UNIT_MONTH = 2,
};

enum OrgTodoRemindTickUnit : UINT8 {
  ORG_TODO_TIME_UNIT_DAY = 0,
  ORG_TODO_TIME_UNIT_WEEK = 1,
  ORG_TODO_TIME_UNIT_MONTH = 2,
};

// Stored and returned; nothing acts on it.
enum OrgExpiration : UINT8 {
  ORG_SCH_EXPRIRATION_AFTER_1_MONTH = 0,
  ORG_SCH_EXPIRATION_AFTER_1_YEAR = 1,
  ORG_SCH_EXPIRATION_AFTER_2_YEARS = 2,
  ORG_SCH_EXPIRATION_AFTER_3_YEARS = 3,
  ORG_SCH_EXPIRATION_NONE = 4,
};

enum OrgPriority : UINT8 {
  ORG_PRIORITY_NONE = 0,
  ORG_PRIORITY_LOW = 1,
  ORG_PRIORITY_MEDIUM = 2,
  ORG_PRIORITY_HIGH = 3,
};

enum OrgSchBusyStatus : UINT8 {
  ORG_BUSY_STATUS_FREE = 0,
  ORG_BUSY_STATUS_TENTATIVE = 1,
  ORG_BUSY_STATUS_BUSY = 2,
  ORG_BUSY_STATUS_OUTOFOFFICE = 3,
  ORG_BUSY_STATUS_NONE = 4,
};

// No record. Record indexes are per-table serial numbers from 0.
constexpr int ORG_INVALID_INDEX = -1;

// Debug cases of the service (the code is (case << 16) | MID_ORGSVC).
constexpr UINT32 DBG_ORGSVC_ALARM = 0x01;
constexpr UINT32 DBG_ORGSVC_DB = 0x02;
constexpr UINT32 DBG_ORGSVC_NORMAL = 0x04;
constexpr UINT32 DBG_ORGSVC_CHECK_SPEED = 0x08;
constexpr UINT32 DBG_ORGSVC_VCAL = 0x10;
constexpr UINT32 DBG_ORGSVC_VNOTE = 0x20;
constexpr UINT32 DBG_ORGSVC_ICAL = 0x40;
constexpr UINT32 DBG_ORGSVC_ALARM_USING_TIMER = 0x80;
constexpr UINT32 ORG_DBG_DB = (DBG_ORGSVC_DB << 16) | MID_ORGSVC;
constexpr UINT32 ORG_DBG_FAIL = MID_EXCEPTION;

// The error codes, as (name, code). A failing operation stores
// (code << 16) | MID_ORGSVC as the task's last error (OrgSetLastError).
#define ORG_ERROR_LIST(X)                         \
  X(ORG_ERR_UNKNOWN, 0x01)                        \
  X(ORG_ERR_LAST_DAY_NOT_EXIST, 0x02)             \
  X(ORG_ERR_DATE, 0x03)                           \
  X(ORG_ERR_START_DATE, 0x04)                     \
  X(ORG_ERR_END_DATE, 0x05)                       \
  X(ORG_ERR_REPEAT_END_DATE, 0x06)                \
  X(ORG_ERR_RECORD_CNT_MAX_OVER, 0x07)            \
  X(ORG_ERR_SCH_CNT_MAX_PER_DAY_OVER, 0x08)       \
  X(ORG_ERR_DURATION, 0x09)                       \
  X(ORG_ERR_TIME_DURATION, 0x0A)                  \
  X(ORG_ERR_REPEAT_DURATION, 0x0B)                \
  X(ORG_ERR_REPEAT_DURATION_TOO_SHORT, 0x0C)      \
  X(ORG_ERR_TODO_DURATION, 0x0D)                  \
  X(ORG_ERR_DUE_DATE, 0x0E)                       \
  X(ORG_ERR_OPEN_TABLE_FAILED, 0x0F)              \
  X(ORG_ERR_CLOSE_TABLE_FAILED, 0x11)             \
  X(ORG_ERR_READ_RECORD_FAILED, 0x12)             \
  X(ORG_ERR_WRITE_RECORD_FAILED, 0x13)            \
  X(ORG_ERR_UPDATE_RECORD_FAILED, 0x14)           \
  X(ORG_ERR_DELETE_RECORD_FAILED, 0x15)           \
  X(ORG_ERR_CREATE_TIMER_FAILED, 0x16)            \
  X(ORG_ERR_EXPIRED_END_DATE, 0x17)               \
  X(ORG_ERR_EXPIRED_REPEAT_END_DATE, 0x18)        \
  X(ORG_ERR_TODO_RECORD_CNT_MAX_OVER, 0x19)       \
  X(ORG_ERR_ANNIV_RECORD_CNT_MAX_OVER, 0x20)      \
  X(ORG_ERR_IMPORTANT_RECORD_CNT_MAX_OVER, 0x21)  \
  X(ORG_ERR_PRIVATE_RECORD_CNT_MAX_OVER, 0x22)    \
  X(ORG_ERR_IMPORTANT_CNT_MAX_PER_DAY_OVER, 0x23) \
  X(ORG_ERR_PRIVATE_CNT_MAX_PER_DAY_OVER, 0x24)   \
  X(ORG_ERR_SCH_INPUT_ERROR, 0x25)                \
  X(ORG_ERR_HOLIDAY_RECORD_CNT_MAX_OVER, 0x26)    \
  X(ORG_ERR_MEMO_RECORD_CNT_MAX_OVER, 0x27)

enum OrgError : UINT32 {
#define ORG_ERROR_ENUM_(name, code) name = code,
  ORG_ERROR_LIST(ORG_ERROR_ENUM_)
#undef ORG_ERROR_ENUM_
};

struct OrgErrorInfo {
  const char* name;
  OrgError code;
};
// The error codes in list order, for diagnostics and tests.
extern const OrgErrorInfo gOrgErrorTable[];
extern const int gOrgErrorCount;

// Stores (code << 16) | MID_ORGSVC as the calling task's last error.
void OrgSetLastError(OrgError code);

// The function table: 153 slots, in this fixed order (EMPTY marks the two
// slots that stay null). Callers index it with OrgSvcSlot.
// clang-format off
#define ORG_SVC_SLOT_LIST(X) \
  X(AddRef) \
  X(Release) \
  X(OrgSvcDispatch) \
  X(OrgRegisterAlarmCallback) \
  X(OrgRegisterSetAlarmIndicatorCallback) \
  X(OrgConfirmAlarm) \
  X(OrgInitAlarm) \
  X(OrgIsAlarmRegistered) \
  X(OrgDeleteAllEventAlarms) \
  X(OrgGetActiveAlarmCount) \
  X(OrgOpenAnnivTable) \
  X(OrgCloseAnnivTable) \
  X(OrgReadAnnivRecordByIndex) \
  X(OrgReadNextAnnivRecord) \
  X(OrgReadFirstAnnivRecord) \
  X(OrgReadFirstAnnivRecordByMonthKey) \
  X(OrgReadNextAnnivRecordByMonthKey) \
  X(OrgReadFirstAnnivRecordByAlarmKey) \
  X(OrgReadNextAnnivRecordByAlarmKey) \
  X(OrgAddAnnivRecord) \
  X(OrgUpdateAnnivRecord) \
  X(OrgDeleteAnnivRecord) \
  X(OrgDeleteAnnivRecordSet) \
  X(OrgDeleteAllAnnivRecords) \
  X(OrgIsAnnivTableOpened) \
  X(OrgGetAnnivRecordCount) \
  X(OrgGetMonthDayCnt) \
  X(OrgConvertTmDateTimeToLocal) \
  X(OrgOpenMemoTable) \
  X(OrgCloseMemoTable) \
  X(OrgReadMemoRecordByIndex) \
  X(OrgReadNextMemoRecord) \
  X(OrgReadFirstMemoRecord) \
  X(OrgAddMemoRecord) \
  X(OrgUpdateMemoRecord) \
  X(OrgDeleteMemoRecord) \
  X(OrgDeleteMemoRecordSet) \
  X(OrgDeleteAllMemoRecords) \
  X(OrgIsMemoTableOpened) \
  X(OrgGetMemoRecordCount) \
  X(OrgOpenTable) \
  X(OrgOpenSchTable) \
  X(OrgCloseSchTable) \
  X(OrgReadSchRecordByIndex) \
  X(OrgReadNextSchRecord) \
  X(OrgReadFirstSchRecord) \
  X(OrgReadFirstSchRecordByMonthKey) \
  X(OrgReadNextSchRecordByMonthKey) \
  X(OrgReadFirstSchRecordByAlarmKey) \
  X(OrgReadNextSchRecordByAlarmKey) \
  X(OrgAddSchRecord) \
  X(OrgUpdateSchRecord) \
  X(OrgDeleteSchRecord) \
  X(OrgDeleteSchRecordSet) \
  X(OrgDeleteAllSchRecords) \
  X(OrgDeleteAllSchRecords2) \
  X(OrgGetSchRecordCount) \
  X(OrgIsSchTableOpened) \
  X(OrgGetSchRecordMonthKey) \
  X(OrgReadSchRecordByGlobalUniqueID) \
  X(OrgSchGetNthWeekNthDay) \
  X(OrgOpenImportantTable) \
  X(OrgCloseImportantTable) \
  X(OrgReadImportantRecordByIndex) \
  X(OrgReadNextImportantRecord) \
  X(OrgReadFirstImportantRecord) \
  X(OrgReadFirstImportantRecordByMonthKey) \
  X(OrgReadNextImportantRecordByMonthKey) \
  X(OrgReadFirstImportantRecordByAlarmKey) \
  X(OrgReadNextImportantRecordByAlarmKey) \
  X(OrgAddImportantRecord) \
  X(OrgUpdateImportantRecord) \
  X(OrgDeleteImportantRecord) \
  X(OrgDeleteImportantRecordSet) \
  X(OrgDeleteAllImportantRecords) \
  X(OrgGetImportantRecordCount) \
  X(OrgGetImportantRecordMonthKey) \
  X(EMPTY77) \
  X(OrgIsImportantTableOpened) \
  X(OrgOpenPrivateTable) \
  X(OrgClosePrivateTable) \
  X(OrgReadPrivateRecordByIndex) \
  X(OrgReadNextPrivateRecord) \
  X(OrgReadFirstPrivateRecord) \
  X(OrgReadFirstPrivateRecordByMonthKey) \
  X(OrgReadNextPrivateRecordByMonthKey) \
  X(OrgReadFirstPrivateRecordByAlarmKey) \
  X(OrgReadNextPrivateRecordByAlarmKey) \
  X(OrgAddPrivateRecord) \
  X(OrgUpdatePrivateRecord) \
  X(OrgDeletePrivateRecord) \
  X(OrgDeletePrivateRecordSet) \
  X(OrgDeleteAllPrivateRecords) \
  X(OrgGetPrivateRecordCount) \
  X(OrgGetPrivateRecordMonthKey) \
  X(EMPTY95) \
  X(OrgIsPrivateTableOpened) \
  X(OrgOpenTodoTable) \
  X(OrgCloseTodoTable) \
  X(OrgReadTodoRecordByIndex) \
  X(OrgReadNextTodoRecord) \
  X(OrgReadFirstTodoRecord) \
  X(OrgReadTodoRecordByGlobalUniqueID) \
  X(OrgAddTodoRecord) \
  X(OrgUpdateTodoRecord) \
  X(OrgDeleteTodoRecord) \
  X(OrgDeleteTodoRecordSet) \
  X(OrgDeleteAllTodoRecords) \
  X(OrgIsTodoTableOpened) \
  X(OrgGetTodoRecordCount) \
  X(OrgOpenHolidayTable) \
  X(OrgCloseHolidayTable) \
  X(OrgReadHolidayRecordByIndex) \
  X(OrgReadNextHolidayRecord) \
  X(OrgReadFirstHolidayRecord) \
  X(OrgReadFirstHolidayRecordByMonthKey) \
  X(OrgReadNextHolidayRecordByMonthKey) \
  X(OrgAddHolidayRecord) \
  X(OrgUpdateHolidayRecord) \
  X(OrgDeleteHolidayRecord) \
  X(OrgDeleteAllHolidayRecords) \
  X(OrgDeleteHolidayRecordSet) \
  X(OrgIsHolidayTableOpened) \
  X(OrgGetHolidayRecordCount) \
  X(OrgConvertVCal2OrgRecord) \
  X(OrgFreeOrgRecord) \
  X(OrgConvertTodoRecord2VCal) \
  X(OrgConvertSchRecord2VCal) \
  X(OrgConvertAnnivRecord2VCal) \
  X(OrgConvertHolidayRecord2VCal) \
  X(OrgConvertImportantRecord2VCal) \
  X(OrgConvertPrivateRecord2VCal) \
  X(OrgFreeVCal) \
  X(OrgGetTreeTypeVCal) \
  X(OrgConvertVCal2VCalWithNoParam) \
  X(OrgSetTodoRemindTickNUnit) \
  X(OrgConvertRecord2VNote) \
  X(OrgConvertVNote2OrgRecord) \
  X(OrgFreeOrgMemoRecord) \
  X(OrgStartSync) \
  X(OrgStopSync) \
  X(OrgRegisterSyncCallback) \
  X(OrgRegisterIrDAResultCallback) \
  X(OrgAddOrgRecordViaIrDA) \
  X(OrgAddOrgRecordViaBT) \
  X(OrgCreateAlarmAgentList) \
  X(OrgDestroyAlarmAgentList) \
  X(OrgAddAlarmAgentEvent) \
  X(OrgDeleteAlarmAgentEvent) \
  X(OrgDeleteAlarmAgentEventNode) \
  X(OrgGetAlarmEventNodeCount) \
  X(OrgLoadGetCalendar) \
  X(OrgGetDatePostion)
// clang-format on

enum OrgSvcSlot : int {
#define ORG_SVC_SLOT_ENUM_(name) ORG_SLOT_##name,
  ORG_SVC_SLOT_LIST(ORG_SVC_SLOT_ENUM_)
#undef ORG_SVC_SLOT_ENUM_
      ORG_SVC_SLOT_COUNT
};
static_assert(ORG_SVC_SLOT_COUNT == 153 && ORG_SLOT_OrgOpenTable == 40 && ORG_SLOT_EMPTY77 == 77 &&
                  ORG_SLOT_EMPTY95 == 95 && ORG_SLOT_OrgOpenTodoTable == 97 &&
                  ORG_SLOT_OrgGetDatePostion == 152,
              "organizer table layout");

// A slot of the table. The first three are typed; the operations behind
// the others have the signatures of their exported names, so a caller
// casts the slot to the operation's type before the call.
typedef void (*OrgSvcFn)();
struct EOrgSvc {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG p1, ULONG p2, void* p3);
  OrgSvcFn slot[ORG_SVC_SLOT_COUNT - 3];  // slot[n - 3] is slot n
};

// The component object: the table pointer first, then the reference count.
struct TOrgSvc {
  EOrgSvc* pVtblEOrgSvc;
  INT32 refCount;
};
extern TOrgSvc orgsvc;

// DLL_CREATE builds the table and registers the object (the registry's
// result); DLL_DELETE unregisters it; any other action returns 0.
BOOL OrgSvcDispatch(UINT32 action, ULONG p1, ULONG p2, void* p3);

// Slot n of the registered table, NULL when empty or not registered.
OrgSvcFn OrgSvcGetSlot(int n);
