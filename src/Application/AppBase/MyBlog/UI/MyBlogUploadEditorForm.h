// What the upload editor knows of a post apart from its windows: the
// destination site's item rules read as letters ('m' mandatory, 'o'
// optional, 'f' not shown; for albums 't' creatable), the row list the
// settings-dialog movie asks for, the attached files under their keys
// ("file0" to "file99", walked in the byte order of the key texts), the
// key of a file row's delete button, and the checks a post must pass
// before it is stored.
//
// Relies on the blog service's site records, the memory manager, the
// time manager (the key numbers' seed) and the blog utilities.
#pragma once

#include <cstring>
#include <map>

#include "MyBlogDefs.h"
#include "blogsvc/BlogSvc.h"

// ---- Item rules ----------------------------------------------------------------------------
BOOL MyBlogItemIsMandatory(char letter);
BOOL MyBlogItemIsOptional(char letter);
// A row is shown unless its letter is 'f' or 'F'.
BOOL MyBlogItemIsShown(char letter);
BOOL MyBlogAlbumIsCreatable(char letter);

// ---- Row list ------------------------------------------------------------------------------
constexpr int MY_BLOG_EDITOR_ROW_TEXT_MAX = 600;  // bytes of the composed row list
constexpr int MY_BLOG_FLASH_ANSWER_MAX = 200;     // characters of an answer to the movie

// The row keys of the editor's movie.
constexpr const char* MY_BLOG_KEY_ADD = "LabelAddtext";
constexpr const char* MY_BLOG_KEY_TITLE = "LabelTitleText";
constexpr const char* MY_BLOG_KEY_BLOG = "LabelBlogText";
constexpr const char* MY_BLOG_KEY_NOTE = "LabelNoteText";
constexpr const char* MY_BLOG_KEY_PRIVACY = "LabelPrivacyCombo";
constexpr const char* MY_BLOG_KEY_ALBUM = "LabelAlbumText";
constexpr const char* MY_BLOG_KEY_TAG = "LabelTagText";

// "sCnt=%d" and one "&idx%d=<type>&uK%d=<key>" per shown row, in the
// fixed order add, title, sub-blog, text, privacy, album, tags; the number
// of rows.
int MyBlogEditorRowList(const BlogSvcItem& item, char* out, int size);

// ---- Attachments -----------------------------------------------------------------------------
constexpr int MY_BLOG_ATTACH_KEY_SIZE = 51;    // bytes of a key buffer
constexpr int MY_BLOG_ATTACH_NUMBER_MAX = 99;  // keys are file0 to file99

// The files of a post under their keys. Keys and paths are blocks of the
// platform heap owned by the table: a path handed to Attach is taken over.
class MyBlogAttachments {
 public:
  MyBlogAttachments();
  ~MyBlogAttachments();
  MyBlogAttachments(const MyBlogAttachments&) = delete;
  MyBlogAttachments& operator=(const MyBlogAttachments&) = delete;

  // Takes the path under a new key (a free number drawn at random) and
  // returns the key; NULL (the path freed) when ten files are attached or
  // memory is short.
  const char* Attach(char* path);
  // Removes the file of the key, freeing its number; FALSE when none.
  BOOL Remove(const char* key);
  void Clear();
  int Count() const { return (int)m_files.size(); }
  // The i-th file in key order (NULL past the end), with its key.
  const char* PathAt(int i, const char** key = nullptr) const;
  // The path under a key; NULL when none.
  const char* PathOf(const char* key) const;

 private:
  struct KeyLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
  };
  int DrawNumber() const;

  int m_numbers[MY_BLOG_MEDIA_COUNT_MAX];  // -1 = free
  std::map<char*, char*, KeyLess> m_files;
};

// The attachment key of a delete tap's parameter text ("uK=<key>&btype=3",
// the type compared without case) into key (size bytes); FALSE when the
// text is no delete tap.
BOOL MyBlogEditorDeleteKey(const char* param, char* key, int size);

// ---- Checks of a post -------------------------------------------------------------------------
// String ids of the refusals.
constexpr INT32 MY_BLOG_STR_NEED_FILE = (72 << 16) | 379;
constexpr INT32 MY_BLOG_STR_NEED_TITLE = (72 << 16) | 382;
constexpr INT32 MY_BLOG_STR_NEED_ALBUM = (72 << 16) | 375;
constexpr INT32 MY_BLOG_STR_NEED_TEXT = (72 << 16) | 380;
constexpr INT32 MY_BLOG_STR_NEED_TAGS = (72 << 16) | 377;
constexpr INT32 MY_BLOG_STR_FILE_MISSING = 540;

// What a post holds when it is sent.
struct MyBlogPostFields {
  int fileCount;
  BOOL titleEmpty;
  BOOL textEmpty;
  BOOL tagsEmpty;
  BOOL albumNameEmpty;    // the site's album name
  BOOL subBlogNameEmpty;  // the site's sub-blog name
};

// The refusal of the site's rules that comes first (files, then title,
// album, sub-blog, text, tags); 0 when the post passes. The files' presence
// on the volume is checked apart (MyBlogMissingFile), between the first
// check and the others.
INT32 MyBlogCheckFiles(const BlogSvcItem& item, int fileCount);
INT32 MyBlogCheckFields(const BlogSvcItem& item, const MyBlogPostFields& post);
// The first attached file that cannot be opened for reading; NULL when all
// can.
const char* MyBlogMissingFile(const MyBlogAttachments& files);
