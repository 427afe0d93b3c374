// The blog client's director: it owns the UI model and the main view,
// opens every other screen on request and keeps them on the screen stack,
// carries the client's state (normal start, editing an upload for another
// application, uploading in the background, waiting for an OAuth login in
// the browser), runs the reserved-upload timer, shows the upload
// progress, result, selection and error popups as priority popups of the
// application manager and refuses to work while the phone is connected to
// a PC. Screens, the event handler and the popup callbacks reach it
// through OnCommand.
//
// Relies on the application framework, the UI model, the view handler,
// the screens, the application manager, the phone status and the blog
// utilities.
#pragma once

#include "MyBlogDefs.h"
#include "MyBlogUtil.h"
#include "appfw/CMUi.h"

class MyBlogUiModel;
class UploadData;
class BlogSvcBlogInfo;
class MyBlogMainView;
class MyBlogPriorPopupView;
class CMyBlogView;

// ---- Application states -------------------------------------------------------------------
enum BlogAppState : UINT8 {
  AppStartNormal = 0,
  AppStartUploadEdit = 1,
  AppBackgroundUpload = 2,
  AppStateNone = 3,       // the previous state at start
  AppWaitOAuthLogin = 4,  // the browser runs an OAuth login
};

// ---- Commands (OnCommand) -------------------------------------------------------------------
enum MyBlogAppCommand : unsigned long {
  AppMyBlogExpose = 1,
  AppOAuthParse = 2,
  AppOAuthStore = 3,
  AppViewBlogList = 4,
  AppViewUploadEditor = 5,
  AppViewSetting = 6,
  AppViewAccountMgr = 7,
  AppViewMyBlogs = 8,
  AppViewLoginList = 9,
  AppViewLogoutList = 10,
  AppViewAddLists = 11,
  AppViewUploadResultPopup = 13,
  AppViewUploadResultPopupOtherApp = 14,
  AppViewAppSelectPopup = 15,
  AppViewErrorPopup = 16,
  AppViewUploadBlogList = 17,
  AppViewLogin = 18,
  AppUpdateLoginSuccess = 19,
  AppViewUpload = 20,
  AppViewUploadOtherApp = 21,
  AppViewUploadDetail = 22,
  AppViewImageResize = 23,
  AppViewUploadReservation = 24,
  AppStartReservedUpload = 25,
  AppReservedUploadReady = 26,
  AppAddFileToEditor = 27,
  AppGoToViewerURL = 28,
  AppViewTextInput = 29,
  AppCloseTextInput = 30,
  AppDestroyView = 31,
  AppClosePopups = 32,
  AppPushView = 33,
  AppLaunchRequest = 34,
  AppDestroyRequst = 35,
  AppResultInfoRequest = 36,
  AppBackgroundUploadMode = 37,
  AppRequestOnly = 38,
  AppDllExit = 39,
  AppViewDisclaimer = 40,
  AppViewDisclaimerAccept = 41,
  AppCancelUpload = 42,
  AppSelectAccount = 43,
};

// Notify type and subtypes of the events the controller sends its owner
// to run commands after the current event.
constexpr UINT16 MYBLOG_HANDLE_APP = 513;
constexpr UINT16 MYBLOG_HANDLE_APP_DESTROY_ONLY = 514;
constexpr UINT16 MYBLOG_HANDLE_APP_REQUEST_ONLY = 516;
constexpr UINT16 MYBLOG_HANDLE_RESVSTART = 518;
constexpr UINT16 MYBLOG_HANDLE_APP_RESULT_INFO = 520;

// Effects passed to a screen's Show.
constexpr int MY_BLOG_EFFECT_NONE = -1;
constexpr int MY_BLOG_EFFECT_LIST = 27;
constexpr int MY_BLOG_EFFECT_SCREEN = 29;
constexpr int MY_BLOG_EFFECT_EXPOSE = 30;

// Application-manager screens of the priority popups and their commands.
constexpr int MY_BLOG_AM_SCREEN_SELECT = 39;
constexpr int MY_BLOG_AM_SCREEN_POPUP = 40;
enum AmNotifyCommand : int {
  AM_NOTICMD_WAIT = 0,
  AM_NOTICMD_DRAW = 1,
  AM_NOTICMD_HIDE = 2,
  AM_NOTICMD_EXPOSE = 3,
};

// The reserved upload waits at most this long for a running one.
constexpr int MY_BLOG_RESV_WAIT_STEP_MS = 1000;
constexpr int MY_BLOG_RESV_WAIT_MAX_MS = 5000;
constexpr const char* MY_BLOG_RESERVED_UPLOAD_TIMER = "MY_BLOG_RESERVED_UPLOAD_TIMER";

// A system string used as a format with the client's name (string 0:1625)
// as its argument, in UCS-2, at most size - 1 characters.
void MyBlogFormatWithAppName(int stringId, WCHAR* out, int size);

// The priority-popup callbacks on screen 40 (progress, result, error) and
// on screen 39 (the network-in-use question) go.
void MyBlogUnregisterNotifyCallBack();
void MyBlogUnregisterSelectCallBack();

