// vNote conversion of memos (see OrgVCal.h): a memo as a one-component
// vNote tree (BODY, DCREATED, LAST-MODIFIED) for the codec, and a received
// vNote back into a new memo.
//
// Relies on the vNote codec, the text engine's conversions and the memory
// manager.
#include <cstring>
#include <string>

#include "MemMgr.h"
#include "OrgVCal.h"
#include "OrgVCalTree.h"
#include "wmtext/WmText.h"

namespace {

const char* Value(const VObject* o) {
  return o->valueCount > 0 && o->pszValue[0] != nullptr ? o->pszValue[0] : "";
}

std::string Cut16(const char* text) { return std::string(text).substr(0, 16); }

}  // namespace

BOOL __vNoteFreeVTreeMemory(VTree** ppVNote) {
  if (!REQUIRE_TEXT(ppVNote != NULL, "ppVNote")) return FALSE;
  VTree* t = *ppVNote;
  if (t != nullptr) {
    for (VObject* o = t->pTop; o != nullptr;) {
      VObject* next = o->pSibling;
      for (int k = 0; k < o->valueCount && k < VOBJECT_VALUE_MAX; k++)
        if (o->pszValue[k] != nullptr) MemFree(o->pszValue[k]);
      for (VParam* p = o->pParam; p != nullptr;) {
        VParam* n = p->pNext;
        MemFree(p);
        p = n;
      }
      MemFree(o);
      o = next;
    }
    MemFree(t);
    *ppVNote = nullptr;
  }
  SysDebugPrintf((DBG_ORGSVC_VNOTE << 16) | MID_ORGSVC,
                 "__vNoteFreeVTreeMemory: Finished the job\n");
  return TRUE;
}

BOOL __OrgVNoteParseDateTime(TmDateTime* pDateTime, const char* value) {
  return __OrgParseDateTime(pDateTime, value);
}

BOOL OrgConvertRecord2VNote(const OrgMemo* pMemoRecord, char** pszVNote) {
  if (!REQUIRE_TEXT(pMemoRecord != NULL, "pMemoRecord")) return FALSE;
  if (!REQUIRE_TEXT(pszVNote != NULL, "pszVNote")) return FALSE;
  const OrgMemo& m = *pMemoRecord;
  auto* note = static_cast<VTree*>(OrgVCalAlloc(sizeof(VTree)));
  bool ok = note != nullptr;
  if (ok) {
    note->treeType = VNOTE_TREE_VNOTE;
    if (m.szDescription[0] != '\0') {
      VObject* body = OrgVCalAddProperty(note, VNOTE_TYPE_BODY, m.szDescription);
      ok = body != nullptr && OrgVCalAddParam(body, VNOTE_PARAM_CHARSET, VNOTE_CHARSET_UTF_8) &&
           OrgVCalAddParam(body, VNOTE_PARAM_ENCODING, VNOTE_ENC_QUOTED_PRINTABLE);
    }
    char created[40], modified[40];
    std::snprintf(created, sizeof created, "%4d%02d%02dT%02d%02d00", m.dateTime.year,
                  m.dateTime.month, m.dateTime.day, m.dateTime.hour, m.dateTime.minute);
    TmDateTime lm = OrgDateTimeOf(m.lastModifiedTime);
    std::snprintf(modified, sizeof modified, "%04d%02d%02dT%02d%02d%02d", lm.year, lm.month, lm.day,
                  lm.hour, lm.minute, lm.second);
    ok = ok && OrgVCalAddProperty(note, VNOTE_TYPE_DCREATED, Cut16(created)) != nullptr &&
         OrgVCalAddProperty(note, VNOTE_TYPE_LAST_MODIFIED, Cut16(modified)) != nullptr;
  }
  if (!ok) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertMemoRecord2VNote:MemAlloc Failed\n");
    __vNoteFreeVTreeMemory(&note);
    return FALSE;
  }
  *pszVNote = VNoteEncode(note);
  if (*pszVNote == nullptr) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertTodoRecord2VNote:VNoteEncode MemAlloc Failed\n");
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertMemoRecord2VNote:MemAlloc Failed\n");
    __vNoteFreeVTreeMemory(&note);
    return FALSE;
  }
  __vNoteFreeVTreeMemory(&note);
  return TRUE;
}

