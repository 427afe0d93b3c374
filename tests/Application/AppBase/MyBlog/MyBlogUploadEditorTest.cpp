// Tests of the upload editor against the media engine's recording Flash
// player: the movie's row list and row values follow the site's rules,
// files come and go as rows, a post is refused for the first rule it
// breaks (a missing file named), a post that passes is stored and the
// account checked behind the waiting box (whose cancel ends the
// request), the reservation mode with a
// mandatory album stores the post in the reservation file without a
// request, the account answers lead to the upload, the text input's
// result lands in its row (or, with the new-album popup open, names the
// album); the album and sub-blog lists and the new-album
// popup, the inline editor with the slide open, the ten-file limit, the
// login and failure answers, the input menus closed with the editor, and
// the screen opened through the client for a file of another application.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CWsFlash.h"
#include "Capture.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "FileMgr.h"
#include "MyBlogDispatch.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenSupport.h"
#include "MyBlogTestSupport.h"
#include "MyBlogUploadDataFile.h"
#include "MyBlogUploadEditorView.h"
#include "MyBlogUploadScreenRig.h"
#include "WsEditFieldCIF.h"
#include "WsListExCIF.h"
#include "WsMenuBoxCIF.h"
#include "paged/WmePlayer.h"
#include "settingsvc/SettingSvc.h"

namespace {

using blogscreen::BlogRig;
using blogscreen::BoxText;
using blogscreen::Str;
using blogupload::ScreenRig;
using myblogtest::HeapText;
using myblogtest::Narrow;
using myblogtest::PutFile;
using myblogtest::W;

// Widens byte by byte, which is right for ASCII; the player records its strings as UTF-16, so
// expected values pass through here.
std::u16string EdU(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A site in the store with the rules' letters (title, text, tags, album,
// photo, video, and optionally sub-blog and the album's generatable
// letter); the model's copy of it.
BlogSvcBlogInfo* EditorSite(ScreenRig& rig, const char* letters, int loginType = 1) {
  // The returned pointer is the model's own entry, not the local info. Tests change it to give the
  // site an album or to switch off album creation, and the editor sees those changes.
  BlogSvcBlogInfo info;
  info.setID(W("flickr").data());
  info.setName(W("Flickr").data());
  BlogSvcItem item{};
  // The first six letters must be present. 'm' makes a field mandatory, 'o' optional, and 'f'
  // leaves it out: "mofooo" means a mandatory title, an optional text and no tag row.
  item.title.required = letters[0];
  item.content.required = letters[1];
  item.tag.required = letters[2];
  item.album.required = letters[3];
  item.photo.required = letters[4];
  item.video.required = letters[5];
  const size_t n = std::strlen(letters);
  // The seventh and eighth letters are read when the string is long enough, otherwise both count
  // as 'f'. "ooomoofT" has a mandatory album, no sub-blog, and lets the user create albums.
  item.subBlog.required = n > 6 ? letters[6] : 'f';
  item.album.generatable = n > 7 ? letters[7] : 'f';
  item.privacy.required = 'f';
  info.setItem(item);
  info.setLoginType(loginType);
  // The order counts: the site goes into the store, the model's list is read from the store again,
  // and then the lookup can find it.
  BlogSvcDAO::GetSelf()->InsertBlog(&info);
  rig.model()->GetBlogList()->updateList();
  return rig.model()->GetBlogList()->getBlogInfo("flickr");
}

// Opens the editor step by step instead of through rig.Open, because CreateWnd here takes the mode
// and the site.
MyBlogUploadEditorView* OpenEditor(ScreenRig& rig, int mode, BlogSvcBlogInfo* site) {
  auto* view = new MyBlogUploadEditorView();
  // The rig is told about the view first, so it knows the screen under test even if a later step
  // fails.
  rig.screen = view;
  view->Create(&rig.main, rig.model(), &rig.app);
  MyBlogViewHandler::Instance()->pushToViewHandler(view);
  EXPECT_TRUE(view->CreateWnd(mode, site));
  // Lets time pass so that the movie starts playing and asks for its rows; events fired by the
  // tests then come after that first exchange.
  blogscreen::Advance(20);
  return view;
}

// A photo on the volume attached to the post.
void AttachPhoto(MyBlogUploadEditorView* view) {
  // The file must exist, because SendPost refuses a post whose file is missing.
  PutFile("/User/a.jpg", "jpeg");
  // updateFlash is given a heap copy that the test does not free, so a literal must not be passed
  // in its place.
  view->updateFlash(HeapText("/User/a.jpg"));
}

// The handle under which the player keeps its record of sent events and returned strings; -1 when
// the window is not a Flash window.
int32_t Player(MyBlogUploadEditorView* view) {
  auto* f = dynamic_cast<CWsFlash*>(wstest::Mgr()->GetWindow(view->GetFlash()));
  return f != nullptr ? f->GetPlayerHandle() : -1;
}

TEST(MyBlogUploadEditor, TheMovieGetsTheRowsOfTheRules) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              // The tag letter is 'f', so four rows are expected: add file, title, text and album.
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "mofooo"));
              const int32_t p = Player(view);
              // The movie asked for its rows once it played; these are asked again.
              const size_t before = StandInWmePlayerOf(p).returnedStrings.size();
              // "listUp" asks for the whole row list; the next event, with a group number and a
              // key, asks for the values of one row.
              StandInWmeFireEvent(p, FLASH_EVENT_GET_DATA, {"Settings", "listUp"});
              StandInWmeFireEvent(p, FLASH_EVENT_GET_DATA, {"Settings", "202", "LabelTitleText"});
              const auto answers = StandInWmePlayerOf(p).returnedStrings;
              TASK_ASSERT(ASSERT_EQ(answers.size(), before + 2));
              // The answer gives the count and then numbered pairs of group and key. Title and
              // text share group 202, so the key is what tells rows apart. LabelTagText is missing
              // because of the 'f'.
              EXPECT_EQ(answers[before],
                        EdU("sCnt=4&idx0=112&uK0=LabelAddtext&idx1=202&uK1=LabelTitleText"
                            "&idx2=202&uK2=LabelNoteText&idx3=201&uK3=LabelAlbumText"));
              // The row's caption is in sT; lT, its value, is empty because no title has been
              // entered.
              EXPECT_EQ(answers[before + 1], EdU("sT=" + Str(237) + "&lT="));
            }));
}

