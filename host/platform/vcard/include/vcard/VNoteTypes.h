// The vNote codec (a demand-paged service on the target): vNote 1.1 text
// to one tree of property objects (VNoteDecode) and back (VNoteEncode).
// The tree is that of the vCard codec (VTypes.h) with treeType 11; its
// properties hang from pTop along pSibling, each value one text.
//
// VNoteEncode writes BEGIN:VNOTE, VERSION:1.1, one line per property with
// its parameters (a QUOTED-PRINTABLE value written so, and so is one that
// holds a line break, its line then saying ENCODING=QUOTED-PRINTABLE),
// END:VNOTE, lines ended by CR LF. VNoteDecode reads the first note of a
// text, its lines as the vCard codec reads them and the transfer
// encodings undone (a NUL so decoded dropped); unknown properties are
// dropped. Trees and texts are blocks of heap 0 that the receiver frees.
//
// Relies on the memory manager of the system.
#pragma once

#include "vcard/VTypes.h"

constexpr int VNOTE_TREE_VNOTE = 11;

enum VNoteProperty : int {
  VNOTE_TYPE_BEGIN = 0,
  VNOTE_TYPE_BODY = 1,
  VNOTE_TYPE_CATEGORIES = 2,
  VNOTE_TYPE_CLASS = 3,
  VNOTE_TYPE_DCREATED = 4,
  VNOTE_TYPE_END = 5,
  VNOTE_TYPE_LAST_MODIFIED = 6,
  VNOTE_TYPE_SUMMARY = 7,
  VNOTE_TYPE_VERSION = 8,
  VNOTE_TYPE_X_IRMC_LUID = 9,
};
constexpr int VNOTE_TYPE_NUM = 10;

enum VNoteParam : int {
  VNOTE_PARAM_CHARSET = 0,
  VNOTE_PARAM_CONTEXT = 1,
  VNOTE_PARAM_ENCODING = 2,
  VNOTE_PARAM_LANGUAGE = 3,
  VNOTE_PARAM_TYPE = 4,
  VNOTE_PARAM_VALUE = 5,
};

constexpr int VNOTE_CHARSET_UTF_8 = 0x01;
constexpr int VNOTE_CHARSET_UTF_16 = 0x02;
constexpr int VNOTE_CHARSET_KS_C_5601_1987 = 0x04;

constexpr int VNOTE_ENC_B = 0x01;
constexpr int VNOTE_ENC_BASE64 = 0x02;
constexpr int VNOTE_ENC_QUOTED_PRINTABLE = 0x04;
constexpr int VNOTE_ENC_7BIT = 0x08;
constexpr int VNOTE_ENC_8BIT = 0x10;

// The tree of the first note of a text, NULL when it holds none or memory
// runs out.
VTree* VNoteDecode(const char* text);
// The text of a note tree (heap block), NULL when the tree is NULL or
// memory runs out.
char* VNoteEncode(VTree* note);
