// Capture of reports and debug lines through the system base's test hooks;
// UART lines come from the board's capture. See Capture.h.
#include "Capture.h"

#include <mutex>

#include "SysTestHooks.h"
#include "board/Board.h"

namespace capture {
namespace {

std::mutex gLock;
std::vector<Report> gReports;
std::vector<DebugLine> gLines;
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
  return (info->fatal && gPolicy == ReportPolicy::Return) ? TRUE : FALSE;
}

void OnDebugLine(const SysDebugLineInfo* info) {
  std::lock_guard<std::mutex> g(gLock);
  gLines.push_back(DebugLine{info->code, info->module, Str(info->line), Str(info->message)});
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

std::vector<std::string> UartLines() { return BoardUartLines(); }

UINT32 LastError() { return SysGetLastError(); }

}  // namespace capture
