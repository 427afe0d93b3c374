// The baseband kit's calibration console and the kit calls its rows use,
// as the handset maker's rows see them.
//
// The console is a line-oriented interpreter on a serial port driven by
// the RF calibration station. A line is a command name and its arguments,
// separated by blanks; names are compared in upper case; arguments are
// signed 32-bit numbers, decimal or with "0x" hexadecimal. The console
// looks the name up in its table (main_process), checks the argument count
// (CAL_ARGS_ANY accepts any count) and calls the row's handler with the
// numbers; the handler prints through CAL_Printf and returns a console
// code. The console itself prints its messages: CAL_MSG_UNKNOWN for an
// unknown name, CAL_MSG_NUMBER_FORMAT for an argument that is not a number
// or a handler's code 2, CAL_MSG_PARAMETER for a wrong count or a
// handler's code 9.
//
// The kit calls: the console's current RF band, the temperature ADC with
// its averaged reading and the kit's conversion to tenths of a degree.
//
// Relies on the chip kit (the console's output is also its log).
#pragma once

#include <string>

#include "chipkit/ChipKit.h"

// ---- Console rows --------------------------------------------------------------------------
constexpr int CAL_CMD_NAME_LEN = 32;
constexpr int CAL_CMD_HELP_LEN = 40;
constexpr Int32 CAL_ARGS_ANY = 255;
constexpr int CAL_MAX_ARGS = 32;

// Console codes a handler returns.
constexpr Int32 CAL_CMD_DONE = 0;
constexpr Int32 CAL_CMD_NUMBER_FORMAT = 2;
constexpr Int32 CAL_CMD_PARAMETER = 9;

typedef Int32 (*CalCmdHandler_t)(Int32 argc, const Int32* argv);
struct CalCmd_t {
  char name[CAL_CMD_NAME_LEN];  // upper case
  Int32 argc;                   // CAL_ARGS_ANY: any count
  CalCmdHandler_t handler;
  char help[CAL_CMD_HELP_LEN];
};

constexpr const char* CAL_MSG_UNKNOWN = "Unknown command\n\r";
constexpr const char* CAL_MSG_NUMBER_FORMAT = "Invalid number format\n\r";
constexpr const char* CAL_MSG_PARAMETER = "Invalid parameter\n\r";

// Registers the console's table (`rows` rows).
void CALCON_SetTable(const CalCmd_t* table, int rows);
// Interprets one line on the calling task (the console's task).
void CALCON_ProcessLine(const char* line);
// Console output (at most 1023 characters per call).
void CAL_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Kit state the rows read ---------------------------------------------------------------
// The console's current RF band (0 to 3), set by the kit's own RF rows.
UInt8 RFCAL_GetBandIndex();

// Temperature ADC: a conversion of `channel` takes the channel's present
// reading; the average is that of the conversions since the last read of
// it (0 when none).
void ADC_StartTempConversion(UInt8 channel);
UInt16 ADC_GetTempAverage();
// The kit's conversion of a temperature reading to tenths of a degree:
// (reading - 500) x 10 / 4, so 500 is 0.0 degrees and each 4 steps one
// degree.
Int16 SYSPARM_ConvertTempADC(UInt16 reading);

// ---- For tests -----------------------------------------------------------------------------
std::string CalConsoleOutput();
void CalConsoleClear();
void CalKitSetBandIndex(UInt8 band);
void CalKitSetTempReading(UInt8 channel, UInt16 reading);
// Channels converted so far, in order.
std::string CalKitAdcConversions();
void CalKitReset();