BOOL OrgConvertVNote2OrgRecord(const char* pszVNote, OrgType* pType, void** ppOrgRecord) {
  if (!REQUIRE_TEXT(pszVNote != NULL, "pszVNote")) return FALSE;
  if (!REQUIRE_TEXT(ppOrgRecord != NULL, "ppOrgRecord")) return FALSE;
  if (!REQUIRE(pType != NULL)) return FALSE;
  VTree* note = VNoteDecode(pszVNote);
  if (note == nullptr) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertVNote2OrgRecord: vNoteDecode fail\n");
    return FALSE;
  }
  *pType = ORG_TYPE_MEMO;
  auto* m = static_cast<OrgMemo*>(OrgVCalAlloc(sizeof(OrgMemo)));
  if (m == nullptr) {
    SysDebugPrintf(ORG_DBG_FAIL, "OrgConvertVNote2OrgRecord : *ppOrgRecord - MemAlloc failed!\n");
    __vNoteFreeVTreeMemory(&note);
    return FALSE;
  }
  *ppOrgRecord = m;
  m->index = ORG_INVALID_INDEX;
  TmDateTime now = OrgDateTimeOf(TmGetLocalTime());
  now.second = 0;
  m->dateTime = now;
  int charset = 0;
  for (const VObject* o = note->pTop; o != nullptr; o = o->pSibling) {
    if (o->property == VNOTE_TYPE_BODY) {
      for (const VParam* p = o->pParam; p != nullptr; p = p->pNext)
        if (p->parameter == VNOTE_PARAM_CHARSET) charset |= p->paramValue;
      static WCHAR wide[3002];
      if (charset == VNOTE_CHARSET_KS_C_5601_1987) {
        std::string copy(Value(o), std::min<size_t>(std::strlen(Value(o)), 3000));
        WmConvertKSC56012PcodeN(wide, copy.c_str(), 1000);
      } else if (charset == 0 || charset == VNOTE_CHARSET_UTF_8) {
        // UTF-8 into the UTF-8 field directly: through UCS-2 a character
        // beyond U+FFFF would become U+FFFD; broken bytes become U+FFFD
        // each.
        std::string text = _OrgVCalUtf8Text(Value(o), sizeof m->szDescription - 1, 1000);
        std::memcpy(m->szDescription, text.c_str(), text.size() + 1);
        continue;
      } else {
        std::string copy = _OrgVCalUtf8Text(Value(o), 3000, 1 << 30);
        WmConvert2PCode(wide, 6002, copy.c_str());
        wide[1000] = 0;
      }
      WmConvert2LCode(m->szDescription, (INT32)sizeof m->szDescription, wide);
    } else if (o->property == VNOTE_TYPE_DCREATED || o->property == VNOTE_TYPE_LAST_MODIFIED) {
      TmDateTime d{};
      __OrgVNoteParseDateTime(&d, Value(o));
      bool created = o->property == VNOTE_TYPE_DCREATED;
      if (d.year < 1900 || d.year > 2030) {
        OrgSetLastError(ORG_ERR_DATE);
        SysDebugPrintf(ORG_DBG_FAIL,
                       created ? "OrgConvertVNote2OrgRecord:pMemoRecord->dateTime.year = %d\n"
                               : "OrgConvertVNote2OrgRecord:dateTime.year  = %d\n",
                       d.year);
        __vNoteFreeVTreeMemory(&note);
        return FALSE;
      }
      if (created) {
        // A midnight creation hour reads as the current hour.
        if (d.hour == 0) d.hour = OrgDateTimeOf(TmGetLocalTime()).hour;
        m->dateTime = d;
      } else {
        m->lastModifiedTime = (UINT32)OrgSeconds(d);
      }
    }
  }
  if (m->lastModifiedTime == 0) m->lastModifiedTime = (UINT32)TmGetTime();
  __vNoteFreeVTreeMemory(&note);
  return TRUE;
}

BOOL OrgFreeOrgMemoRecord(void* record) {
  if (record != nullptr) MemFree(record);
  return TRUE;
}
