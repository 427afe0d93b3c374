// Span records, the element stack and the attribute list of the XML library.
//
// Relies on the library's allocation helpers (traced HEAP_APP blocks) and on
// CXmlEmUtil for the attribute name and value rules.
#include "XmlEmElement.h"

#include <cstring>

#include "AcString.h"
#include "XmlEmUtil.h"

// ---- CMXmlElement ---------------------------------------------------------------

CMXmlElement::~CMXmlElement() {
  if (!m_nameBorrowed) XmlEmFree(m_name);
  // The chain behind is deleted iteratively so a long chain cannot exhaust
  // the stack.
  CMXmlElement* p = m_pNext;
  m_pNext = nullptr;
  while (p != nullptr) {
    CMXmlElement* next = p->m_pNext;
    // Cutting the link first means the nested destructor finds no chain of its own, so the
    // recursion stays one level deep.
    p->m_pNext = nullptr;
    delete p;
    p = next;
  }
}

bool CMXmlElement::SetElement(const char* name, unsigned start, unsigned end) {
  char* copy = nullptr;
  if (name != nullptr) {
    // The copy is made before the old name is released, so a failed allocation leaves the record
    // as it was, and a caller may pass the record's own m_name.
    copy = XmlEmStrdup(name);
    if (copy == nullptr) return FALSE;
  }
  if (!m_nameBorrowed) XmlEmFree(m_name);
  m_name = copy;
  m_nameBorrowed = FALSE;
  m_start = start;
  m_end = end;
  return TRUE;
}

// ---- CMXmlElementStack ------------------------------------------------------------

CMXmlElementStack::~CMXmlElementStack() { Clear(); }

void CMXmlElementStack::Clear() {
  delete m_pTop;  // deletes the chain behind it
  m_pTop = nullptr;
}

bool CMXmlElementStack::Push(const char* name, unsigned start, unsigned end) {
  CMXmlElement* e = new CMXmlElement();
  if (e == nullptr) return FALSE;
  // With an empty stack and a NULL name the record is pushed without a name. SetElement copies n,
  // so the new record never shares its string with the one below it.
  const char* n = (name != nullptr) ? name : (m_pTop != nullptr ? m_pTop->m_name : nullptr);
  if (!e->SetElement(n, start, end)) {
    delete e;
    return FALSE;
  }
  e->m_pNext = m_pTop;
  m_pTop = e;
  return TRUE;
}

bool CMXmlElementStack::Pop(CMXmlElement** out) {
  if (out == nullptr || m_pTop == nullptr) return FALSE;
  CMXmlElement* e = m_pTop;
  m_pTop = e->m_pNext;
  // Without this cut, deleting the popped record would also delete the elements still on the
  // stack.
  e->m_pNext = nullptr;
  *out = e;
  return TRUE;
}

// ---- CMXmlAttribute -----------------------------------------------------------------

CMXmlAttribute::CMXmlAttribute(const char* name, const char* value)
    : m_name(nullptr), m_value(nullptr), m_pNext(nullptr), m_borrowed(FALSE) {
  // When either argument is NULL both members stay NULL. A failed copy also leaves a NULL member,
  // which is how Add notices it.
  if (name != nullptr && value != nullptr) {
    m_name = XmlEmStrdup(name);
    m_value = XmlEmStrdup(value);
  }
}

CMXmlAttribute::~CMXmlAttribute() {
  if (!m_borrowed) {
    XmlEmFree(m_name);
    XmlEmFree(m_value);
  }
  CMXmlAttribute* p = m_pNext;
  m_pNext = nullptr;
  while (p != nullptr) {
    CMXmlAttribute* next = p->m_pNext;
    p->m_pNext = nullptr;
    delete p;
    p = next;
  }
}

static bool AttributeArgsValid(const char* name, const char* value) {
  return name != nullptr && value != nullptr && CXmlEmUtil::IsValidName(name) &&
         CXmlEmUtil::IsValidValue(value) != 0;
}

CMXmlAttribute::EMXmlAttributeError CMXmlAttribute::Add(const char* name, const char* value) {
  if (!AttributeArgsValid(name, value)) return ERROR_PARAM;
  CMXmlAttribute* a = new CMXmlAttribute(name, value);
  if (a == nullptr) return ERROR_MEM;
  if (a->m_name == nullptr || a->m_value == nullptr) {
    delete a;
    return ERROR_MEM;
  }
  SetTail(a);
  return ERROR_NONE;
}

