// Tests of the edit area's fonts, font modes and text colours of ranges:
// a style set without a selection reaches only what is typed next at the
// cursor, a selection and a page take theirs at once, the characters keep
// their styles while keys, insertions and deletions move them, a taller
// font makes the lines taller, and a golden of the styles drawn; objects in
// the text found by kind and page, the current object and its focus, and
// a focused object copied, cut and pasted; the message composer's
// remaining text and its dashboards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "WsEditAreaTestSupport.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace eatest;
using wswidgettest::WidgetNewMain;

// A main window with a focused, drawn edit area holding `text`, the cursor
// at its end, typing digits.
struct Area3Rig {
  HWIN main = -1;
  CWsEditArea* a = nullptr;
  HTEXT hText = 0;
  explicit Area3Rig(const std::u16string& text, INT32 style = 0) {
    main = WidgetNewMain();
    a = CWsEditArea::Create(main, style, 0, 40, 240, 160);
    if (a == nullptr) return;
    Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
    Draw();
    a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
    std::vector<MCHAR> t = EaText(text);
    if (!text.empty()) a->AppendText(t.data());
    hText = a->GetHText();
  }
  ~Area3Rig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  void Draw() { Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__); }
  // The colour the text object draws character i in.
  COLOR Colour(int i) const {
    COLOR c = 0;
    WmTextGetFontFgColor(hText, i, &c);
    return c;
  }
  bool Has(int pos, UINT8 flag) const {
    WsEditAreaCharStyle st = {};
    return a->GetCharStyleAt(pos, &st) && (st.flags & flag) != 0;
  }
};

constexpr COLOR kArea3Red = 0xF800;
constexpr COLOR kArea3Blue = 0x001F;

TEST(Area3Styles, WithoutASelectionOnlyWhatIsTypedNextTakesTheStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Area3Rig r(u"abc");
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              const HFNT big = WmCreateFont(24, WM_FONT_BOLD);
              TASK_ASSERT(ASSERT_NE(big, 0));
              const INT32 plainLine = WmTextLineGetHeight(r.hText);
              EXPECT_TRUE(r.a->SetTextFont(big));
              EXPECT_TRUE(r.a->SetTextFontColor(kArea3Red));
              // Nothing typed yet: the text is as it was.
              for (int i = 0; i < 3; i++) {
                EXPECT_FALSE(r.Has(i, EDITAREA_STYLE_HAS_FONT)) << i;
                EXPECT_FALSE(r.Has(i, EDITAREA_STYLE_HAS_COLOR)) << i;
              }
              EXPECT_EQ(WmTextLineGetHeight(r.hText), plainLine);
              // Typed through the engine: both styles, and the line grows.
              EaStroke('1');
              EaStroke('2');
              r.Draw();
              EXPECT_EQ(EaWhole(r.a), u"abc12");
              for (int i = 3; i < 5; i++) {
                EXPECT_EQ(WmTextGetFontAt(r.hText, i), big) << i;
                EXPECT_EQ(r.Colour(i), kArea3Red) << i;
              }
              EXPECT_NE(WmTextGetFontAt(r.hText, 2), big);
              EXPECT_NE(r.Colour(2), kArea3Red);
              EXPECT_EQ(WmTextLineGetHeight(r.hText), WmGetFontMaxHeight(big));
              EXPECT_GT(WmGetFontMaxHeight(big), plainLine);
              // Typed inside the plain text: the style of the character
              // before it, not the one set for the end.
              EXPECT_TRUE(r.a->SetCursorPosByCompute(1));
              EaStroke('7');
              EXPECT_EQ(EaWhole(r.a), u"a7bc12");
              EXPECT_FALSE(r.Has(1, EDITAREA_STYLE_HAS_FONT));
              EXPECT_TRUE(r.Has(4, EDITAREA_STYLE_HAS_FONT));  // "1" moved on with its style
              // A style set at one place is dropped when the cursor leaves
              // it, also when the cursor comes back.
              EXPECT_TRUE(r.a->SetTextFontColor(kArea3Blue));
              EXPECT_TRUE(r.a->SetCursorPosByCompute(0));
              EXPECT_TRUE(r.a->SetCursorPosByCompute(2));
              EaStroke('8');
              EXPECT_EQ(EaWhole(r.a), u"a78bc12");
              EXPECT_FALSE(r.Has(2, EDITAREA_STYLE_HAS_COLOR));
              EXPECT_TRUE(r.a->SetCursorPosByCompute(0));
              // Inserted text at the cursor takes a style set there.
              EXPECT_TRUE(r.a->SetTextFontMode(WM_FONTMODE_STRIKETHROUGH));
              std::vector<MCHAR> xy = EaText(u"xy");
              EXPECT_TRUE(r.a->InsertText(xy.data()));
              EXPECT_EQ(EaWhole(r.a), u"xya78bc12");
              EXPECT_EQ(WmTextGetFontModeAt(r.hText, 0), WM_FONT_MODE_STRIKETHROUGH);
              EXPECT_EQ(WmTextGetFontModeAt(r.hText, 1), WM_FONT_MODE_STRIKETHROUGH);
              EXPECT_EQ(WmTextGetFontModeAt(r.hText, 2), WM_FONT_MODE_NORMAL);
            }));
}

