// The log's running totals (CUlogSvcAccountMgr, a singleton): call time of
// originated and received calls per call type and line, the duration of
// the last call, the phone's lifetime call duration, and the counts of sent
// and received messages and e-mails, kept in the registry file "Ulog.ini"
// (version 6) and offered to the call-log application through flat
// functions. The distinct manager reports every finished call and every
// new message to it.
//
// "Ulog.ini" (integer values, seconds for times):
//   [Version] Version=6
//   [OriginatedLog], [TerminatedLog], [MissedLog]: Voice1TotalTime,
//     Voice2TotalTime, Video1TotalTime, Video2TotalTime, CSD1TotalTime,
//     CSD2TotalTime (the received calls' Video2TotalTime stands in the
//     section "TrminatedLog", as phones in the field wrote it)
//   [LastLog] VoiceLastTime, VideoLastTime, LastCallTime, LifeTime
//   [MessageLog] ReceivedMessage, ReceivedEmail, SentMessage, SentEmail
// Only the voice, video and CSD totals of lines 1 and 2 are stored; the
// lifetime is also kept in NV item NV_SI_LIFE_TIME, so that it survives a
// reset of the file.
//
// Every member takes the service lock.
//
// Relies on the registry files, the NV items, the resource strings, the
// entry classes and the distinct manager's counts.
#pragma once

#include "Registry.h"
#include "UlogEntry.h"

struct UlogTotalCallTime {
  UINT32 tmTotalLine1[ULOG_CALL_CNT_MAX];
  UINT32 tmTotalLine2[ULOG_CALL_CNT_MAX];
};

// One key of the file.
struct UlogRegRow {
  INT32 index;
  char section[20];
  char key[52];
};

class CUlogSvcAccountMgr {
 public:
  static CUlogSvcAccountMgr* Instance();
  virtual ~CUlogSvcAccountMgr() = default;
  MEM_DECLARE_OPERATORS()

  static constexpr const char* REG_FILE_NAME = "Ulog.ini";
  static constexpr const char* REG_FILE_PATH = "/Registry/Ulog.ini";
  static constexpr const char* MEMORY_STATUS_FILE_PATH = "/Registry/PshSetMemoryStatus.ini";
  static constexpr int REG_VER = 6;
  static const UlogRegRow m_regTableOrg[6];
  static const UlogRegRow m_regTableRcv[6];
  static const UlogRegRow m_regTableMissed[6];
  static const UlogRegRow m_regTableLast[4];
  static const UlogRegRow m_regTableMsg[4];

  BOOL Init();
  BOOL Exit();
  BOOL Flush();
  BOOL WriteTotalCallTime(UlogLogType logType, BOOL bFlush);
  BOOL WriteTotalCallTime();
  BOOL WriteLastVoiceCallTime();
  BOOL WriteLastVideoCallTime();
  BOOL WriteLastCallTime();
  UINT32 GetTotalCallTime(UlogLogType logType, UlogCallType callType, UlogLineType lineType);
  BOOL ResetTotalCallTime(UlogLogType logType, UlogCallType callType, UlogLineType lineType);
  UINT32 GetLastVoiceCallTime();
  UINT32 GetLastVideoCallTime();
  UINT32 GetLastCallTime();
  BOOL ResetLastVoiceCallTime();
  BOOL ResetLastVideoCallTime();
  BOOL ResetLastCallTime();
  BOOL AddLifeTime(UINT32 seconds, BOOL bFlush);
  BOOL SetLifeTime(UINT32 seconds, BOOL bFlush);
  UINT32 GetLifeTime();
  BOOL LoadLifeTime();
  UINT32 GetSentMsgCounter();
  UINT32 GetRcvMsgCounter();
  UINT32 GetSentEmailCounter();
  UINT32 GetRcvEmailCounter();
  BOOL ResetTotalMsgCounter();
  BOOL WriteCallTime(CUlog& entry);
  BOOL AddCallTime(CUlog& entry);
  BOOL WriteMsgCounter(CUlogMsgLog& entry);
  // The log counts of the memory-status screen ("PshSetMemoryStatus.ini").
  BOOL WriteLogCount();

 private:
  bool __UlogIsValidReg();
  void __InitReg();
  UINT32* Slot(UlogLogType logType, UlogCallType callType, UlogLineType lineType);
  BOOL __CalcTotalCallTime(CUlog& entry);
  UINT32 ReadKey(const UlogRegRow& row);
  void WriteKey(const UlogRegRow& row, UINT32 value);
  void WriteTotals(const UlogRegRow* table, const UlogTotalCallTime& totals);
  void LoadTotals(const UlogRegRow* table, UlogTotalCallTime& totals);

  HReg hReg = INVALID_HOBJ;
  UlogTotalCallTime m_orgTotal{};
  UlogTotalCallTime m_rcvTotal{};
  UINT32 tmLastCallTime = 0;
  UINT32 m_tmLifeTime = 0;
  UINT32 m_nSentMsg = 0, m_nRcvMsg = 0, m_nSentEmail = 0, m_nRcvEmail = 0;
};

// ---- Flat functions ----
BOOL UlogFlushCallLog();
BOOL UlogWriteTotalCallTimeByType(UlogLogType logType);
BOOL UlogWriteTotalCallTime();
BOOL UlogWriteLastVoiceCallTime();
BOOL UlogWriteLastVideoCallTime();
BOOL UlogWriteLastCallTime();
UINT32 UlogGetTotalCallTime(UlogLogType logType, UlogCallType callType, UlogLineType lineType);
BOOL UlogResetTotalCallTime(UlogLogType logType, UlogCallType callType, UlogLineType lineType);
UINT32 UlogGetLastVoiceCallTime();
UINT32 UlogGetLastVideoCallTime();
UINT32 UlogGetLastCallTime();
BOOL UlogResetLastVoiceCallTime();
BOOL UlogResetLastVideoCallTime();
BOOL UlogResetLastCallTime();
BOOL UlogAddLifeTime(UINT32 seconds, BOOL bFlush);
BOOL UlogSetLifeTime(UINT32 seconds, BOOL bFlush);
UINT32 UlogGetLifeTime();
UINT32 UlogGetSentMsgCounter();
UINT32 UlogGetRcvMsgCounter();
UINT32 UlogGetSentEmailCounter();
UINT32 UlogGetRcvEmailCounter();
BOOL UlogResetTotalMsgCounter();
BOOL UlogAddCallTime(CUlog& entry);
BOOL UlogWriteExistingLogStatus();
