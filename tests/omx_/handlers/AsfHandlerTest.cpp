// Tests of the ASF handler over files made by ffmpeg: the streams in
// order (audio first) with their headers and the video bit rate left
// after the audio, every media object put together from its packets
// against ffprobe's packet list, tags from the content descriptions,
// seeking and stepping back to key frames, refused files; the WMV
// profile classification and the text conversions.
#include <cstdio>
#include <cstring>
#include <sstream>

#include "Harness.h"
#include "HostTools.h"
#include "svx_asfhandler.h"

namespace asftest {

using Bytes = std::vector<unsigned char>;

// Runs a host program by name and hands back its result. A program that is not found counts as a
// failure, but the calling test runs on with an empty result, so callers still check what they
// got.
hosttools::CmdResult Tool(const std::string& tool, const std::vector<std::string>& args) {
  std::string path = hosttools::FindTool(tool);
  if (path.empty()) {
    ADD_FAILURE() << hosttools::MissingTool(tool);
    return {};
  }
  // The program's own path goes in front as argv[0]. The rest stay separate elements, so
  // "artist=Some One" reaches ffmpeg as one argument despite its blank.
  std::vector<std::string> argv = {path};
  argv.insert(argv.end(), args.begin(), args.end());
  return hosttools::RunArgs(argv);
}

// Longer than the 31 bytes the handler keeps of a title, so that the cut shows.
const std::string kTitle(40, 'A');

// Two seconds of test picture and tone, encoded by ffmpeg into ASF with
// the video and audio encoders given and a few tags.
Bytes AsfClip(const hosttools::TempDir& dir, const std::string& vcodec, const std::string& acodec) {
  // ffmpeg reads its options by position: the inputs come first, then the encoder options that
  // apply to the output, and the output file last. 2 s at 10 pictures a second make the 20 video
  // packets the tests count on.
  std::vector<std::string> a = {
      "-v", "error", "-nostdin", "-y",
      "-f", "lavfi", "-i",       "testsrc=size=176x144:rate=10:duration=2"};
  if (!acodec.empty())
    a.insert(a.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=2"});
  // A key frame comes at least every 5 pictures, which is 500 ms at this rate; the check on
  // stepping back relies on that distance. Without B-frames the pictures are stored in the order
  // of their times.
  a.insert(a.end(), {"-c:v", vcodec, "-g", "5", "-bf", "0"});
  if (!acodec.empty()) a.insert(a.end(), {"-c:a", acodec, "-b:a", "32k"});
  a.insert(a.end(), {"-metadata", "title=" + kTitle, "-metadata", "artist=Some One", "-metadata",
                     "album=Disc", "-metadata", "track=7", "-metadata", "genre=Pop", "-metadata",
                     "WM/Year=2001", "-f", "asf", dir.Path("clip.asf")});
  // The clip also stays in the directory under its name, because ProbePackets reads it from there
  // later.
  hosttools::CmdResult r = Tool("ffmpeg", a);
  EXPECT_EQ(0, r.status) << r.out;
  return hosttools::ReadHostFile(dir.Path("clip.asf"));
}

// Writes the address and length of the bytes as decimal text. The text does not keep the vector
// alive, so the vector must neither be freed nor resized while a handler has the source open.
std::string Locator(const Bytes& b) {
  char text[128];
  std::snprintf(text, sizeof text, "buffer://clip %lu %u",
                (unsigned long)reinterpret_cast<uintptr_t>(b.data()), (unsigned)b.size());
  return text;
}

// One line of ffprobe's packet list. Times are in seconds here and in milliseconds in the
// handler's frames, hence the factor 1000 where the two are compared.
struct Packet {
  unsigned size;
  bool key;
  double pts;
};

// Lists the packets of one kind, "v" or "a", in file order. ffprobe prints the columns in its own
// order, not in that of -show_entries: a line reads like "0.100000,1234,K__", with time, size and
// flags.
std::vector<Packet> ProbePackets(const std::string& file, const char* kind) {
  hosttools::CmdResult r = Tool("ffprobe", {"-v", "error", "-select_streams", kind, "-show_entries",
                                            "packet=size,flags,pts_time", "-of", "csv=p=0", file});
  EXPECT_EQ(0, r.status) << r.out;
  std::vector<Packet> out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    double pts = 0;
    unsigned size = 0;
    char flags[16] = {};
    // Two fields are enough, and a missing flags column then means no key frame. A line whose time
    // is "N/A" fails at the first field and is left out.
    if (std::sscanf(line.c_str(), "%lf,%u,%15s", &pts, &size, flags) >= 2)
      out.push_back({size, std::strchr(flags, 'K') != nullptr, pts});
  }
  return out;
}

// ffmpeg and ffprobe run on the host before RunInKernel; the handler calls run inside it. An
// ASSERT in the lambda leaves the lambda alone, not the whole test.
TEST(AsfHandler, WmaAndMpeg4FileGivesAudioFirstEveryObjectAndTheTags) {
  hosttools::TempDir dir("asfh");
  Bytes file = AsfClip(dir, "mpeg4", "wmav2");
  ASSERT_FALSE(file.empty());
  std::vector<Packet> video = ProbePackets(dir.Path("clip.asf"), "v");
  std::vector<Packet> audio = ProbePackets(dir.Path("clip.asf"), "a");
  ASSERT_EQ(20u, video.size());
  ASSERT_FALSE(audio.empty());
  RunInKernel([&] {
    std::string loc = Locator(file);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_asfhandler_selectplay(loc.c_str(), &count, &table));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(SVX_CODE_WMA9, table[0]->subtype);
    EXPECT_EQ(32000u, table[0]->bitrate);
    EXPECT_EQ(22050u, table[0]->rate_or_height);
    ASSERT_GE(table[0]->config_len, 18u);  // the wave-format header, format 0x161
    // The format number is stored low byte first, so 0x0161 appears as 61 01.
    EXPECT_EQ(0x61, table[0]->config[0]);
    EXPECT_EQ(0x01, table[0]->config[1]);
    EXPECT_EQ(SVX_CODE_MPG4, table[1]->subtype);
    EXPECT_EQ(176u, table[1]->channels_or_width);
    EXPECT_EQ(144u, table[1]->rate_or_height);
    ASSERT_GT(table[1]->config_len, 4u);
    // Compared by length, since the pattern begins with zero bytes that would end a string
    // comparison at once.
    EXPECT_EQ(0, std::memcmp(table[1]->config, "\x00\x00\x01\xB0", 4));
    // Starts at 1, so that the 0 expected below proves the call wrote it.
    OMX_U32 flags = 1;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
    ASSERT_EQ(0, svx_asfhandler_getcontentsupportinfo(&flags, &a, &v));
    EXPECT_EQ(0u, flags);
    // The exact video rate depends on the encoder. What must hold is that both calls report the
    // same figure and that it is not 0.
    EXPECT_EQ(v.nBitrate, table[1]->bitrate);
    EXPECT_GT(table[1]->bitrate, 0u);

    svx_asf_props_t props;
    ASSERT_EQ(0, svx_asfhandler_getinfo(nullptr, &props, &flags));
    EXPECT_EQ(file.size(), props.file_size);
    // The last packets need not end exactly at 2 s, hence the leeway.
    EXPECT_NEAR(2000.0, props.duration, 150.0);
    EXPECT_EQ(0, std::strcmp("1.0", props.tag.tag_version));
    EXPECT_EQ(std::string(31, 'A'), props.tag.title.str);  // cut to 31 bytes
    EXPECT_EQ(31u, props.tag.title.len);
    EXPECT_EQ(128u, props.tag.title.unicodetype);
    EXPECT_STREQ("Some One", props.tag.artist.str);
    EXPECT_STREQ("Disc", props.tag.album.str);
    EXPECT_STREQ("7", props.tag.tracknum);
    EXPECT_STREQ("Pop", props.tag.genre);
    EXPECT_STREQ("2001", props.tag.year);

    // Every media object, each stream in its order, whole.
    size_t vi = 0, ai = 0;
    frame_info_t f;
    // The bound ends the loop if the end of the stream is never reported; the counts after the
    // loop then show what is missing.
    for (int guard = 0; guard < 2000; ++guard) {
      // Cleared before the call, so that values of the previous frame cannot satisfy the checks.
      f = {};
      ASSERT_EQ(0, svx_asfhandler_getframe(&f));
      if (f.end_of_stream) break;
      // A successful call may bring no object without being at the end; such a call does not
      // advance either count.
      if (f.num_bytes == 0) continue;
      EXPECT_EQ(SVX_PACKET_COMPLETE, f.packet_type);
      if (f.stream_id == 1) {
        // Stops before the index below can run past the list when the handler gives more pictures
        // than ffprobe saw.
        ASSERT_LT(vi, video.size());
        EXPECT_EQ(video[vi].size, f.num_bytes) << vi;
        EXPECT_EQ(video[vi].key ? 1u : 0u, f.key_frame) << vi;
        // Seconds against whole milliseconds: a packet at 0.1 must come out as 100, with 1.5 ms
        // left for rounding.
        EXPECT_NEAR(video[vi].pts * 1000, f.time_ms, 1.5) << vi;
        ++vi;
      } else {
        ASSERT_LT(ai, audio.size());
        EXPECT_EQ(audio[ai].size, f.num_bytes) << ai;
        ++ai;
      }
    }
    // The loop catches wrong or surplus objects; objects that never came show here.
    EXPECT_EQ(video.size(), vi);
    EXPECT_EQ(audio.size(), ai);

    // Back to the start; past the duration is refused.
    EXPECT_EQ(-1, svx_asfhandler_seek(5000));
    // The stream was read to its end above, so this also shows that a seek leaves the end state.
    ASSERT_EQ(0, svx_asfhandler_seek(0));
    do {
      f = {};
      ASSERT_EQ(0, svx_asfhandler_getframe(&f));
    } while (f.stream_id != 1 && !f.end_of_stream);
    EXPECT_EQ(video[0].size, f.num_bytes);

    // Into the middle: the objects that follow are whole, and the key
    // frame before a later picture is one at or before it.
    ASSERT_EQ(0, svx_asfhandler_seek(1000));
    // Stays 0 if no suitable picture turns up, and the check after the loop then fails.
    OMX_U32 picture = 0;
    for (int i = 0; i < 200; ++i) {
      f = {};
      ASSERT_EQ(0, svx_asfhandler_getframe(&f));
      ASSERT_FALSE(f.end_of_stream);
      // Looks for a picture that is not a key frame, so that the key frame before it is a
      // different and strictly earlier one.
      if (f.stream_id == 1 && f.num_bytes > 0 && !f.key_frame) {
        picture = f.time_ms;
        break;
      }
    }
    // The seek to 1000 ms may land somewhat before its target, but not 300 ms or more before it.
    ASSERT_GT(picture, 700u);
    // The call overwrites f, which is why the picture's time was saved first.
    ASSERT_EQ(0, svx_asfhandler_getprevkeyframe(&f));
    EXPECT_EQ(1u, f.key_frame);
    EXPECT_EQ(1, f.stream_id);
    EXPECT_LT(f.time_ms, picture);
    // With key frames at most 500 ms apart, a picture lies up to 400 ms after its own: one at 1200
    // goes back to 1000, and 1000 + 600 covers it. Landing a whole key-frame interval too early,
    // at 500, would fail.
    EXPECT_GE(f.time_ms + 600, picture);
    // Finds the packet by its time. Pictures are 100 ms apart, so a 1.5 ms window matches one at
    // most; with no match k ends at the size and the next check stops the test.
    size_t k = 0;
    while (k < video.size() && std::abs(video[k].pts * 1000 - f.time_ms) > 1.5) ++k;
    ASSERT_LT(k, video.size());
    EXPECT_TRUE(video[k].key);
    EXPECT_EQ(video[k].size, f.num_bytes);
    svx_asfhandler_close();
  });
}

