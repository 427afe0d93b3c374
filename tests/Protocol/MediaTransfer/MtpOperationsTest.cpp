// More operations from the computer's side: copy and move, formatting,
// protection, property lists in and out, announcing an object by its
// property list, the media player's synchronisation queries, and the task's
// clean-up messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "MtpDB.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "MtpSync.h"
#include "MtpTestEnv.h"
#include "zoze_mtp_if.h"

using namespace mtptest;

namespace {

Bytes Payload(const Reply& r) {
  return r.data.size() >= 12 ? Bytes(r.data.begin() + 12, r.data.end()) : Bytes{};
}

// A 128-bit object id: the handle zero-extended.
void PutId(Bytes& b, uint32_t handle) {
  Put32(b, handle);
  for (int i = 0; i < 3; ++i) Put32(b, 0);
}

// One element of a property list.
void Element(Bytes& b, uint32_t handle, uint16_t code, uint16_t type, const Bytes& value) {
  Put32(b, handle);
  Put16(b, code);
  Put16(b, type);
  b.insert(b.end(), value.begin(), value.end());
}

}  // namespace

TEST(MtpOperations, CopyAndMoveKeepContentAndHandles) {
  RunMtp([]() {
    MakeDir("/Media/src");
    MakeDir("/Media/dst");
    MakeFile("/Media/src/a.mp3", "tune");
    const uint32_t a = HandleOf("/Media/src/a.mp3"), src = HandleOf("/Media/src"),
                   dst = HandleOf("/Media/dst");
    ASSERT_EQ(PTP_RESPONSECODE_OK,
              CallWithData(MTP_OPCODE_SETOBJECTPROPVALUE, {a, MTP_OBJ_PROPERTYCODE_USERRATING},
                           Bytes({50, 0}))
                  .code());
    // A stale row of the copy's path from an earlier run.
    ASSERT_TRUE(MtpDBInsertRecord(777, "a.mp3"));
    ASSERT_TRUE(MtpDBUpdateRecord(777, "a.mp3", MTP_OBJ_FULLPATH_FOR_DB, "/Media/dst/a.mp3"));
    Reply copy = Call(PTP_OPCODE_COPYOBJECT, {a, kPhone, dst});
    ASSERT_EQ(PTP_RESPONSECODE_OK, copy.code());
    EXPECT_EQ("tune", ReadFile("/Media/dst/a.mp3"));
    EXPECT_EQ(HandleOf("/Media/dst/a.mp3"), copy.param(0));
    EXPECT_NE(a, copy.param(0));
    // The copy's one row: the rating under the copy's handle, on the phone.
    EXPECT_EQ(std::to_string(copy.param(0)) + "|50|0\n",
              Sqlite("select handle, user_rating, bool_external from MtpPropertyDB where "
                     "full_path='/Media/dst/a.mp3';"));
    // Onto itself: nothing to copy.
    EXPECT_EQ(PTP_RESPONSECODE_GENERALERROR, Call(PTP_OPCODE_COPYOBJECT, {a, kPhone, src}).code());
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_MOVEOBJECT, {a, kPhone, 0}).code());
    EXPECT_EQ("tune", ReadFile("/Media/a.mp3"));
    EXPECT_FALSE(Exists("/Media/src/a.mp3"));
    EXPECT_EQ(a, HandleOf("/Media/a.mp3"));
    // A folder into its own child, and unknown objects and parents.
    MakeDir("/Media/src/inner");
    struct Case {
      uint16_t op;
      std::vector<uint32_t> params;
      uint16_t code;
    };
    for (const Case& c :
         {Case{PTP_OPCODE_MOVEOBJECT,
               {src, kPhone, HandleOf("/Media/src/inner")},
               PTP_RESPONSECODE_INVALIDPARAMETER},
          Case{PTP_OPCODE_MOVEOBJECT, {4242, kPhone, 0}, PTP_RESPONSECODE_INVALIDOBJECTHANDLE},
          Case{PTP_OPCODE_COPYOBJECT, {a, kPhone, a}, PTP_RESPONSECODE_INVALIDPARENT},
          Case{PTP_OPCODE_COPYOBJECT, {a, 0x00020001, 0}, PTP_RESPONSECODE_STORENOTAVAILABLE}})
      EXPECT_EQ(c.code, Call(c.op, c.params).code()) << std::hex << c.op;
    EXPECT_TRUE(Exists("/Media/src/inner"));
  });
}

