// Tests of the transition effects: every element kind played through its
// effect handle over two 240 x 320 pictures whose pixels all differ, judged
// by the panel's frame log in virtual time (frame count, pause between
// frames, first picture against a model of the kind, last picture the
// target), the same for the screen routines through the dispatcher, a few
// mid-animation frames against goldens, the keypad slide geometry frame by
// frame, and the guards (missing elements, a source without component 0,
// bad frame counts, pictures too large for the block table).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsAnimationEffect.h"
#include "CWsWinSet.h"
#include "CWsWinSetEffect.h"
#include "Golden.h"
#include "WmGrpInterfaceCIF.h"
#include "WsScreenEffects.h"
#include "WsTestRig.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;

// The row and column numbers in the case tables and models below, such as 239, 134 or 267, are
// worked out from this size and must be recalculated if it changes.
constexpr int kTransitionW = 240, kTransitionH = 320;

// Pictures whose every pixel differs from its neighbours and from the other
// picture's, never the capture key colour.
COLOR TransitionKey(COLOR c) { return c == WS_EFFECT_CHROMA_KEY ? (COLOR)(c - 1) : c; }
// The mask keeps the top bit clear, while T sets it, so a pixel tells which picture it came from.
// S(0, 0) is 0x1234, S(1, 0) is 0x1237 and S(0, 1) is 0x1031.
COLOR S(int x, int y) { return TransitionKey((COLOR)(((x * 3 + y * 517) ^ 0x1234) & 0x7FFF)); }
// T(1, 0) is 0x8007 and T(0, 1) is 0x8691. Because the colour depends on both coordinates, a band
// cut from the wrong row or column changes the hash of the frame.
COLOR T(int x, int y) { return TransitionKey((COLOR)(0x8000 | ((x * 7 + y * 1681) & 0x7FFF))); }

// Rows follow each other without padding, so pixel (x, y) is at y * 240 + x and the last one,
// (239, 319), at 76799. Hash relies on this layout.
std::vector<COLOR> TransitionPicture(COLOR (*f)(int, int)) {
  std::vector<COLOR> px((size_t)kTransitionW * kTransitionH);
  for (int y = 0; y < kTransitionH; ++y)
    for (int x = 0; x < kTransitionW; ++x) px[(size_t)y * kTransitionW + x] = f(x, y);
  return px;
}

// The bitmap borrows the vector's storage: px must outlive it and must not be resized meanwhile.
// The size is not checked, so px has to hold at least w * h pixels.
WmBitmap TransitionBitmap16(std::vector<COLOR>& px, int w, int h, bool chroma = false) {
  WmBitmap b;
  // Clears the fields that are not set below, so they do not hold stack garbage.
  std::memset(&b, 0, sizeof(b));
  b.rectW = w;
  b.rectH = h;
  b.bitsPerPixel = 16;
  b.bUseChromakey = chroma;
  // The key colour is filled in for both settings; bUseChromakey alone tells whether it is wanted.
  b.colorChromakey = WS_EFFECT_CHROMA_KEY;
  b.pBits = px.data();
  return b;
}

// Puts the pictures on the screen and clears the panel's log.
void ShowOnScreen(std::vector<COLOR>& px) {
  const HGC hGC = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
  TASK_ASSERT(ASSERT_NE(-1, hGC));
  const WmBitmap b = TransitionBitmap16(px, kTransitionW, kTransitionH);
  WmDrawBitmap(hGC, 0, 0, &b);
  TASK_ASSERT(ASSERT_TRUE(WmShowGC(hGC)));
  WmDeleteGC(hGC);
  // Showing the picture updates the panel too. Clearing afterwards makes entry 0 of the log the
  // first frame of the effect that follows.
  ClearPanelLog();
}

uint64_t Hash(const std::vector<COLOR>& px) {
  // The width is passed as the row length as well, so px has to be a full 240 x 320 picture. The
  // same hash function serves the panel's log, which makes the two comparable.
  return PanelHashPixels(px.data(), kTransitionW, kTransitionH, kTransitionW);
}

// ---- Element effects through their handles ----------------------------------------------------

struct Played {
  // FALSE and an empty log are also what PlayElements returns when no effect could be made for the
  // kind.
  BOOL result = FALSE;
  std::vector<PanelUpdate> log;
};

// Source and target as elements (source component 0), played by the
// effect of the kind, elements and handle deleted after.
Played PlayElements(WsEffect kind, int frameCount = WS_EFFECT_DEFAULT_FRAMES) {
  Played out;
  std::vector<COLOR> src = TransitionPicture(S), tgt = TransitionPicture(T);
  // The source has to be on the screen first, because the models of the first frames expect its
  // pixels wherever the effect has not drawn yet.
  ShowOnScreen(src);
  CWsEffectManager* m = CWsEffectManager::GetInstance();
  const HEffect h = m->CreateEffectHandle(kind);
  CWsEffect* e = m->GetEffectInstance(h);
  EXPECT_NE(nullptr, e) << (int)kind;
  if (e == nullptr) return out;
  e->SetEffectFrameCount(frameCount);
  CWsEffectElement* list = e->GetEffectElementInstance();
  // The bitmaps point into src and tgt, which live to the end of the function and so outlast the
  // elements made from them.
  WmBitmap sb = TransitionBitmap16(src, kTransitionW, kTransitionH),
           tb = TransitionBitmap16(tgt, kTransitionW, kTransitionH);
  WsEffectElement* se = list->CreateEffectElementEx(&sb, WmRect{0, 0, kTransitionW, kTransitionH});
  WsEffectElement* te = list->CreateEffectElementEx(&tb, WmRect{0, 0, kTransitionW, kTransitionH});
  // Marks the first element as the source. Without a component 0 the effect finds no source and
  // plays nothing, as MissingPairOrPixelsPlaysNothing shows.
  EXPECT_TRUE(list->SetEffectElementType(se, ELEMENT_COMPONENT_0));
  EXPECT_TRUE(list->AddEffectElement(se));
  EXPECT_TRUE(list->AddEffectElement(te));
  out.result = e->ShowEffect();
  // The log is copied before the clean-up, so the frames judged by the caller are those of the
  // effect alone.
  out.log = PanelLog();
  // Elements go before the handle, since the list was obtained from the effect that the handle
  // stands for.
  list->DeleteEffectElement(se);
  list->DeleteEffectElement(te);
  EXPECT_TRUE(m->DeleteEffectHandle(h));
  return out;
}

// The first frame a kind shows, pixel by pixel, with the source on the
// screen before; null where the frame is not modelled here.
typedef COLOR (*FirstFrame)(int x, int y);

// Declared ahead because the case table names it, while its body further down has to build a whole
// frame.
COLOR ZoomFirst(int x, int y);
// Only the top slice, rows 0 to 79, has moved, and by 6 pixels: x 0 to 5 show the target, and x 6
// shows the source's column 0. The three slices below have not started.
COLOR SliceFirst(int x, int y) { return y < 80 ? (x < 6 ? T(x, y) : S(x - 6, y)) : S(x, y); }

