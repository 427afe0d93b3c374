// Tests of the display manager, the display layer and the LCD output: layer
// order, quick deletes and updates that break the rules, completion across
// both panels, an object moved from one panel to the other, updates that
// share one refresh (also when the later one changes an object of the
// earlier one), a dark panel, LCD updates off, the composition's
// post-processor handle, rectangles, frame fitting, panel controls, refused
// kit calls and the memory display's stripes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "chipkit/KitSerial.h"
#include "kernel/Kernel.h"
#include "lcdkit/LcdKit.h"
#include "panel/Panel.h"
#include "univ_mpu.h"
#include "videokit/PpKit.h"

using namespace disptest;

namespace {

// An object over its own picture and resource.
struct Shown {
  // Declared first, so that it is built before the constructor hands its descriptor to
  // dispman_resource_create, and destroyed after res and obj.
  Rgb565Picture pic;
  DISPMAN_RESOURCE_T res;
  DISPMAN_OBJECT_T obj;
  Shown(int w, int h, uint16_t colour) : pic(w, h) {
    pic.Fill(colour);
    dispman_resource_create(&res, &pic.image, nullptr);
    dispman_object_create(&obj);
  }
  // Shows the whole picture unscaled, since source and destination have the same size. The result
  // of dispman_object_add is passed on, so a test can check for 0 or for the -1 of a refused
  // request.
  int Add(DISPMAN_UPDATE_T* u, int display, int layer, int x, int y, uint8_t flags = 1) {
    const DISPMAN_RECT_T dst{(int16_t)x, (int16_t)y, (int16_t)pic.image.width,
                             (int16_t)pic.image.height};
    const DISPMAN_RECT_T src{0, 0, (int16_t)pic.image.width, (int16_t)pic.image.height};
    return dispman_object_add(u, &obj, dispman_display(display), flags, layer, &dst, &res, &src,
                              VC_IMAGE_ROT0);
  }
};

// Follows the display's list from its head, the lowest layer, to the object drawn last. Blocks are
// turned into their owners so that a test can compare addresses of objects.
std::vector<const DISPMAN_OBJECT_T*> Order(int display) {
  std::vector<const DISPMAN_OBJECT_T*> out;
  for (const DISPMAN_BLOCK_T* b = dispman_display(display)->objects; b != nullptr; b = b->next)
    out.push_back(b->owner);
  return out;
}

// Reads what was composed in memory, while PanelPixel reads what reached the panel. The two differ
// when a frame is composed but not sent.
uint16_t FramePixel(int display, int x, int y) {
  const DISPLAY_T* d = dispman_display(display);
  return static_cast<const uint16_t*>(d->frame_buffer)[(size_t)y * d->width + x];
}

// Looks for a part of a line in the whole log, so a test clears the log first if older lines could
// match.
bool TraceHas(const std::string& text) {
  for (const std::string& l : KitSerialLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

// Needs no update: both displays exist as soon as RunDisplay calls the body, each over the frame
// buffer its LCD driver reports.
TEST(Dispman, StartUpCreatesBothPanels) {
  RunDisplay([] {
    DISPLAY_T* main = dispman_display(0);
    DISPLAY_T* sub = dispman_display(1);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(dispman_display(2), nullptr);
    EXPECT_EQ(dispman_display(4), nullptr);
    EXPECT_EQ(main->width, PANEL_WIDTH);
    EXPECT_EQ(main->height, PANEL_HEIGHT);
    EXPECT_EQ(sub->width, LCD_KIT_SUB_WIDTH);
    EXPECT_EQ(main->type, VC_IMAGE_RGB565);
    EXPECT_EQ(main->mode, DISPLAY_MODE_DIRECT);
    EXPECT_EQ(main->frame_buffer, LCD_DRV_GetDriverInfo()->frame_buffer);
    EXPECT_EQ(sub->frame_buffer, LCD_DRV_GetDriverInfo_S()->frame_buffer);
    EXPECT_EQ(main->backlight, 1);
    // Both sides share one word, width in the low 16 bits and height in the high 16, the packing
    // dispman_rect_scale takes as well.
    EXPECT_EQ(main->ext->size_in_use, (uint32_t)PANEL_WIDTH | (uint32_t)PANEL_HEIGHT << 16);
  });
}

// The three squares cover the same place, so the pixel at (12, 12) tells which object is on top,
// and Order tells how the rest are sorted below it.
TEST(Dispman, LayerOrderReSortAndQuickDelete) {
  RunDisplay([] {
    Shown a(8, 8, Rgb(255, 0, 0)), b(8, 8, Rgb(0, 255, 0)), c(8, 8, Rgb(0, 0, 255));
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    int done = 0;
    ASSERT_EQ(dispman_update_start(&u), 0);
    // Layers 5, 3 and 5 must give the list b, a, c: the lower layer comes first, and equal layers
    // keep the order in which they were added.
    EXPECT_EQ(a.Add(&u, 0, 5, 10, 10), 0);
    EXPECT_EQ(b.Add(&u, 0, 3, 10, 10), 0);
    EXPECT_EQ(c.Add(&u, 0, 5, 10, 10), 0);
    // The refused request must leave the earlier one alone: a still shows at (10, 10) on layer 5.
    EXPECT_EQ(a.Add(&u, 0, 6, 0, 0), -1);  // already requested on a display
    EXPECT_EQ(dispman_update_end(&u, CountCallback, &done), 0);
    Settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Order(0), (std::vector<const DISPMAN_OBJECT_T*>{&b.obj, &a.obj, &c.obj}));
    EXPECT_EQ(FramePixel(0, 12, 12), Rgb(0, 0, 255));  // the later layer-5 object on top
    EXPECT_EQ(PanelPixel(12, 12), Rgb(0, 0, 255));
    EXPECT_EQ(a.res.use_count, 1);

    // Only the layer changes: the object is sorted again at the refresh.
    ASSERT_EQ(dispman_update_start(&u), 0);
    // A change of place or layer is a remove and an add in the same update. Without the remove,
    // the add would be refused as it was for a above.
    EXPECT_EQ(dispman_object_remove(&u, &c.obj), 0);
    EXPECT_EQ(c.Add(&u, 0, 1, 10, 10), 0);
    // Added and removed in one update: never shown.
    Shown d(4, 4, Rgb(255, 255, 255));
    // Covers (0, 0) to (3, 3), which nothing else touches, so a pixel of 0 at (1, 1) proves that d
    // was not drawn.
    EXPECT_EQ(d.Add(&u, 0, 9, 0, 0), 0);
    EXPECT_EQ(dispman_object_remove(&u, &d.obj), 0);
    EXPECT_EQ(dispman_object_remove(&u, &d.obj), -1);  // not requested any more
    dispman_update_end(&u, CountCallback, &done);
    // Still in use until every display has applied it (at the next vsync).
    EXPECT_EQ(dispman_update_start(&u), -1);
    Settle();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Order(0), (std::vector<const DISPMAN_OBJECT_T*>{&c.obj, &b.obj, &a.obj}));
    // With c down on layer 1, the red a on layer 5 is the topmost again.
    EXPECT_EQ(FramePixel(0, 12, 12), Rgb(255, 0, 0));
    EXPECT_EQ(FramePixel(0, 1, 1), 0);
    // The quick delete must give back the resource too, although no refresh ever showed it.
    EXPECT_EQ(d.res.use_count, 0);
    EXPECT_EQ(dispman_object_delete(&d.obj), 0);
    EXPECT_EQ(dispman_object_delete(&a.obj), -1);  // still requested on a display
  });
}

// Refused calls return -1, and the test goes on after them to check that the update they were
// aimed at still completes.
TEST(Dispman, BrokenRulesAreRefusedAndLogged) {
  RunDisplay([] {
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    // Start-up may have written to the log, so it is emptied for the two searches below to concern
    // only the next call.
    KitSerialClear();
    EXPECT_EQ(dispman_update_end(&u, nullptr, nullptr), -1);  // never started
    EXPECT_TRUE(TraceHas("vmcs assert @"));
    EXPECT_TRUE(TraceHas("dispman2\\dispman_update.c"));
    EXPECT_EQ(dispman_update_delete(&u), 0);
    Shown a(4, 4, 1);
    // The object has not been added to a display, so there is nothing to modify or remove.
    EXPECT_EQ(dispman_object_modify(&u, &a.obj, nullptr), -1);
    EXPECT_EQ(dispman_object_remove(&u, &a.obj), -1);
    EXPECT_EQ(dispman_resource_set_alpha(nullptr, 3), -1);
    EXPECT_EQ(dispman_display_reconfigure(&u, dispman_display(0), 0, 10), -1);
    // An object of another open update is refused.
    DISPMAN_UPDATE_T other;
    dispman_update_create(&other);
    dispman_update_start(&u);
    EXPECT_EQ(a.Add(&u, 0, 1, 0, 0), 0);
    EXPECT_EQ(a.Add(&other, 0, 1, 0, 0), -1);
    EXPECT_EQ(dispman_update_delete(&u), -1);  // in use
    int done = 0;
    dispman_update_end(&u, CountCallback, &done);
    // The second end is refused and must not queue the callback again, which is why done stops at
    // 1 below.
    EXPECT_EQ(dispman_update_end(&u, CountCallback, &done), -1);  // ended already
    Settle();
    EXPECT_EQ(done, 1);
  });
}

// Holding back the vsync of one panel splits the completion in two: the main panel applies its
// half of the update, and the callback has to wait for the other half.
TEST(Dispman, AnUpdateOnBothPanelsCompletesWhenBothHaveRefreshed) {
  RunDisplay([] {
    Shown m(20, 20, Rgb(255, 0, 0)), s(20, 20, Rgb(0, 255, 0));
    LcdKitSetVsync(1, false);
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    int done = 0;
    dispman_update_start(&u);
    m.Add(&u, 0, 1, 0, 0);
    s.Add(&u, 1, 1, 5, 5);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    // The sub panel's first refresh did not need a vsync (its semaphore
    // starts with one); the next one does.
    EXPECT_EQ(done, 1);
    // Taken after the first refresh, so the later checks count only transfers made by the second
    // update.
    const uint32_t subTransfers = LcdKitTransfers(1);
    dispman_update_start(&u);
    dispman_object_remove(&u, &m.obj);
    dispman_object_remove(&u, &s.obj);
    s.Add(&u, 1, 1, 50, 50);
    m.Add(&u, 0, 1, 30, 30);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    EXPECT_EQ(done, 1);  // the main panel applied it, the sub panel has not
    // The point lies in the square's new place, 30 to 49 on both axes, and outside the old one,
    // which ended at 19.
    EXPECT_EQ(FramePixel(0, 35, 35), Rgb(255, 0, 0));
    EXPECT_EQ(LcdKitTransfers(1), subTransfers);
    LcdKitSetVsync(1, true);
    Settle();
    EXPECT_EQ(done, 2);
    // One more and not two: the sub panel sends the waiting change a single time once its vsync is
    // back.
    EXPECT_EQ(LcdKitTransfers(1), subTransfers + 1);
    const std::vector<uint16_t> glass = LcdKitSubFrame();
    // The frame is a flat array of rows, so row 55 starts at 55 * LCD_KIT_SUB_WIDTH. The point is
    // inside the square at 50 to 69.
    EXPECT_EQ(glass[55 * LCD_KIT_SUB_WIDTH + 55], Rgb(0, 255, 0));
  });
}

// An object has one place in one display's list at a time. The test stops the main panel's vsync
// to catch the moment when the removal is due but not yet applied.
TEST(Dispman, AnObjectMovedToTheOtherPanelLeavesOneBeforeTheOtherShowsIt) {
  RunDisplay([] {
    Shown a(10, 10, Rgb(255, 0, 255));
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    int done = 0;
    dispman_update_start(&u);
    // This refresh also uses up the one that can run without a vsync, so the next change on the
    // main panel is really held back.
    a.Add(&u, 0, 1, 0, 0);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    ASSERT_EQ(done, 1);
    // The sub panel refreshes first: the object must leave the main one
    // before it is shown there, so the sub panel leaves it alone.
    LcdKitSetVsync(0, false);
    // The remove concerns display 0 and the add display 1, yet both belong to one update, so its
    // callback must wait for both panels.
    dispman_update_start(&u);
    dispman_object_remove(&u, &a.obj);
    a.Add(&u, 1, 1, 20, 20);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Order(0), (std::vector<const DISPMAN_OBJECT_T*>{&a.obj}));
    EXPECT_TRUE(Order(1).empty());
    // The main panel's removal prods the sub panel, which then adds it.
    LcdKitSetVsync(0, true);
    Settle();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(Order(0).empty());
    EXPECT_EQ(Order(1), (std::vector<const DISPMAN_OBJECT_T*>{&a.obj}));
    EXPECT_EQ(LcdKitSubFrame()[25 * LCD_KIT_SUB_WIDTH + 25], Rgb(255, 0, 255));
    // The move must not count the resource twice: one object uses it before and after.
    EXPECT_EQ(a.res.use_count, 1);
  });
}

