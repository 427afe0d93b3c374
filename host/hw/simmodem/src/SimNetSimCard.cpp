// The SIM card of the simulated network as the SIM adaptation sees it
// (SimFileApi.h, SimNet.h): the card in the slot with its elementary files
// and access conditions, PIN1/PUK1 and PIN2/PUK2 with their attempt
// counters, fixed dialling, detection and the kit's cached-data indication,
// and the file and CHV requests answered to their callbacks 50 ms later.
//
// What the card stores (its files, codes, counters and identity) is its
// store (SimNetInternal.h), which the card file keeps when the board has
// one: every change is written through before the request that made it is
// answered. The codes are kept as salted digests. A card taken out of the
// slot keeps its store and answers no request until it is put back.
//
// Files are kept by the card's file id alone (the directory of a request is
// logged but not used to find the file), which is enough for a card whose
// ids do not repeat across directories.
//
// Relies on the model's schedule (SimNetInternal.h) and libcrypto (the
// codes' digests and salts).
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SimNetInternal.h"

namespace {

using simnet::CardCode;
using simnet::CardFile;

// The slot flags and verified flags last for one stay of the card in the slot, while store is what
// is kept. SimNetSetCard and SetCardStore replace the whole struct, and PutCardBack resets the
// session part but leaves the store as it was.
struct Card {
  bool present = false;   // a card is in the slot
  bool detected = false;  // its detection was sent
  // Not the same as !present: before a card is set both flags are false, and a request then gets
  // SIMACCESS_NOT_FOUND from Missing instead of SIMACCESS_NO_SIM.
  bool out = false;       // it was taken out, and answers nothing
  bool pin1Verified = false;
  bool pin2Verified = false;
  // Extra length the next file-data or seek answer claims beyond its real bytes; it is used once
  // and then goes back to 0.
  UInt16 damage = 0;
  simnet::CardStore store;
};

// Made on first use by C() and never replaced as an object. New cards are assigned into it, so
// references from C() stay valid, though they then show the new card.
Card* gCard;

Card& C() {
  if (gCard == nullptr) gCard = new Card();
  return *gCard;
}

constexpr UInt32 kAnswerMs = 50;
constexpr UInt32 kCacheReadyMs = 200;

// Blocking has no flag of its own. It follows from a counter of 0 in the store, so a block
// survives taking the card out and putting it back.
bool Pin1Blocked() { return C().store.cfg.pin1Attempts == 0; }
bool Puk1Blocked() { return C().store.cfg.puk1Attempts == 0; }
// A disabled PIN1 counts as settled without being verified, so files with condition 1 are open on
// such a card from the start.
bool Pin1Settled() { return !C().store.cfg.pin1Enabled || C().pin1Verified; }

// The kit's cache of the card's files is ready a while after the PIN is
// settled; a card taken out meanwhile has no cache to report.
void CachedDataReadyLater() {
  simnet::After(kCacheReadyMs, [] {
    if (C().present && C().detected) simnet::Broadcast(MSG_SIM_CACHED_DATA_READY_IND, nullptr, 0);
  });
}

// An access condition nibble against the PIN state.
SIMAccess_t Allowed(UInt8 acl) {
  if (acl == 0) return SIMACCESS_SUCCESS;
  if (acl == 1) return Pin1Settled() ? SIMACCESS_SUCCESS : SIMACCESS_NEED_CHV1;
  if (acl == 2) return C().pin2Verified ? SIMACCESS_SUCCESS : SIMACCESS_NEED_CHV2;
  // Conditions from 3 up are refused whatever the PIN state. The default files use 15 this way for
  // contents that no request may update.
  return SIMACCESS_NO_ACCESS;
}

// A file of the card in the slot; none while the card is out.
CardFile* Find(UInt16 efid) {
  if (C().out) return nullptr;
  auto it = C().store.files.find(efid);
  return it == C().store.files.end() ? nullptr : &it->second;
}

// The answer to a request for a file Find does not give.
SIMAccess_t Missing() { return C().out ? SIMACCESS_NO_SIM : SIMACCESS_NOT_FOUND; }

// Builds log text only, such as "df 7F20 path 3F00 7F20". It stops at SIM_PATH_MAX even when
// pathLen is larger, and a null path leaves just the directory part.
std::string Path(UInt16 dfile, UInt8 pathLen, const UInt16* path) {
  char b[48];
  std::snprintf(b, sizeof b, "df %04X path", static_cast<unsigned>(dfile));
  std::string s = b;
  for (UInt8 i = 0; i < pathLen && i < SIM_PATH_MAX && path != nullptr; ++i) {
    std::snprintf(b, sizeof b, " %04X", static_cast<unsigned>(path[i]));
    s += b;
  }
  return s;
}

// A file-data answer: header plus the bytes (a damaged answer claims more).
void ReplyData(CallbackFunc_t cb, UInt8 id, MsgType_t type, SIMAccess_t result,
               const std::vector<UInt8>& bytes) {
  SIM_EFILE_DATA_t d{};
  d.result = result;
  // Bytes beyond SIM_EFILE_DATA_MAX are cut off here, which keeps the copy inside d.data. A
  // whole-file read of a larger file therefore succeeds with only its beginning.
  const UInt16 n = static_cast<UInt16>(std::min<size_t>(bytes.size(), SIM_EFILE_DATA_MAX));
  if (n > 0) std::memcpy(d.data, bytes.data(), n);
  // With 10 bytes and a damage of 5, data_len says 15 while the message still carries the header
  // and 10 bytes. Error answers pass through here too, so they also use up the damage.
  d.data_len = static_cast<UInt16>(n + C().damage);
  C().damage = 0;
  simnet::Reply(cb, id, type, &d, static_cast<UInt16>(SIM_EFILE_DATA_HEADER + n));
}

void ReplyResult(CallbackFunc_t cb, UInt8 id, MsgType_t type, SIMAccess_t r) {
  SIM_ACCESS_RESULT_t a{r};
  simnet::Reply(cb, id, type, &a, sizeof a);
}

constexpr int kCodeSaltBytes = 16;
constexpr int kCodeDigestBytes = 32;
// Digest takes the rounds from here and not from the stored code, so a change makes the codes
// already in a kept store stop matching.
constexpr int kCodeRounds = 10000;

// PBKDF2 with SHA-256 over the digits. A failure gives an empty vector, which CardCodeMatches has
// to tell apart from a real digest.
std::vector<UInt8> Digest(const std::string& digits, const std::vector<UInt8>& salt) {
  std::vector<UInt8> out(kCodeDigestBytes);
  if (PKCS5_PBKDF2_HMAC(digits.data(), static_cast<int>(digits.size()), salt.data(),
                        static_cast<int>(salt.size()), kCodeRounds, EVP_sha256(), kCodeDigestBytes,
                        out.data()) != 1)
    out.clear();
  return out;
}

bool CodeIs(const char* given, const CardCode& want) {
  // The length is looked for at most one character past the limit, so an overlong code is refused
  // instead of being cut to a prefix that might match. It also spares the digest work for such
  // input.
  return given != nullptr && strnlen(given, SIM_CHV_CODE_MAX + 1) <= SIM_CHV_CODE_MAX &&
         simnet::CardCodeMatches(want, given);
}

// Reads the type, ecc and cphsInfo from the store's configuration, so that must be filled in
// first. The two numbers after the record length are the read and the update condition.
void AddDefaultFiles() {
  Card& c = C();
  // Blank records are all 0xFF, the usual content of unused SIM storage; records(10, 28) gives 280
  // such bytes.
  auto records = [](UInt8 count, UInt8 len) { return std::vector<UInt8>(count * len, 0xFF); };
  c.store.files[0x6F3A] = {SIM_KIT_FTYPE_LINEAR_FIXED, 28, 1, 1, records(10, 28)};
  // Reading needs PIN1, but updating needs PIN2, unlike the file before it.
  c.store.files[0x6F3B] = {SIM_KIT_FTYPE_LINEAR_FIXED, 28, 1, 2, records(5, 28)};
  std::vector<UInt8> sms = records(5, 176);
  // The first byte of an SMS record is its status, and 0 marks it free. With 176-byte records
  // these are offsets 0, 176, 352, 528 and 704; left at 0xFF the records would not read as free.
  for (int i = 0; i < 5; ++i) sms[i * 176] = 0x00;
  c.store.files[0x6F3C] = {SIM_KIT_FTYPE_LINEAR_FIXED, 176, 1, 1, sms};
  if (c.store.cfg.type == SIM_APPL_3G) {
    std::vector<UInt8> uecc;
    // The configuration holds emergency numbers as 3 bytes each, and a USIM needs them as 8-byte
    // records: the number, four 0xFF bytes and the category. An incomplete entry at the end is
    // dropped, so 7 bytes give two records.
    for (size_t i = 0; i + 3 <= c.store.cfg.ecc.size(); i += 3) {
      std::vector<UInt8> rec(c.store.cfg.ecc.begin() + i, c.store.cfg.ecc.begin() + i + 3);
      rec.resize(8, 0xFF);
      rec[7] = 0x01;  // service category
      uecc.insert(uecc.end(), rec.begin(), rec.end());
    }
    // One blank record keeps the file readable by record; with no bytes even record 1 would be out
    // of range.
    if (uecc.empty()) uecc.assign(8, 0xFF);
    c.store.files[0x6FB7] = {SIM_KIT_FTYPE_LINEAR_FIXED, 8, 0, 15, uecc};
  } else {
    // A SIM has the same file id as a transparent file, so the configured bytes go in unchanged
    // and the record length is 0, which the record requests take as no such file.
    c.store.files[0x6FB7] = {SIM_KIT_FTYPE_TRANSPARENT, 0, 0, 15, c.store.cfg.ecc};
  }
  if (!c.store.cfg.cphsInfo.empty())
    c.store.files[0x6F16] = {SIM_KIT_FTYPE_TRANSPARENT, 0, 1, 15, c.store.cfg.cphsInfo};
}

// The detection of the card in the slot, with its language files.
void ReportCard() {
  Card& c = C();
  SIM_DETECTION_t d{};
  // Language slots the card does not fill must read 0xFF, not 0, so this has to come before the
  // fields are set.
  std::memset(&d, 0xFF, sizeof d);
  d.sim_appl_type = c.store.cfg.type;
  // Set before the cached-data step below, whose delayed check sends nothing for a card that is
  // not detected.
  c.detected = true;
  if (c.store.cfg.type == SIM_APPL_3G) {
    // EF LI holds two-letter codes; the card's list is given as codes.
    static const char* kLang[] = {"de", "en", "it", "fr", "es"};
    // Each language takes two bytes, so 15 entries fill bytes 0 to 29. A list of {1, 0} becomes
    // "en" then "de"; a code of 5 or more has no entry in kLang and becomes "xx".
    for (size_t i = 0; i < c.store.cfg.lp.size() && i < 15; ++i) {
      const char* l = c.store.cfg.lp[i] < 5 ? kLang[c.store.cfg.lp[i]] : "xx";
      d.li_language_list[2 * i] = static_cast<UInt8>(l[0]);
      d.li_language_list[2 * i + 1] = static_cast<UInt8>(l[1]);
    }
  } else if (!c.store.cfg.lp.empty()) {
    std::memcpy(d.lp_language_list, c.store.cfg.lp.data(),
                std::min<size_t>(c.store.cfg.lp.size(), 15));
  }
  simnet::Broadcast(MSG_SIM_DETECTION_IND, &d, sizeof d);
  // With PIN1 still to be entered, the indication waits until AfterPin1Settled sees the PIN become
  // settled.
  if (Pin1Settled()) CachedDataReadyLater();
}

void ReportEmptySlot() {
  SIM_DETECTION_t d{};
  std::memset(&d, 0xFF, sizeof d);
  d.sim_appl_type = SIM_APPL_INVALID;
  simnet::Broadcast(MSG_SIM_DETECTION_IND, &d, sizeof d);
}
}  // namespace

