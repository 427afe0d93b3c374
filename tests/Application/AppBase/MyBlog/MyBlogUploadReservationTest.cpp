// Tests of the scheduled upload screen, driven through the movie's side of
// its Flash forms (the media engine's recording stand-in): the rows of the
// main form in the locale's formats, the 12-hour clock's noon and midnight
// from the time picker, soft key 2 carrying a value from the Flash picker
// to the keypad editor and back, the taps on the destination and editor
// rows, the inline fields over the time and date rows with the slide open,
// and confirming only a time in the future.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsFlash.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUploadData.h"
#include "MyBlogUploadReservationView.h"
#include "MyBlogUploadScreenRig.h"
#include "NvMgr.h"
#include "TimeMgr.h"
#include "WsEditTimeCIF.h"
#include "locale/LocMgr.h"
#include "paged/WmePlayer.h"

namespace {

using blogscreen::BlogRig;
using blogscreen::BoxText;
using blogscreen::Press;
using blogscreen::Str;
using blogupload::ScreenRig;

std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The newest player: the form the screen made last.
int32_t LastPlayer() {
  const std::vector<int32_t> players = StandInWmePlayers();
  return players.empty() ? -1 : players.back();
}

std::u16string LastAnswer(int32_t player) {
  const std::vector<std::u16string> a = StandInWmePlayerOf(player).returnedStrings;
  return a.empty() ? u"" : a.back();
}

// The last "settingChangeSet" the main form received: its three arguments.
std::vector<std::u16string> LastRowChange(int32_t player) {
  const std::vector<StandInWmeSentEvent> sent = StandInWmePlayerOf(player).sentEvents;
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (it->name == "settingChangeSet") return it->args;
  return {};
}

void SetClock(int year, int month, int day, int hour, int minute) {
  TmDateTime t{year, month, day, hour, minute, 0};
  TmSetLocalTime(&t);
}

void SetFormats(INT32 date, INT32 time) {
  _NvTestOverrideInt(NV_SI_LOCALE_DATE_FORMAT, date);
  _NvTestOverrideInt(NV_SI_LOCALE_TIME_FORMAT, time);
}

struct Screen {
  ScreenRig rig;
  MyBlogUploadReservationView* view = new MyBlogUploadReservationView();
  int32_t main = -1;
  BOOL Open() {
    StandInWmeReset();
    const BOOL ok = rig.Open(view);
    main = LastPlayer();
    return ok;
  }
};

TEST(MyBlogUploadReservation, MainFormRowsInTheLocaleFormats) {
  struct Case {
    INT32 date, time;
    std::string dateText, timeText;
  };
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        const Case cases[] = {
            {LOC_DF_2D2M2Y, MY_BLOG_TIME_FORMAT_24H, "15 / 06 / 2009", "14:05"},
            // The phone's default date format.
            {LOC_DF_2D2M4Y, MY_BLOG_TIME_FORMAT_24H, "15 / 06 / 2009", "14:05"},
            {LOC_DF_2Y2M2D, MY_BLOG_TIME_FORMAT_12H, "2009 / 06 / 15",
             "02:05" + Str(MyBlogSysStr(334))},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.dateText);
          SetFormats(c.date, (INT32)c.time);
          SetClock(2009, 6, 15, 14, 5);
          Screen s;
          blogupload::AddSite(s.rig.model(), "a", "Alpha", TRUE);
          blogupload::AddSite(s.rig.model(), "b", "Beta", FALSE);
          blogupload::AddSite(s.rig.model(), "c", "Gamma", TRUE);
          blogupload::AddSite(s.rig.model(), "d", "Delta", TRUE);
          TASK_ASSERT(ASSERT_TRUE(s.Open()));
          EXPECT_EQ(s.view->GetWinType(), MY_BLOG_RESV_MAIN);
          // Nothing stored by the editor yet: confirming is off.
          EXPECT_FALSE(blogscr::IsSoftKeyEnabled(s.rig.Frame(), MY_BLOG_SOFTKEY_1));

          StandInWmeFireEvent(s.main, FLASH_EVENT_GET_DATA, {"Settings", "listUp"});
          EXPECT_EQ(LastAnswer(s.main),
                    u"sCnt=4&idx0=501&uK0=ComboDestination&idx1=701&uK1=TextUploadEditor"
                    u"&idx2=202&uK2=LabelUploadTime&idx3=202&uK3=LabelUploadDate");
          StandInWmeFireEvent(s.main, FLASH_EVENT_GET_DATA,
                              {"Settings", "501", "ComboDestination"});
          EXPECT_EQ(LastAnswer(s.main),
                    U("sT=" + Str(MyBlogStr(335)) + "&cStep=0&step=Alpha,Gamma,Delta"));
          StandInWmeFireEvent(s.main, FLASH_EVENT_GET_DATA, {"Settings", "202", "LabelUploadDate"});
          EXPECT_EQ(LastAnswer(s.main), U("sT=" + Str(MyBlogStr(356)) + "&lT=" + c.dateText));
          StandInWmeFireEvent(s.main, FLASH_EVENT_GET_DATA, {"Settings", "202", "LabelUploadTime"});
          EXPECT_EQ(LastAnswer(s.main), U("sT=" + Str(MyBlogStr(359)) + "&lT=" + c.timeText));
        }
      }));
}

