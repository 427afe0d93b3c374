// Tests of the application framework stand-in: event maps (sorted rows, a
// repeated type replacing its handler, the closing row, a full map), the
// deferred deletion (at the outermost dispatch, once per object, at once
// outside a dispatch or with the list full), an application's named
// handlers (made by the factory in the application's group, requests
// delivered, deletion with EV_DESTROY, refused names, groups and a full
// table) and a model's views (added once, bounded, a view leaving during
// an update).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "WsTestRig.h"
#include "appfw/CMApp.h"
#include "appfw/CMUi.h"

namespace {

std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

int g_deleted = 0;

class Doomed : public CMObject {
 public:
  ~Doomed() override { ++g_deleted; }
};

// A receiver whose rows the test enters.
class Probe : public CMEventReceiver {
 public:
  template <class T>
  BOOL Map(UINT16 type, BOOL (T::*fn)(WmEvent*)) {
    return MapEvent(type, fn);
  }
  BOOL OnFirst(WmEvent*) {
    Trace().push_back("first");
    return TRUE;
  }
  BOOL OnSecond(WmEvent*) {
    Trace().push_back("second");
    return FALSE;
  }
  BOOL OnOther(WmEvent* e) {
    Trace().push_back("other " + std::to_string(e->any.type));
    return TRUE;
  }
  // Defers the victims, and runs a nested dispatch to `inner` when set.
  BOOL OnDefer(WmEvent* e) {
    Trace().push_back("depth " + std::to_string(CMGetDispatchDepth()));
    for (CMObject* v : victims) CMDeleteDeferred(v);
    if (inner != nullptr) Send(inner, e->any.type);
    Trace().push_back("still " + std::to_string(g_deleted));
    return TRUE;
  }
  static BOOL Send(Probe* p, UINT16 type) {
    WmEvent ev{};
    ev.any.type = type;
    const WmEventMapEntry* m = p->GetEventMap();
    while (m->handleEvent != nullptr && m->fromEvent != type) ++m;
    if (m->handleEvent == nullptr) return FALSE;
    return m->handleEvent(p->GetStateRecord(), &ev);
  }
  std::vector<CMObject*> victims;
  Probe* inner = nullptr;
};

TEST(AppFwEventMap, RowsStaySortedARepeatedTypeReplacesItsHandlerAndAFullMapRefuses) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              Probe p;
              EXPECT_TRUE(p.Map(EV_KEY_RELEASED, &Probe::OnOther));
              EXPECT_TRUE(p.Map(EV_KEY_PRESSED, &Probe::OnFirst));
              EXPECT_TRUE(p.Map(EV_DRAW, &Probe::OnOther));
              EXPECT_TRUE(p.Map(EV_KEY_PRESSED, &Probe::OnSecond));
              const WmEventMapEntry* m = p.GetEventMap();
              std::vector<UINT16> types;
              for (; m->handleEvent != nullptr; ++m) {
                EXPECT_EQ(m->fromEvent, m->toEvent);
                types.push_back(m->fromEvent);
              }
              EXPECT_EQ(m->fromEvent, CM_EVENT_MAP_END);
              std::vector<UINT16> sorted = {EV_KEY_RELEASED, EV_KEY_PRESSED, EV_DRAW};
              std::sort(sorted.begin(), sorted.end());
              EXPECT_EQ(types, sorted);
              // The replaced row answers with the second handler's result.
              Trace().clear();
              EXPECT_FALSE(Probe::Send(&p, EV_KEY_PRESSED));
              EXPECT_TRUE(Probe::Send(&p, EV_DRAW));
              EXPECT_EQ(Trace(),
                        (std::vector<std::string>{"second", "other " + std::to_string(EV_DRAW)}));
              // A type without a row is not handled.
              WmEvent ev{};
              ev.any.type = EV_SHOW;
              EXPECT_FALSE(p.DispatchMapped(&ev));
              // A full map keeps its rows.
              Probe full;
              for (int i = 0; i < CM_EVENT_MAP_MAX; ++i)
                EXPECT_TRUE(full.Map((UINT16)(0x100 + i), &Probe::OnOther));
              EXPECT_FALSE(full.Map(0x200, &Probe::OnOther));
              EXPECT_TRUE(full.Map(0x100, &Probe::OnFirst));
              int rows = 0;
              for (const WmEventMapEntry* e = full.GetEventMap(); e->handleEvent != nullptr; ++e)
                ++rows;
              EXPECT_EQ(rows, CM_EVENT_MAP_MAX);
              // The closing type cannot be a row.
              capture::ExpectReports(ASSERTION_REQUIRE);
              EXPECT_FALSE(p.Map(CM_EVENT_MAP_END, &Probe::OnOther));
            }));
}