TEST(Area3Styles, ASelectionKeepsItsStylesWhileTheTextAroundItChanges) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Area3Rig r(u"hello world");
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              // Select "world" backwards and style it.
              EXPECT_TRUE(r.a->SetCursorPosByCompute(11));
              r.a->StartBlock();
              EXPECT_TRUE(r.a->SetCursorPosByCompute(6));
              EXPECT_TRUE(r.a->SetTextFontColor(kArea3Red));
              EXPECT_TRUE(r.a->SetTextFontMode(WM_FONTMODE_REVERSE));
              // A mode the text cannot show is refused and changes nothing.
              EXPECT_FALSE(r.a->SetTextFontMode(WM_FONTMODE_MAX));
              EXPECT_FALSE(r.a->SetTextFontMode(-1));
              for (int i = 0; i < 11; i++) {
                const bool in = i >= 6;
                EXPECT_EQ(r.Colour(i) == kArea3Red, in) << i;
                EXPECT_EQ(WmTextGetFontModeAt(r.hText, i),
                          in ? WM_FONT_MODE_REVERSE : WM_FONT_MODE_NORMAL)
                    << i;
              }
              r.a->Unblock();
              // Inserted before it, deleted before it, typed and cleared by
              // keys before it: the styles stay on "world".
              std::vector<MCHAR> big = EaText(u">> ");
              EXPECT_TRUE(r.a->InsertTextByOffset(big.data(), 0));
              EXPECT_EQ(EaWhole(r.a), u">> hello world");
              EXPECT_TRUE(r.a->DeleteText(0, 1));
              EXPECT_EQ(EaWhole(r.a), u"> hello world");
              EXPECT_TRUE(r.a->SetCursorPosByCompute(7));
              EaStroke('5');
              EaStroke('5');
              EaStroke(EDITAREA_KEY_CLEAR);
              r.Draw();
              EXPECT_EQ(EaWhole(r.a), u"> hello5 world");
              for (int i = 0; i < 14; i++) {
                const bool in = i >= 9;
                EXPECT_EQ(r.Colour(i) == kArea3Red, in) << i;
                EXPECT_EQ(WmTextGetFontModeAt(r.hText, i) == WM_FONT_MODE_REVERSE, in) << i;
              }
              // Text replaced as a whole starts with no styles.
              std::vector<MCHAR> fresh = EaText(u"fresh");
              EXPECT_TRUE(r.a->SetTextByComputeEx(fresh.data()));
              for (int i = 0; i < 5; i++) EXPECT_FALSE(r.Has(i, EDITAREA_STYLE_HAS_COLOR)) << i;
            }));
}