// With the vsync held back, both updates are ended before the panel can apply either. The refresh
// that follows must apply both and call back for each, with one transfer.
TEST(Dispman, TwoUpdatesBeforeOneVsyncShareTheRefresh) {
  RunDisplay([] {
    Shown a(10, 10, Rgb(255, 0, 0)), b(10, 10, Rgb(0, 0, 255));
    // Two updates are needed because one that has ended cannot be started again until it is
    // applied.
    DISPMAN_UPDATE_T u1, u2;
    dispman_update_create(&u1);
    dispman_update_create(&u2);
    int done = 0;
    dispman_update_start(&u1);
    // Shown first so that the refresh needing no vsync is spent. Otherwise u1 could be applied
    // below before u2 arrives.
    a.Add(&u1, 0, 1, 0, 0);
    dispman_update_end(&u1, CountCallback, &done);
    Settle();
    ASSERT_EQ(done, 1);
    const uint32_t transfers = LcdKitTransfers(0);
    LcdKitSetVsync(0, false);
    dispman_update_start(&u1);
    dispman_object_remove(&u1, &a.obj);
    a.Add(&u1, 0, 1, 100, 100);
    dispman_update_end(&u1, CountCallback, &done);
    dispman_update_start(&u2);
    b.Add(&u2, 0, 2, 200, 200);
    dispman_update_end(&u2, CountCallback, &done);
    Settle();
    // Still the count of the first refresh: neither of the two waiting updates has completed.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(LcdKitTransfers(0), transfers);
    LcdKitSetVsync(0, true);
    Settle();
    // The first refresh gave 1, and the shared one adds a callback for u1 and another for u2.
    EXPECT_EQ(done, 3);
    EXPECT_EQ(LcdKitTransfers(0), transfers + 1);
    EXPECT_EQ(PanelPixel(105, 105), Rgb(255, 0, 0));
    EXPECT_EQ(PanelPixel(205, 205), Rgb(0, 0, 255));
  });
}

