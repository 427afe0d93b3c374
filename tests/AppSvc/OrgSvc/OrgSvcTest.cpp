// Tests of the organizer component: registration through the dispatch
// entry, the function table's layout, the reference count and the error
// codes' last-error form.
#include <set>
#include <string>

#include "OrgTestEnv.h"

namespace {

using orgtest::RunOrg;

// Checks the component from outside: DLL_CREATE through OrgSvcDispatch registers the function
// table, DLL_DELETE takes it away, and other actions do nothing. Between the two, SysGetInterface
// finds the table and OrgSvcGetSlot reads its slots; before and after, both give null. A test that
// creates the component changes global state, so the order of create, use and delete matters
// within a body. The last test needs no registration and checks how an error code and the module
// id share one number.
TEST(OrgSvcComponent, CreateRegistersTheTableAndDeleteRemovesIt) {
  RunOrg([]() {
    EXPECT_EQ(nullptr, SysGetInterface(CID_ORGSVC));
    EXPECT_TRUE(OrgSvcDispatch(DLL_CREATE, 0, 0, nullptr));
    EOrgSvc* t = static_cast<EOrgSvc*>(SysGetInterface(CID_ORGSVC));
    TASK_ASSERT(ASSERT_NE(nullptr, t));
    EXPECT_EQ(t, orgsvc.pVtblEOrgSvc);
    // The lookup took one reference; AddRef and Release count from there
    // and free nothing at zero.
    EXPECT_EQ(1, orgsvc.refCount);
    EXPECT_EQ(2u, t->AddRef());
    EXPECT_EQ(1u, t->Release());
    EXPECT_EQ(0u, t->Release());
    // The count is not held at zero: 0 less 1 comes back as the largest unsigned value.
    EXPECT_EQ(0xFFFFFFFFu, t->Release());
    EXPECT_EQ(reinterpret_cast<OrgSvcFn>(&OrgSvcDispatch), OrgSvcGetSlot(ORG_SLOT_OrgSvcDispatch));
    EXPECT_EQ(nullptr, OrgSvcGetSlot(ORG_SLOT_EMPTY77));
    EXPECT_EQ(nullptr, OrgSvcGetSlot(ORG_SLOT_EMPTY95));
    // Every other slot holds its operation.
    for (int n = 0; n < ORG_SVC_SLOT_COUNT; n++)
      if (n != ORG_SLOT_EMPTY77 && n != ORG_SLOT_EMPTY95)
        EXPECT_NE(nullptr, OrgSvcGetSlot(n)) << "slot " << n;
    EXPECT_EQ(reinterpret_cast<OrgSvcFn>(&OrgGetDatePostion),
              OrgSvcGetSlot(ORG_SLOT_OrgGetDatePostion));
    EXPECT_TRUE(OrgSvcDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(nullptr, SysGetInterface(CID_ORGSVC));
    EXPECT_EQ(nullptr, OrgSvcGetSlot(ORG_SLOT_OrgSvcDispatch));
  });
}

TEST(OrgSvcComponent, OtherActionsReturnZeroAndChangeNothing) {
  RunOrg([]() {
    for (UINT32 action : {2u, 3u, 7u, 0xFFFFFFFFu})
      EXPECT_EQ(0, OrgSvcDispatch(action, 1, 2, nullptr));
    EXPECT_EQ(nullptr, SysGetInterface(CID_ORGSVC));
    TASK_ASSERT(ASSERT_TRUE(OrgSvcDispatch(DLL_CREATE, 0, 0, nullptr)));
    // Repeated with the component registered, since an unknown action must not remove it either.
    EXPECT_EQ(0, OrgSvcDispatch(2, 0, 0, nullptr));
    EXPECT_NE(nullptr, SysGetInterface(CID_ORGSVC));
    OrgSvcDispatch(DLL_DELETE, 0, 0, nullptr);
  });
}

TEST(OrgSvcComponent, SlotOutsideTheTableIsRefused) {
  RunOrg([]() {
    // No text is given, so the reports are counted by hand below, one for each refused slot.
    capture::ExpectReports(ASSERTION_REQUIRE);
    TASK_ASSERT(ASSERT_TRUE(OrgSvcDispatch(DLL_CREATE, 0, 0, nullptr)));
    EXPECT_EQ(nullptr, OrgSvcGetSlot(-1));
    // The count itself is the first number past the last slot.
    EXPECT_EQ(nullptr, OrgSvcGetSlot(ORG_SVC_SLOT_COUNT));
    int nRequire = 0;
    for (const capture::Report& r : capture::Reports()) nRequire += r.kind == ASSERTION_REQUIRE;
    EXPECT_EQ(2, nRequire);
  });
}

TEST(OrgSvcErrors, CodesAreUniqueAndStoredWithTheModuleId) {
  RunOrg([]() {
    EXPECT_EQ(32, gOrgErrorCount);
    std::set<UINT32> codes;
    std::set<std::string> names;
    for (int i = 0; i < gOrgErrorCount; i++) {
      codes.insert(gOrgErrorTable[i].code);
      names.insert(gOrgErrorTable[i].name);
      OrgSetLastError(gOrgErrorTable[i].code);
      // The code fills the upper 16 bits and the module id, 98 or 0x62, the lower: code 7 becomes
      // 0x70062.
      EXPECT_EQ(((UINT32)gOrgErrorTable[i].code << 16) | 98u, SysGetLastError())
          << gOrgErrorTable[i].name;
    }
    EXPECT_EQ(32u, codes.size());
    EXPECT_EQ(32u, names.size());
    OrgSetLastError(ORG_ERR_RECORD_CNT_MAX_OVER);
    EXPECT_EQ(0x70062u, SysGetLastError());
    OrgSetLastError(ORG_ERR_MEMO_RECORD_CNT_MAX_OVER);
    EXPECT_EQ(0x270062u, SysGetLastError());
  });
}

}  // namespace
