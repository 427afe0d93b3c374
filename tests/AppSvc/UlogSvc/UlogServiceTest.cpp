// Tests of the unified log's service: the component's dispatch and class,
// the tables made before the component exists (the lock takes nothing
// then), the refresh notification with and without the call-log
// application, and its suppression by the notifier's lock; the test
// fill's singletons made under the service lock.
#include <string>

#include "UlogSvcLock.h"
#include "UlogSvcNotify.h"
#include "UlogSvcTest.h"
#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

TEST(UlogService, ComponentRegistersAndOtherActionsAreRefused) {
  RunUlog([]() {
    void* t = SysGetInterface(CID_CALLLOGSVC);
    EXPECT_NE(nullptr, t);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
    EXPECT_FALSE(UlogSvcDispatch(DLL_START, 0, 0, nullptr));
    EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size());
    EXPECT_TRUE(UlogSvcDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(nullptr, SysGetInterface(CID_CALLLOGSVC));
    // The lock takes nothing again; the counters' file is closed.
    EXPECT_FALSE(CUlogSvcMutex().Lock());
    capture::ExpectReports(ASSERTION_REQUIRE, "__UlogIsValidReg()");
    EXPECT_FALSE(UlogFlushCallLog());
  });
}

TEST(UlogService, TablesComeBeforeTheComponentWithoutALock) {
  RunUlog(
      []() {
        ShowLines();
        EXPECT_FALSE(CUlogSvcMutex().Lock());
        EXPECT_TRUE(UlogCreateDbTable());
        EXPECT_LE(1, Lines("CUlogSvcMutex::Lock: m_hMutex == INVALID_HOBJ"));
        EXPECT_EQ("2\n", Rows("select count(*) from sqlite_master where type = 'table' and "
                              "name like 'Ulog%'"));
        EXPECT_TRUE(UlogSvcDispatch(DLL_CREATE, 0, 0, nullptr));
        harness::MarkHeapBaseline();  // the service's parts stay for the run
        EXPECT_TRUE(CUlogSvcMutex().Lock());
        EXPECT_TRUE(CUlogSvcMutex().Release());
        capture::ExpectReports(ASSERTION_REQUIRE, "pszName != NULL");
        EXPECT_FALSE(CUlogSvcMutex::Create(nullptr));
      },
      Options{false});
}

TEST(UlogService, TheTestFillsSingletonsAreMadeUnderTheServiceLock) {
  RunUlog(
      []() {
        ShowLines();
        // Before the component made the mutex, taking the lock only writes
        // its line: one for each singleton made, none for one made already.
        CUlogSvcTest* fill = CUlogSvcTest::Instance();
        __DefaultListener* listener = __DefaultListener::Instance();
        EXPECT_EQ(fill, CUlogSvcTest::Instance());
        EXPECT_EQ(listener, __DefaultListener::Instance());
        EXPECT_EQ(4, Lines("CUlogSvcMutex::Lock: m_hMutex == INVALID_HOBJ"));
        harness::MarkHeapBaseline();  // the singletons stay for the run
      },
      Options{false});
}

TEST(UlogService, RefreshIsHeldByTheNotifierLockAndDroppedWithoutTheApplication) {
  RunUlog([]() {
    CUlogSvcNotify notify;
    {
      CUlogSvcLock hold(notify);
      Add(Call(ULOG_LOG_MISSED, "111"));
      EXPECT_EQ(1, CUlogSvcNotify::GetLockCount());
    }
    EXPECT_EQ(0, Refreshes());
    EXPECT_EQ("1\n", Rows("select count(*) from UlogDuplDbTable"));
    Add(Call(ULOG_LOG_MISSED, "222"));
    EXPECT_EQ(1, Refreshes());
  });
}

TEST(UlogService, WithoutTheCallLogApplicationChangesStillHappen) {
  RunUlog(
      []() {
        ShowLines();
        Add(Call(ULOG_LOG_MISSED, "111"));
        EXPECT_EQ(1, Lines("event.notify.hDestEventHandler == INVALID_HOBJ"));
        EXPECT_EQ("1\n", Rows("select count(*) from UlogDuplDbTable"));
      },
      Options{true, false});
}

}  // namespace
