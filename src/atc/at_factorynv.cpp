// The factory-record and broker AT commands (at_factorynv.h).
#include "at_factorynv.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MemMgr.h"
#include "OemFactoryNV.h"
#include "rbm/Rbm.h"

namespace {

constexpr UInt16 kErrWrongForm = 4;
constexpr UInt16 kErrRange = 3;
constexpr UInt16 kErrBrokerFailed = 0;
constexpr UInt16 kErrBadAccess = 602;

// Ends a record command that is not in the set form.
bool RefuseUnlessSet(UInt8 chan, UInt8 accessType) {
  if (accessType == AT_ACCESS_REGULAR) return false;
  AT_CmdRspError(chan, kErrWrongForm);
  return true;
}

bool Missing(const char* p) { return p == nullptr || p[0] == 0; }

Int32 Answer(UInt8 chan, const char* line) {
  AT_OutputStr(chan, line);
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

Int32 Refuse(UInt8 chan, UInt16 code) {
  AT_CmdRspError(chan, code);
  return AT_STATUS_ERROR;
}

// "%02d%c" groups of the entries `keep` accepts, behind `head`.
template <class Keep>
void Groups(char* line, size_t size, const char* head, const nv_factory_item_type* items, int n,
            Keep keep) {
  size_t len = std::snprintf(line, size, "%s", head);
  for (int i = 0; i < n && len < size; ++i)
    if (keep(items[i]))
      len += std::snprintf(line + len, size - len, "%02d%c", items[i].test_id, items[i].result);
}

}  // namespace

UInt8 AtFactoryNumber(const char* text) {
  return text != nullptr ? static_cast<UInt8>(std::atoi(text)) : 0;
}

Int32 ATCmd_SETTESTNV_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  if (Missing(p1) || Missing(p2)) return Refuse(chan, kErrRange);
  const UInt8 id = AtFactoryNumber(p1);
  const UInt8 result = static_cast<UInt8>(p2[0]);
  nvi_factory_test_check_type process;
  nvi_factory_history_type history;
  FactoryNvLock();
  FactoryNvReadProcess(&process);
  FactoryNvReadHistory(&history);
  if (id >= 1 && id <= FACTORY_PROCESS_STEPS) {
    process.factory_item[id - 1] = {id, result};
  } else if (id == 98 || id == 99) {
    FactoryProcessResetFrom(&process, id == 98 ? 4 : 7);
  } else {
    FactoryNvUnlock();
    return Refuse(chan, kErrRange);
  }
  FactoryNvWriteProcess(&process);
  FactoryHistoryAppend(&history, id, result);
  FactoryNvWriteHistory(&history);
  FactoryNvUnlock();
  char line[32];
  std::snprintf(line, sizeof line, "+SETTESTNV:%02d,%c", id, result);
  return Answer(chan, line);
}

Int32 ATCmd_SETFULLTESTNV_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  if (Missing(p1)) return Refuse(chan, kErrRange);
  nvi_factory_test_check_type process;
  FactoryNvLock();
  FactoryNvReadProcess(&process);
  UInt8 n = 0;
  for (const char* c = p1; *c != 0; ++c) {
    if (std::isdigit(static_cast<unsigned char>(*c))) {
      n = static_cast<UInt8>(n * 10 + (*c - '0'));
      continue;
    }
    if (n >= 1 && n <= FACTORY_PROCESS_STEPS) {
      process.factory_item[n - 1] = {n, static_cast<UInt8>(*c)};
      FactoryNvWriteProcess(&process);
    }
    n = 0;
  }
  FactoryNvUnlock();
  // The parameter comes back whole, however long it is.
  const std::string line = std::string("+SETFULLTESTNV:") + p1;
  return Answer(chan, line.c_str());
}

