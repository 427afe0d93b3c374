// Per-test capture of what the system base reports: assertion reports,
// debug lines (by module), debug UART lines and the last error; and the
// report policy of the test.
//
// Every test case runs in its own process, so the capture starts empty;
// Capture::Reset() empties it again. Observers are installed on first use
// of any function here. Relies on SysTestHooks.h and the host board.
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

}  // namespace capture
