// Tests of the upload editor against the media engine's recording Flash
// player: the movie's row list and row values follow the site's rules,
// files come and go as rows, a post is refused for the first rule it
// breaks (a missing file named), a post that passes is stored and the
// account checked behind the waiting box, the reservation mode with a
// mandatory album stores the post in the reservation file without a
// request, the account answers lead to the upload, and the text input's
// result lands in its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsFlash.h"
#include "FileMgr.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUploadDataFile.h"
#include "MyBlogUploadEditorView.h"
#include "MyBlogUploadScreenRig.h"
#include "paged/WmePlayer.h"

namespace {

using blogscreen::BlogRig;
using blogscreen::BoxText;
using blogscreen::Str;
using blogupload::ScreenRig;
using myblogtest::HeapText;
using myblogtest::Narrow;
using myblogtest::PutFile;
using myblogtest::W;

std::u16string EdU(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A site in the store with the rules' letters (title, text, tags, album,
// photo, video); the model's copy of it.
BlogSvcBlogInfo* EditorSite(ScreenRig& rig, const char* letters) {
  BlogSvcBlogInfo info;
  info.setID(W("flickr").data());
  info.setName(W("Flickr").data());
  BlogSvcItem item{};
  item.title.required = letters[0];
  item.content.required = letters[1];
  item.tag.required = letters[2];
  item.album.required = letters[3];
  item.photo.required = letters[4];
  item.video.required = letters[5];
  item.subBlog.required = 'f';
  item.privacy.required = 'f';
  info.setItem(item);
  BlogSvcDAO::GetSelf()->InsertBlog(&info);
  rig.model()->GetBlogList()->updateList();
  return rig.model()->GetBlogList()->getBlogInfo("flickr");
}

MyBlogUploadEditorView* OpenEditor(ScreenRig& rig, int mode, BlogSvcBlogInfo* site) {
  auto* view = new MyBlogUploadEditorView();
  rig.screen = view;
  view->Create(&rig.main, rig.model(), &rig.app);
  MyBlogViewHandler::Instance()->pushToViewHandler(view);
  EXPECT_TRUE(view->CreateWnd(mode, site));
  blogscreen::Advance(20);
  return view;
}

int32_t Player(MyBlogUploadEditorView* view) {
  auto* f = dynamic_cast<CWsFlash*>(wstest::Mgr()->GetWindow(view->GetFlash()));
  return f != nullptr ? f->GetPlayerHandle() : -1;
}

TEST(MyBlogUploadEditor, TheMovieGetsTheRowsOfTheRules) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "mofooo"));
              const int32_t p = Player(view);
              StandInWmeFireEvent(p, FLASH_EVENT_GET_DATA, {"Settings", "listUp"});
              StandInWmeFireEvent(p, FLASH_EVENT_GET_DATA, {"Settings", "202", "LabelTitleText"});
              const auto answers = StandInWmePlayerOf(p).returnedStrings;
              TASK_ASSERT(ASSERT_EQ(answers.size(), 2u));
              EXPECT_EQ(answers[0],
                        EdU("sCnt=4&idx0=112&uK0=LabelAddtext&idx1=202&uK1=LabelTitleText"
                            "&idx2=202&uK2=LabelNoteText&idx3=201&uK3=LabelAlbumText"));
              EXPECT_EQ(answers[1], EdU("sT=" + Str(237) + "&lT="));
            }));
}

TEST(MyBlogUploadEditor, FilesComeAndGoAsRows) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              const int32_t p = Player(view);
              view->updateFlash(HeapText("/User/Images/beach.jpg"));
              EXPECT_EQ(view->GetAddedfileCnt(), 1);
              const char* key = nullptr;
              view->GetFiles().PathAt(0, &key);
              const std::string k = key;
              auto sent = StandInWmePlayerOf(p).sentEvents;
              TASK_ASSERT(ASSERT_FALSE(sent.empty()));
              EXPECT_EQ(sent.back().name, "settingInsert");
              EXPECT_EQ(sent.back().args,
                        (std::vector<std::u16string>{EdU("208"), EdU(k), EdU("lUK=LabelAddtext"),
                                                     EdU("sT="), EdU("lT=beach.jpg"),
                                                     EdU("bType=3")}));
              StandInWmeFireEvent(p, FLASH_EVENT_SET_DATA,
                                  {"Settings", "208", "uK=" + k + "&btype=3"});
              EXPECT_EQ(view->GetAddedfileCnt(), 0);
              sent = StandInWmePlayerOf(p).sentEvents;
              EXPECT_EQ(sent.back().name, "settingDelete");
              EXPECT_EQ(sent.back().args, (std::vector<std::u16string>{EdU("208"), EdU(k)}));
            }));
}

