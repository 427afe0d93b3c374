// An upload record as an XML file (MyBlogUploadDataFile.h), replaced whole
// so that a power cut while saving leaves the old record or the new one
// (MyBlogReplaceFile), and read after a cut replacement is settled.
//
// Relies on the file manager, the answer parser, the memory manager, the
// blog utilities and the client's application.
#include "MyBlogUploadDataFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EventMgr.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "MyBlogApp.h"
#include "MyBlogParse.h"
#include "MyBlogUtil.h"

namespace {

constexpr const char* kParent = "/User/Blog";
constexpr const char* kFolder = "/User/Blog/Tmp";
constexpr int kLineMax = 700;
constexpr int kTextMax = 2048;
constexpr int kValueMax = 600;

// A value as XML text or attribute content: the user's title, text or tags
// may hold markup characters, which would otherwise end the element or the
// attribute and lose the record when it is read back ('>' may stand as it
// is in both).
std::string Escaped(const char* value) {
  std::string out;
  for (const char* p = value; *p != 0; ++p) {
    switch (*p) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += *p;
    }
  }
  return out;
}

// Appends one formatted line (cut to kLineMax bytes) unless value is empty.
void Line(std::string* doc, const char* format, const char* value) {
  if (value == nullptr || value[0] == 0) return;
  char line[kLineMax];
  std::snprintf(line, sizeof line, format, value);
  *doc += line;
  *doc += "\n";
}

// As Line for a user's value, escaped; a long text gets a line of its size.
void Utf8Line(std::string* doc, const char* format, const WCHAR* value, int size) {
  char buf[kTextMax];
  MyBlogConvert2UTF8(value, buf, size);
  if (buf[0] == 0) return;
  const std::string text = Escaped(buf);
  std::vector<char> line(std::strlen(format) + text.size() + 1);
  std::snprintf(line.data(), line.size(), format, text.c_str());
  *doc += line.data();
  *doc += "\n";
}

void SetUcs2(UploadData* r, void (UploadData::*set)(const WCHAR*), const char* utf8) {
  if (utf8 == nullptr) return;
  WCHAR* w = MyBlogConvert2PCode(utf8);
  if (w == nullptr) return;
  (r->*set)(w);
  MemFree(w);
}

}  // namespace

BOOL MyBlogCreateUploadDataFile(UploadData* record, const char* path) {
  if (record == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogCreateUploadDataFile : pResvData is NULL \n");
    return FALSE;
  }
  if (path == nullptr) return FALSE;
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UploadData>\n";
  if (!record->GetNewAlbumIsCreated())
    Utf8Line(&doc, "<album id=\"%s\"/>", record->GetAlbumID(), kValueMax);
  Utf8Line(&doc, "<blog id=\"%s\"/>", record->GetSubBlogID(), kValueMax);
  Utf8Line(&doc, "<album name=\"%s\"/>", record->GetAlbumName(), kValueMax);
  Utf8Line(&doc, "<blog name=\"%s\"/>", record->GetSubBlogName(), kValueMax);
  Utf8Line(&doc, "<site>%s</site>", record->GetBlogID(), kValueMax);
  Utf8Line(&doc, "<title>%s</title>", record->GetTitle(), kValueMax);
  Utf8Line(&doc, "<content>%s</content>", record->GetNote(), kTextMax);
  Utf8Line(&doc, "<tags>%s</tags>", record->GetTag(), kValueMax);
  char number[24];
  if (record->GetGkey() != 0) {
    std::snprintf(number, sizeof number, "%d", record->GetGkey());
    Line(&doc, "<groupKey> %s </groupKey>", number);
  }
  const int files = record->GetFileCount();
  if (files != 0) {
    std::snprintf(number, sizeof number, "%d", files);
    Line(&doc, "<groupCnt> %s </groupCnt>", number);
  }
  doc += record->GetPrivacy() ? "<privacy>t</privacy>\n" : "<privacy>f</privacy>\n";
  if (files > 0) {
    doc += "<files>\n";
    for (int i = 0; i < files; ++i) {
      // A file's name may hold '&' (a name received over Bluetooth, say).
      const char* path = record->GetFilePath(i);
      char line[kLineMax];
      std::snprintf(line, sizeof line, "<file state=\"%d\">%s</file>",
                    (int)record->GetUploadFileStatus(i),
                    Escaped(path != nullptr ? path : "").c_str());
      doc += line;
      doc += "\n";
    }
    doc += "</files>\n";
  }
  doc += "</UploadData>";
  if (doc.size() > (size_t)MY_BLOG_UPLOAD_FILE_MAX) doc.resize(MY_BLOG_UPLOAD_FILE_MAX);

  HDir dir = FmOpenDir(kFolder);
  if (dir == (HDir)-1) {
    // A fresh volume has no blog folder either.
    const HDir parent = FmOpenDir(kParent);
    if (parent != (HDir)-1)
      FmCloseDir(parent);
    else
      FmCreateDir(kParent);
    if (!FmCreateDir(kFolder)) {
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogCreateUploadDataFile: Fail to create DIR\n");
      return FALSE;
    }
    dir = FmOpenDir(kFolder);
  }
  if (dir != (HDir)-1) FmCloseDir(dir);
  // The post saved before stays until the new one is whole on the volume:
  // a power cut while saving keeps one of the two, never neither.
  if (!MyBlogReplaceFile(path, doc.data(), (UINT32)doc.size())) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogCreateUploadDataFile: Fail to create File\n");
    return FALSE;
  }
  return TRUE;
}

