// Contact rows of the contacts database, the reading side: the text row
// reader and the row-image converter, reading one record by key (and SDN
// entries from the SIM phonebook's cache), the before image, the lookups
// by key, slot, name, e-mail and number, the FDN check, the counts, and
// the partial number search.
//
// The e-mail and number lookups go through the database kit's record
// interface (index cursors over row images); the rest through the SQL
// layer. Relies on the service state, the SIM phonebook's cache and the NV
// items.
#include <cstdlib>
#include <cstring>

#include "AnsiC.h"
#include "CtInternal.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "TimeMgr.h"

namespace {

// A NULL date reads as 0, 0, 0: a record read row after row must not keep
// the previous row's date.
void ColDate(int position, TmDate* d) {
  // Zeroing first means the early return below leaves a date of 0, 0, 0. The fixed offsets expect
  // year, month and day with one separator between them: "2009-03-17" gives 2009 from offset 0, 3
  // from offset 5 and 17 from offset 8.
  std::memset(d, 0, sizeof *d);
  const char* t = Db2GetColumn(position);
  if (t == nullptr || std::strlen(t) < 10) return;
  d->year = AcAtoin(t, 4);
  d->month = AcAtoin(t + 5, 2);
  d->day = AcAtoin(t + 8, 2);
}

// Parses as 64-bit before narrowing, because an unsigned value such as 3000000000 does not fit a
// signed 32-bit parse. A NULL column reads as 0.
UINT32 ColU32(int position) {
  const char* t = Db2GetColumn(position);
  return t != nullptr ? (UINT32)std::strtoll(t, nullptr, 10) : 0;
}

// Maps a part number to its buffer inside p, so that the row reader and the image converter can
// both loop over the parts. The order here must stay in step with the column order, kPostalCaps
// and ctimg::POSTAL_SIZES, and k must be 0 to 5.
char* PostalPart(CtPostalInfo& p, int k) {
  char* fields[6] = {p.szAdditionalInfo, p.szStreet,        p.szPostalCode,
                     p.szCity,           p.szStateProvince, p.szCountry};
  return fields[k];
}
// Destination buffer sizes, in the order PostalPart returns the fields. A change to a buffer in
// CtPostalInfo has to be repeated here, or the copies would be bounded wrongly.
constexpr int kPostalCaps[6] = {152, 152, 62, 152, 152, 62};

// Reads an n-byte little-endian signed integer from any address, aligned or not. The loop starts
// at the highest byte; then, if the top bit of the n bytes is set, the upper bits are filled with
// ones. With n = 2, the bytes FF FF give 0xFFFF and then -1, while 05 00 gives 5. The n < 8 test
// also avoids a shift by 64 bits, which is undefined in C++.
int64_t Le(const unsigned char* p, int n) {
  uint64_t v = 0;
  for (int k = n - 1; k >= 0; k--) v = (v << 8) | p[k];
  if (n < 8 && ((v >> (8 * n - 1)) & 1)) v |= ~uint64_t(0) << (8 * n);
  return (int64_t)v;
}

// Copies through tmp because a field that fills its whole width need not carry a terminator in the
// image. The terminator is added here, and CtCopy then works with the destination's own capacity,
// which may be smaller than the field: the file paths are 301 bytes wide in the image but go into
// 257.
void ImgText(const unsigned char* img, int off, int width, char* dest, int cap) {
  char tmp[1024];
  int n = width < (int)sizeof tmp - 1 ? width : (int)sizeof tmp - 1;
  std::memcpy(tmp, img + off, (size_t)n);
  tmp[n] = '\0';
  CtCopy(dest, cap, tmp);
}

// One probe of the record interface: the first row of `table` through
// `index` whose key is (text, devtype). DBKIT_ROW when found.
int Probe(iSQL* db, const char* table, const char* index, const char* text, int devtype,
          void* image) {
  // The fields must follow the column order of the index: text first, then devtype. A field that
  // cannot be built is reported as DBKIT_ERR_ARG, which the callers treat as a reason to stop
  // rather than as a miss.
  DB_FIELDVALUE f[2];
  if (DB_FieldValue(&f[0], DBKIT_TYPE_TEXT, 0, text, -1) != DBKIT_OK ||
      DB_FieldValue(&f[1], DBKIT_TYPE_INT, devtype, nullptr, 0) != DBKIT_OK)
    return DBKIT_ERR_ARG;
  DB_KEYVALUE key;
  DB_KeyValue_m(&key, 2, f);
  int err = 0;
  // Passing the same key as both the lower and the upper bound narrows the cursor to rows equal to
  // it, so one read settles the question. If the cursor does not open, the kit's own error code is
  // returned.
  DB_CURSOR* c = DB_Cursor_Open(db, table, index, &key, &key, nullptr, &err);
  if (c == nullptr) return err;
  int rc = DB_Cursor_Read(c, image, CT_ROW_IMAGE_SIZE);
  DB_Cursor_Close(c);
  return rc;
}

}  // namespace

// ---- Row reader ----

