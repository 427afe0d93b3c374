// The transaction layer's wire codec byte for byte: the fixed headers of
// every PDU type both ways, the TPIs in their short and long forms, whole
// PDUs built from the back and walked again, the option TPIs from the
// management settings, and datagrams that are truncated, malformed or carry
// too many TPIs, which are refused without reading past their end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Capture.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "WtpDef.h"

namespace {

using WtpBytes = std::vector<UINT8>;

// Shared ground for the codec tests. The encoders write backwards from End() and take a running
// length by pointer, so what has been built is the last `length` octets before End(). TearDown
// compares heap blocks with a baseline, so a test must free what the decoders and option builders
// hand it.
class WtpCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    // Reports return to the caller here, so a test can check both the return value of a refused
    // call and the report it raised.
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    // The layer's error lines are checked.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    gSysDebugConfig.diagnoseInfo[MID_WTP].debugCases = DEBUG_ERR;
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));
    // Counted after the heap is started, so blocks it may hold from its own start are not blamed
    // on the test.
    baseline_ = LiveBlocks();
    // The fill also sets the two guard octets that GuardsIntact() looks for.
    std::memset(buf_, 0xEE, sizeof(buf_));
  }
  void TearDown() override {
    // A failed ASSERT leaves the test body early, before its frees. Blocks left then follow from
    // that failure and would only hide it.
    if (!HasFatalFailure()) {
      EXPECT_EQ(LiveBlocks(), baseline_) << "heap blocks left";
    }
  }
  static int LiveBlocks() {
    return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
  }
  // The transmit area: WAP_BUFFER_SIZE octets with a guard octet on each
  // side.
  UINT8* End() { return buf_ + 1 + WAP_BUFFER_SIZE; }
  // `length` must not exceed WAP_BUFFER_SIZE. At exactly that value the range starts at buf_ + 1,
  // just behind the front guard.
  WtpBytes Built(UINT32 length) { return WtpBytes(End() - length, End()); }
  // The second index is the octet End() points at: an encoder that writes one octet too far back
  // there, or one too far in front, changes a guard.
  bool GuardsIntact() { return buf_[0] == 0xEE && buf_[WAP_BUFFER_SIZE + 1] == 0xEE; }
  // The bytes in a heap block of exactly their size, so a read past them is
  // caught.
  static std::unique_ptr<UINT8[]> Exact(const WtpBytes& v) {
    // An empty vector still gets a one-octet block, so the decoder is given a valid pointer with
    // length 0 and has to refuse by the length.
    std::unique_ptr<UINT8[]> p(new UINT8[v.empty() ? 1 : v.size()]);
    if (!v.empty()) std::memcpy(p.get(), v.data(), v.size());
    return p;
  }

  UINT8 buf_[WAP_BUFFER_SIZE + 2];
  int baseline_ = 0;
};

FHeader WtpInvoke(TransactionId tid, BOOL gtr, BOOL ttr, BOOL rid, BOOL up, UINT8 tcl) {
  FHeader h = {};
  h.pduType = PDUTYPE_INVOKE;
  h.transactionId = tid;
  h.h1.comm = {gtr, ttr, rid};
  h.h2.invoke.version = 3;  // never sent: an Invoke goes out as version 0
  // Set on purpose as well, since TIDnew is not sent either. With U/P and class 2 the fourth octet
  // goes out as 0x12; version 3 would add 0xC0 and TIDnew 0x20, giving 0xF2.
  h.h2.invoke.fTidNew = TRUE;
  h.h2.invoke.fUp = up;
  h.h2.invoke.tcl = tcl;
  return h;
}

// A header and the octets it must become. The wire holds the header alone; the test adds the user
// data octet itself.
struct WtpFixedCase {
  const char* name;
  FHeader header;
  WtpBytes wire;
};

