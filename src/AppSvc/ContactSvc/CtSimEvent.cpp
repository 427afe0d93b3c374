// SIM event handling for the phonebook: CtSimEventCallback, the callback of
// the contacts service's SIM device session. Every answer to a
// file-information, read, update or search request arrives here; it is
// turned into what the phonebook keeps (file descriptions, decoded
// records), the chains one operation needs on the card are followed (the
// extension record after a number, the next linked file of a USIM record,
// the next record of a delete-all, the next file description of the USIM
// phonebook), and the running request's callback is called. The callback
// owns the event's data block and frees it on every path.
//
// Relies on the card access, the coding, the USIM entries, the phonebook
// state and requests, and the SIM device.
#include <cstring>

#include "CtSimInternal.h"
#include "MemMgr.h"

namespace {

CtSimRecordCallback RecordCallback() {
  return gCtSimRecordCallback != nullptr ? gCtSimRecordCallback : __CtSimRecordCallback;
}

// Some callers pass the address of a local record (OnXas, OnExt1Record, OnInformationNumber),
// others that of gCtSimRecord, which the next read overwrites. A callback that needs the data
// after it returns has to copy it.
void Deliver(INT32 index, void* record) {
  if (gCtSimRecordCallback == nullptr) {
    SysDebugPrintf(CT_SIM_CODE,
                   "\t__CtSimCallbackFunc: CT_CALLBACK_READ_SIM_RECORD gCtSimRecordCallback is "
                   "NULL\n");
    return;
  }
  gCtSimRecordCallback(gCtSimFileID, CT_CALLBACK_READ_SIM_RECORD, index, record, TRUE);
}

// ---- File description ----

void OnFileInfo(UINT8 status, const SimFileInfo* p) {
  // Starts from zeros, so that an answer without a data block reads as a file with no records:
  // bUsed becomes FALSE and recordCnt 0 further down.
  SimFileInfo info;
  std::memset(&info, 0, sizeof info);
  if (p != nullptr) info = *p;
  SysDebugPrintf(CT_SIM_CODE, "\t\tpInfo->fileID : %x\n", info.fileID);
  SysDebugPrintf(CT_SIM_CODE,
                 "\t\tfileType %d acRead %d acUpdate %d acInvalidate %d acRehabilitate %d "
                 "recordLen %d recordCount %d fileSize %d bEnable %d bInvalidbutRWallowed %d\n",
                 info.fileType, info.acRead, info.acUpdate, info.acInvalidate, info.acRehabilitate,
                 (int)info.recordLen, (int)info.recordCount, (int)info.fileSize, info.bEnable,
                 info.bInvalidbutRWallowed);
  // File and callback are taken once, so that the rest of the function keeps working on the
  // answered request even when a follow-up request changes the globals.
  const CtSimFileID file = gCtSimFileID;
  CtSimFileInfoCallback cb = gCtGetSimFileInfoCallback;
  if (file == CT_SIM_EXT1) CtSimResetExtTables(TRUE, FALSE);
  // Bytes of 0xFF make each signed entry -1, the value the extension tables use for "no owner".
  // This runs before the status is looked at, so old owners are gone even when the file turns out
  // to be missing.
  if (file == CT_SIM_EXT5) std::memset(gCtUsedExt5, 0xFF, sizeof gCtUsedExt5);
  // Only a missing FDN file is reported by its status, with a null description, and its entry in
  // gCtSimFileInfo keeps its former content. For other files the status is not looked at here and
  // the description received decides.
  if (status == SIM_FILE_NOT_FOUND && file == CT_SIM_FDN) {
    SysDebugPrintf(CT_SIM_CODE,
                   "CtSimEventCallback: (eventStatus == SIM_FILE_NOT_FOUND)  && (gCtSimFileID == "
                   "CT_SIM_FDN)\n");
    if (cb != nullptr) cb(CT_SIM_FDN, nullptr, FALSE);
    return;
  }
  // The test goes by the file ID the card reported, not by gCtSimFileID. It comes before the entry
  // is stored, so the callback receives the old entry together with FALSE.
  if (info.fileID == SIM_EFILE_TELECOM_PHONEBOOK_PBR &&
      (info.fileType == SIM_FTYPE_INVALID_TYPE || info.recordCount == 0 || info.recordLen == 0)) {
    SysDebugPrintf(CT_SIM_CODE,
                   "CtSimEventCallback: pInfo->recordCount is %d and pInfo->recordLen is %d and "
                   "pInfo->acRead == %d\n",
                   (int)info.recordCount, (int)info.recordLen, info.acRead);
    gbCtErrorUsimPhonebook = TRUE;
    if (cb != nullptr) cb(file, &gCtSimFileInfo[file], FALSE);
    return;
  }
  SysDebugPrintf(CT_SIM_CODE,
                 "CtSimEventCallback: pInfo->bEnable == TRUE pInfo->recordCount = %d\n",
                 (int)info.recordCount);
  CtSimFileInfo fi;
  std::memset(&fi, 0, sizeof fi);
  fi.acRead = info.acRead;
  fi.acUpdate = info.acUpdate;
  fi.recordLen = (INT32)info.recordLen;
  fi.recordCnt = (INT32)info.recordCount;
  // An invalidated file that may still be read and written counts as enabled too.
  fi.bEnable = info.bEnable ? info.bEnable : info.bInvalidbutRWallowed;
  // A file that can never be read is treated like an empty one. For example, 10 records with
  // acRead SIM_ACL_NEVER give bUsed FALSE and recordCnt 0, so that loops over the count end at
  // once; recordLen is kept.
  fi.bUsed = info.recordCount != 0 && info.acRead != SIM_ACL_NEVER;
  if (!fi.bUsed) fi.recordCnt = 0;
  // On a USIM the ADN description goes to the information pass, which takes over from here:
  // neither gCtSimFileInfo nor the callback is touched in this function.
  if (file == CT_SIM_ADN && CtSimIsUsim()) {
    _CtSimUsimInformationPass(fi);
    return;
  }
  if (file < 0 || file >= CT_SIM_FILE_COUNT) return;
  // The cap has to come before the entry is stored, because the usage tables for groups and number
  // types are later sized and range-checked by this stored count.
  if ((file == CT_SIM_GAS || file == CT_SIM_AAS) && fi.recordCnt > CT_SIM_XAS_RECORD_MAX)
    fi.recordCnt = CT_SIM_XAS_RECORD_MAX;
  if (file == CT_SIM_MSISDN && (fi.acUpdate == SIM_ACL_ADM || fi.acUpdate == SIM_ACL_NEVER))
    fi.recordLen = 0;
  CtSimFileInfo& entry = gCtSimFileInfo[file];
  entry = fi;
  switch (file) {
    case CT_SIM_EXT1:
      // A GSM card whose service table lacks EXT1 gets an EXT1 file of 0 records. OnDialNumber
      // then follows no extension from an ADN record, since an id of 1 or more is never <= 0.
      if (!CtSimIsUsim() && !CtSimSstService(CT_SST_EXT1)) {
        for (int i = 0; i < 2; i++)
          SysDebugPrintf(CT_SIM_CODE,
                         "CtSimEventCallback: SIM_EVENT_READ_FILE CT_SIM_EXT1 "
                         "pSSTInfo->sst.bExtension1 FALSE!!!!!!\n");
        entry.bUsed = FALSE;
        entry.recordCnt = 0;
      }
      if (cb != nullptr) cb(file, &entry, TRUE);
      return;
    case CT_SIM_GCF_PBC:
      // Without a usable local change file the global phonebook is loaded instead. The cached ADN
      // records are freed and their count set to 0 before the new descriptions are requested, so
      // that nothing of the local phonebook is left under the global one.
      if (entry.recordLen < 1 || entry.recordCnt < 1) {
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimEventCallback: SIM_EVENT_FILE_INFO gCtSimFileID=%d, "
                       "gCtSimFileInfo[gCtSimFileID].recordLen=%d,gCtSimFileInfo[gCtSimFileID]."
                       "recordCnt=%d\n",
                       file, (int)entry.recordLen, (int)entry.recordCnt);
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimEventCallback: SIM_EVENT_FILE_INFO gCtSimFileID=%d, Read global "
                       "phonebook instead local one\n",
                       file);
        CtSimFreeCache(CT_SIM_ADN);
        pCtSimState->simInfo[CT_SIM_ADN].recordCount = 0;
        pCtSimState->memLoadingStatus = CT_LOAD_MEMORY_INITIALIZE;
        CtDbSdSync(CtSimIsChanged());
        // With ADN enabled the load starts at the PBR file. In fixed dialling mode it goes to EXT2
        // instead, the extension file of the FDN numbers.
        if (CtSimIsEnabled(CT_SIM_ADN)) {
          CtSimGetFileInfo(CT_SIM_PBR, cb);
        } else if (pCtSimState->bFdnMode) {
          CtSimGetFileInfo(CT_SIM_EXT2, cb);
        } else {
          NEVER_GET_HERE();
          CtSimGetFileInfo(CT_SIM_PBR, cb);
        }
      } else {
        // Both descriptions are fetched before the first record is read, because the walk in
        // OnControl and OnWritten compares its index with the record counts of both files.
        CtSimGetFileInfo(CT_SIM_GCF_CC, cb);
      }
      return;
    case CT_SIM_GCF_CC:
      gCtCurrentIndex = 0;
      CtSimReadRecord(CT_SIM_GCF_PBC, 0, RecordCallback());
      return;
    case CT_SIM_PBC:
      gCtCurrentIndex = 0;
      CtSimReadRecord(CT_SIM_PBC, 0, RecordCallback());
      return;
    default:
      if (cb != nullptr) cb(file, &entry, TRUE);
      return;
  }
}

