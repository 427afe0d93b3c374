// SIM file identifiers (DevSimFileId.h): the names of the ids, the decoding
// and numbering of EF PBR records (3GPP TS 31.102, 4.4.2.1) and the way back
// from a platform phonebook id to the card's file id.
//
// The tables are module data, cleared at start and overwritten each time
// the card's EF PBR is read; they are written by the task that reads the
// card and read by the codecs and the modem adaptation's path building.
//
// Relies on the system base (debug output, assertion reports).
#include "DevSimFileId.h"

#include <cstring>

UsimPhoneBookPBR UsimPhoneBookPBRInfo[2];
SimPbookPbrSetInfo _pbrInfo;

namespace {

UINT32 gPbrRecordCounter = 0;  // PBR records decoded, 0..7

constexpr UINT32 kSimCode = SYS_DEBUG_CODE(DEBUG_INFO, MID_SIM);

// The per-set kinds of the phonebook, in the order of the id table.
enum SetKind : int {
  K_ADN,
  K_IAP,
  K_SNE,
  K_ANR,
  K_ANRA,
  K_ANRB,
  K_ANRC,
  K_PBC,
  K_GRP,
  K_UID,
  K_EMAIL,
  K_COUNT
};

// Platform ids per kind: USIM sets 1 and 2, telecom sets 1 to 8.
constexpr UINT16 kUsimIds[K_COUNT][2] = {{0xEF07, 0xEF1A}, {0xEF08, 0xEF20}, {0xEF11, 0xEF1D},
                                         {0xEF10, 0xEF16}, {0xEF13, 0xEF17}, {0xEF14, 0xEF18},
                                         {0xEF15, 0xEF19}, {0xEF09, 0xEF1B}, {0xEF0B, 0xEF1C},
                                         {0xEF03, 0xEF1E}, {0xEF12, 0xEF1F}};
constexpr UINT16 kTelIds[K_COUNT][8] = {
    {0xFF07, 0xFF1A, 0xFF30, 0xFF3A, 0xFF60, 0xFF6C, 0xFF78, 0xFF84},
    {0xFF08, 0xFF20, 0xFF31, 0xFF3B, 0xFF61, 0xFF6D, 0xFF79, 0xFF85},
    {0xFF11, 0xFF1D, 0xFF35, 0xFF3F, 0xFF65, 0xFF71, 0xFF7D, 0xFF89},
    {0xFF10, 0xFF16, 0xFF34, 0xFF3E, 0xFF64, 0xFF70, 0xFF7C, 0xFF88},
    {0xFF13, 0xFF17, 0xFF37, 0xFF41, 0xFF68, 0xFF74, 0xFF80, 0xFF8C},
    {0xFF14, 0xFF18, 0xFF38, 0xFF42, 0xFF69, 0xFF75, 0xFF81, 0xFF8D},
    {0xFF15, 0xFF19, 0xFF50, 0xFF51, 0xFF6A, 0xFF76, 0xFF82, 0xFF8E},
    {0xFF09, 0xFF1B, 0xFF32, 0xFF3C, 0xFF62, 0xFF6E, 0xFF7A, 0xFF86},
    {0xFF0B, 0xFF1C, 0xFF33, 0xFF3D, 0xFF63, 0xFF6F, 0xFF7B, 0xFF87},
    {0xFF03, 0xFF1E, 0xFF39, 0xFF43, 0xFF6B, 0xFF77, 0xFF83, 0xFF8F},
    {0xFF12, 0xFF1F, 0xFF36, 0xFF40, 0xFF66, 0xFF72, 0xFF7E, 0xFF8A}};

// Single files of each phonebook: EXT1, AAS, GAS, CCP1 (USIM, telecom).
constexpr UINT16 kExt1[2] = {0xEF0A, 0xFF0A};
constexpr UINT16 kAas[2] = {0xEF0C, 0xFF0C};
constexpr UINT16 kGas[2] = {0xEF0E, 0xFF0E};
constexpr UINT16 kCcp1[2] = {0xEF02, 0xFF02};

PbrEntryFidInfo* SetSlot(UsimPbrSet& set, int kind) {
  switch (kind) {
    case K_ADN:
      return &set.Adn;
    case K_IAP:
      return &set.Iap;
    case K_SNE:
      return &set.Sne;
    case K_ANR:
    case K_ANRA:
    case K_ANRB:
    case K_ANRC:
      return &set.Anr[kind - K_ANR];
    case K_PBC:
      return &set.Pbc;
    case K_GRP:
      return &set.Grp;
    case K_UID:
      return &set.Uid;
    case K_EMAIL:
      return &set.Email;
    default:
      return nullptr;
  }
}

int KindOfEntry(UINT8 entryType) {
  switch (entryType) {
    case SIM_PBOOK_ENTRY_ADN:
      return K_ADN;
    case SIM_PBOOK_ENTRY_IAP:
      return K_IAP;
    case SIM_PBOOK_ENTRY_SNE:
      return K_SNE;
    case SIM_PBOOK_ENTRY_ANR:
      return K_ANR;
    case SIM_PBOOK_ENTRY_PBC:
      return K_PBC;
    case SIM_PBOOK_ENTRY_GRP:
      return K_GRP;
    case SIM_PBOOK_ENTRY_UID:
      return K_UID;
    case SIM_PBOOK_ENTRY_EMAIL:
      return K_EMAIL;
    default:
      return -1;
  }
}

}  // namespace