struct ElementCase {
  WsEffect kind;
  const char* name;
  // Includes the last update that completes the target, so a change in the number of steps or an
  // extra refresh shows up here.
  size_t frames;  // panel updates
  // True asks for at least one tick between neighbouring frames; false asks for all frames at one
  // and the same tick.
  bool pauses;    // a pause between frames
  // A null entry skips the comparison of the first frame only; count, timing and last picture are
  // still checked.
  FirstFrame first;
};

// The lambdas capture nothing, which lets them convert to plain FirstFrame pointers. Some counts
// can be worked out: sliding by 10 pixels passes offsets 0, 10, up to 240, which makes 25 frames;
// the fourth slice starts 72 pixels late and travels 240, and 312 / 6 gives 52. The opening bands
// lie around row 160: 26 rows a side are rows 134 to 185.
const ElementCase kElementCases[] = {
    {WINDOW_EFFECT_V_SLIDE, "v_slide", 7, true,
     [](int x, int y) { return x == 0 ? T(239, y) : S(x, y); }},
    // Two frames of 160 rows: the target's top rows rise from the bottom.
    {WINDOW_EFFECT_H_SLIDE_UP, "h_slide_up", 2, true,
     [](int x, int y) { return y >= 160 ? T(x, y - 160) : S(x, y); }},
    // 40 rows a frame (the width's sixth), then the whole target.
    {WINDOW_EFFECT_H_SLIDE_DOWN, "h_slide_down", 7, true,
     [](int x, int y) { return y < 40 ? T(x, 280 + y) : S(x, y); }},
    {WINDOW_EFFECT_H_SLIDE_OPEN, "h_slide_open", 7, false,
     [](int x, int y) { return y >= 134 && y < 186 ? T(x, y - 134) : S(x, y); }},
    {WINDOW_EFFECT_H_BARWIPE_UP, "h_barwipe_up", 7, true,
     [](int x, int y) { return y >= 267 ? T(x, y - 267) : S(x, y); }},
    {WINDOW_EFFECT_H_BARWIPE_DOWN, "h_barwipe_down", 7, true,
     [](int x, int y) { return y < 32 ? T(x, y) : S(x, y); }},
    {WINDOW_EFFECT_H_BARNDOOR, "h_barndoor", 7, true,
     [](int x, int y) { return y >= 134 && y < 186 ? T(x, y) : S(x, y); }},
    // 15 x 20 blocks of 16 x 16, one shown at a time.
    {WINDOW_EFFECT_RANDOMBLOCK, "randomblock", 300, false, nullptr},
    {WINDOW_EFFECT_FADE, "fade", 8, false, nullptr},
    {WINDOW_EFFECT_ZOOMIN, "zoomin", 7, false, ZoomFirst},
    {WINDOW_EFFECT_SPREAD, "spread", 6, false, nullptr},
    // The source moves 10 pixels a frame until it is a screen away.
    {WINDOW_EFFECT_R_SLIDING, "r_sliding", 25, false, S},
    {WINDOW_EFFECT_L_SLIDING, "l_sliding", 25, false, S},
    // Four slices 6 pixels a frame, each starting 24 pixels after the one above.
    {WINDOW_EFFECT_H_SLICE, "h_slice", 52, false, SliceFirst},
    {WINDOW_EFFECT_H_PAGES, "h_pages", 17, false, S},
    {WINDOW_EFFECT_FADE_IN, "fade_in", 5, false, nullptr},
    {WINDOW_EFFECT_V_SLIDE_LINKED, "v_slide_linked", 7, false,
     [](int x, int y) { return x == 0 ? T(239, y) : S(x - 1, y); }},
};

// The zoom's first frame: the target at 16 percent around the centre over
// the source.
COLOR ZoomFirst(int x, int y) {
  // Built at the first call and kept, since Model asks for all 76800 pixels one at a time and each
  // would otherwise rebuild the frame.
  static std::vector<COLOR> frame;
  if (frame.empty()) {
    frame = TransitionPicture(S);
    // With integer division offX is 20160 / 100 = 201, halved to 100, and offY is 26880 / 100 =
    // 268, halved to 134. The small picture therefore covers x 100 to 138 and y 134 to 185.
    const int offX = ((100 * kTransitionW - kTransitionW * 16) / 100) / 2,
              offY = ((100 * kTransitionH - kTransitionH * 16) / 100) / 2;
    // Several target pixels fall on one cell and the last one written stays, so the loop order is
    // part of the model. Columns 0 to 6 and rows 0 to 6 all map to cell (100, 134), which ends as
    // T(6, 6).
    for (int j = 0; j < kTransitionH; ++j)
      for (int i = 0; i < kTransitionW; ++i)
        frame[(size_t)(j * 16 / 100 + offY) * kTransitionW + (i * 16 / 100 + offX)] = T(i, j);
  }
  return frame[(size_t)y * kTransitionW + x];
}

// Turns a per-pixel function into a full picture in the layout Hash expects, so that a described
// frame can be compared with a logged one.
std::vector<COLOR> Model(FirstFrame f) {
  std::vector<COLOR> px((size_t)kTransitionW * kTransitionH);
  for (int y = 0; y < kTransitionH; ++y)
    for (int x = 0; x < kTransitionW; ++x) px[(size_t)y * kTransitionW + x] = f(x, y);
  return px;
}

// Frame count, pauses, first and last picture of one played effect.
void CheckFrames(const std::string& what, const std::vector<PanelUpdate>& log, size_t frames,
                 bool pauses, FirstFrame first) {
  // The count is asserted before anything else because front() and back() below must not be called
  // on an empty log.
  TASK_ASSERT(ASSERT_EQ(frames, log.size()) << what);
  if (first != nullptr) {
    EXPECT_EQ(Hash(Model(first)), log.front().hash) << what << " first frame";
  }
  EXPECT_EQ(Hash(TransitionPicture(T)), log.back().hash) << what << " last frame";
  // The log's last entry and the panel's present content are checked separately, so a change of
  // the panel after the last logged frame would be noticed.
  EXPECT_EQ(Hash(TransitionPicture(T)), PanelHash()) << what;
  // Starts at 1 because a paused frame is compared with the one before it. Frames without pauses
  // are compared with frame 0 instead, so the whole run has to stay on one tick.
  for (size_t i = 1; i < log.size(); ++i) {
    if (pauses)
      EXPECT_GE(log[i].tick - log[i - 1].tick, 1u) << what << " pause before frame " << i;
    else
      EXPECT_EQ(log[0].tick, log[i].tick) << what << " frame " << i;
  }
}

TEST(WsTransitionElements, EveryKindFramesPausesFirstAndLastPicture) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              for (const ElementCase& c : kElementCases) {
                // Each kind gets a freshly painted source and an emptied log from PlayElements, so
                // the order of the table does not matter and one kind's last picture cannot leak
                // into the next.
                const Played p = PlayElements(c.kind);
                EXPECT_TRUE(p.result) << c.name;
                CheckFrames(c.name, p.log, c.frames, c.pauses, c.first);
              }
            }));
}