TEST(Area3Styles, APageStyleReachesOnlyItsPage) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Area3Rig r(u"first");
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              const HFNT big = WmCreateFont(24, WM_FONT_BOLD);
              TASK_ASSERT(ASSERT_TRUE(r.a->AppendNewPage(TRUE)));
              std::vector<MCHAR> second = EaText(u"second");
              EXPECT_TRUE(r.a->AppendText(second.data()));
              EXPECT_EQ(r.a->GetCurPage(), 1);
              // 0xFFFF is the current page; pages that do not exist are refused.
              EXPECT_TRUE(r.a->SetPageFontColor(kArea3Blue, EDITAREA_NO_PAGE));
              EXPECT_FALSE(r.a->SetPageFontColor(kArea3Blue, 2));
              EXPECT_FALSE(r.a->SetPageFont(big, -1));
              EXPECT_TRUE(r.a->SetPageFont(big, 0));
              r.Draw();
              for (int i = 0; i < 11; i++) {
                const bool first = i < 5;
                EXPECT_EQ(r.Colour(i) == kArea3Blue, !first) << i;
                EXPECT_EQ(WmTextGetFontAt(r.hText, i) == big, first) << i;
              }
              // The styles belong to the pages' characters: the first page
              // made current and typed into keeps them.
              EXPECT_TRUE(r.a->SetCursorPosByCompute(5 - 1));
              EXPECT_EQ(r.a->GetCurPage(), 0);
              EaStroke('3');
              EXPECT_EQ(EaWhole(r.a), u"firs3tsecond");
              EXPECT_EQ(WmTextGetFontAt(r.hText, 4), big);
              EXPECT_EQ(r.Colour(7), kArea3Blue);
              EXPECT_EQ(WmTextLineGetHeight(r.hText), WmGetFontMaxHeight(big));
            }));
}

