// The vCard codec (a demand-paged service on the target): vCard text
// (2.1, 3.0 and 4.0: RFC 2425/2426, RFC 6350) to a chain of trees of
// property objects (VCardDecode) and trees back to vCard 2.1 text
// (VCardEncode).
//
// A tree is one card: its objects in order along pSibling, each with its
// parameters along pNext and its values in pszValue. Every tree, object,
// parameter, value and encoded text is a separate block of heap 0 of the
// platform's traced allocator; the receiver frees them (MemFree).
//
// VCardDecode reads, per card:
// - lines ended by CR LF, LF or CR alone; a line beginning with a blank
//   continues the one before; a quoted-printable line ending in "=" goes
//   on with the next, unless that is a BEGIN or END line;
// - group prefixes ("home.TEL"); parameters bare (2.1), as NAME=VALUE,
//   with comma lists and quoted values (4.0). A repeated TYPE adds its
//   bits to one TYPE parameter; a parameter equal to the latest of its
//   kind adds nothing;
// - the card's VERSION (kept as an object of its own): 3.0 and 4.0 values
//   have "\\", "\;", "\," and "\n" undone; 2.1 values "\\", "\;" and
//   "\," (a backslash before anything else stays, as stored 2.1 text has
//   it). N, ADR, ORG and GEO are split into their components at the ";"
//   no backslash escapes; every other property has one value;
// - the transfer encodings (quoted-printable, base 64) undone; a NUL
//   byte so decoded is dropped from a text value (PHOTO, LOGO, SOUND and
//   KEY keep their bytes, their length in numOfBiData);
// - a card nested in a card (the 2.1 AGENT) as the AGENT's value, never
//   as lines of the outer card; lines outside any card are ignored; a card
//   the text ends inside is read as far as it goes. Unknown properties
//   are dropped. A value is the bytes its CHARSET (or, without one, its
//   version) names, except that a value in a character set the CHARSET
//   codes below do not name (SHIFT_JIS, ISO-2022-JP, windows-1252, ...)
//   is converted to UTF-8 and its CHARSET then says UTF-8; one that does
//   not convert (a set unknown, bytes that are not text of it) keeps its
//   bytes and CHARSET code 0.
//
// VCardEncode writes, per tree: "BEGIN:VCARD", "VERSION:2.1", one line
// per object (VERSION objects left out), "END:VCARD", each line ended by
// CR LF and not folded. An object line is the property name, then its
// parameters in order (TYPE as the bare names of its bits in ascending
// bit order, others as NAME=VALUE), ":" and its values joined by ";".
// Inside a value "\", ";" and "," are written "\\", "\;" and "\,"; the
// rest quoted-printable (every byte outside "!" to "~", and "=") where
// the ENCODING parameter says so, base 64 for BASE64, plain otherwise. A
// value holding a line break or another control character is written
// quoted-printable and the line gets ENCODING=QUOTED-PRINTABLE, so it
// cannot end its line early.
//
// Relies on the memory manager of the system and the C library's iconv.
#pragma once

#include "SysTypes.h"

constexpr int VTREE_TYPE_VCARD = 1;
constexpr int VOBJECT_VALUE_MAX = 100;

struct _VParam {
  int parameter;   // VCARD_PARAM_*
  int paramValue;  // value code; for TYPE a set of VCARD_TYPE_* bits
  _VParam* pNext;
};

struct _VObject {
  int property;  // position of the name in the property table
  _VParam* pParam;
  int valueCount;
  int numOfBiData;
  char* pszValue[VOBJECT_VALUE_MAX];
  _VObject* pSibling;
  _VObject* pParent;
  _VObject* pChild;
};

struct _VTree {
  int treeType;
  _VObject* pTop;
  _VObject* pCur;
  _VTree* pNext;
};

typedef _VTree VTree;
typedef _VObject VObject;
typedef _VParam VParam;

