// The input-module manager of the on-screen keypads
// (CWsVirtualEditModuleManager.h): the layout-to-module mapping (one table
// per input type, indexed by the layout sub type; a sub type past its table
// is the ASSERT report "0" and falls back to the family's first module, the
// handwriting families to the box handwriting multi-tap module), the module
// objects, and the start, switch and hand-over of the module in force.
//
// Relies on the keypad window, its layout manager, the keypad modules, the
// abstract editor, the window manager and the system checks.
#include "CWsVirtualEditModuleManager.h"

#include "CWsEditField.h"
#include "CWsVirtualEditHwr1BoxModule.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditNormalModule.h"
#include "CWsVirtualEditPad.h"
#include "CWsVirtualEditQwertyModule.h"
#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"

namespace {

constexpr WsVEModuleType kNormalModules[] = {VE_MODULE_NORMAL_MTAP,    VE_MODULE_NORMAL_AMBIG,
                                             VE_MODULE_NORMAL_NUMERIC, VE_MODULE_NORMAL_SYMBOL,
                                             VE_MODULE_NORMAL_SYMBOL,  VE_MODULE_CHN_Pinyin,
                                             VE_MODULE_CHN_Sstroke,    VE_MODULE_CHN_Tstroke};
constexpr WsVEModuleType kQwertyModules[] = {VE_MODULE_QWERTY_MTAP, VE_MODULE_QWERTY_AMBIG,
                                             VE_MODULE_QWERTY_NUMERIC, VE_MODULE_QWERTY_SYMBOL};
constexpr WsVEModuleType kHwrModules[] = {
    VE_MODULE_HWR_MTAP,    VE_MODULE_HWR_AMBIG, VE_MODULE_HWR_PINYIN,     VE_MODULE_HWR_SSTROKE,
    VE_MODULE_HWR_TSTROKE, VE_MODULE_HWR_THAI,  VE_MODULE_HWR_VIETNAMESE, VE_MODULE_HWR_NUMERIC,
    VE_MODULE_HWR_SYMBOL,  VE_MODULE_HWR_SYMBOL};
constexpr WsVEModuleType kHwrContModules[] = {
    VE_MODULE_HWR_CONT_MTAP,       VE_MODULE_HWR_CONT_AMBIG,   VE_MODULE_HWR_CONT_PINYIN,
    VE_MODULE_HWR_CONT_SSTROKE,    VE_MODULE_HWR_CONT_TSTROKE, VE_MODULE_HWR_CONT_THAI,
    VE_MODULE_HWR_CONT_VIETNAMESE, VE_MODULE_HWR_CONT_NUMERIC, VE_MODULE_HWR_CONT_SYMBOL,
    VE_MODULE_HWR_CONT_SYMBOL};
constexpr WsVEModuleType kHwrFullScreenModules[] = {
    VE_MODULE_HWR_FULLSCREEN_MTAP,       VE_MODULE_HWR_FULLSCREEN_AMBIG,
    VE_MODULE_HWR_FULLSCREEN_PINYIN,     VE_MODULE_HWR_FULLSCREEN_SSTROKE,
    VE_MODULE_HWR_FULLSCREEN_TSTROKE,    VE_MODULE_HWR_FULLSCREEN_THAI,
    VE_MODULE_HWR_FULLSCREEN_VIETNAMESE, VE_MODULE_HWR_FULLSCREEN_NUMERIC,
    VE_MODULE_HWR_FULLSCREEN_SYMBOL,     VE_MODULE_HWR_FULLSCREEN_SYMBOL};

template <size_t N>
WsVEModuleType ModuleOf(const WsVEModuleType (&table)[N], int subType, WsVEModuleType fallback) {
  if (subType >= 0 && (size_t)subType < N) return table[subType];
  ASSERT_TEXT(FALSE, "0");
  return fallback;
}

}  // namespace

