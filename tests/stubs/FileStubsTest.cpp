// Tests of the baseband's file interface over the file manager: the write
// buffer of the recording stream (held bytes reach the file only at a flush
// point, a large write goes straight through), reads and seeks, the
// failure values of calls without a stream, directory listing, status,
// free space per volume, the media type of protected files, and the buffer
// calls' refusals.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "BoardGlueTestSupport.h"
#include "Capture.h"
#include "Harness.h"
#include "chipkit/ChipKit.h"
#include "drm/DrmFiles.h"
#include "file_stubs.h"

namespace {

using gluetest::BootWithRamVolumes;
using gluetest::FileBytes;

size_t FileSize(const char* path) { return FileBytes(path).size(); }

std::vector<unsigned char> Pattern(size_t n, unsigned seed) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (unsigned char)(i * 7 + seed);
  return v;
}

TEST(FileStubs, RecordingStreamHoldsWritesUntilTheBufferWouldOverflow) {
  RunInKernel([] {
    BootWithRamVolumes();
    FS_FILE f = FS_Open("/Media/clip.3GP", "w");
    ASSERT_NE(FS_NULL, f);
    EXPECT_EQ(f, g_fpFileBuff);
    std::vector<unsigned char> a = Pattern(10000, 1), b = Pattern(10000, 2);
    EXPECT_EQ(10000, FS_Write(a.data(), 1, 10000, f));
    EXPECT_EQ(0u, FileSize("/Media/clip.3GP"));  // held in the buffer
    EXPECT_EQ(10000, FS_Write(b.data(), 100, 100, f));
    EXPECT_EQ(10000u, FileSize("/Media/clip.3GP"));  // the first 10,000 flushed
    EXPECT_EQ(10000, g_nFileBuffDataSize);
    EXPECT_EQ(20000u, record_totalwriteCnt);
    EXPECT_EQ(0, FS_Close(f));
    EXPECT_EQ(FS_NULL, g_fpFileBuff);
    std::vector<unsigned char> all = a;
    all.insert(all.end(), b.begin(), b.end());
    EXPECT_EQ(all, FileBytes("/Media/clip.3GP"));
  });
}

TEST(FileStubs, LargeWriteGoesStraightToTheFileAfterTheHeldBytes) {
  RunInKernel([] {
    BootWithRamVolumes();
    FS_FILE f = FS_Open("/Media/movie.mp4", "w+");
    ASSERT_NE(FS_NULL, f);
    std::vector<unsigned char> a = Pattern(5000, 3), b = Pattern(20000, 4);
    EXPECT_EQ(5000, FS_Write(a.data(), 5000, 1, f));
    EXPECT_EQ(20000, FS_Write(b.data(), 1, 20000, f));
    EXPECT_EQ(0, g_nFileBuffDataSize);
    EXPECT_EQ(25000u, FileSize("/Media/movie.mp4"));
    // A read is a flush point and sees everything written.
    EXPECT_EQ(5000, FS_Write(a.data(), 1, 5000, f));
    EXPECT_EQ(0, FS_Seek(f, 0, SEEK_SET));
    std::vector<unsigned char> back(30000);
    EXPECT_EQ(30000, FS_Read(back.data(), 3, 10000, f));
    EXPECT_EQ(0, std::memcmp(back.data() + 25000, a.data(), 5000));
    EXPECT_EQ(0, FS_Close(f));
  });
}

// Only one stream is buffered; another recording opened meanwhile writes
// through, and a non-media file is never buffered.
TEST(FileStubs, OnlyTheFirstRecordingStreamIsBuffered) {
  RunInKernel([] {
    BootWithRamVolumes();
    FS_FILE first = FS_Open("/Media/a.mp4", "w");
    FS_FILE second = FS_Open("/Media/b.3gp", "w");
    FS_FILE text = FS_Open("/Media/c.txt", "w");
    EXPECT_EQ(first, g_fpFileBuff);
    char data[100] = {1};
    EXPECT_EQ(100, FS_Write(data, 1, 100, second));
    EXPECT_EQ(100, FS_Write(data, 1, 100, text));
    EXPECT_EQ(100u, FileSize("/Media/b.3gp"));
    EXPECT_EQ(100u, FileSize("/Media/c.txt"));
    EXPECT_EQ(0, FS_Flush(second));  // another stream's flush leaves the buffer alone
    EXPECT_EQ(first, g_fpFileBuff);
    FS_FILE reader = FS_Open("/Media/a.mp4", "r");
    EXPECT_NE(reader, g_fpFileBuff);
    EXPECT_EQ(0, FS_Close(reader));
    for (FS_FILE f : {first, second, text}) EXPECT_EQ(0, FS_Close(f));
  });
}

