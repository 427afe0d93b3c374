// The AT command interpreter of the baseband kit (AtKit.h): the command
// table with its range entries, the command-line parser, the answer calls
// and the channel transcripts, the serial port's event callbacks, and the
// kit's own "+CSCS" and "*MDEMO" rows.
//
// The transcripts are guarded by a mutex because the host program reads
// them from outside the kernel; everything else belongs to the task that
// interprets (the AT command task).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "AtKitInternal.h"
#include "atkit/PbkApi.h"

namespace {

// One parameter's range: a numeric range, or anything (words, "?").
struct Range {
  bool numeric = false;
  long lo = 0, hi = 0;
};
struct RangeEntry {
  std::vector<Range> parms;
};

struct Channel {
  std::vector<std::string> transcript;
  AtFinalResult last;
  bool pending = false;
};

struct State {
  AT_Cmd_t* table = nullptr;
  std::vector<RangeEntry> ranges;
  Channel chans[AT_CHAN_MAX];
  AT_CharSet_t charset = AT_CSCS_IRA;
  std::map<UInt32, Serial_EventCB_t> serialCallbacks;
};
State& S() {
  static auto* s = new State();
  return *s;
}
std::mutex gLock;

UInt16 LogId() {
  static UInt16 id = 0;
  if (id == 0) id = Log_GetLoggingID("ATC");
  return id;
}

void Emit(UInt8 chan, const std::string& line) {
  if (chan >= AT_CHAN_MAX) return;
  std::lock_guard<std::mutex> lk(gLock);
  S().chans[chan].transcript.push_back(line);
}

void Final(UInt8 chan, AtFinalResult::Kind kind, UInt16 code, const std::string& line) {
  if (chan >= AT_CHAN_MAX) return;
  Emit(chan, line);
  std::lock_guard<std::mutex> lk(gLock);
  Channel& c = S().chans[chan];
  c.last.kind = kind;
  c.last.code = code;
  c.pending = false;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A decimal number, whole (blanks around it allowed).
bool ParseLong(const std::string& text, long* out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (end == nullptr || *end != 0) return false;
  *out = v;
  return true;
}

// "(a),(b-c),(?)" into one range per group. False when the text is not a
// list of parenthesised groups.
bool ParseValidParms(const char* text, RangeEntry* out) {
  std::string s = text;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ',') {
      ++i;
      continue;
    }
    if (s[i] != '(') return false;
    size_t close = s.find(')', i);
    if (close == std::string::npos) return false;
    std::string group = s.substr(i + 1, close - i - 1);
    Range r;
    size_t dash = group.find('-', 1);
    long lo = 0, hi = 0;
    if (group.find(',') == std::string::npos && dash != std::string::npos &&
        ParseLong(group.substr(0, dash), &lo) && ParseLong(group.substr(dash + 1), &hi)) {
      r.numeric = true;
      r.lo = lo;
      r.hi = hi;
    }
    out->parms.push_back(r);
    i = close + 1;
  }
  return true;
}

const AT_Cmd_t* FindRow(const std::string& name) {
  if (S().table == nullptr) return nullptr;
  for (const AT_Cmd_t* row = S().table; row->cmdName != nullptr; ++row)
    if (strcasecmp(row->cmdName, name.c_str()) == 0) return row;
  return nullptr;
}

// Splits the text after "=" at commas outside double quotes.
std::vector<std::string> SplitParms(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (char ch : text) {
    if (ch == '"') quoted = !quoted;
    if (ch == ',' && !quoted) {
      out.push_back(cur);
      cur.clear();
      continue;
    }
    cur += ch;
  }
  out.push_back(cur);
  for (std::string& p : out) {
    p = Trim(p);
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
  }
  return out;
}

bool InRange(const AT_Cmd_t* row, const std::vector<std::string>& parms,
             const std::vector<bool>& present) {
  if (row->rangeIdx < 0 || static_cast<size_t>(row->rangeIdx) >= S().ranges.size()) return true;
  const RangeEntry& e = S().ranges[row->rangeIdx];
  for (size_t i = 0; i < parms.size() && i < e.parms.size(); ++i) {
    if (!present[i] || !e.parms[i].numeric) continue;
    long v = 0;
    if (!ParseLong(parms[i], &v) || v < e.parms[i].lo || v > e.parms[i].hi) return false;
  }
  return true;
}

}  // namespace

