// Tests of the DLL manager's requests over pseudo DLLs (test modules linked
// into this program, with information files in the built-in directory):
// load and free by users, execute and exit, static requirements loaded
// first and freed again on failure, circular requirements, sticky modules,
// zombies and their clearing by the manager's event handler, calls into
// modules with the caller-module stack, and the component's own actions.
#include <gtest/gtest.h>

#include "DllTestSupport.h"
#include "FileMgr.h"
#include "PseudoDlls.h"

using namespace dlltest;

namespace {

constexpr DID A = 0x222100, B = 0x222110, C = 0x222120, D = 0x222000, E = 0x222002;
const std::string kBuiltIn = "\"BuiltIn=TRUE\"";

// A pseudo DLL with its information file in the built-in directory.
TestModule& Pseudo(int slot, DID did, const std::vector<DID>& needs = {},
                   const std::string& type = kBuiltIn) {
  TestModule& m = AddPseudo(slot, did);
  EXPECT_TRUE(WriteDif(gszBuiltInPath, did, type, needs));
  return m;
}

std::vector<DID> List(DID did, DllLdtList which) {
  const LdtEntry* p = __DllViewLdtEntry(did);
  if (p == nullptr) return {};
  const DidEList* l[] = {&p->autoUsers, &p->manualUsers, &p->autoCallees, &p->manualCallees};
  return {l[which]->pList, l[which]->pList + l[which]->validEntries};
}

// Runs `fn` as module `did`'s own code (its DID on top of the caller stack).
template <typename Fn>
auto As(DID did, Fn fn) {
  _OsPushCallerDID(did);
  auto r = fn();
  _OsPopCallerDID();
  return r;
}

}  // namespace