TEST(FileStubs, ReadsSeeksTellsAndEndOfFile) {
  RunInKernel([] {
    BootWithRamVolumes();
    ASSERT_TRUE(gluetest::WriteBytes("/Media/data.bin", Pattern(12, 0)));
    EXPECT_EQ(FS_NULL, FS_Open("/Media/none.bin", "r"));
    FS_FILE f = FS_Open("/Media/data.bin", "r");
    ASSERT_NE(FS_NULL, f);
    unsigned char buf[16] = {};
    capture::Reset();
    EXPECT_EQ(0, FS_Read(buf, 4, 0, f));
    EXPECT_EQ(-1, FS_Read(nullptr, 4, 3, f));
    EXPECT_EQ(12, FS_Read(buf, 4, 3, f));
    EXPECT_EQ(Pattern(12, 0), std::vector<unsigned char>(buf, buf + 12));
    EXPECT_EQ(TRUE, FS_Eof(f));
    EXPECT_EQ(12, FS_Tell(f));
    EXPECT_EQ(0, FS_Seek(f, -4, SEEK_END));
    EXPECT_EQ(8, FS_Tell(f));
    EXPECT_EQ(FALSE, FS_Eof(f));
    EXPECT_EQ(8, FS_Tell(f));  // the end-of-file test puts the position back
    EXPECT_EQ(0, FS_Seek(f, 2, SEEK_CUR));
    EXPECT_EQ(10, FS_Tell(f));
    EXPECT_EQ(0, FS_Rewind(f));
    EXPECT_EQ(0, FS_Tell(f));
    capture::ExpectReports(ASSERTION_ASSERT, "origin");
    EXPECT_EQ(2, FS_Seek(f, 0, 3));
    EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_ASSERT).size());
    EXPECT_EQ(0, FS_Close(f));
    std::vector<std::string> lines;
    for (const KitLogLine& l : KitLogLines()) lines.push_back(l.text);
    EXPECT_NE(lines.end(),
              std::find(lines.begin(), lines.end(), "FS_Read warning: read bytes is zero\n"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     "FS_Read Error: read buffer pointer is NULL\n"));
  });
}

// Every stream call without a stream is a REQUIRE report with its own
// message and returns its failure value.
TEST(FileStubs, CallsWithoutAStreamReportAndFail) {
  RunInKernel([] {
    BootWithRamVolumes();
    capture::ExpectReports(ASSERTION_REQUIRE, "stream!=FS_NULL");
    capture::ExpectReports(ASSERTION_REQUIRE, "handle!=FS_NULL");
    char buf[4];
    struct Case {
      const char* message;
      int got, expected;
    } cases[] = {
        {"FS_Close : Invalid hFile. \n", FS_Close(FS_NULL), 1},
        {"FS_Flush : invalid hFile\n", FS_Flush(FS_NULL), 1},
        {"FS_Read : Invalid hFile\n", FS_Read(buf, 1, 4, FS_NULL), 0},
        {"FS_Write : Invalid hFile.\n", FS_Write(buf, 1, 4, FS_NULL), 0},
        {"FS_Write : Invalid hFile.\n", FS_Seek(FS_NULL, 0, SEEK_SET), 2},
        {"FS_Tell : Invalid hFile.\n", FS_Tell(FS_NULL), -1},
        {"FS_Rewind : Invalid hFile.\n", FS_Rewind(FS_NULL), 2},
    };
    std::vector<capture::Report> reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
    ASSERT_EQ(std::size(cases), reports.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(cases[i].expected, cases[i].got) << cases[i].message;
      EXPECT_EQ(cases[i].message, reports[i].message);
    }
    EXPECT_EQ(-1, FS_Eof(FS_NULL));
    dirent d{};
    EXPECT_FALSE(FS_GetFileNext(FS_NULL, &d));
    EXPECT_FALSE(FS_GetFileDone(FS_NULL));
    EXPECT_EQ(std::size(cases) + 2, capture::ReportsOfKind(ASSERTION_REQUIRE).size());
  });
}

