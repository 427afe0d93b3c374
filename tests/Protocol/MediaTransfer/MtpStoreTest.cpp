// The object store and its helpers called directly: handle ranges and the
// special files, the record cache and its trim, the enumeration of a
// storage with the missing-child list, depth queries, short names, the
// playlist-path file, folder lists and the parent table, and the
// media-service bridge's rules for paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "MtpTestEnv.h"
#include "mxsvc/MxSvc.h"
#include "zoze_mtp_if.h"

using namespace mtptest;

namespace {

MtpStore& Phone() { return pMtpMgr->sDevice.Stores[MTP_STORE_INT]; }

MtpObject* Record(UINT32 handle, const std::string& path) {
  MtpObject* o = allocMtpObject();
  FmDirEntry e{};
  e.type = FM_FILE_TYPE;
  const char* slash = std::strrchr(path.c_str(), '/');
  initMtpObjectParams(o, MTP_STORAGE_ID_PHONE, 0, path.c_str(), slash + 1, &e, handle);
  return o;
}

}  // namespace

TEST(MtpStore, HandleRangesAndTheSpecialFiles) {
  RunMtp([]() {
    MtpStore card{};
    card.StorageID = MTP_STORAGE_ID_CARD;
    struct Case {
      UINT32 handle;
      BOOL phone, card;
    };
    for (const Case& c :
         {Case{42, TRUE, FALSE}, Case{5000123, FALSE, TRUE}, Case{9000001, FALSE, FALSE},
          Case{9999999, TRUE, FALSE}, Case{9999998, FALSE, TRUE}, Case{9999997, TRUE, FALSE},
          Case{9999996, FALSE, TRUE}, Case{10000001, TRUE, FALSE}}) {
      EXPECT_EQ(c.phone, MtpStoreHandleInRange(&Phone(), c.handle)) << c.handle;
      EXPECT_EQ(c.card, MtpStoreHandleInRange(&card, c.handle)) << c.handle;
    }
    EXPECT_EQ(nullptr, getObjectMtpStore(&Phone(), MTP_HANDLE_WMPINFO_PHONE));  // no such file yet
    MakeFile("/User/MTP/HiddenPhone/WMPInfo.xml", "<w/>");
    MtpObject* o = getObjectMtpStore(&Phone(), MTP_HANDLE_WMPINFO_PHONE);
    ASSERT_NE(nullptr, o);
    EXPECT_STREQ("/User/MTP/HiddenPhone/WMPInfo.xml", o->ObjectFullPath);
    EXPECT_EQ(0u, o->pObjectInfo->ParentObject);
    EXPECT_EQ(4u, o->pObjectInfo->ObjectCompressedSize);
    EXPECT_EQ(nullptr, getObjectMtpStore(&Phone(), MTP_HANDLE_WMPINFO_CARD));
    // Hidden files: tmp anywhere, hds and the special names in a root only.
    struct Hidden {
      const char* path;
      BOOL inRoot, hidden;
    };
    for (const Hidden& h :
         {Hidden{"/Media/a.tmp", TRUE, TRUE}, Hidden{"/Media/S/a.TMP", FALSE, TRUE},
          Hidden{"/Media/x.hds", TRUE, TRUE}, Hidden{"/Media/S/x.hds", FALSE, FALSE},
          Hidden{"/Media/DevLogo.fil", TRUE, TRUE}, Hidden{"/Media/S/DevLogo.fil", FALSE, FALSE},
          Hidden{"/Media/song.mp3", TRUE, FALSE}})
      EXPECT_EQ(h.hidden, MtpStoreIsHidden(h.path, "111110000", h.inRoot)) << h.path;
    EXPECT_TRUE(MtpStoreIsHidden("/Media/locked.mp3", "001000010", FALSE));
  });
}

