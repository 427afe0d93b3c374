// The maker's AT commands over the factory test records (OemFactoryNV.h)
// and three service commands of the same block of rows that hand their
// work to the agent service's request broker (+PFS, +PROF, +DEVCONINFO).
//
// The record commands accept only the set form (error 4 otherwise); an id
// or item out of range, or a parameter left empty, ends with error 3 and
// writes nothing. Numbers are read as decimal (leading blanks and a sign,
// then the leading digits) and cut to 8 bits; a character parameter
// contributes its first character. Log lines go to the kit's logging port.
//
// Relies on the kit's AT interpreter, the factory records, the request
// broker and the memory manager.
#pragma once

#include "atkit/AtKit.h"

Int32 ATCmd_SETTESTNV_Handler(AT_CMD_PARMS);
Int32 ATCmd_SETFULLTESTNV_Handler(AT_CMD_PARMS);
Int32 ATCmd_GETTESTNV_Handler(AT_CMD_PARMS);
Int32 ATCmd_GETFULLTESTNV_Handler(AT_CMD_PARMS);
Int32 ATCmd_GETFULLHISTNV_Handler(AT_CMD_PARMS);
Int32 ATCmd_LOGERASE_Handler(AT_CMD_PARMS);
Int32 ATCmd_SETFDATA_Handler(AT_CMD_PARMS);
Int32 ATCmd_SETFULLFDATA_Handler(AT_CMD_PARMS);
Int32 ATCmd_GETFDATA_Handler(AT_CMD_PARMS);
Int32 ATCmd_GETFULLFDATA_Handler(AT_CMD_PARMS);
Int32 ATCmd_INITNV_Handler(AT_CMD_PARMS);
Int32 ATCmd_PFS_Handler(AT_CMD_PARMS);
Int32 ATCmd_PROF_Handler(AT_CMD_PARMS);
Int32 ATCmd_DEVCONINFO_Handler(AT_CMD_PARMS);

// The 8-bit decimal reading of the record commands (the console's and the
// test functions' callers share it): blanks, a sign, the leading digits.
UInt8 AtFactoryNumber(const char* text);
