// Packed forms of the SIM request and confirmation records (DevSimRecords.h).
//
// Each record's layout is written once, as a walk over its fields in wire
// order (Visit...); the same walk drives the encoder (a writer that puts
// each field little-endian at the running offset) and the decoder (a reader
// that takes it back), and the walk's end is checked against the record's
// fixed size.
//
// Relies on the system base's types.
#include "DevSimRecords.h"

#include <cstring>

namespace {

struct Writer {
  UINT8* p;
  UINT32 at = 0;
  void u8(UINT8 v) { p[at++] = v; }
  void u16(UINT16 v) { SimPut16(p + at, v), at += 2; }
  void u32(UINT32 v) { SimPut32(p + at, v), at += 4; }
  void i32(INT32 v) { u32(static_cast<UINT32>(v)); }
  void bytes(const void* v, UINT32 n) { std::memcpy(p + at, v, n), at += n; }
};

struct Reader {
  const UINT8* p;
  UINT32 at = 0;
  void u8(UINT8& v) { v = p[at++]; }
  void u16(UINT16& v) { v = SimGet16(p + at), at += 2; }
  void u32(UINT32& v) { v = SimGet32(p + at), at += 4; }
  void i32(INT32& v) { v = static_cast<INT32>(SimGet32(p + at)), at += 4; }
  void bytes(void* v, UINT32 n) { std::memcpy(v, p + at, n), at += n; }
};

// BOOL travels as 4 bytes.
template <class IO, class B>
void Bool(IO& io, B& b) {
  io.i32(b);
}

template <class IO, class R>
void VisitReadFileReq(IO& io, R& r) {
  io.u16(r.fileID);
  io.u8(r.fileType);
  io.u32(r.offset);
  io.u32(r.recordIndex);
  io.u32(r.recordIndexFrom);
  io.u32(r.recordIndexTo);
  io.u8(r.recordMode);
  io.u32(r.dataLen);
  Bool(io, r.bDynamicFileId);
}

template <class IO, class R>
void VisitUpdateRawHead(IO& io, R& r) {
  io.u16(r.fileID);
  io.u8(r.fileType);
  io.u32(r.offset);
  io.u32(r.recordIndex);
  io.u8(r.recordMode);
  io.u32(r.dataLen);
}

template <class IO, class R>
void VisitSearchReq(IO& io, R& r) {
  io.u16(r.fileID);
  io.u8(r.indexMode);
  io.u32(r.searchRrecordNum);
  io.u32(r.recordNum);
  io.u8(r.searchMode);
  io.u8(r.searchDirection);
  io.u32(r.searchStringLen);
  io.bytes(r.searchString, SIM_SEARCH_STRING_MAX);
  io.u32(r.enhancedSearchOffset);
  io.u8(r.offsetMethod);
}

template <class IO, class R>
void VisitFileInfo(IO& io, R& r) {
  Bool(io, r.bValid);
  io.u16(r.fileID);
  io.u8(r.fileType);
  io.u8(r.acRead);
  io.u8(r.acUpdate);
  io.u8(r.acInvalidate);
  io.u8(r.acRehabilitate);
  Bool(io, r.bEnable);
  io.u32(r.recordLen);
  io.u32(r.recordCount);
  io.u32(r.fileSize);
  Bool(io, r.bInvalidbutRWallowed);
}

template <class IO, class R>
void VisitOpenData(IO& io, R& r) {
  io.u8(r.pin1Status);
  io.u8(r.pin2Status);
  io.u8(r.cardType);
  Bool(io, r.simPhoneBook.bPresent);
  Bool(io, r.simPhoneBook.bMultPBREntries);
  Bool(io, r.usimGlobalPhoneBook.bPresent);
  Bool(io, r.usimGlobalPhoneBook.bMultPBREntries);
  Bool(io, r.usimLocalPhoneBook.bPresent);
  Bool(io, r.usimLocalPhoneBook.bMultPBREntries);
  Bool(io, r.bPkcs15RootCertificates);
  Bool(io, r.bFdnEnable);
  Bool(io, r.bBdnEnable);
  Bool(io, r.bAclEnable);
  Bool(io, r.bImsiInvalidated);
  io.u32(r.lpLen);
  io.bytes(r.lp, sizeof r.lp);
  io.u32(r.iccidLen);
  io.bytes(r.iccid, sizeof r.iccid);
  io.u32(r.sstLen);
  io.bytes(r.sst, sizeof r.sst);
  io.u32(r.ustLen);
  io.bytes(r.ust, sizeof r.ust);
  io.u32(r.imsiLen);
  io.bytes(r.imsi, sizeof r.imsi);
  io.u32(r.aclLen);
  io.bytes(r.acl, sizeof r.acl);
  io.u32(r.eccLen);
  io.bytes(r.ecc, sizeof r.ecc);
  io.u8(r.ueccRecordCount);
  io.u8(r.ueccRecordLen);
  io.bytes(r.ueccRecordData, sizeof r.ueccRecordData);
  io.u8(r.gid1Len);
  io.bytes(r.gid1, sizeof r.gid1);
  io.u8(r.gid2Len);
  io.bytes(r.gid2, sizeof r.gid2);
  Bool(io, r.cphsComplaint);
  Bool(io, r.rel4CphsComplaint);
  io.u8(r.cphsInfoLen);
  io.bytes(r.cphsInfo, sizeof r.cphsInfo);
  io.u8(r.operatorNameLen);
  io.bytes(r.operatorName, sizeof r.operatorName);
  io.u8(r.operatorNameShortFormLen);
  io.bytes(r.operatorNameShortForm, sizeof r.operatorNameShortForm);
  io.u8(r.msisdnLen);
  io.bytes(r.msisdn, sizeof r.msisdn);
  io.u32(r.hplmnSystemID);
  io.u8(r.spnLen);
  io.bytes(r.reserved, sizeof r.reserved);
  io.u8(r.ad_len);
  io.bytes(r.ad, sizeof r.ad);
  io.u8(r.spn_len);
  io.bytes(r.spn, sizeof r.spn);
  io.u8(r.ratLen);
  io.u8(r.rat);
  Bool(io, r.bRatModPresent);
}

template <class IO, class R>
void VisitRequestHeader(IO& io, R& h) {
  io.i32(h.hSim);
  io.u8(h.oemSimApiID);
  io.u32(h.dataLen);
}

template <class IO, class R>
void VisitConfirmationHeader(IO& io, R& h) {
  io.i32(h.hSim);
  io.u8(h.eventType);
  io.u8(h.eventStatus);
  io.u8(h.oemSimApiID);
  io.u32(h.dataLen);
}

// Encodes `r` through `visit` into exactly `size` bytes.
template <class R, class V>
void Encode(UINT8* out, const R& r, V visit, UINT32 size) {
  Writer w{out};
  R copy = r;  // the walk takes fields by reference
  visit(w, copy);
  ENSURE(w.at == size);
}

template <class R, class V>
void Decode(const UINT8* in, R* r, V visit, UINT32 size) {
  Reader rd{in};
  visit(rd, *r);
  ENSURE(rd.at == size);
}

}  // namespace