TEST(MyBlogUploadReservation, TwelveHourPickerStoresNoonAndMidnight) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        struct Case {
          const char* hour;
          const char* pm;
          int stored;
          std::string shown;
        };
        const std::string am = Str(MyBlogSysStr(333)), pm = Str(MyBlogSysStr(334));
        const Case cases[] = {
            {"12", "1", 12, "12:30" + pm},
            {"12", "0", 0, "12:30" + am},
            {"3", "1", 15, "03:30" + pm},
        };
        SetFormats(LOC_DF_2D2M4Y, MY_BLOG_TIME_FORMAT_12H);
        SetClock(2009, 6, 15, 8, 0);
        Screen s;
        TASK_ASSERT(ASSERT_TRUE(s.Open()));
        for (const Case& c : cases) {
          SCOPED_TRACE(c.shown);
          StandInWmeFireEvent(s.main, FLASH_EVENT_SET_DATA, {"Settings", "202", "LabelUploadTime"});
          TASK_ASSERT(ASSERT_EQ(s.view->GetWinType(), MY_BLOG_RESV_FLASH_TIME));
          const int32_t picker = LastPlayer();
          StandInWmeFireEvent(picker, FLASH_EVENT_SET_DATA,
                              {"Settings", "804", "", "uK", "EditTime", "sH", c.hour, "sM", "30",
                               "bType", "0", "stat", c.pm});
          EXPECT_EQ(s.view->GetWinType(), MY_BLOG_RESV_MAIN);
          EXPECT_FALSE(blogscr::IsWindowValid(s.view->GetFlashTime()));
          EXPECT_EQ(s.view->GetUploadTime().hour, c.stored);
          EXPECT_EQ(s.view->GetUploadTime().minute, 30);
          EXPECT_EQ(LastRowChange(s.main),
                    (std::vector<std::u16string>{u"202", u"LabelUploadTime", U("lT=" + c.shown)}));
        }
      }));
}

TEST(MyBlogUploadReservation, SoftKeyTwoCarriesTheValueBetweenPickers) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        SetFormats(LOC_DF_2D2M4Y, MY_BLOG_TIME_FORMAT_24H);
        SetClock(2009, 6, 15, 8, 0);
        Screen s;
        TASK_ASSERT(ASSERT_TRUE(s.Open()));
        StandInWmeFireEvent(s.main, FLASH_EVENT_SET_DATA, {"Settings", "202", "LabelUploadTime"});
        int32_t picker = LastPlayer();
        Press(VK_HP_BUTTON2);
        // The picker is asked for its value; the movie answers.
        const std::vector<StandInWmeSentEvent> asked = StandInWmePlayerOf(picker).sentEvents;
        TASK_ASSERT(ASSERT_FALSE(asked.empty()));
        EXPECT_EQ(asked.back().name, "settingSetData");
        EXPECT_EQ(asked.back().args, (std::vector<std::u16string>{u"804", u"EditTime"}));
        StandInWmeFireEvent(picker, FLASH_EVENT_SET_DATA,
                            {"Settings", "804", "", "uK", "EditTime", "sH", "9", "sM", "45",
                             "bType", "1", "stat", "0"});
        TASK_ASSERT(ASSERT_EQ(s.view->GetWinType(), MY_BLOG_RESV_KEYPAD_TIME));
        int value = -1;
        EXPECT_TRUE(WsGetEditTimeValue(s.view->GetVETime(), EDITTIME_VALUE_TIME_HOUR, &value));
        EXPECT_EQ(value, 9);
        EXPECT_TRUE(WsSetEditTimeValue(s.view->GetVETime(), EDITTIME_VALUE_TIME_MIN, 50));

        // Back to the Flash picker, which now offers the keypad's value.
        Press(VK_HP_BUTTON2);
        TASK_ASSERT(ASSERT_EQ(s.view->GetWinType(), MY_BLOG_RESV_FLASH_TIME));
        picker = LastPlayer();
        StandInWmeFireEvent(picker, FLASH_EVENT_GET_DATA, {"Settings", "804", "EditTime"});
        const std::u16string answer = LastAnswer(picker);
        EXPECT_NE(answer.find(u"&sH=9&sM=50&bType=1&stat=0"), std::u16string::npos);

        // Soft key 1 takes the picker's value as the upload time.
        Press(VK_HP_BUTTON1);
        StandInWmeFireEvent(picker, FLASH_EVENT_SET_DATA,
                            {"Settings", "804", "", "uK", "EditTime", "sH", "9", "sM", "50",
                             "bType", "1", "stat", "0"});
        EXPECT_EQ(s.view->GetWinType(), MY_BLOG_RESV_MAIN);
        EXPECT_EQ(s.view->GetUploadTime().hour, 9);
        EXPECT_EQ(s.view->GetUploadTime().minute, 50);
      }));
}

