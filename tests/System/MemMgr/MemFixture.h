// Shared fixture of the memory-manager tests: creates the memory manager
// with the product's heap (no OS layer, so the heap lock is a no-op), lets
// assertion reports return to the test, and offers a few readers of the
// allocator's private state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Capture.h"
#include "MemMgrPriv.h"
#include "MemTestHooks.h"

class MemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
  }

  static HeapState& Heap(int i = HEAP_APP) { return memMgr.heapState[i]; }
  static UINT8* HeapStart(int i = HEAP_APP) { return _OemMemHeapHost(i); }
  static UINT8* HeapEnd(int i = HEAP_APP) { return HeapStart(i) + Heap(i).MemStat.totalHeapSize; }
  static const MemAllocInfo* Info(const void* user) {
    return reinterpret_cast<const MemAllocInfo*>(static_cast<const UINT8*>(user) - 12);
  }
  // Chunk length of a quick-fit user pointer.
  static UINT32 ChunkLen(const void* user) { return OemMemGetSizebyAddr(user); }
  static bool InZone(const void* p) { return _MemIsHeapAddr(p) == 5; }
  static bool InQuickFit(const void* p) { return _MemIsHeapAddr(p) == HEAP_APP; }

  static std::vector<capture::Report> ReportsWith(const std::string& needle) {
    std::vector<capture::Report> out;
    for (const capture::Report& r : capture::Reports())
      if (r.message.find(needle) != std::string::npos ||
          r.expression.find(needle) != std::string::npos)
        out.push_back(r);
    return out;
  }
  static std::string AllReports() {
    std::string all;
    for (const capture::Report& r : capture::Reports()) all += r.text;
    return all;
  }
  static bool HeapConsistent() {
    return _MemCheckEx(HEAP_APP, nullptr, __FILE__, __LINE__) == TRUE;
  }
};
