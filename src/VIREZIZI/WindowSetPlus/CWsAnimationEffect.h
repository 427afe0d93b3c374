// The transition effects played on captured elements: CWsAnimationEffect,
// the base of every kind with a class, one class per kind (vertical and
// horizontal slides, bar wipes, barn door, random blocks, fades, zoom,
// spread, slidings, slices, pages, linked slide) and the four keypad
// effects that slide an on-screen keypad in or out under a scrolling
// screen (with or without the indicator strip).
//
// CWsEffectManager::CreateEffectHandle makes the object of a kind through
// the class's GetInstance; the caller captures the elements into the
// effect's list (CWsEffect.h) and calls ShowEffect, which plays every frame
// on a screen context of screen 0 and returns after the last one.
//
// Relies on the effect framework (CWsEffect.h: element list, pause) and the
// graphics core (contexts, bitmaps, picture objects, brightness shows).
#pragma once

#include "CWsEffect.h"

class CWsAnimationEffect : public CWsEffect {
 public:
  CWsAnimationEffect() = default;
  ~CWsAnimationEffect() override = default;
  // Draws nothing; TRUE.
  BOOL ShowEffect() override;

  // TRUE when bEnableDifferentElementRect is non-zero (the effects pass 1).
  static BOOL _CheckElementRect(int bEnableDifferentElementRect, CWsEffectElement* pList);
  // The element added as component 0 and the one with the last index,
  // provided the two indices differ by exactly one; null otherwise.
  static WsEffectElement* _GetSourceElement(CWsEffectElement* pList);
  static WsEffectElement* _GetTargetElement(CWsEffectElement* pList);
};

// One class per element kind; each plays its kind (CWsAnimationEffect.cpp).
#define WS_ELEMENT_EFFECT_CLASSES(X) \
  X(CWsVSlideEffect)                 \
  X(CWsHSlideUpEffect)               \
  X(CWsHSlideDownEffect)             \
  X(CWsHSlideOpenEffect)             \
  X(CWsHBarWipeUpEffect)             \
  X(CWsHBarWipeDownEffect)           \
  X(CWsHBarnDoorEffect)              \
  X(CWsRandomBlockEffect)            \
  X(CWsFadeEffect)                   \
  X(CWsZoomInEffect)                 \
  X(CWsSpreadEffect)                 \
  X(CWsRSlidingEffect)               \
  X(CWsLSlidingEffect)               \
  X(CWsHSliceEffect)                 \
  X(CWsHPagesEffect)                 \
  X(CWsFadeInEffect)                 \
  X(CWsVSlideLinkedEffect)

#define WS_DECLARE_ELEMENT_EFFECT_(Name)                   \
  class Name : public CWsAnimationEffect {                 \
   public:                                                 \
    static CWsEffect* GetInstance() { return new Name(); } \
    BOOL ShowEffect() override;                            \
  };
WS_ELEMENT_EFFECT_CLASSES(WS_DECLARE_ELEMENT_EFFECT_)
#undef WS_DECLARE_ELEMENT_EFFECT_

// ---- Keypad effects (CWsKeypadEffect.cpp) ----------------------------------------------------
// A keypad effect never plays more frames than this: element points that
// never meet their end condition stop here instead of looping for ever.
constexpr int WS_KEYPAD_EFFECT_MAX_FRAMES = 128;

// The screen moves up by the source's travel while the keypad rises from
// the bottom; the 3-element kind also brings in the indicator strip.
class CWs3ElementKeypadUp : public CWsAnimationEffect {
 public:
  static CWsEffect* GetInstance() { return new CWs3ElementKeypadUp(); }
  BOOL ShowEffect() override;
  BOOL SetEffectInfo(CWsEffectElement* pList);
  void InitEffectInfo();

  HGC hGC = -1;
  WmBitmap* pSourceBitmap = nullptr;
  WmBitmap* pKeypadBitmap = nullptr;
  WmBitmap* pIndiBitmap = nullptr;
  WmBitmap* pDrawBitmap = nullptr;
  WsEffectElement* pSourceElement = nullptr;
  WsEffectElement* pKeypadElement = nullptr;
  WsEffectElement* pIndiElement = nullptr;
  WmPoint srcStartPoint = {0, 0}, srcEndPoint = {0, 0};
  WmPoint keypadStartPoint = {0, 0}, keypadEndPoint = {0, 0};
  WmPoint indiStartPoint = {0, 0}, indiEndPoint = {0, 0};
  WmRect srcRect = {0, 0, 0, 0}, indiRect = {0, 0, 0, 0}, keypadRect = {0, 0, 0, 0};
};

class CWs2ElementKeypadUp : public CWsAnimationEffect {
 public:
  static CWsEffect* GetInstance() { return new CWs2ElementKeypadUp(); }
  BOOL ShowEffect() override;
  BOOL SetEffectInfo(CWsEffectElement* pList);
  void InitEffectInfo();

  HGC hGC = -1;
  WmBitmap* pSourceBitmap = nullptr;
  WmBitmap* pKeypadBitmap = nullptr;
  WmBitmap* pDrawBitmap = nullptr;
  WsEffectElement* pSourceElement = nullptr;
  WsEffectElement* pKeypadElement = nullptr;
  WmPoint srcStartPoint = {0, 0}, srcEndPoint = {0, 0};
  WmPoint keypadStartPoint = {0, 0}, keypadEndPoint = {0, 0};
  WmRect srcRect = {0, 0, 0, 0}, indiRect = {0, 0, 0, 0}, keypadRect = {0, 0, 0, 0};
};

// The screen moves back down while the keypad sinks out at the bottom; both
// kinds keep the same state (the 2-element kind leaves the indicator unset).
#define WS_DECLARE_KEYPAD_DOWN_EFFECT_(Name)                                           \
  class Name : public CWsAnimationEffect {                                             \
   public:                                                                             \
    static CWsEffect* GetInstance() { return new Name(); }                             \
    BOOL ShowEffect() override;                                                        \
    BOOL SetEffectInfo(CWsEffectElement* pList);                                       \
    void InitEffectInfo();                                                             \
                                                                                       \
    HGC hGC = -1;                                                                      \
    WmBitmap* pKeypadBitmap = nullptr;                                                 \
    WmBitmap* pTargetBitmap = nullptr;                                                 \
    WmBitmap* pIndiBitmap = nullptr;                                                   \
    WmBitmap* pDrawBitmap = nullptr;                                                   \
    WsEffectElement* pKeypadElement = nullptr;                                         \
    WsEffectElement* pTargetElement = nullptr;                                         \
    WsEffectElement* pIndiElement = nullptr;                                           \
    WmPoint keypadStartPoint = {0, 0}, keypadEndPoint = {0, 0};                        \
    WmPoint tarStartPoint = {0, 0}, tarEndPoint = {0, 0};                              \
    WmPoint indiStartPoint = {0, 0}, indiEndPoint = {0, 0};                            \
    WmRect keypadRect = {0, 0, 0, 0}, indiRect = {0, 0, 0, 0}, tarRect = {0, 0, 0, 0}; \
  };
WS_DECLARE_KEYPAD_DOWN_EFFECT_(CWs3ElementKeypadDown)
WS_DECLARE_KEYPAD_DOWN_EFFECT_(CWs2ElementKeypadDown)
#undef WS_DECLARE_KEYPAD_DOWN_EFFECT_
