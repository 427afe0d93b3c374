// The dial-string parser of the baseband's AT side (AtApi.h): a number to
// call, a supplementary-service procedure or a USSD string, after the MMI
// procedures of 3GPP TS 22.030.
//
// A service string is a procedure prefix ("*" activation, "#"
// deactivation, "*#" interrogation, "**" registration, "##" erasure), a
// known service code, up to three "*"-separated supplementary fields and a
// closing "#". Activation of a forwarding with a number is a registration.
// Any other string that starts with "*" or "#" and ends with "#" goes to
// the network as USSD; a string of dialling characters is a number.
//
// Relies on the baseband's shared types and the SS family.
#include <cstring>
#include <string>
#include <vector>

#include "SimNetInternal.h"

namespace {

struct ServiceCode {
  const char* sc;
  SsCode_t code;
  SsCallFwdReason_t reason;
  SsCallBarType_t barType;
};

constexpr ServiceCode kCodes[] = {
    {"21", SS_CODE_FORWARDING, SS_CALLFWD_REASON_UNCONDITIONAL, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"67", SS_CODE_FORWARDING, SS_CALLFWD_REASON_BUSY, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"61", SS_CODE_FORWARDING, SS_CALLFWD_REASON_NO_REPLY, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"62", SS_CODE_FORWARDING, SS_CALLFWD_REASON_NOT_REACHABLE, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"002", SS_CODE_FORWARDING, SS_CALLFWD_REASON_ALL_CF, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"004", SS_CODE_FORWARDING, SS_CALLFWD_REASON_ALL_CONDITIONAL, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"33", SS_CODE_BARRING, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_OUT_ALL},
    {"331", SS_CODE_BARRING, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_OUT_INTL},
    {"332", SS_CODE_BARRING, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_OUT_INTL_EXCL_HPLMN},
    {"35", SS_CODE_BARRING, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_INC_ALL},
    {"351", SS_CODE_BARRING, SS_CALLFWD_REASON_NOTSPECIFIED,
     SS_CALLBAR_TYPE_INC_ROAM_OUTSIDE_HPLMN},
    {"330", SS_CODE_BARRING, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_ALL},
    {"333", SS_CODE_BARRING, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_OUTGOING},
    {"353", SS_CODE_BARRING, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_INCOMING},
    {"43", SS_CODE_WAITING, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"30", SS_CODE_CLIP, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"31", SS_CODE_CLIR, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"76", SS_CODE_COLP, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"77", SS_CODE_COLR, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_NOTSPECIFIED},
    {"300", SS_CODE_CNAP, SS_CALLFWD_REASON_NOTSPECIFIED, SS_CALLBAR_TYPE_NOTSPECIFIED},
};

// Basic service codes of the supplementary fields (3GPP TS 22.030 Annex C).
struct BasicService {
  const char* bs;
  SsSvcCls_t cls;
};
constexpr BasicService kBasicServices[] = {
    {"10", SVC_CLS_NOTSPECIFIED},
    {"11", SVC_CLS_SPEECH},
    {"12", SVC_CLS_DATA},
    {"13", SVC_CLS_FAX},
    {"16", SVC_CLS_SMS},
    {"19", SVC_CLS_ALL_TELE_EXCEPT_SMS},
    {"20", SVC_CLS_ALL_BEARER},
    {"21", SVC_CLS_ALL_ASYNC},
    {"22", SVC_CLS_ALL_SYNC},
    {"24", SVC_CLS_DATA_CIRCUIT_SYNC},
    {"25", SVC_CLS_DATA_CIRCUIT_ASYNC},
    {"26", SVC_CLS_DATA_PDS},
    {"27", SVC_CLS_PADCA},
    {"50", SVC_CLS_PLMN_TELE},
};

SsSvcCls_t BasicServiceOf(const std::string& bs) {
  if (bs.empty()) return SVC_CLS_NOTSPECIFIED;
  for (const BasicService& b : kBasicServices)
    if (bs == b.bs) return b.cls;
  return SVC_CLS_INVALID;
}

bool Digits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool Dialable(const std::string& s) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    bool ok = (c >= '0' && c <= '9') || c == '*' || c == '#' || c == 'p' || c == 'P' || c == 'w' ||
              c == 'W' || c == ',' || (c == '+' && i == 0);
    if (!ok) return false;
  }
  return true;
}

void CopyField(char* dst, size_t size, const std::string& src) {
  size_t n = src.size() < size - 1 ? src.size() : size - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = 0;
}

std::vector<std::string> Split(const std::string& body) {
  std::vector<std::string> f;
  size_t b = 0;
  for (;;) {
    size_t st = body.find('*', b);
    f.push_back(body.substr(b, st == std::string::npos ? std::string::npos : st - b));
    if (st == std::string::npos) return f;
    b = st + 1;
  }
}