namespace simnet {

bool CardPresent() { return C().present; }
bool CardDetected() { return C().present && C().detected; }
// Acts only while no detection has been sent; a card already reported stays in. A search still
// running in SimNetInsertCard then ends with the empty slot reported.
void TakeUndetectedCardOut() {
  if (C().detected) return;
  C().present = false;
  C().out = true;
}
bool CardOut() { return C().out; }

// Hands out the live store, not a copy, so a change through it takes effect at once but is written
// through only when CardChanged is called.
CardStore& Store() { return C().store; }

// Each call draws a new salt, so equal digits give different digests and two codes can be compared
// only through CardCodeMatches.
CardCode MakeCardCode(const std::string& digits) {
  CardCode c;
  c.salt.resize(kCodeSaltBytes);
  if (RAND_bytes(c.salt.data(), kCodeSaltBytes) != 1) c.salt.assign(kCodeSaltBytes, 0);
  c.digest = Digest(digits, c.salt);
  return c;
}

bool CardCodeMatches(const CardCode& code, const std::string& given) {
  const std::vector<UInt8> d = Digest(given, code.salt);
  // The empty check matters: if the digest failed both when the code was made and now, two empty
  // vectors would compare equal and any code would pass.
  return !d.empty() && d == code.digest;
}

// Serves two names, each as text or as length. The comparison with MS_SIM_ELEM_CPHS_ONS_LEN picks
// the name and so relies on the order of the enumerators. For text, out must hold the full 25 or
// 10 bytes, as the unused rest is filled with 0xFF; for a length it receives one byte.
Boolean CardCphsElement(MSElement_t element, void* out) {
  if (out == nullptr || !C().present) return false;
  const std::string& s =
      element <= MS_SIM_ELEM_CPHS_ONS_LEN ? C().store.cfg.ons : C().store.cfg.onss;
  const size_t max = element <= MS_SIM_ELEM_CPHS_ONS_LEN ? 25 : 10;
  // The length elements use the same limit as the text, so a reported length never exceeds the
  // bytes the text element gives.
  const size_t n = std::min(s.size(), max);
  if (element == MS_SIM_ELEM_CPHS_ONS || element == MS_SIM_ELEM_CPHS_ONSS) {
    std::memset(out, 0xFF, max);
    if (n > 0) std::memcpy(out, s.data(), n);
  } else {
    *static_cast<UInt8*>(out) = static_cast<UInt8>(n);
  }
  return true;
}

}  // namespace simnet

