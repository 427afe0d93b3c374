// The flat functions of the flash window: creating one for a content file
// (directly or in a layout form) and driving it by window handle: playing,
// settings, sound, the content's text field, events and callbacks to and
// from the content, the background animation and the overlay; the text
// conversions of the content's encodings; the layout-form switch; and the
// functions of the old list and popup contents, which the handset does
// not have and which answer 1.
//
// A function on a window answers its failure value (FALSE, 0 or null;
// -1 for the player handle) without a report when the handle is not a
// live flash window. The layout-form switch reports a dead handle and a
// window of another kind; a null image to free is reported. The engine-wide
// functions work without a window.
//
// Belongs to the widget-set component; relies on the flash window, the
// window manager core, the graphics core and the flat-function frame.
#pragma once

#include "CWsFlash.h"

// The direction an old list content moved in (the handset has no such
// content).
typedef int WsFlashMoveType;

// ---- Creation (-1 when the window could not be made, logged) ----
HWIN WsCreateFlash(HWIN hWinParent, WsFlashStyle style, int rectX, int rectY, int rectW, int rectH,
                   char* szFilename, void* renderCallback, WmEventMapEntry* pEventMap);
HWIN WsCreateFlashForm(HWIN hWinParent, WsFlashStyle style, int did, int form, int item,
                       char* szFilename, void* renderCallback, WmEventMapEntry* pEventMap);

// ---- Playing ----
BOOL WsPlayFlash(HWIN hWin);
BOOL WsStopFlash(HWIN hWin);
BOOL WsPauseFlash(HWIN hWin);
BOOL WsResumeFlash(HWIN hWin);
BOOL WsPlayFlashByShowFlag(HWIN hWin, BOOL bShow);
BOOL WsDrawFlashImage(HWIN hWin);
BOOL WsShowFlashImage(HWIN hWin);
BOOL WsPassFlashFrame(HWIN hWin, int frameCount);
BOOL WsGetFlashFrameCount(HWIN hWin, int* pFrameCount);
BOOL WsGetFlashPlayState(HWIN hWin, WsFlashPlayState* pPlayState);
BOOL WsSetFlashShowState(HWIN hWin, BOOL bShow);
BOOL WsGetFlashShowState(HWIN hWin, BOOL* pbShow);
BOOL WsSetFlashImgDrawState(HWIN hWin, BOOL bDraw);
// TRUE also when hWin is no flash window.
BOOL WsIsFlashFirstDepth(HWIN hWin);

// ---- Settings ----
BOOL WsSetFlashQuality(HWIN hWin, WsFlashQuality quality);
BOOL WsGetFlashQuality(HWIN hWin, WsFlashQuality* pQuality);
BOOL WsSetFlashRepeatMode(HWIN hWin, WsFlashRepeatMode repeatMode);
BOOL WsGetFlashRepeatMode(HWIN hWin, WsFlashRepeatMode* pRepeatMode);
BOOL WsSetFlashFullUpdate(HWIN hWin, BOOL bFullUpdate);
BOOL WsGetFlashDimension(HWIN hWin, int* pWidth, int* pHeight);
// -1 when hWin is no flash window.
HFLASH WsGetFlashPlayerHandle(HWIN hWin);
BOOL WsSetFlashClipRect(HWIN hWin, int rectX, int rectY, int rectW, int rectH);
BOOL WsGetFlashClipRect(HWIN hWin, WmRect* pRect);
BOOL WsSetFlashBgColor(HWIN hWin, COLOR color);
BOOL WsGetFlashBgColor(HWIN hWin, COLOR* pColor);
BOOL WsSetFlashTransparentLevel(HWIN hWin, int level);
BOOL WsSetFlashSlowAnimation(HWIN hWin, BOOL bSlow);
BOOL WsGetFlashSlowAnimation(HWIN hWin, BOOL* pbSlow);
BOOL WsSetFlashDeviceTextStrokeColor(HWIN hWin, COLOR color);
BOOL WsEnableFlashThemeBgBitmap(HWIN hWin, BOOL bEnable);
BOOL WsSetFlashProtoAccount(HWIN hWin, int hProtoAccount);
BOOL WsSetFlashVideoWinHandle(HWIN hFlashWin, HWIN hVideoWin);
BOOL WsSetFlashBgBitmap(HWIN hWin, int rectX, int rectY, WmBitmap* pbmBg);

