// The scheduled upload screen (MyBlogUploadReservationView.h).
//
// Relies on the application controller, the UI model, the Flash dialog
// utilities, the reservation's time texts, the locale service, the blog
// service's reservation, the slide switch, the window core and the widget
// set's Flash form and time editors.
#include "MyBlogUploadReservationView.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DevFlip.h"
#include "DevKeypad.h"
#include "MyBlogAppController.h"
#include "MyBlogFlashUtil.h"
#include "MyBlogLoginView.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUiModel.h"
#include "MyBlogUtil.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WsEditTimeCIF.h"
#include "WsFlashCIF.h"
#include "WsListExCIF.h"
#include "locale/LocMgr.h"

namespace {

constexpr int kResvFlashStyle = 33;
constexpr int kResvFrameStyle = 0x4000C1;
constexpr int kResvFrameStyleEditor = 0x4000C0;
constexpr int kResvKeypadStyle = 0x1000200;
constexpr int kResvInlineStyle = EDITTIME_STYLE_INPUTBOX;
constexpr int kResvInlineMax = 50;
constexpr int kResvRowListMax = 600;  // bytes of a composed row list
// ReturnText cuts every answer to this size, so a Flash form receives at most 200 units. AnswerRow
// therefore measures its site list against the same limit.
constexpr int kResvAnswerMax = 201;   // units of an answer, terminator included
constexpr int kResvArgMax = 64;       // bytes of a value read from a request
constexpr UINT16 kNotifyHorizontal = 0x0303;

constexpr INT32 kTitleMain = MyBlogStr(358);
constexpr INT32 kLabelTime = MyBlogStr(359);
constexpr INT32 kLabelDate = MyBlogStr(356);
constexpr INT32 kLabelDestination = MyBlogStr(335);
constexpr INT32 kLabelEditor = MyBlogStr(357);
constexpr INT32 kMsgNotFuture = MyBlogStr(390);
constexpr INT32 kMsgNoSite = MyBlogSysStr(1443);
constexpr INT32 kSoftKeyDone = MyBlogSysStr(168);
constexpr INT32 kStrAm = MyBlogSysStr(333);
constexpr INT32 kStrPm = MyBlogSysStr(334);
constexpr INT32 kStrTime[2] = {MyBlogSysStr(330), MyBlogSysStr(326)};
constexpr INT32 kStrDate[3] = {MyBlogSysStr(335), MyBlogSysStr(342), MyBlogSysStr(345)};

constexpr const char* kRowTime = "LabelUploadTime";
constexpr const char* kRowDate = "LabelUploadDate";

// A string of the resources in the 8-bit form the answers are composed in.
struct Text8 {
  char s[128];
  explicit Text8(INT32 id) {
    // The text is made empty first, so a string that can't be loaded still gives a terminated text
    // that can be passed to a %s.
    s[0] = 0;
    const WCHAR* w = RsrcLoadString(id);
    if (w != nullptr) MyBlogConvert2UTF8(w, s, sizeof s);
  }
};

// A composed 8-bit text widened into out (at most max - 1 units).
void Widen(const char* text, WCHAR* out, int max) {
  out[0] = 0;
  // The conversion hands back a buffer that has to be released with MemFree. When it gives none,
  // out stays the empty text set above.
  WCHAR* wide = MyBlogConvert2PCode(text);
  if (wide == nullptr) return;
  MyBlogWcsncpy(out, wide, max - 1);
  out[max - 1] = 0;
  MemFree(wide);
}

BOOL ReturnText(HWIN h, const char* text) {
  WCHAR answer[kResvAnswerMax];
  Widen(text, answer, kResvAnswerMax);
  return WsReturnFlashString(h, answer);
}

// Null equals only null, not an empty text. The loop stops at the first difference or at the end
// of a, so "ab" against "abc" ends by comparing the terminator with "c" and gives FALSE.
BOOL SameText(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return a == b;
  int i = 0;
  for (; a[i] != 0 && a[i] == b[i]; ++i) {
  }
  return a[i] == b[i];
}

UINT32 DateFormat() { return (UINT32)LocGetDefaultDateFormat(); }
UINT32 TimeFormat() { return (UINT32)LocGetDefaultTimeFormat(); }
BOOL Is12Hour() { return TimeFormat() == MY_BLOG_TIME_FORMAT_12H; }

TmDateTime Now() {
  TmDateTime t{};
  // This is local time, the same clock that ConfirmReservation compares the chosen time with.
  TmSecondsToDateTime(TmGetLocalTime(), &t);
  return t;
}

// The request's arguments: 0 the request, 1 the row type, 2 the row key
// (get data) or the parameter text (set data), name/value pairs after.
char** Args(WsFlashEvent* e) { return e != nullptr ? static_cast<char**>(e->pParam3) : nullptr; }

// The value of a name/value pair of a set-data request, else of the item
// in its parameter text; FALSE when neither holds the name.
BOOL ArgValue(WsFlashEvent* e, const char* name, char* out, int size) {
  char** argv = Args(e);
  out[0] = 0;
  if (argv == nullptr) return FALSE;
  // Pairs start at argument 3, and the bound i + 1 leaves out a last name that has no value. A
  // pair found here wins over an item of the same name in the parameter text.
  for (ULONG i = 3; i + 1 < e->param1; i += 2) {
    if (argv[i] != nullptr && argv[i + 1] != nullptr && std::strcmp(argv[i], name) == 0) {
      std::snprintf(out, size, "%s", argv[i + 1]);
      return TRUE;
    }
  }
  if (e->param1 < 3 || argv[2] == nullptr) return FALSE;
  char key[kResvArgMax];
  std::snprintf(key, sizeof key, "%s=", name);
  if (std::strstr(argv[2], key) == nullptr) return FALSE;
  return MyBlogGetFlashParsingItem(argv[2], name, out, size);
}

// The fallback stands in for a missing, empty or partly numeric value: "12" gives 12, while "12a"
// stops at the "a" and gives the fallback. Base 10 is fixed, so a padded "08" reads as 8.
int ArgInt(WsFlashEvent* e, const char* name, int fallback) {
  char v[16];
  if (!ArgValue(e, name, v, sizeof v) || v[0] == 0) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end != nullptr && *end == 0 ? (int)n : fallback;
}

}  // namespace

