// The application framework's user-interface classes as the applications
// are written against them: a window wrapper (CMUiWnd), window event
// controllers whose event map a window sends its events to, and the
// model-view-controller split (model, view, view controller).
//
// A window made with a controller's GetEventMap() sends its events to the
// controller once the window's state record is the controller's
// (WmSetWindowState(hWin, controller->GetStateRecord())). Views are the
// model's observers: UpdateAllViews calls every view's Update.
//
// Views (CMUiView) open their message and confirm boxes through the main
// view of their application (CMUiMainView), which keeps at most one of
// each on its main window: a new box replaces the earlier one. The boxes
// are the widget set's message boxes; a box that closes, for whatever
// reason, is destroyed and reported once to the callback it was opened
// with (OnMessageBoxDestroy, OnConfirmBoxSelect with the button chosen).
//
// Relies on the framework's core (CMApp.h), the window core's flat
// interface (windows by handle) and the widget set's message box.
#pragma once

#include "appfw/CMApp.h"

// The widget set's icon styles of a message box (WsMessageBoxCIF.h; that
// header names the screens apart from the window core's, so it stays out
// of this one).
enum WsMessageBoxIconStyle : INT8;

constexpr int CM_MODEL_VIEW_MAX = 8;  // views observing one model
constexpr int CM_MAIN_VIEW_MAX = 4;   // main views alive at once (one per application)
// A message box opened with flag 0 closes by itself after this time.
constexpr ULONG CM_MESSAGEBOX_TIMEOUT_MS = 2000;

// Choices of a confirm box: its first, second and third button texts sit
// on the left, right and middle button; a box closed without a choice (the
// end key, a closed flip or slide) reports CM_CONFIRM_CLOSED.
constexpr int CM_CONFIRM_FIRST = 0;
constexpr int CM_CONFIRM_SECOND = 1;
constexpr int CM_CONFIRM_THIRD = 2;
constexpr int CM_CONFIRM_CLOSED = -1;

class CMAppController;
class CMUiMvcModel;

// A window by handle and the frame view it lives in.
class CMUiWnd : public CMObject {
 public:
  CMUiWnd() : m_hWnd(-1), m_pParentWnd(nullptr) {}
  ~CMUiWnd() override = default;

  int GetWndHandle() const { return m_hWnd; }
  void SetWndHandle(int hWnd) { m_hWnd = hWnd; }
  CMUiWnd* GetParentWnd() const { return m_pParentWnd; }
  void SetParentWnd(CMUiWnd* pParent) { m_pParentWnd = pParent; }

  // Virtual operations in this order.
  // The window at (x, y, w, h); the framework's own form makes none (0).
  virtual BOOL CreateWnd(int x, int y, int w, int h);
  virtual BOOL CreateWnd();
  // Destroys the window (and its children) when it is live; the handle
  // becomes -1.
  virtual BOOL DestroyWnd();
  virtual BOOL Resize();
  // Draws the window with its children; FALSE without a live window.
  virtual BOOL Draw();
  virtual BOOL Show();
  virtual BOOL SetFocusWnd();
  virtual BOOL IsWindowFocused();
  virtual BOOL SetFormWindowSize(int did, int form, int item);

 private:
  int m_hWnd;
  CMUiWnd* m_pParentWnd;
};

// What a model tells its views.
class CMUiMvcObserver {
 public:
  virtual ~CMUiMvcObserver() = default;
  virtual void Update(int code) = 0;
};

class CMUiMvcModel : public CMObject {
 public:
  CMUiMvcModel();
  ~CMUiMvcModel() override = default;
  // FALSE when the list is full; a view already listed stays once.
  BOOL AddView(CMUiMvcObserver* pView);
  void RemoveView(CMUiMvcObserver* pView);
  // Every view's Update(code), in the order they were added.
  void UpdateAllViews(int code);
  int GetViewCount() const { return m_count; }

 private:
  CMUiMvcObserver* m_views[CM_MODEL_VIEW_MAX];
  int m_count;
};