// The risk is that taking a out of the first update's waiting changes also drops b and c, which
// wait with it. The test checks that both still appear and that neither stays marked as waiting.
TEST(Dispman, AnObjectChangedAgainBeforeItsFirstUpdateIsAppliedKeepsTheRestOfThatUpdate) {
  RunDisplay([] {
    Shown first(10, 10, Rgb(255, 255, 255)), a(10, 10, Rgb(255, 0, 0)), b(10, 10, Rgb(0, 255, 0)),
        c(10, 10, Rgb(0, 0, 255));
    DISPMAN_UPDATE_T u1, u2;
    dispman_update_create(&u1);
    dispman_update_create(&u2);
    int done = 0;
    dispman_update_start(&u1);
    // Spends the refresh that needs no vsync, and stands at x = 200, clear of the pixels checked
    // later.
    first.Add(&u1, 0, 1, 200, 0);
    dispman_update_end(&u1, CountCallback, &done);
    Settle();
    ASSERT_EQ(done, 1);
    LcdKitSetVsync(0, false);
    // The first update carries a, b and c; the second moves a before the
    // panel has applied the first.
    dispman_update_start(&u1);
    a.Add(&u1, 0, 1, 0, 0);
    b.Add(&u1, 0, 1, 20, 0);
    c.Add(&u1, 0, 1, 40, 0);
    dispman_update_end(&u1, CountCallback, &done);
    dispman_update_start(&u2);
    // Accepted although a is not on the panel yet: u1 has ended with a in it but has not been
    // applied.
    dispman_object_remove(&u2, &a.obj);
    a.Add(&u2, 0, 1, 100, 100);
    dispman_update_end(&u2, CountCallback, &done);
    LcdKitSetVsync(0, true);
    Settle();
    // One callback from the first refresh, then one each for u1 and u2, so u1 completes even
    // though a was taken over by u2.
    EXPECT_EQ(done, 3);
    // Four objects share layer 1. The second add of a does not move it behind b and c.
    EXPECT_EQ(Order(0), (std::vector<const DISPMAN_OBJECT_T*>{&first.obj, &a.obj, &b.obj, &c.obj}));
    EXPECT_EQ(PanelPixel(105, 105), Rgb(255, 0, 0));
    EXPECT_EQ(PanelPixel(25, 5), Rgb(0, 255, 0));
    EXPECT_EQ(PanelPixel(45, 5), Rgb(0, 0, 255));
    // Nothing of the first update is left behind: b and c can change again.
    dispman_update_start(&u1);
    EXPECT_EQ(dispman_object_remove(&u1, &b.obj), 0);
    EXPECT_EQ(dispman_object_remove(&u1, &c.obj), 0);
    dispman_update_end(&u1, CountCallback, &done);
    Settle();
    EXPECT_EQ(done, 4);
    EXPECT_EQ(Order(0), (std::vector<const DISPMAN_OBJECT_T*>{&first.obj, &a.obj}));
    // Deleting works only once an object is off every display, so a result of 0 confirms that the
    // removal has been applied in full.
    EXPECT_EQ(dispman_object_delete(&b.obj), 0);
    EXPECT_EQ(dispman_object_delete(&c.obj), 0);
  });
}

