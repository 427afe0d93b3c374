// Tests of the dialog and dialog-ex flat functions: every function against
// a dead handle and a window of another kind (one report each, with the
// file's texts), the functions that check nothing, the create checks, the
// split of the application's event map into the dialog's listener groups,
// items and focus driven by handle across both families, the shared
// data-exchange adaptors, the scroll height held while the Chinese
// input box is up, and the create functions of every family that take a
// layout form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsCheckButton.h"
#include "CWsEditField.h"
#include "CWsIconListWheel.h"
#include "RsrcMgr.h"
#include "WsCifTestSupport.h"
#include "WsComboBoxCIF.h"
#include "WsDialogExCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsIconListCIF.h"
#include "WsTestRig.h"
#include "WsWheelListCIF.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace wsciftest;

struct DialogCifCall {
  const char* name;
  std::function<long(HWIN)> call;
  long failure;
  bool exFile;            // a function of the dialog-ex file
  const char* savedHead;  // the saved message before the handle
};

WsDlgDataExchange DialogCifDx = {FALSE, -1};

// Every function that checks its dialog, called with the handle given
// (the data-exchange functions with an exchange record naming it).
std::vector<DialogCifCall> DialogCifCalls() {
  auto dx = [](HWIN h) {
    DialogCifDx = {TRUE, h};
    return &DialogCifDx;
  };
  const char* d = "hWinDialog = ";
  const char* w = "hWin = ";
  return {
      {"WsUpdateDialogData", [](HWIN h) { return (long)WsUpdateDialogData(h, TRUE); }, 0, false, d},
      {"WsSetDialogDataExchange", [](HWIN h) { return (long)WsSetDialogDataExchange(h, nullptr); },
       0, false, d},
      {"WsDdxText",
       [dx](HWIN h) {
         MCHAR buf[4];
         WsDdxText(dx(h), 0, buf, 4);
         return 0L;
       },
       0, false, d},
      {"WsDdxCheck",
       [dx](HWIN h) {
         BOOL b = FALSE;
         WsDdxCheck(dx(h), 0, &b);
         return 0L;
       },
       0, false, w},
      {"WsDdxSpin",
       [dx](HWIN h) {
         int v = 0;
         WsDdxSpin(dx(h), 0, &v);
         return 0L;
       },
       0, false, d},
      {"WsSetDialogScrollHeight", [](HWIN h) { return (long)WsSetDialogScrollHeight(h, 5); }, 0,
       false, w},
      {"WsGetDialogItem", [](HWIN h) { return (long)WsGetDialogItem(h, 0); }, 0, false, d},
      {"WsGetDialogFocusItem", [](HWIN h) { return (long)WsGetDialogFocusItem(h); }, 0, false, d},
      {"WsSetDialogFocusItem", [](HWIN h) { return (long)WsSetDialogFocusItem(h, 0); }, 0, false,
       d},
      {"WsSetDialogTabOrder", [](HWIN h) { return (long)WsSetDialogTabOrder(h); }, 0, false, d},
      {"WsLinkDialogItem", [](HWIN h) { return (long)WsLinkDialogItem(h, 0, -1); }, 0, false, d},
      {"WsGetDialogLastItem", [](HWIN h) { return (long)WsGetDialogLastItem(h); }, 0, false, d},
      {"WsGetDialogLongKeyPressedTimer",
       [](HWIN h) { return (long)WsGetDialogLongKeyPressedTimer(h); }, 0, false, d},
      {"WsSetDialogLongKeyPressedTimer",
       [](HWIN h) {
         WsSetDialogLongKeyPressedTimer(h, 3);
         return 0L;
       },
       0, false, d},
      {"WsResizeDialogExRect",
       [](HWIN h) {
         return (long)WsResizeDialogExRect(h, WmRect{0, 0, 10, 10}, FALSE);
       },
       0, true, w},
      {"WsAddDialogExItem", [](HWIN h) { return (long)WsAddDialogExItem(h, -1); }, 0, true, w},
      {"WsInsertDialogExItem", [](HWIN h) { return (long)WsInsertDialogExItem(h, 0, -1); }, 0, true,
       w},
      {"WsGetDialogExItemHandle", [](HWIN h) { return (long)WsGetDialogExItemHandle(h, 0); }, 0,
       true, w},
      {"WsGetDialogExItemIndex", [](HWIN h) { return (long)WsGetDialogExItemIndex(h, -1); }, 0,
       true, w},
      {"WsDeleteDialogExItem", [](HWIN h) { return (long)WsDeleteDialogExItem(h, 0); }, 0, true, w},
      {"WsDeleteDialogExAllItems", [](HWIN h) { return (long)WsDeleteDialogExAllItems(h); }, 0,
       true, w},
      {"WsGetDialogExItemCount", [](HWIN h) { return (long)WsGetDialogExItemCount(h); }, 0, true,
       w},
      {"WsLinkDialogExItem", [](HWIN h) { return (long)WsLinkDialogExItem(h, 0, -1); }, 0, true, w},
      {"WsLinkExDialogExItem", [](HWIN h) { return (long)WsLinkExDialogExItem(h, 0, -1); }, 0, true,
       w},
      {"WsGetDialogExLastItem", [](HWIN h) { return (long)WsGetDialogExLastItem(h); }, 0, true, w},
      {"WsSetDialogExItemPosition", [](HWIN h) { return (long)WsSetDialogExItemPosition(h, -1); },
       0, true, w},
      {"WsGetDialogExFocusItemIndex", [](HWIN h) { return (long)WsGetDialogExFocusItemIndex(h); },
       0, true, w},
      {"WsSetDialogExFocusItem", [](HWIN h) { return (long)WsSetDialogExFocusItem(h, 0); }, 0, true,
       w},
      {"WsSetDialogExScrollHeight", [](HWIN h) { return (long)WsSetDialogExScrollHeight(h, 5); }, 0,
       true, w},
      {"WsSetDialogExScrollSetting",
       [](HWIN h) { return (long)WsSetDialogExScrollSetting(h, TRUE); }, 0, true, w},
      {"WsIsDialogExFocusItemWindowClipped",
       [](HWIN h) { return (long)WsIsDialogExFocusItemWindowClipped(h); }, 0, true, w},
      {"WsGetDialogExLongKeyPressedTimer",
       [](HWIN h) { return (long)WsGetDialogExLongKeyPressedTimer(h); }, 0, true, w},
      {"WsSetDialogExLongKeyPressedTimer",
       [](HWIN h) {
         WsSetDialogExLongKeyPressedTimer(h, 3);
         return 0L;
       },
       0, true, w},
      {"WsSetDialogExDataExchange",
       [](HWIN h) { return (long)WsSetDialogExDataExchange(h, nullptr); }, 0, true, w},
      {"WsUpdateDialogExData", [](HWIN h) { return (long)WsUpdateDialogExData(h, TRUE); }, 0, true,
       w},
      {"WsDxdxText",
       [dx](HWIN h) {
         MCHAR buf[4];
         WsDxdxText(dx(h), -1, buf, 4);
         return 0L;
       },
       0, true, w},
      {"WsDxdxCheck",
       [dx](HWIN h) {
         BOOL b = FALSE;
         WsDxdxCheck(dx(h), -1, &b);
         return 0L;
       },
       0, true, w},
      {"WsDxdxSpin",
       [dx](HWIN h) {
         int v = 0;
         WsDxdxSpin(dx(h), -1, &v);
         return 0L;
       },
       0, true, w},
  };
}

