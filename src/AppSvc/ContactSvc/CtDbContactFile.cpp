// Media file references in contacts: a renamed, moved or
// deleted media file is followed in the contact and group rows and the own
// card's picture, a renamed folder in the contact rows, and a count tells
// whether contacts refer to files matching a pattern.
//
// Paths are outside text: they reach the SQL layer only as format
// arguments with their apostrophes doubled, or as bound values, never as
// part of the format text.
//
// Relies on the SQL layer's queries and bound statements, the own contact
// card and the contact-change callbacks.
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "DiagMgr.h"
#include "MemMgr.h"

namespace {

constexpr int kPath = 257;  // 256 bytes and the terminator

struct MediaColumn {
  const char* table;
  const char* column;
  const char* what;  // for the failure lines: "contact's image" ...
};
const MediaColumn kColumns[] = {
    {"contact", "image", "contact's image"},      {"contact", "ringtone", "contact's ringtone"},
    {"contact", "msgtone", "contact's msgtone"},  {"contact", "vibration", "contact's vibration"},
    {"groups", "image", "Group's image"},         {"groups", "ringtone", "Group's ringtone"},
    {"groups", "vibration", "Group's vibration"},
};

BOOL StartsWith(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// new + the rest of `path` after `oldPrefix`, cut to 256 bytes.
void Rebase(char* out, const char* path, const char* oldPrefix, const char* newPrefix) {
  char buf[kPath * 2];
  AcSprintfS(buf, sizeof buf, "%s%s", newPrefix, path + std::strlen(oldPrefix));
  CtCopyUtf8(out, kPath, buf);
}

// The own card's picture: `change` rewrites it when it applies.
BOOL OwnCard(BOOL (*change)(char* image, const char* a, const char* b), const char* a,
             const char* b) {
  auto* me = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (me == nullptr) return FALSE;
  std::memset(me, 0, sizeof *me);
  if (CtReadMyRecord(me) && change(me->szImage, a, b)) CtUpdateMyRecord(me);
  CT_FREE(me);
  return TRUE;
}

int ReadInt(const Db2Bind& b) {
  if (*b.pIsNull) return 0;
  switch (b.bufferType) {
    case DBKIT_BUF_TINY:
      return *static_cast<const int8_t*>(b.pBuffer);
    case DBKIT_BUF_SHORT:
      return *static_cast<const int16_t*>(b.pBuffer);
    case DBKIT_BUF_LONG:
      return *static_cast<const int32_t*>(b.pBuffer);
    case DBKIT_BUF_LONGLONG:
      return (int)*static_cast<const int64_t*>(b.pBuffer);
    case DBKIT_BUF_STRING:
      return AcAtoi(static_cast<const char*>(b.pBuffer));
    default:
      return 0;
  }
}

void ReadPath(const Db2Bind& b, char* out) {
  out[0] = '\0';
  if (*b.pIsNull || b.bufferType != DBKIT_BUF_STRING) return;
  size_t n = *b.pLength != 0 && *b.pLength < b.bufferLength
                 ? *b.pLength
                 : strnlen(static_cast<const char*>(b.pBuffer), b.bufferLength);
  char buf[1024];
  if (n >= sizeof buf) n = sizeof buf - 1;
  std::memcpy(buf, b.pBuffer, n);
  buf[n] = '\0';
  CtCopyUtf8(out, kPath, buf);
}

// Seven updates of the media columns from `oldQ` to `newQ` (both with
// apostrophes doubled, given as format arguments).
BOOL UpdateColumns(const char* oldQ, const char* newQ, const char* fn, const char* verb) {
  for (const MediaColumn& c : kColumns) {
    int rc =
        Db2Query("update %s set %s='%s' where %s='%s'", c.table, c.column, newQ, c.column, oldQ);
    Db2ClearRow();
    if (rc < 0) {
      SysDebugPrintf(CT_ERR, "%s() : %s %s QUERY ERROR \n", fn, verb, c.what);
      SysDebugPrintf(CT_ERR, "%s(): EDBQuery() Error(%d) %s:%d\n",
                     std::strcmp(fn, "CtDbChangeFileName") == 0 ? "CtChangeFileName" : fn, rc,
                     __FILE__, __LINE__);
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

BOOL CtDbChangeFileName(const char* pszOldFileName, const char* pszNewFileName) {
  if (!REQUIRE_TEXT(pszOldFileName != nullptr, "pszOldFileName != NULL")) return FALSE;
  if (!REQUIRE_TEXT(pszNewFileName != nullptr, "pszNewFileName != NULL")) return FALSE;
  if (!REQUIRE_TEXT(std::strlen(pszOldFileName) > 0, "AcStrlen(pszOldFileName)>0")) return FALSE;
  CtRecord* notes = static_cast<CtRecord*>(CT_ALLOC(2 * sizeof(CtRecord)));
  if (notes == nullptr) return FALSE;
  std::memset(notes, 0, 2 * sizeof(CtRecord));
  CtCopyUtf8(notes[0].szImage, kPath, pszOldFileName);
  CtCopyUtf8(notes[1].szImage, kPath, pszNewFileName);
  SysDebugPrintf(CT_CODE, "CtDbChangeFileName: pszOldFileName=%s => pszNewFileName=%s\n",
                 pszOldFileName, pszNewFileName);
  BOOL ok = OwnCard(
      [](char* image, const char* from, const char* to) -> BOOL {
        if (std::strcmp(image, from) != 0) return FALSE;
        CtCopyUtf8(image, kPath, to);
        return TRUE;
      },
      pszOldFileName, pszNewFileName);
  if (ok) {
    char oldQ[kPath * 2], newQ[kPath * 2];
    CtQuoteApostrophes(notes[0].szImage, oldQ, sizeof oldQ);
    CtQuoteApostrophes(notes[1].szImage, newQ, sizeof newQ);
    ok = UpdateColumns(oldQ, newQ, "CtDbChangeFileName", "Update");
    if (ok) CtCallCtCallbacks(&notes[0], &notes[1], CT_MANIPULATE_UPDATE_CALLER_ID);
  }
  CT_FREE(notes);
  return ok;
}

BOOL CtDbResetFileName(const char* pszOldFileName) {
  if (!REQUIRE_TEXT(pszOldFileName != nullptr, "pszOldFileName != NULL")) return FALSE;
  if (!REQUIRE_TEXT(std::strlen(pszOldFileName) > 0, "AcStrlen(pszOldFileName)>0")) return FALSE;
  BOOL ok = OwnCard(
      [](char* image, const char* name, const char*) -> BOOL {
        if (std::strcmp(image, name) != 0) return FALSE;
        image[0] = '\0';
        return TRUE;
      },
      pszOldFileName, nullptr);
  if (!ok) return FALSE;
  CtRecord* notes = static_cast<CtRecord*>(CT_ALLOC(2 * sizeof(CtRecord)));
  if (notes == nullptr) return FALSE;
  std::memset(notes, 0, 2 * sizeof(CtRecord));
  CtCopyUtf8(notes[0].szImage, kPath, pszOldFileName);
  char oldQ[kPath * 2];
  CtQuoteApostrophes(notes[0].szImage, oldQ, sizeof oldQ);
  ok = UpdateColumns(oldQ, "", "CtDbResetFileName", "Reset");
  if (ok) CtCallCtCallbacks(&notes[0], &notes[1], CT_MANIPULATE_UPDATE_CALLER_ID);
  CT_FREE(notes);
  return ok;
}

BOOL CtDbChangeFolderName(const char* pszOldFolderName, const char* pszNewFolderName) {
  if (!REQUIRE_TEXT(pszOldFolderName != nullptr, "pszOldFolderName != NULL")) return FALSE;
  if (!REQUIRE_TEXT(pszNewFolderName != nullptr, "pszNewFolderName != NULL")) return FALSE;
  if (!REQUIRE_TEXT(std::strlen(pszOldFolderName) > 0, "AcStrlen(pszOldFolderName)>0"))
    return FALSE;
  SysDebugPrintf(CT_CODE, "CtChangeFolderName: pszNewFolderName=%s pszNewFileName=%s\n",
                 pszOldFolderName, pszNewFolderName);
  if (!OwnCard(
          [](char* image, const char* from, const char* to) -> BOOL {
            if (!StartsWith(image, from)) return FALSE;
            Rebase(image, image, from, to);
            return TRUE;
          },
          pszOldFolderName, pszNewFolderName))
    return FALSE;
  // The pattern "<folder>/%" goes in as a bound value: the folder name's
  // own '%' or '_' still act as LIKE wildcards, as in the quoted form.
  char pattern[kPath + 2];
  AcSprintfS(pattern, sizeof pattern, "%s/%%", pszOldFolderName);
  hDb2Stmt h = Db2StmtCreate(
      "select id, devtype, image, ringtone, msgtone, vibration from contact "
      "where image like ? or ringtone like ? or msgtone like ? or vibration like ?");
  if (h == -1) return FALSE;
  Db2Bind* p = Db2StmtGetBindParamFields(h);
  for (int i = 0; i < 4; i++) {
    std::memset(p[i].pBuffer, 0, p[i].bufferLength);
    CtCopy(static_cast<char*>(p[i].pBuffer), (int)p[i].bufferLength, pattern);
    p[i].bufferType = DBKIT_BUF_STRING;
    *p[i].pLength = 0;
    *p[i].pIsNull = 0;
  }
  Db2Bind* r = Db2StmtGetBindResFields(h);
  int rows = Db2StmtExecute(h);
  int failure = 0;
  if (rows < 0) {
    SysDebugPrintf(CT_ERR,
                   "CtDbChangeFolderName() : Select contact's image QUERY ERROR hStmt(%d)\n", h);
    failure = rows;
  }
  for (int k = 0; failure == 0 && k < rows; k++) {
    int rc = Db2StmtGetNextRow(h);
    if (rc < 0 || *r[0].pIsNull) {
      SysDebugPrintf(CT_ERR, "CtDbChangeFolderName() : Select contact's image QUERY ERROR \n");
      failure = rc < 0 ? rc : -1;
      break;
    }
    int id = ReadInt(r[0]), devtype = ReadInt(r[1]);
    char paths[4][kPath], quoted[4][kPath * 2];
    for (int c = 0; c < 4; c++) {
      ReadPath(r[2 + c], paths[c]);
      if (paths[c][0] != '\0' && StartsWith(paths[c], pszOldFolderName)) {
        char rebased[kPath];
        Rebase(rebased, paths[c], pszOldFolderName, pszNewFolderName);
        std::memcpy(paths[c], rebased, kPath);
      }
      CtQuoteApostrophes(paths[c], quoted[c], sizeof quoted[c]);
    }
    int urc = Db2Query(
        "update contact set image='%s', ringtone='%s', msgtone='%s', vibration='%s' where id=%d "
        "and "
        "devtype=%d",
        quoted[0], quoted[1], quoted[2], quoted[3], id, devtype);
    SysDebugPrintf(CT_CODE, "CtDbChangeFolderName(): EDBStmtExcute:%d\n", urc);
    if (urc < 0) {
      SysDebugPrintf(CT_ERR,
                     "CtDbChangeFolderName() : EDBStmtExcute Select contact's image QUERY ERROR "
                     "update_rc(%d)\n",
                     urc);
      failure = urc;
    }
  }
  if (failure != 0) {
    SysDebugPrintf(CT_ERR, "CtChangeFolderName(): EDBQuery() Error(%d) %s:%d\n", failure, __FILE__,
                   __LINE__);
    Db2StmtDestroy(h);
    return FALSE;
  }
  Db2ClearRow();
  Db2StmtDestroy(h);
  Db2Commit();
  return TRUE;
}

int CtDbGetFileCountInFolder(const char* szFolderName) {
  if (!ASSERT_TEXT(szFolderName != nullptr && szFolderName[0] != '\0',
                   "szFolderName != NULL && szFolderName[0] != '\\0'"))
    return 0;
  char q[kPath * 2];
  CtQuoteApostrophes(szFolderName, q, sizeof q);
  int n = 0;
  for (const char* column : {"image", "ringtone", "msgtone", "vibration"}) {
    n = Db2QueryRecordCount("select count(*) from %s where %s like '%s'", "contact", column, q);
    if (n > 0) break;
  }
  return n;
}
