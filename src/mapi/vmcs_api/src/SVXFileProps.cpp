// The media API's file properties (SVXMediaPlayerApi.h): the cached record
// and its queries, and the probe that asks the readers: a reader chosen by
// the extension (or, after a refusal, the next untried one of the list) is
// created through the OpenMAX core, given the path as its content URI and
// asked for OMX_IndexGetFileProperty while still Loaded; the first answer
// is copied into the caller's record member by member.
//
// One probe at a time: the reader list is shared and the media API keeps
// one record.
#include <cstdio>
#include <cstring>

#include "OMX_Core.h"
#include "SVXMediaPlayerApi.h"
#include "file_stubs.h"

namespace {

constexpr int kReaders = 10;
constexpr size_t kKeyChars = 4;
constexpr uint32_t kPathMax = 255;
constexpr uint32_t kBufferPathExtra = 105;

struct TestEntry {
  const char* name;
  uint32_t tested;
};
TestEntry FMReaderTestTable[kReaders];

const char* const kReaderNames[kReaders] = {
    "OMX.zoze.container_demuxer.mp4",  "OMX.zoze.container_demuxer.asf",
    "OMX.zoze.audio_reader.mp3",       "OMX.zoze.audio_reader.aac",
    "OMX.zoze.audio_reader.wav",       "OMX.zoze.audio_reader.polyringer",
    "OMX.zoze.container_demuxer.real", "OMX.zoze.audio_reader.amr",
    "OMX.zoze.container_demuxer.rtsp", "OMX.zoze.image_reader"};

struct ExtRow {
  const char* key;
  int reader;  // entry of the test table
};
constexpr ExtRow sFMReaderTable[] = {
    {".mpeg4", 0}, {".mp4", 0},  {".3gp", 0}, {".3ga", 0}, {".3GA", 0},  {".m4a", 0},
    {".mov", 0},   {".wma", 1},  {".wmv", 1}, {".asf", 1}, {".mp3", 2},  {".aac", 3},
    {".adif", 3},  {".adts", 3}, {".wav", 4}, {".mid", 5}, {".mmf", 5},  {".imy", 5},
    {".rm", 6},    {".ra", 6},   {".ram", 6}, {".amr", 7}, {".awb", 7},  {".rtsp", 8},
    {".jpeg", 9},  {".jpg", 9},  {".gif", 9}, {".png", 9}, {".wbmp", 9},
};
static_assert(sizeof sFMReaderTable / sizeof sFMReaderTable[0] == 29);

OMX_FILE_PROPERTYTYPE* fileprops = nullptr;

// Agree, ignoring case, over `n` characters or up to the end of the shorter.
bool strincmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == '\0' || b[i] == '\0') return true;
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

bool SameText(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

const char* Extension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r can't find file's extension \n\r");
  return dot;
}

// Marks every untested reader whose key matches; the last one marked.
int WalkRows(const char* text) {
  int candidate = -1;
  for (const ExtRow& row : sFMReaderTable) {
    if (!strincmp(text, row.key, kKeyChars)) continue;
    TestEntry& e = FMReaderTestTable[row.reader];
    if (e.tested) continue;
    e.tested = 1;
    candidate = row.reader;
  }
  return candidate;
}

const char* FirstUntested() {
  for (TestEntry& e : FMReaderTestTable)
    if (!e.tested) {
      e.tested = 1;
      return e.name;
    }
  return nullptr;
}

// The reader a protected file's content type names, or null.
const char* DrmReader(const char* path, const char* ext) {
  static const char* const kProtected[] = {".dm", ".dcf", ".odf", ".o4a", ".o4v"};
  bool prot = false;
  for (const char* k : kProtected) prot = prot || (ext != nullptr && SameText(ext, k));
  if (!prot) return nullptr;
  int type = FS_VmcsGetExtFromDrmFile(path);
  switch (type) {
    case 2:
      return kReaderNames[2];
    case 3:
      return kReaderNames[3];
    case 6:
      return kReaderNames[7];
    case 10:
      return kReaderNames[1];
    case 11:
      return kReaderNames[4];
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
      return kReaderNames[0];
    default:
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\rError!!! Un supported DRM format \n\r");
      return nullptr;
  }
}