// ---- Scripting ----------------------------------------------------------------------------------

void SimNetSetCard(const SimNetCard& card) {
  Card& c = C();
  // Everything of the previous card goes, including its files, verified PINs and pending damage.
  // Files added with SimNetSetFile must therefore be set after this call.
  c = Card();
  c.present = true;
  c.store.cfg = card;
  c.store.pin1 = simnet::MakeCardCode(card.pin1);
  c.store.puk1 = simnet::MakeCardCode(card.puk1);
  c.store.pin2 = simnet::MakeCardCode(card.pin2);
  c.store.puk2 = simnet::MakeCardCode(card.puk2);
  // The copied configuration still holds the codes in plain text. They are cleared once the
  // digests exist and before CardChanged, so that only the digests are written.
  c.store.cfg.pin1.clear();
  c.store.cfg.puk1.clear();
  c.store.cfg.pin2.clear();
  c.store.cfg.puk2.clear();
  AddDefaultFiles();
  simnet::CardChanged();
}

namespace simnet {

// Puts in a card from a complete store. The PINs start unverified and the card undetected, but the
// attempt counters are those of the store, and no default files are added.
void SetCardStore(const CardStore& store) {
  Card& c = C();
  c = Card();
  c.present = true;
  c.store = store;
}

// The same card returns with its files and counters, but its PIN must be entered again and its
// detection sent again. Nothing is reported here; that takes SimNetInsertCard.
void PutCardBack() {
  Card& c = C();
  c.present = true;
  c.detected = false;
  c.out = false;
  c.pin1Verified = c.pin2Verified = false;
}

}  // namespace simnet

void SimNetInsertCard(UInt32 afterMs) {
  simnet::After(afterMs, [] {
    if (C().present) {
      ReportCard();
      return;
    }
    // No card answers: the kit tries again until its search ends, then
    // reports the slot as it finds it.
    simnet::After(SIMNET_CARD_SEARCH_MS, [] {
      // The slot may have changed during the search, so it is looked at afresh: still empty
      // reports the empty slot, a card that has come is reported now, and one already detected is
      // not reported twice.
      if (!C().present)
        ReportEmptySlot();
      else if (!C().detected)
        ReportCard();
    });
  });
}

void SimNetRemoveCard(UInt32 afterMs) {
  simnet::After(afterMs, [] {
    C().present = false;
    C().detected = false;
    // From here Find gives no file and Missing answers SIMACCESS_NO_SIM, including for requests
    // already waiting for their 50 ms. The verified flags stay until PutCardBack clears them.
    C().out = true;
    ReportEmptySlot();
  });
}

// Adds the file or replaces one with the same id completely, conditions included. A recLen of 0
// makes it transparent, so only the binary and whole-file requests can read it.
void SimNetSetFile(UInt16 efid, UInt8 fileType, UInt8 recLen, const std::vector<UInt8>& bytes,
                   UInt8 readAcl, UInt8 updateAcl) {
  C().store.files[efid] = {fileType, recLen, readAcl, updateAcl, bytes};
  simnet::CardChanged();
}

