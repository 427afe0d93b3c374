// The kit's phonebook client for the SIM's own files and its card model
// (PbkApi.h). Answers are built under the model's lock and handed to the
// callbacks after it is released, so a callback may call the model again.
//
// Relies on the chip kit's messages and the AT command task's post.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "AtKitInternal.h"
#include "atkit/PbkApi.h"

namespace {

constexpr size_t kMaxNumberDigits = 20;  // EF MSISDN: 10 BCD bytes
constexpr size_t kMaxAlphaBytes = 14;    // the alpha field of this model's EF MSISDN

// One alpha file of the card. Keys in strings count from 0, and a record without a key reads as
// empty; records is the file's capacity, and 0 means the card has no such file.
struct AlphaFile {
  UInt8 records = 0;
  std::map<UInt8, std::vector<UInt8>> strings;  // in-use records
};

// The whole card state, including what a test sets. Access it with gLock held. A msisdnRecords of
// 0 stands for a card without that file.
struct Model {
  bool ready = false;
  bool als = false;
  UInt16 msisdnRecords = 0;
  std::map<UInt16, PbkSimEntry> msisdn;  // used entries
  // Indexed directly by the USIM_PBK_ALPHA_t value, so the two types Usable() accepts must be 0
  // and 1, and that check has to come before an access.
  AlphaFile alpha[2];
  bool hdkFile = false;
  std::string hdk;
  bool forceWrite = false;
  PBK_WriteResult_t forcedWrite = PBK_WRITE_SUCCESS;
  std::vector<std::string> calls;
};

std::mutex gLock;
// Allocated once and never destroyed, so the model outlives static destruction. It takes no lock
// itself: the caller must hold gLock while using the reference.
Model& M() {
  static auto* m = new Model();
  return *m;
}

// An answer kept as plain bytes, so it can be built under the lock and turned into a heap message
// after the lock is released.
struct Answer {
  MsgType_t type;
  std::vector<UInt8> payload;
};

// Copies the object's raw bytes, so T must be a flat struct: a pointer or std::string member would
// not survive the trip into a message.
template <typename T>
Answer Make(MsgType_t type, const T& body) {
  const auto* p = reinterpret_cast<const UInt8*>(&body);
  return Answer{type, std::vector<UInt8>(p, p + sizeof body)};
}

// Runs the callback in the requester's own context, so the answers have been handed over before
// the request returns. Call it without gLock, which is not recursive. The callback takes over the
// message; without a callback it is freed here. An answer whose message cannot be allocated is
// skipped and the rest still go out.
void Deliver(UInt8 clientID, CallbackFunc_t callback, const std::vector<Answer>& answers) {
  for (const Answer& a : answers) {
    InterTaskMsg_t* m = AllocInterTaskMsgFromHeap(a.type, static_cast<UInt16>(a.payload.size()));
    if (m == nullptr) continue;
    std::memcpy(m->dataBuf, a.payload.data(), a.payload.size());
    m->clientID = clientID;
    if (callback != nullptr)
      callback(m);
    else
      FreeInterTaskMsg(m);
  }
}

// Cuts text that does not fit and still terminates it: a size of 5 keeps four characters and the
// zero.
void Copy(char* out, size_t size, const std::string& text) {
  std::snprintf(out, size, "%s", text.c_str());
}

std::string Quoted(const char* text) {
  return text == nullptr ? "<none>" : "\"" + std::string(text) + "\"";
}

bool Usable(USIM_PBK_ALPHA_t type) { return type == USIM_PBK_AAS || type == USIM_PBK_GAS; }

// The order decides which error is reported: a forced result wins over every check, then come the
// missing file, the index, the number and the alpha text. Indexes count from 0, so with 3 records
// 0 to 2 pass and 3 is invalid. A null number or alpha passes.
PBK_WriteResult_t CheckWrite(const Model& m, UInt16 index, const char* number, const char* alpha) {
  if (m.forceWrite) return m.forcedWrite;
  if (m.msisdnRecords == 0) return PBK_WRITE_NOT_ALLOWED;
  if (index >= m.msisdnRecords) return PBK_WRITE_INVALID_INDEX;
  std::string digits = number != nullptr ? number : "";
  // A leading plus sign takes no digit position: "+" and 20 digits pass, 21 digits are too long. A
  // plus sign further on fails the character check below.
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  if (digits.size() > kMaxNumberDigits) return PBK_WRITE_NUMBER_TOO_LONG;
  for (char c : digits)
    if (!((c >= '0' && c <= '9') || c == '*' || c == '#')) return PBK_WRITE_INVALID_TEXT;
  // The limit counts bytes, not characters, so multi-byte text reaches it sooner.
  if (alpha != nullptr && std::strlen(alpha) > kMaxAlphaBytes) return PBK_WRITE_INVALID_TEXT;
  return PBK_WRITE_SUCCESS;
}

}  // namespace