// Turns the track number of a finished file from a string into a DWORD by overwriting it in place,
// then expects the same text from the handler.
TEST(AsfHandler, TrackNumberStoredAsADwordIsWrittenInDecimal) {
  hosttools::TempDir dir("asfh");
  Bytes file = AsfClip(dir, "mpeg4", "");
  ASSERT_FALSE(file.empty());
  // The attribute's name in UTF-16 with its terminator, then the value
  // type, the value length and the value: "7" becomes the DWORD 7.
  std::string name = "WM/TrackNumber";
  Bytes key;
  for (char ch : name) key.insert(key.end(), {(unsigned char)ch, 0});
  key.insert(key.end(), {0, 0});
  size_t at = 0;
  // Searches byte by byte. The size test comes first, so memcmp never reads past the end of the
  // file.
  while (at + key.size() <= file.size() && std::memcmp(file.data() + at, key.data(), key.size()))
    ++at;
  // Fails when the name was not found, and also when the 8 bytes to be overwritten would not fit
  // behind it.
  ASSERT_LT(at + key.size() + 8, file.size());
  unsigned char* v = file.data() + at + key.size();
  ASSERT_EQ(0, v[0]);  // a string
  ASSERT_EQ(4, v[2]);  // of four bytes
  // Low bytes first: type 3, length 4, value 7. "7" with its terminator also takes four bytes in
  // UTF-16, so eight bytes replace eight and no size or offset elsewhere in the file changes.
  const unsigned char dword[8] = {3, 0, 4, 0, 7, 0, 0, 0};
  std::memcpy(v, dword, sizeof dword);
  RunInKernel([&] {
    std::string loc = Locator(file);
    ASSERT_EQ(0, svx_asfhandler_selectplay(loc.c_str(), nullptr, nullptr));
    OMX_FM_TAG_t tag;
    svx_asfhandler_getTagInfo(&tag);
    EXPECT_STREQ("7", tag.tracknum);
    // A neighbouring tag must still be readable after the patch.
    EXPECT_STREQ("Disc", tag.album.str);
    svx_asfhandler_close();
  });
}

