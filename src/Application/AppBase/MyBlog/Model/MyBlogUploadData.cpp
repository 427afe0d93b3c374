// One post being prepared and its files (MyBlogUploadData.h).
//
// Relies on the blog utilities, the blog service (site records), the memory
// and time managers and the C library.
#include "MyBlogUploadData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MemMgr.h"
#include "TimeMgr.h"
#include "blogsvc/BlogSvc.h"

namespace {

// A new UTF-8 copy of a UCS-2 text (3 bytes a unit at most).
char* NewUtf8(const WCHAR* s) {
  const int size = MyBlogWcslen(s) * 3 + 1;
  char* out = static_cast<char*>(MemAlloc((UINT32)size));
  if (out == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "UploadData: MemAlloc fail\n");
    return nullptr;
  }
  MyBlogConvert2UTF8(s, out, size);
  return out;
}

bool IsNullWord(const char* s) { return std::strcmp(s, "null") == 0; }

}  // namespace

int MyBlogMakeGroupKey() {
  std::srand((unsigned)TmGetLocalTime());
  return std::rand() % 1000;
}

UploadFile::UploadFile() : m_state(UPLOAD_STATUS_WAIT), m_path() {}

void UploadFile::setFilePath(const char* path) { MyBlogStrCopy(m_path, sizeof m_path, path); }

UINT32 UploadFile::getFileSizeInfo() { return getFileSize(m_path); }

UploadData::UploadData()
    : m_fileCount(0),
      m_finished(0),
      m_uploaded(0),
      m_textState(UPLOAD_STATUS_WAIT),
      m_totalSize(0),
      m_uploadedSize(0),
      m_totalSizeSet(0),
      m_title(),
      m_note(),
      m_tag(),
      m_albumId(),
      m_albumName(),
      m_subBlogId(),
      m_subBlogName(),
      m_blogId(),
      m_blogName(),
      m_albumIdUtf(),
      m_newAlbum(FALSE),
      m_privacy(FALSE),
      m_groupKey(MyBlogMakeGroupKey()) {}

UploadData::~UploadData() {
  for (UploadFile* f : m_files) delete f;
}

void UploadData::SetTitle(const WCHAR* s) { MyBlogWcsncpy(m_title, s, MY_BLOG_FIELD_MAX); }
void UploadData::SetNote(const WCHAR* s) { MyBlogWcsncpy(m_note, s, MY_BLOG_NOTE_MAX); }
void UploadData::SetTag(const WCHAR* s) { MyBlogWcsncpy(m_tag, s, MY_BLOG_FIELD_MAX); }
void UploadData::SetAlbumID(const WCHAR* s) { MyBlogWcsncpy(m_albumId, s, MY_BLOG_FIELD_MAX); }
void UploadData::SetAlbumName(const WCHAR* s) { MyBlogWcsncpy(m_albumName, s, MY_BLOG_FIELD_MAX); }
void UploadData::SetSubBlogID(const WCHAR* s) { MyBlogWcsncpy(m_subBlogId, s, MY_BLOG_FIELD_MAX); }
void UploadData::SetSubBlogName(const WCHAR* s) {
  MyBlogWcsncpy(m_subBlogName, s, MY_BLOG_FIELD_MAX);
}
void UploadData::SetBlogID(const WCHAR* s) { MyBlogWcsncpy(m_blogId, s, MY_BLOG_FIELD_MAX); }
void UploadData::SetBlogName(const WCHAR* s) { MyBlogWcsncpy(m_blogName, s, MY_BLOG_FIELD_MAX); }

void UploadData::SetAlbumIDByChar(const char* s) {
  MyBlogStrCopy(m_albumIdUtf, sizeof m_albumIdUtf, s);
}

