// Tests of the MP3 handler over memory files and the RAM volume: the first
// frame found after ID3v2 tags, tag frames and false syncs; durations from
// the encoder's Info header, a VBRI header and the bit-rate walk; ID3v2
// texts in Latin-1 and UTF-16, genres, the embedded picture, extended
// headers and frame sizes of both tag versions; ID3v1 fields, track and
// genre; frames read in order to the end, damaged frames skipped; the
// figures kept for a reopened file; proportional seeking; and the writer's
// size limit.
#include <cstdio>
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "chipkit/KitSerial.h"
#include "svx_mp3handler.h"

namespace {

using audiofix::Bytes;

std::string Locator(const Bytes& b) {
  char text[128];
  std::snprintf(text, sizeof text, "buffer://clip %lu %u",
                (unsigned long)reinterpret_cast<uintptr_t>(b.data()), (unsigned)b.size());
  return text;
}

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

Bytes Join(const std::vector<Bytes>& frames, size_t from) {
  Bytes out;
  for (size_t i = from; i < frames.size(); ++i) Append(out, frames[i]);
  return out;
}

// An ID3v2.3 frame; an ID3v2 tag of frames with `pad` zero bytes after them.
Bytes Id3Frame(const char* id, const Bytes& body) {
  Bytes f(id, id + 4);
  OMX_U32 n = (OMX_U32)body.size();
  Bytes size = {(unsigned char)(n >> 24),
                (unsigned char)(n >> 16),
                (unsigned char)(n >> 8),
                (unsigned char)n,
                0,
                0};
  Append(f, size);
  Append(f, body);
  return f;
}

Bytes Id3Tag(const std::vector<Bytes>& frames, size_t pad) {
  Bytes body;
  for (const Bytes& f : frames) Append(body, f);
  body.resize(body.size() + pad, 0);
  OMX_U32 n = (OMX_U32)body.size();
  Bytes tag = {'I',
               'D',
               '3',
               3,
               0,
               0,
               (unsigned char)((n >> 21) & 0x7F),
               (unsigned char)((n >> 14) & 0x7F),
               (unsigned char)((n >> 7) & 0x7F),
               (unsigned char)(n & 0x7F)};
  Append(tag, body);
  return tag;
}

Bytes Latin1(const std::string& s) {
  Bytes b(1 + s.size(), 0);
  std::copy(s.begin(), s.end(), b.begin() + 1);
  return b;
}

struct Stream {
  Bytes file;
  std::vector<Bytes> frames;
};

// 1 s of a 440 Hz sine at 44100 Hz stereo, 128 kbit/s constant.
Stream Cbr44() {
  Stream s;
  s.file = audiofix::SoxSine("mp3", 44100, 2, 1.0, 440, "-C 128");
  s.frames = audiofix::SplitMp3Frames(s.file);
  return s;
}

void PutBe32(unsigned char* p, OMX_U32 v) {
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

// A Xing frame for the stream: the first frame's header, "Xing" at 36 with
// the frame count, the byte count and a table of contents.
Bytes XingFrame(const Stream& s, OMX_U32 frames, OMX_U32 bytes, const unsigned char toc[100]) {
  Bytes x(s.frames[0].size(), 0);
  std::memcpy(x.data(), s.frames[0].data(), 4);
  std::memcpy(x.data() + 36, "Xing", 4);
  PutBe32(x.data() + 40, 0x7);
  PutBe32(x.data() + 44, frames);
  PutBe32(x.data() + 48, bytes);
  std::memcpy(x.data() + 52, toc, 100);
  return x;
}

std::vector<frame_info_t> ReadAll(size_t limit = 10000) {
  std::vector<frame_info_t> out;
  for (size_t i = 0; i < limit; ++i) {
    frame_info_t f;
    EXPECT_EQ(0, svx_mp3handler_getframe(&f));
    out.push_back(f);
    if (f.end_of_stream) break;
  }
  return out;
}

// The file's figures as the handler gives them.
OMX_FM_MP3_PROPS Info(const std::string& loc) {
  OMX_FM_MP3_PROPS props;
  OMX_U32 flags;
  svx_mp3handler_getinfo(loc.c_str(), &props, &flags);
  return props;
}

// The first frame the handler hands out is the stream's first, byte for
// byte; then the file is closed.
void ExpectFirstFrameThenClose(const Stream& s) {
  frame_info_t f;
  svx_mp3handler_getframe(&f);
  EXPECT_EQ(s.frames[0].size(), f.num_bytes);
  if (f.num_bytes == s.frames[0].size())
    EXPECT_EQ(0, std::memcmp(f.data, s.frames[0].data(), f.num_bytes));
  svx_mp3handler_close();
}

TEST(Mp3Handler, ConstantRateFileReadsFrameByFrameToItsEnd) {
  Stream s = Cbr44();
  ASSERT_GT(s.frames.size(), 30u);
  RunInKernel([&] {
    std::string loc = Locator(s.file);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), &count, &table));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(SVX_CODE_MP3, table[0]->subtype);
    EXPECT_EQ(44100u, table[0]->rate_or_height);
    EXPECT_EQ(2u, table[0]->channels_or_width);
    EXPECT_EQ(128000u, table[0]->bitrate);
    OMX_FM_MP3_PROPS props;
    OMX_U32 flags = 99;
    EXPECT_EQ(0, svx_mp3handler_getinfo(loc.c_str(), &props, &flags));
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(1u, props.mpegVersion);
    EXPECT_EQ(3u, props.layer);
    EXPECT_EQ(0u, props.bVbr);
    EXPECT_EQ(nullptr, props.ptoc);
    EXPECT_EQ((OMX_U32)s.frames[0].size(), props.framesSize);
    EXPECT_EQ(0u, props.headerPos);
    EXPECT_EQ((OMX_U32)s.file.size(), props.dataFileLen);
    std::vector<frame_info_t> got = ReadAll();
    ASSERT_EQ(s.frames.size() + 1, got.size());
    for (size_t i = 0; i < s.frames.size(); ++i) {
      ASSERT_EQ(s.frames[i].size(), got[i].num_bytes) << i;
      EXPECT_EQ(i, got[i].seq_num);
      EXPECT_EQ((OMX_U32)(i * 1152 * 1000 / 44100), got[i].time_ms) << i;
      EXPECT_EQ(SVX_PACKET_COMPLETE, got[i].packet_type);
    }
    EXPECT_EQ(1u, got.back().end_of_stream);
    EXPECT_EQ(0u, got.back().num_bytes);
    svx_mp3handler_close();
  });
}

