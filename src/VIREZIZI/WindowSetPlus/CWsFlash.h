// CWsFlash: the vector-animation window (WINDOW_FLASH). It plays Flash
// movies ("SWF", "IMSWF") or SVG drawings ("SVG", "SVGZ") from a file
// through one player of the media engine (paged/WmePlayer.h): the window
// gives the player a graphics context and a rectangle, starts, pauses,
// resumes and stops it, forwards keys and touches to it, and keeps it
// playing only while the window can be seen and holds the focus (or plays
// without it, FLASH_STYLE_NOFOCUS_ANIMATION). While a vector-animation
// window lives in a popup main window, only such windows play.
// It also hands out pictures of the content (parts of the window's picture
// or of the current frame, frames, turned frames) and keeps the content
// test mode (a registry file; in test mode a file of the same name in the
// test folder stands in for the content).
//
// The content's side of the exchange (CWsFlashExchange.cpp): the engine's
// callbacks (content events, engine notifications, HTTP requests), the
// FLASH_NOTIFY_* notifications to the application, interface sounds and
// vibrations, the replies the window makes itself, texts and events handed
// to the content and their encodings. The text-input popup
// (CWsFlashInputPopup.cpp) asks the user for the text of one of the
// content's text fields: an edit field in a popup at the foot of the
// window, with the main window's title and soft keys borrowed while it is
// up.
//
// Relies on the widget conventions (WsWidget.h), the timer adaptor, the
// main window, the file manager (file look-ups), the phone status (LCD
// type), the NV manager, the application sound service and the media
// engine's players.
#pragma once

#include "CWsTimerAdaptor.h"
#include "WsListeners.h"
#include "WsWidget.h"
#include "paged/WmePlayer.h"

typedef int32_t HFLASH;

// Window style bits.
enum WsFlashStyle : INT32 {
  FLASH_STYLE_NORMAL = 1,
  FLASH_STYLE_NOFOCUS_ANIMATION = 2,
  FLASH_STYLE_ATS = 4,
  FLASH_STYLE_LIST = 8,
  FLASH_STYLE_OVERLAY = 32,
  FLASH_STYLE_FULLSCREEN = 64,
  FLASH_STYLE_NOTIFY = 128,
  FLASH_STYLE_RENDER_CALLBACK = 256,
  FLASH_STYLE_LAUNCH_CALLBACK = 512,
  FLASH_STYLE_SET_CALLBACK_SYNC = 1024,
  FLASH_STYLE_RENDERER_HW = 2048,
  FLASH_STYLE_VIDEO = 4096,
  FLASH_STYLE_NOCHECK_FILEPATH = 16384,
};

enum WsFlashContentType : UINT8 {
  FLASH_CONTENT_TYPE_INVALID = 0,
  FLASH_CONTENT_TYPE_FLASH = 1,
  FLASH_CONTENT_TYPE_SVG = 2,
  FLASH_CONTENT_TYPE_VIVID = 3,
  FLASH_CONTENT_TYPE_END = 4,
};
enum WsFlashQuality : INT32 {
  FLASH_QUALITY_INVALID = -1,
  FLASH_QUALITY_LOW = 0,
  FLASH_QUALITY_MEDIUM = 1,
  FLASH_QUALITY_HIGH = 2,
};
enum WsFlashRepeatMode : INT32 {
  FLASH_REPEAT_INVALID = -1,
  FLASH_REPEAT_NORMAL = 0,
  FLASH_REPEAT_LOOP = 1,
};
enum WsFlashPlayState : INT32 {
  FLASH_STATE_INVALID = -1,
  FLASH_STATE_PLAY = 0,
  FLASH_STATE_STOP = 1,
  FLASH_STATE_PAUSE = 2,
  FALSH_STATE_END = 3,
};
enum WsFlashSoftkeyType : INT32 {
  FLASH_INPUT_LEFT_SOFTKEY = 0,
  FLASH_INPUT_MID_SOFTKEY = 1,
  FLASH_INPUT_RIGHT_SOFTKEY = 2,
};

