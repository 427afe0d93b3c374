// Tests of the SIM device's file identifiers, its request and confirmation
// records and its record codecs: EF PBR decoding and numbering with the way
// back to the card's ids, byte-exact packed records, and byte tables of
// elementary files (3GPP TS 51.011 / TS 31.102, CPHS) decoded and encoded,
// with damaged records refused without reading outside them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "DevSIM.h"
#include "DevSimFileId.h"
#include "DevSimRecords.h"
#include "DevSimUtil.h"
#include "DeviceTestSupport.h"

namespace {

using Bytes = std::vector<UINT8>;

// Runs `body` on the platform with the phonebook tables cleared.
void RunCodec(const std::function<void()>& body) {
  RunInKernel([&] {
    devtest::BootDevicePlatform();
    _SimUtilResetPBRInfo();
    body();
  });
}

Bytes Padded(Bytes b, size_t n) {
  b.resize(n, 0xFF);
  return b;
}

// ---- File identifiers and EF PBR ----------------------------------------------------------------

TEST(SimFileId, EnumerationValuesAndNames) {
  EXPECT_EQ(0x6F3A, SIM_EFILE_ADN);
  EXPECT_EQ(SIM_EFILE_EXT4, SIM_EFILE_EXT5);
  EXPECT_EQ(0x6A3B, SIM_EFILE_USIM_FDN);
  EXPECT_EQ(0xFF84, SIM_EFILE_TELECOM_PHONEBOOK_ADN7);
  EXPECT_STREQ("SIM_EFILE_ADN", SimFileIdName(0x6F3A));
  EXPECT_STREQ("SIM_EFILE_EXT5", SimFileIdName(0x6F4E));
  EXPECT_EQ(nullptr, SimFileIdName(0x1234));
}

const Bytes kPbrTel = {0xA8, 0x0A, 0xC0, 0x03, 0x4F, 0x3A, 0x01, 0xC4, 0x03, 0x4F, 0x11, 0x02};

TEST(SimFileId, PbrRecordNumberedAsTelecomSetOne) {
  RunCodec([] {
    Bytes rec = Padded(kPbrTel, 40);
    SimPBookPBRInfo pbr;
    EXPECT_TRUE(SimUtilDecodePBR(&pbr, rec.data(), rec.size(), SIM_EFILE_TELECOM_PHONEBOOK_PBR));
    EXPECT_TRUE(pbr.bUsed);
    ASSERT_EQ(2, pbr.totalEntryCount);
    EXPECT_EQ(SIM_PBOOK_ENTRY_ADN, pbr.entry[0].entryType);
    EXPECT_EQ(SIM_PBOOK_LINK_BY_RECORD, pbr.entry[0].linkType);
    EXPECT_EQ(0xFF07, pbr.entry[0].fileID);
    EXPECT_TRUE(pbr.entry[0].bSFIPresent);
    EXPECT_EQ(1, pbr.entry[0].shortFileID);
    EXPECT_EQ(0xFF10, pbr.entry[1].fileID);
    EXPECT_EQ(2, pbr.entry[1].shortFileID);
    EXPECT_EQ(0x4F3A, SimGetRealFID(0xFF07));
    EXPECT_EQ(0x4F11, SimGetRealFID(0xFF10));
    EXPECT_EQ(0xFFFF, SimGetRealFID(0x6F3A));
    EXPECT_EQ(0xFFFF, SimGetRealFID(0xFF01));
    EXPECT_EQ(0xFFFF, SimGetRealFID(0xFF15));  // telecom ANRC of set 1 has no slot
  });
}

TEST(SimFileId, AnrFilesOfATelecomSetShareThreeNames) {
  RunCodec([] {
    Bytes rec = {0xA8, 0x14, 0xC4, 0x03, 0x4F, 0x11, 0x01, 0xC4, 0x03, 0x4F,
                 0x12, 0x02, 0xC4, 0x02, 0x4F, 0x13, 0xC4, 0x02, 0x4F, 0x14};
    rec = Padded(rec, 30);
    SimPBookPBRInfo pbr;
    ASSERT_TRUE(SimUtilDecodePBR(&pbr, rec.data(), rec.size(), SIM_EFILE_TELECOM_PHONEBOOK_PBR));
    ASSERT_EQ(4, pbr.totalEntryCount);
    EXPECT_EQ(0xFF10, pbr.entry[0].fileID);
    EXPECT_EQ(0xFF13, pbr.entry[1].fileID);
    EXPECT_EQ(0xFF14, pbr.entry[2].fileID);
    EXPECT_EQ(0xFF14, pbr.entry[3].fileID);
    EXPECT_FALSE(pbr.entry[2].bSFIPresent);    // length 2: no short file id
    EXPECT_EQ(0x4F14, SimGetRealFID(0xFF14));  // the fourth took the slot
  });
}

TEST(SimFileId, NinthRecordIsSetOneAgainAndUsimSetsAreSeparate) {
  RunCodec([] {
    Bytes rec = Padded(kPbrTel, 20);
    SimPBookPBRInfo pbr;
    for (int i = 0; i < 8; ++i)
      ASSERT_TRUE(SimUtilDecodePBR(&pbr, rec.data(), rec.size(), SIM_EFILE_TELECOM_PHONEBOOK_PBR));
    EXPECT_EQ(0xFF84, pbr.entry[0].fileID);  // set 8
    Bytes other = {0xA9, 0x05, 0xC0, 0x03, 0x4F, 0x50, 0x05};
    other = Padded(other, 20);
    ASSERT_TRUE(SimUtilDecodePBR(&pbr, other.data(), other.size(), SIM_EFILE_USIM_PHONEBOOK_PBR));
    EXPECT_EQ(0xEF07, pbr.entry[0].fileID);  // ninth record: set 1
    EXPECT_EQ(0x4F50, SimGetRealFID(0xEF07));
    EXPECT_EQ(0x4F3A, SimGetRealFID(0xFF07));  // telecom table untouched
    EXPECT_TRUE(__SimUtilIsPresentEfA9Type(SIM_PBOOK_LINK_BY_INDEX, 0xEF07));
    EXPECT_FALSE(__SimUtilIsPresentEfA9Type(SIM_PBOOK_LINK_BY_INDEX, 0xFF10));
  });
}

// The look-up of an id among a record's first entries, and the debug
// print, which names only EF DIR and refuses a missing buffer or an id
// outside the file ids.
TEST(SimFileId, RecordLookUpAndDebugPrintOfIds) {
  RunCodec([] {
    Bytes rec = Padded(kPbrTel, 20);
    SimPBookPBRInfo pbr;
    ASSERT_TRUE(SimUtilDecodePBR(&pbr, rec.data(), rec.size(), SIM_EFILE_TELECOM_PHONEBOOK_PBR));
    EXPECT_TRUE(__SimIsPresentFileID(&pbr, 0xFF07, 0));
    EXPECT_FALSE(__SimIsPresentFileID(&pbr, 0xFF10, 0)) << "beyond the entries looked at";
    EXPECT_TRUE(__SimIsPresentFileID(&pbr, 0xFF10, 1));
    EXPECT_FALSE(__SimIsPresentFileID(&pbr, 0x4F3A, 1)) << "the card's id was replaced";

    char dump[32] = "";
    __SimPrintPbrFileId(dump, SIM_EFILE_DIR);
    EXPECT_STREQ("SIM_EFILE_DIR", dump);
    char other[32] = "";
    __SimPrintPbrFileId(other, SIM_EFILE_ADN);
    EXPECT_STREQ("", other) << "other ids are only printed";
    capture::ExpectReports(ASSERTION_REQUIRE, "pDump");
    capture::ExpectReports(ASSERTION_REQUIRE,
                           "fileID >= SIM_EFILE_DIR && fileID < SIM_EFILE_INVALID");
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    __SimPrintPbrFileId(nullptr, SIM_EFILE_DIR);
    __SimPrintPbrFileId(other, SIM_EFILE_INVALID);
    EXPECT_STREQ("", other);
    EXPECT_EQ(2u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());

    TSimPBookLocalPBRInfo local = {};
    local.entry[SIM_PBR_ENTRY_MAX - 1] = {SIM_PBOOK_LINK_BY_INDEX, SIM_PBOOK_ENTRY_ANR, 0x4F11};
    EXPECT_EQ(0x4F11, local.entry[19].fileIdent);
  });
}

TEST(SimFileId, DamagedPbrRecordsRefusedInsideTheirBounds) {
  RunCodec([] {
    SimPBookPBRInfo pbr;
    const Bytes empty(10, 0xFF);
    EXPECT_TRUE(SimUtilDecodePBR(&pbr, empty.data(), empty.size(), 0));
    EXPECT_FALSE(pbr.bUsed);
    EXPECT_FALSE(SimUtilDecodePBR(&pbr, empty.data(), 0, 0));
    // The first object claims 0x20 bytes in a 6-byte record.
    const Bytes shortRec = {0xA8, 0x20, 0xC0, 0x03, 0x4F, 0x3A};
    EXPECT_FALSE(SimUtilDecodePBR(&pbr, shortRec.data(), shortRec.size(), 0));
    // A file object that runs past its constructed object is not taken.
    Bytes cut = {0xA8, 0x04, 0xC0, 0x05, 0x4F, 0x3A};
    EXPECT_TRUE(SimUtilDecodePBR(&pbr, cut.data(), cut.size(), 0));
    EXPECT_EQ(0, pbr.totalEntryCount);
  });
}

// ---- Packed records -----------------------------------------------------------------------------

TEST(SimRecords, RequestHeaderAndReadRequestByteExact) {
  UINT8 rec[38];
  std::memset(rec, 0xEE, sizeof rec);
  OemSimWriteRequestHeader(rec, {0x01020304, OEM_SIM_API_ID_READ_RECORD, 28});
  SimReadFileReqData r{};
  r.fileID = SIM_EFILE_ADN;
  r.fileType = SIM_FTYPE_LINEAR_FIXED;
  r.offset = 0x11223344;
  r.recordIndex = 2;
  r.recordMode = SIM_RECORD_ABSOLUTE;
  r.dataLen = 28;
  SimEncodeReadFileReq(rec + 9, r);
  const Bytes want = {0x04, 0x03, 0x02, 0x01, 0x06, 28,   0,    0, 0,           // header
                      0x3A, 0x6F, 0x02, 0x44, 0x33, 0x22, 0x11,                 // id, type, offset
                      2,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0,  // index, from, to
                      0x01, 28,   0,    0,    0,    0,    0,    0, 0};  // mode, len, dynamic
  EXPECT_EQ(want, Bytes(rec, rec + 37));
  EXPECT_EQ(0xEE, rec[37]);
  OemSimRequestHeader h;
  ASSERT_TRUE(OemSimReadRequestHeader(rec, 38, &h));
  EXPECT_EQ(0x01020304, h.hSim);
  EXPECT_EQ(28u, h.dataLen);
  EXPECT_FALSE(OemSimReadRequestHeader(rec, 36, &h));  // payload longer than the record
  EXPECT_FALSE(OemSimReadRequestHeader(rec, 8, &h));
  SimReadFileReqData back;
  SimDecodeReadFileReq(rec + 9, &back);
  EXPECT_EQ(0x11223344u, back.offset);
  EXPECT_EQ(SIM_EFILE_ADN, back.fileID);
}

// The other packed forms, field by field at their offsets: the search
// request, the fixed part of an update and the confirmation header.
TEST(SimRecords, SearchUpdateAndConfirmationRecordsByteExact) {
  // Zeroed whole, padding too: compared byte for byte below.
  SimSearchRecordReqData sr;
  std::memset(&sr, 0, sizeof sr);
  sr.fileID = SIM_EFILE_ADN;
  sr.indexMode = SIM_RECORD_ABSOLUTE;
  sr.searchRrecordNum = 0x01020304;
  sr.recordNum = 5;
  sr.searchMode = SIM_ENHANCED_SRCH;
  sr.searchDirection = SIM_SRCH_BACKWARD;
  sr.searchStringLen = 3;
  std::memcpy(sr.searchString, "Bob", 3);
  sr.enhancedSearchOffset = 0x0A0B0C0D;
  sr.offsetMethod = SIM_SRCH_CHARACTER;
  Bytes search(SIM_SEARCH_RECORD_REQ_SIZE, 0xEE);
  SimEncodeSearchRecordReq(search.data(), sr);
  Bytes want = {0x3A, 0x6F, 1, 4, 3, 2, 1, 5, 0, 0, 0, 2, 5, 3, 0, 0, 0, 'B', 'o', 'b'};
  want.resize(67, 0);
  for (UINT8 b : {0x0D, 0x0C, 0x0B, 0x0A, 8}) want.push_back(b);
  EXPECT_EQ(want, search);
  SimSearchRecordReqData srBack;
  std::memset(&srBack, 0, sizeof srBack);
  SimDecodeSearchRecordReq(search.data(), &srBack);
  EXPECT_EQ(0, std::memcmp(&sr, &srBack, sizeof sr));
  // The search answer: file, count of matches, then one record number each.
  const Bytes found = {0x3A, 0x6F, 3, 0, 0, 0, 2, 5, 9};
  SimSearchRecordCnfData answer{};
  SimDecodeSearchRecordCnf(found.data(), &answer);
  EXPECT_EQ(SIM_EFILE_ADN, answer.fileID);
  ASSERT_EQ(3u, answer.dataLen);
  EXPECT_EQ(Bytes({2, 5, 9}), Bytes(answer.recordNumber, answer.recordNumber + answer.dataLen));

  Bytes head(SIM_UPDATE_FILE_RAW_FIXED_SIZE, 0xEE);
  SimEncodeUpdateFileRawHead(head.data(),
                             {SIM_EFILE_SMS, SIM_FTYPE_LINEAR_FIXED, 0x11223344, 7, 1, 10});
  EXPECT_EQ(Bytes({0x3C, 0x6F, 2, 0x44, 0x33, 0x22, 0x11, 7, 0, 0, 0, 1, 10, 0, 0, 0}), head);
  SimUpdateFileReqRawHead up{};
  SimDecodeUpdateFileRawHead(head.data(), &up);
  EXPECT_EQ(0x11223344u, up.offset);
  EXPECT_EQ(10u, up.dataLen);

  Bytes cnf(OEM_SIM_CNF_HEADER_SIZE, 0xEE);
  OemSimWriteConfirmationHeader(cnf.data(), {0x0A0B0C0D, SIM_EVENT_READ_FILE, SIM_FILE_NOT_FOUND,
                                             OEM_SIM_API_ID_READ_RECORD_CNF, 0x00010203});
  EXPECT_EQ(Bytes({0x0D, 0x0C, 0x0B, 0x0A, 7, 3, 31, 3, 2, 1, 0}), cnf);
  OemSimConfirmationHeader h{};
  OemSimReadConfirmationHeader(cnf.data(), &h);
  EXPECT_EQ(0x0A0B0C0D, h.hSim);
  EXPECT_EQ(OEM_SIM_API_ID_READ_RECORD_CNF, h.oemSimApiID);
  EXPECT_EQ(0x00010203u, h.dataLen);
}

TEST(SimRecords, FileInfoAndOpenDataLayouts) {
  SimFileInfo fi{};
  fi.fileID = SIM_EFILE_FDN;
  fi.fileType = SIM_FTYPE_LINEAR_FIXED;
  fi.acRead = SIM_ACL_CHV1;
  fi.acUpdate = SIM_ACL_CHV2;
  fi.acInvalidate = SIM_ACL_ADM;
  fi.acRehabilitate = SIM_ACL_ADM;
  fi.bEnable = TRUE;
  fi.recordLen = 28;
  fi.recordCount = 10;
  fi.fileSize = 280;
  UINT8 out[SIM_FILE_INFO_SIZE];
  SimEncodeFileInfo(out, fi);
  const Bytes want = {0, 0, 0, 0,  0x3B, 0x6F, 2, 1,    2, 8, 8, 1, 0, 0, 0, 28,
                      0, 0, 0, 10, 0,    0,    0, 0x18, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(want, Bytes(out, out + sizeof out));

  // Both records zeroed whole, padding too: they are compared byte for byte.
  SimOpenData od;
  std::memset(&od, 0, sizeof od);
  od.pin1Status = SIM_PIN_STATUS_ENABLED;
  od.iccidLen = 10;
  od.iccid[0] = 0x98;
  od.ecc[0] = 0x11;
  od.ueccRecordCount = 3;
  od.cphsInfoLen = 3;
  od.spn[0] = 0x01;
  od.bRatModPresent = TRUE;
  std::vector<UINT8> bytes(SIM_OPEN_DATA_SIZE);
  SimEncodeOpenData(bytes.data(), od);
  EXPECT_EQ(2, bytes[0]);
  EXPECT_EQ(10, bytes[81]);
  EXPECT_EQ(0x98, bytes[85]);
  EXPECT_EQ(0x11, bytes[419]);
  EXPECT_EQ(3, bytes[434]);
  EXPECT_EQ(3, bytes[966]);
  EXPECT_EQ(0x01, bytes[1096]);
  EXPECT_EQ(1, bytes[1115]);
  SimOpenData back;
  std::memset(&back, 0, sizeof back);
  SimDecodeOpenData(bytes.data(), &back);
  EXPECT_EQ(0, std::memcmp(&od, &back, sizeof od));
}

// ---- Record codecs ------------------------------------------------------------------------------

const Bytes kAdn = {0x42, 0x6F, 0x62, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                    0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x81, 0x21, 0x43, 0x65, 0xFF,
                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

TEST(SimUtil, AdnRecordDecodesAndEncodesBack) {
  RunCodec([] {
    SimDialingNumberInfo r;
    ASSERT_TRUE(SimUtilDecodeXDN(&r, kAdn.data(), kAdn.size()));
    EXPECT_TRUE(r.bUsed);
    EXPECT_EQ(3u, r.alphaId_len);
    EXPECT_STREQ("Bob", r.szAlphaID);
    EXPECT_EQ(14u, r.alphaIDMaxLen);
    EXPECT_EQ(0, r.typeOfNumber);
    EXPECT_EQ(1, r.numberingPlanIdent);
    EXPECT_STREQ("123456", r.diallingNum);
    EXPECT_EQ(6u, r.diallingNumMaxLen);
    Bytes out(kAdn.size());
    ASSERT_TRUE(SimUtilEncodeXDN(out.data(), out.size(), &r));
    EXPECT_EQ(kAdn, out);
  });
}

// A mailbox number links its last two bytes to EF CCP2 and EF EXT6.
TEST(SimUtil, MailboxNumberKeepsItsCcp2AndExt6Links) {
  RunCodec([] {
    Bytes rec = kAdn;
    rec[26] = 0x03;
    rec[27] = 0x07;
    SimMailBoxDialingNumberInfo r;
    ASSERT_TRUE(SimUtilDecodeMBDN(&r, rec.data(), rec.size()));
    EXPECT_TRUE(r.bUsed);
    EXPECT_STREQ("Bob", r.szAlphaID);
    EXPECT_STREQ("123456", r.diallingNum);
    EXPECT_EQ(0x03, r.capaConfig2Id);
    EXPECT_EQ(0x07, r.ext6RecordId);
    Bytes out(rec.size());
    ASSERT_TRUE(SimUtilEncodeMBDN(out.data(), out.size(), &r));
    EXPECT_EQ(rec, out);
  });
}

TEST(SimUtil, DialCharactersAndDamagedNumbers) {
  UINT8 bcd[3];
  __SimUtilDigit2Bcd(bcd, "12*#P?", 6);
  EXPECT_EQ((Bytes{0x21, 0xBA, 0xDC}), Bytes(bcd, bcd + 3));
  RunCodec([] {
    SimDialingNumberInfo r;
    Bytes tooShort(13, 0x00);
    EXPECT_FALSE(SimUtilDecodeXDN(&r, tooShort.data(), tooShort.size()));
    Bytes empty(28, 0xFF);
    ASSERT_TRUE(SimUtilDecodeXDN(&r, empty.data(), empty.size()));
    EXPECT_FALSE(r.bUsed);
    // A 21-digit number does not fit a record.
    SimDialingNumberInfo big{};
    big.bUsed = TRUE;
    std::strcpy(big.diallingNum, "123456789012345678901");
    Bytes out(28);
    EXPECT_FALSE(SimUtilEncodeXDN(out.data(), out.size(), &big));
    // An alpha longer than the record's alpha part is refused.
    SimDialingNumberInfo name{};
    name.bUsed = TRUE;
    name.alphaId_len = 15;
    EXPECT_FALSE(SimUtilEncodeXDN(out.data(), out.size(), &name));
  });
}

// The type byte's numbering plans, the CPHS line flags, the phase byte and
// the PBC control bit read as the named values.
TEST(SimUtil, TypeFlagAndPhaseBytesReadAsTheirNamedValues) {
  const struct {
    UINT8 typeByte;
    UINT8 npi;
  } plans[] = {
      {0x81, SIM_NPI_ISDN_TEL},
      {0x83, SIM_NPI_DATA_NUMBERING_PLAN},
      {0x84, SIM_NPI_TELEX},
      {0x85, SIM_NPI_SVC_CNTR_SPECIFIC_PLAN},
      {0x86, SIM_NPI_SVC_CNTR_SPECIFIC_PLAN2},
      {0x88, SIM_NPI_NATIONAL},
      {0x89, SIM_NPI_PRIVATE},
      {0x8A, SIM_NPI_ERMES_NUMBERING_PLAN},
      {0x8F, SIM_NPI_RESERVED_FOR_EXT},
  };
  RunCodec([&] {
    for (const auto& row : plans) {
      Bytes rec = kAdn;
      rec[15] = row.typeByte;
      SimDialingNumberInfo r;
      ASSERT_TRUE(SimUtilDecodeXDN(&r, rec.data(), rec.size()));
      EXPECT_EQ(row.npi, r.numberingPlanIdent) << int(row.typeByte);
      Bytes back(rec.size());
      ASSERT_TRUE(SimUtilEncodeXDN(back.data(), back.size(), &r));
      EXPECT_EQ(rec, back) << int(row.typeByte);
    }
    const struct {
      UINT8 byte, line, pin2;
    } flags[] = {{0x01, SIM_DYNAMIC_FLAGS_LINE1, SIM_PIN2_ACCESSIBLE_FLAGS_Locked},
                 {0xFE, SIM_DYNAMIC_FLAGS_LINE2, SIM_PIN2_ACCESSIBLE_FLAGS_Unlocked}};
    for (const auto& row : flags) {
      SimDynamicFlagsInfo line;
      ASSERT_TRUE(SimUtilDecodeDynamicFlags(&line, &row.byte, 1));
      EXPECT_EQ(row.line, line.dynamicFlags) << int(row.byte);
      SimDynamic2FlagsInfo pin2;
      ASSERT_TRUE(SimUtilDecodeDynamic2Flag(&pin2, &row.byte, 1));
      EXPECT_EQ(row.pin2, pin2.dynamic2Flag) << int(row.byte);
    }
    const struct {
      UINT8 byte, phase;
    } phases[] = {{0x00, SIM_PHASE_ID_1},
                  {0x02, SIM_PHASE_ID_2},
                  {0x03, SIM_PHASE_ID_2_N_PROFILE_DW_REQUIRED}};
    for (const auto& row : phases) {
      SimPhaseInfo phase;
      ASSERT_TRUE(SimUtilDecodePhase(&phase, &row.byte, 1));
      EXPECT_EQ(row.phase, phase.phase) << int(row.byte);
    }
    SimPBookPBCInfo pbc;
    const Bytes pbcRec = {0x01, 0x00};
    ASSERT_TRUE(SimUtilDecodePBC(&pbc, pbcRec.data(), pbcRec.size()));
    EXPECT_EQ(SimPBookEntryControlInfoType{SIM_PBOOK_MODIFIED_BY_GSM_PHONE}, pbc.entryControlInfo);
    EXPECT_FALSE(pbc.bPhonebookIsHidden);
  });
}

TEST(SimUtil, SpnSstImsiSmsAndLanguageTables) {
  RunCodec([] {
    SimSpnInfo spn;
    Bytes spnRec = Padded({0x01, 0x41, 0x42}, 17);
    ASSERT_TRUE(SimUtilDecodeSPN(&spn, spnRec.data(), spnRec.size()));
    EXPECT_EQ(1, spn.dispCondition);
    EXPECT_EQ((Bytes{0x01, 0x41, 0x42, 0}), Bytes(spn.spn, spn.spn + 4));

    SimSstInfo sst;
    const UINT8 b0F = 0x0F, b07 = 0x07;
    ASSERT_TRUE(SimUtilDecodeSST(&sst, &b0F, 1));
    EXPECT_TRUE(SimUtilSstService(&sst, 1));
    EXPECT_TRUE(SimUtilSstService(&sst, 2));
    EXPECT_FALSE(SimUtilSstService(&sst, 3));
    ASSERT_TRUE(SimUtilDecodeSST(&sst, &b07, 1));
    EXPECT_TRUE(SimUtilSstService(&sst, 1));
    EXPECT_FALSE(SimUtilSstService(&sst, 2));

    // EF UST: one bit a service, the lowest bit first; at most 72.
    SimUstInfo ust;
    const Bytes ustRec = {0x05, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF};
    ASSERT_TRUE(SimUtilDecodeUST(&ust, ustRec.data(), ustRec.size()));
    for (int n : {1, 3, 16, 65}) EXPECT_TRUE(SimUtilUstService(&ust, n)) << n;
    for (int n : {2, 8, 9, 64, 66, 72}) EXPECT_FALSE(SimUtilUstService(&ust, n)) << n;
    USimServiceTable table;
    ASSERT_TRUE(SimUtilDecodeUSimServiceTable(&table, ustRec.data(), 1));
    EXPECT_TRUE(table.service[2]);
    EXPECT_FALSE(table.service[15]);  // beyond the bytes given
    SimServiceTable sstTable;
    ASSERT_TRUE(SimUtilDecodeSimServiceTable(&sstTable, &b0F, 1));
    EXPECT_TRUE(sstTable.service[1]);
    EXPECT_FALSE(sstTable.service[2]);

    SimImsiInfo imsi;
    const Bytes imsiRec = {0x08, 0x29, 0x43, 0x51, 0x10, 0x32, 0x54, 0x76, 0x98};
    ASSERT_TRUE(SimUtilDecodeIMSI(&imsi, imsiRec.data(), imsiRec.size()));
    EXPECT_STREQ("234", imsi.mcc);
    EXPECT_STREQ("15", imsi.mnc);
    EXPECT_STREQ("150", imsi.ext_mnc);
    EXPECT_STREQ("0123456789", imsi.msin);
    EXPECT_STREQ("123456789", imsi.ext_msin);

    SimSmsInfo sms;
    Bytes smsRec = Padded({0x1D, 0x07, 0x91}, 176);
    ASSERT_TRUE(SimUtilDecodeSMS(&sms, smsRec.data(), smsRec.size()));
    EXPECT_EQ(SIM_MSG_SENT, sms.msgStatus);
    EXPECT_EQ(SIM_MSG_SR_REQUESTED_RECEIVED_AND_STORED, sms.msgSentStatus);
    Bytes back(176);
    ASSERT_TRUE(SimUtilEncodeSMS(back.data(), back.size(), &sms));
    EXPECT_EQ(smsRec, back);
    smsRec[0] = 0x02;
    ASSERT_TRUE(SimUtilDecodeSMS(&sms, smsRec.data(), smsRec.size()));
    EXPECT_FALSE(sms.bUsed);

    SimLiInfo li;
    const Bytes liRec = {'e', 'n', 'x', 'x'};
    ASSERT_TRUE(SimUtilDecodeLI(&li, liRec.data(), liRec.size()));
    ASSERT_EQ(2u, li.liCount);
    EXPECT_EQ(1, li.li[0]);
    EXPECT_EQ(255, li.li[1]);
    Bytes liOut(4);
    ASSERT_TRUE(SimUtilEncodeLI(liOut.data(), liOut.size(), &li));
    EXPECT_EQ((Bytes{'e', 'n', 0xFF, 0xFF}), liOut);

    SimCphsVoiceMsgWaitFlagInfo vm;
    const UINT8 b5A = 0x5A;
    ASSERT_TRUE(SimUtilDecodeVoiceMsgWaitFlag(&vm, &b5A, 1));
    EXPECT_TRUE(vm.bWaitVoiceMsgLine1);
    EXPECT_FALSE(vm.bWaitVoiceMsgLine2);
  });
}

// One row per codec: a card record, and whether the encoder gives it back.
struct RoundTrip {
  const char* name;
  Bytes rec;
  bool (*trip)(const Bytes& in, Bytes* out);
};

template <class T, BOOL (*Dec)(T*, const UINT8*, UINT32), BOOL (*Enc)(UINT8*, UINT32, const T*)>
bool Trip(const Bytes& in, Bytes* out) {
  T r;
  std::memset(&r, 0, sizeof r);
  if (!Dec(&r, in.data(), static_cast<UINT32>(in.size()))) return false;
  out->assign(in.size(), 0);
  return Enc(out->data(), static_cast<UINT32>(out->size()), &r) != 0;
}

TEST(SimUtil, RecordsEncodeBackByteForByte) {
  const std::vector<RoundTrip> rows = {
      {"EXT1 additional data",
       {0x02, 0x03, 0x21, 0x43, 0xF5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07},
       Trip<SimExtInfo, SimUtilDecodeEXTENSION, SimUtilEncodeEXTENSION>},
      {"SMSS", {0x2A, 0xFE}, Trip<SimSmssInfo, SimUtilDecodeSMSS, SimUtilEncodeSMSS>},
      {"ACM", {0x01, 0x02, 0x03}, Trip<SimAcmInfo, SimUtilDecodeACM, SimUtilEncodeACM>},
      {"PUCT",
       {'E', 'U', 'R', 0x12, 0x45},
       Trip<SimPuctInfo, SimUtilDecodePUCT, SimUtilEncodePUCT>},
      {"CBMI",
       {0x00, 0x32, 0x03, 0xE8, 0xFF, 0xFF},
       Trip<SimCbmiInfo, SimUtilDecodeCBMI, SimUtilEncodeCBMI>},
      {"LP", {0x01, 0x02, 0x05}, Trip<SimLpInfo, SimUtilDecodeLP, SimUtilEncodeLP>},
      {"IAP", {0x01, 0x05, 0xFF}, Trip<SimPBookIAPInfo, SimUtilDecodeIAP, SimUtilEncodeIAP>},
      {"GRP", {0x01, 0x03, 0x00, 0x00}, Trip<SimPBookGRPInfo, SimUtilDecodeGRP, SimUtilEncodeGRP>},
      {"AAS",
       {'W', 'o', 'r', 'k', 0xFF, 0xFF},
       Trip<SimPBookAASInfo, SimUtilDecodeAAS, SimUtilEncodeAAS>},
      {"ANR",
       {0x01, 0x03, 0x81, 0x21, 0xF3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       Trip<SimPBookANRInfo, SimUtilDecodeANR, SimUtilEncodeANR>},
      {"EMAIL",
       {'a', '@', 'b', 0xFF, 0xFF},
       Trip<SimPBookEMAILInfo, SimUtilDecodeEMAIL, SimUtilEncodeEMAIL>},
      {"UID", {0x12, 0x34}, Trip<SimPBookUIDInfo, SimUtilDecodeUID, SimUtilEncodeUID>},
      {"PSC", {0x01, 0x02, 0x03, 0x04}, Trip<SimPBookPSCInfo, SimUtilDecodePSC, SimUtilEncodePSC>},
      {"RAT", {0x02}, Trip<SimRatInfo, SimUtilDecodeRAT, SimUtilEncodeRAT>},
      {"MBI",
       {0x01, 0x00, 0x00, 0x00, 0x02},
       Trip<SimMailBoxIdentifierInfo, SimUtilDecodeMBI, SimUtilEncodeMBI>},
      {"MWIS",
       {0x01, 0x03, 0x00, 0x00, 0x00},
       Trip<SimMsgWaitingIndicationStatus, SimUtilDecodeMWIS, SimUtilEncodeMWIS>},
      {"CFIS",
       {0x01, 0x01, 0x04, 0x91, 0x94, 0x71, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF},
       Trip<SimCallForwardingIndicationStatus, SimUtilDecodeCFIS, SimUtilEncodeCFIS>},
      {"CPHS call forwarding",
       {0xA5, 0x55},
       Trip<SimCphsCallForwardingFlagInfo, SimUtilDecodeCallForwardingFlag,
            SimUtilEncodeCallForwardingFlag>},
      {"hidden key",
       {0x21, 0x43, 0xFF, 0xFF},
       Trip<SimHiddenKeyInfo, SimUtilDecodeHiddenKey, SimUtilEncodeHiddenKey>},
  };
  RunCodec([&] {
    for (const RoundTrip& row : rows) {
      Bytes out;
      EXPECT_TRUE(row.trip(row.rec, &out)) << row.name;
      EXPECT_EQ(row.rec, out) << row.name;
    }
  });
}

// The device's file map hands the PLMN selector files to the decoder of
// their entry size and their encoders write the same bytes back.
TEST(SimFileMap, PlmnSelectorsDecodeByTheirEntrySizeAndEncodeBack) {
  struct Row {
    UINT16 fileID;
    Bytes raw;
    UINT16 count;
    Bytes firstAccess;
  };
  const std::vector<Row> rows = {
      {SIM_EFILE_PLMNSEL, {0x62, 0xF2, 0x10, 0x32, 0xF4, 0x51}, 2, {0x00, 0x80}},
      {SIM_EFILE_UPLMNwAct,
       {0x62, 0xF2, 0x10, 0x40, 0x00, 0x32, 0xF4, 0x51, 0x00, 0x80},
       2,
       {0x40, 0x00}},
  };
  RunCodec([&] {
    for (const Row& row : rows) {
      auto data = std::make_unique<SimFileData>();
      std::memset(data.get(), 0, sizeof *data);
      ASSERT_TRUE(__SimDecodeFile(data.get(), row.fileID, row.raw.data(), row.raw.size()))
          << row.fileID;
      const SimPlmnListInfo& list = data->uPlmnWAct;
      EXPECT_EQ(row.count, list.plmnCount) << row.fileID;
      EXPECT_EQ(Bytes(row.raw.begin(), row.raw.begin() + 3),
                Bytes(list.plmnNames[0].plmn, list.plmnNames[0].plmn + 3));
      EXPECT_EQ(row.firstAccess,
                Bytes(list.plmnNames[0].accessTechnology, list.plmnNames[0].accessTechnology + 2));
      EXPECT_EQ((Bytes{0x32, 0xF4, 0x51}),
                Bytes(list.plmnNames[1].plmn, list.plmnNames[1].plmn + 3));
      Bytes back(row.raw.size());
      EXPECT_TRUE(__SimEncodeFile(back.data(), back.size(), row.fileID, data.get()));
      EXPECT_EQ(row.raw, back) << row.fileID;
    }
  });
}

TEST(SimUtil, DamagedRecordsRefusedWithoutOverrun) {
  RunCodec([] {
    SimExtInfo ext;
    // Byte count 0x30 claims more BCD bytes than the record has.
    const Bytes extRec = {0x02, 0x30, 0x21, 0x43, 0x65, 0x87, 0x09,
                          0x21, 0x43, 0x65, 0x87, 0x09, 0xFF};
    ASSERT_TRUE(SimUtilDecodeEXTENSION(&ext, extRec.data(), extRec.size()));
    EXPECT_EQ(20, ext.extensionLen);
    const Bytes badType = Padded({0x09}, 13);
    EXPECT_FALSE(SimUtilDecodeEXTENSION(&ext, badType.data(), badType.size()));
    EXPECT_EQ(SimExt1recType{SIM_EXT1_UNKNOWN_REOCRD_TYPE}, ext.recType);
    SimPBookANRInfo anr{};
    const Bytes anrLong = Padded({0x01, 0x0C, 0x81}, 15);  // BCD length 12 > 11
    EXPECT_FALSE(SimUtilDecodeANR(&anr, anrLong.data(), anrLong.size()));
    EXPECT_FALSE(anr.bUsed);
    const Bytes anrShort = {0x01, 0x03, 0x81};
    EXPECT_FALSE(SimUtilDecodeANR(&anr, anrShort.data(), anrShort.size()));
    SimCallForwardingIndicationStatus cf;
    const Bytes cfShort = {0x01, 0x01, 0x04};
    EXPECT_FALSE(SimUtilDecodeCFIS(&cf, cfShort.data(), cfShort.size()));
    SimPuctInfo puct{};
    UINT8 small[3];
    EXPECT_FALSE(SimUtilEncodePUCT(small, sizeof small, &puct));
    // Only an indicator byte of 0 ends the status: the counts follow one
    // whose indicator bits are clear but whose upper bits are not.
    SimMsgWaitingIndicationStatus mwis;
    const Bytes mwisRec = {0x20, 0x03, 0x01, 0x00, 0x00};
    ASSERT_TRUE(SimUtilDecodeMWIS(&mwis, mwisRec.data(), mwisRec.size()));
    EXPECT_EQ(0, mwis.indicatorType);
    EXPECT_EQ(3, mwis.voiceMailCount);
    EXPECT_EQ(1, mwis.faxCount);
    SimEccInfo ecc;
    const Bytes eccRec = {0x11, 0xF2, 0xFF, 0x99, 0xF9, 0xFF, 0x00};
    ASSERT_TRUE(SimUtilDecodeEcc(&ecc, eccRec.data(), eccRec.size()));
    EXPECT_STREQ("112", ecc.ecc1);
    EXPECT_STREQ("999", ecc.ecc2);
    EXPECT_STREQ("", ecc.ecc3);  // the seventh byte is no whole code
    EXPECT_FALSE(SimUtilDecodeEcc(&ecc, eccRec.data(), 16));
  });
}

TEST(SimUtil, ServiceParametersAndCphsRecordsRoundTrip) {
  const std::vector<RoundTrip> rows = {
      // EF SMSP: alpha "SC", destination absent (bit 0), service centre
      // +4917000000 present, PID, DCS and VP present.
      {"SMSP",
       {'S',  'C',  0xE1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0x06, 0x91, 0x94, 0x71, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xAA},
       Trip<SimSmspInfo, SimUtilDecodeSMSP, SimUtilEncodeSMSP>},
      {"CCP1",
       {0x03, 0xA1, 0x88, 0x81, 0xFF},
       Trip<SimPBookCCP1Info, SimUtilDecodeCCP1, SimUtilEncodeCCP1>},
      {"CPHS information number",
       {0x03, 0x32, 'T', 'a', 'x', 0x02, 0x81, 0x21, 0xF3, 0x07},
       Trip<SimCphsInformationNumberInfo, SimUtilDecodeInformationNumbers,
            SimUtilEncodeInformationNumbers>},
      {"CPHS customer service profile",
       {0x01, 0xC0, 0x05, 0x40, 0x08, 0x21, 0xD5, 0xFF},
       Trip<SimCphsCustomerServiceProfileInfo, SimUtilDecodeCustomerServiceProfile,
            SimUtilEncodeCustomerServiceProfile>},
  };
  RunCodec([&] {
    for (const RoundTrip& row : rows) {
      Bytes out;
      EXPECT_TRUE(row.trip(row.rec, &out)) << row.name;
      EXPECT_EQ(row.rec, out) << row.name;
    }
    SimSmspInfo smsp;
    const Bytes& rec = rows[0].rec;
    ASSERT_TRUE(SimUtilDecodeSMSP(&smsp, rec.data(), rec.size()));
    EXPECT_STREQ("SC", smsp.alphaId);
    EXPECT_STREQ("4917000000", smsp.Tp_svcCntrAddr.diallingNum);
    EXPECT_EQ(1, smsp.Tp_svcCntrAddr.ton);
    EXPECT_EQ(0u, smsp.Tp_destAddr.dialnumLen);
    EXPECT_EQ(0xAA, smsp.Tp_validityPeriod);
    SimCphsInformationNumberInfo in;
    ASSERT_TRUE(SimUtilDecodeInformationNumbers(&in, rows[2].rec.data(), rows[2].rec.size()));
    EXPECT_EQ(2, in.indexLevel);
    EXPECT_TRUE(in.bNetworkSpecific);
    EXPECT_TRUE(in.bPremiumService);
    EXPECT_STREQ("123", in.diallingNum);
    EXPECT_EQ(7, in.extensionId);
    SimCphsCustomerServiceProfileInfo csp;
    ASSERT_TRUE(SimUtilDecodeCustomerServiceProfile(&csp, rows[3].rec.data(), rows[3].rec.size()));
    ASSERT_EQ(4u, csp.entryCount);
    EXPECT_TRUE(csp.serviceProfileEntry[0].flag[0]);  // 0x80: first
    EXPECT_TRUE(csp.serviceProfileEntry[0].flag[1]);  // 0x40: second
    EXPECT_TRUE(csp.serviceProfileEntry[1].flag[0]);  // teleservices: 0x40 is the first
    EXPECT_FALSE(csp.serviceProfileEntry[1].flag[1]);
    EXPECT_TRUE(csp.serviceProfileEntry[2].flag[1]);  // number identification: 0x20 second
    EXPECT_TRUE(csp.serviceProfileEntry[2].flag[5]);  // 0x01 sixth
    EXPECT_TRUE(csp.serviceProfileEntry[3].flag[0]);  // information numbers: 0xFF
  });
}

TEST(SimUtil, DirectoryImagesAndCertificateFilesDecode) {
  RunCodec([] {
    SimDirInfo dir;
    const Bytes dirRec = Padded({0x61, 0x0F, 0x4F, 0x07, 0xA0, 0x00, 0x00, 0x00, 0x87, 0x10, 0x02,
                                 0x50, 0x04, 'U', 'S', 'I', 'M'},
                                30);
    ASSERT_TRUE(SimUtilDecodeDIR(&dir, dirRec.data(), dirRec.size()));
    EXPECT_EQ(0x61, dir.simDirAppTmplEntry.appTmplType);
    EXPECT_EQ(0xA0, dir.simDirAppTmplEntry.appIdentifier[0]);
    EXPECT_STREQ("USIM", reinterpret_cast<const char*>(dir.simDirAppTmplEntry.appLabel));
    const Bytes longAid = Padded({0x61, 0x20, 0x4F, 0x11}, 40);  // AID of 17 bytes
    EXPECT_FALSE(SimUtilDecodeDIR(&dir, longAid.data(), longAid.size()));

    SimImgInfo img;
    const Bytes one = {0x01, 0x08, 0x08, 0x11, 0x4F, 0x01, 0x00, 0x00, 0x00, 0x0A};
    const Bytes two = {0x01, 0x10, 0x10, 0x21, 0x4F, 0x02, 0x00, 0x04, 0x00, 0x20};
    ASSERT_TRUE(SimUtilDecodeIMG(&img, one.data(), one.size()));
    EXPECT_EQ(SIM_IMAGE_BASIC_IMAGE_CODING_SCHEME, img.imgInstanceDesc[0].imgCodingScheme);
    ASSERT_TRUE(SimUtilDecodeIMG(&img, two.data(), two.size()));
    EXPECT_EQ(1, img.imgInstCount);
    EXPECT_EQ(16, img.imgInstanceDesc[0].imgInstWidth);
    EXPECT_EQ(SIM_IMAGE_COLOUR_IMAGE_CODING_SCHEME, img.imgInstanceDesc[0].imgCodingScheme);
    EXPECT_EQ(0x4F02, img.imgInstanceDesc[0].imgInstFileIdentifier);
    EXPECT_EQ(0x0020, img.imgInstanceDesc[0].lengImgInstData);
    const Bytes lying = {0x05, 0x08, 0x08, 0x11};  // five instances in four bytes
    ASSERT_TRUE(SimUtilDecodeIMG(&img, lying.data(), lying.size()));
    EXPECT_EQ(0, img.imgInstCount);

    SimTprpkInfo tp;
    const Bytes tprpk = {0x01, 0x01, 0x01, 0x4F, 0x44, 0x00, 0x10, 0x01,
                         0x00, 0x02, 0xAB, 0xCD, 0x03, 0x01, 0x02, 0x03};
    ASSERT_TRUE(SimUtilDecodeTPRPK(&tp, tprpk.data(), tprpk.size()));
    EXPECT_EQ(SIM_CERT_X509, tp.rpk.typeOfCert);
    EXPECT_EQ(0x4F44, tp.rpk.certFileId);
    EXPECT_EQ(0x0100, tp.rpk.lengthOfKey);
    EXPECT_EQ(2, tp.rpk.keyIdenLen);
    EXPECT_EQ(3, tp.certIdenLen);
    SimRootPublicKeyInfo rpk;
    const Bytes empty(12, 0xFF);
    EXPECT_FALSE(SimUtilDecodeRPK(&rpk, empty.data(), empty.size()));
    SimMexeSTInfo mexe;
    const UINT8 on = 0x07;
    ASSERT_TRUE(SimUtilDecodeMeXEST(&mexe, &on, 1));
    EXPECT_TRUE(mexe.mexest.bTprk);
    SimRawFileInfo raw;
    const Bytes big(300, 0x30);
    ASSERT_TRUE(SimUtilDecodeCdfTrustedInfo(&raw, big.data(), big.size()));
    EXPECT_EQ(255, raw.length);
    ASSERT_TRUE(SimUtilDecodeCdfTrustedInfo(&raw, big.data(), 256));
    EXPECT_EQ(256, raw.length);
    ASSERT_TRUE(SimUtilDecodeTrustedCertInfo(&raw, big.data(), 256));
    EXPECT_EQ(255, raw.length);
  });
}

}  // namespace