TEST(Mp3Handler, XingHeaderGivesDurationBitRateAndItsSeekTable) {
  Stream s = Cbr44();
  Bytes audio = Join(s.frames, 0);
  unsigned char toc[100];
  for (int i = 0; i < 100; ++i) toc[i] = (unsigned char)(i * 256 / 100);
  toc[50] = 128;
  OMX_U32 frames = (OMX_U32)s.frames.size(), bytes = (OMX_U32)audio.size();
  Bytes file = XingFrame(s, frames, bytes, toc);
  OMX_U32 xingLen = (OMX_U32)file.size();
  Append(file, audio);
  RunInKernel([&] {
    std::string loc = Locator(file);
    ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), nullptr, nullptr));
    const OMX_FM_MP3_PROPS props = Info(loc);
    EXPECT_EQ(xingLen, props.headerPos);  // the Xing frame is not audio
    EXPECT_EQ(frames, props.frameNum);
    EXPECT_EQ(frames * 1152 * 40 / (44100 / 25), props.duration);
    OMX_U32 eighths = frames * 1152 * 5 / (44100 / 25);
    EXPECT_EQ(bytes / eighths * 1000, props.audio_bitrate);
    EXPECT_EQ(1u, props.bVbr);
    ASSERT_NE(nullptr, props.ptoc);
    EXPECT_EQ(128, props.ptoc[50]);
    frame_info_t f;
    svx_mp3handler_getframe(&f);
    EXPECT_EQ(0, std::memcmp(f.data, s.frames[0].data(), s.frames[0].size()));
    // The table is read by whole seconds of the stream (1 here): 500 ms is
    // its 50th entry, 128, so half the byte count after the first frame;
    // the next frame found is the first one from there on.
    svx_mp3handler_seek(500);
    svx_mp3handler_getframe(&f);
    size_t at = 0, k = 0;
    while (at < bytes / 2) at += s.frames[k++].size();
    ASSERT_LT(k, s.frames.size());
    EXPECT_EQ(s.frames[k].size(), f.num_bytes);
    EXPECT_EQ(0, std::memcmp(f.data, s.frames[k].data(), f.num_bytes));
    EXPECT_EQ(500u, f.time_ms);
    svx_mp3handler_close();
  });
}

