// The board's keys with the kit's keypad, accessory and power-management
// drivers (board/BoardKeypad.h). The key state and the registrations are
// touched only by the kernel's running thread; the call record has a mutex
// because tests read it from the host thread.
#include "board/BoardKeypad.h"

#include <map>
#include <mutex>

#include "BoardDriverTask.h"

namespace {

constexpr int kDriverPriority = 30;
constexpr int kLongPressKindBase = 0x10000;  // driver work kind of a key's long-press timer

// A key that is down: when it went down, and whether its long press was
// reported.
struct HeldKey {
  KnTick since = 0;
  bool longPressed = false;
};

struct KeypadModel {
  KpdDrvCallback_t callback = nullptr;
  HAL_Accessory_Callback_t accessory[2] = {nullptr, nullptr};
  std::map<int, HeldKey> down;
  uint32_t longPressMs = 1000;
  bool backlight = false;
  BoardDriverTask keypadTask{"KPDDRV", kDriverPriority};
  BoardDriverTask accessoryTask{"ACCDRV", kDriverPriority};
};

std::mutex gCallsLock;
std::vector<std::string>* gCalls;
KeypadModel* gModel;

KeypadModel& Model() {
  if (gModel == nullptr) gModel = new KeypadModel();
  return *gModel;
}

void Record(const std::string& line) {
  std::lock_guard<std::mutex> lk(gCallsLock);
  if (gCalls == nullptr) gCalls = new std::vector<std::string>();
  gCalls->push_back(line);
}

const char* ActionName(uint8_t action) {
  switch (action) {
    case KEY_ACTION_PRESS:
      return "press";
    case KEY_ACTION_RELEASE:
      return "release";
    default:
      return "longpress";
  }
}

// Driver task: hands one key action to the registered callback.
void Deliver(int position, uint8_t action) {
  Record("kpd " + std::to_string(position) + " " + ActionName(action));
  KpdDrvCallback_t cb = Model().callback;
  if (cb != nullptr) cb(static_cast<uint8_t>(position), action);
}

KnTick MsToTicks(uint32_t ms) {
  return static_cast<KnTick>(static_cast<uint64_t>(ms) * KN_TICKS_PER_SECOND / 1000);
}

// Driver task: the long press of a key still down.
void DeliverLongPress(int position) {
  auto it = Model().down.find(position);
  if (it != Model().down.end()) it->second.longPressed = true;
  Deliver(position, KEY_ACTION_LONGPRESS);
}

}  // namespace

void KPD_DRV_Register(KpdDrvCallback_t callback) {
  Model().callback = callback;
  Model().keypadTask.Start();
}

void HAL_Accessory_RegisterEventCB(HAL_Accessory_Event_t event, HAL_Accessory_Callback_t callback) {
  if (event != HAL_Accessory_Button_Press && event != HAL_Accessory_Button_Release) return;
  Model().accessory[event] = callback;
  Model().accessoryTask.Start();
}

void PMU_DRV_TurnOnKpdBL() {
  Model().backlight = true;
  Record("pmu kpdbl on");
}

void PMU_DRV_TurnOffKpdBL() {
  Model().backlight = false;
  Record("pmu kpdbl off");
}

void BoardKeyDown(int position) {
  KeypadModel& m = Model();
  const KnTick now = KnGetTicks();
  if (!m.down.emplace(position, HeldKey{now, false}).second) return;
  m.keypadTask.Post([position] { Deliver(position, KEY_ACTION_PRESS); });
  m.keypadTask.RunAt(
      now + MsToTicks(m.longPressMs), [position] { DeliverLongPress(position); },
      kLongPressKindBase + position);
}

void BoardKeyUp(int position) {
  KeypadModel& m = Model();
  auto it = m.down.find(position);
  if (it == m.down.end()) return;
  const HeldKey held = it->second;
  m.down.erase(it);
  m.keypadTask.Cancel(kLongPressKindBase + position);
  // A key held for the whole long-press time is a long press even when it
  // comes up in the very tick the driver's timer is due.
  const KnTick longTicks = MsToTicks(m.longPressMs);
  if (!held.longPressed && static_cast<int32_t>(KnGetTicks() - held.since - longTicks) >= 0)
    m.keypadTask.Post([position] { Deliver(position, KEY_ACTION_LONGPRESS); });
  m.keypadTask.Post([position] { Deliver(position, KEY_ACTION_RELEASE); });
}

bool BoardKeyIsDown(int position) { return Model().down.count(position) != 0; }

void BoardKeypadSetLongPressMs(uint32_t ms) { Model().longPressMs = ms; }

void BoardHeadsetButton(bool pressed) {
  const int event = pressed ? HAL_Accessory_Button_Press : HAL_Accessory_Button_Release;
  Model().accessoryTask.Post([event] {
    Record(event == HAL_Accessory_Button_Press ? "acc press" : "acc release");
    HAL_Accessory_Callback_t cb = Model().accessory[event];
    if (cb != nullptr) cb();
  });
}

bool BoardKeypadBacklightOn() { return Model().backlight; }

std::vector<std::string> BoardKeypadCalls() {
  std::lock_guard<std::mutex> lk(gCallsLock);
  return gCalls != nullptr ? *gCalls : std::vector<std::string>();
}

void BoardKeypadReset() {
  KeypadModel& m = Model();
  m.callback = nullptr;
  m.accessory[0] = m.accessory[1] = nullptr;
  m.down.clear();
  m.longPressMs = 1000;
  m.backlight = false;
  std::lock_guard<std::mutex> lk(gCallsLock);
  if (gCalls != nullptr) gCalls->clear();
}
