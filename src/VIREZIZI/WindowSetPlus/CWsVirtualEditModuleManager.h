// CWsVirtualEditModuleManager: the input-module manager of an on-screen
// keypad. This holds the mapping from the pad's layout (input type and
// layout sub type) to the module type (WsVEModuleType) that both the
// modules and the keypad's layout manager follow.
//
// Relies on the editor enumerations (CWsEdit.h) and the system checks.
#pragma once

#include "CWsEdit.h"

class CWsVirtualEditPad;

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
  CWsVirtualEditPad* GetVirtualEditPad() const { return m_pVirtualEditPad; }

  // The module type of a layout; an input type without modules is the
  // REQUIRE report and VE_MODULE_NORMAL_MTAP.
  WsVEModuleType GetModuleType(WsEditInputType inputType, int subType) const;
  WsVEModuleType GetNormalModuleType(int subType) const;
  WsVEModuleType GetQwertyModuleType(int subType) const;
  WsVEModuleType GetHWRModuleType(int subType) const;
  WsVEModuleType GetHWRContModuleType(int subType) const;
  WsVEModuleType GetHWRFullScreenModuleType(int subType) const;

 private:
  CWsVirtualEditPad* m_pVirtualEditPad;
};
