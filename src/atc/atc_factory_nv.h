// The factory test records in the NV backup block that the audio loop-back
// test writes the result of its steps into: the process record (40 steps,
// item NV_FACTORY_TEST_CHECK_ITEM) and the rolling history of results as
// they were written (60 entries, item NV_FACTORY_TEST_HISTORY).
//
// Relies on the NV backup block of the NV item manager.
#pragma once

#include "SysTypes.h"

// One entry: the step and its result ("P" pass, "F" fail, "N" not run).
struct nv_factory_item_type {
  UINT8 test_id;
  char result;
};
static_assert(sizeof(nv_factory_item_type) == 2, "a factory entry is 2 bytes");

constexpr int FACTORY_PROCESS_STEPS = 40;
constexpr int FACTORY_HISTORY_ENTRIES = 60;

struct nvi_factory_test_check_type {
  nv_factory_item_type factory_item[FACTORY_PROCESS_STEPS];
  nv_factory_item_type dummy_item[20];
};
static_assert(sizeof(nvi_factory_test_check_type) == 120, "the process record is 120 bytes");

struct nvi_factory_history_type {
  nv_factory_item_type factory_item[FACTORY_HISTORY_ENTRIES];  // used entries form a prefix
};
static_assert(sizeof(nvi_factory_history_type) == 120, "the history is 120 bytes");

// Records one step result: the process entry of steps 1 to 40 and, for any
// step, a history entry (the oldest dropped when all 60 are used); writes
// the process record, then the history. A record that cannot be read
// starts from its initial state.
void Factory_Process_Check(UINT8 TestId, char Result);
// The result byte of a step 1 to 40; 0 for any other step or an unreadable
// record.
char Factory_Process_Check_Read(UINT8 TestId);