MyBlogUploadReservationView::MyBlogUploadReservationView()
    : m_hFlash(-1),
      m_hFlashTime(-1),
      m_hFlashDate(-1),
      m_hVEDate(-1),
      m_hVETime(-1),
      m_hEdit(-1),
      m_editType(0),
      m_dest(),
      m_uploadTime(),
      m_changedTime(),
      m_winType(MY_BLOG_RESV_MAIN),
      m_timeText(),
      m_dateText(),
      m_destIndex(0),
      m_changeMode(0),
      m_resvInfo() {
  // Both times begin as unset, which PickerTime and ConfirmReservation test for. The reservation
  // record takes its copy after the reset, so it starts out unset too.
  MyBlogResvTimeReset(&m_uploadTime);
  MyBlogResvTimeReset(&m_changedTime);
  m_resvInfo.hAlarm = -1;
  m_resvInfo.tdResvDateTime = m_uploadTime;
}

MyBlogUploadReservationView::~MyBlogUploadReservationView() {
  MyBlogUiModel* model = GetBlogModel();
  if (model != nullptr) {
    // The model outlives this screen's choice of post. Without clearing the flag, SetSoftKeys of a
    // later reservation screen would find it set and enable the key before its own post is stored.
    model->SetResvDataExist(FALSE);
    model->SetUploadResvData(nullptr);
  }
  MyBlogUploadReservationView::DestroyWnd();
}

CMUiEventController* MyBlogUploadReservationView::CreateEventController() {
  return new MyBlogUploadReservationController();
}

HWIN MyBlogUploadReservationView::Frame() const {
  return GetParentWnd() != nullptr ? GetParentWnd()->GetWndHandle() : -1;
}

BlogSvcBlogInfo* MyBlogUploadReservationView::GetDestination(int index) const {
  // Null also comes back for an index within range whose slot has no site, since AnswerRow clears
  // the table before filling it.
  return index >= 0 && index < MY_BLOG_RESV_SITE_MAX ? m_dest[index] : nullptr;
}

void MyBlogUploadReservationView::Hide() { SetShowState(WINDOW_STATE_HIDE); }

HWIN MyBlogUploadReservationView::CreateFlashPicker(MyBlogResvWinType type) {
  // Despite its name this makes the main form as well as the two pickers. m_winType changes only
  // after the form exists, so a failed creation leaves the title and soft keys matching the window
  // already there.
  MyBlogUploadReservationController* c =
      static_cast<MyBlogUploadReservationController*>(GetEventController());
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  const HWIN h = WsCreateFlashForm(Frame(), (WsFlashStyle)kResvFlashStyle, MID_MY_BLOG,
                                   FORM_MY_BLOG_UPLOAD_RESERVATION, 1,
                                   const_cast<char*>(MY_BLOG_FLASH_SET_DLG), nullptr, map);
  if (h == -1) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUploadReservationView: WsCreateFlashForm() is failed! (type %d)\n",
                   (int)type);
    return -1;
  }
  if (c != nullptr) c->BindWindow(h);
  // The callback is set before the form is handed back, and so before StartFlashForm plays the
  // movie, whose requests for rows are answered through it.
  WsSetFlashEventCallback(
      h, reinterpret_cast<void*>(
             &MyBlogUploadReservationController::UploadReservationFlashDlgCallback));
  m_winType = type;
  return h;
}

// The handle is stored through h before anything else runs. Draw looks through the member handles
// to place the focus, and AnswerRowList compares them with the window of a request to tell which
// list a movie needs.
BOOL MyBlogUploadReservationView::StartFlashForm(HWIN* h, MyBlogResvWinType type, BOOL show) {
  *h = CreateFlashPicker(type);
  if (*h == -1) return FALSE;
  // Only the main form stands for the view as its window; the pickers come and go on the same
  // frame.
  if (type == MY_BLOG_RESV_MAIN) SetWndHandle(*h);
  Draw();
  if (show) Show(MY_BLOG_EFFECT_SCREEN);
  WsPlayFlash(*h);
  auto* c = static_cast<MyBlogUploadReservationController*>(GetEventController());
  // Key focus goes to the newest form. CloseFlashPicker hands it back to the main form.
  if (c != nullptr) c->SetFlashHandle(*h);
  return TRUE;
}

BOOL MyBlogUploadReservationView::CreateWnd() {
  m_winType = MY_BLOG_RESV_MAIN;
  return StartFlashForm(&m_hFlash, MY_BLOG_RESV_MAIN, TRUE);
}

// In change mode the picker replaces the keypad editor on the shown frame.
BOOL MyBlogUploadReservationView::CreateFlashTime() {
  return StartFlashForm(&m_hFlashTime, MY_BLOG_RESV_FLASH_TIME, !m_changeMode);
}

BOOL MyBlogUploadReservationView::CreateFlashDate() {
  return StartFlashForm(&m_hFlashDate, MY_BLOG_RESV_FLASH_DATE, !m_changeMode);
}

HWIN MyBlogUploadReservationView::CreateKeypadEditor(MyBlogResvWinType type, int style) {
  CMUiEventController* c = GetEventController();
  const HWIN h = WsCreateEditTimeForm(Frame(), style | kResvKeypadStyle, MID_MY_BLOG,
                                      FORM_MY_BLOG_UPLOAD_RESERVATION, 1,
                                      c != nullptr ? c->GetEventMap() : nullptr);
  // Zero and negative handles both count as failure and are turned into -1, the one value the
  // callers test for.
  if (h <= 0) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUploadReservationView: WsCreateEditTimeForm() is failed! (type %d)\n",
                   (int)type);
    return -1;
  }
  if (c != nullptr) c->BindWindow(h);
  m_winType = type;
  return h;
}