constexpr const char* kDialogCifInvalid = "pgManager->IsWindowValid(hWinDialog)";
constexpr const char* kDialogCifType = "pDialogWin->GetWindowType() == WINDOW_DIALOG";
constexpr const char* kDialogCifExType = "pDialogWin->GetWindowType() == WINDOW_DIALOGEX";

HWIN DialogCifCheckItem(HWIN dialog) {
  CWsCheckButton* c = CWsCheckButton::Create(dialog, 0, 0, 0, 240, 40);
  return c != nullptr ? c->GetHandle() : -1;
}

// What the application's data-exchange functions saw and did.
BOOL DialogCifCheck = FALSE;
char DialogCifLastFunction = 0;  // 'A' or 'B': the exchange function called last
void DialogCifDdxA(WmState*, WsDlgDataExchange* pDX) {
  DialogCifLastFunction = 'A';
  WsDdxCheck(pDX, 0, &DialogCifCheck);
}
void DialogCifDdxB(WmState*, WsDlgDataExchange* pDX) {
  DialogCifLastFunction = 'B';
  WsDxdxCheck(pDX, WsGetDialogExItemHandle(pDX->hWinDialog, 0), &DialogCifCheck);
}

int DialogCifKeys = 0;
BOOL DialogCifOnKey(WmState*, WmEvent*) {
  ++DialogCifKeys;
  return TRUE;
}