// ---- Record read ----

// A dialling-number record (ADN on a GSM card, FDN, SDN, MSISDN).
void OnDialNumber(const SimReadFileCnfData* cnf) {
  // The record is built in a local and copied to gCtSimRecord when complete. A number without an
  // extension is delivered at once; one with an extension waits in gCtSimRecord until OnExtension
  // has added the remaining digits.
  const CtSimFileID file = gCtSimFileID;
  const INT32 index = gCtCurrentIndex;
  const SimDialingNumberInfo& dn = cnf->fileData.adn;
  CtSimRecord w;
  CtSimClearRecord(&w);
  w.index = index;
  _tagXDN& x = w.xdnRecord;
  x.index = index;
  x.simFileID = file;
  x.extIndex = -1;
  if (dn.alphaId_len != 0)
    _CtSimDecodeAlpha(reinterpret_cast<const UINT8*>(dn.szAlphaID), (INT32)dn.alphaId_len, x.szName,
                      sizeof x.szName);
  // A length from 1 to 20 is taken as it is. Any other, such as 0 or 0xFF, becomes 41, which
  // leaves the end to the 20-character limit or the first NUL. The loop writes no terminator, so
  // it relies on the record having been cleared.
  const int n = dn.diallingnumLen >= 1 && dn.diallingnumLen <= 20 ? (int)dn.diallingnumLen : 41;
  for (int i = 0; i < n && i < 20 && dn.diallingNum[i] != '\0'; i++)
    x.szPhoneNumber[i] = dn.diallingNum[i];
  // In a supplementary-service string the '+' goes into the text: "*21*49123#" becomes
  // "*21*+49123#" and bInternational is not set here. For a plain number such as "49123" the
  // conversion returns FALSE, so the digits stay and the flag carries the type.
  if (dn.typeOfNumber == SIM_TON_INTERNATIONAL &&
      !__CtSimConv2InternationalSString(x.szPhoneNumber))
    x.bInternational = TRUE;
  const BOOL number = x.szPhoneNumber[0] != '\0';
  // A fixed dialling entry needs a number: one with a name alone counts as unused and loses its
  // name. In the other files a name alone is enough.
  if (file == CT_SIM_FDN) {
    x.bUsed = dn.bUsed == 1 && (number || x.bInternational);
    if (!x.bUsed) x.szName[0] = '\0';
  } else {
    x.bUsed = dn.bUsed == 1 && (x.szName[0] != '\0' || number || x.bInternational);
    if (file == CT_SIM_MSISDN && dn.bUsed == 1 && !x.bUsed)
      SysDebugPrintf(CT_SIM_CODE,
                     "CtSimEventCallback: CT_SIM_MSISDN simRecord.xdnRecord.bUsed= %d changed to "
                     "FALSE\n",
                     x.bUsed);
  }
  const UINT8 id = dn.ext1RecordId;
  const BOOL hasId = id != 0 && id != 0xFF;
  BOOL follow = FALSE;
  switch (file) {
    case CT_SIM_ADN:
      // The card counts extension records from 1 and uses 0 and 0xFF for none, while the tables
      // count from 0. An id of 3 in ADN record 7 sets gCtUsedExt1Index[7] to 2 and gCtUsedExt1[2]
      // to 7. The two tables point at each other and must be changed together.
      if (hasId && id <= gCtSimFileInfo[CT_SIM_EXT1].recordCnt && index < CT_SIM_ADN_RECORD_MAX) {
        gCtUsedExt1Index[index] = id - 1;
        gCtUsedExt1[id - 1] = index;
        x.extIndex = id - 1;
        follow = TRUE;
      } else if (index < CT_SIM_ADN_RECORD_MAX) {
        // The record has no usable extension now, so a link left from an earlier read is undone in
        // both tables. Otherwise the extension record would go on counting as taken.
        if (gCtUsedExt1Index[index] >= 0 && gCtUsedExt1Index[index] < CT_SIM_FILE_RECORD_MAX)
          gCtUsedExt1[gCtUsedExt1Index[index]] = -1;
        gCtUsedExt1Index[index] = -1;
      }
      break;
    case CT_SIM_FDN:
      // The owner in gCtUsedExt2 is not set yet: OnExtension does that once the extension record
      // has proved to hold digits.
      if (hasId) {
        x.extIndex = id - 1;
        follow = TRUE;
      }
      break;
    case CT_SIM_SDN:
      if (hasId && number) {
        x.extIndex = id - 1;
        follow = TRUE;
      } else if (hasId) {
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimEventCallback: CT_SIM_SDN sdn has ext1RecordId but sdn number is less "
                       "than 20. szPhoneNumber(%s) \n",
                       x.szPhoneNumber);
      }
      break;
    case CT_SIM_MSISDN: {
      const INT32 ext5 = gCtSimFileInfo[CT_SIM_EXT5].recordCnt;
      // An own number is followed only when its 20 digits are full. With EXT5 records present the
      // id must lie within them. Without them a USIM follows nothing, but a GSM card does, and
      // OnExtension then books the record in the EXT1 tables. Example: GSM card, no EXT5, id 2, 20
      // digits gives extIndex 1.
      if (hasId && id <= 16 && std::strlen(x.szPhoneNumber) >= 20 && (ext5 == 0 || id <= ext5) &&
          (!CtSimIsUsim() || ext5 > 0)) {
        x.extIndex = id - 1;
        follow = TRUE;
      } else if (hasId) {
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimEventCallback: CT_SIM_MSISDN simNumInfo.ext1RecordId= %d !!!!\n", id);
      }
      break;
    }
    default:
      break;
  }
  // The same file and index are requested again. What marks the next answer as the extension is
  // gCtUsimAdnIndex, which OnRead checks, and extIndex in gCtSimRecord says which extension record
  // is meant. Both must be set before the request goes out.
  if (follow) {
    gCtSimRecord = w;
    gCtUsimAdnIndex = CT_SIM_ENTRY_EXT1;
    CtSimReadRecord(file, index, RecordCallback());
    return;
  }
  x.extIndex = -1;
  gCtSimRecord = w;
  Deliver(index, &gCtSimRecord);
}