// ---- Requests ------------------------------------------------------------------------------
Boolean PBK_IsReady() {
  std::lock_guard<std::mutex> lk(gLock);
  return M().ready;
}

Boolean SIM_IsALSEnabled() {
  std::lock_guard<std::mutex> lk(gLock);
  return M().als;
}

Result_t PBK_SendInfoReq(UInt8 clientID, PBK_Id_t pbk, CallbackFunc_t callback) {
  std::vector<Answer> out;
  {
    std::lock_guard<std::mutex> lk(gLock);
    Model& m = M();
    // Logged before the ready check, as in the other requests, so a refused request shows up in
    // PbkSimCalls too.
    m.calls.push_back("info " + std::to_string(pbk));
    // A refused request gets no answer message: the callback does not run and the return value is
    // the sole sign.
    if (!m.ready) return RESULT_ERROR;
    PBK_INFO_RSP_t r{};
    r.pbk_id = pbk;
    r.result = pbk == PBK_SIM_BOOK_MSISDN;
    if (r.result) {
      r.total_entries = m.msisdnRecords;
      // Counts unused records: a file of 4 with one number stored reports 3 free.
      r.free_entries = static_cast<UInt16>(m.msisdnRecords - m.msisdn.size());
      r.max_number_len = kMaxNumberDigits;
      r.max_alpha_len = kMaxAlphaBytes;
    }
    out.push_back(Make(MSG_PBK_INFO_RSP, r));
  }
  Deliver(clientID, callback, out);
  return RESULT_OK;
}

Result_t PBK_SendReadEntryReq(UInt8 clientID, PBK_Id_t pbk, UInt16 first, UInt16 last,
                              CallbackFunc_t callback) {
  std::vector<Answer> out;
  {
    std::lock_guard<std::mutex> lk(gLock);
    Model& m = M();
    m.calls.push_back("read " + std::to_string(pbk) + " " + std::to_string(first) + "-" +
                      std::to_string(last));
    if (!m.ready) return RESULT_ERROR;
    PBK_ENTRY_DATA_RSP_t r{};
    r.pbk_id = pbk;
    if (pbk != PBK_SIM_BOOK_MSISDN || m.msisdnRecords == 0) {
      r.data_result = PBK_ENTRY_NOT_ACCESSIBLE;
      out.push_back(Make(MSG_PBK_ENTRY_DATA_RSP, r));
    } else {
      // The map is sorted, so answers go out in rising index order whatever the order of writing.
      // Both ends of the range are included, and unused records get no answer.
      for (const auto& [index, e] : m.msisdn) {
        if (index < first || index > last) continue;
        r.data_result = PBK_ENTRY_VALID_NOT_LAST;
        r.index = index;
        r.ton = e.ton;
        Copy(r.number, sizeof r.number, e.number);
        Copy(r.alpha, sizeof r.alpha, e.alpha);
        out.push_back(Make(MSG_PBK_ENTRY_DATA_RSP, r));
      }
      // A readable file with nothing in the range still gives one answer, so the requester is not
      // left waiting.
      if (out.empty()) {
        PBK_ENTRY_DATA_RSP_t none{};
        none.pbk_id = pbk;
        none.data_result = PBK_ENTRY_NOT_EXISTED;
        out.push_back(Make(MSG_PBK_ENTRY_DATA_RSP, none));
      } else {
        // Only now is the final entry known, so its status is patched in the finished bytes. This
        // relies on data_result starting at byte 0 with its low byte first. With records 0 and 3
        // in use, reading 0 to 3 gives index 0 as not last, then index 3 as last.
        out.back().payload[0] = PBK_ENTRY_VALID_IS_LAST;
      }
    }
  }
  Deliver(clientID, callback, out);
  return RESULT_OK;
}

