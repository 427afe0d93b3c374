// Log filters, orders and the field-name service (see UlogSvcFilter.h).
//
// Relies on the log's database manager and lock.
#include "UlogSvcFilter.h"

#include <cstdio>
#include <cstring>

#include "UlogContentFrmwkDbMgr.h"
#include "UlogSvcLock.h"

// ---- Order ----

BOOL CUlogSvcOrder::SetOrder(const char* text) {
  m_strOrder = text != nullptr ? text : "";
  return TRUE;
}

BOOL CUlogSvcOrder::SetOrder(const char* name, Order direction) {
  m_strOrder = ContentString(name != nullptr ? name : "") + " " + (direction == 0 ? "asc" : "desc");
  return TRUE;
}

BOOL CUlogSvcOrder::AppendOrder(const char* text) {
  if (!m_strOrder.empty()) m_strOrder += ", ";
  m_strOrder += text != nullptr ? text : "";
  return TRUE;
}

BOOL CUlogSvcOrder::AppendOrder(const char* name, Order direction) {
  if (!m_strOrder.empty()) m_strOrder += ", ";
  m_strOrder +=
      ContentString(name != nullptr ? name : "") + " " + (direction == 0 ? "asc" : "desc");
  return TRUE;
}

// ---- Filter ----

namespace {
// The text columns, whose values stand between apostrophes.
constexpr const char* const kTextColumns[] = {
    "aliasaddress",  "basicnumber", "lognumber",   "logname",   "firstlastname",
    "lastfirstname", "callerid",    "dummystring", "emailname", "emailaddress"};

// A value that reads as a whole number (a sign, then digits only).
bool IsPlainNumber(const char* v) {
  if (*v == '-' || *v == '+') v++;
  if (*v == '\0') return false;
  for (; *v != '\0'; v++)
    if (*v < '0' || *v > '9') return false;
  return true;
}
}  // namespace

CUlogSvcFilter::CUlogSvcFilter(const CUlogSvcFilter& other)
    : IUlogSvcFilter(), CUlogObject(), m_strFilter(other.m_strFilter) {
  if (other.m_pOrder != nullptr) SetOrder(*other.m_pOrder);
}

CUlogSvcFilter& CUlogSvcFilter::operator=(const CUlogSvcFilter& other) {
  if (this == &other) return *this;
  m_strFilter = other.m_strFilter;
  if (other.m_pOrder != nullptr) {
    SetOrder(*other.m_pOrder);
  } else {
    delete m_pOrder;
    m_pOrder = nullptr;
  }
  return *this;
}

CUlogSvcFilter::~CUlogSvcFilter() { delete m_pOrder; }

ContentString CUlogSvcFilter::Comparison(const char* name, const char* value) {
  const char* n = name != nullptr ? name : "";
  ContentString s = ContentString(n) + " = ";
  bool text = false;
  for (const char* c : kTextColumns) text = text || std::strcmp(c, n) == 0;
  // A number stands as it is; any other value, also for a number column,
  // is a literal, so that it cannot add to the condition (the engine
  // compares a literal of digits with a number column as that number).
  if (!text && IsPlainNumber(value != nullptr ? value : "")) return s + value;
  s += "'";
  for (const char* p = value != nullptr ? value : ""; *p != '\0'; p++) {
    s += *p;
    if (*p == '\'' || *p == '%') s += *p;
  }
  return s + "'";
}

void CUlogSvcFilter::Join(int bAnd) {
  if (!m_strFilter.empty()) m_strFilter += bAnd != 0 ? " and " : " or ";
}

BOOL CUlogSvcFilter::SetFilter(const char* text) {
  m_strFilter = text != nullptr ? text : "";
  return TRUE;
}

BOOL CUlogSvcFilter::SetFilter(const char* name, const char* value) {
  m_strFilter = Comparison(name, value);
  return TRUE;
}

BOOL CUlogSvcFilter::SetFilter(const char* name, int value) {
  char v[16];
  std::snprintf(v, sizeof v, "%d", value);
  return SetFilter(name, v);
}

BOOL CUlogSvcFilter::SetFilter(const char* name, unsigned long value) {
  return SetFilter(name, (int)value);
}

BOOL CUlogSvcFilter::AppendFilter(const char* text, int bAnd) {
  Join(bAnd);
  m_strFilter += text != nullptr ? text : "";
  return TRUE;
}

BOOL CUlogSvcFilter::AppendFilter(const char* name, const char* value, int bAnd) {
  Join(bAnd);
  m_strFilter += Comparison(name, value);
  return TRUE;
}

BOOL CUlogSvcFilter::AppendFilter(const char* name, int value, int bAnd) {
  char v[16];
  std::snprintf(v, sizeof v, "%d", value);
  return AppendFilter(name, v, bAnd);
}

BOOL CUlogSvcFilter::AppendFilter(const char* name, unsigned long value, int bAnd) {
  return AppendFilter(name, (int)value, bAnd);
}

BOOL CUlogSvcFilter::SetOrder(const CUlogSvcOrder& order) {
  if (m_pOrder == nullptr) m_pOrder = new CUlogSvcOrder;
  if (!REQUIRE(m_pOrder != NULL)) return FALSE;
  *m_pOrder = order;
  return TRUE;
}

ContentString CUlogSvcFilter::GetOrder() const {
  return m_pOrder != nullptr ? m_pOrder->GetOrder() : ContentString();
}

CContentFilter CUlogSvcFilter::GetContentFilter() const {
  // The constructor keeps a condition beyond the content filter's limit
  // (it reports it): the setter would refuse it and leave no condition, so
  // that a delete or count by this filter would reach every row.
  return CContentFilter(nullptr, &m_strFilter);
}

// ---- Field names ----

namespace {
CUlogSvcFilterMgr* gFilterMgr = nullptr;
}  // namespace

CUlogSvcFilterMgr* CUlogSvcFilterMgr::Instance() {
  ULOG_SERVICE_LOCK();
  if (gFilterMgr == nullptr) {
    gFilterMgr = new CUlogSvcFilterMgr;
    if (gFilterMgr != nullptr) gFilterMgr->m_pDbMgr = CUlogContentFrmwkDbMgr::Instance();
  }
  return gFilterMgr;
}

ContentString CUlogSvcFilterMgr::GetTableName(UlogDbTableType table) {
  if (!REQUIRE(m_pDbMgr != NULL)) return ContentString();
  return m_pDbMgr->GetTableName(table);
}

ContentString CUlogSvcFilterMgr::GetFieldName(int field, UlogDbTableType table) {
  if (!REQUIRE(m_pDbMgr != NULL)) return ContentString();
  return m_pDbMgr->GetFieldName(field, table);
}
