// Tests of the style sets when the platform heap runs out: the n-th
// allocation from now fails, for every n that a creation, a clone and a
// load make. Each call then answers as its rule says (a set without a
// background that refuses to be saved, no clone, a load without its
// preview or a refused load that leaves the set as it was), records the
// library's out-of-memory error, and leaves no block behind.
#include <gtest/gtest.h>

#include "MemTestHooks.h"
#include "StyleSetTestUtil.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace sstest;

constexpr UINT32 kNoMemory = 0x20029;  // error 2 of the widget library

TEST(WsStyleSetMemory, CreationWithoutMemory) {
  capture::ExpectReports(ASSERTION_ASSERT, "memory full");  // the heap's own report
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/Keep.sst", Bytes(10, 0x77))));
        bool sawNoObject = false, sawNoBackground = false;
        for (int n = 1; n <= 4; ++n) {
          capture::Reset();
          MemTestFailAllocation(n);
          CWsStyleSet* set =
              CWsStyleSet::Create("Short", WS_STYLE_BACKGROUND_NONE, nullptr, __FILE__, __LINE__);
          MemTestFailAllocation(0);
          if (set == nullptr) {
            sawNoObject = true;
            EXPECT_EQ(SysGetLastError(), kNoMemory);
            continue;
          }
          if (set->GetBackgroundImage() == nullptr) {
            sawNoBackground = true;
            EXPECT_EQ(SysGetLastError(), kNoMemory);
            EXPECT_EQ(WsLines("CWsStyleSet::generatedBackgroundImage : ").size(), 1u) << n;
            // Nothing to save: refused before the file is touched.
            EXPECT_FALSE(set->Save("/Keep.sst"));
            EXPECT_EQ(
                WsLines("CWsStyleSet::save : m_pGeneratedBackgroundImage not valid!\n").size(), 1u);
            EXPECT_EQ(ReadFileBytes("/Keep.sst"), Bytes(10, 0x77));
            // A generation makes the picture afresh.
            EXPECT_TRUE(set->GenerateBackgroundImage());
            EXPECT_NE(set->GetBackgroundImage(), nullptr);
          }
          delete set;
        }
        EXPECT_TRUE(sawNoObject);
        EXPECT_TRUE(sawNoBackground);
      }));
}

TEST(WsStyleSetMemory, CloneWithoutMemoryGivesNoCopy) {
  capture::ExpectReports(ASSERTION_ASSERT, "memory full");  // the heap's own report
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* src = CWsStyleSet::Create("Source", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                     __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(src, nullptr));
              const TestBitmap base(8, 8, 16, [](int x, int y) { return (uint32_t)(x ^ y); });
              TASK_ASSERT(ASSERT_TRUE(src->SetBaseImage(&base.bm, __FILE__, __LINE__)));
              int failures = 0;
              // Object, then record and pixels of the background and the base.
              for (int n = 1; n <= 5; ++n) {
                MemTestFailAllocation(n);
                CWsStyleSet* copy = src->Clone(__FILE__, __LINE__);
                MemTestFailAllocation(0);
                if (copy == nullptr) {
                  ++failures;
                  EXPECT_EQ(SysGetLastError(), kNoMemory);
                }
                delete copy;
              }
              EXPECT_EQ(failures, 5);
              CWsStyleSet* copy = src->Clone(__FILE__, __LINE__);
              EXPECT_NE(copy, nullptr);
              delete copy;
              delete src;
            }));
}

TEST(WsStyleSetMemory, LoadWithoutMemory) {
  capture::ExpectReports(ASSERTION_ASSERT, "memory full");  // the heap's own report
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        CWsStyleSet* saved =
            CWsStyleSet::Create("Saved", WS_STYLE_BACKGROUND_NONE, nullptr, __FILE__, __LINE__);
        TASK_ASSERT(ASSERT_NE(saved, nullptr));
        const CWsStyleSetItem item(0x123456, 10, 20, 0, 0, 0);
        saved->SetItem(WS_STYLE_TITLE_BG, &item);
        TASK_ASSERT(ASSERT_TRUE(saved->Save("/M.sst")));
        // With a 4 x 4 preview.
        Bytes f = ReadFileBytes("/M.sst");
        const uint32_t at = (uint32_t)f.size();
        PutLe32(f, 2852, at);
        Bytes header(40, 0);
        PutLe32(header, 8, 4);
        PutLe32(header, 12, 4);
        header[16] = 16;
        PutLe32(header, 36, at + 40);
        f.insert(f.end(), header.begin(), header.end());
        f.resize(f.size() + 32, 0x11);
        TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/M.sst", f)));

        bool withoutPreview = false, refused = false, whole = false;
        for (int n = 1; n <= 12 && !whole; ++n) {
          CWsStyleSet* target =
              CWsStyleSet::Create("Target", WS_STYLE_BACKGROUND_NONE, nullptr, __FILE__, __LINE__);
          TASK_ASSERT(ASSERT_NE(target, nullptr));
          capture::Reset();
          MemTestFailAllocation(n);
          const BOOL ok = target->Load("/M.sst", __FILE__, __LINE__);
          const bool failed = MemTestPendingFailure() == 0;
          MemTestFailAllocation(0);
          if (!failed) {
            whole = ok && target->GetPreviewImage() != nullptr;
          } else if (ok) {
            // Only the preview's record may be missing.
            EXPECT_EQ(target->GetPreviewImage(), nullptr) << n;
            EXPECT_EQ(target->GetItem(WS_STYLE_TITLE_BG)->GetColor(), 0x123456u) << n;
            withoutPreview |=
                WsLines("CWsStyleSet::load : m_pPreviewImage - MemAllocTraceEx failed!\n").size() ==
                1;
          } else {
            refused = true;
            EXPECT_EQ(target->GetItem(WS_STYLE_TITLE_BG)->GetColor(), 0u) << n;
            EXPECT_EQ(target->GetPreviewImage(), nullptr) << n;
          }
          delete target;
        }
        EXPECT_TRUE(withoutPreview);
        EXPECT_TRUE(refused);
        EXPECT_TRUE(whole);
        delete saved;
      }));
}

}  // namespace
