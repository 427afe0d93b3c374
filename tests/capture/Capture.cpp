// Capture of reports and debug lines through the system base's test hooks;
// UART lines come from the board's capture; the end-of-test check of
// reports nobody declared. See Capture.h.
#include "Capture.h"

#include <gtest/gtest.h>

#include <mutex>

#include "SysTestHooks.h"
#include "board/Board.h"

namespace capture {
namespace {

std::mutex gLock;
std::vector<Report> gReports;
std::vector<DebugLine> gLines;
std::vector<CheckpointLine> gCheckpoints;
// Every report and stray fatal print of the test, for the end-of-test
// check: Reset() leaves these.
std::vector<Report> gTestReports;
struct Expectation {
  int kind;
  std::string text;
};
std::vector<Expectation> gExpected;
ReportPolicy gPolicy = ReportPolicy::Target;
bool gInstalled = false;

std::string Str(const char* s) { return s != nullptr ? s : ""; }

BOOL OnReport(const SysAssertInfo* info) {
  std::lock_guard<std::mutex> g(gLock);
  Report r;
  r.kind = info->kind;
  r.kindName = Str(info->kindName);
  r.expression = Str(info->expression);
  r.message = Str(info->message);
  r.file = Str(info->file);
  r.line = info->line;
  r.text = Str(info->report);
  r.fatal = info->fatal != FALSE;
  gReports.push_back(r);
  gTestReports.push_back(r);
  return (info->fatal && gPolicy == ReportPolicy::Return) ? TRUE : FALSE;
}

void OnDebugLine(const SysDebugLineInfo* info) {
  std::lock_guard<std::mutex> g(gLock);
  gLines.push_back(DebugLine{info->code, info->module, Str(info->line), Str(info->message)});
  if (info->code != 0 || info->module != MID_EXCEPTION) return;
  // The fatal print: the fatal path of a report prints that report's text;
  // any other fatal print is a report of its own.
  std::string message = Str(info->message);
  if (!gTestReports.empty() && gTestReports.back().fatal && !message.empty() &&
      gTestReports.back().text.rfind(message, 0) == 0)
    return;
  Report r;
  r.kind = kFatalPrint;
  r.kindName = "fatal print";
  r.message = message;
  r.text = Str(info->line);
  r.fatal = true;
  gTestReports.push_back(r);
}

bool Covers(const Expectation& e, const Report& r) {
  if (e.kind != kAnyKind && e.kind != r.kind) return false;
  return e.text.empty() || r.expression.find(e.text) != std::string::npos ||
         r.message.find(e.text) != std::string::npos || r.text.find(e.text) != std::string::npos;
}

}  // namespace

void Install() {
  if (gInstalled) return;
  gInstalled = true;
  _SysSetAssertObserver(OnReport);
  _SysSetDebugLineObserver(OnDebugLine);
}

void Reset() {
  Install();
  std::lock_guard<std::mutex> g(gLock);
  gReports.clear();
  gLines.clear();
  gCheckpoints.clear();
  BoardUartClearCapture();
}

void SetReportPolicy(ReportPolicy policy) {
  Install();
  std::lock_guard<std::mutex> g(gLock);
  gPolicy = policy;
}

ReportPolicy GetReportPolicy() {
  std::lock_guard<std::mutex> g(gLock);
  return gPolicy;
}

std::vector<Report> Reports() {
  Install();
  std::lock_guard<std::mutex> g(gLock);
  return gReports;
}

std::vector<Report> ReportsOfKind(int kind) {
  std::vector<Report> out;
  for (auto& r : Reports())
    if (r.kind == kind) out.push_back(r);
  return out;
}

std::vector<DebugLine> DebugLines() {
  Install();
  std::lock_guard<std::mutex> g(gLock);
  return gLines;
}

std::vector<DebugLine> DebugLinesOf(int module) {
  std::vector<DebugLine> out;
  for (auto& l : DebugLines())
    if (l.module == module) out.push_back(l);
  return out;
}

void RecordCheckpoint(UINT32 mid, const char* pLine) {
  std::lock_guard<std::mutex> g(gLock);
  gCheckpoints.push_back(CheckpointLine{mid, Str(pLine)});
}

std::vector<CheckpointLine> Checkpoints() {
  std::lock_guard<std::mutex> g(gLock);
  return gCheckpoints;
}

std::vector<std::string> UartLines() { return BoardUartLines(); }

UINT32 LastError() { return SysGetLastError(); }

void ExpectReports(int kind, const std::string& text) {
  std::lock_guard<std::mutex> g(gLock);
  gExpected.push_back(Expectation{kind, text});
}

void TestStart() {
  Install();
  std::lock_guard<std::mutex> g(gLock);
  gReports.clear();
  gLines.clear();
  gCheckpoints.clear();
  gTestReports.clear();
  gExpected.clear();
  gPolicy = ReportPolicy::Target;
}

void TestEnd() {
  std::vector<Report> unexpected;
  {
    std::lock_guard<std::mutex> g(gLock);
    for (const Report& r : gTestReports) {
      bool covered = false;
      for (const Expectation& e : gExpected) covered = covered || Covers(e, r);
      if (!covered) unexpected.push_back(r);
    }
  }
  for (const Report& r : unexpected)
    ADD_FAILURE_AT(r.file.empty() ? "(no file)" : r.file.c_str(), r.line)
        << "unexpected " << (r.kind == kFatalPrint ? "fatal report" : "assertion report")
        << " (capture::ExpectReports declares an expected one):\n"
        << r.text;
}

}  // namespace capture