// Data for one of the content's streams.
enum WsFlashDataType : INT32 {
  FLASH_DATA_IMG_BMP = 0,
  FLASH_DATA_IMG_WMBMP = 1,
};
struct WsFlashStreamData {
  WsFlashDataType dataType;
  ULONG dataSize;
  void* pStreamData;
  USHORT streamID;
};

// The sound output device a player's sound goes to (the sound driver's
// path number).
typedef INT32 SndOutDevPath;

// Content event types.
enum WsFlashEventType : UINT16 {
  FLASH_EVENT_SET_DATA = 0,
  FLASH_EVENT_GET_DATA = 1,
  FLASH_EVENT_GET_FILE_DATA = 2,
  FLASH_EVENT_SEND_DATA = 3,
  FLASH_EVENT_LAUNCH = 4,
  FLASH_EVENT_COMMAND = 5,
};

// What the application's event callback receives.
struct WsFlashEvent {
  UINT16 type;
  HWIN hDestWindow;
  ULONG param1;   // argument count
  ULONG param2;   // 0
  void* pParam3;  // the argument array
  void* pData;
  int dataCount;
};

enum WsFlashCodeType : INT32 {
  FLASH_CODE_NONE = -1,
  FLASH_CODE_LCODE = 0,  // 8-bit text
  FLASH_CODE_PCODE = 1,  // UCS-2 text
};
struct WsFlashMmiData {
  WsFlashCodeType type;
  void* pName;
  void* pValue;
};

typedef BOOL (*WsFlashEventCallback)(WmState* pState, WsFlashEvent* pEvent);
typedef BOOL (*WsFlashASExtensionCallback)(HWIN hWin, int argc, char** argv);
typedef BOOL (*WsFlashHttpRequestCallback)(HWIN hWin, const char* url);

// Notifications, NotifyWindowEx(window, window, EM_NOTIFY_FOR_WINDOW, code,
// param1, param2, pointer, 0): the code is the sub-type.
constexpr UINT16 FLASH_NOTIFY_INVALID = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 1;
constexpr UINT16 FLASH_NOTIFY_GET_TEXT_INPUT = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 2;
constexpr UINT16 FLASH_NOTIFY_TEXT_INPUT_COMPLETE = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 3;
constexpr UINT16 FLASH_NOTIFY_TEXT_INPUT_CANCEL = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 4;
constexpr UINT16 FLASH_NOTIFY_LAUNCH = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 5;
constexpr UINT16 FLASH_NOTIFY_LAUNCH_APP = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 6;
constexpr UINT16 FLASH_NOTIFY_LAUNCH_APP_DATA = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 7;
constexpr UINT16 FLASH_NOTIFY_QUIT = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 8;
constexpr UINT16 FLASH_NOTIFY_ERROR_HIGH = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 9;
constexpr UINT16 FLASH_NOTIFY_ERROR_MEDIUM = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 10;
constexpr UINT16 FLASH_NOTIFY_ERROR_LOW = SET_WINSET_NOTIFY_BASE(FLASH_NOTIFY_BASE) + 11;

constexpr int FLASH_FILENAME_SIZE = 256;
// The registry file of the content test mode (integer FLASH_TEST_MODE of
// section FLASH_TEST_CASE) and the folder whose files replace the contents
// in test mode.
constexpr const char* FLASH_TEST_CASE_FILE = "/FlashTestCase.ini";
constexpr const char* FLASH_TEST_CONTENT_DIR = "/Media/Other files";
// Repeat period of a held key or touch.
constexpr UINT32 FLASH_LONG_PRESS_PERIOD_MS = 90;

// The settings forwarded to the player: name, Flash call, SVG call (or
// none), the log text of a content type that lacks it and the log text of
// a Flash call that fails ("%d": the window's handle). Each makes a
// Set<name>(value) and, where the engine answers one, Get<name>(&value).
constexpr const char* FLASH_VOLUME_FAILED_LOG =
    "WsSetFlashAudioVolumeLevel: WsSetFlashAudioVolumeLevel is failed! [%d]\n";