int CtDbCtGetNextRecord(CtRecord* r) {
  // Expects a "select *" on a contact table to be open, since each field is fetched by column
  // position. Adding, dropping or moving a table column means renumbering the positions below.
  // Failure gives -1 and success gives rc + 1, which is at least 1, so callers can loop while the
  // result is above 0.
  int rc = Db2GetNextRow();
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbCtGetNextRecord(): EDBGetNextRow() Error :  %s:%d\n", __FILE__,
                   __LINE__);
    Db2ClearRow();
    return -1;
  }
  r->index = CtColInt(0);
  r->recordType = (CtRecordType)CtColInt(1);
  r->memoryType = CT_USE_TYPE_PHONE;  // no column: every stored row reads as the phone's
  char* names[7] = {r->szFirstName, r->szLastName, r->szDisplayName, r->szLFDisplayName,
                    r->szNickName,  r->szJobTitle, r->szCompany};
  for (int k = 0; k < 7; k++) CtColText(16 + k, names[k], 151);
  CtColText(23, r->szDTMF, sizeof r->szDTMF);
  // Numbers and their types alternate in the columns: slot 0 uses 24 and 25, slot 4 uses 32 and
  // 33. The e-mails from 36 and the home pages from 44 are paired in the same way.
  for (int i = 0; i < 5; i++) {
    CtColText(24 + 2 * i, r->phoneInfo[i].szNumber, 42);
    r->phoneInfo[i].phoneType = (CtPhoneType)CtColInt(25 + 2 * i);
  }
  r->defaultPhoneIndex = CtColInt(34);
  for (int i = 0; i < 4; i++) {
    CtColText(36 + 2 * i, r->szEMail[i], 301);
    r->emailType[i] = CtColInt(37 + 2 * i);
  }
  for (int i = 0; i < 2; i++) {
    CtColText(44 + 2 * i, r->szHomePage[i], 301);
    r->homepageType[i] = CtColInt(45 + 2 * i);
  }
  CtColText(48, r->szMemo, sizeof r->szMemo);
  char* files[4] = {r->szRingTone, r->szMsgTone, r->szVibration, r->szImage};
  for (int k = 0; k < 4; k++) CtColText(49 + k, files[k], 257);
  r->saveTime = ColU32(53);
  ColDate(54, &r->birthInfo);
  // Each address takes seven columns, six text parts and then its type. Address 0 uses 55 to 60
  // with the type in 61; address 1 uses 62 to 67 with the type in 68.
  for (int a = 0; a < 2; a++) {
    for (int k = 0; k < 6; k++)
      CtColText(55 + 7 * a + k, PostalPart(r->postalInfo[a], k), kPostalCaps[k]);
    r->postalType[a] = CtColInt(61 + 7 * a);
  }
  for (int g = 0; g < 10; g++) r->bJoinGroup[g] = CtColInt(69 + g);
  r->defaultGroupIndex = CtColInt(79);
  for (int i = 0; i < 5; i++) CtColText(80 + i, r->szUserID[i], 385);
  for (int i = 0; i < 5; i++) r->communityIndex[i] = CtColInt(85 + i);
  r->defaultVCallIndex = CtColInt(90);
  r->defaultMmsIndex = CtColInt(91);
  r->defaultEmailIndex = CtColInt(92);
  r->defaultPostcardIndex = CtColInt(93);
  r->msgToneType = (NvSiModeToneType)CtColInt(94);
  r->uid = ColU32(95);
  CtColText(96, r->szJavaUid, sizeof r->szJavaUid);
  r->bReadOnly = CtColInt(97);
  // Fix-ups.
  for (CtPhoneInfo& p : r->phoneInfo)
    if (!CtIsEmpty(p.szNumber) && p.phoneType == CT_PHONE_INVALID)
      p.phoneType = CT_PHONE_MOBILE_PRIVATE;
  // An empty user ID must not keep a community index, so the slot is marked -1 whatever the column
  // held.
  for (int i = 0; i < 5; i++)
    if (CtIsEmpty(r->szUserID[i])) r->communityIndex[i] = -1;
  // FDN records carry no user IDs here: all five slots are blanked even if the row has text in
  // them.
  if (r->recordType == CT_RECORD_TYPE_FDN)
    for (int i = 0; i < 5; i++) {
      r->szUserID[i][0] = '\0';
      r->communityIndex[i] = -1;
    }
  // Runs last because it works on the finished record, after the numbers, types and user IDs have
  // been corrected above.
  CtDbSetDefaultIndexHasOne(r);
  return rc + 1;
}