Int32 ATCmd_GETTESTNV_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  if (Missing(p1)) return Refuse(chan, kErrRange);
  const UInt8 id = AtFactoryNumber(p1);
  char line[32];
  // A result byte of 0 (an id outside 1 to 40) ends the line after the comma.
  std::snprintf(line, sizeof line, "+GETTESTNV:%02d,%c", id, Factory_Process_Check_Read(id));
  return Answer(chan, line);
}

Int32 ATCmd_GETFULLTESTNV_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  nvi_factory_test_check_type process;
  FactoryNvGetProcess(&process);
  char line[160];
  Groups(line, sizeof line, "+GETFULLTESTNV:", process.factory_item, FACTORY_PROCESS_STEPS,
         [](const nv_factory_item_type&) { return true; });
  return Answer(chan, line);
}

Int32 ATCmd_GETFULLHISTNV_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  nvi_factory_history_type history;
  FactoryNvGetHistory(&history);
  // Room for 60 groups of a three-digit id and its result.
  char line[16 + FACTORY_HISTORY_ENTRIES * 4];
  Groups(line, sizeof line, "+GETFULLHISTNV:", history.factory_item, FACTORY_HISTORY_ENTRIES,
         [](const nv_factory_item_type& e) { return e.test_id != 0; });
  return Answer(chan, line);
}

Int32 ATCmd_LOGERASE_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  FullEreaseHistoryNV();
  return Answer(chan, "+LOGERASE:");
}

Int32 ATCmd_SETFDATA_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  const UInt8 item = AtFactoryNumber(p1);
  if (Missing(p1) || Missing(p2) || item < 1 || item > 4) return Refuse(chan, kErrRange);
  nvi_factory_fail_record_type fail;
  FactoryNvLock();
  FactoryNvReadFail(&fail);
  UInt8* bytes = &fail.fail_record;
  bytes[item - 1] = static_cast<UInt8>(p2[0]);
  FactoryNvWriteFail(&fail);
  FactoryNvUnlock();
  char line[32];
  std::snprintf(line, sizeof line, "+SETFDATA:%02d,%c", item, bytes[item - 1]);
  return Answer(chan, line);
}

Int32 ATCmd_SETFULLFDATA_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  if (Missing(p1)) return Refuse(chan, kErrRange);
  const size_t len = std::strlen(p1);
  nvi_factory_fail_record_type fail;
  FactoryNvLock();
  FactoryNvReadFail(&fail);
  UInt8* bytes = &fail.fail_record;
  for (int k = 1; k <= 4; ++k) {
    const size_t at = static_cast<size_t>(k - 1) * 3;
    if (at + 3 > len || p1[at] != '0' || p1[at + 1] != '0' + k) continue;
    bytes[k - 1] = static_cast<UInt8>(p1[at + 2]);
    FactoryNvWriteFail(&fail);
  }
  FactoryNvUnlock();
  char line[48];
  std::snprintf(line, sizeof line, "+SETFULLFDATA:01%c02%c03%c04%c", bytes[0], bytes[1], bytes[2],
                bytes[3]);
  return Answer(chan, line);
}

Int32 ATCmd_GETFDATA_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  const UInt8 item = AtFactoryNumber(p1);
  if (Missing(p1) || item < 1 || item > 4) return Refuse(chan, kErrRange);
  nvi_factory_fail_record_type fail;
  FactoryNvGetFail(&fail);
  char line[32];
  std::snprintf(line, sizeof line, "+GETFDATA:%c", (&fail.fail_record)[item - 1]);
  return Answer(chan, line);
}

Int32 ATCmd_GETFULLFDATA_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  nvi_factory_fail_record_type fail;
  FactoryNvGetFail(&fail);
  char line[32];
  std::snprintf(line, sizeof line, "+GETFULLFDATA:%c%c%c%c", fail.fail_record, fail.retry,
                fail.dummy1, fail.dummy2);
  return Answer(chan, line);
}