TEST(Mp3Handler, TagsAreSkippedAndReadAndAFalseSyncIsPassedOver) {
  Stream s = Cbr44();
  Bytes audio = Join(s.frames, 0);
  // UTF-16 little-endian "Abc" as title, a Latin-1 artist, a genre number.
  Bytes title = {1, 0xFF, 0xFE, 'A', 0, 'b', 0, 'c', 0, 0, 0};
  Bytes first = Id3Tag({Id3Frame("TIT2", title), Id3Frame("TPE1", Latin1("Somebody")),
                        Id3Frame("TCON", Latin1("(13)")), Id3Frame("TRCK", Latin1("7/12")),
                        Id3Frame("TYER", Latin1("19991"))},
                       64);
  Bytes second = Id3Tag({Id3Frame("TALB", Latin1("Second tag"))}, 0);
  // Bytes that look like a frame header, then junk, before the real frames.
  Bytes junk = {0xFF, 0xFB, 0x90, 0x64, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Bytes file = first;
  Append(file, second);
  Append(file, junk);
  Append(file, audio);
  RunInKernel([&] {
    std::string loc = Locator(file);
    ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), nullptr, nullptr));
    const OMX_FM_MP3_PROPS props = Info(loc);
    EXPECT_EQ(first.size() + second.size() + junk.size(), props.headerPos);
    const OMX_FM_MP3_ID3_t& t = props.mp3Id3;
    EXPECT_STREQ("2.3", t.tag_version);
    EXPECT_EQ(0, std::memcmp(t.title.str,
                             "\xFF\xFE"
                             "Abc",
                             6));
    EXPECT_EQ(128u, t.title.unicodetype);
    EXPECT_STREQ("Somebody", t.artist.str);
    EXPECT_EQ(0u, t.artist.unicodetype);
    EXPECT_STREQ("Pop", t.genre);
    EXPECT_STREQ("7", t.tracknum);
    EXPECT_STREQ("1999", t.year);
    EXPECT_STREQ("Second tag", t.album.str);
    // No header: the bit-rate walk gives 128 kbit/s, and the duration
    // follows through the frame count.
    EXPECT_EQ(128000u, props.audio_bitrate);
    OMX_U32 frames = (OMX_U32)((uint64_t)audio.size() * 8 * 44100 / (128000ull * 1152));
    EXPECT_EQ(frames, props.frameNum);
    EXPECT_EQ((OMX_U32)((uint64_t)frames * 1000 * 1152 / 44100), props.duration);
    ExpectFirstFrameThenClose(s);
  });
}

