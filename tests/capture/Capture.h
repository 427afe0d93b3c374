// Per-test capture of what the system base reports: assertion reports,
// debug lines (by module), debug UART lines and the last error; the
// diagnostic manager's checkpoint lines where the test links it
// (InstallCheckpoints, CaptureCheckpoints.cpp); and the report policy of
// the test.
//
// Every test case runs in its own process, so the capture starts empty;
// Capture::Reset() empties what Reports() and DebugLines() answer again.
// The observers are installed when the test program starts, in every test
// binary that has the system base (CaptureChecks.cpp); a test must not
// install observers of its own.
//
// Unexpected reports fail the test: at its end, every assertion report of
// the test (Reset() does not forget them for this check) and every fatal
// print that came from no assertion report must match a declaration, or
// the test fails with the report's text:
//
//   capture::ExpectReports(ASSERTION_REQUIRE, "pBuf != NULL");  // that one
//   capture::ExpectReports(ASSERTION_REQUIRE);                  // any REQUIRE
//   capture::ExpectReports();                                   // any report
//
// The test still checks the reports it expects with Reports(). The report
// policy goes back to Target at the start of every test.
//
// Relies on SysTestHooks.h, the host board and the harness's check registry.
#pragma once

#include <string>
#include <vector>

#include "SysBase.h"

namespace capture {

// Target: reports behave as on the phone (fatal at debug level > 0, the run
// ends with KN_STOP_RESET). Return: a fatal report is recorded and returns
// to its caller, so a test can go on after it.
enum class ReportPolicy { Target, Return };

struct Report {
  int kind = 0;
  std::string kindName;
  std::string expression;
  std::string message;  // the saved message the report carried
  std::string file;
  int line = 0;
  std::string text;  // the formatted report
  bool fatal = false;
};

struct DebugLine {
  UINT32 code = 0;
  int module = 0;
  std::string line;     // prefix and message
  std::string message;  // message part
};

// A checkpoint line as the diagnostic manager sends it to the test tool.
struct CheckpointLine {
  UINT32 mid = 0;    // module that printed it
  std::string line;  // "<module>> <text>"
};

// Kinds of ExpectReports beyond the assertion kinds: any report, and a
// fatal print that came from no assertion report (matched by its text).
constexpr int kAnyKind = -1;
constexpr int kFatalPrint = -2;

// Declares reports the test expects: kind (kAnyKind: any) and a text that
// is part of the report's expression, saved message or report text ("":
// any text). Any number of declarations; each covers every report it
// matches.
void ExpectReports(int kind = kAnyKind, const std::string& text = "");

void Install();
void Reset();
void SetReportPolicy(ReportPolicy policy);
ReportPolicy GetReportPolicy();

std::vector<Report> Reports();
std::vector<Report> ReportsOfKind(int kind);
std::vector<DebugLine> DebugLines();
std::vector<DebugLine> DebugLinesOf(int module);
std::vector<std::string> UartLines();
UINT32 LastError();

// Checkpoint lines since the start of the test (or Reset()), in order.
// They are recorded once InstallCheckpoints() has run (library
// test_capture_diag, which links the diagnostic manager).
std::vector<CheckpointLine> Checkpoints();
void InstallCheckpoints();
// Records one line (the checkpoint observer calls it).
void RecordCheckpoint(UINT32 mid, const char* pLine);

// For the end-of-test checks (CaptureChecks.cpp): forget the previous
// test's reports, declarations and policy; fail the test on every report
// no declaration covers.
void TestStart();
void TestEnd();

}  // namespace capture
