// The command table (at_CsTeam.h) and the AT layer's handler of the AT
// command task's other messages: the kit's phonebook client answers go to
// their handlers, everything else to the telephony service's answers.
#include "at_CsTeam.h"

#include "AT_BTEdutm.h"
#include "at_cmdhndlr.h"
#include "at_cmdhndlr_audio.h"
#include "at_cmdhndlr_camera.h"
#include "at_cmdhndlr_keylcd.h"
#include "at_factorynv.h"
#include "at_pbk.h"
#include "at_syncml.h"

namespace {

constexpr UInt8 kExt = AT_CMDTYPE_EXTENDED;
constexpr UInt8 kOpt = 3;
constexpr Int32 kNoRange = AT_RANGE_NOVALIDPARMS;

}  // namespace

AT_Cmd_t atCmdTbl[] = {
    // The kit's own rows used by the handset.
    {"+CSCS", "", kExt, ATCmd_CSCS_Handler, kNoRange, 0, 1, kOpt},
    {"+CNUM", "", kExt, ATCmd_CNUM_Handler, kNoRange, 0, 0, kOpt},
    {"+CPBF", "", kExt, ATCmd_CPBF_Handler, kNoRange, 1, 1, kOpt},
    {"+CPBR", "", kExt, ATCmd_CPBR_Handler, kNoRange, 1, 2, kOpt},
    {"+CPBS", "", kExt, ATCmd_CPBS_Handler, kNoRange, 1, 2, kOpt},
    {"+CPBW", "", kExt, ATCmd_CPBW_Handler, kNoRange, 1, 4, kOpt},
    {"*MUPAS", "", kExt, ATCmd_MUPAS_Handler, kNoRange, 2, 4, kOpt},
    {"*MHDK", "", kExt, ATCmd_MHDK_Handler, kNoRange, 0, 1, kOpt},
    {"*MSNU", "", kExt, ATCmd_ESNU_Handler, kNoRange, 2, 3, kOpt},
    // The maker's rows.
    {"+SETTESTNV", "", kExt, ATCmd_SETTESTNV_Handler, kNoRange, 2, 2, kOpt},
    {"+SETFULLTESTNV", "", kExt, ATCmd_SETFULLTESTNV_Handler, kNoRange, 1, 1, kOpt},
    {"+GETTESTNV", "", kExt, ATCmd_GETTESTNV_Handler, kNoRange, 1, 1, kOpt},
    {"+GETFULLTESTNV", "", kExt, ATCmd_GETFULLTESTNV_Handler, kNoRange, 0, 0, kOpt},
    {"+GETFULLHISTNV", "", kExt, ATCmd_GETFULLHISTNV_Handler, kNoRange, 0, 0, kOpt},
    {"+LOGERASE", "", kExt, ATCmd_LOGERASE_Handler, kNoRange, 0, 0, kOpt},
    {"+SETFDATA", "", kExt, ATCmd_SETFDATA_Handler, kNoRange, 2, 2, kOpt},
    {"+SETFULLFDATA", "", kExt, ATCmd_SETFULLFDATA_Handler, kNoRange, 1, 1, kOpt},
    {"+GETFDATA", "", kExt, ATCmd_GETFDATA_Handler, kNoRange, 1, 1, kOpt},
    {"+GETFULLFDATA", "", kExt, ATCmd_GETFULLFDATA_Handler, kNoRange, 0, 0, kOpt},
    {"+INITNV", "", kExt, ATCmd_INITNV_Handler, kNoRange, 0, 0, kOpt},
    {"+PFS", "", kExt, ATCmd_PFS_Handler, kNoRange, 0, 0, kOpt},
    {"+PROF", "(?)", kExt, ATCmd_PROF_Handler, kNoRange, 1, 1, 5},
    {"+DEVCONINFO", "", kExt, ATCmd_DEVCONINFO_Handler, kNoRange, 0, 0, kOpt},
    {"*MDEMO", "", kExt, ATCmd_MDEMO_Handler, kNoRange, 0, 3, kOpt},
    {"+KEY", "(1-120)", kExt, ATCmd_KEY, kNoRange, 0, 1, kOpt},
    {"+LCDREG", "(?)", kExt, ATCmd_LCDREG, kNoRange, 0, 1, kOpt},
    {"+KEYHOLD", "(1-40)", kExt, ATCmd_Keyhold_Handler, kNoRange, 0, 1, kOpt},
    {"+KEYTRACE", "(ON,OFF)", kExt, ATCmd_KeyTrace, kNoRange, 1, 1, kOpt},
    {"+DEVCHANGE", "(USB,FLIP,TA),(INSERTED,REMOVED,ROTATED),(0,9)", kExt, ATCmd_DEVCHANGE,
     kNoRange, 2, 3, kOpt},
    {"+LOWBATTERY", "(ON,OFF)", kExt, ATCmd_LowBattery, kNoRange, 1, 1, kOpt},
    {"+TOUCH", "(?),(?),(?)", kExt, ATCmd_TOUCH, kNoRange, 3, 3, kOpt},
    {"+KEYCHKON", "", kExt, ATCmd_KEYCHKON, kNoRange, 0, 0, kOpt},
    {"+KEYCHKOFF", "", kExt, ATCmd_KEYCHKOFF, kNoRange, 0, 0, kOpt},
    {"+GETDISPLAY", "", kExt, ATCmd_GetDisplay, kNoRange, 2, 2, kOpt},
    {"+SYNCML", "(?)", kExt, ATCmd_SYNCML_Handler, kNoRange, 1, 1, kOpt},
    {"+SETBAND", "", kExt, ATCmd_SETBAND_Handler, kNoRange, 0, 1, kOpt},
    {"+GETBAND", "", kExt, ATCmd_GETBAND_Handler, kNoRange, 0, 0, kOpt},
    {"+FUS?", "", kExt, ATCmd_FUS_Handler, kNoRange, 0, 0, kOpt},
    {"+BTSTART", "", kExt, ATCmd_BtStart_Handler, kNoRange, 0, 0, kOpt},
    {"+BTSTOP", "", kExt, ATCmd_BtStop_Handler, kNoRange, 0, 0, kOpt},
    {"+BTSEARCHWITHACK", "", kExt, ATCmd_BtSearchWithAck_Handler, kNoRange, 0, 0, kOpt},
    {"+UNSETUPLOAD", "", kExt, ATCmd_UNSETUPLOAD, kNoRange, 0, 0, kOpt},
    {"+EARSW", "", kExt, ATCmd_EARSW, kNoRange, 0, 0, kOpt},
    {"+HIDSWVER?", "", kExt, ATCmd_HIDSWVER, kNoRange, 0, 0, kOpt},
    {"+SWVER", "", kExt, ATCmd_SWVER, kNoRange, 0, 0, kOpt},
    {"+HWVER?", "", kExt, ATCmd_HW_VER_Handler, kNoRange, 0, 0, kOpt},
    {"+IMEINUM", "", kExt, ATCmd_IMEINUM, kNoRange, 0, 0, kOpt},
    {"+VIBRATOR", "(ON,OFF,SWITCHOFF)", kExt, ATCmd_VIBRATOR, kNoRange, 1, 1, kOpt},
    {"+VIBRTEST", "", kExt, ATCmd_VIBRTEST, kNoRange, 2, 2, kOpt},
    {"+KEYBL", "(ON,OFF)", kExt, ATCmd_KEYBL, kNoRange, 1, 1, kOpt},
    {"+KYDON", "", kExt, ATCmd_KYDON, kNoRange, 0, 0, kOpt},
    {"+KYDOFF", "", kExt, ATCmd_KYDOFF, kNoRange, 0, 0, kOpt},
    {"+TSMDON", "", kExt, ATCmd_TSMDON, kNoRange, 0, 0, kOpt},
    {"+MAINLCDBL", "(ON,OFF)", kExt, ATCmd_MAINLCDBL, kNoRange, 1, 1, kOpt},
    {"+BATGETLEVEL?", "", kExt, ATCmd_BATGETLEVEL_Handler, kNoRange, 0, 0, kOpt},
    {"+SLEEP", "", kExt, ATCmd_SLEEP_Handler, kNoRange, 0, 1, kOpt},
    {"+MP3START", "", kExt, ATCmd_MP3START, kNoRange, 0, 0, kOpt},
    {"+MP3STOP", "", kExt, ATCmd_MP3STOP, kNoRange, 0, 0, kOpt},
    {"+BTEDUTM", "", kExt, ATCmd_BTEdutm_Handler, kNoRange, 0, 0, kOpt},
    {"+BTTESTEND", "", kExt, ATCmd_BTTestEnd_Handler, kNoRange, 0, 0, kOpt},
    {"+SPEAKER", "(ON,OFF)", kExt, ATCmd_Speaker, kNoRange, 1, 1, kOpt},
    {"+RECEIVER", "(ON,OFF)", kExt, ATCmd_ReceiverMelody, kNoRange, 1, 1, kOpt},
    {"+SPKMELODY", "(LEFT,RIGHT,OFF)", kExt, ATCmd_Speaker, kNoRange, 1, 1, kOpt},
    {"+EARLOOPON", "", kExt, ATCmd_EARLOOPON, kNoRange, 0, 0, kOpt},
    {"+EARLOOPOFF", "", kExt, ATCmd_EARLOOPOFF, kNoRange, 0, 0, kOpt},
    {"+LOOPBACK", "(ON,OFF)", kExt, ATCmd_LOOPBACK, kNoRange, 1, 1, kOpt},
    {"+BATUPDATE", "", kExt, ATCmd_BATUPDATE, kNoRange, 0, 0, kOpt},
    {"+BATGETTABLE", "", kExt, ATCmd_BATGETTABLE, kNoRange, 0, 0, kOpt},
    {"+LCDINFO", "", kExt, ATCmd_LCDINFO, kNoRange, 0, 0, kOpt},
    {"+SUPPORTFUS?", "", kExt, ATCmd_SUPPORTFUS, kNoRange, 0, 0, kOpt},
    {"+MAINLCD", "(RED,BLUE,GREEN)", kExt, ATCmd_MAINLCD, kNoRange, 1, 1, kOpt},
    {"+EXTCAMERAPREVIEW", "(ON,OFF)", kExt, ATCmd_EXTCAMERAPREVIEW, kNoRange, 1, 1, kOpt},
    {"+EMMPPLAY", "", kExt, ATCmd_EMMPPLAY, kNoRange, 0, 0, kOpt},
    {"+EMMPSTOP", "", kExt, ATCmd_EMMPSTOP, kNoRange, 0, 0, kOpt},
    {"+MPSTOP", "", kExt, ATCmd_MPSTOP, kNoRange, 0, 0, kOpt},
    {"+MPPLAY", "", kExt, ATCmd_MPPLAY, kNoRange, 0, 0, kOpt},
    {"+WIFIADDR", "", kExt, ATCmd_WIFIADDR, kNoRange, 0, 1, kOpt},
    {"+GPS", "", kExt, ATCmd_NotAvailable, kNoRange, 0, 0, kOpt},
    {"+PLAYSTART", "", kExt, ATCmd_NotAvailable, kNoRange, 0, 0, kOpt},
    {"+PLAYSTOP", "", kExt, ATCmd_NotAvailable, kNoRange, 0, 0, kOpt},
    {"+SUBLCD", "(RED,BLUE,GREEN)", kExt, ATCmd_SUBLCD, kNoRange, 1, 1, kOpt},
    {"+SUBLCDBL", "(ON,OFF)", kExt, ATCmd_SUBLCD, kNoRange, 1, 1, kOpt},
    {"+CAMERAFLASH", "(ON,OFF)", kExt, ATCmd_NotAvailableStopTest, kNoRange, 1, 1, kOpt},
    {"+SVCLED", "(RED,BLUE,GREEN)", kExt, ATCmd_NotAvailableStopTest, kNoRange, 1, 1, kOpt},
    {"+EGPM", "", kExt, ATCmd_NotAvailable, kNoRange, 0, 0, kOpt},
    {"+INTCAMERAPREVIEW", "(ON,OFF)", kExt, ATCmd_INTCAMERAPREVIEW, kNoRange, 1, 1, kOpt},
    {"+RADIO", "", kExt, ATCmd_FMRADIO, kNoRange, 1, 4, kOpt},
    {"+CALDATE?", "", kExt, ATCmd_CAL_DATE_Handler, kNoRange, 0, 0, kOpt},
    {"+CALDATE", "", kExt, ATCmd_CAL_DATE_Handler, kNoRange, 0, 0, kOpt},
    {"+RESET", "", kExt, ATCmd_Reset, kNoRange, 0, 0, kOpt},
    {"+HEADERINFO?", "", kExt, ATCmd_Header_info, kNoRange, 0, 0, kOpt},
    {"+HEADERINFOSHOW?", "", kExt, ATCmd_Header_info_show, kNoRange, 0, 0, kOpt},
    {"+BTIDNUM?", "", kExt, ATCmd_BTIDNUM_Handler, kNoRange, 0, 0, kOpt},
    {"+BTID", "", kExt, ATCmd_BTID_Handler, kNoRange, 6, 6, kOpt},
    {"+CHCMDINT", "(USB,UART)", kExt, ATCmd_CmdInterface, kNoRange, 1, 1, kOpt},
    {"+PRODUCTCODE?", "", kExt, ATCmd_ProductCode, kNoRange, 0, 0, kOpt},
    {"+USBMODE", "", kExt, ATCmd_USBMode, kNoRange, 0, 0, kOpt},
    {"+SETAUTOUPLOAD", "", kExt, ATCmd_DirUpload, kNoRange, 0, 0, kOpt},
    {"+CAMETEST", "", kExt, ATCmd_CAMETEST, kNoRange, 1, 4, kOpt},
    {"+SMS", "", kExt, ATCmd_SMS, kNoRange, 0, 3, kOpt},
    {"+READDATA", "", kExt, ATCmd_READDATA, kNoRange, 0, 0, kOpt},
    {"+KEYSHORT", "", kExt, ATCmd_KEYSHORT, kNoRange, 2, 2, kOpt},
    {nullptr, nullptr, 0, nullptr, 0, 0, 0, 0},
};

namespace {

void HandleTaskMsg(InterTaskMsg_t* msg) {
  if (!AtHandlePbkMsg(msg)) AtHandleNimbRspCmd(msg);
}

}  // namespace

int AT_CmdTblRows() { return static_cast<int>(sizeof atCmdTbl / sizeof atCmdTbl[0]) - 1; }

void AT_CsTeamInit() {
  ATC_SetCmdTable(atCmdTbl);
  ATC_SetMsgHandler(HandleTaskMsg);
  ATCmd_InitPhoneBook();
}
