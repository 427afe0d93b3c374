// Tests of the blog client's Flash dialog tools: items and rectangles read
// out of request texts (a table), the character searches, the row answer,
// the focus events as the movie receives them (the media engine's
// recording stand-in), and the edit fields laid over a row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWsFlash.h"
#include "CWsMain.h"
#include "DevKeypad.h"
#include "MyBlogFlashUtil.h"
#include "MyBlogScreenWm.h"
#include "RsrcMgr.h"
#include "WsEditCIF.h"
#include "WsTestRig.h"
#include "paged/WmePlayer.h"

namespace {

using namespace wstest;

std::u16string FlashU(const char* s) { return std::u16string(s, s + std::strlen(s)); }

std::u16string FlashU(const MCHAR* s) {
  std::u16string out;
  for (int i = 0; s != nullptr && s[i] != 0; ++i) out.push_back((char16_t)s[i]);
  return out;
}

std::vector<std::string> BlogLines(const std::string& text) {
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_MY_BLOG))
    if (l.message.find(text) != std::string::npos) out.push_back(l.message);
  return out;
}

KnStopReason FlashRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    gSysDebugConfig.diagnoseInfo[MID_MY_BLOG].debugCases = 0xFFFF;
    StandInWmeReset();
    body();
  });
}

// A shown main window holding one Flash window of the settings dialog.
struct FlashDialog {
  HWIN main = -1;
  CWsFlash* flash = nullptr;
  FlashDialog() {
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
    flash = CWsFlash::Create(main, FLASH_STYLE_NORMAL, 0, 20, 240, 200,
                             "/System/Rsrc/Flash/Common/FlashWinSetDlg.swf", nullptr, nullptr);
  }
  ~FlashDialog() { blogscr::DestroyWindow(main); }
  HWIN Handle() const { return flash->GetHandle(); }
  StandInWmePlayer Player() const { return StandInWmePlayerOf(flash->GetPlayerHandle()); }
};

struct ItemCase {
  const char* text;
  const char* key;
  int outSize;
  BOOL found;
  const char* value;
};

TEST(MyBlogFlashUtil, ParsingItemTakesTheValueUpToTheNextAmpersand) {
  const ItemCase cases[] = {
      {"uK=LabelNameText&lStr=abc", "lStr", 64, TRUE, "abc"},
      {"uK=LabelNameText&lStr=abc", "uK", 64, TRUE, "LabelNameText"},
      {"a=1&b=2", "x", 64, FALSE, ""},
      {"a=1&b=", "b", 64, TRUE, ""},
      // A plain substring search: "key" is found inside "xkey" first.
      {"xkey=1&key=2", "key", 64, TRUE, "1"},
      // The value is cut to the buffer, its terminator included.
      {"uK=LabelNoteText&x=1", "uK", 6, TRUE, "Label"},
  };
  EXPECT_EQ(KN_STOP_IDLE, FlashRig([&] {
              for (const ItemCase& c : cases) {
                SCOPED_TRACE(std::string(c.text) + " / " + c.key);
                char out[64];
                std::memset(out, 'Z', sizeof out);
                out[63] = 0;
                EXPECT_EQ(MyBlogGetFlashParsingItem(c.text, c.key, out, c.outSize), c.found);
                if (c.found) {
                  EXPECT_STREQ(out, c.value);
                }
              }
              EXPECT_EQ(BlogLines("PshSetCommonGetFlashParsingItem: a=1&b=2 => x=? failed").size(),
                        1u);
            }));
}

TEST(MyBlogFlashUtil, ParsingRectReadsFourValuesAfterTheSecondAmpersand) {
  struct RectCase {
    const char* text;
    tagWMRECT rect;
  };
  const RectCase cases[] = {
      {"p=1&q=2&x=10&y=20&w=200&h=30", {10, 20, 200, 30}},
      // The names are not examined; the last value runs to the end.
      {"idx=3&uK=LabelTitleText&a=5&b=6&c=7&d=8", {5, 6, 7, 8}},
      // A value longer than ten characters is cut to ten.
      {"p&q&x=123456789012&y=1&w=2&h=3", {1234567890, 1, 2, 3}},
      // Missing values stay 0.
      {"p=1&q=2&x=4", {4, 0, 0, 0}},
      {"p=1", {0, 0, 0, 0}},
  };
  EXPECT_EQ(KN_STOP_IDLE, FlashRig([&] {
              for (const RectCase& c : cases) {
                SCOPED_TRACE(c.text);
                const tagWMRECT r = MyBlogGetFlashParsingRect(c.text);
                EXPECT_EQ(r.x, c.rect.x);
                EXPECT_EQ(r.y, c.rect.y);
                EXPECT_EQ(r.w, c.rect.w);
                EXPECT_EQ(r.h, c.rect.h);
              }
            }));
}

TEST(MyBlogFlashUtil, CharacterSearches) {
  EXPECT_EQ(MyBlogCropUk("uK=abc", "="), 3);
  EXPECT_EQ(MyBlogCropUk("abc", "="), 4);
  EXPECT_EQ(MyBlogCropUk("uK=LabelAddtext&btype=3", "&"), 16);
  EXPECT_EQ(MyBlogCropUk("xyZ", "z"), 3);  // letters without case
  EXPECT_EQ(MyBlogCropFilename("/a/b.jpg", "/"), 2);
  EXPECT_EQ(MyBlogCropFilename("/Media/IMG.JPG", "j"), 11);
  EXPECT_EQ(MyBlogCropFilename("nofolder", "/"), -1);
  EXPECT_STREQ(MyBlogFileNameOf("/Media/Images/a.jpg"), "a.jpg");
  EXPECT_STREQ(MyBlogFileNameOf("a.jpg"), "a.jpg");
}