TEST(MtpStore, SpecialFilesCloseARootListingAndTheirHandleNamesTheirPath) {
  RunMtp([]() {
    MakeDir("/Media/Sub");
    MakeFile("/Media/song.mp3", "s");
    MakeFile("/Media/Sub/in.mp3", "i");
    MakeFile("/User/MTP/HiddenPhone/WMPInfo.xml", "<w/>");
    MakeFile("/User/MTP/HiddenPhone/DevLogo.fil", "logo");
    MakeFile("/User/MTP/HiddenCard/WMPInfo.xml", "<c/>");
    const uint32_t sub = HandleOf("/Media/Sub"), song = HandleOf("/Media/song.mp3");
    const uint32_t in = HandleOf("/Media/Sub/in.mp3");
    MtpStoreFreeAllObject();
    auto list = [](const char* base, UINT16 format) {
      SPtpArray a;
      initPtpArray(&a, PTP_ARRAY_UINT32);
      int n = MtpStoreGetObjects(FALSE, base, format, &a);
      std::vector<uint32_t> v(a.pElements, a.pElements + a.NumElements);
      deinitPtpArray(&a);
      EXPECT_EQ((int)v.size(), n) << base;
      return v;
    };
    // The folder's own objects (in the media service's order), then
    // WMPInfo.xml, then DevLogo.fil.
    std::vector<uint32_t> root = list("/Media", 0);
    ASSERT_EQ(4u, root.size());
    EXPECT_EQ(std::vector<uint32_t>({MTP_HANDLE_WMPINFO_PHONE, MTP_HANDLE_DEVLOGO_PHONE}),
              std::vector<uint32_t>(root.begin() + 2, root.end()));
    std::sort(root.begin(), root.begin() + 2);
    EXPECT_EQ(std::min(sub, song), root[0]);
    EXPECT_EQ(std::max(sub, song), root[1]);
    EXPECT_EQ(std::vector<uint32_t>({MTP_HANDLE_WMPINFO_PHONE, MTP_HANDLE_DEVLOGO_PHONE}),
              list("/Media", PTP_FORMATCODE_UNDEFINED));
    EXPECT_EQ(std::vector<uint32_t>({in}), list("/Media/Sub", 0));
    // A special handle names its own storage's file, whichever store asks.
    char path[MTP_MAX_PATH];
    UINT32 parent = 1;
    ASSERT_TRUE(MtpStoreGetPathWithHandle(&Phone(), MTP_HANDLE_WMPINFO_CARD, &parent, path));
    EXPECT_STREQ("/User/MTP/HiddenCard/WMPInfo.xml", path);
    EXPECT_EQ(0u, parent);
    EXPECT_FALSE(MtpStoreGetPathWithHandle(&Phone(), MTP_HANDLE_DEVLOGO_CARD, &parent, path));
    EXPECT_STREQ("/User/MTP/HiddenCard/DevLogo.fil", path);
  });
}

