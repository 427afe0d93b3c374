// The log's running totals (see UlogSvcAccountMgr.h).
//
// Relies on the registry files, the NV items, the resource strings, the
// file manager, the number toolbox, the distinct manager and the log's
// lock.
#include "UlogSvcAccountMgr.h"

#include <cstdio>

#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "UlogSvcDistinctMgr.h"
#include "UlogSvcLock.h"
#include "UlogSvcUtil.h"

// Rows: 0 voice line 1, 1 voice line 2, 2 video line 1, 3 video line 2,
// 4 CSD line 1, 5 CSD line 2.
#define ULOG_TOTAL_ROWS_(section, section3)                                \
  {                                                                        \
    {0, section, "Voice1TotalTime"}, {1, section, "Voice2TotalTime"},      \
        {2, section, "Video1TotalTime"}, {3, section3, "Video2TotalTime"}, \
        {4, section, "CSD1TotalTime"}, {5, section, "CSD2TotalTime"},      \
  }
const UlogRegRow CUlogSvcAccountMgr::m_regTableOrg[6] =
    ULOG_TOTAL_ROWS_("OriginatedLog", "OriginatedLog");
const UlogRegRow CUlogSvcAccountMgr::m_regTableRcv[6] =
    ULOG_TOTAL_ROWS_("TerminatedLog", "TrminatedLog");
const UlogRegRow CUlogSvcAccountMgr::m_regTableMissed[6] =
    ULOG_TOTAL_ROWS_("MissedLog", "MissedLog");
#undef ULOG_TOTAL_ROWS_
const UlogRegRow CUlogSvcAccountMgr::m_regTableLast[4] = {{0, "LastLog", "VoiceLastTime"},
                                                          {1, "LastLog", "VideoLastTime"},
                                                          {2, "LastLog", "LastCallTime"},
                                                          {3, "LastLog", "LifeTime"}};
const UlogRegRow CUlogSvcAccountMgr::m_regTableMsg[4] = {{0, "MessageLog", "ReceivedMessage"},
                                                         {1, "MessageLog", "ReceivedEmail"},
                                                         {2, "MessageLog", "SentMessage"},
                                                         {3, "MessageLog", "SentEmail"}};

namespace {
CUlogSvcAccountMgr* gAccount = nullptr;

enum LastRow { LAST_VOICE = 0, LAST_VIDEO = 1, LAST_CALL = 2, LAST_LIFE = 3 };
enum MsgRow { MSG_RCV = 0, MSG_RCV_EMAIL = 1, MSG_SENT = 2, MSG_SENT_EMAIL = 3 };

// Stored slot of each row: (call type, line 1 or 2).
constexpr UlogCallType kRowType[6] = {ULOG_CALL_VOICE, ULOG_CALL_VOICE, ULOG_CALL_VIDEO,
                                      ULOG_CALL_VIDEO, ULOG_CALL_CSD,   ULOG_CALL_CSD};
constexpr bool kRowLine2[6] = {false, true, false, true, false, true};
}  // namespace

CUlogSvcAccountMgr* CUlogSvcAccountMgr::Instance() {
  ULOG_SERVICE_LOCK();
  if (gAccount == nullptr) gAccount = new CUlogSvcAccountMgr;
  return gAccount;
}

bool CUlogSvcAccountMgr::__UlogIsValidReg() {
  return REQUIRE_TEXT(hReg != INVALID_HOBJ, "__UlogIsValidReg()") != 0;
}

UINT32 CUlogSvcAccountMgr::ReadKey(const UlogRegRow& row) {
  INT32 v = 0;
  if (!RegGetInt(hReg, row.section, row.key, &v)) v = 0;
  return (UINT32)v;
}

void CUlogSvcAccountMgr::WriteKey(const UlogRegRow& row, UINT32 value) {
  RegSetInt(hReg, row.section, row.key, (INT32)value);
}

void CUlogSvcAccountMgr::WriteTotals(const UlogRegRow* table, const UlogTotalCallTime& t) {
  for (int i = 0; i < 6; i++)
    WriteKey(table[i], kRowLine2[i] ? t.tmTotalLine2[kRowType[i]] : t.tmTotalLine1[kRowType[i]]);
}