// The extension record that continues the number just read.
void OnExtension(const SimReadFileCnfData* cnf) {
  const CtSimFileID file = gCtSimFileID;
  const INT32 index = gCtCurrentIndex;
  const SimExtInfo& e = cnf->fileData.ext1;
  _tagXDN& x = gCtSimRecord.xdnRecord;
  // Kept aside because extIndex may be set to -1 below while the tables still have to be updated
  // for the old value.
  INT32 ext = x.extIndex;
  if (e.bUsed && e.extensionLen > 0) {
    // 23 zeroed bytes hold at most 22 copied digits, so the text is terminated even when the
    // extension is full.
    char digits[23] = {};
    std::memcpy(digits, e.extension, e.extensionLen < 22 ? e.extensionLen : 22);
    CtSimAppendDigits(x.szPhoneNumber, digits);
    // An ADN link was already booked by OnDialNumber, so a successful read needs no table change
    // for it. For FDN the owner is entered here, and an index outside the file drops the link
    // while the digits just appended stay.
    if (file == CT_SIM_FDN) {
      if (ext < 0 || ext >= gCtSimFileInfo[CT_SIM_EXT2].recordCnt ||
          ext >= CT_SIM_FILE_RECORD_MAX) {
        NEVER_GET_HERE();
        x.extIndex = -1;
      } else {
        gCtUsedExt2[ext] = index;
      }
    } else if (file == CT_SIM_MSISDN) {
      // Own numbers are extended from EXT5 where that file has records, otherwise from EXT1, whose
      // two tables are then kept in step for this index.
      if (gCtSimFileInfo[CT_SIM_EXT5].recordCnt > 0) {
        if (ext < 0 || ext >= gCtSimFileInfo[CT_SIM_EXT5].recordCnt ||
            ext >= CT_SIM_FILE_RECORD_MAX) {
          NEVER_GET_HERE();
          x.extIndex = -1;
        } else {
          gCtUsedExt5[ext] = index;
        }
      } else if (ext < 0) {
        NEVER_GET_HERE();
      } else {
        if (index < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[index] = ext;
        __CtSimSetExt1(ext, index, TRUE);
      }
    }
  } else {
    // The extension record is unused or empty: the number stays as first read, and the link is
    // removed from the record and from the tables, which frees the extension record for another
    // number.
    x.extIndex = -1;
    if (file == CT_SIM_FDN) {
      if (ext >= 0 && ext < CT_SIM_FILE_RECORD_MAX) gCtUsedExt2[ext] = -1;
    } else if (file == CT_SIM_ADN || file == CT_SIM_MSISDN) {
      if (ext >= 0 && ext < CT_SIM_FILE_RECORD_MAX) gCtUsedExt1[ext] = -1;
      if (index < CT_SIM_ADN_RECORD_MAX) gCtUsedExt1Index[index] = -1;
    }
  }
  SysDebugPrintf(CT_SIM_CODE,
                 file == CT_SIM_SDN
                     ? "CtSimEventCallback: CT_SIM_SDN gCtUsimAdnIndex == CT_SIM_ENTRY_EXT1 "
                       "szPhoneNumber(%s) extIndex(%d)\n"
                     : "CtSimEventCallback: CT_SIM_MSISDN gCtUsimAdnIndex == CT_SIM_ENTRY_EXT1 "
                       "szPhoneNumber(%s) extIndex(%d)\n",
                 x.szPhoneNumber, (int)x.extIndex);
  // This must come before Deliver. The callback may request the next record at once, and with the
  // entry type still at EXT1 OnRead would take that answer for another extension.
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  Deliver(index, &gCtSimRecord);
}

// An SDN record of the CPHS information numbers.
void OnInformationNumber(const SimReadFileCnfData* cnf) {
  const SimCphsInformationNumberInfo& in = cnf->fileData.informationNumbers;
  CtSimInfoNumRecord e;
  std::memset(&e, 0, sizeof e);
  _tagXDN& x = e.xdnRecord;
  x.bUsed = in.bUsed;
  x.index = gCtCurrentIndex;
  x.simFileID = CT_SIM_SDN;
  x.extIndex = -1;
  e.indexLevel = in.indexLevel;
  e.serviceFlag = in.bPremiumService ? (in.bNetworkSpecific ? 3 : 1) : in.bNetworkSpecific ? 1 : 0;
  _CtSimDecodeAlpha(reinterpret_cast<const UINT8*>(in.alphaId), in.alphaLen, x.szName,
                    sizeof x.szName);
  CtSimCopy(x.szPhoneNumber, 42, in.diallingNum);
  if (in.ton == SIM_TON_INTERNATIONAL && !__CtSimConv2InternationalSString(x.szPhoneNumber))
    x.bInternational = TRUE;
  SysDebugPrintf(CT_SIM_CODE, "\t\t\t: SIM_EVENT_READ_FILE simNumInfo.bUsed=%d \n", in.bUsed);
  SysDebugPrintf(CT_SIM_CODE,
                 "\t\t\t: SIM_EVENT_READ_FILE indexLevel=%d premium=%d network=%d number=%s\n",
                 in.indexLevel, in.bPremiumService, in.bNetworkSpecific, x.szPhoneNumber);
  Deliver(gCtCurrentIndex, &e);
}

// A GAS or AAS record.
void OnXas(const SimReadFileCnfData* cnf) {
  const CtSimFileID file = gCtSimFileID;
  const INT32 index = gCtCurrentIndex;
  CtSimStateInfo& st = *pCtSimState;
  CtSimXasInfo& xas = file == CT_SIM_GAS ? st.usimCommonInfo.gasInfo : st.usimCommonInfo.aasInfo;
  // The pass goes on with the next record the search left marked as used.
  INT32 next = index + 1;
  while (next < xas.recordCnt && next < CT_SIM_XAS_RECORD_MAX && !xas.entry[next].bUsed) next++;
  // One less than the next record to read, so that adding 1 lands on it. With 10 records, index 2
  // just read and entries 3 and 4 unused, next stops at 5 and curIndex becomes 4. When no used
  // entry is left among the 10, curIndex becomes 9.
  st.usimCommonInfo.curIndex = next - 1;
  const SimPBookAASInfo& a = cnf->fileData.aas;
  CtSimXasRecord e;
  std::memset(&e, 0, sizeof e);
  e.index = index;
  e.bUsed = a.bUsed;
  if (a.bUsed && a.alphaStringLen > 0)
    _CtSimDecodeAlpha(reinterpret_cast<const UINT8*>(a.szAlphaString), (INT32)a.alphaStringLen,
                      e.szName, sizeof e.szName);
  // A group or number type without a readable name counts as free, even when the card marks its
  // record as used.
  if (e.szName[0] == '\0') e.bUsed = FALSE;
  if (file == CT_SIM_AAS)
    SysDebugPrintf(CT_SIM_CODE,
                   "CtSimEventCallback: CT_SIM_AAS xasRecord.szName=%s, gCtCurrentIndex=%d, \n",
                   e.szName, (int)index);
  // A reference to the global pointer, so that the table allocated below is kept after the return.
  INT32*& table = file == CT_SIM_GAS ? gpbCtIsUsedGroup : gpbCtIsUsedPhoneType;
  const INT32 count = gCtSimFileInfo[file].recordCnt;
  // The table is made at the first record read. -1 stands for a record not read yet, 0 for a free
  // one and 1 for a used one.
  if (table == nullptr && count > 0) {
    table = static_cast<INT32*>(CT_ALLOC(sizeof(INT32) * (size_t)count));
    if (table == nullptr) {
      SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback:MemAlloc Failed\n");
      return;
    }
    for (INT32 i = 0; i < count; i++) table[i] = -1;
  }
  if (table != nullptr && index >= 0 && index < count) table[index] = e.bUsed ? 1 : 0;
  Deliver(index, &e);
}

// An EXT1 record read in the EXT1 pass: which digits it holds.
void OnExt1Record(const SimReadFileCnfData* cnf) {
  const SimExtInfo& e = cnf->fileData.ext1;
  CtSimExt1Entry u;
  std::memset(&u, 0, sizeof u);
  // The same test as in OnExtension: a record marked as used but without digits counts as free.
  // Nothing read here tells which number the digits continue, so owner and entryType stay -1.
  u.bUsed = e.bUsed && e.extensionLen > 0;
  u.recordIndex = u.bUsed ? gCtCurrentIndex : -1;
  u.entryType = -1;
  u.owner = -1;
  if (u.bUsed) std::memcpy(u.szDigits, e.extension, e.extensionLen < 22 ? e.extensionLen : 22);
  Deliver(gCtCurrentIndex, &u);
}

// The conformance sequence and the change flags of a USIM.
void OnControl(const SimReadFileCnfData* cnf) {
  const CtSimFileID file = gCtSimFileID;
  const INT32 index = gCtCurrentIndex;
  CtSimRecordCallback cb = RecordCallback();
  switch (file) {
    case CT_SIM_GCF_PBC: {
      const SimPBookPBCInfo& pbc = cnf->fileData.pbc;
      // A flagged record i is written back, then OnWritten reads CT_SIM_GCF_CC, whose answer below
      // writes the counter, and after that write OnWritten reads record i + 1. An unflagged record
      // goes straight to i + 1. The access status must be CT_CALLBACK_INSERT_SIM_RECORD before
      // each write, since OnUpdate picks its branch by it.
      if (pbc.entryControlInfo == 1) {
        gCtSimAccessStatus = CT_CALLBACK_INSERT_SIM_RECORD;
        __CtWriteSimRecord(CT_SIM_GCF_PBC, index, &pbc, cb);
      } else if (index < gCtSimFileInfo[CT_SIM_GCF_PBC].recordCnt - 1) {
        CtSimReadRecord(CT_SIM_GCF_PBC, index + 1, cb);
      }
      return;
    }
    case CT_SIM_GCF_CC: {
      SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: usimCcInfo.phonebookChangeCounter=%x,\n",
                     cnf->fileData.cc.phonebookChangeCounter);
      static const UINT8 kCounter[2] = {0x10, 0x00};
      gCtSimAccessStatus = CT_CALLBACK_INSERT_SIM_RECORD;
      __CtWriteSimRecord(CT_SIM_GCF_CC, index, kCounter, cb);
      return;
    }
    case CT_SIM_PBC: {
      // Counts every record answered, flagged or not. A flagged one is reset on the card first;
      // any other is delivered as a cleared record that carries just its index.
      pCtSimState->usimAdnLoaded++;
      if (cnf->fileData.pbc.entryControlInfo == 1) {
        __CtResetUsimRecord(CT_SIM_PBC, index, cb);
        return;
      }
      CtSimRecord w;
      CtSimClearRecord(&w);
      w.index = index;
      gCtSimRecord = w;
      Deliver(index, &gCtSimRecord);
      return;
    }
    case CT_SIM_IAP: {
      const SimPBookIAPInfo& iap = cnf->fileData.iap;
      const CtPbrInfo& set0 = gCtPbrInfo[0];
      for (int i = 0; i < set0.iapCount && i < CT_SIM_IAP_FILE_MAX && index < CT_SIM_ADN_RECORD_MAX;
           i++) {
        // The card's record numbers count from 1, with 0xFF for none, and the table counts from 0
        // with -1 for none. So 5 is stored as 4, while both 0xFF and 0 are stored as -1.
        const int number = iap.entryRecordNumber[i] == 0xFF ? 0 : iap.entryRecordNumber[i];
        gCtUsimIapRecordNumber[index][i] = number - 1;
        SysDebugPrintf(CT_SIM_CODE,
                       "__CtSimCallbackFunc: SIM_EVENT_READ_FILE CT_SIM_IAP "
                       "simIapInfo.entryRecordNumber[i]=%x\n",
                       iap.entryRecordNumber[i]);
      }
      __CtResetUsimRecord(CT_SIM_IAP, index, cb);
      return;
    }
    default:
      return;
  }
}