std::vector<WtpFixedCase> WtpFixedCases() {
  // Static because the Nack headers carry a pointer to this array, and the cases are used after
  // the function has returned.
  static UINT8 psns[] = {1, 4};
  std::vector<WtpFixedCase> cases;
  // The first octet packs CON in 0x80, the PDU type shifted left by three, and three flag bits.
  // Here type 1 gives 0x08, GTR 0x04 and TTR 0x02, together 0x0E. The TID follows with its high
  // octet first.
  cases.push_back({"invoke",
                   WtpInvoke(0x1234, TRUE, TRUE, FALSE, TRUE, CLASSTYPE_2),
                   {0x0E, 0x12, 0x34, 0x12}});
  cases.push_back({"invoke class 0 with RID",
                   WtpInvoke(0x7FFF, FALSE, FALSE, TRUE, FALSE, 0),
                   {0x09, 0x7F, 0xFF, 0x00}});
  FHeader result = {};
  result.fCon = TRUE;
  result.pduType = PDUTYPE_RESULT;
  result.transactionId = 0x8001;
  result.h1.comm = {FALSE, TRUE, TRUE};
  // CON 0x80, type 2 as 0x10, TTR 0x02 and RID 0x01 make 0x93. A Result has no fourth octet, so
  // its header ends with the TID.
  cases.push_back({"result", result, {0x93, 0x80, 0x01}});
  FHeader ack = {};
  ack.pduType = PDUTYPE_ACK;
  ack.transactionId = 5;
  // The TID flag takes the bit that GTR has in an Invoke: 0x18 for type 3, 0x04 for the flag and
  // 0x01 for RID make 0x1D.
  ack.h1.ack = {1, TRUE};
  cases.push_back({"ack tok rid", ack, {0x1D, 0x00, 0x05}});
  FHeader abort = {};
  abort.pduType = PDUTYPE_ABORT;
  abort.transactionId = 0x8007;
  // An Abort uses the low bits of the first octet for its type instead of flags: 0x20 with type 1
  // is 0x21. The reason follows the TID as octet 4.
  abort.h1.abortType = 1;
  abort.h2.abortCode = 0xE1;
  cases.push_back({"user abort", abort, {0x21, 0x80, 0x07, 0xE1}});
  FHeader segInvoke = {};
  segInvoke.pduType = PDUTYPE_SEG_INVOKE;
  segInvoke.transactionId = 9;
  segInvoke.h1.comm = {TRUE, FALSE, FALSE};
  segInvoke.h2.packetSeqNum = 3;
  cases.push_back({"segmented invoke", segInvoke, {0x2C, 0x00, 0x09, 0x03}});
  FHeader segResult = {};
  segResult.fCon = TRUE;
  segResult.pduType = PDUTYPE_SEG_RESULT;
  segResult.transactionId = 0x8009;
  segResult.h1.comm = {FALSE, TRUE, FALSE};
  segResult.h2.packetSeqNum = 7;
  cases.push_back({"segmented result", segResult, {0xB2, 0x80, 0x09, 0x07}});
  FHeader nack = {};
  nack.pduType = PDUTYPE_NACK;
  nack.transactionId = 0x0102;
  nack.h1.comm.fRid = TRUE;
  // The count goes out as octet 4 with one octet per PSN behind it, so this header is 4 + 2 = 6
  // octets long.
  nack.h2.nack = {2, psns};
  cases.push_back({"nack", nack, {0x39, 0x01, 0x02, 0x02, 0x01, 0x04}});
  FHeader emptyNack = nack;
  emptyNack.h1.comm.fRid = FALSE;
  // A null list is accepted because the count is 0. The same null with a count of 3 is refused in
  // the encoder test further down.
  emptyNack.h2.nack = {0, nullptr};
  cases.push_back({"nack without PSNs", emptyNack, {0x38, 0x01, 0x02, 0x00}});
  return cases;
}

TEST_F(WtpCodecTest, FixedHeadersEncodeByteForByteAndDecodeBack) {
  for (const WtpFixedCase& c : WtpFixedCases()) {
    SCOPED_TRACE(c.name);
    // One octet of user data is already in place behind the header.
    End()[-1] = 0xAA;
    // The length goes in as the octets already placed and comes out as the new total. The return
    // value is that total too, not the size of the header: 5 for an Invoke in front of one octet.
    UINT32 length = 1;
    EXPECT_EQ(WtpEncodePdu(&c.header, End(), &length), c.wire.size() + 1);
    EXPECT_EQ(length, c.wire.size() + 1);
    WtpBytes expected = c.wire;
    expected.push_back(0xAA);
    EXPECT_EQ(Built(length), expected);

    // Decoding gives a header that encodes to the same octets.
    auto wire = Exact(c.wire);
    // Left uninitialised, so the decoder itself has to set what the encoder reads below.
    FHeader decoded;
    UINT32 headerLen = 0;
    ASSERT_EQ(WtpDecodeFHeader(wire.get(), c.wire.size(), &decoded, &headerLen), WTP_RESULT_OK);
    EXPECT_EQ(headerLen, c.wire.size());
    EXPECT_EQ(decoded.pduType, c.header.pduType);
    EXPECT_EQ(decoded.transactionId, c.header.transactionId);
    EXPECT_EQ(decoded.fCon, c.header.fCon);
    // Whole structs cannot be compared, since an Invoke case holds version 3 while its wire says
    // 0. Encoding the decoded header again checks the remaining fields that do travel. Starting at
    // 0 leaves the 0xAA octet out of the result.
    UINT32 again = 0;
    WtpEncodePdu(&decoded, End(), &again);
    EXPECT_EQ(Built(again), c.wire);
  }
  EXPECT_TRUE(GuardsIntact());
}