WsVEModuleType CWsVirtualEditModuleManager::GetNormalModuleType(int subType) const {
  return ModuleOf(kNormalModules, subType, VE_MODULE_NORMAL_MTAP);
}
WsVEModuleType CWsVirtualEditModuleManager::GetQwertyModuleType(int subType) const {
  return ModuleOf(kQwertyModules, subType, VE_MODULE_QWERTY_MTAP);
}
WsVEModuleType CWsVirtualEditModuleManager::GetHWRModuleType(int subType) const {
  return ModuleOf(kHwrModules, subType, VE_MODULE_HWR_MTAP);
}
WsVEModuleType CWsVirtualEditModuleManager::GetHWRContModuleType(int subType) const {
  return ModuleOf(kHwrContModules, subType, VE_MODULE_HWR_MTAP);
}
WsVEModuleType CWsVirtualEditModuleManager::GetHWRFullScreenModuleType(int subType) const {
  return ModuleOf(kHwrFullScreenModules, subType, VE_MODULE_HWR_MTAP);
}

WsVEModuleType CWsVirtualEditModuleManager::GetModuleType(WsEditInputType inputType,
                                                          int subType) const {
  switch (inputType) {
    case EDIT_INPUTTYPE_NORMAL:
      return GetNormalModuleType(subType);
    case EDIT_INPUTTYPE_QWERTY:
      return GetQwertyModuleType(subType);
    case EDIT_INPUTTYPE_HWR:
      return GetHWRModuleType(subType);
    case EDIT_INPUTTYPE_HWR_CONTINUOUS:
      return GetHWRContModuleType(subType);
    case EDIT_INPUTTYPE_HWR_FULLSCREEN:
      return GetHWRFullScreenModuleType(subType);
    case EDIT_INPUTTYPE_HARD_QWERTY:
    case EDIT_INPUTTYPE_HWR_INDEPENDENT:
      _SysSaveAssertMsg("CWsVirtualEditModuleManager::getModuleType : INVALID Return Value!\n");
      REQUIRE_TEXT(FALSE, "(retModuleType != VE_MODULE_MAX)");
      return VE_MODULE_NORMAL_MTAP;
    default:
      _SysSaveAssertMsg("CWsVirtualEditModuleManager::getModuleType : invalid inputType = %d\n",
                        (int)inputType);
      REQUIRE_TEXT(FALSE, "inputType>=EDIT_INPUTTYPE_NORMAL && inputType<EDIT_INPUTTYPE_MAX");
      return VE_MODULE_NORMAL_MTAP;
  }
}

// ---- Module interface ---------------------------------------------------------------------

CWsVirtualEditModule::CWsVirtualEditModule(CWsVirtualEditPad* pVirtualEditPad)
    : m_pVirtualEditPad(pVirtualEditPad),
      m_pLayoutManager(pVirtualEditPad->GetLayoutManager()),
      m_pModuleManager(pVirtualEditPad->GetModuleManager()),
      m_hWinEdit(-1),
      m_editInfo{} {}

void CWsVirtualEditModule::InitKeypadDrawVariablesBeforeKeyTouch(WsVEModuleEventInfo* pInfo) {
  pInfo->bDrawKeypad = FALSE;
  pInfo->bDrawEdit = FALSE;
  pInfo->bDrawMain = FALSE;
  pInfo->bDrawPrevButton = FALSE;
  pInfo->bResetSelectFlag = FALSE;
}

WsVEModuleEventInfo* CWsVirtualEditModule::NewModuleEventInfo(const char* pClassName) {
  auto* pInfo = static_cast<WsVEModuleEventInfo*>(
      MemCallocTraceEx(HEAP_APP, 1, sizeof(WsVEModuleEventInfo), __FILE__, __LINE__));
  if (pInfo == nullptr) {
    // Without its record the module answers every touch with FALSE.
    SysSetLastError(0x20029);
    SysDebugPrintf(WS_CODE_INFO, "%s::%s : Information pointer of constructor window is invalid!\n",
                   pClassName, pClassName);
    return nullptr;
  }
  pInfo->keyIndex = -1;
  pInfo->prevIndex = -1;
  pInfo->hWinDestEdit = -1;
  InitKeypadDrawVariablesBeforeKeyTouch(pInfo);
  pInfo->buttonActionType = VE_BUTTON_TOUCH_ACTION_CONTINUE;
  return pInfo;
}

void CWsVirtualEditModule::FreeModuleEventInfo(WsVEModuleEventInfo* pInfo) {
  if (pInfo != nullptr) MemFreeTraceMultiHeap(pInfo, __FILE__, __LINE__);
}