Result_t PBK_SendWriteEntryReq(UInt8 clientID, PBK_Id_t pbk, UInt16 index, UInt8 ton,
                               const char* number, const char* alpha, CallbackFunc_t callback) {
  std::vector<Answer> out;
  {
    std::lock_guard<std::mutex> lk(gLock);
    Model& m = M();
    m.calls.push_back("write " + std::to_string(pbk) + " " + std::to_string(index) + " " +
                      std::to_string(ton) + " " + Quoted(number) + " " + Quoted(alpha));
    if (!m.ready) return RESULT_ERROR;
    PBK_WRITE_ENTRY_RSP_t r{};
    r.pbk_id = pbk;
    r.index = index;
    r.write_result =
        pbk == PBK_SIM_BOOK_MSISDN ? CheckWrite(m, index, number, alpha) : PBK_WRITE_NOT_ALLOWED;
    // Remembered before the flag is cleared, because a forced result serves one write. A forced
    // success is reported but stores nothing, so the model keeps its old entry.
    const bool forced = m.forceWrite;
    m.forceWrite = false;
    if (r.write_result == PBK_WRITE_SUCCESS && !forced) {
      // An empty or null number frees the record, even when alpha text comes with it.
      if (number == nullptr || number[0] == 0)
        m.msisdn.erase(index);
      else
        m.msisdn[index] = PbkSimEntry{number, ton, alpha != nullptr ? alpha : ""};
    }
    out.push_back(Make(MSG_PBK_WRITE_ENTRY_RSP, r));
  }
  Deliver(clientID, callback, out);
  return RESULT_OK;
}

Result_t PBK_SendUsimAlphaInfoReq(UInt8 clientID, USIM_PBK_ALPHA_t type, CallbackFunc_t callback) {
  std::vector<Answer> out;
  {
    std::lock_guard<std::mutex> lk(gLock);
    Model& m = M();
    m.calls.push_back("alpha info " + std::to_string(type));
    if (!m.ready) return RESULT_ERROR;
    USIM_PBK_ALPHA_INFO_RSP_t r{};
    r.type = type;
    // Usable() must stay first: it keeps other types from indexing the array.
    r.result = Usable(type) && m.alpha[type].records > 0;
    if (r.result) {
      const AlphaFile& f = m.alpha[type];
      r.total = f.records;
      for (const auto& [index, bytes] : f.strings) {
        // The list stops when the answer's item array is full; total still gives the file's
        // capacity, not the number of strings.
        if (r.count >= USIM_PBK_ALPHA_INFO_MAX) break;
        // Indexes in this answer count from 1, while the read and write requests count from 0: a
        // 5-byte string in record 0 is listed as {1, 5}.
        r.item[r.count++] = {static_cast<UInt8>(index + 1), static_cast<UInt8>(bytes.size())};
      }
    }
    out.push_back(Make(MSG_PBK_USIM_ALPHA_INFO_RSP, r));
  }
  Deliver(clientID, callback, out);
  return RESULT_OK;
}

