// Phonebook files of the simulated SIM card (see CtSimCard.h).
#include "CtSimCard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "EventMgr.h"
#include "TimeMgr.h"
#include "simmodem/SimModem.h"

namespace cttest {

namespace {

// Packs two digits to a byte, the first in the low half. An even position also sets the high half
// to F, so an odd count ends with its filler: "123" gives 21 F3. Bytes after the last digit are
// not touched, so callers fill the record with 0xFF first. The text may hold digits, '*' and '#';
// a '+' has no code here and goes through the callers' `intl`.
void PutBcd(UInt8* p, const std::string& digits) {
  for (size_t i = 0; i < digits.size() && i < 20; i++) {
    UInt8 v;
    switch (digits[i]) {
      case '*':
        v = 0xA;
        break;
      case '#':
        v = 0xB;
        break;
      default:
        v = (UInt8)(digits[i] - '0');
        break;
    }
    if (i % 2 == 0)
      p[i / 2] = (UInt8)(0xF0 | v);
    else
      p[i / 2] = (UInt8)((p[i / 2] & 0x0F) | v << 4);
  }
}

// ASCII text in the GSM default alphabet (the few characters whose codes
// differ from ASCII).
Bytes Gsm(const std::string& text) {
  Bytes b;
  for (char c : text) b.push_back(c == '@' ? 0x00 : c == '$' ? 0x02 : c == '_' ? 0x11 : (UInt8)c);
  return b;
}

// Filled by OnContactEvent and emptied by CreateContactHandler; gDbResults only grows here, so a
// test that needs a fresh list clears it through DbResults().
std::vector<UINT16> gNotifications;
std::vector<int> gDbResults;

BOOL OnContactEvent(WmState*, WmEvent* ev) {
  if (ev->any.type == EV_NOTIFY) gNotifications.push_back(ev->notify.nType);
  return TRUE;
}

WmEventMapEntry kContactMap[] = {{0x0000, 0xFFFF, OnContactEvent}, {0xFFFF, 0xFFFF, nullptr}};

}  // namespace

// The last 14 bytes are fixed: length, type of number, ten BCD bytes, capability and extension id.
// The alpha part gets the rest, so `len` must be at least 14; 28 leaves 14 name bytes, and a
// longer name is cut.
Bytes Xdn(const Bytes& alpha, const std::string& number, int len, bool intl, UInt8 ext) {
  Bytes r((size_t)len, 0xFF);
  const int x = len - 14;
  std::copy(alpha.begin(), alpha.begin() + std::min<size_t>(alpha.size(), (size_t)x), r.begin());
  UInt8* n = r.data() + x;
  // With no number and no `intl`, the length and type bytes keep the 0xFF of an empty record.
  if (!number.empty() || intl) {
    const size_t digits = std::min<size_t>(number.size(), 20);
    // The length counts the type byte as well as the BCD bytes: 7 digits take 4 bytes, so 5 is
    // stored.
    n[0] = (UInt8)((digits + 1) / 2 + 1);
    n[1] = intl ? 0x91 : 0x81;
    PutBcd(n + 2, number.substr(0, digits));
  }
  n[12] = 0xFF;
  n[13] = ext;
  return r;
}

Bytes Xdn(const char* name, const std::string& number, int len, bool intl, UInt8 ext) {
  return Xdn(Gsm(name), number, len, intl, ext);
}

Bytes Ext(const std::string& digits, UInt8 next) {
  Bytes r(13, 0xFF);
  r[0] = 0x02;
  // Counts BCD bytes alone, as there is no type byte here: "22" gives 1. PutBcd stops at 20
  // digits, so byte 12 stays free for `next`.
  r[1] = (UInt8)((std::min<size_t>(digits.size(), 20) + 1) / 2);
  PutBcd(r.data() + 2, digits);
  r[12] = next;
  return r;
}

Bytes Anr(UInt8 aasId, const std::string& number, int len, bool intl, UInt8 sfi, UInt8 adnRecord) {
  Bytes r((size_t)len, 0xFF);
  r[0] = aasId;
  const size_t digits = std::min<size_t>(number.size(), 20);
  // Unlike in Xdn, an empty number still gets a length (1) and a type byte.
  r[1] = (UInt8)((digits + 1) / 2 + 1);
  r[2] = intl ? 0x91 : 0x81;
  PutBcd(r.data() + 3, number.substr(0, digits));
  r[13] = 0xFF;
  r[14] = 0xFF;
  // The link to the ADN record needs both a 17-byte record and a short file id; otherwise those
  // bytes stay 0xFF.
  if (len >= 17 && sfi != 0) {
    r[15] = sfi;
    r[16] = adnRecord;
  }
  return r;
}

Bytes Text(const std::string& text, int len, bool typeTwo, UInt8 sfi, UInt8 adnRecord) {
  Bytes r((size_t)len, 0xFF);
  // A type 2 record gives its last two bytes to the link, so 22 bytes hold 20 of text.
  const int room = typeTwo ? len - 2 : len;
  const Bytes g = Gsm(text);
  std::copy(g.begin(), g.begin() + std::min<size_t>(g.size(), (size_t)room), r.begin());
  if (typeTwo) {
    r[(size_t)len - 2] = sfi;
    r[(size_t)len - 1] = adnRecord;
  }
  return r;
}

CtSimRecord SimCardRecord(CtSimFileID file, const char* name, const char* number) {
  CtSimRecord r;
  CtSimClearRecord(&r);
  r.xdnRecord.bUsed = 1;
  // Set after the clearing, because 0 is a valid extension record index.
  r.xdnRecord.extIndex = -1;
  r.xdnRecord.simFileID = file;
  std::snprintf(r.xdnRecord.szName, sizeof r.xdnRecord.szName, "%s", name);
  std::snprintf(r.xdnRecord.szPhoneNumber, sizeof r.xdnRecord.szPhoneNumber, "%s", number);
  return r;
}

SimReadFileCnfData* ReadAnswer(UINT16 fileID, UINT32 dataLen) {
  auto* cnf = static_cast<SimReadFileCnfData*>(MemAlloc(sizeof(SimReadFileCnfData)));
  std::memset(cnf, 0, sizeof *cnf);
  cnf->fileID = fileID;
  // Only the length is noted; no buffer of that size is allocated.
  cnf->dataLen = dataLen;
  return cnf;
}

Bytes File(int count, int len, const std::vector<Bytes>& records, UInt8 fill) {
  Bytes f((size_t)(count * len), fill);
  // Records beyond `count` are dropped, longer ones cut to `len`, and shorter ones keep `fill` at
  // their end.
  for (size_t i = 0; i < records.size() && (int)i < count; i++)
    std::copy(records[i].begin(),
              records[i].begin() + std::min<size_t>(records[i].size(), (size_t)len),
              f.begin() + (long)(i * (size_t)len));
  return f;
}

Bytes Record(UInt16 efid, int len, int n) {
  Bytes f = SimNetFile(efid);
  const size_t at = (size_t)(n - 1) * (size_t)len;
  // A record number below 1 or past the end of the file gives an empty result, which differs from
  // a record full of 0xFF.
  if (n < 1 || at + (size_t)len > f.size()) return {};
  return Bytes(f.begin() + (long)at, f.begin() + (long)(at + (size_t)len));
}

void SetRecordFile(UInt16 efid, int len, const Bytes& bytes, UInt8 readAcl, UInt8 updateAcl) {
  SimNetSetFile(efid, SIM_KIT_FTYPE_LINEAR_FIXED, (UInt8)len, bytes, readAcl, updateAcl);
}

Bytes Pbr(const std::vector<PbrFile>& a8, const std::vector<PbrFile>& a9,
          const std::vector<PbrFile>& aa, int len) {
  Bytes r;
  // Appends one object: tag, length, then its file entries. {0xC0, 0x4F3A, 1} under 0xA8 becomes
  // A8 05 C0 03 4F 3A 01; without a short file id the entry's length is 2. An empty list adds
  // nothing.
  auto object = [&r](UInt8 tag, const std::vector<PbrFile>& files) {
    if (files.empty()) return;
    Bytes inner;
    for (const PbrFile& f : files) {
      inner.push_back(f.tag);
      inner.push_back(f.sfi != 0 ? 3 : 2);
      inner.push_back((UInt8)(f.fid >> 8));
      inner.push_back((UInt8)f.fid);
      if (f.sfi != 0) inner.push_back(f.sfi);
    }
    r.push_back(tag);
    r.push_back((UInt8)inner.size());
    r.insert(r.end(), inner.begin(), inner.end());
  };
  object(0xA8, a8);
  object(0xA9, a9);
  object(0xAA, aa);
  // Pads with 0xFF, but also cuts objects that need more than `len` bytes.
  r.resize((size_t)len, 0xFF);
  return r;
}

SimNetCard Usim(UInt8 iccidLast) {
  SimNetCard card = OpenSimCard({0x98, 0x34, 0x40, 0x01, 0x23, 0x45, 0x67, 0x89, 0x01, iccidLast},
                                "214040123456789");
  card.type = SIM_APPL_3G;
  return card;
}

SimNetCard GsmCard(UInt8 iccidLast, bool sdn) {
  SimNetCard card = OpenSimCard({0x98, 0x34, 0x40, 0x01, 0x23, 0x45, 0x67, 0x89, 0x01, iccidLast},
                                "214040123456789");
  // Each service takes two bits, so 0x3C in the fifth byte switches on the two services behind
  // `sdn`.
  card.sst = {0xFF, 0x3F, 0xFF, 0x00, (UInt8)(sdn ? 0x3C : 0x00)};
  return card;
}

namespace {
// Keeps the calls that start with `request` and name a record, and cuts out the word before " rec
// " up to " len". Taking SimModemCalls().size() before an action and passing it as `from` leaves
// out earlier calls.
std::vector<std::string> RecordCalls(const char* request, size_t from) {
  std::vector<std::string> out;
  const std::vector<std::string> calls = SimModemCalls();
  for (size_t i = from; i < calls.size(); i++) {
    const std::string& l = calls[i];
    if (l.rfind(request, 0) != 0) continue;
    const size_t rec = l.find(" rec ");
    if (rec == std::string::npos) continue;
    const size_t efid = l.rfind(' ', rec - 1);
    out.push_back(l.substr(efid + 1, rec - efid - 1) + l.substr(rec, l.find(" len", rec) - rec));
  }
  return out;
}
}  // namespace

std::vector<std::string> RecordReads(size_t from) {
  return RecordCalls("SIM_SendRecordEFileReadReq", from);
}
std::vector<std::string> RecordUpdates(size_t from) {
  return RecordCalls("SIM_SendLinearEFileUpdateReq", from);
}

std::vector<std::string> ReadsOf(std::initializer_list<UInt16> files, size_t from) {
  std::vector<std::string> out;
  // The reads stay in the order the card got them, whatever the order of `files`.
  for (const std::string& r : RecordReads(from)) {
    for (UInt16 f : files) {
      char id[8];
      std::snprintf(id, sizeof id, "%04X ", f);
      if (r.rfind(id, 0) == 0) out.push_back(r);
    }
  }
  return out;
}

bool SimRunUntil(const std::function<bool()>& done, int maxMs) {
  const ULONG start = TmGetElapsedTime();
  WmEvent ev;
  while (!done()) {
    if ((int)(TmGetElapsedTime() - start) > maxMs) return false;
    // The short wait makes the loop check `done` and the time limit again even when no event
    // comes.
    if (WmReceiveEvent(50, &ev, nullptr)) WmProcessEvent(&ev);
  }
  return true;
}

void SimRunQuiet(int quietMs) {
  // Each event starts the wait anew, so a timer that fires more often than `quietMs` would keep
  // this running.
  WmEvent ev;
  while (WmReceiveEvent(quietMs, &ev, nullptr)) WmProcessEvent(&ev);
}

int LoadPhonebook() {
  CtSimLoadData();
  // On a timeout the status is still CT_LOAD_MEMORY_INITIALIZE, so the caller sees it in the
  // returned value unless the quiet run below completes the load.
  SimRunUntil([] { return CtSimGetStateInfo()->memLoadingStatus != CT_LOAD_MEMORY_INITIALIZE; });
  SimRunQuiet();
  return CtSimGetStateInfo()->memLoadingStatus;
}

std::vector<UINT16>& ContactNotifications() { return gNotifications; }

void CreateContactHandler() {
  gNotifications.clear();
  // The current handler is put back afterwards, so the test goes on in the context it had before.
  const HEventHandler current = WmGetCurrentEventHandler();
  WmCreateEventHandler("Contact", nullptr, kContactMap, INVALID_HOBJ, EM_EH_CREATE_START);
  WmSetCurrentEventHandler(current);
}

std::vector<int>& DbResults() { return gDbResults; }
void RecordDbResult(void*, CtDbOpRet result) { gDbResults.push_back(result); }

}  // namespace cttest