void UploadData::SetUploadInfoFromBlogInfo(const BlogSvcBlogInfo* info) {
  if (info == nullptr) return;
  SetBlogID(info->getID());
  SetBlogName(info->getName());
  if (info->getAlbumID()[0] != 0) {
    SetAlbumID(info->getAlbumID());
    char utf[MY_BLOG_FIELD_MAX * 3 + 1];
    MyBlogConvert2UTF8(info->getAlbumID(), utf, (int)sizeof utf);
    SetAlbumIDByChar(utf);
  }
  SetAlbumName(info->getAlbumName());
  if (info->getSubBlogID()[0] != 0) SetSubBlogID(info->getSubBlogID());
  SetSubBlogName(info->getSubBlogName());
}

const WCHAR* UploadData::GetAlbumID() {
  char utf[MY_BLOG_FIELD_MAX * 3 + 1];
  MyBlogConvert2UTF8(m_albumId, utf, (int)sizeof utf);
  if (IsNullWord(utf)) m_albumId[0] = 0;
  return m_albumId;
}

const char* UploadData::GetAlbumIDByChar() {
  if (IsNullWord(m_albumIdUtf)) m_albumIdUtf[0] = 0;
  return m_albumIdUtf;
}

char* UploadData::GetUtfTitle() const { return NewUtf8(m_title); }
char* UploadData::GetUtfAlbumName() const { return NewUtf8(m_albumName); }
char* UploadData::GetUtfAlbumID() { return NewUtf8(GetAlbumID()); }
char* UploadData::GetUtfNote() const { return NewUtf8(m_note); }
char* UploadData::GetUtfTag() const { return NewUtf8(m_tag); }

UploadFile* UploadData::FileAt(int i) const {
  if (i < 0 || i >= m_fileCount) return nullptr;
  auto it = m_files.begin();
  std::advance(it, i);
  return *it;
}

int UploadData::SetFilePath(const char* path) {
  auto* f = new UploadFile();
  if (f == nullptr) return m_fileCount;
  f->setFilePath(path);
  m_files.push_back(f);
  m_totalSize += f->getFileSizeInfo();
  return ++m_fileCount;
}

const char* UploadData::GetFilePath(int i) const {
  UploadFile* f = FileAt(i);
  return f != nullptr ? f->getFilePath() : nullptr;
}

BOOL UploadData::DeleteFilePath(int i) {
  UploadFile* f = FileAt(i);
  if (f == nullptr) return FALSE;
  m_files.remove(f);
  delete f;
  --m_fileCount;
  return TRUE;
}

UINT8 UploadData::GetUploadFileStatus(int i) const {
  UploadFile* f = FileAt(i);
  return f != nullptr ? f->getUploadState() : (UINT8)UPLOAD_STATUS_NONE;
}

void UploadData::SetUploadStatus(int i, UINT8 state) {
  if (m_files.empty()) {
    if (state != UPLOAD_STATUS_WAIT && m_textState != UPLOAD_STATUS_UPLOADED) m_textState = state;
    return;
  }
  UploadFile* f = FileAt(i);
  if (f == nullptr || state == UPLOAD_STATUS_WAIT) return;
  ++m_finished;
  if (state == UPLOAD_STATUS_UPLOADED) {
    ++m_uploaded;
    m_uploadedSize += f->getFileSizeInfo();
  }
  f->setUploadState(state);
}

void UploadData::SetUploadAllStatusToFail() {
  if (m_files.empty()) {
    SysDebugPrintf(MY_BLOG_DBG, "m_listFile IS Empty\n");
    if (m_textState != UPLOAD_STATUS_UPLOADED) m_textState = UPLOAD_STATUS_FAILED;
    return;
  }
  for (UploadFile* f : m_files) {
    if (f->getUploadState() != UPLOAD_STATUS_UPLOADED) f->setUploadState(UPLOAD_STATUS_FAILED);
  }
  m_finished = m_fileCount;
}

void UploadData::SetUploadAllStatusToWait() {
  if (m_textState == UPLOAD_STATUS_FAILED) m_textState = UPLOAD_STATUS_WAIT;
  for (UploadFile* f : m_files) {
    if (f->getUploadState() == UPLOAD_STATUS_FAILED) f->setUploadState(UPLOAD_STATUS_WAIT);
  }
}