BOOL MyBlogUploadReservationView::CreateVETime() {
  int style = MyBlogTimeKeypadStyle(TimeFormat());
  // A time format without a keypad style of its own is edited with the 24-hour layout.
  if (style < 0) style = MyBlogTimeKeypadStyle(MY_BLOG_TIME_FORMAT_24H);
  m_hVETime = CreateKeypadEditor(MY_BLOG_RESV_KEYPAD_TIME, style);
  if (m_hVETime == -1) return FALSE;
  // The editor starts from m_changedTime, the value carried over from the Flash picker, and not
  // from the upload time. TakeSetData fills it before it opens this editor. On a 12-hour clock the
  // hour is split into the shown hour and the AM/PM part.
  int hour = m_changedTime.hour;
  int pm = 0;
  if (Is12Hour()) MyBlogTo12Hour(m_changedTime.hour, &hour, &pm);
  WsSetEditTimeValue(m_hVETime, EDITTIME_VALUE_TIME_HOUR, hour);
  WsSetEditTimeValue(m_hVETime, EDITTIME_VALUE_TIME_MIN, m_changedTime.minute);
  if (Is12Hour()) WsSetEditTimeValue(m_hVETime, EDITTIME_VALUE_TIME_AMPM, pm);
  Draw();
  blogscr::ShowWindow(Frame());
  return TRUE;
}

BOOL MyBlogUploadReservationView::CreateVEDate() {
  m_hVEDate =
      CreateKeypadEditor(MY_BLOG_RESV_KEYPAD_DATE, MyBlogDateOrderOf(DateFormat()).keypadStyle);
  if (m_hVEDate == -1) return FALSE;
  WsSetEditTimeValue(m_hVEDate, EDITTIME_VALUE_DATE_YEAR, m_changedTime.year);
  WsSetEditTimeValue(m_hVEDate, EDITTIME_VALUE_DATE_MONTH, m_changedTime.month);
  WsSetEditTimeValue(m_hVEDate, EDITTIME_VALUE_DATE_DAY, m_changedTime.day);
  Draw();
  blogscr::ShowWindow(Frame());
  return TRUE;
}

// Callers such as OnRotate and DestroyWnd come here without checking whether a picker is open.
// Setting m_winType back makes the next Draw restore the main title and the main form's soft key
// rule.
void MyBlogUploadReservationView::CloseFlashPicker() {
  blogwm::DestroyIfLive(&m_hFlashTime);
  blogwm::DestroyIfLive(&m_hFlashDate);
  m_winType = MY_BLOG_RESV_MAIN;
  auto* c = static_cast<MyBlogUploadReservationController*>(GetEventController());
  if (c != nullptr) c->SetFlashHandle(m_hFlash);
}

void MyBlogUploadReservationView::CloseKeypadEditor() {
  blogwm::DestroyIfLive(&m_hVETime);
  blogwm::DestroyIfLive(&m_hVEDate);
  m_winType = MY_BLOG_RESV_MAIN;
}

BOOL MyBlogUploadReservationView::DestroyWnd() {
  // The inline editor was created on the main form, so it goes before that form does. Its value is
  // not read here: whoever wants it kept must call SaveEdit first.
  blogwm::DestroyIfLive(&m_hEdit);
  m_editType = 0;
  CloseKeypadEditor();
  CloseFlashPicker();
  blogwm::DestroyIfLive(&m_hFlash);
  SetWndHandle(-1);
  return TRUE;
}

void MyBlogUploadReservationView::SetTitle() {
  // The title follows m_winType alone, so that field has to be up to date before Draw is called.
  // The keypad editors use their own frame style and no title text.
  switch (m_winType) {
    case MY_BLOG_RESV_FLASH_TIME:
      blogscr::SetFrame(Frame(), kResvFrameStyle, kLabelTime);
      break;
    case MY_BLOG_RESV_FLASH_DATE:
      blogscr::SetFrame(Frame(), kResvFrameStyle, kLabelDate);
      break;
    case MY_BLOG_RESV_KEYPAD_TIME:
    case MY_BLOG_RESV_KEYPAD_DATE:
      blogscr::SetFrame(Frame(), kResvFrameStyleEditor, 0);
      break;
    default:
      blogscr::SetFrame(Frame(), kResvFrameStyle, kTitleMain);
      break;
  }
}

void MyBlogUploadReservationView::SetSoftKeys() {
  const HWIN frame = Frame();
  blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_ONE, kSoftKeyDone, 0);
  // On the main form confirming waits for the post stored by the editor.
  const BOOL stored = GetBlogModel() != nullptr && GetBlogModel()->GetResvDataExist();
  // The condition groups as (not the main form, or stored) ? TRUE : FALSE. Pickers and editors can
  // thus be confirmed at any time, while the main form depends on the stored post.
  blogscr::EnableSoftKey(frame, MY_BLOG_SOFTKEY_1,
                         m_winType != MY_BLOG_RESV_MAIN || stored ? TRUE : FALSE);
}

void MyBlogUploadReservationView::SetFocusWin() {
  // The order runs from the windows on top to the one beneath: pickers and keypad editors, then
  // the inline editor, then the main form. The first valid window takes the focus, so putting
  // m_hFlash earlier would take the keys from an open editor.
  const HWIN order[] = {m_hFlashDate, m_hVEDate, m_hFlashTime, m_hVETime, m_hEdit, m_hFlash};
  for (HWIN h : order) {
    if (blogscr::IsWindowValid(h)) {
      blogscr::SetFocusWindow(h);
      return;
    }
  }
  SysDebugPrintf(MY_BLOG_DBG,
                 "MyBlogUploadReservationView::SetFocusWin : All Window Handles in "
                 "MyBlogUploadReservationView are INVALID!!\n");
}

BOOL MyBlogUploadReservationView::Draw() {
  const HWIN frame = Frame();
  // Without a valid frame nothing is changed, not even the show state. Otherwise title, soft keys
  // and focus are all worked out again from m_winType and the handles, so callers update those
  // first and then draw.
  if (!blogscr::IsWindowValid(frame)) return FALSE;
  SetTitle();
  SetShowState(WINDOW_STATE_SHOW);
  SetSoftKeys();
  SetFocusWin();
  return blogscr::DrawWindow(frame, TRUE);
}

void MyBlogUploadReservationView::SetBlogResvInfo(int alarm, const TmDateTime& time,
                                                  const char* file) {
  m_resvInfo.hAlarm = alarm;
  m_resvInfo.tdResvDateTime = time;
  std::snprintf(m_resvInfo.szUploadDataFile, sizeof m_resvInfo.szUploadDataFile, "%s",
                file != nullptr ? file : "");
}

