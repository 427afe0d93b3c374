// SIM phonebook loading: the state machine that runs after every card
// access of the phonebook's requests. The file callback and the record
// callback store what the card returned in the state record and mirror
// what was read into the contact database; CtSimEventHandler decides the
// next request. On a GSM card: EXT1, ADN, (FDN) EXT2, FDN, (SDN) EXT3, SDN;
// on a USIM: PBR, GAS, AAS, ADN with its linked files (searches for the
// empty records first), then FDN and SDN as on a GSM card. Loading ends in
// exactly one place of each chain with the notification "initialised".
//
// Relies on the requests, the card access, the USIM entries, the record
// conversion, the digests, the edit completion and the contacts database.
#include <cstring>

#include "BootMgr.h"
#include "CtSimInternal.h"

namespace {

// The phonebook set whose ADN records the running search covers.
int gSearchSet = 0;

// Issues the next request of a loading step. The step has done its part
// whether or not the card takes the request: a request that cannot start
// stores nothing in receivedCommand, and the step still answers TRUE.
BOOL Next(int code, int index) {
  CtSimRequest(code, index, nullptr);
  return TRUE;
}

// AdnSearchDone looks up the finished entry here without an end check, so an entry searched
// through CT_SEARCH_ADN_RECORD has to be in this table. ADN comes first because the USIM chain
// enters the searches with it; the linked files follow.
constexpr int kSearchOrder[] = {CT_SIM_ENTRY_ADN,  CT_SIM_ENTRY_IAP,  CT_SIM_ENTRY_GRP,
                                CT_SIM_ENTRY_ANR,  CT_SIM_ENTRY_ANRA, CT_SIM_ENTRY_ANRB,
                                CT_SIM_ENTRY_ANRC, CT_SIM_ENTRY_SNE,  CT_SIM_ENTRY_EMAIL};

// End (exclusive) of the ADN records of set v.
INT32 SetEnd(int v) {
  // The sets lie one behind the other in a single index range. With 170 records, set2RecordCount
  // 50 and set3RecordCount 20, the three sets end at 100, 150 and 170. With two sets, 450 records
  // and set2RecordCount 200, the first ends at 250 and the second at 450.
  const CtSimStateInfo& st = *pCtSimState;
  const INT32 rc = st.simInfo[CT_SIM_ADN].recordCount;
  int sets = st.phonebookSetCount;
  if (sets == 0) {
    _SysSaveAssertMsg(
        "__CtSimRecordCallback: << pCtSimState->phonebookSetCount[%d] fileID(%d) index(%d) "
        "adnFileIndex(%d)",
        sets, CT_SIM_ADN, (int)gCtCurrentIndex, v);
    NEVER_GET_HERE();
    // One set lets the code go on after the assertion: the last-set test below then returns the
    // whole record count, and the division at the end is not reached with zero.
    sets = 1;
  }
  // The last set takes whatever remains up to the total, so a rounding remainder of the division
  // below falls to it.
  if (v >= sets - 1) return rc;
  if (sets == 2) return rc - st.set2RecordCount;
  if (sets == 3)
    return v == 0 ? rc - st.set2RecordCount - st.set3RecordCount : rc - st.set3RecordCount;
  // Four or more sets count as equally large: with 500 records in four sets, set 1 ends at 2 * 500
  // / 4 = 250.
  return (v + 1) * rc / sets;
}

INT32 SetStart(int v) { return v == 0 ? 0 : SetEnd(v - 1); }

// The empty records of a search answer, as indexes from 0 (relative to the file).
void EmptyRecords(const void* data, BOOL bSuccess, bool empty[CT_SIM_FILE_RECORD_MAX + 1]) {
  // A failed or missing answer leaves the array cleared, which the callers read as "no record is
  // empty". The records are then read from the card instead of being skipped.
  std::memset(empty, 0, CT_SIM_FILE_RECORD_MAX + 1);
  if (!bSuccess || data == nullptr) return;
  SimSearchRecordCnfData found;
  SimDecodeSearchRecordCnf(static_cast<const UINT8*>(data), &found);
  for (UINT32 i = 0; i < found.dataLen; i++) {
    const UINT8 record = found.recordNumber[i];
    // The card counts records from 1 and the array from 0, so record 3 sets empty[2]. Number 0 and
    // numbers above the maximum are dropped because they would write outside the range.
    if (record >= 1 && record <= CT_SIM_FILE_RECORD_MAX) empty[record - 1] = true;
  }
}

// Decides whether a linked file gets a search of its own. ADN needs no presence check, since the
// chain cannot go on without its marks.
BOOL EntrySearched(int e) {
  if (e == CT_SIM_ENTRY_ADN) return TRUE;
  if (!CtSimEntryPresent(e)) return FALSE;
  if (e == CT_SIM_ENTRY_IAP) return !gCtDontUseIapFile;
  // Where files are linked by record, record i belongs to ADN record i, so a search result can be
  // stored under the ADN index. Other link types have no such match and keep the "present" marks
  // InfoStored gave them. The range test depends on the numeric order of the entry constants.
  if (e >= CT_SIM_ENTRY_ANR && e <= CT_SIM_ENTRY_EMAIL)
    return CtSimLinkType(e) == SIM_PBOOK_LINK_BY_RECORD;
  return TRUE;
}

// A finished search of the USIM ADN set or a linked file: marks, then the
// next search or the start of the reading.
void AdnSearchDone(int e, const void* data, BOOL bSuccess) {
  CtSimStateInfo& st = *pCtSimState;
  CtSimInfo& adn = st.simInfo[CT_SIM_ADN];
  bool empty[CT_SIM_FILE_RECORD_MAX + 1];
  EmptyRecords(data, bSuccess, empty);
  // A linked file's answer is applied to the range of set 0. Its marks outside that range become
  // 1, so those records count as present.
  const int v = e == CT_SIM_ENTRY_ADN ? gSearchSet : 0;
  const INT32 start = SetStart(v), end = SetEnd(v);
  if (e == CT_SIM_ENTRY_ADN) {
    if (adn.pSimRecordInfo != nullptr) {
      // A failed search of set 0 marks the whole file as used, not just its own set. The searches
      // of later sets then overwrite their own ranges, and a set whose search also fails stays
      // marked as used.
      const INT32 from = !bSuccess && v == 0 ? 0 : start;
      const INT32 to = !bSuccess && v == 0 ? adn.recordCount : end;
      // Marks are relative to the start of the set: with start 250, index 252 looks at empty[2],
      // which is card record 3. Positions at or beyond CT_SIM_FILE_RECORD_MAX have no mark and
      // count as used; that test has to come before the array access.
      for (INT32 i = from; i < to && i < adn.recordCount; i++)
        adn.pSimRecordInfo[i].bUsed =
            bSuccess && i - start < CT_SIM_FILE_RECORD_MAX && empty[i - start] ? 0 : 1;
    }
  } else {
    const int p = CtSimPresentIndexOf(e);
    if (p >= 0)
      for (INT32 i = 0; i < CT_SIM_ADN_RECORD_MAX; i++)
        st.usimSetInfo.recordPresent[p][i] = bSuccess && i >= start && i < end &&
                                                     i - start < CT_SIM_FILE_RECORD_MAX &&
                                                     empty[i - start]
                                                 ? 0
                                                 : 1;
  }
  // The ADN file is searched set by set before a linked file gets its turn. curIndex is the first
  // record of the next set counted from 1: when set 0 ends at 250, it becomes 251.
  if (e == CT_SIM_ENTRY_ADN && gSearchSet + 1 < st.phonebookSetCount) {
    gSearchSet++;
    adn.curIndex = (INT16)(SetEnd(gSearchSet - 1) + 1);
    CtSimRequest(CT_SEARCH_ADN_RECORD, CT_SIM_ENTRY_ADN, nullptr);
    return;
  }
  // Back to set 0 for the next run, because the linked files and a later loading both start from
  // there.
  gSearchSet = 0;
  int pos = 0;
  while (kSearchOrder[pos] != e) pos++;
  // Entries that EntrySearched rejects are passed over, and the first accepted one is requested.
  // The function is entered again with that entry when its answer arrives, so the table is walked
  // across several callbacks.
  for (pos++; pos < (int)(sizeof kSearchOrder / sizeof kSearchOrder[0]); pos++)
    if (EntrySearched(kSearchOrder[pos])) {
      adn.curIndex = 0;
      CtSimRequest(CT_SEARCH_ADN_RECORD, kSearchOrder[pos], nullptr);
      return;
    }
  // No search is left, so reading starts at record 0 even if that record is marked empty.
  // NextOfPass then counts it by its mark and jumps to the next used one.
  adn.curIndex = 0;
  gCtUsimAdnIndex = CT_SIM_ENTRY_ADN;
  // The record callback hands receivedCommand to CtSimEventHandler, so it must name the ADN
  // reading and no longer the search.
  st.receivedCommand = CT_READ_ADN_RECORD;
  CtSimRequest(CT_READ_ADN_RECORD, 0, nullptr);
}

// A finished search of FDN, SDN, GAS or AAS.
void FileSearchDone(CtSimFileID file, const void* data, BOOL bSuccess) {
  // FDN and SDN start reading at record 0, while GAS and AAS start at their first used record. A
  // failed search leaves the records marked as used, so the file is read completely.
  CtSimStateInfo& st = *pCtSimState;
  bool empty[CT_SIM_FILE_RECORD_MAX + 1];
  EmptyRecords(data, bSuccess, empty);
  if (file == CT_SIM_FDN || file == CT_SIM_SDN) {
    CtSimInfo& f = st.simInfo[file];
    // Records beyond CT_SIM_FILE_RECORD_MAX have no mark in the answer and are treated as used,
    // which means they are read rather than lost.
    for (INT32 i = 0; f.pSimRecordInfo != nullptr && i < f.recordCount; i++)
      f.pSimRecordInfo[i].bUsed = i < CT_SIM_FILE_RECORD_MAX && empty[i] ? 0 : 1;
    CtSimEventHandler(file == CT_SIM_FDN ? CT_SEARCH_FDN_RECORD : CT_SEARCH_SDN_RECORD, 0);
    return;
  }
  CtSimXasInfo& x = file == CT_SIM_GAS ? st.usimCommonInfo.gasInfo : st.usimCommonInfo.aasInfo;
  INT32 first = -1;
  for (INT32 i = 0; i < x.recordCnt && i < CT_SIM_XAS_RECORD_MAX; i++) {
    x.entry[i].bUsed = empty[i] ? 0 : 1;
    if (x.entry[i].bUsed && first < 0) first = i;
  }
  if (first >= 0) {
    CtSimEventHandler(file == CT_SIM_GAS ? CT_SEARCH_GAS_RECORD : CT_SEARCH_AAS_RECORD, first);
    return;
  }
  // With no used record the pass is entered at its end. For 10 records curIndex becomes 9, XasPass
  // computes 10 as the next index, finds it outside the file and moves on to the next step of the
  // chain.
  st.usimCommonInfo.curIndex = x.recordCnt - 1;
  CtSimEventHandler(file == CT_SIM_GAS ? CT_READ_GAS_RECORD : CT_READ_AAS_RECORD, x.recordCnt - 1);
}

BOOL FdnService() {
  return CtSimIsUsim() ? CtSimUstService(CT_UST_FDN) : CtSimSstService(CT_SST_FDN);
}

// The end of the ADN, FDN and USIM ADN passes; powerLine is logged when
// the loading ends here.
void CommonEnd(BOOL fdnBranch, const char* powerLine = nullptr) {
  // The chain runs ADN, FDN, SDN, and this function picks the next link that is enabled. The FDN
  // pass calls it with fdnBranch FALSE; with TRUE it would request EXT2 and start the FDN reading
  // over again.
  CtSimStateInfo& st = *pCtSimState;
  st.usimCommonInfo.curIndex = 0;
  SysDebugPrintf(CT_SIM_CODE, "CtSimEventHandler:pCtSimState->bSatRefreshRequest (%d) \n",
                 (int)st.bSatRefreshRequest);
  st.bSdnEnabled = CtSimIsEnabled(CT_SIM_SDN);
  if (st.bSatRefreshRequest) {
    // A refresh of type 0 goes straight to SDN when that is enabled and leaves FDN out. Otherwise,
    // and for types 1 and 2, the normal choice below applies.
    if (st.satRefreshType == 0) {
      if (st.bSdnEnabled) {
        CtSimRequest(CT_GET_EXT3_INFO, 0, nullptr);
        return;
      }
    } else if (st.satRefreshType != 1 && st.satRefreshType != 2) {
      NEVER_GET_HERE();
    }
  }
  st.simInfo[CT_SIM_FDN].bEnabled = FdnService();
  if (fdnBranch && st.simInfo[CT_SIM_FDN].bEnabled) {
    CtSimRequest(CT_GET_EXT2_INFO, 0, nullptr);
  } else if (st.bSdnEnabled) {
    // The loading ends here when neither FDN nor SDN follows. With the status CT_LOAD_MEMORY_FAIL
    // this function neither requests anything more nor ends the loading.
    CtSimRequest(CT_GET_EXT3_INFO, 0, nullptr);
  } else if (st.memLoadingStatus != CT_LOAD_MEMORY_FAIL) {
    _CtSimEndLoading(CT_SIM_ADN, powerLine);
  }
}

// A cache of n cleared XDN parts (one when the file has no record).
BOOL AllocCache(int file, int n, BOOL infoNumbers) {
  // The old cache is released first, so pointers into it are invalid after this call, whatever it
  // returns.
  CtSimInfo& f = pCtSimState->simInfo[file];
  CtSimFreeCache(file);
  // At least one entry is allocated so that a file without records still has a valid entry 0;
  // InfoStored writes the own number into it when the MSISDN file is empty.
  const size_t count = n > 0 ? (size_t)n : 1;
  if (infoNumbers) {
    f.pSimInfoNumRecords =
        static_cast<CtSimInfoNumRecord*>(CT_ALLOC(count * sizeof(CtSimInfoNumRecord)));
    if (f.pSimInfoNumRecords != nullptr)
      std::memset(f.pSimInfoNumRecords, 0, count * sizeof(CtSimInfoNumRecord));
  }
  f.pSimRecordInfo = static_cast<_tagXDN*>(CT_ALLOC(count * sizeof(_tagXDN)));
  // Both arrays succeed or neither is kept: if one allocation fails, CtSimFreeCache drops the
  // other, and the caller gets FALSE.
  if (f.pSimRecordInfo == nullptr || (infoNumbers && f.pSimInfoNumRecords == nullptr)) {
    SysDebugPrintf(CT_SIM_CODE, "CtSimEventHandler: MemAlloc Failed\n");
    CtSimFreeCache(file);
    return FALSE;
  }
  std::memset(f.pSimRecordInfo, 0, count * sizeof(_tagXDN));
  for (size_t i = 0; i < count; i++) {
    f.pSimRecordInfo[i].index = (INT32)i;
    // The value has to be -1 instead of the 0 left by memset. The record callback restores the
    // same value when it clears an entry.
    f.pSimRecordInfo[i].extIndex = -1;
    f.pSimRecordInfo[i].simFileID = (INT8)file;
  }
  return TRUE;
}

// FDN, ADN or MSISDN information stored (steps 10, 11, 47).
BOOL InfoStored(int file) {
  // Prepares the cache for the file whose size has just arrived and requests the next step. FALSE
  // means that the cache could not be allocated; nothing further is requested in that case.
  CtSimStateInfo& st = *pCtSimState;
  CtSimInfo& f = st.simInfo[file];
  CtSimFreeCache(file);
  // With FDN enabled and the ADN file not open for access, ADN is skipped and the chain continues
  // at EXT2. The ADN cache stays released on this path, so users of pSimRecordInfo have to test it
  // for null.
  if (file == CT_SIM_ADN && !f.bInvalidbutRWallowed && SimGetFdnEnable()) {
    if (FdnService()) {
      CtSimRequest(CT_GET_EXT2_INFO, 0, nullptr);
      return TRUE;
    }
    NEVER_GET_HERE();
  }
  // An empty file still gets its one cleared entry. An empty ADN file leads on to FDN or SDN, an
  // empty FDN file to SDN, and with nothing left the loading ends here.
  if (f.recordCount < 1) {
    SysDebugPrintf(CT_SIM_CODE, "CtSimEventHandler: %s has no record\n", CtSimFileName(file));
    if (!AllocCache(file, 0, FALSE)) return FALSE;
    f.recordCount = 0;
    if (file == CT_SIM_MSISDN) {
      // The own number from the ini file takes the place of the card record, so the file counts as
      // having one record. usedCount is 1 just when that number is not an empty string.
      f.recordCount = 1;
      _CtSvcGetOwnNumberInIniFile(&f.pSimRecordInfo[0]);
      f.pSimRecordInfo[0].simFileID = CT_SIM_MSISDN;
      f.usedCount = f.pSimRecordInfo[0].szPhoneNumber[0] != '\0' ? 1 : 0;
      __CtSimSendNotify(CT_SIM_MSISDN);
      return TRUE;
    }
    if (file == CT_SIM_ADN && FdnService()) {
      CtSimRequest(CT_GET_EXT2_INFO, 0, nullptr);
    } else if (st.bSdnEnabled) {
      CtSimRequest(CT_GET_EXT3_INFO, 0, nullptr);
    } else {
      _CtSimEndLoading(CT_SIM_ADN,
                       "BmSetPowerSaveMode TRUE : CT_GET_FDN_INFO, CT_GET_ADN_INFO, "
                       "CT_GET_MSISDN_INFO\n");
    }
    return TRUE;
  }
  if (!AllocCache(file, f.recordCount, FALSE)) return FALSE;
  f.curIndex = 0;
  f.usedCount = 0;
  if (file == CT_SIM_FDN) return Next(CT_SEARCH_FDN_RECORD, 0);
  if (file == CT_SIM_MSISDN) return Next(CT_READ_MSISDN_RECORD, 0);
  // The index of CT_SEARCH_ADN_RECORD differs by card: 0 on a GSM card, but on a USIM the entry
  // whose file is to be searched, as in the last return of this function.
  if (!CtSimIsUsim()) return Next(CT_SEARCH_ADN_RECORD, 0);
  // Linked files that are not searched keep this value and so count as present; a finished search
  // overwrites the row of its own file.
  for (auto& row : st.usimSetInfo.recordPresent)
    for (INT32& flag : row) flag = 1;
  // A chain that ReloadInstead cut off between two set searches leaves gSearchSet above 0, so it
  // is reset before a new search begins.
  gSearchSet = 0;
  st.usimCommonInfo.curIndex = 0;
  // The order GAS, AAS, EXT1, ADN must match XasPass, which takes over after the first of these
  // steps. Absent or empty files are skipped here because no callback would come to move the chain
  // on.
  if (st.usimCommonInfo.gasInfo.bPresent && st.usimCommonInfo.gasInfo.recordCnt > 0)
    return Next(CT_SEARCH_GAS_RECORD, 0);
  if (st.usimCommonInfo.aasInfo.bPresent && st.usimCommonInfo.aasInfo.recordCnt > 0)
    return Next(CT_SEARCH_AAS_RECORD, 0);
  if (st.usimCommonInfo.ext1RecordCount > 0) return Next(CT_PREPARE_EXT1_RECORD, 0);
  return Next(CT_SEARCH_ADN_RECORD, CT_SIM_ENTRY_ADN);
}

// The next used record after `index` of a cache, -1 when none.
INT32 NextUsed(const CtSimInfo& f, INT32 index) {
  for (INT32 i = index + 1; f.pSimRecordInfo != nullptr && i < f.recordCount; i++)
    if (f.pSimRecordInfo[i].bUsed) return i;
  return -1;
}

// A dialling-number pass (ADN 19, FDN 20, SDN 1, MSISDN 48): count and the next record.
INT32 NextOfPass(int file, int index) {
  // Counts the record just read and finds the one to read next, or -1 at the end. The callback
  // must store the record before this runs, since the used mark comes from the cache. On a USIM
  // with records 0, 3 and 7 used out of 10, index 3 gives 7, and index 7 gives -1 with curIndex 9.
  CtSimInfo& f = pCtSimState->simInfo[file];
  if (f.pSimRecordInfo != nullptr && index >= 0 && index < f.recordCount &&
      f.pSimRecordInfo[index].bUsed)
    f.usedCount++;
  INT32 next = -1;
  // On a USIM the earlier search has marked the empty records, so they can be skipped. The MSISDN
  // file has no search step and is read record by record, as are the files of a GSM card.
  if (CtSimIsUsim() && file != CT_SIM_MSISDN)
    next = NextUsed(f, index);
  else if (index + 1 < f.recordCount)
    next = index + 1;
  f.curIndex = (INT16)(next >= 0 ? next : f.recordCount - 1);
  return next;
}

// Step 42: the next up to 50 used ADN records from `index` into the database.
void AddBatch(int index) {
  const CtSimInfo& adn = pCtSimState->simInfo[CT_SIM_ADN];
  int indexes[50];
  int n = 0;
  // Unused records take no place in the batch, so 50 entries can span a much wider index range.
  // When no used record is left, the database is not called at all.
  for (INT32 i = index; adn.pSimRecordInfo != nullptr && i < adn.recordCount && n < 50; i++)
    if (adn.pSimRecordInfo[i].bUsed) indexes[n++] = (int)i;
  if (n > 0) __CtSimSyncNotify(CT_SIM_OP_ADD_CTRECORDS, indexes, n, nullptr);
}

// Step 41: the ADN pass ended (the database copy, if any, is done).
void AdnPassDone() {
  const CtSimInfo& adn = pCtSimState->simInfo[CT_SIM_ADN];
  // With an unchanged digest, the group members are set here from the cached records, each used
  // one converted on its way. The loop works in the global shared record and contact and
  // overwrites what they held.
  if (!_CtSvcWasSHA1Changed()) {
    for (INT32 i = 0; adn.pSimRecordInfo != nullptr && i < adn.recordCount; i++) {
      if (!adn.pSimRecordInfo[i].bUsed) continue;
      CtSimGetRecord(CT_SIM_ADN, i, &gCtSimSharedRecord);
      CtConvertSim2Phone(&gCtSimSharedContact, &gCtSimSharedRecord);
      // Set after the conversion, which works on the same contact, so that the type given here is
      // the one that counts.
      gCtSimSharedContact.recordType = CT_RECORD_TYPE_ADN;
      _CtDbCtSetGrpMembers(&gCtSimSharedContact);
    }
  }
  _CtDbCtAddGrpMembersInfo();
  CommonEnd(TRUE);
}

// The first used AAS/GAS record after curIndex for the GAS and AAS passes.
BOOL XasPass(int file, int nextCommand) {
  // Steps through the records in order by curIndex, not by the index given to CtSimEventHandler.
  // The search step must therefore set curIndex to the first record it requests; from there the
  // pass takes each following record, whatever its mark.
  CtSimStateInfo& st = *pCtSimState;
  CtSimXasInfo& x = file == CT_SIM_GAS ? st.usimCommonInfo.gasInfo : st.usimCommonInfo.aasInfo;
  const INT32 next = st.usimCommonInfo.curIndex + 1;
  if (next < x.recordCnt) {
    st.usimCommonInfo.curIndex = next;
    return Next(nextCommand, next);
  }
  // curIndex is shared by the GAS, AAS and EXT1 passes, so it goes back to 0 before the next one
  // starts.
  st.usimCommonInfo.curIndex = 0;
  if (file == CT_SIM_GAS && st.usimCommonInfo.aasInfo.bPresent &&
      st.usimCommonInfo.aasInfo.recordCnt > 0)
    return Next(CT_SEARCH_AAS_RECORD, 0);
  if (st.usimCommonInfo.ext1RecordCount > 0) return Next(CT_PREPARE_EXT1_RECORD, 0);
  return Next(CT_SEARCH_ADN_RECORD, CT_SIM_ENTRY_ADN);
}

// Takes the description of the USIM phonebook from the PBR and the
// information pass (the file callback of ADN on a USIM).
void TakeUsimDescription(const CtSimFileInfo* infos) {
  // Must run after copyInfo, because it replaces the ADN record count of the first set with the
  // total over the sets. infos has to hold one element per CT_SIM_ENTRY_ constant, as it is
  // indexed by them.
  CtSimStateInfo& st = *pCtSimState;
  CtUsimCommonInfo& u = st.usimCommonInfo;
  const CtPbrInfo& set0 = gCtPbrInfo[0];
  u.iapCount = set0.iapCount;
  // -1 stands for "not reached through the IAP file". Otherwise the value is the place of the file
  // in the IAP order: if that order is SNE, EMAIL, then SNE gets 0 and EMAIL gets 1.
  for (INT32& p : u.iapPosition) p = -1;
  BOOL emailSeen = FALSE;
  for (int i = 0; i < set0.iapCount && i < CT_SIM_IAP_FILE_MAX; i++) {
    const int e = set0.iapOrder[i];
    u.iapOrder[i] = (INT8)e;
    if (CtSimIsAnrEntry(e)) {
      u.iapPosition[CT_SIM_IAP_SLOT_ANR + (e - CT_SIM_ENTRY_ANR)] = i;
    } else if (e == CT_SIM_ENTRY_SNE) {
      u.iapPosition[CT_SIM_IAP_SLOT_SNE] = i;
    } else if (e == CT_SIM_ENTRY_EMAIL) {
      // If several e-mail files are listed, the first one determines the position; the others
      // still appear in iapOrder.
      if (!emailSeen) u.iapPosition[CT_SIM_IAP_SLOT_EMAIL] = i;
      emailSeen = TRUE;
    } else {
      NEVER_GET_HERE();
    }
  }
  u.bIapPresent = CtSimEntryPresent(CT_SIM_ENTRY_IAP);
  u.anrCount = set0.anrCount;
  u.grpFileInfo = infos[CT_SIM_ENTRY_GRP];
  u.sneFileInfo = infos[CT_SIM_ENTRY_SNE];
  u.emailFileInfo = infos[CT_SIM_ENTRY_EMAIL];
  for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++) u.anrFileInfo[k] = infos[CtSimAnrEntry(k)];
  u.ext1RecordCount = (INT16)infos[CT_SIM_ENTRY_EXT1].recordCnt;
  st.simInfo[CT_SIM_ADN].extInfo.recordCount = u.ext1RecordCount;
  st.simInfo[CT_SIM_ADN].extInfo.bUsed = u.ext1RecordCount > 0;
  INT32 adnCount = infos[CT_SIM_ENTRY_ADN].recordCnt;
  const int sets = st.phonebookSetCount;
  // The information covers one set, so the total is built here. Two sets of 250 and 200 give 450,
  // three of 100, 50 and 20 give 170, and three of 100 each give 3 * 100 = 300. With more than
  // three, the sets count as equally large.
  if (sets > 1) {
    if (sets == 2) {
      adnCount += st.set2RecordCount;
    } else if (sets == 3 && !(st.set2RecordCount == adnCount && st.set3RecordCount == adnCount)) {
      adnCount += st.set2RecordCount + st.set3RecordCount;
    } else {
      adnCount *= sets;
    }
    // A file linked by record has a record for each ADN record and so grows with the number of
    // sets. Files with another link type keep the count that was reported.
    for (int k = 0; k < CT_SIM_ANR_FILE_MAX; k++)
      if (CtSimLinkType(CtSimAnrEntry(k)) == SIM_PBOOK_LINK_BY_RECORD)
        u.anrFileInfo[k].recordCnt *= sets;
    if (CtSimLinkType(CT_SIM_ENTRY_SNE) == SIM_PBOOK_LINK_BY_RECORD)
      u.sneFileInfo.recordCnt *= sets;
    if (CtSimLinkType(CT_SIM_ENTRY_EMAIL) == SIM_PBOOK_LINK_BY_RECORD)
      u.emailFileInfo.recordCnt *= sets;
    if (CtSimLinkType(CT_SIM_ENTRY_GRP) == SIM_PBOOK_LINK_BY_RECORD)
      u.grpFileInfo.recordCnt *= sets;
  }
  // The ADN index is also the column of recordPresent, whose rows are walked up to
  // CT_SIM_ADN_RECORD_MAX, so the total must not go beyond that.
  if (adnCount > CT_SIM_ADN_RECORD_MAX) adnCount = CT_SIM_ADN_RECORD_MAX;
  st.simInfo[CT_SIM_ADN].recordCount = (INT16)adnCount;
}