const char* SimFileIdName(UINT32 fileID) {
#define SIM_FILE_ID_NAME_(name, value) \
  if (fileID == (value)) return #name;
  SIM_FILE_ID_LIST(SIM_FILE_ID_NAME_)
#undef SIM_FILE_ID_NAME_
  return nullptr;
}

void _SimUtilResetPBRInfo() {
  std::memset(UsimPhoneBookPBRInfo, 0, sizeof UsimPhoneBookPBRInfo);
  std::memset(&_pbrInfo, 0, sizeof _pbrInfo);
  gPbrRecordCounter = 0;
}

BOOL __SimIsPresentFileID(const SimPBookPBRInfo* pPbr, UINT16 fileID, int indexFileID) {
  if (pPbr == nullptr) return FALSE;
  for (int i = 0; i <= indexFileID && i < SIM_PBR_ENTRY_MAX; ++i)
    if (pPbr->entry[i].fileID == fileID) return TRUE;
  return FALSE;
}

void __SimAssignPBRSimFileID(SimPBookPBRInfo* pPbr, UINT32 pbrType, UINT32 phoneBookSet) {
  if (pPbr == nullptr || phoneBookSet < 1 || phoneBookSet > SIM_PBR_SET_MAX) return;
  const bool usim = pbrType == SIM_EFILE_USIM_PHONEBOOK_PBR;
  const int book = usim ? 1 : 0;    // entry of UsimPhoneBookPBRInfo
  const int single = usim ? 0 : 1;  // column of the single-file ids
  const UINT32 n = phoneBookSet;
  const bool rename = usim ? n <= 2 : n <= 8;
  UsimPhoneBookPBR& table = UsimPhoneBookPBRInfo[book];
  UsimPbrSet& set = table.Pbr[n - 1];
  table.bUsed = TRUE;
  table.totalEntryCount = pPbr->totalEntryCount;
  int anrSeen = 0;  // ANR files met earlier in this record
  const int anrLast = usim ? 3 : 2;
  for (int i = 0; i < SIM_PBR_ENTRY_MAX && i < pPbr->totalEntryCount; ++i) {
    SimPBookEntryInfo& e = pPbr->entry[i];
    const UINT16 cardFid = e.fileID;
    switch (e.entryType) {
      case SIM_PBOOK_ENTRY_EXT1:
        table.Ext1.Fid = cardFid;
        e.fileID = kExt1[single];
        continue;
      case SIM_PBOOK_ENTRY_AAS:
        table.Aas.Fid = cardFid;
        e.fileID = kAas[single];
        continue;
      case SIM_PBOOK_ENTRY_GAS:
        table.Gas.Fid = cardFid;
        e.fileID = kGas[single];
        continue;
      case SIM_PBOOK_ENTRY_CCP1:
        table.Ccp1.Fid = cardFid;
        if (n <= 2) e.fileID = kCcp1[single];
        continue;
      default:
        break;
    }
    int kind = KindOfEntry(e.entryType);
    if (kind < 0) continue;
    if (kind == K_ANR) {
      // ANR, then ANRA, ANRB (and ANRC in the USIM-application phonebook);
      // further ANR files reuse the last name and take over its slot.
      kind = K_ANR + (anrSeen < anrLast ? anrSeen : anrLast);
      ++anrSeen;
    }
    SetSlot(set, kind)->Fid = cardFid;
    if (rename) e.fileID = usim ? kUsimIds[kind][n - 1] : kTelIds[kind][n - 1];
  }
}

