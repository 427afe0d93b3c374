// Tests of the input-method engine's handwriting recogniser as the editor
// calls it: strokes and the pen, the recognition timer's callback, the
// recognisers' answers (case, classes, look-alikes, a scribble that
// matches nothing, characters cut from continuous writing), the entry of
// recognised characters and the GSM forms.
#include <gtest/gtest.h>

#include <vector>

#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace vetest;

struct HwrEngPt {
  int x, y;
};

// Adds a stroke (pen down, points, pen up) scaled from a 100 x 100 box.
void HwrEngStroke(void* ime, std::vector<HwrEngPt> pts, int x, int y, int size) {
  for (const HwrEngPt& p : pts) {
    WmImeAddTouchPoint(ime, x + p.x * size / 100, y + p.y * size / 100);
    WmImeProcessPressKeyEventWithKeyCode(ime, 0);
  }
  WmImeProcessKeyEventWithKeyCode(ime, 0, 0);
}

struct HwrEngResult {
  alignas(8) UINT8 bytes[WM_IME_HWR_RESULT_BYTES];
  const WmImeHwrResult& operator[](int i) const {
    return reinterpret_cast<const WmImeHwrResult*>(bytes)[i];
  }
};

int gHwrEngCalls = 0;
ULONG gHwrEngWin = 0;
BOOL HwrEngTimeOut(HTimer, ULONG hWin) {
  gHwrEngCalls++;
  gHwrEngWin = hWin;
  return TRUE;
}

TEST(HwrEngine, PenUpStartsTheTimerAndWritingAgainStopsIt) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              void* ime = WmImeCreate();
              TASK_ASSERT(ASSERT_NE(ime, nullptr));
              gHwrEngCalls = 0;
              WmImeSetHWRTimerCallback(ime, &HwrEngTimeOut);
              WmImeUpdateHWin(ime, 77);
              EXPECT_EQ(WmImeHwrPenUp(ime), 0);  // no ink: nothing to wait for
              EXPECT_FALSE(WmImeHwrIsTimerPending(ime));
              HwrEngStroke(ime, {{0, 0}, {100, 100}}, 10, 10, 50);
              EXPECT_EQ(WmImeHwrGetStrokeCount(ime), 1);
              EXPECT_TRUE(WmImeHwrIsTimerPending(ime));
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS - 100);
              WmImeProcessPressKeyEventWithKeyCode(ime, 0);  // the pen is down again
              EXPECT_FALSE(WmImeHwrIsTimerPending(ime));
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS);
              EXPECT_EQ(gHwrEngCalls, 0);
              HwrEngStroke(ime, {{100, 0}, {0, 100}}, 10, 10, 50);
              EXPECT_EQ(WmImeHwrGetStrokeCount(ime), 2);
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 10);
              EXPECT_EQ(gHwrEngCalls, 1);
              EXPECT_EQ(gHwrEngWin, 77u);
              // A pending timer is cancelled once and reports it.
              HwrEngStroke(ime, {{0, 0}, {0, 100}}, 10, 10, 50);
              EXPECT_TRUE(WmImeHwrCancelTimer(ime));
              EXPECT_FALSE(WmImeHwrCancelTimer(ime));
              // The state goes with its timer.
              HwrEngStroke(ime, {{0, 0}, {0, 100}}, 10, 10, 50);
              WmImeDestroy(ime);
              AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 10);
              EXPECT_EQ(gHwrEngCalls, 1);
            }));
}

TEST(HwrEngine, RecognisersAnswerTheirOwnClasses) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              void* ime = WmImeCreate();
              TASK_ASSERT(ASSERT_NE(ime, nullptr));
              WmImeHWRSetArea(ime, 0, 0, 200, 120);
              HwrEngResult r;
              const std::vector<HwrEngPt> seven = {{4, 2}, {50, 1}, {96, 1}, {66, 50}, {36, 99}};
              // Letters are small unless the caps state says otherwise; a
              // single upright stroke is a small l.
              HwrEngStroke(ime, {{50, 0}, {50, 100}}, 20, 10, 80);
              ASSERT_GT(WmImeHwrRecognizeSingleChar(ime, r.bytes, 0, 1), 0);
              EXPECT_EQ(r[0].cand[0], 'l');
              HwrEngStroke(ime, {{50, 0}, {50, 100}}, 20, 10, 80);
              ASSERT_GT(WmImeHwrRecognizeSingleChar(ime, r.bytes, 0x02, 1), 0);
              EXPECT_EQ(r[0].cand[0], 'I');
              EXPECT_EQ(WmImeHwrGetInkCount(ime), 0);  // used up
              // Numbers: only digits.
              HwrEngStroke(ime, seven, 20, 10, 80);
              const INT32 n = WmImeHwrRecognizeSingleNumber(ime, r.bytes, 0);
              ASSERT_GT(n, 0);
              EXPECT_EQ(r[0].cand[0], '7');
              for (int i = 0; i < n; i++) EXPECT_TRUE(r[0].cand[i] >= '0' && r[0].cand[i] <= '9');
              // Pinyin letters are always small.
              HwrEngStroke(ime, {{2, 1}, {49, 99}, {98, 2}}, 20, 10, 80);
              ASSERT_GT(WmImeHwrRecognizeSinglePinyin(ime, r.bytes, 0x02), 0);
              EXPECT_EQ(r[0].cand[0], 'v');
              // Chinese: the character, then its look-alikes.
              HwrEngStroke(ime, {{0, 45}, {100, 45}}, 20, 10, 80);
              HwrEngStroke(ime, {{50, 0}, {50, 100}}, 20, 10, 80);
              ASSERT_GE(WmImeHwrRecognizeSingleSimpChn(ime, r.bytes, 0), 3);
              EXPECT_EQ(r[0].cand[0], 0x5341);
              EXPECT_EQ(r[0].cand[1], 0x5343);
              EXPECT_EQ(r[0].cand[2], 0x5E72);
              // A scribble that is like nothing: no result.
              HwrEngStroke(ime,
                           {{0, 0},
                            {100, 10},
                            {0, 20},
                            {100, 30},
                            {0, 40},
                            {100, 50},
                            {0, 60},
                            {100, 70},
                            {0, 80},
                            {100, 90},
                            {0, 100},
                            {100, 0}},
                           20, 10, 80);
              EXPECT_EQ(WmImeHwrRecognizeSingleChar(ime, r.bytes, 0, 1), 0);
              EXPECT_EQ(r[0].nCand, 0);
              // Nothing written: nothing recognised.
              EXPECT_EQ(WmImeHwrRecognizeSentence(ime, r.bytes, 0, 1), 0);
              WmImeDestroy(ime);
            }));
}

