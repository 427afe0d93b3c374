// Out-of-line operations of the FAT library's intrusive lists.
#include "kelda4_list.h"

t_list_head* t_list_del(t_list_head* n) {
  n->pNext->pPrev = n->pPrev;
  n->pPrev->pNext = n->pNext;
  n->pNext = nullptr;
  n->pPrev = nullptr;
  return n;
}

UINT16 t_list_count(const t_list_head* h) {
  UINT16 n = 0;
  for (const t_list_head* p = h->pNext; p != h; p = p->pNext) n++;
  return n;
}

void t_list_inverse(t_list_head* h) {
  t_list_head* p = h;
  do {
    t_list_head* next = p->pNext;
    p->pNext = p->pPrev;
    p->pPrev = next;
    p = next;
  } while (p != h);
}
