// The scenario log: a ring of the user's last 1000 input steps (key presses
// and releases, touches, returns to the idle screen) with their times, so
// that a crash report can be accompanied by the sequence that led to it.
// The keypad, touch and phone-status code append steps as they happen,
// without a lock (each step is a few plain stores); the crash report writes
// the ring, oldest step first, to "/Debug/scenario.bin" as 20-byte
// little-endian records. This port has no scenario player: its entry points
// report and play nothing.
// Relies on the system base (tick, reports) and the file manager.
#include <cstring>

#include "DiagMgr.h"
#include "FileMgr.h"

DiagScenarioLogInfo gDiagScenarioLogQueue[DIAG_SCENARIO_LOG_COUNT_MAX];
int gDiagScenarioLogQueueIndex = -1;
int gDiagScenarioLogCount = 0;
BOOL gbDiagScenarioAutoTest = FALSE;

namespace {
void PutLe16(BYTE* p, UINT16 v) {
  p[0] = (BYTE)v;
  p[1] = (BYTE)(v >> 8);
}
void PutLe32(BYTE* p, UINT32 v) {
  for (int i = 0; i < 4; ++i) p[i] = (BYTE)(v >> (8 * i));
}
}  // namespace

void _DiagResetScenarioLog() {
  gDiagScenarioLogCount = 0;
  gDiagScenarioLogQueueIndex = -1;
}

void _DiagRecordScenarioLog(UINT16 logType, UINT32 param1, UINT32 param2, UINT32* pParam3) {
  int index = gDiagScenarioLogQueueIndex + 1;
  // An index outside the ring (never set by this code) restarts it at 0.
  if (index >= DIAG_SCENARIO_LOG_COUNT_MAX || index < 0) index = 0;
  gDiagScenarioLogQueueIndex = index;
  if (gDiagScenarioLogCount < DIAG_SCENARIO_LOG_COUNT_MAX) ++gDiagScenarioLogCount;
  DiagScenarioLogInfo* step = &gDiagScenarioLogQueue[index];
  step->tick = SysGetTick();
  step->logType = logType;
  step->padding = 0;
  step->param1 = param1;
  step->param2 = param2;
  step->pParam3 = (ULONG)pParam3;
}

void __DiagEncodeScenarioStep(const DiagScenarioLogInfo* pStep, BYTE* pRecord) {
  PutLe32(pRecord + 0, pStep->tick);
  PutLe16(pRecord + 4, pStep->logType);
  PutLe16(pRecord + 6, 0);
  PutLe32(pRecord + 8, pStep->param1);
  PutLe32(pRecord + 12, pStep->param2);
  PutLe32(pRecord + 16, (UINT32)pStep->pParam3);
}

void _DiagSaveScenarioLogFile() {
  int count = gDiagScenarioLogCount;
  if (count < 0 || count > DIAG_SCENARIO_LOG_COUNT_MAX) count = 0;
  int slot = (gDiagScenarioLogQueueIndex - count + 1 + DIAG_SCENARIO_LOG_COUNT_MAX) %
             DIAG_SCENARIO_LOG_COUNT_MAX;
  HFile hFile = FmCreateFile(DIAG_SCENARIO_FILE_PATH, FM_WRITE | FM_TRUNCATE);
  if (hFile == INVALID_HOBJ) return;
  for (int i = 0; i < count; ++i) {
    BYTE record[DIAG_SCENARIO_RECORD_SIZE];
    __DiagEncodeScenarioStep(&gDiagScenarioLogQueue[slot], record);
    FmWriteFile(hFile, record, sizeof(record));  // a failed write loses its step only
    slot = (slot + 1) % DIAG_SCENARIO_LOG_COUNT_MAX;
  }
  FmCloseFile(hFile);
}

void OemDiagStartPlayScenarioFile(char* szFileName) {
  (void)szFileName;
  ASSERT(FALSE);
}

void _DiagStartPlayScenarioFile(char* szFileName) { OemDiagStartPlayScenarioFile(szFileName); }

void _DiagScenarioInitPlayTimerCallback(ULONG param) {
  (void)param;
  ASSERT(FALSE);
}

void _DiagScenarioPlayTimerCallback(ULONG param) {
  (void)param;
  ASSERT(FALSE);
}
