// The factory test records (OemFactoryNV.h).
#include "OemFactoryNV.h"

#include <cstring>

#include "NvBackup.h"
#include "chipkit/ChipKit.h"

namespace {

Semaphore_t Lock() {
  // Made on first use from a kernel task; the kernel runs one task at a
  // time and creating does not block, so two first users cannot race.
  static Semaphore_t sem = nullptr;
  if (sem == nullptr) {
    sem = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_PRIORITY, __FILE__, __LINE__);
    OSSEMAPHORE_ChangeName(sem, "FactNvS");
  }
  return sem;
}

void InitialProcess(nvi_factory_test_check_type* p) {
  std::memset(p, 0, sizeof *p);
  for (int k = 0; k < FACTORY_PROCESS_STEPS; ++k)
    p->factory_item[k] = {static_cast<UINT8>(k + 1), FACTORY_RESULT_NOT_DONE};
}

void InitialHistory(nvi_factory_history_type* p) {
  for (nv_factory_item_type& e : p->factory_item) e = {0, FACTORY_RESULT_NOT_DONE};
}

void InitialFail(nvi_factory_fail_record_type* p) {
  std::memset(p, FACTORY_RESULT_NOT_DONE, sizeof *p);
}

}  // namespace

void FactoryNvLock() { OSSEMAPHORE_ObtainDebug(Lock(), TICKS_FOREVER, __FILE__, __LINE__); }
void FactoryNvUnlock() { OSSEMAPHORE_ReleaseDebug(Lock(), __FILE__, __LINE__); }

// A record that cannot be read is given its initial state, so that an
// update never writes back whatever the caller's buffer held.
BOOL FactoryNvReadProcess(nvi_factory_test_check_type* p) {
  if (Flash_Read_NV_Data(p, NV_FACTORY_TEST_CHECK_ITEM) == 1) return TRUE;
  InitialProcess(p);
  return FALSE;
}
BOOL FactoryNvReadHistory(nvi_factory_history_type* p) {
  if (Flash_Read_NV_Data(p, NV_FACTORY_TEST_HISTORY) == 1) return TRUE;
  InitialHistory(p);
  return FALSE;
}
BOOL FactoryNvReadFail(nvi_factory_fail_record_type* p) {
  if (Flash_Read_NV_Data(p, NV_FACTORY_TEST_FAIL_CHECK) == 1) return TRUE;
  InitialFail(p);
  return FALSE;
}
namespace {
template <class Record>
BOOL Locked(BOOL (*read)(Record*), Record* p) {
  FactoryNvLock();
  const BOOL ok = read(p);
  FactoryNvUnlock();
  return ok;
}
}  // namespace

BOOL FactoryNvGetProcess(nvi_factory_test_check_type* p) { return Locked(FactoryNvReadProcess, p); }
BOOL FactoryNvGetHistory(nvi_factory_history_type* p) { return Locked(FactoryNvReadHistory, p); }
BOOL FactoryNvGetFail(nvi_factory_fail_record_type* p) { return Locked(FactoryNvReadFail, p); }

BOOL FactoryNvWriteProcess(const nvi_factory_test_check_type* p) {
  return Flash_Write_NV_Data(p, NV_FACTORY_TEST_CHECK_ITEM) == 1;
}
BOOL FactoryNvWriteHistory(const nvi_factory_history_type* p) {
  return Flash_Write_NV_Data(p, NV_FACTORY_TEST_HISTORY) == 1;
}
BOOL FactoryNvWriteFail(const nvi_factory_fail_record_type* p) {
  return Flash_Write_NV_Data(p, NV_FACTORY_TEST_FAIL_CHECK) == 1;
}

void FactoryHistoryAppend(nvi_factory_history_type* p, UINT8 id, UINT8 result) {
  for (nv_factory_item_type& e : p->factory_item)
    if (e.test_id == 0) {
      e = {id, result};
      return;
    }
  std::memmove(&p->factory_item[0], &p->factory_item[1],
               (FACTORY_HISTORY_ENTRIES - 1) * sizeof(nv_factory_item_type));
  p->factory_item[FACTORY_HISTORY_ENTRIES - 1] = {id, result};
}

void FactoryProcessResetFrom(nvi_factory_test_check_type* p, int first) {
  for (int step = first; step <= FACTORY_PROCESS_STEPS; ++step)
    p->factory_item[step - 1].result = FACTORY_RESULT_NOT_DONE;
}

void Factory_Process_Check(UINT8 TestId, UINT8 Result) {
  nvi_factory_test_check_type process;
  nvi_factory_history_type history;
  FactoryNvLock();
  FactoryNvReadProcess(&process);
  FactoryNvReadHistory(&history);
  if (TestId >= 1 && TestId <= FACTORY_PROCESS_STEPS)
    process.factory_item[TestId - 1] = {TestId, Result};
  FactoryHistoryAppend(&history, TestId, Result);
  FactoryNvWriteProcess(&process);
  FactoryNvWriteHistory(&history);
  FactoryNvUnlock();
}

UINT8 Factory_Process_Check_Read(UINT8 TestId) {
  if (TestId < 1 || TestId > FACTORY_PROCESS_STEPS) return 0;
  nvi_factory_test_check_type process;
  return FactoryNvGetProcess(&process) ? process.factory_item[TestId - 1].result : 0;
}

void InitFactoryTestNV() {
  nvi_factory_test_check_type process;
  nvi_factory_history_type history;
  nvi_factory_fail_record_type fail;
  InitialProcess(&process);
  InitialHistory(&history);
  InitialFail(&fail);
  FactoryNvLock();
  FactoryNvWriteProcess(&process);
  FactoryNvWriteHistory(&history);
  FactoryNvWriteFail(&fail);
  FactoryNvUnlock();
}

void FullEreaseHistoryNV() {
  nvi_factory_history_type history;
  InitialHistory(&history);
  FactoryNvLock();
  FactoryNvWriteHistory(&history);
  FactoryNvUnlock();
}

void FactoryNvCreateIfMissing() {
  nvi_factory_test_check_type process;
  if (FactoryNvGetProcess(&process)) return;
  InitFactoryTestNV();
}
