// Media file references: a file rename or delete followed in every contact
// and group media column and the own card's picture, exact paths only;
// folder renames of the selected contact rows; the count of contacts
// referring to files of a pattern.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CtTestEnv.h"
#include "FileMgr.h"

using namespace cttest;

namespace {

struct Note {
  std::string first, second;
  bool secondAllZero;
  CtManipulateType type;
};
std::vector<Note> gNotes;

BOOL OnChange(const CtRecord* a, const CtRecord* b, CtManipulateType type) {
  static const CtRecord kZero{};
  gNotes.push_back({a != nullptr ? a->szImage : "<none>", b != nullptr ? b->szImage : "<none>",
                    b != nullptr && std::memcmp(b, &kZero, sizeof kZero) == 0, type});
  return TRUE;
}

int AddMedia(const char* name, const char* image, const char* ring, const char* msg,
             const char* vib) {
  CtRecord r = Phone(name, {"0100"});
  std::strcpy(r.szImage, image);
  std::strcpy(r.szRingTone, ring);
  std::strcpy(r.szMsgTone, msg);
  std::strcpy(r.szVibration, vib);
  EXPECT_TRUE(CtDbCtAdd(&r)) << name;
  return r.index;
}

std::string Media(const char* name) {
  return Rows(("select image, ringtone, msgtone, vibration from contact where display_name='" +
               std::string(name) + "'")
                  .c_str());
}

// The own card keeps a picture only while the file exists: lays the file
// (and its folders) down on the volume.
void Touch(const std::string& path) {
  for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
    FmCreateDir(path.substr(0, p).c_str());
  EXPECT_TRUE(WriteBytes(path.c_str(), "img")) << path;
}

void SetOwnImage(const char* image) {
  CtRecord me;
  CtDbInitCtRecord(&me);
  std::strcpy(me.szDisplayName, "Me");
  std::strcpy(me.szImage, image);
  EXPECT_TRUE(CtUpdateMyRecord(&me));
}
std::string OwnImage() {
  CtRecord me;
  std::memset(&me, 0, sizeof me);
  EXPECT_TRUE(CtReadMyRecord(&me));
  return me.szImage;
}

TEST(CtFileRef, RenameFollowsExactPathsInContactsGroupsAndTheOwnCard) {
  RunCt([]() {
    const char* x = "/User/Media/x.jpg";
    AddMedia("A", x, x, "", "");
    AddMedia("B", "/User/Media/x.jpg.bak", "", x, "");
    EXPECT_GE(
        Db2Query(
            "insert into groups (id, devtype, name, image, ringtone, vibration) values (3, 0, 'g', "
            "'/User/Media/x.jpg', '/User/r.mp3', '/User/Media/x.jpg')"),
        0);
    Db2Commit();
    Touch(x);
    Touch("/User/Media/y.jpg");
    SetOwnImage(x);
    EXPECT_EQ(x, OwnImage()) << "own card before";
    gNotes.clear();
    CtRegisterCtInfoManipulateCallback(OnChange);
    TASK_ASSERT(ASSERT_TRUE(CtDbChangeFileName(x, "/User/Media/y.jpg")));
    EXPECT_EQ("/User/Media/y.jpg|/User/Media/y.jpg||\n", Media("A"));
    EXPECT_EQ("/User/Media/x.jpg.bak||/User/Media/y.jpg|\n", Media("B"));
    EXPECT_EQ("/User/Media/y.jpg|/User/r.mp3|/User/Media/y.jpg\n",
              Rows("select image, ringtone, vibration from groups where id=3"));
    EXPECT_EQ("/User/Media/y.jpg", OwnImage());
    TASK_ASSERT(ASSERT_EQ(1u, gNotes.size()));
    EXPECT_EQ(x, gNotes[0].first);
    EXPECT_EQ("/User/Media/y.jpg", gNotes[0].second);
    EXPECT_EQ(CT_MANIPULATE_UPDATE_CALLER_ID, gNotes[0].type);
  });
}

TEST(CtFileRef, VibrationRenameLeavesOtherColumnsWithThatPath) {
  RunCt([]() {
    AddMedia("V", "", "", "", "/User/v.mid");
    AddMedia("M", "", "", "/User/v.mid", "/User/other.mid");
    TASK_ASSERT(ASSERT_TRUE(CtDbChangeFileName("/User/v.mid", "/User/w.mid")));
    EXPECT_EQ("|||/User/w.mid\n", Media("V"));
    EXPECT_EQ("||/User/w.mid|/User/other.mid\n", Media("M"));
  });
}

TEST(CtFileRef, ResetEmptiesTheReferencesAndTellsWithAnEmptyRecord) {
  RunCt([]() {
    const char* p = "/User/Bob's 100%/pic.jpg";
    AddMedia("R", p, "", "", p);
    Touch(p);
    SetOwnImage(p);
    EXPECT_EQ(p, OwnImage());
    gNotes.clear();
    CtRegisterCtInfoManipulateCallback(OnChange);
    TASK_ASSERT(ASSERT_TRUE(CtDbResetFileName(p)));
    EXPECT_EQ("|||\n", Media("R"));
    EXPECT_EQ("0", Value("select count(*) from contact where image<>'' or vibration<>''"));
    EXPECT_EQ("", OwnImage());
    TASK_ASSERT(ASSERT_EQ(1u, gNotes.size()));
    EXPECT_EQ(p, gNotes[0].first);
    EXPECT_TRUE(gNotes[0].secondAllZero);
  });
}

TEST(CtFileRef, PathWithApostropheIsRenamedLikeAnyOther) {
  RunCt([]() {
    AddMedia("Q", "/User/O'Neil/1.jpg", "", "", "");
    TASK_ASSERT(ASSERT_TRUE(CtDbChangeFileName("/User/O'Neil/1.jpg", "/User/It's/%s.jpg")));
    EXPECT_EQ("/User/It's/%s.jpg|||\n", Media("Q"));
  });
}

TEST(CtFileRef, ArgumentErrorsChangeNothing) {
  RunCt([]() {
    AddMedia("N", "/User/n.jpg", "", "", "");
    capture::ExpectReports(ASSERTION_REQUIRE, "pszOldFileName != NULL");
    EXPECT_FALSE(CtDbChangeFileName(nullptr, "/User/x"));
    capture::ExpectReports(ASSERTION_REQUIRE, "AcStrlen(pszOldFileName)>0");
    EXPECT_FALSE(CtDbResetFileName(""));
    capture::ExpectReports(ASSERTION_REQUIRE, "pszNewFolderName != NULL");
    EXPECT_FALSE(CtDbChangeFolderName("/User", nullptr));
    capture::ExpectReports(ASSERTION_ASSERT, "szFolderName != NULL && szFolderName[0] != '\\0'");
    EXPECT_EQ(0, CtDbGetFileCountInFolder(""));
    EXPECT_EQ("/User/n.jpg|||\n", Media("N"));
  });
}

TEST(CtFileRef, FolderRenameRewritesTheSelectedRowsOnly) {
  RunCt([]() {
    int a = AddMedia("InPics", "/User/Pics/1.jpg", "/User/Pics/r.mp3", "/User/Music/m.mp3", "");
    AddMedia("InPics2", "/User/Pics2/x.jpg", "", "", "");
    // A SIM row with the same id as the selected phone row.
    EXPECT_GE(Db2Query("insert into contact (id, devtype, display_name, image) values (%d, 1, "
                       "'Sim', '/User/Pics2/s.jpg')",
                       a),
              0);
    Db2Commit();
    Touch("/User/Pics/me.jpg");
    Touch("/User/Photos/me.jpg");
    SetOwnImage("/User/Pics/me.jpg");
    TASK_ASSERT(ASSERT_TRUE(CtDbChangeFolderName("/User/Pics", "/User/Photos")));
    EXPECT_EQ("/User/Photos/1.jpg|/User/Photos/r.mp3|/User/Music/m.mp3|\n", Media("InPics"));
    EXPECT_EQ("/User/Pics2/x.jpg|||\n", Media("InPics2"));
    EXPECT_EQ("/User/Pics2/s.jpg\n", Rows("select image from contact where devtype=1"));
    EXPECT_EQ("/User/Photos/me.jpg", OwnImage());
    // No row in the folder: nothing to do.
    EXPECT_TRUE(CtDbChangeFolderName("/User/Nowhere", "/User/Else"));
  });
}

TEST(CtFileRef, CountTakesTheFirstColumnWithMatches) {
  RunCt([]() {
    EXPECT_EQ(0, CtDbGetFileCountInFolder("/User/Media/%"));
    AddMedia("1", "/User/Media/1.jpg", "/User/Media/r.mp3", "", "");
    AddMedia("2", "/User/Media/2.jpg", "/User/Media/r.mp3", "", "");
    AddMedia("3", "/User/Media/3.jpg", "", "", "");
    EXPECT_EQ(3, CtDbGetFileCountInFolder("/User/Media/%"));
    EXPECT_EQ(0, CtDbGetFileCountInFolder("/User/None/%"));
    AddMedia("4", "", "", "", "/User/Vib/v.mid");
    EXPECT_EQ(1, CtDbGetFileCountInFolder("/User/Vib/%"));
  });
}

}  // namespace
