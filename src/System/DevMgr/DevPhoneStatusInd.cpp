// The indications of the phone-status device (DevPhoneStatus.h): accessory
// insertion and removal from one table of accessories (flag, charging or
// item change, notification code), state changes, battery level and loss
// of service. Each updates the store first; only once the module is
// initialised (and, for accessories, while the phone is not powering off)
// does it wake the display side, switch the key light on and broadcast an
// EV_NOTIFY to the main handler of every event-handler group.
//
// Relies on the phone-status store, the event manager (WmSendEvent), the
// boot manager (power save, wake, low-power mode, power-off state) and the
// NV items (the sleep time-out).
#include <cstring>

#include "BootMgr.h"
#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "NvMgr.h"

namespace {

PhsKeyBacklightFn gpfKeySetBacklight = nullptr;

// What an accessory's insertion or removal does to the store beside its flag.
enum class PhsEffect : UINT8 {
  None,
  Charging,              // PS_BATTCHARGE := 1
  NotCharging,           // PS_BATTCHARGE := 2
  NotChargingUnlessUsb,  // PS_BATTCHARGE := 2 unless USB is inserted
  NotChargingUnlessTa,   // PS_BATTCHARGE := 2 unless the charger is inserted
  TtyInserted,           // PS_TTY := 1
  TtyRemoved,            // PS_TTY := 2
  TvOutInserted,         // PS_TVOUT := 1
  TvOutRemoved,          // PS_TVOUT := 2
};

constexpr UINT16 kNoCode = 0;  // nothing is broadcast

struct PhsAccessoryRow {
  int devType;
  bool canInsert;
  PhsEffect insertEffect;
  UINT16 insertCode;
  PhsEffect removeEffect;
  UINT16 removeCode;
};

// The hall sensor has no notification code of its own; its indications set
// and clear its flag and wake the display side but broadcast nothing, since
// any other code would tell listeners of an accessory that is not there.
constexpr PhsAccessoryRow kAccessories[] = {
    {PS_DEV_TA, true, PhsEffect::Charging, TA_INSERTED, PhsEffect::NotChargingUnlessUsb,
     TA_REMOVED},
    {PS_DEV_EARMIC, true, PhsEffect::None, EAR_MIC_INSERTED, PhsEffect::None, EAR_MIC_REMOVED},
    {PS_DEV_USB, true, PhsEffect::Charging, USB_INSERTED, PhsEffect::NotChargingUnlessTa,
     USB_REMOVED},
    {PS_DEV_HFK, true, PhsEffect::None, HFK_INSERTED, PhsEffect::None, HFK_REMOVED},
    {PS_DEV_BATT, false, PhsEffect::None, kNoCode, PhsEffect::None, BATT_REMOVED},
    {PS_DEV_TC, true, PhsEffect::Charging, TC_INSERTED, PhsEffect::NotCharging, TC_REMOVED},
    {PS_DEV_TTY, true, PhsEffect::TtyInserted, EM_NOTIFY_TTY_INSERTED, PhsEffect::TtyRemoved,
     EM_NOTIFY_TTY_REMOVED},
    {PS_DEV_SOUNDMATE, true, PhsEffect::None, EM_NOTIFY_SOUND_MATE_INSERTED, PhsEffect::None,
     EM_NOTIFY_SOUND_MATE_REMOVED},
    {PS_DEV_TVOUT, true, PhsEffect::TvOutInserted, EM_NOTIFY_TVOUT_INSERTED,
     PhsEffect::TvOutRemoved, EM_NOTIFY_TVOUT_REMOVED},
    {PS_DEV_EARPHONE, true, PhsEffect::None, EM_NOTIFY_EARPHONE_INSERTED, PhsEffect::None,
     EM_NOTIFY_EARPHONE_REMOVED},
    {PS_DEV_HALLIC, true, PhsEffect::None, kNoCode, PhsEffect::None, kNoCode},
    {PS_DEV_3POLE_PLUG, true, PhsEffect::None, EM_NOTIFY_3POLE_PLUG_INSERTED, PhsEffect::None,
     EM_NOTIFY_3POLE_PLUG_REMOVED},
};

const PhsAccessoryRow* FindAccessory(int devType) {
  for (const PhsAccessoryRow& row : kAccessories)
    if (row.devType == devType) return &row;
  return nullptr;
}

// The accessory's flag; NULL for the battery, which has none.
BOOL* FlagOf(int devType) {
  PhoneDevStatus& d = devPhs.psDev;
  switch (devType) {
    case PS_DEV_TA:
      return &d.bIsTaInserted;
    case PS_DEV_EARMIC:
      return &d.bIsEarMicInserted;
    case PS_DEV_USB:
      return &d.bIsUsbInserted;
    case PS_DEV_HFK:
      return &devPhs.hfkStatus.bIsHfkOn;
    case PS_DEV_TC:
      return &d.bIsTcInserted;
    case PS_DEV_TTY:
      return &d.bIsTTYInserted;
    case PS_DEV_SOUNDMATE:
      return &d.bIsSoundMateInserted;
    case PS_DEV_TVOUT:
      return &d.bIsTvOutInserted;
    case PS_DEV_EARPHONE:
      return &d.bIsEarPhoneInserted;
    case PS_DEV_HALLIC:
      return &d.bIsHallIcInserted;
    case PS_DEV_3POLE_PLUG:
      return &d.bIs3PolePlugInserted;
    default:
      return nullptr;
  }
}

void Apply(PhsEffect effect) {
  PhoneStatus& ps = devPhs.ps;
  switch (effect) {
    case PhsEffect::None:
      break;
    case PhsEffect::Charging:
      ps.battInCharge = PSV_BATT_CHARGING;
      break;
    case PhsEffect::NotCharging:
      ps.battInCharge = PSV_BATT_NOT_CHARGING;
      break;
    case PhsEffect::NotChargingUnlessUsb:
      if (!devPhs.psDev.bIsUsbInserted) ps.battInCharge = PSV_BATT_NOT_CHARGING;
      break;
    case PhsEffect::NotChargingUnlessTa:
      if (!devPhs.psDev.bIsTaInserted) ps.battInCharge = PSV_BATT_NOT_CHARGING;
      break;
    case PhsEffect::TtyInserted:
      ps.tty = PSV_INSERTED;
      break;
    case PhsEffect::TtyRemoved:
      ps.tty = PSV_REMOVED;
      break;
    case PhsEffect::TvOutInserted:
      ps.tvOut = PSV_INSERTED;
      break;
    case PhsEffect::TvOutRemoved:
      ps.tvOut = PSV_REMOVED;
      break;
  }
}

BOOL Initialised() { return SysGetModuleStatus(MID_PHONESTATUS) == SYS_MODULE_STATUS_INITIALIZED; }

// EV_NOTIFY to the main handler of every group; every field but the code and
// param1 is 0.
void Broadcast(UINT16 code, ULONG param1) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = ALL_MAIN_EVENT_HANDLERS;
  ev.notify.nType = code;
  ev.notify.param1 = param1;
  WmSendEvent(&ev);
}

