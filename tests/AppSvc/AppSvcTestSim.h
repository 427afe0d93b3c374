// A SIM card for the application services' tests: the SIM device started
// with the host's simulated card in the slot and opened, so that its ICCID,
// IMSI and service tables are in the device's caches. Run inside the
// test's kernel task, on a task with an event handler; the blocks the
// device and the OEM message task keep become part of the heap baseline.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DevSIM.h"
#include "EventMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "OemMessageHandler.h"
#include "simmodem/SimNet.h"

namespace appsvctest {

// The SIM events that reached the opening session.
inline std::vector<UINT8>& SimOpenEvents() {
  static std::vector<UINT8> events;
  return events;
}

inline void SimOpened(UINT8, UINT8 type, void* data, UINT32) {
  SimOpenEvents().push_back(type);
  if (data != nullptr) MemFree(data);  // an event's data belongs to its callback
}

// Starts the SIM device and the OEM message task that brings it the
// baseband's SIM indications, puts `card` in the slot and lets it open:
// detection, the cached-data indication 200 ms later, the reads of the
// card's files, then the open event with the caches filled.
inline void InsertSimCard(const SimNetCard& card) {
  TASK_ASSERT(ASSERT_NE(nullptr, VaziZezTask_Run()));
  TASK_ASSERT(ASSERT_TRUE(SimDispatch(DLL_CREATE, 0, 0, nullptr)));
  SimNetSetCard(card);
  SimNetInsertCard(10);
  std::vector<UINT8>& events = SimOpenEvents();
  events.clear();
  const HSIM h = SimOpen(SimOpened);
  TASK_ASSERT(ASSERT_NE(-1, h));
  auto opened = [&]() {
    return std::find(events.begin(), events.end(), SIM_EVENT_SIM_OPEN) != events.end();
  };
  for (int i = 0; i < 10 && !opened(); i++) {
    KnSleep(512);
    WmEvent ev;
    while (WmReceiveEvent(0, &ev, nullptr)) WmProcessEvent(&ev);
  }
  TASK_ASSERT(ASSERT_TRUE(opened()));
  TASK_ASSERT(ASSERT_TRUE(SimClose(h)));
  harness::MarkHeapBaseline();
}

}  // namespace appsvctest
