// The blog client's site list, its home screen (every site the blog
// service knows, with its icon; it leads to uploading, the settings and a
// site's web page), and the preferred-site picker (the sites the user
// marked, for four purposes chosen by the command that opened it: the
// user's own sites, a site to log in to, a site to log out from, the
// destination of an upload).
//
// Relies on the blog view base, the application controller, the UI
// model, the blog service, the main view, the slide switch, the resource
// manager's bitmaps and the widget set's simple form and list.
#pragma once

#include <list>

#include "CMyBlogView.h"
#include "MyBlogAppController.h"
#include "blogsvc/BlogSvc.h"

constexpr const char* MY_BLOG_RBM_FILE = "MyBlog.rbm";
constexpr int MY_BLOG_LIST_STYLE = 0x400001;
constexpr int MY_BLOG_FRAME_STYLE_SOFTKEYS = 0x4000C1;
constexpr int MY_BLOG_FRAME_STYLE_PLAIN = 0x400081;
constexpr int MY_BLOG_BMP_PREFERRED_1 = 8;
constexpr int MY_BLOG_BMP_PREFERRED_2 = 9;
constexpr int MY_BLOG_BMP_COUNT = 11;  // bitmaps of MyBlog.rbm a list screen loads

// A site with a built-in icon: its id and the icon's index in MyBlog.rbm.
struct MyBlogSiteIcon {
  const char* id;
  int bitmap;
};
extern const MyBlogSiteIcon kMyBlogSiteIcons[9];

// The frame every list screen draws on the main view: window style,
// title and up to two soft keys (-1: none). Shared by the blog screens.
void MyBlogSetFrame(CMUiView* view, int style, const WCHAR* title, int softkey0, int softkey1);
// A screen's form paints its whole area in the frame's colour (the forms
// over the main window are transparent otherwise and would show what the
// last screen left).
void MyBlogPaintGround(HWIN hWin);
// Enables a soft key of the main view.
void MyBlogEnableSoftkey(CMUiView* view, int key, BOOL enable);
BOOL MyBlogIsSoftkeyEnabled(CMUiView* view, int key);

// The screens' list building: a simple form and a list form over it.
struct MyBlogListForms {
  HWIN hSimple = -1;
  HWIN hList = -1;
};

class MyBlogListView : public CMyBlogView {
 public:
  MyBlogListView();
  ~MyBlogListView() override;

  using CMyBlogView::CreateWnd;
  BOOL CreateWnd() override;
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;
  using CMyBlogView::Show;
  BOOL Show(BlogWinEffectType effect) override;

  void LoadBlogList();
  // Asks whether to choose sites now when there are none or the first is
  // not preferred.
  void CheckFirstUpdateBlog();
  // The focused site; null (logged) when no row is focused.
  BlogSvcBlogInfo* GetSelectedItem();
  // Hides the screen and opens the site selection, or the disclaimer
  // that must be accepted first.
  void OpenSiteSelection();
  void GoToViewerURL(BlogSvcBlogInfo* site);
  HWIN GetList() const { return m_forms.hList; }
  BOOL GetCheckOnShow() const { return m_bCheckOnShow; }

 private:
  void FreeLogos();

  std::list<WmBitmap*> m_logos;
  WmBitmap* m_bitmaps[MY_BLOG_BMP_COUNT];
  BOOL m_bCheckOnShow;
  MyBlogListForms m_forms;
};

class MyBlogListController : public CMUiEventController {
 public:
  MyBlogListController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnKeyReleased(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);
  void OnConfirmBoxSelect(int action) override;
  void OnMessageBoxDestroy() override;

 private:
  MyBlogListView* View() const;
  void Upload();
};

class MyBlogPreferredListView : public CMyBlogView {
 public:
  MyBlogPreferredListView();
  ~MyBlogPreferredListView() override;

  using CMyBlogView::CreateWnd;
  // The list for the command that opened it (8, 9, 10 or 17).
  BOOL CreateWnd(int listType);
  BOOL DestroyWnd() override;
  // Reloads the list every time.
  BOOL Draw() override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;
  using CMyBlogView::CreateConfirmPopup;
  // The waiting box with the text (0:352 for the id 0).
  BOOL CreateConfirmPopup(int stringId) override;
  using CMyBlogView::Show;
  BOOL Show(BlogWinEffectType effect) override;

  void LoadBlogList();
  int GetListType() const { return m_type; }
  HWIN GetList() const { return m_forms.hList; }
  BlogSvcBlogInfo* GetSelectedItem();
  // What selecting a site does in this list's type.
  void Select(BlogSvcBlogInfo* site);

 private:
  void FreeLogos();

  int m_type;
  std::list<WmBitmap*> m_logos;
  MyBlogListForms m_forms;
};

class MyBlogPreferredListController : public CMUiEventController {
 public:
  MyBlogPreferredListController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);
  void OnConfirmBoxSelect(int action) override;
  void OnMessageBoxDestroy() override;

 private:
  MyBlogPreferredListView* View() const;
};
