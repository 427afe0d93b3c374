// Log filters and orders: the condition builder (CUlogSvcFilter) with its
// ordering (CUlogSvcOrder), through which the log's managers and clients
// select entries, and the name service that gives filters the tables'
// field names (CUlogSvcFilterMgr).
//
// A condition is SQL without "where" and an order SQL without "order by";
// both go into statements as written, so they hold literal values only.
// Values of the text columns are quoted with their apostrophes and percent
// signs doubled; so is a value for any other column unless it is a whole
// number, which stands as it is.
//
// Relies on the content framework's filter and the log's database
// manager.
#pragma once

#include "Content.h"
#include "UlogDB.h"

class IUlogSvcFilter {
 public:
  virtual ~IUlogSvcFilter() = default;
  virtual ContentString GetFilter() const = 0;
  virtual ContentString GetOrder() const = 0;
  // A content filter with the condition only.
  virtual CContentFilter GetContentFilter() const = 0;
};

class CUlogSvcOrder : public CUlogObject {
 public:
  // 0 ascending, any other value descending.
  typedef int Order;

  CUlogSvcOrder() = default;
  explicit CUlogSvcOrder(const char* text) : m_strOrder(text != nullptr ? text : "") {}
  CUlogSvcOrder(const CUlogSvcOrder& other) : CUlogObject(), m_strOrder(other.m_strOrder) {}
  CUlogSvcOrder& operator=(const CUlogSvcOrder& other) {
    m_strOrder = other.m_strOrder;
    return *this;
  }

  BOOL SetOrder(const char* text);
  BOOL SetOrder(const char* name, Order direction);
  BOOL AppendOrder(const char* text);
  BOOL AppendOrder(const char* name, Order direction);
  const ContentString& GetOrder() const { return m_strOrder; }

 private:
  ContentString m_strOrder;
};

class CUlogSvcFilter : public IUlogSvcFilter, public CUlogObject {
 public:
  CUlogSvcFilter() = default;
  explicit CUlogSvcFilter(const char* text) : m_strFilter(text != nullptr ? text : "") {}
  CUlogSvcFilter(const CUlogSvcFilter& other);
  CUlogSvcFilter& operator=(const CUlogSvcFilter& other);
  ~CUlogSvcFilter() override;

  BOOL SetFilter(const char* text);
  BOOL SetFilter(const char* name, const char* value);
  BOOL SetFilter(const char* name, int value);
  BOOL SetFilter(const char* name, unsigned long value);
  BOOL AppendFilter(const char* text, int bAnd);
  BOOL AppendFilter(const char* name, const char* value, int bAnd);
  BOOL AppendFilter(const char* name, int value, int bAnd);
  BOOL AppendFilter(const char* name, unsigned long value, int bAnd);
  BOOL SetOrder(const CUlogSvcOrder& order);

  ContentString GetFilter() const override { return m_strFilter; }
  ContentString GetOrder() const override;
  CContentFilter GetContentFilter() const override;

 private:
  static ContentString Comparison(const char* name, const char* value);
  void Join(int bAnd);

  ContentString m_strFilter;
  CUlogSvcOrder* m_pOrder = nullptr;
};

class IUlogDbMgr;

class CUlogSvcFilterMgr : public CUlogObject {
 public:
  static CUlogSvcFilterMgr* Instance();
  ContentString GetTableName(UlogDbTableType table);
  ContentString GetFieldName(int field, UlogDbTableType table);

 private:
  IUlogDbMgr* m_pDbMgr = nullptr;
};