TEST(WsTransitionElements, HandlesMakeTheClassOfTheirKind) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsEffectManager* m = CWsEffectManager::GetInstance();
              // Both end values are included on purpose: neither the invalid kind nor the maximum
              // may yield an animation.
              for (int k = WINDOW_EFFECT_INVALID; k <= WINDOW_EFFECT_MAX; ++k) {
                const HEffect h = m->CreateEffectHandle((WsEffect)k);
                CWsEffect* e = m->GetEffectInstance(h);
                // Two ranges have classes, with a gap of kinds between them. The second range is
                // open upwards and so takes in WINDOW_EFFECT_MAX, which is why the next two checks
                // exclude it by hand.
                const bool hasClass =
                    (k >= WINDOW_EFFECT_V_SLIDE && k <= WINDOW_EFFECT_V_SLIDE_LINKED) ||
                    k >= WINDOW_EFFECT_3_ELEMENT_KEYPAD_UP;
                // A dynamic_cast of a null pointer gives null, so a kind without an instance
                // counts as no animation and needs no check of its own.
                const bool isAnimation =
                    hasClass && k != WINDOW_EFFECT_MAX && dynamic_cast<CWsAnimationEffect*>(e);
                EXPECT_EQ(hasClass && k != WINDOW_EFFECT_MAX, isAnimation) << k;
                // Only kinds that produced an instance are asked for their type and have their
                // handle deleted.
                if (e != nullptr) {
                  EXPECT_EQ((WsEffect)k, e->GetEffectType());
                  EXPECT_TRUE(m->DeleteEffectHandle(h));
                }
              }
              // Beyond the common base, two kinds are checked for their exact class. Their handles
              // are not stored, so the clean-up below has to find them through the manager.
              EXPECT_NE(nullptr, dynamic_cast<CWsHBarnDoorEffect*>(m->GetEffectInstance(
                                     m->CreateEffectHandle(WINDOW_EFFECT_H_BARNDOOR))));
              EXPECT_NE(nullptr, dynamic_cast<CWs2ElementKeypadDown*>(m->GetEffectInstance(
                                     m->CreateEffectHandle(WINDOW_EFFECT_2_ELEMENT_KEYPAD_DOWN))));
              EXPECT_TRUE(m->DeleteEffectHandle(m->GetLastCreatedEffectHandle()));
              // Relies on the two handles created last being consecutive numbers, and on the
              // manager still reporting the second one after its deletion. Creating another effect
              // in between would break this.
              EXPECT_TRUE(m->DeleteEffectHandle(m->GetLastCreatedEffectHandle() - 1));
            }));
}

// A target smaller than the screen, standing at (0, 80): bands are cut out
// of the target at its own coordinates and land inside its rectangle.
TEST(WsTransitionElements, TargetAwayFromTheOriginIsCutAtItsOwnCoordinates) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        std::vector<COLOR> src = TransitionPicture(S), tgt = TransitionPicture(T);
        // Builds the expectation for a band at the target's top edge: expectAt(40, 120) gives T
        // row 120 at screen row 80 and T row 159 at row 119. The inner lambda captures by value
        // because it outlives this call.
        const auto expectAt = [](int firstRows, int firstFrom) {
          return [=](int x, int y) {
            if (y >= 80 && y < 80 + firstRows) return T(x, firstFrom + y - 80);
            return S(x, y);
          };
        };
        struct Case {
          WsEffect kind;
          // A std::function instead of FirstFrame, because the lambdas made by expectAt carry
          // captured values and cannot become plain function pointers.
          std::function<COLOR(int, int)> first;
        };
        const Case cases[] = {
            // 40 rows: the target's rows 120..159 at its top.
            {WINDOW_EFFECT_H_SLIDE_DOWN, expectAt(40, 120)},
            // Open from the middle of its 160 rows, 13 a side: the target's rows 67..92.
            {WINDOW_EFFECT_H_BARNDOOR,
             [](int x, int y) { return y >= 147 && y < 173 ? T(x, y - 80) : S(x, y); }},
        };
        for (const Case& c : cases) {
          // Repaints the source for each case, since the previous one left its target on the
          // screen, and empties the log as well.
          ShowOnScreen(src);
          CWsEffectManager* m = CWsEffectManager::GetInstance();
          const HEffect h = m->CreateEffectHandle(c.kind);
          CWsEffect* e = m->GetEffectInstance(h);
          TASK_ASSERT(ASSERT_NE(nullptr, e));
          CWsEffectElement* list = e->GetEffectElementInstance();
          WmBitmap sb = TransitionBitmap16(src, kTransitionW, kTransitionH),
                   tb = TransitionBitmap16(tgt, kTransitionW, kTransitionH);
          WsEffectElement* se =
              list->CreateEffectElementEx(&sb, WmRect{0, 0, kTransitionW, kTransitionH});
          // The bitmap still has 320 rows but the element takes its first 160, so the target
          // occupies screen rows 80 to 239 once it is moved down.
          WsEffectElement* te = list->CreateEffectElementEx(&tb, WmRect{0, 0, kTransitionW, 160});
          list->SetEffectElementType(se, ELEMENT_COMPONENT_0);
          list->AddEffectElement(se);
          list->AddEffectElement(te);
          // Positions are addressed by index in the list, so the target has to be added first; as
          // the second element it has index 1.
          list->SetEffectElementStartPosition(1, WmPoint{0, 80});
          EXPECT_TRUE(e->ShowEffect());
          const std::vector<PanelUpdate> log = PanelLog();
          TASK_ASSERT(ASSERT_EQ(7u, log.size()));
          std::vector<COLOR> first((size_t)kTransitionW * kTransitionH),
              last((size_t)kTransitionW * kTransitionH);
          for (int y = 0; y < kTransitionH; ++y)
            for (int x = 0; x < kTransitionW; ++x) {
              first[(size_t)y * kTransitionW + x] = c.first(x, y);
              // The end picture keeps the source above and below the target: screen row 80 shows T
              // row 0, row 239 shows T row 159, and row 240 is source again.
              last[(size_t)y * kTransitionW + x] = y >= 80 && y < 240 ? T(x, y - 80) : S(x, y);
            }
          EXPECT_EQ(Hash(first), log.front().hash) << (int)c.kind;
          EXPECT_EQ(Hash(last), log.back().hash) << (int)c.kind;
          list->DeleteEffectElement(se);
          list->DeleteEffectElement(te);
          EXPECT_TRUE(m->DeleteEffectHandle(h));
        }
      }));
}

TEST(WsTransitionElements, SlideUpFrameCounts) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // Four frames leave none for the slide: nothing is played.
              Played p = PlayElements(WINDOW_EFFECT_H_SLIDE_UP, 4);
              EXPECT_FALSE(p.result);
              // The refusal must come before any drawing; PlayElements emptied the log after
              // painting the source, so one stray update would be seen here.
              EXPECT_TRUE(p.log.empty());
              // Seven: three frames of 106 rows, then the target scaled into place.
              p = PlayElements(WINDOW_EFFECT_H_SLIDE_UP, 7);
              EXPECT_TRUE(p.result);
              // Three slide frames and the final one. 320 / 3 is 106, and 3 * 106 = 318 leaves two
              // rows that the slide itself does not reach.
              TASK_ASSERT(ASSERT_EQ(4u, p.log.size()));
              EXPECT_EQ(Hash(TransitionPicture(T)), p.log.back().hash);
            }));
}

