// Building property trees inside the organizer (see OrgVCalTree.h).
//
// Relies on the memory manager and the calendar's UTC conversion.
#include "OrgVCalTree.h"

#include <cstdio>
#include <cstring>

#include "MemMgr.h"
#include "vcard/VCalTypes.h"

void* OrgVCalAlloc(size_t size) {
  void* p = MemAllocTraceEx(0, (UINT32)size, __FILE__, __LINE__);
  if (p != nullptr) std::memset(p, 0, size);
  return p;
}

VObject* OrgVCalAddProperty(VTree* tree, int property, const std::string& value) {
  if (!REQUIRE(tree != NULL)) return nullptr;
  auto* o = static_cast<VObject*>(OrgVCalAlloc(sizeof(VObject)));
  if (o == nullptr) return nullptr;
  char* v = static_cast<char*>(OrgVCalAlloc(value.size() + 1));
  if (v == nullptr) {
    MemFree(o);
    return nullptr;
  }
  std::memcpy(v, value.data(), value.size());
  o->property = property;
  o->pszValue[0] = v;
  o->valueCount = 1;
  if (tree->pTop == nullptr)
    tree->pTop = o;
  else
    tree->pCur->pSibling = o;
  tree->pCur = o;
  return o;
}

bool OrgVCalAddParam(VObject* object, int parameter, int value) {
  if (!REQUIRE(object != NULL)) return false;
  auto* p = static_cast<VParam*>(OrgVCalAlloc(sizeof(VParam)));
  if (p == nullptr) return false;
  p->parameter = parameter;
  p->paramValue = value;
  VParam** tail = &object->pParam;
  while (*tail != nullptr) tail = &(*tail)->pNext;
  *tail = p;
  return true;
}

bool OrgVCalAddText(VTree* tree, int property, const char* text) {
  VObject* o = OrgVCalAddProperty(tree, property, text != nullptr ? text : "");
  return o != nullptr && OrgVCalAddParam(o, VCAL_PARAM_ENCODING, VCAL_ENC_QUOTED_PRINTABLE) &&
         OrgVCalAddParam(o, VCAL_PARAM_CHARSET, VCAL_CHARSET_UTF_8);
}

std::string OrgVCalUtcInstant(const TmDateTime& local) {
  TmDateTime u = local;
  _OrgConvertTmDateTimeTo0Zone(&u);
  char b[24];
  std::snprintf(b, sizeof b, "%04d%02d%02dT%02d%02d%02dZ", u.year, u.month, u.day, u.hour, u.minute,
                u.second);
  return b;
}

std::string OrgVCalLocalInstant(const TmDateTime& dt) {
  char b[24];
  std::snprintf(b, sizeof b, "%04d%02d%02dT%02d%02d%02d", dt.year, dt.month, dt.day, dt.hour,
                dt.minute, dt.second);
  return b;
}