// Covers what the round trip cannot reach, because the encoder does not send a version or TIDnew.
// The fourth octet 0x71 splits into 0x40 for version 1, 0x20 for TIDnew, 0x10 for U/P and 1 for
// the class.
TEST_F(WtpCodecTest, InvokeFieldsDecodeFromTheFourthOctet) {
  // Version 1, TIDnew, U/P, class 1, GTR and TTR clear, RID set.
  const WtpBytes wire = {0x89, 0x80, 0x20, 0x71};
  auto p = Exact(wire);
  FHeader h;
  UINT32 headerLen = 0;
  ASSERT_EQ(WtpDecodeFHeader(p.get(), wire.size(), &h, &headerLen), WTP_RESULT_OK);
  EXPECT_TRUE(h.fCon);
  EXPECT_EQ(h.pduType, PDUTYPE_INVOKE);
  EXPECT_EQ(h.transactionId, 0x8020);
  EXPECT_FALSE(h.h1.comm.fGtr);
  EXPECT_FALSE(h.h1.comm.fTtr);
  EXPECT_TRUE(h.h1.comm.fRid);
  EXPECT_EQ(h.h2.invoke.version, 1);
  EXPECT_TRUE(h.h2.invoke.fTidNew);
  EXPECT_TRUE(h.h2.invoke.fUp);
  EXPECT_EQ(h.h2.invoke.tcl, CLASSTYPE_1);
  EXPECT_EQ(headerLen, 4u);

  // An Abort's type and reason, an Ack's Tve.
  const WtpBytes abortWire = {0x20, 0x00, 0x01, 0x08};
  auto a = Exact(abortWire);
  ASSERT_EQ(WtpDecodeFHeader(a.get(), abortWire.size(), &h, &headerLen), WTP_RESULT_OK);
  EXPECT_EQ(h.h1.abortType, 0);
  EXPECT_EQ(h.h2.abortCode, 8);
  const WtpBytes ackWire = {0x1C, 0x00, 0x01};
  auto k = Exact(ackWire);
  ASSERT_EQ(WtpDecodeFHeader(k.get(), ackWire.size(), &h, &headerLen), WTP_RESULT_OK);
  EXPECT_EQ(h.h1.ack.tidFlag, 1);
  EXPECT_FALSE(h.h1.ack.fRid);
}

TEST_F(WtpCodecTest, TruncatedOrInvalidFixedHeadersAreRefused) {
  struct Bad {
    WtpBytes wire;
    UINT32 result;
  };
  // The cases with a bad type carry four octets, so they are not refused for being short. The type
  // is the four bits below CON: 0x40 gives 8 and 0x78 gives 15. The Nack announces 3 PSNs and
  // would need 7 octets, but has 6.
  const Bad cases[] = {
      {{}, WTP_ERR_BAD_ARG},
      {{0x0E, 0x12, 0x34}, WTP_ERR_BAD_ARG},  // Invoke without octet 4
      {{0x10, 0x00}, WTP_ERR_BAD_ARG},        // Result without the TID's low octet
      {{0x20, 0x00, 0x01}, WTP_ERR_BAD_ARG},  // Abort without the reason
      {{0x38, 0x00, 0x01, 0x03, 0x01, 0x02}, WTP_ERR_BAD_ARG},  // Nack: 3 PSNs, 2 present
      {{0x00, 0x00, 0x01, 0x00}, WTP_ERR_WRONG_PDU},            // type 0
      {{0x40, 0x00, 0x01, 0x00}, WTP_ERR_WRONG_PDU},            // type 8
      {{0x78, 0x00, 0x01, 0x00}, WTP_ERR_WRONG_PDU},            // type 15
  };
  for (const Bad& c : cases) {
    auto p = Exact(c.wire);
    FHeader h;
    // Starts at a value no case yields, so the check below proves that a refusal resets the length
    // to 0 and does not just leave it alone.
    UINT32 headerLen = 99;
    EXPECT_EQ(WtpDecodeFHeader(p.get(), c.wire.size(), &h, &headerLen), c.result)
        << testing::PrintToString(c.wire);
    EXPECT_EQ(headerLen, 0u);
  }
}

struct WtpTpiCase {
  const char* name;
  VHeader tpi;
  WtpBytes wire;
};