Result_t PBK_SendUsimAlphaReadReq(UInt8 clientID, USIM_PBK_ALPHA_t type, UInt8 index,
                                  CallbackFunc_t callback) {
  std::vector<Answer> out;
  {
    std::lock_guard<std::mutex> lk(gLock);
    Model& m = M();
    m.calls.push_back("alpha read " + std::to_string(type) + " " + std::to_string(index));
    if (!m.ready) return RESULT_ERROR;
    USIM_PBK_ALPHA_ENTRY_RSP_t r{};
    r.type = type;
    r.index = index;
    // An unused record inside the file is a success with alpha_len 0; an index past the end is a
    // failure.
    r.result = Usable(type) && index < m.alpha[type].records;
    if (r.result) {
      auto it = m.alpha[type].strings.find(index);
      if (it != m.alpha[type].strings.end()) {
        r.alpha_len = static_cast<UInt8>(it->second.size());
        std::memcpy(r.alpha, it->second.data(), it->second.size());
      }
    }
    out.push_back(Make(MSG_PBK_USIM_ALPHA_ENTRY_RSP, r));
  }
  Deliver(clientID, callback, out);
  return RESULT_OK;
}

Result_t PBK_SendUsimAlphaWriteReq(UInt8 clientID, USIM_PBK_ALPHA_t type, UInt8 index,
                                   const UInt8* alpha, UInt8 length, CallbackFunc_t callback) {
  std::vector<Answer> out;
  {
    std::lock_guard<std::mutex> lk(gLock);
    Model& m = M();
    m.calls.push_back("alpha write " + std::to_string(type) + " " + std::to_string(index) + " <" +
                      std::to_string(length) + " bytes>");
    if (!m.ready) return RESULT_ERROR;
    USIM_PBK_ALPHA_UPDATE_RSP_t r{};
    r.type = type;
    r.index = index;
    // A length of 0 clears the record, so a null pointer is accepted for that length alone.
    r.result = Usable(type) && index < m.alpha[type].records && length <= USIM_PBK_ALPHA_SIZE &&
               (length == 0 || alpha != nullptr);
    if (r.result) {
      if (length == 0)
        m.alpha[type].strings.erase(index);
      else
        m.alpha[type].strings[index] = std::vector<UInt8>(alpha, alpha + length);
    }
    out.push_back(Make(MSG_PBK_USIM_ALPHA_UPDATE_RSP, r));
  }
  Deliver(clientID, callback, out);
  return RESULT_OK;
}

Result_t PBK_SendUsimHdkReadReq(UInt8 clientID, CallbackFunc_t callback) {
  std::vector<Answer> out;
  {
    std::lock_guard<std::mutex> lk(gLock);
    Model& m = M();
    m.calls.push_back("hdk read");
    if (!m.ready) return RESULT_ERROR;
    USIM_PBK_HDK_ENTRY_RSP_t r{};
    r.result = m.hdkFile;
    if (r.result) Copy(r.hidden_key, sizeof r.hidden_key, m.hdk);
    out.push_back(Make(MSG_PBK_USIM_HDK_ENTRY_RSP, r));
  }
  Deliver(clientID, callback, out);
  return RESULT_OK;
}

Result_t PBK_SendUsimHdkWriteReq(UInt8 clientID, const char* key, CallbackFunc_t callback) {
  std::vector<Answer> out;
  {
    std::lock_guard<std::mutex> lk(gLock);
    Model& m = M();
    m.calls.push_back("hdk write " + Quoted(key));
    if (!m.ready) return RESULT_ERROR;
    const std::string k = key != nullptr ? key : "";
    // The card keeps up to eight digits in four BCD bytes.
    bool digits = k.size() < USIM_PBK_HDK_SIZE;
    // One wrong character makes the whole key fail. An empty or null key passes and clears the
    // stored one, provided the file exists.
    for (char c : k) digits = digits && c >= '0' && c <= '9';
    USIM_PBK_HDK_UPDATE_RSP_t r{};
    r.result = m.hdkFile && digits;
    if (r.result) m.hdk = k;
    out.push_back(Make(MSG_PBK_USIM_HDK_UPDATE_RSP, r));
  }
  Deliver(clientID, callback, out);
  return RESULT_OK;
}