TEST(MyBlogUploadEditor, FilesComeAndGoAsRows) {
  EXPECT_EQ(
      KN_STOP_IDLE, BlogRig([] {
        ScreenRig rig;
        auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
        const int32_t p = Player(view);
        // No such file is on the volume: attaching takes the path as it is, and existence is
        // checked when the post is sent.
        view->updateFlash(HeapText("/User/Images/beach.jpg"));
        EXPECT_EQ(view->GetAddedfileCnt(), 1);
        const char* key = nullptr;
        view->GetFiles().PathAt(0, &key);
        // Copied now, because the pointer comes from the file list and the entry it belongs to is
        // removed further down.
        const std::string k = key;
        auto sent = StandInWmePlayerOf(p).sentEvents;
        TASK_ASSERT(ASSERT_FALSE(sent.empty()));
        EXPECT_EQ(sent.back().name, "settingInsert");
        // The new row carries the file's key, the key of the add row and the bare name:
        // "/User/Images/beach.jpg" shows as "beach.jpg".
        EXPECT_EQ(sent.back().args,
                  (std::vector<std::u16string>{EdU("208"), EdU(k), EdU("lUK=LabelAddtext"),
                                               EdU("sT="), EdU("lT=beach.jpg"), EdU("bType=3")}));
        // Plays the movie's request to remove the row. The key finds the file, and the editor
        // answers with settingDelete for the same key.
        StandInWmeFireEvent(p, FLASH_EVENT_SET_DATA, {"Settings", "208", "uK=" + k + "&btype=3"});
        EXPECT_EQ(view->GetAddedfileCnt(), 0);
        // The list of events was copied earlier, so it must be fetched again to see the deletion.
        sent = StandInWmePlayerOf(p).sentEvents;
        EXPECT_EQ(sent.back().name, "settingDelete");
        EXPECT_EQ(sent.back().args, (std::vector<std::u16string>{EdU("208"), EdU(k)}));
      }));
}

// Each round cures the rule reported before and sends again, which shows the order of the checks:
// a file attached, the file present, then the title.
TEST(MyBlogUploadEditor, APostIsRefusedForTheFirstBrokenRule) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "mooooo"));
              view->SendPost();  // photo and video optional: a file is needed
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str((72 << 16) | 379));
              // The path is attached without a file behind it, which satisfies the first rule and
              // breaks the second.
              view->updateFlash(HeapText("/User/gone.jpg"));
              view->SendPost();
              // The message adds the file's name without its directory, so the user can tell which
              // attachment is gone.
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str(540) + " (gone.jpg)");
              // Creating the file under the attached path is enough; the row stays and need not be
              // added again.
              PutFile("/User/gone.jpg", "jpeg");
              view->SendPost();  // the title is mandatory
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str((72 << 16) | 382));
              // Three refusals leave nothing behind: no post in the model and no waiting box.
              EXPECT_EQ(rig.model()->GetUploadData(), nullptr);
              EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);
            }));
}

TEST(MyBlogUploadEditor, APassingPostIsStoredAndTheAccountChecked) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              AttachPhoto(view);
              view->SendPost();
              // The post is already stored while the account check is still running, so that the
              // later answers can act on it.
              UploadData* post = rig.model()->GetUploadData();
              TASK_ASSERT(ASSERT_NE(post, nullptr));
              EXPECT_EQ(post->GetFileCount(), 1);
              EXPECT_EQ(Narrow(post->GetBlogID()), "flickr");
              EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str(352));
              // The pending request records what the user wanted; a login in between uses it to
              // decide what to resume.
              EXPECT_EQ(view->GetPendingReq(), MY_BLOG_REQ_UPLOAD);
              // The account is valid: the owner starts the upload.
              view->Update(NetEvtValidAcct);
              // The editor does not send the files itself: the valid account makes it ask the
              // owner for the upload view.
              const auto runs = rig.app.Of(AppRequestOnly);
              TASK_ASSERT(ASSERT_EQ(runs.size(), 1u));
              EXPECT_EQ(runs[0].param1, (int)AppViewUpload);
              // After a login the pending upload goes on with its files waiting.
              post->SetUploadAllStatusToFail();
              // The pending request is still the upload, so a successful login resumes it. The
              // files, marked failed just before, go back to waiting; otherwise they would still
              // count as failed.
              view->Update(NetEvtLoginSuccess);
              EXPECT_EQ(post->GetUploadFileStatus(0), UPLOAD_STATUS_WAIT);
              // The recorder keeps earlier commands, so two means one request for the valid
              // account and one more for the login.
              EXPECT_EQ(rig.app.Of(AppRequestOnly).size(), 2u);
            }));
}

