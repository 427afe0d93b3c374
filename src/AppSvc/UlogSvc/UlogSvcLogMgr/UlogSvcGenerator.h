// The entry generator (CUlogSvcGenerator): a new entry of the kind its log
// type decides (0 to 2 a call entry, 3 and 4 a message entry) from an
// entry, a flat record, a content row of the log tables or a row record.
// Entries belong to the caller; any other log type gives NULL after a
// NEVER_GET_HERE report.
//
// Relies on the entry classes and the row record.
#pragma once

#include "Content.h"
#include "UlogSvcDataSet.h"

class CUlogSvcGenerator : public CUlogObject {
 public:
  CUlog* Generate(const CUlog& entry);
  CUlog* Generate(const UlogInfo& info);
  CUlog* Generate(const CContent& row);
  CUlog* Generate(const CUlogSvcDataSet& set);
};