// ---- The card model ------------------------------------------------------------------------
void PbkSimReset() {
  std::lock_guard<std::mutex> lk(gLock);
  // Also drops the call log and a pending forced result, and leaves the phonebook not ready
  // without sending a message.
  M() = Model();
}

void PbkSimSetReady(bool ready) {
  bool tell = false;
  {
    std::lock_guard<std::mutex> lk(gLock);
    // Only the change from not ready to ready is announced; setting ready twice posts one
    // indication.
    tell = ready && !M().ready;
    M().ready = ready;
  }
  // Posted after the lock is released, since the post may wait on a full queue. Before ATC_Run has
  // made the queue, ATC_PostMsg frees the message and the indication is lost.
  if (tell) ATC_PostMsg(AllocInterTaskMsgFromHeap(MSG_PBK_READY_IND, 0));
}

void PbkSimSetAls(bool on) {
  std::lock_guard<std::mutex> lk(gLock);
  M().als = on;
}

// Gives the card a new, empty file; 0 removes it, after which reads answer not accessible and
// writes not allowed.
void PbkSimSetMsisdnFile(UInt16 records) {
  std::lock_guard<std::mutex> lk(gLock);
  M().msisdnRecords = records;
  M().msisdn.clear();
}

// Changes the card directly: no ready check, no log line, and a forced write result stays pending.
void PbkSimSetMsisdn(UInt16 index, const PbkSimEntry& entry) {
  std::lock_guard<std::mutex> lk(gLock);
  if (entry.number.empty())
    M().msisdn.erase(index);
  else
    M().msisdn[index] = entry;
}

// Returns a copy; an unused record gives an empty entry.
PbkSimEntry PbkSimMsisdn(UInt16 index) {
  std::lock_guard<std::mutex> lk(gLock);
  auto it = M().msisdn.find(index);
  return it == M().msisdn.end() ? PbkSimEntry{} : it->second;
}

void PbkSimSetUsimAlphaFile(USIM_PBK_ALPHA_t type, UInt8 records) {
  if (!Usable(type)) return;
  std::lock_guard<std::mutex> lk(gLock);
  // Replaces the file as a whole, so strings stored earlier are gone even when the record count
  // stays the same.
  M().alpha[type] = AlphaFile{records, {}};
}

void PbkSimSetUsimAlpha(USIM_PBK_ALPHA_t type, UInt8 index, const std::vector<UInt8>& alpha) {
  if (!Usable(type)) return;
  std::lock_guard<std::mutex> lk(gLock);
  if (alpha.empty())
    M().alpha[type].strings.erase(index);
  else
    M().alpha[type].strings[index] = alpha;
}

std::vector<UInt8> PbkSimUsimAlpha(USIM_PBK_ALPHA_t type, UInt8 index) {
  if (!Usable(type)) return {};
  std::lock_guard<std::mutex> lk(gLock);
  auto it = M().alpha[type].strings.find(index);
  return it == M().alpha[type].strings.end() ? std::vector<UInt8>() : it->second;
}

void PbkSimSetHiddenKeyFile(bool present, const std::string& key) {
  std::lock_guard<std::mutex> lk(gLock);
  M().hdkFile = present;
  // A key without a file is not kept, so PbkSimHiddenKey returns an empty string after the file is
  // removed.
  M().hdk = present ? key : "";
}

std::string PbkSimHiddenKey() {
  std::lock_guard<std::mutex> lk(gLock);
  return M().hdk;
}

// Stays pending while requests are refused as not ready; a second call before the next write
// replaces the first result.
void PbkSimSetNextWriteResult(PBK_WriteResult_t result) {
  std::lock_guard<std::mutex> lk(gLock);
  M().forceWrite = true;
  M().forcedWrite = result;
}

std::vector<std::string> PbkSimCalls() {
  std::lock_guard<std::mutex> lk(gLock);
  return M().calls;
}