// The waiting box's cancelling choice ends the running request; any other
// choice only closes the box.
TEST(MyBlogUploadEditor, TheWaitingBoxsCancelEndsTheRequest) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              AttachPhoto(view);
              view->SendPost();
              EXPECT_NE(rig.main.GetConfirmBoxHandle(), -1);
              // There is no network service object in this rig, so an attempt to cancel shows up
              // as this log line; counting the lines counts the attempts.
              const char* kCancel = "cancelNetSvc() : NetSvc object is null";
              struct Row {
                int action;
                size_t cancels;
              };
              // The harmless choice comes first and must log nothing; the first confirm command
              // must log one cancel.
              for (const Row& r : {Row{CM_CONFIRM_FIRST + 1, 0}, Row{CM_CONFIRM_FIRST, 1}}) {
                // Clears the log for each choice, so a line from one row is not counted in the
                // next.
                capture::Reset();
                view->GetEventController()->OnConfirmBoxSelect(r.action);
                EXPECT_EQ(Lines(kCancel).size(), r.cancels) << r.action;
              }
            }));
}

TEST(MyBlogUploadEditor, AReservationWithAMandatoryAlbumIsStoredWithoutARequest) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              // The fourth letter makes the album mandatory, and in reservation mode that is what
              // skips the account check.
              BlogSvcBlogInfo* site = EditorSite(rig, "ooomoo");
              // Set on the model's entry before the editor opens, so the mandatory album is
              // already filled and the post is not refused.
              site->setAlbumName(W("Holidays").data());
              auto* view = OpenEditor(rig, EDITOR_RESV, site);
              AttachPhoto(view);
              view->SendPost();
              EXPECT_TRUE(rig.model()->GetResvDataExist());
              TASK_ASSERT(ASSERT_NE(rig.model()->GetUploadResvData(), nullptr));
              EXPECT_EQ(rig.model()->GetUploadResvData()->GetFileCount(), 1);
              // Read into a fresh object from the reservation file, which proves that the post was
              // written out and not just kept in the model.
              UploadData back;
              EXPECT_TRUE(MyBlogConsistUploadData(&back, MY_BLOG_UPLOAD_RESV_FILE));
              EXPECT_STREQ(back.GetFilePath(0), "/User/a.jpg");
              EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);  // no waiting box, no request
              // This path closes the editor with the plain destroy command. A reservation stored
              // after an account check closes with AppDestroyRequst instead.
              EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
            }));
}

TEST(MyBlogUploadEditor, TheTextInputResultLandsInItsRow) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              // The text input screen hands back its result through the model: the field id names
              // the row and the result holds the text. Both must be set before the update.
              rig.model()->SetFlashFieldID("LabelNoteText");
              rig.model()->SetVeResult(W("A day at sea").data());
              view->Update(MY_BLOG_UPDATE_TEXT_INPUT_CLOSED);
              EXPECT_EQ(Narrow(view->GetText()), "A day at sea");
              // The result and the field id are both emptied once used, so a later close cannot
              // put the same text into a row again.
              EXPECT_EQ(Narrow(rig.model()->GetVeResult()), "");
              EXPECT_STREQ(rig.model()->GetFlashFieldID(), "");
              const auto sent = StandInWmePlayerOf(Player(view)).sentEvents;
              TASK_ASSERT(ASSERT_FALSE(sent.empty()));
              // The movie does not read the editor's fields, so the changed value is sent to it
              // with the row's group and key.
              EXPECT_EQ(sent.back().name, "settingChangeSet");
              EXPECT_EQ(sent.back().args,
                        (std::vector<std::u16string>{EdU("202"), EdU("LabelNoteText"),
                                                     EdU("lT=A day at sea")}));
            }));
}

// The last event of the name the view sent to its movie.
StandInWmeSentEvent LastNamed(MyBlogUploadEditorView* view, const std::string& name) {
  // Searches from the end, because several rows may have been changed and the newest event is the
  // one of interest.
  const auto sent = StandInWmePlayerOf(Player(view)).sentEvents;
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (it->name == name) return *it;
  // An event with an empty name stands for "not found"; tests that expect no such event check for
  // that.
  return StandInWmeSentEvent{};
}

// A key pressed on a window of the editor, straight to its controller.
BOOL KeyOn(MyBlogUploadEditorView* view, HWIN target, UINT16 key) {
  // Goes past the window manager's focus and routing, so the target handle in the event decides
  // which window the key belongs to. The cast relies on the view having this controller.
  WmEvent ev = blogscreen::KeyEvent(target, key);
  auto* c = static_cast<MyBlogUploadEditorController*>(view->GetEventController());
  return c->OnKeyPressed(&ev);
}