// The random blocks are drawn as an overlay: a user overlay over the top
// 100 rows (a video window, say) hides none of them, and once the effect
// has ended the overlay is again the topmost one.
TEST(WsTransitionElements, RandomBlocksAreDrawnAboveTheOverlaysAndLiftedOnlyWhilePlaying) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // As wide as the screen and 100 rows high, so blocks drawn below it would be hidden
              // in the upper part and the last frame could not match the target.
              const HGC overlay =
                  __WmCreateMemGC(SCREEN_0, 16, 0, 0, kTransitionW, 100, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(-1, overlay));
              WmSetBgColor(overlay, 0x07E0);
              WmClearGC(overlay);
              _WmSetGCOverlayState(overlay, TRUE);
              TASK_ASSERT(ASSERT_TRUE(_WmAddOverlay(overlay)));
              WmShowGC(overlay);
              // Makes sure the overlay is on top before the effect starts; otherwise the same
              // check after playing would prove nothing about its place being restored.
              TASK_ASSERT(ASSERT_EQ(overlay, __WmGetTopMostOverlay(SCREEN_0)));
              const Played p = PlayElements(WINDOW_EFFECT_RANDOMBLOCK);
              EXPECT_TRUE(p.result);
              // One update for each block: 240 / 16 = 15 columns times 320 / 16 = 20 rows.
              TASK_ASSERT(ASSERT_EQ(300u, p.log.size()));
              // The user overlay is still added at this moment, so a full match, including the top
              // 100 rows, means the blocks were shown over it.
              EXPECT_EQ(Hash(TransitionPicture(T)), p.log.back().hash);
              EXPECT_EQ(overlay, __WmGetTopMostOverlay(SCREEN_0));
              WmDeleteGC(overlay);
            }));
}

TEST(WsTransitionElements, MissingPairOrPixelsPlaysNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              std::vector<COLOR> src = TransitionPicture(S), tgt = TransitionPicture(T);
              ShowOnScreen(src);
              CWsEffectManager* m = CWsEffectManager::GetInstance();
              // One effect and one list serve all three refused attempts, so each attempt has to
              // leave them usable for the next.
              const HEffect h = m->CreateEffectHandle(WINDOW_EFFECT_V_SLIDE);
              CWsEffect* e = m->GetEffectInstance(h);
              TASK_ASSERT(ASSERT_NE(nullptr, e));
              CWsEffectElement* list = e->GetEffectElementInstance();
              // Empty list.
              EXPECT_FALSE(e->ShowEffect());
              WmBitmap sb = TransitionBitmap16(src, kTransitionW, kTransitionH),
                       tb = TransitionBitmap16(tgt, kTransitionW, kTransitionH);
              WsEffectElement* se =
                  list->CreateEffectElementEx(&sb, WmRect{0, 0, kTransitionW, kTransitionH});
              WsEffectElement* te =
                  list->CreateEffectElementEx(&tb, WmRect{0, 0, kTransitionW, kTransitionH});
              // No component 0: no source.
              list->AddEffectElement(se);
              list->AddEffectElement(te);
              // Both elements are in the list now, so the missing source mark is what stops the
              // effect.
              EXPECT_FALSE(e->ShowEffect());
              // Three captures: the indices of source and target differ by two.
              list->RemoveEffectElement(se);
              list->RemoveEffectElement(te);
              // The content of the third element is irrelevant; it is there to make the list one
              // longer than a pair.
              WsEffectElement* extra = list->CreateEffectElementEx(&tb, WmRect{0, 0, 8, 8});
              // The source is marked this time, so the refusal below can only come from the number
              // of elements.
              list->SetEffectElementType(se, ELEMENT_COMPONENT_0);
              list->AddEffectElement(se);
              list->AddEffectElement(te);
              list->AddEffectElement(extra);
              EXPECT_EQ(nullptr, CWsAnimationEffect::_GetSourceElement(list));
              EXPECT_EQ(nullptr, CWsAnimationEffect::_GetTargetElement(list));
              EXPECT_FALSE(e->ShowEffect());
              // Covers all three attempts at once, because the log was last emptied when the
              // source was painted.
              EXPECT_TRUE(PanelLog().empty());
              EXPECT_FALSE(CWsAnimationEffect::_CheckElementRect(0, list));
              list->DeleteEffectElement(extra);
              list->DeleteEffectElement(se);
              list->DeleteEffectElement(te);
              EXPECT_TRUE(m->DeleteEffectHandle(h));
            }));
}

// ---- Goldens of mid-animation frames ----------------------------------------------------------
// Each golden is the picture the panel must hold after that frame; the
// panel's log hash of the frame is compared with the golden's pixels.
::testing::AssertionResult FrameIsGolden(const std::vector<PanelUpdate>& log, size_t frame,
                                         const std::string& name,
                                         const std::vector<COLOR>& expected) {
  // Guards the index used below and reports a run that ended too early as a failure with its frame
  // number.
  if (frame >= log.size()) return ::testing::AssertionFailure() << "no frame " << frame;
  const std::string path = std::string(GOLDEN_DIR) + "/transition_" + name + ".png";
  ::testing::AssertionResult g =
      golden::MatchRgb565(path, expected.data(), kTransitionW, kTransitionH);
  // The golden is compared with the expected picture first. A failure here means model and image
  // file disagree; a failure of the hash below means the effect drew something else.
  if (!g) return g;
  if (log[frame].hash != Hash(expected))
    return ::testing::AssertionFailure() << "frame " << frame << " is not " << path;
  return ::testing::AssertionSuccess();
}

TEST(WsTransitionGolden, MidFramesOfSlideAndBarnDoor) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // Vertical slide, frame 3: the target's rightmost 121 columns at the left.
              Played p = PlayElements(WINDOW_EFFECT_V_SLIDE);
              // The band's left edge shows T column 119 and its right edge, x 120, shows column
              // 239. The source stays where it was, so it is read at x without a shift.
              EXPECT_TRUE(FrameIsGolden(p.log, 3, "v_slide_3", Model([](int x, int y) {
                                          return x < 121 ? T(239 - 120 + x, y) : S(x, y);
                                        })));
              // Barn door, frame 2: the target's rows 82..237 opened around the middle.
              p = PlayElements(WINDOW_EFFECT_H_BARNDOOR);
              // Frame 2 is the third one, and three steps of 26 rows a side give 78: 160 - 78 = 82
              // and 160 + 78 = 238.
              EXPECT_TRUE(FrameIsGolden(p.log, 2, "h_barndoor_2", Model([](int x, int y) {
                                          return y >= 82 && y < 238 ? T(x, y) : S(x, y);
                                        })));
              // Slices, frame 29: slice l has moved 6 x 30 - 24 l pixels.
              p = PlayElements(WINDOW_EFFECT_H_SLICE);
              EXPECT_TRUE(FrameIsGolden(p.log, 29, "h_slice_29", Model([](int x, int y) {
                                          const int l = y / 80;
                                          // For l from 0 to 3 this gives 180, 156, 132 and 108. In
                                          // each slice the target fills the columns the source has
                                          // left, and the source is pushed to the right by the
                                          // same amount.
                                          const int off = std::max(180 - 24 * l, 0);
                                          return x < off ? T(x, y) : S(x - off, y);
                                        })));
            }));
}