TEST(HwrEngine, ContinuousWritingIsCutWhereAStrokeStartsToTheRight) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              void* ime = WmImeCreate();
              TASK_ASSERT(ASSERT_NE(ime, nullptr));
              WmImeHWRSetArea(ime, 0, 0, 240, 120);
              HwrEngResult r;
              // "7", "+" (two crossing strokes), "1" side by side.
              HwrEngStroke(ime, {{4, 2}, {50, 1}, {96, 1}, {66, 50}, {36, 99}}, 10, 20, 50);
              HwrEngStroke(ime, {{0, 50}, {100, 50}}, 80, 20, 50);
              HwrEngStroke(ime, {{50, 0}, {50, 100}}, 80, 20, 50);
              HwrEngStroke(ime, {{50, 0}, {50, 100}}, 150, 20, 50);
              // Digits only: the cross is taken for the digit it is closest to.
              ASSERT_EQ(WmImeHwrRecognizeNumbers(ime, r.bytes, 0), 3);
              EXPECT_EQ(r[0].cand[0], '7');
              EXPECT_EQ(r[1].cand[0], '4');
              EXPECT_EQ(r[2].cand[0], '1');
              HwrEngStroke(ime, {{4, 2}, {50, 1}, {96, 1}, {66, 50}, {36, 99}}, 10, 20, 50);
              HwrEngStroke(ime, {{0, 50}, {100, 50}}, 80, 20, 50);
              HwrEngStroke(ime, {{50, 0}, {50, 100}}, 80, 20, 50);
              HwrEngStroke(ime, {{50, 0}, {50, 100}}, 150, 20, 50);
              ASSERT_EQ(WmImeHwrRecognizeSentence(ime, r.bytes, 0x02, 1), 3);
              EXPECT_EQ(r[0].cand[0], '7');
              EXPECT_EQ(r[1].cand[0], '+');
              EXPECT_EQ(r[2].cand[0], 'I');
              WmImeDestroy(ime);
            }));
}

TEST(HwrEngine, RecognisedCharactersAreEnteredAsThemselves) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              void* ime = WmImeCreate();
              TASK_ASSERT(ASSERT_NE(ime, nullptr));
              WCHAR buffer[11] = {};
              ASSERT_TRUE(WmImeInit(ime, 0x0302, 0, "en", 10, buffer));
              // The 12-key letter mode would take '7' as a multi-tap key.
              EXPECT_TRUE(WmImeHwrSetCharEntry(ime, TRUE));
              for (INT32 key : {INT32('7'), INT32('a'), INT32(0x5341), INT32(10)})
                EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(ime, key, FALSE), 1);
              EXPECT_EQ(buffer[0], '7');
              EXPECT_EQ(buffer[1], 'a');
              EXPECT_EQ(buffer[2], 0x5341);
              EXPECT_EQ(buffer[3], 0x20AF);  // the stored line feed
              EXPECT_EQ(WmImeGetTextLength(ime), 4);
              // Delete keeps its meaning.
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(ime, 8, FALSE), 1);
              EXPECT_EQ(WmImeGetTextLength(ime), 3);
              WmImeHwrSetCharEntry(ime, FALSE);
              EXPECT_EQ(WmImeProcessKeyEventWithKeyCode(ime, 'a', FALSE), 0);
              WmImeDestroy(ime);
            }));
}

TEST(HwrEngine, GsmFormsOfRecognisedCharacters) {
  EXPECT_EQ(KN_STOP_IDLE, VeRunRig([] {
              void* ime = WmImeCreate();
              TASK_ASSERT(ASSERT_NE(ime, nullptr));
              WCHAR out = 0;
              EXPECT_EQ(WmImeConvertChar(ime, 'a', &out), 0);     // in the alphabet
              EXPECT_EQ(WmImeConvertChar(ime, 0x00EA, &out), 1);  // e with circumflex
              EXPECT_EQ(out, 'e');
              EXPECT_EQ(WmImeConvertChar(ime, 0x5341, &out), 0);  // no form at all
              EXPECT_TRUE(WmImeHwrSupportNonGSMChar(31, 0x5341));
              EXPECT_FALSE(WmImeHwrSupportNonGSMChar(1, 0x00EA));
              EXPECT_TRUE(WmImeHwrSupportNonGSMChar(46, 0x00EA));
              WmImeDestroy(ime);
            }));
}

}  // namespace