TmDateTime MyBlogUploadReservationView::PickerTime() const {
  // A value carried between the Flash picker and the keypad editor comes first, then the time
  // chosen for the upload, and the present only when neither is set. A picker thus reopens on what
  // the user last entered.
  if (!MyBlogResvTimeIsUnset(m_changedTime)) return m_changedTime;
  if (!MyBlogResvTimeIsUnset(m_uploadTime)) return m_uploadTime;
  return Now();
}

// ---- Flash rows ---------------------------------------------------------------------------------

BOOL MyBlogUploadReservationView::AnswerRowList(WsFlashEvent* event) {
  char text[kResvRowListMax + 1];
  // The test against -1 keeps a request that carries the handle -1 from matching a picker that is
  // not open.
  if (event->hDestWindow == m_hFlashTime && m_hFlashTime != -1) {
    std::snprintf(text, sizeof text, "sCnt=1&idx0=804&uK0=EditTime");
  } else if (event->hDestWindow == m_hFlashDate && m_hFlashDate != -1) {
    std::snprintf(text, sizeof text, "sCnt=1&idx0=805&uK0=EditDate");
  } else {
    // sCnt is the number of rows, and each row has a type in idx and a key in uK. The same two
    // values come back as arguments 1 and 2 when the movie asks AnswerRow for a single row.
    std::snprintf(text, sizeof text, "%s%s%s%s%s", "sCnt=4", "&idx0=501&uK0=ComboDestination",
                  "&idx1=701&uK1=TextUploadEditor", "&idx2=202&uK2=LabelUploadTime",
                  "&idx3=202&uK3=LabelUploadDate");
  }
  return ReturnText(event->hDestWindow, text);
}

void MyBlogUploadReservationView::SetCurrentTexts() {
  char text[MY_BLOG_RESV_TEXT_MAX + 1];
  // Each text is replaced only when its formatting succeeds; otherwise the row keeps the text it
  // had.
  if (MyBlogResvDateText(m_uploadTime, DateFormat(), "", text, sizeof text))
    Widen(text, m_dateText, MY_BLOG_RESV_TEXT_MAX);
  if (MyBlogResvTimeText(m_uploadTime, TimeFormat(), Text8(kStrAm).s, Text8(kStrPm).s, "", text,
                         sizeof text))
    Widen(text, m_timeText, MY_BLOG_RESV_TEXT_MAX);
}

BOOL MyBlogUploadReservationView::AnswerRow(WsFlashEvent* event) {
  char** argv = Args(event);
  const char* type = argv[1] != nullptr ? argv[1] : "";
  const char* key = argv[2] != nullptr ? argv[2] : "";
  char text[kResvRowListMax + 1];
  if (std::strcmp(type, "501") == 0 && std::strcmp(key, "ComboDestination") == 0) {
    // The preferred sites in the list's order; only whole names that fit
    // the answer are offered, so an index always names a shown site.
    std::memset(m_dest, 0, sizeof m_dest);
    // cStep is the selected index, and the site names follow step= separated by commas.
    int n =
        std::snprintf(text, 201, "sT=%s&cStep=%d&step=", Text8(kLabelDestination).s, m_destIndex);
    // snprintf returns the length the whole text would have had. For a label that was cut, n is
    // brought back to 200, the real end of the text, because the names are appended at text + n.
    if (n < 0 || n > 200) n = 200;
    BlogSvcBlogList* list = GetBlogModel() != nullptr ? GetBlogModel()->GetBlogList() : nullptr;
    int found = 0;
    for (int i = 0; list != nullptr && i < list->getBlogCount(); ++i) {
      BlogSvcBlogInfo* site = list->getBlogInfo(i);
      if (site == nullptr || !site->getPreferredFlag() || found >= MY_BLOG_RESV_SITE_MAX) continue;
      // One 16-bit unit needs at most three bytes in UTF-8, so a name of full length fits with its
      // terminator.
      char name[3 * (BLOG_SVC_NAME_MAX + 1)];
      MyBlogConvert2UTF8(site->getName(), name, sizeof name);
      // n counts bytes, but the answer is limited in wide units, and the two differ for names
      // outside ASCII. The text so far is therefore converted only to be measured, and its buffer
      // is released at once.
      WCHAR* wide = MyBlogConvert2PCode(text);
      const int used = wide != nullptr ? MyBlogWcslen(wide) : n;
      if (wide != nullptr) MemFree(wide);
      WCHAR* wideName = MyBlogConvert2PCode(name);
      const int nameUnits = wideName != nullptr ? MyBlogWcslen(wideName) : 0;
      if (wideName != nullptr) MemFree(wideName);
      // Both limits are tested, the units of the answer and the bytes of the buffer. With 190
      // units used, a comma and a name of 9 units make exactly 200 and fit; a name of 10 makes 201
      // and ends the list, even if a shorter name follows.
      if (used + (found > 0 ? 1 : 0) + nameUnits > kResvAnswerMax - 1 ||
          n + 1 + (int)std::strlen(name) > kResvRowListMax)
        break;
      n += std::snprintf(text + n, sizeof text - n, "%s%s", found > 0 ? "," : "", name);
      // The slot number equals the position of the name in the list. TakeSetData relies on this
      // when the movie reports a selection only by its index.
      m_dest[found++] = site;
    }
    return ReturnText(event->hDestWindow, text);
  }
  if (std::strcmp(type, "701") == 0 && std::strcmp(key, "TextUploadEditor") == 0) {
    WCHAR empty[1] = {0};
    return MyBlogFlashSetMmiData(kLabelEditor, empty, event);
  }
  if (std::strcmp(type, "202") == 0 &&
      (std::strcmp(key, kRowTime) == 0 || std::strcmp(key, kRowDate) == 0)) {
    // A request for either row starts the upload time again at the present and renews both texts,
    // so the two rows show the same moment. As confirming needs a later time, the user has to
    // change at least one of them.
    m_uploadTime = Now();
    SetCurrentTexts();
    const BOOL time = std::strcmp(key, kRowTime) == 0;
    return MyBlogFlashSetMmiData(time ? kLabelTime : kLabelDate, time ? m_timeText : m_dateText,
                                 event);
  }
  const TmDateTime t = PickerTime();
  if (std::strcmp(type, "804") == 0 && std::strcmp(key, "EditTime") == 0) {
    int bType = MyBlogTimeFlashType(TimeFormat());
    // An unknown time format is shown as type 1. Only type 0 works with a 12-hour value, so the
    // hour is converted for that type alone.
    if (bType < 0) bType = 1;
    int hour = t.hour;
    int pm = 0;
    if (bType == 0) MyBlogTo12Hour(t.hour, &hour, &pm);
    const Text8 am(kStrAm), pmText(kStrPm);
    // The unnamed Text8 objects live until the end of the whole call, so their buffers remain
    // valid while snprintf reads them. The AM and PM texts have names because each is used twice.
    std::snprintf(text, 201, "sT=%s,%s,%s/%s&sH=%d&sM=%d&bType=%d&stat=%d&apm=%s,%s",
                  Text8(kStrTime[0]).s, Text8(kStrTime[1]).s, am.s, pmText.s, hour, t.minute, bType,
                  pm, am.s, pmText.s);
    return ReturnText(event->hDestWindow, text);
  }
  if (std::strcmp(type, "805") == 0 && std::strcmp(key, "EditDate") == 0) {
    // Day, month and year are always sent in this order under their own names; bType alone tells
    // the movie in which order to show them.
    std::snprintf(text, 201, "sT=%s,%s,%s&dT=%d&mT=%d&yT=%d&bType=%d", Text8(kStrDate[0]).s,
                  Text8(kStrDate[1]).s, Text8(kStrDate[2]).s, t.day, t.month, t.year,
                  MyBlogDateOrderOf(DateFormat()).flashType);
    return ReturnText(event->hDestWindow, text);
  }
  return FALSE;
}