// A pending reload takes over from the running chain.
BOOL ReloadInstead() {
  // Both callbacks ask this before they store anything. On TRUE they return at once, so the answer
  // that has just arrived is dropped and the old chain requests nothing more.
  CtSimStateInfo& st = *pCtSimState;
  if (!st.bReloadPending) return FALSE;
  CtSimChangeFdnMode();
  CtSvcReloadSimRoutine();
  st.bReloadPending = FALSE;
  return TRUE;
}

// Copies one 180-byte part into a cache entry.
void StoreXdn(int file, INT32 index, const void* data) {
  // The type behind data depends on the file: CtSimInfoNumRecord for SDN while bCphsInfoNumbers is
  // set, otherwise CtSimRecord. An index outside the file is ignored.
  CtSimInfo& f = pCtSimState->simInfo[file];
  if (data == nullptr || index < 0 || index >= f.recordCount) return;
  if (file == CT_SIM_SDN && pCtSimState->bCphsInfoNumbers && f.pSimInfoNumRecords != nullptr) {
    std::memcpy(&f.pSimInfoNumRecords[index], data, sizeof(CtSimInfoNumRecord));
    // The dialling part is copied into the plain cache as well, because NextOfPass and MirrorRead
    // look there for the used mark.
    if (f.pSimRecordInfo != nullptr)
      f.pSimRecordInfo[index] = static_cast<const CtSimInfoNumRecord*>(data)->xdnRecord;
    return;
  }
  if (f.pSimRecordInfo != nullptr)
    std::memcpy(&f.pSimRecordInfo[index], &static_cast<const CtSimRecord*>(data)->xdnRecord,
                sizeof(_tagXDN));
}

