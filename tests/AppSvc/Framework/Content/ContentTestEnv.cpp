// Test environment of the content framework (see ContentTestEnv.h).
#include "ContentTestEnv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EventMgr.h"
#include "FileMgr.h"

// The file manager's write protection of "/SystemFS".
extern BOOL bSystemFsWriteProtection;

namespace contenttest {
namespace {

// All MemHandler objects work on this one store, so rows that one handler inserts or deletes are
// seen by the next. Its counters and logs build up across handlers too.
MemStore gMem;

// The rows a filter selects: "score = N" or all, ascending id, or
// descending for the order "id desc".
std::vector<MemRow> Selected(const CContentFilter& f) {
  // The result holds copies, so Update and Delete can change gMem.rows while they still use it.
  // For rows made by Fill(6), "score = 2" selects ids 2 and 5.
  std::vector<MemRow> out;
  int score = -1, id = -1;
  // Parsing starts at the beginning of the text, so "score = 1 and id = 4" is read as "score = 1"
  // alone. A value of -1 stands for no condition.
  if (std::sscanf(f.GetWhere().c_str(), "score = %d", &score) != 1) score = -1;
  if (std::sscanf(f.GetWhere().c_str(), "id = %d", &id) != 1) id = -1;
  for (const MemRow& r : gMem.rows)
    if ((score < 0 || r.score == score) && (id < 0 || r.id == id)) out.push_back(r);
  std::sort(out.begin(), out.end(), [](const MemRow& a, const MemRow& b) { return a.id < b.id; });
  // The order text must match exactly; any other text leaves the ascending order.
  if (f.GetOrderBy() == "id desc") std::reverse(out.begin(), out.end());
  return out;
}

CContent RowOf(const MemRow& r) {
  CContent c;
  // Fields are positional and follow the order that GetColumnNames reports: id, name, score.
  // Numbers go in as text, and AddFieldData converts them by the given type.
  c.AddFieldData(CContent::CONTENT_COLUMN_TYPE_INT, std::to_string(r.id).c_str());
  c.AddFieldData(CContent::CONTENT_COLUMN_TYPE_STRING, r.name.c_str());
  c.AddFieldData(CContent::CONTENT_COLUMN_TYPE_INT, std::to_string(r.score).c_str());
  return c;
}

int IntOf(const CContentInput& in, const char* name, int fallback) {
  ContentColumnData d;
  return in.GetColumnData(name, d) ? d.iVal : fallback;
}

class MemHandler : public IContentHandler {
 public:
  void SetFilter(const CContentURI&, const CContentFilter* filter) override {
    // A null filter leaves the handler's present filter in place.
    if (filter != nullptr) m_filter = *filter;
  }
  BOOL GetContents(int from, int count, ContentVector<CContent>& out) override {
    // The read is noted before the window is checked, so a read past the end counts as well.
    gMem.reads++;
    gMem.readStarts.push_back(from);
    std::vector<MemRow> s = Selected(m_filter);
    // The window is cut at the end of the selection. With 10 rows, from 8 and count 5 append
    // positions 8 and 9 and return TRUE, while from 10 appends nothing and returns FALSE.
    for (int i = from; i < from + count && i < (int)s.size(); i++)
      out.push_back(RowOf(s[(size_t)i]));
    return from < (int)s.size() ? TRUE : FALSE;
  }
  int GetCount() override { return (int)Selected(m_filter).size(); }
  int GetBlockSize() override { return gMem.blockSize; }
  int GetBlockCount() override { return gMem.blockCount; }
  ContentString GetIDColumnName() override { return "id"; }
  int GetIndexWithID(int id) override {
    // The position is counted within the filtered, ordered selection. With ids 2 and 5 selected,
    // id 5 is at 1, or at 0 under "id desc".
    std::vector<MemRow> s = Selected(m_filter);
    for (size_t i = 0; i < s.size(); i++)
      if (s[i].id == id) return (int)i;
    return -1;
  }
  int Insert(CContentInput& input) override {
    ContentColumnData name;
    // A missing id becomes -1, which refuses the insert below; a missing score becomes 0.
    MemRow r{IntOf(input, "id", -1), "", IntOf(input, "score", 0)};
    if (input.GetColumnData("name", name) && name.pszVal != nullptr) r.name = name.pszVal;
    if (r.id < 0) return -1;
    gMem.rows.push_back(r);
    return r.id;
  }
  BOOL Insert(ContentVector<CContentInput>& inputs) override {
    // The first refused input ends the batch, and the inputs before it stay in the store.
    for (CContentInput& in : inputs)
      if (Insert(in) < 0) return FALSE;
    return TRUE;
  }
  int Insert(ContentVector<CContentURIInput>&) override { return -1; }
  BOOL Update(CContentInput& input, int id) override {
    BOOL any = FALSE;
    // Here id -1 means every row the filter selects, and any other id bypasses the filter. The
    // selection is taken before the first change, so setting a new score cannot alter which rows
    // are hit.
    std::vector<MemRow> s = Selected(m_filter);
    for (MemRow& r : gMem.rows) {
      bool hit =
          id == -1 ? std::any_of(s.begin(), s.end(), [&](const MemRow& x) { return x.id == r.id; })
                   : r.id == id;
      if (!hit) continue;
      // Only the score can change; an input without that column keeps the row's own value, yet the
      // row still counts as updated.
      r.score = IntOf(input, "score", r.score);
      any = TRUE;
    }
    return any;
  }
  BOOL Delete(int id) override {
    std::vector<MemRow> s = Selected(m_filter);
    size_t before = gMem.rows.size();
    for (auto it = gMem.rows.begin(); it != gMem.rows.end();) {
      bool hit = id == -1 ? std::any_of(s.begin(), s.end(),
                                        [&](const MemRow& x) { return x.id == it->id; })
                          : it->id == id;
      if (hit) {
        // The id is logged before the erase, which invalidates the iterator. The erase returns the
        // next row, so the loop advances by itself only on a miss.
        gMem.deleted.push_back(it->id);
        it = gMem.rows.erase(it);
      } else {
        ++it;
      }
    }
    return gMem.rows.size() < before ? TRUE : FALSE;
  }
  BOOL Delete(ContentVector<int>& ids) override {
    BOOL any = FALSE;
    // Delete(id) stands on the left of the || so that it runs for each id; the other way round,
    // the first success would skip the rest.
    for (int id : ids) any = Delete(id) || any;
    return any;
  }
  BOOL GetColumnNames(ContentStringList& out) override {
    if (!gMem.withColumns) return FALSE;
    out = {"id", "name", "score"};
    return TRUE;
  }
  BOOL GetFilter(CContentFilter& out) override {
    out = m_filter;
    return TRUE;
  }

