// What the controllers of the upload and settings screens share: a closed
// message box clears the model's mark, and OK with the slide open first
// ends a running request whose waiting box is shown.
//
// Relies on the blog view base and the UI model.
#pragma once

#include "CMyBlogView.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUiModel.h"

class MyBlogScreenController : public CMUiEventController {
 public:
  void OnMessageBoxDestroy() override {
    MyBlogUiModel* model = static_cast<MyBlogUiModel*>(GetModel());
    if (model != nullptr) model->SetMsgBoxExist(FALSE);
  }

 protected:
  // With the slide open: closes the waiting box of a running request and
  // cancels it; FALSE when soft key 1 of the frame is off (OK then does
  // nothing). With the slide closed TRUE.
  static BOOL OkMayAct(CMyBlogView* view, HWIN hFrame) {
    if (!blogscr::SlideIsOpen()) return TRUE;
    CMUiMainView* main = view->GetMainView();
    if (main != nullptr && main->GetConfirmBoxHandle() != -1) {
      main->DestroyConfirmBox();
      if (view->GetBlogModel() != nullptr) view->GetBlogModel()->cancelNetSvc();
    }
    return blogscr::IsSoftKeyEnabled(hFrame, MY_BLOG_SOFTKEY_1);
  }
};
