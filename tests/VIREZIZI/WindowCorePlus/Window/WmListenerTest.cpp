// Listener chains of a window: pass-through, stop, nested chains, a window
// destroyed by its own listener (no use after free, handle kept until the
// dispatch ends), the owner's context around a listener call, list
// ordering rules, reference-counted listeners shared between windows, and
// the queue of deferred deletions flushed again from inside a deletion.
#include "WmTestEnv.h"

using namespace wmtest;
using namespace VEZU;

namespace {

// Used as (Lines{...}) inside the check macros: the outer parentheses keep the commas of the list
// from splitting the macro's arguments.
typedef std::vector<std::string> Lines;

// A reference-counted key listener (as the flat interface makes them) that
// counts how often it is deleted.
int g_sharedDeleted = 0;
// Joins a key listener with the base object that carries the reference count. Such a listener is
// made with new and handed to the windows' lists, which delete it when the last reference goes, so
// a test must not delete it itself.
class SharedKeyListener : public CWmKeyEventAdaptor, public CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  explicit SharedKeyListener(ENUM_ListenerType type = LISTENER_TYPE_KEY) {
    SetAutoDelete(TRUE);
    // The type is a parameter so that the same class can also be put in a touch list, as the
    // removal by kind "none" needs.
    SetType(type);
  }
  ~SharedKeyListener() override { ++g_sharedDeleted; }
  // Identity is the address: two separate listeners of the same type never count as the same one.
  BOOL IsSameListener(CWmListener* other) override { return other == this; }
  BOOL KeyPressed(WmState* s, const WmEvent& e) override {
    Trace().push_back("shared:press");
    // Passes the event on to the next listener. Returning without this call would end the chain
    // here.
    return CWmKeyEventAdaptor::KeyPressed(s, e);
  }
};

HWIN MainWindow() {
  HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
  return NewWindow(root, "Main");
}

}  // namespace