// ---- Keypad slide geometry ---------------------------------------------------------------------

// A keypad picture whose pixels differ from both screens.
COLOR K(int x, int y) { return TransitionKey((COLOR)(0x4000 | ((x * 11 + y * 241) & 0x3FFF))); }

TEST(WsTransitionKeypad, TwoElementUpSlidesScreenAndKeypadFrameByFrame) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        std::vector<COLOR> src = TransitionPicture(S);
        // The keypad is 120 rows high, the same distance as both elements travel in this test.
        std::vector<COLOR> kp((size_t)kTransitionW * 120);
        for (int y = 0; y < 120; ++y)
          for (int x = 0; x < kTransitionW; ++x) kp[(size_t)y * kTransitionW + x] = K(x, y);
        ShowOnScreen(src);
        CWsEffectManager* m = CWsEffectManager::GetInstance();
        const HEffect h = m->CreateEffectHandle(WINDOW_EFFECT_2_ELEMENT_KEYPAD_UP);
        CWsEffect* e = m->GetEffectInstance(h);
        TASK_ASSERT(ASSERT_NE(nullptr, e));
        CWsEffectElement* list = e->GetEffectElementInstance();
        WmBitmap sb = TransitionBitmap16(src, kTransitionW, kTransitionH),
                 kb = TransitionBitmap16(kp, kTransitionW, 120);
        WsEffectElement* se =
            list->CreateEffectElementEx(&sb, WmRect{0, 0, kTransitionW, kTransitionH});
        WsEffectElement* ke = list->CreateEffectElementEx(&kb, WmRect{0, 0, kTransitionW, 120});
        // The screen is the source and the keypad takes the target's place, so the element added
        // first has index 0 in the positions below.
        list->SetEffectElementType(se, ELEMENT_COMPONENT_0);
        list->AddEffectElement(se);
        list->AddEffectElement(ke);
        // The screen scrolls up 120 rows, the keypad rises 120 rows from the bottom.
        list->SetEffectElementStartPosition(0, WmPoint{0, 120});
        list->SetEffectElementEndPosition(0, WmPoint{0, 0});
        list->SetEffectElementStartPosition(1, WmPoint{0, 320});
        list->SetEffectElementEndPosition(1, WmPoint{0, 200});
        EXPECT_TRUE(e->ShowEffect());
        const std::vector<PanelUpdate> log = PanelLog();
        // Step 1, 11, ... 111: the shift (10 + step, at most 120) reaches 120 last.
        TASK_ASSERT(ASSERT_EQ(12u, log.size()));
        // Kept from frame to frame, because a frame does not repaint every row. In frame 0 the
        // shifted screen fills rows 0 to 308 and the keypad rows 318 and 319, while rows 309 to
        // 317 still show the old picture.
        std::vector<COLOR> model = src;
        for (size_t f = 0; f < log.size(); ++f) {
          const int step = 1 + 10 * (int)f;
          // Frame 0 has step 1 and shift 11. Frame 11 has step 111, where 121 is cut to 120.
          const int shift = std::min(10 + step, 120);
          // The keypad grows by two rows for each unit of step, so it stands complete at step 61
          // in frame 6, while the screen goes on scrolling until frame 11.
          const int kh = std::min(2 * step, 120);
          for (int y = 0; y < kTransitionH - shift; ++y)
            for (int x = 0; x < kTransitionW; ++x)
              model[(size_t)y * kTransitionW + x] = S(x, y + shift);
          // Written after the screen rows because the two ranges overlap from frame 1 on: the
          // screen then fills rows 0 to 298 and the keypad starts at row 298 and has to win.
          for (int y = kTransitionH - kh; y < kTransitionH; ++y)
            for (int x = 0; x < kTransitionW; ++x)
              model[(size_t)y * kTransitionW + x] = K(x, y - (kTransitionH - kh));
          EXPECT_EQ(Hash(model), log[f].hash) << "frame " << f;
        }
        // This picture is written out with fixed numbers instead of reusing the loop above, so an
        // error in the loop's formulas cannot hide in the golden. The keypad's first row is 320 -
        // 62 = 258.
        EXPECT_TRUE(FrameIsGolden(log, 3, "keypad_up_3", [] {
          std::vector<COLOR> px = TransitionPicture(S);
          // Step 31: shift 41, keypad 62 rows.
          for (int y = 0; y < kTransitionH; ++y)
            for (int x = 0; x < kTransitionW; ++x)
              px[(size_t)y * kTransitionW + x] = y >= 258 ? K(x, y - 258) : S(x, y + 41);
          return px;
        }()));
        list->DeleteEffectElement(se);
        list->DeleteEffectElement(ke);
        EXPECT_TRUE(m->DeleteEffectHandle(h));
      }));
}

TEST(WsTransitionKeypad, TwoElementDownSinksTheKeypad) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        std::vector<COLOR> tgt = TransitionPicture(T);
        std::vector<COLOR> kp((size_t)kTransitionW * 120);
        for (int y = 0; y < 120; ++y)
          for (int x = 0; x < kTransitionW; ++x) kp[(size_t)y * kTransitionW + x] = K(x, y);
        std::vector<COLOR> before = TransitionPicture(S);
        ShowOnScreen(before);
        CWsEffectManager* m = CWsEffectManager::GetInstance();
        const HEffect h = m->CreateEffectHandle(WINDOW_EFFECT_2_ELEMENT_KEYPAD_DOWN);
        CWsEffect* e = m->GetEffectInstance(h);
        TASK_ASSERT(ASSERT_NE(nullptr, e));
        CWsEffectElement* list = e->GetEffectElementInstance();
        WmBitmap kb = TransitionBitmap16(kp, kTransitionW, 120),
                 tb = TransitionBitmap16(tgt, kTransitionW, kTransitionH);
        WsEffectElement* ke = list->CreateEffectElementEx(&kb, WmRect{0, 0, kTransitionW, 120});
        WsEffectElement* te =
            list->CreateEffectElementEx(&tb, WmRect{0, 0, kTransitionW, kTransitionH});
        // The roles are reversed against the upward slide: the keypad is the source at index 0 and
        // the screen that gets uncovered is the target at index 1.
        list->SetEffectElementType(ke, ELEMENT_COMPONENT_0);
        list->AddEffectElement(ke);
        list->AddEffectElement(te);
        list->SetEffectElementStartPosition(0, WmPoint{0, 200});
        list->SetEffectElementEndPosition(0, WmPoint{0, 320});
        // The target's start and end are the same point; its y of 60 is the distance that the
        // model's from and rows are counted down by.
        list->SetEffectElementStartPosition(1, WmPoint{0, 60});
        list->SetEffectElementEndPosition(1, WmPoint{0, 60});
        EXPECT_TRUE(e->ShowEffect());
        const std::vector<PanelUpdate> log = PanelLog();
        // Steps 1 .. 61: the keypad's 120 rows are gone at twice the step.
        TASK_ASSERT(ASSERT_EQ(7u, log.size()));
        std::vector<COLOR> model = before;
        for (size_t f = 0; f < log.size(); ++f) {
          // Runs 1, 11, 21 and so on up to 61 in frame 6.
          const int d = 1 + 10 * (int)f;
          // Frame 0 shows the target from row 59 on, 261 rows of it, and each frame brings it 10
          // rows further down. In frame 6 from is -1 and rows is 321, which is why the loop checks
          // both bounds and models the row outside the picture, screen row 0, as colour 0.
          const int from = 60 - d, rows = kTransitionH + d - 60;
          for (int y = 0; y < rows && y < kTransitionH; ++y)
            for (int x = 0; x < kTransitionW; ++x)
              model[(size_t)y * kTransitionW + x] =
                  from + y >= 0 && from + y < kTransitionH ? T(x, from + y) : (COLOR)0;
          // The visible part of the keypad shrinks from 118 rows in frame 0 to 18 in frame 5. It
          // is held at one row or more, so frame 6 still has K row 0 on screen row 319.
          const int kr = std::max(120 - std::min(2 * d, 120), 1);
          for (int y = kTransitionH - kr; y < kTransitionH; ++y)
            for (int x = 0; x < kTransitionW; ++x)
              model[(size_t)y * kTransitionW + x] = K(x, y - (kTransitionH - kr));
          EXPECT_EQ(Hash(model), log[f].hash) << "frame " << f;
        }
        list->DeleteEffectElement(ke);
        list->DeleteEffectElement(te);
        EXPECT_TRUE(m->DeleteEffectHandle(h));
      }));
}