template <typename A>
void CopyAudio(A* to, const A& from) {
  if (!from.is_audio_on) return;
  to->is_audio_on = 1;
  to->audio_type = from.audio_type;
  to->audio_bitrate = from.audio_bitrate;
  to->audio_samplerate = from.audio_samplerate;
  to->audio_channels = from.audio_channels;
}

template <typename V>
bool CopyVideo(V* to, const V& from) {
  if (!from.is_video_on) return false;
  to->is_video_on = 1;
  to->video_type = from.video_type;
  to->video_bitrate = from.video_bitrate;
  to->video_width = from.video_width;
  to->video_height = from.video_height;
  return true;
}

void CopyText(char* to, const char* from, size_t room) { std::snprintf(to, room, "%s", from); }

// The tag of an AAC, ASF or RealMedia file; `none` is traced without one.
void CopyTag(OMX_FM_TAG_t* d, const OMX_FM_TAG_t& t, const char* none) {
  if (t.tag_version[0] == 0) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "%s", none);
    return;
  }
  CopyText(d->tag_version, t.tag_version, sizeof d->tag_version);
  d->title = t.title;
  d->artist = t.artist;
  d->album = t.album;
  CopyText(d->genre, t.genre, sizeof d->genre);
  d->composer = t.composer;
  CopyText(d->year, t.year, sizeof d->year);
  CopyText(d->tracknum, t.tracknum, sizeof d->tracknum);
}

}  // namespace

// ---- The conversions of the richest kinds ---------------------------------------------------

void svx_fillMp4File(OMX_FILE_PROPERTYTYPE* out, const OMX_FM_Properties* in) {
  OMX_FM_MP4_PROPS* o = &out->props.mp4Props;
  const OMX_FM_MP4_PROPS& r = in->mp4Props;
  o->num_streams = r.num_streams;
  o->duration = r.duration;
  CopyAudio(o, r);
  if (!CopyVideo(o, r)) return;
  o->fmprops_ext.video_fps = r.fmprops_ext.video_fps;
  o->fmprops_ext.video_framenum = r.fmprops_ext.video_framenum;
  bool pl = r.video_type == MPEG4 || r.video_type == H263 || r.video_type == H264;
  o->fmprops_ext.profile = pl ? r.fmprops_ext.profile : 0;
  o->fmprops_ext.level = pl ? r.fmprops_ext.level : 0;
}

// An ASF file whose video is not of the simple profile is not playable.
void svx_fillAsfFile(OMX_FILE_PROPERTYTYPE* out, const OMX_FM_Properties* in) {
  OMX_FM_ASF_PROPS* o = &out->props.asfProps;
  const OMX_FM_ASF_PROPS& r = in->asfProps;
  o->duration = r.duration;
  o->num_streams = r.num_streams;
  CopyAudio(o, r);
  if (CopyVideo(o, r)) {
    o->fmprops_ext.profile = r.fmprops_ext.profile;
    out->is_supported_format = r.fmprops_ext.profile == 0 ? 1 : 0;
  }
  CopyTag(&o->tagInfo, r.tagInfo, "\n\r no tag info in asf file\n\r");
}

void svx_fillRealFile(OMX_FILE_PROPERTYTYPE* out, const OMX_FM_Properties* in) {
  OMX_FM_REAL_PROPS* o = &out->props.realProps;
  const OMX_FM_REAL_PROPS& r = in->realProps;
  o->duration = r.duration;
  o->num_streams = r.num_streams;
  CopyAudio(o, r);
  CopyVideo(o, r);
  CopyTag(&o->tagInfo, r.tagInfo, "\n\r no tag info in real file\n\r");
}