TEST(MtpStore, TheCacheIsCutBackButKeepsTheWaitingObject) {
  RunMtp([]() {
    MtpObject* waiting = Record(7, "/Media/waiting.mp3");
    ASSERT_NE(nullptr, addObjectMtpStore(&Phone(), waiting));
    pMtpMgr->sHandler.Data4SendObject.pObject = waiting;
    pMtpMgr->sHandler.Data4SendObject.hObjectHandle = 7;
    pMtpMgr->sHandler.Data4SendObject.bValid = TRUE;
    for (UINT32 i = 0; i < 1100; ++i)
      addObjectMtpStore(&Phone(), Record(1000 + i, "/Media/f" + std::to_string(i)));
    EXPECT_EQ(1101, MtpStoreCachedCount(&Phone()));
    addObjectMtpStore(&Phone(), Record(5, "/Media/new.mp3"));
    EXPECT_EQ(101, MtpStoreCachedCount(&Phone()));
    EXPECT_EQ(waiting, pMtpMgr->sHandler.Data4SendObject.pObject);
    // A handle not cached: none, and the list is logged one line a record.
    ShowMtpLines();
    EXPECT_EQ(waiting, __MtpStoreCheckHandle(&pMtpMgr->sIntFileList, 7));
    EXPECT_EQ(0, Lines(" +[00]: handle["));
    EXPECT_EQ(nullptr, __MtpStoreCheckHandle(&pMtpMgr->sIntFileList, 3));
    EXPECT_EQ(1, Lines(" +[00]: handle[5], pObject[0x"));
    EXPECT_EQ(1, Lines(" +[100]: handle["));
    EXPECT_EQ(0, Lines(" +[101]: handle["));
    // The same handle again replaces the old record.
    addObjectMtpStore(&Phone(), Record(5, "/Media/other.mp3"));
    EXPECT_EQ(101, MtpStoreCachedCount(&Phone()));
    auto replaced = []() {
      int n = 0;
      for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_ASSERT))
        n += r.text.find("Same object but Not same handle") != std::string::npos;
      return n;
    };
    EXPECT_EQ(0, replaced());
    // A waiting record that no longer has the handle the handler waits for
    // is reported when the list is cut, and still kept.
    capture::ExpectReports(ASSERTION_ASSERT, "Same object but Not same handle");
    pMtpMgr->sHandler.Data4SendObject.hObjectHandle = 8;
    EXPECT_EQ(100, __MtpStoreFlushList(&Phone(), 50));
    EXPECT_EQ(1, replaced());
    EXPECT_EQ(waiting, pMtpMgr->sHandler.Data4SendObject.pObject);
    pMtpMgr->sHandler.Data4SendObject.pObject = nullptr;
    pMtpMgr->sHandler.Data4SendObject.bValid = FALSE;
  });
}

TEST(MtpStore, EnumerationFindsEveryObjectWithItsParent) {
  RunMtp([]() {
    MakeDir("/Media/A");
    MakeDir("/Media/A/B");
    MakeFile("/Media/A/x.mp3", "x");
    MakeFile("/Media/A/B/y.mp3", "y");
    MakeFile("/Media/z.tmp", "z");
    MakeFile("/Media/A/B/w.o4a", "w");
    AppendFile("/Media/A/B/w.o4a", "ww");
    const uint32_t a = HandleOf("/Media/A"), b = HandleOf("/Media/A/B");
    const uint32_t x = HandleOf("/Media/A/x.mp3"), y = HandleOf("/Media/A/B/y.mp3");
    MtpStoreFreeAllObject();
    size_t before = AgentEvents().size();
    ASSERT_TRUE(enumerateObjectsMtpStore(MTP_STORE_INT, &Phone(), 0));
    EXPECT_FALSE(MtpMainCheckEnumStatus());
    // The batches run on the storage's timer; here one by one.
    enumerateObjectsMtpStoreCallback(INVALID_HOBJ, MTP_STORE_INT);
    EXPECT_TRUE(MtpMainCheckEnumStatus());
    std::vector<AgentEvent> events = AgentEvents();
    ASSERT_EQ(before + 1, events.size());
    EXPECT_EQ((uint32_t)MTP_EVENT_ENUMERATION_FINISH, events.back().action);
    EXPECT_EQ(0ul, events.back().param2);
    EXPECT_EQ(5, MtpStoreCachedCount(&Phone()));
    // An o4a file is as big as the volume says, not as the media service.
    MtpObject* w = getObjectMtpStore(&Phone(), HandleOf("/Media/A/B/w.o4a"));
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(3u, w->pObjectInfo->ObjectCompressedSize);
    struct Case {
      uint32_t handle, parent;
    };
    for (const Case& c : {Case{a, 0}, Case{b, a}, Case{x, a}, Case{y, b}}) {
      MtpObject* o = getObjectMtpStore(&Phone(), c.handle);
      ASSERT_NE(nullptr, o);
      EXPECT_EQ(c.parent, o->pObjectInfo->ParentObject) << c.handle;
    }
    EXPECT_EQ(0u, HandleOf("/Media/z.tmp") == 0 ? 1u : 0u);
    SPtpArray all;
    initPtpArray(&all, PTP_ARRAY_UINT32);
    getObjectsDepthMtpStore(&Phone(), a, 0, 1, &all);
    EXPECT_EQ(std::vector<uint32_t>({a, b, x}),
              std::vector<uint32_t>(all.pElements, all.pElements + all.NumElements));
    deinitPtpArray(&all);
    // A cancelled enumeration ends all the same.
    MtpMainCancelInitialization(MTP_SET_CANCELACTION, TRUE);
    EXPECT_FALSE(enumerateObjectsMtpStore(MTP_STORE_INT, &Phone(), 0));
    EXPECT_EQ(before + 2, AgentEvents().size());
    MtpMainCancelInitialization(MTP_SET_CANCELACTION, FALSE);
  });
}

