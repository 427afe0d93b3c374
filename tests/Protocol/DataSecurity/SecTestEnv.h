// Shared fixture of the secure-transport tests: the memory manager created
// (no OS layer), assertion reports returned to the test, the DER
// certificates of fixtures/, and a check that a test leaves no block of the
// platform heap behind.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Capture.h"
#include "MemMgr.h"
#include "MemTestHooks.h"

class SecTest : public ::testing::Test {
 public:
  // The bytes in a heap block of exactly their size, so a read past them is
  // caught.
  static std::unique_ptr<UINT8[]> Exact(const std::vector<UINT8>& v) {
    std::unique_ptr<UINT8[]> p(new UINT8[v.size() == 0 ? 1 : v.size()]);
    if (!v.empty()) memcpy(p.get(), v.data(), v.size());
    return p;
  }

 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
    baselineBlocks_ = LiveBlocks();
  }
  void TearDown() override {
    if (!HasFatalFailure()) {
      EXPECT_EQ(LiveBlocks(), baselineBlocks_) << "platform-heap blocks left by the test";
    }
  }
  static int LiveBlocks() {
    return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
  }
  // The bytes of fixtures/<name>; fails the test when the file is missing.
  static std::vector<UINT8> Fixture(const std::string& name);
  static bool Reported(const std::string& needle) {
    for (const capture::Report& r : capture::Reports())
      if (r.text.find(needle) != std::string::npos) return true;
    return false;
  }

 private:
  int baselineBlocks_ = 0;
};