// ---- Table ---------------------------------------------------------------------------------
void ATC_SetCmdTable(AT_Cmd_t* table) {
  State& s = S();
  s.table = table;
  s.ranges.clear();
  if (table == nullptr) return;
  for (AT_Cmd_t* row = table; row->cmdName != nullptr; ++row) {
    row->rangeIdx = AT_RANGE_NOVALIDPARMS;
    if (row->validParms == nullptr || row->validParms[0] == 0) continue;
    RangeEntry e;
    if (!ParseValidParms(row->validParms, &e)) {
      Log_DebugPrintf(LogId(), "ATC: unreadable valid parameters \"%s\" of %s", row->validParms,
                      row->cmdName);
      continue;
    }
    row->rangeIdx = static_cast<Int32>(s.ranges.size());
    s.ranges.push_back(e);
  }
}

const AT_Cmd_t* ATC_GetCmdTable() { return S().table; }

const char* AT_GetCmdName(AT_CmdId_t cmdId) {
  const AT_Cmd_t* t = S().table;
  if (t == nullptr) return "";
  for (AT_CmdId_t i = 0; t[i].cmdName != nullptr; ++i)
    if (i == cmdId) return t[i].cmdName;
  return "";
}

// ---- Answers -------------------------------------------------------------------------------
void AT_OutputStr(UInt8 chan, const char* text) { Emit(chan, text != nullptr ? text : ""); }

void AT_OutputUnsolicitedStr(const char* text) {
  for (UInt8 c = 0; c < AT_CHAN_MAX; ++c) Emit(c, text != nullptr ? text : "");
}

void AT_CmdRspOK(UInt8 chan) { Final(chan, AtFinalResult::OK, 0, "OK"); }

void AT_CmdRspError(UInt8 chan, UInt16 code) {
  if (code == AT_ERROR_PLAIN) {
    Final(chan, AtFinalResult::ERROR_CODE, code, "ERROR");
    return;
  }
  char line[32];
  std::snprintf(line, sizeof line, "+CME ERROR: %u", static_cast<unsigned>(code));
  Final(chan, AtFinalResult::ERROR_CODE, code, line);
}

void AT_CmdRspSyntaxError(UInt8 chan) { Final(chan, AtFinalResult::SYNTAX, 0, "ERROR"); }

void ATC_ReportMrdy(UInt8 state) {
  char line[16];
  std::snprintf(line, sizeof line, "*MRDY: %u", static_cast<unsigned>(state));
  AT_OutputUnsolicitedStr(line);
}

// ---- Character set -------------------------------------------------------------------------
AT_CharSet_t AT_GetCharacterSet() { return S().charset; }

const char* AT_GetCharacterSetName() {
  switch (S().charset) {
    case AT_CSCS_GSM:
      return "GSM";
    case AT_CSCS_UCS2:
      return "UCS2";
    default:
      return "IRA";
  }
}

Int32 ATCmd_CSCS_Handler(AT_CMD_PARMS) {
  static const struct {
    const char* name;
    AT_CharSet_t set;
  } kSets[] = {{"IRA", AT_CSCS_IRA}, {"GSM", AT_CSCS_GSM}, {"UCS2", AT_CSCS_UCS2}};
  char line[48];
  switch (accessType) {
    case AT_ACCESS_REGULAR:
      for (const auto& k : kSets)
        if (p1 != nullptr && strcasecmp(p1, k.name) == 0) {
          S().charset = k.set;
          AT_CmdRspOK(chan);
          return AT_STATUS_DONE;
        }
      AT_CmdRspError(chan, 4);
      return AT_STATUS_ERROR;
    case AT_ACCESS_READ:
      std::snprintf(line, sizeof line, "+CSCS: \"%s\"", AT_GetCharacterSetName());
      AT_OutputStr(chan, line);
      AT_CmdRspOK(chan);
      return AT_STATUS_DONE;
    default:
      AT_OutputStr(chan, "+CSCS: (\"IRA\",\"GSM\",\"UCS2\")");
      AT_CmdRspOK(chan);
      return AT_STATUS_DONE;
  }
}

