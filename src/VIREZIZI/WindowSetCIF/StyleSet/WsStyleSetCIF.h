// The flat functions of one style set (a WsStyleSet, which is the
// CWsStyleSet object): creating, cloning and destroying it, its fields,
// its forty items, its pictures and its file. A null set (or a null item
// where one is passed) gives FALSE, 0 or null and touches nothing.
//
// The functions whose names begin with an underscore take the caller's
// source file and line for the traced heap; callers use the forms without
// the underscore, which add them.
//
// Belongs to the widget-set component; relies on the style sets of the
// widget library.
#pragma once

#include "WsStyleSetTypeCIF.h"

// ---- Creation ----
// A new set (logs the sizes of the records and the classes they mirror);
// null when it cannot be made.
WsStyleSet* _WsCreateStyleSet(const char* pszName, WsStyleBackgroundKind backgroundKind,
                              const char* pszBaseImagePath, char* szFileName, int nLine);
#define WsCreateStyleSet(pszName, backgroundKind, pszBaseImagePath) \
  _WsCreateStyleSet((pszName), (backgroundKind), (pszBaseImagePath), (char*)__FILE__, __LINE__)
// Frees the set and its pictures (nothing for null); TRUE.
BOOL WsDestroyStyleSet(WsStyleSet* pStyleSet);
WsStyleSet* _WsCloneStyleSet(const WsStyleSet* pStyleSet, char* szFileName, int nLine);
#define WsCloneStyleSet(pStyleSet) _WsCloneStyleSet((pStyleSet), (char*)__FILE__, __LINE__)

// ---- Fields ----
BOOL WsSetStyleSetPredefined(WsStyleSet* pStyleSet, BOOL bPredefined);
BOOL WsGetStyleSetPredefined(const WsStyleSet* pStyleSet);
BOOL WsSetStyleSetName(WsStyleSet* pStyleSet, const char* pszName);
BOOL WsGetStyleSetName(const WsStyleSet* pStyleSet, char* pszName);
BOOL WsSetStyleSetBackgroundKind(WsStyleSet* pStyleSet, int backgroundKind);
int WsGetStyleSetBackgroundKind(const WsStyleSet* pStyleSet);
BOOL _WsSetStyleSetBaseImagePath(WsStyleSet* pStyleSet, const char* pszBaseImagePath,
                                 char* szFileName, int nLine);
#define WsSetStyleSetBaseImagePath(pStyleSet, pszBaseImagePath) \
  _WsSetStyleSetBaseImagePath((pStyleSet), (pszBaseImagePath), (char*)__FILE__, __LINE__)
BOOL WsGetStyleSetBaseImagePath(const WsStyleSet* pStyleSet, char* pszBaseImagePath);
BOOL _WsSetStyleSetBackgroundKindAndBaseImagePath(WsStyleSet* pStyleSet, int backgroundKind,
                                                  const char* pszBaseImagePath, char* szFileName,
                                                  int nLine);
#define WsSetStyleSetBackgroundKindAndBaseImagePath(pStyleSet, backgroundKind, pszBaseImagePath)  \
  _WsSetStyleSetBackgroundKindAndBaseImagePath((pStyleSet), (backgroundKind), (pszBaseImagePath), \
                                               (char*)__FILE__, __LINE__)
BOOL WsGetStyleSetBackgroundKindAndBaseImagePath(const WsStyleSet* pStyleSet, int* pBackgroundKind,
                                                 char* pszBaseImagePath);
BOOL _WsSetStyleSetBaseImage(WsStyleSet* pStyleSet, WmBitmap* pBaseImage, char* szFileName,
                             int nLine);
#define WsSetStyleSetBaseImage(pStyleSet, pBaseImage) \
  _WsSetStyleSetBaseImage((pStyleSet), (pBaseImage), (char*)__FILE__, __LINE__)
BOOL WsSetStyleSetBackgroundKindAndBaseImage(WsStyleSet* pStyleSet, int backgroundKind,
                                             WmBitmap* pBaseImage);
BOOL WsSetStyleSetAdditionalImagePath(WsStyleSet* pStyleSet, const char* pszPath, int itemIndex);
BOOL WsGetStyleSetAdditionalImagePath(const WsStyleSet* pStyleSet, char* pszPath, int itemIndex);
BOOL WsSetStyleSetCustomData(WsStyleSet* pStyleSet, int id, int intData);
int WsGetStyleSetCustomData(const WsStyleSet* pStyleSet, int id);

// ---- Items ----
// FALSE also for a null item; the set unchanged then.
BOOL WsSetStyleSetItem(WsStyleSet* pStyleSet, WsStyleID styleIndex, const WsStyleItem* pStyleItem);
BOOL WsGetStyleSetItemData(const WsStyleSet* pStyleSet, WsStyleID styleIndex,
                           WsStyleItem* pStyleItem);
// The item inside the set (null for an index outside the set).
WsStyleItem* WsGetStyleSetItem(WsStyleSet* pStyleSet, WsStyleID styleIndex);

// ---- Pictures and the file ----
BOOL WsGenerateStyleSetBackgroundImage(WsStyleSet* pStyleSet);
WmBitmap* WsGetStyleSetBackgroundImage(const WsStyleSet* pStyleSet);
BOOL WsSetStyleSetPreviewImage(WsStyleSet* pStyleSet, HWIN hWinMain);
WmBitmap* WsGetStyleSetPreviewImage(const WsStyleSet* pStyleSet);
BOOL WsSaveStyleSet(const WsStyleSet* pStyleSet, const char* pszfilePath);
BOOL _WsLoadStyleSet(WsStyleSet* pStyleSet, const char* pszfilePath, char* szFileName, int nLine);
#define WsLoadStyleSet(pStyleSet, pszfilePath) \
  _WsLoadStyleSet((pStyleSet), (pszfilePath), (char*)__FILE__, __LINE__)
