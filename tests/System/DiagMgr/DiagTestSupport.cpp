// Fixtures of the diagnostic manager's tests; see DiagTestSupport.h.
#include "DiagTestSupport.h"

#include <cstring>
#include <memory>

#include "FileMgr.h"
#include "FmTestFiles.h"
#include "MemMgr.h"

namespace diagtest {

// Shared by the seam functions below and the tests. InstallPort leaves its contents alone, so
// records add up until a test clears them.
FakePort gPort;

namespace {
// Built with the same formula as the handle returned by the UART open function below; the two must
// change together, or UART writes are refused.
constexpr HObj kUartHandle = DIAG_UART_DEVICE_UART1 * 65536 + DIAG_UART_PACKET_DIAG;

// The entries are matched to the members of DiagPortSeam by position, so their order matters. The
// lambdas capture nothing, as plain function pointers require, and keep their state in gPort.
const DiagPortSeam kSeam = {
    [](int device, int packetType, DiagPacketReceiver receiver) -> HObj {
      gPort.opened.push_back(packetType);
      gPort.uartReceiver = receiver;
      return device * 65536 + packetType;
    },
    [](HObj h) { gPort.closed.push_back(h); },
    [](HObj h, const char* p, UINT16 n) -> int {
      if (h != kUartHandle) return -1;
      // Copies exactly n bytes, zeros included, so the record outlives the caller's buffer.
      gPort.uart.emplace_back(p, n);
      return n;
    },
    [](int packetType, DiagPacketReceiver) -> HObj {
      // Refused before anything is recorded, so a failed open leaves no entry in `opened`.
      if (packetType == DIAG_USB_PACKET_USER && gPort.failUsbUser) return INVALID_HOBJ;
      gPort.opened.push_back(packetType);
      // A USB handle is simply the packet type, which the write function below compares against.
      return packetType;
    },
    [](HObj h) { gPort.closed.push_back(h); },
    [](HObj h, const char* p, UINT32 n) -> int {
      if (h == DIAG_USB_PACKET_DIAG) {
        gPort.usbDiag.emplace_back(p, n);
      } else if (h == DIAG_USB_PACKET_USER) {
        gPort.usbUser.emplace_back(p, n);
      } else {
        return -1;
      }
      return (int)n;
    },
    [](int packetType, const char* p, UINT32 n) -> int {
      if (packetType != DIAG_USB_PACKET_COMMCONNECTION) return -1;
      gPort.comm.emplace_back(p, n);
      return (int)n;
    },
    [](int level) { gPort.battLevels.push_back(level); },
};
}  // namespace

void InstallPort() { _DiagSetPortSeam(&kSeam); }

// Needs a diagnostic manager that has opened its UART client, since that is where the receiver
// comes from. The message carries no terminating zero.
void Deliver(const std::string& message) {
  ASSERT_NE(gPort.uartReceiver, nullptr);
  // The receiver may keep nothing past the message: a buffer of exactly its
  // length lets AddressSanitizer catch a write behind it.
  std::unique_ptr<char[]> buffer(new char[message.size()]);
  std::memcpy(buffer.get(), message.data(), message.size());
  gPort.uartReceiver(buffer.get(), message.size());
}

KnStopReason RunWithFiles(std::function<void()> body) {
  return RunWithFiles(KN_STOP_IDLE, std::move(body));
}

// The order matters: the volume must be mounted before the folder is made, and the fake port
// installed before the diagnostic manager is created, so that the clients it opens are the fake
// ones.
KnStopReason RunWithFiles(KnStopReason expected, std::function<void()> body) {
  return bmtest::RunOrvel(expected, [body] {
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Debug")));
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    InstallPort();
    TASK_ASSERT(ASSERT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr)));
    harness::MarkHeapBaseline();                        // the managers' own blocks live for the run
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
    body();
    bmtest::Finish();
  });
}

std::string FileText(const char* path) { return fmfiles::ReadFile(path); }

}  // namespace diagtest