// Points that never meet their end condition stop at the frame cap.
TEST(WsTransitionKeypad, ThreeElementKindsEndAndUnmetPointsStop) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        std::vector<COLOR> scr = TransitionPicture(S);
        // Plain colours are enough here, because this test counts frames and does not compare
        // pictures.
        std::vector<COLOR> kp((size_t)kTransitionW * 120, 0x1111),
            ind((size_t)kTransitionW * 20, 0x2222);
        ShowOnScreen(scr);
        CWsEffectManager* m = CWsEffectManager::GetInstance();
        struct Case {
          WsEffect kind;
          int y0[3], y1[3];  // start and end y of elements 0, 1, 2
          // Whether the run is expected to be ended by the frame limit instead of by its end
          // positions.
          bool capped;
        };
        const Case cases[] = {
            // Up: source 0 scrolls 120 (start 120 -> 0), indicator 1, keypad 2 rises.
            {WINDOW_EFFECT_3_ELEMENT_KEYPAD_UP, {120, 0, 320}, {0, 20, 200}, false},
            // Down: keypad 0 sinks, indicator 1 travels its height, target 2.
            {WINDOW_EFFECT_3_ELEMENT_KEYPAD_DOWN, {200, 0, 0}, {320, 20, 120}, false},
            // An indicator whose travel differs from its height never ends.
            {WINDOW_EFFECT_3_ELEMENT_KEYPAD_DOWN, {200, 0, 0}, {320, 7, 120}, true},
        };
        for (const Case& c : cases) {
          // The screen is not repainted between cases, so the log has to be emptied here for the
          // frame count to belong to one case.
          ClearPanelLog();
          const HEffect h = m->CreateEffectHandle(c.kind);
          CWsEffect* e = m->GetEffectInstance(h);
          TASK_ASSERT(ASSERT_NE(nullptr, e));
          CWsEffectElement* list = e->GetEffectElementInstance();
          // Decides which picture comes first: going up, element 0 is the screen and element 2 the
          // keypad; going down, they change places. The indicator is element 1 in both.
          const bool up = c.kind == WINDOW_EFFECT_3_ELEMENT_KEYPAD_UP;
          WmBitmap sb = TransitionBitmap16(scr, kTransitionW, kTransitionH),
                   kb = TransitionBitmap16(kp, kTransitionW, 120),
                   ib = TransitionBitmap16(ind, kTransitionW, 20);
          WsEffectElement* e0 = list->CreateEffectElementEx(
              up ? &sb : &kb, WmRect{0, 0, kTransitionW, up ? kTransitionH : 120});
          WsEffectElement* e1 = list->CreateEffectElementEx(&ib, WmRect{0, 0, kTransitionW, 20});
          WsEffectElement* e2 = list->CreateEffectElementEx(
              up ? &kb : &sb, WmRect{0, 0, kTransitionW, up ? 120 : kTransitionH});
          list->SetEffectElementType(e0, ELEMENT_COMPONENT_0);
          list->AddEffectElement(e0);
          list->AddEffectElement(e1);
          list->AddEffectElement(e2);
          // Runs after all three elements are in the list, since the positions are given by list
          // index.
          for (int i = 0; i < 3; ++i) {
            list->SetEffectElementStartPosition(i, WmPoint{0, c.y0[i]});
            list->SetEffectElementEndPosition(i, WmPoint{0, c.y1[i]});
          }
          // Reaching the frame limit is not an error for the caller: the capped case is expected
          // to return TRUE as well.
          EXPECT_TRUE(e->ShowEffect());
          const size_t n = PanelLog().size();
          if (c.capped) {
            EXPECT_EQ((size_t)WS_KEYPAD_EFFECT_MAX_FRAMES, n);
            // The message is expected once in all. The capped case is the last of the table, and
            // the two that end normally must not have logged it.
            EXPECT_EQ(1u, WsLines("element points never meet").size());
          } else {
            // Loose bounds on purpose: the run has to animate and to end by itself, but the exact
            // number of frames is left open.
            EXPECT_GT(n, 5u);
            EXPECT_LT(n, (size_t)WS_KEYPAD_EFFECT_MAX_FRAMES);
          }
          list->DeleteEffectElement(e0);
          list->DeleteEffectElement(e1);
          list->DeleteEffectElement(e2);
          EXPECT_TRUE(m->DeleteEffectHandle(h));
        }
      }));
}

// ---- Screen routines through the dispatcher
// ------------------------------------------------------

struct ScreenCase {
  WsEffect kind;
  // Handed to the dispatcher for both of its status arguments. It is 1 or 2 for most kinds, while
  // the spread takes a start position here.
  int status;
  const char* name;
  // Not the same numbers as in the element table: the random blocks need 301 updates here against
  // 300 there, and the slide up 3 against 2. The two tables have to be maintained separately.
  size_t frames;
  FirstFrame first;
};