TEST(Mp3Handler, BrokenSourcesFailWithTheirFlags) {
  Stream s = Cbr44();
  Bytes tooLong = Id3Tag({Id3Frame("TIT2", Latin1("x"))}, 0);
  tooLong[9] = 0x7F;  // a size reaching past the end
  Append(tooLong, Bytes(100, 0));
  Bytes noise(5000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = (unsigned char)(i * 37 % 251);
  struct Case {
    const char* what;
    Bytes file;
    OMX_S32 result;
    OMX_U32 flags;
  };
  std::vector<Case> cases = {
      {"tag reaching the end", tooLong, -1, SVX_MP_CONTENT_FILE_PARSING_ERROR},
      {"no frame", noise, -1, SVX_MP_CONTENT_FILE_PARSING_ERROR},
      {"too short", Bytes(5, 0xFF), -1, SVX_MP_CONTENT_FILE_IO_ERROR},
  };
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    for (const Case& c : cases) {
      std::string loc = Locator(c.file);
      EXPECT_EQ(c.result, svx_mp3handler_selectplay(loc.c_str(), nullptr, nullptr)) << c.what;
      OMX_U32 flags = 0;
      SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a;
      SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v;
      EXPECT_EQ(0, svx_mp3handler_getcontentsupportinfo(&flags, &a, &v));
      EXPECT_EQ(c.flags, flags) << c.what;
      svx_mp3handler_close();
    }
    EXPECT_EQ(3, svx_mp3handler_selectplay("buffer://clip 0 10", nullptr, nullptr));
    EXPECT_EQ(-1, svx_mp3handler_selectplay("/Media/none.mp3", nullptr, nullptr));
    OMX_U32 flags;
    EXPECT_EQ(-1, svx_mp3handler_getcontentsupportinfo(&flags, nullptr, nullptr));
  });
}

TEST(Mp3Handler, SeekByProportionLandsOnTheNextFrameWithTheTargetTime) {
  Stream s = Cbr44();
  Bytes audio = Join(s.frames, 0);  // no Info header: proportional seeking
  Bytes v1(128, 0);
  std::memcpy(v1.data(), "TAG", 3);
  std::memcpy(v1.data() + 3, "Tail title", 10);
  v1[127] = 126;  // no genre of that number
  Append(audio, v1);
  RunInKernel([&] {
    std::string loc = Locator(audio);
    ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), nullptr, nullptr));
    const OMX_FM_MP3_PROPS props = Info(loc);
    EXPECT_STREQ("1.0", props.mp3Id3.tag_version);
    EXPECT_STREQ("Tail title", props.mp3Id3.title.str);
    EXPECT_STREQ("", props.mp3Id3.genre);
    EXPECT_EQ(0, svx_mp3handler_seek(500));
    frame_info_t f;
    svx_mp3handler_getframe(&f);
    EXPECT_EQ(500u, f.time_ms);
    ASSERT_GT(f.num_bytes, 0u);
    // The frame delivered is one of the stream's, whole.
    bool found = false;
    for (const Bytes& fr : s.frames)
      found =
          found || (fr.size() == f.num_bytes && std::memcmp(fr.data(), f.data, f.num_bytes) == 0);
    EXPECT_TRUE(found);
    svx_mp3handler_getframe(&f);
    EXPECT_EQ(500u + 1152 * 1000 / 44100, f.time_ms);
    svx_mp3handler_close();
  });
}

TEST(Mp3Handler, VbriHeaderAfterAXingHeaderGivesTheFigures) {
  Stream s = Cbr44();
  Bytes audio = Join(s.frames, 0);
  unsigned char toc[100] = {};
  OMX_U32 frames = (OMX_U32)s.frames.size(), bytes = (OMX_U32)audio.size();
  Bytes file = XingFrame(s, frames, bytes, toc);
  // A VBRI frame with half the counts: one entry covering every frame.
  Bytes vbri(s.frames[0].size(), 0);
  std::memcpy(vbri.data(), s.frames[0].data(), 4);
  std::memcpy(vbri.data() + 36, "VBRI", 4);
  OMX_U32 vFrames = frames / 2, vBytes = bytes / 2;
  PutBe32(vbri.data() + 46, vBytes);
  PutBe32(vbri.data() + 50, vFrames);
  const unsigned char table[] = {0, 1, 0, 1, 0, 2, 0, (unsigned char)vFrames, 0, 0, 0, 0};
  std::memcpy(vbri.data() + 54, table, sizeof table);
  OMX_U32 tagsLen = (OMX_U32)(file.size() + vbri.size());
  Append(file, vbri);
  Append(file, audio);
  RunInKernel([&] {
    std::string loc = Locator(file);
    ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), nullptr, nullptr));
    const OMX_FM_MP3_PROPS props = Info(loc);
    EXPECT_EQ(tagsLen, props.headerPos);
    EXPECT_EQ(vFrames, props.frameNum);
    EXPECT_EQ(vFrames * 1152 * 40 / (44100 / 25), props.duration);
    EXPECT_EQ(vBytes / (vFrames * 1152 * 5 / (44100 / 25)) * 1000, props.audio_bitrate);
    ExpectFirstFrameThenClose(s);
  });
}

