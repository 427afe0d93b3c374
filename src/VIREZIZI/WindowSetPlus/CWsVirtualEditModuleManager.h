// CWsVirtualEditModuleManager: the input-module manager of an on-screen
// keypad. It maps the pad's layout (input type and layout sub type) to the
// module type (WsVEModuleType) that both the modules and the keypad's
// layout manager follow, owns one object of each module class (made on
// first use), starts and leaves modules when the pad changes layout and
// hands the pad's drawing and keypad touches to the module in force. The
// module type in force is never stored here: it is recomputed from the
// pad on every call.
//
// Relies on the editor enumerations (CWsEdit.h), the module interface, the
// keypad window and its layout manager, and the system checks.
#pragma once

#include "CWsEdit.h"
#include "CWsVirtualEditModule.h"

class CWsVirtualEditPad;
class CWsVirtualEditNormalMTapModule;
class CWsVirtualEditNormalAmbigModule;
class CWsVirtualEditNormalNumModule;
class CWsVirtualEditNormalSymModule;
class CWsVirtualEditNormalPinyinModule;
class CWsVirtualEditNormalStrokeModule;
class CWsVirtualEditQwertyMTapModule;
class CWsVirtualEditQwertyAmbigModule;
class CWsVirtualEditQwertyNumModule;
class CWsVirtualEditQwertySymModule;
class CWsVirtualEditQwertyEmoticonModule;
class CWsVirtualEditHwr1BoxModule;
class CWsVirtualEditHwr4BoxModule;
class CWsVirtualEditHwrFullScreenModule;

enum WsVEModuleType : UINT8 {
  VE_MODULE_NORMAL_MTAP = 0,
  VE_MODULE_NORMAL_AMBIG = 1,
  VE_MODULE_NORMAL_NUMERIC = 2,
  VE_MODULE_NORMAL_SYMBOL = 3,
  VE_MODULE_QWERTY_MTAP = 4,
  VE_MODULE_QWERTY_AMBIG = 5,
  VE_MODULE_QWERTY_NUMERIC = 6,
  VE_MODULE_QWERTY_SYMBOL = 7,
  VE_MODULE_QWERTY_TEXT_EMOTICONS = 8,
  VE_MODULE_HWR_AMBIG = 9,
  VE_MODULE_HWR_MTAP = 10,
  VE_MODULE_HWR_NUMERIC = 11,
  VE_MODULE_HWR_SYMBOL = 12,
  VE_MODULE_HWR_CONT_AMBIG = 13,
  VE_MODULE_HWR_CONT_MTAP = 14,
  VE_MODULE_HWR_CONT_NUMERIC = 15,
  VE_MODULE_HWR_CONT_SYMBOL = 16,
  VE_MODULE_CHN_Pinyin = 17,
  VE_MODULE_CHN_Sstroke = 18,
  VE_MODULE_CHN_Tstroke = 19,
  VE_MODULE_QWERTY_PINYIN = 20,
  VE_MODULE_QWERTY_STROKE = 21,
  VE_MODULE_HWR_PINYIN = 22,
  VE_MODULE_HWR_SSTROKE = 23,
  VE_MODULE_HWR_TSTROKE = 24,
  VE_MODULE_HWR_CONT_PINYIN = 25,
  VE_MODULE_HWR_CONT_SSTROKE = 26,
  VE_MODULE_HWR_CONT_TSTROKE = 27,
  VE_MODULE_HWR_FULLSCREEN_PINYIN = 28,
  VE_MODULE_HWR_FULLSCREEN_SSTROKE = 29,
  VE_MODULE_HWR_FULLSCREEN_TSTROKE = 30,
  VE_MODULE_HWR_THAI = 31,
  VE_MODULE_HWR_CONT_THAI = 32,
  VE_MODULE_HWR_FULLSCREEN_THAI = 33,
  VE_MODULE_HWR_VIETNAMESE = 34,
  VE_MODULE_HWR_CONT_VIETNAMESE = 35,
  VE_MODULE_HWR_FULLSCREEN_VIETNAMESE = 36,
  VE_MODULE_HWR_FULLSCREEN_AMBIG = 37,
  VE_MODULE_HWR_FULLSCREEN_MTAP = 38,
  VE_MODULE_HWR_FULLSCREEN_NUMERIC = 39,
  VE_MODULE_HWR_FULLSCREEN_SYMBOL = 40,
  VE_MODULE_MAX = 41,
};