void __SimUtilSetLocalPBRInfo(SimPBookPBRInfo* pPbr, UINT32 recordCount, UINT32 pbrType) {
  if (pPbr == nullptr) return;
  __SimAssignPBRSimFileID(pPbr, pbrType, recordCount + 1);
  if (recordCount <= 7) _pbrInfo.pbr[recordCount] = *pPbr;
}

BOOL SimUtilDecodePBR(SimPBookPBRInfo* pPbr, const UINT8* pPacket, UINT32 packetLen,
                      UINT32 pbrType) {
  if (pPbr == nullptr || pPacket == nullptr || packetLen == 0) return FALSE;
  std::memset(pPbr, 0, sizeof *pPbr);
  bool allFF = true;
  for (UINT32 i = 0; i < packetLen; ++i)
    if (pPacket[i] != 0xFF) allFF = false;
  if (allFF) return TRUE;  // bUsed FALSE
  if (packetLen < 2 || packetLen < 2u + pPacket[1]) return FALSE;
  pPbr->bUsed = TRUE;
  UINT32 pos = 0;
  while (pos + 2 <= packetLen) {
    const UINT8 tag = pPacket[pos];
    const UINT32 end = pos + 2 + pPacket[pos + 1];
    if (end > packetLen) break;  // the 0xFF filler, or an object cut short
    if (tag >= SIM_PBOOK_LINK_BY_RECORD && tag <= SIM_PBOOK_LINK_BY_TLV) {
      UINT32 in = pos + 2;
      while (in + 2 <= end) {
        const UINT8 ftag = pPacket[in];
        const UINT32 flen = pPacket[in + 1];
        // A file object reaching beyond its constructed object is refused
        // rather than read past it.
        if (in + 2 + flen > end) break;
        if (ftag >= SIM_PBOOK_ENTRY_ADN && ftag <= SIM_PBOOK_ENTRY_CCP1 && flen >= 2 &&
            pPbr->totalEntryCount < SIM_PBR_ENTRY_MAX) {
          SimPBookEntryInfo& e = pPbr->entry[pPbr->totalEntryCount++];
          e.entryType = ftag;
          e.linkType = tag;
          e.fileID = static_cast<UINT16>(pPacket[in + 2] << 8 | pPacket[in + 3]);
          if (flen > 2) {
            e.shortFileID = pPacket[in + 4];
            e.bSFIPresent = e.shortFileID != 0;
          }
        }
        in += 2 + flen;
      }
    }
    pos = end;
  }
  __SimUtilSetLocalPBRInfo(pPbr, gPbrRecordCounter, pbrType);
  gPbrRecordCounter = (gPbrRecordCounter + 1) % SIM_PBR_SET_MAX;
  return TRUE;
}

UINT16 SimGetRealFID(UINT32 SimFID) {
  int book;
  bool usim;
  if (SimFID >= 0xEF01 && SimFID <= 0xEF20) {
    book = 1;
    usim = true;
  } else if (SimFID >= 0xFF01 && SimFID <= 0xFF8F) {
    book = 0;
    usim = false;
  } else {
    return 0xFFFF;
  }
  const UsimPhoneBookPBR& table = UsimPhoneBookPBRInfo[book];
  const int single = usim ? 0 : 1;
  if (SimFID == kExt1[single]) return table.Ext1.Fid;
  if (SimFID == kAas[single]) return table.Aas.Fid;
  if (SimFID == kGas[single]) return table.Gas.Fid;
  if (SimFID == kCcp1[single]) return table.Ccp1.Fid;
  const int sets = usim ? 2 : 8;
  for (int kind = 0; kind < K_COUNT; ++kind)
    for (int s = 0; s < sets; ++s) {
      const UINT16 id = usim ? kUsimIds[kind][s] : kTelIds[kind][s];
      if (id != SimFID) continue;
      // The telecom ANRC of sets 1 to 4 has no slot: the telecom phonebook
      // keeps three ANR files a set.
      if (!usim && kind == K_ANRC && s < 4) return 0xFFFF;
      UsimPbrSet set = table.Pbr[s];
      return SetSlot(set, kind)->Fid;
    }
  return 0xFFFF;
}