TEST(Mp3Handler, EmbeddedPictureIsASecondStreamWithItsDescription) {
  Stream s = Cbr44();
  // UTF-16 little-endian description "Cov", then the picture bytes.
  Bytes apic = {1,    'i', 'm', 'a', 'g', 'e', '/', 'p', 'n', 'g',  0,   3,   0xFF,
                0xFE, 'C', 0,   'o', 0,   'v', 0,   0,   0,   0x89, 'P', 'N', 'G'};
  Bytes file = Id3Tag({Id3Frame("TIT2", Latin1("Song")), Id3Frame("APIC", apic)}, 16);
  const OMX_U32 body = 10 + 10 + 5 + 10;  // tag header, the title frame, the picture's header
  Append(file, Join(s.frames, 0));
  RunInKernel([&] {
    std::string loc = Locator(file);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), &count, &table));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(SVX_CODE_MP3, table[0]->subtype);
    EXPECT_EQ(SVX_CODE_SAVS, table[1]->subtype);
    EXPECT_EQ(1u, table[1]->reserved1[0]);
    const OMX_FM_MP3_PROPS props = Info(loc);
    const OMX_FM_MP3_ID3_IMAGE_t& img = props.mp3Id3.image;
    EXPECT_EQ(1u, props.mp3Id3.includes_image);
    EXPECT_EQ(body, img.location);
    EXPECT_EQ((OMX_U32)apic.size(), img.size);
    EXPECT_STREQ("image/png", img.mimetype);
    EXPECT_EQ(3, img.picture_type);
    EXPECT_STREQ(
        "\xFF\xFE"
        "Cov",
        img.description.str);
    EXPECT_EQ(128u, img.description.unicodetype);
    EXPECT_EQ(body + 22, img.data_location);
    EXPECT_EQ(0, std::memcmp(file.data() + img.data_location, "\x89PNG", 4));
    svx_mp3handler_close();
  });
}

TEST(Mp3Handler, Id3v1FieldsTrackAndGenre) {
  Bytes audio = Join(Cbr44().frames, 0);
  std::string title = "Tail title" + std::string(20, ' ');
  struct Case {
    const char* what;
    unsigned char commentEnd, track, genre;
    const char* tracknum;
    const char* genreName;
  };
  const Case cases[] = {
      {"track after a zero byte, genre in the list", 0, 7, 13, "7", "Pop"},
      // A comment padded with zeros to its end holds no track.
      {"zero track byte", 0, 0, 125, "", "Dance Hall"},
      {"comment to the end", 'x', 5, 255, "", ""},
  };
  RunInKernel([&] {
    for (const Case& c : cases) {
      Bytes v1(128, 0);
      std::memcpy(v1.data(), "TAG", 3);
      std::memcpy(v1.data() + 3, title.data(), 30);
      std::memcpy(v1.data() + 33, "Artist", 6);
      std::memcpy(v1.data() + 93, "2001", 4);
      v1[125] = c.commentEnd;
      v1[126] = c.track;
      v1[127] = c.genre;
      Bytes file = audio;
      Append(file, v1);
      std::string loc = Locator(file);
      ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), nullptr, nullptr)) << c.what;
      OMX_FM_MP3_PROPS props;
      OMX_U32 flags;
      svx_mp3handler_getinfo(loc.c_str(), &props, &flags);
      const OMX_FM_MP3_ID3_t& t = props.mp3Id3;
      EXPECT_STREQ("1.0", t.tag_version) << c.what;
      // The fields are taken as they stand, blanks included.
      EXPECT_EQ(title, t.title.str) << c.what;
      EXPECT_EQ(31u, t.title.len) << c.what;
      EXPECT_STREQ("Artist", t.artist.str) << c.what;
      EXPECT_EQ(7u, t.artist.len) << c.what;
      EXPECT_STREQ("2001", t.year) << c.what;
      EXPECT_STREQ(c.tracknum, t.tracknum) << c.what;
      EXPECT_STREQ(c.genreName, t.genre) << c.what;
      svx_mp3handler_close();
    }
  });
}

