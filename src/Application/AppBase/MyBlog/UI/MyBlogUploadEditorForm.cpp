// The upload editor's post apart from its windows (MyBlogUploadEditorForm.h).
//
// Relies on the memory manager, the file manager, the time manager and
// the blog utilities.
#include "MyBlogUploadEditorForm.h"

#include <cstdio>
#include <cstdlib>

#include "FileMgr.h"
#include "MemMgr.h"
#include "MyBlogFlashUtil.h"
#include "MyBlogUtil.h"
#include "TimeMgr.h"

// ---- Item rules ------------------------------------------------------------------------------

BOOL MyBlogItemIsMandatory(char letter) { return letter == 'm' || letter == 'M'; }
BOOL MyBlogItemIsOptional(char letter) { return letter == 'o' || letter == 'O'; }
// Any letter except f counts as shown, so an unset or unknown one shows the item as well.
BOOL MyBlogItemIsShown(char letter) { return letter != 'f' && letter != 'F'; }
BOOL MyBlogAlbumIsCreatable(char letter) { return letter == 't' || letter == 'T'; }

// ---- Row list ----------------------------------------------------------------------------------

namespace {

// A row of the editor: the type and key texts written to the list, and a member pointer that picks
// the site's rule for it out of BlogSvcItem.
struct EditorRow {
  const char* type;
  const char* key;
  BlogSvcItemRule BlogSvcItem::*rule;  // null: always shown
};

// The order here is the order of the rows in the output.
const EditorRow kEditorRows[] = {
    {"112", MY_BLOG_KEY_ADD, nullptr},
    {"202", MY_BLOG_KEY_TITLE, &BlogSvcItem::title},
    {"201", MY_BLOG_KEY_BLOG, &BlogSvcItem::subBlog},
    {"202", MY_BLOG_KEY_NOTE, &BlogSvcItem::content},
    {"501", MY_BLOG_KEY_PRIVACY, &BlogSvcItem::privacy},
    {"201", MY_BLOG_KEY_ALBUM, &BlogSvcItem::album},
    {"202", MY_BLOG_KEY_TAG, &BlogSvcItem::tag},
};

}  // namespace

// Writes the shown rows as one parameter text and returns their number. With only the first two
// rows shown, it starts "sCnt=2&idx0=112&uK0=" and goes on with "&idx1=202&uK1=" after the first
// key.
int MyBlogEditorRowList(const BlogSvcItem& item, char* out, int size) {
  char rows[MY_BLOG_EDITOR_ROW_TEXT_MAX] = {0};
  int n = 0;
  for (const EditorRow& r : kEditorRows) {
    if (r.rule != nullptr && !MyBlogItemIsShown((item.*r.rule).required)) continue;
    const size_t used = std::strlen(rows);
    std::snprintf(rows + used, sizeof rows - used, "&idx%d=%s&uK%d=%s", n, r.type, n, r.key);
    // Counts shown rows only, so the numbering has no gaps where a row is left out.
    ++n;
  }
  // The count comes first in the text but is known only after the loop, hence the separate buffer
  // for the rows.
  std::snprintf(out, (size_t)size, "sCnt=%d%s", n, rows);
  return n;
}

// ---- Attachments
// ---------------------------------------------------------------------------------

MyBlogAttachments::MyBlogAttachments() : m_files() {
  // -1 marks a free slot; Attach looks for it and Remove puts it back.
  for (int& n : m_numbers) n = -1;
}

MyBlogAttachments::~MyBlogAttachments() { Clear(); }

// Draws until it finds a number no slot holds. This ends only if some number is free; Attach calls
// it after finding a free slot.
int MyBlogAttachments::DrawNumber() const {
  // Equal time values give the same sequence again; the check against the slots then moves on to
  // the next number.
  std::srand((unsigned)TmGetLocalTime());
  for (;;) {
    const int n = std::rand() % (MY_BLOG_ATTACH_NUMBER_MAX + 1);
    bool used = false;
    for (int k : m_numbers) used = used || k == n;
    if (!used) return n;
  }
}

// Takes over path whatever the outcome: it is stored, or freed when null is returned. The key
// returned belongs to this object and is valid until Remove or Clear.
const char* MyBlogAttachments::Attach(char* path) {
  int slot = -1;
  for (int i = 0; i < MY_BLOG_MEDIA_COUNT_MAX && slot < 0; ++i)
    if (m_numbers[i] == -1) slot = i;
  if (slot < 0) {
    // The key table bounds the post: an eleventh file is not attached.
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAttachments::Attach : %d files attached already\n",
                   MY_BLOG_MEDIA_COUNT_MAX);
    MemFree(path);
    return nullptr;
  }
  char* key = static_cast<char*>(MemAlloc(MY_BLOG_ATTACH_KEY_SIZE));
  if (key == nullptr) {
    MemFree(path);
    return nullptr;
  }
  const int number = DrawNumber();
  std::snprintf(key, MY_BLOG_ATTACH_KEY_SIZE, "file%d", number);
  m_numbers[slot] = number;
  m_files[key] = path;
  return key;
}