TEST(MtpOperations, FormatStoreAndProtection) {
  RunMtp([]() {
    MakeDir("/Media/d");
    MakeFile("/Media/d/x.mp3", "x");
    MakeFile("/Media/y.mp3", "y");
    const uint32_t y = HandleOf("/Media/y.mp3");
    struct Case {
      uint32_t status;
      uint16_t code;
    };
    for (const Case& c : {Case{5, PTP_RESPONSECODE_INVALIDPARAMETER}, Case{1, PTP_RESPONSECODE_OK}})
      EXPECT_EQ(c.code, Call(PTP_OPCODE_SETOBJECTPROTECTION, {y, c.status}).code());
    EXPECT_EQ(PTP_RESPONSECODE_OBJECTWRITEPROTECTED, Call(PTP_OPCODE_DELETEOBJECT, {y}).code());
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_SETOBJECTPROTECTION, {y, 0}).code());
    // A format that did not happen is not answered OK: a file-system format
    // the store does not know, a storage there is not.
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDPARAMETER, Call(PTP_OPCODE_FORMATSTORE, {kPhone, 4}).code());
    EXPECT_EQ(PTP_RESPONSECODE_GENERALERROR, Call(PTP_OPCODE_FORMATSTORE, {0x00090001, 0}).code());
    EXPECT_TRUE(Exists("/Media/y.mp3"));
    EXPECT_EQ(PTP_RESPONSECODE_PARAMETERNOTSUPPORTED,
              Call(PTP_OPCODE_FORMATSTORE, {kPhone, 0, 1}).code());
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_FORMATSTORE, {kPhone, 0}).code());
    EXPECT_FALSE(Exists("/Media/y.mp3"));
    EXPECT_FALSE(Exists("/Media/d"));
    EXPECT_TRUE(Exists("/Media"));
    EXPECT_EQ(Bytes({0, 0, 0, 0}), Payload(Call(PTP_OPCODE_GETOBJECTHANDLES, {kPhone, 0, 0})));
  });
}