// A window event controller: its event map is the one the windows it
// serves are made with.
class CMWindowEventController : public CMEventReceiver {
 public:
  CMWindowEventController() = default;
  ~CMWindowEventController() override = default;
  // Makes hWin send its events to this controller; FALSE for a dead window.
  BOOL BindWindow(int hWin);
};

// A view of a model: a window, an observer, and the controller that made it.
class CMUiMvcView : public CMUiWnd, public CMUiMvcObserver {
 public:
  CMUiMvcView() : m_pModel(nullptr), m_pAppController(nullptr) {}
  // Leaves the model's list.
  ~CMUiMvcView() override;

  // Joins the model's views (leaving the previous model's).
  virtual void SetModel(CMUiMvcModel* pModel);
  CMUiMvcModel* GetModel() const { return m_pModel; }
  virtual BOOL Create(CMUiWnd* pParent, CMUiMvcModel* pModel, CMAppController* pAppController);
  void Update(int code) override;
  CMAppController* GetAppController() const { return m_pAppController; }

 private:
  CMUiMvcModel* m_pModel;
  CMAppController* m_pAppController;
};

// The controller of one view: the window events of the view's windows.
class CMUiMvcController : public CMWindowEventController {
 public:
  CMUiMvcController() : m_pView(nullptr), m_pModel(nullptr) {}
  ~CMUiMvcController() override = default;
  // Each once: a second call is reported and changes nothing (FALSE).
  virtual BOOL Create(CMUiMvcView* pView);
  virtual BOOL SetModel(CMUiMvcModel* pModel);
  CMUiMvcView* GetView() const { return m_pView; }
  CMUiMvcModel* GetModel() const { return m_pModel; }

 private:
  CMUiMvcView* m_pView;
  CMUiMvcModel* m_pModel;
};

// ---- Views with boxes ---------------------------------------------------------------------

// Told when a message box of the main view has closed and is gone.
class CMUiMessageBoxCallback {
 public:
  virtual ~CMUiMessageBoxCallback() = default;
  virtual void OnMessageBoxDestroy() = 0;
};

// Told the choice of a confirm box (CM_CONFIRM_*); the box is already gone.
class CMUiConfirmBoxCallback {
 public:
  virtual ~CMUiConfirmBoxCallback() = default;
  virtual void OnConfirmBoxSelect(int action) = 0;
};

// The controller of a CMUiView: window events, and the results of the
// boxes the view opens. A controller that goes while one of its boxes is
// open is forgotten by the box (it is told nothing more).
class CMUiEventController : public CMUiMvcController,
                            public CMUiMessageBoxCallback,
                            public CMUiConfirmBoxCallback {
 public:
  CMUiEventController() = default;
  ~CMUiEventController() override;
  void OnMessageBoxDestroy() override {}
  void OnConfirmBoxSelect(int) override {}
  CMUiMessageBoxCallback* GetMessageBoxCallback() { return this; }
  CMUiConfirmBoxCallback* GetConfirmBoxCallback() { return this; }
};

class CMUiMainView;

// A view with its own event controller (made by CreateEventController in
// Create, deleted with the view), a show state, and boxes that open on the
// application's main view: the view whose parent chain ends in a
// CMUiMainView.
class CMUiView : public CMUiMvcView {
 public:
  CMUiView() : m_pEventController(nullptr), m_showState(1) {}
  // Deletes the event controller.
  ~CMUiView() override;

  // The framework view's Create, then the event controller (when the view
  // makes one) created for this view and the model.
  BOOL Create(CMUiWnd* pParent, CMUiMvcModel* pModel, CMAppController* pAppController) override;
  void Update(int code) override;