// Property codes (positions in the table of 49 names: 48 in alphabetical
// order, then the call history's date and time).
enum VCardProperty : int {
  VCARD_TYPE_ADR = 0,
  VCARD_TYPE_AGENT = 1,
  VCARD_TYPE_BDAY = 2,
  VCARD_TYPE_EMAIL = 7,
  VCARD_TYPE_FN = 9,
  VCARD_TYPE_N = 15,
  VCARD_TYPE_NICKNAME = 17,
  VCARD_TYPE_NOTE = 18,
  VCARD_TYPE_ORG = 19,
  VCARD_TYPE_REV = 23,
  VCARD_TYPE_TEL = 29,
  VCARD_TYPE_TITLE = 31,
  VCARD_TYPE_UID = 33,
  VCARD_TYPE_URL = 34,
  VCARD_TYPE_VERSION = 35,
  VCARD_TYPE_X_IRMC_CALL_DATETIME = 48,
};
constexpr int VCARD_PROPERTY_COUNT = 49;
// Name of a property code, NULL outside the table.
const char* VCardPropertyName(int property);

enum VCardParam : int {
  VCARD_PARAM_CHARSET = 0,
  VCARD_PARAM_CONTEXT = 1,
  VCARD_PARAM_ENCODING = 2,
  VCARD_PARAM_LANGUAGE = 3,
  VCARD_PARAM_TYPE = 4,
  VCARD_PARAM_VALUE = 5,
};

constexpr int VCARD_CHARSET_UTF_8 = 1;
constexpr int VCARD_CHARSET_UTF_16 = 2;
constexpr int VCARD_CHARSET_ISO_8859_1 = 4;
constexpr int VCARD_CHARSET_KS_C_5601_1987 = 8;

constexpr int VCARD_ENC_B = 1;
constexpr int VCARD_ENC_BASE64 = 2;
constexpr int VCARD_ENC_QUOTED_PRINTABLE = 4;
constexpr int VCARD_ENC_7BIT = 8;
constexpr int VCARD_ENC_8BIT = 16;

constexpr int VCARD_TYPE_BBS = 0x1, VCARD_TYPE_CAR = 0x2, VCARD_TYPE_DOM = 0x4,
              VCARD_TYPE_CELL = 0x8, VCARD_TYPE_INTL = 0x10, VCARD_TYPE_WORK = 0x20,
              VCARD_TYPE_FAX = 0x40, VCARD_TYPE_MSG = 0x80, VCARD_TYPE_HOME = 0x100,
              VCARD_TYPE_ISDN = 0x200, VCARD_TYPE_INTERNET = 0x400, VCARD_TYPE_MODEM = 0x800,
              VCARD_TYPE_PARCEL = 0x1000, VCARD_TYPE_POSTAL = 0x2000, VCARD_TYPE_X400 = 0x4000,
              VCARD_TYPE_ATTMAIL = 0x8000, VCARD_TYPE_PAGER = 0x10000, VCARD_TYPE_GIF = 0x20000,
              VCARD_TYPE_JPEG = 0x40000, VCARD_TYPE_PCS = 0x80000, VCARD_TYPE_BMP = 0x100000,
              VCARD_TYPE_WAVE = 0x200000, VCARD_TYPE_PREF = 0x400000, VCARD_TYPE_VIDEO = 0x800000,
              VCARD_TYPE_VOICE = 0x1000000;

// The first tree of the chain of a text, NULL when it holds no card or
// memory runs out. The text is not changed.
VTree* VCardDecode(const char* text);
// The text of every tree of the chain (heap block), NULL when memory runs
// out or the tree is NULL.
char* VCardEncode(VTree* tree);

// The steps of work the vCard, vCalendar and vNote codecs have done since
// the program started (bytes and list links visited): a test compares it
// over inputs of two sizes to see the work grow with the input, not
// faster.
unsigned long long VCodecSteps();