void CUlogSvcAccountMgr::LoadTotals(const UlogRegRow* table, UlogTotalCallTime& t) {
  for (int i = 0; i < 6; i++)
    (kRowLine2[i] ? t.tmTotalLine2 : t.tmTotalLine1)[kRowType[i]] = ReadKey(table[i]);
}

void CUlogSvcAccountMgr::__InitReg() {
  for (const UlogRegRow& r : m_regTableMsg) WriteKey(r, 0);
  for (int i = 0; i < 6; i++) {
    WriteKey(m_regTableOrg[i], 0);
    WriteKey(m_regTableRcv[i], 0);
    WriteKey(m_regTableMissed[i], 0);
  }
  WriteKey(m_regTableLast[LAST_VOICE], 0);
  WriteKey(m_regTableLast[LAST_VIDEO], 0);
  WriteKey(m_regTableLast[LAST_CALL], 0);
  WriteKey(m_regTableLast[LAST_LIFE], (UINT32)NvGetInt(NV_SI_LIFE_TIME));
  RegFlush(hReg);
}

BOOL CUlogSvcAccountMgr::Init() {
  ULOG_SERVICE_LOCK();
  hReg = RegLoad(REG_FILE_PATH, REG_LOAD_WRITE);
  if (hReg == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG_FAIL, "CUlogSvcAccountMgr::Init: m_hReg is INVALID_HOBJ\n");
    return FALSE;
  }
  if (RegGetVersion(REG_FILE_PATH) != REG_VER) {
    // Another layout (or a new file): made again from nothing; the
    // lifetime comes back from NV.
    RegUnload(hReg);
    RegClean(REG_FILE_PATH);
    hReg = RegLoad(REG_FILE_PATH, REG_LOAD_WRITE);
    if (!REQUIRE_TEXT(hReg != INVALID_HOBJ, "m_hReg != INVALID_HOBJ")) return FALSE;
    RegSetInt(hReg, "Version", "Version", REG_VER);
    __InitReg();
  }
  LoadTotals(m_regTableOrg, m_orgTotal);
  LoadTotals(m_regTableRcv, m_rcvTotal);
  m_tmLifeTime = ReadKey(m_regTableLast[LAST_LIFE]);
  m_nRcvMsg = ReadKey(m_regTableMsg[MSG_RCV]);
  m_nRcvEmail = ReadKey(m_regTableMsg[MSG_RCV_EMAIL]);
  m_nSentMsg = ReadKey(m_regTableMsg[MSG_SENT]);
  m_nSentEmail = ReadKey(m_regTableMsg[MSG_SENT_EMAIL]);
  return TRUE;
}

BOOL CUlogSvcAccountMgr::Exit() {
  ULOG_SERVICE_LOCK();
  if (hReg != INVALID_HOBJ) RegUnload(hReg);
  hReg = INVALID_HOBJ;
  SysDebugPrintf(ULOG_DBG, "CUlogSvcAccountMgr::Exit Completed !!\n");
  return TRUE;
}

BOOL CUlogSvcAccountMgr::Flush() {
  ULOG_SERVICE_LOCK();
  if (!__UlogIsValidReg()) return FALSE;
  return RegFlush(hReg);
}

BOOL CUlogSvcAccountMgr::WriteTotalCallTime(UlogLogType logType, BOOL bFlush) {
  ULOG_SERVICE_LOCK();
  if (!__UlogIsValidReg()) return FALSE;
  if (!REQUIRE_TEXT(_UlogIsValidLog(logType), "_UlogIsValidLog(iLogType)")) return FALSE;
  if (logType == ULOG_LOG_ORIGINATED) {
    WriteTotals(m_regTableOrg, m_orgTotal);
  } else if (logType == ULOG_LOG_TERMINATED) {
    WriteTotals(m_regTableRcv, m_rcvTotal);
  } else if (logType == ULOG_LOG_MISSED) {
    SysDebugPrintf(ULOG_DBG,
                   "WriteTotalCallTime: There is no Total call time for ULOG_LOG_MISSED.\n");
    return FALSE;
  } else {
    NEVER_GET_HERE();
    return FALSE;
  }
  return bFlush ? RegFlush(hReg) : TRUE;
}