CMXmlAttribute::EMXmlAttributeError CMXmlAttribute::Set(const char* name, const char* value) {
  if (!AttributeArgsValid(name, value)) return ERROR_PARAM;
  // Both copies must exist before either old string goes, so ERROR_MEM leaves the former name and
  // value in place.
  char* n = XmlEmStrdup(name);
  char* v = XmlEmStrdup(value);
  if (n == nullptr || v == nullptr) {
    XmlEmFree(n);
    XmlEmFree(v);
    return ERROR_MEM;
  }
  if (!m_borrowed) {
    XmlEmFree(m_name);
    XmlEmFree(m_value);
  }
  m_name = n;
  m_value = v;
  m_borrowed = FALSE;
  return ERROR_NONE;
}

void CMXmlAttribute::SetNext(CMXmlAttribute* p) {
  CMXmlAttribute* rest = m_pNext;
  if (p == nullptr) {
    m_pNext = nullptr;
    delete rest;
    return;
  }
  // On a list A, B, C, calling this on A with X, Y gives A, X, Y, B, C. p must not already be part
  // of this list, or the walk to its end would close the list into a ring.
  m_pNext = p;
  CMXmlAttribute* last = p;
  while (last->m_pNext != nullptr) last = last->m_pNext;
  last->m_pNext = rest;
}

void CMXmlAttribute::SetTail(CMXmlAttribute* p) {
  CMXmlAttribute* last = this;
  while (last->m_pNext != nullptr) last = last->m_pNext;
  last->m_pNext = p;
}

CMXmlAttribute* CMXmlAttribute::Find(const char* name, const char* value) {
  if (name == nullptr && value == nullptr) return nullptr;
  for (CMXmlAttribute* a = this; a != nullptr; a = a->m_pNext) {
    if (name != nullptr && (a->m_name == nullptr || AcStricmp(a->m_name, name) != 0)) continue;
    if (value != nullptr && (a->m_value == nullptr || AcStricmp(a->m_value, value) != 0)) continue;
    return a;
  }
  return nullptr;
}

static int CompareNameValue(const CMXmlAttribute* a, const CMXmlAttribute* b) {
  int c = AcStricmp(a->m_name ? a->m_name : "", b->m_name ? b->m_name : "");
  if (c != 0) return c;
  return AcStricmp(a->m_value ? a->m_value : "", b->m_value ? b->m_value : "");
}

// Takes ownership of p, which is either linked in or deleted, so the caller must go on with the
// returned head alone. Adding b to a, c stops at c with prev on a and gives a, b, c; a p that
// sorts before a becomes the head.
CMXmlAttribute* CMXmlAttribute::SortAdd(CMXmlAttribute* p) {
  if (p == nullptr) return this;
  p->m_pNext = nullptr;  // p is a single attribute
  CMXmlAttribute* head = this;
  CMXmlAttribute* prev = nullptr;
  for (CMXmlAttribute* a = head; a != nullptr; prev = a, a = a->m_pNext) {
    int c = CompareNameValue(a, p);
    if (c == 0) {
      delete p;
      return head;
    }
    if (c > 0) break;
  }
  if (prev == nullptr) {
    p->m_pNext = head;
    return p;
  }
  p->m_pNext = prev->m_pNext;
  prev->m_pNext = p;
  return head;
}

CMXmlAttribute* CMXmlAttributePool::Take() {
  CMXmlAttribute* a = m_pFree;
  if (a == nullptr) {
    a = new CMXmlAttribute();
    if (a != nullptr) a->m_borrowed = TRUE;
    return a;
  }
  m_pFree = a->m_pNext;
  a->m_pNext = nullptr;
  // A handler may have given the record strings of its own (Set).
  if (!a->m_borrowed) {
    XmlEmFree(a->m_name);
    XmlEmFree(a->m_value);
    a->m_borrowed = TRUE;
  }
  // The strings of a borrowed record belong to the parser, so the pointers are dropped without
  // being freed.
  a->m_name = nullptr;
  a->m_value = nullptr;
  return a;
}

// Moves the records one by one to the front of the free list, so Take hands them out in reverse
// order. The strings stay attached until Take clears or frees them.
void CMXmlAttributePool::Give(CMXmlAttribute* list) {
  while (list != nullptr) {
    CMXmlAttribute* next = list->m_pNext;
    list->m_pNext = m_pFree;
    m_pFree = list;
    list = next;
  }
}
