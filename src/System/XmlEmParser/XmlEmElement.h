// Span records, the element stack and the attribute list of the XML library.
//
// A span record names a construct and gives the offsets of its first and
// last byte in the source, so a caller can cut an element's exact text out of
// a document. Attribute lists are singly linked and own what follows them.
// Relies on the memory manager's allocation operators and the name and value
// checks of CXmlEmUtil.
#pragma once

#include "MemMgr.h"
#include "XmlEmDefs.h"

class CMXmlElement {
 public:
  MEM_DECLARE_OPERATORS()
  CMXmlElement() : m_name(nullptr), m_start(0), m_end(0), m_pNext(nullptr), m_nameBorrowed(FALSE) {}
  virtual ~CMXmlElement();

  // Replaces the name with a copy (NULL allowed) and the offsets; FALSE when
  // the copy cannot be allocated.
  bool SetElement(const char* name, unsigned start, unsigned end);
  const char* GetName() const { return m_name; }
  unsigned GetStart() const { return m_start; }
  unsigned GetEnd() const { return m_end; }

  char* m_name;
  unsigned m_start;
  unsigned m_end;
  CMXmlElement* m_pNext;
  // The name lies in a parser's string arena: the record never frees it.
  bool m_nameBorrowed;
};

class CMXmlElementStack {
 public:
  MEM_DECLARE_OPERATORS()
  CMXmlElementStack() : m_pTop(nullptr) {}
  virtual ~CMXmlElementStack();

  // Creates an element on top; a NULL name copies the current top's name.
  bool Push(const char* name, unsigned start, unsigned end);
  // Detaches the top and hands it to the caller, who deletes it.
  bool Pop(CMXmlElement** out);
  CMXmlElement* Top() const { return m_pTop; }
  bool IsEmpty() const { return m_pTop == nullptr; }
  // Deletes every element.
  void Clear();

  CMXmlElement* m_pTop;
};

class CMXmlAttribute {
 public:
  MEM_DECLARE_OPERATORS()
  enum EMXmlAttributeError {
    ERROR_NONE = 0,
    ERROR_PARAM = 1,
    ERROR_MEM = 2,
  };

  CMXmlAttribute() : m_name(nullptr), m_value(nullptr), m_pNext(nullptr), m_borrowed(FALSE) {}
  // Copies both when both are given; no validation.
  CMXmlAttribute(const char* name, const char* value);
  ~CMXmlAttribute();

  // Appends a validated new attribute at the end of the list.
  EMXmlAttributeError Add(const char* name, const char* value);
  // Replaces this attribute's name and value after the same validation.
  EMXmlAttributeError Set(const char* name, const char* value);
  // Puts p after this attribute; the former rest hangs behind p's last
  // attribute. With NULL the former rest is deleted.
  void SetNext(CMXmlAttribute* p);
  // Appends p behind the last attribute.
  void SetTail(CMXmlAttribute* p);
  CMXmlAttribute* GetNext() const { return m_pNext; }
  const char* GetName() const { return m_name; }
  const char* GetValue() const { return m_value; }
  // First attribute from this one on whose name and/or value equal the given
  // ones ignoring letter case; NULL when both are NULL or nothing matches.
  CMXmlAttribute* Find(const char* name, const char* value);
  // Inserts the single attribute p into this list (kept in ascending order of
  // name, then value, ignoring case) and returns the new head; p is deleted
  // when an equal attribute is already there.
  CMXmlAttribute* SortAdd(CMXmlAttribute* p);

  char* m_name;
  char* m_value;
  CMXmlAttribute* m_pNext;
  // Name and value lie in a parser's string arena: the record never frees
  // them (Set gives it strings of its own again).
  bool m_borrowed;
};

// The attribute records a parser hands to its handler with borrowed
// strings, kept for reuse once the handler is done with a list.
class CMXmlAttributePool {
 public:
  CMXmlAttributePool() = default;
  CMXmlAttributePool(const CMXmlAttributePool&) = delete;
  CMXmlAttributePool& operator=(const CMXmlAttributePool&) = delete;
  ~CMXmlAttributePool() { delete m_pFree; }  // deletes the whole free list
  // An empty record marked borrowed, recycled when one is free; NULL when
  // none can be made.
  CMXmlAttribute* Take();
  // Keeps the records of a list handed to the handler for reuse.
  void Give(CMXmlAttribute* list);

 private:
  CMXmlAttribute* m_pFree = nullptr;
};