BOOL CWsVirtualEditModule::CanDrawKeypad(HGC hGC, const WsVEKeypadInfo* pKeypadInfo,
                                         const char* pClassName) {
  if (!WmVerifyGC(hGC)) {
    _SysSaveAssertMsg("%s::draw : invalid GC handler = %d\n", pClassName, (int)hGC);
    REQUIRE_TEXT(FALSE, "WmVerifyGC(hGC)");
    return FALSE;
  }
  if (pKeypadInfo == nullptr) return FALSE;
  if (pKeypadInfo->nTotalButton > VIRTUALEDIT_KEYPAD_MAX) {
    _SysSaveAssertMsg("%s::draw : invalid button count\n", pClassName);
    REQUIRE_TEXT(FALSE, "m_pKeypadInfo->nTotalButton<VIRTUALEDIT_KEYPAD_MAX+1");
    return FALSE;
  }
  return pKeypadInfo->nTotalButton > 0;
}

BOOL CWsVirtualEditModule::HasValidUdbEdit() const {
  return VEZU::CWmWindowManager::GetInstance()->IsWindowValid(
      m_pVirtualEditPad->GetUDBEditWindow());
}

// ---- Steps the modules share --------------------------------------------------------------

BOOL VeModuleCreateGC(HWIN hWin, HGC* phGC) {
  *phGC = WmCreateClientGC(hWin);
  return *phGC != 0 && *phGC != (HGC)-1;
}

BOOL VeModuleKeypadGC(CWsVirtualEditPad* pad, const char* pModule, const char* pSep,
                      const char* pWho, HGC* phGC) {
  if (VeModuleCreateGC(pad->GetMainSimpleWindow(), phGC)) return TRUE;
  SysDebugPrintf(WS_CODE_INFO, "%s::%s %s can't create GC\n", pModule, pWho, pSep);
  SysSetLastError(0x20029);
  return FALSE;
}

void VeModulePut(MCHAR* pDest, const char* text) {
  int i = 0;
  for (; text[i] != 0 && i < VIRTUALEDIT_BUTTONCHAR_MAX - 1; i++)
    pDest[i] = (MCHAR)(unsigned char)text[i];
  pDest[i] = 0;
}

void VeModulePutChars(MCHAR* pDest, std::initializer_list<MCHAR> chars) {
  int i = 0;
  for (MCHAR c : chars) pDest[i++] = c;
  pDest[i] = 0;
}

int VeModuleFindButton(CWsVirtualEditPad* pad, CWsVirtualEditLayoutManager* pLayout,
                       const WmEvent& event) {
  VEZU::CWmWindowManager* pWinManager = VEZU::CWmWindowManager::GetInstance();
  WmEvent e = event;
  if (const VEZU::CWmWindow* pSimple = pWinManager->GetWindow(pad->GetMainSimpleWindow())) {
    e.touch.rectX = (INT16)(e.touch.rectX + pSimple->GetAbsRect().x);
    e.touch.rectY = (INT16)(e.touch.rectY + pSimple->GetAbsRect().y);
  }
  return pLayout->FindButtonIndexByTocuhEvent(e);
}

HWIN VeModuleDestination(CWsVirtualEditPad* pad, const char* pEditInvalid, const char* pUdbInvalid,
                         const char* pNotFocused) {
  VEZU::CWmWindowManager* pWinManager = VEZU::CWmWindowManager::GetInstance();
  const HWIN hFocus = pWinManager->GetFocusWindow(CWmLibGetScreen(pad->GetHandle()));
  if (hFocus == pad->GetEditWindow() && hFocus != -1) {
    if (!pWinManager->IsWindowValid(pad->GetEditWindow())) {
      _SysSaveAssertMsg("%s", pEditInvalid);
      REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(m_pVirtualEditPad->GetEditWindow())");
      return -1;
    }
    return pad->GetEditWindow();
  }
  if (hFocus != pad->GetUDBEditWindow() || hFocus == -1) {
    SysDebugPrintf(WS_CODE_INFO, "%s", pNotFocused);
    return -1;
  }
  if (!pWinManager->IsWindowValid(pad->GetUDBEditWindow())) {
    _SysSaveAssertMsg("%s", pUdbInvalid);
    REQUIRE_TEXT(FALSE, "pWinManager->IsWindowValid(m_pVirtualEditPad->GetUDBEditWindow())");
    return -1;
  }
  return pad->GetUDBEditWindow();
}