// ---- Sound ----
BOOL WsEnableFlashSound(HWIN hWin, BOOL bEnable);
BOOL WsIsFlashSoundEnabled(HWIN hWin);
BOOL WsSetFlashSoundPriority(HWIN hWin, int priority);
BOOL WsGetFlashSoundPriority(HWIN hWin, int* pPriority);
BOOL WsSetFlashInterrupt(HWIN hWin, BOOL bInterrupt);
BOOL WsGetFlashInterrupt(HWIN hWin, BOOL* pbInterrupt);
BOOL WsSetFlashVolumeLevel(HWIN hWin, int level);
BOOL WsGetFlashVolumeLevel(HWIN hWin, int* pLevel);
BOOL WsMuteFlashSound(HWIN hWin, BOOL bMute);
BOOL WsSetFlashSoundPath(HWIN hWin, SndOutDevPath path);
BOOL WsGetFlashSoundPath(HWIN hWin, SndOutDevPath* pPath);

// ---- The content's text field ----
BOOL WsInitFlashInputText(HWIN hWin, MCHAR* pmszText);
BOOL WsGetFlashInputText(HWIN hWin, MCHAR* pmszOutText, int outBufSize);
// 0 when hWin is no flash window.
int WsGetFlashInputTextMaxLength(HWIN hWin);
// The text-input popup for the content's request for text: opened (with
// the main window's title and soft keys), its title, the main window's
// title while it is up, the text of a soft key; drawing and showing the
// main window with it. The setters answer TRUE, doing nothing, when no
// popup is open.
BOOL WsCreateFlashInputPopup(HWIN hWin);
BOOL WsSetFlashInputPopupTitle(HWIN hWin, MCHAR* pmszText);
BOOL WsSetFlashInputMainTitle(HWIN hWin, MCHAR* pmszText);
BOOL WsSetFlashInputSoftKeyText(HWIN hWin, WsFlashSoftkeyType type, MCHAR* pmszText);
BOOL WsDrawFlashInputPopup(HWIN hWin);
BOOL WsShowFlashInputPopup(HWIN hWin);

// ---- Events and callbacks ----
BOOL WsSendFlashEventEx(HWIN hWin, char* pszEvent, USHORT argc, MCHAR** argv, BOOL bShow);
// The event runs later; FALSE when it could not be handed to the engine.
BOOL WsSendFlashAsyncEventEx(HWIN hWin, char* pszEvent, USHORT argc, MCHAR** argv, BOOL bShow);
BOOL WsReturnFlashStreamData(HWIN hWin, WsFlashStreamData* pStreamData);
BOOL WsSendFlashKeyEvent(HWIN hWin, WmEvent* pEvent);
BOOL WsSendFlashKeyEventByString(HWIN hWin, char keyCode);
BOOL WsSetFlashEventCallback(HWIN hWin, void* callback);
BOOL WsSetFlashNotifyCallback(HWIN hWin, void* callback);
BOOL WsSetFlashASExtensionCallback(HWIN hWin, WsFlashASExtensionCallback callback);
BOOL WsSetFlashHttpRequestCallback(HWIN hWin, WsFlashHttpRequestCallback callback);
BOOL WsEnableFlashLongPressCallback(HWIN hWin, BOOL bEnable);
BOOL WsReturnFlashString(HWIN hWin, MCHAR* pmszText);
BOOL WsReturnFlashEncodedString(HWIN hWin, MCHAR* pmszText);
BOOL WsSetFlashString(HWIN hWin, WsFlashCodeType codeType, USHORT argc, void** argv);
BOOL WsSetFlashStringEx(HWIN hWin, WsFlashCodeType codeType, USHORT argc, WsFlashMmiData* argv);

// ---- Background animation ----
BOOL WsLoadFlashBgAnimation(HWIN hWin, char* szFilename, int rectX, int rectY, int rectW,
                            int rectH);
BOOL WsDeleteFlashBgAnimation(HWIN hWin);
BOOL WsSetFlashBgAnimationRect(HWIN hWin, int rectX, int rectY, int rectW, int rectH);
BOOL WsPauseFlashBgAnimation(HWIN hWin);
BOOL WsResumeFlashBgAnimation(HWIN hWin);

// ---- Overlay ----
BOOL WsUnregisterFlashOverlay(HWIN hWin);

// ---- Layout form ----
// Whether the window follows its layout form. A dead handle is the
// REQUIRE "__WsVerifyWindow(hWin)", another kind the ASSERT "pFlashWin"
// (FALSE); a window that is not visible is left alone (logged, TRUE).
BOOL WsSetFlashApplyForm(HWIN hWin, BOOL bFlag);
BOOL WsGetFlashApplyForm(HWIN hWin);