BOOL CUlogSvcAccountMgr::WriteTotalCallTime() {
  ULOG_SERVICE_LOCK();
  if (!__UlogIsValidReg()) return FALSE;
  WriteTotalCallTime(ULOG_LOG_ORIGINATED, FALSE);
  WriteTotalCallTime(ULOG_LOG_TERMINATED, FALSE);
  return RegFlush(hReg);
}

#define ULOG_WRITE_LAST_(Name, row)                \
  BOOL CUlogSvcAccountMgr::Name() {                \
    ULOG_SERVICE_LOCK();                           \
    if (!__UlogIsValidReg()) return FALSE;         \
    WriteKey(m_regTableLast[row], tmLastCallTime); \
    return RegFlush(hReg);                         \
  }
ULOG_WRITE_LAST_(WriteLastVoiceCallTime, LAST_VOICE)
ULOG_WRITE_LAST_(WriteLastVideoCallTime, LAST_VIDEO)
ULOG_WRITE_LAST_(WriteLastCallTime, LAST_CALL)
#undef ULOG_WRITE_LAST_

UINT32* CUlogSvcAccountMgr::Slot(UlogLogType logType, UlogCallType callType,
                                 UlogLineType lineType) {
  if (!REQUIRE_TEXT(_UlogIsValidLog(logType), "_UlogIsValidLog(iLogType)")) return nullptr;
  UlogTotalCallTime* t = logType == ULOG_LOG_ORIGINATED   ? &m_orgTotal
                         : logType == ULOG_LOG_TERMINATED ? &m_rcvTotal
                                                          : nullptr;
  if (t == nullptr) {
    _SysSaveAssertMsg("UlogGetTotalCallTime: iLogType (%d)", (int)logType);
    NEVER_GET_HERE();
    return nullptr;
  }
  if (callType != ULOG_CALL_VOICE && callType != ULOG_CALL_VIDEO && callType != ULOG_CALL_CSD) {
    _SysSaveAssertMsg("UlogGetTotalCallTime: iCallType (%d)", (int)callType);
    NEVER_GET_HERE();
    return nullptr;
  }
  if (lineType != ULOG_LINE_1 && lineType != ULOG_LINE_2) {
    _SysSaveAssertMsg("UlogGetTotalCallTime: iLineType (%d)", (int)lineType);
    NEVER_GET_HERE();
    return nullptr;
  }
  return &(lineType == ULOG_LINE_1 ? t->tmTotalLine1 : t->tmTotalLine2)[callType];
}

UINT32 CUlogSvcAccountMgr::GetTotalCallTime(UlogLogType logType, UlogCallType callType,
                                            UlogLineType lineType) {
  ULOG_SERVICE_LOCK();
  UINT32* s = Slot(logType, callType, lineType);
  return s != nullptr ? *s : 0;
}

BOOL CUlogSvcAccountMgr::ResetTotalCallTime(UlogLogType logType, UlogCallType callType,
                                            UlogLineType lineType) {
  ULOG_SERVICE_LOCK();
  UINT32* s = Slot(logType, callType, lineType);
  if (s == nullptr) return FALSE;
  *s = 0;
  return TRUE;
}

UINT32 CUlogSvcAccountMgr::GetLastVoiceCallTime() {
  ULOG_SERVICE_LOCK();
  return __UlogIsValidReg() ? ReadKey(m_regTableLast[LAST_VOICE]) : 0;
}
UINT32 CUlogSvcAccountMgr::GetLastVideoCallTime() {
  ULOG_SERVICE_LOCK();
  return __UlogIsValidReg() ? ReadKey(m_regTableLast[LAST_VIDEO]) : 0;
}
UINT32 CUlogSvcAccountMgr::GetLastCallTime() {
  ULOG_SERVICE_LOCK();
  return __UlogIsValidReg() ? ReadKey(m_regTableLast[LAST_CALL]) : 0;
}

#define ULOG_RESET_LAST_(Name, row)        \
  BOOL CUlogSvcAccountMgr::Name() {        \
    ULOG_SERVICE_LOCK();                   \
    if (!__UlogIsValidReg()) return FALSE; \
    tmLastCallTime = 0;                    \
    WriteKey(m_regTableLast[row], 0);      \
    return RegFlush(hReg);                 \
  }
ULOG_RESET_LAST_(ResetLastVoiceCallTime, LAST_VOICE)
ULOG_RESET_LAST_(ResetLastVideoCallTime, LAST_VIDEO)
ULOG_RESET_LAST_(ResetLastCallTime, LAST_CALL)
#undef ULOG_RESET_LAST_