// Opening (status 1) on the rig's touch screen, the whole screen as the rectangle.
const ScreenCase kScreenCases[] = {
    {WINDOW_EFFECT_V_SLIDE, 1, "v_slide", 7,
     [](int x, int y) { return x == 0 ? T(239, y) : S(x, y); }},
    {WINDOW_EFFECT_V_SLIDE, 2, "v_slide close", 7, S},
    // Touch screen: two frames of 160 rows.
    {WINDOW_EFFECT_H_SLIDE_UP, 1, "h_slide_up", 3,
     [](int x, int y) { return y >= 160 ? T(x, y - 160) : S(x, y); }},
    {WINDOW_EFFECT_H_SLIDE_UP, 2, "h_slide_up close", 7, S},
    {WINDOW_EFFECT_H_SLIDE_DOWN, 1, "h_slide_down", 7,
     [](int x, int y) { return y < 53 ? T(x, 267 + y) : S(x, y); }},
    {WINDOW_EFFECT_H_SLIDE_OPEN, 1, "h_slide_open", 7,
     [](int x, int y) { return y >= 134 && y < 186 ? T(x, y - 134) : S(x, y); }},
    {WINDOW_EFFECT_H_BARWIPE_UP, 1, "h_barwipe_up", 7,
     [](int x, int y) { return y >= 267 ? T(x, y) : S(x, y); }},
    {WINDOW_EFFECT_H_BARWIPE_DOWN, 1, "h_barwipe_down", 7,
     [](int x, int y) { return y < 53 ? T(x, y) : S(x, y); }},
    {WINDOW_EFFECT_H_BARNDOOR, 1, "h_barndoor", 7,
     [](int x, int y) { return y >= 134 && y < 187 ? T(x, y) : S(x, y); }},
    {WINDOW_EFFECT_RANDOMBLOCK, 1, "randomblock", 301, nullptr},
    {WINDOW_EFFECT_ZOOMIN, 1, "zoomin", 7, ZoomFirst},
    {WINDOW_EFFECT_SPREAD, EFFECT_START_CENTER_MIDDLE_UP, "spread", 7, nullptr},
    {WINDOW_EFFECT_R_SLIDING, 1, "r_sliding", 25, S},
    {WINDOW_EFFECT_L_SLIDING, 1, "l_sliding", 25, S},
    {WINDOW_EFFECT_H_SLICE, 1, "h_slice", 52, SliceFirst},
    {WINDOW_EFFECT_H_PAGES, 1, "h_pages", 17, S},
    {WINDOW_EFFECT_FADE_IN, 1, "fade_in", 5, nullptr},
};

struct ScreenRun {
  // Has no default value; RunScreen assigns it before returning.
  BOOL result;
  std::vector<PanelUpdate> log;
};

// Gives a routine the same start each time: the source on the screen, an empty log, and both
// pictures with the full screen as rectangle. It takes a std::function so that callers can pass
// lambdas with captures.
ScreenRun RunScreen(const std::function<BOOL(HGC, WmBitmap*, WmBitmap*, WmRect*)>& routine) {
  std::vector<COLOR> src = TransitionPicture(S), tgt = TransitionPicture(T);
  ShowOnScreen(src);
  const HGC hGC = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
  // Unlike the element effects, the screen routines get bitmaps with the chroma key switched on. S
  // and T avoid that colour, so no pixel of either picture is dropped as transparent.
  WmBitmap sb = TransitionBitmap16(src, kTransitionW, kTransitionH, true),
           tb = TransitionBitmap16(tgt, kTransitionW, kTransitionH, true);
  WmRect r = {0, 0, kTransitionW, kTransitionH};
  ScreenRun out;
  out.result = routine(hGC, &sb, &tb, &r);
  out.log = PanelLog();
  WmDeleteGC(hGC);
  return out;
}

TEST(WsTransitionScreen, DispatchedKindsFramesFirstAndLastPicture) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // The table's slide up entry holds for a touch screen, so the test stops here if the
              // rig is set up differently.
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsTouchScreen()));
              for (const ScreenCase& c : kScreenCases) {
                // Capturing by reference is fine because RunScreen calls the lambda before it
                // returns, while c is still in scope.
                const ScreenRun run = RunScreen([&](HGC g, WmBitmap* s, WmBitmap* t, WmRect* r) {
                  return CWmLibSpecialEffects(c.kind, g, s, t, r, c.status, c.status,
                                              WmGetGCFrmbuf(g));
                });
                EXPECT_TRUE(run.result) << c.name;
                // Asserted, not just expected, because front() and back() follow.
                TASK_ASSERT(ASSERT_EQ(c.frames, run.log.size()) << c.name);
                if (c.first != nullptr) {
                  EXPECT_EQ(Hash(Model(c.first)), run.log.front().hash) << c.name << " first";
                }
                EXPECT_EQ(Hash(TransitionPicture(T)), run.log.back().hash) << c.name << " last";
              }
            }));
}

TEST(WsTransitionScreen, FadeLevelsLinkedAndWhiteSlides) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // Opening fade: four source levels, four target levels, ending on the target.
              ScreenRun run = RunScreen([](HGC g, WmBitmap* s, WmBitmap* t, WmRect* r) {
                return CWmLibSpecialEffectsFade(g, s, t, r, EFFECT_STATUS_START);
              });
              // With eight updates, entries 0 to 3 are the source getting darker and 4 to 7 the
              // target getting lighter, so entry 3 is the black one checked below.
              TASK_ASSERT(ASSERT_EQ(8u, run.log.size()));
              EXPECT_EQ(Hash(TransitionPicture(T)), run.log.back().hash);
              // Level 0 is black.
              EXPECT_EQ(Hash(std::vector<COLOR>((size_t)kTransitionW * kTransitionH, 0)),
                        run.log[3].hash);
              // Closing: no final picture, the last level is 52.
              run = RunScreen([](HGC g, WmBitmap* s, WmBitmap* t, WmRect* r) {
                return CWmLibSpecialEffectsFade(g, s, t, r, EFFECT_STATUS_CLOSE);
              });
              // Two updates fewer than when opening. The picture left behind is a dimmed target,
              // hence the check that it differs from the full one.
              TASK_ASSERT(ASSERT_EQ(6u, run.log.size()));
              EXPECT_NE(Hash(TransitionPicture(T)), run.log.back().hash);
              // Linked slide, opening with status 0.
              run = RunScreen([](HGC g, WmBitmap* s, WmBitmap* t, WmRect* r) {
                return CWmLibSpecialEffectsVSlideLinked(g, s, t, r, 0);
              });
              TASK_ASSERT(ASSERT_EQ(7u, run.log.size()));
              // The linked slide pushes the source along: at x 1 stands source column 0, where the
              // plain slide would still show column 1.
              EXPECT_EQ(Hash(Model([](int x, int y) { return x == 0 ? T(239, y) : S(x - 1, y); })),
                        run.log.front().hash);
              EXPECT_EQ(Hash(TransitionPicture(T)), run.log.back().hash);
              // White slide, opening: 180, 220, 230, 240, then the target.
              run = RunScreen([](HGC g, WmBitmap* s, WmBitmap* t, WmRect* r) {
                return CWmLibSpecialEffectsHWhiteSlideLinked(g, s, t, r, 0);
              });
              TASK_ASSERT(ASSERT_EQ(5u, run.log.size()));
              // Number of target columns visible in each frame. With 180 the left edge shows T
              // column 60, because the target enters with its right edge leading; with 240 it is
              // complete.
              const int open[] = {180, 220, 230, 240};
              for (int i = 0; i < 4; ++i) {
                const int p = open[i];
                std::vector<COLOR> m((size_t)kTransitionW * kTransitionH);
                for (int y = 0; y < kTransitionH; ++y)
                  for (int x = 0; x < kTransitionW; ++x)
                    m[(size_t)y * kTransitionW + x] =
                        x < p ? T(kTransitionW - p + x, y) : (COLOR)0xFFFF;
                EXPECT_EQ(Hash(m), run.log[i].hash) << p;
              }
              // Closing: 60, 20, 10, 1, then the target.
              run = RunScreen([](HGC g, WmBitmap* s, WmBitmap* t, WmRect* r) {
                return CWmLibSpecialEffectsHWhiteSlideLinked(g, s, t, r, 2);
              });
              TASK_ASSERT(ASSERT_EQ(5u, run.log.size()));
              // Number of white columns left in each frame. With 60 the target starts at x 60 with
              // its column 0 and is cut at the right; with 1 it is a single column away from its
              // place.
              const int close[] = {60, 20, 10, 1};
              for (int i = 0; i < 4; ++i) {
                const int p = close[i];
                std::vector<COLOR> m((size_t)kTransitionW * kTransitionH);
                for (int y = 0; y < kTransitionH; ++y)
                  for (int x = 0; x < kTransitionW; ++x)
                    m[(size_t)y * kTransitionW + x] = x < p ? (COLOR)0xFFFF : T(x - p, y);
                EXPECT_EQ(Hash(m), run.log[i].hash) << p;
              }
              EXPECT_EQ(Hash(TransitionPicture(T)), run.log.back().hash);
            }));
}