// Fills a record from the raw row image that Probe copies out, using byte offsets instead of
// column positions. The memset discards whatever the caller had set, and fields not read from the
// image, among them memoryType, birthInfo and bReadOnly, stay zero. The type corrections and the
// default index step of CtDbCtGetNextRecord are not applied here.
void __contact4dbapi2ctrecord(const void* in, CtRecord* out) {
  if (!REQUIRE_TEXT(in != nullptr, "in")) return;
  if (!REQUIRE_TEXT(out != nullptr, "out")) return;
  const unsigned char* img = static_cast<const unsigned char*>(in);
  std::memset(out, 0, sizeof *out);
  out->index = (int)Le(img + ctimg::ID, 2);
  // One-byte columns go through INT8 so that a stored 0xFF reads as -1 and not as 255. The same
  // cast is used for the other single-byte fields below.
  out->recordType = (CtRecordType)(INT8)img[ctimg::DEVTYPE];
  char* names[7] = {out->szFirstName, out->szLastName, out->szDisplayName, out->szLFDisplayName,
                    out->szNickName,  out->szJobTitle, out->szCompany};
  for (int k = 0; k < 7; k++) ImgText(img, ctimg::NAMES + 151 * k, 151, names[k], 151);
  // Each phone entry takes 43 bytes: 42 of text and one type byte. Slot 2 therefore starts 86
  // bytes into the block and has its type at byte 128. E-mails and home pages follow the same
  // pattern with 301 + 1 bytes.
  for (int i = 0; i < 5; i++) {
    ImgText(img, ctimg::PHONES + 43 * i, 42, out->phoneInfo[i].szNumber, 42);
    out->phoneInfo[i].phoneType = (CtPhoneType)(INT8)img[ctimg::PHONES + 43 * i + 42];
  }
  out->defaultPhoneIndex = (INT8)img[ctimg::PH_DEFIDX];
  for (int i = 0; i < 4; i++) {
    ImgText(img, ctimg::EMAILS + 302 * i, 301, out->szEMail[i], 301);
    out->emailType[i] = (INT8)img[ctimg::EMAILS + 302 * i + 301];
  }
  for (int i = 0; i < 2; i++) {
    ImgText(img, ctimg::HOMEPAGES + 302 * i, 301, out->szHomePage[i], 301);
    out->homepageType[i] = (INT8)img[ctimg::HOMEPAGES + 302 * i + 301];
  }
  ImgText(img, ctimg::MEMO, 301, out->szMemo, 301);
  char* files[4] = {out->szRingTone, out->szMsgTone, out->szVibration, out->szImage};
  for (int k = 0; k < 4; k++) ImgText(img, ctimg::FILES + 301 * k, 301, files[k], 257);
  out->saveTime = (UINT32)Le(img + ctimg::SAVETIME, 8);
  for (int a = 0; a < 2; a++) {
    // The offset walks through the six parts by their stored sizes, so after the inner loop it
    // rests on the type byte that follows the last part.
    int off = a == 0 ? ctimg::POSTAL0 : ctimg::POSTAL1;
    for (int k = 0; k < 6; k++) {
      ImgText(img, off, ctimg::POSTAL_SIZES[k], PostalPart(out->postalInfo[a], k), kPostalCaps[k]);
      off += ctimg::POSTAL_SIZES[k];
    }
    out->postalType[a] = (INT8)img[off];
  }
  for (int g = 0; g < 10; g++) out->bJoinGroup[g] = (INT8)img[ctimg::GROUPS + g];
  out->defaultGroupIndex = (INT8)img[ctimg::GROUPS + 10];
  for (int i = 0; i < 5; i++) ImgText(img, ctimg::USERIDS + 385 * i, 385, out->szUserID[i], 385);
  for (int i = 0; i < 5; i++) out->communityIndex[i] = (INT8)img[ctimg::COMMUNITY + i];
  out->defaultVCallIndex = (INT8)img[ctimg::DEFIDX];
  out->defaultMmsIndex = (INT8)img[ctimg::DEFIDX + 1];
  out->defaultEmailIndex = (INT8)img[ctimg::DEFIDX + 2];
  out->defaultPostcardIndex = (INT8)img[ctimg::DEFIDX + 3];
  out->msgToneType = (NvSiModeToneType)(INT8)img[ctimg::DEFIDX + 4];
  ImgText(img, ctimg::DTMF, 41, out->szDTMF, sizeof out->szDTMF);
  ImgText(img, ctimg::JAVAUID, 15, out->szJavaUid, sizeof out->szJavaUid);
  out->uid = (UINT32)Le(img + ctimg::UID, 8);
}

// ---- One record by key ----