void Albums(MyBlogUiModel* model, const std::vector<std::pair<std::string, std::string>>& albums) {
  // Starts from an empty list, so that the entries of a former case do not add to the count.
  model->InitAlbumItemList();
  for (const auto& a : albums) model->SaveAlbumItem(a.first.c_str(), a.second.c_str());
}

// Both rows go the same way: a tap sends the request behind the waiting box, the answer opens a
// list with the first entry marked, and the choice is written to the site and to the movie's row.
TEST(MyBlogUploadEditor, TheAlbumAndSubBlogRowsFetchTheirListsAndTheChoiceFillsTheRow) {
  struct Case {
    const char* key;
    int request;
    int code;
    const char* name;
    const char* id;
  };
  // Both keys lie in group 201, and both lists are filled from the model's album items, so the
  // same two entries serve the album and the sub-blog.
  const Case cases[] = {
      {"LabelAlbumText", MY_BLOG_REQ_ALBUMS, NetEvtAlbumListComplete, "Winter", "a2"},
      {"LabelBlogText", MY_BLOG_REQ_BLOGS, NetEvtBlogListComplete, "Winter", "a2"},
  };
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([&cases] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.key);
                // The players' records and the store outlive a rig, so both are emptied before the
                // second case inserts "flickr" again.
                StandInWmeReset();
                BlogSvcClearDB();
                ScreenRig rig;
                // Eight letters are needed here: the seventh switches the sub-blog row on, which a
                // six-letter string would leave out.
                BlogSvcBlogInfo* site = EditorSite(rig, "oooooooo");
                auto* view = OpenEditor(rig, EDITOR_NORMAL, site);
                const BOOL album = c.request == MY_BLOG_REQ_ALBUMS;
                // Plays a tap on the row; the key alone decides whether albums or sub-blogs are
                // requested.
                StandInWmeFireEvent(Player(view), FLASH_EVENT_SET_DATA,
                                    {"Settings", "201", std::string("uK=") + c.key});
                EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str(352));
                EXPECT_EQ(view->GetPendingReq(), c.request);
                Albums(rig.model(), {{"a1", "Summer"}, {"a2", "Winter"}});
                // Delivers the answer without a network: the waiting box goes and the list opens
                // from the items already in the model.
                view->Update(c.code);
                EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);
                const HWIN list = album ? view->GetAlbumList() : view->GetBlogList();
                TASK_ASSERT(ASSERT_NE(list, -1));
                EXPECT_EQ(WsGetListExAllItemCount(list), 2);
                // Starts at -1 so that index 0 can be told from a call that wrote nothing.
                int marked[4] = {-1, -1, -1, -1};
                WsGetListExSelectedRadioBoxItem(list, marked);
                EXPECT_EQ(marked[0], 0);  // the first album is marked
                // Marks the second entry, so that the soft key takes "Winter" and not the entry
                // marked by default.
                WsSetListExRadioBoxItem(list, 1, 1);
                blogscreen::Press(VK_HP_BUTTON1);
                EXPECT_EQ(album ? view->GetAlbumList() : view->GetBlogList(), -1);
                // Name and id must come from the same entry: "Winter" goes with "a2". Each case
                // writes its own pair of fields in the site.
                EXPECT_EQ(Narrow(album ? site->getAlbumName() : site->getSubBlogName()), c.name);
                EXPECT_EQ(Narrow(album ? site->getAlbumID() : site->getSubBlogID()), c.id);
                EXPECT_EQ(LastNamed(view, "settingChangeSet").args,
                          (std::vector<std::u16string>{EdU("201"), EdU(c.key),
                                                       EdU(std::string("lT=") + c.name)}));
                // Choosing an entry that already exists must not raise the flag for a new album.
                EXPECT_EQ(view->GetNewAlbumIsCreated(), 0);
              }
            }));
}

