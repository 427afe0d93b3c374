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

// What the two site lists share: their forms, the logos they loaded
// (owned), the frame's drawing and the focused site.
class MyBlogSiteListView : public CMyBlogView {
 public:
  MyBlogSiteListView() : m_logos(), m_forms() {}
  // Destroys the forms and frees the logos.
  ~MyBlogSiteListView() override;
  BOOL DestroyWnd() override;
  HWIN GetList() const { return m_forms.hList; }

 protected:
  BOOL DrawFrame();
  // The focused site; null (logged with `who`) when no row is focused.
  BlogSvcBlogInfo* FocusedSite(const char* who);
  void FreeLogos();

  std::list<WmBitmap*> m_logos;
  MyBlogListForms m_forms;
};

// The two lists' controllers share the rotation: the row height again.
class MyBlogSiteListController : public CMyBlogViewController {
 public:
  MyBlogSiteListController();
  BOOL OnRotate(WmEvent* pEvent);
};

class MyBlogListView : public MyBlogSiteListView {
 public:
  MyBlogListView();
  ~MyBlogListView() override;

  using CMyBlogView::CreateWnd;
  BOOL CreateWnd() override;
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
  BOOL GetCheckOnShow() const { return m_bCheckOnShow; }

 private:
  // Its title and soft keys on the shared frame, the upload key enabled
  // when there is a site and no upload runs.
  void SetOwnFrame();
  WmBitmap* m_bitmaps[MY_BLOG_BMP_COUNT];
  BOOL m_bCheckOnShow;
};

class MyBlogListController : public MyBlogSiteListController {
 public:
  MyBlogListController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnKeyReleased(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  void OnConfirmBoxSelect(int action) override;

 private:
  MyBlogListView* View() const;
  void Upload();
};

class MyBlogPreferredListView : public MyBlogSiteListView {
 public:
  MyBlogPreferredListView();
  ~MyBlogPreferredListView() override = default;

  using CMyBlogView::CreateWnd;
  // The list for the command that opened it (8, 9, 10 or 17).
  BOOL CreateWnd(int listType);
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
  BlogSvcBlogInfo* GetSelectedItem();
  // What selecting a site does in this list's type.
  void Select(BlogSvcBlogInfo* site);

 private:
  // The frame's title and soft keys of this list's type: set when the list
  // opens and when a screen over it closes.
  void SetOwnFrame();
  int m_type;
};

class MyBlogPreferredListController : public MyBlogSiteListController {
 public:
  MyBlogPreferredListController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  void OnConfirmBoxSelect(int action) override;

 private:
  MyBlogPreferredListView* View() const;
};