void MyBlogUploadReservationView::UpdateRow(const char* type, const char* key, const char* text) {
  // The row belongs to the main form, which stays alive under an open picker, so it can be updated
  // before the picker is closed.
  if (!blogscr::IsWindowValid(m_hFlash)) return;
  WCHAR a0[kResvArgMax], a1[kResvArgMax], a2[kResvArgMax];
  Widen(type, a0, kResvArgMax);
  Widen(key, a1, kResvArgMax);
  Widen(text, a2, kResvArgMax);
  MCHAR* argv[3] = {a0, a1, a2};
  WsSendFlashEventEx(m_hFlash, const_cast<char*>("settingChangeSet"), 3, argv, FALSE);
}

void MyBlogUploadReservationView::ShowEditedTime() {
  // The four extra places hold the three characters of "lT=" and the terminator.
  char text[MY_BLOG_RESV_TEXT_MAX + 4];
  if (!MyBlogResvTimeText(m_uploadTime, TimeFormat(), Text8(kStrAm).s, Text8(kStrPm).s, "lT=", text,
                          sizeof text))
    return;
  // The movie gets the text with its prefix, while the member keeps it without: of "lT=10:30" only
  // "10:30" is stored.
  Widen(text + 3, m_timeText, MY_BLOG_RESV_TEXT_MAX);
  UpdateRow("202", kRowTime, text);
}

void MyBlogUploadReservationView::ShowEditedDate() {
  char text[MY_BLOG_RESV_TEXT_MAX + 4];
  if (!MyBlogResvDateText(m_uploadTime, DateFormat(), "lT=", text, sizeof text)) return;
  // As with the time, the three characters of the prefix are skipped for the stored text.
  Widen(text + 3, m_dateText, MY_BLOG_RESV_TEXT_MAX);
  UpdateRow("202", kRowDate, text);
}

// The value being picked lives in the movie, so confirming takes two steps. This asks the open
// picker for it, and the answer arrives later in TakeSetData as a row of type 804 or 805.
void MyBlogUploadReservationView::AskPicker() {
  const BOOL time = blogscr::IsWindowValid(m_hFlashTime);
  const HWIN h = time ? m_hFlashTime : m_hFlashDate;
  if (!blogscr::IsWindowValid(h)) return;
  WCHAR a0[8], a1[16];
  Widen(time ? "804" : "805", a0, 8);
  Widen(time ? "EditTime" : "EditDate", a1, 16);
  MCHAR* argv[2] = {a0, a1};
  WsSendFlashEventEx(h, const_cast<char*>("settingSetData"), 2, argv, FALSE);
}

// ---- Editing ------------------------------------------------------------------------------------

void MyBlogUploadReservationView::ReadTimeEditor(HWIN h, TmDateTime* t) {
  int hour = 0, minute = 0, pm = 0;
  WsGetEditTimeValue(h, EDITTIME_VALUE_TIME_HOUR, &hour);
  WsGetEditTimeValue(h, EDITTIME_VALUE_TIME_MIN, &minute);
  // The AM/PM part is read only on a 12-hour clock, the same condition under which the editors are
  // given one. The hour is then turned back into 0 to 23 before it is stored.
  if (Is12Hour()) {
    WsGetEditTimeValue(h, EDITTIME_VALUE_TIME_AMPM, &pm);
    hour = MyBlogFrom12Hour(hour, pm);
  }
  t->hour = hour;
  t->minute = minute;
  // Seconds are cleared because the editor has none. The date fields of t are left alone, so the
  // caller passes in a time whose date is already right.
  t->second = 0;
}

void MyBlogUploadReservationView::ReadDateEditor(HWIN h, TmDateTime* t) {
  // Only the date is written; hour, minute and second keep what the caller had in t.
  WsGetEditTimeValue(h, EDITTIME_VALUE_DATE_YEAR, &t->year);
  WsGetEditTimeValue(h, EDITTIME_VALUE_DATE_MONTH, &t->month);
  WsGetEditTimeValue(h, EDITTIME_VALUE_DATE_DAY, &t->day);
}