TEST(AsfHandler, WmvAndMp3FileGivesTheSequenceHeaderRecord) {
  hosttools::TempDir dir("asfh");
  Bytes file = AsfClip(dir, "wmv2", "libmp3lame");
  ASSERT_FALSE(file.empty());
  RunInKernel([&] {
    std::string loc = Locator(file);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_asfhandler_selectplay(loc.c_str(), &count, &table));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(SVX_CODE_MP3, table[0]->subtype);
    EXPECT_EQ(SVX_CODE_WMV9, table[1]->subtype);
    // The record: compression code, metadata length n, n bytes, height, width.
    const OMX_U8* r = table[1]->config;
    // The four fixed fields of 4 bytes each, which is the record's length when n is 0.
    ASSERT_GE(table[1]->config_len, 16u);
    EXPECT_EQ(0, std::memcmp(r, "2VMW", 4));
    // The top byte is widened to unsigned before the shift, as a value of 128 or more shifted by
    // 24 would overflow int.
    OMX_U32 n = r[4] | r[5] << 8 | r[6] << 16 | (OMX_U32)r[7] << 24;
    ASSERT_EQ(16u + n, table[1]->config_len);
    // The low two bytes are enough for these sizes. With n = 4 the height would start at 12 and
    // the width at 16, in a record of 20 bytes.
    EXPECT_EQ(144u, (OMX_U32)(r[8 + n] | r[9 + n] << 8));
    EXPECT_EQ(176u, (OMX_U32)(r[12 + n] | r[13 + n] << 8));
    // The profile in the table must be the one the classifier gives for the metadata inside the
    // record.
    EXPECT_EQ(svx_asfhandler_wmvprofile(r + 8, n), table[1]->profile);
    int frames = 0;
    frame_info_t f;
    for (int guard = 0; guard < 2000; ++guard) {
      f = {};
      ASSERT_EQ(0, svx_asfhandler_getframe(&f));
      if (f.end_of_stream) break;
      if (f.stream_id == 1 && f.num_bytes > 0) ++frames;
    }
    EXPECT_EQ(20, frames);
    svx_asfhandler_close();
  });
}