// Mirrors a used SDN, MSISDN or FDN record read from the card.
void MirrorRead(int file, INT32 index, CtRecordType type) {
  // Has to follow the storing of the record, since it takes its data from the cache and not from
  // the callback's argument. Empty records do not reach the database.
  const CtSimInfo& f = pCtSimState->simInfo[file];
  if (f.pSimRecordInfo == nullptr || index < 0 || index >= f.recordCount ||
      !f.pSimRecordInfo[index].bUsed)
    return;
  CtSimGetRecord(file, index, &gCtSimSharedRecord);
  CtConvertSim2Phone(&gCtSimSharedContact, &gCtSimSharedRecord);
  // Index and type are filled in after the conversion, so that they hold whatever the conversion
  // wrote to the contact.
  gCtSimSharedContact.index = index;
  gCtSimSharedContact.recordType = type;
  __CtSimSyncNotify(CT_SIM_OP_ADD_CTRECORD, nullptr, type, &gCtSimSharedRecord);
}

void XasRead(CtSimFileID file, INT32 index, const CtSimXasRecord* e) {
  CtSimStateInfo& st = *pCtSimState;
  CtSimXasInfo& x = file == CT_SIM_GAS ? st.usimCommonInfo.gasInfo : st.usimCommonInfo.aasInfo;
  if (e != nullptr && index >= 0 && index < CT_SIM_XAS_RECORD_MAX) x.entry[index] = *e;
  // Counted afresh over the whole table, so reading a record a second time does not count it
  // twice. This happens even when no record data came.
  x.usedCount = 0;
  for (INT32 i = 0; i < x.recordCnt && i < CT_SIM_XAS_RECORD_MAX; i++)
    x.usedCount += x.entry[i].bUsed ? 1 : 0;
  // Used groups are mirrored into the database as they are read, as an update when simWriteFlag is
  // set and as an addition otherwise.
  if (file == CT_SIM_GAS && e != nullptr && e->bUsed) {
    CtGroupRecord g;
    std::memset(&g, 0, sizeof g);
    g.index = index;
    g.devtype = CT_USE_TYPE_SIM;
    CtCopyUtf8(g.szName, sizeof g.szName, e->szName);
    __CtSimSyncNotify(
        gCtSvcInfo.simWriteFlag ? CT_SIM_OP_UPDATE_GRPRECORD : CT_SIM_OP_ADD_GRPRECORD, &g, 0,
        nullptr);
  }
  // A number type read on its own is reported to its caller here. CtSimEventHandler starts nothing
  // more for this command, so the exchange ends with this notification.
  if (file == CT_SIM_AAS && st.receivedCommand == CT_READ_NEW_AAS_RECORD)
    CtSimCallbackNotify(CT_DB_OP_SUCCESS);
}

}  // namespace