TEST(MtpOperations, PropertyListsOutAndIn) {
  RunMtp([]() {
    MakeFile("/Media/t.mp3", "t");
    const uint32_t t = HandleOf("/Media/t.mp3");
    Reply one = Call(MTP_OPCODE_GETOBJECTPROPLIST, {t, 0, MTP_OBJ_PROPERTYCODE_NAME, 0, 0});
    ASSERT_EQ(PTP_RESPONSECODE_OK, one.code());
    Bytes expected;
    Put32(expected, 1);
    Element(expected, t, MTP_OBJ_PROPERTYCODE_NAME, 0xFFFF, PtpString("t.mp3"));
    EXPECT_EQ(expected, Payload(one));
    Reply all = Call(MTP_OPCODE_GETOBJECTPROPLIST, {t, 0, 0xFFFFFFFF, 0, 0});
    EXPECT_EQ(19u, Get32(Payload(all), 0));
    EXPECT_EQ(PTP_RESPONSECODE_NOSPECIFICATIONBYFORMAT,
              Call(MTP_OPCODE_GETOBJECTPROPLIST, {t, 0, 0, 0, 0}).code());
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTHANDLE,
              Call(MTP_OPCODE_GETOBJECTPROPLIST, {999, 0, MTP_OBJ_PROPERTYCODE_NAME, 0, 0}).code());
    Bytes list;
    Put32(list, 2);
    Element(list, t, MTP_OBJ_PROPERTYCODE_ARTIST, 0xFFFF, PtpString("Duo"));
    Bytes track;
    Put16(track, 7);
    Element(list, t, MTP_OBJ_PROPERTYCODE_TRACK, PTP_DATATYPE_UINT16, track);
    EXPECT_EQ(PTP_RESPONSECODE_OK, CallWithData(MTP_OPCODE_SETOBJECTPROPLIST, {}, list).code());
    EXPECT_EQ("Duo|7\n", Sqlite("select artist, track from MtpPropertyDB;"));
    Bytes bad;
    Put32(bad, 1);
    Element(bad, 999, MTP_OBJ_PROPERTYCODE_ARTIST, 0xFFFF, PtpString("X"));
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTHANDLE,
              CallWithData(MTP_OPCODE_SETOBJECTPROPLIST, {}, bad).code());
    Bytes wrongType;
    Put32(wrongType, 1);
    Element(wrongType, t, MTP_OBJ_PROPERTYCODE_TRACK, PTP_DATATYPE_UINT32, Bytes({1, 0, 0, 0}));
    EXPECT_EQ(MTP_RESPONSECODE_INVALIDOBJECTPROPFORMAT,
              CallWithData(MTP_OPCODE_SETOBJECTPROPLIST, {}, wrongType).code());
    // A list that ends in the middle of an element.
    Bytes cut(list.begin(), list.end() - 3);
    EXPECT_NE(PTP_RESPONSECODE_OK, CallWithData(MTP_OPCODE_SETOBJECTPROPLIST, {}, cut).code());
  });
}

TEST(MtpOperations, AnObjectAnnouncedByItsPropertyList) {
  RunMtp([]() {
    // The name and the tags of the object, one property the computer may
    // not set and one this format has not: the tags are kept.
    Bytes list;
    Put32(list, 5);
    Element(list, 0, MTP_OBJ_PROPERTYCODE_OBJECTFILENAME, 0xFFFF, PtpString("pl.mp3"));
    Element(list, 0, MTP_OBJ_PROPERTYCODE_ARTIST, 0xFFFF, PtpString("Band"));
    Bytes track;
    Put16(track, 4);
    Element(list, 0, MTP_OBJ_PROPERTYCODE_TRACK, PTP_DATATYPE_UINT16, track);
    Bytes storage;
    Put32(storage, 0x00090001);
    Element(list, 0, MTP_OBJ_PROPERTYCODE_STORAGEID, PTP_DATATYPE_UINT32, storage);
    Element(list, 0, MTP_OBJ_PROPERTYCODE_MOOD, 0xFFFF, PtpString("calm"));
    Reply r =
        CallWithData(MTP_OPCODE_SENDOBJECTPROPLIST, {kPhone, 0, PTP_FORMATCODE_MP3, 0, 5}, list);
    ASSERT_EQ(PTP_RESPONSECODE_OK, r.code());
    ASSERT_EQ(4u, r.params());
    EXPECT_EQ(kPhone, r.param(0));
    EXPECT_EQ(0xFFFFFFFFu, r.param(1));
    EXPECT_EQ(0u, r.param(3));
    EXPECT_EQ(PTP_RESPONSECODE_OK,
              CallWithData(PTP_OPCODE_SENDOBJECT, {}, Bytes({'h', 'e', 'l', 'l', 'o'})).code());
    EXPECT_EQ("hello", ReadFile("/Media/pl.mp3"));
    EXPECT_EQ(r.param(2), HandleOf("/Media/pl.mp3"));
    EXPECT_EQ(PtpString("Band"), Payload(Call(MTP_OPCODE_GETOBJECTPROPVALUE,
                                              {r.param(2), MTP_OBJ_PROPERTYCODE_ARTIST})));
    EXPECT_EQ(std::to_string(r.param(2)) + "|Band|4|/Media/pl.mp3\n",
              Sqlite("select handle, artist, track, full_path from MtpPropertyDB;"));
    struct Case {
      uint32_t high, low;
      uint16_t code;
    };
    for (const Case& c : {Case{0, 0x80000000u, MTP_RESPONSECODE_INVALIDOBJECTPROPVALUE},
                          Case{1, 0, MTP_RESPONSECODE_INVALIDOBJECTPROPVALUE}})
      EXPECT_EQ(c.code, CallWithData(MTP_OPCODE_SENDOBJECTPROPLIST,
                                     {kPhone, 0, PTP_FORMATCODE_MP3, c.high, c.low}, list)
                            .code());
    Bytes noName;
    Put32(noName, 0);
    EXPECT_EQ(
        MTP_RESPONSECODE_INVALIDDATASET,
        CallWithData(MTP_OPCODE_SENDOBJECTPROPLIST, {kPhone, 0, PTP_FORMATCODE_MP3, 0, 5}, noName)
            .code());
  });
}

