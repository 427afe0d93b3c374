// The flat functions of one style set (WsStyleSetCIF.h).
//
// Belongs to the widget-set component; relies on the style sets of the
// widget library.
#include "WsStyleSetCIF.h"

WsStyleSet* _WsCreateStyleSet(const char* pszName, WsStyleBackgroundKind backgroundKind,
                              const char* pszBaseImagePath, char* szFileName, int nLine) {
  SysDebugPrintf(MID_EXCEPTION,
                 "\n sizeof(WsStyleSet)=%d \n sizeof(CWsStyleSet)=%d \n sizeof(WsStyleItem)=%d \n "
                 "sizeof(CWsStyleSetItem)=%d \n",
                 (int)sizeof(WsStyleSet), (int)sizeof(CWsStyleSet), (int)sizeof(WsStyleItem),
                 (int)sizeof(CWsStyleSetItem));
  return WsStyleSetRecord(
      CWsStyleSet::Create(pszName, backgroundKind, pszBaseImagePath, szFileName, nLine));
}

BOOL WsDestroyStyleSet(WsStyleSet* pStyleSet) {
  delete WsStyleSetObject(pStyleSet);
  return TRUE;
}

WsStyleSet* _WsCloneStyleSet(const WsStyleSet* pStyleSet, char* szFileName, int nLine) {
  if (pStyleSet == nullptr) return nullptr;
  return WsStyleSetRecord(WsStyleSetObject(pStyleSet)->Clone(szFileName, nLine));
}

// ---- Fields ----

BOOL WsSetStyleSetPredefined(WsStyleSet* pStyleSet, BOOL bPredefined) {
  if (pStyleSet == nullptr) return FALSE;
  WsStyleSetObject(pStyleSet)->SetPredefined(bPredefined);
  return TRUE;
}
BOOL WsGetStyleSetPredefined(const WsStyleSet* pStyleSet) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->GetPredefined() : FALSE;
}
BOOL WsSetStyleSetName(WsStyleSet* pStyleSet, const char* pszName) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->SetName(pszName) : FALSE;
}
BOOL WsGetStyleSetName(const WsStyleSet* pStyleSet, char* pszName) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->GetName(pszName) : FALSE;
}
BOOL WsSetStyleSetBackgroundKind(WsStyleSet* pStyleSet, int backgroundKind) {
  if (pStyleSet == nullptr) return FALSE;
  WsStyleSetObject(pStyleSet)->SetBackgroundKind((WsStyleBackgroundKind)backgroundKind);
  return TRUE;
}
int WsGetStyleSetBackgroundKind(const WsStyleSet* pStyleSet) {
  return pStyleSet != nullptr ? (int)WsStyleSetObject(pStyleSet)->GetBackgroundKind() : 0;
}
BOOL _WsSetStyleSetBaseImagePath(WsStyleSet* pStyleSet, const char* pszBaseImagePath,
                                 char* szFileName, int nLine) {
  return pStyleSet != nullptr
             ? WsStyleSetObject(pStyleSet)->SetBaseImagePath(pszBaseImagePath, szFileName, nLine)
             : FALSE;
}
BOOL WsGetStyleSetBaseImagePath(const WsStyleSet* pStyleSet, char* pszBaseImagePath) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->GetBaseImagePath(pszBaseImagePath)
                              : FALSE;
}
BOOL _WsSetStyleSetBackgroundKindAndBaseImagePath(WsStyleSet* pStyleSet, int backgroundKind,
                                                  const char* pszBaseImagePath, char* szFileName,
                                                  int nLine) {
  if (pStyleSet == nullptr) return FALSE;
  return WsStyleSetObject(pStyleSet)->SetBackgroundKindAndBaseImagePath(
      (WsStyleBackgroundKind)backgroundKind, pszBaseImagePath, szFileName, nLine);
}
BOOL WsGetStyleSetBackgroundKindAndBaseImagePath(const WsStyleSet* pStyleSet, int* pBackgroundKind,
                                                 char* pszBaseImagePath) {
  if (pStyleSet == nullptr) return FALSE;
  WsStyleBackgroundKind kind = pBackgroundKind != nullptr ? (WsStyleBackgroundKind)*pBackgroundKind
                                                          : WS_STYLE_BACKGROUND_NONE;
  const BOOL bResult = WsStyleSetObject(pStyleSet)->GetBackgroundKindAndBaseImagePath(
      pBackgroundKind != nullptr ? &kind : nullptr, pszBaseImagePath);
  if (pBackgroundKind != nullptr) *pBackgroundKind = (int)kind;
  return bResult;
}
BOOL _WsSetStyleSetBaseImage(WsStyleSet* pStyleSet, WmBitmap* pBaseImage, char* szFileName,
                             int nLine) {
  return pStyleSet != nullptr
             ? WsStyleSetObject(pStyleSet)->SetBaseImage(pBaseImage, szFileName, nLine)
             : FALSE;
}
BOOL WsSetStyleSetBackgroundKindAndBaseImage(WsStyleSet* pStyleSet, int backgroundKind,
                                             WmBitmap* pBaseImage) {
  if (pStyleSet == nullptr) return FALSE;
  return WsStyleSetObject(pStyleSet)->SetBackgroundKindAndBaseImage(
      (WsStyleBackgroundKind)backgroundKind, pBaseImage);
}
BOOL WsSetStyleSetAdditionalImagePath(WsStyleSet* pStyleSet, const char* pszPath, int itemIndex) {
  return pStyleSet != nullptr
             ? WsStyleSetObject(pStyleSet)->SetAdditionalImagePath(pszPath, itemIndex)
             : FALSE;
}
BOOL WsGetStyleSetAdditionalImagePath(const WsStyleSet* pStyleSet, char* pszPath, int itemIndex) {
  return pStyleSet != nullptr
             ? WsStyleSetObject(pStyleSet)->GetAdditionalImagePath(pszPath, itemIndex)
             : FALSE;
}
BOOL WsSetStyleSetCustomData(WsStyleSet* pStyleSet, int id, int intData) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->SetCustomData(id, intData) : FALSE;
}
int WsGetStyleSetCustomData(const WsStyleSet* pStyleSet, int id) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->GetCustomData(id) : 0;
}