void __CtSimSendNotify(int fileID) {
  const UINT16 id = fileID == CT_SIM_MSISDN ? CT_NOTIFY_LOADED_MSISDN : CT_NOTIFY_INITIALIZED;
  if (id == CT_NOTIFY_INITIALIZED)
    SysDebugPrintf(CT_SIM_CODE, "__CtSimSendNotify:total time to intialize phonebook!!!(%d)\n",
                   (int)(TmGetElapsedTime() - gCtInitializeTime));
  CtSimNotifyEvent("Contact", id, 0, 0, nullptr);
}

// Stores the file information and then lets CtSimEventHandler choose the next request. The result
// is FALSE just when a pending reload took over; a failed access still gives TRUE.
INT32 __CtSimFileCallback(CtSimFileID fileID, CtSimFileInfo* pInfo, BOOL bSuccess) {
  CtSimStateInfo& st = *pCtSimState;
  st.bSimResponded = TRUE;
  if (ReloadInstead()) return FALSE;
  // Worked out before the switch below, which overwrites receivedCommand. A reload refreshes the
  // file information and must keep its own command so that the handler continues the reload and
  // not the loading chain.
  const BOOL reload =
      st.receivedCommand == CT_RELOAD_ADN_INFO || st.receivedCommand == CT_RELOAD_FDN_INFO;
  if (!bSuccess || pInfo == nullptr) {
    if (reload) {
      if (fileID == CT_SIM_FDN) CtSimReloadData(CT_SIM_ADN, FALSE);
      return TRUE;
    }
    switch (fileID) {
      case CT_SIM_FDN: {
        CtSimInfo& f = st.simInfo[CT_SIM_FDN];
        // The counts are cleared so that values from an earlier card access do not remain, and the
        // chain skips ahead to SDN.
        f.recordLength = 0;
        f.recordCount = 0;
        f.bInvalidbutRWallowed = FALSE;
        if (st.bSdnEnabled) {
          SysDebugPrintf(CT_SIM_CODE, "__CtSimFileCallback: FDN Failed, SDN read\n");
          CtSimRequest(CT_GET_EXT3_INFO, 0, nullptr);
        } else {
          _CtSimEndLoading(CT_SIM_ADN, "BmSetPowerSaveMode TRUE : CT_SIM_FDN !!!!\n");
        }
        break;
      }
      case CT_SIM_MSISDN:
        __CtSimSendNotify(CT_SIM_MSISDN);
        break;
      case CT_SIM_PBR:
        // A card that gives no PBR is handled as if the EXT1 information had arrived: the handler
        // then requests the ADN information, and the GAS and AAS steps are left out.
        st.receivedCommand = CT_GET_EXT1_INFO;
        CtSimEventHandler(CT_GET_EXT1_INFO, 0);
        break;
      default:
        break;
    }
    return TRUE;
  }
  const CtSimFileInfo& fi = pInfo[0];
  auto copyInfo = [&](int file) {
    CtSimInfo& f = st.simInfo[file];
    f.recordLength = (INT16)fi.recordLen;
    f.recordCount = (INT16)fi.recordCnt;
    f.acRead = fi.acRead;
    f.acUpdate = fi.acUpdate;
    f.bInvalidbutRWallowed = fi.bEnable;
  };
  if (reload) {
    if (fileID == CT_SIM_ADN || fileID == CT_SIM_FDN) copyInfo(fileID);
    SysDebugPrintf(
        CT_SIM_CODE,
        fileID == CT_SIM_ADN
            ? "__CtSimFileCallback: CT_GET_ADN_INFO bInvalidbutRWallowed = %d, fileID=%d\n"
            : "__CtSimFileCallback: CT_GET_FDN_INFO bInvalidbutRWallowed = %d, fileID=%d\n",
        (int)fi.bEnable, fileID);
    CtSimEventHandler(st.receivedCommand, 0);
    return TRUE;
  }
  switch (fileID) {
    case CT_SIM_ADN:
      st.receivedCommand = CT_GET_ADN_INFO;
      copyInfo(CT_SIM_ADN);
      // copyInfo comes first because the USIM description then corrects the record count to cover
      // further sets.
      if (CtSimIsUsim()) TakeUsimDescription(pInfo);
      break;
    case CT_SIM_FDN:
      st.receivedCommand = CT_GET_FDN_INFO;
      copyInfo(CT_SIM_FDN);
      break;
    case CT_SIM_SDN: {
      // Fixed for the whole SDN pass at this point: AllocCache uses it to decide on the second
      // array and StoreXdn to choose the record layout, so the two must see the same value.
      st.bCphsInfoNumbers = gbCtInformationNumber;
      st.receivedCommand = CT_GET_SDN_INFO;
      CtSimInfo& f = st.simInfo[CT_SIM_SDN];
      f.recordLength = (INT16)fi.recordLen;
      f.recordCount = (INT16)fi.recordCnt;
      f.acUpdate = fi.acUpdate;
      // An empty SDN file ends the loading directly. The handler is not called, so the
      // notification is not triggered a second time by CT_GET_SDN_INFO.
      if (fi.recordLen < 1 || fi.recordCnt < 1) {
        st.bSdnEnabled = FALSE;
        _CtSimEndLoading(CT_SIM_SDN,
                         "BmSetPowerSaveMode TRUE : __CtSimFileCallback : CT_SIM_SDN !!!!\n");
        return TRUE;
      }
      break;
    }
    case CT_SIM_MSISDN: {
      st.receivedCommand = CT_GET_MSISDN_INFO;
      copyInfo(CT_SIM_MSISDN);
      CtSimInfo& f = st.simInfo[CT_SIM_MSISDN];
      f.bEnabled = TRUE;
      // The handler still runs with a count of 0, which makes InfoStored take the own number from
      // the ini file.
      if (fi.recordCnt < 1 || fi.recordLen < 1) {
        f.recordCount = 0;
        f.bEnabled = FALSE;
      }
      break;
    }
    case CT_SIM_GAS:
    case CT_SIM_AAS: {
      st.receivedCommand = fileID == CT_SIM_GAS ? CT_GET_GAS_INFO : CT_GET_AAS_INFO;
      CtSimXasInfo& x =
          fileID == CT_SIM_GAS ? st.usimCommonInfo.gasInfo : st.usimCommonInfo.aasInfo;
      // Clearing the structure also drops the entries of an earlier loading; after that each entry
      // gets its index back, because the memset sets them to 0.
      std::memset(&x, 0, sizeof x);
      x.fileInfo = fi;
      x.recordLen = fi.recordLen;
      x.recordCnt = fi.recordCnt;
      x.bPresent = fi.bUsed;
      for (INT32 i = 0; i < CT_SIM_XAS_RECORD_MAX; i++) x.entry[i].index = i;
      st.usimCommonInfo.curIndex = 0;
      break;
    }
    case CT_SIM_PBR:
      st.receivedCommand = CT_GET_PBR_INFO;
      // The limit bounds the PBR reading pass, which requests records until adnFileCount is
      // reached.
      st.usimCommonInfo.adnFileCount =
          fi.recordCnt > CT_SIM_PBR_SET_MAX ? CT_SIM_PBR_SET_MAX : fi.recordCnt;
      break;
    case CT_SIM_EXT1:
    case CT_SIM_EXT2:
    case CT_SIM_EXT3:
    case CT_SIM_EXT5: {
      // Each extension file is kept with the file whose numbers it extends: EXT1 with ADN, EXT2
      // with FDN, EXT3 with SDN and EXT5 with MSISDN.
      const int owner = fileID == CT_SIM_EXT1   ? CT_SIM_ADN
                        : fileID == CT_SIM_EXT2 ? CT_SIM_FDN
                        : fileID == CT_SIM_EXT3 ? CT_SIM_SDN
                                                : CT_SIM_MSISDN;
      st.receivedCommand = fileID == CT_SIM_EXT1   ? CT_GET_EXT1_INFO
                           : fileID == CT_SIM_EXT2 ? CT_GET_EXT2_INFO
                           : fileID == CT_SIM_EXT3 ? CT_GET_EXT3_INFO
                                                   : CT_GET_EXT5_INFO;
      CtSimExtInfo& e = st.simInfo[owner].extInfo;
      // extInfo owns this array, so the one from an earlier loading is released before the pointer
      // is replaced. If the new allocation fails, the pointer stays null while recordCount keeps
      // the card's value, so test the pointer before use.
      if (e.pbRecordArray != nullptr) CT_FREE(e.pbRecordArray);
      e.pbRecordArray = nullptr;
      e.recordCount = fi.recordCnt;
      e.usedCount = 0;
      e.bUsed = fi.recordCnt > 0;
      if (fi.recordCnt > 0) {
        e.pbRecordArray = static_cast<INT32*>(CT_ALLOC(sizeof(INT32) * (size_t)fi.recordCnt));
        if (e.pbRecordArray != nullptr)
          std::memset(e.pbRecordArray, 0, sizeof(INT32) * (size_t)fi.recordCnt);
      }
      if (fileID == CT_SIM_EXT1) st.usimCommonInfo.ext1RecordCount = (INT16)fi.recordCnt;
      break;
    }
    default:
      SysDebugPrintf(CT_SIM_CODE, "__CtSimFileCallback: SysNeverGetHere fileID=%d\n", fileID);
      break;
  }
  CtSimEventHandler(st.receivedCommand, 0);
  return TRUE;
}

