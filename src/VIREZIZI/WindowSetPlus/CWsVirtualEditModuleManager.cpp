// The layout-to-module mapping of the on-screen keypads
// (CWsVirtualEditModuleManager.h): one table per input type, indexed by
// the layout sub type. A sub type past its table is the ASSERT report "0"
// and falls back to the family's first module (the handwriting families
// fall back to the box handwriting multi-tap module).
//
// Relies on the system checks.
#include "CWsVirtualEditModuleManager.h"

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