// An ID3v2 tag of the given version with an extended header: frame sizes
// synchsafe in 2.4 and plain in 2.3, the extended header's size likewise
// (2.4 counts its size bytes in it, 2.3 does not).
Bytes ExtendedTag(OMX_U8 version, const std::vector<std::pair<const char*, Bytes>>& frames) {
  auto size4 = [&](OMX_U32 n) {
    if (version == 4) n = (n & 0x7F) | (n & 0x3F80) << 1 | (n & 0x1FC000) << 2;
    return Bytes{(unsigned char)(n >> 24), (unsigned char)(n >> 16), (unsigned char)(n >> 8),
                 (unsigned char)n};
  };
  Bytes body = version == 4 ? Bytes{0, 0, 0, 6, 1, 0} : Bytes{0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
  for (const auto& [id, content] : frames) {
    Append(body, Bytes(id, id + 4));
    Append(body, size4((OMX_U32)content.size()));
    Append(body, Bytes{0, 0});
    Append(body, content);
  }
  OMX_U32 n = (OMX_U32)body.size();
  Bytes tag = {'I',
               'D',
               '3',
               version,
               0,
               0x40,
               (unsigned char)((n >> 21) & 0x7F),
               (unsigned char)((n >> 14) & 0x7F),
               (unsigned char)((n >> 7) & 0x7F),
               (unsigned char)(n & 0x7F)};
  Append(tag, body);
  return tag;
}

TEST(Mp3Handler, ExtendedHeaderAndFrameSizesOfBothTagVersions) {
  Bytes audio = Join(Cbr44().frames, 0);
  Bytes longTitle = Latin1("Long title");
  longTitle.resize(200, 0);  // a size above 127: synchsafe and plain differ
  RunInKernel([&] {
    for (OMX_U8 version : {3, 4}) {
      Bytes file = ExtendedTag(version, {{"TIT2", longTitle}, {"TALB", Latin1("After it")}});
      Append(file, audio);
      std::string loc = Locator(file);
      ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), nullptr, nullptr)) << (int)version;
      OMX_FM_MP3_PROPS props;
      OMX_U32 flags;
      svx_mp3handler_getinfo(loc.c_str(), &props, &flags);
      EXPECT_STREQ(version == 3 ? "2.3" : "2.4", props.mp3Id3.tag_version);
      EXPECT_STREQ("Long title", props.mp3Id3.title.str) << (int)version;
      EXPECT_STREQ("After it", props.mp3Id3.album.str) << (int)version;
      svx_mp3handler_close();
    }
  });
}

