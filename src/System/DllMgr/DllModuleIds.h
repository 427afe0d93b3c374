// Ids of the image's modules and the actions of their dispatch entries:
// one constant per row of the catalogue (DllModuleCatalogue.inc), so that
// a module's id, its row of the built-in table, its stand-in and the
// actions other modules send it cannot drift apart. Every action is its
// module's id shifted left by 8 plus its number. The compiler checks that
// no two modules share an id, that every number fits in 8 bits and every
// module id in 24, and that no two actions share a value;
// tools/check-module-ids.sh, that no code types them again as numbers.
//
// Relies on the system base's types.
#pragma once

#include "DllModuleCatalogue.inc"
#include "SysTypes.h"

// The module ids: one per module (a REPEATED row names none).
#define DLL_MODULE_ID_(did, name, entry, kind) DLL_MODULE_ID_##kind(did, name)
#define DLL_MODULE_ID_RESIDENT(did, name) constexpr DID name = (did);
#define DLL_MODULE_ID_PAGED_APP(did, name) constexpr DID name = (did);
#define DLL_MODULE_ID_PAGED_SERVICE(did, name) constexpr DID name = (did);
#define DLL_MODULE_ID_REPEATED(did, name)
DLL_MODULE_ROWS(DLL_MODULE_ID_)
#undef DLL_MODULE_ID_
#undef DLL_MODULE_ID_RESIDENT
#undef DLL_MODULE_ID_PAGED_APP
#undef DLL_MODULE_ID_PAGED_SERVICE
#undef DLL_MODULE_ID_REPEATED

// A module's action `number`.
constexpr UINT32 DllModuleAction(DID module, UINT32 number) {
  return (static_cast<UINT32>(module) << 8) + number;
}

// The dialler's and the blog client's requests.
#define DLL_ACTION_ENUMERATOR_(module, number, name) name = DllModuleAction(module, number),
enum DialDispatchType : UINT32 { DLL_DIAL_DISPATCH_ROWS(DLL_ACTION_ENUMERATOR_) };
enum MyBlogDispathType : UINT32 { DLL_MY_BLOG_DISPATCH_ROWS(DLL_ACTION_ENUMERATOR_) };
#undef DLL_ACTION_ENUMERATOR_

// The requests of the paged modules.
#define DLL_ACTION_CONSTANT_(module, number, name) \
  constexpr UINT32 name = DllModuleAction(module, number);
DLL_ACTION_ROWS(DLL_ACTION_CONSTANT_)
#undef DLL_ACTION_CONSTANT_

namespace dll_catalogue_detail {

struct Row {
  INT64 key;     // a module id, or an action's module and number
  bool checked;  // false: a REPEATED row, which repeats an id on purpose
};

// TRUE when no two checked rows have the same key.
template <size_t N>
constexpr bool Unique(const Row (&rows)[N]) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j)
      if (rows[i].checked && rows[j].checked && rows[i].key == rows[j].key) return false;
  return true;
}

#define DLL_MODULE_CHECKED_RESIDENT true
#define DLL_MODULE_CHECKED_PAGED_APP true
#define DLL_MODULE_CHECKED_PAGED_SERVICE true
#define DLL_MODULE_CHECKED_REPEATED false
#define DLL_MODULE_ROW_(did, name, entry, kind) {(did), DLL_MODULE_CHECKED_##kind},
constexpr Row kModuleRows[] = {DLL_MODULE_ROWS(DLL_MODULE_ROW_)};
#undef DLL_MODULE_ROW_
#undef DLL_MODULE_CHECKED_RESIDENT
#undef DLL_MODULE_CHECKED_PAGED_APP
#undef DLL_MODULE_CHECKED_PAGED_SERVICE
#undef DLL_MODULE_CHECKED_REPEATED

// An action's key: its module and its number, which must fit in the low 8
// bits, as a module id must fit in 24.
constexpr INT64 ActionKey(DID module, UINT32 number) {
  return number < 0x100 && module > 0 && module < 0x1000000
             ? static_cast<INT64>(DllModuleAction(module, number))
             : -1 - static_cast<INT64>(number);
}
#define DLL_ACTION_ROW_(module, number, name) {ActionKey(module, number), true},
#define DLL_EVERY_ACTION_ROW_(X) \
  DLL_DIAL_DISPATCH_ROWS(X) DLL_MY_BLOG_DISPATCH_ROWS(X) DLL_ACTION_ROWS(X)
constexpr Row kActionRows[] = {DLL_EVERY_ACTION_ROW_(DLL_ACTION_ROW_)};
#undef DLL_EVERY_ACTION_ROW_
#undef DLL_ACTION_ROW_

template <size_t N>
constexpr bool InRange(const Row (&rows)[N]) {
  for (const Row& r : rows)
    if (r.key < 0) return false;
  return true;
}

}  // namespace dll_catalogue_detail

static_assert(dll_catalogue_detail::Unique(dll_catalogue_detail::kModuleRows),
              "a module id is given to two modules of the catalogue");
static_assert(dll_catalogue_detail::InRange(dll_catalogue_detail::kActionRows),
              "an action's number is above 0xFF or its module id above 24 bits");
static_assert(dll_catalogue_detail::Unique(dll_catalogue_detail::kActionRows),
              "two actions of the catalogue have the same value");