class MyBlogAppController : public CMAppController {
 public:
  // The model and the main view (pushed on the screen stack).
  explicit MyBlogAppController(CMEventHandler* pOwner);
  // Unregisters the popup callbacks, deletes the model and the reserved
  // timer.
  ~MyBlogAppController() override;

  BOOL OnCommand(unsigned long command, int param1, int param2, void* pData) override;

  // ---- Screen stack ----
  // In the background upload with an empty stack the client exits instead.
  void PushViewHandler(CMUiView* view);
  // In the background upload the progress popup stays on top and the
  // screen beneath it goes.
  void PopViewHandler();
  // The top screen (beneath the progress popup in the background upload);
  // none: the client exits, null.
  CMUiView* GetTopViewHandler();
  // 1 when the top screen is not the main view; an empty stack exits.
  BOOL IsShowedWnd();
  // 1 when a screen other than the main view is open (the progress popup
  // of the background upload not counted).
  BOOL IsActivatedApp();
  BOOL IsBackgroundUploading();
  BlogAppState getAppState() const { return m_state; }
  // The old state becomes the previous one.
  void setAppState(BlogAppState s);
  BlogAppState getAppPrevState() const { return m_prevState; }
  void setAppPrevState(BlogAppState s) { m_prevState = s; }
  // In the background upload the previous state returns.
  void CompleteBackgroundUpload();
  BOOL ShowEffect(CMUiView* view, int effect);

  // ---- Checks ----
  // 1 when a PC connection refuses the client (with `show` its message).
  BOOL IsBramlinkMode(BOOL show);
  BOOL LowBatteryCheck();
  void AlreadyUsedErrorPopup();

  // ---- Screens and popups ----
  MyBlogUiModel* GetModel() const { return m_pModel; }
  MyBlogMainView* GetMainView() const { return m_pMainView; }
  CMUiView* GetTextInput() const { return m_pTextInput; }
  CMUiView* GetUploadEditor() const { return m_pUploadEditor; }
  BOOL destroyView(int drawMain, int redraw);
  BOOL upload(int withWindow);
  BOOL uploadResult();
  BOOL appSelect();
  BOOL uploadError(WCHAR* text);
  void StartReservedUpload();
  void reservedUpload();
  void ChangeBackgroundUploadMode();
  BOOL GoToViewerURL(void* site);
  // Registers a priority-popup callback (with this controller) on an
  // application-manager screen; one registered there before goes first.
  BOOL RegisterPopupCallback(int screen, int (*callback)(int, void*));
  // The callback registered for `screen` goes (if any).
  static void UnregisterPopupCallback(int screen);
  // The upload progress popup's callback, registered on screen 40 by the
  // screens that start an upload.
  static int ProgressNotifyCallback(int command, void* pParam);
  // The stored error popup text and parameter.
  const WCHAR* GetErrorText() const { return m_errorText; }
  HTimer GetReservedTimer() const { return m_hResvTimer; }
  int GetReservedDelay() const { return m_resvDelayMs; }
  BOOL GetUploadPopupFlag() const { return m_uploadFlag; }

 private:
  BOOL EnsureMainWindow(const char* szFailLine);
  // Constructs, creates and pushes a screen; FALSE when its window could
  // not be made (the screen stays pushed).
  BOOL OpenScreen(CMyBlogView* view);
  BOOL SendToOwner(UINT16 subType, int param1, int param2, void* pData);
  BOOL createBlogListView();
  BOOL createBlogPreferredList(unsigned long command, void* data);
  BOOL createBlogLoginView(int kind, void* blogInfo);
  BOOL openLoginScreen(BlogSvcBlogInfo* site);
  BOOL createDisclaimer(unsigned long command);
  BOOL createUploadEditor(int kind, void* param);
  BOOL createBlogSettingView();
  BOOL createBlogSettingAccountMgrList();
  BOOL createBlogSettingAddLists();
  BOOL createUploadDetailView(void* data);
  BOOL createBlogImageResizeView();
  BOOL createBlogUploadReservationView();
  BOOL createTextInput(int param1, int param2, void* data);
  BOOL closeTextInput();
  BOOL addFileToEditor(char* path);
  // The reservation service fills the new upload data and starts it.
  void startReservation(UploadData* data);
  BOOL closePopups(int param2);
  BOOL expose(int param1, int param2);
  // A new priority-popup screen pushed on the stack (an older one on top
  // goes first); null when none could be made.
  MyBlogPriorPopupView* NewPopupOnTop();
  static void ReservedTimerCallback(HTimer hTimer, ULONG param);
  static int ResultNotifyCallback(int command, void* pParam);
  static int SelectNotifyCallback(int command, void* pParam);
  static int ErrorNotifyCallback(int command, void* pParam);

  BlogAppState m_state;
  BlogAppState m_prevState;
  MyBlogMainView* m_pMainView;
  CMUiView* m_pUploadEditor;
  CMUiView* m_pTextInput;
  MyBlogUiModel* m_pModel;
  WCHAR m_errorText[MY_BLOG_NOTE_MAX + 1];
  int m_errorParam;
  BOOL m_uploadFlag;
  HTimer m_hResvTimer;
  int m_resvDelayMs;
};
