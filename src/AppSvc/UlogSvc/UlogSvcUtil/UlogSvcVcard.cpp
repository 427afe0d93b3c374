// Call-history vCards (see UlogSvcVcard.h).
//
// Relies on the distinct manager, the counters, the vCard codec, the file
// manager and the time manager.
#include "UlogSvcVcard.h"

#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "TimeMgr.h"
#include "UlogSvcAccountMgr.h"
#include "UlogSvcDistinctMgr.h"

namespace {

constexpr const char* kTotalNames[] = {"%s/cch.vcf", "%s/ich.vcf", "%s/och.vcf", "%s/mch.vcf"};
constexpr UlogLogType kTypes[] = {ULOG_LOG_ORIGINATED, ULOG_LOG_TERMINATED, ULOG_LOG_ORIGINATED,
                                  ULOG_LOG_MISSED};

bool ValidType(UlogConvertType t) {
  return t >= ULOG_CONVERT_ALL_CALLS && t <= ULOG_CONVERT_MISSED_CALL;
}

// The entries of a history kind, newest first.
IUlogLogList* ListOf(UlogConvertType type) {
  IUlogSvcDistinctMgr* pLogMgr = IUlogSvcDistinctMgr::Instance();
  if (type != ULOG_CONVERT_ALL_CALLS) return pLogMgr->GetAllUlog(kTypes[type]);
  CUlogSvcFilterMgr* fm = CUlogSvcFilterMgr::Instance();
  const ContentString logType = fm->GetFieldName(ULOG_DB_LOG_TYPE, ULOG_DB_TABLE_DISTINCT);
  CUlogSvcFilter f((logType + " <= " + std::to_string(ULOG_LOG_MISSED).c_str()).c_str());
  CUlogSvcOrder o;
  o.SetOrder(fm->GetFieldName(ULOG_DB_SORT_INDEX, ULOG_DB_TABLE_DISTINCT).c_str(), 1);
  f.SetOrder(o);
  return pLogMgr->GetUlogs(f);
}

char* Dup(const char* text) {
  const size_t n = std::strlen(text) + 1;
  char* p = static_cast<char*>(MemAlloc(n));
  if (p != nullptr) std::memcpy(p, text, n);
  return p;
}

// A value holding a line break or another control character: written as
// it stands it would end its line and start properties of its own, so it
// goes quoted-printable.
bool NeedsQuotedPrintable(const char* value) {
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(value); *c != '\0'; c++)
    if (*c < 0x20 || *c == 0x7F) return true;
  return false;
}

// A parameter node; NULL when memory runs out.
VParam* Param(int parameter, int value) {
  VParam* p = static_cast<VParam*>(MemAlloc(sizeof(VParam)));
  if (p != nullptr) *p = {parameter, value, nullptr};
  return p;
}

void FreeParams(VParam* p) {
  while (p != nullptr) {
    VParam* next = p->pNext;
    MemFree(p);
    p = next;
  }
}

// The encoding parameter a value needs (NULL for none); *ok is false when
// memory runs out.
VParam* EncodingFor(const char* value, bool* ok) {
  if (!NeedsQuotedPrintable(value)) return nullptr;
  VParam* p = Param(VCARD_PARAM_ENCODING, VCARD_ENC_QUOTED_PRINTABLE);
  *ok = p != nullptr;
  return p;
}

// Appends a property with one value (and its parameters, if any) to the
// card; FALSE when memory runs out.
bool AddProperty(VTree* card, int property, const char* value, VParam* param) {
  VObject* o = static_cast<VObject*>(MemAlloc(sizeof(VObject)));
  if (o == nullptr) return false;
  std::memset(o, 0, sizeof *o);
  o->property = property;
  o->pParam = param;
  o->pszValue[0] = Dup(value);
  if (o->pszValue[0] == nullptr) {
    MemFree(o);
    return false;
  }
  o->valueCount = 1;
  if (card->pTop == nullptr)
    card->pTop = o;
  else
    card->pCur->pSibling = o;
  card->pCur = o;
  return true;
}