// ---- Encodings (no window) ----
BOOL WsConvert2FlashCodeByLCode(char* szInCode, char* pszOutCode, int outBufSize);
BOOL WsConvert2FlashCodeByPCode(MCHAR* mszInCode, MCHAR* pmszOutCode, int outBufSize);
BOOL WsConvertFlashCode2PCode(MCHAR* mszInCode, MCHAR* pmszOutCode, int outBufSize);
BOOL WsConvertFlashLCode2UCode(char* szInCode, char* pszOutCode, int outBufSize);
BOOL WsConvertFlashPCode2UCode(MCHAR* mszInCode, MCHAR* pmszOutCode, int outBufSize);
BOOL WsConvertFlashUrlCode2LCode(char* pSrcString, char* pDestString, int outBufSize);
BOOL WsConvertFlashPCode2MBCS(char* pszOutText, int outBufSize, MCHAR* pmszInText);
BOOL WsConvertFlashMBCS2PCode(MCHAR* pmszOutText, int outBufSize, char* pszInText);

// ---- Engine-wide (no window) ----
// The content test mode, kept across restarts; FALSE when it could not be
// written.
BOOL WsSetFlashTestMode(BOOL bOn);
// Composes the players' overlay on the screen (logged); TRUE.
BOOL WsRegisterFlashOverlay();
// The theme background of every flash window; the engine's answer.
BOOL WsSetFlashBgThemeBitmap(WmBitmap* pbmTheme);
// Forgets what contents kept between runs; the engine's answer.
BOOL WsCleanFlashPersistentData();

// ---- Images ----
// Frees an image the flash window gave; a null image is the REQUIRE
// "pbmImage" (FALSE).
BOOL WsFreeFlashImage(WmBitmap* pbmImage);
// Pictures of the content (null on failure): a part of the window's
// picture (free with WsFreeFlashImage), a part of the current frame and
// the background animation's picture (free with WsFreeCapturedFlashBitmap),
// a frame and a turned frame (free with WsFreeFlashFrame).
WmBitmap* WsGetFlashImage(HWIN hWin, int rectX, int rectY, int rectW, int rectH);
WmBitmap* WsCaptureFlashBitmap(HWIN hWin, int rectX, int rectY, int rectW, int rectH);
WmBitmap* WsCaptureFlashBgBitmap(HWIN hWin);
WmBitmap* WsGetFlashFrame(HWIN hWin, int frameIndex);
WmBitmap* WsGetFlashRotatedFrame(HWIN hWin, int frameIndex, float theta, float centerX,
                                 float centerY);
// A null bitmap is the REQUIRE "pbmBitmap" (FALSE); FALSE too for a bitmap
// the engine did not hand out (or that was freed already).
BOOL WsFreeCapturedFlashBitmap(WmBitmap* pbmBitmap);
BOOL WsFreeFlashFrame(WmBitmap* pbmBitmap);

// ---- Old list and popup contents: nothing done, 1 answered ----
BOOL WsSendFlashString(HWIN hWin, MCHAR* pmszText);
BOOL WsSendFlashStringEx(HWIN hWin, WsFlashCodeType codeType, USHORT argc, WsFlashMmiData** argv);
BOOL WsSetFlashTitleText(HWIN hWin, MCHAR* pmszText);
BOOL WsAddFlashListItem(HWIN hWin, int itemID, MCHAR* pmszText, int iconID);
BOOL WsAddFlashListSubItem(HWIN hWin, int itemID, MCHAR* pmszText, int iconID);
BOOL WsAddFlashPopupItem(HWIN hWin, int itemID, MCHAR* pmszText, int iconID);
BOOL WsSelectFlashListItem(HWIN hWin, int index);
BOOL WsSelectFlashPopupItem(HWIN hWin, int index);
int WsGetFlashListSelectedItem(HWIN hWin);
int WsGetFlashPopupSelectedItem(HWIN hWin);
int WsGetFlashListSelectedMenuID(HWIN hWin);
int WsGetFlashPopupSelectedMenuID(HWIN hWin);
BOOL WsSetFlashMovingDirection(HWIN hWin, WsFlashMoveType moveType);
BOOL WsSendFlashEventItem(HWIN hWin, char* pszEvent, int itemID, MCHAR* pmszText, int iconID);
