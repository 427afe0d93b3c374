// The blog client's priority popups: popups above every application of
// the screen, so that a background upload's progress, its result, its
// errors and the question whether to take the network from another
// application reach the user wherever the user is. The application
// controller makes one view per popup and builds the kind it needs when
// the application manager grants the popup slot.
//
// Relies on the blog view base, the application controller, the UI
// model, the blog utilities' timers and the widget set's priority popup,
// priority message box, label and animation.
#pragma once

#include "CMyBlogView.h"
#include "MyBlogMainView.h"
#include "MyBlogUtil.h"
#include "blogsvc/BlogSvc.h"

enum MyBlogPriorPopupType : int {
  MY_BLOG_POPUP_PROGRESS = 0,
  MY_BLOG_POPUP_RESULT = 1,
  MY_BLOG_POPUP_APP_SELECT = 2,
  MY_BLOG_POPUP_ERROR = 3,
};

constexpr const char* MY_BLOG_VIEW_MBOX_TIMER = "MY_BLOG_VIEW_MBOX_TIMER";
constexpr ULONG MY_BLOG_ERROR_POPUP_MS = 2000;  // an error popup closes by itself

class MyBlogPriorPopupView : public CMyBlogView {
 public:
  MyBlogPriorPopupView();
  // Frees the title image and the animation, cancels and deletes the timer.
  ~MyBlogPriorPopupView() override;

  using CMyBlogView::CreateWnd;
  // The upload progress popup (type 0).
  BOOL CreateWnd() override;
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;
  using CMyBlogView::Show;
  BOOL Show(BlogWinEffectType effect) override;

  BOOL CreateResultPopup();
  BOOL CreateAppSelectPopup();
  // A warning without buttons that closes itself after 2 s; a destroy-only
  // popup only removes its own screen when it closes.
  BOOL CreateErrorPopup(WCHAR* text, int destroyOnly);
  // The error popup's end (its timer, a touch outside, a key).
  void DestroyErrorPopup(BOOL touched);
  void SetTitleImage();

  int GetPopupType() const { return m_type; }
  HWIN GetPopup() const { return m_hPopup; }
  HWIN GetLabel1() const { return m_hLabel1; }
  HWIN GetLabel2() const { return m_hLabel2; }
  HTimer GetTimer() const { return m_hTimer; }
  BOOL IsDestroyOnly() const { return m_bDestroyOnly; }

 private:
  BlogSvcBlogInfo* CurrentSite(const char* who);
  HWIN MakeLabel(int style, int item, int textId, BOOL slide);
  void StartErrorTimer();
  void StopErrorTimer();
  // An error text replaces the popup (command 34 with 16), once.
  void Report(int stringId);
  // The words the network service gave the failure (the model's error
  // text), or the string when it gave none.
  void ReportFailure(int stringId);
  void ReportText(const WCHAR* text);
  static void MboxTimeOutCallBack(HTimer hTimer, ULONG param);

  HWIN m_hPopup;
  HWIN m_hLabel1;
  HWIN m_hLabel2;
  HWIN m_hAni;
  WmBitmap* m_pTitleImage;
  MyBlogAniScene* m_pAniScene;
  HTimer m_hTimer;
  int m_type;
  BOOL m_bDestroyOnly;
};

class MyBlogPriorPopupController : public CMyBlogViewController {
 public:
  MyBlogPriorPopupController();
  ~MyBlogPriorPopupController() override = default;

  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);

 private:
  MyBlogPriorPopupView* View() const;
  // The end key in every type.
  BOOL EndKey();
};
