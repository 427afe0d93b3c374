// The engine the vCard, vCalendar and vNote codecs share (see VTypes.h,
// VCalTypes.h, VNoteTypes.h): the heap blocks of a tree, the logical lines
// of a text (folding and quoted-printable soft breaks undone), one content
// line into a property object, and one property object back into a line.
// Each codec describes its names in a profile and handles its own BEGIN
// and END structure.
//
// Relies on the memory manager (heap 0 of the traced allocator).
#pragma once

#include <string>
#include <vector>

#include "vcard/VTypes.h"

namespace vcodec {

struct Code {
  const char* name;
  int value;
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
  // Values are split at ';' ("\;" a literal semicolon) into several
  // values; otherwise the whole text after ':' is one value.
  bool splitValues;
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

// The logical lines of a text: CR LF or LF ends a line, a line starting
// with a blank continues the one before, a quoted-printable line ending in
// "=" continues on the next.
std::vector<std::string> LogicalLines(const char* text);

// Appends the object of one content line to the tree; false when memory
// runs out (a line without ':' or of an unknown or dropped property is
// skipped and gives true).
bool DecodeLine(const Profile& p, VTree* t, const std::string& line);
// Appends an object to the tree (pTop, or after pCur).
void Append(VTree* t, VObject* o);

// The content line of an object, ended by CR LF; with withParams false the
// parameters are left out (the value is still written as its encoding
// says).
void EncodeObject(const Profile& p, const VObject* o, bool withParams, std::string* out);

}  // namespace vcodec