TEST(MtpStore, MissingChildrenJoinTheirParentLater) {
  RunMtp([]() {
    MakeDir("/Media/P");
    const uint32_t p = HandleOf("/Media/P");
    MtpStoreInitMissingChild();
    MtpStoreAddMissingChild(&Phone(), p, 11);
    MtpStoreAddMissingChild(&Phone(), p, 11);
    MtpStoreAddMissingChild(&Phone(), p, 12);
    MtpStoreAddMissingChild(&Phone(), 0, 13);  // the root keeps no list
    EXPECT_EQ(1, MtpStoreFindMissingChild(0));
    MtpObject* o = getObjectMtpStore(&Phone(), p);
    ASSERT_NE(nullptr, o);
    EXPECT_EQ(2u, o->ReferenceArray.NumElements);
    EXPECT_EQ(0, MtpStoreFindMissingChild(0));
  });
}

TEST(MtpStore, ShortNamesFitTheFileSystem) {
  RunMtp([]() {
    struct Case {
      std::string in;
      BOOL dir;
      std::string out;
    };
    std::string longBody(90, 'b');
    for (const Case& c :
         {Case{"song.mp3", FALSE, "song.mp3"},
          Case{std::string(80, 'n'), FALSE, std::string(72, 'n') + "~0"},
          Case{"a.abcdefghijklmno", FALSE, "a.abcdefghi~0"},
          Case{longBody + ".mp3", FALSE, std::string(68, 'b') + "~0.mp3"},
          Case{longBody + ".abcdefghijklmno", FALSE, std::string(60, 'b') + "~0.abcdefghi~0"},
          Case{"dir.with.dots", TRUE, "dir.with.dots"}, Case{"a:b?.mp3", FALSE, "a b .mp3"}}) {
      char out[3 * MTP_MAX_PATH] = "";
      ASSERT_TRUE(MtpGetShortPathname(c.in.c_str(), out, c.dir, 0)) << c.in;
      EXPECT_EQ(c.out, out) << c.in;
      EXPECT_LE(std::strlen(out), 75u);
    }
    char out[64];
    EXPECT_FALSE(MtpGetShortPathname("x", out, FALSE, 2));
  });
}

TEST(MtpStore, ThePlaylistPathFileKeepsOneRecordPerPlaylist) {
  RunMtp([]() {
    ASSERT_TRUE(MtpMainCheckPlaylistPathFileExist());
    FmFileAttribute attr{};
    ASSERT_TRUE(FmGetFileAttributes("/Media/Playlists/PlaylistDB.pdb", &attr));
    EXPECT_NE(0u, attr.attribute & FM_ATTRIBUTE_SYSTEM);
    for (const char* p : {"/Media/b.pla", "/Media/a.pla", "/Media/c.pla"})
      ASSERT_TRUE(MtpMainUpdatePlaylistPathFile(MTP_PLAYLIST_ADD, p, nullptr));
    ASSERT_TRUE(MtpMainUpdatePlaylistPathFile(MTP_PLAYLIST_RENAME, "/Media/A.PLA", "/Media/z.pla"));
    ASSERT_TRUE(MtpMainUpdatePlaylistPathFile(MTP_PLAYLIST_DELETE, "/Media/c.pla", nullptr));
    EXPECT_FALSE(MtpMainUpdatePlaylistPathFile(MTP_PLAYLIST_DELETE, "/Media/none.pla", nullptr));
    EXPECT_FALSE(MtpMainUpdatePlaylistPathFile(MTP_PLAYLIST_RENAME, "/Media/b.pla", nullptr));
    EXPECT_FALSE(MtpMainUpdatePlaylistPathFile(MTP_PLAYLIST_ADD, "/Other/x.pla", nullptr));
    std::string file = ReadFile("/Media/Playlists/PlaylistDB.pdb");
    ASSERT_EQ(512u, file.size());
    // Rewritten in order: b, then z (the renamed a).
    EXPECT_EQ("/Media/b.pla\n", std::string(file.c_str()));
    EXPECT_EQ("/Media/z.pla\n", std::string(file.c_str() + 256));
  });
}