TEST(Area3Styles, LooksMatchTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              CWsEditArea* a =
                  CWsEditArea::Create(main, EDITAREA_STYLE_DRAW_BORDER, 0, 10, 240, 150);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              // Each piece typed next at the cursor in its own style.
              struct Piece {
                const char16_t* text;
                int mode;
                COLOR colour;
                HFNT font;
              };
              const HFNT big = WmCreateFont(22, WM_FONT_BOLD);
              const Piece pieces[] = {
                  {u"Plain ", WM_FONTMODE_NORMAL, 0x0000, 0},
                  {u"red ", WM_FONTMODE_NORMAL, kArea3Red, 0},
                  {u"underline ", WM_FONTMODE_UNDERLINE, 0x0000, 0},
                  {u"struck ", WM_FONTMODE_STRIKETHROUGH, 0x0000, 0},
                  {u"reverse", WM_FONTMODE_REVERSE, kArea3Blue, 0},
                  {u" ", WM_FONTMODE_NORMAL, 0x0000, 0},
                  {u"BIG", WM_FONTMODE_NORMAL, 0x07E0, big},
                  {u" outline", WM_FONTMODE_OUTLINE, 0x0000, 0},
              };
              for (const Piece& p : pieces) {
                if (p.font != 0) a->SetTextFont(p.font);
                a->SetTextFontMode(p.mode);
                a->SetTextFontColor(p.colour);
                std::vector<MCHAR> t = EaText(p.text);
                EXPECT_TRUE(a->InsertText(t.data()));
                if (p.font != 0) a->SetTextFont(a->GetFont());
              }
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              SnapPanel("editarea3_styles");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editarea3_styles.png"));
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

// An area holding "ab", an image, "cd", a thumbnail, "e" on page 0 and
// "f", a page line, an image on page 1 (positions 0..9).
struct Area3ObjectRig : Area3Rig {
  Area3ObjectRig() : Area3Rig(u"") {
    if (a == nullptr) return;
    Put(u"ab");
    CObjectInfo* img = CObjectInfo::CreateObject(WM_OBJECT_IMAGE);
    img->SetUserParam(11);
    a->InsertObjectAndChangeIndicator(EDITAREA_NO_PAGE, img);
    Put(u"cd");
    CObjectInfo* thumb = CObjectInfo::CreateObject(WM_OBJECT_THUMBNAIL);
    thumb->SetUserParam(22);
    a->InsertObjectAndChangeIndicator(EDITAREA_NO_PAGE, thumb);
    Put(u"e");
    a->AppendNewPage(TRUE);
    Put(u"f");
    a->InsertObjectAndChangeIndicator(EDITAREA_NO_PAGE,
                                      CObjectInfo::CreateObject(WM_OBJECT_PAGELINE));
    CObjectInfo* img2 = CObjectInfo::CreateObject(WM_OBJECT_IMAGE);
    img2->SetUserParam(33);
    a->InsertObjectAndChangeIndicator(EDITAREA_NO_PAGE, img2);
  }
  void Put(const std::u16string& s) {
    std::vector<MCHAR> t = EaText(s);
    a->InsertText(t.data());
  }
};

TEST(Area3Objects, ObjectsAreFoundByKindInTheTextAndInTheirPage) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Area3ObjectRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              EXPECT_EQ(EaWhole(r.a), u"ab\uFFFCcd\uFFFCef\uFFFC\uFFFC");
              struct Row {
                int page, index, kind;
                ULONG param;  // 0: none found
                int offset;
              };
              // The whole text (page -1 here), then counted from a page.
              const Row rows[] = {
                  {-1, 0, WM_OBJECT_IMAGE, 11, 2},
                  {-1, 1, WM_OBJECT_IMAGE, 33, 9},
                  {-1, 2, WM_OBJECT_IMAGE, 0, -7},
                  {-1, 0, WM_OBJECT_THUMBNAIL, 22, 5},
                  {-1, 0, WM_OBJECT_EMOTICON, 0, -7},
                  {-1, -1, WM_OBJECT_IMAGE, 0, -7},
                  {1, 0, WM_OBJECT_IMAGE, 33, 2},
                  {1, 0, WM_OBJECT_PAGELINE, 0, 1},
                  {0, 1, WM_OBJECT_IMAGE, 0, 0},
                  {0, 0, WM_OBJECT_THUMBNAIL, 22, 5},
                  {EDITAREA_NO_PAGE, 0, WM_OBJECT_IMAGE, 33, 2},
                  {4, 0, WM_OBJECT_IMAGE, 0, -7},
              };
              for (const Row& row : rows) {
                SCOPED_TRACE(std::to_string(row.page) + "/" + std::to_string(row.index) + "/" +
                             std::to_string(row.kind));
                int offset = -7;
                CObjectInfo* o =
                    row.page == -1 ? r.a->FindObject(row.index, row.kind, &offset)
                                   : r.a->FindObjectInPage(row.page, row.index, row.kind, &offset);
                if (row.kind == WM_OBJECT_PAGELINE) {
                  TASK_ASSERT(ASSERT_NE(o, nullptr));
                  EXPECT_EQ(o->GetType(), WM_OBJECT_PAGELINE);
                } else if (row.param == 0) {
                  EXPECT_EQ(o, nullptr);
                } else {
                  TASK_ASSERT(ASSERT_NE(o, nullptr));
                  EXPECT_EQ(o->GetUserParam(), row.param);
                }
                EXPECT_EQ(offset, row.offset);
              }
              // Deleting the first image leaves the second as image 0.
              EXPECT_TRUE(r.a->DeleteText(2, 3));
              int offset = -1;
              CObjectInfo* o = r.a->FindObject(0, WM_OBJECT_IMAGE, &offset);
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              EXPECT_EQ(o->GetUserParam(), 33u);
              EXPECT_EQ(offset, 8);
            }));
}