class CWsVirtualEditModuleManager {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditModuleManager(CWsVirtualEditPad* pPad) : m_pVirtualEditPad(pPad) {}
  // Deletes every module that was made.
  ~CWsVirtualEditModuleManager();
  CWsVirtualEditPad* GetVirtualEditPad() const { return m_pVirtualEditPad; }

  // The module type of a layout; an input type without modules is the
  // REQUIRE report and VE_MODULE_NORMAL_MTAP.
  WsVEModuleType GetModuleType(WsEditInputType inputType, int subType) const;
  WsVEModuleType GetNormalModuleType(int subType) const;
  WsVEModuleType GetQwertyModuleType(int subType) const;
  WsVEModuleType GetHWRModuleType(int subType) const;
  WsVEModuleType GetHWRContModuleType(int subType) const;
  WsVEModuleType GetHWRFullScreenModuleType(int subType) const;

  // GetModuleType of the pad's input type and layout sub type.
  int GetCurrentModuleType() const;
  // The module object of a type, made on first request; null for the
  // QWERTY Chinese types and for an invalid type.
  CWsVirtualEditModule* GetModule(WsVEModuleType moduleType);
  CWsVirtualEditModule* GetCurrentModule();

  // Starts the module in force: the layout's character tables refreshed,
  // the module bound to the pad's edit window (the add-word field while
  // it is open) and its Init run.
  BOOL DoInit();
  BOOL DoDraw(HGC hGC);
  BOOL DoTouchPressed(WmState* pState, const WmEvent& event);
  BOOL DoTouchReleased(WmState* pState, const WmEvent& event);
  BOOL DoTouchLongPressed(WmState* pState, const WmEvent& event);
  BOOL DoTouchMoved(WmState* pState, const WmEvent& event);
  // Leaves the module in force; on success the keypad record's previous
  // type becomes its type.
  BOOL DoTerminate();
  // Leaves the module in force and starts the one of the new layout,
  // which the pad takes. FALSE (nothing changed) for an invalid input
  // type, a pad not yet initialised or a module that would not leave.
  BOOL ChangeModule(WsEditInputType inputType, int layoutSubType);

  // The layout of a module type (reverse table); types without a row are
  // the ASSERT report "0" with the outputs untouched.
  BOOL GetLayoutInfo(WsVEModuleType moduleType, WsEditInputType* pInputType, int* pSubType);
  int GetLayoutSubTypeByModuleType(int moduleType);
  WsEditInputType GetInputTypeByModuleType(int moduleType);

 private:
  CWsVirtualEditPad* m_pVirtualEditPad;
  // One object per module class.
  CWsVirtualEditNormalMTapModule* m_pNormalMTapModule = nullptr;
  CWsVirtualEditNormalAmbigModule* m_pNormalAmbigModule = nullptr;
  CWsVirtualEditNormalNumModule* m_pNormalNumModule = nullptr;
  CWsVirtualEditNormalSymModule* m_pNormalSymModule = nullptr;
  CWsVirtualEditNormalPinyinModule* m_pNormalPinyinModule = nullptr;
  CWsVirtualEditNormalStrokeModule* m_pNormalStrokeModule = nullptr;
  CWsVirtualEditQwertyMTapModule* m_pQwertyMTapModule = nullptr;
  CWsVirtualEditQwertyAmbigModule* m_pQwertyAmbigModule = nullptr;
  CWsVirtualEditQwertyNumModule* m_pQwertyNumModule = nullptr;
  CWsVirtualEditQwertySymModule* m_pQwertySymModule = nullptr;
  CWsVirtualEditQwertyEmoticonModule* m_pQwertyEmoticonModule = nullptr;
  CWsVirtualEditHwr1BoxModule* m_pHwr1BoxModule = nullptr;
  CWsVirtualEditHwr4BoxModule* m_pHwr4BoxModule = nullptr;
  CWsVirtualEditHwrFullScreenModule* m_pHwrFullScreenModule = nullptr;
};