// Stores one answer from the card and starts the next step. For an ADN search, index carries the
// entry that was searched; for a read it is the record index counted from 0.
INT32 __CtSimRecordCallback(CtSimFileID fileID, CtSimAccessStatus accessStatus, INT32 index,
                            void* pData, BOOL bSuccess) {
  CtSimStateInfo& st = *pCtSimState;
  SysDebugPrintf(
      CT_SIM_CODE,
      "__CtSimRecordCallback: fileID (%d), accessStatus (%d), index (%d), bSuccess (%d)\n", fileID,
      accessStatus, (int)index, bSuccess);
  st.bSimResponded = TRUE;
  if (ReloadInstead()) return FALSE;
  if (bSuccess != TRUE) {
    st.bOpCompleted = TRUE;
    // A failed search does not stop the loading. It is passed on without data, so the records
    // count as used and are all read.
    if (accessStatus == CT_CALLBACK_SEARCH_SIM_RECORD) {
      if (fileID == CT_SIM_ADN)
        AdnSearchDone((int)index, nullptr, FALSE);
      else if (fileID == CT_SIM_FDN || fileID == CT_SIM_SDN || fileID == CT_SIM_GAS ||
               fileID == CT_SIM_AAS)
        FileSearchDone(fileID, nullptr, FALSE);
      return TRUE;
    }
    if (accessStatus == CT_CALLBACK_READ_SIM_RECORD) {
      switch (fileID) {
        case CT_SIM_SDN:
          SysDebugPrintf(CT_SIM_CODE, "__CtSimRecordCallback:CT_SIM_SDN read fail\n");
          st.bSdnEnabled = FALSE;
          // The failure status is set after the loading has been ended, so _CtSimEndLoading still
          // runs with the previous status.
          _CtSimEndLoading(CT_SIM_SDN, nullptr);
          st.memLoadingStatus = CT_LOAD_SIM_MEMORY_FAIL;
          return TRUE;
        case CT_SIM_MSISDN:
          // The own numbers load apart from the phonebook, often after it has
          // loaded: the loading status stays as it is, and the own number
          // then comes from the own-number file.
          st.simInfo[CT_SIM_MSISDN].recordLength = 0;
          __CtSimSendNotify(CT_SIM_MSISDN);
          return TRUE;
        case CT_SIM_GAS:
          // A group that cannot be read is skipped: the handler is told that the read is done, and
          // XasPass goes on from curIndex.
          CtSimEventHandler(CT_READ_GAS_RECORD, index);
          return TRUE;
        case CT_SIM_AAS:
          // A number type read for its caller fails to that caller; the AAS
          // pass of the loading goes on with the next record.
          if (st.receivedCommand == CT_READ_NEW_AAS_RECORD) break;
          CtSimEventHandler(CT_READ_AAS_RECORD, index);
          return TRUE;
        case CT_SIM_EXT1:
          // The EXT1 pass goes on by this index, so it must be the record that failed; the handler
          // requests index + 1.
          CtSimEventHandler(CT_READ_EXT1_RECORD, index);
          return TRUE;
        default:
          break;
      }
    }
    // A failed card access of a loading or edit step, told through the
    // loading status and the database's callback.
    st.memLoadingStatus = CT_LOAD_SIM_MEMORY_FAIL;
    SysDebugPrintf(CT_SIM_CODE,
                   "__CtSimRecordCallback: Invalid access Status (%d), fileID (%d), index (%d), "
                   "bSuccess (%d)\n",
                   accessStatus, fileID, (int)index, bSuccess);
    CtSimCallbackNotify(CT_DB_OP_GRP_ADD_FAIL);
    return TRUE;
  }
  switch (accessStatus) {
    case CT_CALLBACK_READ_SIM_RECORD:
      break;
    case CT_CALLBACK_INSERT_SIM_RECORD:
    case CT_CALLBACK_DELETE_SIM_RECORD:
    case CT_CALLBACK_DELETE_ALL_SIM_RECORD:
      // Edits have their own completion, whose result is returned as it is; the loading steps
      // below are not run for them.
      return _CtSimEditCompletion(fileID, accessStatus, index, pData);
    case CT_CALLBACK_SEARCH_SIM_RECORD:
      if (fileID == CT_SIM_ADN) {
        AdnSearchDone((int)index, pData, TRUE);
      } else if (fileID == CT_SIM_FDN || fileID == CT_SIM_SDN || fileID == CT_SIM_GAS ||
                 fileID == CT_SIM_AAS) {
        FileSearchDone(fileID, pData, TRUE);
      } else {
        NEVER_GET_HERE();
      }
      return TRUE;
    default:
      SysDebugPrintf(CT_SIM_CODE, "__CtSimRecordCallback: SysNeverGetHere accessStatus=%d\n",
                     accessStatus);
      NEVER_GET_HERE();
      return TRUE;
  }
  switch (fileID) {
    case CT_SIM_SDN:
      StoreXdn(CT_SIM_SDN, index, pData);
      MirrorRead(CT_SIM_SDN, index, CT_RECORD_TYPE_SDN);
      break;
    case CT_SIM_MSISDN:
      StoreXdn(CT_SIM_MSISDN, index, pData);
      MirrorRead(CT_SIM_MSISDN, index, CT_RECORD_TYPE_MSISDN);
      break;
    case CT_SIM_ADN:
    case CT_SIM_FDN: {
      const CtSimRecord* r = static_cast<const CtSimRecord*>(pData);
      CtSimInfo& f = st.simInfo[fileID];
      // An empty record resets its cache entry to the state AllocCache gave it, so no number from
      // an earlier read remains there.
      if (r != nullptr && !r->xdnRecord.bUsed && f.pSimRecordInfo != nullptr && index >= 0 &&
          index < f.recordCount) {
        std::memset(&f.pSimRecordInfo[index], 0, sizeof(_tagXDN));
        f.pSimRecordInfo[index].index = index;
        f.pSimRecordInfo[index].extIndex = -1;
        f.pSimRecordInfo[index].simFileID = (INT8)fileID;
      }
      if (r != nullptr) CtSimLoadUsimAdnRecord(fileID, index, r);
      // For FDN the next card request is issued before the record goes into the database. The
      // early return is needed because the handler at the end would otherwise run twice, count the
      // record twice and request the next one again. ADN records are not mirrored here;
      // CT_ADD_ADN_RECORDS adds them in batches.
      if (fileID == CT_SIM_FDN) {
        CtSimEventHandler(st.receivedCommand, index);
        MirrorRead(CT_SIM_FDN, index, CT_RECORD_TYPE_FDN);
        SysDebugPrintf(CT_SIM_CODE, "__CtSimRecordCallback: Successfully complete!!\n");
        return TRUE;
      }
      break;
    }
    case CT_SIM_PBR:
      break;
    case CT_SIM_GAS:
    case CT_SIM_AAS:
      XasRead(fileID, index, static_cast<const CtSimXasRecord*>(pData));
      break;
    case CT_SIM_EXT1: {
      const CtSimExt1Entry* e = static_cast<const CtSimExt1Entry*>(pData);
      CtUsimCommonInfo& u = st.usimCommonInfo;
      if (e != nullptr && index >= 0 && index < CT_SIM_FILE_RECORD_MAX) u.ext1Entry[index] = *e;
      _CtGetExt1UsedCount();
      break;
    }
    default:
      break;
  }
  // Works because receivedCommand still names the request that was just answered. The storing
  // above has to be finished by now, since the handler reads the used marks from the cache.
  CtSimEventHandler(st.receivedCommand, index);
  return TRUE;
}

