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
// Relies on the framework's core (CMApp.h) and the window core's flat
// interface (windows by handle).
#pragma once

#include "appfw/CMApp.h"

constexpr int CM_MODEL_VIEW_MAX = 8;  // views observing one model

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