BOOL CUlogSvcAccountMgr::AddLifeTime(UINT32 seconds, BOOL bFlush) {
  ULOG_SERVICE_LOCK();
  if (CUlogSvcUtil::IsTestSim()) {
    SysDebugPrintf(ULOG_DBG, "AddLifeTime: This is test SIM so return FALSE\n");
    return FALSE;
  }
  if (!__UlogIsValidReg()) return FALSE;
  m_tmLifeTime += seconds;
  WriteKey(m_regTableLast[LAST_LIFE], m_tmLifeTime);
  if (bFlush) RegFlush(hReg);
  NvWriteInt(NV_SI_LIFE_TIME, (INT32)m_tmLifeTime);
  return TRUE;
}

BOOL CUlogSvcAccountMgr::SetLifeTime(UINT32 seconds, BOOL bFlush) {
  ULOG_SERVICE_LOCK();
  if (!__UlogIsValidReg()) return FALSE;
  m_tmLifeTime = seconds;
  WriteKey(m_regTableLast[LAST_LIFE], m_tmLifeTime);
  return bFlush ? RegFlush(hReg) : TRUE;
}

UINT32 CUlogSvcAccountMgr::GetLifeTime() {
  ULOG_SERVICE_LOCK();
  return m_tmLifeTime;
}

BOOL CUlogSvcAccountMgr::LoadLifeTime() {
  ULOG_SERVICE_LOCK();
  if (!__UlogIsValidReg()) return FALSE;
  m_tmLifeTime = ReadKey(m_regTableLast[LAST_LIFE]);
  return TRUE;
}

UINT32 CUlogSvcAccountMgr::GetSentMsgCounter() {
  ULOG_SERVICE_LOCK();
  return __UlogIsValidReg() ? ReadKey(m_regTableMsg[MSG_SENT]) : 0;
}
UINT32 CUlogSvcAccountMgr::GetRcvMsgCounter() {
  ULOG_SERVICE_LOCK();
  return __UlogIsValidReg() ? ReadKey(m_regTableMsg[MSG_RCV]) : 0;
}
UINT32 CUlogSvcAccountMgr::GetSentEmailCounter() {
  ULOG_SERVICE_LOCK();
  return __UlogIsValidReg() ? ReadKey(m_regTableMsg[MSG_SENT_EMAIL]) : 0;
}
UINT32 CUlogSvcAccountMgr::GetRcvEmailCounter() {
  ULOG_SERVICE_LOCK();
  return __UlogIsValidReg() ? ReadKey(m_regTableMsg[MSG_RCV_EMAIL]) : 0;
}

BOOL CUlogSvcAccountMgr::ResetTotalMsgCounter() {
  ULOG_SERVICE_LOCK();
  if (!__UlogIsValidReg()) return FALSE;
  for (const UlogRegRow& r : m_regTableMsg) WriteKey(r, 0);
  m_nSentMsg = m_nRcvMsg = m_nSentEmail = m_nRcvEmail = 0;
  RegFlush(hReg);
  SysDebugPrintf(ULOG_DBG, "CUlogSvcAccountMgr::ResetTotalMsgCounter is completed\n");
  return TRUE;
}

BOOL CUlogSvcAccountMgr::__CalcTotalCallTime(CUlog& entry) {
  CUlogCallLog* call = UlogAsCallLog(&entry);
  if (call == nullptr) return FALSE;
  UlogTotalCallTime* t = entry.GetLogType() == ULOG_LOG_ORIGINATED   ? &m_orgTotal
                         : entry.GetLogType() == ULOG_LOG_TERMINATED ? &m_rcvTotal
                                                                     : nullptr;
  if (t == nullptr) {
    SysDebugPrintf(ULOG_DBG, "__CalcTotalCallTime: iLogType (%d)is Invalid!!!\n",
                   entry.GetLogType());
    return FALSE;
  }
  // An end before the start (the clock set back during the call) counts
  // no time, never a wrapped one.
  const UINT32 duration =
      entry.GetEndTime() > entry.GetStartTime() ? entry.GetEndTime() - entry.GetStartTime() : 0;
  UINT32* line = entry.GetLineType() == ULOG_LINE_1 ? t->tmTotalLine1 : t->tmTotalLine2;
  switch (call->GetCallType()) {
    case ULOG_CALL_VOICE:
    case ULOG_CALL_VSH:
      line[ULOG_CALL_VOICE] += duration;
      break;
    case ULOG_CALL_VIDEO:
      line[ULOG_CALL_VIDEO] += duration;
      break;
    case ULOG_CALL_CSD:
      line[ULOG_CALL_CSD] += duration;
      break;
    default:
      break;
  }
  tmLastCallTime = duration;
  AddLifeTime(duration, FALSE);
  return TRUE;
}

