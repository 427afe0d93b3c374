// The media service's index under the responder's bridge: a folder that
// the computer deletes or renames takes the rows of everything below it
// along, whatever characters its name holds (names of more than one UTF-8
// byte a character included).
#include <gtest/gtest.h>

#include <string>

#include "FileMgr.h"
#include "MtpFs.h"
#include "MtpTestEnv.h"
#include "mxsvc/MxSvc.h"

using namespace mtptest;

namespace {

// Rows of the phone table below a folder of the media root.
int RowsBelow(const std::string& folder) {
  return MxScMtpGetAllListCnt(MXSVC_MTP_LIST_TYPE_FILE_FOLDER, TRUE, folder.c_str());
}

}  // namespace

TEST(MtpMediaIndex, DeletedAndRenamedFoldersTakeTheirChildrenAlong) {
  // Plain ASCII, two-byte and three-byte characters, and a mix with an
  // apostrophe that the SQL text doubles.
  RunMtp([]() {
    MakeFile("/Media/other.mp3", "o");
    for (const std::string name :
         {"Plain", "\xC3\x84rger", "\xE6\x97\xA5\xE6\x9C\xAC", "Caf\xC3\xA9 d'\xC3\xA9t\xC3\xA9"}) {
      SCOPED_TRACE(name);
      const std::string dir = "/Media/" + name, moved = "/Media/" + name + "2";
      MakeDir(dir);
      MakeDir(dir + "/Sub");
      MakeFile(dir + "/Sub/a.mp3", "a");
      MakeFile(dir + "/b.mp3", "bb");
      const uint32_t a = HandleOf(dir + "/Sub/a.mp3"), b = HandleOf(dir + "/b.mp3");
      EXPECT_NE(0u, a);
      EXPECT_NE(0u, b);
      EXPECT_EQ(3, RowsBelow(dir));

      EXPECT_TRUE(FmMoveFile(dir.c_str(), moved.c_str()));
      EXPECT_TRUE(MtpFsMxSvcSyncRenameDir(dir.c_str(), moved.c_str()));
      EXPECT_EQ(a, HandleOf(moved + "/Sub/a.mp3"));
      EXPECT_EQ(b, HandleOf(moved + "/b.mp3"));
      EXPECT_EQ(0u, HandleOf(dir + "/Sub/a.mp3"));
      EXPECT_EQ(0, RowsBelow(dir));
      EXPECT_EQ(3, RowsBelow(moved));

      FmRemoveFile((moved + "/Sub/a.mp3").c_str());
      FmRemoveFile((moved + "/b.mp3").c_str());
      FmRemoveDir((moved + "/Sub").c_str());
      FmRemoveDir(moved.c_str());
      EXPECT_TRUE(MtpFsMxSvcSyncDeleteDir(moved.c_str()));
      EXPECT_EQ(0u, HandleOf(moved));
      EXPECT_EQ(0u, HandleOf(moved + "/Sub/a.mp3"));
      EXPECT_EQ(0u, HandleOf(moved + "/b.mp3"));
      EXPECT_EQ(0, RowsBelow(moved));
      EXPECT_NE(0u, HandleOf("/Media/other.mp3"));
    }
  });
}
