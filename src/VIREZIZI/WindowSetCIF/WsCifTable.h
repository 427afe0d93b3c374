// The widget set's flat functions as data, in the form of the window
// core's flat interface (WmWindowCoreCIFTable.h): a widget family's table
// header (WsComboBoxCIFTable.h, ...) lists its functions as X-macro rows,
// which declare them (the family's header), generate their bodies (the
// family's .cpp) and drive the family's table test, so the handle check
// and failure value of a function are stated once.
//
// Row forms; the handle parameter of every row is named hWin:
//   CALL    X(ret, name, params, check, fail, call)
//           `check(hWin)` finds the widget `p` (null: the failure value is
//           returned); then the answer is `call`, an expression on `p` and
//           the parameters
//   OUT     X(ret, name, params, check, fail, out, value)
//           as CALL, then the out-pointer `out`: when the family's
//           WsCifOutTaken(out, "out") refuses it, FALSE; else `value` is
//           stored through it and the answer is TRUE
//   FIXED   X(ret, name, params, value)
//           a function the widget does not offer: `value` whatever it is
//           given (unused parameters left unnamed)
//   CUSTOM  X(ret, name, params, check, fail)
//           written out in the family's .cpp; the row declares it and gives
//           the table test its check and failure value
//
// The check column names a function of the family's .cpp that takes the
// handle and answers the widget, or null after its report (if it makes
// one); its name says which reports the table test expects.
//
// Relies on nothing; the family's header brings the types its rows name.
#pragma once

#define WS_CIF_DECLARE_CALL(ret, name, params, check, fail, call) ret name params;
#define WS_CIF_DECLARE_OUT(ret, name, params, check, fail, out, value) ret name params;
#define WS_CIF_DECLARE_FIXED(ret, name, params, value) ret name params;
#define WS_CIF_DECLARE_CUSTOM(ret, name, params, check, fail) ret name params;

#define WS_CIF_DEFINE_CALL(ret, name, params, check, fail, call) \
  ret name params {                                              \
    auto* p = check(hWin);                                       \
    if (p == nullptr) return fail;                               \
    return call;                                                 \
  }
#define WS_CIF_DEFINE_OUT(ret, name, params, check, fail, out, value) \
  ret name params {                                                   \
    auto* p = check(hWin);                                            \
    if (p == nullptr) return fail;                                    \
    if (!WsCifOutTaken(out, #out)) return FALSE;                      \
    *(out) = value;                                                   \
    return TRUE;                                                      \
  }
#define WS_CIF_DEFINE_FIXED(ret, name, params, value) \
  ret name params { return value; }
