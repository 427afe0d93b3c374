// The file of the input-method engine's user phrase dictionary on the
// phone's volume ("/User/T9udb", the user dictionaries' folder): the
// phrases, one a line in UTF-8, read when the engine opens its dictionary
// and written again after every change.
//
// Relies on the file manager and the text engine's conversions.
#pragma once

#include "SysTypes.h"

// The file's path.
constexpr const char* WM_IME_UDB_FILE = "/User/T9udb/ChnUdb.txt";

// Calls take(phrase) for every phrase of the file in order (a file that is
// not there holds none); FALSE when it cannot be read.
BOOL WmImeUdbFileRead(void (*take)(const WCHAR* phrase, void* user), void* user);

// Writes phrases[0..count) as the file's whole content (a new file first,
// which then takes the old one's place, so that a cut power leaves one of
// them whole); FALSE when the file manager refuses.
BOOL WmImeUdbFileWrite(const WCHAR* const* phrases, INT32 count);