BOOL _CtDbCtGetRecord(int key, CtRecordType type, CtRecord* r) {
  // The record is initialised before the lookup, so a failed call still changes r. SDN entries
  // come from the SIM cache without touching the database; other types are read from a table,
  // where the record type doubles as the devtype value.
  ASSERT_TEXT(key >= 0, "key >= 0");
  ASSERT_TEXT(type > CT_RECORD_TYPE_NONE && type < CT_RECORD_TYPE_END,
              "type > CT_RECORD_TYPE_NONE && type < CT_RECORD_TYPE_END");
  ASSERT_TEXT(r != nullptr, "pRecord != NULL");
  if (key < 0 || r == nullptr) return FALSE;
  if (!CtDbInitCtRecord(r))
    SysDebugPrintf(CT_ERR, "_CtDbCtGetRecord(): CtDbInitCtRecord failed.\n");
  if (type == CT_RECORD_TYPE_SDN) {
    CtSimStateInfo* st = CtSimGetStateInfo();
    // The cache can be used only once the SIM load has succeeded; until then the call fails just
    // as it does for an entry that does not exist.
    if (st == nullptr || st->memLoadingStatus != CT_LOAD_MEMORY_SUCCESS) return FALSE;
    const CtSimInfo& sdn = st->simInfo[CT_SIM_SDN];
    // The key is an index into the cached array, so the range and null tests must come before
    // bUsed is read. An entry inside the range may still be unused.
    if (key >= sdn.recordCount || sdn.pSimRecordInfo == nullptr || !sdn.pSimRecordInfo[key].bUsed)
      return FALSE;
    // Clears the defaults set by CtDbInitCtRecord, so an SDN record has zero in every field not
    // assigned below.
    std::memset(r, 0, sizeof *r);
    CtCopy(r->szFirstName, 151, sdn.pSimRecordInfo[key].szName);
    CtCopy(r->phoneInfo[0].szNumber, 42, sdn.pSimRecordInfo[key].szPhoneNumber);
    r->memoryType = CT_USE_TYPE_SIM;
    r->recordType = CT_RECORD_TYPE_SDN;
    r->index = key;
    return TRUE;
  }
  const char* table = gszCtTableName[type == CT_RECORD_TYPE_FDN ? 1 : 0];
  int rc = Db2Query("select * from %s where id=%d and devtype=%d", table, key, (int)type);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "_CtDbCtGetRecord(): EDBQuery(%d) Error:  %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  // No match is an ordinary outcome: there is no row to read, but the transaction still has to be
  // ended.
  if (rc == 0) {
    Db2Commit();
    return FALSE;
  }
  if (CtDbCtGetNextRecord(r) < 0) {
    SysDebugPrintf(CT_ERR, "_CtDbCtGetRecord(): CtDbCtGetNextRecord Error %s:%d\n", __FILE__,
                   __LINE__);
    Db2Rollback();
    return FALSE;
  }
  // The row is released before the commit, once its columns have been copied into r.
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

// Keeps the stored state of a record in the shared gCtSvcInfo.beforeImage. There is a single slot,
// so each call overwrites the previous image, and a failed call may leave it initialised but
// without data.
BOOL __CtDbCtGetBeforeImage(int key, CtRecordType type) {
  if (_CtDbCtGetRecord(key, type, &gCtSvcInfo.beforeImage)) return TRUE;
  SysDebugPrintf(CT_ERR, "__CtDbCtGetBeforeImage(): recordType=%d", (int)type);
  SysDebugPrintf(CT_ERR, "__CtDbCtGetBeforeImage(): Clog Communication Error : %s:%d\n", __FILE__,
                 __LINE__);
  return FALSE;
}

// ---- Lookups ----

namespace {

// Exact match on display_name in the contact table, without regard to devtype. When several
// contacts share the name, one of them is returned and the query gives no order for the choice.
BOOL GetByName(const char* szName, CtRecord* r) {
  if (!REQUIRE_TEXT(szName != nullptr, "szName")) return FALSE;
  if (!REQUIRE_TEXT(r != nullptr, "pRecord")) return FALSE;
  if (szName[0] == '\0') return FALSE;
  if (!CtDbInitCtRecord(r))
    SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByName(): CtDbInitCtRecord failed.\n");
  // A bare apostrophe, as in O'Neil, would end the SQL literal early, so the name is quoted first.
  // 303 bytes leave room for 151 characters at two bytes each plus the terminator.
  char q[303];
  CtQuoteApostrophes(szName, q, sizeof q);
  int rc = Db2Query("select * from contact where display_name='%s' limit 1", q);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByName(): EDBQuery(%d) Error : %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  if (rc == 0) {
    SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByName(): Not Matched Record:  %s:%d\n", __FILE__,
                   __LINE__);
    Db2Commit();
    return FALSE;
  }
  if (CtDbCtGetNextRecord(r) < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByName(): CtDbCtGetNextRecord() Error : %s:%d\n",
                   __FILE__, __LINE__);
    Db2Rollback();
    return FALSE;
  }
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

// Searches by whole address through Probe. The matching row is copied into a heap buffer, and r is
// filled from that copy only after the transaction has been committed.
BOOL GetByEmail(const char* szEmail, CtRecord* r) {
  ASSERT_TEXT(szEmail != nullptr, "szEmail != NULL");
  ASSERT_TEXT(r != nullptr, "pRecord != NULL");
  if (szEmail == nullptr || r == nullptr || szEmail[0] == '\0') return FALSE;
  CtDbInitCtRecord(r);
  iSQL* db = EDBGetHandleForDBAPI();
  if (db == nullptr || DB_Trans_Begin(db) != DBKIT_OK) {
    if (db != nullptr) DB_Trans_Abort(db);
    return FALSE;
  }
  void* image = CT_ALLOC(CT_ROW_IMAGE_SIZE);
  if (image == nullptr) {
    DB_Trans_Abort(db);
    return FALSE;
  }
  static const char* const kIndexes[4] = {"contact_idx17", "contact_idx18", "contact_idx19",
                                          "contact_idx20"};
  int found = DBKIT_DONE;
  // All four indexes are tried for devtype 0 before any for devtype 1, so a phone contact wins
  // over a SIM contact with the same address. SIM rows are considered only while ADN records are
  // accessible.
  for (int devtype : {0, 1}) {
    if (devtype == 1 && !CtIsRecordAccessable(CT_RECORD_TYPE_ADN)) break;
    for (int k = 0; k < 4 && found != DBKIT_ROW; k++) {
      found = Probe(db, "contact", kIndexes[k], szEmail, devtype, image);
      // Only an unusable key ends the search at once, since it would fail on the other indexes
      // too. Other results that are not a row count as a miss, and the next index is tried.
      if (found == DBKIT_ERR_ARG || found == DBKIT_ERR_TOOLONG) {
        SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByEmail : DB_FieldValue errer(%d)\n", found);
        DB_Trans_Abort(db);
        CT_FREE(image);
        return FALSE;
      }
    }
    if (found == DBKIT_ROW) break;
  }
  if (found != DBKIT_ROW) {
    DB_Trans_Abort(db);
    CT_FREE(image);
    return FALSE;
  }
  if (DB_Trans_Commit(db) != DBKIT_OK) {
    SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByEmail() : DB_Trans_Commit() Error \n");
    CT_FREE(image);
    return FALSE;
  }
  // The image is a private copy, so it stays valid after the commit and can be converted with no
  // cursor or transaction open.
  __contact4dbapi2ctrecord(image, r);
  CT_FREE(image);
  return TRUE;
}

// The lookup key of a number (see the number lookup).
void LookupKey(const char* number, char key[42]) {
  CtCopy(key, 42, number);
  // The service setting n says how many trailing characters take part in a comparison. With n = 8,
  // 01012345678 becomes 12345678, while a five-digit number is left whole.
  int n = CtSvcGetDigitsCount2Compare();
  int len = (int)std::strlen(key);
  BOOL prefix =
      len >= 4 && (key[0] == '*' || key[0] == '#') && std::strncmp(key + 1, "31#", 3) == 0;
  // A leading *31# or #31# is not part of the number. From 12 characters up, at least 8 follow the
  // prefix and the last n are kept: with n = 8, *31#01012345678 gives 12345678. Shorter ones lose
  // just the four prefix characters, so *31#0101234 gives 0101234. The extra byte in each move
  // carries the terminator, and memmove is needed because the ranges overlap.
  if (prefix && len >= 12)
    std::memmove(key, key + len - n, (size_t)n + 1);
  else if (!prefix && len >= n)
    std::memmove(key, key + len - n, (size_t)n + 1);
  else if (prefix)
    std::memmove(key, key + 4, (size_t)(len - 4) + 1);
}

BOOL GetByPNum(const char* szPhone, CtRecord* r) {
  if (!REQUIRE_TEXT(szPhone != nullptr, "szPhone")) return FALSE;
  if (!REQUIRE_TEXT(r != nullptr, "pRecord")) return FALSE;
  // The caller chooses the table through r->recordType, so it has to be read before
  // CtDbInitCtRecord works on the record.
  const BOOL fdn = r->recordType == CT_RECORD_TYPE_FDN;
  if (szPhone[0] == '\0') return FALSE;
  // The stored keys hold 10 characters; a longer lookup key (a count of
  // 11) is compared over those 10.
  char key[11];
  CtCopy(key, sizeof key, szPhone);
  if (!CtDbInitCtRecord(r))
    SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByPNum(): CtDbInitCtRecord failed.\n");
  iSQL* db = EDBGetHandleForDBAPI();
  int t = db != nullptr ? DB_Trans_Begin(db) : DBKIT_ERR_STATE;
  SysDebugPrintf(CT_CODE, "__CtDbCtGetRecordByPNum(): cursorId(%d) \n", t);
  if (t != DBKIT_OK) {
    if (db != nullptr) DB_Trans_Abort(db);
    return FALSE;
  }
  const char* table = fdn ? "fdn_contact" : "contact";
  // The position in these lists is the phone slot: a hit through entry 2 means that the third
  // number matched. Reordering them would make the default indexes set at the end point at the
  // wrong number.
  static const char* const kContactIdx[5] = {"contact_idx12", "contact_idx13", "contact_idx14",
                                             "contact_idx15", "contact_idx16"};
  static const char* const kFdnIdx[5] = {"fdn_contact_idx12", "fdn_contact_idx13",
                                         "fdn_contact_idx14", "fdn_contact_idx15",
                                         "fdn_contact_idx16"};
  const char* const* idx = fdn ? kFdnIdx : kContactIdx;
  void* image = CT_ALLOC(CT_ROW_IMAGE_SIZE);
  if (image == nullptr) {
    DB_Trans_Abort(db);
    return FALSE;
  }
  int slot = -1;
  // Records the slot only when a row is found, so slot < 0 means "nothing yet" throughout the
  // steps below.
  auto probe = [&](int s, int devtype) {
    int rc = Probe(db, table, idx[s], key, devtype, image);
    if (rc == DBKIT_ROW) slot = s;
    return rc;
  };
  BOOL failed = FALSE;
  // Devtype 0 comes first, over all five slots. For FDN, slot 0 with devtype 3 is tried next,
  // ahead of the access check. Only then, and only if the record type is accessible, are the five
  // slots tried with devtype 3 for FDN or 1 for contacts. The first hit ends the search.
  for (int s = 0; s < 5 && slot < 0 && !failed; s++) failed = probe(s, 0) == DBKIT_ERR_ARG;
  if (fdn && slot < 0 && !failed) failed = probe(0, 3) == DBKIT_ERR_ARG;
  if (slot < 0 && !failed) {
    BOOL accessible =
        fdn ? CtIsRecordAccessable(CT_RECORD_TYPE_FDN) : CtIsRecordAccessable(CT_RECORD_TYPE_ADN);
    if (!accessible) {
      DB_Trans_Abort(db);
      CT_FREE(image);
      return FALSE;
    }
    for (int s = 0; s < 5 && slot < 0 && !failed; s++)
      failed = probe(s, fdn ? 3 : 1) == DBKIT_ERR_ARG;
  }
  if (failed)
    SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByPNum : DB_FieldValue errer(%d)\n", DBKIT_ERR_ARG);
  if (slot < 0) {
    DB_Trans_Abort(db);
    CT_FREE(image);
    return FALSE;
  }
  if (DB_Trans_Commit(db) != DBKIT_OK) {
    SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordByPNum() : DB_Trans_Commit() Error \n");
    CT_FREE(image);
    return FALSE;
  }
  __contact4dbapi2ctrecord(image, r);
  CT_FREE(image);
  // Replaces the stored defaults with the slot that matched, so the caller can tell which of the
  // contact's numbers was found.
  r->defaultPhoneIndex = slot;
  r->defaultVCallIndex = slot;
  return TRUE;
}

}  // namespace

