// The flat functions of the flash window (WsFlashCIF.h).
//
// Belongs to the widget-set component; relies on the flash window, the
// window manager core, the graphics core and the flat-function frame.
#include "WsFlashCIF.h"

#include "WsCifListenerHold.h"
#include "WsFunctionFrame.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

CWsFlash* FlashOf(HWIN hWin) { return WsFrameQuietWindow<CWsFlash>(hWin); }

// Reads a value the flash window gives as an int into the caller's
// variable of type T; the caller's variable keeps its value when the
// window gives none.
template <class T, class Get>
BOOL GetAsInt(T* pOut, Get get) {
  if (pOut == nullptr) return get(nullptr);
  int value = (int)*pOut;
  const BOOL bResult = get(&value);
  *pOut = (T)value;
  return bResult;
}
}  // namespace

// ---- Creation ----

HWIN WsCreateFlash(HWIN hWinParent, WsFlashStyle style, int rectX, int rectY, int rectW, int rectH,
                   char* szFilename, void* renderCallback, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsFlash* pFlash = CWsFlash::Create(hWinParent, style, rectX, rectY, rectW, rectH, szFilename,
                                      renderCallback, listeners.Get());
  if (pFlash == nullptr || pFlash->GetHandle() == -1) {
    SysDebugPrintf(MID_EXCEPTION, "WsCreateFlash: Create is failed!\n");
    return -1;
  }
  return pFlash->GetHandle();
}

HWIN WsCreateFlashForm(HWIN hWinParent, WsFlashStyle style, int did, int form, int item,
                       char* szFilename, void* renderCallback, WmEventMapEntry* pEventMap) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  const HWIN hWin = WsCreateFlash(hWinParent, style, rect.x, rect.y, rect.w, rect.h, szFilename,
                                  renderCallback, pEventMap);
  if (hWin == -1) {
    SysDebugPrintf(MID_EXCEPTION, "WsCreateFlashForm: Create is failed!\n");
    return -1;
  }
  RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// ---- Playing ----

BOOL WsPlayFlash(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->Play() : FALSE;
}
BOOL WsStopFlash(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->Stop() : FALSE;
}
BOOL WsPauseFlash(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->Pause() : FALSE;
}
BOOL WsResumeFlash(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->Resume() : FALSE;
}
BOOL WsPlayFlashByShowFlag(HWIN hWin, BOOL bShow) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->PlayByShowFlag(bShow) : FALSE;
}
BOOL WsDrawFlashImage(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->DrawImage() : FALSE;
}
BOOL WsShowFlashImage(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->ShowImage() : FALSE;
}
BOOL WsPassFlashFrame(HWIN hWin, int frameCount) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->PassFrame(frameCount) : FALSE;
}
BOOL WsGetFlashFrameCount(HWIN hWin, int* pFrameCount) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetFrameCount(pFrameCount) : FALSE;
}
BOOL WsGetFlashPlayState(HWIN hWin, WsFlashPlayState* pPlayState) {
  CWsFlash* p = FlashOf(hWin);
  if (p == nullptr) return FALSE;
  return GetAsInt(pPlayState, [p](int* v) { return p->GetPlayState(v); });
}
BOOL WsSetFlashShowState(HWIN hWin, BOOL bShow) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetShowState(bShow) : FALSE;
}
BOOL WsGetFlashShowState(HWIN hWin, BOOL* pbShow) {
  CWsFlash* p = FlashOf(hWin);
  if (p == nullptr) return FALSE;
  return GetAsInt(pbShow, [p](int* v) { return p->GetShowState(v); });
}
BOOL WsSetFlashImgDrawState(HWIN hWin, BOOL bDraw) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetImgDrawState(bDraw) : FALSE;
}
BOOL WsIsFlashFirstDepth(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->IsFlashFirstDepth() : TRUE;
}

// ---- Settings ----