void VeModuleNotify(CWsVirtualEditPad* pad, UINT16 code, int keyIndex) {
  VEZU::CWmWindowManager::GetInstance()->NotifyWindow(pad->GetHandle(), pad->GetHandle(), code,
                                                      (ULONG)keyIndex, 0, nullptr);
}

void VeModuleKeySound(CWsVirtualEditPad* pad, HWIN hWinDest, int key, BOOL bQwerty) {
  const VEZU::CWmWindow* pDest = VEZU::CWmWindowManager::GetInstance()->GetWindow(hWinDest);
  if (pDest != nullptr && pDest->GetWindowType() == WINDOW_EDITFIELD &&
      (pDest->GetWindowStyle() & EDITFIELD_STYLE_PASSWORD) != 0)
    pad->SetPasswordSoundEffect(key);
  else if (bQwerty)
    pad->SetQwertySoundEffect(key);
  else
    pad->SetNormalSoundEffect(key);
}

// ---- Module objects -----------------------------------------------------------------------

CWsVirtualEditModuleManager::~CWsVirtualEditModuleManager() {
  delete m_pNormalMTapModule;
  delete m_pNormalAmbigModule;
  delete m_pNormalNumModule;
  delete m_pNormalSymModule;
  delete m_pNormalPinyinModule;
  delete m_pNormalStrokeModule;
  delete m_pQwertyMTapModule;
  delete m_pQwertyAmbigModule;
  delete m_pQwertyNumModule;
  delete m_pQwertySymModule;
  delete m_pQwertyEmoticonModule;
  delete m_pHwr1BoxModule;
  delete m_pHwr4BoxModule;
  delete m_pHwrFullScreenModule;
}

namespace {

template <typename T>
CWsVirtualEditModule* MgrModuleOf(T*& pModule, CWsVirtualEditPad* pPad) {
  if (pModule == nullptr) {
    pModule = new T(pPad);
    if (pModule == nullptr) {
      SysSetLastError(0x20029);
      SysDebugPrintf(WS_CODE_INFO, "CWsVirtualEditModuleManager::getModule : no memory\n");
    }
  }
  return pModule;
}

}  // namespace