TEST_F(WtpCodecTest, TpisEncodeInTheirShortAndLongForms) {
  static UINT8 three[] = {0xA1, 0xA2, 0xA3};
  static UINT8 four[] = {0xB1, 0xB2, 0xB3, 0xB4};
  static UINT8 mru[] = {0x05, 0x46};
  static UINT8 tms[] = {0x01, 0x11, 0x70};
  std::vector<WtpTpiCase> cases;
  VHeader v = {};
  v.tpiType = TPITYPE_ERROR;
  // The third value is not sent for this error type, which is why 0x99 is missing from the wire.
  // The second octet is the error type 1 in the high half and the refused identity 7 in the low
  // half. The next case does send it.
  v.tpi.err = {ETPI_TYPE_UNKNOWN_TPI, 7, 0x99};
  cases.push_back({"error unknown tpi", v, {0x01, 0x17}});
  v.tpi.err = {ETPI_TYPE_UNKNOWN_CONTENT, 2, 0x99};
  v.fCon = TRUE;
  cases.push_back({"error unknown content", v, {0x82, 0x22, 0x99}});
  // The same variable serves one case after another, and push_back stores a copy. Clearing it
  // drops the CON flag and error fields of the case before.
  v = {};
  v.tpiType = TPITYPE_INFO;
  cases.push_back({"empty info", v, {0x08}});
  v.pData = three;
  v.dataLen = 3;
  v.fCon = TRUE;
  cases.push_back({"info short", v, {0x8B, 0xA1, 0xA2, 0xA3}});
  v.pData = four;
  // Four octets no longer fit the two length bits of the short form, which end at 3. The long form
  // sets 0x04 in the first octet and gives the length an octet of its own: 0x0C, 0x04.
  v.dataLen = 4;
  v.fCon = FALSE;
  cases.push_back({"info long", v, {0x0C, 0x04, 0xB1, 0xB2, 0xB3, 0xB4}});
  v = {};
  v.tpiType = TPITYPE_OPTION;
  v.tpi.optTpiType = OTPI_TYPE_MRU;
  v.pData = mru;
  // For an option, dataLen counts the identity octet along with the value: two octets of MRU make
  // 3. Setting 2 here would announce one octet too few.
  v.dataLen = 3;
  cases.push_back({"option short", v, {0x13, 0x01, 0x05, 0x46}});
  v.tpi.optTpiType = OTPI_TYPE_TMS;
  v.pData = tms;
  v.dataLen = 4;
  cases.push_back({"option long", v, {0x14, 0x04, 0x02, 0x01, 0x11, 0x70}});
  v.fCon = TRUE;
  cases.push_back({"option long with CON", v, {0x94, 0x04, 0x02, 0x01, 0x11, 0x70}});
  v.tpi.optTpiType = OTPI_TYPE_NOCACHE;
  v.pData = nullptr;
  // The identity alone counts as 1, so pData may be null when the option has no value.
  v.dataLen = 1;
  v.fCon = FALSE;
  cases.push_back({"option identity only", v, {0x11, 0x06}});
  v = {};
  v.tpiType = TPITYPE_PSN;
  v.tpi.psn = 0x2A;
  cases.push_back({"psn", v, {0x19, 0x2A}});

  for (const WtpTpiCase& c : cases) {
    SCOPED_TRACE(c.name);
    UINT32 length = 0;
    EXPECT_EQ(WtpEncodeTpi(&c.tpi, End(), &length), c.wire.size());
    EXPECT_EQ(Built(length), c.wire);
  }

  // The longest long form: 255 octets of info.
  std::vector<UINT8> big(255, 0x5C);
  v = {};
  v.tpiType = TPITYPE_INFO;
  v.pData = big.data();
  v.dataLen = 255;
  UINT32 length = 0;
  // 255 is the largest length one octet can hold; the type octet and the length octet bring the
  // total to 257.
  ASSERT_EQ(WtpEncodeTpi(&v, End(), &length), 257u);
  EXPECT_EQ(End()[-257], 0x0C);
  EXPECT_EQ(End()[-256], 0xFF);
  EXPECT_TRUE(GuardsIntact());
}

TEST_F(WtpCodecTest, EncodersRefuseWhatCannotBeWrittenAndWriteNothing) {
  static UINT8 data[300] = {};
  VHeader tooLong = {};
  tooLong.tpiType = TPITYPE_INFO;
  tooLong.pData = data;
  // One more than the length octet can express; cut to eight bits it would read as 0.
  tooLong.dataLen = 256;
  VHeader optionWithoutId = {};
  optionWithoutId.tpiType = TPITYPE_OPTION;
  VHeader infoWithoutData = {};
  infoWithoutData.tpiType = TPITYPE_INFO;
  infoWithoutData.dataLen = 2;
  VHeader unknownKind = {};
  // The TPI types on the wire run from 0 for an error to 3 for a PSN, so 4 is the first one
  // without an encoding.
  unknownKind.tpiType = 4;
  VHeader psn = {};
  psn.tpiType = TPITYPE_PSN;
  for (const VHeader* v : {&tooLong, &optionWithoutId, &infoWithoutData, &unknownKind}) {
    UINT32 length = 0;
    EXPECT_EQ(WtpEncodeTpi(v, End(), &length), 0u);
    EXPECT_EQ(length, 0u);
  }
  // A PSN TPI takes 2 octets: one free octet left in the buffer is not
  // enough, and neither is a running length already past the buffer.
  UINT32 length = WAP_BUFFER_SIZE - 1;
  EXPECT_EQ(WtpEncodeTpi(&psn, End(), &length), 0u);
  EXPECT_EQ(length, static_cast<UINT32>(WAP_BUFFER_SIZE - 1));
  // The free space must not be found by a plain unsigned subtraction: WAP_BUFFER_SIZE minus this
  // length would wrap to 4,294,967,286 and look like ample room.
  length = WAP_BUFFER_SIZE + 10;
  EXPECT_EQ(WtpEncodeTpi(&psn, End(), &length), 0u);
  // The exact fit is accepted: the two octets land directly behind the front guard, which is
  // checked below.
  length = WAP_BUFFER_SIZE - 2;
  EXPECT_EQ(WtpEncodeTpi(&psn, End(), &length), static_cast<UINT32>(WAP_BUFFER_SIZE));

  FHeader invoke = WtpInvoke(1, FALSE, FALSE, FALSE, FALSE, 0);
  // An Invoke header takes 4 octets and 3 are free.
  length = WAP_BUFFER_SIZE - 3;
  EXPECT_EQ(WtpEncodePdu(&invoke, End(), &length), 0u);
  FHeader none = {};
  length = 0;
  EXPECT_EQ(WtpEncodePdu(&none, End(), &length), 0u);
  FHeader nack = {};
  nack.pduType = PDUTYPE_NACK;
  nack.h2.nack = {3, nullptr};
  EXPECT_EQ(WtpEncodePdu(&nack, End(), &length), 0u);
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(GuardsIntact());

  // Only missing arguments raise a report. The refusals above show in the return value 0 alone, so
  // the count at the end is 2.
  capture::ExpectReports(ASSERTION_REQUIRE);
  EXPECT_EQ(WtpEncodePdu(nullptr, End(), &length), 0u);
  EXPECT_EQ(WtpEncodeTpi(&psn, End(), nullptr), 0u);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 2u);
}