void KeyBacklightOn() {
  if (gpfKeySetBacklight != nullptr) gpfKeySetBacklight(TRUE);
}

void SetSleepTimeout() {
  BmSetPowerSaveTimeoutEx(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP), __FILE__, __LINE__);
}

}  // namespace

void _PhsSetKeyBacklight(PhsKeyBacklightFn fn) { gpfKeySetBacklight = fn; }

void OemPhsDevInsertInd(int devType) {
  SysDebugPrintf(PHS_CODE, "OemPhsDevInsertInd: type %d is inserted\n", devType);
  const PhsAccessoryRow* row = FindAccessory(devType);
  if (row == nullptr || !row->canInsert) {
    NEVER_GET_HERE();
    return;
  }
  *FlagOf(devType) = TRUE;
  Apply(row->insertEffect);
  if (!Initialised() || _BmIsPowerOffState()) return;
  if (SysGetModuleStatus(MID_BOOTMGR) == SYS_MODULE_STATUS_INITIALIZED) {
    SetSleepTimeout();
    if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, TRUE);
  }
  KeyBacklightOn();
  if (devType == PS_DEV_USB) PhsSetStatus(PS_PCBROWSING, PSV_PCB_PLUGGEDIN);
  if (devPhs.ps.bMasterResetState == 1) {
    SysDebugPrintf(PHS_CODE, "OemPhsDevInsertInd : Event send skip during Master Reset\n");
    return;
  }
  if (row->insertCode != kNoCode) Broadcast(row->insertCode, 0);
}