TEST(MyBlogUploadEditor, APostIsRefusedForTheFirstBrokenRule) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "mooooo"));
              view->SendPost();  // photo and video optional: a file is needed
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str((72 << 16) | 379));
              view->updateFlash(HeapText("/User/gone.jpg"));
              view->SendPost();
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str(540) + " (gone.jpg)");
              PutFile("/User/gone.jpg", "jpeg");
              view->SendPost();  // the title is mandatory
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str((72 << 16) | 382));
              EXPECT_EQ(rig.model()->GetUploadData(), nullptr);
              EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);
            }));
}

TEST(MyBlogUploadEditor, APassingPostIsStoredAndTheAccountChecked) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              PutFile("/User/a.jpg", "jpeg");
              view->updateFlash(HeapText("/User/a.jpg"));
              view->SendPost();
              UploadData* post = rig.model()->GetUploadData();
              TASK_ASSERT(ASSERT_NE(post, nullptr));
              EXPECT_EQ(post->GetFileCount(), 1);
              EXPECT_EQ(Narrow(post->GetBlogID()), "flickr");
              EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str(352));
              EXPECT_EQ(view->GetPendingReq(), MY_BLOG_REQ_UPLOAD);
              // The account is valid: the owner starts the upload.
              view->Update(NetEvtValidAcct);
              const auto runs = rig.app.Of(AppRequestOnly);
              TASK_ASSERT(ASSERT_EQ(runs.size(), 1u));
              EXPECT_EQ(runs[0].param1, (int)AppViewUpload);
              // After a login the pending upload goes on with its files waiting.
              post->SetUploadAllStatusToFail();
              view->Update(NetEvtLoginSuccess);
              EXPECT_EQ(post->GetUploadFileStatus(0), UPLOAD_STATUS_WAIT);
              EXPECT_EQ(rig.app.Of(AppRequestOnly).size(), 2u);
            }));
}

TEST(MyBlogUploadEditor, AReservationWithAMandatoryAlbumIsStoredWithoutARequest) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              BlogSvcBlogInfo* site = EditorSite(rig, "ooomoo");
              site->setAlbumName(W("Holidays").data());
              auto* view = OpenEditor(rig, EDITOR_RESV, site);
              PutFile("/User/a.jpg", "jpeg");
              view->updateFlash(HeapText("/User/a.jpg"));
              view->SendPost();
              EXPECT_TRUE(rig.model()->GetResvDataExist());
              TASK_ASSERT(ASSERT_NE(rig.model()->GetUploadResvData(), nullptr));
              EXPECT_EQ(rig.model()->GetUploadResvData()->GetFileCount(), 1);
              UploadData back;
              EXPECT_TRUE(MyBlogConsistUploadData(&back, MY_BLOG_UPLOAD_RESV_FILE));
              EXPECT_STREQ(back.GetFilePath(0), "/User/a.jpg");
              EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);  // no waiting box, no request
              EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
            }));
}

TEST(MyBlogUploadEditor, TheTextInputResultLandsInItsRow) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              rig.model()->SetFlashFieldID("LabelNoteText");
              rig.model()->SetVeResult(W("A day at sea").data());
              view->Update(MY_BLOG_UPDATE_TEXT_INPUT_CLOSED);
              EXPECT_EQ(Narrow(view->GetText()), "A day at sea");
              EXPECT_EQ(Narrow(rig.model()->GetVeResult()), "");
              EXPECT_STREQ(rig.model()->GetFlashFieldID(), "");
              const auto sent = StandInWmePlayerOf(Player(view)).sentEvents;
              TASK_ASSERT(ASSERT_FALSE(sent.empty()));
              EXPECT_EQ(sent.back().name, "settingChangeSet");
              EXPECT_EQ(sent.back().args,
                        (std::vector<std::u16string>{EdU("202"), EdU("LabelNoteText"),
                                                     EdU("lT=A day at sea")}));
            }));
}

}  // namespace