// Both conditions that could hold a refresh are set, the light off and the vsync stopped, and two
// updates in a row must still complete. The composed frame is then read from memory, as the panel
// gets nothing.
TEST(Dispman, DarkPanelComposesWithoutSendingOrWaiting) {
  RunDisplay([] {
    // Returns 1 when done and 0 when refused, unlike the calls here that return 0 and -1.
    EXPECT_EQ(dispman_Set_LCD_Back_light(dispman_display(0), 0, 7), 1);
    EXPECT_EQ(LcdKitBacklight(0), 0);
    LcdKitSetVsync(0, false);
    Shown a(10, 10, Rgb(255, 255, 0));
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    int done = 0;
    for (int round = 0; round < 2; ++round) {  // the second refresh is not blocked either
      dispman_update_start(&u);
      // In round 0 the object is on no display yet, so there is nothing to remove.
      if (round == 1) dispman_object_remove(&u, &a.obj);
      // The square stands at x = 0 in round 0 and at x = 20 in round 1.
      a.Add(&u, 0, 1, 20 * round, 0);
      dispman_update_end(&u, CountCallback, &done);
      Settle();
    }
    EXPECT_EQ(done, 2);
    EXPECT_EQ(LcdKitTransfers(0), 0u);
    std::vector<uint16_t> frame(PANEL_WIDTH * PANEL_HEIGHT);
    EXPECT_EQ(dispman_Get_Composite_Buffer(dispman_display(0), frame.data()), 0);
    // Index 25 is row 0, x = 25, inside the square's second place at 20 to 29. The panel's own
    // pixel there stays 0.
    EXPECT_EQ(frame[25], Rgb(255, 255, 0));
    EXPECT_EQ(PanelPixel(25, 0), 0);
    // The refusal is used up by the next backlight call, which has to report it as 0.
    LcdKitRefuseNext(LCD_ACTION_BACKLIGHT);
    EXPECT_EQ(dispman_Set_LCD_Back_light(dispman_display(0), 3, 7), 0);
  });
}

// Updates must keep completing while the display composes nothing, or clients waiting for their
// callbacks would hang. Afterwards the same object is used to check that composing resumes and
// that the previous frame can be kept.
TEST(Dispman, LcdUpdatesOffComposeNothingAndBlockNothing) {
  RunDisplay([] {
    Shown a(10, 10, Rgb(0, 255, 255));
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    int done = 0;
    EXPECT_EQ(dispman_LCD_update_off(dispman_display(0)), 0);
    for (int round = 0; round < 2; ++round) {
      dispman_update_start(&u);
      if (round == 1) dispman_object_remove(&u, &a.obj);
      a.Add(&u, 0, 1, 0, 0);
      dispman_update_end(&u, CountCallback, &done);
      Settle();
    }
    EXPECT_EQ(done, 2);
    // Checks the frame buffer and not the panel, to show that composing was skipped as well as
    // sending.
    EXPECT_EQ(FramePixel(0, 1, 1), 0);
    EXPECT_EQ(LcdKitTransfers(0), 0u);
    dispman_LCD_update_on(dispman_display(0));
    dispman_update_start(&u);
    // A modify without new values changes nothing on the object but makes the display compose it
    // again.
    dispman_object_modify(&u, &a.obj, nullptr);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    EXPECT_EQ(done, 3);
    EXPECT_EQ(PanelPixel(1, 1), Rgb(0, 255, 255));
    // Keeping the previous frame: a copy before each composition.
    EXPECT_EQ(dispman_Set_Keep_Previous_Composite_Buffer(dispman_display(0), 1), 0);
    // The resource still refers to this picture, so new pixels show at the next composition
    // without a new resource.
    a.pic.Fill(Rgb(255, 0, 0));
    dispman_update_start(&u);
    dispman_object_modify(&u, &a.obj, nullptr);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    std::vector<uint16_t> previous(PANEL_WIDTH * PANEL_HEIGHT);
    EXPECT_EQ(dispman_Get_Previous_Composite_Buffer(dispman_display(0), previous.data()), 0);
    // The same pixel (1, 1) in both frames: the copy holds the old colour, while the panel already
    // shows the new one.
    EXPECT_EQ(previous[1 * PANEL_WIDTH + 1], Rgb(0, 255, 255));
    EXPECT_EQ(PanelPixel(1, 1), Rgb(255, 0, 0));
    dispman_Set_Keep_Previous_Composite_Buffer(dispman_display(0), 0);
  });
}

