// The blog client's event handler "MyBlog": it receives the requests the
// dispatch entry posts (each with the heap copy of its parameter block,
// which the handler owns), creates the application controller on the
// first one, refuses to start while the phone is connected to a PC or the
// client is already in use, and turns requests, notifications, exposes
// and the answers of other applications into controller commands.
//
// Relies on the application framework, the application controller, the
// UI model, the blog service, the media explorer, the application
// manager and the blog utilities.
#pragma once

#include "appfw/CMApp.h"

class MyBlogAppController;

// Notify types the handler takes.
constexpr UINT16 MY_BLOG_NOTI_FLIP_CLOSED = 3;
constexpr UINT16 MY_BLOG_NOTI_END_KEY_PRESSED = 4;
constexpr UINT16 MY_BLOG_NOTI_END_KEY_LONGPRESSED = 5;
constexpr UINT16 MY_BLOG_NOTI_SWITCH_KEY_PRESSED = 6;
constexpr UINT16 MY_BLOG_NOTI_BATTERY_LEVEL_CHANGED = 0x23;
constexpr UINT16 MY_BLOG_NOTI_SLIDE_UP = 0x49;
constexpr UINT16 MY_BLOG_NOTI_INTERNAL_UMS_CONNECTED = 0x60;
constexpr UINT16 MY_BLOG_NOTI_HOLD_KEY_UNLOCK = 0x88;
constexpr UINT16 WM_EXPOSE_TYPE_WIN_MAIN = 1;
constexpr UINT32 SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT = 0x11100971;
constexpr UINT32 SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT_WITH_SEARCH_WIFI = 0x11100975;

class MyBlogEvtHandler : public CMEventHandler {
 public:
  explicit MyBlogEvtHandler(const char* szName);
  // Deletes the controller.
  ~MyBlogEvtHandler() override;

  virtual BOOL OnRequest(WmEvent* pEvent);
  virtual BOOL OnNotify(WmEvent* pEvent);
  virtual BOOL OnExpose(WmEvent* pEvent);
  virtual BOOL OnHide(WmEvent* pEvent);
  virtual BOOL OnResponse(WmEvent* pEvent);

  MyBlogAppController* GetController() const { return m_appControl; }

 private:
  BOOL EnsureController();
  // The refusals of a start: 1 when the request is refused as in use.
  BOOL RefusedAsInUse(BOOL checkUpload);
  // Resets the state to s (in the background upload the previous one).
  void ResetState(int s);
  void CloseExplorer();

  MyBlogAppController* m_appControl;
};