Int32 ATCmd_MDEMO_Handler(AT_CMD_PARMS) {
  char line[128];
  std::snprintf(line, sizeof line, "Command is %s", AT_GetCmdName(cmdId));
  AT_OutputStr(chan, line);
  const char* parms[] = {p1, p2, p3};
  for (int i = 0; i < 3; ++i) {
    std::snprintf(line, sizeof line, "P%d=%s", i + 1, parms[i] != nullptr ? parms[i] : "NULL");
    AT_OutputStr(chan, line);
  }
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

// ---- Interpreter ---------------------------------------------------------------------------
void ATC_ProcessCmdLine(UInt8 chan, const char* line) {
  if (chan >= AT_CHAN_MAX || line == nullptr) return;
  std::string text = Trim(line);
  if (text.size() < 2 || strncasecmp(text.c_str(), "AT", 2) != 0) {
    AT_CmdRspSyntaxError(chan);
    return;
  }
  text = text.substr(2);
  if (text.empty()) {
    AT_CmdRspOK(chan);
    return;
  }
  size_t eq = text.find('=');
  std::string name = eq == std::string::npos ? text : text.substr(0, eq);
  std::string rest = eq == std::string::npos ? std::string() : text.substr(eq + 1);
  UInt8 access = AT_ACCESS_REGULAR;
  const AT_Cmd_t* row = FindRow(name);
  if (row == nullptr && eq == std::string::npos && !name.empty() && name.back() == '?') {
    row = FindRow(name.substr(0, name.size() - 1));
    access = AT_ACCESS_READ;
  }
  std::vector<std::string> parms;
  if (eq != std::string::npos) {
    if (rest == "?")
      access = AT_ACCESS_TEST;
    else
      parms = SplitParms(rest);
  }
  if (row == nullptr || row->cmdHndlr == nullptr || parms.size() > AT_MAX_PARMS ||
      (access == AT_ACCESS_REGULAR &&
       (parms.size() < row->minParms || parms.size() > row->maxParms))) {
    Log_DebugPrintf(LogId(), "ATC: refused \"%s\"", line);
    AT_CmdRspSyntaxError(chan);
    return;
  }
  std::vector<bool> present(parms.size());
  for (size_t i = 0; i < parms.size(); ++i) present[i] = !parms[i].empty();
  if (!InRange(row, parms, present)) {
    Log_DebugPrintf(LogId(), "ATC: parameter out of range in \"%s\"", line);
    AT_CmdRspSyntaxError(chan);
    return;
  }
  const char* p[AT_MAX_PARMS] = {};
  for (size_t i = 0; i < parms.size(); ++i) p[i] = present[i] ? parms[i].c_str() : nullptr;
  {
    std::lock_guard<std::mutex> lk(gLock);
    S().chans[chan].pending = true;
  }
  const AT_CmdId_t id = static_cast<AT_CmdId_t>(row - S().table);
  row->cmdHndlr(id, chan, access, p[0], p[1], p[2], p[3], p[4], p[5]);
}

bool ATC_IsCmdPending(UInt8 chan) {
  if (chan >= AT_CHAN_MAX) return false;
  std::lock_guard<std::mutex> lk(gLock);
  return S().chans[chan].pending;
}

void AT_ResetState(UInt8 chan) {
  if (chan >= AT_CHAN_MAX) return;
  std::lock_guard<std::mutex> lk(gLock);
  S().chans[chan].pending = false;
}

void AT_ManageBufferedRsp(UInt8 /*chan*/) {}

// ---- Serial port -----------------------------------------------------------------------------
UInt32 serialHandleforAT = 0x00A70001;

void Serial_RegisterEventCallBack(UInt32 handle, Serial_EventCB_t callback) {
  std::lock_guard<std::mutex> lk(gLock);
  if (callback == nullptr)
    S().serialCallbacks.erase(handle);
  else
    S().serialCallbacks[handle] = callback;
}

Serial_EventCB_t ATC_SerialEventCallBack(UInt32 handle) {
  std::lock_guard<std::mutex> lk(gLock);
  auto it = S().serialCallbacks.find(handle);
  return it == S().serialCallbacks.end() ? nullptr : it->second;
}

// ---- Tests ---------------------------------------------------------------------------------
std::vector<std::string> ATC_Transcript(UInt8 chan) {
  if (chan >= AT_CHAN_MAX) return {};
  std::lock_guard<std::mutex> lk(gLock);
  return S().chans[chan].transcript;
}

void ATC_ClearTranscript(UInt8 chan) {
  if (chan >= AT_CHAN_MAX) return;
  std::lock_guard<std::mutex> lk(gLock);
  S().chans[chan].transcript.clear();
}

AtFinalResult ATC_LastFinal(UInt8 chan) {
  if (chan >= AT_CHAN_MAX) return {};
  std::lock_guard<std::mutex> lk(gLock);
  return S().chans[chan].last;
}

void ATC_Reset() {
  {
    std::lock_guard<std::mutex> lk(gLock);
    for (Channel& c : S().chans) c = Channel();
    S().serialCallbacks.clear();
  }
  S().table = nullptr;
  S().ranges.clear();
  S().charset = AT_CSCS_IRA;
  AtTaskReset();
  PbkSimReset();
}