// Single entry point for the lookups. What keyOrText holds depends on kind: a number for the key
// lookup, a string pointer for phone, e-mail and name, and a pointer to a UINT8 index for speed
// dial. The null test therefore skips the key lookup, where 0 is a valid value.
BOOL CtDbGetCtRecordEx(CtDbGetCtRecordType kind, ULONG keyOrText, CtRecordType type, int,
                       CtRecord* r) {
  if (kind < CT_DB_CT_GET_RECORD_BY_KEY || kind > CT_DB_CT_GET_RECORD_BY_RSWIDX || r == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbGetCtRecord(): Invalid Type Error : %s:%d\n", __FILE__, __LINE__);
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  const char* text = reinterpret_cast<const char*>(keyOrText);
  if (kind != CT_DB_CT_GET_RECORD_BY_KEY && kind != CT_DB_CT_GET_RECORD_BY_RSWIDX &&
      text == nullptr) {
    SysDebugPrintf(CT_ERR, "CtDbGetCtRecordEx(): Invalid Type Error : %s:%d\n", __FILE__, __LINE__);
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  switch (kind) {
    case CT_DB_CT_GET_RECORD_BY_KEY:
      return _CtDbCtGetRecord((int)(long)keyOrText, type, r);
    case CT_DB_CT_GET_RECORD_BY_PHONE: {
      char key[42];
      // The type argument plays no part in this case: GetByPNum picks the table from
      // r->recordType, which the caller must have set beforehand.
      LookupKey(text, key);
      return GetByPNum(key, r);
    }
    case CT_DB_CT_GET_RECORD_BY_EMAIL:
      return GetByEmail(text, r);
    case CT_DB_CT_GET_RECORD_BY_NAME:
      return GetByName(text, r);
    case CT_DB_CT_GET_RECORD_BY_SPEEDDIAL:
      if (!CtDbInitCtRecord(r))
        SysDebugPrintf(CT_ERR, "__CtDbCtGetRecordBySdIdx(): CtDbInitCtRecord failed.\n");
      return CtDbSdGetCtRecord(*reinterpret_cast<const UINT8*>(text), r) != 0;
    default:
      return FALSE;
  }
}

// Mode 0 is an indexed lookup by the shortened key. Any other mode reads the FDN rows one by one
// and accepts an entry that is a prefix of the number, so an entry 010 admits 01012345678. Only
// the first number of each entry is compared.
BOOL CtDbGetFDNRecordByPNum(const char* number, CtRecord* r, int mode) {
  if (!REQUIRE_TEXT(number != nullptr, "pszPhoneNumber != NULL")) return FALSE;
  if (r == nullptr) return FALSE;
  if (mode == 0) {
    char key[42];
    LookupKey(number, key);
    r->recordType = CT_RECORD_TYPE_FDN;
    return GetByPNum(key, r);
  }
  const int d = (int)std::strlen(number);
  int rc = Db2Query("select * from fdn_contact");
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "CtDbGetFDNRecordByPNum(): EDBQuery(%d) Error:  %s:%d\n", rc, __FILE__,
                   __LINE__);
    return FALSE;
  }
  if (rc == 0) {
    Db2Commit();
    return FALSE;
  }
  // Used for the exact comparison only: with *31#0101234 dialled, an entry 0101234 matches
  // although it is not a prefix of the full string.
  const char* plain = number;
  if (d >= 4 && (number[0] == '*' || number[0] == '#') && std::strncmp(number + 1, "31#", 3) == 0)
    plain = number + 4;
  while (CtDbCtGetNextRecord(r) > 0) {
    char* f = r->phoneInfo[0].szNumber;
    int k = (int)std::strlen(f);
    // An empty entry must be skipped, because comparing zero characters would succeed and every
    // number would match.
    if (k == 0) continue;
    BOOL match = FALSE;
    if (d >= k && std::strchr(f, '?') != nullptr) {
      for (int i = 0; i < k; i++)
        if (f[i] == '?') f[i] = number[i];
      match = std::strncmp(number, f, (size_t)k) == 0;
    } else {
      match = d >= k && std::strncmp(number, f, (size_t)k) == 0;
    }
    if (!match) match = std::strcmp(plain, f) == 0;
    if (match) {
      // Rows after the match are still unread, so the result has to be dropped before the commit.
      Db2ClearRow();
      Db2Commit();
      return TRUE;
    }
  }
  Db2Rollback();
  return FALSE;
}