// A change of the barring password, "**03*SC*old*new*new#" ("*03" too; an
// empty SC means all barring services); false when `s` is none.
bool ParsePasswordChange(const std::string& s, SsApi_SrvReq_t* q, Result_t* result) {
  size_t prefix = s.compare(0, 4, "**03") == 0 ? 2 : s.compare(0, 3, "*03") == 0 ? 1 : 0;
  if (prefix == 0 || s.back() != '#') return false;
  std::vector<std::string> f = Split(s.substr(prefix, s.size() - prefix - 1));
  if (f[0] != "03") return false;
  std::memset(q, 0, sizeof *q);
  q->mode = prefix == 2 ? SS_MODE_REGISTER : SS_MODE_ENABLE;
  q->ssCode = SS_CODE_PASSWORD;
  q->barType = SS_CALLBAR_TYPE_ALL;
  *result = RESULT_OK;
  if (f.size() != 5) {
    *result = SS_INVALID_SS_REQUEST;
    return true;
  }
  if (!f[1].empty()) {
    bool known = false;
    for (const ServiceCode& c : kCodes)
      if (c.code == SS_CODE_BARRING && f[1] == c.sc) q->barType = c.barType, known = true;
    if (!known) *result = SS_INVALID_SS_REQUEST;
  }
  for (int i = 2; i < 5; ++i)
    if (f[i].size() != 4 || !Digits(f[i])) *result = SS_INVALID_PASSWORD_LENGTH;
  CopyField(q->oldPwd, sizeof q->oldPwd, f[2]);
  CopyField(q->newPwd, sizeof q->newPwd, f[3]);
  CopyField(q->reNewPwd, sizeof q->reNewPwd, f[4]);
  return true;
}

// Parses a service string; RESULT_OK and true when it is one.
bool ParseService(const std::string& s, SsApi_SrvReq_t* q, Result_t* result) {
  if (s.size() < 3 || s.back() != '#') return false;
  size_t prefixLen = 0;
  SsMode_t mode;
  if (s.compare(0, 2, "**") == 0)
    mode = SS_MODE_REGISTER, prefixLen = 2;
  else if (s.compare(0, 2, "##") == 0)
    mode = SS_MODE_ERASE, prefixLen = 2;
  else if (s.compare(0, 2, "*#") == 0)
    mode = SS_MODE_INTERROGATE, prefixLen = 2;
  else if (s[0] == '*')
    mode = SS_MODE_ENABLE, prefixLen = 1;
  else if (s[0] == '#')
    mode = SS_MODE_DISABLE, prefixLen = 1;
  else
    return false;
  std::string body = s.substr(prefixLen, s.size() - prefixLen - 1);
  std::vector<std::string> fields = Split(body);
  if (fields.size() > 4 || body.find('#') != std::string::npos) return false;
  const ServiceCode* code = nullptr;
  for (const ServiceCode& c : kCodes)
    if (fields[0] == c.sc) code = &c;
  if (code == nullptr) return false;
  fields.resize(4);
  std::memset(q, 0, sizeof *q);
  q->mode = mode;
  q->ssCode = code->code;
  q->reason = code->reason;
  q->barType = code->barType;
  *result = RESULT_OK;
  switch (code->code) {
    case SS_CODE_FORWARDING:
      if (fields[1].size() >= SS_NUMBER_SIZE) *result = SS_INVALID_SS_REQUEST;
      CopyField(q->number, sizeof q->number, fields[1]);
      if (mode == SS_MODE_ENABLE && !fields[1].empty()) q->mode = SS_MODE_REGISTER;
      q->svcCls = BasicServiceOf(fields[2]);
      if (!fields[3].empty()) {
        if (!Digits(fields[3]) || fields[3].size() > 3)
          *result = SS_INVALID_SS_REQUEST;
        else
          q->noReplyTime =
              static_cast<UInt8>(std::stoi(fields[3]) > 255 ? 255 : std::stoi(fields[3]));
      }
      break;
    case SS_CODE_BARRING:
      // A missing password is the network's to refuse; a malformed one is not sent.
      if (!fields[1].empty() && (fields[1].size() != 4 || !Digits(fields[1])))
        *result = SS_INVALID_PASSWORD_LENGTH;
      else
        CopyField(q->oldPwd, sizeof q->oldPwd, fields[1]);
      q->svcCls = BasicServiceOf(fields[2]);
      break;
    case SS_CODE_WAITING:
      q->svcCls = BasicServiceOf(fields[1]);
      break;
    default:
      if (mode != SS_MODE_INTERROGATE) *result = SS_INVALID_SS_REQUEST;
      break;
  }
  return true;
}

}  // namespace

Result_t AT_DialStrParse(const char* dialStr, DialStrParse_t* out) {
  if (dialStr == nullptr || out == nullptr) return RESULT_DIALSTR_INVALID;
  std::memset(out, 0, sizeof *out);
  // A string longer than the longest USSD string is none of the three; its
  // first characters are not parsed in its place.
  size_t length = strnlen(dialStr, DIALSTR_USSD_SIZE);
  if (length == 0 || length >= DIALSTR_USSD_SIZE) return RESULT_DIALSTR_INVALID;
  std::string s(dialStr, length);
  Result_t r = RESULT_OK;
  if (ParsePasswordChange(s, &out->ssReq, &r)) {
    out->kind = DIALSTR_SS;
    return r;
  }
  if (ParseService(s, &out->ssReq, &r)) {
    out->kind = DIALSTR_SS;
    return r;
  }
  if ((s[0] == '*' || s[0] == '#') && s.back() == '#') {
    out->kind = DIALSTR_USSD;
    out->ussdLength = static_cast<UInt8>(s.size());
    CopyField(out->ussd, sizeof out->ussd, s);
    return RESULT_OK;
  }
  if (Dialable(s) && s.size() < DIALSTR_NUMBER_SIZE) {
    out->kind = DIALSTR_VOICE_CALL;
    CopyField(out->number, sizeof out->number, s);
    return RESULT_OK;
  }
  return RESULT_DIALSTR_INVALID;
}
