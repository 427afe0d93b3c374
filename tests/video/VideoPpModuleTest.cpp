// Tests of the video post-processor module: its table, the property kinds
// with their refusals and clamps, a frame without configuration, and a
// run under the codec lock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Harness.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitTaskCtl.h"
#include "video_codec_module.h"
#include "videokit/PpKit.h"

TEST(VideoPpModule, PropertiesRefusalsAndClamps) {
  RunInKernel([] {
    const video_pp_func_table_t* t = get_video_pp_func_table();
    EXPECT_STREQ(t->text_info(), "Hantro 7170 Video Post Processor");
    EXPECT_EQ(t->module_open(), 1);
    codec_status_t status = 9;
    void* pp = t->pp_open(nullptr, &status);
    ASSERT_NE(pp, nullptr);
    EXPECT_EQ(status, CODEC_SUCCESS);
    // A frame before any geometry: status 2.
    std::vector<uint8_t> in(32 * 32 * 3 / 2, 128), out(32 * 32 * 2, 0);
    t->pp_frame(pp, in.data(), out.data(), &status);
    EXPECT_EQ(status, CODEC_FAILED);
    // An input 170 pixels wide is refused.
    const PP_ZOOM_T bad{170, 16, 170, 16, 0, 0, 170, 16, 170, 16, 0, 0};
    t->property(pp, PP_PROP_ZOOM, &bad, &status);
    EXPECT_EQ(status, CODEC_FAILED);
    // Unknown formats and kinds.
    const PP_FORMAT_T unknown{1, 1, 1, PP_ROT_KEEP};
    t->property(pp, PP_PROP_FORMAT, &unknown, &status);
    EXPECT_EQ(status, CODEC_FAILED);
    t->property(pp, 5, nullptr, &status);
    EXPECT_EQ(status, CODEC_NO_MEMORY);
    const int32_t mode = 2;
    t->property(pp, PP_PROP_ACCEPT, &mode, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    // A picture with a crop and adjustments: contrast 100 is applied as 64,
    // brightness 100 unchanged.
    const PP_ZOOM_T zoom{32, 32, 20, 18, 3, 5, 16, 8, 16, 8, 0, 0};
    t->property(pp, PP_PROP_ZOOM, &zoom, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    const PP_FORMAT_T fmt{1, 6, 1, PP_ROT_180};
    t->property(pp, PP_PROP_FORMAT, &fmt, &status);
    const PP_ADJUST_T adj{0, 100, 100, 200};
    t->property(pp, PP_PROP_ADJUST, &adj, &status);
    EXPECT_EQ(t->pp_frame(pp, in.data(), out.data(), &status), 1);
    EXPECT_EQ(status, CODEC_SUCCESS);
    const PPConfig c = PpKitLastConfig();
    EXPECT_TRUE(c.in.crop);
    EXPECT_EQ(c.in.cropX, 0u);  // origin and size rounded down to 16
    EXPECT_EQ(c.in.cropY, 0u);
    EXPECT_EQ(c.in.cropWidth, 16u);
    EXPECT_EQ(c.in.cropHeight, 16u);
    EXPECT_EQ(c.adjust.contrast, 64);
    EXPECT_EQ(c.adjust.brightness, 100);
    EXPECT_EQ(c.adjust.saturation, 128);
    EXPECT_EQ(c.rotation, (uint32_t)PP_ROT_180);
    EXPECT_EQ(c.in.chroma, in.data() + 32 * 32);
    EXPECT_EQ(c.in.cr, in.data() + 32 * 32 * 5 / 4);
    t->pp_close(pp, &status);
    EXPECT_EQ(status, CODEC_SUCCESS);
    EXPECT_EQ(PpKitLiveInstances(), 0u);
    EXPECT_EQ(t->module_close(), 0);
  });
}

TEST(VideoPpModule, RunsUnderTheCodecLock) {
  RunInKernel([] {
    const video_pp_func_table_t* t = get_video_pp_func_table();
    codec_status_t status;
    void* pp = t->pp_open(nullptr, &status);
    const PP_ZOOM_T zoom{16, 16, 16, 16, 0, 0, 16, 16, 16, 16, 0, 0};
    t->property(pp, PP_PROP_ZOOM, &zoom, &status);
    const PP_FORMAT_T fmt{1, 7, 3, PP_ROT_NONE};
    t->property(pp, PP_PROP_FORMAT, &fmt, &status);
    std::vector<uint8_t> in(16 * 16 * 3 / 2, 128), out(16 * 16 * 4, 0);
    // While another task holds the lock, the run waits for it.
    CODEC_Lock();
    bool ran = false;
    struct Ctx {
      const video_pp_func_table_t* t;
      void* pp;
      std::vector<uint8_t>* in;
      std::vector<uint8_t>* out;
      bool* ran;
    } ctx{t, pp, &in, &out, &ran};
    Task_t task = OSTASK_CreateWithArg(
        [](void* a) {
          Ctx* c = static_cast<Ctx*>(a);
          codec_status_t s;
          c->t->pp_frame(c->pp, c->in->data(), c->out->data(), &s);
          *c->ran = s == CODEC_SUCCESS;
        },
        &ctx, "PpUser", 50, 4096);
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(ran);
    CODEC_Unlock();
    KnSleep(1);
    EXPECT_TRUE(ran);
    uint32_t px;
    std::memcpy(&px, out.data(), 4);
    EXPECT_EQ(px, 0xFF808080u);  // mid grey, opaque
    t->pp_close(pp, &status);
  });
}