#define WS_FLASH_SETTINGS(X)                                                                      \
  X(FullUpdate, WmeSetFlashFullUpdate, nullptr, "WsSetFlashFullUpdate: not support! \n", "")      \
  X(SoundPriority, WmeSetFlashSoundPriority, nullptr, "WsSetFlashSoundPriority: not support! \n", \
    "")                                                                                           \
  X(Interrupt, WmeSetFlashInterrupt, nullptr, "WsSetFlashInterrupt: not support! \n", "")         \
  X(FlashBgColor, WmeSetFlashBgColor, nullptr, "WsSetFlashBgColor: not support! \n", "")          \
  X(TransparentLevel, WmeSetFlashTransparentLevel, nullptr,                                       \
    "WsSetFlashTransparentLevel: not support! \n", "")                                            \
  X(SlowAnimation, WmeSetFlashSlowAnimation, nullptr, "WsSetFlashSlowAnimation: not support! \n", \
    "")                                                                                           \
  X(ShowState, WmeSetFlashShowState, WmeSetSvgShowState, "", "")                                  \
  X(VolumeLevel, WmeSetFlashVolumeLevel, nullptr, "", FLASH_VOLUME_FAILED_LOG)                    \
  X(ImgDrawState, WmeSetFlashImgDrawState, nullptr, "setImgDrawState: not support! \n",           \
    "setImgDrawState: WmeSetFlashImgDrawState is failed! [%d]\n")                                 \
  X(ProtoAccount, WmeSetFlashProtoAccount, nullptr, "WsSetProtoAccount: SVG not suppor! [%d]\n",  \
    "WsSetProtoAccount: WmeSetFlashProtoAccount is failed! [%d]\n")
#define WS_FLASH_GETTERS(X)                                                                       \
  X(SoundPriority, WmeGetFlashSoundPriority, nullptr, "", "")                                     \
  X(Interrupt, WmeGetFlashInterrupt, nullptr, "WsGetFlashInterrupt: not support! \n", "")         \
  X(FlashBgColor, WmeGetFlashBgColor, nullptr, "WsGetFlashBgColor: not support! \n", "")          \
  X(SlowAnimation, WmeGetFlashSlowAnimation, nullptr, "WsGetFlashSlowAnimation: not support! \n", \
    "")                                                                                           \
  X(ShowState, WmeGetFlashShowState, WmeGetSvgShowState, "", "")                                  \
  X(VolumeLevel, WmeGetFlashVolumeLevel, nullptr, "", FLASH_VOLUME_FAILED_LOG)                    \
  X(FrameCount, WmeGetFlashFrameCount, nullptr, "WsGetFlashFrameCount: not support! \n", "")      \
  X(PlayState, WmeGetFlashPlayState, WmeGetSvgPlayState, "", "")

class CWsFlashWindowEventAdaptor;
class CWsFlashEditFieldEventAdaptor;

