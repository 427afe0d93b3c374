// The maker's calibration-console rows (rfcal_factory.h).
#include "rfcal_factory.h"

#include <cstring>

#include "MemMgr.h"
#include "NvBackup.h"
#include "OemFactoryNV.h"
#include "SysBase.h"
#include "SysConfig.h"
#include "board/BoardRtc.h"
#include "board/BoardSysparm.h"
#include "rfcal.h"

UINT8 is_CorvaneAck = 0;

namespace {

constexpr Int32 kDone = CAL_CMD_DONE;
constexpr Int32 kFail = CAL_CMD_PARAMETER;

UINT8 Low(Int32 v) { return static_cast<UINT8>(v & 0xFF); }

void Ack(const char* line) {
  if (is_CorvaneAck) CAL_Printf("%s", line);
}

// The checksum word of a record whose checksum covers all but its last two
// bytes.
void Reseal(SysCalDataDep_t* dep) {
  dep->checksum = Checksum16(dep, offsetof(SysCalDataDep_t, checksum));
}

// ---- FLASH -----------------------------------------------------------------------------------
Int32 ProcessFlash(Int32, const Int32* argv) {
  SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
  switch (argv[0]) {
    case 1:
    case 7: {
      const bool ind = argv[0] == 7;
      if (ind) {
        UINT8* rec = SYSPARM_GetIndDataPtr();
        const UINT16 cs = Checksum16(rec, SYSPARM_IND_SIZE - 2);
        rec[SYSPARM_IND_SIZE - 2] = static_cast<UINT8>(cs);
        rec[SYSPARM_IND_SIZE - 1] = static_cast<UINT8>(cs >> 8);
        if (!is_CorvaneAck) CAL_Printf("checksum=%x\n\r", cs);
      } else {
        dep->cal_signature[0] = 3;
        std::memcpy(dep->cal_flag, "calibrated", sizeof dep->cal_flag);
        Reseal(dep);
        if (!is_CorvaneAck) CAL_Printf("checksum=%x\n\r", dep->checksum);
      }
      const bool saved = ind ? SYSPARM_SaveIndDataToFlash() : SYSPARM_SaveDepDataToFlash();
      if (!saved)
        CAL_Printf("FLASH %d FAIL\n\r", argv[0]);
      else
        CAL_Printf(is_CorvaneAck ? "FLASH %d:CAL ACK\n\r" : "FLASH %d ACK\n\r", argv[0]);
      return kDone;
    }
    case 21:
      if (!is_CorvaneAck) {
        CAL_Printf("FLASH 21 ACK\n\r");
      } else if (Flash_Write_NV_Data(dep, NV_SYSPARM_DEP_I) == 1) {
        CAL_Printf("FLASH 21:CAL ACK\n\r");
      } else {
        CAL_Printf("FLASH 21 FAIL\n\r");
      }
      return kDone;
    case 2: {
      auto* stored = static_cast<SysCalDataDep_t*>(MemAlloc(sizeof(SysCalDataDep_t)));
      if (stored == nullptr) return kFail;
      SYSPARM_ReadDepDataFromFlash(stored);
      char line[32];
      std::snprintf(line, sizeof line, "ret_val=%d", std::memcmp(dep, stored, sizeof *dep));
      MemFree(stored);
      LOG_TimeStringToLoggingPort(line);
      return kDone;
    }
    case 3: {
      char line[32];
      std::snprintf(line, sizeof line, "band_index=%d", RFCAL_GetBandIndex());
      LOG_TimeStringToLoggingPort(line);
      return kDone;
    }
    case 5: {
      char line[16 * 8];
      size_t n = 0;
      for (int i = 0; i < 16; ++i)
        n += std::snprintf(line + n, sizeof line - n, "%d ", dep->sysgain[i]);
      LOG_TimeStringToLoggingPort(line);
      return kDone;
    }
    case 6: {
      char line[64];
      const struct {
        const char* name;
        unsigned value;
      } fields[] = {
          {"version", dep->version},
          {"batt_Actual4p2VoltReading", dep->batt_Actual4p2VoltReading},
          {"freq_daclsb", static_cast<UINT16>(dep->freq_daclsb)},
          {"freq_dacmult", static_cast<UINT16>(dep->freq_dacmult)},
          {"freq_dacshift", static_cast<UINT16>(dep->freq_dacshift)},
          {"checksum", dep->checksum},
      };
      for (const auto& f : fields) {
        std::snprintf(line, sizeof line, "%s=%x", f.name, f.value);
        LOG_TimeStringToLoggingPort(line);
      }
      return kDone;
    }
    default:
      return CAL_CMD_NUMBER_FORMAT;
  }
}

// ---- Bluetooth address -----------------------------------------------------------------------
// Both the writer and the reader keep the address reversed, so a station
// reads back the six values in the order it gave them.
Int32 ProcessBlueTooth(Int32, const Int32* argv) {
  SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
  for (int k = 0; k < 6; ++k) dep->bt_device_addr[5 - k] = Low(argv[k]);
  CAL_Printf(SYSPARM_SaveDepDataToFlash() ? "Set Bluetooth Address Ack\n\r"
                                          : "Set Bluetooth Address Fail\n\r");
  UINT8 item[8] = {};
  std::memcpy(item, dep->bt_device_addr, 6);
  Flash_Write_NV_Data(item, NV_BLUETOOTH);
  return kDone;
}

Int32 ProcessBlueToothRead(Int32, const Int32*) {
  UINT8 item[8];
  if (Flash_Read_NV_Data(item, NV_BLUETOOTH) != 1) return kFail;
  CAL_Printf("BT_DEVICE_ADDR ");
  for (int i = 5; i >= 0; --i) CAL_Printf("0x%x ", item[i]);
  CAL_Printf("\n\r");
  return kDone;
}

Int32 ProcessBTIDWrite(Int32, const Int32* argv) {
  UINT8 item[8] = {};
  for (int k = 0; k < 6; ++k) item[5 - k] = Low(argv[k]);
  return Flash_Write_NV_Data(item, NV_BLUETOOTH) == 1 ? kDone : kFail;
}

Int32 ProcessBTIDRead(Int32, const Int32*) {
  UINT8 item[8];
  if (Flash_Read_NV_Data(item, NV_BLUETOOTH) != 1) return kFail;
  CAL_Printf("BTID ");
  for (int i = 5; i >= 0; --i) CAL_Printf("%02X ", item[i]);
  return kDone;
}

// ---- Versions, dates and identity ----------------------------------------------------------
Int32 ProcessHWver_Write(Int32, const Int32*) { return kDone; }

Int32 ProcessHWver_Read(Int32, const Int32*) {
  CAL_Printf("HWVER ");
  for (int i = 0; i < 16; ++i) CAL_Printf("0 ");
  return kDone;
}

// Sixteen low bytes into a 16-byte item.
Int32 WriteBytes16(const Int32* argv, int item, const char* ack) {
  UINT8 bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = Low(argv[i]);
  if (Flash_Write_NV_Data(bytes, item) != 1) return kFail;
  Ack(ack);
  return kDone;
}

// "<head> " and the 16 bytes of an item as "%X ".
Int32 ReadBytes16(int item, const char* head) {
  UINT8 bytes[16];
  if (Flash_Read_NV_Data(bytes, item) != 1) return kFail;
  CAL_Printf("%s ", head);
  for (UINT8 b : bytes) CAL_Printf("%X ", b);
  return kDone;
}

Int32 ProcessHwVersionWrite(Int32, const Int32* argv) {
  return WriteBytes16(argv, NV_HWVERSION, "HW_VER:CAL ACK\n\r");
}
Int32 ProcessHwVersionRead(Int32, const Int32*) { return ReadBytes16(NV_HWVERSION, "HWVER"); }

Int32 ProcessSwVersionWrite(Int32, const Int32* argv) {
  // The station expects the hardware version's acknowledgement here.
  return WriteBytes16(argv, NV_SWVERSION, "HW_VER:CAL ACK\n\r");
}

Int32 ProcessSwVersionRead(Int32, const Int32*) {
  char version[20] = {};
  SysGetOperatorSWVersion(version);
  version[16] = 0;
  CAL_Printf("%s", version);
  Ack(" SWVER:CAL ACK\n\r");
  return kDone;
}

Int32 ProcessCalDateWrite(Int32, const Int32* argv) {
  // The date's characters open the item, so that it reads as text.
  UINT8 bytes[16] = {};
  for (int i = 0; i < 8; ++i) bytes[i] = Low(argv[i]);
  if (Flash_Write_NV_Data(bytes, NV_PRDINFO) != 1) return kFail;
  Ack("CALDATE:CAL ACK\n\r");
  return kDone;
}
Int32 ProcessCalDateRead(Int32, const Int32*) { return ReadBytes16(NV_PRDINFO, "CALDATE"); }

Int32 ProcessIMEIRead(Int32, const Int32*) {
  UINT8 tac[6], fac[2], snr[6];
  if (Flash_Read_NV_Data(tac, NV_IMEI_TAC) != 1 || Flash_Read_NV_Data(fac, NV_IMEI_FAC) != 1 ||
      Flash_Read_NV_Data(snr, NV_IMEI_SNR) != 1)
    return kFail;
  CAL_Printf("IMEI ");
  for (UINT8 b : tac) CAL_Printf("%02X ", b);
  for (UINT8 b : fac) CAL_Printf("%02X ", b);
  for (UINT8 b : snr) CAL_Printf("%02X ", b);
  return kDone;
}

Int32 ProcessSubLCDContrastOffset(Int32, const Int32* argv) {
  UINT8 v = Low(argv[0]);
  if (Flash_Write_NV_Data(&v, NV_SUBLCD_CONTRAST_OFFSET) != 1) return kFail;
  CAL_Printf("Sub-LCD_Contrast_Offset : %d\n\r", static_cast<INT8>(v));
  return kDone;
}

Int32 ProcessReadSubLCDContrastOffset(Int32, const Int32*) {
  UINT8 v = 0;
  if (Flash_Read_NV_Data(&v, NV_SUBLCD_CONTRAST_OFFSET) != 1) return kFail;
  CAL_Printf("SUBLCD_CONTRAST_OFFSET %d\n\r", static_cast<INT8>(v));
  return kDone;
}

// ---- Repair reads ------------------------------------------------------------------------
Int32 ProcessReadBattVol_Repair(Int32, const Int32* argv) {
  const SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
  if (argv[0] == 0) CAL_Printf("BATTVOL_LOW_REPAIR %d\n\r", dep->batt_ActualLowVoltReading);
  if (argv[0] == 1) CAL_Printf("BATTVOL_HIGH_REPAIR %d\n\r", dep->batt_Actual4p2VoltReading);
  return kDone;
}

// One frequency-DAC field of the live record behind its label.
template <int16_t SysCalDataDep_t::*Field>
Int32 FreqRepair(const char* label) {
  CAL_Printf("%s %d \n\r", label, SYSPARM_GetDepDataPtr()->*Field);
  return kDone;
}
Int32 ProcessReadFreqZero_Repair(Int32, const Int32*) {
  return FreqRepair<&SysCalDataDep_t::freq_daczero>("FREQ_DAC_ZERO");
}
Int32 ProcessReadFreqLsb_Repair(Int32, const Int32*) {
  return FreqRepair<&SysCalDataDep_t::freq_daclsb>("FREQ_DAC_LSB");
}
Int32 ProcessReadFreqMult_Repair(Int32, const Int32*) {
  return FreqRepair<&SysCalDataDep_t::freq_dacmult>("FREQ_DAC_MULT");
}
Int32 ProcessReadFreqShift_Repair(Int32, const Int32*) {
  return FreqRepair<&SysCalDataDep_t::freq_dacshift>("FREQ_DAC_SHIFT");
}

Int32 ProcessTXOLC_Read_Repair(Int32, const Int32* argv) {
  const Int32 row = argv[0];
  if (row < 0 || row > 6) return kFail;  // the table has rows 0 to 6 only
  const Int32 bias = argv[1] > 1 ? 1 : (argv[1] < 0 ? 0 : argv[1]);
  const UINT8 band = RFCAL_GetBandIndex() % SYSPARM_BANDS;
  const UINT16* v =
      &SYSPARM_GetDepDataPtr()
           ->txolc_convert_8psk[band * SYSPARM_TXOLC_PER_BAND + bias * 112 + row * 16];
  for (int i = 0; i < 16; ++i) CAL_Printf("%d ", v[i]);
  CAL_Printf("\n\r");
  return kDone;
}

Int32 ProcessCHECKSUM_Write(Int32, const Int32*) {
  auto* stored = static_cast<SysCalDataDep_t*>(MemAlloc(sizeof(SysCalDataDep_t)));
  if (stored == nullptr) return kFail;
  const bool read = SYSPARM_ReadDepDataFromFlash(stored);
  const UINT16 cs = stored->checksum;
  MemFree(stored);
  if (!read || Flash_Write_NV_Data(&cs, NV_SYSPARM_CHECKSUM) != 1) return kFail;
  CAL_Printf("CHECKSUM_WRITE 1:CAL ACK\n\r");
  return kDone;
}

// ---- Clock ---------------------------------------------------------------------------------
Int32 ProcessRTCset(Int32, const Int32* argv) {
  int d[12];
  for (int i = 0; i < 12; ++i) {
    if (argv[i] < '0' || argv[i] > '9') return CAL_CMD_NUMBER_FORMAT;
    d[i] = argv[i] - '0';
  }
  BoardRtcTime t{2000 + d[0] * 10 + d[1], d[2] * 10 + d[3], d[4] * 10 + d[5],
                 d[6] * 10 + d[7],        d[8] * 10 + d[9], d[10] * 10 + d[11]};
  BoardRtcSetTime(t);
  OSTASK_Sleep(500);
  is_CorvaneAck = 1;
  CAL_Printf("RTC:CAL ACK\n\r");
  return kDone;
}

Int32 ProcessRTCget(Int32, const Int32*) {
  BoardRtcTime t;
  BoardRtcGetTime(&t);
  const int parts[] = {t.year % 100, t.month, t.day, t.hour, t.minute, t.second};
  CAL_Printf("RTC");
  for (int p : parts) CAL_Printf("%X%X", p / 10, p % 10);
  CAL_Printf("RTC?:CAL ACK\n\r");
  return kDone;
}

// ---- Header information ------------------------------------------------------------------
Int32 HeaderInfoRow(bool labelled) {
  auto* info = static_cast<HeaderInformation*>(MemAlloc(sizeof(HeaderInformation)));
  if (info == nullptr || !OemNandInfoRead(info)) {
    if (info != nullptr) MemFree(info);
    CAL_Printf("ReadHeadInfo:\nread fail");
    return kDone;
  }
  const std::string text =
      labelled ? HeaderInfoLabelledText(*info, "\n\r", "") + "\n\r" : HeaderInfoHexText(*info);
  MemFree(info);
  CAL_Printf("ReadHeadInfo:\n\r%s", text.c_str());
  return kDone;
}
Int32 ProcessHeaderInfoShowRead(Int32, const Int32*) { return HeaderInfoRow(true); }
Int32 ProcessHeaderInfoRead(Int32, const Int32*) { return HeaderInfoRow(false); }

// ---- Network one-shots -------------------------------------------------------------------
Int32 processBandSelect(Int32, const Int32* argv) {
  static const struct {
    UINT8 code;
    const char* name;
  } kBands[] = {{BAND_REQ_GSM850, "GSM850"},
                {BAND_REQ_EGSM, "GSM900"},
                {BAND_REQ_EGSM, "EGSM"},
                {BAND_REQ_DCS1800, "DCS1800"},
                {BAND_REQ_PCS1900, "PCS1900"},
                {BAND_REQ_AUTO, "AUTO"},
                {BAND_REQ_GSM900_1800, "GSM900_1800"},
                {BAND_REQ_GSM850_1900, "GSM850_1900"}};
  // Compared before the subtraction: the argument may be any Int32, and
  // one near the bottom of the range would overflow.
  if (argv[0] < '1' || argv[0] > '8') {
    CAL_Printf("0x%X\n", static_cast<unsigned>(argv[0]));
    return kDone;
  }
  const Int32 k = argv[0] - '1';
  const UINT32 code = kBands[k].code;
  if (Flash_Write_NV_Data(&code, NV_SETBAND) != 1) return kFail;
  CAL_Printf("BAND:%s CAL ACK\n\r", kBands[k].name);
  return kDone;
}

Int32 ProcessNetworkSelect(Int32, const Int32*) {
  const UINT16 on = 1;
  if (Flash_Write_NV_Data(&on, NV_AUTO_ATTACH_I) != 1) return kFail;
  CAL_Printf("AUTO_ATTACH:ON CAL ACK\n\r");
  return kDone;
}

// ---- Modes and fixed answers -------------------------------------------------------------
Int32 ProcessCorvanecalmode(Int32, const Int32* argv) {
  is_CorvaneAck = argv[0] != 0;
  CAL_Printf("CVCAL:CAL ACK\n\r");
  return kDone;
}
Int32 ProcessKeyBacklight(Int32, const Int32*) {
  CAL_Printf("KeyBackLight:On CAL ACK\n\r");
  return kDone;
}
Int32 ProcessKeyLock(Int32, const Int32*) {
  CAL_Printf("KeyLock:OFF CAL ACK\n\r");
  return kDone;
}

Int32 ProcessGetTemperature(Int32, const Int32*) {
  for (int i = 0; i < 4; ++i) {
    ADC_StartTempConversion(0);
    OSTASK_Sleep(100);
  }
  OSTASK_Sleep(200);
  const int degrees = RFCAL_GetCurrentTemperature();
  CAL_Printf(is_CorvaneAck ? "Temperature Reading = %d TEMPERATURE?:CAL ACK\n\r"
                           : "Temperature Reading = %d\n\r",
             degrees);
  return kDone;
}

// ---- Factory test records ----------------------------------------------------------------
Int32 ProcessFactoryCheckWrite(Int32, const Int32* argv) {
  const Int32 id = argv[0];
  const UINT8 result = Low(argv[1]);
  if (id >= 1 && id <= FACTORY_PROCESS_STEPS) {
    Factory_Process_Check(static_cast<UINT8>(id), result);
  } else if (id == 124 || id == 127) {
    nvi_factory_test_check_type process;
    nvi_factory_history_type history;
    FactoryNvLock();
    FactoryNvReadProcess(&process);
    FactoryNvReadHistory(&history);
    if (result == FACTORY_RESULT_PASS) {
      FactoryProcessResetFrom(&process, id == 124 ? 4 : 7);
      FactoryNvWriteProcess(&process);
    }
    FactoryHistoryAppend(&history, static_cast<UINT8>(id), result);
    FactoryNvWriteHistory(&history);
    FactoryNvUnlock();
  }
  CAL_Printf("SETTESTNV:SETTESTNV ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryCheckRead(Int32, const Int32* argv) {
  CAL_Printf("GETTESTNV:0x%02x\n\r", Factory_Process_Check_Read(Low(argv[0])));
  CAL_Printf("GETTESTNV:GETTESTNV ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryCheckFullRead(Int32, const Int32*) {
  nvi_factory_test_check_type process;
  FactoryNvGetProcess(&process);
  CAL_Printf("GETFULLTESTNV:");
  for (const nv_factory_item_type& e : process.factory_item)
    CAL_Printf("0x%02x0x%02x", e.test_id, e.result);
  CAL_Printf("\n\r");
  CAL_Printf("GETTESTNV:GETTESTNV ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryLogRead(Int32, const Int32*) {
  nvi_factory_history_type history;
  FactoryNvGetHistory(&history);
  CAL_Printf("GETFULLHISTNV:");
  for (const nv_factory_item_type& e : history.factory_item)
    if (e.result != FACTORY_RESULT_NOT_DONE) CAL_Printf("0x%02x0x%02x", e.test_id, e.result);
  CAL_Printf("\n\r");
  CAL_Printf("GETFULLHISTNV:GETFULLHISTNV ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryLogErease(Int32, const Int32*) {
  FullEreaseHistoryNV();
  CAL_Printf("LOGERASE:LOGERASE ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryFailWrite(Int32, const Int32* argv) {
  const Int32 item = argv[0], c = argv[1];
  const bool ok = item >= 1 && item <= 4 && ((c >= 'A' && c <= 'Z') || (c >= '1' && c <= '3'));
  if (!ok) {
    CAL_Printf("SETDATA:SETFDATA FAIL\n\r");
    return kDone;
  }
  nvi_factory_fail_record_type fail;
  FactoryNvLock();
  FactoryNvReadFail(&fail);
  (&fail.fail_record)[item - 1] = static_cast<UINT8>(c);
  FactoryNvWriteFail(&fail);
  FactoryNvUnlock();
  CAL_Printf("SETDATA:SETFDATA ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryFailFullWrite(Int32, const Int32* argv) {
  const nvi_factory_fail_record_type fail{Low(argv[0]), Low(argv[1]), Low(argv[2]), Low(argv[3])};
  FactoryNvLock();
  FactoryNvWriteFail(&fail);
  FactoryNvUnlock();
  CAL_Printf("SETFULLFDATA:SETFULLFDATA ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryFailRead(Int32, const Int32* argv) {
  nvi_factory_fail_record_type fail;
  FactoryNvGetFail(&fail);
  if (argv[0] >= 1 && argv[0] <= 4)
    CAL_Printf("GETFDATA:0x%02x\n\r", (&fail.fail_record)[argv[0] - 1]);
  else
    CAL_Printf("GETFDATA:GETFDATA FAIL\n\r");
  CAL_Printf("GETFDATA:GETFDATA ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryFailFullRead(Int32, const Int32*) {
  nvi_factory_fail_record_type fail;
  FactoryNvGetFail(&fail);
  CAL_Printf("GETFULLFDATA:0x%02x0x%02x0x%02x0x%02x\n\r", fail.fail_record, fail.retry, fail.dummy1,
             fail.dummy2);
  CAL_Printf("GETFULLFDATA:GETFULLFDATA ACK\n\r");
  return kDone;
}

Int32 ProcessFactoryInitAllData(Int32, const Int32*) {
  InitFactoryTestNV();
  CAL_Printf("This is test command.\n\r");
  CAL_Printf("Delete All Data~!!\n\r");
  return kDone;
}

}  // namespace

const CalCmd_t main_process[] = {
    {"FLASH", 1, ProcessFlash, "store or show calibration records"},
    {"BLUETOOTH", 6, ProcessBlueTooth, "set the Bluetooth address"},
    {"BLUETOOTH?", 0, ProcessBlueToothRead, "read the Bluetooth address"},
    {"HWVER", 16, ProcessHWver_Write, "hardware version (not kept)"},
    {"HWVER?", 0, ProcessHWver_Read, "hardware version (zeros)"},
    {"BATTVOL_REPAIR?", 1, ProcessReadBattVol_Repair, "battery readings"},
    {"FREQ_ZERO_REPAIR?", 0, ProcessReadFreqZero_Repair, "frequency DAC zero"},
    {"FREQ_LSB_REPAIR?", 0, ProcessReadFreqLsb_Repair, "frequency DAC LSB"},
    {"FREQ_MULT_REPAIR?", 0, ProcessReadFreqMult_Repair, "frequency DAC multiplier"},
    {"FREQ_SHIFT_REPAIR?", 0, ProcessReadFreqShift_Repair, "frequency DAC shift"},
    {"TXOLC_READ_REPAIR", 2, ProcessTXOLC_Read_Repair, "8PSK TX open-loop row"},
    {"CHECKSUM_WRITE", 1, ProcessCHECKSUM_Write, "store the calibration checksum"},
    {"HW_VER", 16, ProcessHwVersionWrite, "write the hardware version"},
    {"HW_VER?", 0, ProcessHwVersionRead, "read the hardware version"},
    {"CALDATE", 8, ProcessCalDateWrite, "write the calibration date"},
    {"CALDATE?", 0, ProcessCalDateRead, "read the calibration date"},
    {"IMEI?", 0, ProcessIMEIRead, "read the IMEI items"},
    {"BTID", 6, ProcessBTIDWrite, "write the Bluetooth id"},
    {"BTID?", 0, ProcessBTIDRead, "read the Bluetooth id"},
    {"SUBLCD_CONTRAST_OFFSET", 1, ProcessSubLCDContrastOffset, "sub-LCD contrast offset"},
    {"SUBLCD_CONTRAST_OFFSET?", 0, ProcessReadSubLCDContrastOffset, "read the contrast offset"},
    {"RTC", 12, ProcessRTCset, "set the clock YYMMDDhhmmss"},
    {"RTC?", 0, ProcessRTCget, "read the clock"},
    {"HEADERINFOSHOW?", 0, ProcessHeaderInfoShowRead, "NAND header information"},
    {"HEADERINFO?", 0, ProcessHeaderInfoRead, "NAND header information (hex)"},
    {"BANDSELECT", 1, processBandSelect, "band request '1' to '8'"},
    {"AUTO_ATTACH", 0, ProcessNetworkSelect, "attach at power-on"},
    {"SWVER?", 0, ProcessSwVersionRead, "software version"},
    {"SWVER", 16, ProcessSwVersionWrite, "write the software version"},
    {"CVCAL", 1, ProcessCorvanecalmode, "acknowledge mode"},
    {"KEYBACKLIGHT", 0, ProcessKeyBacklight, "key backlight"},
    {"KEYLOCK", 0, ProcessKeyLock, "key lock"},
    {"TEMPERATURE?", 0, ProcessGetTemperature, "temperature in degrees"},
    {"SETTESTNV", 2, ProcessFactoryCheckWrite, "record a step result"},
    {"GETTESTNV", 1, ProcessFactoryCheckRead, "read a step result"},
    {"GETFULLTESTNV", 0, ProcessFactoryCheckFullRead, "read every step result"},
    {"GETFULLHISTNV", 0, ProcessFactoryLogRead, "read the history"},
    {"LOGERASE", 0, ProcessFactoryLogErease, "erase the history"},
    {"SETFDATA", 2, ProcessFactoryFailWrite, "set a fail-record byte"},
    {"SETFULLFDATA", 4, ProcessFactoryFailFullWrite, "set the fail record"},
    {"GETFDATA", 1, ProcessFactoryFailRead, "read a fail-record byte"},
    {"GETFULLFDATA", 0, ProcessFactoryFailFullRead, "read the fail record"},
    {"SETALLDATADELETE", 0, ProcessFactoryInitAllData, "initialise the factory records"},
};

int RfcalFactoryRows() { return static_cast<int>(sizeof main_process / sizeof main_process[0]); }

void RfcalFactoryInit() { CALCON_SetTable(main_process, RfcalFactoryRows()); }

UINT32 Get_GSMChecksumNVbackup(UINT16* pChecksum) {
  UINT16 v = 0;
  if (Flash_Read_NV_Data(&v, NV_SYSPARM_CHECKSUM) != 1) return 0xFFFF;
  *pChecksum = v;
  return 1;
}

UINT8 IsCalibrated() {
  UINT16 live = 0, stored = 0;
  if (Get_GSMChecksumSysparm(&live) != 1 || Get_GSMChecksumNVbackup(&stored) != 1) return 255;
  return live == stored ? 1 : 255;
}

INT8 RFCAL_GetCurrentTemperature() {
  return static_cast<INT8>(SYSPARM_ConvertTempADC(ADC_GetTempAverage()) / 10);
}

// ---- Header text ---------------------------------------------------------------------------
namespace {
struct HeaderField {
  const char* label;
  size_t offset;
  size_t size;
};
constexpr HeaderField kHeaderFields[] = {
    {"HeaderCode:", offsetof(HeaderInformation, HeaderCode), 4},
    {"ModelName:", offsetof(HeaderInformation, ModelName), 20},
    {"Country:", offsetof(HeaderInformation, Country), 40},
    {"CountryCode:", offsetof(HeaderInformation, CountryCode), 8},
    {"Date:", offsetof(HeaderInformation, Date), 14},
    {"Charger:", offsetof(HeaderInformation, Manager), 24},
    {"SWVer:", offsetof(HeaderInformation, SWVer), 20},
    {"CheckSum:", offsetof(HeaderInformation, CheckSum), 10},
    {"CRCSum:", offsetof(HeaderInformation, CRCSum), 10},
    {"UniqueNumber:", offsetof(HeaderInformation, ProductNumber), 20},
    {"MemoryName:", offsetof(HeaderInformation, MemoryName), 20},
    {"DORN_Code:", offsetof(HeaderInformation, DORN_Code), 20},
    {"Others:", offsetof(HeaderInformation, Reserved), 40},
};
}  // namespace

std::string HeaderInfoLabelledText(const HeaderInformation& info, const char* before,
                                   const char* after) {
  const UINT8* bytes = reinterpret_cast<const UINT8*>(&info);
  std::string out;
  bool first = true;
  for (const HeaderField& f : kHeaderFields) {
    if (!first) out += before;
    out += f.label;
    for (size_t i = 0; i < f.size; ++i) {
      const UINT8 b = bytes[f.offset + i];
      if (first) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", b);
        out += hex;
      } else if (b != 0) {
        out += static_cast<char>(b);
      }
    }
    out += after;
    first = false;
  }
  return out;
}

std::string HeaderInfoHexText(const HeaderInformation& info) {
  const UINT8* bytes = reinterpret_cast<const UINT8*>(&info);
  std::string out;
  char hex[3];
  for (size_t i = 0; i < sizeof info; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    out += hex;
  }
  return out;
}