// Ignores the access conditions, but goes through Find: a card that is out gives an empty vector,
// just as an unknown file does.
std::vector<UInt8> SimNetFile(UInt16 efid) {
  CardFile* f = Find(efid);
  return f != nullptr ? f->bytes : std::vector<UInt8>();
}

UInt8 SimNetPin1AttemptsLeft() { return C().store.cfg.pin1Attempts; }
UInt8 SimNetPuk1AttemptsLeft() { return C().store.cfg.puk1Attempts; }
void SimNetDamageNextFileAnswer(UInt16 claim) { C().damage = claim; }

// ---- State of the card --------------------------------------------------------------------------

SIM_APPL_TYPE_t SIM_GetApplicationType() {
  return C().present && C().detected ? C().store.cfg.type : SIM_APPL_INVALID;
}

SIM_PIN_Status_t SIM_GetPinStatus() {
  if (!C().present) return SIM_ABSENT_STATUS;
  // Blocking is tested before the settled state, so a card with PIN1 at 0 attempts reports the PUK
  // state even if PIN1 is disabled or was verified earlier.
  if (Pin1Blocked()) return Puk1Blocked() ? SIM_PUK_BLOCK_STATUS : SIM_PUK_STATUS;
  return Pin1Settled() ? PIN_READY_STATUS : SIM_PIN_STATUS;
}

CHVStatus_t SIM_GetPin1Status() {
  const Card& c = C();
  if (!c.present) return CHVSTATUS_CHV_NOT_AVAILABLE;
  if (Pin1Blocked()) return Puk1Blocked() ? CHVSTATUS_CHV_UNBL_BLOCKED : CHVSTATUS_CHV_BLOCKED;
  // Keeps a disabled PIN apart from a verified one, which SIM_GetPinStatus reports alike as ready.
  if (!c.store.cfg.pin1Enabled) return CHVSTATUS_CHV_NOT_NEEDED;
  return c.pin1Verified ? CHVSTATUS_CHV_VERIFIED : CHVSTATUS_CHV_NEEDED;
}

CHVStatus_t SIM_GetPin2Status() {
  const Card& c = C();
  if (!c.present) return CHVSTATUS_CHV_NOT_AVAILABLE;
  if (c.store.cfg.pin2Attempts == 0)
    return c.store.cfg.puk2Attempts == 0 ? CHVSTATUS_CHV_UNBL_BLOCKED : CHVSTATUS_CHV_BLOCKED;
  return c.pin2Verified ? CHVSTATUS_CHV_VERIFIED : CHVSTATUS_CHV_NEEDED;
}

// The pointer leads into the card's store and holds only until the IMSI there is replaced; a
// caller that keeps the value needs its own copy.
const char* SIM_GetIMSI() { return C().present && Pin1Settled() ? C().store.cfg.imsi.c_str() : ""; }
UInt8 SIM_IsOperationRestricted() { return C().present && C().store.cfg.fdn ? 1 : 0; }
UInt8 SIM_IsBdnOperationRestricted() { return 0; }

void SIM_GetIccidRaw(UInt8* out) {
  if (out == nullptr) return;
  // The caller must provide 10 bytes. A shorter ICCID leaves 0xFF at the end, and an empty one
  // leaves all ten at 0xFF.
  std::memset(out, 0xFF, 10);
  if (!C().store.cfg.iccid.empty())
    std::memcpy(out, C().store.cfg.iccid.data(), std::min<size_t>(C().store.cfg.iccid.size(), 10));
}

UInt8 SIM_GetDbPresence() { return C().present && C().detected ? 2 : 0; }
UInt32 SIM_GetDbFlags() { return C().present && Pin1Settled() ? SIM_DB_FLAG_SST : 0; }

namespace {
// Returns the number of bytes that fit, not the full size: 20 stored bytes with max 10 give 10.
// With a null out nothing is copied and only the count comes back.
UInt8 CopyOut(const std::vector<UInt8>& v, UInt8* out, UInt8 max) {
  const UInt8 n = static_cast<UInt8>(std::min<size_t>(v.size(), max));
  if (out != nullptr && n > 0) std::memcpy(out, v.data(), n);
  return n;
}
}  // namespace

UInt8 SIM_GetSst(UInt8* out, UInt8 max) { return CopyOut(C().store.cfg.sst, out, max); }
UInt8 USIM_GetUst(UInt8* out, UInt8 max) { return CopyOut(C().store.cfg.ust, out, max); }
UInt8 SIM_GetGID1(UInt8* out, UInt8 max) { return CopyOut(C().store.cfg.gid1, out, max); }
UInt8 SIM_GetGID1Len() { return static_cast<UInt8>(C().store.cfg.gid1.size()); }
UInt8 SIM_GetGID2(UInt8* out, UInt8 max) { return CopyOut(C().store.cfg.gid2, out, max); }
UInt8 SIM_GetGID2Len() { return static_cast<UInt8>(C().store.cfg.gid2.size()); }
const UInt8* SIM_GetSPN() {
  // The caller gets a pointer without a length, so a value shorter than 16 bytes is withheld to
  // keep reads of the full field in bounds.
  return C().store.cfg.spn.size() >= 16 ? C().store.cfg.spn.data() : nullptr;
}

// ---- File requests ------------------------------------------------------------------------------