class CWsFlash : public VEZU::CWmWindow,
                 public CWsKeyListener,
                 public CWsWindowListener,
                 public CWsFocusListener,
                 public CWsTouchListener,
                 public CWsTimerSubscription {
 public:
  MEM_DECLARE_OPERATORS()
  static CWsFlash* Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                          const char* szFilename, void* renderCallback = nullptr,
                          WsListenerVector* pWinListeners = nullptr);
  static CWsFlash* CreateInForm(HWIN hWinParent, INT32 style, INT32 did, INT32 form, INT32 item,
                                const char* szFilename, void* renderCallback = nullptr,
                                WsListenerVector* pWinListeners = nullptr);

  CWsFlash(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect,
           const char* szFilename, void* renderCallback);
  ~CWsFlash() override;

  // ---- Playback ----
  BOOL Play();
  BOOL PlayByShowFlag(BOOL bShow);
  BOOL Stop();
  BOOL Pause();
  BOOL Resume();
  BOOL DrawImage();
  BOOL ShowImage();

  // ---- Settings forwarded to the player ----
  BOOL SetQuality(WsFlashQuality quality);
  BOOL GetQuality(WsFlashQuality* pQuality) const;
  BOOL SetRepeatMode(WsFlashRepeatMode mode);
  BOOL GetRepeatMode(WsFlashRepeatMode* pMode) const;
  BOOL GetDimension(int* pW, int* pH);
  BOOL SetClipRect(int x, int y, int w, int h);
  BOOL GetClipRect(WmRect* pRect);
  BOOL EnableSound(BOOL b);
  BOOL IsSoundEnabled();
  BOOL MuteSound(BOOL b);
  BOOL PassFrame(int n);
  BOOL SetVideoWinHandle(int h);
  BOOL RegisterOverlay();
  BOOL UnregisterOverlay();
  BOOL EnableThemeBgBitmap(BOOL b);
  // The picture under a Flash content at (x, y) of the player's rectangle
  // (the caller keeps it alive while the player uses it).
  BOOL SetFlashBgBitmap(int x, int y, WmBitmap* pBitmap);
  BOOL SetSoundPath(SndOutDevPath path);
  BOOL GetSoundPath(SndOutDevPath* pPath);
  // Pictures: a part of the player's context (free with FreeImage), a part
  // of the current frame (free with WmeFreeCapturedFlashBitmap), a frame
  // and a turned frame (free with WmeFreeFlashFrame); null on failure.
  WmBitmap* GetImage(int x, int y, int w, int h);
  static BOOL FreeImage(WmBitmap* pBitmap);
  WmBitmap* CaptureBitmap(int x, int y, int w, int h);
  WmBitmap* GetFrame(int frameIndex);
  WmBitmap* GetRotatedFrame(int frameIndex, float theta, float centerX, float centerY);
  // The content test mode, kept in the registry file FLASH_TEST_CASE_FILE.
  static BOOL SetTestMode(BOOL bOn);
  static BOOL GetTestMode() { return m_contentTestMode; }
#define WS_FLASH_SETTER_DECL_(name, flash, svg, log, failLog) BOOL Set##name(int value);
  WS_FLASH_SETTINGS(WS_FLASH_SETTER_DECL_)
#undef WS_FLASH_SETTER_DECL_
#define WS_FLASH_GETTER_DECL_(name, flash, svg, log, failLog) BOOL Get##name(int* pValue);
  WS_FLASH_GETTERS(WS_FLASH_GETTER_DECL_)
