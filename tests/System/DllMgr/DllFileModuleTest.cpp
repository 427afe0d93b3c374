// Tests of file modules: a signed module file found through its
// information file, read in 1 MB pieces, checked, mapped at the start of
// the module window (read back through the MMU at its link addresses), its
// zero-initialised area cleared there before its entry runs, and its window
// pages released only when the manager's event handler clears the zombie.
// Failures at every step leave the window and the heap as they were.
#include <gtest/gtest.h>

#include <cstring>

#include "DllTestSupport.h"
#include "MemMgr.h"
#include "OemMemMap.h"
#include "cpu/CpuModel.h"

using namespace dlltest;

namespace {

constexpr DID M = 0x222100, U1 = 0x222110, U2 = 0x222120;
constexpr UINT32 kWindow = NIMB_VIRTUAL_WEBKIT_START_ADDR;
constexpr const char* kApp = "/User/Exe/Orvel/App";

template <typename Fn>
auto As(DID did, Fn fn) {
  _OsPushCallerDID(did);
  auto r = fn();
  _OsPopCallerDID();
  return r;
}

// A module with its host entry (slot 0), installed signed in `dir`.
ModuleLayout Install(const ModuleSpec& spec = {}, const char* dir = kApp) {
  ModuleLayout l;
  Bytes file = BuildModule(spec, &l);
  EXPECT_TRUE(InstallFileModule(dir, M, file));
  UseHostEntry(M, 0, kWindow + l.roOffset, spec.roSize, kWindow + l.ziOffset,
               spec.zi ? spec.ziSize : 0);
  return l;
}

}  // namespace