BOOL WsSetFlashQuality(HWIN hWin, WsFlashQuality quality) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetQuality(quality) : FALSE;
}
BOOL WsGetFlashQuality(HWIN hWin, WsFlashQuality* pQuality) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetQuality(pQuality) : FALSE;
}
BOOL WsSetFlashRepeatMode(HWIN hWin, WsFlashRepeatMode repeatMode) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetRepeatMode(repeatMode) : FALSE;
}
BOOL WsGetFlashRepeatMode(HWIN hWin, WsFlashRepeatMode* pRepeatMode) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetRepeatMode(pRepeatMode) : FALSE;
}
BOOL WsSetFlashFullUpdate(HWIN hWin, BOOL bFullUpdate) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetFullUpdate(bFullUpdate) : FALSE;
}
BOOL WsGetFlashDimension(HWIN hWin, int* pWidth, int* pHeight) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetDimension(pWidth, pHeight) : FALSE;
}
HFLASH WsGetFlashPlayerHandle(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetPlayerHandle() : -1;
}
BOOL WsSetFlashClipRect(HWIN hWin, int rectX, int rectY, int rectW, int rectH) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetClipRect(rectX, rectY, rectW, rectH) : FALSE;
}
BOOL WsGetFlashClipRect(HWIN hWin, WmRect* pRect) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetClipRect(pRect) : FALSE;
}
BOOL WsSetFlashBgColor(HWIN hWin, COLOR color) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetFlashBgColor(color) : FALSE;
}
BOOL WsGetFlashBgColor(HWIN hWin, COLOR* pColor) {
  CWsFlash* p = FlashOf(hWin);
  if (p == nullptr) return FALSE;
  return GetAsInt(pColor, [p](int* v) { return p->GetFlashBgColor(v); });
}
BOOL WsSetFlashTransparentLevel(HWIN hWin, int level) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetTransparentLevel(level) : FALSE;
}
BOOL WsSetFlashSlowAnimation(HWIN hWin, BOOL bSlow) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetSlowAnimation(bSlow) : FALSE;
}
BOOL WsGetFlashSlowAnimation(HWIN hWin, BOOL* pbSlow) {
  CWsFlash* p = FlashOf(hWin);
  if (p == nullptr) return FALSE;
  return GetAsInt(pbSlow, [p](int* v) { return p->GetSlowAnimation(v); });
}
BOOL WsSetFlashDeviceTextStrokeColor(HWIN hWin, COLOR color) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetDeviceTextStrokeColor(color) : FALSE;
}
BOOL WsEnableFlashThemeBgBitmap(HWIN hWin, BOOL bEnable) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->EnableThemeBgBitmap(bEnable) : FALSE;
}
BOOL WsSetFlashProtoAccount(HWIN hWin, int hProtoAccount) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetProtoAccount(hProtoAccount) : FALSE;
}
BOOL WsSetFlashVideoWinHandle(HWIN hFlashWin, HWIN hVideoWin) {
  CWsFlash* p = FlashOf(hFlashWin);
  return p != nullptr ? p->SetVideoWinHandle(hVideoWin) : FALSE;
}

BOOL WsSetFlashBgBitmap(HWIN hWin, int rectX, int rectY, WmBitmap* pbmBg) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetFlashBgBitmap(rectX, rectY, pbmBg) : FALSE;
}

// ---- Sound ----

BOOL WsEnableFlashSound(HWIN hWin, BOOL bEnable) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->EnableSound(bEnable) : FALSE;
}
BOOL WsIsFlashSoundEnabled(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->IsSoundEnabled() : FALSE;
}
BOOL WsSetFlashSoundPriority(HWIN hWin, int priority) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetSoundPriority(priority) : FALSE;
}
BOOL WsGetFlashSoundPriority(HWIN hWin, int* pPriority) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetSoundPriority(pPriority) : FALSE;
}
BOOL WsSetFlashInterrupt(HWIN hWin, BOOL bInterrupt) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetInterrupt(bInterrupt) : FALSE;
}
BOOL WsGetFlashInterrupt(HWIN hWin, BOOL* pbInterrupt) {
  CWsFlash* p = FlashOf(hWin);
  if (p == nullptr) return FALSE;
  return GetAsInt(pbInterrupt, [p](int* v) { return p->GetInterrupt(v); });
}
BOOL WsSetFlashVolumeLevel(HWIN hWin, int level) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetVolumeLevel(level) : FALSE;
}
BOOL WsGetFlashVolumeLevel(HWIN hWin, int* pLevel) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetVolumeLevel(pLevel) : FALSE;
}
BOOL WsMuteFlashSound(HWIN hWin, BOOL bMute) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->MuteSound(bMute) : FALSE;
}