BOOL MyBlogUploadReservationView::CreateInlineEdit(BOOL time, tagWMRECT rect) {
  // There is one handle for the inline editor, so an edit still open on the other row is stored
  // and closed before the new one takes its place.
  SaveEdit();
  int style =
      time ? MyBlogTimeKeypadStyle(TimeFormat()) : MyBlogDateOrderOf(DateFormat()).keypadStyle;
  if (style < 0) style = MyBlogTimeKeypadStyle(MY_BLOG_TIME_FORMAT_24H);
  CMUiEventController* c = GetEventController();
  if (!MyBlogCreateEditField(m_hFlash, &m_hEdit, c != nullptr ? c->GetEventMap() : nullptr, rect,
                             kResvInlineMax, nullptr, kResvInlineStyle | style))
    return FALSE;
  if (c != nullptr) c->BindWindow(m_hEdit);
  // 1 stands for time, 2 for date and 0 for no editor. SaveEdit needs this to know which fields to
  // read from the window.
  m_editType = time ? 1 : 2;
  if (time) {
    int hour = m_uploadTime.hour;
    int pm = 0;
    if (Is12Hour()) MyBlogTo12Hour(m_uploadTime.hour, &hour, &pm);
    WsSetEditTimeValue(m_hEdit, EDITTIME_VALUE_TIME_HOUR, hour);
    if (Is12Hour()) WsSetEditTimeValue(m_hEdit, EDITTIME_VALUE_TIME_AMPM, pm);
    WsSetEditTimeValue(m_hEdit, EDITTIME_VALUE_TIME_MIN, m_uploadTime.minute);
  } else {
    WsSetEditTimeValue(m_hEdit, EDITTIME_VALUE_DATE_YEAR, m_uploadTime.year);
    WsSetEditTimeValue(m_hEdit, EDITTIME_VALUE_DATE_MONTH, m_uploadTime.month);
    WsSetEditTimeValue(m_hEdit, EDITTIME_VALUE_DATE_DAY, m_uploadTime.day);
  }
  // Drawing also moves the focus, which now lands on the new editor because it comes before the
  // main form in SetFocusWin.
  Draw();
  return TRUE;
}

BOOL MyBlogUploadReservationView::SaveEdit() {
  // With no editor open this does nothing and returns FALSE, so the key, touch and rotate handlers
  // can call it without a check.
  if (!blogscr::IsWindowValid(m_hEdit)) return FALSE;
  if (m_editType == 1) {
    ReadTimeEditor(m_hEdit, &m_uploadTime);
    ShowEditedTime();
  } else if (m_editType == 2) {
    ReadDateEditor(m_hEdit, &m_uploadTime);
    ShowEditedDate();
  }
  // The window goes last, as the values are read from it above.
  blogwm::DestroyIfLive(&m_hEdit);
  m_editType = 0;
  return TRUE;
}

void MyBlogUploadReservationView::ConfirmReservation() {
  MyBlogResvTimeReset(&m_changedTime);
  // Inline editing belongs to the slid-up position. A value still in the editor has to be stored
  // first, or the comparison below would use the old time.
  if (SlideIsUp()) SaveEdit();
  if (MyBlogResvTimeIsUnset(m_uploadTime)) return;
  // The time must be strictly later than now. Since edited times have their seconds cleared,
  // choosing 10:30 while the clock shows 10:30:20 is refused; the message appears and the screen
  // stays open for another choice.
  if (TmDateTimeToSeconds(&m_uploadTime) > TmGetLocalTime()) {
    SetBlogResvInfo(0, m_uploadTime, MY_BLOG_UPLOAD_RESV_FILE);
    MakeUploadReservation(&m_resvInfo);
    Hide();
    CloseScreen();
    return;
  }
  CreateMsgPopup(kMsgNotFuture, 0, MESSAGEBOX_ICON_WARNING);
}