// The second row is the simple profile, and each row below it changes a single bit of it, so a
// failure names the bit that was misread.
TEST(AsfHandler, WmvProfilesByTheirMetadataBytes) {
  struct Case {
    OMX_U8 m[4];
    OMX_U16 profile;
    OMX_U32 flags;
  } cases[] = {
      {{0x80, 0x00, 0x00, 0x00}, 258, 0x20000},  // advanced
      {{0x00, 0x01, 0x80, 0x01}, 256, 0},        // simple
      {{0x00, 0x00, 0x80, 0x01}, 257, 0x20000},  // second byte's bit 0 clear
      {{0x00, 0x01, 0x84, 0x01}, 257, 0x20000},  // third byte's bit 2 set
      {{0x00, 0x01, 0x80, 0x11}, 257, 0x20000},  // fourth byte's bit 4 set
  };
  for (const Case& k : cases) {
    OMX_U16 p = svx_asfhandler_wmvprofile(k.m, 4);
    EXPECT_EQ(k.profile, p);
    // The other figures are low enough to raise no flag, as the simple row shows with 0; what
    // comes back is due to the profile.
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {SVX_CODE_WMV9, 176, 144, 0, 100000, p, 0, 0, 1, 0};
    RunInKernel([&] { EXPECT_EQ((OMX_S32)k.flags, MP_Is_Video_Content_Supported(&v)); });
  }
}

