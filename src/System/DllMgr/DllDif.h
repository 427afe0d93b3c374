// Module information files: every module has a text file "DIF%08X.DIF"
// (its DID in upper-case hexadecimal) beside it that names the module, its
// version and vendor, where it comes from, its size and kind, its icons and
// menu, how long it may run and which other modules it needs. This header
// holds the parsed record and the reader's public calls; the DLL manager
// uses only the module type and the static requirements, the other fields
// are kept for the module management screens.
//
// Parsing runs on the "Orvel" task only; the line and column of the last
// error are process-wide.
//
// Relies on: the file manager (reading the file), the traced heap (the
// record and its requirement lists) and the system base (last error, debug
// print, reports).
#pragma once

#include "DllMgr.h"
#include "SysTypes.h"
#include "TimeMgr.h"

// ---- Field sizes (each text field holds at most its size less one characters) ---
constexpr int DLL_DIF_NAME_LEN = 80;          // szName, szVendor, resource names
constexpr int DLL_DIF_URL_LEN = 128;          // the URL fields, szFolder, requirement URL
constexpr int DLL_DIF_DESCRIPTION_LEN = 256;  // szDescription, szDeleteConfirm
// Numbered keys ("DLL-Resource-1" ... ) read: the final digit runs 1 to 9.
constexpr int DLL_DIF_NUMBERED_KEY_MAX = 9;

enum DllDifValidityType : UINT8 {
  DLL_DIF_VALIDITY_TYPE_ALWAYS = 0,
  DLL_DIF_VALIDITY_TYPE_UNTIL = 1,
  DLL_DIF_VALIDITY_TYPE_COUNT = 2,
  DLL_DIF_VALIDITY_TYPE_PERIOD = 3,
};

// Where a resource comes from (declared for the module screens; the parser
// does not set it).
enum ResourceType : UINT8 {
  RESOURCE_LOCAL = 0,
  RESOURCE_SYSTEM = 1,
};

// Weekday values of DifUntilData.
constexpr UINT DIF_WEEKDAY_UNKNOWN = 7;  // 0 Sunday .. 6 Saturday

// The end of a module's validity: weekday and date (year counted from 1900,
// month 1 to 12).
struct DifUntilData {
  UINT weekday;
  TmDateTime dateTime;
};

// One required module, in file order.
struct DllDifRequire {
  UINT did;
  UINT majorVersion;
  UINT minorVersion;
  char szURL[DLL_DIF_URL_LEN];
  DllDifRequire* pNext;
};

union DllDifValidityValue {
  DifUntilData runUntil;
  UINT runCount;
  UINT runDays;
};

// One parsed information file: one heap block (DllParseDIF), freed with
// DllFreeDifInfo.
struct DllDifInfo {
  char szName[DLL_DIF_NAME_LEN];
  UINT did;
  UINT majorVersion;
  UINT minorVersion;
  char szVendor[DLL_DIF_NAME_LEN];
  char szDllURL[DLL_DIF_URL_LEN];
  UINT zipSize;
  char szInstallNotifyURL[DLL_DIF_URL_LEN];
  char szDescription[DLL_DIF_DESCRIPTION_LEN];
  char szInfoURL[DLL_DIF_URL_LEN];
  UINT dataSize;
  char szDeleteConfirm[DLL_DIF_DESCRIPTION_LEN];
  char szFolder[DLL_DIF_URL_LEN];
  char szReferralURL[DLL_DIF_URL_LEN];
  char szStorefrontURL[DLL_DIF_URL_LEN];
  char szNextURL[DLL_DIF_URL_LEN];
  DllDifValidityType dllDifValidityType;
  DllDifValidityValue validityValue;
  UINT dllType;  // DLL_TYPE_ bits
  UINT iDynamicReqCnt;
  DllDifRequire* pDynamicReq;
  UINT iStaticReqCnt;
  DllDifRequire* pStaticReq;
  char rsrcSmallIcon[DLL_DIF_NAME_LEN];
  char rsrcMiddleIcon[DLL_DIF_NAME_LEN];
  char rsrcLargeIcon[DLL_DIF_NAME_LEN];
  char rsrcMenu[DLL_DIF_NAME_LEN];
};

// Reads and parses the information file `szFileName` (an absolute path).
// TRUE with *ppDifInfo set to a new block; FALSE with the reason as the last
// error and nothing left allocated (*ppDifInfo is then NULL).
BOOL DllParseDIF(const char* szFileName, DllDifInfo** ppDifInfo);

// Frees both requirement lists and the block. NULL is refused
// ("pDifInfo != NULL", REQUIRE).
void DllFreeDifInfo(DllDifInfo* pDifInfo);

// The static requirements of the module described by `szDIF`, in file
// order, into the empty list `pAutoDids` (capacity = count; an empty list
// when there are none); a DID named again is left out. FALSE with last
// error DLLERR_DIF_DEPENDENCIES when the file does not parse or requires
// the invalid DID, DLLERR_NOT_ENOUGH_MEMORY when the array cannot be
// allocated; the list is then left empty.
BOOL __DllGetAutoDids(const char* szDIF, DidEList* pAutoDids);