// Follows one video object through its life. The count of video objects changes with the request
// itself, while the post-processor's handle and the copy are checked after the refresh that opens
// or releases them.
TEST(Dispman, VideoObjectsShownFromCopiesAndThePostProcessorClosedAfterTheLast) {
  RunDisplay([] {
    Yuv420Picture frame(32, 32);
    DISPMAN_RESOURCE_T res;
    dispman_resource_create(&res, &frame.image, nullptr);
    DISPMAN_OBJECT_T obj;
    dispman_object_create(&obj);
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    int done = 0;
    // The 32 x 32 frame is shown at twice its size, so it has to be scaled as well as converted.
    const DISPMAN_RECT_T dst{0, 0, 64, 64}, src{0, 0, 32, 32};
    dispman_update_start(&u);
    EXPECT_EQ(dispman_object_add(&u, &obj, dispman_display(0), DISPMAN_FLAG_VIDEO, 1, &dst, &res,
                                 &src, VC_IMAGE_ROT0),
              0);
    // Already 1 before the update has ended, so the count follows requests and not what is on the
    // panel.
    EXPECT_EQ(video_obj_count, 1);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    EXPECT_EQ(done, 1);
    EXPECT_NE(pp_handle, nullptr);
    EXPECT_EQ(PpKitLiveInstances(), 1u);
    EXPECT_EQ(dispman_globals()->copies[0].use_count, 1u);
    // The display's list holds the copy's object in place of the client's obj, so a comparison
    // with &obj would fail here.
    EXPECT_EQ(dispman_display(0)->objects->owner, &dispman_globals()->copies[0].object);
    // Only checked to be drawn at all, as the exact colour depends on scaling and conversion.
    EXPECT_NE(PanelPixel(10, 10), 0);
    dispman_update_start(&u);
    dispman_object_remove(&u, &obj);
    EXPECT_EQ(video_obj_count, 0);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    EXPECT_EQ(done, 2);
    // With the last video object gone, the handle must be null and the kit must have no instance
    // left, so that nothing leaks.
    EXPECT_EQ(pp_handle, nullptr);
    EXPECT_EQ(PpKitLiveInstances(), 0u);
    EXPECT_EQ(dispman_globals()->copies[0].use_count, 0u);
    EXPECT_EQ(dispman_display(0)->objects, nullptr);
  });
}

// Three full squares lie on one another, so each lower one is seen only if what is above it lets
// it through.
TEST(Dispman, TransparentAndClearResources) {
  RunDisplay([] {
    Shown back(20, 20, Rgb(0, 0, 255)), icon(20, 20, Rgb(255, 0, 0)), clear(20, 20, Rgb(0, 255, 0));
    // Green all over with a red middle at 5 to 14, so (1, 1) falls on the key colour and (10, 10)
    // on the red.
    icon.pic.Fill(Rgb(0, 255, 0));
    for (int y = 5; y < 15; ++y)
      for (int x = 5; x < 15; ++x) icon.pic.Set(x, y, Rgb(255, 0, 0));
    // Set on the resource's own image descriptor, the one used for drawing, and not on the
    // picture's.
    icon.res.image.b_transparent = 1;
    icon.res.image.transparent_color = Rgb(0, 255, 0);
    // This green square is on the top layer: if alpha 0 did not keep it from being drawn, both
    // pixels checked below would be green.
    dispman_resource_set_alpha(&clear.res, 0);
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    int done = 0;
    dispman_update_start(&u);
    back.Add(&u, 0, 1, 0, 0);
    icon.Add(&u, 0, 2, 0, 0);
    clear.Add(&u, 0, 3, 0, 0);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    EXPECT_EQ(PanelPixel(1, 1), Rgb(0, 0, 255));    // the key colour shows what is below
    EXPECT_EQ(PanelPixel(10, 10), Rgb(255, 0, 0));  // the clear object is not drawn
  });
}

TEST(Dispman, Rectangles) {
  DISPMAN_RECT_T r{0, 0, 4, 4};
  // A width of 0 is enough to make it empty, whatever the height. Or-ing it in must not stretch r
  // to x = 10.
  const DISPMAN_RECT_T empty{10, 10, 0, 5};
  dispman_rect_or(&r, &empty);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.x, 0);
  const DISPMAN_RECT_T far{10, 2, 5, 6};
  // The union runs to the farther edges: max(4, 10 + 5) = 15 across and max(4, 2 + 6) = 8 down.
  dispman_rect_or(&r, &far);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.width, 15);
  EXPECT_EQ(r.height, 8);
  // An empty first rectangle takes over the other one. Counting its corner at (0, 0) would give x
  // = 0.
  DISPMAN_RECT_T none{0, 0, 0, 0};
  dispman_rect_or(&none, &far);
  EXPECT_EQ(none.x, 10);
  DISPMAN_RECT_T a{0, 0, 10, 10};
  const DISPMAN_RECT_T b{5, 6, 10, 10}, c{20, 20, 5, 5};
  // The overlap runs from x = 5 to 10 and from y = 6 to 10, so a becomes 5 wide and 4 high.
  EXPECT_EQ(dispman_rect_and(&a, &b), 4);
  EXPECT_EQ(a.x, 5);
  EXPECT_EQ(a.width, 5);
  // Without an overlap the result is 0 and a is cleared, its position included.
  EXPECT_EQ(dispman_rect_and(&a, &c), 0);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.width, 0);
  DISPMAN_RECT_T s{10, 20, 30, 40};
  // The first size is the one scaled to, the second the one scaled from: 120 / 240 and 160 / 320
  // halve every field.
  dispman_rect_scale(&s, 120 | 160u << 16, 240 | 320u << 16);
  EXPECT_EQ(s.x, 5);
  EXPECT_EQ(s.y, 10);
  EXPECT_EQ(s.width, 15);
  EXPECT_EQ(s.height, 20);
  DISPMAN_RECT_T t{1, 2, 3, 4};
  // Mirrored within a width of 10, the left edge becomes 10 - 1 - 3 = 6.
  dispman_rect_transform(&t, 10, 20, VC_IMAGE_MIRROR_ROT0);
  EXPECT_EQ(t.x, 6);
  // Mapping: the middle half of a part moves the rectangle half way in.
  DISPMAN_RECT_T m{0, 0, 100, 50};
  const DISPMAN_RECT_T part{50, 0, 50, 20}, whole{0, 0, 100, 40};
  // The part starts half way across the whole and has half of its width and height: x = 100 * 50 /
  // 100 = 50, width 50, and height 50 * 20 / 40 = 25.
  dispman_rect_map(&m, &part, &whole, VC_IMAGE_ROT0);
  EXPECT_EQ(m.x, 50);
  EXPECT_EQ(m.width, 50);
  EXPECT_EQ(m.height, 25);
  // A negative argument shows that the comparison is signed: as unsigned numbers, -3 would be the
  // larger.
  EXPECT_EQ(min(-3, 2), -3);
  EXPECT_EQ(max(-3, 2), 2);
}

