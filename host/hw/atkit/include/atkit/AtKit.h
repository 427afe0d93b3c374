// The baseband kit's AT command interpreter as the handset's own AT
// handlers see it: the command row (AT_Cmd_t), the handler convention, the
// answer calls (AT_OutputStr and the final results), the character set
// chosen with +CSCS, and the AT command task "ATC" that runs the
// interpreter and hands every other message it receives to the handset's
// answer handler.
//
// Command lines. "AT" alone answers OK. "AT<name>" runs the row with that
// name (compared without regard to case) with access type 1; "AT<name>="
// followed by parameters runs it with access type 1 and the parameters;
// "AT<name>?" with access type 2 and "AT<name>=?" with access type 3. A
// name that itself ends in "?" in the table ("+FUS?") is found whole first,
// with access type 1. Parameters are split at commas outside double quotes;
// one pair of double quotes around a parameter is removed; an empty
// parameter reaches the handler as a null pointer.
//
// Before a handler runs the interpreter refuses (with the syntax error
// "ERROR") an unknown name, a row without a handler, a set command with
// fewer parameters than the row's minParms or more than its maxParms (more
// than AT_MAX_PARMS in any form), and a parameter outside a numeric range
// of the row's validParms ("(1-120)"). Lists of words ("(ON,OFF)") and "?"
// accept any text: the handlers judge those themselves.
//
// Handlers answer with information lines through AT_OutputStr and end the
// command with exactly one final result: AT_CmdRspOK ("OK"),
// AT_CmdRspError (code 1002 the plain "ERROR", any other code the line
// "+CME ERROR: <code>") or AT_CmdRspSyntaxError ("ERROR"). A handler that
// waits for another task returns AT_STATUS_PENDING without a final result;
// the command stays open on its channel until its answer handler ends it.
//
// What goes to a channel is kept as the channel's transcript, one entry per
// line, for the tests and for the host program's serial port.
//
// Relies on the chip kit's tasks, queues and messages and the simulated
// modem's AT side (the answers it posts to the AT command task).
#pragma once

#include <string>
#include <vector>

#include "chipkit/ChipKit.h"
#include "chipkit/KitMsg.h"

// ---- Command rows --------------------------------------------------------------------------
typedef UInt16 AT_CmdId_t;  // the row's index in the table

// Access types a handler receives.
constexpr UInt8 AT_ACCESS_REGULAR = 1;  // set or execute
constexpr UInt8 AT_ACCESS_READ = 2;
constexpr UInt8 AT_ACCESS_TEST = 3;

// Handler results.
constexpr Int32 AT_STATUS_DONE = 1;
constexpr Int32 AT_STATUS_PENDING = 2;
constexpr Int32 AT_STATUS_ERROR = -1;

// Most parameters one command line can carry.
constexpr int AT_MAX_PARMS = 6;

// cmdId, channel, access type, then the parameters (NULL when missing).
typedef Int32 (*AT_CmdHndlr_t)(AT_CmdId_t cmdId, UInt8 chan, UInt8 accessType, const char* p1,
                               const char* p2, const char* p3, const char* p4, const char* p5,
                               const char* p6);
// The parameter list of a handler's definition, every name usable and none
// required: Int32 ATCmd_X(AT_CMD_PARMS) { ... }.
#define AT_CMD_PARMS                                                      \
  [[maybe_unused]] AT_CmdId_t cmdId, [[maybe_unused]] UInt8 chan,         \
      [[maybe_unused]] UInt8 accessType, [[maybe_unused]] const char *p1, \
      [[maybe_unused]] const char *p2, [[maybe_unused]] const char *p3,   \
      [[maybe_unused]] const char *p4, [[maybe_unused]] const char *p5,   \
      [[maybe_unused]] const char *p6

constexpr UInt8 AT_CMDTYPE_BASIC = 1;
constexpr UInt8 AT_CMDTYPE_EXTENDED = 2;
constexpr UInt8 AT_CMDTYPE_ACTION = 3;
constexpr Int32 AT_RANGE_NOVALIDPARMS = -1;

struct AT_Cmd_t {
  const char* cmdName;     // as typed after "AT"; NULL ends the table
  const char* validParms;  // "(1-120)", "(ON,OFF)", "(?),(?)", "" for none
  UInt8 cmdType;
  AT_CmdHndlr_t cmdHndlr;
  Int32 rangeIdx;  // set by ATC_SetCmdTable: the row's range entry, or AT_RANGE_NOVALIDPARMS
  UInt8 minParms;
  UInt8 maxParms;
  UInt8 options;
};

