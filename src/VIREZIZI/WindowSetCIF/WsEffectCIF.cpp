// The screen-effect flat functions (WsEffectCIF.h).
//
// Belongs to the widget-set component; relies on the effect manager, the
// overscroll effect and the eased steps of the widget library.
#include "WsEffectCIF.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
CWsEffectManager* const pEffectManager = CWsEffectManager::GetInstance();

// Case 0x200 of the widget library: the effects' trace.
constexpr UINT32 kEffectTrace = SYS_DEBUG_CODE(0x200, MID_WINSET);
static_assert(kEffectTrace == 0x2000029);

CWsEffect* EffectOf(HEffect hEffect) { return pEffectManager->GetEffectInstance(hEffect); }

// The element list of the handle's effect; null when it names none.
CWsEffectElement* ElementsOf(HEffect hEffect) {
  CWsEffect* pEffect = EffectOf(hEffect);
  return pEffect != nullptr ? pEffect->GetEffectElementInstance() : nullptr;
}

// The end of the element-list changes: logged either way.
BOOL ElementChanged(BOOL bDone) {
  if (bDone) {
    SysDebugPrintf(kEffectTrace, "WsInitializeEffectElement - Initializing is successfull \n");
    return TRUE;
  }
  SysDebugPrintf(MID_EXCEPTION, " WsInitializeEffectElement - Initializing is failed. \n)");
  return FALSE;
}
}  // namespace

// ---- Overscroll effect ----

BOOL WsTensionStartEffect(HWIN hWin) { return CWsLibTensionStartEffect(hWin); }
BOOL WsTensionReleaseEffect(HWIN hWin) { return CWsLibTensionReleaseEffect(hWin); }
BOOL WsTensionCheckEffect(int firstDspY, int movePos, int scrollMin, int scrollMax) {
  return CWsLibTensionCheckEffect(firstDspY, movePos, scrollMin, scrollMax);
}
BOOL WsTensionReadBackground(HWIN hWin, WmRect rect) {
  return CWsLibTensionReadBackground(hWin, rect.x, rect.y, rect.w, rect.h);
}
BOOL WsSetTensionReady(BOOL bReady) { return CWsLibSetTensionReady(bReady); }
BOOL WsGetTensionReady() { return CWsLibGetTensionReady(); }
BOOL WsGetTensionEffect() { return CWsLibGetTensionEffect(); }
BOOL WsTensionInit() { return CWsLibTensionInit(); }
BOOL WsTensionDeleteTimer() { return CWsLibTensionDeleteTimer(); }
BOOL WsSetTensionScrollBar(HWIN hWin) { return CWsLibSetTensionScrollBar(hWin); }
BOOL WsGetTensionMovingState() { return CWsLibGetTensionMovingState(); }
BOOL WsGetTensionScreenCaptured() { return CWsLibGetTensionScreenCaptured(); }
BOOL WsSetTensionScreenCaptured(BOOL bCaptured) {
  return CWsLibSetTensionScreenCaptured(bCaptured);
}
BOOL _WsTensionAllocatedMemoryFree(char* szFileName, int nLine) {
  return _CWsLibTensionAllocatedMemoryFree(szFileName, nLine);
}
BOOL WsSetTensionEffectEnable(BOOL bEnable) { return CWsLibSetTensionEffectEnable(bEnable); }
BOOL WsInitAccelInfo(int effectHeight, int effectFrame, BOOL flickFlag) {
  return CWsLibInitAccelInfo(effectHeight, effectFrame, flickFlag);
}
BOOL WsCalcEffectGap(int effectHeight, int effectFrame, int* effectGap, BOOL) {
  return CWsLibCalcEffectGap(effectHeight, effectFrame, effectGap);
}

// ---- Effect handles ----

HEffect WsCreateEffectHandle(WsEffect effectType) {
  const HEffect hEffect = pEffectManager->CreateEffectHandle(effectType);
  SysDebugPrintf(kEffectTrace, " WsCreateEffect (%d) return hEffect(%d)\n", (int)effectType,
                 hEffect);
  return hEffect;
}

BOOL WsDeleteEffectHandle(HEffect hEffect) {
  if (pEffectManager->DeleteEffectHandle(hEffect)) {
    SysDebugPrintf(kEffectTrace, " WsDeleteEffectHandle (%d) \n)", hEffect);
    return TRUE;
  }
  SysDebugPrintf(MID_EXCEPTION, "WsDeleteEffectHandle : Delete Effect Handle Failed! n");
  return FALSE;
}

// ---- Elements of an effect ----

