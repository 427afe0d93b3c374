// Conversion of the baseband's key codes into the platform's key codes: the
// pre-configuration remapping driven by NV item NV_SI_ADM_PRE_CONFIGURATION,
// then the first matching row of the 123-row key table.
//
// The NV item is read through the event manager's NV seam (EmSeams.h).
#include "EmInternal.h"

namespace {

struct EmKeyRow {
  UINT16 foreign;
  UINT16 platform;
};

// Rows in table order; the second 82->8 row is never reached.
const EmKeyRow keyEventTable[EM_KEY_EVENT_TABLE_SIZE] = {
    {0, 0},      {82, 8},     {80, 1223},  {49, 49},    {50, 50},    {51, 51},   {52, 52},
    {53, 53},    {54, 54},    {55, 55},    {56, 56},    {57, 57},    {48, 48},   {42, 42},
    {35, 35},    {84, 213},   {85, 214},   {99, 194},   {100, 195},  {101, 193}, {102, 196},
    {120, 2},    {121, 3},    {81, 212},   {91, 1226},  {92, 1227},  {82, 8},    {83, 1233},
    {224, 1124}, {142, 1171}, {143, 1173}, {140, 1174}, {141, 1118}, {25, 1105}, {26, 1120},
    {103, 1120}, {1, 1},      {2, 1},      {3, 1},      {4, 1},      {5, 1},     {6, 1},
    {7, 1},      {9, 1},      {11, 1},     {137, 1115}, {86, 1},     {87, 1},    {88, 1},
    {89, 1},     {90, 1},     {104, 1},    {105, 1},    {106, 1},    {108, 1},   {109, 1},
    {110, 1},    {111, 1},    {112, 1},    {113, 1},    {114, 1},    {115, 1},   {116, 1},
    {117, 1},    {118, 1},    {119, 1},    {122, 4},    {123, 1},    {124, 1},   {125, 1},
    {126, 1},    {127, 1},    {128, 1},    {129, 1},    {130, 1},    {131, 1},   {132, 1},
    {133, 1},    {135, 1},    {136, 1},    {147, 1},    {144, 1},    {145, 1},   {262, 65},
    {273, 66},   {271, 67},   {264, 35},   {255, 51},   {265, 70},   {266, 71},  {267, 72},
    {260, 56},   {268, 42},   {286, 75},   {287, 76},   {275, 77},   {274, 78},  {283, 57},
    {284, 48},   {253, 49},   {256, 52},   {263, 83},   {257, 53},   {259, 55},  {272, 86},
    {254, 50},   {270, 88},   {258, 54},   {269, 43},   {280, 32},   {288, 199}, {276, 200},
    {282, 202},  {281, 203},  {285, 204},  {279, 207},  {261, 206},  {277, 205}, {252, 25},
    {289, 1109}, {290, 93},   {152, 1},    {153, 1},
};

}  // namespace

UINT16 OemWmConvertForeignEventToNimbEvent(UINT16 code) {
  switch (_EmNvGetInt(EM_NV_ADM_PRE_CONFIGURATION)) {
    case 7:
    case 9:
    case 22:
    case 27:
    case 28:
      if (code == 261)
        code = 277;
      else if (code == 277)
        code = 290;
      break;
    case 12:
    case 44:
      if (code == 261) code = 289;
      break;
    default:
      break;
  }
  for (const EmKeyRow& row : keyEventTable) {
    if (row.foreign == code) return row.platform;
  }
  return EM_INVALID_EVENT;
}

UINT16 _WmConvertForeignEventToNimbEvent(UINT16 code) {
  return OemWmConvertForeignEventToNimbEvent(code);
}