TEST(Mp3Handler, DamagedFramesAreSkippedUntil512ComeInARow) {
  Stream s = Cbr44();
  // Headers of the stream's kind with the forbidden bit-rate index 15.
  Bytes bad(s.frames[0].begin(), s.frames[0].begin() + 4);
  bad[2] |= 0xF0;
  auto fileWithBadRun = [&](size_t run) {
    Bytes file = Join(s.frames, 0);
    for (size_t i = 0; i < run; ++i) Append(file, bad);
    Append(file, s.frames[0]);
    return file;
  };
  struct Case {
    size_t run;
    bool frameAfterRun;
  };
  const Case cases[] = {{511, true}, {512, false}};
  RunInKernel([&] {
    for (const Case& c : cases) {
      Bytes file = fileWithBadRun(c.run);
      std::string loc = Locator(file);
      ASSERT_EQ(0, svx_mp3handler_selectplay(loc.c_str(), nullptr, nullptr)) << c.run;
      frame_info_t f;
      for (size_t i = 0; i < s.frames.size(); ++i) {
        ASSERT_EQ(0, svx_mp3handler_getframe(&f));
        ASSERT_EQ(s.frames[i].size(), f.num_bytes) << i;
      }
      for (size_t i = 1; i < c.run; ++i) {
        ASSERT_EQ(0, svx_mp3handler_getframe(&f));
        ASSERT_EQ(0u, f.num_bytes) << i;
        ASSERT_EQ(0u, f.end_of_stream) << c.run << " " << i;
      }
      ASSERT_EQ(0, svx_mp3handler_getframe(&f));
      EXPECT_EQ(0u, f.num_bytes);
      EXPECT_EQ(c.frameAfterRun ? 0u : 1u, f.end_of_stream) << c.run;
      if (c.frameAfterRun) {
        ASSERT_EQ(0, svx_mp3handler_getframe(&f));
        EXPECT_EQ(s.frames[0].size(), f.num_bytes);
      }
      svx_mp3handler_close();
    }
  });
}

TEST(Mp3Handler, ReopenedFileTakesItsFiguresFromTheCacheUntilAnOpenFails) {
  Stream s = Cbr44();
  Bytes whole = Join(s.frames, 0), half = Join(s.frames, s.frames.size() / 2);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    auto durationOf = [](const char* path) {
      EXPECT_EQ(0, svx_mp3handler_selectplay(path, nullptr, nullptr)) << path;
      OMX_FM_MP3_PROPS props;
      OMX_U32 flags;
      svx_mp3handler_getinfo(path, &props, &flags);
      svx_mp3handler_close();
      return props.duration;
    };
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.mp3", whole));
    OMX_U32 first = durationOf("/Media/a.mp3");
    // The same path again: no second walk, so the shorter file keeps the
    // figures of the first one.
    ASSERT_TRUE(gluetest::WriteBytes("/Media/a.mp3", half));
    EXPECT_EQ(first, durationOf("/Media/a.mp3"));
    // A failed open clears the cache; the file is walked again.
    ASSERT_TRUE(gluetest::WriteBytes("/Media/bad.mp3", Bytes(200, 0)));
    EXPECT_EQ(-1, svx_mp3handler_selectplay("/Media/bad.mp3", nullptr, nullptr));
    svx_mp3handler_close();
    OMX_U32 again = durationOf("/Media/a.mp3");
    EXPECT_LT(again, first);
    EXPECT_GT(again, 0u);
  });
}

TEST(Mp3Handler, WriterStopsOnceTheMaximumIsPassed) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    svx_record_request_t bad = {"/Media/rec.wav", {}, 0};
    EXPECT_EQ(-1, svx_mp3handler_create(&bad));
    svx_record_request_t req = {"/Media/rec.mp3", {}, 10000};
    ASSERT_EQ(0, svx_mp3handler_create(&req));
    Bytes frame(418, 0x55);
    frame_info_t f = {};
    f.data = frame.data();
    f.num_bytes = (OMX_U32)frame.size();
    int accepted = 0;
    OMX_S32 r;
    while ((r = svx_mp3handler_write_frame(&f)) == 418) ++accepted;
    EXPECT_EQ(0, r);  // the first refused frame
    EXPECT_EQ(-1, svx_mp3handler_write_frame(&f));
    EXPECT_EQ(10000 / 418 + 1, accepted);  // until more than 10000 bytes are written
    EXPECT_EQ((OMX_U32)accepted * 418, svx_mp3handler_getrecordsize());
    svx_mp3handler_finish();
    EXPECT_EQ((size_t)accepted * 418, gluetest::FileBytes("/Media/rec.mp3").size());
  });
}

}  // namespace
