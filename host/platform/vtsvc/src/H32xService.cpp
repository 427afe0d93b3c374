// The recording stand-in of the video-call service's handlers
// (H32xService.h).
#include "vtsvc/H32xService.h"

#include <cstdio>
#include <sstream>
#include <type_traits>

namespace {

std::vector<std::string>& TraceRef() {
  static std::vector<std::string>* t = new std::vector<std::string>();
  return *t;
}
BOOL gResult = TRUE;

template <typename T>
void Put(std::ostringstream& os, T v) {
  if constexpr (std::is_pointer_v<T>) {
    os << (v == nullptr ? "null" : "ptr");
  } else if constexpr (std::is_floating_point_v<T>) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    os << b;
  } else {
    os << static_cast<long long>(v);
  }
}

template <typename... A>
BOOL Record(const char* name, A... args) {
  std::ostringstream os;
  os << name << '(';
  bool first = true;
  ((os << (first ? "" : ", "), Put(os, args), first = false), ...);
  os << ')';
  TraceRef().push_back(os.str());
  return gResult;
}

}  // namespace

#define H32X_HANDLER_DEFINE_(oem, svc, params, names, args, check) \
  BOOL svc params { return Record(#svc, H32X_UNPACK_ names); }
#define H32X_UNPACK_(...) __VA_ARGS__
H32X_REPORT_LIST(H32X_HANDLER_DEFINE_)
#undef H32X_HANDLER_DEFINE_

BOOL __H32xCreateSessionConfirm(HH32xApp hApp, HH32xSession hSession,
                                const H32xConfigFactor* pConfig) {
  return Record("__H32xCreateSessionConfirm", hApp, hSession, pConfig);
}

namespace vtsvc {
const std::vector<std::string>& Trace() { return TraceRef(); }
void ClearTrace() { TraceRef().clear(); }
void SetResult(BOOL result) { gResult = result; }
}  // namespace vtsvc
