// 8-bit character classes and case changes of the standard-library layer.
//
// The classes are plain ASCII, independent of any locale: a byte above 127
// belongs to no class and no case change touches it. Arguments are ints as
// in the C library; any value outside 0..255 (EOF too) is in no class.
// Relies only on SysTypes.h.
#pragma once

#include "SysTypes.h"

int AcIsalnum(int c);   // 0-9 A-Z a-z
int AcIsalpha(int c);   // A-Z a-z
int AcIsdigit(int c);   // 0-9
int AcIsxdigit(int c);  // 0-9 A-F a-f
int AcIslower(int c);   // a-z
int AcIsupper(int c);   // A-Z
int AcIsspace(int c);   // 9 to 13 and 32
int AcTolower(int c);   // A-Z to a-z; every other value unchanged
int AcToupper(int c);   // a-z to A-Z; every other value unchanged