void OnRead(UINT8 status, SimReadFileCnfData* cnf) {
  const CtSimFileID file = gCtSimFileID;
  if (status != SIM_OK) {
    // With fixed dialling on, a failed ADN read on a USIM is not reported to the caller. The load
    // goes on with EXT2 instead.
    if (CtSimIsUsim() && file == CT_SIM_ADN && SimGetFdnEnable()) {
      for (int i = 0; i < 2; i++)
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimEventCallback: SIM_EVENT_READ_FILE eventStatus != SIM_OK FDN "
                       "enabled!!!!!! Start to get Ext2 and FDN\n");
      pCtSimState->simInfo[CT_SIM_ADN].bInvalidbutRWallowed = FALSE;
      CtSimRequest(CT_GET_EXT2_INFO, 0, nullptr);
      return;
    }
    gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
    if (gCtSimRecordCallback != nullptr)
      gCtSimRecordCallback(file, CT_CALLBACK_READ_SIM_RECORD, gCtCurrentIndex, nullptr, FALSE);
    return;
  }
  if (cnf == nullptr || cnf->dataLen == 0) {
    char dump[1024] = "";
    __CtSimPrintFileID(dump, file);
    SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: szDump=%s,dataLen=%d\n", dump,
                   cnf != nullptr ? (int)cnf->dataLen : 0);
    gbCtNoErrorSIM = FALSE;
    return;
  }
  const BOOL dialling =
      file == CT_SIM_ADN || file == CT_SIM_FDN || file == CT_SIM_SDN || file == CT_SIM_MSISDN;
  // The order of the tests matters. A USIM's ADN answers have a handler of their own, also for
  // their extensions. The extension test must precede the dialling-number branches, because the
  // second answer of a number arrives under the same file ID as the first.
  if (file == CT_SIM_ADN && CtSimIsUsim()) {
    _CtSimUsimAdnRead(cnf);
  } else if (dialling && gCtUsimAdnIndex == CT_SIM_ENTRY_EXT1) {
    OnExtension(cnf);
  } else if (file == CT_SIM_SDN && gbCtInformationNumber) {
    OnInformationNumber(cnf);
  } else if (dialling) {
    OnDialNumber(cnf);
  } else if (file == CT_SIM_GAS || file == CT_SIM_AAS) {
    OnXas(cnf);
  } else if (file == CT_SIM_PBR) {
    _CtSimReadPbrRecord(gCtCurrentIndex, cnf->fileData.pbr);
  } else if (file == CT_SIM_EXT1) {
    OnExt1Record(cnf);
  } else {
    OnControl(cnf);
  }
}

