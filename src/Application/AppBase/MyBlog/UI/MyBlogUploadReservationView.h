// The scheduled upload screen: the destination (one of the preferred
// sites), the post (composed in the upload editor, which stores it in the
// reservation file) and the date and time it goes out, in rows of the
// common Flash setting dialog. Dates and times are picked in a Flash
// picker of the same movie or, switched by soft key 2, in the keypad
// date and time editors; with the slide open they are typed in place in
// an editor over the row. Confirming a time in the future hands the
// reservation to the blog service, which starts the client when it comes
// due.
//
// Relies on the blog view base, the application controller, the UI
// model, the Flash dialog utilities, the reservation's time texts, the
// locale service's formats, the blog service's reservation, the slide
// switch and the widget set's Flash form and time editors.
#pragma once

#include "CMyBlogView.h"
#include "CWsFlash.h"
#include "MyBlogDefs.h"
#include "MyBlogResvTime.h"
#include "MyBlogScreenController.h"
#include "blogsvc/BlogResv.h"
#include "blogsvc/BlogSvc.h"

constexpr int MY_BLOG_RESV_SITE_MAX = 7;  // destinations the screen offers

// What the screen shows.
enum MyBlogResvWinType : signed char {
  MY_BLOG_RESV_MAIN = 0,
  MY_BLOG_RESV_FLASH_TIME = 1,
  MY_BLOG_RESV_FLASH_DATE = 2,
  MY_BLOG_RESV_KEYPAD_TIME = 3,
  MY_BLOG_RESV_KEYPAD_DATE = 4,
};

class MyBlogUploadReservationView : public CMyBlogView {
 public:
  MyBlogUploadReservationView();
  // Tells the model that no stored post is pending and drops it.
  ~MyBlogUploadReservationView() override;

  BOOL CreateWnd() override;
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  CMUiEventController* CreateEventController() override;
  using CMyBlogView::CreateMsgPopup;
  void Hide();

  // The pickers over the main form.
  BOOL CreateFlashTime();
  BOOL CreateFlashDate();
  BOOL CreateVETime();
  BOOL CreateVEDate();
  void CloseFlashPicker();
  void CloseKeypadEditor();

  void SetBlogResvInfo(int alarm, const TmDateTime& time, const char* file);
  const BlogResvInfo& GetBlogResvInfo() const { return m_resvInfo; }

  // The Flash dialog's requests.
  BOOL AnswerRowList(WsFlashEvent* event);
  BOOL AnswerRow(WsFlashEvent* event);
  BOOL TakeSetData(WsFlashEvent* event);

  // The inline editor over a date or time row (slide open).
  BOOL CreateInlineEdit(BOOL time, tagWMRECT rect);
  // Commits the inline editor into the upload time; 0 without one.
  BOOL SaveEdit();
  // Reads a keypad or inline time (date) editor into t.
  static void ReadTimeEditor(HWIN h, TmDateTime* t);
  static void ReadDateEditor(HWIN h, TmDateTime* t);
  // "settingChangeSet" of the time or date row with the edited text.
  void ShowEditedTime();
  void ShowEditedDate();
  // Asks the open Flash picker for its value.
  void AskPicker();
  // Soft key 1 on the main form: hands a future time to the blog service.
  void ConfirmReservation();

  HWIN GetFlash() const { return m_hFlash; }
  HWIN GetFlashTime() const { return m_hFlashTime; }
  HWIN GetFlashDate() const { return m_hFlashDate; }
  HWIN GetVEDate() const { return m_hVEDate; }
  HWIN GetVETime() const { return m_hVETime; }
  HWIN GetEdit() const { return m_hEdit; }
  MyBlogResvWinType GetWinType() const { return m_winType; }
  const TmDateTime& GetUploadTime() const { return m_uploadTime; }
  void SetUploadTime(const TmDateTime& t) { m_uploadTime = t; }
  TmDateTime* ChangedTime() { return &m_changedTime; }
  int GetDestIndex() const { return m_destIndex; }
  int GetChangeMode() const { return m_changeMode; }
  void ToggleChangeMode() { m_changeMode = m_changeMode ? 0 : 1; }
  BlogSvcBlogInfo* GetDestination(int index) const;
  const WCHAR* GetTimeText() const { return m_timeText; }
  const WCHAR* GetDateText() const { return m_dateText; }

 private:
  HWIN Frame() const;
  HWIN CreateFlashPicker(MyBlogResvWinType type);
  // A Flash form of the movie made, drawn, shown when asked, started and
  // given to the controller.
  BOOL StartFlashForm(HWIN* h, MyBlogResvWinType type, BOOL show);
  HWIN CreateKeypadEditor(MyBlogResvWinType type, int style);
  void SetTitle();
  void SetSoftKeys();
  void SetFocusWin();
  void UpdateRow(const char* type, const char* key, const char* text);
  void SetCurrentTexts();
  // The time the pickers start from: the changed time, else the upload
  // time, else now.
  TmDateTime PickerTime() const;

  HWIN m_hFlash;
  HWIN m_hFlashTime;
  HWIN m_hFlashDate;
  HWIN m_hVEDate;
  HWIN m_hVETime;
  HWIN m_hEdit;
  signed char m_editType;  // 0 none, 1 time, 2 date
  BlogSvcBlogInfo* m_dest[MY_BLOG_RESV_SITE_MAX];
  TmDateTime m_uploadTime;
  TmDateTime m_changedTime;
  MyBlogResvWinType m_winType;
  WCHAR m_timeText[MY_BLOG_RESV_TEXT_MAX];
  WCHAR m_dateText[MY_BLOG_RESV_TEXT_MAX];
  int m_destIndex;
  int m_changeMode;
  BlogResvInfo m_resvInfo;
};

class MyBlogUploadReservationController : public MyBlogScreenController {
 public:
  MyBlogUploadReservationController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnTouchPressed(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);

  BOOL HandleGetDataCommand(WsFlashEvent* event);
  BOOL HandleGetFileDataCommand(WsFlashEvent* event);
  BOOL HandleSetDataCommand(WsFlashEvent* event);
  // The Flash dialog's event callback: type 1 get data, 0 set data, 2 get
  // file data.
  static BOOL UploadReservationFlashDlgCallback(WmState* pState, WsFlashEvent* event);
  void SetFlashHandle(HWIN h) { m_hFlash = h; }
  HWIN GetFlashHandle() const { return m_hFlash; }

 private:
  MyBlogUploadReservationView* View() const;
  BOOL SoftKey1(MyBlogUploadReservationView* v, HWIN target);
  BOOL SoftKey2(MyBlogUploadReservationView* v, HWIN target);
  BOOL Back(MyBlogUploadReservationView* v, HWIN target);
  HWIN m_hFlash;
};
