// The upload screens' test rig (MyBlogUploadScreenRig.h).
//
// Relies on the widget set's main window, the client's forms and the blog
// service.
#include "MyBlogUploadScreenRig.h"

#include <string>

#include "MyBlogRsrc.h"
#include "MyBlogTestSupport.h"
#include "WsMainCIF.h"
#include "blogsvc/BlogSvc.h"

namespace blogupload {

BOOL RigMain::CreateWnd() {
  SetWndHandle(WsCreateMainForm(MID_MY_BLOG, FORM_MY_BLOG_MAIN, 0, 0x4000C0, 0, nullptr));
  return GetWndHandle() != -1;
}

ScreenRig::ScreenRig() {
  EXPECT_TRUE(main.CreateWnd());
  main.Draw();
  main.Show();
  main.Create(nullptr, app.GetModel(), &app);
  MyBlogViewHandler::Instance()->pushToViewHandler(&main);
}

ScreenRig::~ScreenRig() {
  MyBlogViewHandler::Destroy();
  delete screen;
  main.DestroyWnd();
  blogscreen::Advance(10);
}

BOOL ScreenRig::Open(CMyBlogView* view) {
  screen = view;
  view->Create(&main, app.GetModel(), &app);
  MyBlogViewHandler::Instance()->pushToViewHandler(view);
  const BOOL ok = view->CreateWnd();
  blogscreen::Advance(20);
  return ok;
}

void AddSite(MyBlogUiModel* model, const char* id, const char* name, BOOL preferred) {
  BlogSvcBlogInfo info;
  info.setID(myblogtest::W(id).data());
  info.setName(myblogtest::W(name).data());
  info.setPreferredFlag(preferred);
  BlogSvcDAO::GetSelf()->InsertBlog(&info);
  model->GetBlogList()->updateList();
}

}  // namespace blogupload