// A layout form with one item per family, for the create functions that
// take their rectangle from a form.
constexpr INT32 kDialogCifMid = 0x7E3;
constexpr INT32 kDialogCifForm = 1;
FORM_DEFINE(kDialogCifLayout, P)
FORM_ITEM(0, 0, 30, 240, 100)
FORM_ITEM(1, 10, 140, 220, 42)
FORM_ITEM(2, 0, 30, 240, 200)
FORM_ITEM(3, 5, 50, 230, 90)
FORM_DEFINE_END
const RsrcForm_t kDialogCifLayouts[] = {
    FORM_FIRST, {kDialogCifForm, "DIALOGCIF_WIN", kDialogCifLayout_P}, FORM_LAST};

int DialogCifTop(HWIN h) { return Mgr()->GetWindow(h)->GetWindowRect().y; }

}  // namespace

TEST(DialogCif, EveryCheckedFunctionReportsADeadHandleAndAnotherKindOnce) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              capture::ExpectReports(ASSERTION_REQUIRE, kDialogCifInvalid);
              capture::ExpectReports(ASSERTION_REQUIRE, "pDialogWin->GetWindowType()");
              const std::vector<DialogCifCall> calls = DialogCifCalls();
              for (const DialogCifCall& c : calls) {
                SCOPED_TRACE(c.name);
                const char* file = c.exFile ? "WsDialogExCIF.cpp" : "WsDialogCIF.cpp";
                for (HWIN bad : {(HWIN)-1, (HWIN)998}) {
                  capture::Reset();
                  EXPECT_EQ(c.call(bad), c.failure);
                  const std::vector<capture::Report> r = capture::Reports();
                  ASSERT_EQ(r.size(), 1u);
                  EXPECT_EQ(r[0].kind, ASSERTION_REQUIRE);
                  EXPECT_EQ(r[0].expression, kDialogCifInvalid);
                  EXPECT_EQ(r[0].message, c.savedHead + std::to_string(bad) + "\n");
                  EXPECT_NE(r[0].file.find(file), std::string::npos) << r[0].file;
                }
                capture::Reset();
                EXPECT_EQ(c.call(main), c.failure);
                const std::vector<capture::Report> r = capture::Reports();
                ASSERT_EQ(r.size(), 1u);
                EXPECT_EQ(r[0].expression, c.exFile ? kDialogCifExType : kDialogCifType);
                EXPECT_EQ(r[0].message, "handle = " + std::to_string(main) +
                                            " \t type = " + std::to_string(WINDOW_MAIN) + "\n");
              }
              // These check nothing.
              capture::Reset();
              EXPECT_TRUE(WsSetDialogPassHookHandler(-1, TRUE));
              EXPECT_TRUE(WsSetDialogExPassHookHandler(-1, TRUE));
              EXPECT_TRUE(WsSetDialogExTabOrder(-1));
              EXPECT_TRUE(capture::Reports().empty());
              // A missing exchange record is an internal fault of the caller.
              capture::ExpectReports(ASSERTION_ASSERT, "pDX");
              BOOL b = FALSE;
              int v = 0;
              MCHAR buf[4];
              WsDdxText(nullptr, 0, buf, 4);
              WsDdxCheck(nullptr, 0, &b);
              WsDdxSpin(nullptr, 0, &v);
              WsDxdxText(nullptr, -1, buf, 4);
              WsDxdxCheck(nullptr, -1, &b);
              WsDxdxSpin(nullptr, -1, &v);
              const std::vector<capture::Report> r = capture::Reports();
              ASSERT_EQ(r.size(), 6u);
              for (const capture::Report& x : r) {
                EXPECT_EQ(x.kind, ASSERTION_ASSERT);
                EXPECT_EQ(x.expression, "pDX");
              }
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(DialogCif, CreationChecksAndTheSplitOfTheEventMap) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
        // A size of 0 is a dialog; a size below 0 and a dead parent are not.
        const HWIN empty = WsCreateDialogEx(main, DIALOGEX_STYLE_NORMAL, 0, 40, 0, 0, nullptr);
        EXPECT_NE(empty, -1);
        capture::ExpectReports(ASSERTION_REQUIRE);
        capture::ExpectReports(ASSERTION_ASSERT, "pDlgDialog");
        struct Refused {
          std::function<HWIN()> create;
          const char* expression;
          const char* message;
        };
        const Refused refused[] = {
            {[&] { return WsCreateDialogEx(main, 0, 0, 40, -1, 100, nullptr); },
             "rectH >= 0 && rectW >= 0", nullptr},
            {[&] { return WsCreateDialog(main, 0, nullptr, 0, 40, 240, -1, nullptr, nullptr); },
             "rectH >= 0 && rectW >= 0", nullptr},
            {[&] { return WsCreateDialogEx(998, 0, 0, 40, 240, 100, nullptr); },
             "pgManager->VerifyWindowInstance(hWinParent)", "hWinParent = 998\n"},
            {[&] { return WsCreateDialog(998, 0, nullptr, 0, 40, 240, 100, nullptr, nullptr); },
             "pgManager->VerifyWindowInstance(hWinParent)", "hWinParent = 998\n"},
            {[&] { return WsCreateDialog(main, 0, nullptr, 0, 40, 240, 100, nullptr, nullptr); },
             "pDlgDialog", nullptr},
        };
        for (const Refused& x : refused) {
          SCOPED_TRACE(x.expression);
          capture::Reset();
          EXPECT_EQ(x.create(), -1);
          const std::vector<capture::Report> r = capture::Reports();
          ASSERT_EQ(r.size(), 1u);
          EXPECT_EQ(r[0].expression, x.expression);
          if (x.message != nullptr) {
            EXPECT_EQ(r[0].message, x.message);
          }
        }

        // The split: an entry over the three key events is copied once
        // per event into the hook group and once into the child group.
        WmEventMapEntry keys[] = {{EV_KEY_PRESSED, EV_KEY_LONGPRESSED, DialogCifOnKey},
                                  {EV_DESTROY, EV_DESTROY, DialogCifOnKey},
                                  {0xFFFF, 0, nullptr}};
        WmEventMapEntry split[3][WS_DIALOG_EVENTMAP_SLOTS];
        ASSERT_TRUE(_WsDialogMakeEventMapEntry(keys, split));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(split[0][i].fromEvent, EV_KEY_PRESSED) << i;
        EXPECT_EQ(split[0][3].fromEvent, 0xFFFF);
        EXPECT_EQ(split[1][0].fromEvent, 0xFFFF);
        EXPECT_EQ(split[2][0].fromEvent, EV_KEY_PRESSED);
        EXPECT_EQ(split[2][0].toEvent, EV_KEY_LONGPRESSED);
        EXPECT_EQ(split[2][1].fromEvent, 0xFFFF);
        // The dialog-ex set group also takes the destroy event.
        ASSERT_TRUE(_WsDialogExMakeEventMapEntry(keys, split));
        EXPECT_EQ(split[1][0].fromEvent, EV_DESTROY);
        EXPECT_EQ(split[1][1].fromEvent, 0xFFFF);
        EXPECT_FALSE(_WsDialogMakeEventMapEntry(nullptr, split));
        EXPECT_FALSE(_WsDialogExMakeEventMapEntry(nullptr, split));
        // A group never runs past its last slot: more matches than it
        // holds keep the first ones and the terminator.
        std::vector<WmEventMapEntry> many(30, {EV_KEY_PRESSED, EV_KEY_PRESSED, nullptr});
        many.push_back({0xFFFF, 0, nullptr});
        ASSERT_TRUE(_WsDialogMakeEventMapEntry(many.data(), split));
        EXPECT_EQ(split[0][WS_DIALOG_EVENTMAP_SLOTS - 2].fromEvent, EV_KEY_PRESSED);
        EXPECT_EQ(split[0][WS_DIALOG_EVENTMAP_SLOTS - 1].fromEvent, 0xFFFF);
        done = true;
      }));
  EXPECT_TRUE(done);
}