BOOL WsSetFlashSoundPath(HWIN hWin, SndOutDevPath path) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetSoundPath(path) : FALSE;
}
BOOL WsGetFlashSoundPath(HWIN hWin, SndOutDevPath* pPath) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetSoundPath(pPath) : FALSE;
}

// ---- The content's text field ----

BOOL WsInitFlashInputText(HWIN hWin, MCHAR* pmszText) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->InitInputText(pmszText) : FALSE;
}
BOOL WsGetFlashInputText(HWIN hWin, MCHAR* pmszOutText, int outBufSize) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetInputText(pmszOutText, outBufSize) : FALSE;
}
int WsGetFlashInputTextMaxLength(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetInputTextMaxLength() : 0;
}
BOOL WsCreateFlashInputPopup(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->CreateInputPopup() : FALSE;
}
BOOL WsSetFlashInputPopupTitle(HWIN hWin, MCHAR* pmszText) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetInputPopupTitle(pmszText) : FALSE;
}
BOOL WsSetFlashInputMainTitle(HWIN hWin, MCHAR* pmszText) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetInputMainTitle(pmszText) : FALSE;
}
BOOL WsSetFlashInputSoftKeyText(HWIN hWin, WsFlashSoftkeyType type, MCHAR* pmszText) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetInputSoftKeyText(type, pmszText) : FALSE;
}
BOOL WsDrawFlashInputPopup(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->DrawInputPopup() : FALSE;
}
BOOL WsShowFlashInputPopup(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->ShowInputPopup() : FALSE;
}

// ---- Events and callbacks ----

BOOL WsSendFlashEventEx(HWIN hWin, char* pszEvent, USHORT argc, MCHAR** argv, BOOL bShow) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SendEventEx(pszEvent, argc, argv, bShow) : FALSE;
}
BOOL WsSendFlashAsyncEventEx(HWIN hWin, char* pszEvent, USHORT argc, MCHAR** argv, BOOL bShow) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SendAsyncEventEx(pszEvent, argc, argv, bShow) : FALSE;
}
BOOL WsReturnFlashStreamData(HWIN hWin, WsFlashStreamData* pStreamData) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->ReturnStreamData(pStreamData) : FALSE;
}
BOOL WsSendFlashKeyEvent(HWIN hWin, WmEvent* pEvent) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SendKeyEvent(pEvent) : FALSE;
}
BOOL WsSendFlashKeyEventByString(HWIN hWin, char keyCode) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SendKeyEventByString(keyCode) : FALSE;
}
BOOL WsSetFlashEventCallback(HWIN hWin, void* callback) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetEventCallback(reinterpret_cast<WsFlashEventCallback>(callback))
                      : FALSE;
}
BOOL WsSetFlashNotifyCallback(HWIN hWin, void* callback) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetNotifyCallback(reinterpret_cast<WmePlayerCallback>(callback)) : FALSE;
}
BOOL WsSetFlashASExtensionCallback(HWIN hWin, WsFlashASExtensionCallback callback) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetASExtensionCallback(callback) : FALSE;
}
BOOL WsSetFlashHttpRequestCallback(HWIN hWin, WsFlashHttpRequestCallback callback) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetHttpRequestCallback(callback) : FALSE;
}
BOOL WsEnableFlashLongPressCallback(HWIN hWin, BOOL bEnable) {
  CWsFlash* p = FlashOf(hWin);
  if (p == nullptr) return FALSE;
  p->EnableLongPressCallback(bEnable);
  return TRUE;
}
BOOL WsReturnFlashString(HWIN hWin, MCHAR* pmszText) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->ReturnString(pmszText) : FALSE;
}
BOOL WsReturnFlashEncodedString(HWIN hWin, MCHAR* pmszText) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->ReturnEncodedString(pmszText) : FALSE;
}
BOOL WsSetFlashString(HWIN hWin, WsFlashCodeType codeType, USHORT argc, void** argv) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetString(codeType, argc, argv) : FALSE;
}
BOOL WsSetFlashStringEx(HWIN hWin, WsFlashCodeType codeType, USHORT argc, WsFlashMmiData* argv) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetStringEx(codeType, argc, argv) : FALSE;
}