BOOL MyBlogAttachments::Remove(const char* key) {
  if (key == nullptr) return FALSE;
  auto it = m_files.find(const_cast<char*>(key));
  if (it == m_files.end()) return FALSE;
  // Skips the four letters of "file": "file7" gives 7, whose slot becomes free again.
  const int number = std::atoi(it->first + 4);
  for (int& n : m_numbers)
    if (n == number) n = -1;
  // Both pointers are saved before the erase, which invalidates the iterator; the strings are
  // freed once the map no longer refers to them.
  char* k = it->first;
  char* p = it->second;
  m_files.erase(it);
  MemFree(k);
  MemFree(p);
  return TRUE;
}

void MyBlogAttachments::Clear() {
  for (auto& [k, p] : m_files) {
    MemFree(k);
    MemFree(p);
  }
  m_files.clear();
  for (int& n : m_numbers) n = -1;
}

// Counts through the map in its own order, which need not be the order of attaching, so an index
// holds only until the next change. Past the end it returns null and leaves key untouched.
const char* MyBlogAttachments::PathAt(int i, const char** key) const {
  if (i < 0) return nullptr;
  for (const auto& [k, p] : m_files) {
    if (i-- != 0) continue;
    if (key != nullptr) *key = k;
    return p;
  }
  return nullptr;
}

const char* MyBlogAttachments::PathOf(const char* key) const {
  if (key == nullptr) return nullptr;
  auto it = m_files.find(const_cast<char*>(key));
  return it == m_files.end() ? nullptr : it->second;
}

// Extracts the key from the parameter of a delete button and returns FALSE for any other
// parameter, leaving key unwritten.
BOOL MyBlogEditorDeleteKey(const char* param, char* key, int size) {
  if (param == nullptr || key == nullptr || size <= 0) return FALSE;
  // "btype=3" anywhere after the key, without regard to case.
  bool isDelete = false;
  const char kType[] = "btype=3";
  for (const char* p = param; *p != 0 && !isDelete; ++p) {
    size_t i = 0;
    while (kType[i] != 0 && p[i] != 0 &&
           (p[i] == kType[i] || (p[i] >= 'A' && p[i] <= 'Z' && p[i] - 'A' + 'a' == kType[i])))
      ++i;
    isDelete = kType[i] == 0;
  }
  const int amp = MyBlogCropUk(param, "&");  // 1-based
  // For "uK=file7&btype=3" the ampersand is at 9, so the length is 9 - 1 - 3 = 5, the text
  // "file7".
  const int length = amp - 1 - 3;            // after "uK="
  if (!isDelete || std::strncmp(param, "uK=", 3) != 0 || length <= 0) return FALSE;
  // A key longer than the buffer is cut to size - 1 characters to leave room for the terminator.
  const int n = length < size - 1 ? length : size - 1;
  std::memcpy(key, param + 3, (size_t)n);
  key[n] = 0;
  return TRUE;
}

// ---- Checks of a post
// -------------------------------------------------------------------------------

INT32 MyBlogCheckFiles(const BlogSvcItem& item, int fileCount) {
  if (fileCount > 0) return 0;
  const char photo = item.photo.required;
  const char video = item.video.required;
  // Without files, a post fails if either kind is mandatory or if both are optional. One optional
  // kind with the other switched off passes.
  if (MyBlogItemIsMandatory(photo) || MyBlogItemIsMandatory(video) ||
      (MyBlogItemIsOptional(photo) && MyBlogItemIsOptional(video)))
    return MY_BLOG_STR_NEED_FILE;
  return 0;
}

// Returns the message of the first mandatory field found empty, or 0, so the order of the checks
// decides what the user is told first.
INT32 MyBlogCheckFields(const BlogSvcItem& item, const MyBlogPostFields& post) {
  if (MyBlogItemIsMandatory(item.title.required) && post.titleEmpty) return MY_BLOG_STR_NEED_TITLE;
  if (MyBlogItemIsMandatory(item.album.required) && post.albumNameEmpty)
    return MY_BLOG_STR_NEED_ALBUM;
  if (MyBlogItemIsMandatory(item.subBlog.required) && post.subBlogNameEmpty)
    return MY_BLOG_STR_NEED_ALBUM;
  if (MyBlogItemIsMandatory(item.content.required) && post.textEmpty) return MY_BLOG_STR_NEED_TEXT;
  if (MyBlogItemIsMandatory(item.tag.required) && post.tagsEmpty) return MY_BLOG_STR_NEED_TAGS;
  return 0;
}

// Tests each file by opening it for reading and closing it at once. The path returned still
// belongs to files; null means that all opened or that there are none.
const char* MyBlogMissingFile(const MyBlogAttachments& files) {
  for (int i = 0; i < files.Count(); ++i) {
    const char* path = files.PathAt(i);
    const HFile h = FmOpenFile(path, FM_READ);
    if (h == INVALID_HOBJ) return path;
    FmCloseFile(h);
  }
  return nullptr;
}
