// The OpenMAX core's registry and instance table (OMX_Core.h has the
// core's public functions).
//
// All components are linked into the image: the registry (cpInfo) lists
// each with its name, create function, thread priority and stack size and
// its roles (indexes into cpRoles). OMX_Init copies the rows into the
// core's slots (gCoreInfo); each slot then keeps the live instances of its
// component, at most SVX_MAX_INSTANCES, as handle entries 0 to count - 1.
// While a new instance is being created its handle sits at entry "count",
// which SVXGetCompNameViaHandle also searches: a component's thread may run
// before OMX_GetHandle has counted it.
//
// A create function receives the new component record with
// pComponentPrivate pointing at its slot (SVXCompSlot), reads the slot for
// its name, priority, stack size and roles, and replaces pComponentPrivate
// with its own private record. A row without a create function names a
// component this image does not contain; asking for it answers
// OMX_ErrorComponentNotFound.
//
// The core keeps no lock: handles are got and freed by the adaptation
// threads one graph at a time; component threads only read the slots.
//
// Relies on the OS layer.
#pragma once

#include "OMX_Component.h"
#include "OMX_Core.h"

constexpr OMX_U32 SVX_REGISTRY_ROWS = 30;     // components in the image
constexpr OMX_U32 SVX_CORE_SLOTS = 32;        // slots of the core record (the first 30 used)
constexpr OMX_U32 SVX_MAX_INSTANCES = 128;    // live instances of one component
constexpr OMX_U32 SVX_MAX_ROLES = 10;         // roles of one component
constexpr OMX_U32 SVX_ROLE_INDEX_BYTES = 12;  // role index bytes of a registry row
constexpr OMX_U32 SVX_ROLE_COUNT = 51;        // entries of cpRoles
constexpr OMX_U32 SVX_COMPONENT_PRIORITY = 29;
constexpr OMX_U32 SVX_STACK_READER = 13312;  // readers, demuxers, audio renderer, MP4 muxer
constexpr OMX_U32 SVX_STACK_DEFAULT = 8192;

typedef OMX_ERRORTYPE (*SVXCompCreateFunc)(OMX_HANDLETYPE hComponent);

// One registry row.
struct SVXCompRegInfo {
  char name[OMX_MAX_STRINGNAME_SIZE];
  SVXCompCreateFunc create;  // null: the component is not in this image
  OMX_U32 priority;
  OMX_U32 stackSize;
  OMX_U32 roleCount;
  OMX_U8 roles[SVX_ROLE_INDEX_BYTES];
};

// The registry (a writable table, as the image keeps it) and the roles.
extern SVXCompRegInfo cpInfo[SVX_REGISTRY_ROWS];
extern const char* const cpRoles[SVX_ROLE_COUNT];

// One slot of the core record.
struct SVXCompSlot {
  const SVXCompRegInfo* info;  // its registry row (the name)
  SVXCompCreateFunc create;
  OMX_U32 roleCount;
  const char* roles[SVX_MAX_ROLES];
  OMX_U32 priority;
  OMX_U32 stackSize;
  OMX_U32 loaded;                                 // 1 while the component has live instances
  OMX_HANDLETYPE handles[SVX_MAX_INSTANCES + 1];  // entry [count] while creating
  OMX_U32 instanceCount;
};

struct SVXCoreInfo {
  OMX_U16 initCount;  // OMX_Init calls not yet matched by OMX_Deinit
  OMX_U16 compCount;  // SVX_REGISTRY_ROWS after the first OMX_Init
  SVXCompSlot slots[SVX_CORE_SLOTS];
};

extern SVXCoreInfo gCoreInfo;

// Fills the slots from the registry; the component count becomes 30.
OMX_ERRORTYPE SVXCompInfoFilling(SVXCoreInfo* core);
// "Loads" a component: all are linked in, so this only checks that the
// slot's component is in this image.
OMX_ERRORTYPE SVXCompModuleLoading(SVXCompSlot* slot);
// Copies the 128-byte registry name of a live (or being created) instance
// into `name`; otherwise clears it and answers OMX_ErrorComponentNotFound.
OMX_ERRORTYPE SVXGetCompNameViaHandle(OMX_HANDLETYPE hComponent, char* name);