TEST(DialogCif, ItemsFocusAndTheSharedDataExchangeAcrossBothFamilies) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, DialogCifOnKey},
                                       {0xFFFF, 0, nullptr}};
              const HWIN a = WsCreateDialogEx(main, DIALOGEX_STYLE_SCROLL, 0, 40, 240, 100, map);
              ASSERT_NE(a, -1);
              std::vector<HWIN> items;
              for (int i = 0; i < 3; ++i) {
                items.push_back(DialogCifCheckItem(a));
                // The dialog answers its new item count.
                EXPECT_EQ(WsAddDialogExItem(a, items.back()), i + 1);
              }
              EXPECT_EQ(WsGetDialogExItemCount(a), 3);
              EXPECT_EQ(WsGetDialogExItemHandle(a, 1), items[1]);
              EXPECT_EQ(WsGetDialogExItemHandle(a, 7), -1);
              EXPECT_EQ(WsGetDialogExItemIndex(a, items[2]), 2);
              EXPECT_EQ(WsGetDialogExLastItem(a), items[2]);
              // Both families work on the same dialog.
              EXPECT_EQ(WsGetDialogItem(a, 2), items[2]);
              EXPECT_EQ(WsGetDialogItem(a, 9), -1);
              EXPECT_TRUE(WsSetDialogExFocusItem(a, 1));
              EXPECT_EQ(WsGetDialogExFocusItemIndex(a), 1);
              EXPECT_EQ(WsGetDialogFocusItem(a), 1);
              EXPECT_TRUE(WsSetDialogFocusItem(a, 2));
              EXPECT_EQ(WsGetDialogExFocusItemIndex(a), 2);
              EXPECT_TRUE(WsSetDialogTabOrder(a));
              // The application's key callback is hooked into the items.
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              DialogCifKeys = 0;
              Key(EV_KEY_PRESSED, '5');
              EXPECT_GE(DialogCifKeys, 1);

              // One adaptor per file: the function stored last serves every
              // dialog set up through that file.
              const HWIN b =
                  WsCreateDialogEx(main, DIALOGEX_STYLE_SCROLL, 0, 150, 240, 100, nullptr);
              ASSERT_NE(b, -1);
              const HWIN bItem = DialogCifCheckItem(b);
              ASSERT_EQ(WsAddDialogExItem(b, bItem), 1);
              EXPECT_TRUE(WsSetDialogExDataExchange(a, DialogCifDdxA));
              EXPECT_TRUE(WsSetDialogExDataExchange(b, DialogCifDdxB));
              DialogCifCheck = TRUE;
              EXPECT_TRUE(WsUpdateDialogExData(a, FALSE));
              EXPECT_EQ(DialogCifLastFunction, 'B');
              CWsCheckButton* first = dynamic_cast<CWsCheckButton*>(Mgr()->GetWindow(items[0]));
              ASSERT_NE(first, nullptr);
              EXPECT_TRUE(first->GetSelect());
              // The dialog file keeps its own adaptor, by resource position.
              EXPECT_TRUE(WsSetDialogDataExchange(a, DialogCifDdxA));
              DialogCifCheck = FALSE;
              EXPECT_TRUE(WsUpdateDialogData(a, TRUE));
              EXPECT_EQ(DialogCifLastFunction, 'A');
              EXPECT_TRUE(DialogCifCheck);
              // A null function is reported; the adaptor keeps the one it had
              // and is still handed to the dialog.
              capture::ExpectReports(ASSERTION_REQUIRE, "p_fnDdx");
              capture::Reset();
              EXPECT_TRUE(WsSetDialogDataExchange(b, nullptr));
              ASSERT_EQ(capture::Reports().size(), 1u);
              EXPECT_EQ(capture::Reports()[0].expression, "p_fnDdx");
              DialogCifLastFunction = 0;
              EXPECT_TRUE(WsUpdateDialogData(b, TRUE));
              EXPECT_EQ(DialogCifLastFunction, 'A');

              // No long-key timer runs; giving one changes nothing.
              EXPECT_EQ(WsGetDialogLongKeyPressedTimer(a), 0);
              WsSetDialogLongKeyPressedTimer(a, 42);
              EXPECT_EQ(WsGetDialogLongKeyPressedTimer(a), 0);
              EXPECT_EQ(WsGetDialogExLongKeyPressedTimer(a), 0);

              EXPECT_TRUE(WsResizeDialogExRect(a, WmRect{0, 50, 200, 80}, TRUE));
              const WmRect r = Mgr()->GetWindow(a)->GetWindowRect();
              EXPECT_EQ(r.y, 50);
              EXPECT_EQ(r.w, 200);
              EXPECT_EQ(r.h, 80);
              EXPECT_TRUE(WsSetDialogExScrollSetting(a, TRUE));
              EXPECT_TRUE(WsDeleteDialogExItem(a, 0));
              EXPECT_EQ(WsGetDialogExItemCount(a), 2);
              EXPECT_TRUE(WsDeleteDialogExAllItems(a));
              EXPECT_EQ(WsGetDialogExItemCount(a), 0);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(DialogCif, AResourceDialogAndTheChineseBoxHoldingTheScroll) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
              DlgDialog* res = RsrcLoadDialog("/System/Rsrc/Dialog/DialogTest.dlg", 1);
              ASSERT_NE(res, nullptr);
              const HWIN h =
                  WsCreateDialog(main, DIALOG_STYLE_NORMAL, res, 0, 40, 240, 100, nullptr, nullptr);
              ASSERT_NE(h, -1);
              // Built from a resource: both scroll styles are added.
              EXPECT_EQ(Mgr()->GetWindow(h)->GetWindowStyle() &
                            (DIALOGEX_STYLE_SCROLL | DIALOGEX_STYLE_AUTOSCROLL),
                        DIALOGEX_STYLE_SCROLL | DIALOGEX_STYLE_AUTOSCROLL);
              const HWIN first = WsGetDialogItem(h, 11);
              ASSERT_NE(first, -1);
              EXPECT_EQ(WsGetDialogItem(h, 5), -1);
              const int top = DialogCifTop(first);

              // An edit field with the selection box drawn holds the focus.
              CWsEditField* field = CWsEditField::Create(main, 0, 0, 250, 240, 40);
              ASSERT_NE(field, nullptr);
              Mgr()->_SetFocusWindow(field->GetHandle(), __FILE__, __LINE__);
              ASSERT_EQ(Mgr()->GetFocusWindow(SCREEN_0), field->GetHandle());
              *field->GetSEAMode(SEAM_bDrawSelectionBox) = TRUE;
              EXPECT_TRUE(WsIsDrawCHNInputBox(field->GetHandle()));
              EXPECT_FALSE(WsSetDialogScrollHeight(h, 20));
              EXPECT_EQ(DialogCifTop(first), top);
              // The dialog-ex form scrolls anyway.
              EXPECT_TRUE(WsSetDialogExScrollHeight(h, 20));
              EXPECT_EQ(DialogCifTop(first), top - 20);
              // Without the box the dialog form scrolls too.
              *field->GetSEAMode(SEAM_bDrawSelectionBox) = FALSE;
              EXPECT_FALSE(WsIsDrawCHNInputBox(field->GetHandle()));
              EXPECT_TRUE(WsSetDialogScrollHeight(h, -20));
              EXPECT_EQ(DialogCifTop(first), top);
              EXPECT_FALSE(WsIsDrawCHNInputBox(h));
              EXPECT_TRUE(RsrcFreeDialog(res));
              // A resource with an item no dialog holds makes no dialog; the
              // listeners made from the application's map go with it.
              capture::ExpectReports(ASSERTION_REQUIRE, "pDialogWin->CreateItem(pDlgDialog)");
              DlgDialog* bad = RsrcLoadDialog("/System/Rsrc/Dialog/DialogTest.dlg", 2);
              ASSERT_NE(bad, nullptr);
              WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, DialogCifOnKey},
                                       {EV_DRAW, EV_DRAW, DialogCifOnKey},
                                       {0xFFFF, 0, nullptr}};
              // (What the dialog itself leaves behind a failed creation is
              // measured without a map first.)
              auto grows = [&](WmEventMapEntry* m) {
                const int blocks = LiveHeapBlocks();
                EXPECT_EQ(WsCreateDialog(main, 0, bad, 0, 40, 240, 100, nullptr, m), -1);
                return LiveHeapBlocks() - blocks;
              };
              grows(nullptr);
              const int alone = grows(nullptr);
              EXPECT_EQ(grows(map), alone);
              EXPECT_TRUE(RsrcFreeDialog(bad));
              done = true;
            }));
  EXPECT_TRUE(done);
}