void svx_fillMp3File(OMX_FILE_PROPERTYTYPE* out, const OMX_FM_Properties* in) {
  OMX_FM_MP3_PROPS* o = &out->props.mp3Props;
  const OMX_FM_MP3_PROPS& r = in->mp3Props;
  o->duration = r.duration;
  o->audio_bitrate = r.audio_bitrate;
  o->audio_samplerate = r.audio_samplerate;
  o->audio_channels = r.audio_channels;
  o->ptoc = r.ptoc;
  o->mpegVersion = r.mpegVersion;
  o->layer = r.layer;
  o->channelIndex = r.channelIndex;
  o->fileLen = r.fileLen;
  o->headerPos = r.headerPos;
  o->dataFileLen = r.dataFileLen;
  o->framesSize = r.framesSize;
  o->frameNum = r.frameNum;
  o->bVbr = r.bVbr;
  o->bPadding = r.bPadding;
  const OMX_FM_MP3_ID3_t& t = r.mp3Id3;
  if (t.tag_version[0] == 0) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r no ID3 tag\n\r");
    return;
  }
  OMX_FM_MP3_ID3_t* d = &o->mp3Id3;
  CopyText(d->tag_version, t.tag_version, sizeof d->tag_version);
  d->title = t.title;
  d->artist = t.artist;
  d->album = t.album;
  d->author = t.author;
  d->copyright = t.copyright;
  d->description = t.description;
  d->rating = t.rating;
  CopyText(d->year, t.year, sizeof d->year);
  CopyText(d->genre, t.genre, sizeof d->genre);
  CopyText(d->tracknum, t.tracknum, sizeof d->tracknum);
  CopyText(d->recdate, t.recdate, sizeof d->recdate);
  d->encby = t.encby;
  d->url = t.url;
  d->originartist = t.originartist;
  d->composer = t.composer;
  if (t.includes_image) {
    d->includes_image = 1;
    d->image = t.image;
  }
}

void svx_fillAacFile(OMX_FILE_PROPERTYTYPE* out, const OMX_FM_Properties* in) {
  OMX_FM_AAC_PROPS* o = &out->props.aacProps;
  const OMX_FM_AAC_PROPS& r = in->aacProps;
  o->duration = r.duration;
  o->num_streams = r.num_streams;
  CopyAudio(o, r);
  CopyTag(&o->tagInfo, r.tagInfo, "\n\r no tag info in aac file\n\r");
}