// A class 2 Result with a TMS option and a PSN TPI in front of its data,
// built from the back, then walked again as a received datagram.
TEST_F(WtpCodecTest, AWholePduIsBuiltFromTheBackAndWalkedAgain) {
  // Building from the back means the reverse of wire order: user data first, then the last TPI,
  // then the one before it, and the fixed header at the end.
  End()[-2] = 'O';
  End()[-1] = 'K';
  UINT32 length = 2;
  VHeader psn = {};
  psn.tpiType = TPITYPE_PSN;
  psn.tpi.psn = 0;
  ASSERT_EQ(WtpEncodeTpi(&psn, End(), &length), 4u);
  VHeader tms = {};
  UINT32 tmsSize = 0;
  ASSERT_EQ(WtpMakeTMSHeader(&tms, 70000, &tmsSize), WTP_RESULT_OK);
  // Must come after WtpMakeTMSHeader, which clears the flag. Without it the walk would stop at
  // this TPI and take the PSN TPI for user data.
  tms.fCon = TRUE;
  // 70000 is 0x011170, three octets; with the identity that is 4, so the long form is used and the
  // TPI takes 6. The running length goes from 4 to 10, and the 3 octets of the Result header bring
  // it to 13.
  ASSERT_EQ(WtpEncodeTpi(&tms, End(), &length), 4u + tmsSize);
  // The value has been copied into the buffer by now, so the builder's block can go before the PDU
  // is complete.
  MemFree(tms.pData);
  FHeader result = {};
  result.fCon = TRUE;
  result.pduType = PDUTYPE_RESULT;
  result.transactionId = 0x8123;
  result.h1.comm.fTtr = TRUE;
  ASSERT_EQ(WtpEncodePdu(&result, End(), &length), 13u);
  const WtpBytes wire = {0x92, 0x81, 0x23, 0x94, 0x04, 0x02, 0x01,
                         0x11, 0x70, 0x19, 0x00, 'O',  'K'};
  EXPECT_EQ(Built(length), wire);

  auto p = Exact(wire);
  FHeader h;
  UINT32 headerLen = 0;
  ASSERT_EQ(WtpDecodeFHeader(p.get(), wire.size(), &h, &headerLen), WTP_RESULT_OK);
  ASSERT_TRUE(h.fCon);
  // Needs no clearing, as WtpDecodeAllTpi sets the record up itself. WtpDecodeTpi takes one TPI
  // into a record its caller has zeroed.
  AllTpi all;
  ASSERT_EQ(WtpDecodeAllTpi(p.get() + headerLen, wire.size() - headerLen, &all), WTP_RESULT_OK);
  ASSERT_EQ(all.tpiNum, 2);
  EXPECT_EQ(all.totalTpiLen, 8);
  EXPECT_EQ(all.totalTpiType, WTP_TPISET_OPTION | WTP_TPISET_PSN);
  EXPECT_EQ(all.aTpi[0].tpiType, TPITYPE_OPTION);
  EXPECT_EQ(all.aTpi[0].tpiLenType, LONG_TPI);
  EXPECT_EQ(all.aTpi[0].tpiLen, 6);
  EXPECT_EQ(all.aTpi[0].tpiSubType, OTPI_TYPE_TMS);
  // A decoded option's dataLen leaves out the identity, which moves to tpiSubType: 3 here, where
  // the header that was encoded said 4.
  EXPECT_EQ(WtpBytes(all.aTpi[0].pData, all.aTpi[0].pData + all.aTpi[0].dataLen),
            (WtpBytes{0x01, 0x11, 0x70}));
  EXPECT_EQ(all.aTpi[1].tpiType, TPITYPE_PSN);
  EXPECT_EQ(all.aTpi[1].tpiLenType, SHORT_TPI);
  ASSERT_EQ(all.aTpi[1].dataLen, 1);
  EXPECT_EQ(all.aTpi[1].pData[0], 0);
  // The user data follows the TPIs.
  EXPECT_EQ(p[headerLen + all.totalTpiLen], 'O');
  WtpFreeAllTpi(&all);
}