TEST(Dispman, FittingAFrame) {
  RunDisplay([] {
    DISPLAY_T* d = dispman_display(0);
    VC_IMAGE_T qcif;
    vc_image_initialise(&qcif);
    qcif.width = 176;
    qcif.height = 144;
    // A source of 0 x 0 stands for the whole picture, which is why src.width comes back as 176.
    MP_RECT_T src{0, 0, 0, 0}, dst{0, 0, 240, 400};
    // The width limits the fit: 240 * 144 / 176 gives a height of 196, and (400 - 196) / 2 = 102
    // centres it.
    mp_disp_compute_rects(d, &qcif, &src, &dst, MP_DISP_KEEP_ASPECT, 1, 1, VC_IMAGE_ROT0);
    EXPECT_EQ(dst.x, 0);
    EXPECT_EQ(dst.y, 102);
    EXPECT_EQ(dst.width, 240);
    EXPECT_EQ(dst.height, 196);
    EXPECT_EQ(src.width, 176);
    VC_IMAGE_T qvga = qcif;
    qvga.width = 320;
    qvga.height = 240;
    src = {0, 0, 320, 240};
    dst = {0, 0, 240, 400};
    // Nothing is scaled, so the 320 wide picture loses (320 - 240) / 2 = 40 on each side, and its
    // 240 lines are centred at (400 - 240) / 2 = 80.
    mp_disp_compute_rects(d, &qvga, &src, &dst, MP_DISP_ONE_TO_ONE, 0, 0, VC_IMAGE_ROT0);
    EXPECT_EQ(src.x, 40);
    EXPECT_EQ(src.y, 0);
    EXPECT_EQ(src.width, 240);
    EXPECT_EQ(src.height, 240);
    EXPECT_EQ(dst.x, 0);
    EXPECT_EQ(dst.y, 80);
    EXPECT_EQ(dst.width, 240);
    EXPECT_EQ(dst.height, 240);
    // Crop: the picture fills the destination, its sides cut.
    src = {-1, 0, 0, 0};  // not a rectangle of the picture: the whole picture
    dst = {0, 0, 240, 400};
    mp_disp_compute_rects(d, &qcif, &src, &dst, MP_DISP_KEEP_ASPECT | MP_DISP_CROP, 1, 1,
                          VC_IMAGE_ROT0);
    EXPECT_EQ(src.height, 144);
    EXPECT_EQ(src.width, 144 * 240 / 400);  // 86
    // The offset is kept even: (90 >> 2) * 2 = 44, where the exact centre would be 45.
    EXPECT_EQ(src.x, ((176 - 86) >> 2) * 2);
    EXPECT_EQ(dst.width, 240);
    // Size the display to the frame: the display's own size here.
    src = {0, 0, 176, 144};
    // A placeholder that must be replaced completely, whatever the client passed.
    dst = {1, 1, 1, 1};
    mp_disp_compute_rects(d, &qcif, &src, &dst, MP_DISP_SIZE_DISPLAY, 1, 1, VC_IMAGE_ROT90);
    EXPECT_EQ(dst.x, 0);
    EXPECT_EQ(dst.width, PANEL_WIDTH);
    EXPECT_EQ(dst.height, PANEL_HEIGHT);
  });
}

// Cropping to a destination without area (a client's region left at 0 x 0
// or given a negative side) leaves the source as it is instead of dividing
// by the destination's sides.
TEST(Dispman, CroppingToAnEmptyDestinationKeepsTheSource) {
  RunDisplay([] {
    DISPLAY_T* d = dispman_display(0);
    VC_IMAGE_T qcif;
    vc_image_initialise(&qcif);
    qcif.width = 176;
    qcif.height = 144;
    // Both sides zero, then a negative side paired with a zero one, each way round.
    const MP_RECT_T destinations[] = {{0, 0, 0, 0}, {10, 20, -5, 0}, {0, 0, 0, -3}};
    for (const VC_IMAGE_TRANSFORM_T t : {VC_IMAGE_ROT0, VC_IMAGE_ROT90}) {
      for (const MP_RECT_T& given : destinations) {
        // Made anew in each pass, because the call can rewrite both rectangles and a change would
        // carry over to the next case.
        MP_RECT_T src{0, 0, 176, 144}, dst = given;
        mp_disp_compute_rects(d, &qcif, &src, &dst, MP_DISP_KEEP_ASPECT | MP_DISP_CROP, 1, 1, t);
        EXPECT_EQ(src.x, 0);
        EXPECT_EQ(src.y, 0);
        EXPECT_EQ(src.width, 176);
        EXPECT_EQ(src.height, 144);
        EXPECT_EQ(dst.width, given.width);
        EXPECT_EQ(dst.height, given.height);
      }
    }
  });
}