namespace {

// The union converted by the reader's kind; false for a kind it cannot be.
bool Fill(OMX_FILE_PROPERTYTYPE* out, const OMX_FILE_PROPERTYTYPE* in) {
  out->propertyIndex = in->propertyIndex;
  switch (in->propertyIndex) {
    case OMX_MP4_FILE:
      svx_fillMp4File(out, &in->props);
      return true;
    case OMX_MP3_FILE:
      svx_fillMp3File(out, &in->props);
      return true;
    case OMX_IMAGE_FILE:
      out->props.imageProps = in->props.imageProps;
      return true;
    case OMX_MIDI_FILE:
      out->props.midiProps = in->props.midiProps;
      return true;
    case OMX_ASF_FILE:
      svx_fillAsfFile(out, &in->props);
      return true;
    case OMX_REAL_FILE:
      svx_fillRealFile(out, &in->props);
      return true;
    case OMX_AAC_FILE:
      svx_fillAacFile(out, &in->props);
      return true;
    case OMX_AMR_FILE:
    case OMX_WAV_FILE: {
      OMX_FM_AUDIO_PROPS* o =
          in->propertyIndex == OMX_AMR_FILE ? &out->props.amrProps : &out->props.wavProps;
      const OMX_FM_AUDIO_PROPS& r =
          in->propertyIndex == OMX_AMR_FILE ? in->props.amrProps : in->props.wavProps;
      o->duration = r.duration;
      o->num_streams = r.num_streams;
      CopyAudio(o, r);
      return true;
    }
    case OMX_RTSP_FILE: {
      OMX_FM_RTSP_PROPS* o = &out->props.rtspProps;
      const OMX_FM_RTSP_PROPS& r = in->props.rtspProps;
      o->duration = r.duration;
      o->num_streams = r.num_streams;
      CopyAudio(o, r);
      CopyVideo(o, r);
      return true;
    }
    default:
      return false;
  }
}

// The probe's loop over readers for one locator.
uint8_t Probe(const char* path, const char* ext, bool drm, OMX_FILE_PROPERTYTYPE* record) {
  svx_fm_readerTestTable_init();
  uint8_t result = SVX_FM_FAILURE;
  OMX_FILE_PROPERTYTYPE* reader = nullptr;
  OMX_HANDLETYPE handle = nullptr;
  int inits = 0;
  for (;;) {
    const char* name = svx_fm_find_reader(path);
    if (name == nullptr) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!! This file's format is not supported \n\r");
      record->is_supported_format = 0;
      result = SVX_FM_NOT_SUPPORTED;
      break;
    }
    record->is_supported_format = 1;
    if (OMX_Init() != OMX_ErrorNone) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!OpenMax init fail \n\r");
      break;
    }
    ++inits;
    if (drm) {
      const char* chosen = DrmReader(path, ext);
      if (chosen != nullptr) name = chosen;
    }
    if (OMX_GetHandle(&handle, const_cast<char*>(name), nullptr, nullptr) != OMX_ErrorNone ||
        handle == nullptr) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!omx deinit faill \n\r");
      handle = nullptr;
      break;
    }
    OMX_PARAM_CONTENTURITYPE uri{};
    uri.nSize = sizeof uri;
    std::snprintf(reinterpret_cast<char*>(uri.contentURI), sizeof uri.contentURI, "%s", path);
    OMX_SetParameter(handle, OMX_IndexParamContentURI, &uri);
    if (reader == nullptr) {
      reader = static_cast<OMX_FILE_PROPERTYTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_FILE_PROPERTYTYPE)));
      if (reader == nullptr) {
        OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                       "\n\r!!!get memory for file property structure fail \n\r");
        break;
      }
      reader->is_supported_format = OMX_TRUE;
    }
    OMX_ERRORTYPE err =
        OMX_GetParameter(handle, static_cast<OMX_INDEXTYPE>(OMX_IndexGetFileProperty), reader);
    if (err != OMX_ErrorNone) {
      if (drm)
        OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                       "\n\rsvx_getFileProperty: !!!get file property fail from reader, "
                       "errType=0x%x, retType=%d\n\r",
                       static_cast<unsigned>(err), 2);
      else
        OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!get file property fail from reader %s\n\r", name);
      OMX_ERRORTYPE freed = OMX_FreeHandle(handle);
      handle = nullptr;
      if (freed != OMX_ErrorNone) {
        if (drm)
          OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                         "\n\r!!!release demuxReader faill, errType=%d, retType=%d\n\r",
                         static_cast<int>(freed), 1);
        else
          OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!release demuxReader faill \n\r");
        break;
      }
      continue;
    }
    record->is_supported_format = reader->is_supported_format;
    record->content_support_flag = reader->content_support_flag;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r fm content_support_flag=0x%x\n\r",
                   record->content_support_flag);
    if (!Fill(record, reader)) {
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!fill file property structure fail \n\r");
      break;
    }
    result = SVX_FM_OK;
    break;
  }
  OMX_OSAL_Free(reader);
  if (handle != nullptr && OMX_FreeHandle(handle) != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!release demuxReader faill \n\r");
  for (; inits > 0; --inits)
    if (OMX_Deinit() != OMX_ErrorNone)
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!omx deinit faill \n\r");
  return result;
}

// The cached record, made once and cleared.
bool ClearedRecord() {
  if (fileprops == nullptr)
    fileprops = static_cast<OMX_FILE_PROPERTYTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_FILE_PROPERTYTYPE)));
  if (fileprops == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "\n\r do not have enough memery for file props structure \n\r");
    return false;
  }
  std::memset(fileprops, 0, sizeof *fileprops);
  return true;
}

}  // namespace

