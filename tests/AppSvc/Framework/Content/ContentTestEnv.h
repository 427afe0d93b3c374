// Test environment of the content framework: the platform, the main FAT
// volume on a NAND chip model with the SQL layer bound to it (as the
// application services' tests have it), and two stores of the tests' own:
//
// - MemStore, an in-memory store of rows (id, name, score) behind a
//   recording handler: it counts the windowed reads it serves, answers in
//   its own order (ascending id, or the filter's "score" condition), and
//   takes its block size and count from the store;
// - the SQL store, a table "ctest" (id int primary key, name varchar(300),
//   score int, born datetime, wide nvarchar(40)) behind a handler built on
//   the framework's SQL-backed base.
//
// Assertion reports return to the caller.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../../AppSvcTestVolume.h"
#include "Capture.h"
#include "ContentDb2Handler.h"
#include "ContentList.h"
#include "ContentMgr.h"
#include "Harness.h"

namespace contenttest {

// URIs of the two stores, registered before the body runs.
constexpr const char* kMemURI = "test/mem";
constexpr const char* kDbURI = "test/db";

// Runs the body on the test task with everything up (the manager made and
// the two stores registered before the heap baseline).
KnStopReason RunContent(std::function<void()> body);

// ---- In-memory store ----
struct MemRow {
  int id;
  std::string name;
  int score;
};
struct MemStore {
  std::vector<MemRow> rows;
  int blockSize = 5;
  int blockCount = 20;
  int reads = 0;                // windowed reads served
  std::vector<int> readStarts;  // their first positions
  std::vector<int> deleted;     // ids deleted through a handler
  bool withColumns = true;      // handlers name columns (id, name, score)
  void Fill(int n);             // ids 1..n, name "row<id>", score id % 3
};
MemStore& Mem();

// The store's factory, registered under a URI by the test.
class MemFactory : public IContentHandlerFactory {
 public:
  IContentHandler* Create(const ContentString& uri, const CContentFilter* filter) override;
};

// ---- SQL store ----
class TestDbHandler : public CContentDb2MgrBaseHandler {
 public:
  ContentString GetIDColumnName() override { return "id"; }
  ContentString GetTableName() override { return "ctest"; }
  BOOL GetColumnTypes(ContentVector<ContentColumnType>& out) override;
  ContentString GetSequenceKeyName() override { return sequence; }
  ContentString sequence;
};
class TestDbFactory : public IContentHandlerFactory {
 public:
  IContentHandler* Create(const ContentString& uri, const CContentFilter* filter) override;
};
// Makes the table (committed).
void MakeTestTable();

// An observer that records what it hears ("type uri id").
class RecordingObserver : public IContentObserver {
 public:
  void OnChange(ContentChangeType type, ContentString uri, int id, const CContentInput* input,
                const CContentFilter* filter) override;
  std::vector<std::string> heard;
};

// Lets the framework's and the failure lines through to the capture.
void ShowLines();
using appsvctest::Lines;

// UCS-2 text of an ASCII text.
std::vector<WCHAR> W(const char* text);

using appsvctest::ExportDatabase;
using appsvctest::Rows;

}  // namespace contenttest