// Goes from the outermost call inwards: controls parsed from text, then the control functions by
// name, then the remaining panel calls.
TEST(Dispman, PanelControlsAndRefreshKinds) {
  RunDisplay([] {
    // The controls start at the third argument. "contrast" comes without a value, to check that
    // this is accepted.
    const char* args[] = {"x", "y", "power=0", "contrast"};
    char out[64];
    EXPECT_EQ(display_control(dispman_display(0), 4, args, out), 0);
    // Each control gives its number, counted from 0, its result and a space: power returned 1 and
    // contrast 0.
    EXPECT_STREQ(out, "0=1 1=0 ");
    EXPECT_EQ(univ_mpu_power_state, 0);
    EXPECT_EQ(main_mpu_control("factorycontrast", 0), 15);
    KitSerialClear();
    // An unknown name is refused with -1 and logged, so the log was emptied just before.
    EXPECT_EQ(sub_mpu_control("volume", 1), -1);
    EXPECT_TRUE(TraceHas("univ2\\core\\univ_mpu.c"));
    VC_IMAGE_T dummy;
    vc_image_initialise(&dummy);
    EXPECT_EQ(display_stripe_callback(dispman_display(0), 1, &dummy, nullptr, nullptr), 0);
    EXPECT_EQ(display_stripe_callback(dispman_display(0), 3, &dummy, nullptr, nullptr), 0);
    int w = 0, h = 0;
    // The wanted 10 x 10 is not taken: the call succeeds and hands back the panel's own size.
    EXPECT_EQ(display_set_dimensions(dispman_display(1), 10, 10, &w, &h), 1);
    EXPECT_EQ(w, LCD_KIT_SUB_WIDTH);
    EXPECT_EQ(univ_getstcfreq(), 1000u);
  });
}

// Runs every row of both tables through its function pointer. Rows are compared by index, so a
// change in the order of a table fails here as well.
TEST(Dispman, EachPanelHasItsControlTable) {
  struct Row {
    const char* name;
    int value, result;
  };
  const Row rows[] = {{"power", 2, 1},
                      {"backlight", 5, 0},
                      {"contrast", 7, 0},
                      {"factorycontrast", 0, 15},
                      {"brightness", 3, 0}};
  for (const UNIV_CONTROL_T* table : {main_mpu_controls, sub_mpu_controls}) {
    // Set back for each table. Otherwise the 2 left by the main panel's power row would hide a sub
    // panel row that does not set it.
    univ_mpu_power_state = 1;
    for (int i = 0; i < UNIV_CONTROL_ROWS; ++i) {
      EXPECT_STREQ(table[i].name, rows[i].name);
      EXPECT_EQ(table[i].function(rows[i].value), rows[i].result) << rows[i].name;
    }
    // Only power changes the state both panels share.
    EXPECT_EQ(univ_mpu_power_state, 2);
  }
  // The tables give the same results, so only the addresses show that each panel has a function of
  // its own.
  EXPECT_NE(main_mpu_controls[0].function, sub_mpu_controls[0].function);
}

// Looks up the tasks by name before and after an update that concerns only the main panel.
TEST(Dispman, VsyncTasksAreMadeByTheFirstRefresh) {
  RunDisplay([] {
    // The return type is spelled out because t and nullptr would otherwise be deduced as different
    // types.
    auto task = [](const char* name) -> KnTask* {
      for (KnTask* t : KnListTasks())
        if (std::string(KnTaskName(t)) == name) return t;
      return nullptr;
    };
    EXPECT_EQ(task("MAIN_MPU_VSYNC_TASK"), nullptr);
    Shown a(4, 4, 1);
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    dispman_update_start(&u);
    a.Add(&u, 0, 1, 0, 0);
    // A null callback is allowed: nobody is told of the completion, and the refresh still takes
    // place.
    dispman_update_end(&u, nullptr, nullptr);
    Settle();
    KnTask* t = task("MAIN_MPU_VSYNC_TASK");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(KnTaskPriority(t), UNIV_VSYNC_TASK_PRIORITY);
    EXPECT_EQ(KnTaskStackSize(t), (size_t)UNIV_VSYNC_TASK_STACK);
    // The update had nothing for the sub panel, so its task must still be missing.
    EXPECT_EQ(task("SUB_MPU_VSYNC_TASK"), nullptr);
    // A sub-panel display that quits before its first refresh sets up no
    // vsync task either.
    display_quit(display_init(1, DISPLAY_FLAG_ONE_SLOT));
    EXPECT_EQ(task("SUB_MPU_VSYNC_TASK"), nullptr);
  });
}

// Each refusal holds for the next call of its kind only, so the test can check the failure first
// and then that normal work goes on.
TEST(Dispman, RefusedKitCallsAreLoggedAndBlockNothing) {
  RunDisplay([] {
    // A refused size query is logged; the panel record keeps what it held.
    const UNIV_LCD_INFO_T before = *univ_primary_lcd_get_info();
    KitSerialClear();
    LcdKitRefuseNext(LCD_ACTION_GET_HEIGHT);
    // Only the height is refused, but the width is checked as well, since it must keep its value
    // too.
    const UNIV_LCD_INFO_T* info = univ_primary_lcd_get_info();
    EXPECT_TRUE(TraceHas("univ2\\core\\univ_mpu.c"));
    EXPECT_EQ(info->width, before.width);
    EXPECT_EQ(info->height, before.height);
    // A refused transfer start is logged, sends nothing and leaves the next
    // refresh free to run and send.
    Shown a(10, 10, Rgb(0, 0, 255));
    DISPMAN_UPDATE_T u;
    dispman_update_create(&u);
    int done = 0;
    dispman_update_start(&u);
    a.Add(&u, 0, 1, 0, 0);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    ASSERT_EQ(done, 1);
    const uint32_t transfers = LcdKitTransfers(0);
    KitSerialClear();
    LcdKitRefuseNext(LCD_ACTION_UPDATE);
    dispman_update_start(&u);
    dispman_object_remove(&u, &a.obj);
    a.Add(&u, 0, 1, 40, 40);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    // The update completes although its frame was not sent, so a client is not left waiting for a
    // callback.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(LcdKitTransfers(0), transfers);
    EXPECT_TRUE(TraceHas("univ2\\core\\univ_mpu.c"));
    dispman_update_start(&u);
    dispman_object_remove(&u, &a.obj);
    a.Add(&u, 0, 1, 80, 80);
    dispman_update_end(&u, CountCallback, &done);
    Settle();
    EXPECT_EQ(done, 3);
    // Exactly one more than before the refusal: the lost transfer is not made up for later, and
    // the new one goes through.
    EXPECT_EQ(LcdKitTransfers(0), transfers + 1);
    EXPECT_EQ(PanelPixel(85, 85), Rgb(0, 0, 255));
  });
}