TEST(MyBlogUploadReservation, DestinationAndEditorRows) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        Screen s;
        blogupload::AddSite(s.rig.model(), "a", "Alpha", TRUE);
        blogupload::AddSite(s.rig.model(), "b", "Beta", TRUE);
        TASK_ASSERT(ASSERT_TRUE(s.Open()));
        StandInWmeFireEvent(s.main, FLASH_EVENT_GET_DATA, {"Settings", "501", "ComboDestination"});
        // The editor row acts on a tap only.
        EXPECT_EQ(
            StandInWmeFireEvent(s.main, FLASH_EVENT_SET_DATA, {"Settings", "701", "", "stat", "0"}),
            FALSE);
        EXPECT_TRUE(s.rig.app.Of(AppViewUploadEditor).empty());
        StandInWmeFireEvent(s.main, FLASH_EVENT_SET_DATA, {"Settings", "701", "", "stat", "1"});
        auto opens = s.rig.app.Of(AppViewUploadEditor);
        TASK_ASSERT(ASSERT_EQ(opens.size(), 1u));
        EXPECT_EQ(opens[0].param1, 1);
        EXPECT_EQ(opens[0].param2, 0);
        EXPECT_EQ(opens[0].data, s.view->GetDestination(0));

        // The editor stored a post for Alpha; choosing Beta withdraws it.
        UploadData* post = new UploadData();
        post->SetBlogID(myblogtest::W("a").data());
        s.rig.model()->SetUploadResvData(post);
        s.rig.model()->SetResvDataExist(TRUE);
        StandInWmeFireEvent(s.main, FLASH_EVENT_SET_DATA, {"Settings", "501", "stat=1"});
        EXPECT_EQ(s.view->GetDestIndex(), 1);
        EXPECT_FALSE(s.rig.model()->GetResvDataExist());
        EXPECT_EQ(s.rig.model()->GetUploadResvData(), nullptr);
      }));
}