  // Message boxes: the icon style, a title (null: none), the text, the
  // callback (the first form: the view's event controller) and the flag: 0
  // for a box that closes by itself after CM_MESSAGEBOX_TIMEOUT_MS, non-zero
  // for one that waits for its OK button. The box's handle, or -1.
  int MessageBox(WsMessageBoxIconStyle style, WCHAR* title, WCHAR* text, int flag);
  virtual int MessageBox(WsMessageBoxIconStyle style, WCHAR* title, WCHAR* text,
                         CMUiMessageBoxCallback* pCallback, int flag);
  // Confirm boxes: up to three button texts (t1 to t3, null: no button) and
  // the message t4; the first two forms answer to the view's event
  // controller. The box's handle, or -1.
  int ConfirmBox(WsMessageBoxIconStyle style, WCHAR* t1, WCHAR* t4);
  int ConfirmBox(WsMessageBoxIconStyle style, WCHAR* t1, WCHAR* t2, WCHAR* t3, WCHAR* t4);
  virtual int ConfirmBox(WsMessageBoxIconStyle style, WCHAR* t1, WCHAR* t2, WCHAR* t3, WCHAR* t4,
                         CMUiConfirmBoxCallback* pCallback);
  // Closes the main view's box (its callback is told the close); FALSE
  // when none is open.
  virtual BOOL DestroyMessageBox();
  virtual BOOL DestroyConfirmBox();
  // A view's option menu; the framework view has none (FALSE).
  virtual BOOL OpenMenu();
  virtual BOOL CloseMenu();
  // The view's controller, made once by Create; the framework view makes
  // none.
  virtual CMUiEventController* CreateEventController();

  CMUiEventController* GetEventController() const { return m_pEventController; }
  // The main view this view's boxes open on; null when the parent chain
  // has none.
  CMUiMainView* GetMainView();
  // The window system's show state: WINDOW_STATE_HIDE (1) until the view
  // is marked shown, WINDOW_STATE_SHOW (2).
  void SetShowState(int state) { m_showState = state; }
  int GetShowState() const { return m_showState; }

 private:
  CMUiEventController* m_pEventController;
  int m_showState;
};

// The view that owns an application's main window and the boxes of every
// view of it. Boxes need the main window: without one they are refused
// (-1).
class CMUiMainView : public CMUiView {
 public:
  CMUiMainView();
  // Closes its boxes (without telling the callbacks) and leaves the list
  // of main views.
  ~CMUiMainView() override;

  using CMUiView::ConfirmBox;
  using CMUiView::MessageBox;
  int MessageBox(WsMessageBoxIconStyle style, WCHAR* title, WCHAR* text,
                 CMUiMessageBoxCallback* pCallback, int flag) override;
  int ConfirmBox(WsMessageBoxIconStyle style, WCHAR* t1, WCHAR* t2, WCHAR* t3, WCHAR* t4,
                 CMUiConfirmBoxCallback* pCallback) override;
  BOOL DestroyMessageBox() override;
  BOOL DestroyConfirmBox() override;
  // The open boxes; -1 for none.
  int GetMessageBoxHandle() const;
  int GetConfirmBoxHandle() const;
  // Closes both boxes (their callbacks told), then the main window.
  BOOL DestroyWnd() override;

  // Every main view drops a callback that is going away.
  static void ForgetCallback(const void* pCallback);

 private:
  // The boxes' notifications, on a receiver of their own so that the
  // main window's controller keeps its map.
  class BoxListener : public CMWindowEventController {
   public:
    explicit BoxListener(CMUiMainView* pOwner);
    BOOL OnBoxNotify(WmEvent* pEvent);

   private:
    CMUiMainView* m_pOwner;
  };

  BOOL OnBoxNotify(WmEvent* pEvent);
  int OpenBox(int hBox);
  // Destroys the message box; tells its callback when `tell` is set.
  BOOL CloseMessageBox(BOOL tell);
  BOOL CloseConfirmBox();

  BoxListener m_listener;
  int m_hMsgBox;
  CMUiMessageBoxCallback* m_pMsgCallback;
  int m_hConfirmBox;
  CMUiConfirmBoxCallback* m_pConfirmCallback;
};
