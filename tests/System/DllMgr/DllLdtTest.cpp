// Tests of the loaded-module table and its DID lists: growth of a list in
// steps of 10, 20, 40, ..., copying into a smaller list, removal of the
// first occurrence, the printed form of a list and its cut to the buffer,
// allocation failures that leave a list unchanged, the chains of the table
// (did mod 200, new entries at the head), deletion of unknown DIDs, the
// table prints and the consistency check.
#include <gtest/gtest.h>

#include <cstring>

#include "DllTestSupport.h"
#include "MemTestHooks.h"

using namespace dlltest;

namespace {

const DllLoadedInfo kPseudoInfo = {TRUE, TRUE, {0, 0}, {0, 0}, DispatchOf(0)};

std::vector<DID> Items(const DidEList& l) { return {l.pList, l.pList + l.validEntries}; }

}  // namespace

TEST(DllDidList, GrowsInStepsOfTenTwentyFortyAndKeepsOrder) {
  RunDll([] {
    DidEList l = {0, nullptr, 0};
    std::vector<DID> want;
    const int sizes[] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20,
                         20, 20, 20, 20, 20, 20, 20, 20, 20, 40};
    for (int i = 0; i < 21; ++i) {
      DID d = 0x111000 + i;
      EXPECT_TRUE(__DllAddDidEList(&l, &d, 1));
      want.push_back(d);
      EXPECT_EQ(l.listSize, sizes[i]) << "after " << i + 1 << " entries";
    }
    EXPECT_EQ(Items(l), want);
    // Adding several at once grows to the first step above the new count.
    DID many[25];
    for (int i = 0; i < 25; ++i) many[i] = 0x300000 + i;
    EXPECT_TRUE(__DllAddDidEList(&l, many, 25));
    EXPECT_EQ(l.validEntries, 46);
    EXPECT_EQ(l.listSize, 80);
    // Removal takes the first occurrence and closes the gap.
    EXPECT_TRUE(__DllRemoveDidEList(&l, 0x111001));
    EXPECT_EQ(l.validEntries, 45);
    EXPECT_EQ(l.pList[0], 0x111000);
    EXPECT_EQ(l.pList[1], 0x111002);
    EXPECT_TRUE(__DllIsValidDidEList(&l));
    __DllFreeDidEList(&l);
    EXPECT_EQ(l.listSize, 0);
    EXPECT_EQ(l.pList, nullptr);
  });
}

TEST(DllDidList, CopyReplacesTheContentsAndGrowsOnlyWhenTooSmall) {
  RunDll([] {
    DidEList l = {0, nullptr, 0};
    DID src[12];
    for (int i = 0; i < 12; ++i) src[i] = 0x222100 + i;
    EXPECT_TRUE(__DllCopyDidEList(&l, src, 3));
    EXPECT_EQ(l.listSize, 10);
    EXPECT_EQ(Items(l), std::vector<DID>(src, src + 3));
    DID* before = l.pList;
    EXPECT_TRUE(__DllCopyDidEList(&l, src + 5, 2));  // fits: the array stays
    EXPECT_EQ(l.pList, before);
    EXPECT_EQ(Items(l), std::vector<DID>(src + 5, src + 7));
    EXPECT_TRUE(__DllCopyDidEList(&l, src, 12));  // too small: a new array of 20
    EXPECT_EQ(l.listSize, 20);
    EXPECT_EQ(Items(l), std::vector<DID>(src, src + 12));
    EXPECT_TRUE(__DllCopyDidEList(&l, src, 0));  // only empties
    EXPECT_EQ(l.validEntries, 0);
    EXPECT_EQ(l.listSize, 20);
    __DllFreeDidEList(&l);
  });
}

