// Test environment of the OS layer: boots the host kernel, creates the OS
// layer and adopts the harness task as the platform task "TestMain", then
// runs the test body there. Assertion reports are captured (and always
// return to their caller) so tests can check what was reported; a test that
// provokes one declares it (capture::ExpectReports).
//
// Relies on the test harness (RunInKernel), the OS layer and the test
// capture.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "OsAL.h"

// Reports captured since the run started or the last capture::Reset().
inline std::vector<capture::Report> OsReports() { return capture::Reports(); }

inline bool OsReported(const char* expression) {
  for (const capture::Report& r : capture::Reports()) {
    if (r.expression == expression) return true;
  }
  return false;
}

constexpr int kTestMainPriority = 10050;

// Runs body on the platform task "TestMain" (the adopted harness task).
// The run must end normally; with `expected`, it must stop for that reason
// (see Harness.h).
inline KnStopReason RunOs(KnStopReason expected, std::function<void()> body,
                          OsTimerEventCallback timerEventCallback = nullptr,
                          const KnConfig& cfg = {}) {
  capture::Reset();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel(
      expected,
      [&]() {
        __OsSetOsInitilized();
        TASK_ASSERT(
            ASSERT_TRUE(OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(timerEventCallback))));
        HTask h = OsCreateTaskEx("TestMain", kTestMainPriority, nullptr, 0, nullptr,
                                 DID_ORVEL_BUILT_IN, 0, nullptr);
        TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
        TASK_ASSERT(ASSERT_TRUE(OsReports().empty()) << OsReports().front().expression);
        body();
      },
      cfg);
}

inline KnStopReason RunOs(std::function<void()> body,
                          OsTimerEventCallback timerEventCallback = nullptr,
                          const KnConfig& cfg = {}) {
  return RunOs(KN_STOP_IDLE, std::move(body), timerEventCallback, cfg);
}

inline OsMessage MakeMsg(UINT16 type, UINT32 value = 0) {
  OsMessage m;
  memset(&m, 0, sizeof(m));
  memcpy(m.data, &type, sizeof(type));
  memcpy(m.data + 4, &value, sizeof(value));
  return m;
}

inline UINT16 MsgType(const OsMessage& m) {
  UINT16 t;
  memcpy(&t, m.data, sizeof(t));
  return t;
}

inline UINT32 MsgValue(const OsMessage& m) {
  UINT32 v;
  memcpy(&v, m.data + 4, sizeof(v));
  return v;
}