// Writes the text as a file of its own (an older one is replaced).
bool WriteFile(const char* path, const char* text, const char* who) {
  FmFileAttribute attr;
  if (FmGetFileAttributes(path, &attr)) FmRemoveFile(path);
  HFile h = FmCreateFile(path, FM_WRITE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcVcard::%s: FmCreateFile Fail \n", who);
    return false;
  }
  const UINT32 n = (UINT32)std::strlen(text);
  const bool ok = n == 0 || FmWriteFile(h, text, n);
  FmCloseFile(h);
  if (!ok) SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcVcard::%s: FmWriteFile Fail \n", who);
  return ok;
}

}  // namespace

void CUlogSvcVcard::FreeVcard(VTree* pTree) {
  while (pTree != nullptr) {
    VTree* next = pTree->pNext;
    for (VObject* o = pTree->pTop; o != nullptr;) {
      VObject* sibling = o->pSibling;
      for (int i = 0; i < o->valueCount && i < VOBJECT_VALUE_MAX; i++) MemFree(o->pszValue[i]);
      for (VParam* p = o->pParam; p != nullptr;) {
        VParam* pn = p->pNext;
        MemFree(p);
        p = pn;
      }
      MemFree(o);
      o = sibling;
    }
    MemFree(pTree);
    pTree = next;
  }
}

