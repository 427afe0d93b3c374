// The MIME service (a demand-paged service on the target) as the blog
// client calls it: MIME type numbers, the type a file extension names, the
// type's string and its main type (image, video, audio, ...).
//
// The numbers and strings are one table (MimeSvc.cpp) that the three
// calls walk; extensions are compared without case. A number outside the
// table has no string (NULL) and the main type MIME_MAINTYPE_UNKNOWN.
//
// Relies on the system base (types) and the bounded string functions.
#pragma once

#include "SysTypes.h"

enum MimeType : int {
  MIME_UNKNOWN = 0,
  MIME_IMAGE_JPEG = 1,
  MIME_IMAGE_JPG = 2,  // the same pictures under the extension "jpg"
  MIME_IMAGE_PNG = 3,
  MIME_IMAGE_GIF = 4,
  MIME_IMAGE_BMP = 5,
  MIME_IMAGE_WBMP = 6,
  MIME_VIDEO_MP4 = 7,
  MIME_VIDEO_3GPP = 8,
  MIME_VIDEO_3GPP2 = 9,
  MIME_VIDEO_AVI = 10,
  MIME_VIDEO_WMV = 11,
  MIME_AUDIO_MP3 = 12,
  MIME_AUDIO_AMR = 13,
  MIME_AUDIO_AAC = 14,
  MIME_AUDIO_WAV = 15,
  MIME_AUDIO_MIDI = 16,
  MIME_TEXT_PLAIN = 17,
  MIME_TEXT_XML = 18,
  MIME_TEXT_HTML = 19,
  MIME_APPLICATION_OCTET_STREAM = 20,
  MIME_TYPE_COUNT = 21,
};

enum MimeMainType : int {
  MIME_MAINTYPE_UNKNOWN = 0,
  MIME_MAINTYPE_IMAGE = 1,
  MIME_MAINTYPE_VIDEO = 2,
  MIME_MAINTYPE_AUDIO = 3,
  MIME_MAINTYPE_TEXT = 4,
  MIME_MAINTYPE_APPLICATION = 5,
};

// The type an extension names ("jpg", without the dot, any case);
// MIME_UNKNOWN for NULL or an extension the table does not know.
int MimeGetMimeFromExtInt(const char* szExt);
// The main type of a type number.
int MimeGetMainTypeInt(int mime);
// The string of a type number ("image/jpeg"); NULL outside the table.
const char* MimeGetMimeStringFromMimeInt(int mime);
// The type of a path by the extension after its last dot (none when the
// last dot is in a folder name or there is none).
int MimeGetMimeFromPathInt(const char* szPath);
