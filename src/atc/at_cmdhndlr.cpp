// Information, battery, band and service AT commands (at_cmdhndlr.h).
#include "at_cmdhndlr.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "BootMgr.h"
#include "EventMgr.h"
#include "NandFlash.h"
#include "NvBackup.h"
#include "NvMgr.h"
#include "OemSys.h"
#include "OemTapiAT.h"
#include "OemWlan.h"
#include "OemWlanTestMode.h"
#include "OsAL.h"
#include "StartUp.h"
#include "board/BoardGpio.h"
#include "board/BoardPower.h"
#include "board/BoardSysparm.h"
#include "calkit/BoardTestKit.h"
#include "drvkit/DrvKit.h"
#include "rfcal_factory.h"
#include "telsvc/TapiService.h"

UInt8 Chan_ATSMS = 0;

namespace {

constexpr UInt16 kErrBadArgs = 602;
constexpr UInt16 kErrZero = 0;
constexpr UInt16 kErrNotAllowed = 608;
constexpr UInt16 kErrUnknown = 100;

void Log(const char* text) { LOG_TimeStringToLoggingPort(text); }
bool ValidAccess(UInt8 a) { return a >= AT_ACCESS_REGULAR && a <= AT_ACCESS_TEST; }

Int32 Fail(UInt8 chan, UInt16 code, const char* log = nullptr) {
  if (log != nullptr) Log(log);
  AT_CmdRspError(chan, code);
  return AT_STATUS_ERROR;
}
Int32 Line(UInt8 chan, const char* line) {
  AT_OutputStr(chan, line);
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

// A text item of the NV backup block (at most `size` bytes) while the
// calibration is written.
bool CalibratedText(int item, size_t size, char* out) {
  UINT8 bytes[32] = {};
  if (Get_Sysparm_writen() != 1 || Flash_Read_NV_Data(bytes, item) != 1) return false;
  std::memcpy(out, bytes, size);
  out[size] = 0;
  return true;
}

// "<head><text>" and OK, or "<head><placeholder>" and the syntax error.
Int32 CalibratedItem(UInt8 chan, int item, size_t size, const char* head, const char* placeholder,
                     bool okWhenMissing) {
  char text[32], line[64];
  if (CalibratedText(item, size, text)) {
    std::snprintf(line, sizeof line, "%s%s", head, text);
    return Line(chan, line);
  }
  std::snprintf(line, sizeof line, "%s%s", head, placeholder);
  AT_OutputStr(chan, line);
  if (okWhenMissing) {
    AT_CmdRspOK(chan);
    return AT_STATUS_DONE;
  }
  AT_CmdRspSyntaxError(chan);
  return AT_STATUS_ERROR;
}

struct Band {
  int code;
  const char* name;
};
constexpr Band kBands[] = {{4, "AUTO"},     {6, "EGSM_DCS1800"}, {7, "GSM850_PCS1900"},
                           {8, "AUTO_2G"},  {9, "GSM850"},       {10, "EGSM"},
                           {11, "DCS1800"}, {12, "PCS1900"}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

// ---- Versions and identity -------------------------------------------------------------------
namespace {
// "<head>" and the software version of `kind`, or, for a form the command
// refuses, `refusal` and error 0.
Int32 VersionCommand(UInt8 chan, bool accepted, const char* refusal, const char* head, int kind) {
  if (!accepted) {
    AT_OutputStr(chan, refusal);
    return Fail(chan, kErrZero);
  }
  char version[SYS_SW_VERSION_LENGTH_MAX + 1] = {};
  OemSysGetSWVersion(version, static_cast<SysSwVersionType>(kind));
  char line[48];
  std::snprintf(line, sizeof line, "%s%s", head, version);
  return Line(chan, line);
}
}  // namespace

Int32 ATCmd_SWVER(AT_CMD_PARMS) {
  return VersionCommand(chan, ValidAccess(accessType), "Error in SWVER elsepart", "+SWVER:", 10);
}

Int32 ATCmd_HIDSWVER(AT_CMD_PARMS) {
  return VersionCommand(chan, accessType == AT_ACCESS_REGULAR || accessType == AT_ACCESS_READ,
                        "Error in hidswver elsepart", "+HIDSWVER:", 16);
}

Int32 ATCmd_HW_VER_Handler(AT_CMD_PARMS) {
  return CalibratedItem(chan, NV_HWVERSION, 16, "+HWVER:", "000000", false);
}

Int32 ATCmd_CAL_DATE_Handler(AT_CMD_PARMS) {
  return CalibratedItem(chan, NV_PRDINFO, 16, "+CALDATE:", "000000", false);
}

Int32 ATCmd_ProductCode(AT_CMD_PARMS) {
  return CalibratedItem(chan, NV_PRODUCT_CODE_I, 20, "+PRODUCTCODE:", "XXXXXXXXXXXXXX", true);
}

Int32 ATCmd_IMEINUM(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR && accessType != AT_ACCESS_READ) {
    AT_OutputStr(chan, "AT+IMEINUM:: Inavlid OPTION");
    return Fail(chan, kErrZero);
  }
  char imei[SYSPARM_IMEI_LEN + 1] = {};
  SYSPARM_GetImeiStr(imei);
  char line[48];
  std::snprintf(line, sizeof line, "+IMEINUM:%.14s /%c", imei, imei[14]);
  return Line(chan, line);
}

Int32 ATCmd_Header_info(AT_CMD_PARMS) {
  HeaderInformation info;
  if (!OemNandInfoRead(&info)) {
    AT_CmdRspSyntaxError(chan);
    return AT_STATUS_ERROR;
  }
  return Line(chan, HeaderInfoHexText(info).c_str());
}

Int32 ATCmd_Header_info_show(AT_CMD_PARMS) {
  HeaderInformation info;
  if (!OemNandInfoRead(&info)) {
    Log("AT+HEADERINFOSHOW?\nERROR\n");
    AT_CmdRspSyntaxError(chan);
    return AT_STATUS_ERROR;
  }
  return Line(chan, HeaderInfoLabelledText(info, "", "\n").c_str());
}

// ---- Battery -----------------------------------------------------------------------------------
Int32 ATCmd_BATGETLEVEL_Handler(AT_CMD_PARMS) {
  char line[48];
  std::snprintf(line, sizeof line, "BATGETLEVEL= %d VOLT= %dmV", CurrentBattLevel() - 1,
                GetBatVoltage());
  return Line(chan, line);
}

Int32 ATCmd_BATGETTABLE(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs);
  char line[64];
  std::snprintf(line, sizeof line, "TABLE=4:%d,3:%d,2:%d,1:%d,0:%d,P:%d", 3910, 3810, 3760, 3700,
                3570, 3300);
  return Line(chan, line);
}

Int32 ATCmd_BATUPDATE(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR)
    return Fail(chan, kErrBadArgs, "AT+BATUPDATE: Invalid Access arguments");
  PMU_StopCharging();
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

// ---- Band, interface and modes -----------------------------------------------------------------
Int32 ATCmd_SETBAND_Handler(AT_CMD_PARMS) {
  if (accessType == AT_ACCESS_REGULAR) {
    const Band* band = nullptr;
    for (const Band& b : kBands)
      if (p1 != nullptr && std::strcmp(p1, b.name) == 0) band = &b;
    if (band != nullptr) {
      TapiSetNetworkMode(band->code);
      NvWriteInt(NV_ITEM_BAND, band->code);
      AT_OutputStr(chan, "OK");
    } else {
      AT_OutputStr(chan, "ERROR");
    }
  }
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

Int32 ATCmd_GETBAND_Handler(AT_CMD_PARMS) {
  if (accessType == AT_ACCESS_READ) {
    const INT32 code = NvGetInt(NV_ITEM_BAND);
    const char* name = nullptr;
    for (const Band& b : kBands)
      if (b.code == code) name = b.name;
    char line[32];
    std::snprintf(line, sizeof line, name != nullptr ? "BAND:%s" : "ERROR", name);
    AT_OutputStr(chan, line);
  }
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

Int32 ATCmd_CmdInterface(AT_CMD_PARMS) {
  const bool usb = p1 != nullptr && (std::strcmp(p1, "USB") == 0 || std::strcmp(p1, "usb") == 0);
  const bool uart = p1 != nullptr && (std::strcmp(p1, "UART") == 0 || std::strcmp(p1, "uart") == 0);
  if (!usb && !uart) {
    AT_CmdRspSyntaxError(chan);
    return AT_STATUS_ERROR;
  }
  // The answer goes out on the interface the command came in on.
  AT_CmdRspOK(chan);
  OSTASK_Sleep(100);
  ATC_ConfigSerialDevForATC(usb ? 4 : 0);
  return AT_STATUS_DONE;
}

Int32 ATCmd_USBMode(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR && accessType != AT_ACCESS_READ) {
    AT_CmdRspSyntaxError(chan);
    return AT_STATUS_ERROR;
  }
  static constexpr int kShown[] = {0, 2, 1, 3};
  const INT32 stored = NvGetInt(NV_ITEM_USB_MODE);
  if (stored < 0 || stored > 3) {
    AT_OutputStr(chan, "AT+USBMODE:: Inavlid OPTION");
    AT_CmdRspSyntaxError(chan);
    return AT_STATUS_ERROR;
  }
  char line[24];
  std::snprintf(line, sizeof line, "+USBMODE:%d", kShown[stored]);
  return Line(chan, line);
}

Int32 ATCmd_WIFIADDR(AT_CMD_PARMS) {
  switch (accessType) {
    case AT_ACCESS_TEST:
      return Line(chan, "+WIFIADDR:NA");
    case AT_ACCESS_REGULAR: {
      UINT8 mac[6];
      bool ok = p1 != nullptr && std::strlen(p1) >= 12;
      for (int i = 0; ok && i < 6; ++i) {
        const int hi = HexDigit(p1[2 * i]), lo = HexDigit(p1[2 * i + 1]);
        ok = hi >= 0 && lo >= 0;
        mac[i] = static_cast<UINT8>(hi << 4 | lo);
      }
      if (!ok) {
        AT_OutputStr(chan, "+WIFIADDR:FALSE");
        return Fail(chan, kErrBadArgs);
      }
      if (Flash_Write_NV_Data(mac, NV_WLAN) != 1) {
        AT_OutputStr(chan, "+WIFIADDR:FALSE");
        return Fail(chan, kErrNotAllowed);
      }
      // The port's copy of the old address goes: its next start reads the
      // new one.
      OemWlanClearNVReadAddr();
      return Line(chan, "+WIFIADDR:TRUE");
    }
    case AT_ACCESS_READ: {
      // The chip's own address, with the chip powered for the reading.
      UINT8 mac[6] = {};
      bool ok = OemWlanTmPowerOn() != FALSE;
      if (ok) {
        ok = OemWlanTmGetMacAddress(mac) != FALSE;
        OemWlanTmPowerOff();
      }
      if (!ok) {
        AT_OutputStr(chan, "+WIFIADDR:FALSE");
        return Fail(chan, kErrNotAllowed);
      }
      char line[32];
      std::snprintf(line, sizeof line, "+WIFIADDR:%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2],
                    mac[3], mac[4], mac[5]);
      return Line(chan, line);
    }
    default:
      return Fail(chan, kErrUnknown, "AT+ATCmd_WIFIADDR: Invalid arguments");
  }
}

// ---- Service functions
// ---------------------------------------------------------------------------
Int32 ATCmd_SLEEP_Handler(AT_CMD_PARMS) {
  if (accessType == AT_ACCESS_REGULAR) {
    OemBmSleep(BM_CPU_APP);
    OSTASK_Sleep(100);
    ZozeForceSleep_for_AT();
  }
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

Int32 ATCmd_Reset(AT_CMD_PARMS) {
  AT_CmdRspOK(chan);
  OSTASK_Sleep(100);
  BmColdReset(BM_COLD_RESET_NORMAL_MC);
}

Int32 ATCmd_FUS_Handler(AT_CMD_PARMS) {
  BoardRegWrite32(0x08880018, 0x40);
  OemBmColdReset(BM_COLD_RESET_NORMAL_MODEM);
}

Int32 ATCmd_SUPPORTFUS(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs);
  return Line(chan, "+SUPPORTFUS:TRUE ");
}

Int32 ATCmd_UNSETUPLOAD(AT_CMD_PARMS) {
  if (!ValidAccess(accessType)) return Fail(chan, kErrBadArgs);
  BoardSetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST, 0);
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

Int32 ATCmd_DirUpload(AT_CMD_PARMS) {
  BoardSetRetainedWord(ST_RETAINED_UPLOAD_MODE_NO_BS, ST_UPLOAD_MODE_NO_BS_MAGIC);
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

Int32 ATCmd_SMS(AT_CMD_PARMS) {
  Chan_ATSMS = chan;
  if (p1 == nullptr || p2 == nullptr || p3 == nullptr) return Fail(chan, AT_ERROR_PLAIN);
  TapiATSmsInfo info;
  std::memset(&info, 0, sizeof info);
  // The box fills its field without a terminator; number and text are cut
  // to their fields and terminated.
  std::strncpy(info.ibox, p1, sizeof info.ibox);
  std::snprintf(info.szNumber, sizeof info.szNumber, "%s", p2);
  std::snprintf(info.szData, sizeof info.szData, "%s", p3);
  if (OemTapiATGenerateSmsInd(&info) == 0) return Fail(chan, AT_ERROR_PLAIN);
  return AT_STATUS_PENDING;
}

void ATCmdSmsRsp(UInt8 result) {
  if (result == 0) {
    Log("AT+SMS : SUCCESS");
    AT_CmdRspOK(Chan_ATSMS);
  } else {
    Log("AT+SMS : ERROR");
    AT_CmdRspError(Chan_ATSMS, AT_ERROR_PLAIN);
  }
}

// The request goes to the main platform task as the control view of a
// platform event: code 516, the "Agent" handler as destination, no window,
// the agent's command code as action, this task's handler as the source and
// the channel as the first parameter. The agent service ends the command.
Int32 ATCmd_READDATA(AT_CMD_PARMS) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.control.type = AT_READDATA_MESSAGE;
  ev.control.hDestEventHandler = WmGetEventHandlerByName("Agent");
  ev.control.action = AT_READDATA_COMMAND;
  ev.control.hSrcEventHandler = WmGetCurrentEventHandler();
  ev.control.param1 = chan;
  OsMessage msg;
  std::memcpy(&msg, &ev, sizeof msg);
  OsSendMessage(ghOrvelTask, &msg);
  return AT_STATUS_PENDING;
}