namespace {
// A global, because the transfer table takes a plain function that cannot carry captured state.
std::vector<uint32_t> gWrites;
// Notes the length and then passes the transfer on to the local function, so that the pixels still
// arrive and can be checked in the target.
void* RecordWrite(DISPMAN_RESOURCE_T* r, void* descriptor, void* to, const void* from,
                  uint32_t length) {
  gWrites.push_back(length);
  return resource_local_funcs.write_setup(r, descriptor, to, from, length);
}
}  // namespace

// The calls must come in this order: lock with the list of objects, set the destination, prod the
// display, unlock. No update is involved, so the test fills in the object's block by hand.
TEST(Dispman, MemoryDisplayRendersInStripes) {
  RunDisplay([] {
    DISPLAY_T* mem = initialise_display(3, 3, VC_IMAGE_RGB565, 0, 0, 0, 0);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(dispman_globals()->locked_display, mem);
    EXPECT_EQ(mem->type, VC_IMAGE_RGBA32);
    // A 240 x 700 destination whose transfers are recorded.
    Rgb565Picture target(240, 700);
    DISPMAN_TRANSFER_FUNCS_T funcs = resource_local_funcs;
    // Only the write set-up is replaced. The other entries stay those of the local table, and the
    // shared table itself is not changed.
    funcs.write_setup = RecordWrite;
    DISPMAN_RESOURCE_T dest;
    dispman_resource_create(&dest, &target.image, &funcs);
    Shown a(40, 40, Rgb(255, 0, 255));
    // The last field is the link to the next block. Null makes this a list of one, which
    // dispman_lock takes as the display's objects.
    a.obj.current = {&a.res, 1, 1, {0, 0, 40, 40}, {10, 10, 40, 40}, 0, mem, &a.obj, nullptr};
    a.obj.pending = a.obj.current;  // what a rescale of the scaled object starts from
    EXPECT_EQ(dispman_display_set_destination(mem, &dest), -1);  // not locked
    EXPECT_EQ(dispman_lock(&a.obj.current), 0);
    EXPECT_EQ(dispman_display_set_destination(mem, &dest), 0);
    display_prod(mem);
    // A line has 240 * 2 = 480 bytes, and the 700 lines go out as 320 + 320 + 60. There is no
    // Settle, so the writes must be done when display_prod returns.
    EXPECT_EQ(gWrites, (std::vector<uint32_t>{320 * 480, 320 * 480, 60 * 480}));
    EXPECT_EQ(target.px[20 * 240 + 20], Rgb(255, 0, 255));
    DISPMAN_BLOCK_T* list = nullptr;
    // Hands the same list back to the caller and leaves the display without objects.
    EXPECT_EQ(dispman_unlock(&list), 0);
    EXPECT_EQ(list, &a.obj.current);
    EXPECT_EQ(mem->objects, nullptr);
    // Masked, because other flags in the group may be set as well.
    EXPECT_EQ(KnEventGroupFlags(static_cast<KnEventGroup*>(dispman_globals()->event_group)) &
                  DISPMAN_EVENT_UNLOCKED,
              DISPMAN_EVENT_UNLOCKED);
  });
}

// Works on the display's list directly and calls the refresh function itself, so each step of the
// rebuilding can be checked between two calls.
TEST(Dispman, CompositeBuffersCloseTheListAndFollowTheDisplaysWidth) {
  RunDisplay([] {
    // The memory display has no size until it gets a destination: the
    // composite buffer's size is given.
    DISPLAY_T* mem = initialise_display(3, 3, VC_IMAGE_RGB565, 2, 0, 0, 4096);
    ASSERT_NE(mem, nullptr);
    ASSERT_EQ(mem->mode, DISPLAY_MODE_COMPOSITED);
    // Reads the list afresh at each call. The result shows both the number of blocks and their
    // order, with 0 for the plain object.
    auto flags = [&] {
      std::vector<int> out;
      for (const DISPMAN_BLOCK_T* b = mem->objects; b != nullptr; b = b->next)
        out.push_back(b->flags);
      return out;
    };
    EXPECT_EQ(flags(), (std::vector<int>{DISPMAN_FLAG_COMPOSITE, DISPMAN_FLAG_COMPOSITE}));
    // An object shown on the display goes before the composite objects.
    Shown a(8, 8, Rgb(0, 255, 0));
    // Takes the present head as its next block before becoming the head itself. In the other order
    // the composites would be lost from the list.
    a.obj.current = {&a.res, 0, 1, {0, 0, 8, 8}, {0, 0, 8, 8}, 0, mem, &a.obj, mem->objects};
    mem->objects = &a.obj.current;
    // The display grows: the change is seen at this refresh, the list is
    // rebuilt at the next one, without the composites of the old width.
    const int width = mem->width;
    mem->width = width + 16;
    dispman_display_cb_func(mem);
    EXPECT_EQ(flags(), (std::vector<int>{0, DISPMAN_FLAG_COMPOSITE, DISPMAN_FLAG_COMPOSITE}));
    dispman_display_cb_func(mem);
    EXPECT_EQ(flags(), (std::vector<int>{0}));
    // Back at its width, the composites close the list again.
    mem->width = width;
    // Two calls again, for the same reason: the first notices the width, the second rebuilds the
    // list.
    dispman_display_cb_func(mem);
    dispman_display_cb_func(mem);
    EXPECT_EQ(flags(), (std::vector<int>{0, DISPMAN_FLAG_COMPOSITE, DISPMAN_FLAG_COMPOSITE}));
    // Unlinks a's block, which lives in a local variable and would otherwise stay in the display's
    // list after the body ends.
    mem->objects = nullptr;
  });
}
