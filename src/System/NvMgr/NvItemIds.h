// Ids of the named NV items: one constant per row of the catalogue
// (NvCatalogue.inc), so the names, their numbers and the name tables of
// NvCatalogue.cpp cannot drift apart. Integer and string items number
// separate ranges (a string item may share a number with an integer item);
// every name is unique. Depends on nothing else.
#pragma once

#include "NvCatalogue.inc"

// Integer and string items of the system and application tables.
#define NV_ITEM_ID_(id, kind, name) constexpr int name = (id);
NV_SYS_TABLE_ROWS(NV_ITEM_ID_)
NV_APP_TABLE_ROWS(NV_ITEM_ID_)
#undef NV_ITEM_ID_

// String items of the widget set (206-258, 260), from their catalogue rows.
#define NV_WINSET_ID_(id, name) constexpr int name = (id);
NV_WINSET_STR_ROWS(NV_WINSET_ID_)
#undef NV_WINSET_ID_

// Integer items of the widget set's colour-table copy, from their entries.
constexpr int NV_SI_WINSET_COLOR_TABLE_FIRST = 454;  // holds colour-table entry 1
#define NV_WINSET_COLOR_ID_(entry, name) \
  constexpr int name = NV_SI_WINSET_COLOR_TABLE_FIRST + (entry)-1;
NV_WINSET_COLOR_ROWS(NV_WINSET_COLOR_ID_)
#undef NV_WINSET_COLOR_ID_
