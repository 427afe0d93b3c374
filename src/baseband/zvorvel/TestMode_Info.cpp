// The test mode's information screens: IMEI, versions, hardware version
// and calibration date, the unique number of the NAND header, the
// calibration status, the battery figures, the factory test history and
// the Bluetooth address; and the actions on the calibration data (battery
// ADC readings to 8 bits, backup to NV and restore). Each is a handler of
// the command table and follows its drawing convention (TestMode.h).
//
// Heap buffers of the calibration record are released before the screen
// is drawn.
//
// Relies on the kit's calibration records and parameters, the NV backup
// block, the factory records, the NAND access and header information, the
// version texts, the Bluetooth chip's identity, the battery figures, the
// sleep manager's vetoes and the GPIO block's registers.
#include <cstdio>
#include <cstring>
#include <string>

#include "MemMgr.h"
#include "NandFlash.h"
#include "NvBackup.h"
#include "OemFactoryNV.h"
#include "OemSys.h"
#include "SysBase.h"
#include "SysConfig.h"
#include "TestMode.h"
#include "board/BoardGpio.h"
#include "board/BoardPower.h"
#include "board/BoardSysparm.h"
#include "btchip/BtChip.h"
#include "calkit/TestParam.h"
#include "drvkit/DrvKit.h"

const char tm_fta_sw_version[9] = {'H', 'S', '2', '1', '0', '.', '0', '1', 0};
const char tm_fta_hw_version[9] = {'R', 'E', 'V', '0', '.', '1', 0, 0, 0};

namespace {

constexpr const char* kTmVersion = "1.80";

void Clear() { std::memset(testbuffer, 0, sizeof testbuffer); }

// A 16-byte NV text item, zero-terminated, into `out` (17 bytes).
bool ReadText16(int item, char* out) {
  UINT8 bytes[16];
  if (Flash_Read_NV_Data(bytes, item) != 1) return false;
  std::memcpy(out, bytes, 16);
  out[16] = 0;
  return true;
}

// The hardware version text of the version screens: the first eight
// characters of NV_HWVERSION while calibration is written, else "not active".
void HwVersionText(char* out, size_t size) {
  char item[17];
  if (Get_Sysparm_writen() == 1 && ReadText16(NV_HWVERSION, item))
    std::snprintf(out, size, "%.8s", item);
  else
    std::snprintf(out, size, "not active");
}

// "RF CAL DATE :YYYY.MM.DD" from the eight date digits of NV_PRDINFO.
void CalDateLine(int line) {
  char item[17];
  bool ok = ReadText16(NV_PRDINFO, item);
  for (int i = 0; ok && i < 8; ++i) ok = item[i] >= '0' && item[i] <= '9';
  if (!ok) {
    TM_SetLine(line, "RF CAL DATE :not active");
    return;
  }
  int d[8];
  for (int i = 0; i < 8; ++i) d[i] = item[i] - '0';
  TM_SetLine(line, "RF CAL DATE :%d%d%d%d.%d%d.%d%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6],
             d[7]);
}

// "<label>" and a 16-byte NV item's text, or "<label> not active"; a
// non-zero parameter only answers whether the item is readable.
int ItemScreen(int param, int item, const char* label) {
  char text[17];
  const bool ok = Get_Sysparm_writen() == 1 && ReadText16(item, text);
  if (param != 0) return ok ? 1 : 0;
  Clear();
  std::memset(testbuffer[1], 0, 30);
  if (ok) {
    TM_SetLine(0, "%s :", label);
    TM_SetLine(1, "%s", text);
  } else {
    TM_SetLine(0, "%s not active", label);
  }
  TM_ShowLines(2);
  TM_EndScreen();
  return ok ? 1 : 0;
}

// Two lines of a calibration action's outcome.
void Outcome(const char* line0, const char* line1) {
  Clear();
  TM_SetLine(0, "%s", line0);
  TM_SetLine(1, "%s", line1);
  TM_ShowLines(2);
  TM_EndScreen();
}

}  // namespace

