// The string arena of the XML library's WBXML parser: strings built in
// pieces in chunks of the library's traced allocator, released in LIFO
// order, the chunks kept for the next document.
//
// Relies on the traced allocator of XmlEmDefs.h.
#pragma once

#include <cstring>

#include "XmlEmDefs.h"

namespace xmlem {

// Strings built in pieces in chunks of the traced allocator and released
// in LIFO order (Here / Release): one string is open at a time, Append
// grows it (moving it to a larger chunk when the current one is full) and
// Finish terminates it. Chunks are kept for reuse until the arena goes.
class StringArena {
 public:
  struct Mark {
    void* chunk;
    unsigned used;
  };
  StringArena() = default;
  StringArena(const StringArena&) = delete;
  StringArena& operator=(const StringArena&) = delete;
  ~StringArena() {
    while (first_ != nullptr) {
      Chunk* next = first_->next;
      XmlEmFree(first_);
      first_ = next;
    }
  }
  Mark Here() const { return Mark{cur_, used_}; }
  // Drops every string made since the mark was taken.
  void Release(Mark m) {
    cur_ = static_cast<Chunk*>(m.chunk);
    used_ = m.used;
    open_ = used_;
  }
  // Drops every string, keeping the chunks.
  void Reset() { Release(Mark{nullptr, 0}); }
  void Open() { open_ = used_; }
  // FALSE when no chunk can be had; the open string then keeps what it had.
  bool Append(const char* s, unsigned n) {
    if (!Room(n + 1)) return FALSE;
    memcpy(cur_->Bytes() + used_, s, n);
    used_ += n;
    return TRUE;
  }
  // The open string, terminated (Append reserved the terminator's byte);
  // NULL when no chunk can be had.
  char* Finish() {
    if (!Room(1)) return nullptr;
    char* p = cur_->Bytes() + open_;
    cur_->Bytes()[used_++] = 0;
    open_ = used_;
    return p;
  }

 private:
  struct Chunk {
    Chunk* next;
    unsigned cap;
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
  };
  // Room for n more bytes behind the open string, which moves to the next
  // chunk (kept from earlier or new, at least twice the current's size)
  // when this one is full.
  bool Room(unsigned n) {
    if (cur_ != nullptr && cur_->cap - used_ >= n) return TRUE;
    const unsigned have = (cur_ != nullptr) ? used_ - open_ : 0;
    Chunk* next = (cur_ != nullptr) ? cur_->next : first_;
    if (next == nullptr || next->cap < have + n) {
      unsigned cap = (cur_ != nullptr) ? cur_->cap * 2 : 1024;
      if (cap < have + n) cap = have + n;
      Chunk* c = static_cast<Chunk*>(XmlEmAlloc((ULONG)(sizeof(Chunk) + cap)));
      if (c == nullptr) return FALSE;
      c->next = next;
      c->cap = cap;
      if (cur_ != nullptr) {
        cur_->next = c;
      } else {
        first_ = c;
      }
      next = c;
    }
    if (have > 0) memcpy(next->Bytes(), cur_->Bytes() + open_, have);
    cur_ = next;
    open_ = 0;
    used_ = have;
    return TRUE;
  }
  Chunk* first_ = nullptr;
  Chunk* cur_ = nullptr;  // chunk being filled; NULL before the first
  unsigned used_ = 0;     // bytes used in cur_
  unsigned open_ = 0;     // where the open string starts in cur_
};

}  // namespace xmlem
