// Tests of the image resize screen: it opens with the stored choice
// marked and the three choices' texts on their rows, the back key closes
// it leaving the choice, and soft key 1 stores the choice the user marked.
#include <gtest/gtest.h>

#include "DevKeypad.h"
#include "MyBlogImageResizeView.h"
#include "MyBlogUploadScreenRig.h"

namespace {

using blogscreen::BlogRig;
using blogscreen::Press;
using blogupload::ScreenRig;

TEST(MyBlogImageResize, BackLeavesTheStoredChoice) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              rig.model()->GetBlogList()->setResize(1);
              auto* view = new MyBlogImageResizeView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              EXPECT_EQ(view->GetMarkedChoice(), 1);
              // One-line rows whose one cell spans the screen, each with its
              // text; the marked row has the radio mark at its right.
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/myblog_image_size_list.png"));
              Press(VK_HP_RIGHTEASY);
              const auto closes = rig.app.Of(AppDestroyView);
              TASK_ASSERT(ASSERT_EQ(closes.size(), 1u));
              EXPECT_EQ(closes[0].param1, 0);
              EXPECT_EQ(closes[0].param2, 1);
              EXPECT_EQ(rig.model()->GetBlogList()->getResize(), 1);
            }));
}

TEST(MyBlogImageResize, SoftKeyStoresTheMarkedChoice) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              rig.model()->GetBlogList()->setResize(0);
              auto* view = new MyBlogImageResizeView();
              TASK_ASSERT(ASSERT_TRUE(rig.Open(view)));
              EXPECT_EQ(view->GetMarkedChoice(), 0);
              Press(VK_HP_RIGHT);  // the first navigation key switches to key focus
              Press(VK_HP_DOWN);
              Press(VK_HP_DOWN);
              Press(VK_HP_ENTER);  // the list marks the focused choice
              EXPECT_EQ(view->GetMarkedChoice(), 2);
              Press(VK_HP_BUTTON1);
              EXPECT_EQ(rig.model()->GetBlogList()->getResize(), 2);
              EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
            }));
}

}  // namespace