// ---- Counts ----

int CtDbCtGetCnt(CtViewStorage storage) {
  // Phone and overall counts come from the database, the SIM count from the SIM status with no
  // query. A successful phone count also refreshes gCtSvcInfo.recordCount; a failed one leaves the
  // old value there and returns -1.
  int n = -1;
  switch (storage) {
    case VIEW_IN_ALL:
      n = Db2QueryRecordCount("select count(*) from contact");
      break;
    case VIEW_IN_PHONE:
      n = Db2QueryRecordCount("select count(*) from contact where devtype = %d", 0);
      if (n >= 0) gCtSvcInfo.recordCount[CT_CNT_PHONE] = n;
      break;
    case VIEW_IN_SIM:
      return CtSimGetStatusType(CT_SIM_STATUS_USED_RECORD_CNT);
    default:
      return -1;
  }
  Db2Commit();
  return n < 0 ? -1 : n;
}

int CtDbCtGetPhoneNumberCnt(CtViewStorage storage) {
  // Counts phoneline rows, which hold one number each, so a contact with three numbers adds three.
  int n = -1;
  switch (storage) {
    case VIEW_IN_ALL:
      n = Db2QueryRecordCount("select count(*) from phoneline");
      break;
    case VIEW_IN_PHONE:
      n = Db2QueryRecordCount("select count(*) from phoneline where devtype = %d", 0);
      break;
    case VIEW_IN_SIM:
      n = Db2QueryRecordCount("select count(*) from phoneline where devtype = 1");
      break;
    default:
      return -1;
  }
  Db2Commit();
  return n < 0 ? -1 : n;
}

