// Effect objects and their handles (CWsEffect.h): the base effect with its
// frame count, error and element list, and the manager that hands out the
// handles 1..99 and keeps each handle's object.
//
// The kinds with a transition class get their object from the kind table
// below (the transition classes of CWsAnimationEffect.h). A handle that wraps
// round skips every handle still in use, so a caller's live effect is never
// replaced or driven by someone else's handle.
//
// Relies on the system base (debug lines) and the class allocator.
#include "CWsEffect.h"

#include "CWsAnimationEffect.h"

namespace {

constexpr UINT32 WS_CODE_EFFECT_TRACE = 0x2000029;

// The object of one kind, or null for kinds without a class.
typedef CWsEffect* (*EffectCreator)();
struct EffectKindRow {
  WsEffect kind;
  EffectCreator create;
};
// Kinds whose class the library holds; every other kind in -1..40 yields a
// handle without an object.
constexpr EffectKindRow kEffectKinds[] = {
    {WINDOW_EFFECT_V_SLIDE, CWsVSlideEffect::GetInstance},
    {WINDOW_EFFECT_H_SLIDE_UP, CWsHSlideUpEffect::GetInstance},
    {WINDOW_EFFECT_H_SLIDE_DOWN, CWsHSlideDownEffect::GetInstance},
    {WINDOW_EFFECT_H_SLIDE_OPEN, CWsHSlideOpenEffect::GetInstance},
    {WINDOW_EFFECT_H_BARWIPE_UP, CWsHBarWipeUpEffect::GetInstance},
    {WINDOW_EFFECT_H_BARWIPE_DOWN, CWsHBarWipeDownEffect::GetInstance},
    {WINDOW_EFFECT_H_BARNDOOR, CWsHBarnDoorEffect::GetInstance},
    {WINDOW_EFFECT_RANDOMBLOCK, CWsRandomBlockEffect::GetInstance},
    {WINDOW_EFFECT_FADE, CWsFadeEffect::GetInstance},
    {WINDOW_EFFECT_ZOOMIN, CWsZoomInEffect::GetInstance},
    {WINDOW_EFFECT_SPREAD, CWsSpreadEffect::GetInstance},
    {WINDOW_EFFECT_R_SLIDING, CWsRSlidingEffect::GetInstance},
    {WINDOW_EFFECT_L_SLIDING, CWsLSlidingEffect::GetInstance},
    {WINDOW_EFFECT_H_SLICE, CWsHSliceEffect::GetInstance},
    {WINDOW_EFFECT_H_PAGES, CWsHPagesEffect::GetInstance},
    {WINDOW_EFFECT_FADE_IN, CWsFadeInEffect::GetInstance},
    {WINDOW_EFFECT_V_SLIDE_LINKED, CWsVSlideLinkedEffect::GetInstance},
    {WINDOW_EFFECT_3_ELEMENT_KEYPAD_UP, CWs3ElementKeypadUp::GetInstance},
    {WINDOW_EFFECT_3_ELEMENT_KEYPAD_DOWN, CWs3ElementKeypadDown::GetInstance},
    {WINDOW_EFFECT_2_ELEMENT_KEYPAD_UP, CWs2ElementKeypadUp::GetInstance},
    {WINDOW_EFFECT_2_ELEMENT_KEYPAD_DOWN, CWs2ElementKeypadDown::GetInstance},
};

EffectCreator CreatorOf(WsEffect type) {
  for (const EffectKindRow& row : kEffectKinds)
    if (row.kind == type) return row.create;
  return nullptr;
}

bool KindAvailable(int type) { return type >= WINDOW_EFFECT_INVALID && type <= WINDOW_EFFECT_MAX; }

bool HandleInRange(HEffect h) { return h >= 1 && h <= WS_EFFECT_HANDLE_MAX; }

}  // namespace

// ---- CWsEffect ------------------------------------------------------------------------------

CWsEffect::CWsEffect()
    : m_EffectError(-1),
      m_EffectFrameCount(WS_EFFECT_DEFAULT_FRAMES),
      m_EffectType(WINDOW_EFFECT_INVALID),
      m_EffectElementNumber(0),
      m_effectElementInstance(new CWsEffectElement()) {}

CWsEffect::~CWsEffect() {
  delete m_effectElementInstance;
  m_effectElementInstance = nullptr;
}

BOOL CWsEffect::ShowEffect() { return TRUE; }

CWsEffectElement* CWsEffect::GetEffectElementInstance() {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffect::GetEffectElementInstance\n");
  return m_effectElementInstance;
}