void OemPhsDevRemoveInd(int devType) {
  SysDebugPrintf(PHS_CODE, "OemPhsDevRemoveInd: type %d is removed\n", devType);
  const PhsAccessoryRow* row = FindAccessory(devType);
  if (row == nullptr) {
    NEVER_GET_HERE();
    return;
  }
  if (BOOL* flag = FlagOf(devType)) *flag = FALSE;
  Apply(row->removeEffect);
  if (!Initialised() || _BmIsPowerOffState()) return;
  SetSleepTimeout();
  if (!BmIsAwake(BM_CPU_APP)) {
    // A charge-only phone whose charger goes stays asleep, so that it turns off.
    if (BmGetLowPowerMode() && devType == PS_DEV_TA)
      SysDebugPrintf(PHS_CODE, "OemPhsDevRemoveInd: LPM shutdown due to TA removal\n");
    else
      BmSetAwake(BM_CPU_APP, TRUE);
  }
  KeyBacklightOn();
  if (devType == PS_DEV_USB) PhsSetStatus(PS_PCBROWSING, PSV_PCB_PULLEDOUT);
  if (devPhs.ps.bMasterResetState == 1) {
    SysDebugPrintf(PHS_CODE, "OemPhsDevRemoveInd : Event send skip during Master Reset\n");
    return;
  }
  if (row->removeCode != kNoCode) Broadcast(row->removeCode, 0);
}

void OemPhsDevChangeInd(int devType, int state) {
  SysDebugPrintf(PHS_CODE, "OemPhsDevChangeInd: type %d's state is %d\n", devType, state);
  if (!Initialised()) return;
  PhoneStatus& ps = devPhs.ps;
  switch (devType) {
    case PS_DEV_TA: {
      UINT16 code;
      if (state != 0) {
        ps.battInCharge = PSV_BATT_NOT_CHARGING;
        code = EM_NOTIFY_TA_DISABLED;
      } else {
        ps.battInCharge = PSV_BATT_CHARGING;
        code = EM_NOTIFY_TA_ENABLED;
        // Charging resumes only with a power supply: outside the charge-only
        // mode, neither charger nor USB means the battery is not charging.
        if (!BmGetLowPowerMode() && !devPhs.psDev.bIsTaInserted && !devPhs.psDev.bIsUsbInserted)
          ps.battInCharge = PSV_BATT_NOT_CHARGING;
      }
      Broadcast(code, 0);
      ps.taStatus = state;
      break;
    }
    case PS_DEV_IRDA:
      ps.irda = state;
      break;
    case PS_DEV_BLUETOOTH:
      ps.bluetooth = state;
      break;
    case PS_DEV_HEADSET:
      ps.headset = state;
      break;
    case PS_DEV_AVHEADSET:
      ps.avheadset = state;
      break;
    case PS_DEV_BATT:
      if (state == 1) {
        ps.batt = PSV_BATT_ABNORMAL;
        Broadcast(EM_NOTIFY_BATT_DISABLED, 0);
      } else {
        ps.batt = PSV_BATT_NORMAL;
        Broadcast(EM_NOTIFY_BATT_ENABLED, 0);
      }
      break;
    case PS_DEV_GSENSOR:
      Broadcast(EM_NOTIFY_GSENSOR_CHANGED, (ULONG)(UINT32)state);
      ps.gsensor = state;
      break;
    case PS_DEV_CAMERA_MODE_DIAL:
      Broadcast(EM_NOTIFY_CAMERA_MODE_DIAL_CHANGED, (ULONG)(UINT32)state);
      ps.cameraModeDial = state;
      break;
    case PS_DEV_OVP:
      ps.ovpStatus = state;
      Broadcast(EM_NOTIFY_OVP, (ULONG)(UINT32)state);
      break;
    default:
      _SysSaveAssertMsg("OemPhsDevChangeInd : type is %d\n", devType);
      ASSERT_TEXT(FALSE, "FALSE");
      break;
  }
}

void OemPhsBattLevelChangeInd(int battLevel) {
  SysDebugPrintf(PHS_CODE, "OemPhsBattLevelChangeInd: Battery level is %d\n", battLevel);
  if (!Initialised()) return;
  devPhs.ps.battLevel = battLevel;
  if (PhsIsLowBattery() && !BmIsAwake(BM_CPU_APP)) {
    SetSleepTimeout();
    BmSetAwake(BM_CPU_APP, TRUE);
  }
  Broadcast(BATTERY_LEVEL_CHANGED, (ULONG)(UINT32)battLevel);
}

void OemPhsNoServiceEntered() {
  if (Initialised()) Broadcast(EM_NOTIFY_NOSERVICE_ENTERED, 0);
  SysDebugPrintf(PHS_CODE, "OemPhsNoServiceEntered : N O S E R V I C E DDamBBang is working!\n");
}
