// The OpenMAX IL core of the media framework (OMX_Core.h, SVXCore.h):
// initialisation, components got and freed by name, name and role
// enumeration, and the tunnel set-up that this framework refuses (the
// adaptation layer moves every buffer between components itself).
//
// Relies on the OS layer, the registry and the audio output's session table.
#include <cstring>

#include "OMX_OSAL.h"
#include "SVXAudioPlus.h"
#include "SVXCore.h"

SVXCoreInfo gCoreInfo;

namespace {

// The slot whose live handles (entries 0 to count - 1, or to count with
// `creating`) hold `h`, with the entry's index; null when none does.
SVXCompSlot* FindInstance(OMX_HANDLETYPE h, bool creating, OMX_U32* entry) {
  if (h == nullptr) return nullptr;
  for (OMX_U32 s = 0; s < SVX_CORE_SLOTS; ++s) {
    SVXCompSlot& slot = gCoreInfo.slots[s];
    OMX_U32 last = slot.instanceCount + (creating ? 1 : 0);
    if (last > SVX_MAX_INSTANCES + 1) last = SVX_MAX_INSTANCES + 1;
    for (OMX_U32 i = 0; i < last; ++i) {
      if (slot.handles[i] == h) {
        if (entry != nullptr) *entry = i;
        return &slot;
      }
    }
  }
  return nullptr;
}

const SVXCompRegInfo* FindRow(const char* name) {
  if (name == nullptr) return nullptr;
  for (const SVXCompRegInfo& row : cpInfo)
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

}  // namespace

OMX_ERRORTYPE SVXCompInfoFilling(SVXCoreInfo* core) {
  for (OMX_U32 r = 0; r < SVX_REGISTRY_ROWS; ++r) {
    SVXCompSlot& slot = core->slots[r];
    const SVXCompRegInfo& row = cpInfo[r];
    slot.info = &row;
    slot.create = row.create;
    slot.priority = row.priority;
    slot.stackSize = row.stackSize;
    slot.roleCount = row.roleCount <= SVX_MAX_ROLES ? row.roleCount : SVX_MAX_ROLES;
    for (OMX_U32 j = 0; j < slot.roleCount; ++j) slot.roles[j] = cpRoles[row.roles[j]];
  }
  core->compCount = SVX_REGISTRY_ROWS;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXCompModuleLoading(SVXCompSlot* slot) {
  if (slot->create == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [SVXCompModuleLoading] %s is not in this image\r\n",
                   slot->info->name);
    return OMX_ErrorComponentNotFound;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_Init() {
  if (gCoreInfo.initCount++ != 0) return OMX_ErrorNone;
  init_audioplus();
  gCoreInfo.compCount = 0;
  for (SVXCompSlot& slot : gCoreInfo.slots) {
    slot.loaded = 0;
    std::memset(slot.handles, 0, sizeof slot.handles);
    slot.instanceCount = 0;
  }
  SVXCompInfoFilling(&gCoreInfo);
  OMX_OSAL_GPTIMER_Init();
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_Deinit() {
  if (gCoreInfo.initCount == 0) return OMX_ErrorNone;
  if (--gCoreInfo.initCount != 0) return OMX_ErrorNone;
  OMX_OSAL_GPTIMER_Deinit();
  for (const SVXCompSlot& slot : gCoreInfo.slots) {
    if (slot.loaded != 0) {
      OMX_OSAL_Trace(OMX_TRACE_WARNING, "\r\n OMX_Deinit: Not all components are released ! \r\n");
      break;
    }
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_GetHandle(OMX_HANDLETYPE* pHandle, OMX_STRING cComponentName, OMX_PTR pAppData,
                            OMX_CALLBACKTYPE* pCallBacks) {
  if (gCoreInfo.compCount == 0 || cComponentName == nullptr) return OMX_ErrorComponentNotFound;
  SVXCompSlot* slot = nullptr;
  for (OMX_U32 s = 0; s < gCoreInfo.compCount; ++s) {
    if (std::strcmp(gCoreInfo.slots[s].info->name, cComponentName) == 0) {
      slot = &gCoreInfo.slots[s];
      break;
    }
  }
  if (slot == nullptr) return OMX_ErrorComponentNotFound;
  if (slot->loaded == 0) {
    OMX_ERRORTYPE err = SVXCompModuleLoading(slot);
    if (err != OMX_ErrorNone) return err;
    slot->loaded = 1;
  }
  if (slot->instanceCount >= SVX_MAX_INSTANCES) return OMX_ErrorInsufficientResources;
  OMX_COMPONENTTYPE* comp =
      static_cast<OMX_COMPONENTTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_COMPONENTTYPE)));
  if (comp == nullptr) {
    if (slot->instanceCount == 0) slot->loaded = 0;
    return OMX_ErrorInsufficientResources;
  }
  slot->handles[slot->instanceCount] = comp;
  comp->pComponentPrivate = slot;
  OMX_ERRORTYPE err = slot->create(comp);
  if (err != OMX_ErrorNone) {
    // Entered as an instance and released at once, so that its
    // ComponentDeInit frees whatever the create function made.
    ++slot->instanceCount;
    OMX_FreeHandle(comp);
    return err;
  }
  if (pCallBacks != nullptr) comp->SetCallbacks(comp, pCallBacks, pAppData);
  if (pHandle != nullptr) *pHandle = comp;
  ++slot->instanceCount;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_FreeHandle(OMX_HANDLETYPE hComponent) {
  if (hComponent == nullptr) return OMX_ErrorBadParameter;
  OMX_U32 entry = 0;
  SVXCompSlot* slot = FindInstance(hComponent, false, &entry);
  if (slot == nullptr) return OMX_ErrorNone;
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(hComponent);
  if (comp->ComponentDeInit != nullptr) comp->ComponentDeInit(hComponent);
  OMX_OSAL_Free(comp);
  --slot->instanceCount;
  slot->handles[entry] = slot->handles[slot->instanceCount];
  slot->handles[slot->instanceCount] = nullptr;
  if (slot->instanceCount == 0) slot->loaded = 0;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_ComponentNameEnum(OMX_STRING cComponentName, OMX_U32 nNameLength,
                                    OMX_U32 nIndex) {
  if (cComponentName == nullptr || nNameLength < OMX_MAX_STRINGNAME_SIZE)
    return OMX_ErrorBadParameter;
  if (nIndex >= gCoreInfo.compCount) {
    std::memset(cComponentName, 0, nNameLength);
    return OMX_ErrorNoMore;
  }
  std::strcpy(cComponentName, gCoreInfo.slots[nIndex].info->name);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_GetRolesOfComponent(OMX_STRING compName, OMX_U32* pNumRoles, OMX_U8** roles) {
  const SVXCompRegInfo* row = FindRow(compName);
  if (row == nullptr) return OMX_ErrorNone;
  if (pNumRoles == nullptr) return OMX_ErrorBadParameter;
  if (roles == nullptr) {
    *pNumRoles = row->roleCount;
    return OMX_ErrorNone;
  }
  constexpr size_t kRoleBytes = 120;  // what a caller's role buffer holds
  for (OMX_U32 j = 0; j < row->roleCount && j < *pNumRoles; ++j) {
    if (roles[j] == nullptr) continue;
    std::memset(roles[j], 0, kRoleBytes);
    std::strncpy(reinterpret_cast<char*>(roles[j]), cpRoles[row->roles[j]], kRoleBytes - 1);
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_GetComponentsOfRole(OMX_STRING role, OMX_U32* pNumComps, OMX_U8** compNames) {
  if (role == nullptr || pNumComps == nullptr) return OMX_ErrorBadParameter;
  // "*.x" looks for ".x" anywhere; "x.*" for "x." anywhere.
  char pattern[OMX_MAX_STRINGNAME_SIZE] = {};
  const char* from = std::strstr(role, "*.") != nullptr ? role + 1 : role;
  std::strncpy(pattern, from, sizeof pattern - 1);
  if (from == role && std::strstr(role, ".*") != nullptr) {
    size_t n = std::strlen(pattern);
    if (n > 0) pattern[n - 1] = '\0';
  }
  OMX_U32 matches = 0;
  for (const SVXCompRegInfo& row : cpInfo) {
    bool match = false;
    for (OMX_U32 j = 0; j < row.roleCount && !match; ++j)
      match = std::strstr(cpRoles[row.roles[j]], pattern) != nullptr;
    if (!match) continue;
    if (compNames != nullptr && matches < *pNumComps && compNames[matches] != nullptr)
      std::strcpy(reinterpret_cast<char*>(compNames[matches]), row.name);
    ++matches;
  }
  if (compNames == nullptr) *pNumComps = matches;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_SetupTunnel(OMX_HANDLETYPE hOutput, OMX_U32 nPortOutput, OMX_HANDLETYPE hInput,
                              OMX_U32 nPortInput) {
  if (hOutput == nullptr && hInput == nullptr) return OMX_ErrorBadParameter;
  if (hOutput != nullptr && FindInstance(hOutput, false, nullptr) == nullptr)
    return OMX_ErrorBadParameter;
  if (hInput != nullptr && FindInstance(hInput, false, nullptr) == nullptr)
    return OMX_ErrorBadParameter;
  if (hOutput != nullptr && hInput != nullptr) return OMX_ErrorNotImplemented;
  OMX_HANDLETYPE h = hOutput != nullptr ? hOutput : hInput;
  OMX_U32 port = hOutput != nullptr ? nPortOutput : nPortInput;
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  if (comp->ComponentTunnelRequest == nullptr) return OMX_ErrorNotImplemented;
  return comp->ComponentTunnelRequest(h, port, nullptr, 0, nullptr);
}

OMX_ERRORTYPE SVXGetCompNameViaHandle(OMX_HANDLETYPE hComponent, char* name) {
  SVXCompSlot* slot = FindInstance(hComponent, true, nullptr);
  if (slot == nullptr) {
    std::memset(name, 0, OMX_MAX_STRINGNAME_SIZE);
    return OMX_ErrorComponentNotFound;
  }
  std::memcpy(name, slot->info->name, OMX_MAX_STRINGNAME_SIZE);
  return OMX_ErrorNone;
}