// tpiLen is the size of the whole TPI with its leading octets, while data is just the content kept
// in the record.
struct WtpDecodeCase {
  const char* name;
  WtpBytes wire;
  UINT8 type;
  UINT8 lenType;
  UINT16 tpiLen;
  UINT8 subType;
  WtpBytes data;
  UINT8 set;
};

TEST_F(WtpCodecTest, SingleTpisDecodeIntoTheirRecords) {
  // The error TPI shows that its content is skipped, not kept: both octets count in tpiLen 3, yet
  // the subtype stays 0 and there is no data.
  const WtpDecodeCase cases[] = {
      {"error", {0x02, 0x22, 0x99}, TPITYPE_ERROR, SHORT_TPI, 3, 0, {}, WTP_TPISET_ERROR},
      {"empty info", {0x08}, TPITYPE_INFO, SHORT_TPI, 1, 0, {}, WTP_TPISET_INFO},
      {"info long",
       {0x0C, 0x04, 1, 2, 3, 4},
       TPITYPE_INFO,
       LONG_TPI,
       6,
       0,
       {1, 2, 3, 4},
       WTP_TPISET_INFO},
      {"info long empty", {0x0C, 0x00}, TPITYPE_INFO, LONG_TPI, 2, 0, {}, WTP_TPISET_INFO},
      {"option",
       {0x13, 0x01, 0x05, 0x46},
       TPITYPE_OPTION,
       SHORT_TPI,
       4,
       OTPI_TYPE_MRU,
       {0x05, 0x46},
       WTP_TPISET_OPTION},
      {"option id only",
       {0x11, 0x05},
       TPITYPE_OPTION,
       SHORT_TPI,
       2,
       OTPI_TYPE_CURTID,
       {},
       WTP_TPISET_OPTION},
      {"psn", {0x19, 0x07}, TPITYPE_PSN, SHORT_TPI, 2, 0, {0x07}, WTP_TPISET_PSN},
      // A longer PSN TPI: the first octet is the PSN, the TPI is skipped whole.
      {"psn long", {0x1C, 0x02, 0x07, 0x08}, TPITYPE_PSN, LONG_TPI, 4, 0, {0x07}, WTP_TPISET_PSN},
  };
  for (const WtpDecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Exact(c.wire);
    AllTpi all = {};
    ASSERT_EQ(WtpDecodeTpi(p.get(), c.wire.size(), &all), WTP_RESULT_OK);
    ASSERT_EQ(all.tpiNum, 1);
    const Tpi& t = all.aTpi[0];
    EXPECT_EQ(t.tpiType, c.type);
    EXPECT_EQ(t.tpiLenType, c.lenType);
    EXPECT_EQ(t.tpiLen, c.tpiLen);
    EXPECT_EQ(all.totalTpiLen, c.tpiLen);
    EXPECT_EQ(t.tpiSubType, c.subType);
    EXPECT_EQ(all.totalTpiType, c.set);
    ASSERT_EQ(t.dataLen, c.data.size());
    if (!c.data.empty()) {
      EXPECT_EQ(WtpBytes(t.pData, t.pData + t.dataLen), c.data);
    }
    // The record may own copies of the data, and the next round starts with a new one, so it is
    // released in each round.
    WtpFreeAllTpi(&all);
  }
}