BOOL WsSetElementStartPosition(HEffect hEffect, int elementIdx, WmPoint point) {
  CWsEffectElement* pElements = ElementsOf(hEffect);
  if (pElements == nullptr) {
    SysDebugPrintf(MID_EXCEPTION, " WsSetElementStartPosition - pStartPosEffect is null. \n)");
    return FALSE;
  }
  pElements->SetEffectElementStartPosition(elementIdx, point);
  SysDebugPrintf(kEffectTrace, "WsSetElementStartPosition \n");
  return TRUE;
}

BOOL WsSetElementEndPosition(HEffect hEffect, int elementIdx, WmPoint point) {
  CWsEffectElement* pElements = ElementsOf(hEffect);
  if (pElements == nullptr) {
    SysDebugPrintf(MID_EXCEPTION, " WsSetElementEndPosition - pEndPosEffect is null. \n)");
    return FALSE;
  }
  pElements->SetEffectElementEndPosition(elementIdx, point);
  SysDebugPrintf(kEffectTrace, "WsSetElementEndPosition \n");
  return TRUE;
}

BOOL WsShowEffect(HEffect hEffect) {
  CWsEffect* pEffect = EffectOf(hEffect);
  if (pEffect == nullptr) {
    SysDebugPrintf(MID_EXCEPTION, " WsShowEffect - pShowEffect is null. \n)");
    return FALSE;
  }
  pEffect->ShowEffect();
  SysDebugPrintf(kEffectTrace, "WmShowEffect \n");
  return TRUE;
}

WsEffectElement* WsCreateEffectElement(HEffect hEffect, HWIN hWin, const WmRect* pAbsRect) {
  CWsEffectElement* pElements = ElementsOf(hEffect);
  WsEffectElement* pElement = pElements != nullptr && pAbsRect != nullptr
                                  ? pElements->CreateEffectElement(hWin, *pAbsRect)
                                  : nullptr;
  if (pElement == nullptr)
    SysDebugPrintf(MID_EXCEPTION, " WsCreateEffectElement - pEffectElement is null. \n)");
  return pElement;
}

WsEffectElement* WsCreateEffectElementEx(HEffect hEffect, const WmBitmap* pBitmap,
                                         const WmRect* pAbsRectOfBitmap) {
  CWsEffectElement* pElements = ElementsOf(hEffect);
  WsEffectElement* pElement = pElements != nullptr && pAbsRectOfBitmap != nullptr
                                  ? pElements->CreateEffectElementEx(pBitmap, *pAbsRectOfBitmap)
                                  : nullptr;
  if (pElement == nullptr)
    SysDebugPrintf(MID_EXCEPTION, " WsCreateEffectElementBitmap - pEffectElement is NULL. \n)");
  return pElement;
}

BOOL WsDeleteEffectElement(HEffect hEffect, const WsEffectElement* pEffectElement) {
  CWsEffectElement* pElements = ElementsOf(hEffect);
  if (pElements == nullptr) {
    SysDebugPrintf(MID_EXCEPTION,
                   " WsDeleteEffectElement : o_pEffectElement is NULL, return FALSE\n)");
    return FALSE;
  }
  pElements->DeleteEffectElement(pEffectElement);
  return TRUE;
}

BOOL WsAddEffectElement(HEffect hEffect, WsEffectElement* pEffectElement) {
  CWsEffectElement* pElements = ElementsOf(hEffect);
  return ElementChanged(pElements != nullptr && pElements->AddEffectElement(pEffectElement));
}

BOOL WsRemoveEffectElement(HEffect hEffect, WsEffectElement* pEffectElement) {
  CWsEffectElement* pElements = ElementsOf(hEffect);
  return ElementChanged(pElements != nullptr && pElements->RemoveEffectElement(pEffectElement));
}

BOOL WsSetEffectElementType(HEffect hEffect, WsEffectElement* pEffectElement,
                            WsEffectElementType type) {
  CWsEffectElement* pElements = ElementsOf(hEffect);
  return ElementChanged(pElements != nullptr &&
                        pElements->SetEffectElementType(pEffectElement, type));
}

BOOL WsInitializeEffectElement(HEffect, const WsEffectElement*) { return TRUE; }

BOOL WsAddBgOfEffect(HEffect, HWIN hBgWin, WmRect) {
  if (pWindowManager->GetWindow(hBgWin) == nullptr) {
    SysDebugPrintf(MID_EXCEPTION, "CWsEffectElement::CreateEffectElement - pWindow is NULL\n");
    return FALSE;
  }
  return TRUE;
}
