// Tests of the widget timers: refusals (a zero timeout, a missing name or
// subscriber), expiry at the period in virtual milliseconds on the
// creating task, restarting from OnTimer for periodic calls, cancelling,
// deleting the adaptor from inside its own callback (run under
// AddressSanitizer) and the OS-timer kind.
#include <gtest/gtest.h>

#include <vector>

#include "CWsTimerAdaptor.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

class Subscriber : public CWsTimerSubscription {
 public:
  void OnTimer(CWsTimerAdaptor* p) override {
    times.push_back(NowMs());
    adaptors.push_back(p);
    if (restarts > 0) {
      --restarts;
      p->StartTimer(p->GetTimeout());
    }
    if (deleteInCallback) delete p;
  }
  std::vector<UINT32> times;
  std::vector<CWsTimerAdaptor*> adaptors;
  int restarts = 0;
  bool deleteInCallback = false;
};

TEST(WsTimer, RefusalsStartNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              Subscriber s;
              EXPECT_EQ(CWsTimerAdaptor::CreateTimer("T", nullptr), nullptr);
              EXPECT_EQ(CWsTimerAdaptor::CreateTimer(nullptr, &s), nullptr);
              EXPECT_EQ(CWsTimerAdaptor::CreateOsTimer("T", nullptr), nullptr);
              CWsTimerAdaptor* t = CWsTimerAdaptor::CreateTimer("LabelSlidingTimer_7", &s);
              ASSERT_NE(t, nullptr);
              EXPECT_NE(t->GetTimerHandle(), INVALID_HOBJ);
              EXPECT_EQ(t->GetTimerSubscription(), &s);
              EXPECT_EQ(t->GetParam(), 0u);
              EXPECT_FALSE(t->StartTimer(0));
              EXPECT_FALSE(t->IsTimerActive());
              AdvanceMs(1000);
              EXPECT_TRUE(s.times.empty());
              delete t;
            }));
}

TEST(WsTimer, ExpiresOnceAtItsPeriod) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              Subscriber s;
              CWsTimerAdaptor* t = CWsTimerAdaptor::CreateTimer("ScrollTouchLongPressTimer_3", &s);
              ASSERT_NE(t, nullptr);
              t->SetParam(42);
              const UINT32 start = NowMs();
              EXPECT_TRUE(t->StartTimer(250));
              EXPECT_TRUE(t->IsTimerActive());
              AdvanceMs(249);
              EXPECT_TRUE(s.times.empty());
              AdvanceMs(751);
              ASSERT_EQ(s.times.size(), 1u);
              EXPECT_EQ(s.times[0] - start, 250u);  // 256 kernel ticks exactly
              EXPECT_EQ(s.adaptors[0], t);
              EXPECT_EQ(s.adaptors[0]->GetParam(), 42u);
              EXPECT_FALSE(t->IsTimerActive());
              delete t;
            }));
}

TEST(WsTimer, RestartFromOnTimerRepeatsAtThePeriod) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              Subscriber s;
              s.restarts = 2;
              CWsTimerAdaptor* t = CWsTimerAdaptor::CreateTimer("ListView_FlickTimer_5", &s);
              ASSERT_NE(t, nullptr);
              const UINT32 start = NowMs();
              EXPECT_TRUE(t->StartTimer(100));
              AdvanceMs(1000);
              ASSERT_EQ(s.times.size(), 3u);
              // Each period runs from the restart in OnTimer. The OS timers
              // under the window-system timers count kernel ticks of 1/1024 s
              // and round a period down to whole ticks, so 100 ms can end up
              // to one millisecond early.
              UINT32 from = start;
              for (size_t i = 0; i < 3; ++i) {
                EXPECT_GE(s.times[i] - from, 99u) << i;
                EXPECT_LE(s.times[i] - from, 100u) << i;
                from = s.times[i];
              }
              delete t;
            }));
}

TEST(WsTimer, CancelledOrDeletedTimerNeverCallsBack) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              Subscriber s;
              CWsTimerAdaptor* a = CWsTimerAdaptor::CreateTimer("A", &s);
              CWsTimerAdaptor* b = CWsTimerAdaptor::CreateTimer("B", &s);
              ASSERT_NE(a, nullptr);
              ASSERT_NE(b, nullptr);
              EXPECT_TRUE(a->StartTimer(50));
              EXPECT_TRUE(b->StartTimer(50));
              EXPECT_TRUE(a->CancelTimer());
              EXPECT_FALSE(a->IsTimerActive());
              delete b;
              AdvanceMs(500);
              EXPECT_TRUE(s.times.empty());
              delete a;
            }));
}

TEST(WsTimer, DeletingTheAdaptorInsideItsOwnCallbackIsSafe) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              Subscriber s;
              s.deleteInCallback = true;
              CWsTimerAdaptor* t = CWsTimerAdaptor::CreateTimer("SelfDelete", &s);
              ASSERT_NE(t, nullptr);
              EXPECT_TRUE(t->StartTimer(30));
              AdvanceMs(200);
              EXPECT_EQ(s.times.size(), 1u);
              // A second adaptor works on afterwards.
              s.deleteInCallback = false;
              CWsTimerAdaptor* u = CWsTimerAdaptor::CreateTimer("After", &s);
              ASSERT_NE(u, nullptr);
              EXPECT_TRUE(u->StartTimer(30));
              AdvanceMs(200);
              EXPECT_EQ(s.times.size(), 2u);
              delete u;
            }));
}

TEST(WsTimer, OsTimerExpiresAtItsPeriod) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              Subscriber s;
              CWsTimerAdaptor* t = CWsTimerAdaptor::CreateOsTimer("OsTimer", &s);
              ASSERT_NE(t, nullptr);
              const UINT32 start = NowMs();
              EXPECT_TRUE(t->StartTimer(120));
              EXPECT_TRUE(t->IsTimerActive());
              AdvanceMs(500);
              ASSERT_EQ(s.times.size(), 1u);
              // OS timers run on kernel ticks of 1/1024 s: the period in
              // milliseconds rounds to the tick below it.
              EXPECT_GE(s.times[0] - start, 119u);
              EXPECT_LE(s.times[0] - start, 120u);
              delete t;
            }));
}

}  // namespace