TEST(MtpOperations, AnAudioAlbumWithItsNameAndArt) {
  RunMtp([]() {
    // An album is announced without data: made at once as an empty ".alb"
    // file that keeps its name.
    Bytes list;
    Put32(list, 2);
    Element(list, 0, MTP_OBJ_PROPERTYCODE_OBJECTFILENAME, 0xFFFF, PtpString("Best"));
    Element(list, 0, MTP_OBJ_PROPERTYCODE_NAME, 0xFFFF, PtpString("AC/DC Hits"));
    Reply r = CallWithData(MTP_OPCODE_SENDOBJECTPROPLIST,
                           {kPhone, 0, MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM, 0, 0}, list);
    ASSERT_EQ(PTP_RESPONSECODE_OK, r.code());
    const uint32_t album = r.param(2);
    EXPECT_TRUE(Exists("/Media/Best.alb"));
    EXPECT_EQ(album, HandleOf("/Media/Best.alb"));
    Reply info = Call(PTP_OPCODE_GETOBJECTINFO, {album});
    EXPECT_EQ(MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM, Get16(info.data, 16));
    // Its art is a file named after the album in the storage root; the
    // slash of the name stays out of the path.
    auto art = [](uint32_t handle, const std::string& bytes) {
      Bytes value;
      Put32(value, (uint32_t)bytes.size());
      value.insert(value.end(), bytes.begin(), bytes.end());
      Bytes l;
      Put32(l, 1);
      Element(l, handle, MTP_OBJ_PROPERTYCODE_REPRESENTATIVESAMPLEDATA, PTP_DATATYPE_AUINT8, value);
      return CallWithData(MTP_OPCODE_SETOBJECTPROPLIST, {}, l).code();
    };
    EXPECT_EQ(PTP_RESPONSECODE_OK, art(album, "JPEG1"));
    EXPECT_EQ("JPEG1", ReadFile("/Media/AC DC Hits.jpg"));
    EXPECT_NE(0u, HandleOf("/Media/AC DC Hits.jpg"));
    EXPECT_EQ(PTP_RESPONSECODE_OK, art(album, "JPEG22"));
    EXPECT_EQ("JPEG22", ReadFile("/Media/AC DC Hits.jpg"));
    // An album named "Unknown" and one without a name.
    struct Case {
      const char* file;
      const char* name;  // none: no name property
      const char* art;
    };
    for (const Case& c : {Case{"Other", "Unknown", "/Media/unknown_album.jpg"},
                          Case{"Plain", nullptr, "/Media/mtptmpsetobjectproplist.jpg"}}) {
      Bytes l;
      Put32(l, c.name != nullptr ? 2 : 1);
      Element(l, 0, MTP_OBJ_PROPERTYCODE_OBJECTFILENAME, 0xFFFF, PtpString(c.file));
      if (c.name != nullptr) Element(l, 0, MTP_OBJ_PROPERTYCODE_NAME, 0xFFFF, PtpString(c.name));
      Reply a = CallWithData(MTP_OPCODE_SENDOBJECTPROPLIST,
                             {kPhone, 0, MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM, 0, 0}, l);
      ASSERT_EQ(PTP_RESPONSECODE_OK, a.code()) << c.file;
      EXPECT_EQ(PTP_RESPONSECODE_OK, art(a.param(2), "J")) << c.file;
      EXPECT_EQ("J", ReadFile(c.art)) << c.file;
    }
    // The sample of an object that is no album, or given as another type.
    MakeFile("/Media/song.mp3", "s");
    EXPECT_EQ(PTP_RESPONSECODE_PROPERTYNOTSUPPORTED, art(HandleOf("/Media/song.mp3"), "J"));
    Bytes wrongType;
    Put32(wrongType, 1);
    Element(wrongType, album, MTP_OBJ_PROPERTYCODE_REPRESENTATIVESAMPLEDATA, PTP_DATATYPE_UINT32,
            Bytes({1, 0, 0, 0}));
    EXPECT_EQ(MTP_RESPONSECODE_INVALIDOBJECTPROPFORMAT,
              CallWithData(MTP_OPCODE_SETOBJECTPROPLIST, {}, wrongType).code());
    // Deleting the album deletes its file; its art stays a picture of its own.
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_DELETEOBJECT, {album}).code());
    EXPECT_FALSE(Exists("/Media/Best.alb"));
    EXPECT_TRUE(Exists("/Media/AC DC Hits.jpg"));
  });
}