TEST(Area3Objects, TheCurrentObjectFollowsTheCursorAndTakesTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Area3ObjectRig r;
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              int type = -1;
              // After inserting the last image the cursor is at the end,
              // behind it: the image is current.
              CObjectInfo* o = r.a->GetCurrentObject(&type);
              TASK_ASSERT(ASSERT_NE(o, nullptr));
              EXPECT_EQ(o->GetUserParam(), 33u);
              EXPECT_EQ(type, WM_OBJECT_IMAGE);
              EXPECT_EQ(r.a->GetCurrentObjectOffset(), 9);
              // Inside text there is none.
              EXPECT_TRUE(r.a->SetCursorPosByCompute(1));
              EXPECT_EQ(r.a->GetCurrentObject(&type), nullptr);
              EXPECT_EQ(type, WM_MAX_OBJECT);
              EXPECT_EQ(r.a->GetCurrentObjectOffset(), -1);
              // The thumbnail takes the focus; a page line cannot; the
              // second call on a focused object takes it away.
              EXPECT_TRUE(r.a->SetFocusObject(5, TRUE));
              EXPECT_TRUE(r.a->IsObjectFocused(5));
              EXPECT_FALSE(r.a->IsObjectFocused(2));
              EXPECT_EQ(r.a->GetCurrentObjectOffset(), 5);
              HCOBJ h = WmTextGetObjectFromIndex(r.hText, 5, nullptr, nullptr);
              EXPECT_TRUE(WmCObjectIsFocused(h));  // shown as focused
              EXPECT_TRUE(r.a->SetFocusObject(EDITAREA_NO_PAGE, TRUE));
              EXPECT_FALSE(r.a->IsObjectFocused(5));
              EXPECT_FALSE(r.a->SetFocusObject(8, TRUE));
              EXPECT_FALSE(r.a->IsObjectFocused(8));
              EXPECT_FALSE(r.a->SetFocusObject(0, TRUE));  // text
              // Moving the cursor away takes the focus from the object.
              EXPECT_TRUE(r.a->SetFocusObject(2, TRUE));
              EXPECT_TRUE(r.a->IsObjectFocused(2));
              EXPECT_TRUE(r.a->SetCursorPosByCompute(4));
              EXPECT_FALSE(r.a->IsObjectFocused(2));
              // Copying needs a focused object; cutting removes it and the
              // clip text holds it for pasting elsewhere.
              EXPECT_FALSE(r.a->CopyObject(TRUE));
              EXPECT_TRUE(r.a->SetFocusObject(5, TRUE));
              EXPECT_TRUE(r.a->CopyObject(TRUE));
              EXPECT_EQ(EaWhole(r.a), u"ab\uFFFCcdef\uFFFC\uFFFC");
              EXPECT_TRUE(r.a->IsCliped());
              EXPECT_TRUE(r.a->SetCursorPosByCompute(0));
              EXPECT_TRUE(r.a->Paste());
              EXPECT_EQ(EaWhole(r.a), u"\uFFFCab\uFFFCcdef\uFFFC\uFFFC");
              EXPECT_EQ(r.a->GetObjectTypeAt(0), WM_OBJECT_THUMBNAIL);
            }));
}

TEST(Area3Composer, TheRemainingTextKeepsTwentyCharactersAndLeavesTheCallersString) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        Area3Rig r(u"", EDITAREA_STYLE_UC | EDITAREA_STYLE_INDEX);
        TASK_ASSERT(ASSERT_NE(r.a, nullptr));
        std::vector<MCHAR> longText = EaText(u"abcdefghijklmnopqrstuvwxy");  // 25
        EXPECT_TRUE(r.a->SetUCRemainByteText(longText.data()));
        EXPECT_EQ(longText[24], (MCHAR)'y');  // the caller's string stays whole
        MCHAR out[32];
        for (MCHAR& c : out) c = 0x7777;
        EXPECT_TRUE(r.a->GetUCRemainByteText(out, 30));
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out)), u"abcdefghijklmnopqrst");
        EXPECT_TRUE(r.a->GetUCRemainByteText(out, 5));
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out)), u"abcde");
        EXPECT_EQ(out[6], (MCHAR)'g');  // nothing written past the terminator
        EXPECT_FALSE(r.a->GetUCRemainByteText(nullptr, 5));
        capture::ExpectReports(ASSERTION_ASSERT, "pText");
        EXPECT_FALSE(r.a->SetUCRemainByteText(nullptr));
        EXPECT_TRUE(r.a->GetUCRemainByteText(out, 30));
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out)), u"abcdefghijklmnopqrst");
        EXPECT_FALSE(r.a->IsUCRemainByteTextDrawEnabled());
        EXPECT_TRUE(r.a->EnableUCRemainByteTextDraw(TRUE));
        EXPECT_TRUE(r.a->IsUCRemainByteTextDrawEnabled());
        // The bitmaps are kept; a point only when one is given.
        WmBitmap bm = {};
        const WmPoint at = {12, 30};
        EXPECT_TRUE(r.a->SetUCAttatchBitmap(&bm, nullptr));
        EXPECT_TRUE(r.a->SetUCMessageBitmap(&bm, &at));
      }));
}