TEST(MtpStore, FolderListsAndTheParentTable) {
  RunMtp([]() {
    MakeDir("/Media/Zeta");
    MakeDir("/Media/alpha");
    MakeDir("/Media/alpha/Inner");
    MakeFile("/Media/alpha/Inner/f.mp3", "f");
    MakeFile("/Media/alpha/g.mp3", "gg");
    MtpFsFolderList* table = nullptr;
    int n = MtpFsGetParentHandleHead(MTP_STORAGE_INTERNAL, &table);
    ASSERT_EQ(3, n);
    EXPECT_STREQ("/Media/alpha", table[0].sFullPath);
    EXPECT_STREQ("/Media/alpha/Inner", table[1].sFullPath);
    EXPECT_STREQ("/Media/Zeta", table[2].sFullPath);
    EXPECT_EQ((int)HandleOf("/Media/alpha/Inner"),
              MtpFsGetParentHandleBody("/Media/alpha/Inner/f.mp3", table, n));
    EXPECT_EQ(-1, MtpFsGetParentHandleBody("/Media/none/f.mp3", table, n));
    EXPECT_EQ(-1, MtpFsGetParentHandleBody("relative", table, n));
    MtpFsGetParentHandleTail(table);
    MtpFsMxSvcSyncFileList list;
    ASSERT_EQ(2, MtpFsMxSvcSyncGetListInDir(MTP_ALL_TYPE, "/Media/alpha", &list));
    EXPECT_STREQ("Inner", list.pItems[0]->FileName);
    EXPECT_STREQ("g.mp3", list.pItems[1]->FileName);
    EXPECT_EQ(2u, list.pItems[1]->size);
    EXPECT_EQ(FM_ATTRIBUTE_DIR, MtpFsMxSvcSyncGetAttribute(list.pItems[0]->Attribute));
    MtpFsMxSvcSyncFreeFileList(&list);
    UINT32 index = 0;
    EXPECT_TRUE(MtpMainGetMxIndexByFullpath("/MEDIA/ALPHA/G.MP3", &index));
    EXPECT_EQ(HandleOf("/Media/alpha/g.mp3"), index);
    EXPECT_FALSE(MtpMainGetMxIndexByFullpath("/Media/alpha/none.mp3", &index));
    EXPECT_TRUE(MtpMainCheckDefaultFolder(MTP_STORAGE_INTERNAL, FALSE));
    EXPECT_FALSE(MtpMainCheckDefaultFolder(MTP_STORAGE_INTERNAL, TRUE));
  });
}