BOOL CUlogSvcVcard::CopyItemsAsVcardType(const CUlog& entry, VTree* pCard) {
  bool ok = true;
  if (entry.GetDisplayName()[0] != '\0') {
    VParam* params = Param(VCARD_PARAM_CHARSET, VCARD_CHARSET_UTF_8);
    ok = params != nullptr;
    if (ok) params->pNext = EncodingFor(entry.GetDisplayName(), &ok);
    if (ok) ok = AddProperty(pCard, VCARD_TYPE_N, entry.GetDisplayName(), params);
    if (!ok) FreeParams(params);
  }
  if (ok && entry.GetNumber()[0] != '\0') {
    VParam* params = EncodingFor(entry.GetNumber(), &ok);
    if (ok) ok = AddProperty(pCard, VCARD_TYPE_TEL, entry.GetNumber(), params);
    if (!ok) FreeParams(params);
  }
  if (ok && entry.GetStartTime() != 0) {
    TmDateTime t{};
    TmSecondsToDateTime(entry.GetStartTime(), &t);
    char when[32];
    std::snprintf(when, sizeof when, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    ok = AddProperty(pCard, VCARD_TYPE_X_IRMC_CALL_DATETIME, when, nullptr);
  }
  if (!ok) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcVcard::CopyItemsAsVcardType:MemAlloc Failed\n");
    return FALSE;
  }
  if (pCard->pTop == nullptr) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcVcard::CopyItemsAsVcardType: pCard->pTop == NULL\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CUlogSvcVcard::OneLog2OneVTree(const CUlog& entry, VTree** ppTree) {
  VTree* card = static_cast<VTree*>(MemAlloc(sizeof(VTree)));
  if (card == nullptr) return FALSE;
  std::memset(card, 0, sizeof *card);
  card->treeType = VTREE_TYPE_VCARD;
  if (!CopyItemsAsVcardType(entry, card)) {
    FreeVcard(card);
    return FALSE;
  }
  *ppTree = card;
  return TRUE;
}

BOOL CUlogSvcVcard::ConvertEachCallLog2VCard(const CUlog& entry, char** ppText) {
  VTree* card = nullptr;
  if (!OneLog2OneVTree(entry, &card)) return FALSE;
  *ppText = VCardEncode(card);
  FreeVcard(card);
  if (*ppText == nullptr) {
    SysDebugPrintf(ULOG_DBG_FAIL,
                   "CUlogSvcVcard::ConvertEachCallLog2VCard:VCardEncode MemAlloc Failed\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CUlogSvcVcard::ConvertTotalCallLogs2VCard(IUlogIterator<CUlog>* pIter, char** ppText) {
  if (!REQUIRE(pIter != NULL)) return FALSE;
  VTree *first = nullptr, *last = nullptr;
  int i = 0;
  for (pIter->First(); !pIter->IsDone(); pIter->Next(), i++) {
    CUlog* pUlog = pIter->GetCurItem();
    VTree* card = nullptr;
    if (pUlog == nullptr || !OneLog2OneVTree(*pUlog, &card)) {
      SysDebugPrintf(ULOG_DBG,
                     "CUlogSvcVcard::ConvertTotalCallLogs2VCard: OneLog2OneVTree return FALSE. i = "
                     "(%d)\n",
                     i);
      FreeVcard(first);
      return FALSE;
    }
    if (first == nullptr)
      first = card;
    else
      last->pNext = card;
    last = card;
  }
  *ppText = VCardEncode(first);
  FreeVcard(first);
  if (*ppText == nullptr) {
    SysDebugPrintf(ULOG_DBG_FAIL,
                   "CUlogSvcVcard::ConvertTotalCallLogs2VCard:VCardEncode MemAlloc Failed\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CUlogSvcVcard::MakeTotalVcardFileByType(UlogConvertType type, const char* pszFilePathName) {
  if (!REQUIRE(pszFilePathName != NULL)) return FALSE;
  IUlogSvcDistinctMgr* pLogMgr = IUlogSvcDistinctMgr::Instance();
  if (!REQUIRE(pLogMgr != NULL)) return FALSE;
  if (!ValidType(type)) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcVcard::MakeTotalVcardFileByType: iVcfType is not VALID\n");
    return FALSE;
  }
  if (type == ULOG_CONVERT_ALL_CALLS) CUlogSvcAccountMgr::Instance()->WriteLogCount();
  char path[ULOG_VCARD_PATH_MAX];
  if (std::snprintf(path, sizeof path, kTotalNames[type], pszFilePathName) >= (int)sizeof path)
    return FALSE;
  SysDebugPrintf(ULOG_DBG, "CUlogSvcVcard::MakeTotalVcardFileByType: szFullFilePathNme = (%s) \n",
                 path);
  IUlogLogList* pList = ListOf(type);
  if (pList == nullptr) return FALSE;
  BOOL ok = FALSE;
  if (pList->GetCount() == 0) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcVcard::MakeTotalVcardFileByType: pList->GetCount() == 0 \n");
  } else {
    IUlogIterator<CUlog>* pIter = pList->GetIterator();
    char* text = nullptr;
    if (pIter != nullptr && ConvertTotalCallLogs2VCard(pIter, &text)) {
      ok = WriteFile(path, text, "MakeTotalVcardFileByType");
      MemFree(text);
    }
    if (pIter != nullptr) pIter->Release();
  }
  pList->Release();
  return ok;
}

BOOL CUlogSvcVcard::MakeEachVcardFileByType(UlogConvertType type, const char* pszFilePathName) {
  if (!REQUIRE(pszFilePathName != NULL)) return FALSE;
  if (!ValidType(type)) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcVcard::MakeEachVcardFileByType: iVcfType is not VALID\n");
    return FALSE;
  }
  IUlogLogList* pList = ListOf(type);
  if (pList == nullptr) return FALSE;
  IUlogIterator<CUlog>* pIter = pList->GetIterator();
  if (pIter == nullptr) {
    pList->Release();
    return FALSE;
  }
  BOOL ok = pList->GetCount() > 0 ? TRUE : FALSE;
  int i = 0;
  for (pIter->First(); ok && !pIter->IsDone(); pIter->Next(), i++) {
    CUlog* pUlog = pIter->GetCurItem();
    char* text = nullptr;
    if (pUlog == nullptr || !ConvertEachCallLog2VCard(*pUlog, &text)) {
      SysDebugPrintf(ULOG_DBG,
                     "CUlogSvcVcard::MakeEachVcardFileByType: ConvertEachCallLog2VCard return "
                     "FALSE. i =%d\n",
                     i);
      ok = FALSE;
      break;
    }
    char path[ULOG_VCARD_PATH_MAX];
    ok = std::snprintf(path, sizeof path, "%s/%d.vcf", pszFilePathName, i) < (int)sizeof path &&
         WriteFile(path, text, "MakeEachVcardFileByType");
    MemFree(text);
  }
  pIter->Release();
  pList->Release();
  return ok;
}

BOOL UlogMakeTotalVcardFileByType(UlogConvertType type, const char* pszFilePathName) {
  return CUlogSvcVcard::MakeTotalVcardFileByType(type, pszFilePathName);
}

BOOL UlogMakeEachVcardFileByType(UlogConvertType type, const char* pszFilePathName) {
  return CUlogSvcVcard::MakeEachVcardFileByType(type, pszFilePathName);
}