#define SIM_VISIT_(fn) [](auto& io, auto& r) { fn(io, r); }

void OemSimWriteRequestHeader(UINT8* out, const OemSimRequestHeader& h) {
  Encode(out, h, SIM_VISIT_(VisitRequestHeader), OEM_SIM_REQ_HEADER_SIZE);
}

BOOL OemSimReadRequestHeader(const UINT8* rec, UINT32 len, OemSimRequestHeader* h) {
  if (rec == nullptr || h == nullptr || len < OEM_SIM_REQ_HEADER_SIZE) return FALSE;
  Decode(rec, h, SIM_VISIT_(VisitRequestHeader), OEM_SIM_REQ_HEADER_SIZE);
  return h->dataLen <= len - OEM_SIM_REQ_HEADER_SIZE ? TRUE : FALSE;
}

void OemSimWriteConfirmationHeader(UINT8* out, const OemSimConfirmationHeader& h) {
  Encode(out, h, SIM_VISIT_(VisitConfirmationHeader), OEM_SIM_CNF_HEADER_SIZE);
}

void OemSimReadConfirmationHeader(const UINT8* rec, OemSimConfirmationHeader* h) {
  Decode(rec, h, SIM_VISIT_(VisitConfirmationHeader), OEM_SIM_CNF_HEADER_SIZE);
}

void SimEncodeReadFileReq(UINT8* out, const SimReadFileReqData& r) {
  Encode(out, r, SIM_VISIT_(VisitReadFileReq), SIM_READ_FILE_REQ_SIZE);
}
void SimDecodeReadFileReq(const UINT8* in, SimReadFileReqData* r) {
  Decode(in, r, SIM_VISIT_(VisitReadFileReq), SIM_READ_FILE_REQ_SIZE);
}
void SimEncodeUpdateFileRawHead(UINT8* out, const SimUpdateFileReqRawHead& r) {
  Encode(out, r, SIM_VISIT_(VisitUpdateRawHead), SIM_UPDATE_FILE_RAW_FIXED_SIZE);
}
void SimDecodeUpdateFileRawHead(const UINT8* in, SimUpdateFileReqRawHead* r) {
  Decode(in, r, SIM_VISIT_(VisitUpdateRawHead), SIM_UPDATE_FILE_RAW_FIXED_SIZE);
}
void SimEncodeSearchRecordReq(UINT8* out, const SimSearchRecordReqData& r) {
  Encode(out, r, SIM_VISIT_(VisitSearchReq), SIM_SEARCH_RECORD_REQ_SIZE);
}
void SimDecodeSearchRecordReq(const UINT8* in, SimSearchRecordReqData* r) {
  Decode(in, r, SIM_VISIT_(VisitSearchReq), SIM_SEARCH_RECORD_REQ_SIZE);
}
void SimDecodeSearchRecordCnf(const UINT8* in, SimSearchRecordCnfData* r) {
  r->fileID = SimGet16(in);
  r->dataLen = SimGet32(in + 2);
  r->recordNumber = in + 6;
}
void SimEncodeFileInfo(UINT8* out, const SimFileInfo& r) {
  Encode(out, r, SIM_VISIT_(VisitFileInfo), SIM_FILE_INFO_SIZE);
}
void SimDecodeFileInfo(const UINT8* in, SimFileInfo* r) {
  Decode(in, r, SIM_VISIT_(VisitFileInfo), SIM_FILE_INFO_SIZE);
}
void SimEncodeOpenData(UINT8* out, const SimOpenData& r) {
  Encode(out, r, SIM_VISIT_(VisitOpenData), SIM_OPEN_DATA_SIZE);
}
void SimDecodeOpenData(const UINT8* in, SimOpenData* r) {
  Decode(in, r, SIM_VISIT_(VisitOpenData), SIM_OPEN_DATA_SIZE);
}