// The newest listener runs first, so adding C, B, A gives the order A, B, C. A listener's answer
// is also the answer of those before it that passed the event on.
TEST(WmListenerChain, PassThroughStopAndTheLastListener) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN w = MainWindow();
    RecKeyListener c("C");
    // Returns without passing the event on, which is what stops the chain.
    RecKeyListener b("B", [](WmState*, const WmEvent&) { return FALSE; });
    RecKeyListener a("A");
    Win(w)->AddKeyListener(&c);
    Win(w)->AddKeyListener(&b);
    Win(w)->AddKeyListener(&a);
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, w, '5');
    // B ends the chain: C is not called and B's answer is the result.
    Trace().clear();
    EXPECT_FALSE(Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    EXPECT_EQ(Trace(), (Lines{"A:press", "B:press"}));
    EXPECT_EQ(CountLogLines("callback function fail.(WM_EVENT_KEYPRESSED"), 1);
    // Without B every listener passes it on; the last one runs past the end.
    Win(w)->RemoveListener(&b, LISTENER_TYPE_KEY);
    Trace().clear();
    // The end of the chain answers TRUE, and A and C hand that back unchanged.
    EXPECT_TRUE(Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    EXPECT_EQ(Trace(), (Lines{"A:press", "C:press"}));
    EXPECT_EQ(CountLogLines("current pointer is ended"), 1);
    // The last listener alone.
    Trace().clear();
    // The same event is reused as a release, so the trace shows that the callback is chosen by the
    // event's type. Only C, the first one added and thus the end of the chain, may hear it.
    e.key.type = EV_KEY_RELEASED;
    EXPECT_TRUE(Mgr()->CallLastListener(e));
    EXPECT_EQ(Trace(), (Lines{"C:release"}));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

// The inner delivery starts again at A and runs to the end while the outer one is still in A. The
// outer chain must then go on to B from its own position; a position shared by both would already
// be past the end, and the second B would be missing.
TEST(WmListenerChain, NestedDeliveryRunsAWholeInnerChain) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN w = MainWindow();
    int depth = 0;
    RecKeyListener b("B");
    RecKeyListener a("A", [&](WmState* s, const WmEvent& e) {
      // Only the first entry delivers again; without the depth check each A would start another
      // delivery without end.
      if (depth++ == 0) Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e);
      return CallNextInner(w, s, e);
    });
    Win(w)->AddKeyListener(&b);
    Win(w)->AddKeyListener(&a);
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, w, '1');
    Trace().clear();
    EXPECT_TRUE(Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    EXPECT_EQ(Trace(), (Lines{"A:press", "A:press", "B:press", "B:press"}));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmListenerChain, ListenerDestroysItsOwnWindow) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    HWIN w = NewWindow(root, "Doomed");
    HWIN child = NewWindow(w, "Child");
    // Starts as a value that is no handle; the killer fills it with a window made during the
    // dispatch, to be compared with the destroyed handles afterwards.
    HWIN inside = -1;
    RecKeyListener later("Later");
    RecWindowListener destroyed("W");
    RecWindowListener childDestroyed("Cw");
    RecKeyListener killer("K", [&](WmState*, const WmEvent&) {
      EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), w, TRUE, FALSE));
      // Gone from the table at once, but its handle is not given out
      // again while the dispatch runs.
      EXPECT_FALSE(Mgr()->IsWindowValid(w));
      EXPECT_FALSE(Mgr()->IsWindowValid(child));
      inside = NewWindow(root, "Inside");
      // The destroyed windows' objects are still queued here, because the dispatch that called
      // this listener is still using one of them.
      EXPECT_GT(Mgr()->GetDeferredCount(), 0);
      // Does not pass the event on, so Later stays silent. The TRUE becomes the result of the
      // delivery even though the window is gone.
      return TRUE;
    });
    Win(w)->AddKeyListener(&later);
    Win(w)->AddKeyListener(&killer);
    Win(w)->AddWindowListener(&destroyed);
    Win(child)->AddWindowListener(&childDestroyed);
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, w, '2');
    Trace().clear();
    EXPECT_TRUE(Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    // Children first, then the window; the chain stopped at its killer.
    EXPECT_EQ(Trace(), (Lines{"K:press", "Cw:destroy", "W:destroy"}));
    // Even with both windows out of the table, the window made inside the dispatch had to get a
    // different handle from theirs.
    EXPECT_NE(inside, w);
    EXPECT_NE(inside, child);
    // The queue is emptied when the outermost dispatch ends, before the call returns to the test.
    EXPECT_EQ(Mgr()->GetDeferredCount(), 0);
    EXPECT_FALSE(Mgr()->IsWindowValid(w));
    // Delivering to the dead handle does nothing.
    EXPECT_FALSE(Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    // The destroy was recorded with its caller.
    TASK_ASSERT(ASSERT_NE(Mgr()->GetDestroyHistory(w), nullptr));
    EXPECT_STREQ(Mgr()->GetDestroyHistory(w)->szEHName, "WmTest");
    // A dead handle fails the check and logs who created the window; the count below expects that
    // line once.
    EXPECT_FALSE(Mgr()->VerifyWindowInstance(w));
    EXPECT_EQ(CountLogLines("is created by WmTest"), 1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

// Destroying the parent destroys the child first, and the child's listener then asks for the
// parent again. The second request must fail without disturbing the first, which still ends with
// TRUE, and the child must hear its destroy only once.
TEST(WmListenerChain, ChildListenerDestroysTheParentDuringItsDestroy) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    HWIN w = NewWindow(root, "Parent");
    HWIN child = NewWindow(w, "Child");
    RecWindowListener childL("C", [&](WmState*, const WmEvent&) {
      // The parent is being destroyed already: refused.
      EXPECT_FALSE(WmManagerDestroyWindow(Mgr(), w, TRUE, FALSE));
      return TRUE;
    });
    Win(child)->AddWindowListener(&childL);
    Trace().clear();
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), w, TRUE, FALSE));
    EXPECT_EQ(Trace(), (Lines{"C:destroy"}));
    EXPECT_EQ(CountLogLines("This window is destroying"), 1);
    EXPECT_FALSE(Mgr()->IsWindowValid(w));
    EXPECT_EQ(Mgr()->GetDeferredCount(), 0);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmListenerChain, ListenersRunInTheOwnersContext) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    // Only its address is used, as a state pointer that can be told apart from the test's own.
    static int otherState;
    HEventHandler other =
        WmCreateEventHandler("Other", reinterpret_cast<WmState*>(&otherState),
                             WmGetEventHandlerInfo(TestHandler())->eventHandler.eventMap,
                             INVALID_HOBJ, EM_EH_CREATE_START);
    // A window belongs to the handler that is current when it is created, so the switch has to
    // surround NewWindow.
    WmSetCurrentEventHandler(other);
    HWIN w = NewWindow(root, "OthersWindow");
    // Switched back before delivery: the listener can then see the other handler only if the
    // dispatch itself makes it current.
    WmSetCurrentEventHandler(TestHandler());
    EXPECT_EQ(Mgr()->GetEventHandlerByWindowHandle(w), other);
    // Starts at a value that does not pass for the handler, so a listener that was never called
    // fails the checks.
    HEventHandler seen = -1;
    WmState* seenState = nullptr;
    RecKeyListener l("L", [&](WmState* s, const WmEvent&) {
      seen = WmGetCurrentEventHandler();
      seenState = s;
      return TRUE;
    });
    Win(w)->AddKeyListener(&l);
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, w, '3');
    EXPECT_TRUE(Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    EXPECT_EQ(seen, other);
    EXPECT_EQ(seenState, reinterpret_cast<WmState*>(&otherState));
    // The dispatch must also restore the caller's handler once the listener has returned.
    EXPECT_EQ(WmGetCurrentEventHandler(), TestHandler());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmListenerLists, OrderingDuplicatesAndWarnings) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN w = MainWindow();
    CWmWindow* win = Win(w);
    RecKeyListener a("A");
    RecKeyListener b("B");
    TListenerVector v;
    v.push_back(&a);
    v.push_back(&b);
    // The vector is added from front to back and each listener goes to the head of the list, so a,
    // b runs as B, A.
    EXPECT_TRUE(win->AddListeners(&v));
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, w, '4');
    Trace().clear();
    Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e);
    EXPECT_EQ(Trace(), (Lines{"B:press", "A:press"}));
    EXPECT_FALSE(win->AddListeners(nullptr));
    // A plain listener may be in a list twice; a shared one only once.
    EXPECT_TRUE(win->AddKeyListener(&a));
    // A, B and A again: the plain listener fills two entries.
    EXPECT_EQ(win->GetListenerCount(LISTENER_TYPE_KEY), 3);
    SharedKeyListener* s = new SharedKeyListener;
    EXPECT_TRUE(win->AddKeyListener(s));
    // The repeated add reports success but changes nothing: the list stays at four entries and the
    // reference count at 1.
    EXPECT_TRUE(win->AddKeyListener(s));
    EXPECT_EQ(win->GetListenerCount(LISTENER_TYPE_KEY), 4);
    EXPECT_EQ(s->GetCount(), 1);
    // Insert at a position; past the end appends.
    RecKeyListener mid("Mid");
    RecKeyListener tail("Tail");
    // The list is now shared, A, B, A. Position 1 puts Mid right after the head, and 99 is beyond
    // the end, so Tail goes last, which makes six.
    EXPECT_TRUE(win->InsertKeyListener(&mid, 1));
    EXPECT_TRUE(win->InsertKeyListener(&tail, 99));
    Trace().clear();
    Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e);
    EXPECT_EQ(Trace(),
              (Lines{"shared:press", "Mid:press", "A:press", "B:press", "A:press", "Tail:press"}));
    // More than nine listeners of one kind: a warning, no limit.
    std::vector<RecKeyListener*> many;
    // Five more on top of six give the eleven counted below.
    for (int i = 0; i < 5; ++i) {
      many.push_back(new RecKeyListener("x"));
      EXPECT_TRUE(win->AddKeyListener(many.back()));
    }
    EXPECT_EQ(win->GetListenerCount(LISTENER_TYPE_KEY), 11);
    EXPECT_EQ(CountLogLines("Too many adds Listener"), 1);  // the eleventh
    EXPECT_FALSE(win->AddKeyListener(nullptr));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmListenerLists, SharedListenerIsDeletedOnceWhenItsLastWindowGoes) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    HWIN main = NewWindow(root, "Main");
    HWIN c1 = NewWindow(main, "C1");
    HWIN c2 = NewWindow(c1, "C2");
    SharedKeyListener* s = new SharedKeyListener;
    // Hooking adds the listener to the window and to its whole existing subtree: Main, C1 and the
    // grandchild C2 hold one reference each, hence 3. A window made later gets none.
    EXPECT_TRUE(Win(main)->HookKeyListener(s));
    EXPECT_EQ(s->GetCount(), 3);
    HWIN late = NewWindow(main, "Late");
    EXPECT_EQ(Win(late)->GetListenerCount(LISTENER_TYPE_KEY), 0);
    // Takes away one of the three references; the listener has to survive it.
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), c2, TRUE, FALSE));
    EXPECT_EQ(g_sharedDeleted, 0);
    EXPECT_EQ(s->GetCount(), 2);
    // Destroys C1 along with Main and so drops the last two references. The pointer s must not be
    // used after this line.
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE));
    EXPECT_EQ(g_sharedDeleted, 1);

    // Removed from every list of a window by kind "none": deleted once.
    HWIN w = NewWindow(root, "Touch");
    SharedKeyListener* t = new SharedKeyListener(LISTENER_TYPE_TOUCH);
    EXPECT_TRUE(Win(w)->AddTouchListener(t));
    EXPECT_TRUE(Win(w)->GetWindowEvent()->RemoveListener(t, LISTENER_TYPE_NONE, TRUE));
    // One deletion from the hooked listener above plus one for this one.
    EXPECT_EQ(g_sharedDeleted, 2);
    EXPECT_EQ(Win(w)->GetListenerCount(LISTENER_TYPE_TOUCH), 0);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmListenerLists, SharedListenerRemovedFromItsOwnChainLivesUntilTheDispatchEnds) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN w = MainWindow();
    // The -1 tells a listener that never ran from one that ran and saw no deletion, which is 0.
    int deletedInside = -1;
    struct SelfRemoving : SharedKeyListener {
      // A local struct cannot use the local variables of the function around it, so the handle and
      // the result pointer are carried as members.
      HWIN w;
      int* deletedInside;
      BOOL KeyPressed(WmState* s, const WmEvent& e) override {
        // Drops the last reference while this object's own method is running. The deletion has to
        // wait, as the lines below still use the object and pass the event on to After.
        Win(w)->GetWindowEvent()->RemoveListener(this, LISTENER_TYPE_KEY, TRUE);
        *deletedInside = g_sharedDeleted;
        Trace().push_back("self:press");
        return CWmKeyEventAdaptor::KeyPressed(s, e);  // still usable here
      }
    };
    SelfRemoving* s = new SelfRemoving;
    s->w = w;
    s->deletedInside = &deletedInside;
    RecKeyListener after("After");
    Win(w)->AddKeyListener(&after);
    Win(w)->AddKeyListener(s);
    WmEvent e = MakeKeyEvent(EV_KEY_PRESSED, w, '6');
    Trace().clear();
    EXPECT_TRUE(Mgr()->CallListenerInternally(w, WM_EVENT_KEYPRESSED, e));
    EXPECT_EQ(Trace(), (Lines{"self:press", "After:press"}));
    EXPECT_EQ(deletedInside, 0);
    // Read after the delivery has returned: the postponed deletion has happened by then, and just
    // once.
    EXPECT_EQ(g_sharedDeleted, 1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(WmListenerEvents, ConversionTablesAndFocusDirection) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    // One row gives a system event, the window event it converts to and the listener list that
    // handles it. The last two rows are events without a callback: they convert to WM_EVENT_END
    // and have no list.
    struct Row {
      UINT16 system;
      WmEventType wm;
      ENUM_ListenerType kind;
    };
    const Row rows[] = {
        {EV_CREATE, WM_EVENT_CREATE, LISTENER_TYPE_WINDOW},
        {EV_KEY_LONGPRESSED, WM_EVENT_KEYLONGPRESSED, LISTENER_TYPE_KEY},
        {EV_FOCUS, WM_EVENT_FOCUS, LISTENER_TYPE_FOCUS},
        {EV_HIDE, WM_EVENT_HIDE, LISTENER_TYPE_WINDOW},
        {EV_TOUCH_RELEASED, WM_EVENT_TOUCHRELEASE, LISTENER_TYPE_TOUCH},
        {EV_TOUCH_UI_ACTIVATED, WM_EVENT_TOUCH_UI_ACTIVATED, LISTENER_TYPE_TOUCH},
        {EV_TOUCH_HALF_LONGPRESSED, WM_EVENT_END, LISTENER_TYPE_NONE},
        {EV_TIMER, WM_EVENT_END, LISTENER_TYPE_NONE},
    };
    for (const Row& row : rows) {
      EXPECT_EQ(_WmConvertEventToCallback(row.system), row.wm) << row.system;
      EXPECT_EQ(Mgr()->GetListenerType(row.system), row.kind) << row.system;
    }
    // An event the lookup does not know gives kind NONE as well, but leaves a log line with its
    // number.
    EXPECT_EQ(Mgr()->GetListenerType(WM_EVENT_REFRESH), LISTENER_TYPE_NONE);
    EXPECT_EQ(CountLogLines("undefined internal event type. [18]"), 1);

    HWIN w = MainWindow();
    RecFocusListener f("focus");
    Win(w)->AddFocusListener(&f);
    WmEvent e = MakeWindowEvent(EV_FOCUS, w);
    Trace().clear();
    // Gain and loss share one event type; this field alone picks the callback, 0 for out and 1 for
    // in.
    e.focus.bFocus = 0;
    Mgr()->CallListenerInternally(w, WM_EVENT_FOCUS, e);
    e.focus.bFocus = 1;
    Mgr()->CallListenerInternally(w, WM_EVENT_FOCUS, e);
    EXPECT_EQ(Trace(), (Lines{"focus:out", "focus:in"}));
    // A window event that no window listener takes ends with FALSE.
    RecWindowListener wl("W");
    Win(w)->AddWindowListener(&wl);
    EXPECT_FALSE(Mgr()->CallListenerInternally(w, WM_EVENT_CREATE, MakeWindowEvent(EV_CREATE, w)));
    EXPECT_EQ(CountLogLines("Not Found matched window event type"), 1);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}

