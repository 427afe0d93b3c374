// Call-history vCards for phone-book access (CUlogSvcVcard): the entries of
// a history kind from the condensed view as one vCard 2.1 file ("cch.vcf"
// all calls, "ich.vcf" incoming, "och.vcf" outgoing, "mch.vcf" missed) or
// one file per entry ("0.vcf" for the first), in the caller's directory.
// A card holds, each when present, the name (N, UTF-8), the number (TEL)
// and the call's start time (X-IRMC-CALL-DATETIME, "YYYYMMDDTHHMMSS").
//
// Relies on the distinct manager, the counters' memory-status file, the
// vCard codec, the file manager and the time manager.
#pragma once

#include "UlogList.h"
#include "vcard/VTypes.h"

enum UlogConvertType : int {
  ULOG_CONVERT_ALL_CALLS = 0,
  ULOG_CONVERT_TERMINATED_CALL = 1,
  ULOG_CONVERT_ORIGINATED_CALL = 2,
  ULOG_CONVERT_MISSED_CALL = 3,
};

constexpr int ULOG_VCARD_PATH_MAX = 256;

class CUlogSvcVcard : public CUlogObject {
 public:
  static BOOL MakeTotalVcardFileByType(UlogConvertType type, const char* pszFilePathName);
  static BOOL MakeEachVcardFileByType(UlogConvertType type, const char* pszFilePathName);
  // The text of the chained cards of every entry / of one entry (a heap
  // block the caller frees with MemFree).
  static BOOL ConvertTotalCallLogs2VCard(IUlogIterator<CUlog>* pIter, char** ppText);
  static BOOL ConvertEachCallLog2VCard(const CUlog& entry, char** ppText);
  static BOOL OneLog2OneVTree(const CUlog& entry, VTree** ppTree);
  static BOOL CopyItemsAsVcardType(const CUlog& entry, VTree* pCard);
  // Frees the chain of cards with their properties, values and parameters.
  static void FreeVcard(VTree* pTree);
};

BOOL UlogMakeTotalVcardFileByType(UlogConvertType type, const char* pszFilePathName);
BOOL UlogMakeEachVcardFileByType(UlogConvertType type, const char* pszFilePathName);