TEST(MyBlogUploadEditor, ANewAlbumIsNamedInThePopupAndChosenFromTheList) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              BlogSvcBlogInfo* site = EditorSite(rig, "ooomoofT");
              // The site already has album a1, which allows a check below that naming a new album
              // leaves the old id in place.
              site->setAlbumID(W("a1").data());
              auto* view = OpenEditor(rig, EDITOR_NORMAL, site);
              Albums(rig.model(), {{"a1", "Summer"}});
              view->Update(NetEvtAlbumListComplete);
              TASK_ASSERT(ASSERT_NE(view->GetAlbumList(), -1));
              // In the list, soft key 2 opens the popup for a new name, provided that the site
              // allows albums to be created.
              blogscreen::Press(VK_HP_BUTTON2);
              TASK_ASSERT(ASSERT_NE(view->GetAlbumField(), -1));
              WsSetEditFieldText(view->GetAlbumField(), W("  Trip  ").data());
              blogscreen::Press(VK_HP_BUTTON1);
              EXPECT_EQ(view->GetAlbumPopup(), -1);
              EXPECT_EQ(Narrow(view->GetNewAlbumName()), "Trip");  // trimmed
              // The new name joins "Summer" as a second entry and is marked at once, so the next
              // soft key chooses it.
              EXPECT_EQ(WsGetListExAllItemCount(view->GetAlbumList()), 2);
              int marked[4] = {-1, -1, -1, -1};
              WsGetListExSelectedRadioBoxItem(view->GetAlbumList(), marked);
              EXPECT_EQ(marked[0], 1);
              blogscreen::Press(VK_HP_BUTTON1);
              EXPECT_EQ(Narrow(site->getAlbumName()), "Trip");
              EXPECT_EQ(Narrow(site->getAlbumID()), "a1");  // an album still to be made
              // The flag is what marks the album as new. The id cannot do so, because it still
              // reads a1 from the former album.
              EXPECT_EQ(view->GetNewAlbumIsCreated(), 1);
              // An empty name is refused and the popup stays.
              view->Update(NetEvtAlbumListComplete);
              TASK_ASSERT(ASSERT_TRUE(view->OpenAlbumPopup()));
              // TRUE does not mean that the name was taken: the empty name is refused with a
              // message and the popup stays open for another try.
              EXPECT_TRUE(view->TakeAlbumPopup());
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str(MY_BLOG_STR_NEED_ALBUM));
              EXPECT_NE(view->GetAlbumPopup(), -1);
              // Soft key 2 opens no popup where the site makes no albums.
              view->CloseAlbumPopup();
              // Changed in place after the list was opened; the editor looks at the site's letter
              // when the key is pressed.
              site->getItem()->album.generatable = 'f';
              // The message is removed first, so that the key reaches the list and not the box
              // above it.
              rig.main.DestroyMessageBox();
              blogscreen::Press(VK_HP_BUTTON2);
              EXPECT_EQ(view->GetAlbumPopup(), -1);
            }));
}

TEST(MyBlogUploadEditor, WithTheAlbumPopupOpenTheTextInputNamesTheNewAlbum) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "ooomoofT"));
              Albums(rig.model(), {{"a1", "Summer"}});
              view->Update(NetEvtAlbumListComplete);
              TASK_ASSERT(ASSERT_TRUE(view->OpenAlbumPopup()));
              // The field id names the text row on purpose: the open popup takes precedence over
              // it.
              rig.model()->SetFlashFieldID("LabelNoteText");
              rig.model()->SetVeResult(W("  Harbour ").data());
              view->Update(MY_BLOG_UPDATE_TEXT_INPUT_CLOSED);
              EXPECT_EQ(Narrow(view->GetNewAlbumName()), "Harbour");
              WCHAR field[64] = {0};
              // Reads at most 63 characters, leaving the last of the 64 for the terminator.
              WsGetEditFieldText(view->GetAlbumField(), field, 63);
              EXPECT_EQ(Narrow(field), "Harbour");
              EXPECT_EQ(Narrow(view->GetText()), "");  // the text row is left alone
              // The result is used up here as well, so it cannot land in the text row once the
              // popup is closed.
              EXPECT_EQ(Narrow(rig.model()->GetVeResult()), "");
              // No row of the movie changes yet; the name reaches the album row when it is chosen
              // from the list.
              EXPECT_TRUE(LastNamed(view, "settingChangeSet").name.empty());
            }));
}

TEST(MyBlogUploadEditor, WithTheSlideOpenTextIsTypedOverTheRow) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              // The slide state is global. It must be up before the tap, which then opens a field
              // over the movie instead of the text input screen, and it is put down again at the
              // end for the tests that follow.
              devFlip.bIsSlideUp = TRUE;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              // Besides the key, the movie passes the row's position and size, which the field
              // needs to lie over it. The same event is fired again further down.
              const std::vector<std::string> tap = {"Settings", "202",
                                                    "uK=LabelTitleText&idx=1&x=10&y=60&w=200&h=30"};
              StandInWmeFireEvent(Player(view), FLASH_EVENT_SET_DATA, tap);
              TASK_ASSERT(ASSERT_NE(view->GetEdit(), -1));
              EXPECT_EQ(view->GetEditType(), MY_BLOG_EDIT_TITLE);
              EXPECT_TRUE(rig.app.Of(AppViewTextInput).empty());
              // A title typed inline is limited to 50 characters.
              EXPECT_EQ(WsGetEditFieldLimitLength(view->GetEdit()), 50);
              WsSetEditFieldText(view->GetEdit(), W("Beach day").data());
              // Saved by the key, the movie's focus moves on.
              EXPECT_TRUE(KeyOn(view, view->GetEdit(), VK_HP_DOWN));
              // Leaving the field with the down key stores its text before the window goes; the
              // title below is read from the editor, not from the field.
              EXPECT_EQ(view->GetEdit(), -1);
              EXPECT_EQ(Narrow(view->GetTitle()), "Beach day");
              // The window had the key, so the movie must be told to move its own focus on.
              EXPECT_FALSE(LastNamed(view, "setFocusByKey").name.empty());
              EXPECT_EQ(LastNamed(view, "settingChangeSet").args,
                        (std::vector<std::u16string>{EdU("202"), EdU("LabelTitleText"),
                                                     EdU("lT=Beach day")}));
              // The field opens with the stored text; emptied, CLEAR closes it
              // and then the editor.
              StandInWmeFireEvent(Player(view), FLASH_EVENT_SET_DATA, tap);
              TASK_ASSERT(ASSERT_NE(view->GetEdit(), -1));
              WCHAR text[64] = {0};
              WsGetEditFieldText(view->GetEdit(), text, 63);
              EXPECT_EQ(Narrow(text), "Beach day");
              WsClearEditFieldText(view->GetEdit());
              // With no text left to erase, one CLEAR does both: the field closes and the owner is
              // asked to close the editor.
              EXPECT_TRUE(KeyOn(view, view->GetEdit(), VK_HP_CLEAR));
              EXPECT_EQ(view->GetEdit(), -1);
              EXPECT_EQ(rig.app.Of(AppDestroyView).size(), 1u);
              devFlip.bIsSlideUp = FALSE;
            }));
}