// ---- The probe
// -----------------------------------------------------------------------------------------

void svx_fm_readerTestTable_init() {
  for (int i = 0; i < kReaders; ++i) FMReaderTestTable[i] = {kReaderNames[i], 0};
}

const char* svx_fm_find_reader(const char* path) {
  int tested = 0;
  for (const TestEntry& e : FMReaderTestTable) tested += e.tested ? 1 : 0;
  if (tested == kReaders) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "svx_fm_find_reader: All have been tested. Return NULL\r\n");
    return nullptr;
  }
  if (tested > 0 || path == nullptr) return FirstUntested();
  const char* ext = Extension(path);
  int candidate = ext != nullptr ? WalkRows(ext) : -1;
  if (candidate < 0) candidate = WalkRows(path);
  if (candidate >= 0) return FMReaderTestTable[candidate].name;
  return FirstUntested();
}

uint8_t svx_getFileProperty(const char* path, OMX_FILE_PROPERTYTYPE* record) {
  OMX_ASSERT(record != nullptr);
  if (record == nullptr || path == nullptr) return SVX_FM_FAILURE;
  return Probe(path, Extension(path), true, record);
}

uint8_t svx_getFileProperty_bufferMode(const char* name, uint8_t* address, uint32_t length,
                                       OMX_FILE_PROPERTYTYPE* record) {
  if (address == nullptr) return SVX_FM_FAILURE;
  OMX_ASSERT(record != nullptr);
  if (record == nullptr) return SVX_FM_FAILURE;
  if (name == nullptr) name = ".";
  OMX_U32 size = static_cast<OMX_U32>(std::strlen(name)) + kBufferPathExtra;
  char* path = static_cast<char*>(OMX_OSAL_Malloc(size));
  if (path == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!get memory for file path \n\r");
    return SVX_FM_FAILURE;
  }
  std::snprintf(path, size, "%s%s %lu %u", "buffer://", name,
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)), length);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r!!!file_path =%s \n\r", path);
  uint8_t result = Probe(path, nullptr, false, record);
  OMX_OSAL_Free(path);
  return result;
}

// ---- The media API's functions
// -------------------------------------------------------------------------

uint8_t SVX_FM_GetFilePropsValue(const char* path) {
  if (path != nullptr && fileprops != nullptr && std::strcmp(fileprops->curr_filename, path) == 0) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\n\r the file have been parsed filename=%s \n\r", path);
    return SVX_FM_OK;
  }
  if (!ClearedRecord()) return SVX_FM_NOT_SUPPORTED;
  size_t n = path != nullptr ? std::strlen(path) : 0;
  uint8_t result = SVX_FM_NOT_SUPPORTED;
  if (n > 0 && n <= kPathMax) {
    std::memcpy(fileprops->curr_filename, path, n + 1);
    result = svx_getFileProperty(path, fileprops);
  }
  if (result != SVX_FM_OK) SVX_FM_Cleanup();
  return result;
}

uint8_t SVX_FM_GetFileProps(const char* path, OMX_FILE_PROPERTYTYPE** record) {
  uint8_t result = SVX_FM_GetFilePropsValue(path);
  if (result == SVX_FM_OK && record != nullptr) *record = fileprops;
  return result;
}

uint8_t SVX_FM_GetFileProps_BufferMode(const char* name, uint8_t* address, uint32_t length,
                                       OMX_FILE_PROPERTYTYPE** record) {
  if (!ClearedRecord()) return SVX_FM_NOT_SUPPORTED;
  if (name != nullptr) {
    size_t n = std::strlen(name);
    if (n == 0 || n > kPathMax) return SVX_FM_NOT_SUPPORTED;
    std::memcpy(fileprops->curr_filename, name, n + 1);
  }
  uint8_t result = svx_getFileProperty_bufferMode(name, address, length, fileprops);
  if (result == SVX_FM_OK && record != nullptr) *record = fileprops;
  return result;
}