// ---- Update finished ----

// A follow-up request of a chain the SIM device refused: the chain ends and
// its caller learns of it as of a failed update.
void ChainFailed(CtSimFileID file, INT32 index) {
  // The refused request will bring no event, so the caller has to be told from here. The entry
  // type is reset first, so that a request made in the callback starts at the beginning of a
  // chain.
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  if (gCtSimRecordCallback != nullptr)
    gCtSimRecordCallback(file, CT_CALLBACK_UPDATE_SIM_RECORD_FAILED, index, nullptr, FALSE);
}

// The next entry type of a USIM record's write chain after `from`; 16 when none.
int NextWrite(int from, INT32 index) {
  // What has to be written is read from the new record in gCtSimRecord, unlike NextDelete, which
  // goes by the tables of what the card holds. Entry types are tried in ascending order, so the
  // extensions of the additional numbers come last.
  const CtSimRecord& r = gCtSimRecord;
  for (int e = from + 1; e < CT_SIM_ENTRY_AAS; e++) {
    if (e >= CT_SIM_ENTRY_EXT1_ANR) {
      // The extension types run parallel to the additional numbers: CT_SIM_ENTRY_EXT1_ANR + 1
      // belongs to CT_SIM_ENTRY_ANR + 1. The step is skipped when neither the tables nor the new
      // record name an extension for that number.
      const int anr = CT_SIM_ENTRY_ANR + (e - CT_SIM_ENTRY_EXT1_ANR);
      if (!CtSimEntryPresent(CT_SIM_ENTRY_EXT1) || !CtSimEntryPresent(anr)) continue;
      if (_CtGetExt1Index(anr, index) < 0 && r.anrRecord[anr - CT_SIM_ENTRY_ANR].extIndex < 0)
        continue;
      return e;
    }
    if (!CtSimEntryPresent(e)) continue;
    if (e == CT_SIM_ENTRY_EXT1 && r.xdnRecord.extIndex < 0) continue;
    if (e == CT_SIM_ENTRY_IAP && gCtDontUseIapFile) continue;
    // A file linked through IAP has no fixed record for each contact. A negative record index
    // means that this contact has no record there, so there is nothing to write.
    if (CtSimIsIapLinked(e)) {
      INT32 linked = -1;
      if (CtSimIsAnrEntry(e)) linked = r.anrRecord[e - CT_SIM_ENTRY_ANR].recordIndex;
      if (e == CT_SIM_ENTRY_SNE) linked = r.sneRecord.recordIndex;
      if (e == CT_SIM_ENTRY_EMAIL) linked = r.emailRecord.recordIndex;
      if (linked < 0) continue;
    }
    return e;
  }
  return CT_SIM_ENTRY_AAS;
}

