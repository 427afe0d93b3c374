// The factory test records in the NV backup block: the result of each of
// the 40 production steps (item 16), a rolling history of 60 results in
// the order written (item 17) and the four-byte fail record (item 18).
//
// The records live only in flash: every operation reads what it needs and
// writes it back, nothing is cached. The AT command task, the calibration
// console, the test mode and the audio tasks all update them; one lock
// keeps their read-modify-write sequences from interleaving, so no update
// is lost to another task's older copy.
//
// Result characters: 'N' (not done) is the initial value of every result
// and fail-record byte; the test functions write 'P' for a passed step;
// the factory tools store any character they send.
//
// Relies on the NV backup block (NvBackup.h) and the chip kit's semaphores.
#pragma once

#include "SysTypes.h"

constexpr int FACTORY_PROCESS_STEPS = 40;  // process entries read and written
constexpr int FACTORY_PROCESS_SPARE = 20;  // entries nothing reads
constexpr int FACTORY_HISTORY_ENTRIES = 60;
constexpr UINT8 FACTORY_RESULT_NOT_DONE = 'N';
constexpr UINT8 FACTORY_RESULT_PASS = 'P';

#pragma pack(push, 1)
struct nv_factory_item_type {
  UINT8 test_id;
  UINT8 result;
};
struct nvi_factory_test_check_type {
  nv_factory_item_type factory_item[FACTORY_PROCESS_STEPS];
  nv_factory_item_type dummy_item[FACTORY_PROCESS_SPARE];
};
struct nvi_factory_history_type {
  nv_factory_item_type factory_item[FACTORY_HISTORY_ENTRIES];  // test_id 0: free
};
struct nvi_factory_fail_record_type {
  UINT8 fail_record;
  UINT8 retry;
  UINT8 dummy1;
  UINT8 dummy2;
};
#pragma pack(pop)
static_assert(sizeof(nvi_factory_test_check_type) == 120, "item 16 is 120 bytes");
static_assert(sizeof(nvi_factory_history_type) == 120, "item 17 is 120 bytes");
static_assert(sizeof(nvi_factory_fail_record_type) == 4, "item 18 is 4 bytes");

// Records one step result: the process entry for 1 <= TestId <= 40, and a
// history entry for any TestId; writes item 16, then item 17.
void Factory_Process_Check(UINT8 TestId, UINT8 Result);
// The result byte of step TestId (1 to 40); 0 for any other TestId
// (without reading flash) and when item 16 cannot be read.
UINT8 Factory_Process_Check_Read(UINT8 TestId);
// Writes the initial state of items 16, 17 and 18, in that order.
void InitFactoryTestNV();
// Writes item 17 with its initial state; the other items are untouched.
void FullEreaseHistoryNV();
// Called at every start-up: when item 16 cannot be read, writes the
// initial state of all three records, so that they exist from the first
// boot on; readable records are left as they are.
void FactoryNvCreateIfMissing();

// ---- For the command handlers (AT and console) ---------------------------------------------
// The read-modify-write lock of the three records (recursive per task is
// not needed: no holder calls another record operation).
void FactoryNvLock();
void FactoryNvUnlock();
// Reads of the three items; FALSE when the item cannot be read, the record
// then holding its initial state.
BOOL FactoryNvReadProcess(nvi_factory_test_check_type* p);
BOOL FactoryNvReadHistory(nvi_factory_history_type* p);
BOOL FactoryNvReadFail(nvi_factory_fail_record_type* p);
// The same reads under the lock, for callers that only read.
BOOL FactoryNvGetProcess(nvi_factory_test_check_type* p);
BOOL FactoryNvGetHistory(nvi_factory_history_type* p);
BOOL FactoryNvGetFail(nvi_factory_fail_record_type* p);
// Writes; TRUE when written.
BOOL FactoryNvWriteProcess(const nvi_factory_test_check_type* p);
BOOL FactoryNvWriteHistory(const nvi_factory_history_type* p);
BOOL FactoryNvWriteFail(const nvi_factory_fail_record_type* p);
// Appends (id, result) to the history: into the first free entry, or, when
// all 60 are used, after moving entries 1 to 59 one place to the front.
void FactoryHistoryAppend(nvi_factory_history_type* p, UINT8 id, UINT8 result);
// Sets the result of the process steps first..40 to 'N' (test ids kept).
void FactoryProcessResetFrom(nvi_factory_test_check_type* p, int first);