CWsVirtualEditModule* CWsVirtualEditModuleManager::GetModule(WsVEModuleType moduleType) {
  switch (moduleType) {
    case VE_MODULE_NORMAL_MTAP:
      return MgrModuleOf(m_pNormalMTapModule, m_pVirtualEditPad);
    case VE_MODULE_NORMAL_AMBIG:
      return MgrModuleOf(m_pNormalAmbigModule, m_pVirtualEditPad);
    case VE_MODULE_NORMAL_NUMERIC:
      return MgrModuleOf(m_pNormalNumModule, m_pVirtualEditPad);
    case VE_MODULE_NORMAL_SYMBOL:
      return MgrModuleOf(m_pNormalSymModule, m_pVirtualEditPad);
    case VE_MODULE_QWERTY_MTAP:
      return MgrModuleOf(m_pQwertyMTapModule, m_pVirtualEditPad);
    case VE_MODULE_QWERTY_AMBIG:
      return MgrModuleOf(m_pQwertyAmbigModule, m_pVirtualEditPad);
    case VE_MODULE_QWERTY_NUMERIC:
      return MgrModuleOf(m_pQwertyNumModule, m_pVirtualEditPad);
    case VE_MODULE_QWERTY_SYMBOL:
      return MgrModuleOf(m_pQwertySymModule, m_pVirtualEditPad);
    case VE_MODULE_QWERTY_TEXT_EMOTICONS:
      return MgrModuleOf(m_pQwertyEmoticonModule, m_pVirtualEditPad);
    case VE_MODULE_HWR_CONT_AMBIG:
    case VE_MODULE_HWR_CONT_MTAP:
    case VE_MODULE_HWR_CONT_NUMERIC:
    case VE_MODULE_HWR_CONT_SYMBOL:
    case VE_MODULE_HWR_CONT_PINYIN:
    case VE_MODULE_HWR_CONT_SSTROKE:
    case VE_MODULE_HWR_CONT_TSTROKE:
    case VE_MODULE_HWR_CONT_THAI:
    case VE_MODULE_HWR_CONT_VIETNAMESE:
      return MgrModuleOf(m_pHwr1BoxModule, m_pVirtualEditPad);
    case VE_MODULE_HWR_FULLSCREEN_PINYIN:
    case VE_MODULE_HWR_FULLSCREEN_SSTROKE:
    case VE_MODULE_HWR_FULLSCREEN_TSTROKE:
    case VE_MODULE_HWR_FULLSCREEN_THAI:
    case VE_MODULE_HWR_FULLSCREEN_VIETNAMESE:
    case VE_MODULE_HWR_FULLSCREEN_AMBIG:
    case VE_MODULE_HWR_FULLSCREEN_MTAP:
    case VE_MODULE_HWR_FULLSCREEN_NUMERIC:
    case VE_MODULE_HWR_FULLSCREEN_SYMBOL:
      return MgrModuleOf(m_pHwrFullScreenModule, m_pVirtualEditPad);
    case VE_MODULE_HWR_AMBIG:
    case VE_MODULE_HWR_MTAP:
    case VE_MODULE_HWR_NUMERIC:
    case VE_MODULE_HWR_SYMBOL:
    case VE_MODULE_HWR_PINYIN:
    case VE_MODULE_HWR_SSTROKE:
    case VE_MODULE_HWR_TSTROKE:
    case VE_MODULE_HWR_THAI:
    case VE_MODULE_HWR_VIETNAMESE:
      return MgrModuleOf(m_pHwr4BoxModule, m_pVirtualEditPad);
    case VE_MODULE_CHN_Pinyin:
      return MgrModuleOf(m_pNormalPinyinModule, m_pVirtualEditPad);
    case VE_MODULE_CHN_Sstroke:
    case VE_MODULE_CHN_Tstroke:
      return MgrModuleOf(m_pNormalStrokeModule, m_pVirtualEditPad);
    case VE_MODULE_QWERTY_PINYIN:
    case VE_MODULE_QWERTY_STROKE:
      return nullptr;
    default:
      if ((int)moduleType >= VE_MODULE_MAX) {
        _SysSaveAssertMsg("CWsVirtualEditModuleManager::getModule : invalid moduleType = %d\n",
                          (int)moduleType);
        REQUIRE_TEXT(FALSE, "moduleType>=VE_MODULE_NORMAL_MTAP && moduleType<VE_MODULE_MAX");
        return nullptr;
      }
      // Every type below VE_MODULE_MAX has a row above; kept for a type
      // added to the enumeration without a module.
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEditModuleManager::getModule : no module for moduleType = %d\n",
                     (int)moduleType);
      return nullptr;
  }
}

int CWsVirtualEditModuleManager::GetCurrentModuleType() const {
  const int moduleType =
      GetModuleType(m_pVirtualEditPad->GetInputType(), m_pVirtualEditPad->GetLayoutSubType());
  ASSERT_TEXT(moduleType != VE_MODULE_MAX, "moduleType != VE_MODULE_MAX");
  return moduleType;
}

CWsVirtualEditModule* CWsVirtualEditModuleManager::GetCurrentModule() {
  return GetModule((WsVEModuleType)GetCurrentModuleType());
}

// ---- Start, switch, hand-over -------------------------------------------------------------