Result_t SIM_SendEFileInfoReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt8 pathLen,
                              const UInt16* path, CallbackFunc_t callback) {
  simnet::Log("SIM_SendEFileInfoReq %u %04X %s", clientID, efile,
              Path(dfile, pathLen, path).c_str());
  // The file is looked up when the answer is due, not when the request is made, so a card removed
  // in between gives SIMACCESS_NO_SIM. The path is not captured, since it was needed only for the
  // log.
  simnet::After(kAnswerMs, [clientID, efile, callback] {
    SIM_EFILE_INFO_t i{};
    CardFile* f = Find(efile);
    if (f == nullptr) {
      i.result = Missing();
    } else {
      i.result = SIMACCESS_SUCCESS;
      i.file_type = f->type;
      i.file_size = static_cast<UInt16>(f->bytes.size());
      i.record_length = f->recLen;
      i.read_seek_access = f->readAcl;
      i.update_access = f->updateAcl;
      i.invalidate_access = 4;
      i.rehabilitate_access = 4;
      // Key references of a USIM for the same conditions.
      auto key = [](UInt8 acl) -> UInt8 {
        // Turns the file's condition into a key reference: 0, 1 and 2 become 0, 1 and 129, and
        // anything higher, such as 15, becomes 127.
        return acl == 0 ? 0 : acl == 1 ? 1 : acl == 2 ? 129 : 127;
      };
      i.usim_read_access = key(f->readAcl);
      i.usim_update_access = key(f->updateAcl);
      i.usim_invalidate_access = 10;
      i.usim_rehabilitate_access = 10;
      i.validated = true;
    }
    simnet::Reply(callback, clientID, MSG_SIM_EFILE_INFO_RSP, &i, sizeof i);
  });
  return RESULT_OK;
}

namespace {

// Serves both binary reads. With whole set, length is ignored and the file's size at answer time
// is used, as the caller cannot know it beforehand.
void ReadBinary(UInt8 clientID, UInt16 efile, UInt16 offset, UInt32 length, bool whole,
                CallbackFunc_t callback) {
  simnet::After(kAnswerMs, [=] {
    CardFile* f = Find(efile);
    if (f == nullptr) return ReplyData(callback, clientID, MSG_SIM_EFILE_DATA_RSP, Missing(), {});
    SIMAccess_t a = Allowed(f->readAcl);
    if (a != SIMACCESS_SUCCESS) return ReplyData(callback, clientID, MSG_SIM_EFILE_DATA_RSP, a, {});
    const size_t size = f->bytes.size();
    const size_t n = whole ? size : length;
    // In a 20-byte file, offset 15 with length 5 passes and length 6 is out of range. An offset
    // equal to the size passes only with nothing to read. The sum is formed in size_t and cannot
    // wrap at 16 bits.
    if (offset > size || offset + n > size)
      return ReplyData(callback, clientID, MSG_SIM_EFILE_DATA_RSP, SIMACCESS_OUT_OF_RANGE, {});
    std::vector<UInt8> out(f->bytes.begin() + offset, f->bytes.begin() + offset + n);
    ReplyData(callback, clientID, MSG_SIM_EFILE_DATA_RSP, SIMACCESS_SUCCESS, out);
  });
}

}  // namespace

Result_t SIM_SendBinaryEFileReadReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt16 offset,
                                    UInt16 length, UInt8 pathLen, const UInt16* path,
                                    CallbackFunc_t callback) {
  simnet::Log("SIM_SendBinaryEFileReadReq %u %04X off %u len %u %s", clientID, efile, offset,
              length, Path(dfile, pathLen, path).c_str());
  ReadBinary(clientID, efile, offset, length, false, callback);
  return RESULT_OK;
}

Result_t SIM_SendWholeBinaryEFileReadReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt8 pathLen,
                                         const UInt16* path, CallbackFunc_t callback) {
  simnet::Log("SIM_SendWholeBinaryEFileReadReq %u %04X %s", clientID, efile,
              Path(dfile, pathLen, path).c_str());
  ReadBinary(clientID, efile, 0, 0, true, callback);
  return RESULT_OK;
}

Result_t SIM_SendRecordEFileReadReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt8 recNo,
                                    UInt8 length, UInt8 pathLen, const UInt16* path,
                                    CallbackFunc_t callback) {
  simnet::Log("SIM_SendRecordEFileReadReq %u %04X rec %u len %u %s", clientID, efile, recNo, length,
              Path(dfile, pathLen, path).c_str());
  simnet::After(kAnswerMs, [=] {
    CardFile* f = Find(efile);
    // A transparent file has record length 0 and is answered as not found, which also keeps the
    // division below from dividing by zero.
    if (f == nullptr || f->recLen == 0)
      return ReplyData(callback, clientID, MSG_SIM_EFILE_DATA_RSP, Missing(), {});
    SIMAccess_t a = Allowed(f->readAcl);
    if (a != SIMACCESS_SUCCESS) return ReplyData(callback, clientID, MSG_SIM_EFILE_DATA_RSP, a, {});
    const size_t count = f->bytes.size() / f->recLen;
    if (recNo == 0 || recNo > count)
      return ReplyData(callback, clientID, MSG_SIM_EFILE_DATA_RSP, SIMACCESS_OUT_OF_RANGE, {});
    // Record numbers start at 1: record 3 of 28-byte records covers bytes 56 to 83. The whole
    // record is answered; the requested length goes only into the log.
    auto at = f->bytes.begin() + (recNo - 1) * f->recLen;
    ReplyData(callback, clientID, MSG_SIM_EFILE_DATA_RSP, SIMACCESS_SUCCESS,
              std::vector<UInt8>(at, at + f->recLen));
  });
  return RESULT_OK;
}