// With the slide open a tap on the time or date row opens a field over the
// row, filled from the upload time; a key that moves the focus saves it on
// the 12-hour clock; OK does nothing while confirming is off, then saves
// the open field and confirms.
TEST(MyBlogUploadReservation, WithTheSlideOpenTheRowsAreEditedInPlace) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        SetFormats(LOC_DF_2D2M2Y, MY_BLOG_TIME_FORMAT_12H);
        SetClock(2009, 6, 15, 20, 5);
        devFlip.bIsSlideUp = TRUE;
        Screen s;
        TASK_ASSERT(ASSERT_TRUE(s.Open()));
        StandInWmeFireEvent(s.main, FLASH_EVENT_GET_DATA, {"Settings", "202", "LabelUploadTime"});
        StandInWmeFireEvent(s.main, FLASH_EVENT_SET_DATA,
                            {"Settings", "202", "uK=LabelUploadTime&idx=2&x=10&y=60&w=200&h=30"});
        TASK_ASSERT(ASSERT_NE(s.view->GetEdit(), -1));
        EXPECT_EQ(s.view->GetWinType(), MY_BLOG_RESV_MAIN);
        EXPECT_EQ(LastPlayer(), s.main);  // no picker
        int hour = -1, minute = -1, pm = -1;
        WsGetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_TIME_HOUR, &hour);
        WsGetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_TIME_MIN, &minute);
        WsGetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_TIME_AMPM, &pm);
        EXPECT_EQ(hour, 8);
        EXPECT_EQ(minute, 5);
        EXPECT_EQ(pm, 1);
        // 12:30 AM is half past midnight.
        WsSetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_TIME_HOUR, 12);
        WsSetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_TIME_MIN, 30);
        WsSetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_TIME_AMPM, 0);
        Press(VK_HP_DOWN);
        EXPECT_EQ(s.view->GetEdit(), -1);
        EXPECT_EQ(s.view->GetUploadTime().hour, 0);
        EXPECT_EQ(s.view->GetUploadTime().minute, 30);
        EXPECT_EQ(LastRowChange(s.main),
                  (std::vector<std::u16string>{u"202", u"LabelUploadTime",
                                               U("lT=12:30" + Str(MyBlogSysStr(333)))}));

        StandInWmeFireEvent(s.main, FLASH_EVENT_SET_DATA,
                            {"Settings", "202", "uK=LabelUploadDate&idx=3&x=10&y=90&w=200&h=30"});
        TASK_ASSERT(ASSERT_NE(s.view->GetEdit(), -1));
        int year = -1;
        WsGetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_DATE_YEAR, &year);
        EXPECT_EQ(year, 2009);
        WsSetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_DATE_YEAR, 2010);
        WsSetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_DATE_MONTH, 7);
        WsSetEditTimeValue(s.view->GetEdit(), EDITTIME_VALUE_DATE_DAY, 4);
        Press(VK_HP_OK);  // confirming is off: the field stays open
        EXPECT_NE(s.view->GetEdit(), -1);
        EXPECT_EQ(s.view->GetUploadTime().year, 2009);
        s.rig.model()->SetResvDataExist(TRUE);
        s.view->Draw();
        Press(VK_HP_OK);
        EXPECT_EQ(s.view->GetEdit(), -1);
        EXPECT_EQ(LastRowChange(s.main),
                  (std::vector<std::u16string>{u"202", u"LabelUploadDate", u"lT=04 / 07 / 2010"}));
        BlogResvInfo kept{};
        TASK_ASSERT(ASSERT_TRUE(BlogSvcGetUploadReservation(&kept)));
        const TmDateTime want{2010, 7, 4, 0, 30, 0};
        EXPECT_EQ(kept.tdResvDateTime.year, want.year);
        EXPECT_EQ(kept.tdResvDateTime.month, want.month);
        EXPECT_EQ(kept.tdResvDateTime.day, want.day);
        EXPECT_EQ(kept.tdResvDateTime.hour, want.hour);
        EXPECT_EQ(kept.tdResvDateTime.minute, want.minute);
        EXPECT_EQ(s.rig.app.Of(AppDestroyView).size(), 1u);
        MyBlogDestroyUploadReservation();
        devFlip.bIsSlideUp = FALSE;
      }));
}

TEST(MyBlogUploadReservation, ConfirmsOnlyATimeInTheFuture) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              SetClock(2009, 6, 15, 10, 0);
              Screen s;
              TASK_ASSERT(ASSERT_TRUE(s.Open()));
              s.rig.model()->SetResvDataExist(TRUE);
              s.view->Draw();
              EXPECT_TRUE(blogscr::IsSoftKeyEnabled(s.rig.Frame(), MY_BLOG_SOFTKEY_1));
              TmDateTime now{2009, 6, 15, 10, 0, 0};
              s.view->SetUploadTime(now);
              Press(VK_HP_BUTTON1);
              EXPECT_FALSE(IsReservedDataExist());
              EXPECT_TRUE(s.rig.app.Of(AppDestroyView).empty());
              CMUiMainView* main = s.view->GetMainView();
              TASK_ASSERT(ASSERT_NE(main, nullptr));
              EXPECT_EQ(BoxText(main->GetMessageBoxHandle()), Str(MyBlogStr(390)));
              main->DestroyMessageBox();

              // With the slide closed OK confirms even while soft key 1 is off.
              s.rig.model()->SetResvDataExist(FALSE);
              s.view->Draw();
              TmDateTime later{2009, 6, 15, 10, 1, 0};
              s.view->SetUploadTime(later);
              Press(VK_HP_OK);
              BlogResvInfo kept{};
              TASK_ASSERT(ASSERT_TRUE(BlogSvcGetUploadReservation(&kept)));
              EXPECT_EQ(kept.tdResvDateTime.minute, 1);
              EXPECT_STREQ(kept.szUploadDataFile, "/User/Blog/Tmp/UploadResvData.xml");
              const auto closes = s.rig.app.Of(AppDestroyView);
              TASK_ASSERT(ASSERT_EQ(closes.size(), 1u));
              EXPECT_EQ(closes[0].param1, 0);
              EXPECT_EQ(closes[0].param2, 1);
              MyBlogDestroyUploadReservation();
            }));
}

}  // namespace