// The create functions of every family that take a layout form's item:
// the window gets the item's rectangle and is bound to the form.
TEST(DialogCif, FormsPlaceAndBindTheWindowsOfEveryFamily) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, WsCifMainRig([&](HWIN main) {
        FORM_INIT(kDialogCifMid, kDialogCifLayouts, kDialogCifLayouts);
        DlgDialog* res = RsrcLoadDialog("/System/Rsrc/Dialog/DialogTest.dlg", 1);
        ASSERT_NE(res, nullptr);
        struct Placed {
          const char* name;
          HWIN hWin;
          WmRect rect;
        };
        const Placed placed[] = {
            {"dialog",
             WsCreateDialogForm(main, 0, res, kDialogCifMid, kDialogCifForm, FORM_ITEM_0, nullptr,
                                nullptr),
             {0, 30, 240, 100}},
            {"dialog-ex",
             WsCreateDialogExForm(main, DIALOGEX_STYLE_NORMAL, kDialogCifMid, kDialogCifForm,
                                  FORM_ITEM_0, nullptr),
             {0, 30, 240, 100}},
            {"combo box",
             WsCreateComboBoxForm(main, COMBOBOX_STYLE_DROP_DOWN_LIST | COMBOBOX_STYLE_LIST_FRAME,
                                  4, kDialogCifMid, kDialogCifForm, FORM_ITEM_0 + 1, nullptr),
             {10, 140, 220, 42}},
            {"wheel list",
             WsCreateWheelListForm(main, WHEELLIST_STYLE_NORMAL, kDialogCifMid, kDialogCifForm,
                                   FORM_ITEM_0 + 2, nullptr),
             {0, 30, 240, 200}},
            {"icon list",
             WsCreateIconListForm(main, ICONLIST_STYLE_ICON, kDialogCifMid, kDialogCifForm,
                                  FORM_ITEM_0 + 3, -1, nullptr),
             {5, 50, 230, 90}},
            {"wheel icon list",
             WsCreateIconListForm(main, ICONLIST_STYLE_WHEELLIST, kDialogCifMid, kDialogCifForm,
                                  FORM_ITEM_0 + 3, -1, nullptr),
             {5, 50, 230, 90}},
        };
        for (const Placed& p : placed) {
          SCOPED_TRACE(p.name);
          ASSERT_NE(p.hWin, -1);
          const WmRect r = Mgr()->GetWindow(p.hWin)->GetWindowRect();
          EXPECT_EQ(r.x, p.rect.x);
          EXPECT_EQ(r.y, p.rect.y);
          EXPECT_EQ(r.w, p.rect.w);
          EXPECT_EQ(r.h, p.rect.h);
          EXPECT_TRUE(RsrcFormWindowHasForm(p.hWin));
        }
        EXPECT_NE(dynamic_cast<CWsIconListWheel*>(Mgr()->GetWindow(placed[5].hWin)), nullptr);
        // A dialog that cannot be made binds no form.
        capture::ExpectReports(ASSERTION_ASSERT, "pDlgDialog");
        EXPECT_EQ(WsCreateDialogForm(main, 0, nullptr, kDialogCifMid, kDialogCifForm, FORM_ITEM_0,
                                     nullptr, nullptr),
                  -1);
        EXPECT_TRUE(RsrcFreeDialog(res));
        Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
        RsrcFormRelease(kDialogCifMid);
        done = true;
      }));
  EXPECT_TRUE(done);
}
