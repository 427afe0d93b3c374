// The file-property record (OMX_IndexGetFileProperty): what a reader or
// demuxer tells the player about a file before a graph is built, by the
// kind of file. Booleans and 8-bit enumerations take one byte, numbers 32
// bits.
#pragma once

#include "OMX_Types.h"
#include "OMX_ZV.h"

typedef enum OMX_FM_INDEX : OMX_U32 {
  OMX_UNKNO_FILE = 0,
  OMX_MP4_FILE = 1,
  OMX_MP3_FILE = 2,
  OMX_IMAGE_FILE = 3,
  OMX_MIDI_FILE = 4,
  OMX_ASF_FILE = 5,
  OMX_REAL_FILE = 6,
  OMX_AAC_FILE = 7,
  OMX_AMR_FILE = 8,
  OMX_WAV_FILE = 9,
  OMX_RTSP_FILE = 10,
} OMX_FM_INDEX;

typedef enum OMX_FM_VIDEOTYPE_t : OMX_U8 {
  UNKN_VTYPE = 0,
  MPEG4 = 1,
  H263 = 2,
  H264 = 3,
  WMV = 4,
  REAL_VIDEO = 5,
} OMX_FM_VIDEOTYPE_t;

typedef enum OMX_FM_AUDIOTYPE_t : OMX_U8 {
  UNKN_ATYPE = 0,
  MP3 = 1,
  AMR = 2,
  AAC = 3,
  WMA = 4,
  EVRC = 5,
  PCM = 6,
  REAL_AUDIO = 7,
} OMX_FM_AUDIOTYPE_t;

typedef enum OMX_FM_MIDITYPE_t : OMX_U8 {
  UNKN_MIDITYPE = 0,
  SMAF = 1,
  MIDI = 2,
} OMX_FM_MIDITYPE_t;

constexpr OMX_U32 OMX_FM_STRING_SIZE = 32;

// Text of a tag: single-byte text (unicodetype 0), or text that came as
// UTF-16 (unicodetype 128: the two byte-order-mark bytes, then UTF-8).
typedef struct OMX_FM_STRING_t {
  char str[OMX_FM_STRING_SIZE];
  OMX_U32 len;
  OMX_U32 unicodetype;
} OMX_FM_STRING_t;

typedef struct OMX_FM_MP3_ID3_IMAGE_t {
  OMX_U32 location;  // file position of the picture frame
  OMX_U32 size;      // its size
  char mimetype[OMX_FM_STRING_SIZE];
  OMX_U8 picture_type;
  OMX_FM_STRING_t description;
  OMX_U32 data_location;  // file position of the picture data
} OMX_FM_MP3_ID3_IMAGE_t;

typedef struct OMX_FM_MP3_ID3_t {
  char tag_version[4];  // "1.0", "2.3" or "2.4"
  OMX_FM_STRING_t title;
  OMX_FM_STRING_t artist;
  OMX_FM_STRING_t album;
  OMX_FM_STRING_t author;
  OMX_FM_STRING_t copyright;
  OMX_FM_STRING_t description;
  OMX_FM_STRING_t rating;
  char year[5];
  char genre[18];
  char tracknum[5];
  char recdate[9];
  OMX_FM_STRING_t encby;
  OMX_FM_STRING_t url;
  OMX_FM_STRING_t originartist;
  OMX_FM_STRING_t composer;
  OMX_U8 includes_image;
  OMX_FM_MP3_ID3_IMAGE_t image;
} OMX_FM_MP3_ID3_t;

typedef struct OMX_FM_MP3_PROPS {
  OMX_U32 duration;  // ms
  OMX_U32 audio_bitrate;
  OMX_U32 audio_samplerate;
  OMX_U32 audio_channels;
  OMX_U8* ptoc;         // the Xing table of contents of a variable-rate stream, or null
  OMX_U32 mpegVersion;  // 1, 2 or 25
  OMX_U32 layer;
  OMX_U32 channelIndex;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  OMX_U32 fileLen;
  OMX_U32 headerPos;
  OMX_U32 dataFileLen;
  OMX_U32 framesSize;
  OMX_U32 frameNum;
  OMX_U8 bVbr;
  OMX_U8 bPadding;
  char creationTime[18];
  OMX_FM_MP3_ID3_t mp3Id3;
} OMX_FM_MP3_PROPS;

typedef struct OMX_FM_TAG_t {
  char tag_version[4];
  OMX_FM_STRING_t title;
  OMX_FM_STRING_t artist;
  OMX_FM_STRING_t album;
  char genre[18];
  OMX_FM_STRING_t composer;
  char year[5];
  char tracknum[5];
} OMX_FM_TAG_t;

typedef struct OMX_FM_FILEPROPS_EXT_t {
  OMX_U32 video_fps;
  OMX_U32 video_framenum;
  OMX_U8 profile;
  OMX_U8 level;
} OMX_FM_FILEPROPS_EXT_t;