TEST(DllFileModule, LoadsIntoTheWindowWithZiClearedAndUnloadsAtTheRequestEvent) {
  RunDll([] {
    ModuleSpec spec;
    ModuleLayout l = Install(spec);
    const UINT32 freeBefore = MemVirtualGetAvailableSize();
    const int blocksBefore = LiveBlocks();
    EXPECT_TRUE(__DllLoad(M, DID_ORVEL_BUILT_IN));
    // The entry ran once, for this module, with no static base of its own
    // (its data lies in its image), after the image was in place.
    const EntryRecord& e = Entry();
    EXPECT_EQ(e.calls, 1);
    EXPECT_EQ(e.did, M);
    EXPECT_EQ(e.staticBase, 0u);
    Bytes wantRo(spec.roSize);
    for (UINT32 i = 0; i < spec.roSize; ++i) wantRo[i] = static_cast<UINT8>(0x10 + i);
    EXPECT_EQ(e.ro, wantRo);
    EXPECT_EQ(e.zi, Bytes(spec.ziSize, 0));  // 0xAA in the file, cleared in the window
    EXPECT_EQ(Module(0).creates, 1);

    const LdtEntry* p = __DllViewLdtEntry(M);
    TASK_ASSERT(ASSERT_NE(p, nullptr));
    EXPECT_FALSE(p->loadedInfo.bBuiltIn);
    EXPECT_EQ(p->loadedInfo.elf.start, kWindow);
    EXPECT_EQ(p->loadedInfo.elf.size, l.fileSize + spec.ziSize);
    EXPECT_EQ(p->loadedInfo.rwZI.start, 0u);
    EXPECT_EQ(p->loadedInfo.rwZI.size, kWindow + l.ziOffset + spec.ziSize);  // the end of ZI
    EXPECT_EQ(p->loadedInfo.pDispatch, DispatchOf(0));
    EXPECT_EQ(p->type, 0u);
    EXPECT_TRUE(DllVerifyLDT());
    // One 64 KB chunk mapped at the window's start; the heap copy is gone.
    EXPECT_EQ(MappedWindowChunks(), 1);
    EXPECT_TRUE(OemMemMapWindowPageMapped(kWindow));
    EXPECT_EQ(MemVirtualGetAvailableSize(), freeBefore - 0x1000000u);  // the window is reserved
    // The bytes after ZI are the file's, untouched.
    UINT8 after[4];
    TASK_ASSERT(ASSERT_TRUE(CpuLoad(kWindow + l.strOffset, after, 4)));
    EXPECT_EQ(after[1], 'E');

    EXPECT_TRUE(__DllFree(M, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(Module(0).deletes, 1);
    EXPECT_EQ(MappedWindowChunks(), 1);  // memory goes only at the request event
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_EQ(MappedWindowChunks(), 0);
    EXPECT_FALSE(OemMemMapWindowPageMapped(kWindow));
    EXPECT_FALSE(__DllExistsLdtEntry(M));
    // The window stays reserved for the next module.
    EXPECT_EQ(MemVirtualGetAvailableSize(), freeBefore - 0x1000000u);
    EXPECT_EQ(LiveBlocks(), blocksBefore);
    _DllUnregisterHostEntry(M);
  });
}

TEST(DllFileModule, TwoUsersKeepTheModuleAndItsMemoryUntilBothFreeIt) {
  RunDll([] {
    Install();
    for (int s : {1, 2}) AddPseudo(s, s == 1 ? U1 : U2);
    EXPECT_TRUE(__DllExecute(U1, DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(__DllExecute(U2, DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(As(U1, [] { return __DllLoad(M, U1); }));
    EXPECT_TRUE(As(U2, [] { return __DllLoad(M, U2); }));
    EXPECT_EQ(Entry().calls, 1);
    EXPECT_TRUE(As(U1, [] { return __DllFree(M, U1); }));
    EXPECT_EQ(DrainEvents(), 0);
    EXPECT_EQ(__DllGetLdtState(M), DLL_STATE_RUNNING);
    EXPECT_EQ(MappedWindowChunks(), 1);
    EXPECT_TRUE(As(U2, [] { return __DllFree(M, U2); }));
    EXPECT_EQ(__DllGetLdtState(M), DLL_STATE_ZOMBIE);
    EXPECT_EQ(MappedWindowChunks(), 1);
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_EQ(MappedWindowChunks(), 0);
    EXPECT_TRUE(As(U1, [] { return __DllExit(U1); }));
    EXPECT_TRUE(As(U2, [] { return __DllExit(U2); }));
    EXPECT_EQ(DrainEvents(), 2);
    _DllUnregisterHostEntry(M);
  });
}

// A large module is read in pieces of at most 1 MB: one read of its whole
// size here (the tests' RAM volume holds 1 MB, so the second piece of a
// larger file cannot be shown on it).
TEST(DllFileModule, LargeModuleIsReadInOnePieceUpToOneMegabyte) {
  RunDll([] {
    ModuleSpec spec;
    spec.extra = 0xC0000;
    ModuleLayout l = Install(spec);
    EXPECT_TRUE(__DllLoad(M, DID_ORVEL_BUILT_IN));
    UINT32 pieces[4] = {};
    EXPECT_EQ(__DllGetLastReadPieces(pieces, 4), 1);
    EXPECT_EQ(pieces[0], l.fileSize);
    EXPECT_EQ(MappedWindowChunks(),
              static_cast<int>((l.fileSize + spec.ziSize + 0xFFFF) / 0x10000));
    // The last bytes of the file lie in the window, read through the MMU.
    UINT8 tail[4];
    TASK_ASSERT(ASSERT_TRUE(CpuLoad(kWindow + l.strOffset + 1, tail, 4)));
    EXPECT_EQ(0, std::memcmp(tail, "ER_R", 4));
    EXPECT_TRUE(__DllFree(M, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_EQ(MappedWindowChunks(), 0);
    _DllUnregisterHostEntry(M);
  });
}

TEST(DllFileModule, ModuleWithoutZiHasNoDataAndItsEntryStillRuns) {
  RunDll([] {
    ModuleSpec spec;
    spec.zi = false;
    Install(spec);
    EXPECT_TRUE(__DllLoad(M, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(Entry().calls, 1);
    const LdtEntry* p = __DllViewLdtEntry(M);
    TASK_ASSERT(ASSERT_NE(p, nullptr));
    EXPECT_EQ(p->loadedInfo.rwZI.start, 0u);
    EXPECT_EQ(p->loadedInfo.rwZI.size, 0u);
    std::vector<std::string> t = DebugTexts();
    EXPECT_NE(std::find(t.begin(), t.end(),
                        "__DllAllocRwZI: ER_ZI section does not exist (This is not an error)\n"),
              t.end());
    EXPECT_TRUE(__DllFree(M, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(DrainEvents(), 1);
    _DllUnregisterHostEntry(M);
  });
}

// The module file is looked for only where its information file was found.
TEST(DllFileModule, ModuleFileIsLookedForBesideItsInformationFileOnly) {
  capture::ExpectReports(capture::kFatalPrint, "Finding DLL");
  RunDll([] {
    Bytes file = BuildModule();
    EXPECT_TRUE(WriteDif(kApp, M, ""));
    EXPECT_TRUE(WriteBytes(ModulePath("/User/Exe/Orvel/Lib", M, "DLL"), file));
    EXPECT_TRUE(WriteBytes(ModulePath("/User/Exe/Orvel/Lib", M, "SIG"), Sign(file, M, BuildKey())));
    UseHostEntry(M, 0, kWindow, 4, kWindow, 0);
    SysSetLastError(0);
    EXPECT_FALSE(__DllLoad(M, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(SysGetLastError(), DLLERR_FILE_OPEN);
    EXPECT_EQ(Entry().calls, 0);
    _DllUnregisterHostEntry(M);
  });
}

// Refusals at each step of the loading: nothing stays mapped, allocated or
// in the table, and the last error names the step.
TEST(DllFileModule, FailuresAtEveryStepLeaveNothingBehind) {
  capture::ExpectReports(capture::kFatalPrint);
  RunDll([] {
    struct Case {
      const char* name;
      std::function<void(Bytes*, const ModuleLayout&)> spoil;
      bool hostEntry;
      UINT32 error;
    } cases[] = {
        {"not ELF after 0x7F", [](Bytes* b, const ModuleLayout&) { (*b)[1] = 'X'; }, true,
         DLLERR_ELF_CHECK},
        {"section table past the end",
         [](Bytes* b, const ModuleLayout&) { Put32(b, kEShoff, 0x7FFFFFF0); }, true,
         DLLERR_ELF_CHECK},
        {"no ER_RO",
         [](Bytes* b, const ModuleLayout& l) { Put32(b, ShField(l, kShRo, kShName), 13); }, true,
         DLLERR_SETUP_MODULE},
        {"ZI outside the image",
         [](Bytes* b, const ModuleLayout& l) { Put32(b, ShField(l, kShZi, kShAddr), 0x100); }, true,
         DLLERR_ELF_ZI_ADDR},
        {"entry outside the image",
         [](Bytes* b, const ModuleLayout&) { Put32(b, kEEntry, 0x0F000000); }, true,
         DLLERR_SETUP_MODULE},
        {"no host code for the entry", [](Bytes*, const ModuleLayout&) {}, false,
         DLLERR_SETUP_MODULE},
    };
    const UINT32 freeBefore = MemVirtualGetAvailableSize();
    for (const Case& c : cases) {
      ModuleLayout l;
      Bytes file = BuildModule({}, &l);
      c.spoil(&file, l);
      TASK_ASSERT(ASSERT_TRUE(InstallFileModule(kApp, M, file)));
      if (c.hostEntry) UseHostEntry(M, 0, kWindow, 4, kWindow, 0);
      const int blocks = LiveBlocks();
      SysSetLastError(0);
      EXPECT_FALSE(__DllLoad(M, DID_ORVEL_BUILT_IN)) << c.name;
      EXPECT_EQ(SysGetLastError(), c.error) << c.name;
      EXPECT_EQ(Entry().calls, 0) << c.name;
      EXPECT_EQ(MappedWindowChunks(), 0) << c.name;
      EXPECT_FALSE(__DllExistsLdtEntry(M)) << c.name;
      EXPECT_EQ(LiveBlocks(), blocks) << c.name;
      EXPECT_EQ(DrainEvents(), 0) << c.name;
      _DllUnregisterHostEntry(M);
      Entry() = EntryRecord{};
    }
    // The window stays reserved for modules once a load reached it.
    EXPECT_LE(MemVirtualGetAvailableSize(), freeBefore);
  });
}

// Only one file module fits the window: a second is refused while the
// first is loaded, and loads once the first has gone.
TEST(DllFileModule, OnlyOneFileModuleFitsTheWindow) {
  capture::ExpectReports(capture::kFatalPrint, "__DllCopyMem2VM: returns FALSE");
  RunDll([] {
    Install();
    Bytes second = BuildModule();
    EXPECT_TRUE(InstallFileModule(kApp, U1, second));
    EXPECT_TRUE(__DllLoad(M, DID_ORVEL_BUILT_IN));
    SysSetLastError(0);
    EXPECT_FALSE(__DllLoad(U1, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(SysGetLastError(), DLLERR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(Entry().calls, 1);
    EXPECT_EQ(__DllGetLdtState(M), DLL_STATE_RUNNING);
    EXPECT_TRUE(__DllFree(M, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(DrainEvents(), 1);
    _DllUnregisterHostEntry(M);
  });
}