// A composer on a handset without touch screen: its dashboard strip with
// the page counter (a page number of 20 shows, and stays, as 15 on the
// second), the attachment icon, and the rotating kind's remaining count.
TEST(Area3Composer, DashboardsMatchTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              const INT32 uc = EDITAREA_STYLE_UC | EDITAREA_STYLE_INDEX | EDITAREA_STYLE_PAGENUMBER;
              CWsEditArea* a =
                  CWsEditArea::Create(main, uc | EDITAREA_STYLE_DRAW_BORDER, 0, 5, 240, 90);
              CWsEditArea* b = CWsEditArea::Create(main, uc, 0, 100, 240, 90);
              CWsEditArea* c =
                  CWsEditArea::Create(main, uc | EDITAREA_STYLE_UC_AUTOROTATE, 0, 195, 240, 90);
              TASK_ASSERT(ASSERT_TRUE(a && b && c));
              // The box leaves the strip below it.
              EXPECT_EQ(a->GetTextBoxRect().y + a->GetTextBoxRect().h, 90 - 3 - 26);
              std::vector<MCHAR> ta = EaText(u"Two pages");
              a->AppendText(ta.data());
              a->AppendNewPage(TRUE);
              a->AppendText(ta.data());
              static UINT16 kArea3Clip[8 * 8];
              for (UINT16& px : kArea3Clip) px = 0xF800;
              WmBitmap clip = {};
              clip.rectW = 8;
              clip.rectH = 8;
              clip.bitsPerPixel = 16;
              clip.pBits = kArea3Clip;
              a->SetUCAttatchBitmap(&clip, nullptr);
              EXPECT_TRUE(b->SetPageNumber(20));
              std::vector<MCHAR> tb = EaText(u"Numbered");
              b->AppendText(tb.data());
              std::vector<MCHAR> mine = EaText(u"12 left");
              c->SetUCRemainByteText(mine.data());
              c->EnableUCRemainByteTextDraw(TRUE);
              std::vector<MCHAR> tc = EaText(u"Rotating");
              c->AppendText(tc.data());
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              EXPECT_EQ(b->GetPageNumber(), 15);
              SnapPanel("editarea3_dashboard");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editarea3_dashboard.png"));
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
            }));
}

TEST(Area3Objects, CursorKeysFocusTheObjectTheyStepOver) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              Area3Rig r(u"ab");
              TASK_ASSERT(ASSERT_NE(r.a, nullptr));
              r.a->InsertObjectAndChangeIndicator(EDITAREA_NO_PAGE,
                                                  CObjectInfo::CreateObject(WM_OBJECT_IMAGE));
              std::vector<MCHAR> cd = EaText(u"cd");
              r.a->InsertText(cd.data());
              const auto cursor = [&r] {
                int pos = -1;
                r.a->GetCursorPosByPageConcept(&pos);
                return pos;
              };
              EXPECT_TRUE(r.a->SetCursorPosByCompute(2));
              // Right over the image: after it, focused.
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(cursor(), 3);
              EXPECT_TRUE(r.a->IsObjectFocused(2));
              // A released clear key and a character key leave a focused
              // object alone.
              EaStroke(EDITAREA_KEY_CLEAR);
              EaStroke('5');
              EXPECT_EQ(EaWhole(r.a), u"ab\uFFFCcd");
              EXPECT_TRUE(r.a->IsObjectFocused(2));
              // The next right only takes the focus away.
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(cursor(), 3);
              EXPECT_FALSE(r.a->IsObjectFocused(2));
              // Left over it: before it, focused; left again only unfocuses.
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_LEFT));
              EXPECT_EQ(cursor(), 2);
              EXPECT_TRUE(r.a->IsObjectFocused(2));
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_LEFT));
              EXPECT_EQ(cursor(), 2);
              EXPECT_FALSE(r.a->IsObjectFocused(2));
              // While selecting nothing takes the focus.
              r.a->StartBlock();
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(cursor(), 3);
              EXPECT_FALSE(r.a->IsObjectFocused(2));
            }));
}

}  // namespace
