// Ids of the named NV items: one constant per row of the catalogue
// (NvCatalogue.inc), so the names, their numbers and the name tables of
// NvCatalogue.cpp cannot drift apart. Integer and string items number
// separate ranges (a string item may share a number with an integer item);
// every name is unique. Then the named values of the items that callers
// compare by name. Depends on nothing else.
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

// Values of NV_SI_ADM_PRE_CONFIGURATION: the country the handset was set up
// for (the Philippine operator variants are 94 to 97).
enum NvSiPreConfigurationCountry : int {
  NV_SI_PRE_CONFIGURATION_COUNTRY_DEFAULT = 0,
  NV_SI_PRE_CONFIGURATION_COUNTRY_CHINA = 4,
  NV_SI_PRE_CONFIGURATION_COUNTRY_CROATIA = 5,
  NV_SI_PRE_CONFIGURATION_COUNTRY_GERMANY = 11,
  NV_SI_PRE_CONFIGURATION_COUNTRY_HUNGARY = 13,
  NV_SI_PRE_CONFIGURATION_COUNTRY_TURKEY = 30,
  NV_SI_PRE_CONFIGURATION_COUNTRY_RUSSIA = 44,
  NV_SI_PRE_CONFIGURATION_COUNTRY_UKRAINE = 45,
  NV_SI_PRE_CONFIGURATION_COUNTRY_LATVIA = 47,
  NV_SI_PRE_CONFIGURATION_COUNTRY_ARAB = 57,
  NV_SI_PRE_CONFIGURATION_COUNTRY_ICELAND = 63,
  NV_SI_PRE_CONFIGURATION_COUNTRY_QATAR = 65,
  NV_SI_PRE_CONFIGURATION_COUNTRY_PHILIPPINES = 66,
  NV_SI_PRE_CONFIGURATION_COUNTRY_TAIWAN = 69,
  NV_SI_PRE_CONFIGURATION_COUNTRY_INDIA = 70,
  NV_SI_PRE_CONFIGURATION_COUNTRY_LEBANON = 71,
  NV_SI_PRE_CONFIGURATION_COUNTRY_OMAN = 72,
  NV_SI_PRE_CONFIGURATION_COUNTRY_MOLDOVA = 73,
  NV_SI_PRE_CONFIGURATION_COUNTRY_MAURITIUS = 74,
  NV_SI_PRE_CONFIGURATION_COUNTRY_KUWAIT = 75,
  NV_SI_PRE_CONFIGURATION_COUNTRY_SYRIA = 76,
  NV_SI_PRE_CONFIGURATION_COUNTRY_INDONESIAN = 98,
  NV_SI_PRE_CONFIGURATION_COUNTRY_THAI = 99,
  NV_SI_PRE_CONFIGURATION_COUNTRY_VIETNAMESE = 100,
};

// Values of NV_SI_CT_VIEW_ORDER: which of a contact's names comes first.
constexpr int NV_SI_CT_VIEW_ORDER_FIRST_NAME_FRONT = 0;
constexpr int NV_SI_CT_VIEW_ORDER_LAST_NAME_FRONT = 1;