// Here dfile comes before efile, the reverse of the other file requests; both are UInt16, so
// swapped arguments would compile.
Result_t SIM_SendGenRecReadReq(UInt8 clientID, UInt16 dfile, UInt16 efile, UInt8 offset,
                               UInt8 count, CallbackFunc_t callback) {
  simnet::Log("SIM_SendGenRecReadReq %u %04X df %04X off %u count %u", clientID, efile, dfile,
              offset, count);
  simnet::After(kAnswerMs, [=] {
    SIM_GEN_REC_DATA_t d{};
    CardFile* f = Find(efile);
    UInt16 n = 0;
    if (f == nullptr || f->recLen == 0) {
      d.result = Missing();
    } else {
      d.result = SIMACCESS_SUCCESS;
      const size_t have = f->bytes.size() / f->recLen;
      // The smallest of the records present, the records asked for and those that fit in d.data.
      // With 10 records of 28 bytes and count 4 it takes 4 records, 112 bytes; the last bound
      // keeps the copy inside the buffer.
      const size_t take =
          std::min<size_t>({have, count, static_cast<size_t>(SIM_EFILE_DATA_MAX / f->recLen)});
      d.num_of_rec = static_cast<UInt8>(take);
      d.rec_len = f->recLen;
      n = static_cast<UInt16>(take * f->recLen);
      std::memcpy(d.data, f->bytes.data(), n);
    }
    simnet::Reply(callback, clientID, MSG_SIM_GEN_REC_DATA_RSP, &d,
                  static_cast<UInt16>(SIM_GEN_REC_DATA_HEADER + n));
  });
  return RESULT_OK;
}

namespace {

// recNo selects the kind of update: 0 writes at offset in a binary file, a positive number writes
// that record, and -1 writes a cyclic file. For records the offset is not used.
void Update(UInt8 clientID, UInt16 efile, int recNo, UInt16 offset, const std::vector<UInt8>& data,
            CallbackFunc_t callback) {
  // Capturing by value copies the vector behind the data reference, so the bytes outlive the
  // caller until the delayed write.
  simnet::After(kAnswerMs, [=] {
    SIM_EFILE_UPDATE_RESULT_t r{SIMACCESS_SUCCESS};
    CardFile* f = Find(efile);
    if (f == nullptr) {
      r.result = Missing();
    } else if ((r.result = Allowed(f->updateAcl)) == SIMACCESS_SUCCESS) {
      size_t at = offset;
      if (recNo > 0) at = (recNo - 1) * static_cast<size_t>(f->recLen);
      if (recNo == -1) {  // cyclic: the oldest record becomes record 1
        const size_t count = f->recLen ? f->bytes.size() / f->recLen : 0;
        if (count > 0) {
          // Rotating through reverse iterators moves the last record to the front and the others
          // one place back: A B C becomes C A B, and the new data then overwrites C.
          std::rotate(f->bytes.rbegin(), f->bytes.rbegin() + f->recLen, f->bytes.rend());
          at = 0;
        }
      }
      // Record data must have exactly the record length, while binary data only has to end within
      // the file. A record number past the last one fails the second test, as its start is already
      // at the end.
      if ((recNo != 0 && data.size() != f->recLen) || at + data.size() > f->bytes.size()) {
        r.result = SIMACCESS_OUT_OF_RANGE;
      } else {
        std::copy(data.begin(), data.end(), f->bytes.begin() + at);
        simnet::CardChanged();
      }
    }
    simnet::Reply(callback, clientID, MSG_SIM_EFILE_UPDATE_RSP, &r, sizeof r);
  });
}

std::vector<UInt8> Bytes(const UInt8* p, size_t n) {
  return p == nullptr ? std::vector<UInt8>() : std::vector<UInt8>(p, p + n);
}

}  // namespace

Result_t SIM_SendBinaryEFileUpdateReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt16 offset,
                                      const UInt8* data, UInt16 length, UInt8 pathLen,
                                      const UInt16* path, CallbackFunc_t callback) {
  simnet::Log("SIM_SendBinaryEFileUpdateReq %u %04X off %u len %u %s", clientID, efile, offset,
              length, Path(dfile, pathLen, path).c_str());
  // A null buffer is refused at once: the caller gets RESULT_ERROR and the callback is not called.
  if (data == nullptr) return RESULT_ERROR;
  Update(clientID, efile, 0, offset, Bytes(data, length), callback);
  return RESULT_OK;
}

Result_t SIM_SendLinearEFileUpdateReq(UInt8 clientID, UInt16 efile, UInt16 dfile, UInt8 recNo,
                                      const UInt8* data, UInt8 length, UInt8 pathLen,
                                      const UInt16* path, CallbackFunc_t callback) {
  simnet::Log("SIM_SendLinearEFileUpdateReq %u %04X rec %u len %u %s", clientID, efile, recNo,
              length, Path(dfile, pathLen, path).c_str());
  // Record 0 must be stopped here, because Update takes 0 as a binary write and would put the data
  // at the start of the file.
  if (data == nullptr || recNo == 0) return RESULT_ERROR;
  Update(clientID, efile, recNo, 0, Bytes(data, length), callback);
  return RESULT_OK;
}

Result_t SIM_SendCyclicEFileUpdateReq(UInt8 clientID, UInt16 efile, UInt16 dfile, const UInt8* data,
                                      UInt8 length, UInt8 pathLen, const UInt16* path,
                                      CallbackFunc_t callback) {
  simnet::Log("SIM_SendCyclicEFileUpdateReq %u %04X len %u %s", clientID, efile, length,
              Path(dfile, pathLen, path).c_str());
  if (data == nullptr) return RESULT_ERROR;
  Update(clientID, efile, -1, 0, Bytes(data, length), callback);
  return RESULT_OK;
}