// A notification of a menu of the editor, straight to its controller.
BOOL NotifyOn(MyBlogUploadEditorView* view, HWIN target, UINT16 type, ULONG param2) {
  // Skips the menu's own key handling and reports a choice directly; param2 carries the command of
  // the chosen item, which is not its position or a language code.
  WmEvent ev = blogscreen::NotifyEvent(target, type, param2);
  auto* c = static_cast<MyBlogUploadEditorController*>(view->GetEventController());
  return c->OnNotify(&ev);
}

TEST(MyBlogUploadEditor, TheInlineEditorsOptionsSwitchTheModeAndTheLanguage) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              devFlip.bIsSlideUp = TRUE;
              // Three languages are set but the editor's table knows two of them, which is why the
              // language menu below has two items.
              const UINT8 languages[] = {45, 1, 99};  // 99 is not offered
              SettingSvcLanguageSetT9List(languages, 3);
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              EXPECT_TRUE(KeyOn(view, view->GetFlash(), VK_HP_BUTTON2));  // no field: no menu
              EXPECT_EQ(view->GetInputMenu(), -1);
              StandInWmeFireEvent(Player(view), FLASH_EVENT_SET_DATA,
                                  {"Settings", "202", "uK=LabelTagText&idx=6&x=0&y=0&w=200&h=30"});
              const HWIN edit = view->GetEdit();
              TASK_ASSERT(ASSERT_NE(edit, -1));
              // Predictive input is switched on first, so that command 0 has something to turn
              // off.
              WsSetEditFieldInputMode(edit, EDIT_INPUTMODE_T9);
              EXPECT_TRUE(KeyOn(view, edit, VK_HP_BUTTON2));
              TASK_ASSERT(ASSERT_NE(view->GetInputMenu(), -1));
              // The two items are the input mode, command 0, and the language, command 1.
              EXPECT_EQ(WsGetMenuBoxItemCount(view->GetInputMenu()), 2);
              // Command 0 turns predictive input off, in the field and the model.
              NotifyOn(view, view->GetInputMenu(), MENUBOX_NOTIFY_ITEM_SELECTED, 0);
              EXPECT_EQ(view->GetInputMenu(), -1);
              WsEditInputMode mode = EDIT_INPUTMODE_T9;
              WsGetEditFieldInputMode(edit, &mode);
              EXPECT_EQ(mode, EDIT_INPUTMODE_ALPHA);
              // The mode is also kept in the model, so it outlasts this field, which is destroyed
              // when the row is left.
              EXPECT_EQ(rig.model()->GetEditFieldInputMode(), (INT32)EDIT_INPUTMODE_ALPHA);
              // Command 1 opens the languages of the settings that the table knows.
              KeyOn(view, edit, VK_HP_BUTTON2);
              NotifyOn(view, view->GetInputMenu(), MENUBOX_NOTIFY_ITEM_SELECTED, 1);
              TASK_ASSERT(ASSERT_NE(view->GetLanguageMenu(), -1));
              EXPECT_EQ(WsGetMenuBoxItemCount(view->GetLanguageMenu()), 2);
              // Command 5 stands for a row of the language table whose code is 45, which is what
              // the field and the model then hold. Choosing a language closes both menus.
              NotifyOn(view, view->GetLanguageMenu(), MENUBOX_NOTIFY_ITEM_SELECTED, 5);
              EXPECT_EQ(view->GetInputMenu(), -1);
              EXPECT_EQ(view->GetLanguageMenu(), -1);
              EXPECT_EQ(WsGetEditFieldLanguage(edit), 45);
              EXPECT_EQ(rig.model()->GetEditFieldLanguage(), 45);
              // CLEAR on the menu closes only the menu.
              KeyOn(view, edit, VK_HP_BUTTON2);
              EXPECT_TRUE(KeyOn(view, view->GetInputMenu(), VK_HP_CLEAR));
              EXPECT_EQ(view->GetInputMenu(), -1);
              // The same handle as before: CLEAR was used up by the menu, so neither the field nor
              // the editor closed.
              EXPECT_EQ(view->GetEdit(), edit);
              EXPECT_TRUE(rig.app.Of(AppDestroyView).empty());
              devFlip.bIsSlideUp = FALSE;
            }));
}