TEST_F(WtpCodecTest, MalformedTpisAreRefusedAndLeaveNothingBehind) {
  struct Bad {
    const char* name;
    WtpBytes wire;
    UINT32 result;
  };
  const Bad cases[] = {
      {"identity 7", {0x39, 0x00}, WTP_ERR_UNKNOWN_TPI},
      {"identity 15", {0x78}, WTP_ERR_UNKNOWN_TPI},
      {"option 0", {0x12, 0x00, 0x01}, WTP_ERR_UNKNOWN_OPTION},
      {"option 7", {0x12, 0x07, 0x01}, WTP_ERR_UNKNOWN_OPTION},
      {"nothing", {}, WTP_ERR_BAD_ARG},
      {"long form without its length", {0x0C}, WTP_ERR_BAD_ARG},
      {"short data past the end", {0x0B, 0x01, 0x02}, WTP_ERR_BAD_ARG},
      {"long data past the end", {0x0C, 0xFF, 0x01, 0x02, 0x03, 0x04}, WTP_ERR_BAD_ARG},
      {"option without identity", {0x10}, WTP_ERR_BAD_ARG},
      {"psn without its octet", {0x18}, WTP_ERR_BAD_ARG},
      // A good TPI whose CON promises another that is not there.
      {"dangling CON", {0x99, 0x01}, WTP_ERR_BAD_ARG},
      // A good info TPI followed by an unknown one: the copy is freed.
      {"good then bad", {0x89, 0xAB, 0x39, 0x00}, WTP_ERR_UNKNOWN_TPI},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Exact(c.wire);
    AllTpi all;
    EXPECT_EQ(WtpDecodeAllTpi(p.get(), c.wire.size(), &all), c.result);
    // A refused walk hands back an empty record, even after a good first TPI. The caller therefore
    // has nothing to free, which the block count after the loop confirms.
    EXPECT_EQ(all.tpiNum, 0);
    EXPECT_EQ(all.totalTpiLen, 0);
  }
  EXPECT_EQ(LiveBlocks(), baseline_);
  int unknownTpi = 0;
  int unknownContent = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WTP)) {
    if (l.message == "WtpDecodeTpi: TPI = UNKNOWN\n") ++unknownTpi;
    if (l.message == "WtpDecodeTpi: UNKNOWN TPI CONTENT\n") ++unknownContent;
  }
  // Identity 7, identity 15 and the bad TPI behind the good one make three. The two unknown
  // options are logged as unknown content instead.
  EXPECT_EQ(unknownTpi, 3);
  EXPECT_EQ(unknownContent, 2);
}

TEST_F(WtpCodecTest, FiveTpisAreTakenAndASixthRefused) {
  // Five PSN TPIs, every one but the last with CON.
  WtpBytes five;
  for (UINT8 i = 0; i < 5; ++i) {
    // 0x99 is a PSN TPI of one octet with CON set, 0x19 the same without it, which ends the chain.
    five.push_back(i < 4 ? 0x99 : 0x19);
    five.push_back(i);
  }
  auto p = Exact(five);
  AllTpi all;
  ASSERT_EQ(WtpDecodeAllTpi(p.get(), five.size(), &all), WTP_RESULT_OK);
  EXPECT_EQ(all.tpiNum, 5);
  EXPECT_EQ(all.totalTpiLen, 10);
  EXPECT_EQ(all.aTpi[4].pData[0], 4);
  WtpFreeAllTpi(&all);

  WtpBytes six = five;
  // Index 8 is the first octet of the fifth TPI, at two octets each. With CON set there the sixth
  // is properly announced and complete, so the refusal can come only from the number of TPIs.
  six[8] = 0x99;
  six.push_back(0x19);
  six.push_back(5);
  auto q = Exact(six);
  EXPECT_EQ(WtpDecodeAllTpi(q.get(), six.size(), &all), WTP_ERR_BAD_ARG);
  EXPECT_EQ(all.tpiNum, 0);
  EXPECT_EQ(LiveBlocks(), baseline_);
}

TEST_F(WtpCodecTest, DecodingReportsAFailedCopyAndMissingArguments) {
  const WtpBytes wire = {0x0A, 0x01, 0x02};
  auto p = Exact(wire);
  AllTpi all = {};
  // Aimed at the copy of the two info octets, so it is set right before the decode.
  MemTestFailAllocation(1);
  capture::ExpectReports();  // the heap may report its exhaustion
  EXPECT_EQ(WtpDecodeTpi(p.get(), wire.size(), &all), WTP_ERR_NO_MEMORY);
  // The TPI whose copy failed is not counted, so a later free or walk of the record does not meet
  // it.
  EXPECT_EQ(all.tpiNum, 0);
  EXPECT_EQ(LiveBlocks(), baseline_);

  EXPECT_EQ(WtpDecodeTpi(nullptr, 1, &all), WTP_ERR_BAD_ARG);
  EXPECT_EQ(WtpDecodeTpi(p.get(), wire.size(), nullptr), WTP_ERR_BAD_ARG);
  bool reported = false;
  // Searches for the one expression instead of counting, since the heap may have added reports of
  // its own above.
  for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_REQUIRE))
    reported = reported || r.expression == "pData != NULL";
  EXPECT_TRUE(reported);
}

// `kept` is the value without its leading zeros, `size` what the builder announces for the whole
// TPI, and `wire` what the encoder then writes.
struct WtpOptionCase {
  UINT32 value;
  WtpBytes kept;
  UINT32 size;
  WtpBytes wire;
};