BOOL MyBlogUploadReservationView::TakeSetData(WsFlashEvent* event) {
  char** argv = Args(event);
  const char* type = argv[1] != nullptr ? argv[1] : "";
  MyBlogUiModel* model = GetBlogModel();
  if (std::strcmp(type, "501") == 0) {
    char stat[kResvArgMax];
    if (argv[2] == nullptr || !MyBlogGetFlashParsingItem(argv[2], "stat", stat, 51)) return FALSE;
    char* end = nullptr;
    const long index = std::strtol(stat, &end, 10);
    // The index comes from the movie and is used to address m_dest, so text without digits and
    // values outside the table are turned away. A valid index may still name an empty slot, hence
    // the null check on site below.
    if (end == stat || index < 0 || index >= MY_BLOG_RESV_SITE_MAX) return FALSE;
    m_destIndex = (int)index;
    if (model != nullptr) {
      // Any selection withdraws the mark that a post is ready, which disables the main form's soft
      // key again. The stored post itself is dropped only when its blog ID differs from that of
      // the newly selected site.
      model->SetResvDataExist(FALSE);
      BlogSvcBlogInfo* site = m_dest[m_destIndex];
      UploadData* stored = model->GetUploadResvData();
      if (stored != nullptr && site != nullptr && !SameText(stored->GetBlogID(), site->getID()))
        model->SetUploadResvData(nullptr);
    }
    SetSoftKeys();
    Draw();
    return TRUE;
  }
  char key[kResvArgMax];
  ArgValue(event, "uK", key, sizeof key);
  if (std::strcmp(type, "202") == 0) {
    // Without a uK item the whole parameter text serves as the key. That is why the row name is
    // searched for inside it and not compared as a whole.
    if (key[0] == 0 && argv[2] != nullptr) std::snprintf(key, sizeof key, "%s", argv[2]);
    const BOOL time = std::strstr(key, kRowTime) != nullptr;
    if (!time && std::strstr(key, kRowDate) == nullptr) return FALSE;
    // Slid up, the value is edited in place within the rectangle the movie sends for the row.
    // Otherwise the screen is hidden and a full picker takes over.
    if (SlideIsUp()) return CreateInlineEdit(time, MyBlogGetFlashParsingRect(argv[2]));
    Hide();
    return time ? CreateFlashTime() : CreateFlashDate();
  }
  const BOOL isTime = std::strcmp(type, "804") == 0 && std::strcmp(key, "EditTime") == 0;
  const BOOL isDate = std::strcmp(type, "805") == 0 && std::strcmp(key, "EditDate") == 0;
  if (isTime || isDate) {
    // Starting from the upload time means a time answer keeps the date and a date answer keeps the
    // time. A date part that is missing from the answer also keeps its old value.
    TmDateTime picked = m_uploadTime;
    if (isTime) {
      int hour = ArgInt(event, "sH", 0);
      const int pm = ArgInt(event, "stat", 0);
      // This undoes the conversion made in AnswerRow. It goes by the type the movie sends back,
      // and a missing type counts as 1, whose hour is taken as it is.
      if (ArgInt(event, "bType", 1) == 0) hour = MyBlogFrom12Hour(hour, pm);
      picked.hour = hour;
      picked.minute = ArgInt(event, "sM", 0);
      picked.second = 0;
    } else {
      picked.day = ArgInt(event, "dT", picked.day);
      picked.month = ArgInt(event, "mT", picked.month);
      picked.year = ArgInt(event, "yT", picked.year);
    }
    // In change mode, set by SoftKey2, the answer isn't final. It goes into m_changedTime, the
    // upload time stays untouched, and the keypad editor opens on the carried value.
    if (!SlideIsUp() && m_changeMode) {
      TmDateTime* changed = &m_changedTime;
      // An unset value is filled completely first, so the half that isn't being edited, such as
      // the date during a time edit, holds real numbers.
      if (MyBlogResvTimeIsUnset(*changed)) *changed = PickerTime();
      if (isTime) {
        changed->hour = picked.hour;
        changed->minute = picked.minute;
        changed->second = 0;
      } else {
        changed->year = picked.year;
        changed->month = picked.month;
        changed->day = picked.day;
      }
      CloseFlashPicker();
      return isTime ? CreateVETime() : CreateVEDate();
    }
    // Outside change mode the answer is final: it becomes the upload time, the row on the main
    // form is updated, and the picker closes before the screen is shown again.
    m_uploadTime = picked;
    if (isTime)
      ShowEditedTime();
    else
      ShowEditedDate();
    CloseFlashPicker();
    Draw();
    Show(SlideIsUp() ? MY_BLOG_EFFECT_NONE : MY_BLOG_EFFECT_EXPOSE);
    return TRUE;
  }
  // The remaining rows act on a tap only.
  if (ArgInt(event, "stat", 0) != 1) return FALSE;
  if (std::strcmp(type, "701") == 0) {
    // The index can be used directly because it starts at 0 and changes only after the range check
    // above. The slot may be empty, in which case the message about the site appears.
    BlogSvcBlogInfo* site = m_dest[m_destIndex];
    if (BlogSvcLoadBlogListCount(0) > 0 && site != nullptr) {
      Hide();
      if (GetBlogController() != nullptr)
        GetBlogController()->OnCommand(AppViewUploadEditor, 1, 0, site);
      return TRUE;
    }
    CreateMsgPopup(kMsgNoSite, 0, MESSAGEBOX_ICON_WARNING);
    return TRUE;
  }
  return FALSE;
}

// ---- Controller ---------------------------------------------------------------------------------

MyBlogUploadReservationController::MyBlogUploadReservationController() : m_hFlash(-1) {
  // The view passes this controller's event map to every window it creates. One set of handlers
  // thus serves the main form, pickers and editors, and they tell them apart by the destination
  // window.
  MapEvent(EV_KEY_PRESSED, &MyBlogUploadReservationController::OnKeyPressed);
  MapEvent(EV_TOUCH_PRESSED, &MyBlogUploadReservationController::OnTouchPressed);
  MapEvent(EV_NOTIFY, &MyBlogUploadReservationController::OnNotify);
  MapEvent(EV_ROTATE, &MyBlogUploadReservationController::OnRotate);
}

MyBlogUploadReservationView* MyBlogUploadReservationController::View() const {
  return static_cast<MyBlogUploadReservationView*>(GetView());
}

BOOL MyBlogUploadReservationController::SoftKey1(MyBlogUploadReservationView* v, HWIN target) {
  MyBlogResvTimeReset(v->ChangedTime());
  TmDateTime t = v->GetUploadTime();
  if (target == v->GetFlashDate() || target == v->GetFlashTime()) {
    // The screen stays hidden until the picker's answer has come back, and TakeSetData shows it
    // again.
    v->Hide();
    v->AskPicker();
  } else if (target == v->GetVEDate() || target == v->GetVETime()) {
    const BOOL date = target == v->GetVEDate();
    v->Hide();
    // The editor is read before CloseKeypadEditor destroys it further down. t starts as a copy of
    // the upload time, so the half that this editor doesn't show is kept.
    if (date)
      MyBlogUploadReservationView::ReadDateEditor(target, &t);
    else
      MyBlogUploadReservationView::ReadTimeEditor(target, &t);
    v->SetUploadTime(t);
    if (date)
      v->ShowEditedDate();
    else
      v->ShowEditedTime();
    // A keypad editor is opened in change mode, so toggling here turns the mode off again. Leaving
    // it on would make the next picker answer open the editor in place of being stored.
    v->ToggleChangeMode();
    v->CloseKeypadEditor();
    v->CloseFlashPicker();
    v->Draw();
    v->Show(MY_BLOG_EFFECT_EXPOSE);
  } else {
    v->ConfirmReservation();
  }
  return TRUE;
}

// This key switches between the two ways of entering a value. From the keypad editor the value is
// carried in m_changedTime, which PickerTime prefers, so the Flash picker opens on what was just
// typed.
BOOL MyBlogUploadReservationController::SoftKey2(MyBlogUploadReservationView* v, HWIN target) {
  if (target == v->GetVETime() || target == v->GetVEDate()) {
    const BOOL date = target == v->GetVEDate();
    if (date)
      MyBlogUploadReservationView::ReadDateEditor(target, v->ChangedTime());
    else
      MyBlogUploadReservationView::ReadTimeEditor(target, v->ChangedTime());
    // The mode is turned off before the picker is made, because CreateFlashDate and
    // CreateFlashTime pass its inverse on as the flag to show the form.
    v->ToggleChangeMode();
    v->CloseKeypadEditor();
    if (date)
      v->CreateFlashDate();
    else
      v->CreateFlashTime();
  } else if (target == v->GetFlashTime() || target == v->GetFlashDate()) {
    // The mode has to be on before the picker is asked, as it decides in TakeSetData whether the
    // answer leads to the keypad editor or is stored.
    v->ToggleChangeMode();
    v->AskPicker();
  }
  return TRUE;
}