// The device has a stored IMEI unless the kit answers fifteen zeros, as an
// uncalibrated unit does.
void IMEI_read(int param) {
  if (param != 0) return;
  for (int i = 0; i < 10; ++i) std::memset(testbuffer[i], 0, 20);
  char imei[SYSPARM_IMEI_LEN + 1] = {};
  SYSPARM_GetImeiStr(imei);
  if (std::strspn(imei, "0") == SYSPARM_IMEI_LEN || std::strlen(imei) != SYSPARM_IMEI_LEN) {
    TM_SetLine(0, "IMEI not active");
    TM_ShowLines(1);
  } else {
    TM_SetLine(0, "IMEI :");
    TM_SetLine(1, "%.14s/%c", imei, imei[14]);
    TM_ShowLines(2);
  }
  TM_EndScreen();
}

void DisplaySWVersion(int /*param*/) {
  char version[20] = {};
  SysGetOperatorSWVersion(version);
  version[19] = 0;
  Clear();
  TM_SetLine(0, "<SW VER>");
  TM_SetLine(1, "%s", version);
  TM_ShowLines(2);
  TM_EndScreen();
}

void nv_version_read(int param) {
  Clear();
  int n = 0;
  char text[SYS_SW_VERSION_LENGTH_MAX + 1] = {};
  char hw[16];
  switch (param) {
    case 4:
      OemSysGetSWVersion(text, static_cast<SysSwVersionType>(16));
      HwVersionText(hw, sizeof hw);
      TM_SetLine(n++, "SW VERSION :");
      TM_SetLine(n++, "%s", text);
      TM_SetLine(n++, "HW VERSION :");
      TM_SetLine(n++, "%s", hw);
      CalDateLine(n++);
      break;
    case 6:
    case 7: {
      const char* v = param == 6 ? tm_fta_sw_version : tm_fta_hw_version;
      TM_SetLine(n++, param == 6 ? "FTA SW VERSION :" : "FTA HW VERSION :");
      TM_SetLine(n++, "%c%c%c%c%c%c%c%c%c", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
      break;
    }
    case 9: {
      SysGetSWVersion(text, SYS_SW_VERSION_HIDDEN);
      TM_SetLine(n++, "SW VERSION :");
      TM_SetLine(n++, "%s", text);
      char image[50] = {};
      OemSysGetFFSVersion(image, sizeof image);
      if (image[0] != 0) {
        TM_SetLine(n++, "Factory FS VERSION :");
        TM_SetLine(n++, "%s", image);
      }
      std::memset(image, 0, sizeof image);
      OemSysGetRC1Version(image, sizeof image);
      if (image[0] != 0) {
        TM_SetLine(n++, "LFS VERSION :");
        TM_SetLine(n++, "%s", image);
      }
      HwVersionText(hw, sizeof hw);
      TM_SetLine(n++, "HW VERSION : %s", hw);
      CalDateLine(n++);
      break;
    }
    default:
      break;
  }
  TM_ShowLines(n);
  TM_EndScreen();
}

int DisplayHWVersion(int param) { return ItemScreen(param, NV_HWVERSION, "HW VERSION"); }

int DisplayCalDate(int param) { return ItemScreen(param, NV_PRDINFO, "RFCAL Date"); }

void DisplayUniqueNum(int /*param*/) {
  Clear();
  TM_SetLine(0, "Unique Number :");
  HeaderInformation info;
  if (__OemGetNandInfo(&info)) {
    char number[sizeof info.ProductNumber + 1] = {};
    std::memcpy(number, info.ProductNumber, sizeof info.ProductNumber);
    TM_SetLine(1, "%s", number);
  } else {
    TM_SetLine(1, "Read Error");
  }
  TM_ShowLines(2);
  TM_EndScreen();
}

void RF_Cal_Status(int /*param*/) {
  char hw[17], date[17];
  const SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
  const bool ok = std::memcmp(dep->cal_flag, "calibrated", sizeof dep->cal_flag) == 0 &&
                  Get_Sysparm_writen() == 1 && ReadText16(NV_HWVERSION, hw) &&
                  ReadText16(NV_PRDINFO, date);
  Clear();
  if (ok)
    TM_SetLine(0, "It was calibrated at %s", date);
  else
    TM_SetLine(0, "RF calibration data not active");
  TM_ShowLines(2);
  TM_EndScreen();
}

void vatt_info(int param) {
  if (param != 0) return;
  const BoardBatteryInfo b = BoardGetBatteryInfo();
  UInt16 points[8];
  BATTMGR_GetAdcCalPoints(points);
  Clear();
  TM_SetLine(0, "BATT Voltage:     %5d [mV]", b.voltageMv);
  TM_SetLine(1, "BATT raw adc :   %5d", b.adc);
  TM_SetLine(2, "BATT scaled adc: %5d", ADCMGR_GetScaledBattAdc());
  TM_SetLine(3, "BAT BAR: %3d%%, VF ADC: %3d ", b.barPercent, b.vfAdc);
  TM_SetLine(4, "BAT TEMP ADC:%d,DEG: %d ", b.tempAdc, b.tempDegrees);
  TM_SetLine(5, "N:%5d,%5d,%5d,%5d", points[0], points[1], points[2], points[3]);
  TM_SetLine(6, "N:%5d,%5d,%5d,%5d", points[4], points[5], points[6], points[7]);
  TM_SetLine(7, "S:%5d,%5d,%5d,%5d", 3300, 3600, 3660, 3720);
  TM_SetLine(8, "S:%5d,%5d,%5d,%5d", 3770, 3850, 4130, 4200);
  TM_ShowLines(9);
  // Left running: the tick redraws the figures every second.
}

void sw_version_info(int /*param*/) {
  char version[SYS_SW_VERSION_LENGTH_MAX + 1] = {};
  OemSysGetSWVersion(version, static_cast<SysSwVersionType>(16));
  SysBuildInfo build;
  std::memset(&build, 0, sizeof build);
  OemSysGetBuildInfo(&build);
  Clear();
  TM_SetLine(0, "TM VERSION:%s", kTmVersion);
  TM_SetLine(1, "SW VER:%s", version);
  TM_SetLine(2, "compile-date:%s", build.szDate);
  TM_SetLine(3, "compile-time:%s", build.szTime);
  TM_ShowLines(4);
  TM_EndScreen();
}

void Factory_Process_check_disp(int /*param*/) {
  nvi_factory_history_type h;
  FactoryNvGetHistory(&h);
  Clear();
  TM_SetLine(0, "          TEST History          ");
  TM_SetLine(1, "ID  Result   ID   Result   ID   Result");
  for (int i = 0; i < 20; ++i) {
    const nv_factory_item_type& a = h.factory_item[i];
    const nv_factory_item_type& b = h.factory_item[20 + i];
    const nv_factory_item_type& c = h.factory_item[40 + i];
    TM_SetLine(2 + i, "%03d  %4c     %03d  %4c     %03d  %4c", a.test_id, a.result, b.test_id,
               b.result, c.test_id, c.result);
  }
  TM_ShowLines(22);
  TM_EndScreen();
}

void bd_addr_info(int param) {
  if (param == 1) {
    bd_addr_write();
    return;
  }
  UINT8 addr[8];
  Clear();
  if (Flash_Read_NV_Data(addr, NV_BLUETOOTH) == 1) {
    TM_SetLine(0, "BD Addr Read:");
    TM_SetLine(1, "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", addr[5], addr[4], addr[3], addr[2], addr[1],
               addr[0]);
    TM_ShowLines(2);
  } else {
    TM_SetLine(0, "BD addr not active");
    TM_ShowLines(1);
  }
  TM_EndScreen();
}

// ---- Calibration actions -------------------------------------------------------------------
void Flash_BattADC(int /*param*/) {
  auto* dep = static_cast<SysCalDataDep_t*>(MemAlloc(sizeof(SysCalDataDep_t)));
  if (dep == nullptr) {
    ASSERT(FALSE);
    Outcome("no changed battery ADC.", "");
    return;
  }
  SYSPARM_ReadDepDataFromFlash(dep);
  bool changed = false;
  if (dep->batt_Actual4p2VoltReading >= 256) {
    dep->batt_ActualLowVoltReading >>= 4;
    dep->batt_Actual4p2VoltReading >>= 4;
    dep->checksum = Checksum16(dep, offsetof(SysCalDataDep_t, checksum));
    std::memcpy(SYSPARM_GetDepDataPtr(), dep, sizeof *dep);
    changed = SYSPARM_SaveDepDataToFlash();
  }
  MemFree(dep);
  Outcome(changed ? "batt ADC changed to 8bit ADC." : "no changed battery ADC.", "");
}

void BackupSysparmDep(int /*param*/) {
  if (Get_Sysparm_writen() != 1) {
    Outcome("Cal data backup fail.", "RF calibration data is not acitve");
    return;
  }
  auto* buf = static_cast<UINT8*>(MemAlloc(TM_SYSPARM_DEP_SIZE));
  if (buf == nullptr) {
    Outcome("Cal data backup fail.", "RF calibration data read fail");
    return;
  }
  const char* fail = nullptr;
  if (Flash_Read_Data(buf, TM_SYSPARM_DEP_FLASH_ADDR, TM_SYSPARM_DEP_SIZE) != FLASH_OK)
    fail = "RF calibration data read fail";
  else if (Flash_Write_NV_Data(buf, NV_SYSPARM_DEP_I) != 1)
    fail = "RF calibration data write fail";
  MemFree(buf);
  if (fail != nullptr)
    Outcome("Cal data backup fail.", fail);
  else
    Outcome("Cal data backup success.", "");
}

void RestoreSysparmDep(int /*param*/) {
  char text[17];
  if (!ReadText16(NV_PRDINFO, text) || !ReadText16(NV_HWVERSION, text)) {
    Outcome("Cal data restore fail.", "RF calibration backup data is not acitve");
    return;
  }
  auto* buf = static_cast<SysCalDataDep_t*>(MemAlloc(sizeof(SysCalDataDep_t)));
  if (buf == nullptr || Flash_Read_NV_Data(buf, NV_SYSPARM_DEP_I) != 1) {
    if (buf != nullptr) MemFree(buf);
    Outcome("Cal data restore fail.", "RF calibration data read fail");
    return;
  }
  SysCalDataDep_t* live = SYSPARM_GetDepDataPtr();
  SysCalDataDep_t previous = *live;
  *live = *buf;
  MemFree(buf);
  if (!SYSPARM_SaveDepDataToFlash()) {
    *live = previous;  // the kit keeps working with the record it had
    Outcome("Cal data restore fail.", "RF calibration data write fail");
    return;
  }
  Outcome("Cal data restore success.", "");
}

void CheckBadBlock(int /*param*/) {
  auto* backup = static_cast<SysCalDataDep_t*>(MemAlloc(sizeof(SysCalDataDep_t)));
  auto* block = static_cast<SysCalDataDep_t*>(MemAlloc(sizeof(SysCalDataDep_t)));
  UINT16 checksum = 0;
  const char* text;
  if (backup == nullptr || block == nullptr ||
      Flash_Read_NV_Data(&checksum, NV_SYSPARM_CHECKSUM) != 1 ||
      Flash_Read_NV_Data(backup, NV_SYSPARM_DEP_I) != 1) {
    text = "#27 block is not bad block~!!!";
  } else if (FlashLoadImage(SYSPARM_DEP_BLOCK_ADDR, TM_SYSPARM_DEP_SIZE, block) &&
             block->checksum == backup->checksum) {
    text = "#27 block is not bad block~!!";
  } else {
    // The block is rewritten from the backup; what reads back tells whether
    // the block holds it.
    const bool holds = FlashSaveImage(SYSPARM_DEP_BLOCK_ADDR, TM_SYSPARM_DEP_SIZE, backup) &&
                       FlashLoadImage(SYSPARM_DEP_BLOCK_ADDR, TM_SYSPARM_DEP_SIZE, block) &&
                       std::memcmp(block, backup, TM_SYSPARM_DEP_SIZE) == 0;
    text = holds ? "#27 block is not bad block~!" : "#27 block is bad block~!";
  }
  if (backup != nullptr) MemFree(backup);
  if (block != nullptr) MemFree(block);
  Outcome(text, "");
}

namespace {

// A line of the Bluetooth version screen: the prefix and the text, cut to
// 23 characters.
constexpr size_t kBtLineLen = 23;
void ShortLine(int line, const char* prefix, const char* text) {
  TM_SetLine(line, "%s", (std::string(prefix) + text).substr(0, kBtLineLen).c_str());
}

// "[H/W] <text>" and, below, eight spaces and the rest of the text from
// where the first line stopped.
int VersionLines(int line, const char* prefix, const char* text) {
  const size_t first = kBtLineLen - std::strlen(prefix);
  ShortLine(line, prefix, text);
  ShortLine(line + 1, "        ", std::strlen(text) > first ? text + first : "");
  return line + 2;
}

}  // namespace

void bd_ver_info(int /*param*/) {
  static constexpr char kPrmFolder[] = "/extfs/User/Bluetooth/PrmConfig";
  constexpr size_t kFolderLen = sizeof kPrmFolder - 1;
  constexpr size_t kVolumeLen = 11;          // "/extfs/User"
  constexpr size_t kPiece = kBtLineLen - 2;  // behind "- " and "  "
  char hw[64], sw[64], patch[71];
  BTC_GetHwVersion(hw, sizeof hw);
  BTC_GetSwVersion(sw, sizeof sw);
  BTC_GetPatchFileName(patch, sizeof patch);
  Clear();
  int line = VersionLines(0, "[H/W] ", hw);
  line = VersionLines(line, "[S/W] ", sw);
  TM_SetLine(line++, "[Patch Config]");
  const char* part = patch;
  if (std::strncmp(patch, kPrmFolder, kFolderLen) == 0) {
    TM_SetLine(line++, "%s", patch + kVolumeLen);
    part = patch + kFolderLen;
  }
  ShortLine(line++, "- ", part);
  for (size_t piece = 1; piece <= 2 && std::strlen(part) > kPiece * piece; ++piece)
    ShortLine(line++, "  ", part + kPiece * piece);
  TM_ShowLines(line);
  TM_EndScreen();
}

void DisplaySleepSignals(int /*param*/) {
  Clear();
  const UInt32 mask = SLEEP_GetDeepSleepVetoMask();
  if (mask == 0) {
    TM_ShowLines(0);
    TM_EndScreen();
    return;
  }
  int line = 0;
  TM_SetLine(line++, "sleep was disabled by client:");
  for (int bit = 2; bit < 32; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    const char* file = "";
    int at = 0;
    SLEEP_GetClientSource(static_cast<uint8_t>(bit), &file, &at);
    TM_SetLine(line++, "%d,%.32s,%d", bit, file, at);
  }
  TM_SetLine(line++, "==GPIO OUTPUT==");
  TM_SetLine(line++, "TP0=0x%08x,TP1=0x%08x", BoardRegRead32(BOARD_GPIO_TESTPOINT0),
             BoardRegRead32(BOARD_GPIO_TESTPOINT1));
  TM_SetLine(line++, "out=0x%08x,in=0x%08x", BoardRegRead32(BOARD_GPIO_DATA_OUT),
             BoardRegRead32(BOARD_GPIO_DATA_IN));
  TM_SetLine(line++, "Pen=0x%08x,Pupd=0x%08x", BoardRegRead32(BOARD_GPIO_PULL_ENABLE),
             BoardRegRead32(BOARD_GPIO_PULL_UPDOWN));
  TM_ShowLines(line);
  TM_EndScreen();
}
