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
  m_pNext = NULL;
  while (p != NULL) {
    CMXmlElement* next = p->m_pNext;
    p->m_pNext = NULL;
    delete p;
    p = next;
  }
}

bool CMXmlElement::SetElement(const char* name, unsigned start, unsigned end) {
  char* copy = NULL;
  if (name != NULL) {
    copy = XmlEmStrdup(name);
    if (copy == NULL) return FALSE;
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
  m_pTop = NULL;
}

bool CMXmlElementStack::Push(const char* name, unsigned start, unsigned end) {
  CMXmlElement* e = new CMXmlElement();
  if (e == NULL) return FALSE;
  const char* n = (name != NULL) ? name : (m_pTop != NULL ? m_pTop->m_name : NULL);
  if (!e->SetElement(n, start, end)) {
    delete e;
    return FALSE;
  }
  e->m_pNext = m_pTop;
  m_pTop = e;
  return TRUE;
}

bool CMXmlElementStack::Pop(CMXmlElement** out) {
  if (out == NULL || m_pTop == NULL) return FALSE;
  CMXmlElement* e = m_pTop;
  m_pTop = e->m_pNext;
  e->m_pNext = NULL;
  *out = e;
  return TRUE;
}

// ---- CMXmlAttribute -----------------------------------------------------------------

CMXmlAttribute::CMXmlAttribute(const char* name, const char* value)
    : m_name(NULL), m_value(NULL), m_pNext(NULL), m_borrowed(FALSE) {
  if (name != NULL && value != NULL) {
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
  m_pNext = NULL;
  while (p != NULL) {
    CMXmlAttribute* next = p->m_pNext;
    p->m_pNext = NULL;
    delete p;
    p = next;
  }
}

static bool AttributeArgsValid(const char* name, const char* value) {
  return name != NULL && value != NULL && CXmlEmUtil::IsValidName(name) &&
         CXmlEmUtil::IsValidValue(value) != 0;
}

CMXmlAttribute::EMXmlAttributeError CMXmlAttribute::Add(const char* name, const char* value) {
  if (!AttributeArgsValid(name, value)) return ERROR_PARAM;
  CMXmlAttribute* a = new CMXmlAttribute(name, value);
  if (a == NULL) return ERROR_MEM;
  if (a->m_name == NULL || a->m_value == NULL) {
    delete a;
    return ERROR_MEM;
  }
  SetTail(a);
  return ERROR_NONE;
}

CMXmlAttribute::EMXmlAttributeError CMXmlAttribute::Set(const char* name, const char* value) {
  if (!AttributeArgsValid(name, value)) return ERROR_PARAM;
  char* n = XmlEmStrdup(name);
  char* v = XmlEmStrdup(value);
  if (n == NULL || v == NULL) {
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
  if (p == NULL) {
    m_pNext = NULL;
    delete rest;
    return;
  }
  m_pNext = p;
  CMXmlAttribute* last = p;
  while (last->m_pNext != NULL) last = last->m_pNext;
  last->m_pNext = rest;
}

void CMXmlAttribute::SetTail(CMXmlAttribute* p) {
  CMXmlAttribute* last = this;
  while (last->m_pNext != NULL) last = last->m_pNext;
  last->m_pNext = p;
}

CMXmlAttribute* CMXmlAttribute::Find(const char* name, const char* value) {
  if (name == NULL && value == NULL) return NULL;
  for (CMXmlAttribute* a = this; a != NULL; a = a->m_pNext) {
    if (name != NULL && (a->m_name == NULL || AcStricmp(a->m_name, name) != 0)) continue;
    if (value != NULL && (a->m_value == NULL || AcStricmp(a->m_value, value) != 0)) continue;
    return a;
  }
  return NULL;
}

static int CompareNameValue(const CMXmlAttribute* a, const CMXmlAttribute* b) {
  int c = AcStricmp(a->m_name ? a->m_name : "", b->m_name ? b->m_name : "");
  if (c != 0) return c;
  return AcStricmp(a->m_value ? a->m_value : "", b->m_value ? b->m_value : "");
}

CMXmlAttribute* CMXmlAttribute::SortAdd(CMXmlAttribute* p) {
  if (p == NULL) return this;
  p->m_pNext = NULL;  // p is a single attribute
  CMXmlAttribute* head = this;
  CMXmlAttribute* prev = NULL;
  for (CMXmlAttribute* a = head; a != NULL; prev = a, a = a->m_pNext) {
    int c = CompareNameValue(a, p);
    if (c == 0) {
      delete p;
      return head;
    }
    if (c > 0) break;
  }
  if (prev == NULL) {
    p->m_pNext = head;
    return p;
  }
  p->m_pNext = prev->m_pNext;
  prev->m_pNext = p;
  return head;
}
