// Field copies shared by the entry classes and the row record: the common
// fields of an entry, a call entry's fields and a message entry's fields,
// between any two of them that have the getters and setters of those
// fields; and the common part of the flat record in both directions.
//
// Relies on the entry classes.
#pragma once

#include <cstring>

#include "AcString.h"
#include "UlogEntry.h"

template <typename Dst, typename Src>
void UlogCopyCommon(Dst& d, const Src& s) {
  d.SetUniqueID(s.GetUniqueID());
  d.SetSortIndex(s.GetSortIndex());
  d.SetPersonID(s.GetPersonID());
  d.SetTemporary(s.IsTemporary());
  d.SetToolBarOn(s.IsToolBarOn());
  d.SetHandle(s.GetHandle());
  d.SetParentID(s.GetParentID());
  d.SetStartTime(s.GetStartTime());
  d.SetEndTime(s.GetEndTime());
  d.SetWiFiTotalTime(s.GetWiFiTotalTime());
  d.SetGsmTotalTime(s.GetGsmTotalTime());
  d.SetLogType(s.GetLogType());
  d.SetLineType(s.GetLineType());
  d.SetPhoneType(s.GetPhoneType());
  d.SetStorageType(s.GetStorageType());
  d.SetCallCost(s.GetCallCost());
  d.SetCtIndex(s.GetCtIndex());
  d.SetDuplLogCount(s.GetDuplLogCount());
  d.SetDuplLogLastUniqueID(s.GetDuplLogLastUniqueID());
  d.SetBasicNumber(s.GetBasicNumber());
  d.SetNumber(s.GetNumber());
  d.SetDisplayName(s.GetDisplayName());
  d.SetFirstLastName(s.GetFirstLastName());
  d.SetLastFirstName(s.GetLastFirstName());
  d.SetCallerIdPath(s.GetCallerIdPath());
  d.SetEmailAddress(s.GetEmailAddress());
}

template <typename Dst, typename Src>
void UlogCopyCall(Dst& d, const Src& s) {
  d.SetCnapLog(s.IsCnapLog());
  d.SetVideoShareLog(s.IsVideoShareLog());
  d.SetCallType(s.GetCallType());
  d.Set2StageDialingInfo(*s.Get2StageDialingInfo());
}

template <typename Dst, typename Src>
void UlogCopyMsg(Dst& d, const Src& s) {
  d.SetMsgLogType(s.GetMsgLogType());
  d.SetMsgLogID(s.GetMsgLogID());
  d.SetEmailDisplayName(s.GetEmailDisplayName());
}

// The common fields of an entry or row record into a cleared record.
template <typename Src>
void UlogCommonToInfo(const Src& s, UlogInfo& info) {
  info.nDbIndex = s.GetUniqueID();
  info.nSortIndex = s.GetSortIndex();
  info.nPersonID = s.GetPersonID();
  info.bTemporary = s.IsTemporary();
  info.bToolbarOn = s.IsToolBarOn();
  info.hLog = s.GetHandle();
  info.nParentID = s.GetParentID();
  info.tmStart = s.GetStartTime();
  info.tmEnd = s.GetEndTime();
  info.tmWiFiTotal = s.GetWiFiTotalTime();
  info.tmGsmTotal = s.GetGsmTotalTime();
  info.iLogType = (INT8)s.GetLogType();
  info.iLineType = (INT8)s.GetLineType();
  info.iPhoneType = (INT8)s.GetPhoneType();
  info.iStorageType = (INT8)s.GetStorageType();
  info.nCallCost = s.GetCallCost();
  info.nCtIndex = s.GetCtIndex();
  info.nSnCount = s.GetDuplLogCount();
  info.nSnDbLastIndex = s.GetDuplLogLastUniqueID();
  AcStrcpyS(info.szBasicNumber, sizeof info.szBasicNumber, s.GetBasicNumber());
  AcStrcpyS(info.szNumber, sizeof info.szNumber, s.GetNumber());
  AcStrcpyS(info.szName, sizeof info.szName, s.GetDisplayName());
  AcStrcpyS(info.szFirstLastName, sizeof info.szFirstLastName, s.GetFirstLastName());
  AcStrcpyS(info.szLastFirstName, sizeof info.szLastFirstName, s.GetLastFirstName());
  AcStrcpyS(info.szCallerIdPath, sizeof info.szCallerIdPath, s.GetCallerIdPath());
  AcStrcpyS(info.szEmailAddress, sizeof info.szEmailAddress, s.GetEmailAddress());
}

// Texts of a record that may lack their terminator are cut at its field.
inline void UlogTextOfField(char* out, size_t outSize, const char* field, size_t fieldSize) {
  size_t n = strnlen(field, fieldSize);
  if (n >= outSize) n = outSize - 1;
  std::memcpy(out, field, n);
  out[n] = '\0';
}

template <typename Dst>
void UlogCommonFromInfo(Dst& d, const UlogInfo& info) {
  char t[ULOG_EMAIL_SIZE];
  d.SetUniqueID(info.nDbIndex);
  d.SetSortIndex(info.nSortIndex);
  d.SetPersonID(info.nPersonID);
  d.SetTemporary(info.bTemporary);
  d.SetToolBarOn(info.bToolbarOn);
  d.SetHandle(info.hLog);
  d.SetParentID(info.nParentID);
  d.SetStartTime(info.tmStart);
  d.SetEndTime(info.tmEnd);
  d.SetWiFiTotalTime(info.tmWiFiTotal);
  d.SetGsmTotalTime(info.tmGsmTotal);
  d.SetLogType(info.iLogType);
  d.SetLineType(info.iLineType);
  d.SetPhoneType(info.iPhoneType);
  d.SetStorageType(info.iStorageType);
  d.SetCallCost(info.nCallCost);
  d.SetCtIndex(info.nCtIndex);
  d.SetDuplLogCount(info.nSnCount);
  d.SetDuplLogLastUniqueID(info.nSnDbLastIndex);
  UlogTextOfField(t, sizeof t, info.szBasicNumber, sizeof info.szBasicNumber);
  d.SetBasicNumber(t);
  UlogTextOfField(t, sizeof t, info.szNumber, sizeof info.szNumber);
  d.SetNumber(t);
  UlogTextOfField(t, sizeof t, info.szName, sizeof info.szName);
  d.SetDisplayName(t);
  UlogTextOfField(t, sizeof t, info.szFirstLastName, sizeof info.szFirstLastName);
  d.SetFirstLastName(t);
  UlogTextOfField(t, sizeof t, info.szLastFirstName, sizeof info.szLastFirstName);
  d.SetLastFirstName(t);
  UlogTextOfField(t, sizeof t, info.szCallerIdPath, sizeof info.szCallerIdPath);
  d.SetCallerIdPath(t);
  UlogTextOfField(t, sizeof t, info.szEmailAddress, sizeof info.szEmailAddress);
  d.SetEmailAddress(t);
}
