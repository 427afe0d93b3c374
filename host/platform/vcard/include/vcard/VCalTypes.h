// The vCalendar codec (a demand-paged service on the target): vCalendar
// 1.0 and iCalendar 2.0 (RFC 5545) text to a chain of component trees
// (VCalDecode) and back (VCalEncode). The trees are those of the vCard
// codec (VTypes.h).
//
// A decoded text is one calendar tree (treeType 2) holding the calendar's
// own properties (VERSION, PRODID, ...); its pNext chain holds every
// component in the order its BEGIN line appears (VEVENT, VTODO, VALARM,
// VTIMEZONE, ...), nested components right after the one they are in,
// each with its own properties. Every value is one text (valueCount 1):
// ';' does not split it, so RRULE:FREQ=DAILY;INTERVAL=1 keeps its whole
// rule. Lines are read as the vCard codec reads them (CR LF, LF or CR;
// folding; quoted-printable soft breaks that never take a BEGIN or END
// line). The text values (SUMMARY, DESCRIPTION, LOCATION, CATEGORIES and
// the like) have the escapes of the calendar's VERSION undone: "\\",
// "\;", "\," and "\n" for 2.0, "\;" for 1.0 (and without a VERSION).
// Parameters carry the bits of their value names (CHARSET, ENCODING,
// VALUE, RELATED); the transfer encodings are undone, a NUL so decoded
// dropped from a text, and a text in a character set the CHARSET bits do
// not name is converted to UTF-8 as the vCard codec does it (VTypes.h).
// Unknown properties and the lines of unknown components are dropped.
//
// VCalEncode(tree, 0) writes BEGIN:VCALENDAR and the VERSION line, then
// each component of the chain between its BEGIN and END lines with its
// properties and parameters, then END:VCALENDAR. The version is the one
// a VERSION object of the calendar tree names, 1.0 without one:
// - 1.0: text values with ";" written "\;" (or =3B when quoted-printable),
//   quoted-printable where the ENCODING parameter says so or where a
//   value holds a line break; lines not folded.
// - 2.0: a PRODID line after the VERSION line (unless the tree has one);
//   text values escaped ("\\", "\;", "\,", line breaks "\n"), no CHARSET
//   and no quoted-printable; lines folded at 75 bytes.
// In both, a VALARM (or a STANDARD or DAYLIGHT) that follows a component
// in the chain is written inside it. VCalEncode(tree, 1) writes the 1.0
// form without any parameter (but ENCODING=QUOTED-PRINTABLE for a value
// holding a line break) and without the VERSION line. Lines end with
// CR LF. The text is a block of heap 0 that the caller frees.
//
// Relies on the memory manager of the system and the C library's iconv.
#pragma once

#include "vcard/VTypes.h"

// Component kinds (treeType).
enum VCalTreeType : int {
  VCAL_TREE_VCALENDAR = 2,
  VCAL_TREE_VEVENT = 3,
  VCAL_TREE_VTODO = 4,
  VCAL_TREE_VJOURNAL = 5,
  VCAL_TREE_VFREEBUSY = 6,
  VCAL_TREE_VTIMEZONE = 7,
  VCAL_TREE_VALARM = 8,
  VCAL_TREE_STANDARD = 9,
  VCAL_TREE_DAYLIGHT = 10,
};

// Property codes: positions in the table of 65 names.
enum VCalProperty : int {
  VCAL_TYPE_AALARM = 0,
  VCAL_TYPE_ACTION = 1,
  VCAL_TYPE_CATEGORIES = 6,
  VCAL_TYPE_DALARM = 12,
  VCAL_TYPE_DESCRIPTION = 15,
  VCAL_TYPE_DTEND = 16,
  VCAL_TYPE_DTSTART = 18,
  VCAL_TYPE_DUE = 19,
  VCAL_TYPE_LAST_MODIFIED = 26,
  VCAL_TYPE_LOCATION = 27,
  VCAL_TYPE_PRIORITY = 33,
  VCAL_TYPE_RRULE = 42,
  VCAL_TYPE_STATUS = 45,
  VCAL_TYPE_SUMMARY = 46,
  VCAL_TYPE_TRIGGER = 48,
  VCAL_TYPE_TZOFFSETTO = 53,
  VCAL_TYPE_VERSION = 59,
  VCAL_TYPE_X_CORVANE_HOLIDAY = 64,
};
constexpr int VCAL_TYPE_NUM = 65;
// Name of a property code, NULL outside the table.
const char* VCalPropertyName(int property);

// Parameter codes: positions in the table of 25 names.
enum VCalParam : int {
  VCAL_PARAM_CHARSET = 1,
  VCAL_PARAM_ENCODING = 8,
  VCAL_PARAM_RELATED = 16,
  VCAL_PARAM_VALUE = 24,
};
constexpr int VCAL_PARAM_NUM = 25;

constexpr int VCAL_CHARSET_UTF_8 = 0x01;
constexpr int VCAL_CHARSET_UTF_16 = 0x02;
constexpr int VCAL_CHARSET_ISO_8859_1 = 0x04;
constexpr int VCAL_CHARSET_KS_C_5601_1987 = 0x08;

constexpr int VCAL_ENC_B = 0x01;
constexpr int VCAL_ENC_BASE64 = 0x02;
constexpr int VCAL_ENC_QUOTED_PRINTABLE = 0x04;
constexpr int VCAL_ENC_7BIT = 0x08;
constexpr int VCAL_ENC_8BIT = 0x10;

constexpr int VCAL_VALUE_BINARY = 0x01;
constexpr int VCAL_VALUE_BOOLEAN = 0x02;
constexpr int VCAL_VALUE_CAL_ADDRESS = 0x04;
constexpr int VCAL_VALUE_CID = 0x08;
constexpr int VCAL_VALUE_CONTENT_ID = 0x10;
constexpr int VCAL_VALUE_DATE = 0x20;
constexpr int VCAL_VALUE_DATE_TIME = 0x40;

// RELATED: what a relative TRIGGER counts from.
constexpr int VCAL_RELATED_START = 0x01;
constexpr int VCAL_RELATED_END = 0x02;

// The calendar tree of a text, NULL when it holds no calendar or memory
// runs out. The text is not changed.
VTree* VCalDecode(const char* text);
// The text of a calendar tree and its chain (heap block), NULL when the
// tree is NULL or memory runs out.
char* VCalEncode(VTree* calendar, int flag);
// Frees a calendar tree with its whole chain.
void VCalFreeVTreeMemory(VTree* calendar);
