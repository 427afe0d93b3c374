// Fixtures of the diagnostic manager's tests: a fake device manager behind
// the port seam (clients with handles, the UART receiver kept so that a test
// can deliver messages the way the UART client does, every write recorded),
// and a platform run with the RAM file system mounted at "/" and the folder
// "/Debug" made, for the tests of the files the manager writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "BmTestSupport.h"
#include "DiagMgr.h"

namespace diagtest {

struct FakePort {
  DiagPacketReceiver uartReceiver = nullptr;
  std::vector<int> opened;        // packet types opened, UART first
  std::vector<HObj> closed;       // client handles closed
  std::vector<std::string> uart;  // replies on the UART client
  std::vector<std::string> usbDiag, usbUser, comm;
  std::vector<int> battLevels;  // battery indications
  bool failUsbUser = false;     // the user client cannot be opened
};
extern FakePort gPort;
// Installs the fake device manager behind the diagnostic port.
void InstallPort();
// Delivers one message as the UART client does: its own buffer of exactly
// the message's length.
void Deliver(const std::string& message);

// Runs `body` as "Orvel" with the memory and file managers created, the RAM
// file system mounted at "/" with "/Debug", the debug level at 1 and the
// diagnostic manager created over the fake port. The run ends when the
// body returns; with `expected`, it must stop for that reason (Harness.h).
KnStopReason RunWithFiles(std::function<void()> body);
KnStopReason RunWithFiles(KnStopReason expected, std::function<void()> body);

// The content of a file as bytes ("<absent>" when it does not exist).
std::string FileText(const char* path);

}  // namespace diagtest