// The menus hang on the main view's window: closing the editor with them
// open takes them along, so that none is left with the editor's event map.
TEST(MyBlogUploadEditor, TheInputMenusGoWithTheEditor) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              devFlip.bIsSlideUp = TRUE;
              // One language is enough to make the second menu open; its contents do not matter
              // here.
              const UINT8 languages[] = {1};
              SettingSvcLanguageSetT9List(languages, 1);
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              StandInWmeFireEvent(Player(view), FLASH_EVENT_SET_DATA,
                                  {"Settings", "202", "uK=LabelNoteText&idx=3&x=0&y=0&w=200&h=30"});
              TASK_ASSERT(ASSERT_NE(view->GetEdit(), -1));
              KeyOn(view, view->GetEdit(), VK_HP_BUTTON2);
              NotifyOn(view, view->GetInputMenu(), MENUBOX_NOTIFY_ITEM_SELECTED, 1);
              // The handles are kept before the editor is destroyed, because its getters return -1
              // afterwards and the windows could no longer be looked up.
              const HWIN menu = view->GetInputMenu();
              const HWIN languageMenu = view->GetLanguageMenu();
              TASK_ASSERT(ASSERT_NE(menu, -1));
              TASK_ASSERT(ASSERT_NE(languageMenu, -1));
              view->DestroyWnd();
              // Asks the window manager and not the view: a view that merely forgot its handles
              // would pass the last two checks but fail this one.
              EXPECT_EQ(wstest::Mgr()->GetWindow(menu), nullptr);
              EXPECT_EQ(wstest::Mgr()->GetWindow(languageMenu), nullptr);
              EXPECT_EQ(view->GetInputMenu(), -1);
              EXPECT_EQ(view->GetLanguageMenu(), -1);
              devFlip.bIsSlideUp = FALSE;
            }));
}

TEST(MyBlogUploadEditor, TheEleventhFileIsRefusedBeforeTheExplorerOpens) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "oooooo"));
              // The files are not created, since attaching needs just the path. Different names
              // keep the ten entries distinct.
              for (int i = 0; i < MY_BLOG_MEDIA_COUNT_MAX; ++i) {
                char path[32];
                std::snprintf(path, sizeof path, "/User/%d.jpg", i);
                view->updateFlash(HeapText(path));
              }
              EXPECT_EQ(view->GetAddedfileCnt(), MY_BLOG_MEDIA_COUNT_MAX);
              // A tap on the add row, which would normally open the explorer to pick a file.
              StandInWmeFireEvent(Player(view), FLASH_EVENT_SET_DATA,
                                  {"Settings", "112", "uK=LabelAddtext"});
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str((72 << 16) | 385));
              // No explorer instance was started: the limit is checked before the launch, so the
              // user does not pick a file in vain.
              EXPECT_EQ(rig.model()->GetMxInst(), -1);
            }));
}

TEST(MyBlogUploadEditor, TheLoginAnswersFollowTheSitesLoginKind) {
  struct Case {
    int loginType;
    int code;
  };
  // Both answers are run for both kinds of login, since the kind of login and not the answer
  // decides what is shown.
  const Case cases[] = {{BLOG_SVC_LOGIN_OAUTH, NetEvtLoginRequired},
                        {BLOG_SVC_LOGIN_OAUTH, NetEvtLoginFailed},
                        {1, NetEvtLoginRequired},
                        {1, NetEvtLoginFailed}};
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([&cases] {
              for (const Case& c : cases) {
                // Packs login kind and answer into one number, so that a failure names its row of
                // the table.
                SCOPED_TRACE(c.loginType * 100 + c.code);
                // Each round inserts a site with the same id, so the one before has to go first.
                BlogSvcClearDB();
                ScreenRig rig;
                BlogSvcBlogInfo* site = EditorSite(rig, "oooooo", c.loginType);
                auto* view = OpenEditor(rig, EDITOR_NORMAL, site);
                AttachPhoto(view);
                view->SendPost();
                UploadData* post = rig.model()->GetUploadData();
                TASK_ASSERT(ASSERT_NE(post, nullptr));
                // The files are set to waiting, so the failed state checked below can only come
                // from the answer.
                post->SetUploadAllStatusToWait();
                view->Update(c.code);
                EXPECT_EQ(post->GetUploadFileStatus(0), UPLOAD_STATUS_FAILED);
                // An OAuth site gets a confirm box with a text of its own in place of the waiting
                // box; other sites lose the waiting box and go to the login screen.
                if (c.loginType == BLOG_SVC_LOGIN_OAUTH) {
                  EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str((72 << 16) | 383));
                  EXPECT_TRUE(rig.app.Of(AppViewLogin).empty());
                } else {
                  EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);
                  const auto logins = rig.app.Of(AppViewLogin);
                  TASK_ASSERT(ASSERT_EQ(logins.size(), 1u));
                  // The login screen receives the model's own site entry, so the same pointer is
                  // expected and not a copy with equal fields.
                  EXPECT_EQ(logins[0].data, site);
                }
              }
            }));
}