// The next entry type of a USIM record's delete chain after `from`; 16 when none.
int NextDelete(int from, INT32 index) {
  // Goes by gCtUsimIapRecordNumber and the extension tables, because the linked records to clear
  // are those the contact has on the card. These links must therefore stay in place until the
  // chain has ended; DeleteNext clears the IAP links after the last step.
  for (int e = from + 1; e < CT_SIM_ENTRY_AAS; e++) {
    if (e >= CT_SIM_ENTRY_EXT1_ANR) {
      const int anr = CT_SIM_ENTRY_ANR + (e - CT_SIM_ENTRY_EXT1_ANR);
      if (!CtSimEntryPresent(CT_SIM_ENTRY_EXT1)) continue;
      if (_CtGetExt1Index(anr, index) >= 0) return e;
      continue;
    }
    if (!CtSimEntryPresent(e)) continue;
    if (e == CT_SIM_ENTRY_IAP && gCtDontUseIapFile) continue;
    if (e == CT_SIM_ENTRY_EXT1) {
      if (_CtGetExt1Index(CT_SIM_ENTRY_ADN, index) >= 0) return e;
      continue;
    }
    if (CtSimIsIapLinked(e)) {
      const int pos = CtSimIapPositionOf(e);
      if (pos < 0 || index >= CT_SIM_ADN_RECORD_MAX || gCtUsimIapRecordNumber[index][pos] < 0)
        continue;
    }
    return e;
  }
  return CT_SIM_ENTRY_AAS;
}

// Files the phonebook state keeps have their count there; for the rest the file description gives
// it.
INT32 FileRecordCount(int file) {
  if (file >= 0 && file < CT_SIM_INFO_MAX) return pCtSimState->simInfo[file].recordCount;
  return gCtSimFileInfo[file].recordCnt;
}

void EnsureUsageTable(int file) {
  INT32*& table = file == CT_SIM_GAS ? gpbCtIsUsedGroup : gpbCtIsUsedPhoneType;
  const INT32 count = gCtSimFileInfo[file].recordCnt;
  // A table that exists is kept as it is. If the allocation fails the pointer stays null and
  // MarkUsage does nothing.
  if (table != nullptr || count <= 0) return;
  table = static_cast<INT32*>(CT_ALLOC(sizeof(INT32) * (size_t)count));
  if (table == nullptr) return;
  for (INT32 i = 0; i < count; i++) table[i] = -1;
}

void MarkUsage(int file, INT32 index, INT32 value) {
  INT32* table = file == CT_SIM_GAS ? gpbCtIsUsedGroup : gpbCtIsUsedPhoneType;
  if (table != nullptr && index >= 0 && index < gCtSimFileInfo[file].recordCnt)
    table[index] = value;
}

void FinishInsert(CtSimFileID file, INT32 index) {
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  const CtSimInfo* f = file >= 0 && file < CT_SIM_INFO_MAX ? &pCtSimState->simInfo[file] : nullptr;
  // Looked up before the callback runs, since the callback may store the new record in this cache.
  // An index whose cached record was in use is reported to the sync side as updated, any other as
  // added.
  const BOOL was = f != nullptr && f->pSimRecordInfo != nullptr && index < f->recordCount &&
                   f->pSimRecordInfo[index].bUsed != 0;
  _CtSimTellSync(index, was ? CT_SYNC_SIM_RECORD_UPDATED : CT_SYNC_SIM_RECORD_ADDED);
  if (gCtSimRecordCallback != nullptr)
    gCtSimRecordCallback(file, CT_CALLBACK_INSERT_SIM_RECORD, index, &gCtSimRecord, TRUE);
}