// Writes "used/total" as text, for example "12/1000"; out must have room for 32 bytes. A negative
// count makes the call fail and leaves out untouched. A device outside the three cases yields
// "0/0" with TRUE.
BOOL CtDbGetPhonebookCnt(CtDeviceType device, char* out) {
  if (!REQUIRE_TEXT(out != nullptr, "phonebookCnt")) return FALSE;
  int used = 0, total = 0;
  switch (device) {
    case CT_USE_TYPE_PHONE:
      total = CT_RECORD_CNT_MAX;
      used = Db2QueryRecordCount("select count(*) from contact where devtype = 0");
      Db2Commit();
      break;
    case CT_USE_TYPE_SIM:
      total = CtSimGetStatusType(CT_SIM_STATUS_MAX_RECORD_CNT);
      used = CtSimGetStatusType(CT_SIM_STATUS_USED_RECORD_CNT);
      break;
    case CT_USE_TYPE_SIM_AND_PHONE:
      total = CT_RECORD_CNT_MAX + CtSimGetStatusType(CT_SIM_STATUS_MAX_RECORD_CNT);
      used = Db2QueryRecordCount("select count(*) from contact");
      Db2Commit();
      break;
    default:
      break;
  }
  if (used < 0) {
    SysDebugPrintf(CT_ERR, "CtDbGetPhonebookCnt() : usedCnt FAIL - devType : %d\n", (int)device);
    return FALSE;
  }
  AcSprintfS(out, 32, "%d/%d", used, total);
  return TRUE;
}

// ---- Partial number search ----