TEST(FileStubs, DirectoryListingStatusRemoveRenameAndMakeDir) {
  RunInKernel([] {
    BootWithRamVolumes();
    ASSERT_EQ(0, FS_MakeDir("/Media/Rec"));
    EXPECT_EQ(-1, FS_MakeDir("/Media/Rec"));
    ASSERT_TRUE(gluetest::WriteBytes("/Media/Rec/a.amr", Pattern(300, 0)));
    ASSERT_EQ(0, FS_MakeDir("/Media/Rec/Sub"));
    // Entries in the file manager's order: the first carries the file
    // manager's attribute bits, later directories 2; a directory's size is 0.
    struct Entry {
      std::string name;
      UINT32 size, attrib;
    };
    std::vector<Entry> entries;
    dirent d{};
    HDir h = FS_GetFileFirst(&d, "/Media/Rec");
    ASSERT_NE(FS_NULL, h);
    do entries.push_back({d.d_name, d.d_size, d.d_attrib});
    while (FS_GetFileNext(h, &d));
    std::string files;
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      const bool dir = e.name == "Sub" || e.name == "." || e.name == "..";
      if (!dir) {
        EXPECT_EQ(300u, e.size);
        files += e.name;
      } else {
        EXPECT_EQ(0u, e.size) << e.name;
        if (i == 0) {
          EXPECT_NE(0u, e.attrib & FM_ATTRIBUTE_DIR);
        } else {
          EXPECT_EQ(2u, e.attrib) << e.name;
        }
      }
    }
    EXPECT_EQ("a.amr", files);
    HDir sub = FS_GetFileFirst(&d, "/Media/Rec/Sub");
    if (sub != FS_NULL) {
      EXPECT_TRUE(FS_GetFileDone(sub));
    }
    EXPECT_EQ(FS_NULL, FS_GetFileFirst(&d, "/Media/None"));

    FS_STAT_t st{};
    EXPECT_EQ(0, FS_GetStatus("/Media/Rec/a.amr", &st));
    EXPECT_EQ(300u, st.fs_size);
    EXPECT_EQ(FS_S_IREAD | FS_S_IWRITE, st.fs_mode);
    EXPECT_EQ(2, FS_GetStatus("/Media/Rec/none", &st));
    EXPECT_EQ(0, FS_Rename("/Media/Rec/a.amr", "/Media/Rec/b.amr"));
    EXPECT_EQ(2, FS_Rename("/Media/Rec/a.amr", "/Media/Rec/c.amr"));
    EXPECT_EQ(0, FS_Remove("/Media/Rec/b.amr"));
    EXPECT_EQ(2, FS_Remove("/Media/Rec/b.amr"));
  });
}

// A volume name beginning with "Mount" asks about the card's folder, any
// other name about "/Media"; the answer is the quota's free bytes, and a
// free-space query is a flush point of the recording stream.
TEST(FileStubs, FreeSpaceOfTheCardOrTheMainVolume) {
  RunInKernel([] {
    BootWithRamVolumes();
    FS_FILE f = FS_Open("/Media/rec.3gp", "w");
    char data[64] = {};
    ASSERT_EQ(64, FS_Write(data, 1, 64, f));
    UINT32 free = FS_GetFreeSpace("/Media");
    EXPECT_EQ(64u, FileSize("/Media/rec.3gp"));
    FmQuotaStat media{};
    ASSERT_TRUE(FmGetQuotaStat("/Media", FM_DIR_TYPE, &media));
    EXPECT_EQ((UINT32)media.availableSize, free);
    EXPECT_EQ((UINT32)media.availableSize, FS_GetFreeSpace("Phone"));
    EXPECT_EQ(0, FS_Close(f));
    ASSERT_TRUE(FmCreateDir("/Mount/Mmc"));
    FmQuotaStat card{};
    ASSERT_TRUE(FmGetQuotaStat("/Mount/Mmc", FM_DIR_TYPE, &card));
    EXPECT_EQ((UINT32)card.availableSize, FS_GetFreeSpace("MountMmc"));
  });
}

TEST(FileStubs, MediaTypeOfProtectedFilesByTheirRealExtension) {
  RunInKernel([] {
    BootWithRamVolumes();
    const char body[] = "payload";
    struct Case {
      const char* ext;
      int code;
    } cases[] = {{"M4A", 9}, {"mp3", 2}, {"3gpp", 5}, {"wav", 11}, {"ogg", 0}, {"mpeg4", 7}};
    for (const Case& c : cases) {
      ASSERT_TRUE(DrmWriteProtectedFile("/Media/song.dcf", c.ext, body, sizeof body));
      EXPECT_EQ(c.code, FS_VmcsGetExtFromDrmFile("/Media/song.dcf")) << c.ext;
    }
    ASSERT_TRUE(gluetest::WriteBytes("/Media/plain.mp3", Pattern(10, 0)));
    EXPECT_EQ(1, FS_VmcsGetExtFromDrmFile("/Media/plain.mp3"));
    EXPECT_EQ(0, FS_VmcsGetExtFromDrmFile("/Media/missing.dcf"));
    // A protected file reads as its content, positions counted from it.
    FS_FILE f = FS_Open("/Media/song.dcf", "r");
    ASSERT_NE(FS_NULL, f);
    char back[sizeof body] = {};
    EXPECT_EQ((INT32)sizeof body, FS_Read(back, 1, sizeof body, f));
    EXPECT_STREQ(body, back);
    EXPECT_EQ((INT32)sizeof body, FS_Tell(f));
    EXPECT_EQ(0, FS_Seek(f, 3, SEEK_SET));
    EXPECT_EQ(4, FS_Read(back, 1, 4, f));
    EXPECT_EQ(0, std::memcmp(back, "load", 4));
    // A rewind goes back to the content's start, not to the file's header.
    EXPECT_EQ(0, FS_Rewind(f));
    EXPECT_EQ(0, FS_Tell(f));
    EXPECT_EQ(4, FS_Read(back, 1, 4, f));
    EXPECT_EQ(0, std::memcmp(back, "payl", 4));
    EXPECT_EQ(0, FS_Close(f));
  });
}

