// Tests of the login screen: its login dialog, hidden and shown again
// around the focus change when the screen is drawn, is left shown, so the
// user name and password rows are on the display.
#include <gtest/gtest.h>

#include "MyBlogLoginView.h"
#include "MyBlogUploadScreenRig.h"
#include "WsTestRig.h"

namespace {

TEST(MyBlogLoginView, TheLoginDialogStaysShownAfterEveryDraw) {
  EXPECT_EQ(KN_STOP_IDLE, blogscreen::BlogRig([] {
              blogupload::ScreenRig rig;
              blogupload::AddSite(rig.model(), "flickr", "Flickr", TRUE);
              auto* view = new MyBlogLoginView();
              rig.screen = view;
              view->Create(&rig.main, rig.model(), &rig.app);
              MyBlogViewHandler::Instance()->pushToViewHandler(view);
              TASK_ASSERT(ASSERT_TRUE(view->CreateWnd(rig.model()->GetBlogList()->getBlogInfo(0))));
              TASK_ASSERT(ASSERT_NE(view->GetFlash(), -1));
              for (int draw = 0; draw < 2; ++draw) {
                if (draw > 0) EXPECT_TRUE(view->Draw());
                auto* w = wstest::Mgr()->GetWindow(view->GetFlash());
                TASK_ASSERT(ASSERT_NE(w, nullptr));
                EXPECT_EQ(w->GetWindowVisibility(), WINDOW_STATE_SHOW) << "draw " << draw;
              }
            }));
}

}  // namespace