TEST(WsTransitionScreen, KindsWithoutRoutineAndScriptedEntriesDrawNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // Bare numbers cast to the parameter type of the dispatcher. Among them 17 alone
              // answers TRUE; what they share is that nothing reaches the panel.
              for (int k : {17, 19, 25, 26, 35, 36, 39, 40}) {
                const ScreenRun run = RunScreen([&](HGC g, WmBitmap* s, WmBitmap* t, WmRect* r) {
                  return CWmLibSpecialEffects((INT8)k, g, s, t, r, 1, 1, nullptr);
                });
                EXPECT_EQ(k == 17 ? TRUE : FALSE, run.result) << k;
                EXPECT_TRUE(run.log.empty()) << k;
              }
              WmRect r = {0, 0, 10, 10};
              // Both entries answer TRUE although they get GC 0 and no pictures, and the log, last
              // emptied by the loop's final RunScreen, has to remain empty.
              EXPECT_TRUE(CWmLibTatFsEffect(0, nullptr, nullptr, "main_app_1.tml"));
              EXPECT_TRUE(CWmLibTatPopupEffect(0, nullptr, nullptr, &r, ""));
              EXPECT_TRUE(PanelLog().empty());
            }));
}

TEST(WsTransitionScreen, PictureWithoutPixelsPutsTheTargetUp) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              std::vector<COLOR> src = TransitionPicture(S), tgt = TransitionPicture(T);
              ShowOnScreen(src);
              const HGC hGC = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
              WmBitmap empty = TransitionBitmap16(src, kTransitionW, kTransitionH);
              // Size and depth stay valid, so the missing pixels are the one thing the routine can
              // object to.
              empty.pBits = nullptr;
              WmBitmap tb = TransitionBitmap16(tgt, kTransitionW, kTransitionH);
              WmRect r = {0, 0, kTransitionW, kTransitionH};
              EXPECT_TRUE(CWmLibSpecialEffectsVSlide(hGC, &empty, &tb, &r, 1));
              EXPECT_EQ(1u, WsLines("CWmLibSpecialEffectsVSlide: Invalid parameter!\n").size());
              // The target is put up in a single update, without any animation, and the routine
              // still returns TRUE.
              EXPECT_EQ(1u, PanelLog().size());
              EXPECT_EQ(Hash(tgt), PanelHash());
              // Each routine names itself, the linked slide too.
              ShowOnScreen(src);
              EXPECT_TRUE(CWmLibSpecialEffectsVSlideLinked(hGC, &empty, &tb, &r, 0));
              EXPECT_EQ(1u,
                        WsLines("CWmLibSpecialEffectsVSlideLinked: Invalid parameter!\n").size());
              // The earlier message is still among the lines, so a count of 1 shows that the
              // linked slide did not log a second one under the plain slide's name.
              EXPECT_EQ(1u, WsLines("CWmLibSpecialEffectsVSlide: Invalid parameter!\n").size());
              EXPECT_EQ(Hash(tgt), PanelHash());
              // The bar wipes answer FALSE and show nothing.
              ShowOnScreen(src);
              EXPECT_FALSE(CWmLibSpecialEffectsHBarwipeUp(hGC, &empty, &tb, &r, 1));
              // ShowOnScreen emptied the log just before, so this shows that the source was left
              // standing.
              EXPECT_TRUE(PanelLog().empty());
              WmDeleteGC(hGC);
            }));
}

TEST(WsTransitionScreen, RandomBlocksCoverEveryPixelOnce) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // 250 x 330: 16 x 21 blocks, the last column 10 wide, the last row 10 high.
              constexpr int w = 250, h = 330;
              std::vector<COLOR> target((size_t)w * h), out((size_t)w * h, 0);
              // 37 is odd, so the 16-bit colours repeat only after 65536 pixels, which is more
              // than 262 rows. A block put in the wrong place therefore changes the comparison.
              for (size_t i = 0; i < target.size(); ++i) target[i] = (COLOR)(i * 37 + 1);
              WmBitmap tb = TransitionBitmap16(target, w, h);
              const HGC hGC =
                  __WmCreateFrmbufSubGC(SCREEN_0, out.data(), w, h, 0, 0, w, h, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(-1, hGC));
              EXPECT_TRUE(wseffect::PlayRandomBlocks(hGC, &tb, 0, 0, 0, 0, w, h, "test"));
              // Both partial edges count: columns 240 to 249 and rows 320 to 329 belong to blocks
              // that are cut to 10 pixels, and one left out would still hold zeros.
              EXPECT_EQ(target, out);
              WmDeleteGC(hGC);
            }));
}

TEST(WsTransitionScreen, BlocksBeyondTheTableAreRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // 816 pixels wide is 51 columns of blocks: refused, nothing written past the table.
              std::vector<COLOR> wide((size_t)816 * 4, 0x1234);
              WmBitmap b = TransitionBitmap16(wide, 816, 4);
              const HGC hGC = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
              ClearPanelLog();
              // 816 / 16 = 51 columns, and the 4 rows make one row of blocks, which is the 51 x 1
              // in the message.
              EXPECT_FALSE(wseffect::PlayRandomBlocks(hGC, &b, 0, 0, 0, 0, 816, 4, "test"));
              EXPECT_TRUE(PanelLog().empty());
              // 800 pixels are 50 columns, the table's size.
              EXPECT_TRUE(wseffect::PlayRandomBlocks(hGC, &b, 0, 0, 0, 0, 800, 4, "test"));
              // Checked after both calls, so a count of 1 also says that the accepted width of 800
              // logged no refusal.
              EXPECT_EQ(1u, WsLines("test: too many blocks (51 x 1)").size());
              WmDeleteGC(hGC);
            }));
}

}  // namespace