// ---- Background animation ----

BOOL WsLoadFlashBgAnimation(HWIN hWin, char* szFilename, int rectX, int rectY, int rectW,
                            int rectH) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->LoadBgAnimation(szFilename, rectX, rectY, rectW, rectH) : FALSE;
}
BOOL WsDeleteFlashBgAnimation(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->DeleteBgAnimation() : FALSE;
}
BOOL WsSetFlashBgAnimationRect(HWIN hWin, int rectX, int rectY, int rectW, int rectH) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->SetBgAnimationRect(rectX, rectY, rectW, rectH) : FALSE;
}
BOOL WsPauseFlashBgAnimation(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->PauseBgAnimation() : FALSE;
}
BOOL WsResumeFlashBgAnimation(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->ResumeBgAnimation() : FALSE;
}

// ---- Overlay ----

BOOL WsUnregisterFlashOverlay(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->UnregisterOverlay() : FALSE;
}

// ---- Layout form ----

namespace {
// The apply-form checks: a live window (REQUIRE), a flash window (ASSERT);
// the flash window, or null.
CWsFlash* ApplyFormWindow(HWIN hWin) {
  CWsFlash* pFlashWin = FlashOf(hWin);
  if (!pWindowManager->VerifyWindowInstance(hWin)) {
    _SysSaveAssertMsg("hWin = %d\n", hWin);
    REQUIRE_TEXT(FALSE, "__WsVerifyWindow(hWin)");
    return nullptr;
  }
  if (!ASSERT_TEXT(pFlashWin != nullptr, "pFlashWin")) return nullptr;
  return pFlashWin;
}
}  // namespace

BOOL WsSetFlashApplyForm(HWIN hWin, BOOL bFlag) {
  CWsFlash* p = ApplyFormWindow(hWin);
  if (p == nullptr) return FALSE;
  if (!pWindowManager->IsVisibleWindow(hWin)) {
    SysDebugPrintf(MID_EXCEPTION, "WsSetFlashApplyForm: This window is not visible. [%d]\n", hWin);
    return TRUE;
  }
  p->SetApplyForm(bFlag);
  return TRUE;
}
BOOL WsGetFlashApplyForm(HWIN hWin) {
  CWsFlash* p = ApplyFormWindow(hWin);
  if (p == nullptr) return FALSE;
  if (!pWindowManager->IsVisibleWindow(hWin)) {
    SysDebugPrintf(MID_EXCEPTION, "WsGetFlashApplyForm: This window is not visible. [%d]\n", hWin);
    return TRUE;
  }
  return p->GetApplyForm();
}

// ---- Encodings ----

BOOL WsConvert2FlashCodeByLCode(char* szInCode, char* pszOutCode, int outBufSize) {
  return CWsFlash::Convert2CodeByLCode(szInCode, pszOutCode, outBufSize);
}
BOOL WsConvert2FlashCodeByPCode(MCHAR* mszInCode, MCHAR* pmszOutCode, int outBufSize) {
  return CWsFlash::Convert2CodeByPCode(mszInCode, pmszOutCode, outBufSize);
}
BOOL WsConvertFlashCode2PCode(MCHAR* mszInCode, MCHAR* pmszOutCode, int outBufSize) {
  return CWsFlash::ConvertCode2PCode(mszInCode, pmszOutCode, outBufSize);
}
BOOL WsConvertFlashLCode2UCode(char* szInCode, char* pszOutCode, int outBufSize) {
  return CWsFlash::ConvertLCode2UCode(szInCode, pszOutCode, outBufSize);
}
BOOL WsConvertFlashPCode2UCode(MCHAR* mszInCode, MCHAR* pmszOutCode, int outBufSize) {
  return CWsFlash::ConvertPCode2UCode(mszInCode, pmszOutCode, outBufSize);
}