Int32 ATCmd_INITNV_Handler(AT_CMD_PARMS) {
  if (RefuseUnlessSet(chan, accessType)) return AT_STATUS_ERROR;
  InitFactoryTestNV();
  return Answer(chan, "+INITNV:");
}

// ---- Service commands over the request broker -----------------------------------------------
Int32 ATCmd_PFS_Handler(AT_CMD_PARMS) {
  if (accessType < AT_ACCESS_REGULAR || accessType > AT_ACCESS_TEST)
    return Refuse(chan, kErrBadAccess);
  LOG_TimeStringToLoggingPort("AT+PFS\n");
  uint64_t size = 0;
  if (__RbmCHPFSSizeCheck(&size) == 0) return Refuse(chan, kErrBrokerFailed);
  constexpr size_t kDigits = 21;  // 2^64 - 1 has 20 digits
  char* digits = static_cast<char*>(MemAlloc(kDigits));
  if (digits == nullptr) {
    LOG_TimeStringToLoggingPort("AT+PFS=?\nAlloc Failed\n");
    return Refuse(chan, kErrBrokerFailed);
  }
  std::snprintf(digits, kDigits, "%llu", static_cast<unsigned long long>(size));
  char line[32];
  std::snprintf(line, sizeof line, "+PFS:%s", digits);
  MemFree(digits);
  return Answer(chan, line);
}

Int32 ATCmd_PROF_Handler(AT_CMD_PARMS) {
  if (accessType < AT_ACCESS_REGULAR || accessType > AT_ACCESS_TEST)
    return Refuse(chan, kErrBadAccess);
  int result = 0;
  if (accessType == AT_ACCESS_TEST) {
    result = __RbCHSendProfileNames(cmdId, chan, accessType, p1);
  } else {
    if (p1 == nullptr) return Refuse(chan, kErrBrokerFailed);
    constexpr size_t kData = 100;
    char* data = static_cast<char*>(MemAlloc(kData));
    if (data == nullptr) {
      LOG_TimeStringToLoggingPort("AT+PROF=?\nProfile Name Buffer Alloc Failed\n");
      return Refuse(chan, kErrBrokerFailed);
    }
    // Copied without its double quotes and cut to the buffer.
    size_t n = 0;
    for (const char* c = p1; *c != 0 && n + 1 < kData; ++c)
      if (*c != '"') data[n++] = *c;
    data[n] = 0;
    result = __RbCHSendProfileData(data);
    MemFree(data);
  }
  if (result != 1) {
    LOG_TimeStringToLoggingPort("AT+PROF=?\nProfile Name Sending Failed\n");
    return Refuse(chan, kErrBrokerFailed);
  }
  LOG_TimeStringToLoggingPort("AT+PROF=?\n");
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

Int32 ATCmd_DEVCONINFO_Handler(AT_CMD_PARMS) {
  if (accessType < AT_ACCESS_REGULAR || accessType > AT_ACCESS_TEST) {
    LOG_TimeStringToLoggingPort("AT+DEVCONINFO:Invalid Parameter\n");
    return Refuse(chan, kErrBadAccess);
  }
  LOG_TimeStringToLoggingPort("AT+DEVCONINFO\n");
  constexpr size_t kText = 200;
  char* text = static_cast<char*>(MemAlloc(kText));
  if (text == nullptr) {
    LOG_TimeStringToLoggingPort("AT+DEVCONINFO=?\nAlloc Failed\n");
    return Refuse(chan, kErrBrokerFailed);
  }
  std::memset(text, 0, kText);
  if (__RbmCHReadDevConItemInfo(text) == 0) {
    MemFree(text);
    LOG_TimeStringToLoggingPort("AT+DEVCONINFO=?\nDevice Connection Info Reading was fail!!\n");
    return Refuse(chan, kErrBrokerFailed);
  }
  text[kText - 1] = 0;
  char line[kText + 16];
  std::snprintf(line, sizeof line, "+DEVCONINFO:%s", text);
  MemFree(text);
  return Answer(chan, line);
}
