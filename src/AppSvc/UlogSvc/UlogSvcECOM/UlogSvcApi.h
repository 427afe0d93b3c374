// The log's flat functions: the applications' plain-function view of the
// distinct manager (the condensed view) and the duplicate manager (the
// full history), exchanging entries as UlogInfo records. Lists are handed
// out copied into the caller's array of records, or as iterator handles
// (UlogList.h). Functions kept from the older call-log interface that only
// answer TRUE are marked so.
//
// Record arrays without a size hold every entry the query can give: for
// the condensed view at most 30 entries per log type (ULOG_DISTINCT_MAX)
// besides temporary ones, for one parent at most its history (30).
//
// No function takes the service lock itself; the managers' operations do.
//
// Relies on the two managers, the filters and the log lists.
#pragma once

#include "UlogDB.h"
#include "UlogList.h"

// ---- Condensed view ----
BOOL UlogAddCallLog(UlogLogType type, UlogInfo* pUlogInfo);
BOOL UlogUpdateCallLog(UlogInfo* pUlogInfo);
BOOL UlogUpdateTempPrevLog(UlogInfo* pUlogInfo);
BOOL UlogSetAllCallLogInfo(int iUpdateType, UlogInfo* pUlogInfo);
BOOL UlogSetCallLogInfo(UlogLogType type, int iUpdateType, int position, UlogInfo* pUlogInfo);
BOOL UlogDeleteCallLog(UlogLogType type, HULOG hLog);                    // TRUE only
BOOL UlogGetCallLogInfo(UlogLogType type, HULOG hLog, UlogInfo* pInfo);  // TRUE only
BOOL UlogIsVT2StageDailedLog(UlogInfo* pUlogInfo);                       // TRUE only
BOOL UlogDeleteAllCallLogByType(UlogLogType type);
BOOL UlogDeleteAllCallLog();
BOOL UlogGetCallLogCount(UlogLogType type, int* pCount);
int UlogGetCallLogCountEx(UlogLogType type);
// Every condensed entry of the type, flagged or not.
BOOL UlogGetToolbarOnLogCount(UlogLogType type, int* pCount);
BOOL UlogGetCallLogHLogList(UlogLogType type, HULOG* pHandles, int max);
BOOL UlogGetAllCallLogInfo(UlogLogType type, UlogInfo* pRecords);
BOOL UlogGetCallLogInfoByUniqueID(int id, UlogInfo* pUlogInfo);
BOOL UlogGetCallLogInfoByNumber(UlogLogType type, UlogInfo* pUlogInfo);
BOOL UlogGetFirstCallLogByType(UlogLogType type, UlogInfo* pUlogInfo);
BOOL UlogGetLastCallLogByType(UlogLogType type, UlogInfo* pUlogInfo);
BOOL UlogGetFirstCallLog(UlogInfo* pUlogInfo);
BOOL UlogGetLastCallLog(UlogInfo* pUlogInfo);
BOOL UlogSearchCallLogInfo(const char* pszSearchNumber, int* pCount, UlogInfo* pRecords);
// The first max flagged (toolbar-on) entries, of any log type.
BOOL UlogGetUnreadMissedCallLog(UlogInfo* pUnreadMissedLog, int max);
// Both: the missed-call entries of the condensed view, flagged or not.
int UlogGetUnreadTotalMissedCount();
int UlogGetUnreadMissedLogCount();
BOOL UlogSetAllUnreadMissedStatus(int b);
BOOL UlogSetUnreadMissedStatusByNumber(const char* number, int b);
BOOL UlogUpdateCallerId(const char* pszOldFilePath, const char* pszNewFilePath);
BOOL UlogDeleteCallerId(const char* pszOldFilePath);
BOOL UlogUpdateCallerIdFolderName(const char* pszOldFolderName, const char* pszNewFolderName);
BOOL UlogUpdateCallLogNameByVoicemail(const UlogMBDNInfo* pMbdnInfo);
BOOL UlogDeleteAllCallLogNameByStorage(UlogStorageType storage);
HULOGITERATOR UlogGetAllLogInfo();
HULOGITERATOR UlogGetAllLogInfoByType(UlogLogType type);
HULOGITERATOR UlogGetMaxLogInfo(UlogDbField field);
HULOGITERATOR UlogGetMinLogInfo(UlogDbField field);
int UlogGetIndex(int id);
double UlogGetSum(UlogDbField field);
double UlogGetAverage(UlogDbField field);
BOOL UlogSetFilter(const char* text);
BOOL UlogSetOrder(UlogDbField first, const char* firstOrder, UlogDbField second,
                  const char* secondOrder);

// ---- Full history ("parent": the unique id of a condensed entry) ----
BOOL UlogDeleteDuplLog();  // TRUE only
BOOL UlogDeleteDuplLogByUniqueID(UlogLogType type, int id);
BOOL UlogExistRecordByUniqueID(UlogLogType type, int id);
BOOL UlogDeleteAllDuplLogByParentHandle(UlogLogType type, int parent);
int UlogGetDuplLogCountByParentHandle(UlogLogType type, int parent);
BOOL UlogGetAllDuplLogByParentHandle(UlogLogType type, int parent, UlogInfo* pRecords);
BOOL UlogGetDuplLogToolbarOnCountByParentHandle(UlogLogType type, int parent, int* pCount);
BOOL UlogGetDuplLogToolbarOnCount(UlogLogType type, int* pCount);
HULOGITERATOR UlogGetDuplAllLogInfo();
HULOGITERATOR UlogGetDuplAllLogInfoByType(UlogLogType type);
HULOGITERATOR UlogGetDuplMaxLogInfo(UlogDbField field);
HULOGITERATOR UlogGetDuplMinLogInfo(UlogDbField field);
int UlogGetDuplIndex(int id);
double UlogGetDuplSum(UlogDbField field);
double UlogGetDuplAverage(UlogDbField field);
BOOL UlogSetDuplFilter(const char* text);
BOOL UlogSetDuplOrder(UlogDbField first, const char* firstOrder, UlogDbField second,
                      const char* secondOrder);
