// The engine the vCard, vCalendar and vNote codecs share (see VTypes.h,
// VCalTypes.h, VNoteTypes.h): the heap blocks of a tree, the logical lines
// of a text (line ends, folding and quoted-printable soft breaks undone),
// one content line into a property object, and one property object back
// into a line, each in the text rules of the format's version.
//
// Each codec describes its names in a profile and handles its own BEGIN
// and END structure and the version it reads from the text.
//
// Every loop over the input counts its steps (VCodecSteps), so tests can
// show that the work grows with the length of a text and not faster.
//
// Relies on the memory manager (heap 0 of the traced allocator) and the C
// library's iconv.
#pragma once

#include <string>
#include <vector>

#include "vcard/VTypes.h"

namespace vcodec {

struct Code {
  const char* name;
  int value;
};

// The escapes a version defines for its text values.
enum class Escapes {
  kNone,            // backslashes are plain characters (vNote)
  kSemicolon,       // "\;" only (vCalendar 1.0)
  kCommaBackslash,  // "\\", "\;" and "\," (vCard 2.1 as its readers write it)
  kFull,            // "\\", "\;", "\," and "\n" or "\N" (vCard 3.0 and 4.0, iCalendar)
};

// How the values of one text are read and written.
struct Dialect {
  Escapes escapes;
  // Line breaks and other control characters are written as escapes
  // (iCalendar), not quoted-printable.
  bool escapeBreaks;
  // Parameters that the version does not know (CHARSET and ENCODING=
  // QUOTED-PRINTABLE in iCalendar) are left out when written.
  bool dropTransferParams;
};

// The names of one format.
struct Profile {
  const char* const* properties;  // property code = position
  int propertyCount;
  const Code* params;  // parameter names and codes
  int paramCount;
  // The value names of a parameter (NULL: its values are not coded).
  const Code* (*values)(int parameter, int* count);
  int typeParam;      // parameter given by bare value names (vCard TYPE), -1 none
  int encodingParam;  // ENCODING
  int charsetParam;   // CHARSET
  // Values split at ';' into components (N, ADR, ORG); NULL: none is.
  bool (*structured)(int property);
  // Values that are text, where the version's escapes apply; NULL: all.
  bool (*text)(int property);
  // Values that are binary data: base 64 decoded bytes are kept whole,
  // their length in numOfBiData; NULL: none.
  bool (*binary)(int property);
  // Property names the decoder drops (BEGIN, END and the like).
  const char* const* dropped;
  int droppedCount;
};

void* Alloc(size_t n);  // zeroed block of heap 0, NULL when out of memory
char* Dup(const std::string& s);
void FreeObject(VObject* o);
// Frees every tree of a chain with its objects.
void FreeChain(VTree* t);

std::string Upper(std::string s);
std::string Trim(const std::string& s);

// One more step of work (see VCodecSteps).
void Step(unsigned long long n = 1);

// The logical lines of a text: CR LF, LF or CR alone ends a line; a line
// starting with a blank continues the one before (the blank dropped); a
// line whose parameters name QUOTED-PRINTABLE and that ends in "=" goes on
// with the next line, unless that one is a BEGIN or END line.
std::vector<std::string> LogicalLines(const char* text);

// The property name of a content line (group prefix dropped, upper case)
// and, when `value` is not NULL, its raw value (the text after the first
// ':' that lies outside quoted parameter values). "" for a line without
// a ':'.
std::string LineName(const std::string& line, std::string* value);

// Appends the object of one content line to the tree; false when memory
// runs out (a line without ':' or of an unknown or dropped property is
// skipped and gives true).
bool DecodeLine(const Profile& p, const Dialect& d, VTree* t, const std::string& line);
// Appends an object to the tree (pTop, or after pCur).
void Append(VTree* t, VObject* o);

// The content line of an object, ended by CR LF; with withParams false the
// parameters are left out, except ENCODING=QUOTED-PRINTABLE where a value
// holds a line break (written plain it would end its line early). With
// fold, lines longer than 75 bytes are folded (never inside a UTF-8
// character).
void EncodeObject(const Profile& p, const Dialect& d, const VObject* o, bool withParams, bool fold,
                  std::string* out);

}  // namespace vcodec