TEST(MyBlogFlashUtil, FocusEventsReachTheMovie) {
  EXPECT_EQ(KN_STOP_IDLE, FlashRig([] {
              FlashDialog d;
              TASK_ASSERT(ASSERT_NE(d.flash, nullptr));
              EXPECT_TRUE(SetFlashFocus(d.Handle(), "202", "LabelTitleText"));
              const std::pair<UINT16, const char*> keys[] = {
                  {VK_HP_LEFT, "37"}, {VK_HP_UP, "38"},      {VK_HP_RIGHT, "39"},
                  {VK_HP_DOWN, "40"}, {VK_HP_SIDEUP, "187"}, {VK_HP_SIDEDOWN, "189"},
                  {VK_HP_ENTER, ""},
              };
              for (const auto& [key, number] : keys)
                EXPECT_TRUE(SetFlashFocusByKey(d.Handle(), key));
              const std::vector<StandInWmeSentEvent> sent = d.Player().sentEvents;
              TASK_ASSERT(ASSERT_EQ(sent.size(), 1u + std::size(keys)));
              EXPECT_EQ(sent[0].name, "setFocus");
              EXPECT_EQ(sent[0].args,
                        (std::vector<std::u16string>{FlashU("202"), FlashU("LabelTitleText")}));
              EXPECT_EQ(sent[0].bShow, 0);
              for (size_t i = 0; i < std::size(keys); ++i) {
                SCOPED_TRACE(keys[i].second);
                EXPECT_EQ(sent[i + 1].name, "setFocusByKey");
                EXPECT_EQ(sent[i + 1].args, std::vector<std::u16string>{FlashU(keys[i].second)});
              }
            }));
}

TEST(MyBlogFlashUtil, RowAnswerCarriesLabelAndValue) {
  EXPECT_EQ(KN_STOP_IDLE, FlashRig([] {
              FlashDialog d;
              TASK_ASSERT(ASSERT_NE(d.flash, nullptr));
              WsFlashEvent ev{};
              ev.type = FLASH_EVENT_GET_DATA;
              ev.hDestWindow = d.Handle();
              const INT32 label = 237;  // a system text
              TASK_ASSERT(ASSERT_NE(RsrcLoadString(label), nullptr));
              const std::u16string value = u"photo.jpg";
              std::vector<WCHAR> v(value.begin(), value.end());
              v.push_back(0);
              EXPECT_TRUE(MyBlogFlashSetMmiData(label, v.data(), &ev));
              const std::vector<std::u16string> answers = d.Player().returnedStrings;
              TASK_ASSERT(ASSERT_EQ(answers.size(), 1u));
              const std::u16string expected =
                  u"sT=" + FlashU(RsrcLoadString(label)) + u"&lT=photo.jpg";
              EXPECT_EQ(answers[0], expected);
            }));
}

TEST(MyBlogFlashUtil, EditFieldsOverARow) {
  EXPECT_EQ(
      KN_STOP_IDLE, FlashRig([] {
        FlashDialog d;
        TASK_ASSERT(ASSERT_NE(d.flash, nullptr));
        const tagWMRECT rect = {10, 60, 200, 30};
        const std::u16string initial = u"Holiday";
        std::vector<WCHAR> text(initial.begin(), initial.end());
        text.push_back(0);

        HWIN field = -1;
        EXPECT_TRUE(MyBlogCreateEditField(d.main, &field, nullptr, rect, 50, text.data(),
                                          EDITFIELD_STYLE_INPUTBOX | EDITFIELD_STYLE_INDEX));
        EXPECT_TRUE(blogscr::IsWindowValid(field));
        EXPECT_EQ(WsGetEditFieldLimitLength(field), 50);
        WsEditCategory category = 0;
        EXPECT_TRUE(WsGetEditFieldCategory(field, &category));
        // The field adds the modes that follow from the category.
        EXPECT_EQ(category & MY_BLOG_EDIT_CATEGORY_TEXT, MY_BLOG_EDIT_CATEGORY_TEXT);
        const WsEditCategory textCategory = category;
        MCHAR back[64] = {0};
        EXPECT_TRUE(WsGetEditFieldText(field, back, 63));
        EXPECT_EQ(FlashU(back), initial);

        HWIN password = -1;
        EXPECT_TRUE(MyBlogCreateEditField(d.main, &password, nullptr, rect, 20, nullptr,
                                          EDITFIELD_STYLE_INPUTBOX | EDITFIELD_STYLE_PASSWORD));
        EXPECT_TRUE(WsGetEditFieldCategory(password, &category));
        EXPECT_EQ(category & MY_BLOG_EDIT_CATEGORY_PASSWORD, MY_BLOG_EDIT_CATEGORY_PASSWORD);
        EXPECT_NE(category, textCategory);
        EXPECT_EQ(WsGetEditSmartLetterMode(password), EDIT_SMART_LETTERMODE_NONE);

        HWIN time = -1;
        EXPECT_TRUE(MyBlogCreateEditField(d.main, &time, nullptr, rect, 50, nullptr,
                                          EDITTIME_STYLE_INPUTBOX | EDITTIME_STYLE_TIME_24H));
        EXPECT_TRUE(blogscr::IsWindowValid(time));

        // Neither kind of editor: nothing is made and the parent stays.
        HWIN none = -1;
        EXPECT_FALSE(MyBlogCreateEditField(d.main, &none, nullptr, rect, 50, nullptr, 0));
        EXPECT_EQ(none, -1);
        EXPECT_TRUE(blogscr::IsWindowValid(d.main));
        EXPECT_EQ(BlogLines("MyBlogCreateEditField style missed").size(), 1u);
      }));
}

}  // namespace
