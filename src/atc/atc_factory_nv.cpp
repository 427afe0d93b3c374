// The factory test records (atc_factory_nv.h): the step result and the
// history append over the NV backup block's items 16 and 17.
//
// Relies on the NV backup block.
#include "atc_factory_nv.h"

#include "NvBackup.h"

namespace {

void InitialProcess(nvi_factory_test_check_type* p) {
  *p = nvi_factory_test_check_type{};
  for (int k = 0; k < FACTORY_PROCESS_STEPS; ++k) p->factory_item[k] = {UINT8(k + 1), 'N'};
}

void InitialHistory(nvi_factory_history_type* h) {
  for (nv_factory_item_type& e : h->factory_item) e = {0, 'N'};
}

void AppendHistory(nvi_factory_history_type* h, UINT8 id, char result) {
  for (nv_factory_item_type& e : h->factory_item) {
    if (e.test_id == 0) {
      e = {id, result};
      return;
    }
  }
  for (int i = 1; i < FACTORY_HISTORY_ENTRIES; ++i) h->factory_item[i - 1] = h->factory_item[i];
  h->factory_item[FACTORY_HISTORY_ENTRIES - 1] = {id, result};
}

}  // namespace

void Factory_Process_Check(UINT8 TestId, char Result) {
  nvi_factory_test_check_type process;
  nvi_factory_history_type history;
  if (Flash_Read_NV_Data(&process, NV_FACTORY_TEST_CHECK_ITEM) != 1) InitialProcess(&process);
  if (Flash_Read_NV_Data(&history, NV_FACTORY_TEST_HISTORY) != 1) InitialHistory(&history);
  if (TestId >= 1 && TestId <= FACTORY_PROCESS_STEPS)
    process.factory_item[TestId - 1] = {TestId, Result};
  AppendHistory(&history, TestId, Result);
  Flash_Write_NV_Data(&process, NV_FACTORY_TEST_CHECK_ITEM);
  Flash_Write_NV_Data(&history, NV_FACTORY_TEST_HISTORY);
}

char Factory_Process_Check_Read(UINT8 TestId) {
  if (TestId < 1 || TestId > FACTORY_PROCESS_STEPS) return 0;
  nvi_factory_test_check_type process;
  if (Flash_Read_NV_Data(&process, NV_FACTORY_TEST_CHECK_ITEM) != 1) return 0;
  return process.factory_item[TestId - 1].result;
}