BOOL CWsVirtualEditModuleManager::DoInit() {
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  CWsVirtualEditLayoutManager* pLayout = pad->GetLayoutManager();
  CWsVirtualEditModule* pCurModule = GetCurrentModule();
  if (pCurModule == nullptr) {
    _SysSaveAssertMsg("CWsVirtualEditModuleManager::doInit : CurModule is NULL!\n");
    REQUIRE_TEXT(FALSE, "pCurModule");
    return FALSE;
  }
  const WsEditInputType inputType = pad->GetInputType();
  if (pad->IsInitialized()) {
    switch (inputType) {
      case EDIT_INPUTTYPE_NORMAL:
        pLayout->UpdateNormalMultipTapSymbols();
        if (pad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON)
          pLayout->UpdateNormalSymbolTextEmoticons();
        else
          pLayout->UpdateNormalSymbols();
        break;
      case EDIT_INPUTTYPE_QWERTY:
        pLayout->UpdateQwertyMultipTapSymbols();
        pLayout->UpdateQwertySymbolTextEmoticons();
        break;
      case EDIT_INPUTTYPE_HWR:
      case EDIT_INPUTTYPE_HWR_CONTINUOUS:
      case EDIT_INPUTTYPE_HWR_FULLSCREEN:
        pLayout->UpdateHwrMultipTapSymbols();
        break;
      default:
        break;
    }
  }
  VEZU::CWmWindowManager* pWinManager = VEZU::CWmWindowManager::GetInstance();
  const HWIN hWinEdit = pWinManager->IsWindowValid(pad->GetUDBEditWindow())
                            ? pad->GetUDBEditWindow()
                            : pad->GetEditWindow();
  WsEditWindowInfo info = {};
  if (!CWsEdit::GetEditWindowInfo(hWinEdit, info)) info = {};
  pCurModule->BindEditWindow(hWinEdit, info);

  const BOOL bResult = pCurModule->Init();
  WsVEKeypadInfo* k = pLayout->GetKeypadInfo();
  if (bResult) {
    k->type = GetCurrentModuleType();
    k->bIsTypingEffect = FALSE;
  }
  CWsEdit* pEdit = info.pEdit;
  if (inputType == EDIT_INPUTTYPE_QWERTY && pad->GetInputMode() == EDIT_INPUTMODE_SYMBOL &&
      pEdit != nullptr && pEdit->IsEnabledTextEmoticon() &&
      pad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON) {
    k->iCurrrentSYMPage = 2;
    pLayout->UpdateSYMQwertyKeypadInputStringInfo();
  }
  return bResult;
}

BOOL CWsVirtualEditModuleManager::DoDraw(HGC hGC) {
  if (!WmVerifyGC(hGC)) {
    _SysSaveAssertMsg("CWsVirtualEditModuleManager::doDraw : Invalid GC = %d\n", (int)hGC);
    REQUIRE_TEXT(FALSE, "WmVerifyGC(hGC)");
    return FALSE;
  }
  CWsVirtualEditModule* pCurModule = GetCurrentModule();
  if (pCurModule == nullptr) {
    _SysSaveAssertMsg("CWsVirtualEditModuleManager::doDraw : CurModule is NULL!\n");
    REQUIRE_TEXT(FALSE, "pCurModule");
    return FALSE;
  }
  return pCurModule->Draw(hGC);
}

#define MGR_CURRENT_MODULE_OR_FAIL(op)                                               \
  CWsVirtualEditModule* pCurModule = GetCurrentModule();                             \
  if (pCurModule == nullptr) {                                                       \
    _SysSaveAssertMsg("CWsVirtualEditModuleManager::" op " : CurModule is NULL!\n"); \
    REQUIRE_TEXT(FALSE, "pCurModule");                                               \
    return FALSE;                                                                    \
  }

BOOL CWsVirtualEditModuleManager::DoTouchPressed(WmState* pState, const WmEvent& event) {
  MGR_CURRENT_MODULE_OR_FAIL("doTouchPressed")
  return pCurModule->TouchPressed(pState, event);
}

BOOL CWsVirtualEditModuleManager::DoTouchReleased(WmState* pState, const WmEvent& event) {
  MGR_CURRENT_MODULE_OR_FAIL("doTouchReleased")
  return pCurModule->TouchReleased(pState, event);
}

BOOL CWsVirtualEditModuleManager::DoTouchLongPressed(WmState* pState, const WmEvent& event) {
  MGR_CURRENT_MODULE_OR_FAIL("doTouchLongPressed")
  return pCurModule->TouchLongPressed(pState, event);
}

BOOL CWsVirtualEditModuleManager::DoTouchMoved(WmState* pState, const WmEvent& event) {
  MGR_CURRENT_MODULE_OR_FAIL("doTouchMoved")
  return pCurModule->TouchMoved(pState, event);
}

BOOL CWsVirtualEditModuleManager::DoTerminate() {
  const int moduleType = GetCurrentModuleType();
  MGR_CURRENT_MODULE_OR_FAIL("doTerminate")
  if (!pCurModule->Terminate()) return FALSE;
  m_pVirtualEditPad->GetLayoutManager()->GetKeypadInfo()->previousType = moduleType;
  return TRUE;
}

#undef MGR_CURRENT_MODULE_OR_FAIL

