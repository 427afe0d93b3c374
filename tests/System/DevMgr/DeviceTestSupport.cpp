// Shared set-up of the device tests (DeviceTestSupport.h).
#include "DeviceTestSupport.h"

#include <cstring>
#include <string>

#include "FileMgr.h"
#include "PlatformTask.h"

namespace devtest {

namespace {

BOOL RecordNotify(WmState* pState, WmEvent* pEvent) {
  reinterpret_cast<NotifyTrace*>(pState)->events.push_back(pEvent->notify);
  return TRUE;
}

WmEventMapEntry kNotifyMap[] = {{EV_NOTIFY, EV_NOTIFY, RecordNotify}, {0, 0, nullptr}};

}  // namespace

void BootDevicePlatform() {
  StartTestMainTask();
  TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
  harness::MarkHeapBaseline();
}

std::vector<std::string> NotifyTrace::Codes() const {
  std::vector<std::string> out;
  for (const WmNotifyEvent& e : events)
    out.push_back(std::to_string(e.nType) + ":" + std::to_string(e.param1));
  return out;
}

void ListenAsMainHandler(NotifyTrace* trace) {
  static WmEventHandler desc = {"PhsTrace", nullptr, nullptr};
  HEHGroup g = WmCreateEHGroup("PhsGroup", &desc);
  TASK_ASSERT(ASSERT_NE(g, INVALID_HOBJ));
  HEventHandler h = WmCreateEventHandler("PhsTrace", reinterpret_cast<WmState*>(trace), kNotifyMap,
                                         g, EM_EH_CREATE_START);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  harness::MarkHeapBaseline();
}

void ListenByName(const char* name, NotifyTrace* trace) {
  HEventHandler h = WmCreateEventHandler(name, reinterpret_cast<WmState*>(trace), kNotifyMap,
                                         INVALID_HOBJ, EM_EH_CREATE_START);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  harness::MarkHeapBaseline();
}

void AddRecordingMember(NotifyTrace* trace) {
  HEventHandler h = WmCreateEventHandler("PhsMember", reinterpret_cast<WmState*>(trace), kNotifyMap,
                                         WmGetEHGroupByName("PhsGroup"), EM_EH_CREATE_START);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  harness::MarkHeapBaseline();
}

void MountRamVolumeWithDebugFolder() {
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Debug")));
  SysSetModuleStatus(MID_FILEMGR, SYS_MODULE_STATUS_INITIALIZED);
  harness::MarkHeapBaseline();
}

}  // namespace devtest