TEST(MyBlogUploadEditor, FailuresMarkTheUploadFailedAndALoginResumesThePendingList) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              auto* view = OpenEditor(rig, EDITOR_NORMAL, EditorSite(rig, "ooomoo"));
              AttachPhoto(view);
              // The album is mandatory, so it is named through the editor's target site; without
              // it SendPost would refuse the post and no upload data would exist.
              view->GetDestBlogInfo()->setAlbumName(W("Summer").data());
              view->SendPost();
              UploadData* post = rig.model()->GetUploadData();
              TASK_ASSERT(ASSERT_NE(post, nullptr));
              post->SetUploadAllStatusToWait();
              // A network failure after sending ends the attempt: the waiting files become failed,
              // which makes them eligible for a resend.
              view->Update(NetEvtConnectFail);
              EXPECT_EQ(post->GetUploadFileStatus(0), UPLOAD_STATUS_FAILED);
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str(STR_MY_BLOG_CONNECT_FAILED));
              // Removed so that the next text read belongs to the timeout and not to this message.
              rig.main.DestroyMessageBox();
              view->Update(NetEvtReqTimeOut);
              EXPECT_EQ(BoxText(rig.main.GetMessageBoxHandle()), Str(STR_MY_BLOG_TIMEOUT));
              rig.main.DestroyMessageBox();
              // Another application holds the protocol: the owner is asked.
              view->CreateConfirmPopup(0);
              view->Update(NetEvtOtherAppIsUsingProto);
              // The waiting box must be gone before the owner asks about the other application, or
              // two boxes would compete for the answer.
              EXPECT_EQ(rig.main.GetConfirmBoxHandle(), -1);
              EXPECT_EQ(rig.app.Of(AppViewAppSelectPopup).size(), 1u);
              // A login that an album request needed asks for the albums again
              // behind the waiting box; no upload starts.
              view->setPendingReq(MY_BLOG_REQ_ALBUMS);
              // The pending request was set by hand to albums, so the login asks for the albums
              // again although a post is also stored.
              view->Update(NetEvtLoginSuccess);
              EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str(352));
              EXPECT_EQ(view->GetPendingReq(), MY_BLOG_REQ_ALBUMS);
              EXPECT_TRUE(rig.app.Of(AppRequestOnly).empty());
            }));
}

TEST(MyBlogUploadEditor, AReservationWithoutAMandatoryAlbumIsStoredAfterTheAccountCheck) {
  EXPECT_EQ(KN_STOP_IDLE, BlogRig([] {
              ScreenRig rig;
              // The album is optional here, so the reservation takes the way through the account
              // check, unlike the mandatory one.
              auto* view = OpenEditor(rig, EDITOR_RESV, EditorSite(rig, "oooooo"));
              AttachPhoto(view);
              view->SendPost();
              EXPECT_EQ(BoxText(rig.main.GetConfirmBoxHandle()), Str(352));  // the account check
              EXPECT_EQ(view->GetPendingReq(), MY_BLOG_REQ_UPLOAD);
              EXPECT_FALSE(rig.model()->GetResvDataExist());  // stored on the answer
              // The same answer starts an upload in normal mode; in reservation mode it writes the
              // post to the file and starts none.
              view->Update(NetEvtValidAcct);
              EXPECT_TRUE(rig.model()->GetResvDataExist());
              TASK_ASSERT(ASSERT_NE(rig.model()->GetUploadResvData(), nullptr));
              // A fresh object, so the file count comes from the stored reservation.
              UploadData back;
              EXPECT_TRUE(MyBlogConsistUploadData(&back, MY_BLOG_UPLOAD_RESV_FILE));
              EXPECT_EQ(back.GetFileCount(), 1);
              const auto closes = rig.app.Of(AppDestroyRequst);
              TASK_ASSERT(ASSERT_EQ(closes.size(), 1u));
              // This path closes with AppDestroyRequst and 1 in param2, and no AppRequestOnly
              // follows it.
              EXPECT_EQ(closes[0].param2, 1);
              EXPECT_TRUE(rig.app.Of(AppRequestOnly).empty());
            }));
}

TEST(MyBlogUploadEditor, AFileOfAnotherApplicationOpensTheEditorWithTheFileAttached) {
  EXPECT_EQ(KN_STOP_IDLE, blogscreen::BlogAppRig([] {
              blogscreen::AddSite("flickr", "Flickr", TRUE);
              // Written before the dispatch, so the path handed over names a file that exists.
              PutFile("/User/beach.jpg", "jpeg");
              MyBlogMediaInfo info;
              // Zeroed first, so fields that are not filled here read as empty. Both strings are
              // copied with their terminators into the record's own arrays.
              std::memset(&info, 0, sizeof info);
              std::strcpy(info.blogID, "flickr");
              std::strcpy(info.mediaPath, "/User/beach.jpg");
              // The record lies on this stack and is passed by address, so it must stay alive
              // during the dispatch.
              blogscreen::Dispatch(MY_BLOG_DISPATCH_EDITUPLOAD, 0, 0, &info);
              auto* view = dynamic_cast<MyBlogUploadEditorView*>(blogscreen::Top());
              TASK_ASSERT(ASSERT_NE(view, nullptr));
              // The mode records that the editor was opened for another application and not from
              // the client's own screens.
              EXPECT_EQ(view->GetMode(), EDITOR_FORM_OTHER_APP);
              EXPECT_EQ(view->GetAddedfileCnt(), 1);
              // The file is attached as part of opening, with no step by the user, and keeps its
              // full path although a row shows just the name.
              EXPECT_STREQ(view->GetFiles().PathAt(0), "/User/beach.jpg");
            }));
}

}  // namespace
