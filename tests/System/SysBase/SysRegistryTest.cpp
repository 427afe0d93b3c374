// Class registry and the system base component: registration, look-up with
// AddRef, ids out of range, unregistering, Release below zero, SysDispatch.
#include <gtest/gtest.h>

#include "Capture.h"
#include "SysBase.h"

namespace {

// A stand-in component registered under CID_OSAL (the OS layer has its own).
struct ETestComp {
  // The slots must keep their order and types: the registry knows nothing of ETestComp and calls
  // AddRef through the table it finds in the registered object.
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
};
// The registry gets this object as a bare pointer, yet finds the table and fills in sb, so these
// fields must keep their places.
struct TTestComp {
  ETestComp* pVtblETestComp;
  ULONG sb;
  UINT32 refCount;
};
TTestComp gComp;
TTestComp gComp2;
// AddRef and Release take no object argument, so each component needs its own pair bound to its
// own global.
UINT32 CompAddRef() { return ++gComp.refCount; }
UINT32 CompRelease() { return --gComp.refCount; }
UINT32 Comp2AddRef() { return ++gComp2.refCount; }
UINT32 Comp2Release() { return --gComp2.refCount; }
BOOL CompDispatch(UINT32, ULONG, ULONG, void*) { return TRUE; }
ETestComp gTable{CompAddRef, CompRelease, CompDispatch};
ETestComp gTable2{Comp2AddRef, Comp2Release, CompDispatch};

void RegisterTestComp() {
  gComp.pVtblETestComp = &gTable;
  ASSERT_TRUE(SysRegisterClass(nullptr, CID_OSAL, &gComp));
}

TEST(SysRegistry, GetInterfaceReturnsTableAndRaisesCountByOne) {
  RegisterTestComp();
  // Nothing here sets the count back, and this test leaves it at 2 while later ones expect 0, so
  // each test needs to start with fresh globals.
  EXPECT_EQ(gComp.refCount, 0u);
  EXPECT_EQ(SysGetInterface(CID_OSAL), static_cast<void*>(&gTable));
  EXPECT_EQ(gComp.refCount, 1u);
  EXPECT_EQ(SysGetInterfaceEx(CID_OSAL), static_cast<void*>(&gComp));
  EXPECT_EQ(gComp.refCount, 2u);
  // The registry wrote the resident image's static base into the object.
  EXPECT_NE(gComp.sb, 0u);
  EXPECT_EQ(SysGetSb(CID_OSAL), gComp.sb);
  // TestComp alone names nothing, so the macro must build names such as ETestComp from it;
  // renaming the structs would break this line.
  EXPECT_EQ(SysGetVtbl(TestComp, CID_OSAL), &gTable);
  EXPECT_EQ(gComp.refCount, 2u);  // direct access does not count
  // Registration writes only the object pointer of the entry.
  EXPECT_EQ(EcomFactory[CID_OSAL - CID_BASE].pClass, static_cast<void*>(&gComp));
  EXPECT_EQ(EcomFactory[CID_OSAL - CID_BASE].clsID, 0u);
}

TEST(SysRegistry, IdsOutsideTheTableGiveNullWithoutTouchingCounts) {
  RegisterTestComp();
  // 0x01000081 is one past CID_USER5 and 0x00FFFFFF one below CID_ANSIC, so both edges of the
  // range are tried along with the two extreme values.
  for (ECOMCLSID id : {0x01000081u, 0x00FFFFFFu, 0u, 0xFFFFFFFFu}) {
    EXPECT_EQ(SysGetInterface(id), nullptr) << std::hex << id;
    EXPECT_EQ(SysGetInterfaceEx(id), nullptr) << std::hex << id;
    EXPECT_FALSE(SysRegisterClass(nullptr, id, &gComp)) << std::hex << id;
    EXPECT_FALSE(SysUnregisterClass(nullptr, id)) << std::hex << id;
  }
  EXPECT_EQ(gComp.refCount, 0u);
  EXPECT_TRUE(SysRegisterClass(nullptr, CID_USER5, &gComp));  // the last valid id
  EXPECT_TRUE(SysUnregisterClass(nullptr, CID_USER5));
}

TEST(SysRegistry, SecondRegistrationUnderOneIdReplacesTheFirst) {
  RegisterTestComp();
  gComp2.pVtblETestComp = &gTable2;
  ASSERT_TRUE(SysRegisterClass(nullptr, CID_OSAL, &gComp2));
  EXPECT_EQ(SysGetInterface(CID_OSAL), static_cast<void*>(&gTable2));
  EXPECT_EQ(gComp2.refCount, 1u);
  // Replacement does not call Release on the first object: that would have wrapped its unsigned
  // count from 0 to 0xFFFFFFFF.
  EXPECT_EQ(gComp.refCount, 0u);
}

TEST(SysRegistry, UnregisterThenGetGivesNull) {
  RegisterTestComp();
  EXPECT_TRUE(SysUnregisterClass(nullptr, CID_OSAL));
  EXPECT_EQ(SysGetInterface(CID_OSAL), nullptr);
  EXPECT_EQ(SysGetInterfaceEx(CID_OSAL), nullptr);
  EXPECT_EQ(gComp.refCount, 0u);
}

TEST(SysRegistry, ReleaseAtZeroReturnsAllOnesAndDestroysNothing) {
  ASSERT_TRUE(SysDispatch(DLL_CREATE, 0, 0, nullptr));
  auto* table = static_cast<ESysBase*>(SysGetInterface(CID_SYSBASE));
  ASSERT_EQ(table, &gESysBase);
  // The look-up above raised the count by one, so the first Release brings it to 0 and the second
  // finds nothing left to take off.
  EXPECT_EQ(table->Release(), 0u);
  EXPECT_EQ(table->Release(), 0xFFFFFFFFu);
  EXPECT_EQ(SysGetInterfaceEx(CID_SYSBASE), static_cast<void*>(&gSysBase));  // still registered
}

TEST(SysRegistry, RegistrationFromAnotherModuleIsReportedAndProceeds) {
  capture::ExpectReports(ASSERTION_ASSERT, "paramDID == did");
  capture::Reset();
  gComp.pVtblETestComp = &gTable;
  // Module id 7 differs from the caller's, so paramDID == did is false; the assertion only
  // reports, and the object is stored all the same.
  EXPECT_TRUE(__SysRegisterClass(nullptr, CID_USER1, &gComp, 7));
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kindName, "ASSERTION_ASSERT");
  EXPECT_EQ(reports[0].expression, "paramDID == did");
  EXPECT_EQ(SysGetInterfaceEx(CID_USER1), static_cast<void*>(&gComp));
}