TEST(DllDidList, FailedAllocationLeavesTheListUnchanged) {
  capture::ExpectReports(ASSERTION_ASSERT, "memory full");
  RunDll([] {
    DidEList l = {0, nullptr, 0};
    DID src[21];
    for (int i = 0; i < 21; ++i) src[i] = 0x400 + i;
    EXPECT_TRUE(__DllCopyDidEList(&l, src, 10));  // capacity 20: the first step above 10
    EXPECT_EQ(l.listSize, 20);
    EXPECT_TRUE(__DllAddDidEList(&l, src + 10, 10));  // fills it without growing
    MemTestFailAllocation(1);
    SysSetLastError(0);
    EXPECT_FALSE(__DllAddDidEList(&l, src + 20, 1));
    EXPECT_EQ(SysGetLastError(), DLLERR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(Items(l), std::vector<DID>(src, src + 20));
    MemTestFailAllocation(1);
    EXPECT_FALSE(__DllCopyDidEList(&l, src, 21));
    EXPECT_EQ(Items(l), std::vector<DID>(src, src + 20));
    EXPECT_EQ(l.listSize, 20);
    MemTestFailAllocation(0);
    __DllFreeDidEList(&l);
  });
}

TEST(DllDidList, DuplicatesAndAbsentDidsAreReported) {
  capture::ExpectReports(ASSERTION_ASSERT, "pSrc[i] != pEDest->pList[j]");
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  RunDll([] {
    DidEList l = {0, nullptr, 0};
    DID d = 0x700;
    EXPECT_TRUE(__DllAddDidEList(&l, &d, 1));
    EXPECT_TRUE(__DllAddDidEList(&l, &d, 1));  // reported, still added
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 1u);
    EXPECT_FALSE(__DllRemoveDidEList(&l, 0x701));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
    EXPECT_EQ(l.validEntries, 2);
    __DllFreeDidEList(&l);
  });
}

TEST(DllDidList, ValidityRule) {
  RunDll([] {
    DID arr[1] = {5};
    struct {
      DidEList l;
      bool valid;
    } cases[] = {{{0, nullptr, 0}, true}, {{0, arr, 0}, false}, {{1, nullptr, 0}, false},
                 {{1, arr, 1}, true},     {{1, arr, 2}, false}, {{-1, nullptr, 0}, false},
                 {{1, arr, -1}, false}};
    for (const auto& c : cases)
      EXPECT_EQ(__DllIsValidDidEList(&c.l), c.valid ? TRUE : FALSE)
          << c.l.listSize << "," << c.l.validEntries;
  });
}

TEST(DllDidList, PrintedFormAndCutToTheBuffer) {
  RunDll([] {
    DidEList l = {0, nullptr, 0};
    DID d[3] = {0x111000, DID_ORVEL_BUILT_IN, 0x700};
    EXPECT_TRUE(__DllCopyDidEList(&l, d, 3));
    char buf[128];
    __DllPrintDidEList(&l, buf, sizeof buf);
    EXPECT_STREQ(buf, "(  0x111000 (PhoneShell),        0x1 (),      0x700 (ImgCodec))");
    // Entries that do not fit with the ")" are left off.
    __DllPrintDidEList(&l, buf, 41);
    EXPECT_STREQ(buf, "(  0x111000 (PhoneShell),        0x1 ())");
    __DllPrintDidEList(&l, buf, 40);
    EXPECT_STREQ(buf, "(  0x111000 (PhoneShell))");
    __DllPrintDidEList(&l, buf, 10);
    EXPECT_STREQ(buf, "()");
    __DllFreeDidEList(&l);
  });
}

TEST(DllLdt, EntriesLiveInChainDidMod200WithTheNewestFirst) {
  RunDll([] {
    const DID a = 0x111000, b = a + 200, c = a + 400;  // one chain
    for (DID d : {a, b, c})
      EXPECT_TRUE(__DllInsertLdtEntry(d, &kPseudoInfo, 0, FALSE, DLL_STATE_RUNNING, nullptr,
                                      nullptr, nullptr, nullptr));
    const int chain = static_cast<int>(static_cast<UINT32>(a) % 200);
    TASK_ASSERT(ASSERT_NE(LDT[chain], nullptr));
    EXPECT_EQ(LDT[chain]->did, c);
    EXPECT_EQ(LDT[chain]->pNext->did, b);
    EXPECT_EQ(LDT[chain]->pNext->pNext->did, a);
    EXPECT_EQ(__DllGetLdtCount(), 4);  // with the image's own entry
    EXPECT_TRUE(DllVerifyLDT());
    // Deleting the middle one keeps the chain.
    EXPECT_TRUE(__DllDeleteLdtEntry(b));
    EXPECT_EQ(LDT[chain]->pNext->did, a);
    EXPECT_EQ(__DllGetLdtState(b), DLL_STATE_UNKNOWN);
    EXPECT_EQ(__DllGetLdtState(a), DLL_STATE_RUNNING);
    EXPECT_TRUE(__DllDeleteLdtEntry(a));
    EXPECT_TRUE(__DllDeleteLdtEntry(c));
    EXPECT_EQ(LDT[chain], nullptr);
  });
}

