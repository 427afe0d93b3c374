// Public interface of the contacts database's tables, lookups and
// result-set views: the table units of the schema, the lookup and list
// kinds, the view storages and orders, and the view functions.
//
// Relies on CtSvc.h.
#pragma once

#include "CtSvc.h"

enum CtDbTableID : int {
  CT_DB_TID_NONE = -1,
  CT_DB_TID_CONTACT = 0,
  CT_DB_TID_GROUP = 1,
  CT_DB_TID_SPEEDDIAL = 2,
  CT_DB_TID_PHONELINE = 3,
  CT_DB_TID_MAX = 4,
};

enum CtDbGetCtRecordType : int {
  CT_DB_CT_GET_RECORD_NONE = -1,
  CT_DB_CT_GET_RECORD_BY_KEY = 0,
  CT_DB_CT_GET_RECORD_BY_PHONE = 1,
  CT_DB_CT_GET_RECORD_BY_EMAIL = 2,
  CT_DB_CT_GET_RECORD_BY_NAME = 3,
  CT_DB_CT_GET_RECORD_BY_SPEEDDIAL = 4,
  CT_DB_CT_GET_RECORD_BY_RSWIDX = 5,
  CT_DB_CT_GET_RECORD_END = 6,
};
enum CtDbCtGetCtRecordsType : int {
  CT_DB_CT_GET_RECORDS_NONE = -1,
  CT_DB_CT_GET_RECORDS_COMMON,
  CT_DB_CT_GET_RECORDS_CHECK,
  CT_DB_CT_GET_RECORDS_GRP_MEMBER,
  CT_DB_CT_GET_RECORDS_HAS_PNUM,
  CT_DB_CT_GET_RECORDS_HAS_EMAIL,
  CT_DB_CT_GET_RECORDS_HAS_PNUM_OR_EMAIL,
  CT_DB_CT_GET_RECORD_HAS_POSTALADDRESS,
  CT_DB_CT_GET_RECORDS_END,
};
// The end marker shares 7 with the SIM-only list.
enum CtDbCtListType : int {
  CT_DB_LIST_TYPE_NONE = -1,
  CT_DB_LIST_TYPE_COMMON = 0,
  CT_DB_LIST_TYPE_CHECK = 1,
  CT_DB_LIST_TYPE_GRP_MEMBER = 2,
  CT_DB_LIST_TYPE_HAS_PNUM = 3,
  CT_DB_LIST_TYPE_HAS_EMAIL = 4,
  CT_DB_LIST_TYPE_HAS_PNUM_OR_EMAIL = 5,
  CT_DB_LIST_TYPE_HAS_POSTALADDRESS = 6,
  CT_DB_LIST_TYPE_SIM_ONLY = 7,
  CT_DB_LIST_TYPE_END = 7,
};
enum CtViewStorage : int { VIEW_IN_ALL = 0, VIEW_IN_PHONE = 1, VIEW_IN_SIM = 2, VIEW_END = 3 };
enum CtViewOrder : int { SORT_BY_FIRST_NAME = 0, SORT_BY_LAST_NAME = 1, SORT_BY_DISPALY_NAME = 2 };
enum CtQuickViewPos : int {
  QUICK_VIEW_INVAILD = -1,
  QUICK_VIEW_OFF,
  QUICK_VIEW_ON_LEFT,
  QUICK_VIEW_WITH_SEARCH_EDIT,
  QUICK_VIEW_ON_RIGHT,
  QUICK_VIEW_OVERLAY_KEYPAD,
  QUICK_VIEW_ON_LEFT_WITH_SEARCH_EDIT,
  QUICK_VIEW_ON_RIGHT_WITH_SEARCH_EDIT,
};

// ---- Result-set views ----------------------------------------------------------------------
constexpr int CT_RSVIEW_MAX = 50;
typedef void (*CtDbRsViewNotifyCallback)(HObj hRsView, int userData, CtDbOpRet result);

HObj CtDbRsViewCreate(const char* tableName, const char* indexName, const char* orderBy,
                      const char* expr, UINT8 viewFlag, int winsize, BOOL bCache);
BOOL CtDbRsViewDestroy(HObj hRsView);
int CtDbRsViewGetRecordCount(HObj hRsView);
BOOL CtDbRsViewReload(HObj hRsView);
int CtDbRsViewGetCursorPos(HObj hRsView);
BOOL CtDbRsViewMoveCursorPos(HObj hRsView, int pos);
BOOL CtDbRsViewSeekCursor(HObj hRsView, int origin, int offset);
int CtDbRsViewFindExpr(HObj hRsView, const char* expr);
int _CtDbRsViewGetRecordType(HObj hRsView);

BOOL CtDbRsViewGetRecord(HObj hRsView, int wOffset, void* recBuf);
int CtDbRsViewGetRecords(HObj hRsView, void* recBuf, int bufsize);
int CtDbRsViewGetNextRecords(HObj hRsView, void* recBuf, int bufsize, int delta);
void* CtDbRsViewReadCachedRecord(HObj hRsView, int wOffset);
BOOL CtDbRsViewUpdateRecord(HObj hRsView, int wIdx, void* updateRecord);
BOOL CtDbRsViewDeleteRecord(HObj hRsView, int wIdx);
BOOL CtDbRsViewDeleteRecordEx(HObj hRsView, int wIdx, CtDbRsViewNotifyCallback callback,
                              int userData);
int CtDbRsViewFindCtPosition(HObj hRsView, int mode, const CtRecord* pRecord);
int CtDbRsViewFindGrpPosition(HObj hRsView, int mode, const CtGroupRecord* pGroup);
int CtDbRsViewFindCtName(HObj hRsView, const char* szName);