TEST(MtpOperations, InterdependentPropertiesOfTheFormatsTheDeviceKnows) {
  RunMtp([]() {
    Reply r = Call(MTP_OPCODE_GETINTERDEPPROPDESC, {PTP_FORMATCODE_MP3});
    EXPECT_EQ(PTP_RESPONSECODE_OK, r.code());
    EXPECT_EQ(Bytes({0, 0, 0, 0}), Payload(r));
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDCODEFORMAT,
              Call(MTP_OPCODE_GETINTERDEPPROPDESC, {0xB123}).code());
    EXPECT_EQ(PTP_RESPONSECODE_PARAMETERNOTSUPPORTED,
              Call(MTP_OPCODE_GETINTERDEPPROPDESC, {PTP_FORMATCODE_MP3, 1}).code());
  });
}

TEST(MtpOperations, APlaylistAnnouncedWithASizeIsMadeAtOnceAndNotLeftPending) {
  RunMtp([]() {
    // A playlist is made and listed as it is announced; a size in the
    // announcement must not keep it as the object that waits for data, or
    // the next announcement (here one whose dataset is cut short) destroys
    // the record under the store's list.
    Bytes list;
    Put32(list, 1);
    Element(list, 0, MTP_OBJ_PROPERTYCODE_OBJECTFILENAME, 0xFFFF, PtpString("viaList"));
    struct Case {
      const char* path;
      std::function<Reply()> announce;
    };
    for (const Case& c :
         {Case{"/Media/viaInfo.pla",
               []() {
                 return CallWithData(
                     PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0},
                     ObjectInfo(kPhone, MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST, 5, "viaInfo"));
               }},
          Case{"/Media/viaList.pla", [&list]() {
                 return CallWithData(MTP_OPCODE_SENDOBJECTPROPLIST,
                                     {kPhone, 0, MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST, 0, 5}, list);
               }}}) {
      Reply r = c.announce();
      ASSERT_EQ(PTP_RESPONSECODE_OK, r.code()) << c.path;
      const uint32_t handle = r.param(2);
      EXPECT_EQ(handle, HandleOf(c.path)) << c.path;
      EXPECT_FALSE(pMtpMgr->sHandler.Data4SendObject.bValid) << c.path;
      EXPECT_EQ(PTP_RESPONSECODE_NOVALIDOBJECTINFO,
                CallWithData(PTP_OPCODE_SENDOBJECTINFO, {kPhone, 0}, Bytes({1, 0, 1, 0})).code())
          << c.path;
      // The store's list is walked for a handle it has not cached, then
      // the playlist is still there.
      EXPECT_EQ(PTP_RESPONSECODE_INVALIDOBJECTHANDLE, Call(PTP_OPCODE_GETOBJECTINFO, {999}).code());
      EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_GETOBJECTINFO, {handle}).code()) << c.path;
      EXPECT_TRUE(Exists(c.path)) << c.path;
    }
  });
}

