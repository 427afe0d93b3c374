// Intrusive doubly linked lists of the FAT library. A list is a head node
// linked in a ring; an empty list's head points to itself both ways.
// Entries embed their node and are found from it by the node's offset
// (KELDA4_LIST_ENTRY). Relies on SysTypes.h only.
#pragma once

#include <cstddef>

#include "SysTypes.h"

struct t_list_head {
  t_list_head* pPrev;
  t_list_head* pNext;
};

inline void t_list_init(t_list_head* h) { h->pPrev = h->pNext = h; }

inline void t_list_add_between_(t_list_head* n, t_list_head* prev, t_list_head* next) {
  next->pPrev = n;
  n->pNext = next;
  n->pPrev = prev;
  prev->pNext = n;
}

inline void t_list_add_head(t_list_head* n, t_list_head* h) { t_list_add_between_(n, h, h->pNext); }
inline void t_list_add_tail(t_list_head* n, t_list_head* h) { t_list_add_between_(n, h->pPrev, h); }

inline void t_list_unlink_(t_list_head* n) {
  n->pNext->pPrev = n->pPrev;
  n->pPrev->pNext = n->pNext;
}

// Unlinks and self-links the node (safe on a self-linked node).
inline void t_list_del_init(t_list_head* n) {
  t_list_unlink_(n);
  t_list_init(n);
}

inline void t_list_move_head(t_list_head* n, t_list_head* h) {
  t_list_unlink_(n);
  t_list_add_head(n, h);
}

inline void t_list_move_tail(t_list_head* n, t_list_head* h) {
  t_list_unlink_(n);
  t_list_add_tail(n, h);
}

inline bool t_list_empty(const t_list_head* h) { return h->pNext == h; }

// Unlinks a node and sets both its links null; returns the node.
t_list_head* t_list_del(t_list_head* n);
// Number of nodes on the list.
UINT16 t_list_count(const t_list_head* h);
// Reverses the list in place by swapping every node's links (the head's too).
void t_list_inverse(t_list_head* h);

#define KELDA4_LIST_ENTRY(ptr, type, member) \
  (reinterpret_cast<type*>(reinterpret_cast<char*>(ptr) - offsetof(type, member)))

#define KELDA4_LIST_FOR_EACH(pos, head) \
  for ((pos) = (head)->pNext; (pos) != (head); (pos) = (pos)->pNext)
#define KELDA4_LIST_FOR_EACH_PREV(pos, head) \
  for ((pos) = (head)->pPrev; (pos) != (head); (pos) = (pos)->pPrev)
// Iteration that survives deleting the current node.
#define KELDA4_LIST_FOR_EACH_SAFE(pos, nxt, head)                    \
  for ((pos) = (head)->pNext, (nxt) = (pos)->pNext; (pos) != (head); \
       (pos) = (nxt), (nxt) = (pos)->pNext)
#define KELDA4_LIST_FOR_EACH_PREV_SAFE(pos, prv, head)               \
  for ((pos) = (head)->pPrev, (prv) = (pos)->pPrev; (pos) != (head); \
       (pos) = (prv), (prv) = (pos)->pPrev)