typedef struct OMX_FM_MP4_PROPS {
  OMX_U32 num_streams;
  OMX_U32 duration;
  OMX_U8 is_audio_on;
  OMX_U8 is_video_on;
  OMX_FM_VIDEOTYPE_t video_type;
  OMX_U32 video_bitrate;
  OMX_U16 video_width;
  OMX_U16 video_height;
  OMX_FM_AUDIOTYPE_t audio_type;
  OMX_U32 audio_bitrate;
  OMX_U32 audio_samplerate;
  OMX_U8 audio_channels;
  OMX_FM_FILEPROPS_EXT_t fmprops_ext;
} OMX_FM_MP4_PROPS;

// The audio-only formats: AMR, WAV, and AAC with its tag.
typedef struct OMX_FM_AUDIO_PROPS {
  OMX_U32 duration;
  OMX_U32 num_streams;
  OMX_U8 is_audio_on;
  OMX_U8 is_video_on;
  OMX_FM_AUDIOTYPE_t audio_type;
  OMX_U32 audio_bitrate;
  OMX_U32 audio_samplerate;
  OMX_U8 audio_channels;
} OMX_FM_AUDIO_PROPS;

typedef struct OMX_FM_AAC_PROPS {
  OMX_U32 duration;
  OMX_U32 num_streams;
  OMX_U8 is_audio_on;
  OMX_U8 is_video_on;
  OMX_FM_AUDIOTYPE_t audio_type;
  OMX_U32 audio_bitrate;
  OMX_U32 audio_samplerate;
  OMX_U8 audio_channels;
  OMX_FM_TAG_t tagInfo;
} OMX_FM_AAC_PROPS;

typedef struct OMX_FM_MIDI_PROPS {
  OMX_U32 duration;
  OMX_U32 filesize;
  OMX_FM_MIDITYPE_t midi_type;
} OMX_FM_MIDI_PROPS;

// A still picture: its file size, its size and, for a JPEG file, the EXIF
// summary (the date and time, "YYYY:MM:DD HH:MM:SS").
constexpr OMX_U32 OMX_FM_EXIF_INFO_SIZE = 21;
typedef struct OMX_FM_EXIF_INFO_t {
  char tag_DateTime[OMX_FM_EXIF_INFO_SIZE];
} OMX_FM_EXIF_INFO_t;

typedef struct OMX_FM_IMAGE_PROPS {
  OMX_U32 filesize;
  OMX_U32 width;
  OMX_U32 height;
  OMX_FM_EXIF_INFO_t exif_info;
} OMX_FM_IMAGE_PROPS;

// A RealMedia file: its streams as for MP4, and the tags.
typedef struct OMX_FM_REAL_PROPS {
  OMX_U32 filesize;
  OMX_U32 duration;
  OMX_U32 num_streams;
  OMX_U8 is_audio_on;
  OMX_U8 is_video_on;
  OMX_FM_VIDEOTYPE_t video_type;
  OMX_U32 video_bitrate;
  OMX_U16 video_width;
  OMX_U16 video_height;
  OMX_FM_AUDIOTYPE_t audio_type;
  OMX_U32 audio_bitrate;
  OMX_U32 audio_samplerate;
  OMX_U8 audio_channels;
  OMX_FM_TAG_t tagInfo;
} OMX_FM_REAL_PROPS;

// An ASF file: as RealMedia, then the extension with the WMV profile of
// its video (0 simple, 1 main, 2 advanced).
typedef struct OMX_FM_ASF_PROPS : OMX_FM_REAL_PROPS {
  OMX_FM_FILEPROPS_EXT_t fmprops_ext;
} OMX_FM_ASF_PROPS;

// An RTSP session's streams.
typedef struct OMX_FM_RTSP_PROPS {
  OMX_U32 duration;
  OMX_U32 num_streams;
  OMX_U8 is_audio_on;
  OMX_U8 is_video_on;
  OMX_FM_VIDEOTYPE_t video_type;
  OMX_U32 video_bitrate;
  OMX_U16 video_width;
  OMX_U16 video_height;
  OMX_FM_AUDIOTYPE_t audio_type;
  OMX_U32 audio_bitrate;
  OMX_U32 audio_samplerate;
  OMX_U8 audio_channels;
} OMX_FM_RTSP_PROPS;

typedef union OMX_FM_Properties {
  OMX_FM_MP4_PROPS mp4Props;
  OMX_FM_MP3_PROPS mp3Props;
  OMX_FM_IMAGE_PROPS imageProps;
  OMX_FM_MIDI_PROPS midiProps;
  OMX_FM_ASF_PROPS asfProps;
  OMX_FM_REAL_PROPS realProps;
  OMX_FM_AAC_PROPS aacProps;
  OMX_FM_AUDIO_PROPS amrProps;
  OMX_FM_AUDIO_PROPS wavProps;
  OMX_FM_RTSP_PROPS rtspProps;
} OMX_FM_Properties;

typedef struct OMX_FILE_PROPERTYTYPE {
  char curr_filename[256];
  OMX_U8 is_supported_format;
  OMX_FM_INDEX propertyIndex;
  OMX_U32 content_support_flag;  // OMX_CONTENT_SUPPORT_FLAG bits
  OMX_FM_Properties props;
} OMX_FILE_PROPERTYTYPE;