Result_t SIM_SendSeekRecordReq(UInt8 clientID, UInt16 efile, UInt16 dfile, const UInt8* pattern,
                               UInt8 length, UInt8 pathLen, const UInt16* path,
                               CallbackFunc_t callback) {
  simnet::Log("SIM_SendSeekRecordReq %u %04X len %u %s", clientID, efile, length,
              Path(dfile, pathLen, path).c_str());
  if (pattern == nullptr) return RESULT_ERROR;
  std::vector<UInt8> pat = Bytes(pattern, length);
  simnet::After(kAnswerMs, [=] {
    SIM_SEEK_RECORD_DATA_t d{};
    CardFile* f = Find(efile);
    if (f == nullptr || f->recLen == 0) {
      d.result = Missing();
    } else if ((d.result = Allowed(f->readAcl)) == SIMACCESS_SUCCESS) {
      const size_t count = f->bytes.size() / f->recLen;
      // Finds the records that begin with the pattern and lists their numbers from 1, up to
      // SIM_SEEK_RECORD_MAX. The size test keeps the comparison from running into the next record;
      // an empty pattern matches every record.
      for (size_t r = 0; r < count && d.data_len < SIM_SEEK_RECORD_MAX; ++r)
        if (pat.size() <= f->recLen &&
            std::equal(pat.begin(), pat.end(), f->bytes.begin() + r * f->recLen))
          d.data[d.data_len++] = static_cast<UInt8>(r + 1);
      if (d.data_len == 0) d.result = SIMACCESS_NOT_FOUND;
    }
    // Taken before the damage is added, so the message length covers the real record numbers while
    // data_len claims more.
    const UInt16 n = d.data_len;
    d.data_len = static_cast<UInt16>(d.data_len + C().damage);
    C().damage = 0;
    simnet::Reply(callback, clientID, MSG_SIM_SEEK_REC_RSP, &d,
                  static_cast<UInt16>(SIM_SEEK_RECORD_HEADER + n));
  });
  return RESULT_OK;
}

// ---- CHV and fixed dialling ---------------------------------------------------------------------

namespace {

// Pointers into the current card, so one routine can serve either PIN and change its counters in
// place. They are fetched anew in each delayed step and not kept between requests.
struct ChvRefs {
  CardCode* pin;
  CardCode* puk;
  UInt8* pinLeft;
  UInt8* pukLeft;
  bool* verified;
};

// Every value other than CHV2 is treated as PIN1.
ChvRefs Refs(CHV_t chv) {
  Card& c = C();
  simnet::CardStore& s = c.store;
  if (chv == CHV2)
    return {&s.pin2, &s.puk2, &s.cfg.pin2Attempts, &s.cfg.puk2Attempts, &c.pin2Verified};
  return {&s.pin1, &s.puk1, &s.cfg.pin1Attempts, &s.cfg.puk1Attempts, &c.pin1Verified};
}

// Checks a PIN against the card; counts a wrong one down and blocks at 0.
// The counter is the card's: kept before the answer goes.
SIMAccess_t CheckPin(CHV_t chv, const char* code) {
  if (C().out) return SIMACCESS_NO_SIM;
  ChvRefs r = Refs(chv);
  // A blocked PIN is refused before the code is compared, so even the right code no longer helps;
  // SIM_SendUnblockChvReq is what sets the counter back to 3.
  if (*r.pinLeft == 0) return SIMACCESS_BLOCKED_CHV;
  SIMAccess_t result = SIMACCESS_INCORRECT_CHV;
  // A right code restores 3 attempts. From 3, wrong codes leave 2, then 1, both answered as
  // incorrect, and the third leaves 0, answers blocked and withdraws an earlier verification. A
  // wrong code before that leaves the verified flag alone.
  if (CodeIs(code, *r.pin)) {
    *r.pinLeft = 3;
    *r.verified = true;
    result = SIMACCESS_SUCCESS;
  } else if (--*r.pinLeft == 0) {
    *r.verified = false;
    result = SIMACCESS_BLOCKED_CHV;
  }
  // Reached after right and wrong codes alike, since both may have moved the counter.
  simnet::CardChanged();
  return result;
}

// Reacts only to the change from unsettled to settled, so verifying an already verified PIN1
// brings no second indication. The caller must take wasSettled before it checks the code.
void AfterPin1Settled(bool wasSettled) {
  if (!wasSettled && Pin1Settled()) CachedDataReadyLater();
}

}  // namespace

Result_t SIM_SendVerifyChvReq(UInt8 clientID, CHV_t chv, const char* code,
                              CallbackFunc_t callback) {
  simnet::Log("SIM_SendVerifyChvReq %u chv %u", clientID, chv);  // never the code
  // The caller's buffer may be gone when the answer is due, so the code is copied now, reading at
  // most 16 characters.
  std::string copy = code != nullptr ? std::string(code, strnlen(code, 16)) : std::string();
  bool null = code == nullptr;
  simnet::After(kAnswerMs, [=] {
    const bool was = Pin1Settled();
    // A null code is answered as invalid without costing an attempt. The other CHV requests turn
    // null into an empty code, which goes through CheckPin like any other.
    SIMAccess_t r = null ? SIMACCESS_INVALID : CheckPin(chv, copy.c_str());
    ReplyResult(callback, clientID, MSG_SIM_VERIFY_CHV_RSP, r);
    if (chv == CHV1) AfterPin1Settled(was);
  });
  return RESULT_OK;
}

Result_t SIM_SendSetChv1OnOffReq(UInt8 clientID, const char* code, Boolean on,
                                 CallbackFunc_t callback) {
  simnet::Log("SIM_SendSetChv1OnOffReq %u %s", clientID, on ? "on" : "off");
  std::string copy = code != nullptr ? std::string(code, strnlen(code, 16)) : std::string();
  simnet::After(kAnswerMs, [=] {
    SIMAccess_t r = CheckPin(CHV1, copy.c_str());
    if (r == SIMACCESS_SUCCESS) {
      // CheckPin has just marked PIN1 verified, so turning the PIN on does not lock the running
      // session; it has to be entered again after the card is put back.
      C().store.cfg.pin1Enabled = on;
      simnet::CardChanged();
    }
    ReplyResult(callback, clientID, MSG_SIM_ENABLE_CHV_RSP, r);
  });
  return RESULT_OK;
}