BOOL MyBlogUploadReservationController::Back(MyBlogUploadReservationView* v, HWIN target) {
  // Going back drops the carried value and leaves the upload time as it was. From a keypad editor
  // it also ends change mode and returns to the main form, not to the Flash picker the editor was
  // opened from.
  MyBlogResvTimeReset(v->ChangedTime());
  if (target == v->GetFlashDate() || target == v->GetFlashTime()) {
    v->CloseFlashPicker();
  } else if (target == v->GetVEDate() || target == v->GetVETime()) {
    v->CloseKeypadEditor();
    v->CloseFlashPicker();
    v->ToggleChangeMode();
  } else {
    v->Hide();
    v->CloseScreen();
    return TRUE;
  }
  v->Draw();
  v->Show(MY_BLOG_EFFECT_EXPOSE);
  return TRUE;
}

BOOL MyBlogUploadReservationController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogUploadReservationView* v = View();
  if (v == nullptr) return blogscr::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  const HWIN target = pEvent->key.hDestWindow;
  // Handles of windows that are not open are -1, so a key event with that destination must not
  // count as being on a picker.
  const BOOL onPicker =
      target != -1 && (target == v->GetFlashTime() || target == v->GetFlashDate() ||
                       target == v->GetVETime() || target == v->GetVEDate());
  switch (pEvent->key.keyCode) {
    case VK_HP_LEFTEASY:
      v->CloseScreen();
      return TRUE;
    case VK_HP_BUTTON1:
      return SoftKey1(v, target);
    case VK_HP_OK:
      if (SlideIsUp()) {
        const HWIN frame = v->GetParentWnd() != nullptr ? v->GetParentWnd()->GetWndHandle() : -1;
        // When OK may not act, the key is still used up here and goes no further. Otherwise the
        // inline value is stored before SoftKey1 goes on to confirm.
        if (!OkMayAct(v, frame)) return TRUE;
        v->SaveEdit();
      }
      return SoftKey1(v, target);
    case VK_HP_BUTTON2:
      return SoftKey2(v, target);
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      return Back(v, target);
    case VK_HP_UP:
    case VK_HP_DOWN:
      // Slid down, these keys are swallowed. Slid up, they leave an open inline editor: its value
      // is stored, the movie moves its own focus, and Draw gives the window focus back to the
      // form. Without such an editor the key is passed on.
      if (!SlideIsUp()) return TRUE;
      if (onPicker || !blogscr::IsWindowValid(v->GetEdit())) break;
      v->SaveEdit();
      SetFlashFocusByKey(m_hFlash, pEvent->key.keyCode);
      v->Draw();
      return TRUE;
    default:
      break;
  }
  return blogscr::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogUploadReservationController::OnTouchPressed(WmEvent* pEvent) {
  MyBlogUploadReservationView* v = View();
  if (v != nullptr && SlideIsUp()) {
    // A touch ends inline editing and keeps the value, much like moving away by key. The event is
    // still passed on, so the same touch can also reach a row.
    v->SaveEdit();
    v->Draw();
  }
  return blogscr::CallNextTouchPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogUploadReservationController::OnNotify(WmEvent* pEvent) {
  const UINT16 type = pEvent->notify.nType;
  if (type == kNotifyHorizontal) {
    // While the main screen is horizontal this notification ends here and is not passed to the
    // next handler.
    if (SysIsLcdHorizontal(SCREEN_MAIN)) return FALSE;
    return blogscr::CallNextNotifyHandler(GetStateRecord(), pEvent);
  }
  if (type == LISTEX_NOTIFY_SELECTED_ITEM) return TRUE;
  if (type != LISTEX_NOTIFY_FOCUSED_ITEM)
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadReservationController::OnNotify - nType %d\n", type);
  return blogscr::CallNextNotifyHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogUploadReservationController::OnRotate(WmEvent* pEvent) {
  MyBlogUploadReservationView* v = View();
  MyBlogAppController* app = v != nullptr ? v->GetBlogController() : nullptr;
  // Only the view on top reacts. One lying beneath another screen would otherwise show itself and
  // take the focus through Draw.
  if (v != nullptr && app != nullptr && app->GetTopViewHandler() == v) {
    v->CloseKeypadEditor();
    v->CloseFlashPicker();
    // With every picker gone no answer is carried between them.
    if (v->GetChangeMode()) v->ToggleChangeMode();
    MyBlogResvTimeReset(v->ChangedTime());
    // The inline editor exists only while slid up, so on leaving that position its value is stored
    // and the window closed.
    if (!SlideIsUp()) {
      v->Hide();
      v->SaveEdit();
    }
    v->Draw();
  }
  return blogscr::CallNextRotateHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogUploadReservationController::HandleGetDataCommand(WsFlashEvent* event) {
  MyBlogUploadReservationView* v = View();
  char** argv = Args(event);
  if (v == nullptr || argv == nullptr) return FALSE;
  // The argument count tells the requests apart: two ask for the list of rows, three for the
  // content of one row. The null check above lets AnswerRow read its arguments directly.
  if (event->param1 == 2) return v->AnswerRowList(event);
  if (event->param1 == 3) return v->AnswerRow(event);
  return FALSE;
}

BOOL MyBlogUploadReservationController::HandleSetDataCommand(WsFlashEvent* event) {
  MyBlogUploadReservationView* v = View();
  // TakeSetData reads arguments 1 and 2 without checking the count, so shorter requests are
  // refused here.
  if (v == nullptr || Args(event) == nullptr || event->param1 < 3) return FALSE;
  return v->TakeSetData(event);
}

BOOL MyBlogUploadReservationController::HandleGetFileDataCommand(WsFlashEvent*) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadReservationController::HandleGetFileDataCommand\n");
  return TRUE;
}

BOOL MyBlogUploadReservationController::UploadReservationFlashDlgCallback(WmState* pState,
                                                                          WsFlashEvent* event) {
  // The callback is registered as a plain function address and has no object of its own, so the
  // event is routed to the controller by way of pState.
  return MyBlogRouteFlashEvent<MyBlogUploadReservationController>(pState, event);
}