// Registers the command table (ended by a row whose cmdName is NULL) and
// builds its parameter-range entries, filling each row's rangeIdx. A row
// whose validParms cannot be read gets no range entry and a kit log line.
void ATC_SetCmdTable(AT_Cmd_t* table);
const AT_Cmd_t* ATC_GetCmdTable();
// The name of a row ("" for an id outside the table).
const char* AT_GetCmdName(AT_CmdId_t cmdId);

// ---- Channels and answers ----------------------------------------------------------------
constexpr UInt8 AT_CHAN_MAX = 4;  // channels 0 (UART), 1 (USB), 2 (Bluetooth), 3 (second UART)

void AT_OutputStr(UInt8 chan, const char* text);
// An unsolicited report on every channel.
void AT_OutputUnsolicitedStr(const char* text);
void AT_CmdRspOK(UInt8 chan);
void AT_CmdRspError(UInt8 chan, UInt16 code);
void AT_CmdRspSyntaxError(UInt8 chan);
constexpr UInt16 AT_ERROR_PLAIN = 1002;

// The kit's ready report ("*MRDY: <n>"), unsolicited.
void ATC_ReportMrdy(UInt8 state);

// ---- Character set (+CSCS) ---------------------------------------------------------------
enum AT_CharSet_t : UInt8 { AT_CSCS_IRA = 0, AT_CSCS_GSM = 1, AT_CSCS_UCS2 = 2 };
AT_CharSet_t AT_GetCharacterSet();
const char* AT_GetCharacterSetName();  // "IRA", "GSM", "UCS2"
// The kit's own "+CSCS" handler: set ("IRA", "GSM", "UCS2"), read, test.
Int32 ATCmd_CSCS_Handler(AT_CMD_PARMS);
// The kit's demonstration handler ("*MDEMO").
Int32 ATCmd_MDEMO_Handler(AT_CMD_PARMS);

// ---- The interpreter -----------------------------------------------------------------------
// Interprets one command line from `chan` on the calling task (the AT
// command task, or a test's task).
void ATC_ProcessCmdLine(UInt8 chan, const char* line);
// TRUE while a command of the channel waits for its answer.
bool ATC_IsCmdPending(UInt8 chan);
// Ends the channel's current command without a final result (a command
// whose answer belongs to another protocol, as the PC suite's data).
void AT_ResetState(UInt8 chan);
// Sends what the interpreter holds back for the channel. Answers go out as
// they are made here, so nothing waits: kept for the handlers' sequence.
void AT_ManageBufferedRsp(UInt8 chan);

// ---- The interpreter's serial port ---------------------------------------------------------
// The serial handle the interpreter reads and writes on (fixed here).
extern UInt32 serialHandleforAT;
// Serial events of a handle (data arrived, sent, link state) go to one
// registered callback; registering again replaces it, NULL removes it.
typedef void (*Serial_EventCB_t)(int event, ...);
void Serial_RegisterEventCallBack(UInt32 handle, Serial_EventCB_t callback);
// The callback registered for the handle, or NULL.
Serial_EventCB_t ATC_SerialEventCallBack(UInt32 handle);

// ---- The AT command task -------------------------------------------------------------------
constexpr TPriority_t ATC_TASK_PRIORITY = 30;
constexpr UInt32 ATC_QUEUE_ENTRIES = 50;
// Message of a command line arriving on a channel: payload channel byte,
// then the zero-terminated line.
constexpr MsgType_t MSG_AT_CMD_LINE = static_cast<MsgType_t>(0x21F0);

// The handset's handler of every other message the task receives (the
// telephony port's answers, the phonebook client's answers); it borrows
// the message, which the task frees afterwards.
typedef void (*ATC_MsgHandler_t)(InterTaskMsg_t* msg);
void ATC_SetMsgHandler(ATC_MsgHandler_t handler);

// Creates the task "ATC" and its queue (once) and routes the simulated
// modem's messages for the AT command task to it.
void ATC_Run();
// Posts a command line for `chan` to the task (from any task).
void ATC_PostCmdLine(UInt8 chan, const char* line);
// Posts a message to the task; it owns and frees it.
void ATC_PostMsg(InterTaskMsg_t* msg);

// ---- For tests and the host program ------------------------------------------------------
// Every line sent to the channel since the last clear, in order; final
// results as "OK", "ERROR" or "+CME ERROR: <code>".
std::vector<std::string> ATC_Transcript(UInt8 chan);
void ATC_ClearTranscript(UInt8 chan);
// The final result of the last command of the channel that ended.
struct AtFinalResult {
  enum Kind { NONE, OK, ERROR_CODE, SYNTAX } kind = NONE;
  UInt16 code = 0;
};
AtFinalResult ATC_LastFinal(UInt8 chan);
// Forgets the table, the transcripts, the character set, the serial
// callbacks and the task's handler, and takes the phonebook client's card
// model back to its start (PbkApi.h) (tests).
void ATC_Reset();