TEST(MtpOperations, AddedAndDeletedHandlesComeFromTheTwoLists) {
  RunMtp([]() {
    std::vector<MtpSyncDbData> prev = {{1, 0, 0}, {2, 0, 0}, {5, 0, 0}};
    ASSERT_TRUE(MtpSyncDbSaveItems(prev.data(), 3));
    char path[MTP_MAX_PATH];
    MtpMainCFileListPath(MTP_STORAGE_INTERNAL, path, sizeof path);
    MakeFile(path, "1\n3\n5\n6\n");
    ASSERT_TRUE(MtpMainCFileListFindDeletedAdded(MTP_STORAGE_INTERNAL));
    const SMtpFileListForWMP& l = pMtpMgr->sIntWMP;
    ASSERT_EQ(1u, l.deletedMtpFileNum);
    EXPECT_EQ(2u, l.pDeletedMtpFileList[0]);
    EXPECT_EQ(0u, l.pDeletedMtpFileList[1]);
    ASSERT_EQ(2u, l.addedMtpFileNum);
    EXPECT_EQ(3u, l.pAddedMtpFileList[0]);
    EXPECT_EQ(6u, l.pAddedMtpFileList[1]);
    // Both sources are cleared once compared.
    EXPECT_EQ(0, MtpSyncDbGetItemCount(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_ALL));
    EXPECT_FALSE(Exists(path));
  });
}

TEST(MtpOperations, TheMediaPlayerLearnsOfAddedAndDeletedObjects) {
  RunMtp([]() {
    MakeFile("/Media/a.mp3", "a");
    MakeFile("/Media/b.mp3", "b");
    const uint32_t b = HandleOf("/Media/b.mp3");
    // The snapshot of the last synchronisation, then changes on the phone.
    ASSERT_TRUE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_PREV));
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_DELETEOBJECT, {b}).code());
    MakeFile("/Media/c.wma", "c");
    MakeFile("/Media/c.txt", "not media");
    const uint32_t c = HandleOf("/Media/c.wma");
    ASSERT_TRUE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_CURR));
    struct Case {
      std::vector<uint32_t> params;
      uint16_t code;
    };
    for (const Case& k :
         {Case{{0, 0}, PTP_RESPONSECODE_OK}, Case{{0, 3}, PTP_RESPONSECODE_INVALIDPARAMETER}}) {
      Reply r = Call(MTP_OPCODE_WMP_METADATAROUNDTRIP, k.params);
      EXPECT_EQ(k.code, r.code());
      EXPECT_TRUE(r.data.empty());
    }
    Reply acquired = Call(MTP_OPCODE_WMP_REPORTACQUIREDCONTENT);
    ASSERT_EQ(PTP_RESPONSECODE_OK, acquired.code());
    Bytes ids;
    Put32(ids, 1);
    PutId(ids, c);
    EXPECT_EQ(ids, Payload(acquired));
    Reply trip = Call(MTP_OPCODE_WMP_METADATAROUNDTRIP, {7});
    ASSERT_EQ(PTP_RESPONSECODE_OK, trip.code());
    Bytes expected;
    Put32(expected, 0);  // nothing modified
    Put32(expected, 1);
    PutId(expected, b);
    EXPECT_EQ(expected, Payload(trip));
    EXPECT_TRUE(MtpMainCheckSyncStatus(0, FALSE));
    // Reported once: the next round trip has nothing.
    EXPECT_EQ(Bytes({0, 0, 0, 0, 0, 0, 0, 0}),
              Payload(Call(MTP_OPCODE_WMP_METADATAROUNDTRIP, {8})));
    EXPECT_EQ(PTP_RESPONSECODE_PARAMETERNOTSUPPORTED,
              Call(MTP_OPCODE_WMP_REPORTACQUIREDCONTENT, {0, 0, 0, 1}).code());
    // A skipped object counts its skips; an unknown one is refused.
    MakeFile("/Media/skip.mp3", "s");
    const uint32_t skipped = HandleOf("/Media/skip.mp3");
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(PTP_RESPONSECODE_OK, Call(MTP_OPCODE_PLAYBACK_SKIP, {skipped}).code());
    EXPECT_EQ("2\n",
              Sqlite("select skip_count from MtpPropertyDB where full_path='/Media/skip.mp3';"));
    EXPECT_EQ(PTP_RESPONSECODE_INVALIDPARAMETER, Call(MTP_OPCODE_PLAYBACK_SKIP, {424242}).code());
  });
}