TEST(MtpStore, TheBridgeTellsTheMediaServiceOnlyOfMediaPaths) {
  RunMtp([]() {
    // A card path while the card's database is not built: the row goes, the
    // media service is not asked.
    ASSERT_TRUE(MtpDBInsertRecord(5000001, "a.mp3"));
    ASSERT_TRUE(MtpDBUpdateRecord(5000001, "a.mp3", MTP_OBJ_FULLPATH_FOR_DB, "/Mount/Mmc/a.mp3"));
    EXPECT_TRUE(MtpFsMxSvcSyncDeleteFile("/Mount/Mmc/a.mp3"));
    EXPECT_EQ("0\n", Sqlite("select count(*) from MtpPropertyDB;"));
    EXPECT_TRUE(MtpFsMxSvcSyncCreateFile("/User/MTP/HiddenCard/DevLogo.fil"));
    EXPECT_TRUE(MtpFsMxSvcSyncCreateFile("/User/Other/x"));
    MakeFile("/Media/m.mp3", "m");
    const uint32_t m = HandleOf("/Media/m.mp3");
    FmRemoveFile("/Media/m.mp3");
    EXPECT_TRUE(MtpFsMxSvcSyncDeleteFile("/Media/m.mp3"));
    EXPECT_EQ(0u, HandleOf("/Media/m.mp3"));
    EXPECT_NE(0u, m);
    capture::ExpectReports(ASSERTION_ASSERT, "iFseek : unused SEEK value");
    HFile h = FmCreateFile("/Media/s.bin", FM_WRITE);
    EXPECT_EQ(0u, iFseek(h, 0, 3));
    FmCloseFile(h);
  });
}

// Size and system-file updates of a card path reach the media service only
// once the card's database is built; before that they succeed untold, and
// without the card they are refused.
TEST(MtpStore, CardUpdatesWaitForTheCardDatabase) {
  RunMtp([]() {
    ASSERT_LE(0, Db2QueryEx("insert into %s (FI_IDX, FI_PATH, FI_NAME, FI_KIND, FI_SIZE, FI_SLOCK) "
                            "values(5000001, '/', 'a.mp3', 0, 7, 0)",
                            MXSVC_CARD_TABLE));
    Db2Commit();
    const std::string row =
        std::string("select FI_SLOCK, FI_SIZE from ") + MXSVC_CARD_TABLE + " where FI_IDX=5000001;";
    PhsSetStatus(PS_EXTSTORAGETYPE, 1);
    pMtpMgr->sInfo.mmcdbIsGen = FALSE;
    EXPECT_TRUE(MtpFsMxSvcSetSystemFile("/Mount/Mmc/a.mp3"));
    EXPECT_TRUE(MtpFsMxSvcFmUpdateFile("/Mount/Mmc/a.mp3"));
    EXPECT_EQ("0|7\n", Rows(row.c_str()));
    PhsSetStatus(PS_EXTSTORAGETYPE, 0);
    EXPECT_FALSE(MtpFsMxSvcSetSystemFile("/Mount/Mmc/a.mp3"));
    EXPECT_FALSE(MtpFsMxSvcFmUpdateFile("/Mount/Mmc/a.mp3"));
    PhsSetStatus(PS_EXTSTORAGETYPE, 1);
    pMtpMgr->sInfo.mmcdbIsGen = TRUE;
    EXPECT_TRUE(MtpFsMxSvcSetSystemFile("/Mount/Mmc/a.mp3"));
    EXPECT_EQ("1|7\n", Rows(row.c_str()));
    PhsSetStatus(PS_EXTSTORAGETYPE, 0);
  });
}

// A storage with 12,000 folders gives a folder table of the first 10,000
// in index order.
TEST(MtpStore, AFolderTableHoldsAtMostTenThousandFolders) {
  RunMtp([]() {
    ASSERT_LE(0, Db2QueryEx("insert into %s (FI_IDX, FI_PATH, FI_NAME, FI_KIND) "
                            "with recursive c(x) as (select 0 union all select x + 1 from c "
                            "where x < 11999) select 100000 + x, '/', printf('D%%05d', x), 1 "
                            "from c",
                            MXSVC_PHONE_TABLE));
    Db2Commit();
    const int before = MtpFsMxSvcSyncGetAllCnt(MTP_STORAGE_INTERNAL, MTP_DIR_TYPE) - 12000;
    ASSERT_LE(0, before);
    MtpFsFolderList* table = nullptr;
    const int n = MtpFsGetParentHandleHead(MTP_STORAGE_INTERNAL, &table);
    ASSERT_EQ(10000, n);
    const int last = 10000 - before - 1;  // the last inserted folder that fits
    char path[64];
    std::snprintf(path, sizeof path, "/Media/D%05d/f.mp3", last);
    EXPECT_EQ(100000 + last, MtpFsGetParentHandleBody(path, table, n));
    std::snprintf(path, sizeof path, "/Media/D%05d/f.mp3", last + 1);
    EXPECT_EQ(-1, MtpFsGetParentHandleBody(path, table, n));
    MtpFsGetParentHandleTail(table);
  });
}