namespace {

template <typename Props>
uint8_t VideoSize(const Props& props, uint32_t* width, uint32_t* height) {
  if (!props.is_video_on) return SVX_FM_NOT_SUPPORTED;
  *width = props.video_width;
  *height = props.video_height;
  return SVX_FM_OK;
}

}  // namespace

uint8_t SVX_FM_GetVideoFrameSize(const char* path, uint32_t* width, uint32_t* height) {
  if (width == nullptr || height == nullptr) return SVX_FM_NOT_SUPPORTED;
  *width = *height = 0;
  uint8_t result = SVX_FM_GetFilePropsValue(path);
  if (result != SVX_FM_OK) return result;
  switch (fileprops->propertyIndex) {
    case OMX_MP4_FILE:
      return VideoSize(fileprops->props.mp4Props, width, height);
    case OMX_ASF_FILE:
      return VideoSize(fileprops->props.asfProps, width, height);
    case OMX_REAL_FILE:
      return VideoSize(fileprops->props.realProps, width, height);
    case OMX_RTSP_FILE:
      return VideoSize(fileprops->props.rtspProps, width, height);
    case OMX_IMAGE_FILE:
    case OMX_UNKNO_FILE:
      return SVX_FM_OK;
    default:
      return SVX_FM_NOT_SUPPORTED;
  }
}

uint8_t SVX_FM_GetVideoFrameNum(const char* path, uint32_t* count) {
  if (count == nullptr) return SVX_FM_NOT_SUPPORTED;
  uint8_t result = SVX_FM_GetFilePropsValue(path);
  if (result != SVX_FM_OK) return result;
  if (fileprops->propertyIndex != OMX_MP4_FILE) return SVX_FM_NOT_SUPPORTED;
  *count = fileprops->props.mp4Props.fmprops_ext.video_framenum;
  return SVX_FM_OK;
}

uint8_t SVX_FM_GetH263Info(const char* path, uint32_t* profile, uint32_t* level) {
  if (profile == nullptr || level == nullptr) return SVX_FM_NOT_SUPPORTED;
  uint8_t result = SVX_FM_GetFilePropsValue(path);
  if (result != SVX_FM_OK) return result;
  if (fileprops->propertyIndex != OMX_MP4_FILE) return SVX_FM_NOT_SUPPORTED;
  *profile = fileprops->props.mp4Props.fmprops_ext.profile;
  *level = fileprops->props.mp4Props.fmprops_ext.level;
  return SVX_FM_OK;
}

uint8_t SVX_FM_GetDuration(const char* path, uint32_t* ms) {
  if (ms == nullptr) return SVX_FM_NOT_SUPPORTED;
  *ms = 0;
  uint8_t result = SVX_FM_GetFilePropsValue(path);
  if (result != SVX_FM_OK) return result;
  const OMX_FM_Properties& u = fileprops->props;
  switch (fileprops->propertyIndex) {
    case OMX_MP4_FILE:
      *ms = u.mp4Props.duration;
      return SVX_FM_OK;
    case OMX_ASF_FILE:
      *ms = u.asfProps.duration;
      return SVX_FM_OK;
    case OMX_REAL_FILE:
      *ms = u.realProps.duration;
      return SVX_FM_OK;
    case OMX_RTSP_FILE:
      *ms = u.rtspProps.duration;
      return SVX_FM_OK;
    case OMX_MP3_FILE:
      *ms = u.mp3Props.duration;
      return SVX_FM_OK;
    case OMX_MIDI_FILE:
      *ms = u.midiProps.duration;
      return SVX_FM_OK;
    case OMX_AAC_FILE:
      *ms = u.aacProps.duration;
      return SVX_FM_OK;
    case OMX_AMR_FILE:
      *ms = u.amrProps.duration;
      return SVX_FM_OK;
    case OMX_WAV_FILE:
      *ms = u.wavProps.duration;
      return SVX_FM_OK;
    default:
      return SVX_FM_NOT_SUPPORTED;
  }
}

void SVX_FM_Cleanup() {
  OMX_OSAL_Free(fileprops);
  fileprops = nullptr;
}