namespace {

// Collects matches in two passes, first numbers ending in the typed text and then numbers
// beginning with it, and returns them in a heap array that the caller owns. Null can mean that
// nothing matched as well as that something failed.
CtSearchedNumberInfo* __CtSearchPartialPhoneNumber(const char* text, int* count) {
  if (!REQUIRE_TEXT(text != nullptr, "szSubNumber")) return nullptr;
  SysDebugPrintf(CT_CODE, "__CtSearchPartialPhoneNumber: szSubNumber=%s\n", text);
  if (std::strncmp(text, "*#70", 4) == 0) return nullptr;
  ULONG start = TmGetElapsedTime();
  CtSearchedNumberInfo hits[CT_NUMBER_INFO_COUNT_MAX];
  std::memset(hits, 0, sizeof hits);
  int n = 0;
  char q[83], prefix[83];
  CtQuoteApostrophes(text, q, sizeof q);
  // The leading digits are matched as written: a "%" or "_" typed is that
  // character, not a wildcard.
  CtQuoteLikeLiteral(text, prefix, sizeof prefix);
  // The suffix pass needs exactly four characters, because ph_num_last is compared for equality;
  // with three or five typed, only the prefix pass runs.
  if (std::strlen(text) == 4) {
    int rows = Db2Query(
        "select cid, devtype, ph_num from phoneline iscan phoneline_idx1 where ph_num_last = '%s' "
        "limit 10",
        q);
    if (rows <= 0) {
      SysDebugPrintf(CT_CODE, "__CtSearchPartialPhoneNumber: return NULL row_cnt=%d\n", rows);
      Db2ClearRow();
    } else {
      for (int i = 0; i < rows && i < CT_NUMBER_INFO_COUNT_MAX; i++) {
        if (Db2GetNextRow() < 0) {
          SysDebugPrintf(CT_ERR, "__CtSearchPartialPhoneNumber(): EDBGetNextRow() Error :  %s:%d\n",
                         __FILE__, __LINE__);
          Db2ClearRow();
          Db2Commit();
          return nullptr;
        }
        hits[n].index = CtColInt(0);
        hits[n].recordType = CtColInt(1);
        CtColText(2, hits[n].szPhoneNumber, 42);
        n++;
      }
      Db2ClearRow();
    }
  }
  // Marks where the suffix hits end. The prefix pass checks for duplicates against these entries
  // only.
  const int fromEnd = n;
  if (n < CT_NUMBER_INFO_COUNT_MAX) {
    // The prefix pass may use just the places left, which keeps n within the hits array.
    int want = CT_NUMBER_INFO_COUNT_MAX - n;
    int rows = Db2Query(
        "select cid, devtype, ph_num from phoneline iscan phoneline_idx2 where ph_num like '%s%%' "
        "escape '%c' limit %d",
        prefix, CT_LIKE_ESCAPE, want);
    if (rows <= 0) {
      SysDebugPrintf(CT_CODE, "__CtSearchPartialPhoneNumber: return NULL row_cnt=%d\n", rows);
    } else {
      for (int i = 0; i < rows && i < want; i++) {
        if (Db2GetNextRow() < 0) {
          SysDebugPrintf(CT_ERR, "__CtSearchPartialPhoneNumber(): EDBGetNextRow() Error :  %s:%d\n",
                         __FILE__, __LINE__);
          break;
        }
        CtSearchedNumberInfo h{};
        h.index = CtColInt(0);
        h.recordType = CtColInt(1);
        CtColText(2, h.szPhoneNumber, 42);
        BOOL dup = FALSE;
        // A number can satisfy both passes: typing 1234 finds 12341234 by its end and again by its
        // start. Contact, type and number must all agree, so a second number of the same contact
        // is kept.
        for (int k = 0; k < fromEnd && !dup; k++)
          dup = hits[k].index == h.index && hits[k].recordType == h.recordType &&
                std::strcmp(hits[k].szPhoneNumber, h.szPhoneNumber) == 0;
        if (dup) {
          SysDebugPrintf(CT_CODE, "__CtSearchPartialPhoneNumber: already searched - %d:%d:%s\n",
                         h.index, h.recordType, h.szPhoneNumber);
          continue;
        }
        hits[n++] = h;
      }
    }
    Db2ClearRow();
  }
  Db2Commit();
  *count = n;
  CtSearchedNumberInfo* out = nullptr;
  if (n > 0) {
    out = static_cast<CtSearchedNumberInfo*>(CT_ALLOC(sizeof(CtSearchedNumberInfo) * (size_t)n));
    if (out == nullptr) {
      SysDebugPrintf(CT_ERR,
                     "__CtSearchPartialPhoneNumber: pSearchedNumbersInfo == NULL totalCnt=%d\n", n);
      return nullptr;
    }
    std::memcpy(out, hits, sizeof(CtSearchedNumberInfo) * (size_t)n);
  }
  SysDebugPrintf(CT_CODE, "__CtSearchPartialPhoneNumber: time = %d totalCnt = %d\n",
                 (int)(TmGetElapsedTime() - start), n);
  return out;
}

// Fetches the name in the form chosen by the view order setting: 0 reads display_name, 1 reads
// LFdisplay_name, and any other value is reported as a query error. The name buffer must hold 151
// bytes. A contact that is not found gives an empty name and still TRUE.
BOOL __CtDbSearchNameByIndex(int index, CtRecordType type, char* name) {
  std::memset(name, 0, 151);
  int order = NvGetInt(NV_SI_CT_VIEW_ORDER);
  int rc = -1;
  if (order == 0)
    rc = Db2Query("select display_name from contact where id=%d and devtype=%d", index, (int)type);
  else if (order == 1)
    rc =
        Db2Query("select LFdisplay_name from contact where id=%d and devtype=%d", index, (int)type);
  if (rc < 0) {
    SysDebugPrintf(CT_ERR, "__CtDbSearchNameByIndex() : Query Error !!! \n");
    ASSERT_TEXT(FALSE, "FALSE");
    return FALSE;
  }
  if (rc > 0 && Db2GetNextRow() >= 0) CtColText(0, name, 151);
  Db2ClearRow();
  Db2Commit();
  return TRUE;
}

BOOL __CtFillOutName2SearchedNumberInfo(int count, CtSearchedNumberInfo* hits) {
  if (!REQUIRE_TEXT(count > 0, "numberCount>0")) return FALSE;
  if (!REQUIRE_TEXT(hits != nullptr, "pSearchedNumberInfo")) return FALSE;
  SysDebugPrintf(CT_CODE, "__CtFillOutName2SearchedNumberInfo: numberCount=%d\n", count);
  ULONG start = TmGetElapsedTime();
  auto* rec = static_cast<CtRecord*>(CT_ALLOC(sizeof(CtRecord)));
  if (rec == nullptr) {
    SysDebugPrintf(CT_ERR, "__CtFillOutName2SearchedNumberInfo: pCtRecord == NULL numberCount=%d\n",
                   count);
    return FALSE;
  }
  // The record serves only as a heap buffer for one name, which is carried from one pass of the
  // loop to the next.
  char* name = rec->szDisplayName;
  for (int i = 0; i < count; i++) {
    // Neighbouring hits of the same contact reuse the name already in the buffer. Hits for
    // contacts 5, 5 and 7 of one type cost two queries; 5, 7, 5 would cost three, since only the
    // previous entry is compared.
    BOOL same =
        i > 0 && hits[i].index == hits[i - 1].index && hits[i].recordType == hits[i - 1].recordType;
    if (!same && !__CtDbSearchNameByIndex(hits[i].index, (CtRecordType)hits[i].recordType, name)) {
      SysDebugPrintf(
          CT_ERR,
          "__CtFillOutName2SearchedNumberInfo: __CtDbSearchNameByIndex index=%d recordType=%d s\n",
          hits[i].index, hits[i].recordType);
      CT_FREE(rec);
      return FALSE;
    }
    CtCopy(hits[i].szName, sizeof hits[i].szName, name);
  }
  CT_FREE(rec);
  SysDebugPrintf(CT_CODE, "__CtFillOutName2SearchedNumberInfo: time = %d numberCount = %d\n",
                 (int)(TmGetElapsedTime() - start), count);
  return TRUE;
}

}  // namespace

// Runs the number search and then adds a name to each hit. The array comes from CT_ALLOC and
// passes to the caller, who has to release it. A null partialNumber is logged as an empty string
// and then refused by the search.
CtSearchedNumberInfo* CtGetSearchedNumberInfoSet(const char* partialNumber, int* count) {
  SysDebugPrintf(CT_CODE, "CtGetSearchedNumberInfoSet: szSubNumber=%s\n",
                 partialNumber ? partialNumber : "");
  ULONG start = TmGetElapsedTime();
  int n = 0;
  CtSearchedNumberInfo* hits = __CtSearchPartialPhoneNumber(partialNumber, &n);
  if (hits != nullptr && __CtFillOutName2SearchedNumberInfo(n, hits) && count != nullptr)
    *count = n;
  SysDebugPrintf(CT_CODE, "CtGetSearchedNumberInfoSet: time = %d\n, numberCnt=%d",
                 (int)(TmGetElapsedTime() - start), n);
  return hits;
}