// ---- Items ----

BOOL WsSetStyleSetItem(WsStyleSet* pStyleSet, WsStyleID styleIndex, const WsStyleItem* pStyleItem) {
  if (pStyleSet == nullptr || pStyleItem == nullptr) return FALSE;
  return WsStyleSetObject(pStyleSet)->SetItem(styleIndex, WsStyleItemObject(pStyleItem));
}
BOOL WsGetStyleSetItemData(const WsStyleSet* pStyleSet, WsStyleID styleIndex,
                           WsStyleItem* pStyleItem) {
  if (pStyleSet == nullptr || pStyleItem == nullptr) return FALSE;
  return WsStyleSetObject(pStyleSet)->GetItemData(styleIndex, WsStyleItemObject(pStyleItem));
}
WsStyleItem* WsGetStyleSetItem(WsStyleSet* pStyleSet, WsStyleID styleIndex) {
  if (pStyleSet == nullptr) return nullptr;
  return reinterpret_cast<WsStyleItem*>(WsStyleSetObject(pStyleSet)->GetItem(styleIndex));
}

// ---- Pictures and the file ----

BOOL WsGenerateStyleSetBackgroundImage(WsStyleSet* pStyleSet) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->GenerateBackgroundImage() : FALSE;
}
WmBitmap* WsGetStyleSetBackgroundImage(const WsStyleSet* pStyleSet) {
  return pStyleSet != nullptr
             ? const_cast<WmBitmap*>(WsStyleSetObject(pStyleSet)->GetBackgroundImage())
             : nullptr;
}
BOOL WsSetStyleSetPreviewImage(WsStyleSet* pStyleSet, HWIN hWinMain) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->SetPreviewImage(hWinMain) : FALSE;
}
WmBitmap* WsGetStyleSetPreviewImage(const WsStyleSet* pStyleSet) {
  return pStyleSet != nullptr
             ? const_cast<WmBitmap*>(WsStyleSetObject(pStyleSet)->GetPreviewImage())
             : nullptr;
}
BOOL WsSaveStyleSet(const WsStyleSet* pStyleSet, const char* pszfilePath) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->Save(pszfilePath) : FALSE;
}
BOOL _WsLoadStyleSet(WsStyleSet* pStyleSet, const char* pszfilePath, char* szFileName, int nLine) {
  return pStyleSet != nullptr ? WsStyleSetObject(pStyleSet)->Load(pszfilePath, szFileName, nLine)
                              : FALSE;
}
