// Updates of the display manager: started under the manager lock, filled
// with object requests, committed when they end. A commit freezes every
// requested state into the pending one, queues the update behind the
// earlier ones and prods every display it touches; the manager lock is
// held from the start to the end of the update.
#include <cstring>

#include "dispman_internal.h"
#include "vmcs.h"

namespace {
constexpr const char* kFile = "dispman2\\dispman_update.c";

int Broken(int line) {
  vmcs_assert(0, line, kFile);
  return -1;
}
}  // namespace

int dispman_update_create(DISPMAN_UPDATE_T* update) {
  if (update == nullptr) return Broken(__LINE__);
  std::memset(update, 0, sizeof *update);
  return 0;
}

int dispman_update_delete(DISPMAN_UPDATE_T* update) {
  if (update == nullptr || update->in_use) return Broken(__LINE__);
  return 0;
}

int dispman_update_start(DISPMAN_UPDATE_T* update) {
  if (update == nullptr) return Broken(__LINE__);
  Dispman_Lock();
  if (update->in_use) {
    Dispman_Unlock();
    return Broken(__LINE__);
  }
  std::memset(update, 0, sizeof *update);
  update->in_use = 1;
  update->second_mask = DISPMAN_UPDATE_OPEN;
  return 0;
}

int dispman_update_end(DISPMAN_UPDATE_T* update, DISPMAN_CALLBACK_T callback, void* argument) {
  // Only an update that was started and not yet ended: ending it twice
  // would commit it twice and give back a lock its caller does not hold.
  if (update == nullptr || !update->in_use || !(update->second_mask & DISPMAN_UPDATE_OPEN))
    return Broken(__LINE__);
  DISPMAN_GLOBALS_T* g = dispman_globals();
  update->callback = callback;
  update->argument = argument;
  update->next = nullptr;
  DISPMAN_UPDATE_T** tail = &g->updates;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = update;
  // A reconfigured display's requested composite size becomes the committed one.
  for (int i = 0; i < DISPMAN_MAX_DISPLAYS; ++i) {
    DISPLAY_T* d = g->displays[i];
    if (d != nullptr && d->ext != nullptr && (update->apply_mask & dispman_display_bit(d)))
      d->ext->size_committed = d->ext->size_requested;
  }
  uint32_t prod = update->apply_mask;
  DISPMAN_BLOCK_T* requested = update->list;
  DISPMAN_BLOCK_T* pending = nullptr;
  DISPMAN_BLOCK_T** pendingTail = &pending;
  while (requested != nullptr) {
    DISPMAN_BLOCK_T* nextRequested = requested->next;
    DISPMAN_OBJECT_T* o = requested->owner;
    // An object an earlier update still carries keeps its place in that
    // update's list: only the state is new, or the blocks behind it there
    // would be lost.
    DISPMAN_BLOCK_T* const carried = o->committed_by != nullptr ? o->pending.next : nullptr;
    o->pending = o->requested;
    o->pending.next = carried;
    o->pending.owner = o;
    DISPLAY_T* const C = o->current.display;
    DISPLAY_T* const P = o->requested.display;
    if (C == nullptr && P == nullptr) vmcs_assert(0, __LINE__, kFile);
    // Such an object goes with that earlier update, which then applies its
    // latest state.
    if (o->committed_by == nullptr && (C != nullptr || P != nullptr)) {
      *pendingTail = &o->pending;
      pendingTail = &o->pending.next;
      o->committed_by = update;
    }
    o->update = nullptr;
    const uint32_t bits = dispman_display_bit(C) | dispman_display_bit(P);
    update->apply_mask |= bits;
    prod |= bits;
    requested = nextRequested;
  }
  update->list = pending;
  update->second_mask = 0;
  for (int i = 0; i < DISPMAN_MAX_DISPLAYS; ++i) {
    DISPLAY_T* d = g->displays[i];
    if (d == nullptr || !(prod & dispman_display_bit(d))) continue;
    if (d->ext != nullptr) d->ext->update_pending = 1;
    dispman_prod_isr(d);
  }
  // An update that touches no display is applied everywhere already; no
  // refresh would ever complete it.
  if (prod == 0) dispman_check_updates();
  Dispman_Unlock();
  return 0;
}