TEST(AsfHandler, TextConversions) {
  struct Case {
    std::vector<OMX_U16> in;
    // The room in the output including the terminator. In the last row "a", the two bytes of é and
    // the zero need 4 but have 3; the conversion stops there, and the b that would still fit is
    // not written.
    OMX_U32 size;
    const char* out;
  } cases[] = {
      {{'a', 0xE9, 0x20AC}, 32, "a\xC3\xA9\xE2\x82\xAC"},
      {{0xD83D, 0xDE00, 'x'}, 32, "\xF0\x9F\x98\x80x"},  // a surrogate pair
      {{'a', 0xD83D}, 32, "a"},                          // a lone high surrogate at the end
      {{0xD83D, 'b', 'c'}, 32, "c"},                     // high then no low: both skipped
      {{'a', 0, 'b'}, 32, "a"},                          // a zero character ends the text
      {{'a', 0xE9, 'b'}, 3, "a"},                        // the two bytes of é do not fit
  };
  for (const Case& k : cases) {
    char out[32];
    // The input length counts 16-bit units, the result counts bytes without the terminator: the
    // first row turns 3 units into 1 + 2 + 3 = 6 bytes.
    OMX_U32 n = UTF16ToUTF8(k.in.data(), (OMX_U32)k.in.size(), k.size, out);
    EXPECT_STREQ(k.out, out);
    EXPECT_EQ(std::strlen(k.out), n);
  }
  // Numbers that do not fit give an empty text, not a cut one: 10000 needs 6 bytes with its
  // terminator and has 5. 100000 comes out empty even with 8 bytes, so five digits are the limit.
  struct Num {
    OMX_U32 v, size;
    const char* out;
  } nums[] = {{0, 5, "0"},    {7, 5, "7"},         {2001, 5, "2001"},
              {10000, 5, ""}, {99999, 6, "99999"}, {100000, 8, ""}};
  for (const Num& k : nums) {
    // Filled beforehand, so that an empty result must have been written by the call.
    char out[8] = "zzz";
    utl_itoa(k.v, out, k.size);
    EXPECT_STREQ(k.out, out) << k.v;
  }
}

// The first source has no data at all, the second has bytes that are no ASF header; the two are
// told apart by result and flag.
TEST(AsfHandler, RefusedSources) {
  Bytes notAsf(200, 0x11);
  RunInKernel([&] {
    struct Case {
      std::string loc;
      OMX_S32 result;
      OMX_U32 flags;
    } cases[] = {{"buffer://x 0 0", -10, SVX_MP_CONTENT_FILE_IO_ERROR},
                 {Locator(notAsf), -30, SVX_MP_CONTENT_FILE_PARSING_ERROR}};
    for (const Case& k : cases) {
      // Preset to 9, to show that a failed open sets the count to 0.
      OMX_U32 count = 9;
      EXPECT_EQ(k.result, svx_asfhandler_selectplay(k.loc.c_str(), &count, nullptr));
      EXPECT_EQ(0u, count);
      OMX_U32 flags = 0;
      SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
      SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
      // The reason for the refusal can still be asked for after the failed open, up to the close.
      svx_asfhandler_getcontentsupportinfo(&flags, &a, &v);
      EXPECT_EQ(k.flags, flags);
      frame_info_t f = {};
      EXPECT_EQ(-1, svx_asfhandler_getframe(&f));
      EXPECT_EQ(-1, svx_asfhandler_seek(0));
      svx_asfhandler_close();
    }
    OMX_U32 flags;
    // After the close the same query fails, unlike the one between a failed open and its close.
    EXPECT_EQ(-1, svx_asfhandler_getcontentsupportinfo(&flags, nullptr, nullptr));
  });
}

}  // namespace asftest