BOOL MyBlogConsistUploadData(UploadData* record, const char* path) {
  if (record == nullptr || path == nullptr) return FALSE;
  MyBlogFile file;
  char* content = nullptr;
  UINT32 length = 0;
  if (!file.readFile(path, &content, &length)) return FALSE;
  if (length <= 1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogConsistUploadData : File size is 0k!!!\n");
    MemFree(content);
    return FALSE;
  }
  MyBlogParse* parse = MyBlogResponseParse(content, (int)(length - 1));
  MemFree(content);
  if (parse == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogConsistUploadData : MyBlogResponseParse is returned NULL!!!\n");
    return FALSE;
  }
  parse->first();
  const _MyBlogUploadData* d = parse->getCurrentData();
  if (d == nullptr) {
    delete parse;
    return FALSE;
  }
  if (d->albumId != nullptr) {
    SetUcs2(record, &UploadData::SetAlbumID, d->albumId);
    record->SetAlbumIDByChar(d->albumId);
  }
  SetUcs2(record, &UploadData::SetSubBlogID, d->subBlogId);
  SetUcs2(record, &UploadData::SetAlbumName, d->albumName);
  SetUcs2(record, &UploadData::SetBlogID, d->siteId);
  SetUcs2(record, &UploadData::SetTitle, d->title);
  SetUcs2(record, &UploadData::SetNote, d->content);
  SetUcs2(record, &UploadData::SetTag, d->tags);
  for (const _MyBlogFileEntry* f = d->files; f != nullptr; f = f->next) {
    // A damaged entry (no path, or one the file manager would not take) is
    // left out, and the rest of the record stands.
    if (f->path == nullptr || f->path[0] == 0 ||
        FmVerifyName(f->path, FM_FILE_TYPE) != FM_NAME_VALID)
      continue;
    const int n = record->SetFilePath(f->path);
    // The reader keeps the first character of the state attribute.
    const int state = f->state >= '0' && f->state <= '9' ? f->state - '0' : 0;
    record->SetUploadStatus(n - 1, (UINT8)state);
  }
  record->SetPrivacy(d->privacy == 't' ? TRUE : FALSE);
  delete parse;
  return TRUE;
}

BOOL MyBlogStartUploadResv(UploadData* record) {
  // An unreadable reservation is still started: the handler meets an empty
  // post, so the reservation is consumed either way.
  MyBlogConsistUploadData(record, MY_BLOG_UPLOAD_RESV_FILE);
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = WmGetCurrentEventHandler();
  ev.notify.hSrcWindow = MY_BLOG_NOTIFY_SOURCE;
  ev.notify.nType = MY_BLOG_NOTIFY_RESV_START;
  ev.notify.pParam3 = record;
  MyBlogApp::Instance()->SendEvent(MY_BLOG_EH_NAME, &ev);
  return TRUE;
}