TEST(AppFwDeferredDelete, ObjectsGoWhenTheOutermostDispatchReturnsOnceEach) {
  EXPECT_EQ(
      KN_STOP_IDLE, wstest::RunWidgetRig([] {
        g_deleted = 0;
        // Outside every dispatch: at once.
        CMDeleteDeferred(new Doomed());
        EXPECT_EQ(g_deleted, 1);
        Probe outer, inner;
        outer.Map(EV_DRAW, &Probe::OnDefer);
        inner.Map(EV_DRAW, &Probe::OnDefer);
        Doomed* a = new Doomed();
        Doomed* b = new Doomed();
        outer.victims = {a, a};  // deferred twice, deleted once
        inner.victims = {b};
        outer.inner = &inner;
        Trace().clear();
        EXPECT_TRUE(Probe::Send(&outer, EV_DRAW));
        EXPECT_EQ(Trace(), (std::vector<std::string>{"depth 1", "depth 2", "still 1", "still 1"}));
        EXPECT_EQ(g_deleted, 3);
        EXPECT_EQ(CMGetDispatchDepth(), 0);
        // With the waiting list full the next one goes at once.
        g_deleted = 0;
        Probe many;
        many.Map(EV_DRAW, &Probe::OnDefer);
        for (int i = 0; i <= CM_DEFERRED_DELETE_MAX; ++i) many.victims.push_back(new Doomed());
        capture::ExpectReports(ASSERTION_ASSERT, "s_deferredCount < CM_DEFERRED_DELETE_MAX");
        Trace().clear();
        Probe::Send(&many, EV_DRAW);
        EXPECT_EQ(Trace().back(), "still 1");
        EXPECT_EQ(g_deleted, CM_DEFERRED_DELETE_MAX + 1);
        EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 1u);
      }));
}

// ---- Applications -----------------------------------------------------------------------------

struct Seen {
  UINT32 action = 0;
  ULONG param1 = 0, param2 = 0;
  int requests = 0;
  int destroys = 0;
};
Seen g_seen;

class RecHandler : public CMEventHandler {
 public:
  explicit RecHandler(const char* name) : CMEventHandler(name) {
    MapEvent(EV_REQUEST, &RecHandler::OnRequest);
  }
  ~RecHandler() override { ++g_deleted; }
  BOOL OnRequest(WmEvent* e) {
    ++g_seen.requests;
    g_seen.action = e->control.action;
    g_seen.param1 = e->control.param1;
    g_seen.param2 = e->control.param2;
    return TRUE;
  }

 protected:
  BOOL OnDestroy(WmEvent*) override {
    ++g_seen.destroys;
    return TRUE;
  }
};

class RecFactory : public CMEventHandlerFactory {
 public:
  CMEventHandler* Create(const char* szName, int hEHGroup, unsigned flags) override {
    RecHandler* h = new RecHandler(szName);
    if (h != nullptr && !h->Create(refuseGroup ? -7 : hEHGroup, flags)) {
      delete h;
      return nullptr;
    }
    return h;
  }
  bool refuseGroup = false;
};