// Seeks in a protected file never reach its header, nor overflow the file
// position past what 32 bits hold; a refused seek keeps the position.
TEST(FileStubs, ProtectedFileSeeksStayInsideTheContent) {
  RunInKernel([] {
    BootWithRamVolumes();
    const char body[] = "payload";  // 8 bytes with the NUL
    ASSERT_TRUE(DrmWriteProtectedFile("/Media/song.dcf", "mp3", body, sizeof body));
    HFile h = DrmOpenFile("/Media/song.dcf", FM_READ | DRM_OPEN_FLAG);
    ASSERT_NE(INVALID_HOBJ, h);
    struct Case {
      const char* what;
      INT32 offset;
      int origin;
    } refused[] = {
        {"largest offset", INT32_MAX, SEEK_SET},
        {"offset just past what the file position holds", INT32_MAX - 15, SEEK_SET},
        {"before the start", -1, SEEK_SET},
        {"back into the header", -4, SEEK_CUR},
        {"far back", INT32_MIN, SEEK_CUR},
        {"from the end into the header", -(INT32)sizeof body - 1, SEEK_END},
    };
    for (const Case& c : refused) {
      ASSERT_TRUE(DrmSeekFile(h, 3, SEEK_SET));
      EXPECT_FALSE(DrmSeekFile(h, c.offset, c.origin)) << c.what;
      EXPECT_EQ(3, DrmTellFile(h)) << c.what;
      char back[4] = {};
      EXPECT_EQ(4, DrmReadFile(h, back, 4)) << c.what;
      EXPECT_EQ(0, std::memcmp(back, "load", 4)) << c.what;
    }
    // The content's first byte is reachable from every origin.
    EXPECT_TRUE(DrmSeekFile(h, -(INT32)sizeof body, SEEK_END));
    EXPECT_EQ(0, DrmTellFile(h));
    EXPECT_TRUE(DrmSeekFile(h, 2, SEEK_CUR));
    EXPECT_TRUE(DrmSeekFile(h, -2, SEEK_CUR));
    EXPECT_EQ(0, DrmTellFile(h));
    char first = 0;
    EXPECT_EQ(1, DrmReadFile(h, &first, 1));
    EXPECT_EQ('p', first);
    EXPECT_TRUE(DrmCloseFile(h));
  });
}

TEST(FileStubs, BufferCallsRefuseWhatTheyCannotHold) {
  RunInKernel([] {
    BootWithRamVolumes();
    FS_FILE f = FS_Open("/Media/raw.pcm", "w");
    FS_FILE g = FS_Open("/Media/other.pcm", "w");
    ASSERT_NE(FS_NULL, f);
    EXPECT_EQ(FS_NULL, g_fpFileBuff);  // not a recording name
    char data[16] = {};
    EXPECT_EQ(-1, FS_BuffeingMode_Write(f, data, 4));  // nothing buffered
    EXPECT_EQ(-1, FS_BuffeingMode_Open(FS_NULL, FALSE));
    EXPECT_EQ(0, FS_BuffeingMode_Open(f, FALSE));
    EXPECT_EQ(-1, FS_BuffeingMode_Open(g, FALSE));  // another is buffered
    EXPECT_EQ(-1, FS_BuffeingMode_Write(f, nullptr, 4));
    EXPECT_EQ(-1, FS_BuffeingMode_Write(f, data, -1));
    EXPECT_EQ(-1, FS_BuffeingMode_Write(g, data, 4));
    std::vector<char> big(FS_WRITE_BUFFER_SIZE);
    EXPECT_EQ(0, FS_BuffeingMode_Write(f, data, 16));
    EXPECT_EQ(-1, FS_BuffeingMode_Write(f, big.data(), (INT32)big.size()));  // would overflow
    EXPECT_EQ(16, g_nFileBuffDataSize);
    EXPECT_EQ(0, FS_BuffeingMode_Flush(g));  // mismatch: logged, nothing written
    EXPECT_EQ(16, g_nFileBuffDataSize);
    EXPECT_EQ(0, FS_BuffeingMode_Flush(f));
    EXPECT_EQ(16u, FileSize("/Media/raw.pcm"));
    EXPECT_EQ(0, FS_BuffeingMode_Close(f));
    EXPECT_EQ(FS_NULL, g_fpFileBuff);
    EXPECT_EQ(0, FS_Close(f));
    EXPECT_EQ(0, FS_Close(g));
  });
}

}  // namespace
