// The widget set's function table EGWESWinSet: 815 function pointers in a
// fixed order, AddRef, Release and Dispatch first, then the widget set's
// flat functions. Every entry's type is that of the function that fills
// it; entries without a function (EMPTY and OPEN lines of
// WsFunctionTable.inc) are untyped slots that stay null.
//
// WsFunctionTableInfo describes the table, entry by entry in table order,
// for code that walks it (name, filling function, kind, offset).
//
// Belongs to the widget-set component; relies on the headers of the flat
// functions that fill the table.
#pragma once

#include <cstddef>

#include "CWsPopupFunction.h"
#include "WsAnimationCIF.h"
#include "WsButtonCIF.h"
#include "WsCheckCIF.h"
#include "WsComboBoxCIF.h"
#include "WsDialogCIF.h"
#include "WsDialogExCIF.h"
#include "WsDummyFunctions.h"
#include "WsEditAreaCIF.h"
#include "WsEditCIF.h"
#include "WsEditDeprecated.h"
#include "WsEditFieldCIF.h"
#include "WsEditTimeCIF.h"
#include "WsFlashCIF.h"
#include "WsFunctionTable.inc"
#include "WsIconListCIF.h"
#include "WsIndicatorCIF.h"
#include "WsKeypadCIF.h"
#include "WsLabelCIF.h"
#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "WsMenuBoxCIF.h"
#include "WsMenuCIF.h"
#include "WsMessageBoxCIF.h"
#include "WsPopupCIF.h"
#include "WsProgressCIF.h"
#include "WsRadioCIF.h"
#include "WsScrollCIF.h"
#include "WsSimpleCIF.h"
#include "WsSlideCIF.h"
#include "WsSpinCIF.h"
#include "WsTabCIF.h"
#include "WsToolBarCIF.h"
#include "WsVgEffectCIF.h"
#include "WsVirtualEditCIF.h"
#include "WsVirtualEditPadCIF.h"
#include "WsWheelListCIF.h"
#include "WsWinSetFunction.h"

// The component's own entries (WsComponent.cpp).
UINT32 __WsAddRef();
UINT32 __WsRelease();
BOOL WsDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// An entry with no function behind it.
typedef void (*WsTableSlot)();

#define WS_TABLE_MEMBER_FILLED_(entry, function) decltype(&::function) entry;
#define WS_TABLE_MEMBER_SLOT_(entry, ...) WsTableSlot entry;
struct EGWESWinSet {
  WS_FUNCTION_TABLE(WS_TABLE_MEMBER_FILLED_, WS_TABLE_MEMBER_SLOT_, WS_TABLE_MEMBER_SLOT_)
};
#undef WS_TABLE_MEMBER_FILLED_
#undef WS_TABLE_MEMBER_SLOT_

constexpr int WS_FUNCTION_TABLE_SIZE = 815;
static_assert(sizeof(EGWESWinSet) == WS_FUNCTION_TABLE_SIZE * sizeof(void*),
              "one pointer per entry, no padding");

enum class WsTableEntryKind { kFilled, kEmpty, kOpen };

struct WsTableEntryInfo {
  const char* entry;     // the entry's name
  const char* function;  // the function that fills it; "" for an empty entry
  WsTableEntryKind kind;
  size_t offset;  // byte offset in EGWESWinSet
};

#define WS_TABLE_INFO_FILLED_(entry, function) \
  {#entry, #function, WsTableEntryKind::kFilled, offsetof(EGWESWinSet, entry)},
#define WS_TABLE_INFO_EMPTY_(entry) \
  {#entry, "", WsTableEntryKind::kEmpty, offsetof(EGWESWinSet, entry)},
#define WS_TABLE_INFO_OPEN_(entry, function) \
  {#entry, #function, WsTableEntryKind::kOpen, offsetof(EGWESWinSet, entry)},
inline constexpr WsTableEntryInfo WsFunctionTableInfo[] = {
    WS_FUNCTION_TABLE(WS_TABLE_INFO_FILLED_, WS_TABLE_INFO_EMPTY_, WS_TABLE_INFO_OPEN_)};
#undef WS_TABLE_INFO_FILLED_
#undef WS_TABLE_INFO_EMPTY_
#undef WS_TABLE_INFO_OPEN_
static_assert(sizeof(WsFunctionTableInfo) / sizeof(WsFunctionTableInfo[0]) ==
              WS_FUNCTION_TABLE_SIZE);