TEST(AppFwApplication, HandlersByNameGetRequestsAndGoWithTheirDestroy) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              g_seen = Seen{};
              g_deleted = 0;
              CMApp* app = new CMApp();
              ASSERT_TRUE(app->Create(0x123456, "FwTest"));
              EXPECT_TRUE(WmIsEHGroupValid(app->GetEHGroup()));
              EXPECT_FALSE(app->Create(0x123456, "Again"));
              EXPECT_STREQ(app->GetName(), "FwTest");
              RecFactory factory;
              CMEventHandler* h = app->CreateEventHandler("One", &factory);
              ASSERT_NE(h, nullptr);
              EXPECT_TRUE(WmIsEventHandlerValid(h->GetHandle()));
              EXPECT_EQ(app->GetEventHandler("One"), h);
              EXPECT_EQ(app->CreateEventHandler("One", &factory), nullptr);
              EXPECT_EQ(app->GetEventHandler("Two"), nullptr);

              EXPECT_TRUE(app->DispatchEvent("One", 0x11101007, 5, 6, nullptr));
              EXPECT_FALSE(app->DispatchEvent("Two", 1, 0, 0, nullptr));
              wstest::AdvanceMs(20);
              EXPECT_EQ(g_seen.requests, 1);
              EXPECT_EQ(g_seen.action, 0x11101007u);
              EXPECT_EQ(g_seen.param1, 5u);
              EXPECT_EQ(g_seen.param2, 6u);

              // A handler the factory cannot create in its group.
              factory.refuseGroup = true;
              EXPECT_EQ(app->CreateEventHandler("Refused", &factory), nullptr);
              EXPECT_EQ(g_deleted, 1);
              factory.refuseGroup = false;

              // Deleting: EV_DESTROY reaches the handler, then it goes.
              const HEventHandler handle = h->GetHandle();
              EXPECT_TRUE(app->DeleteEventHandler("One"));
              wstest::AdvanceMs(20);
              EXPECT_EQ(g_seen.destroys, 1);
              EXPECT_EQ(g_deleted, 2);
              EXPECT_FALSE(WmIsEventHandlerValid(handle));
              EXPECT_EQ(app->GetEventHandler("One"), nullptr);
              EXPECT_FALSE(app->DeleteEventHandler("One"));

              // The table holds CM_APP_EVENT_HANDLER_MAX handlers.
              for (int i = 0; i < CM_APP_EVENT_HANDLER_MAX; ++i)
                EXPECT_NE(app->CreateEventHandler(
                              std::string(1, 'H').append(std::to_string(i)).c_str(), &factory),
                          nullptr);
              EXPECT_EQ(app->CreateEventHandler("Extra", &factory), nullptr);
              // The application takes its handlers and its group with it.
              const HEHGroup group = app->GetEHGroup();
              delete app;
              wstest::AdvanceMs(20);
              EXPECT_EQ(g_deleted, 2 + CM_APP_EVENT_HANDLER_MAX);
              EXPECT_FALSE(WmIsEHGroupValid(group));
            }));
}

// The application's first handler is its group's main handler: what is
// sent to the main handler of every group reaches it, and not the others.
class NotifyHandler : public CMEventHandler {
 public:
  explicit NotifyHandler(const char* name) : CMEventHandler(name) {
    MapEvent(EV_NOTIFY, &NotifyHandler::OnNotify);
  }
  BOOL OnNotify(WmEvent*) {
    ++notifies;
    return TRUE;
  }
  int notifies = 0;
};

class NotifyFactory : public CMEventHandlerFactory {
 public:
  CMEventHandler* Create(const char* szName, int hEHGroup, unsigned flags) override {
    NotifyHandler* h = new NotifyHandler(szName);
    if (h != nullptr && !h->Create(hEHGroup, flags)) {
      delete h;
      return nullptr;
    }
    return h;
  }
};

TEST(AppFwApplication, TheFirstHandlerIsTheGroupsMainAndHearsTheBroadcasts) {
  EXPECT_EQ(
      KN_STOP_IDLE, wstest::RunWidgetRig([] {
        CMApp* app = new CMApp();
        ASSERT_TRUE(app->Create(0x123456, "FwMain"));
        NotifyFactory factory;
        NotifyHandler* one = static_cast<NotifyHandler*>(app->CreateEventHandler("One", &factory));
        NotifyHandler* two = static_cast<NotifyHandler*>(app->CreateEventHandler("Two", &factory));
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        const WmEventHandler* main = WmGetMainEventHandlerObject(app->GetEHGroup());
        ASSERT_NE(main, nullptr);
        EXPECT_STREQ(main->szName, "One");
        WmEvent ev;
        std::memset(&ev, 0, sizeof ev);
        ev.notify.type = EV_NOTIFY;
        ev.notify.hDestEventHandler = ALL_MAIN_EVENT_HANDLERS;
        ev.notify.hDestWindow = -1;
        ev.notify.nType = 5;
        ASSERT_TRUE(WmSendEvent(&ev));
        wstest::AdvanceMs(20);
        EXPECT_EQ(one->notifies, 1);
        EXPECT_EQ(two->notifies, 0);
        // The main handler deleted, the group has none.
        EXPECT_TRUE(app->DeleteEventHandler("One"));
        EXPECT_EQ(WmGetMainEventHandlerObject(app->GetEHGroup()), nullptr);
        delete app;
        wstest::AdvanceMs(20);
      }));
}