BOOL CWsEffect::SetEffectFrameCount(int count) {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffect::SetEffectFrameCount %d\n", count);
  m_EffectFrameCount = count;
  return TRUE;
}

int CWsEffect::GetEffectFrameCount() {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffect::GetEffectFrameCount %d\n", m_EffectFrameCount);
  return m_EffectFrameCount;
}

void CWsEffect::SetEffectError(int error) {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffect::SetEffectError %d\n", error);
  m_EffectError = error;
}

int CWsEffect::GetEffectError() {
  SysDebugPrintf(WS_CODE_EFFECT_TRACE, "CWsEffect::GetEffectError %d\n", m_EffectError);
  return m_EffectError;
}

BOOL CWsEffect::SetEffectType(WsEffect type) {
  if (!KindAvailable(type)) {
    SysDebugPrintf(WS_CODE_ERR, "SetEffectType : EffectType is not available! n");
    return FALSE;
  }
  m_EffectType = type;
  return TRUE;
}

BOOL CWsEffect::SetEffectElementNumber(WsEffect type) {
  if (!KindAvailable(type)) {
    SysDebugPrintf(WS_CODE_ERR, "SetEffectElementNumber : EffectType is not available! n");
    return FALSE;
  }
  m_EffectElementNumber = 1;
  return TRUE;
}

UINT32 CWsEffect::GetEffectElementNumber() {
  m_EffectElementNumber = 1;
  return 1;
}

// ---- CWsEffectManager -----------------------------------------------------------------------

CWsEffectManager* CWsEffectManager::GetInstance() {
  // A plain static: its construction touches no platform service.
  static CWsEffectManager instance;
  return &instance;
}

HEffect CWsEffectManager::CreateEffectHandle(WsEffect type) {
  const EffectCreator create = KindAvailable(type) ? CreatorOf(type) : nullptr;
  const HEffect h = GetNewEffectHandle();
  if (h == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsEffectManager::CreateEffectHandle : no free handle\n");
    return -1;
  }
  CWsEffect* pEffect = create != nullptr ? create() : nullptr;
  RegisterEffectInstance(h, pEffect);
  if (pEffect != nullptr) {
    pEffect->SetEffectType(type);
    pEffect->SetEffectElementNumber(type);
  }
  return h;
}

HEffect CWsEffectManager::GetNewEffectHandle() {
  HEffect h = m_hEffect;
  for (int tries = 0; tries < WS_EFFECT_HANDLE_MAX; ++tries) {
    h = (h >= WS_EFFECT_HANDLE_MAX || h < 1) ? 1 : h + 1;
    if (!m_bUsed[h]) {
      m_hEffect = h;
      m_handleCnt += 1;
      return h;
    }
  }
  return -1;
}

BOOL CWsEffectManager::RegisterEffectInstance(HEffect hEffect, CWsEffect* pEffect) {
  if (!HandleInRange(hEffect)) return FALSE;
  if (!m_bUsed[hEffect]) {
    m_bUsed[hEffect] = TRUE;
    m_EffectHandleTbl[hEffect] = pEffect;
  }
  return TRUE;
}

CWsEffect* CWsEffectManager::GetEffectInstance(HEffect hEffect) {
  if (!HandleInRange(hEffect) || !m_bUsed[hEffect]) return nullptr;
  return m_EffectHandleTbl[hEffect];
}

BOOL CWsEffectManager::UnRegisterEffectInstance(HEffect hEffect, CWsEffect* pEffect) {
  if (!HandleInRange(hEffect)) return FALSE;
  if (m_bUsed[hEffect]) {
    delete m_EffectHandleTbl[hEffect];
    m_EffectHandleTbl[hEffect] = nullptr;
    m_bUsed[hEffect] = FALSE;
  }
  (void)pEffect;
  return TRUE;
}

BOOL CWsEffectManager::DeleteEffectHandle(HEffect hEffect) {
  CWsEffect* pEffect = GetEffectInstance(hEffect);
  if (pEffect == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "CWsEffectManager::DeleteEffectHandle : p_oEffect is NULL, return FALSE\n");
    return FALSE;
  }
  UnRegisterEffectInstance(hEffect, pEffect);
  m_handleCnt -= 1;
  return TRUE;
}

BOOL CWsEffectManager::IsEffectHandleUsed(HEffect hEffect) const {
  return HandleInRange(hEffect) && m_bUsed[hEffect];
}
