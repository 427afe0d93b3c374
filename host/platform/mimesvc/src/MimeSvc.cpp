// The MIME service's table and calls (MimeSvc.h).
//
// Relies on the bounded string functions.
#include "mimesvc/MimeSvc.h"

#include <cstring>

#include "AcString.h"

namespace {

struct MimeRow {
  int mime;
  const char* string;
  int mainType;
};

// Indexed by MimeType.
constexpr MimeRow kMimeRows[MIME_TYPE_COUNT] = {
    {MIME_UNKNOWN, nullptr, MIME_MAINTYPE_UNKNOWN},
    {MIME_IMAGE_JPEG, "image/jpeg", MIME_MAINTYPE_IMAGE},
    {MIME_IMAGE_JPG, "image/jpeg", MIME_MAINTYPE_IMAGE},
    {MIME_IMAGE_PNG, "image/png", MIME_MAINTYPE_IMAGE},
    {MIME_IMAGE_GIF, "image/gif", MIME_MAINTYPE_IMAGE},
    {MIME_IMAGE_BMP, "image/bmp", MIME_MAINTYPE_IMAGE},
    {MIME_IMAGE_WBMP, "image/vnd.wap.wbmp", MIME_MAINTYPE_IMAGE},
    {MIME_VIDEO_MP4, "video/mp4", MIME_MAINTYPE_VIDEO},
    {MIME_VIDEO_3GPP, "video/3gpp", MIME_MAINTYPE_VIDEO},
    {MIME_VIDEO_3GPP2, "video/3gpp2", MIME_MAINTYPE_VIDEO},
    {MIME_VIDEO_AVI, "video/x-msvideo", MIME_MAINTYPE_VIDEO},
    {MIME_VIDEO_WMV, "video/x-ms-wmv", MIME_MAINTYPE_VIDEO},
    {MIME_AUDIO_MP3, "audio/mpeg", MIME_MAINTYPE_AUDIO},
    {MIME_AUDIO_AMR, "audio/amr", MIME_MAINTYPE_AUDIO},
    {MIME_AUDIO_AAC, "audio/aac", MIME_MAINTYPE_AUDIO},
    {MIME_AUDIO_WAV, "audio/wav", MIME_MAINTYPE_AUDIO},
    {MIME_AUDIO_MIDI, "audio/midi", MIME_MAINTYPE_AUDIO},
    {MIME_TEXT_PLAIN, "text/plain", MIME_MAINTYPE_TEXT},
    {MIME_TEXT_XML, "text/xml", MIME_MAINTYPE_TEXT},
    {MIME_TEXT_HTML, "text/html", MIME_MAINTYPE_TEXT},
    {MIME_APPLICATION_OCTET_STREAM, "application/octet-stream", MIME_MAINTYPE_APPLICATION},
};

struct ExtRow {
  const char* ext;
  int mime;
};

constexpr ExtRow kExtRows[] = {
    {"jpeg", MIME_IMAGE_JPEG},
    {"jpe", MIME_IMAGE_JPEG},
    {"jpg", MIME_IMAGE_JPG},
    {"png", MIME_IMAGE_PNG},
    {"gif", MIME_IMAGE_GIF},
    {"bmp", MIME_IMAGE_BMP},
    {"wbmp", MIME_IMAGE_WBMP},
    {"mp4", MIME_VIDEO_MP4},
    {"m4v", MIME_VIDEO_MP4},
    {"3gp", MIME_VIDEO_3GPP},
    {"3g2", MIME_VIDEO_3GPP2},
    {"avi", MIME_VIDEO_AVI},
    {"wmv", MIME_VIDEO_WMV},
    {"mp3", MIME_AUDIO_MP3},
    {"amr", MIME_AUDIO_AMR},
    {"aac", MIME_AUDIO_AAC},
    {"m4a", MIME_AUDIO_AAC},
    {"wav", MIME_AUDIO_WAV},
    {"mid", MIME_AUDIO_MIDI},
    {"midi", MIME_AUDIO_MIDI},
    {"txt", MIME_TEXT_PLAIN},
    {"xml", MIME_TEXT_XML},
    {"htm", MIME_TEXT_HTML},
    {"html", MIME_TEXT_HTML},
    {"bin", MIME_APPLICATION_OCTET_STREAM},
};

}  // namespace

int MimeGetMimeFromExtInt(const char* szExt) {
  if (szExt == nullptr) return MIME_UNKNOWN;
  for (const ExtRow& r : kExtRows)
    if (AcStricmp(r.ext, szExt) == 0) return r.mime;
  return MIME_UNKNOWN;
}

int MimeGetMainTypeInt(int mime) {
  if (mime < 0 || mime >= MIME_TYPE_COUNT) return MIME_MAINTYPE_UNKNOWN;
  return kMimeRows[mime].mainType;
}

const char* MimeGetMimeStringFromMimeInt(int mime) {
  if (mime < 0 || mime >= MIME_TYPE_COUNT) return nullptr;
  return kMimeRows[mime].string;
}

int MimeGetMimeFromPathInt(const char* szPath) {
  if (szPath == nullptr) return MIME_UNKNOWN;
  const char* dot = std::strrchr(szPath, '.');
  const char* slash = std::strrchr(szPath, '/');
  if (dot == nullptr || (slash != nullptr && slash > dot)) return MIME_UNKNOWN;
  return MimeGetMimeFromExtInt(dot + 1);
}
