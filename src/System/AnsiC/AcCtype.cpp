// 8-bit character classes of the standard-library layer (ASCII only).
//
// Written as range tests rather than a table so that a byte above 127 can
// never pick up a class from a locale or a signed-char index. Re-entrant,
// no state. Relies only on AcCtype.h.
#include "AcCtype.h"

int AcIsdigit(int c) { return c >= '0' && c <= '9'; }

int AcIsupper(int c) { return c >= 'A' && c <= 'Z'; }

int AcIslower(int c) { return c >= 'a' && c <= 'z'; }

int AcIsalpha(int c) { return AcIsupper(c) || AcIslower(c); }

int AcIsalnum(int c) { return AcIsalpha(c) || AcIsdigit(c); }

int AcIsxdigit(int c) { return AcIsdigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int AcIsspace(int c) { return (c >= 9 && c <= 13) || c == ' '; }

int AcTolower(int c) { return AcIsupper(c) ? c - 'A' + 'a' : c; }

int AcToupper(int c) { return AcIslower(c) ? c - 'a' + 'A' : c; }
