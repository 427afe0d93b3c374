// Building the codecs' property trees inside the organizer: zeroed blocks
// of heap 0 (the codec frees them with the tree), properties appended with
// one value each, their parameters, and the value forms of instants.
//
// Relies on the memory manager and the calendar's UTC conversion.
#pragma once

#include <string>

#include "OrgCalendar.h"
#include "vcard/VTypes.h"

void* OrgVCalAlloc(size_t size);
// A property with one value appended to the tree (pTop, or after pCur);
// NULL when memory runs out.
VObject* OrgVCalAddProperty(VTree* tree, int property, const std::string& value);
// A parameter appended to the property's list; false when memory runs out.
bool OrgVCalAddParam(VObject* object, int parameter, int value);
// A vCalendar text property: ENCODING=QUOTED-PRINTABLE, then CHARSET=UTF-8.
bool OrgVCalAddText(VTree* tree, int property, const char* text);
// "YYYYMMDDThhmmssZ" of a local date-time taken to UTC, and
// "YYYYMMDDThhmmss" of a date-time as it is.
std::string OrgVCalUtcInstant(const TmDateTime& local);
std::string OrgVCalLocalInstant(const TmDateTime& dt);
// A received UTF-8 text as it may be stored: at most maxChars characters
// in at most maxBytes bytes, never a character cut, every byte that
// starts no character replaced by U+FFFD.
std::string _OrgVCalUtf8Text(const char* in, size_t maxBytes, int maxChars);