namespace {

// An object whose deletion destroys a window, as a widget's destructor
// takes down a window it owns.
class WindowKiller : public CWmObject {
 public:
  // Keeps only the handle; the window stays alive until this object is deleted.
  explicit WindowKiller(HWIN h) : m_h(h) {}
  ~WindowKiller() override { WmManagerDestroyWindow(Mgr(), m_h, TRUE, FALSE); }

 private:
  HWIN m_h;
};

}  // namespace

TEST(WmDeferredDelete, ADeletionThatDestroysAWindowLeavesTheRestOfTheQueueSound) {
  bool done = false;
  KnStopReason r = RunOnOrvel([&] {
    HWIN root = Mgr()->CreateRootWindow(SCREEN_0);
    HWIN first = NewWindow(root, "First");
    HWIN second = NewWindow(root, "Second");
    HWIN third = NewWindow(root, "Third");
    {
      // Holds deletions back while it is alive. The inner braces end it before the checks below,
      // and leaving them is what starts the outer flush.
      WmDispatchScope scope(Mgr());
      // The killer's deletion destroys the second window and so flushes
      // the queue again from inside the outer flush, deleting the windows
      // queued after the killer.
      Mgr()->DeleteDeferred(new WindowKiller(second), -1);
      EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), first, TRUE, FALSE));
      EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), third, TRUE, FALSE));
      // The killer, First and Third. Second is not among them, as it is destroyed only when the
      // killer is deleted.
      EXPECT_EQ(Mgr()->GetDeferredCount(), 3);
    }
    EXPECT_EQ(Mgr()->GetDeferredCount(), 0);
    // Second is the telling one: it can be gone only if the killer's destructor ran during the
    // flush.
    for (HWIN h : {first, second, third}) EXPECT_FALSE(Mgr()->IsWindowValid(h));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
  EXPECT_TRUE(capture::Reports().empty());
}