#undef WS_FLASH_GETTER_DECL_

  // ---- Background animation (a second Flash player under this one) ----
  BOOL LoadBgAnimation(const char* szFilename, int x, int y, int w, int h);
  BOOL DeleteBgAnimation();
  BOOL SetBgAnimationRect(int x, int y, int w, int h);
  BOOL PauseBgAnimation();
  BOOL ResumeBgAnimation();
  // The background player's whole picture (free with
  // WmeFreeCapturedFlashBitmap); null without a background animation.
  WmBitmap* CaptureBgBitmap();

  // ---- Geometry ----
  BOOL SetRect(int x, int y, int w, int h, BOOL bForceChange);
  BOOL Resize();
  BOOL InitRect(HWIN hParent, INT32 style, WmRect* pRect);
  void SetApplyForm(BOOL b) { m_bApplyForm = b; }
  BOOL GetApplyForm() const { return m_bApplyForm; }
  void EnableLongPressCallback(BOOL b) { m_bEnableLongPressed = b; }
  HFLASH GetPlayerHandle() const { return m_hPlayer; }
  BOOL IsFlashFirstDepth() const { return m_bFlashFirstDepth; }
  WsFlashContentType GetContentType() const { return m_contentType; }
  const char* GetFilename() const { return m_szFilename; }
  BOOL IsPlayRequested() const { return m_bPlay; }
  BOOL IsPausedByApplication() const { return m_bPause; }
  BOOL IsPausedByFocus() const { return m_bFocusPause; }
  static int GetPopupCount() { return m_popupCount; }

  // ---- Exchange with the content (CWsFlashExchange.cpp) ----
  static int NotifyCallback(WmePlayerEvent* pEvent);
  static int EventCallback(WmePlayerEvent* pEvent);
  static int HttpRequestCallback(int32_t hPlayer, const char* url);
  BOOL SetEventCallback(WsFlashEventCallback callback);
  BOOL SetNotifyCallback(WmePlayerCallback callback);
  BOOL SetASExtensionCallback(WsFlashASExtensionCallback callback);
  BOOL SetHttpRequestCallback(WsFlashHttpRequestCallback callback);
  BOOL ReturnString(const MCHAR* text);
  BOOL SetString(WsFlashCodeType codeType, USHORT argc, void** argv);
  BOOL SetStringEx(WsFlashCodeType codeType, USHORT argc, const WsFlashMmiData* argv);
  BOOL SendEvent(const char* name, USHORT argc, const MCHAR* const* argv);
  BOOL SendEventEx(const char* name, USHORT argc, const MCHAR* const* argv, BOOL bShow);
  // The event runs later: a record with copies of the name and arguments
  // goes to the media engine's handler ("GWESME"); FALSE (nothing kept)
  // when it cannot be sent.
  BOOL SendAsyncEventEx(const char* name, USHORT argc, const MCHAR* const* argv, BOOL bShow);
  BOOL ReturnStreamData(const WsFlashStreamData* pData);
  BOOL SendKeyEvent(const WmEvent* pEvent);
  BOOL SendKeyEventByString(char c);
  BOOL ReturnEncodedString(const MCHAR* text);
  // The content's text field (Flash): preset, limit (0 for none or SVG),
  // its text with the terminator in a buffer of `size` characters, stroke
  // colour.
  BOOL InitInputText(const MCHAR* text);
  // ---- Text-input popup (CWsFlashInputPopup.cpp; Flash only) ----
  // Opens the popup for the content's pending request for text: the main
  // window gets a title and soft keys (its style is restored when the
  // popup closes), the popup's edit field holds the content's text within
  // its limit and takes the focus. FALSE without a main window, for SVG,
  // while a popup is already open, or when the content asks for no text.
  BOOL CreateInputPopup();
  BOOL SetInputPopupTitle(const MCHAR* text);
  BOOL SetInputMainTitle(const MCHAR* text);
  BOOL SetInputSoftKeyText(WsFlashSoftkeyType type, const MCHAR* text);
  BOOL DrawInputPopup();
  BOOL ShowInputPopup();
  HWIN GetInputPopup() const { return m_hWinInputPopup; }
  HWIN GetInputEditField() const { return m_hWinInputEditField; }
  // Keys of the popup's edit field: the left soft key and the centre key
  // hand the text to the content, the right soft key cancels; the others
  // go on to the field.
  BOOL EditFieldKeyPressed(WmState* pState, const WmEvent& event);
  // The popup or its field is being destroyed: the window forgets it.
  void InputWindowDestroyed(HWIN hWin);
  int GetInputTextMaxLength();
  BOOL GetInputText(MCHAR* buf, int size);
  BOOL SetDeviceTextStrokeColor(COLOR color);
  BOOL SetLCDType();
  BOOL SetThemeLineColor();
  BOOL PlayUISoundVib(const char* state, const char* type);
  // Encodings (TRUE when the output fits; the size is in characters of
  // the output's kind).
  static BOOL Convert2CodeByLCode(const char* in, char* out, int outBufSize);
  static BOOL Convert2CodeByPCode(const MCHAR* in, MCHAR* out, int outBufSize);
  static BOOL ConvertCode2PCode(const MCHAR* in, MCHAR* out, int outBufSize);
  static BOOL ConvertLCode2UCode(const char* in, char* out, int outBufSize);
  static BOOL ConvertPCode2UCode(const MCHAR* in, MCHAR* out, int outBufSize);
  // Through the media engine: a URL-coded text decoded; UCS-2 to the
  // contents' multibyte code and back (sizes in the output's characters).
  static BOOL ConvertUrlCode2LCode(const char* in, char* out, int outBufSize);
  static BOOL ConvertPCode2MBCS(char* out, int outBufSize, const MCHAR* in);
  static BOOL ConvertMBCS2PCode(MCHAR* out, int outBufSize, const char* in);

  // ---- Listeners ----
  BOOL OnReloadLayout() override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchUIActivated(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pAdaptor) override;

  // The main window's adaptor hands its hide and expose events here.
  BOOL MainHidden(WmState* pState, const WmEvent& event);
  BOOL MainExposed(WmState* pState, const WmEvent& event);

 private:
  BOOL Initialize(const char* szFilename, void* renderCallback);
  void TearDown();
  // The background player, -1 when none (or no Flash player).
  HFLASH BgPlayer();
  BOOL CreatePlayer();
  void ReleaseContext();
  BOOL RenameFileByLCDType();
  BOOL InPopupMain() const;
  BOOL BlockedByPopup(const char* log);
  BOOL IsFocused() const;
  void ClearHeld();
  void DeleteRepeatTimer();
  BOOL ForwardEvent(const WmEvent& event);
  BOOL DrawPlayer(BOOL bLayout);
  BOOL FocusLost(WmState* pState, const WmEvent& event);
  void Regained(BOOL bAfterLayout);
  void SendContentEvent(const char* name, int lcdType);
  BOOL NotifyApp(UINT16 code, ULONG param1, ULONG param2, void* pParam3);
  BOOL MainVisible() const;
  BOOL SetInputPopupInfo();
  // Takes the popup down (the main window's style back, the text freed,
  // the focus back where it was); bNotify: the application hears how it
  // ended.
  void CloseInputPopup(BOOL bComplete, BOOL bNotify);
  void RestoreMainStyle();

  HFLASH m_hPlayer;
  CWsFlashEditFieldEventAdaptor* m_pEditFieldEventAdaptor;
  CWsFlashWindowEventAdaptor* m_pFlashWindowEventAdaptor;
  void* m_pRenderCallback;
  WsFlashContentType m_contentType;
  WsFlashQuality m_quality;
  WsFlashRepeatMode m_repeatMode;
  HWIN m_hWinInputPopup;
  HWIN m_hWinInputEditField;
  HWIN m_hWinOldFocus;
  HGC m_hPlayerGC;
  BOOL m_bPlay;
  BOOL m_bPause;
  BOOL m_bFocusPause;
  BOOL m_bDraw;
  BOOL m_bPlayOnceAfterPause;
  char m_szFilename[FLASH_FILENAME_SIZE];
  MCHAR* m_pmszInputText;
  int m_nMaxStrLength;
  ULONG m_nTextStyle;
  BOOL m_bChangeMainStyle;
  int m_nOldMainStyle;
  UINT16 m_nKeyCode;
  BOOL m_bLongPressed;
  WmPoint m_ptTouch;
  BOOL m_bTouchLongPressed;
  CWsTimerAdaptor* m_pTimer;
  WsFlashEventCallback m_eventCallback;
  WsFlashASExtensionCallback m_asExtensionCallback;
  WsFlashHttpRequestCallback m_httpRequestCallback;
  BOOL m_bEnableLongPressed;
  BOOL m_bNeedResize;
  BOOL m_bChangeLayout;
  BOOL m_bFlashFirstDepth;
  BOOL m_bApplyForm;
  HWIN m_hWinMain;  // the main window the adaptor listens on
  BOOL m_bCountedInPopup;
  static int m_popupCount;
  static BOOL m_contentTestMode;
};

// Hands the main window's hide and expose events to the window.
class CWsFlashWindowEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsFlashWindowEventAdaptor(CWsFlash* pFlash) : m_pFlash(pFlash) {}
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;

 private:
  CWsFlash* m_pFlash;
};

// Hands the keys of the text-input popup and its edit field to the window
// (it sits first among their key listeners) and leaves either window when
// it is destroyed.
class CWsFlashEditFieldEventAdaptor : public VEZU::CWmKeyEventAdaptor,
                                      public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsFlashEditFieldEventAdaptor(CWsFlash* pFlash) : m_pFlash(pFlash) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  // Adds itself to / removes itself from a window's key and window lists.
  BOOL Attach(VEZU::CWmWindow* pWin);
  void Detach(VEZU::CWmWindow* pWin);

 private:
  CWsFlash* m_pFlash;
};