BOOL WsConvertFlashUrlCode2LCode(char* pSrcString, char* pDestString, int outBufSize) {
  return CWsFlash::ConvertUrlCode2LCode(pSrcString, pDestString, outBufSize);
}
BOOL WsConvertFlashPCode2MBCS(char* pszOutText, int outBufSize, MCHAR* pmszInText) {
  return CWsFlash::ConvertPCode2MBCS(pszOutText, outBufSize, pmszInText);
}
BOOL WsConvertFlashMBCS2PCode(MCHAR* pmszOutText, int outBufSize, char* pszInText) {
  return CWsFlash::ConvertMBCS2PCode(pmszOutText, outBufSize, pszInText);
}

// ---- Engine-wide ----

BOOL WsSetFlashTestMode(BOOL bOn) { return CWsFlash::SetTestMode(bOn); }
BOOL WsRegisterFlashOverlay() {
  SysDebugPrintf(MID_FLASH, "WsRegisterFlashOverlay: register flash overlay\n");
  WmeRegisterOverlay();
  return TRUE;
}
BOOL WsSetFlashBgThemeBitmap(WmBitmap* pbmTheme) {
  return WmeSetAllFlashBgThemeBitmap(pbmTheme) != 0;
}
BOOL WsCleanFlashPersistentData() { return WmeCleanFlashPersistentData() != 0; }

// ---- Images ----

WmBitmap* WsGetFlashImage(HWIN hWin, int rectX, int rectY, int rectW, int rectH) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetImage(rectX, rectY, rectW, rectH) : nullptr;
}
WmBitmap* WsCaptureFlashBitmap(HWIN hWin, int rectX, int rectY, int rectW, int rectH) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->CaptureBitmap(rectX, rectY, rectW, rectH) : nullptr;
}
WmBitmap* WsCaptureFlashBgBitmap(HWIN hWin) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->CaptureBgBitmap() : nullptr;
}
WmBitmap* WsGetFlashFrame(HWIN hWin, int frameIndex) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetFrame(frameIndex) : nullptr;
}
WmBitmap* WsGetFlashRotatedFrame(HWIN hWin, int frameIndex, float theta, float centerX,
                                 float centerY) {
  CWsFlash* p = FlashOf(hWin);
  return p != nullptr ? p->GetRotatedFrame(frameIndex, theta, centerX, centerY) : nullptr;
}
BOOL WsFreeCapturedFlashBitmap(WmBitmap* pbmBitmap) {
  if (!REQUIRE_TEXT(pbmBitmap != nullptr, "pbmBitmap")) return FALSE;
  return WmeFreeCapturedFlashBitmap(pbmBitmap) != 0;
}
BOOL WsFreeFlashFrame(WmBitmap* pbmBitmap) {
  if (!REQUIRE_TEXT(pbmBitmap != nullptr, "pbmBitmap")) return FALSE;
  return WmeFreeFlashFrame(pbmBitmap) != 0;
}

BOOL WsFreeFlashImage(WmBitmap* pbmImage) {
  if (!REQUIRE_TEXT(pbmImage != nullptr, "pbmImage")) return FALSE;
  WmFreeBitmap(pbmImage, FALSE, __FILE__, __LINE__);
  return TRUE;
}

// ---- Old list and popup contents ----

BOOL WsSendFlashString(HWIN, MCHAR*) { return 1; }
BOOL WsSendFlashStringEx(HWIN, WsFlashCodeType, USHORT, WsFlashMmiData**) { return 1; }
BOOL WsSetFlashTitleText(HWIN, MCHAR*) { return 1; }
BOOL WsAddFlashListItem(HWIN, int, MCHAR*, int) { return 1; }
BOOL WsAddFlashListSubItem(HWIN, int, MCHAR*, int) { return 1; }
BOOL WsAddFlashPopupItem(HWIN, int, MCHAR*, int) { return 1; }
BOOL WsSelectFlashListItem(HWIN, int) { return 1; }
BOOL WsSelectFlashPopupItem(HWIN, int) { return 1; }
int WsGetFlashListSelectedItem(HWIN) { return 1; }
int WsGetFlashPopupSelectedItem(HWIN) { return 1; }
int WsGetFlashListSelectedMenuID(HWIN) { return 1; }
int WsGetFlashPopupSelectedMenuID(HWIN) { return 1; }
BOOL WsSetFlashMovingDirection(HWIN, WsFlashMoveType) { return 1; }
BOOL WsSendFlashEventItem(HWIN, char*, int, MCHAR*, int) { return 1; }