TEST(DllLdt, InsertCopiesTheListsAndRefusesADidTwice) {
  capture::ExpectReports(ASSERTION_REQUIRE, "__DllGetLdtEntry(did) == NULL");
  RunDll([] {
    DidEList users = {0, nullptr, 0}, callees = {0, nullptr, 0};
    DID u = 0x111004, c[2] = {0x700, 0x704};
    EXPECT_TRUE(__DllCopyDidEList(&users, &u, 1));
    EXPECT_TRUE(__DllCopyDidEList(&callees, c, 2));
    EXPECT_TRUE(__DllInsertLdtEntry(0x111010, &kPseudoInfo, DLL_TYPE_BUILT_IN_BIT, FALSE,
                                    DLL_STATE_RUNNING, nullptr, &users, &callees, nullptr));
    __DllFreeDidEList(&users);
    __DllFreeDidEList(&callees);
    const LdtEntry* p = __DllViewLdtEntry(0x111010);
    TASK_ASSERT(ASSERT_NE(p, nullptr));
    EXPECT_EQ(Items(p->manualUsers), std::vector<DID>{0x111004});
    EXPECT_EQ(Items(p->autoCallees), (std::vector<DID>{0x700, 0x704}));
    EXPECT_EQ(p->autoUsers.listSize, 0);
    EXPECT_FALSE(__DllInsertLdtEntry(0x111010, &kPseudoInfo, 0, FALSE, DLL_STATE_RUNNING, nullptr,
                                     nullptr, nullptr, nullptr));
    EXPECT_TRUE(__DllDeleteLdtEntry(0x111010));
  });
}

TEST(DllLdt, FailedInsertLeavesNothing) {
  capture::ExpectReports(capture::kFatalPrint, "__DllInsertLdtEntry: returns FALSE");
  capture::ExpectReports(ASSERTION_ASSERT, "memory full");
  RunDll([] {
    DidEList callees = {0, nullptr, 0};
    DID c = 0x700;
    EXPECT_TRUE(__DllCopyDidEList(&callees, &c, 1));
    const int before = LiveBlocks();
    for (int n = 1; n <= 2; ++n) {
      MemTestFailAllocation(n);
      SysSetLastError(0);
      EXPECT_FALSE(__DllInsertLdtEntry(0x111010, &kPseudoInfo, 0, FALSE, DLL_STATE_RUNNING, nullptr,
                                       nullptr, &callees, nullptr));
      EXPECT_EQ(SysGetLastError(), DLLERR_NOT_ENOUGH_MEMORY);
      EXPECT_FALSE(__DllExistsLdtEntry(0x111010));
      EXPECT_EQ(LiveBlocks(), before);
    }
    MemTestFailAllocation(0);
    __DllFreeDidEList(&callees);
  });
}

TEST(DllLdt, UnknownDidsAreReportedAndChangeNothing) {
  capture::ExpectReports(ASSERTION_ASSERT, "LDT[i] != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "pCurr != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "(p = __DllGetLdtEntry(did)) != NULL");
  capture::ExpectReports(ASSERTION_REQUIRE, "(p = __DllViewLdtEntry(did)) != NULL");
  RunDll([] {
    EXPECT_FALSE(__DllDeleteLdtEntry(0x111005));  // empty chain
    EXPECT_TRUE(__DllInsertLdtEntry(0x111005, &kPseudoInfo, 0, FALSE, DLL_STATE_RUNNING, nullptr,
                                    nullptr, nullptr, nullptr));
    EXPECT_FALSE(__DllDeleteLdtEntry(0x111005 + 200));  // same chain, absent
    EXPECT_FALSE(__DllSetStandAlone(0x111006));
    EXPECT_FALSE(__DllAddLdtList(0x111006, DLL_LIST_AUTO_USERS, 1));
    EXPECT_FALSE(__DllIsInLdtList(0x111006, DLL_LIST_AUTO_USERS, 1));
    EXPECT_EQ(__DllGetLdtCount(), 2);
    EXPECT_TRUE(__DllDeleteLdtEntry(0x111005));
  });
}

