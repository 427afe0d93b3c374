// The baseband's AT command side as the telephony adaptation uses it: the
// dial-string parser that tells a number to call from a supplementary-
// service string and a USSD string (3GPP TS 22.030 procedures), the AT
// command task's message entry, and its handler of stored-SMS results.
//
// Relies on the baseband's shared types and the SS family (parsed service
// strings).
#pragma once

#include "simmodem/SsApi.h"

enum DialStrKind_t : UInt8 {
  DIALSTR_VOICE_CALL = 0,  // a number to call
  DIALSTR_SS = 1,          // a supplementary-service procedure
  DIALSTR_USSD = 2,        // an unstructured string for the network
};

constexpr int DIALSTR_NUMBER_SIZE = 82;
constexpr int DIALSTR_USSD_SIZE = 183;

struct DialStrParse_t {
  DialStrKind_t kind;
  char number[DIALSTR_NUMBER_SIZE];  // DIALSTR_VOICE_CALL
  SsApi_SrvReq_t ssReq;              // DIALSTR_SS
  UInt8 ussdLength;                  // DIALSTR_USSD
  char ussd[DIALSTR_USSD_SIZE];
};

// Parses a zero-terminated dial string. RESULT_OK with `out` filled;
// RESULT_DIALSTR_INVALID for a string that is neither a number, a service
// string nor a USSD string; SS_INVALID_PASSWORD_LENGTH for a password
// that is not four digits; SS_INVALID_SS_REQUEST for a known service code
// with a procedure it does not allow.
Result_t AT_DialStrParse(const char* dialStr, DialStrParse_t* out);

// Hands a message to the AT command task, which owns and releases it.
void PostMsgToATCTask(InterTaskMsg_t* msg);
// The AT side's handler of MSG_SMS_WRITE_RSP_IND; borrows the message.
void AtHandleIncomingSmsStoredRes(InterTaskMsg_t* msg);