// Objects marked modified since the last synchronisation are reported as
// modified while they still exist as media; one deleted since is reported
// only as deleted.
TEST(MtpOperations, AModifiedObjectIsReportedUnlessItWasDeleted) {
  RunMtp([]() {
    MakeFile("/Media/a.mp3", "a");
    MakeFile("/Media/b.mp3", "b");
    MakeFile("/Media/n.txt", "not media");
    const uint32_t a = HandleOf("/Media/a.mp3"), b = HandleOf("/Media/b.mp3");
    const uint32_t n = HandleOf("/Media/n.txt");
    ASSERT_TRUE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_PREV));
    for (uint32_t h : {a, b, n})
      ASSERT_TRUE(MtpSyncDbUpdateItem(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_MOD, h));
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_DELETEOBJECT, {b}).code());
    ASSERT_TRUE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_CURR));
    Reply trip = Call(MTP_OPCODE_WMP_METADATAROUNDTRIP, {7});
    ASSERT_EQ(PTP_RESPONSECODE_OK, trip.code());
    Bytes expected;
    Put32(expected, 1);
    PutId(expected, a);
    Put32(expected, 1);
    PutId(expected, b);
    EXPECT_EQ(expected, Payload(trip));
    // The marks are cleared once read.
    EXPECT_EQ(0, MtpSyncDbGetItemCount(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_MOD));
  });
}