TEST(SysRegistry, UnknownStaticBaseFailsAndStoresNothing) {
  // Registration has to write a static base into the object, so a resolver that fails for every
  // module makes it give up without setting the entry.
  _SysSetDllSbResolver([](DID, ULONG*) -> BOOL { return FALSE; });
  gComp.pVtblETestComp = &gTable;
  EXPECT_FALSE(SysRegisterClass(nullptr, CID_USER2, &gComp));
  EXPECT_EQ(SysGetInterfaceEx(CID_USER2), nullptr);
  // Clearing the resolver keeps the failure from reaching later registrations in this process.
  _SysSetDllSbResolver(nullptr);
}

TEST(SysRegistry, SysBaseTableHasItsOperationsInSlotOrder) {
  ASSERT_TRUE(SysDispatch(DLL_CREATE, 0, 0, nullptr));
  // Functions of equal signature could swap slots and still compile, so the fields are compared
  // one by one.
  EXPECT_EQ(gESysBase.Dispatch, &SysDispatch);
  EXPECT_EQ(gESysBase.__RegisterClass, &__SysRegisterClass);
  EXPECT_EQ(gESysBase.GetInterface, &SysGetInterface);
  EXPECT_EQ(gESysBase.SetLastError, &SysSetLastError);
  EXPECT_EQ(gESysBase._AssertReport, &_SysAssertReport);
  EXPECT_EQ(gESysBase.GetDiagnoseInfo, &_SysGetDiagnoseInfo);
  EXPECT_EQ(gESysBase.GetTick, &SysGetTick);
  EXPECT_EQ(gESysBase.GetDebugLevel, &_SysGetDebugLevel);
  EXPECT_TRUE(SysDispatch(DLL_DELETE, 0, 0, nullptr));
  EXPECT_EQ(SysGetInterface(CID_SYSBASE), nullptr);
}

TEST(SysRegistry, UnhandledDispatchActionIsNeverGetHere) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::Reset();
  EXPECT_FALSE(SysDispatch(DLL_START, 0, 0, nullptr));
  auto reports = capture::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, ASSERTION_NEVER_GET_HERE);
  EXPECT_EQ(reports[0].expression, "NEVER_GET_HERE");
}

TEST(SysIds, ClassAndModuleIdsHaveTheirNumbers) {
  EXPECT_EQ(CID_ANSIC, 0x01000000u);
  EXPECT_EQ(CID_USER5, 0x01000080u);
  EXPECT_EQ(CID_MAX, 0x01000081u);
  EXPECT_EQ(CID_XMLPARSER, 0x01000000u + 78);
  EXPECT_EQ(static_cast<int>(MID_SYSBASE), 0);
  EXPECT_EQ(static_cast<int>(MID_EXCEPTION), 184);
  EXPECT_EQ(static_cast<int>(MID_MOC), 249);
  EXPECT_EQ(static_cast<int>(MID_MAX), 251);
}

}  // namespace