void OnWritten(CtSimFileID file, INT32 index) {
  CtSimRecordCallback cb = RecordCallback();
  const BOOL usim = CtSimIsUsim();
  if (file == CT_SIM_ADN && usim) {
    const int e = gCtUsimAdnIndex;
    // Writing a record that is no longer used ends early, once its group or an additional number
    // has been written. The caller gets its callback, but the sync side is not told of an addition
    // or update.
    const BOOL unused = !gCtSimRecord.xdnRecord.bUsed;
    if (unused && (e == CT_SIM_ENTRY_GRP || CtSimIsAnrEntry(e))) {
      gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
      if (gCtSimRecordCallback != nullptr)
        gCtSimRecordCallback(file, CT_CALLBACK_INSERT_SIM_RECORD, index, &gCtSimRecord, TRUE);
      return;
    }
    const int next = NextWrite(e, index);
    if (next < CT_SIM_ENTRY_AAS) {
      // Must name the entry about to be written, because the answer to that write reads it back as
      // the point from which NextWrite goes on.
      gCtUsimAdnIndex = next;
      if (!__CtWriteSimRecord(CT_SIM_ADN, index, &gCtSimRecord, cb)) ChainFailed(file, index);
      return;
    }
    // The new links are taken over after the whole chain has succeeded. If a step fails, the table
    // still holds the previous links.
    if (index < CT_SIM_ADN_RECORD_MAX)
      std::memcpy(gCtUsimIapRecordNumber[index], gCtSimRecord.iapRecord.index,
                  sizeof gCtUsimIapRecordNumber[index]);
    FinishInsert(file, index);
    return;
  }
  switch (file) {
    case CT_SIM_ADN:
    case CT_SIM_FDN:
    case CT_SIM_MSISDN:
      // Outside the USIM phonebook the chain has at most two steps, the number and its extension.
      // The check of gCtUsimAdnIndex stops the answer to the extension from starting the extension
      // write again.
      if (gCtUsimAdnIndex != CT_SIM_ENTRY_EXT1 && gCtSimRecord.xdnRecord.extIndex >= 0) {
        gCtUsimAdnIndex = CT_SIM_ENTRY_EXT1;
        if (!__CtWriteSimRecord(file, index, &gCtSimRecord, cb)) ChainFailed(file, index);
        return;
      }
      FinishInsert(file, index);
      return;
    case CT_SIM_GAS:
    case CT_SIM_AAS:
      EnsureUsageTable(file);
      MarkUsage(file, index, 1);
      if (gCtSimRecordCallback != nullptr)
        gCtSimRecordCallback(file, CT_CALLBACK_INSERT_SIM_RECORD, index, &gCtXasRecord, TRUE);
      return;
    case CT_SIM_GCF_PBC:
      CtSimReadRecord(CT_SIM_GCF_CC, index, cb);
      return;
    case CT_SIM_GCF_CC:
      // With two records the order is PBC 0, CC 0, PBC 1, CC 1, leaving out the CC step of records
      // that were not flagged; then no further request follows.
      if (index < gCtSimFileInfo[CT_SIM_GCF_CC].recordCnt - 1)
        CtSimReadRecord(CT_SIM_GCF_PBC, index + 1, cb);
      return;
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: gCtSimFileID=%s\n", CtSimFileName(file));
      NEVER_GET_HERE();
      return;
  }
}

// Deletes the next record the chain of a delete needs; FALSE when nothing is left.
BOOL DeleteNext(CtSimFileID file, INT32 index) {
  CtSimRecordCallback cb = RecordCallback();
  const BOOL usim = CtSimIsUsim();
  if ((file == CT_SIM_ADN || file == CT_SIM_PBC) && usim) {
    const int next = NextDelete(gCtUsimAdnIndex, index);
    if (next < CT_SIM_ENTRY_AAS) {
      gCtUsimAdnIndex = next;
      // TRUE is returned for a refused request too. ChainFailed has already told the caller, and
      // FALSE would make OnDeleted report the same record as deleted.
      if (!CtSimDeleteRecord(file, index, cb)) ChainFailed(file, index);
      return TRUE;
    }
    if (index < CT_SIM_ADN_RECORD_MAX)
      for (INT32& v : gCtUsimIapRecordNumber[index]) v = -1;
    return FALSE;
  }
  switch (file) {
    case CT_SIM_GAS:
    case CT_SIM_AAS:
      // A number type's table comes only from reading or writing one.
      if (file == CT_SIM_GAS) EnsureUsageTable(file);
      MarkUsage(file, index, 0);
      return FALSE;
    case CT_SIM_ADN:
      // The number goes first, then its extension if the table names one. The link is released
      // after the extension delete has been answered, so it is still there when that delete is
      // issued.
      if (gCtUsimAdnIndex != CT_SIM_ENTRY_EXT1 && index < CT_SIM_ADN_RECORD_MAX &&
          gCtUsedExt1Index[index] >= 0) {
        gCtUsimAdnIndex = CT_SIM_ENTRY_EXT1;
        if (!CtSimDeleteRecord(file, index, cb)) ChainFailed(file, index);
        return TRUE;
      }
      if (gCtUsimAdnIndex == CT_SIM_ENTRY_EXT1) __CtSimSetExt1(-1, index, FALSE);
      return FALSE;
    case CT_SIM_FDN:
    case CT_SIM_MSISDN:
      // There is no look at the extension tables for these files: gCtSimRecord must already hold
      // the record being deleted, with its extension index and its full number.
      if (gCtUsimAdnIndex != CT_SIM_ENTRY_EXT1 && gCtSimRecord.xdnRecord.extIndex >= 0 &&
          std::strlen(gCtSimRecord.xdnRecord.szPhoneNumber) > CT_SIM_NUMBER_LEN_MAX) {
        gCtUsimAdnIndex = CT_SIM_ENTRY_EXT1;
        if (!CtSimDeleteRecord(file, index, cb)) ChainFailed(file, index);
        return TRUE;
      }
      return FALSE;
    case CT_SIM_GRP:
    case CT_SIM_CCP1:
      return FALSE;
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: gCtSimFileID=%s\n", CtSimFileName(file));
      NEVER_GET_HERE();
      return FALSE;
  }
}

void OnDeleted(CtSimFileID file, INT32 index) {
  if (DeleteNext(file, index)) return;
  // Reset before anything else is requested or reported, so that the next record's chain starts at
  // its first entry and not where this one ended.
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  if (file == CT_SIM_ADN) _CtSimTellSync(index, CT_SYNC_SIM_RECORD_DELETED);
  if (gCtSimAccessStatus == CT_CALLBACK_DELETE_ALL_SIM_RECORD) {
    // A delete-all moves on from answer to answer and calls the callback once, at the end. With 3
    // records, the answers for 0 and 1 each start the next delete, and the answer for 2 resets the
    // extension tables and reports index 2.
    if (index + 1 < FileRecordCount(file)) {
      gCtCurrentIndex = index + 1;
      CtSimDeleteRecord(file, index + 1, RecordCallback());
      return;
    }
    CtSimResetExtTables(TRUE, FALSE);
    if (gCtSimRecordCallback != nullptr)
      gCtSimRecordCallback(file, CT_CALLBACK_DELETE_ALL_SIM_RECORD, index, &gCtSimRecord, TRUE);
    return;
  }
  if (gCtSimRecordCallback != nullptr)
    gCtSimRecordCallback(file, CT_CALLBACK_DELETE_SIM_RECORD, index, &gCtSimRecord, TRUE);
}

