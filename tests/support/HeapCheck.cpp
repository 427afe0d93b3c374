// End-of-body check of the platform heap (see Harness.h and TestChecks.h):
// when the run's bodies end, every traced block of the memory manager still
// allocated, other than those live at the fixture's baseline mark, fails
// the test with its size, file and line, unless the test declared that it
// leaves them. Linked as an object into every test binary that has the
// memory manager (tests/CMakeLists.txt).
//
// The memory manager keeps its state in statics, so a heap made by an
// earlier run of the same process (its lock belongs to that run's OS layer)
// is no heap of this run: it is unregistered when a run starts, and the
// check walks only a heap registered at the end of the body.
//
// Relies on: the memory manager's leak walk and private state, the system
// base's class registry, GoogleTest.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "MemMgrPriv.h"
#include "MemTestHooks.h"
#include "TestChecks.h"

namespace {

using BlockKey = std::tuple<const void*, UINT32, std::string, int>;
std::set<BlockKey> gBaseline;

BlockKey KeyOf(const MemLiveBlock* b) {
  return BlockKey{b->pMem, b->size, b->szFileName != nullptr ? b->szFileName : "", b->nLine};
}

bool HeapOfThisRun() {
  return EcomFactory[CID_MEMMGR - CID_BASE].pClass != nullptr && memMgr.pVtblEMemMgr != nullptr;
}

void RunStart() {
  gBaseline.clear();
  if (HeapOfThisRun() && memMgr.hMutex != HOBJ_NOT_CREATED) SysUnregisterClass(nullptr, CID_MEMMGR);
}

void Baseline() {
  gBaseline.clear();
  if (!HeapOfThisRun()) return;
  MemTestLeakWalk(
      [](const MemLiveBlock* b, void*) -> BOOL {
        gBaseline.insert(KeyOf(b));
        return TRUE;
      },
      nullptr);
}

struct LeftBlocks {
  int count = 0;
  std::ostringstream text;
};

void BodyEnd() {
  if (harness::HeapBlocksLeftExpected() || !HeapOfThisRun()) return;
  LeftBlocks left;
  MemTestLeakWalk(
      [](const MemLiveBlock* b, void* ctx) -> BOOL {
        if (gBaseline.count(KeyOf(b)) != 0 || harness::HeapBlockMayBeLeft(b->szFileName))
          return TRUE;
        auto* l = static_cast<LeftBlocks*>(ctx);
        if (++l->count <= 20)
          l->text << "\n  " << b->size << " bytes from " << (b->szFileName ? b->szFileName : "?")
                  << ":" << b->nLine << (b->bZone ? " (zone)" : "") << " heap " << b->iHeap;
        return TRUE;
      },
      &left);
  if (left.count > 0)
    ADD_FAILURE() << left.count
                  << " platform-heap block(s) still allocated at the end of the test body"
                     " (harness::ExpectHeapBlocksLeft() when meant):"
                  << left.text.str() << (left.count > 20 ? "\n  ..." : "");
}

const harness::CheckSet kHeapChecks = {nullptr, nullptr, RunStart, BodyEnd};

[[maybe_unused]] const bool kRegistered = [] {
  harness::AddCheckSet(&kHeapChecks);
  harness::SetHeapBaselineFn(Baseline);
  return true;
}();

}  // namespace
