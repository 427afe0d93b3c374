// Dates of the "Until" validity of a module information file, in the three
// forms of the web: RFC 1123 ("Sun, 06 Nov 1994 08:49:30 GMT"), the ANSI C
// form ("Sun Nov 6 08:49:30 1994 ") and RFC 850 ("Sunday, 06-Nov-94
// 08:49:30 GMT"), chosen by the fourth character of the value. Each field,
// the last included, must be followed by its separator; day and month names
// are compared without regard to case.
//
// Relies on: the field scanner and number check of DllDifParse.cpp, the
// standard-library layer's case-insensitive compare.
#include <cstring>

#include "AcString.h"
#include "DllDifInternal.h"

namespace {

constexpr const char* kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

enum class Form { Rfc1123, AnsiC, Rfc850 };

// One field of the date in order: what it holds and the separator that must
// follow it.
enum class Field { Weekday, Day, Month, Year, Hour, Minute, Second };
struct Step {
  Field field;
  char sep;
};
constexpr Step kRfc1123[] = {{Field::Weekday, ','}, {Field::Day, ' '},  {Field::Month, ' '},
                             {Field::Year, ' '},    {Field::Hour, ':'}, {Field::Minute, ':'},
                             {Field::Second, ' '}};
constexpr Step kAnsiC[] = {{Field::Weekday, ' '}, {Field::Month, ' '},  {Field::Day, ' '},
                           {Field::Hour, ':'},    {Field::Minute, ':'}, {Field::Second, ' '},
                           {Field::Year, ' '}};
constexpr Step kRfc850[] = {{Field::Weekday, ','}, {Field::Day, '-'},  {Field::Month, '-'},
                            {Field::Year, ' '},    {Field::Hour, ':'}, {Field::Minute, ':'},
                            {Field::Second, ' '}};

// Index of `name` in `names` (case ignored), or -1.
int FindName(const char* name, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (AcStricmp(name, names[i]) == 0) return i;
  return -1;
}

// A field of digits only, below `limit` (0: no limit).
bool Number(const char* text, int limit, INT32* pOut) {
  UINT value = 0;
  if (!__DllParseDecimalDIF(text, &value) || value > 0x7FFFFFFFu) return false;
  if (limit > 0 && value >= static_cast<UINT>(limit)) return false;
  *pOut = static_cast<INT32>(value);
  return true;
}

bool Parse(const char* value, Form form, DifUntilData* pOut) {
  const Step* steps = form == Form::Rfc1123 ? kRfc1123 : form == Form::AnsiC ? kAnsiC : kRfc850;
  DifUntilData d;
  std::memset(&d, 0, sizeof(d));
  int off = 0;
  for (int i = 0; i < 7; ++i) {
    char field[DIF_DATE_FIELD_MAX];
    int pos = __DllGetFindCharPosDIF(value + off, field, DIF_DATE_FIELD_MAX, steps[i].sep);
    if (pos < 0) return false;
    off += pos + 1;
    switch (steps[i].field) {
      case Field::Weekday: {
        // A day name the table does not know leaves the weekday unknown;
        // the date itself still counts.
        int w =
            form == Form::Rfc850 ? FindName(field, kLongDays, 7) : FindName(field, kShortDays, 7);
        d.weekday = w < 0 ? DIF_WEEKDAY_UNKNOWN : static_cast<UINT>(w);
        break;
      }
      case Field::Day:
        if (!Number(field, 32, &d.dateTime.day)) return false;
        break;
      case Field::Month: {
        int m = FindName(field, kMonths, 12);
        if (m < 0) return false;
        d.dateTime.month = m + 1;
        break;
      }
      case Field::Year: {
        INT32 year = 0;
        if (!Number(field, 0, &year)) return false;
        if (form != Form::Rfc850 || year >= 100) {
          d.dateTime.year = year - 1900;
        } else if (year < 50) {
          d.dateTime.year = year + 100;  // 2000 onward
        } else {
          d.dateTime.year = year;
        }
        break;
      }
      case Field::Hour:
        if (!Number(field, 24, &d.dateTime.hour)) return false;
        break;
      case Field::Minute:
        if (!Number(field, 60, &d.dateTime.minute)) return false;
        break;
      case Field::Second:
        if (!Number(field, 60, &d.dateTime.second)) return false;
        break;
    }
  }
  *pOut = d;
  return true;
}

}  // namespace

BOOL __DllParseDateDIF(const char* szValue, DifUntilData* pUntil) {
  if (!REQUIRE(szValue != NULL && pUntil != NULL)) return FALSE;
  Form form = Form::Rfc850;
  if (std::strlen(szValue) >= 4) {
    if (szValue[3] == ',') form = Form::Rfc1123;
    if (szValue[3] == ' ') form = Form::AnsiC;
  }
  if (Parse(szValue, form, pUntil)) return TRUE;
  switch (form) {
    case Form::Rfc1123:
      SysDebugPrintf(DLL_DBG_DIF, "__DllParseDateDIF: RFC1123-Ex)Sun, 06 nov 1994 08:49:30\n[%s]",
                     szValue);
      break;
    case Form::AnsiC:
      SysDebugPrintf(DLL_DBG_DIF, "__DllParseDateDIF: ANSIC-Ex)Sun Nov 6 08:49:30 1994\n[%s]",
                     szValue);
      break;
    case Form::Rfc850:
      SysDebugPrintf(DLL_DBG_DIF, "__DllParseDateDIF: RFC850-Ex)Sunday, 06-Nov-94 08:49:30\n[%s]",
                     szValue);
      break;
  }
  return FALSE;
}