 private:
  CContentFilter m_filter;
};

WmEventMapEntry kMap[] = {{0xFFFF, 0xFFFF, nullptr}};

}  // namespace

MemStore& Mem() { return gMem; }

void MemStore::Fill(int n) {
  // Only the rows are replaced; reads, readStarts and deleted keep their contents. Fill(3) gives
  // the scores 1, 2 and 0.
  rows.clear();
  for (int i = 1; i <= n; i++) rows.push_back({i, "row" + std::to_string(i), i % 3});
}

IContentHandler* MemFactory::Create(const ContentString& uri, const CContentFilter* filter) {
  MemHandler* h = new MemHandler;
  if (h != nullptr) h->SetFilter(CContentURI(uri), filter);
  return h;
}

BOOL TestDbHandler::GetColumnTypes(ContentVector<ContentColumnType>& out) {
  // The types are positional and must stay in the column order of the table that MakeTestTable
  // creates.
  out = {CContent::CONTENT_COLUMN_TYPE_INT, CContent::CONTENT_COLUMN_TYPE_STRING,
         CContent::CONTENT_COLUMN_TYPE_INT, CContent::CONTENT_COLUMN_TYPE_DATETIME,
         CContent::CONTENT_COLUMN_TYPE_NSTRING};
  return TRUE;
}

IContentHandler* TestDbFactory::Create(const ContentString& uri, const CContentFilter* filter) {
  TestDbHandler* h = new TestDbHandler;
  if (h != nullptr) h->SetFilter(CContentURI(uri), filter);
  return h;
}

void MakeTestTable() {
  TASK_ASSERT(ASSERT_LE(0, Db2QueryEx("create table ctest (id int primary key, name varchar(300), "
                                      "score int, born datetime, wide nvarchar(40))")));
  Db2Commit();
}

void RecordingObserver::OnChange(ContentChangeType type, ContentString uri, int id,
                                 const CContentInput*, const CContentFilter*) {
  // The input and the filter are not recorded. A change of type 1 on "test/mem" with id 4 reads "1
  // test/mem 4".
  heard.push_back(std::to_string((int)type) + " " + std::string(uri.c_str()) + " " +
                  std::to_string(id));
}

void ShowLines() { appsvctest::ShowLines({MID_CONTENTFWK, MID_EXCEPTION}); }

std::vector<WCHAR> W(const char* text) {
  std::vector<WCHAR> w;
  // Going through unsigned char prevents sign extension: the byte 0xE9 becomes 0x00E9, not 0xFFE9.
  // The terminator is part of the vector, so W("ab") has size 3.
  for (const char* p = text; *p != '\0'; p++) w.push_back((WCHAR)(unsigned char)*p);
  w.push_back(0);
  return w;
}

KnStopReason RunContent(std::function<void()> body) {
  capture::Install();
  // This is set before the kernel runs, so reports raised during the bring-up return to their
  // caller too.
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel([&]() {
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpPlatform()));
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpVolume()));
    bSystemFsWriteProtection = FALSE;
    TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, appsvctest::BringUpDatabase("ContentTest", kMap)));
    IContentMgr* m = CContentMgr::Instance();
    // The manager is handed pointers to the factories, so they are static and outlive the body.
    static MemFactory mem;
    static TestDbFactory db;
    TASK_ASSERT(ASSERT_TRUE(m->RegisterHandler(kMemURI, &mem)));
    TASK_ASSERT(ASSERT_TRUE(m->RegisterHandler(kDbURI, &db)));
    harness::MarkHeapBaseline();
    capture::Reset();  // the volume's bring-up reports are not the test's
    body();
  });
}

}  // namespace contenttest
