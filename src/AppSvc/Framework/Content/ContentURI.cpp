// Content URIs of the content framework (see Content.h): validity,
// tokens, sub-URIs and the equal / below / above relations the manager
// uses to find handlers and observers; and the text copies the value
// types share.
//
// Relies on the system base's checks, the memory manager and the text
// engine's UCS-2 length.
#include <cstring>

#include "Content.h"
#include "wmtext/WmText.h"

char* ContentStrDup(const char* text) {
  if (text == nullptr) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* p = static_cast<char*>(MemAlloc(n));
  if (p != nullptr) std::memcpy(p, text, n);
  return p;
}

WCHAR* ContentNStrDup(const WCHAR* text) {
  if (text == nullptr) return nullptr;
  size_t n = (size_t)WmStrlen(text) + 1;
  WCHAR* p = static_cast<WCHAR*>(MemAlloc(n * sizeof(WCHAR)));
  if (p != nullptr) std::memcpy(p, text, n * sizeof(WCHAR));
  return p;
}

CContentURI::CContentURI(const ContentString& uri) : m_strURI(uri) {
  ASSERT_TEXT(IsValid(uri), "IsValid(strURI)");
  size_t i = 0;
  while (i < uri.size()) {
    size_t j = uri.find('/', i);
    if (j == ContentString::npos) j = uri.size();
    if (j > i) m_vcURItokens.push_back(uri.substr(i, j - i));
    i = j + 1;
  }
}

BOOL CContentURI::IsValid(const ContentString& uri) {
  size_t slash = uri.find('/');
  if (slash != ContentString::npos && slash < (size_t)m_URIMinLength) return FALSE;
  if (uri.size() > (size_t)m_URIMaxLength) return FALSE;
  if (uri.find("//") != ContentString::npos) return FALSE;
  if (!uri.empty() && uri.back() == '/') return FALSE;
  return TRUE;
}

ContentString CContentURI::GetSubURI(int pos, int n) const {
  const int tokens = GetURICount();
  int count = n;
  if (pos < 0 || pos > tokens)
    count = 0;
  else if (pos + n > tokens)
    count = tokens - pos;
  ContentString s;
  for (int k = 0; k < count; k++) {
    if (k > 0) s += '/';
    s += m_vcURItokens[(size_t)(pos + k)];
  }
  return s;
}

BOOL CContentURI::IsEqual(const ContentString& s) const { return m_strURI == s ? TRUE : FALSE; }

namespace {
// `below` lies below `above`: it starts with it and the next character is "/".
bool LiesBelow(const ContentString& below, const ContentString& above) {
  return below.size() > above.size() && below.compare(0, above.size(), above) == 0 &&
         below[above.size()] == '/';
}
}  // namespace

BOOL CContentURI::IsSubsetOf(const ContentString& s) const {
  return LiesBelow(m_strURI, s) ? TRUE : FALSE;
}

BOOL CContentURI::IsSupersetOf(const ContentString& s) const {
  return LiesBelow(s, m_strURI) ? TRUE : FALSE;
}