TEST(DllLoad, LoadingTwiceFromOneUserAddsOneUserAndOneFreeUnloads) {
  RunDll([] {
    TestModule& a = Pseudo(0, A);
    EXPECT_TRUE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(a.creates, 1);
    EXPECT_EQ(List(A, DLL_LIST_MANUAL_USERS), std::vector<DID>{DID_ORVEL_BUILT_IN});
    EXPECT_EQ(List(DID_ORVEL_BUILT_IN, DLL_LIST_MANUAL_CALLEES), std::vector<DID>{A});
    const LdtEntry* p = __DllViewLdtEntry(A);
    TASK_ASSERT(ASSERT_NE(p, nullptr));
    EXPECT_FALSE(p->bStandAlone);
    EXPECT_EQ(p->type, DLL_TYPE_BUILT_IN_BIT);
    EXPECT_TRUE(p->loadedInfo.bBuiltIn);
    // The module's creation ran with its own DID on the caller stack.
    EXPECT_EQ(a.callerOnCreate, std::vector<DID>{A});
    EXPECT_EQ(OsGetCurrentDLL(), DID_ORVEL_BUILT_IN);

    EXPECT_TRUE(__DllFree(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(a.deletes, 1);
    EXPECT_EQ(__DllGetLdtState(A), DLL_STATE_ZOMBIE);  // until the event handler runs
    EXPECT_TRUE(List(DID_ORVEL_BUILT_IN, DLL_LIST_MANUAL_CALLEES).empty());
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_FALSE(__DllExistsLdtEntry(A));
    EXPECT_EQ(__DllGetLdtCount(), 1);
    EXPECT_TRUE(DllVerifyLDT());
  });
}

TEST(DllLoad, ModuleLoadedByTwoUsersStaysUntilBothFreeIt) {
  RunDll([] {
    Pseudo(0, A);
    Pseudo(1, B);
    TestModule& c = Pseudo(2, C);
    EXPECT_TRUE(__DllExecute(A, DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(__DllExecute(B, DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(As(A, [] { return __DllLoad(C, A); }));
    EXPECT_TRUE(As(B, [] { return __DllLoad(C, B); }));
    EXPECT_EQ(c.creates, 1);
    EXPECT_EQ(List(C, DLL_LIST_MANUAL_USERS), (std::vector<DID>{A, B}));
    EXPECT_TRUE(As(A, [] { return __DllFree(C, A); }));
    EXPECT_EQ(c.deletes, 0);
    EXPECT_EQ(__DllGetLdtState(C), DLL_STATE_RUNNING);
    EXPECT_EQ(DrainEvents(), 0);
    EXPECT_TRUE(As(B, [] { return __DllFree(C, B); }));
    EXPECT_EQ(c.deletes, 1);
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_FALSE(__DllExistsLdtEntry(C));
    // The users end themselves.
    EXPECT_TRUE(As(A, [] { return __DllExit(A); }));
    EXPECT_TRUE(As(B, [] { return __DllExit(B); }));
    EXPECT_EQ(DrainEvents(), 2);
    EXPECT_EQ(__DllGetLdtCount(), 1);
  });
}

TEST(DllLoad, StaticRequirementsLoadFirstAndGoWithTheModule) {
  RunDll([] {
    TestModule& a = Pseudo(0, A, {B, C});
    TestModule& b = Pseudo(1, B, {D});
    TestModule& c = Pseudo(2, C, {D});  // D is needed twice: a diamond, no cycle
    TestModule& d = Pseudo(3, D);
    EXPECT_TRUE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(a.creates + b.creates + c.creates + d.creates, 4);
    EXPECT_EQ(List(A, DLL_LIST_AUTO_CALLEES), (std::vector<DID>{B, C}));
    EXPECT_EQ(List(B, DLL_LIST_AUTO_USERS), std::vector<DID>{A});
    EXPECT_EQ(List(D, DLL_LIST_AUTO_USERS), (std::vector<DID>{B, C}));
    EXPECT_EQ(List(A, DLL_LIST_MANUAL_USERS), std::vector<DID>{DID_ORVEL_BUILT_IN});
    EXPECT_EQ(__DllGetLoadDepth(), 0);
    EXPECT_TRUE(DllVerifyLDT());
    // Freeing the module frees its requirements, each once.
    EXPECT_TRUE(__DllFree(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(a.deletes + b.deletes + c.deletes + d.deletes, 4);
    EXPECT_EQ(DrainEvents(), 4);
    EXPECT_EQ(__DllGetLdtCount(), 1);
  });
}

// A requirement named twice in an information file is loaded once for the
// module and freed once with it; each module sees one creation and one
// deletion, and nothing is reported.
TEST(DllLoad, RequirementNamedTwiceIsLoadedAndFreedOnce) {
  RunDll([] {
    TestModule& a = Pseudo(0, A, {B, B, C, B});
    TestModule& b = Pseudo(1, B);
    TestModule& c = Pseudo(2, C);
    EXPECT_TRUE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(List(A, DLL_LIST_AUTO_CALLEES), (std::vector<DID>{B, C}));
    EXPECT_EQ(List(B, DLL_LIST_AUTO_USERS), std::vector<DID>{A});
    EXPECT_TRUE(DllVerifyLDT());
    EXPECT_TRUE(__DllFree(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(a.deletes, 1);
    EXPECT_EQ(b.deletes, 1);
    EXPECT_EQ(c.deletes, 1);
    EXPECT_EQ(DrainEvents(), 3);
    EXPECT_EQ(__DllGetLdtCount(), 1);
  });
}

// An information file that requires the invalid DID cannot be met: the
// load fails before any requirement is loaded, without an assertion report.
TEST(DllLoad, RequirementOfTheInvalidDidFailsTheLoad) {
  capture::ExpectReports(capture::kFatalPrint, "__DllGetAutoDids failed");
  RunDll([] {
    TestModule& a = Pseudo(0, A, {B, INVALID_DID});
    TestModule& b = Pseudo(1, B);
    const int before = LiveBlocks();
    SysSetLastError(0);
    EXPECT_FALSE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(SysGetLastError(), DLLERR_DIF_DEPENDENCIES);
    EXPECT_EQ(a.creates + b.creates, 0);
    EXPECT_EQ(__DllGetLdtCount(), 1);
    EXPECT_EQ(DrainEvents(), 0);
    EXPECT_EQ(LiveBlocks(), before);
  });
}

// A cycle in the requirements would recurse for ever: it fails with an
// error, creates nothing and leaves nothing loaded or allocated.
TEST(DllLoad, CircularRequirementsFailAndLeaveNothingLoaded) {
  capture::ExpectReports(capture::kFatalPrint, "is already being loaded");
  RunDll([] {
    struct Case {
      const char* name;
      std::vector<std::vector<DID>> needs;  // of A, B, C
    } cases[] = {
        {"two modules", {{B}, {A}, {}}},
        {"a module requiring itself", {{A}, {}, {}}},
        {"a cycle below the module", {{B}, {C}, {B}}},
        {"three modules", {{B}, {C}, {A}}},
    };
    for (const Case& k : cases) {
      testsupport::RemovePseudoDlls();
      TestModule* m[3] = {&Pseudo(0, A, k.needs[0]), &Pseudo(1, B, k.needs[1]),
                          &Pseudo(2, C, k.needs[2])};
      const int before = LiveBlocks();
      SysSetLastError(0);
      EXPECT_FALSE(__DllLoad(A, DID_ORVEL_BUILT_IN)) << k.name;
      EXPECT_EQ(SysGetLastError(), DLLERR_DIF_DEPENDENCIES) << k.name;
      EXPECT_EQ(m[0]->creates + m[1]->creates + m[2]->creates, 0) << k.name;
      EXPECT_EQ(__DllGetLdtCount(), 1) << k.name;
      EXPECT_EQ(__DllGetLoadDepth(), 0) << k.name;
      EXPECT_EQ(DrainEvents(), 0) << k.name;
      EXPECT_EQ(LiveBlocks(), before) << k.name;
      EXPECT_TRUE(List(DID_ORVEL_BUILT_IN, DLL_LIST_MANUAL_CALLEES).empty()) << k.name;
    }
  });
}

TEST(DllLoad, SecondOfThreeRequirementsFailingFreesTheFirstAgain) {
  capture::ExpectReports(capture::kFatalPrint, "DLL_CREATE failed");
  RunDll([] {
    TestModule& a = Pseudo(0, A, {B, C, D});
    TestModule& b = Pseudo(1, B);
    TestModule& c = Pseudo(2, C);
    TestModule& d = Pseudo(3, D);
    c.createResult = FALSE;
    SysSetLastError(0);
    EXPECT_FALSE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(SysGetLastError(), DLLERR_SETUP_MODULE);
    EXPECT_EQ(b.creates, 1);
    EXPECT_EQ(b.deletes, 1);  // freed again
    EXPECT_EQ(c.creates, 1);
    EXPECT_EQ(d.creates, 0);
    EXPECT_EQ(a.creates, 0);
    EXPECT_EQ(DrainEvents(), 2);  // B and the undone C
    EXPECT_EQ(__DllGetLdtCount(), 1);
  });
}

TEST(DllLoad, StickyModuleIsNeverUnloadedButTheFreeSucceeds) {
  RunDll([] {
    TestModule& s = Pseudo(0, A, {}, "\"BuiltIn=TRUE, Sticky=TRUE\"");
    EXPECT_TRUE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    SysSetLastError(0);
    EXPECT_TRUE(__DllFree(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(SysGetLastError(), DLLERR_STICKY_UNLOAD);
    EXPECT_EQ(s.deletes, 0);
    EXPECT_EQ(__DllGetLdtState(A), DLL_STATE_RUNNING);
    EXPECT_EQ(DrainEvents(), 0);
    EXPECT_TRUE(__DllDeleteLdtEntry(A));  // the table's own clean-up
  });
}

TEST(DllLoad, LoadingAZombieFails) {
  capture::ExpectReports(capture::kFatalPrint, "DLL_STATE_ZOMBIE");
  RunDll([] {
    Pseudo(0, A);
    EXPECT_TRUE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(__DllFree(A, DID_ORVEL_BUILT_IN));
    SysSetLastError(0);
    EXPECT_FALSE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(SysGetLastError(), DLLERR_ZOMBIE);
    EXPECT_FALSE(__DllExecute(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(DrainEvents(), 1);
    // Once cleared it loads afresh.
    EXPECT_TRUE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(Module(0).creates, 2);
    EXPECT_TRUE(__DllFree(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(DrainEvents(), 1);
  });
}

// A module ends itself from inside its own code: the request returns into
// it normally and its entry goes only when the event loop handles the
// request event.
TEST(DllLoad, ExitFromInsideTheModulesOwnCodeReturnsNormally) {
  RunDll([] {
    TestModule& a = Pseudo(0, A);
    bool returned = false;
    a.onStart = [&] {
      EXPECT_EQ(OsGetCurrentDLL(), A);
      EXPECT_TRUE(__DllExit(A));
      EXPECT_EQ(__DllGetLdtState(A), DLL_STATE_ZOMBIE);
      EXPECT_EQ(a.deletes, 1);
      returned = true;
    };
    EXPECT_TRUE(__DllExecute(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(DllCallDispatch(A, DLL_START, 0, 0, nullptr), TRUE);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(__DllExistsLdtEntry(A));
    EXPECT_EQ(OsGetCurrentDLL(), DID_ORVEL_BUILT_IN);
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_FALSE(__DllExistsLdtEntry(A));
  });
}

TEST(DllLoad, FailedCreationUndoesTheRequest) {
  capture::ExpectReports(capture::kFatalPrint, "DLL_CREATE failed");
  RunDll([] {
    TestModule& a = Pseudo(0, A);
    a.createResult = FALSE;
    SysSetLastError(0);
    EXPECT_FALSE(__DllExecute(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(SysGetLastError(), DLLERR_SETUP_MODULE);
    EXPECT_EQ(a.deletes, 1);  // undone through the exit path
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_EQ(__DllGetLdtCount(), 1);
    EXPECT_FALSE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(a.creates, 2);
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_EQ(__DllGetLdtCount(), 1);
    EXPECT_TRUE(List(DID_ORVEL_BUILT_IN, DLL_LIST_MANUAL_CALLEES).empty());
  });
}

// A sticky module whose creation fails never ran: the failed request takes
// it out of the table with its requirement, and the next request creates
// it again instead of finding it loaded.
TEST(DllLoad, FailedCreationOfAStickyModuleLeavesNothingLoaded) {
  capture::ExpectReports(capture::kFatalPrint, "DLL_CREATE failed");
  RunDll([] {
    for (bool execute : {true, false}) {
      testsupport::RemovePseudoDlls();
      TestModule& a = Pseudo(0, A, {B}, "\"BuiltIn=TRUE, Sticky=TRUE\"");
      TestModule& b = Pseudo(1, B);
      a.createResult = FALSE;
      for (int attempt = 1; attempt <= 2; ++attempt) {
        SysSetLastError(0);
        EXPECT_FALSE(execute ? __DllExecute(A, DID_ORVEL_BUILT_IN)
                             : __DllLoad(A, DID_ORVEL_BUILT_IN))
            << execute << attempt;
        EXPECT_EQ(SysGetLastError(), DLLERR_SETUP_MODULE) << execute << attempt;
        EXPECT_EQ(a.creates, attempt) << execute;
        EXPECT_EQ(b.deletes, attempt) << execute;
        EXPECT_EQ(DrainEvents(), 2) << execute << attempt;  // A and B
        EXPECT_EQ(__DllGetLdtCount(), 1) << execute << attempt;
      }
      EXPECT_EQ(a.deletes, 2) << execute;
      EXPECT_TRUE(List(DID_ORVEL_BUILT_IN, DLL_LIST_MANUAL_CALLEES).empty());
    }
  });
}

TEST(DllLoad, ExecuteMarksALoadedModuleStandAlone) {
  RunDll([] {
    TestModule& a = Pseudo(0, A);
    EXPECT_TRUE(__DllLoad(A, DID_ORVEL_BUILT_IN));
    EXPECT_FALSE(DllIsAccessible(A));  // loaded, but not among its own users
    EXPECT_TRUE(__DllExecute(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(a.creates, 1);
    EXPECT_TRUE(DllIsAccessible(A));
    // Freed by its user it stays while it runs stand-alone.
    EXPECT_TRUE(__DllFree(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(a.deletes, 0);
    EXPECT_TRUE(As(A, [] { return __DllExit(A); }));
    EXPECT_EQ(a.deletes, 1);
    EXPECT_FALSE(DllIsAccessible(A));  // a zombie
    EXPECT_EQ(DrainEvents(), 1);
    EXPECT_FALSE(DllIsAccessible(A));
  });
}

TEST(DllLoad, CallIntoAModuleThatIsNotLoaded) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::ExpectReports(capture::kFatalPrint, "__DllViewLdtEntry failed");
  RunDll([] {
    SysSetLastError(0);
    EXPECT_EQ(DllCallDispatch(A, DLL_DISPATCH_USER, 5, 0, nullptr), 0);
    EXPECT_EQ(SysGetLastError(), DLLERR_NOT_LOADED);
    auto r = capture::ReportsOfKind(ASSERTION_ASSERT);
    TASK_ASSERT(ASSERT_EQ(r.size(), 1u));
    EXPECT_EQ(r[0].message,
              "DllCallDispatch: DLL not loaded or already deleted (did=0x222100, param1=0x5)");
    EXPECT_EQ(OsGetCurrentDLL(), DID_ORVEL_BUILT_IN);
  });
}

TEST(DllLoad, StaticBaseAnswers) {
  RunDll([] {
    Pseudo(0, A);
    ULONG sb = 99;
    EXPECT_TRUE(_DllLdtGetSB(DID_ORVEL_BUILT_IN, &sb));
    EXPECT_EQ(sb, 0u);
    sb = 99;
    EXPECT_FALSE(_DllLdtGetSB(A, &sb));
    EXPECT_EQ(sb, 99u);
    EXPECT_TRUE(__DllExecute(A, DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(_DllLdtGetSB(A, &sb));
    EXPECT_EQ(sb, 0u);  // a pseudo DLL has no data of its own
    // The system base asks the manager.
    sb = 99;
    EXPECT_TRUE(_SysDllLdtGetSB(A, &sb));
    EXPECT_EQ(sb, 0u);
    EXPECT_TRUE(As(A, [] { return __DllExit(A); }));
    EXPECT_EQ(DrainEvents(), 1);
  });
}

TEST(DllLoad, RequestsCheckTheirArguments) {
  capture::ExpectReports(ASSERTION_REQUIRE, "did != INVALID_DID && did != DID_ORVEL_BUILT_IN");
  capture::ExpectReports(ASSERTION_REQUIRE, "szPath != NULL");
  capture::ExpectReports(ASSERTION_ASSERT, "iUser == iParamUser");
  RunDll([] {
    EXPECT_FALSE(__DllLoad(INVALID_DID, DID_ORVEL_BUILT_IN));
    EXPECT_FALSE(__DllExecute(DID_ORVEL_BUILT_IN, DID_ORVEL_BUILT_IN));
    EXPECT_FALSE(__DllFree(INVALID_DID, DID_ORVEL_BUILT_IN));
    EXPECT_FALSE(__DllLoadEx(A, nullptr, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 4u);
    // A wrong user is reported and the request goes on for the actual caller.
    Pseudo(0, A);
    EXPECT_TRUE(__DllLoad(A, 0x700));
    EXPECT_EQ(List(A, DLL_LIST_MANUAL_USERS), std::vector<DID>{DID_ORVEL_BUILT_IN});
    EXPECT_TRUE(__DllFree(A, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(DrainEvents(), 1);
  });
}

// An information file that claims to be built in for a DID the image has
// no pseudo DLL of fails the request; only the image's own directory
// naming one is reported as a fault of the image.
TEST(DllLoad, BuiltInClaimForAModuleTheImageLacksFailsTheRequest) {
  capture::ExpectReports(capture::kFatalPrint, "is not a pseudo DLL of the image");
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunDll([] {
    struct Case {
      const char* dir;
      bool execute;
      size_t reports;
    } cases[] = {
        {"/User/Exe/Orvel/App", false, 0},
        {"/User/Exe/Orvel/Lib", true, 0},
        {"/System/Exe/Orvel/App", true, 0},
        {gszBuiltInPath, false, 1},
    };
    for (const Case& c : cases) {
      TASK_ASSERT(ASSERT_TRUE(WriteDif(c.dir, A, kBuiltIn)));
      capture::Reset();
      const int before = LiveBlocks();
      SysSetLastError(0);
      EXPECT_FALSE(c.execute ? __DllExecute(A, DID_ORVEL_BUILT_IN)
                             : __DllLoad(A, DID_ORVEL_BUILT_IN))
          << c.dir;
      EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), c.reports) << c.dir;
      if (c.reports == 0) {
        EXPECT_EQ(SysGetLastError(), DLLERR_FILE_OPEN) << c.dir;
      }
      EXPECT_EQ(__DllGetLdtCount(), 1) << c.dir;
      EXPECT_EQ(DrainEvents(), 0) << c.dir;
      EXPECT_EQ(LiveBlocks(), before) << c.dir;
      FmRemoveFile((std::string(c.dir) + "/DIF00222100.DIF").c_str());
    }
  });
}

TEST(DllLoad, LoadExSearchesOnlyTheGivenDirectory) {
  capture::ExpectReports(capture::kFatalPrint, "Finding DIF");
  RunDll([] {
    AddPseudo(0, E);
    EXPECT_TRUE(WriteDif("/User/Exe/Orvel/Lib", E, kBuiltIn));
    SysSetLastError(0);
    EXPECT_FALSE(__DllLoadEx(E, "/User/Exe/Orvel/App", DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(__DllLoadEx(E, "/User/Exe/Orvel/Lib", DID_ORVEL_BUILT_IN));
    EXPECT_TRUE(__DllFree(E, DID_ORVEL_BUILT_IN));
    EXPECT_EQ(DrainEvents(), 1);
  });
}

TEST(DllComponent, ActionsAndTheShutdownReport) {
  capture::ExpectReports(capture::kFatalPrint, "Unloaded DLLs exists on shutdown");
  capture::ExpectReports(capture::kFatalPrint, "turn on the debug message setttings of DLLMGR");
  RunDll([] {
    EXPECT_FALSE(DllDispatch(DLL_START, 0, 0, nullptr));
    EXPECT_FALSE(DllDispatch(DLL_CREATE, 2, 0, nullptr));
    std::vector<std::string> t = DebugTexts();
    EXPECT_NE(std::find(t.begin(), t.end(), "DllDispatch: Unknown action, 0x2\n"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "DllDispatch: DLL_CREATE, but Unknown param1, 0x2\n"),
              t.end());
    // The function table in its order, found through the registry.
    auto* vtbl = static_cast<EDllMgr*>(SysGetInterface(CID_DLLMGR));
    TASK_ASSERT(ASSERT_NE(vtbl, nullptr));
    EXPECT_EQ(vtbl->__Load, __DllLoad);
    EXPECT_EQ(vtbl->CallDispatch, DllCallDispatch);
    EXPECT_EQ(vtbl->_LdtGetSB, _DllLdtGetSB);
    vtbl->Release();
    Pseudo(0, A);
    EXPECT_TRUE(__DllExecute(A, DID_ORVEL_BUILT_IN));
    capture::Reset();
    EXPECT_TRUE(DllDispatch(DLL_DELETE, 0, 0, nullptr));
    t = DebugTexts();
    EXPECT_NE(std::find(t.begin(), t.end(), "DllDispatch: 1 Unloaded DLLs exists on shutdown\n"),
              t.end());
    EXPECT_EQ(hEHDllMgr, INVALID_HOBJ);
    EXPECT_FALSE(__DllExistsLdtEntry(DID_ORVEL_BUILT_IN));
    __DllDestroyLdt();  // what is left after shutdown
  });
}
