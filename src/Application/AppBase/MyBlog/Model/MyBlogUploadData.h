// One post being prepared: its texts (UCS-2, cut to their fields), the
// destination site, album and sub-blog, the privacy and new-album flags,
// the group key that marks every request of the post, and the selected
// files with their upload states and the running counts and sizes that the
// upload screens show.
//
// Relies on the blog utilities (the file object, text conversion) and the
// time manager (the group key's seed).
#pragma once

#include <list>

#include "MyBlogDefs.h"
#include "MyBlogUtil.h"

enum UploadStatus : UINT8 {
  UPLOAD_STATUS_NONE = 0,
  UPLOAD_STATUS_WAIT = 1,
  UPLOAD_STATUS_PROGRESS = 2,
  UPLOAD_STATUS_UPLOADED = 3,
  UPLOAD_STATUS_FAILED = 4,
};

class UploadFile : public MyBlogFile {
 public:
  UploadFile();
  ~UploadFile() override = default;
  // Copies up to MY_BLOG_PATH_MAX bytes of the path (NULL empties it).
  void setFilePath(const char* path);
  const char* getFilePath() const { return m_path; }
  // The file's current size; 0 when it cannot be read.
  UINT32 getFileSizeInfo();
  void setUploadState(UINT8 state) { m_state = state; }
  UINT8 getUploadState() const { return m_state; }

 private:
  UINT8 m_state;
  char m_path[MY_BLOG_PATH_MAX + 1];
};

class UploadData : public CMObject {
 public:
  UploadData();
  ~UploadData() override;
  UploadData(const UploadData&) = delete;
  UploadData& operator=(const UploadData&) = delete;

  // Texts: copies cut to their fields; NULL empties the field.
  void SetTitle(const WCHAR* s);
  void SetNote(const WCHAR* s);
  void SetTag(const WCHAR* s);
  void SetAlbumID(const WCHAR* s);
  void SetAlbumName(const WCHAR* s);
  void SetSubBlogID(const WCHAR* s);
  void SetSubBlogName(const WCHAR* s);
  void SetBlogID(const WCHAR* s);
  void SetBlogName(const WCHAR* s);
  void SetAlbumIDByChar(const char* s);
  void SetPrivacy(BOOL b) { m_privacy = b ? TRUE : FALSE; }
  void SetNewAlbumIsCreated(BOOL b) { m_newAlbum = b ? TRUE : FALSE; }
  void SetUploadDataTotalSize(UINT32 n) { m_totalSizeSet = n; }
  void SetUploadedFileSize(UINT32 n) { m_uploadedSize += n; }
  void SetGkey(int key) { m_groupKey = key; }
  // The site's blog id and name, its last album (id and name) and its
  // sub-blog.
  void SetUploadInfoFromBlogInfo(const class BlogSvcBlogInfo* info);

  const WCHAR* GetTitle() const { return m_title; }
  const WCHAR* GetNote() const { return m_note; }
  const WCHAR* GetTag() const { return m_tag; }
  // An id stored as "null" reads back (and stays) empty.
  const WCHAR* GetAlbumID();
  const char* GetAlbumIDByChar();
  const WCHAR* GetAlbumName() const { return m_albumName; }
  const WCHAR* GetSubBlogID() const { return m_subBlogId; }
  const WCHAR* GetSubBlogName() const { return m_subBlogName; }
  const WCHAR* GetBlogID() const { return m_blogId; }
  const WCHAR* GetBlogName() const { return m_blogName; }
  BOOL GetPrivacy() const { return m_privacy; }
  BOOL GetNewAlbumIsCreated() const { return m_newAlbum; }
  int GetGkey() const { return m_groupKey; }
  UINT32 GetUploadDataTotalSize() const { return m_totalSizeSet; }
  UINT32 GetTotalFileSize() const { return m_totalSize; }
  UINT32 GetUploadedFileSize() const { return m_uploadedSize; }
  int GetFinishedCount() const { return m_finished; }
  int GetUploadedCount() const { return m_uploaded; }
  // New UTF-8 copies (free with MemFree); NULL when memory is short.
  char* GetUtfTitle() const;
  char* GetUtfAlbumName() const;
  char* GetUtfAlbumID();
  char* GetUtfNote() const;
  char* GetUtfTag() const;

  // Files.
  // Appends a waiting file and adds its size to the total; the new count.
  int SetFilePath(const char* path);
  int GetFileCount() const { return m_fileCount; }
  const char* GetFilePath(int i) const;
  BOOL DeleteFilePath(int i);
  UINT8 GetUploadFileStatus(int i) const;
  // A state other than waiting counts the file finished; uploaded also
  // counts it and its size as uploaded. A post without files is sent as
  // its text alone: the state its one answer gives is the text's.
  void SetUploadStatus(int i, UINT8 state);
  void SetUploadAllStatusToFail();
  void SetUploadAllStatusToWait();
  // The state of a post without files (waiting until it is answered).
  UINT8 GetTextUploadStatus() const { return m_textState; }

 private:
  UploadFile* FileAt(int i) const;

  std::list<UploadFile*> m_files;
  int m_fileCount;
  int m_finished;
  int m_uploaded;
  UINT8 m_textState;
  UINT32 m_totalSize;
  UINT32 m_uploadedSize;
  UINT32 m_totalSizeSet;
  WCHAR m_title[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_note[MY_BLOG_NOTE_MAX + 1];
  WCHAR m_tag[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_albumId[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_albumName[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_subBlogId[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_subBlogName[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_blogId[MY_BLOG_FIELD_MAX + 1];
  WCHAR m_blogName[MY_BLOG_FIELD_MAX + 1];
  char m_albumIdUtf[MY_BLOG_FIELD_MAX + 1];
  BOOL m_newAlbum;
  BOOL m_privacy;
  int m_groupKey;
};

// A new group key: rand() % 1000 after seeding with the local time.
int MyBlogMakeGroupKey();
