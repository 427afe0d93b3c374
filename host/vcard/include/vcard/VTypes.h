// The vCard codec (a demand-paged service on the target): vCard 2.1 text
// to a chain of trees of property objects (VCardDecode) and back
// (VCardEncode).
//
// A tree is one card: its objects in order along pSibling, each with its
// parameters along pNext and its values (the parts between ";" in the
// text) in pszValue. Every tree, object, parameter, value and encoded text
// is a separate block of heap 0 of the platform's traced allocator; the
// receiver frees them (MemFree).
//
// Text written by VCardEncode, per tree: "BEGIN:VCARD", "VERSION:2.1", one
// line per object, "END:VCARD", each line ended by CR LF. An object line is
// the property name, then its parameters in order (TYPE as the bare names
// of its bits in ascending bit order, others as NAME=VALUE), ":" and its
// values joined by ";". Values of an object whose ENCODING is
// QUOTED-PRINTABLE are written quoted-printable (every byte outside "!" to
// "~", and "=" and ";", as "=XX"), BASE64 ones in base 64; other values
// have ";" written as "\;". Lines are not folded; an object without
// values is written with an empty value.
//
// VCardDecode reads folded lines (a line beginning with a blank continues
// the one before; a quoted-printable line ending in "=" continues on the
// next), group prefixes ("home.TEL"), parameters written bare, as
// NAME=VALUE or with comma lists, and undoes the transfer encodings.
// Unknown properties are dropped; lines outside BEGIN/END are ignored.
//
// Relies on the memory manager of the system.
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
