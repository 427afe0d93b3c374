// The idle shell's string services as the dialler calls them: the class
// of a dialled string (a number, a lock-code procedure, a supplementary
// service code, a calling-line restriction prefix), the check of a
// lock-code procedure's form, and the formatter that turns typed
// characters into the displayed string.
//
// A demand-paged service on the target; here the least of it, after the
// procedures of GSM 22.030: a string that begins with '*' or '#' and ends
// with '#' is a service code; among them the PIN, PIN2 and PUK procedures
// (**04*, **042*, **05*, **052*), the barring-password change (**03* and
// *03*) and the call-barring procedures (service codes 33, 331, 332, 35,
// 351, 330, 333, 353) are lock-code procedures. The formatter gives one
// displayed character per typed character (no grouping).
//
// Relies on the system base (types).
#pragma once

#include "SysTypes.h"

enum PshParseStringState : int {
  PSH_PARSE_STRING_NUMBER = 0,     // a plain number
  PSH_PARSE_STRING_LOCK_CODE = 1,  // a lock-code procedure
  PSH_PARSE_STRING_SS = 2,         // a supplementary-service code
  PSH_PARSE_STRING_CLIR = 3,       // a number after "*31#" or "#31#"
};

// The class of the string (PSH_PARSE_STRING_NUMBER for null or empty).
int PshParseGetStringState(const char* szInput);
// 1 when the lock-code procedure is complete and well formed: a PIN of 4
// to 8 digits (a PUK of 8) with the new PIN given twice alike, or a
// barring password of 4 digits (the new one twice alike for a change);
// 0 otherwise.
int PshParseValidateLockString(const char* szInput);
// The displayed form of the typed characters into szOut (size bytes with
// the terminator); the number of characters written.
int PshParseSetOutStrByPaser(const char* szInput, char* szOut, int size);