// A folder with a protected child: everything else in it goes, the file
// that no record names included, and the folder stays with the protected
// file; once that is free again the folder goes whole.
TEST(MtpStore, AFolderThatKeepsAChildKeepsOnlyWhatCouldNotGo) {
  RunMtp([]() {
    MakeDir("/Media/F");
    MakeFile("/Media/F/p.mp3", "p");
    MakeFile("/Media/F/r.mp3", "r");
    HFile h = FmCreateFile("/Media/F/u.bin", FM_WRITE);  // the media service is not told
    ASSERT_NE(INVALID_HOBJ, h);
    FmCloseFile(h);
    const uint32_t folder = HandleOf("/Media/F"), keep = HandleOf("/Media/F/p.mp3");
    ASSERT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_SETOBJECTPROTECTION, {keep, 1}).code());
    EXPECT_EQ(PTP_RESPONSECODE_PARTIALDELETION, Call(PTP_OPCODE_DELETEOBJECT, {folder}).code());
    EXPECT_TRUE(Exists("/Media/F/p.mp3"));
    EXPECT_FALSE(Exists("/Media/F/r.mp3"));
    EXPECT_FALSE(Exists("/Media/F/u.bin"));
    ASSERT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_SETOBJECTPROTECTION, {keep, 0}).code());
    EXPECT_EQ(PTP_RESPONSECODE_OK, Call(PTP_OPCODE_DELETEOBJECT, {folder}).code());
    EXPECT_FALSE(Exists("/Media/F"));
  });
}

// The tree size counts 952 bytes for a folder; a copy that does not fit
// the free space makes nothing; a read-only storage refuses deletion and
// formatting.
TEST(MtpStore, TreeSizeFreeSpaceAndAReadOnlyStorage) {
  RunMtp([]() {
    MakeDir("/Media/Two");
    MakeFile("/Media/Two/a.bin", std::string(100, 'a'));
    MakeFile("/Media/Two/b.bin", std::string(100, 'b'));
    MakeFile("/Media/ten.bin", "0123456789");
    MakeDir("/Media/Dst");
    MtpObject* two = getObjectMtpStore(&Phone(), HandleOf("/Media/Two"));
    MtpObject* ten = getObjectMtpStore(&Phone(), HandleOf("/Media/ten.bin"));
    MtpObject* dst = getObjectMtpStore(&Phone(), HandleOf("/Media/Dst"));
    ASSERT_TRUE(two != nullptr && ten != nullptr && dst != nullptr);
    EXPECT_EQ(1152u, getObjectTreeSizeMtpStore(&Phone(), two));
    EXPECT_EQ(0u, getObjectTreeSizeMtpStore(&Phone(), nullptr));
    const UINT64 free = Phone().StorageInfo.FreeSpaceInBytes;
    Phone().StorageInfo.FreeSpaceInBytes = 5;
    EXPECT_EQ(0u, copyObjectMtpStore(&Phone(), &Phone(), ten, dst, FALSE));
    EXPECT_FALSE(Exists("/Media/Dst/ten.bin"));
    EXPECT_EQ(5u, Phone().StorageInfo.FreeSpaceInBytes);
    // Room for the data but not for its record: the copied file goes again.
    Phone().StorageInfo.FreeSpaceInBytes = 110;
    EXPECT_EQ(0u, copyObjectMtpStore(&Phone(), &Phone(), ten, dst, FALSE));
    EXPECT_FALSE(Exists("/Media/Dst/ten.bin"));
    EXPECT_EQ(0u, HandleOf("/Media/Dst/ten.bin"));
    EXPECT_EQ(110u, Phone().StorageInfo.FreeSpaceInBytes);
    Phone().StorageInfo.FreeSpaceInBytes = free;
    Phone().StorageInfo.AccessCapability = 1;
    EXPECT_EQ(PTP_RESPONSECODE_STOREWRITEPROTECTED,
              deleteObjectMtpStore(&Phone(), PTP_OBJECTHANDLE_ALL, 0));
    EXPECT_EQ(PTP_RESPONSECODE_STOREWRITEPROTECTED, formatMtpStore(&Phone(), 0));
    Phone().StorageInfo.AccessCapability = 0;
    EXPECT_TRUE(Exists("/Media/ten.bin"));
  });
}

