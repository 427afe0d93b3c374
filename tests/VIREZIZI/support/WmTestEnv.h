// Set-up shared by the window system tests: the platform (system base, OS
// layer, memory manager, event manager) started in the host kernel, the
// window manager set up, and the test body run on the "Orvel" platform task
// with a started event handler "WmTest" current. Also recording listeners,
// window and event builders, and a trace that listeners write to.
//
// Relies on the harness (RunInKernel), the event platform's lambda tasks
// (evplatform::SpawnTask), the capture of reports and debug
// lines, and the window manager core.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "WmGrpRecorder.h"
#include "WmManager.h"

namespace wmtest {

constexpr int kOrvelPriority = 10061;  // platform priority of the "Orvel" task

// Boots the platform and runs body on "Orvel"; returns the stop reason
// (KN_STOP_IDLE when everything ran to its end). The window manager is set
// up, reports return to their caller (a test declares those it provokes),
// the window core's debug lines are captured, and the platform-heap blocks
// of the window system stay out of the end-of-body heap check (the manager
// keeps its tables and histories for the run).
KnStopReason RunOnOrvel(std::function<void()> body);

// A platform task whose body runs with a started event handler of its own
// (named `handlerName`) current. Higher platform priority runs first. The
// run ends normally only once the body has returned (see harness::RunBody):
// the test body given to RunOnOrvel runs on such a task too.
HTask SpawnHandlerTask(const char* taskName, const char* handlerName, int priority,
                       std::function<void(HEventHandler)> body);

// The test's event handler on "Orvel" and its state record.
HEventHandler TestHandler();
WmState* TestState();

VEZU::CWmWindowManager* Mgr();

// A window of `type` under `parent` (the manager registers it and it
// inherits from the parent); the window's handle, -1 when none was given.
HWIN NewWindow(HWIN parent, const char* name = "TestWin", INT32 type = 100,
               WmScreen screen = SCREEN_0);
VEZU::CWmWindow* Win(HWIN h);

// What listeners did, in order.
std::vector<std::string>& Trace();

WmEvent MakeKeyEvent(UINT16 type, HWIN hWin, UINT16 keyCode);
WmEvent MakeWindowEvent(UINT16 type, HWIN hWin);

// Lines of the window core's debug output that contain `text`.
int CountLogLines(const std::string& text);

// A key listener that writes "<name>:<event>" to the trace, then runs its
// action; the default action passes the event on.
class RecKeyListener : public VEZU::CWmKeyEventAdaptor {
 public:
  explicit RecKeyListener(std::string name,
                          std::function<BOOL(WmState*, const WmEvent&)> action = nullptr);
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;

 private:
  BOOL Run(const char* what, WmState* pState, const WmEvent& event);
  std::string name_;
  std::function<BOOL(WmState*, const WmEvent&)> action_;
};

// The same for window events (destroy, expose, hide, resize ...).
class RecWindowListener : public VEZU::CWmWindowEventAdaptor {
 public:
  explicit RecWindowListener(std::string name,
                             std::function<BOOL(WmState*, const WmEvent&)> action = nullptr);
  BOOL Draw(WmState* s, const WmEvent& e) override { return Run("draw", s, e); }
  // "notify <nType>"
  BOOL Notify(WmState* s, const WmEvent& e) override;
  BOOL Show(WmState* s, const WmEvent& e) override { return Run("show", s, e); }
  BOOL Resize(WmState* s, const WmEvent& e) override { return Run("resize", s, e); }
  BOOL Rotate(WmState* s, const WmEvent& e) override { return Run("rotate", s, e); }
  BOOL Expose(WmState* s, const WmEvent& e) override { return Run("expose", s, e); }
  BOOL Hide(WmState* s, const WmEvent& e) override { return Run("hide", s, e); }
  BOOL Destroy(WmState* s, const WmEvent& e) override { return Run("destroy", s, e); }

 private:
  BOOL Run(const char* what, WmState* pState, const WmEvent& event);
  std::string name_;
  std::function<BOOL(WmState*, const WmEvent&)> action_;
};

// The same for focus events: "<name>:in" and "<name>:out".
class RecFocusListener : public VEZU::CWmFocusEventAdaptor {
 public:
  explicit RecFocusListener(std::string name) : name_(std::move(name)) {}
  BOOL FocusIn(WmState* s, const WmEvent& e) override;
  BOOL FocusOut(WmState* s, const WmEvent& e) override;

 private:
  std::string name_;
};

// The same for touch events: "<name>:<what>" with the point in window
// coordinates for the gesture steps ("A:press 10,12"), and the drop's
// window and flag ("B:drop B 1").
class RecTouchListener : public VEZU::CWmTouchEventAdaptor {
 public:
  explicit RecTouchListener(std::string name,
                            std::function<BOOL(WmState*, const WmEvent&)> action = nullptr);
  BOOL TouchIndicated(WmState* s, const WmEvent& e) override { return Run("ind", s, e); }
  BOOL TouchPressed(WmState* s, const WmEvent& e) override { return Run("press", s, e); }
  BOOL TouchLongPressed(WmState* s, const WmEvent& e) override { return Run("long", s, e); }
  BOOL TouchReleased(WmState* s, const WmEvent& e) override { return Run("release", s, e); }
  BOOL TouchMoved(WmState* s, const WmEvent& e) override { return Run("move", s, e); }
  BOOL TouchDoublePressed(WmState* s, const WmEvent& e) override { return Run("dbpress", s, e); }
  BOOL TouchFocusIn(WmState* s, const WmEvent& e) override { return Run("focusin", s, e); }
  BOOL TouchFocusOut(WmState* s, const WmEvent& e) override { return Run("focusout", s, e); }
  BOOL TouchFlicked(WmState* s, const WmEvent& e) override { return Run("flick", s, e); }
  BOOL TouchFlickHeld(WmState* s, const WmEvent& e) override { return Run("flickhold", s, e); }
  BOOL TouchDragged(WmState* s, const WmEvent& e) override { return Run("drag", s, e); }
  BOOL TouchDropped(WmState* s, const WmEvent& e) override;
  BOOL TouchUIActivated(WmState* s, const WmEvent& e) override { return Run("ui", s, e); }

 private:
  BOOL Run(const char* what, WmState* pState, const WmEvent& event);
  std::string name_;
  std::function<BOOL(WmState*, const WmEvent&)> action_;
};

}  // namespace wmtest