BOOL __SimUtilIsPresentEfA9Type(UINT8 linkType, UINT16 fileId) {
  for (int s = 0; s < SIM_PBR_SET_MAX; ++s)
    for (int i = 0; i < SIM_PBR_ENTRY_MAX; ++i)
      if (_pbrInfo.pbr[s].entry[i].fileID == fileId)
        return _pbrInfo.pbr[s].entry[i].linkType == linkType ? TRUE : FALSE;
  return FALSE;
}

void __SimPrintPbrFileId(char* pDump, UINT32 fileID) {
  if (!REQUIRE(pDump)) return;
  if (!REQUIRE(fileID >= SIM_EFILE_DIR && fileID < SIM_EFILE_INVALID)) return;
  if (fileID == SIM_EFILE_DIR) {
    std::strcpy(pDump, "SIM_EFILE_DIR");
    return;
  }
  SysDebugPrintf(kSimCode, "__SimPrintSimFileId: fileID=%d\n", static_cast<int>(fileID));
}

UINT8 SimPhonebookKindOf(UINT32 id) {
  const bool usim = id >= 0xEF01 && id <= 0xEF20;
  const bool tel = id >= 0xFF01 && id <= 0xFF8F;
  if (!usim && !tel) return 0;
  const int single = usim ? 0 : 1;
  if (id == (usim ? 0xEF01u : 0xFF01u)) return SIM_PBOOK_KIND_PBR;
  if (id == (usim ? 0xEF04u : 0xFF04u)) return SIM_PBOOK_KIND_PSC;
  if (id == (usim ? 0xEF05u : 0xFF05u)) return SIM_PBOOK_KIND_CC;
  if (id == (usim ? 0xEF06u : 0xFF06u)) return SIM_PBOOK_KIND_PUID;
  if (id == kExt1[single]) return SIM_PBOOK_ENTRY_EXT1;
  if (id == kAas[single]) return SIM_PBOOK_ENTRY_AAS;
  if (id == kGas[single]) return SIM_PBOOK_ENTRY_GAS;
  if (id == kCcp1[single]) return SIM_PBOOK_ENTRY_CCP1;
  static constexpr UINT8 kEntry[K_COUNT] = {
      SIM_PBOOK_ENTRY_ADN, SIM_PBOOK_ENTRY_IAP, SIM_PBOOK_ENTRY_SNE,  SIM_PBOOK_ENTRY_ANR,
      SIM_PBOOK_ENTRY_ANR, SIM_PBOOK_ENTRY_ANR, SIM_PBOOK_ENTRY_ANR,  SIM_PBOOK_ENTRY_PBC,
      SIM_PBOOK_ENTRY_GRP, SIM_PBOOK_ENTRY_UID, SIM_PBOOK_ENTRY_EMAIL};
  for (int kind = 0; kind < K_COUNT; ++kind)
    for (int s = 0; s < (usim ? 2 : 8); ++s)
      if ((usim ? kUsimIds[kind][s] : kTelIds[kind][s]) == id)
        return usim && kind == K_ANRC ? 0 : kEntry[kind];
  static constexpr UINT16 kEmailA[] = {0xFF44, 0xFF45, 0xFF46, 0xFF47,
                                       0xFF67, 0xFF73, 0xFF7F, 0xFF8B};
  for (UINT16 e : kEmailA)
    if (e == id) return SIM_PBOOK_ENTRY_EMAIL;
  return 0;
}