TEST(MtpStore, RemovingATreesRecordsKeepsTheFolder) {
  RunMtp([]() {
    MakeDir("/Media/T");
    MakeFile("/Media/T/1.mp3", "1");
    MakeFile("/Media/T/2.mp3", "2");
    MtpObject* t = getObjectMtpStore(&Phone(), HandleOf("/Media/T"));
    ASSERT_NE(nullptr, t);
    UINT16 response = 0;
    EXPECT_TRUE(MtpRemoveObjectMtpStore(&Phone(), t, 0, &response));
    EXPECT_EQ(PTP_RESPONSECODE_OK, response);
    EXPECT_TRUE(Exists("/Media/T"));
    EXPECT_FALSE(Exists("/Media/T/1.mp3"));
    EXPECT_FALSE(Exists("/Media/T/2.mp3"));
    EXPECT_FALSE(MtpRemoveObjectMtpStore(&Phone(), nullptr, 0, &response));
    EXPECT_EQ(0x2000, response);
  });
}

TEST(MtpStore, FileWrappersAndTheDataPhaseOperations) {
  RunMtp([]() {
    MakeDir("/Media/W");
    mtpfileInfo info;
    FmDirEntry entry;
    HDir h = INVALID_HOBJ;
    EXPECT_EQ(0,
              iFindFirst("/Media/W", CHAR_TYPE, &info, &h, &entry));  // empty, found all the same
    if (h != INVALID_HOBJ) FmCloseDir(h);
    MakeFile("/Media/W/f.mp3", "abc");
    UINT16 wide[16];
    MtpUtf8ToUcs2("/Media/W", wide, 16);
    ASSERT_EQ(0, iFindFirst(wide, WCHAR_TYPE, &info, &h, &entry));
    // The folder's own entries come too; the file is among the rest.
    int files = 0, found = 0;
    do {
      char name[32];
      MtpUcs2ToUtf8(info.wFileName, name, sizeof name);
      if (info.type == MTP_FILE_TYPE) ++files;
      if (std::strcmp(name, "f.mp3") == 0) {
        ++found;
        EXPECT_EQ(3u, info.fileSize);
      }
    } while (iFindNext(h, &info, &entry) == 0);
    EXPECT_EQ(1, files);
    EXPECT_EQ(1, found);
    FmCloseDir(h);
    EXPECT_EQ(-3, iFopen("/Media/W/none.mp3", FM_READ, CHAR_TYPE));
    char ext[8];
    iFGetFileExt("/Media/W/f.mpeg4", ext);
    EXPECT_STREQ("mpe", ext);
    EXPECT_TRUE(iFCheckExternalStorage("/Mount/Mmc/x"));
    EXPECT_FALSE(iFCheckExternalStorage("relative"));
    for (UINT32 op : {0x100Cu, 0x100Du, 0x1016u, 0x9804u, 0x9806u, 0x9808u, 0x9811u})
      EXPECT_TRUE(__OemMtpIfCheckDataPhase(op)) << std::hex << op;
    for (UINT32 op : {0x1001u, 0x1009u, 0x9805u, 0x9810u})
      EXPECT_FALSE(__OemMtpIfCheckDataPhase(op)) << std::hex << op;
  });
}