BOOL CUlogSvcAccountMgr::AddCallTime(CUlog& entry) {
  ULOG_SERVICE_LOCK();
  SysDebugPrintf(
      ULOG_DBG,
      "UlogAddCallTime: LogType (%d) Start (0x%x End (0x%x) LineType (%d) PhoneType (%d) \n",
      entry.GetLogType(), entry.GetStartTime(), entry.GetEndTime(), entry.GetLineType(),
      entry.GetPhoneType());
  return __CalcTotalCallTime(entry);
}

BOOL CUlogSvcAccountMgr::WriteCallTime(CUlog& entry) {
  ULOG_SERVICE_LOCK();
  if (!entry.IsTypeEqual(CUlogCallLog())) return TRUE;
  CUlogCallLog* pCallLog = UlogAsCallLog(&entry);
  if (!REQUIRE(pCallLog != NULL)) return FALSE;
  if (!__UlogIsValidReg()) return FALSE;
  __CalcTotalCallTime(entry);
  WriteTotalCallTime((UlogLogType)entry.GetLogType(), TRUE);
  WriteLastCallTime();
  switch (pCallLog->GetCallType()) {
    case ULOG_CALL_VOICE:
    case ULOG_CALL_VSH:
      WriteLastVoiceCallTime();
      break;
    case ULOG_CALL_VIDEO:
      WriteLastVideoCallTime();
      break;
    default:
      SysDebugPrintf(ULOG_DBG, "WriteCallTime: GetCallType (%d)!!!\n", pCallLog->GetCallType());
      break;
  }
  return TRUE;
}

BOOL CUlogSvcAccountMgr::WriteMsgCounter(CUlogMsgLog& entry) {
  ULOG_SERVICE_LOCK();
  if (!__UlogIsValidReg()) return FALSE;
  const int kind = entry.GetMsgLogType();
  const bool email = kind == ULOG_MSG_KIND_EMAIL;
  if (!email && kind != ULOG_MSG_KIND_MESSAGE_A && kind != ULOG_MSG_KIND_MESSAGE_B) return TRUE;
  if (entry.GetLogType() == ULOG_LOG_SENT_MSG) {
    UINT32& n = email ? m_nSentEmail : m_nSentMsg;
    WriteKey(m_regTableMsg[email ? MSG_SENT_EMAIL : MSG_SENT], ++n);
  } else if (entry.GetLogType() == ULOG_LOG_RECEIVED_MSG) {
    UINT32& n = email ? m_nRcvEmail : m_nRcvMsg;
    WriteKey(m_regTableMsg[email ? MSG_RCV_EMAIL : MSG_RCV], ++n);
  } else {
    return TRUE;
  }
  return RegFlush(hReg);
}

BOOL CUlogSvcAccountMgr::WriteLogCount() {
  ULOG_SERVICE_LOCK();
  IUlogSvcDistinctMgr* pLogMgr = IUlogSvcDistinctMgr::Instance();
  if (!REQUIRE(pLogMgr != NULL)) return FALSE;
  HReg h = RegLoad(MEMORY_STATUS_FILE_PATH, REG_LOAD_WRITE);
  if (h == INVALID_HOBJ) return FALSE;
  static const INT32 kNames[3] = {1206, 1209, 1211};
  static const UlogLogType kTypes[3] = {ULOG_LOG_MISSED, ULOG_LOG_TERMINATED, ULOG_LOG_ORIGINATED};
  RegSetInt(h, "CallLog", "ItemCount", 3);
  for (int i = 0; i < 3; i++) {
    char key[32];
    const char* name = RsrcLoadStringEx(kNames[i]);
    std::snprintf(key, sizeof key, "%s%d", "Name", i + 1);
    RegSetString(h, "CallLog", key, name != nullptr ? name : "");
    std::snprintf(key, sizeof key, "%s%d", "Count", i + 1);
    RegSetInt(h, "CallLog", key, pLogMgr->GetCount(kTypes[i]));
    std::snprintf(key, sizeof key, "%s%d", "CountMax", i + 1);
    RegSetInt(h, "CallLog", key, ULOG_DISTINCT_MAX);
  }
  RegFlush(h);
  const BOOL closed = RegUnload(h);
  SysDebugPrintf(ULOG_DBG, closed ? "RegUnload Success in CUlogSvcAccountMgr::WriteLogCount()\n"
                                  : "RegUnload Fail in CUlogSvcAccountMgr::WriteLogCount()\n");
  return closed;
}