// The current list is written anew at each start: a shorter list than the
// last one keeps none of its lines, and what a cut replacement left is
// settled before the list is read (the old or the whole new list, never a
// part of one).
TEST(MtpOperations, TheCurrentListIsReplacedWholeAndReadAfterACutAsTheOldOrTheNewList) {
  RunMtp([]() {
    char path[MTP_MAX_PATH];
    MtpMainCFileListPath(MTP_STORAGE_INTERNAL, path, sizeof path);
    MakeFile("/Media/a.mp3", "a");
    MakeFile(path, std::string(3000, '7') + "\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    ASSERT_TRUE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_CURR));
    const std::string list = ReadFile(path);
    EXPECT_EQ(list, std::to_string(HandleOf("/Media/a.mp3")) + "\n");
    EXPECT_FALSE(Exists(std::string(path) + "~"));
    EXPECT_FALSE(Exists(std::string(path) + "~old"));

    struct Row {
      const char* what;
      const char* file;  // nullptr: absent
      const char* next;  // the new list being written
      const char* old;   // the old list set aside
      int lines;         // what a read finds
    };
    const Row rows[] = {
        {"cut while writing the first list", nullptr, "1\n2\n", nullptr, 0},
        {"cut while writing over a list", "1\n2\n3\n", "4\n", nullptr, 3},
        {"cut between the two renames", nullptr, "4\n5\n", "1\n2\n3\n", 2},
        {"cut before the old list went", "4\n5\n", nullptr, "1\n2\n3\n", 2},
    };
    for (const Row& r : rows) {
      for (const auto& [p, text] : {std::pair<std::string, const char*>{path, r.file},
                                    {std::string(path) + "~", r.next},
                                    {std::string(path) + "~old", r.old}}) {
        FmRemoveFile(p.c_str());
        if (text != nullptr) MakeFile(p, text);
      }
      EXPECT_EQ(r.lines, MtpMainCFileListLoadPrevious(path, nullptr, 0)) << r.what;
      EXPECT_FALSE(Exists(std::string(path) + "~")) << r.what;
      EXPECT_FALSE(Exists(std::string(path) + "~old")) << r.what;
    }
    // Clearing takes what a cut left with the file.
    MakeFile(std::string(path) + "~old", "1\n");
    MakeFile(std::string(path) + "~", "2\n");
    ASSERT_TRUE(MtpMainCFileListClearFile(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_CURR));
    EXPECT_EQ(0, MtpMainCFileListLoadPrevious(path, nullptr, 0));
    EXPECT_FALSE(Exists(path));
  });
}

// An object table that cannot be read saves no list: the last
// synchronisation's rows and the current-list file stay as they were.
TEST(MtpOperations, AnObjectTableThatCannotBeReadSavesNoList) {
  RunMtp([]() {
    char path[MTP_MAX_PATH];
    MtpMainCFileListPath(MTP_STORAGE_INTERNAL, path, sizeof path);
    MakeFile("/Media/a.mp3", "a");
    ASSERT_TRUE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_PREV));
    ASSERT_TRUE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, MTP_SYNCFILE_CURR));
    const std::string list = ReadFile(path);
    ASSERT_EQ(std::to_string(HandleOf("/Media/a.mp3")) + "\n", list);
    SMtpFileDbQuery& q = pMtpMgr->sFileDbQuery;
    const std::string table = q.intStoreTable;
    std::snprintf(q.intStoreTable, sizeof q.intStoreTable, "%s", "NoSuchTable");
    ShowMtpLines();
    for (int file : {MTP_SYNCFILE_PREV, MTP_SYNCFILE_CURR})
      EXPECT_FALSE(MtpMainCFileListSaveCurrent(MTP_STORAGE_INTERNAL, file)) << file;
    std::snprintf(q.intStoreTable, sizeof q.intStoreTable, "%s", table.c_str());
    EXPECT_EQ(2, Lines("MtpMainCFileListSaveCurrent : Select Failed ."));
    EXPECT_EQ(list, ReadFile(path));
    EXPECT_EQ(1, MtpSyncDbGetItemCount(MTP_STORAGE_INTERNAL, MTPSYNCDB_UPDATE_ALL));
  });
}

TEST(MtpOperations, GarbageMessagesDropRowsNotMarkedExisting) {
  RunMtp([]() {
    struct Row {
      UINT32 handle;
      const char* name;
      INT32 existed, external;
    };
    for (const Row& r :
         {Row{1, "kept.mp3", 1, 0}, Row{2, "stale.mp3", 0, 0}, Row{3, "card.mp3", 0, 1}}) {
      ASSERT_TRUE(MtpDBInsertRecord(r.handle, r.name));
      ASSERT_TRUE(MtpDBUpdateRecord(r.handle, r.name, MTP_OBJ_BOOL_EXISTED_FOR_DB, &r.existed));
      ASSERT_TRUE(MtpDBUpdateRecord(r.handle, r.name, MTP_OBJ_BOOL_EXTERNAL_FOR_DB, &r.external));
    }
    ASSERT_TRUE(MtpSendMessageToMtpTask(MTP_TASK_MSG_GARBAGE_COLLECT_INT));
    Send({});
    EXPECT_EQ("1\n3\n", Sqlite("select handle from MtpPropertyDB order by handle;"));
    ASSERT_TRUE(MtpSendMessageToMtpTask(MTP_TASK_MSG_GARBAGE_COLLECT_EXT));
    Send({});
    EXPECT_EQ("1\n", Sqlite("select handle from MtpPropertyDB order by handle;"));
  });
}
