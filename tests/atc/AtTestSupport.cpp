// Shared set-up of the maker's AT command tests (AtTestSupport.h).
#include "AtTestSupport.h"

#include "BoardFlash.h"
#include "Capture.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "SysConfig.h"
#include "at_CsTeam.h"

namespace attest {

void Boot() {
  StartTestMainTask();
  _SysResetConfigParams();
  ATC_Reset();
  ATC_Run();
  AT_CsTeamInit();
}

void Run(const std::function<void()>& body,
         const std::function<void(hostnand::NandChip&)>& prepare) {
  static std::unique_ptr<hostnand::NandChip> chip;
  chip = boardflash::MakeFormatted();
  if (prepare) prepare(*chip);
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    Boot();
    body();
  });
}

Lines Take(UInt8 chan) {
  Lines t = ATC_Transcript(chan);
  ATC_ClearTranscript(chan);
  return t;
}

Lines Command(const std::string& line, UInt8 chan) {
  Take(chan);
  ATC_PostCmdLine(chan, line.c_str());
  return Take(chan);
}

}  // namespace attest
