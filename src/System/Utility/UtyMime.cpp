// MIME type by file extension: a small table of the media and document
// types the handset stores, looked up case-insensitively.
//
// Relies on nothing beyond the C library.
#include <strings.h>

#include "Utility.h"

struct UtyMimeRow {
  const char* szExt;
  const char* szMime;
};

static const UtyMimeRow gMimeTable[] = {
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"bmp", "image/bmp"},
    {"wbmp", "image/vnd.wap.wbmp"},
    {"mp3", "audio/mpeg"},
    {"aac", "audio/aac"},
    {"amr", "audio/amr"},
    {"wav", "audio/wav"},
    {"mid", "audio/midi"},
    {"midi", "audio/midi"},
    {"imy", "audio/imelody"},
    {"mmf", "application/vnd.smaf"},
    {"mp4", "video/mp4"},
    {"3gp", "video/3gpp"},
    {"txt", "text/plain"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"xml", "text/xml"},
    {"vcf", "text/x-vcard"},
    {"vcs", "text/x-vcalendar"},
    {"jad", "text/vnd.sun.j2me.app-descriptor"},
    {"jar", "application/java-archive"},
};

const char* UtyGetMimeFromExtString(const char* szExt) {
  if (szExt == nullptr) return nullptr;
  if (szExt[0] == '.') szExt++;
  for (const UtyMimeRow& row : gMimeTable) {
    if (strcasecmp(row.szExt, szExt) == 0) return row.szMime;
  }
  return nullptr;
}