TEST(DllLdt, RemovingAUserFromEveryEntry) {
  RunDll([] {
    for (DID d : {0x111004, 0x111005}) {
      EXPECT_TRUE(__DllInsertLdtEntry(d, &kPseudoInfo, 0, FALSE, DLL_STATE_RUNNING, nullptr,
                                      nullptr, nullptr, nullptr));
      EXPECT_TRUE(__DllAddLdtList(d, DLL_LIST_MANUAL_USERS, 0x700));
      EXPECT_TRUE(__DllAddLdtList(d, DLL_LIST_AUTO_USERS, 0x700));
    }
    __DllRemoveUserFromAll(0x700, FALSE);
    for (DID d : {0x111004, 0x111005}) {
      EXPECT_FALSE(__DllIsInLdtList(d, DLL_LIST_MANUAL_USERS, 0x700));
      EXPECT_TRUE(__DllIsInLdtList(d, DLL_LIST_AUTO_USERS, 0x700));
      EXPECT_TRUE(__DllDeleteLdtEntry(d));
    }
  });
}

TEST(DllLdt, TablePrintsListEveryEntryAndItsLists) {
  RunDll([] {
    EXPECT_TRUE(__DllInsertLdtEntry(0x111004, &kPseudoInfo, DLL_TYPE_BUILT_IN_BIT, TRUE,
                                    DLL_STATE_RUNNING, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(__DllAddLdtList(0x111004, DLL_LIST_MANUAL_USERS, 0x111000));
    EXPECT_TRUE(__DllAddLdtList(0x111004, DLL_LIST_AUTO_CALLEES, 0x700));
    capture::Reset();
    DllPrintLDT(DLL_DBG);
    const std::vector<std::string> want = {
        "DllPrintLDT: -- Start of DllPrintLDT --\n",
        "__PrintLdtEntry: DLL        0x1 () is loaded (state=1, bStandAlone=1),\n",
        "__PrintLdtEntry: DLL   0x111004 (MainMenu) is loaded (state=1, bStandAlone=1),\n",
        "__PrintLdtEntry:\t  Is being loaded manually by (  0x111000 (PhoneShell))\n",
        "__PrintLdtEntry:\t  Is loading automatically (     0x700 (ImgCodec))\n",
        "DllPrintLDT: -- End of DllPrintLDT --\n"};
    EXPECT_EQ(DebugTexts(), want);
    capture::Reset();
    DllPrintLdtEx(DLL_DBG);
    std::vector<std::string> ex = DebugTexts();
    TASK_ASSERT(ASSERT_EQ(ex.size(), 10u));
    EXPECT_EQ(ex[0], "DllPrintLDTEx: -- Start of DllPrintLdtEx --\n");
    EXPECT_EQ(ex[4], "DLL 0x00111004 (MainMenu) is loaded\n");
    EXPECT_EQ(ex[5],
              "__PrintLdtEntryEx: DLL 0x00111004 (MainMenu) is loaded (state=1, bStandAlone=1, "
              "type=0x1),\n");
    EXPECT_EQ(ex[6].rfind("__PrintLdtEntryEx: \tloadedInfo is valid. Elf (Start = 0x00000000, "
                          "Size = 0), RwZI (Start = 0x00000000, Size = 0), pDispatch=0x",
                          0),
              0u);
    EXPECT_EQ(ex[7],
              "__PrintLdtEntryEx:\t  Is being loaded manually by (  0x111000 (PhoneShell))\n");
    EXPECT_EQ(ex[9], "DllPrintLDTEx: -- End of DllPrintLdtEx --\n");
    EXPECT_TRUE(__DllDeleteLdtEntry(0x111004));
  });
}

TEST(DllLdt, ConsistencyCheckFindsABrokenEntry) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  RunDll([] {
    EXPECT_TRUE(DllVerifyLDT());
    DllLoadedInfo fileInfo = {TRUE, FALSE, {0, 0}, {0, 0}, DispatchOf(0)};  // file module, no image
    EXPECT_TRUE(__DllInsertLdtEntry(0x111004, &fileInfo, 0, FALSE, DLL_STATE_RUNNING, nullptr,
                                    nullptr, nullptr, nullptr));
    EXPECT_FALSE(DllVerifyLDT());
    EXPECT_TRUE(__DllDeleteLdtEntry(0x111004));
    DllLoadedInfo noDispatch = {TRUE, TRUE, {0, 0}, {0, 0}, nullptr};
    EXPECT_TRUE(__DllInsertLdtEntry(0x111004, &noDispatch, 0, FALSE, DLL_STATE_RUNNING, nullptr,
                                    nullptr, nullptr, nullptr));
    EXPECT_FALSE(DllVerifyLDT());
    EXPECT_TRUE(__DllSetLdtState(0x111004, DLL_STATE_ZOMBIE));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 2u);
    EXPECT_TRUE(__DllDeleteLdtEntry(0x111004));
    EXPECT_TRUE(DllVerifyLDT());
  });
}