// ---- Flat functions ----

BOOL UlogFlushCallLog() { return CUlogSvcAccountMgr::Instance()->Flush(); }
BOOL UlogWriteTotalCallTimeByType(UlogLogType t) {
  return CUlogSvcAccountMgr::Instance()->WriteTotalCallTime(t, TRUE);
}
BOOL UlogWriteTotalCallTime() { return CUlogSvcAccountMgr::Instance()->WriteTotalCallTime(); }
BOOL UlogWriteLastVoiceCallTime() {
  return CUlogSvcAccountMgr::Instance()->WriteLastVoiceCallTime();
}
BOOL UlogWriteLastVideoCallTime() {
  return CUlogSvcAccountMgr::Instance()->WriteLastVideoCallTime();
}
BOOL UlogWriteLastCallTime() { return CUlogSvcAccountMgr::Instance()->WriteLastCallTime(); }
UINT32 UlogGetTotalCallTime(UlogLogType l, UlogCallType c, UlogLineType n) {
  return CUlogSvcAccountMgr::Instance()->GetTotalCallTime(l, c, n);
}
BOOL UlogResetTotalCallTime(UlogLogType l, UlogCallType c, UlogLineType n) {
  return CUlogSvcAccountMgr::Instance()->ResetTotalCallTime(l, c, n);
}
UINT32 UlogGetLastVoiceCallTime() { return CUlogSvcAccountMgr::Instance()->GetLastVoiceCallTime(); }
UINT32 UlogGetLastVideoCallTime() { return CUlogSvcAccountMgr::Instance()->GetLastVideoCallTime(); }
UINT32 UlogGetLastCallTime() { return CUlogSvcAccountMgr::Instance()->GetLastCallTime(); }
BOOL UlogResetLastVoiceCallTime() {
  return CUlogSvcAccountMgr::Instance()->ResetLastVoiceCallTime();
}
BOOL UlogResetLastVideoCallTime() {
  return CUlogSvcAccountMgr::Instance()->ResetLastVideoCallTime();
}
BOOL UlogResetLastCallTime() { return CUlogSvcAccountMgr::Instance()->ResetLastCallTime(); }
BOOL UlogAddLifeTime(UINT32 s, BOOL f) { return CUlogSvcAccountMgr::Instance()->AddLifeTime(s, f); }
BOOL UlogSetLifeTime(UINT32 s, BOOL f) { return CUlogSvcAccountMgr::Instance()->SetLifeTime(s, f); }
UINT32 UlogGetLifeTime() { return CUlogSvcAccountMgr::Instance()->GetLifeTime(); }
UINT32 UlogGetSentMsgCounter() { return CUlogSvcAccountMgr::Instance()->GetSentMsgCounter(); }
UINT32 UlogGetRcvMsgCounter() { return CUlogSvcAccountMgr::Instance()->GetRcvMsgCounter(); }
UINT32 UlogGetSentEmailCounter() { return CUlogSvcAccountMgr::Instance()->GetSentEmailCounter(); }
UINT32 UlogGetRcvEmailCounter() { return CUlogSvcAccountMgr::Instance()->GetRcvEmailCounter(); }
BOOL UlogResetTotalMsgCounter() { return CUlogSvcAccountMgr::Instance()->ResetTotalMsgCounter(); }
BOOL UlogAddCallTime(CUlog& e) { return CUlogSvcAccountMgr::Instance()->AddCallTime(e); }
BOOL UlogWriteExistingLogStatus() { return CUlogSvcAccountMgr::Instance()->WriteLogCount(); }