// command names the step that has just finished, not the one to run, and index the record it
// concerned. Each call starts at most the next step and returns; the answer from the card brings
// control back here through a callback. FALSE comes from a failed cache allocation or from an edit
// step.
BOOL CtSimEventHandler(int command, int index) {
  CtSimStateInfo& st = *pCtSimState;
  SysDebugPrintf(CT_SIM_CODE, "CtSimEventHandler: receivedCommand (%d), recordIndex (%d)\n",
                 command, index);
  BOOL result = TRUE;
  // Edit commands are offered first; if one is taken, its result is final and the loading switch
  // is not reached.
  if (_CtSimEditStep(command, index, &result)) return result;
  switch (command) {
    case CT_OPEN_SIM_FILE:
    case CT_READ_ADN_RECORD: {
      const INT32 next = NextOfPass(CT_SIM_ADN, index);
      if (next >= 0) return Next(CT_READ_ADN_RECORD, next);
      _CtSimEndAdnPass();
      return TRUE;
    }
    case CT_READ_SDN_RECORD: {
      const INT32 next = NextOfPass(CT_SIM_SDN, index);
      if (next >= 0) return Next(CT_READ_SDN_RECORD, next);
      _CtSimEndLoading(CT_SIM_SDN, "BmSetPowerSaveMode TRUE : CT_READ_SDN_RECORD\n");
      return TRUE;
    }
    case CT_GET_SDN_INFO: {
      CtSimInfo& f = st.simInfo[CT_SIM_SDN];
      if (f.recordCount < 1) {
        _CtSimEndLoading(CT_SIM_SDN, "BmSetPowerSaveMode TRUE : CT_UPDATE_SIM_RECORD !!!!\n");
        return TRUE;
      }
      if (!AllocCache(CT_SIM_SDN, f.recordCount, st.bCphsInfoNumbers)) return FALSE;
      f.curIndex = 0;
      f.usedCount = 0;
      return Next(CT_SEARCH_SDN_RECORD, 0);
    }
    case CT_GET_FDN_INFO:
      return InfoStored(CT_SIM_FDN);
    case CT_GET_ADN_INFO:
      return InfoStored(CT_SIM_ADN);
    case CT_GET_MSISDN_INFO:
      return InfoStored(CT_SIM_MSISDN);
    case CT_GET_GAS_INFO:
      return Next(CT_GET_AAS_INFO, 0);
    case CT_GET_AAS_INFO:
      return Next(CT_GET_ADN_INFO, 0);
    case CT_GET_PBR_INFO:
      // The description of the previous card is cleared before the first PBR record is read, as
      // the set counts and gCtPbrInfo are built up anew from those records.
      st.usimAdnCount = st.usimAdnLoaded = 0;
      st.usimCommonInfo.curIndex = 0;
      st.phonebookSetCount = 0;
      st.set2RecordCount = st.set3RecordCount = 0;
      gbCtSupportPhonebookSet2 = FALSE;
      std::memset(gCtPbrInfo, 0, sizeof gCtPbrInfo);
      st.receivedCommand = CT_READ_PBR_RECORD;
      return Next(CT_READ_PBR_RECORD, 0);
    case CT_GET_EXT1_INFO:
      SysDebugPrintf(CT_SIM_CODE, "CtSimGetFileInfo: CT_SIM_ADN \n");
      return Next(CT_GET_ADN_INFO, 0);
    case CT_GET_EXT2_INFO:
      SysDebugPrintf(CT_SIM_CODE, "CtSimGetFileInfo: CT_SIM_FDN \n");
      return Next(CT_GET_FDN_INFO, 0);
    case CT_GET_EXT3_INFO:
      SysDebugPrintf(CT_SIM_CODE, "CtSimGetFileInfo: CT_SIM_SDN \n");
      return Next(CT_GET_SDN_INFO, 0);
    case CT_GET_EXT5_INFO:
      SysDebugPrintf(CT_SIM_CODE, "CtSimGetFileInfo: CT_SIM_MSISDN \n");
      return Next(CT_GET_MSISDN_INFO, 0);
    case CT_READ_FDN_RECORD: {
      const INT32 next = NextOfPass(CT_SIM_FDN, index);
      if (next >= 0) return Next(CT_READ_FDN_RECORD, next);
      CommonEnd(FALSE, "BmSetPowerSaveMode TRUE : CT_READ_FDN_RECORD\n");
      return TRUE;
    }
    case CT_READ_PBR_RECORD:
      // With two PBR records, index 0 requests record 1, and index 1 falls through to the
      // evaluation of the complete description.
      if (index + 1 < st.usimCommonInfo.adnFileCount) return Next(CT_READ_PBR_RECORD, index + 1);
      // SetEnd asserts on a count of 0, so a phonebook has at least one set from here on.
      if (st.phonebookSetCount == 0) st.phonebookSetCount = 1;
      st.bUsedPhonebookSet2 =
          st.usimCommonInfo.adnFileCount > 1 && gCtPbrInfo[1].entry[CT_SIM_ENTRY_ADN].bPresent;
      if (gCtPbrInfo[0].entry[CT_SIM_ENTRY_GAS].bPresent) return Next(CT_GET_GAS_INFO, 0);
      // A file missing from the first PBR set is cleared, so that bPresent and the entries of an
      // earlier loading cannot bring its pass back in InfoStored.
      std::memset(&st.usimCommonInfo.gasInfo, 0, sizeof st.usimCommonInfo.gasInfo);
      if (gCtPbrInfo[0].entry[CT_SIM_ENTRY_AAS].bPresent) return Next(CT_GET_AAS_INFO, 0);
      std::memset(&st.usimCommonInfo.aasInfo, 0, sizeof st.usimCommonInfo.aasInfo);
      return Next(CT_GET_ADN_INFO, 0);
    case CT_READ_GAS_RECORD:
      return XasPass(CT_SIM_GAS, CT_READ_GAS_RECORD);
    case CT_READ_AAS_RECORD:
      return XasPass(CT_SIM_AAS, CT_READ_AAS_RECORD);
    case CT_READ_EXT1_RECORD:
      if (index + 1 < st.usimCommonInfo.ext1RecordCount) {
        st.usimCommonInfo.curIndex = index + 1;
        return Next(CT_READ_EXT1_RECORD, index + 1);
      }
      st.usimCommonInfo.curIndex = 0;
      return Next(CT_SEARCH_ADN_RECORD, CT_SIM_ENTRY_ADN);
    case CT_RELOAD_ADN_INFO:
      return CtSimReloadData(CT_SIM_FDN, FALSE);
    case CT_RELOAD_FDN_INFO:
      return CtSimReloadData(CT_SIM_ADN, FALSE);
    case CT_CHECK_PBC_AND_USIM_RECORD:
      if (index + 1 < st.simInfo[CT_SIM_ADN].recordCount)
        return Next(CT_CHECK_PBC_AND_USIM_RECORD, index + 1);
      _CtSimEndLoading(CT_SIM_ADN, "BmSetPowerSaveMode TRUE : CT_CHECK_PBC_AND_USIM_RECORD !!!!\n");
      return TRUE;
    case CT_USIM_ADN_PASS_DONE:
      AdnPassDone();
      return TRUE;
    case CT_ADD_ADN_RECORDS:
      AddBatch(index);
      return TRUE;
    case CT_READ_MSISDN_RECORD: {
      const INT32 next = NextOfPass(CT_SIM_MSISDN, index);
      if (next >= 0) return Next(CT_READ_MSISDN_RECORD, next);
      __CtSimSendNotify(CT_SIM_MSISDN);
      // After a refresh of type 0 the phonebook itself is reloaded once the own numbers are in,
      // starting with FDN or ADN according to the current mode.
      if (st.bSatRefreshRequest && st.satRefreshType == 0)
        CtSimReloadData(st.bFdnMode ? CT_SIM_FDN : CT_SIM_ADN, TRUE);
      return TRUE;
    }
    case CT_SEARCH_GAS_RECORD:
      // XasPass counts on from curIndex, so it is set to the first used record that FileSearchDone
      // passed in.
      st.usimCommonInfo.curIndex = index;
      return Next(CT_READ_GAS_RECORD, index);
    case CT_SEARCH_AAS_RECORD:
      st.usimCommonInfo.curIndex = index;
      return Next(CT_READ_AAS_RECORD, index);
    case CT_PREPARE_EXT1_RECORD:
      return Next(CT_READ_EXT1_RECORD, index);
    case CT_SEARCH_ADN_RECORD:
      return Next(CT_READ_ADN_RECORD, index);
    case CT_SEARCH_FDN_RECORD:
      return Next(CT_READ_FDN_RECORD, index);
    case CT_SEARCH_SDN_RECORD:
      return Next(CT_READ_SDN_RECORD, index);
    // These commands finish an exchange of their own and have no following request when the edit
    // step did not take them.
    case CT_WRITE_SIM_RECORD:
    case 9:
    case CT_DELETE_GAS_RECORD:
    case CT_DELETE_AAS_RECORD:
    case CT_WRITE_GAS_RECORD:
    case CT_WRITE_AAS_RECORD:
    case CT_READ_NEW_AAS_RECORD:
      return TRUE;
    default:
      SysDebugPrintf(CT_SIM_CODE, "CtSimEventHandler SysNeverGetHere receivedCommand=%d\n",
                     command);
      NEVER_GET_HERE();
      return TRUE;
  }
}