BOOL CWsVirtualEditModuleManager::ChangeModule(WsEditInputType inputType, int layoutSubType) {
  if ((unsigned)inputType >= (unsigned)EDIT_INPUTTYPE_MAX) {
    _SysSaveAssertMsg("CWsVirtualEditModuleManager::changeModule :invalid inputType = %d \n",
                      (int)inputType);
    REQUIRE_TEXT(FALSE, "(inputType>-1 && inputType<EDIT_INPUTTYPE_MAX)");
    return FALSE;
  }
  CWsVirtualEditPad* pad = m_pVirtualEditPad;
  if (!pad->IsInitialized()) return FALSE;
  const int previousType = GetCurrentModuleType();
  if (!DoTerminate()) return FALSE;
  pad->SetInputType(inputType);
  pad->SetLayoutSubType(layoutSubType);
  if (!DoInit()) return FALSE;
  WsVEKeypadInfo* k = pad->GetLayoutManager()->GetKeypadInfo();
  k->previousType = previousType;
  k->type = GetCurrentModuleType();
  return TRUE;
}

// ---- Reverse table ------------------------------------------------------------------------

BOOL CWsVirtualEditModuleManager::GetLayoutInfo(WsVEModuleType moduleType,
                                                WsEditInputType* pInputType, int* pSubType) {
  if (!ASSERT_TEXT(pInputType != nullptr, "pInputType")) return FALSE;
  if (!ASSERT_TEXT(pSubType != nullptr, "pSubType")) return FALSE;
  struct Row {
    WsEditInputType inputType;
    int subType;
  };
  static const Row kRows[] = {
      {EDIT_INPUTTYPE_NORMAL, 0},
      {EDIT_INPUTTYPE_NORMAL, 1},
      {EDIT_INPUTTYPE_NORMAL, 2},
      {EDIT_INPUTTYPE_NORMAL, 3},
      {EDIT_INPUTTYPE_QWERTY, 0},
      {EDIT_INPUTTYPE_QWERTY, 1},
      {EDIT_INPUTTYPE_QWERTY, 2},
      {EDIT_INPUTTYPE_QWERTY, 3},
      {EDIT_INPUTTYPE_MAX, -1},
      {EDIT_INPUTTYPE_HWR, 1},
      {EDIT_INPUTTYPE_HWR, 0},
      {EDIT_INPUTTYPE_HWR, 7},
      {EDIT_INPUTTYPE_HWR, 8},
      {EDIT_INPUTTYPE_HWR_CONTINUOUS, 7},
      {EDIT_INPUTTYPE_HWR_CONTINUOUS, 7},
      {EDIT_INPUTTYPE_HWR_CONTINUOUS, 7},
      {EDIT_INPUTTYPE_HWR_CONTINUOUS, 7},
      {EDIT_INPUTTYPE_NORMAL, 5},
      {EDIT_INPUTTYPE_NORMAL, 6},
      {EDIT_INPUTTYPE_NORMAL, 7},
      {EDIT_INPUTTYPE_QWERTY, 5},
      {EDIT_INPUTTYPE_QWERTY, 6},
  };
  const int t = (int)moduleType;
  if (t < 0 || t >= (int)(sizeof(kRows) / sizeof(kRows[0])) || kRows[t].subType < 0) {
    ASSERT_TEXT(FALSE, "0");
    return TRUE;
  }
  *pInputType = kRows[t].inputType;
  *pSubType = kRows[t].subType;
  return TRUE;
}

int CWsVirtualEditModuleManager::GetLayoutSubTypeByModuleType(int moduleType) {
  ASSERT_TEXT(moduleType < VE_MODULE_MAX && moduleType > -1,
              "(moduleType <VE_MODULE_MAX) && (moduleType>-1)");
  WsEditInputType inputType = EDIT_INPUTTYPE_NORMAL;
  int subType = 0;
  GetLayoutInfo((WsVEModuleType)moduleType, &inputType, &subType);
  return subType;
}

WsEditInputType CWsVirtualEditModuleManager::GetInputTypeByModuleType(int moduleType) {
  ASSERT_TEXT(moduleType < VE_MODULE_MAX && moduleType > -1,
              "(moduleType <VE_MODULE_MAX) && (moduleType>-1)");
  WsEditInputType inputType = EDIT_INPUTTYPE_NORMAL;
  int subType = 0;
  GetLayoutInfo((WsVEModuleType)moduleType, &inputType, &subType);
  return inputType;
}