void OnUpdate(UINT8 status) {
  SysDebugPrintf(CT_SIM_CODE, "\tType     : SIM_EVENT_UPDATE_FILE\n");
  const CtSimFileID file = gCtSimFileID;
  const INT32 index = gCtCurrentIndex;
  if (status != SIM_OK) {
    SysDebugPrintf(
        CT_SIM_CODE,
        "\t__CtSimCallbackFunc: SIM_EVENT_UPDATE_FILE gCtUsimAdnIndex=%d,eventStatus=%s\n",
        (int)gCtUsimAdnIndex, CtSimStatusName(status));
    gbCtNoErrorSIM = FALSE;
    gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
    if (gCtSimRecordCallback != nullptr)
      gCtSimRecordCallback(file, CT_CALLBACK_UPDATE_SIM_RECORD_FAILED, index, nullptr, FALSE);
    return;
  }
  // The event does not say whether a record was written or cleared. The access status set when the
  // request was made decides, so each request that updates the card must set it first.
  switch (gCtSimAccessStatus) {
    case CT_CALLBACK_INSERT_SIM_RECORD:
      OnWritten(file, index);
      return;
    case CT_CALLBACK_DELETE_SIM_RECORD:
    case CT_CALLBACK_DELETE_ALL_SIM_RECORD:
      OnDeleted(file, index);
      return;
    default:
      NEVER_GET_HERE();
      return;
  }
}

}  // namespace

void _CtSimTellSync(INT32 index, int code) {
  SysDebugPrintf(CT_SIM_CODE,
                 "CtSimEventCallback CT_CALLBACK_INSERT_SIM_RECORD: gbCtSvcWriteChangeLog=%d\n",
                 gbCtSvcWriteChangeLog);
  // Nothing is reported while gbCtSvcWriteChangeLog is set or when no sync callback is registered.
  // Below, gCtSimSyncResultCallback is non-null just for the length of the call. The record passed
  // is the shared gCtSimRecord.
  if (gbCtSvcWriteChangeLog || gpCtSyncResultCallback == nullptr) return;
  gCtSimSyncResultCallback = gpCtSyncResultCallback;
  gCtSimSyncResultCallback(index, &gCtSimRecord, (CtSyncRecordState)code);
  gCtSimSyncResultCallback = nullptr;
}

// Above 0 while an event is being handled, so a request can tell that it is issued from inside the
// callback. It is a count and not a flag, so that a nested event does not clear it for the outer
// one.
int gCtSimCallbackDepth = 0;

void CtSimEventCallback(UINT8 status, UINT8 eventType, void* pData, UINT32 dataLen) {
  (void)dataLen;
  gbCtGetEventSIM = TRUE;
  SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: => Received... eventType=%d status=%s \n",
                 eventType, CtSimStatusName(status));
  // After the session is closed a late event changes no phonebook state; its data block is still
  // freed here.
  if (ghCtSIM == INVALID_HOBJ) {
    if (pData != nullptr) MemFree(pData);
    return;
  }
  // An answer frees the session; what follows from it is issued inside.
  if (eventType == SIM_EVENT_FILE_INFO || eventType == SIM_EVENT_READ_FILE ||
      eventType == SIM_EVENT_UPDATE_FILE || eventType == SIM_EVENT_SEARCH_RECORD)
    pCtSimState->bSimResponded = TRUE;
  // Paired with the decrement after the switch. The cases leave with break, and a return added in
  // between would leave the depth raised for good.
  gCtSimCallbackDepth++;
  switch (eventType) {
    case SIM_EVENT_FILE_INFO:
      OnFileInfo(status, static_cast<const SimFileInfo*>(pData));
      break;
    case SIM_EVENT_READ_FILE:
      OnRead(status, static_cast<SimReadFileCnfData*>(pData));
      break;
    case SIM_EVENT_UPDATE_FILE:
      OnUpdate(status);
      break;
    case SIM_EVENT_SEARCH_RECORD: {
      // The decoded form serves the log lines alone. The callback receives the undecoded block,
      // and its index argument carries gCtUsimAdnIndex, the entry type searched, not a record
      // index.
      SimSearchRecordCnfData found{};
      if (pData != nullptr) SimDecodeSearchRecordCnf(static_cast<const UINT8*>(pData), &found);
      SysDebugPrintf(CT_SIM_CODE, "SIM_EVENT_SEARCH_RECORD \t\tpInfo->fileID : %x\n",
                     (unsigned)found.fileID);
      SysDebugPrintf(CT_SIM_CODE, "SIM_EVENT_SEARCH_RECORD \t\tpInfo->dataLen : %d\n",
                     (int)found.dataLen);
      if (gCtSimRecordCallback != nullptr)
        gCtSimRecordCallback(gCtSimFileID, CT_CALLBACK_SEARCH_SIM_RECORD, gCtUsimAdnIndex, pData,
                             status == SIM_OK);
      break;
    }
    case SIM_EVENT_SIM_OPEN:
    case SIM_EVENT_CHV_INFO:
    case SIM_EVENT_OP_CHV:
      break;
    case SIM_EVENT_VERIFY_PIN1_IND:
      for (int i = 0; i < 3; i++)
        SysDebugPrintf(CT_SIM_CODE,
                       "CtSimEventCallback: eventType=SIM_EVENT_VERIFY_PIN1_IND!!!!!!!!!!!!!!!\n");
      break;
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimEventCallback: eventType=%d\n", eventType);
      NEVER_GET_HERE();
      break;
  }
  gCtSimCallbackDepth--;
  // Freed last, because the handlers and the search callback read straight from this block. A
  // pointer into it must not be kept beyond the event.
  if (pData != nullptr) MemFree(pData);
}
