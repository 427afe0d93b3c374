// The OEM MTP port's entries that have no work on this board, called on a
// running responder: each gives its fixed result and leaves every output
// and the phone's playlists as they were, the path translations leave
// their output untouched and the port hands out no memory.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MtpTestEnv.h"
#include "OemMtp.h"

using namespace mtptest;

namespace {

// Unsigned on purpose: the comparisons in Untouched work on unsigned bytes, where the mark reads
// back as 165.
constexpr unsigned char kUntouched = 0xA5;

// Buffers a port entry could write, filled with a mark.
struct Outputs {
  // Larger than the other two buffers, so Untouched checks its first 64 bytes together with them
  // and the remaining 192 in a loop of its own.
  char path[256];
  UINT8 art[64];
  // Starts at a non-zero mark, so an entry that stores 0 or a short length here is noticed as
  // well.
  UINT32 size = 0x12345678;
  UINT8 metadata[64];
  Outputs() {
    std::memset(path, kUntouched, sizeof path);
    std::memset(art, kUntouched, sizeof art);
    std::memset(metadata, kUntouched, sizeof metadata);
  }
  bool Untouched() const {
    // The bound of 64 is the full length of art and metadata; making either one smaller without
    // changing it would read past the array.
    for (const UINT8* b : {reinterpret_cast<const UINT8*>(path), art, metadata})
      for (size_t i = 0; i < 64; ++i)
        if (b[i] != kUntouched) return false;
    // Without the cast, a platform with signed char would read the mark as -91, which never equals
    // 165, and each check would fail.
    for (size_t i = 64; i < sizeof path; ++i)
      if (static_cast<unsigned char>(path[i]) != kUntouched) return false;
    return size == 0x12345678;
  }
};

TEST(MtpOemPort, MediaLibraryEntriesGiveTheirFixedResultsAndTouchNothing) {
  RunMtp([]() {
    const char* kList = "/Media/road.pla";
    MakeFile("/Media/song.mp3", "x");
    // The one line makes member index 0 a real entry, so the member calls below are given a
    // playlist with something to read, change or delete.
    MakeFile(kList, "/Media/song.mp3\n");
    // Kept as the query's text and compared as text at the end, so it shows a change in the number
    // of rows, not in their contents.
    const std::string before = Sqlite("select count(*) from MtpReferenceDB;");
    const uint32_t song = HandleOf("/Media/song.mp3");
    // std::function gives lambdas with and without captures one type, and long holds both the TRUE
    // and the 0 results. The captures by reference hold because the table is used only within this
    // scope.
    const struct {
      const char* name;
      std::function<long(Outputs&)> call;
      long result;
    } kEntries[] = {
        {"GetAlbumArtByPath",
         [](Outputs& o) { return OemMtpMediaGetAlbumArtByPath("/Media/song.mp3", o.art, &o.size); },
         TRUE},
        {"GetAlbumArtByName",
         [](Outputs& o) { return OemMtpMediaGetAlbumArtByName("song.mp3", o.art, &o.size); }, TRUE},
        {"GetPlaylist", [](Outputs& o) { return OemMtpMediaGetPlaylist(0, o.path, sizeof o.path); },
         TRUE},
        {"GetBasebandPlaylist",
         [](Outputs& o) { return OemMtpMediaGetBasebandPlaylist(0, o.path, sizeof o.path); }, TRUE},
        {"BBComparePlaylist", [&](Outputs&) { return OemMtpMediaBBComparePlaylist(kList); }, TRUE},
        {"ComparePlaylist", [&](Outputs&) { return OemMtpMediaComparePlaylist(kList); }, TRUE},
        {"GetandInsertPlaylistMember",
         [&](Outputs&) { return OemMtpMediaGetandInsertPlaylistMember(kList, song); }, TRUE},
        {"GetPlaylistMember_Path",
         [&](Outputs& o) {
           return OemMtpMediaGetPlaylistMember_Path(kList, 0, o.path, sizeof o.path);
         },
         TRUE},
        {"GetPlaylistMember_Title",
         [&](Outputs& o) {
           return OemMtpMediaGetPlaylistMember_Title(kList, 0, o.path, sizeof o.path);
         },
         TRUE},
        {"ModPlaylistMember",
         [&](Outputs&) { return OemMtpMediaModPlaylistMember(kList, 0, "/Media/other.mp3"); },
         TRUE},
        {"DelPlaylist", [&](Outputs&) { return OemMtpMediaDelPlaylist(kList); }, TRUE},
        {"ConvertFullPathForChips",
         [&](Outputs& o) { return OemMtpMediaConvertFullPathForChips(kList, o.path); }, 0},
        {"UpdatePlaylist", [&](Outputs&) { return OemMtpMediaUpdatePlaylist(kList); }, 0},
        {"UpdatePlaylistPostJob", [](Outputs&) { return OemMtpMediaUpdatePlaylistPostJob(); }, 0},
        {"UpdatePlaylistClose", [](Outputs&) { return OemMtpMediaUpdatePlaylistClose(); }, 0},
        {"GetMetadata",
         [](Outputs& o) { return OemMtpMediaGetMetadata("/Media/song.mp3", o.metadata); }, 0},
        {"SetMetadata",
         [](Outputs& o) { return OemMtpMediaSetMetadata("/Media/song.mp3", o.metadata); }, 0},
    };
    for (const auto& e : kEntries) {
      // Fresh marks for each entry, so a write by one is not blamed on those after it.
      Outputs out;
      EXPECT_EQ(e.result, e.call(out)) << e.name;
      EXPECT_TRUE(out.Untouched()) << e.name;
    }
    // The playlist, its member and the responder's references are as they were.
    EXPECT_EQ("/Media/song.mp3\n", ReadFile(kList));
    EXPECT_TRUE(Exists("/Media/song.mp3"));
    EXPECT_EQ(before, Sqlite("select count(*) from MtpReferenceDB;"));
  });
}

TEST(MtpOemPort, PathsStayAndTheBoardAnswersAreFixed) {
  RunMtp([]() {
    Outputs out;
    EXPECT_EQ(0, OemMtpTransPathBackendToBB("/Media/song.mp3", out.path));
    EXPECT_EQ(0, OemMtpTransPathBBToBackend("/Media/song.mp3", out.path));
    EXPECT_TRUE(out.Untouched());
    EXPECT_EQ(nullptr, OemMtpMemAlloc(64));
    // The array belongs to out and did not come from an allocator, so this call and the free below
    // rely on the port leaving the pointer alone.
    EXPECT_EQ(nullptr, OemMtpMemRealloc(out.art, 128));
    OemMtpMemFree(out.art);
    // Repeated because the realloc and free calls were handed art after the first check.
    EXPECT_TRUE(out.Untouched());
    // From here on any non-zero answer passes, whereas the table in the test above compares with
    // TRUE exactly.
    EXPECT_TRUE(OemMtpCheckHsDevice());
    EXPECT_TRUE(OemMtpGetDiskState());
    EXPECT_TRUE(OemMtpInitializeDevice());
    EXPECT_TRUE(OemMtpSetSystemFile());
    EXPECT_TRUE(OemMtpMgrSetBatteryInformation());
    EXPECT_TRUE(OemMtpUsbActive());
    EXPECT_TRUE(OemMtpUsbReset());
  });
}

}  // namespace