// A handler deleted from inside its own request: its EV_DESTROY reaches it
// at once, once; the object goes when the dispatch is done, and what the
// derived handler owns (here a record of its destructor) goes while its
// event manager's handler is still there (windows destroyed then can still
// be told so); the event manager's handler goes last.
int g_ownDestroys = 0;
BOOL g_validInDestructor = FALSE;
HEventHandler g_selfHandle = INVALID_HOBJ;
CMApp* g_selfApp = nullptr;

class SelfDeleting : public CMEventHandler {
 public:
  explicit SelfDeleting(const char* name) : CMEventHandler(name) {
    MapEvent(EV_REQUEST, &SelfDeleting::OnRequest);
  }
  ~SelfDeleting() override {
    g_validInDestructor = WmIsEventHandlerValid(g_selfHandle);
    ++g_deleted;
  }
  BOOL OnRequest(WmEvent*) {
    EXPECT_TRUE(g_selfApp->DeleteEventHandler("Self"));
    EXPECT_EQ(g_ownDestroys, 1);
    EXPECT_EQ(g_deleted, 0);  // not while its own code runs
    return TRUE;
  }

 protected:
  BOOL OnDestroy(WmEvent* pEvent) override {
    EXPECT_EQ(pEvent->any.type, EV_DESTROY);
    ++g_ownDestroys;
    return TRUE;
  }
};

class SelfFactory : public CMEventHandlerFactory {
 public:
  CMEventHandler* Create(const char* szName, int hEHGroup, unsigned flags) override {
    SelfDeleting* h = new SelfDeleting(szName);
    if (h != nullptr && !h->Create(hEHGroup, flags)) {
      delete h;
      return nullptr;
    }
    return h;
  }
};

TEST(AppFwApplication, AHandlersOwnObjectsGoBeforeItsEventManagersHandler) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              g_deleted = 0;
              g_ownDestroys = 0;
              g_validInDestructor = FALSE;
              g_selfApp = new CMApp();
              ASSERT_TRUE(g_selfApp->Create(0x123456, "FwSelf"));
              SelfFactory factory;
              CMEventHandler* h = g_selfApp->CreateEventHandler("Self", &factory);
              ASSERT_NE(h, nullptr);
              g_selfHandle = h->GetHandle();
              ASSERT_TRUE(g_selfApp->DispatchEvent("Self", 1, 0, 0, nullptr));
              wstest::AdvanceMs(20);
              EXPECT_EQ(g_deleted, 1);
              EXPECT_EQ(g_ownDestroys, 1);
              EXPECT_TRUE(g_validInDestructor);
              EXPECT_FALSE(WmIsEventHandlerValid(g_selfHandle));
              delete g_selfApp;
              g_selfApp = nullptr;
              wstest::AdvanceMs(20);
            }));
}

// ---- Models and views -------------------------------------------------------------------------

class RecView : public CMUiMvcObserver {
 public:
  explicit RecView(std::string name) : m_name(std::move(name)) {}
  void Update(int code) override {
    Trace().push_back(m_name + " " + std::to_string(code));
    if (leaveFrom != nullptr) leaveFrom->RemoveView(this);
  }
  CMUiMvcModel* leaveFrom = nullptr;

 private:
  std::string m_name;
};

TEST(AppFwModel, ViewsAreToldInOrderOnceEachAndMayLeaveDuringAnUpdate) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              CMUiMvcModel model;
              RecView a("a"), b("b"), c("c");
              EXPECT_TRUE(model.AddView(&a));
              EXPECT_TRUE(model.AddView(&b));
              EXPECT_TRUE(model.AddView(&a));
              EXPECT_TRUE(model.AddView(&c));
              EXPECT_EQ(model.GetViewCount(), 3);
              b.leaveFrom = &model;
              Trace().clear();
              model.UpdateAllViews(4);
              EXPECT_EQ(Trace(), (std::vector<std::string>{"a 4", "b 4", "c 4"}));
              Trace().clear();
              model.UpdateAllViews(5);
              EXPECT_EQ(Trace(), (std::vector<std::string>{"a 5", "c 5"}));
              // At most CM_MODEL_VIEW_MAX views.
              std::vector<RecView> more;
              more.reserve(CM_MODEL_VIEW_MAX);
              for (int i = 0; i < CM_MODEL_VIEW_MAX; ++i) more.emplace_back("m");
              int added = 0;
              for (RecView& v : more) added += model.AddView(&v) ? 1 : 0;
              EXPECT_EQ(added, CM_MODEL_VIEW_MAX - 2);
              EXPECT_EQ(model.GetViewCount(), CM_MODEL_VIEW_MAX);
            }));
}

}  // namespace