TEST_F(WtpCodecTest, OptionTpisFromTheSettingsDropLeadingZeroOctets) {
  // The size is the kept octets plus 2, or plus 3 once identity and value exceed the short form's
  // limit of 3. So 1350, which is 0x0546, takes 4, and 0x010000 takes 6: its inner zeros stay, as
  // dropping them would change the value.
  const WtpOptionCase cases[] = {
      {0, {}, 2, {0x11, 0x01}},
      {0x7F, {0x7F}, 3, {0x12, 0x01, 0x7F}},
      {1350, {0x05, 0x46}, 4, {0x13, 0x01, 0x05, 0x46}},
      {0x010000, {0x01, 0x00, 0x00}, 6, {0x14, 0x04, 0x01, 0x01, 0x00, 0x00}},
      {0x01020304, {1, 2, 3, 4}, 7, {0x14, 0x05, 0x01, 1, 2, 3, 4}},
  };
  for (const WtpOptionCase& c : cases) {
    SCOPED_TRACE(c.value);
    // The MRU builder takes its value from this setting and not from an argument, so it has to be
    // set first.
    WtpSetMaxRcvUnit(c.value);
    VHeader v = {};
    UINT32 size = 0;
    ASSERT_EQ(WtpMakeMRUHeader(&v, &size), WTP_RESULT_OK);
    EXPECT_EQ(v.tpiType, TPITYPE_OPTION);
    EXPECT_EQ(v.tpi.optTpiType, OTPI_TYPE_MRU);
    EXPECT_EQ(v.dataLen, c.kept.size() + 1);
    EXPECT_EQ(size, c.size);
    if (c.kept.empty()) {
      EXPECT_EQ(v.pData, nullptr);
    } else {
      EXPECT_EQ(WtpBytes(v.pData, v.pData + c.kept.size()), c.kept);
    }
    UINT32 length = 0;
    // The size the builder promised must match what the encoder writes, or a caller that plans its
    // room by it would be wrong.
    EXPECT_EQ(WtpEncodeTpi(&v, End(), &length), size);
    EXPECT_EQ(Built(length), c.wire);
    // A setting of 0 keeps no octets and gets no block, so there is nothing to free.
    if (v.pData != nullptr) MemFree(v.pData);
  }

  WtpSetMaxGroupSize(4038);
  VHeader mg = {};
  mg.fCon = TRUE;
  UINT32 size = 0;
  ASSERT_EQ(WtpMakeMGHeader(&mg, &size), WTP_RESULT_OK);
  EXPECT_TRUE(mg.fCon);  // left to the caller
  UINT32 length = 0;
  EXPECT_EQ(WtpEncodeTpi(&mg, End(), &length), 4u);
  EXPECT_EQ(Built(length), (WtpBytes{0x93, 0x04, 0x0F, 0xC6}));
  MemFree(mg.pData);

  VHeader tms = {};
  // Set beforehand to show the difference from the MG builder: the TMS builder clears the flag, so
  // a caller that chains TPIs has to set it afterwards.
  tms.fCon = TRUE;
  ASSERT_EQ(WtpMakeTMSHeader(&tms, 0xFFFFFF, &size), WTP_RESULT_OK);
  EXPECT_FALSE(tms.fCon);
  EXPECT_EQ(tms.tpi.optTpiType, OTPI_TYPE_TMS);
  EXPECT_EQ(size, 6u);
  MemFree(tms.pData);
}

TEST_F(WtpCodecTest, OptionBuildersRefuseBadArgumentsAndReportNoMemory) {
  capture::ExpectReports();
  VHeader v = {};
  UINT32 size = 0;
  // A total size of 0 is refused, unlike an MRU setting of 0, which is sent as an option with its
  // identity alone.
  EXPECT_EQ(WtpMakeTMSHeader(&v, 0, &size), WTP_ERR_BAD_ARG);
  EXPECT_EQ(WtpMakeMRUHeader(nullptr, &size), WTP_ERR_BAD_ARG);
  EXPECT_EQ(WtpMakeMGHeader(nullptr, &size), WTP_ERR_BAD_ARG);
  std::vector<std::string> expressions;
  // Collected before the allocation failure below, so reports from the heap cannot get into the
  // list. The comparison also fixes the order of the three.
  for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_REQUIRE))
    expressions.push_back(r.expression);
  EXPECT_EQ(expressions,
            (std::vector<std::string>{"length != 0", "pMRUHeader != NULL", "pMGHeader != NULL"}));

  // Must not be 0: a value with no octets to keep would need no block, and the failure set next
  // would not be met.
  WtpSetMaxGroupSize(100);
  MemTestFailAllocation(1);
  EXPECT_EQ(WtpMakeMGHeader(&v, &size), WTP_ERR_NO_MEMORY);
}

// The expected values are those of a little-endian host, where host and network order differ. On a
// big-endian host these conversions would leave a number unchanged. No fixture is needed, as
// nothing here uses the heap or the buffer.
TEST(WtpByteOrder, SwapsBetweenHostAndNetworkOrder) {
  EXPECT_EQ(WtpHtons(0x1234), 0x3412);
  EXPECT_EQ(WtpNtohs(WtpHtons(0xBEEF)), 0xBEEF);
  EXPECT_EQ(WtpHtonl(0x01020304u), 0x04030201u);
  EXPECT_EQ(WtpNtohl(0x04030201u), 0x01020304u);
}

}  // namespace