Result_t SIM_SendUnblockChvReq(UInt8 clientID, CHV_t chv, const char* puk, const char* newPin,
                               CallbackFunc_t callback) {
  simnet::Log("SIM_SendUnblockChvReq %u chv %u", clientID, chv);
  std::string p = puk != nullptr ? std::string(puk, strnlen(puk, 16)) : std::string();
  std::string n = newPin != nullptr ? std::string(newPin, strnlen(newPin, 16)) : std::string();
  simnet::After(kAnswerMs, [=] {
    // Unblocking also verifies the PIN, so it can settle PIN1 just as SIM_SendVerifyChvReq can.
    const bool was = Pin1Settled();
    ChvRefs r = Refs(chv);
    SIMAccess_t res;
    // Stays true only where a counter or code was touched; an absent card or a blocked PUK leaves
    // the store as it was and needs no write.
    bool changed = true;
    if (C().out) {
      res = SIMACCESS_NO_SIM;
      changed = false;
    } else if (*r.pukLeft == 0) {
      res = SIMACCESS_BLOCKED_PUK;
      changed = false;
    } else if (CodeIs(p.c_str(), *r.puk) && !n.empty() && n.size() <= SIM_CHV_CODE_MAX) {
      *r.pin = simnet::MakeCardCode(n);
      *r.pinLeft = 3;
      *r.pukLeft = 10;
      *r.verified = true;
      res = SIMACCESS_SUCCESS;
    } else {
      // The last branch also takes a right PUK whose new PIN is empty or too long, so that costs
      // an attempt as well. From 10, a miss leaves 9 and answers incorrect; the one that reaches 0
      // answers blocked.
      res = --*r.pukLeft == 0 ? SIMACCESS_BLOCKED_PUK : SIMACCESS_INCORRECT_PUK;
    }
    if (changed) simnet::CardChanged();
    ReplyResult(callback, clientID, MSG_SIM_UNBLOCK_CHV_RSP, res);
    if (chv == CHV1) AfterPin1Settled(was);
  });
  return RESULT_OK;
}

Result_t SIM_SendChangeChvReq(UInt8 clientID, CHV_t chv, const char* oldPin, const char* newPin,
                              CallbackFunc_t callback) {
  simnet::Log("SIM_SendChangeChvReq %u chv %u", clientID, chv);
  std::string o = oldPin != nullptr ? std::string(oldPin, strnlen(oldPin, 16)) : std::string();
  std::string n = newPin != nullptr ? std::string(newPin, strnlen(newPin, 16)) : std::string();
  simnet::After(kAnswerMs, [=] {
    SIMAccess_t r = CheckPin(chv, o.c_str());
    // The old PIN is checked by CheckPin, so a wrong one costs an attempt and leaves the stored
    // code in place.
    if (r == SIMACCESS_SUCCESS) {
      *Refs(chv).pin = simnet::MakeCardCode(n);
      simnet::CardChanged();
    }
    ReplyResult(callback, clientID, MSG_SIM_CHANGE_CHV_RSP, r);
  });
  return RESULT_OK;
}

Result_t SIM_SendSetOperStateReq(UInt8 clientID, SIMOperState_t state, const char* pin2,
                                 CallbackFunc_t callback) {
  simnet::Log("SIM_SendSetOperStateReq %u state %u", clientID, state);
  std::string p = pin2 != nullptr ? std::string(pin2, strnlen(pin2, 16)) : std::string();
  simnet::After(kAnswerMs, [=] {
    SIMAccess_t r = CheckPin(CHV2, p.c_str());
    // CheckPin has one blocked result for both PINs; this answer names PIN2 so that the caller
    // knows which PUK is needed.
    if (r == SIMACCESS_BLOCKED_CHV) r = SIMACCESS_BLOCKED_CHV2;
    if (r == SIMACCESS_SUCCESS) {
      // Any state other than restricted operation turns fixed dialling off.
      C().store.cfg.fdn = state == SIMOPERSTATE_RESTRICTED_OPERATION;
      simnet::CardChanged();
    }
    ReplyResult(callback, clientID, MSG_SIM_SET_FDN_RSP, r);
  });
  return RESULT_OK;
}

Result_t SIM_SendRemainingPinAttemptReq(UInt8 clientID, CallbackFunc_t callback) {
  simnet::Log("SIM_SendRemainingPinAttemptReq %u", clientID);
  simnet::After(kAnswerMs, [=] {
    const SimNetCard& c = C().store.cfg;
    // The answer's order is both PINs first, then both PUKs. Asking changes no counter.
    PIN_ATTEMPT_RESULT_t r{SIMACCESS_SUCCESS, c.pin1Attempts, c.pin2Attempts, c.puk1Attempts,
                           c.puk2Attempts};
    simnet::Reply(callback, clientID, MSG_SIM_PIN_ATTEMPT_RSP, &r, sizeof r);
  });
  return RESULT_OK;
}

Result_t SIM_SendReadSvcProvNameReq(UInt8 clientID, CallbackFunc_t callback) {
  simnet::Log("SIM_SendReadSvcProvNameReq %u", clientID);
  simnet::After(kAnswerMs, [=] {
    SIM_SVC_PROV_NAME_t s{};
    const std::vector<UInt8>& spn = C().store.cfg.spn;
    if (spn.size() < 2) {
      s.result = SIMACCESS_NOT_FOUND;
    } else {
      s.result = SIMACCESS_SUCCESS;
      s.display_flag1 = spn[0] & 1;
      // The shift binds tighter than the and, so this is bit 1 of the first byte: 0x02 gives flag
      // 1 as 0 and flag 2 as 1.
      s.display_flag2 = spn[0] >> 1 & 1;
      size_t n = 0;
      // The name starts after the flag byte and ends at the first 0xFF, at the end of the data or
      // one short of the buffer, which leaves the terminating zero from the initialisation. The
      // bytes 01 41 42 FF give "AB".
      while (n + 1 < spn.size() && n < SIM_SPN_NAME_SIZE - 1 && spn[n + 1] != 0xFF) {
        s.name[n] = spn[n + 1];
        ++n;
      }
    }
    simnet::Reply(callback, clientID, MSG_SIM_SVC_PROV_NAME_RSP, &s, sizeof s);
  });
  return RESULT_OK;
}
