// Tests of the simulated network's own behaviour, which the telephony
// adaptation's tests take as their judge: the dial-string parser after the
// procedures of 3GPP TS 22.030, the GSM 7-bit packers against a known
// fixture, the raw PLMN coding and its conversions, the network time
// conversion, the decoding of a received SMS-DELIVER transfer unit as the
// baseband hands it on, and the names the registered network gives itself.
#include <cstring>

#include "KnTestUtil.h"
#include "simmodem/SimModem.h"
#include "simmodem/SimNet.h"

namespace {

using Bytes = std::vector<UInt8>;

// ---- Dial strings -------------------------------------------------------------------------------

struct ParseCase {
  const char* text;
  Result_t result;
  DialStrKind_t kind;
  SsCode_t code;
  SsMode_t mode;
};
// GoogleTest finds this overload by the argument's namespace and names a failing row by its dial
// string rather than by the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.text; }

class SimNetDialString : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SimNetDialString, IsClassified) {
  const ParseCase c = GetParam();
  DialStrParse_t p;
  EXPECT_EQ(c.result, AT_DialStrParse(c.text, &p));
  // Two refusals still go on to the comparison, since there the string is expected to be
  // recognised as a service request and turned down only for its contents. For example "*33*00#"
  // must report barring and enable beside the password-length error. After other errors the kind,
  // code and mode of the row are not looked at, so they are mere fillers in the "abc" and "" rows.
  if (c.result != RESULT_OK && c.result != SS_INVALID_PASSWORD_LENGTH &&
      c.result != SS_INVALID_SS_REQUEST)
    return;
  EXPECT_EQ(c.kind, p.kind);
  // Code and mode are compared for service strings alone; the NONE values in the voice and USSD
  // rows only fill the struct.
  if (c.kind == DIALSTR_SS) {
    EXPECT_EQ(c.code, p.ssReq.ssCode);
    EXPECT_EQ(c.mode, p.ssReq.mode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SimNetDialString,
    ::testing::Values(
        ParseCase{"+4930123", RESULT_OK, DIALSTR_VOICE_CALL, SS_CODE_NONE, SS_MODE_NONE},
        ParseCase{"0301234p56", RESULT_OK, DIALSTR_VOICE_CALL, SS_CODE_NONE, SS_MODE_NONE},
        ParseCase{"*#21#", RESULT_OK, DIALSTR_SS, SS_CODE_FORWARDING, SS_MODE_INTERROGATE},
        ParseCase{"*21*0301#", RESULT_OK, DIALSTR_SS, SS_CODE_FORWARDING, SS_MODE_REGISTER},
        ParseCase{"##002#", RESULT_OK, DIALSTR_SS, SS_CODE_FORWARDING, SS_MODE_ERASE},
        ParseCase{"#43#", RESULT_OK, DIALSTR_SS, SS_CODE_WAITING, SS_MODE_DISABLE},
        ParseCase{"*33*0000#", RESULT_OK, DIALSTR_SS, SS_CODE_BARRING, SS_MODE_ENABLE},
        ParseCase{"*33*00#", SS_INVALID_PASSWORD_LENGTH, DIALSTR_SS, SS_CODE_BARRING,
                  SS_MODE_ENABLE},
        ParseCase{"**03*330*0000*1111*1111#", RESULT_OK, DIALSTR_SS, SS_CODE_PASSWORD,
                  SS_MODE_REGISTER},
        ParseCase{"**03*330*0000*1111#", SS_INVALID_SS_REQUEST, DIALSTR_SS, SS_CODE_PASSWORD,
                  SS_MODE_REGISTER},
        ParseCase{"*31#", SS_INVALID_SS_REQUEST, DIALSTR_SS, SS_CODE_CLIR, SS_MODE_ENABLE},
        ParseCase{"*#300#", RESULT_OK, DIALSTR_SS, SS_CODE_CNAP, SS_MODE_INTERROGATE},
        ParseCase{"*100#", RESULT_OK, DIALSTR_USSD, SS_CODE_NONE, SS_MODE_NONE},
        ParseCase{"#100*1#", RESULT_OK, DIALSTR_USSD, SS_CODE_NONE, SS_MODE_NONE},
        ParseCase{"abc", RESULT_DIALSTR_INVALID, DIALSTR_VOICE_CALL, SS_CODE_NONE, SS_MODE_NONE},
        ParseCase{"", RESULT_DIALSTR_INVALID, DIALSTR_VOICE_CALL, SS_CODE_NONE, SS_MODE_NONE}));

TEST(SimNetDialStringFields, RegistrationCarriesNumberClassAndTime) {
  DialStrParse_t p;
  // The fields between the stars are, in order, service 61, the number, basic service 11 (speech)
  // and the no-reply time of 20 seconds.
  ASSERT_EQ(RESULT_OK, AT_DialStrParse("**61*+4930123*11*20#", &p));
  EXPECT_EQ(SS_CALLFWD_REASON_NO_REPLY, p.ssReq.reason);
  EXPECT_STREQ("+4930123", p.ssReq.number);
  EXPECT_EQ(SVC_CLS_SPEECH, p.ssReq.svcCls);
  EXPECT_EQ(20, p.ssReq.noReplyTime);
  // An unknown basic service does not fail the parse: the result stays RESULT_OK and only the
  // class tells that 99 was not understood.
  ASSERT_EQ(RESULT_OK, AT_DialStrParse("**21*0301*99#", &p));
  EXPECT_EQ(SVC_CLS_INVALID, p.ssReq.svcCls);
}

TEST(SimNetDialStringFields, UssdStringIsTakenWholeUpTo182CharactersAndALongerStringIsRefused) {
  DialStrParse_t p;
  // One star, 180 digits and the closing hash make exactly 182 characters.
  std::string longest = "*" + std::string(180, '1') + "#";
  ASSERT_EQ(RESULT_OK, AT_DialStrParse(longest.c_str(), &p));
  EXPECT_EQ(DIALSTR_USSD, p.kind);
  EXPECT_EQ(182, p.ussdLength);
  EXPECT_EQ(longest, std::string(p.ussd));
  // Its first 183 characters would make a USSD string of their own.
  std::string longer = "*" + std::string(181, '1') + "#2#";
  EXPECT_EQ(RESULT_DIALSTR_INVALID, AT_DialStrParse(longer.c_str(), &p));
  // The same trap for a service string: 5 + 177 + 1 characters are a complete forwarding
  // registration of 183, so a parser that cut its input there would accept it.
  std::string service = "**21*" + std::string(177, '1') + "#*1#";
  EXPECT_EQ(RESULT_DIALSTR_INVALID, AT_DialStrParse(service.c_str(), &p));
}

// ---- GSM 7-bit ----------------------------------------------------------------------------------

TEST(SimNetSevenBit, PacksAndUnpacksTheKnownFixture) {
  Bytes buf = {'h', 'e', 'l', 'l', 'o', 'h', 'e', 'l', 'l', 'o'};
  // Packing is done in place, source and destination being one buffer. Ten septets are 70 bits and
  // take nine octets, hence the resize to the returned length before the comparison.
  UInt16 octets = UTIL_8To7bit(buf.data(), 10);
  buf.resize(octets);
  // The last two octets show the bit order: 0xEC is "l" (0x6C) with the low bit of "o" on top, and
  // 0x37 is the rest of "o" (0x6F >> 1).
  EXPECT_EQ((Bytes{0xE8, 0x32, 0x9B, 0xFD, 0x46, 0x97, 0xD9, 0xEC, 0x37}), buf);
  UInt8 out[16] = {};
  EXPECT_EQ(10, UTIL_7To8bit(out, buf.data(), octets));
  EXPECT_EQ(0, std::memcmp("hellohello", out, 10));
  EXPECT_EQ(0, UTIL_8To7bit(nullptr, 3));
  EXPECT_EQ(0, UTIL_7To8bit(out, nullptr, 3));
}

// ---- PLMN codes ---------------------------------------------------------------------------------

TEST(SimNetPlmn, RawCodesConvertToBcdAndText) {
  // 214-04: MCC digits 2 1 4, a two-digit MNC (F in the third MNC nibble).
  EXPECT_EQ(0x214, MS_PlmnConvertRawMcc(0x12F4));
  // Digits lie low nibble first: 0x40 reads as 0 then 4, giving MNC 04.
  EXPECT_EQ(0x04, MS_PlmnConvertRawMnc(0x12F4, 0x40));
  // 310-260: a three-digit MNC.
  EXPECT_EQ(0x310, MS_PlmnConvertRawMcc(0x1300));
  // The third MNC digit is the high nibble of the low byte of 0x1300, here 0; with 2 and 6 out of
  // 0x62 it makes 260.
  EXPECT_EQ(0x260, MS_PlmnConvertRawMnc(0x1300, 0x62));
  UInt8 text[8] = {};
  MS_ConvertRawPlmnToHer(0x1300, 0x62, text);
  EXPECT_STREQ("310260", reinterpret_cast<char*>(text));
  // The buffer still holds "310260", so the shorter code must bring its own terminator; otherwise
  // the text would read "214040".
  MS_ConvertRawPlmnToHer(0x12F4, 0x40, text);
  EXPECT_STREQ("21404", reinterpret_cast<char*>(text));
}

TEST(SimNetTime, NetworkTimeMovesAcrossDaysAndYears) {
  RTCTime_t t{0, 30, 1, 0, 1, 3, 2009};  // 2009-03-01 01:30
  // The offset counts quarter hours, so -8 is two hours. 2009 is no leap year, which makes the day
  // before 1 March the 28th.
  TIMEZONE_ConvertNetworkTime(&t, -8);   // two hours back
  EXPECT_EQ(2009, t.Year);
  EXPECT_EQ(2, t.Month);
  EXPECT_EQ(28, t.Day);
  EXPECT_EQ(23, t.Hour);
  EXPECT_EQ(30, t.Min);
  RTCTime_t n{0, 45, 23, 0, 31, 12, 2008};  // 2008-12-31 23:45
  // One quarter hour takes 23:45 to midnight exactly, carrying through hour, day, month and year
  // at once.
  TIMEZONE_ConvertNetworkTime(&n, 1);
  EXPECT_EQ(2009, n.Year);
  EXPECT_EQ(1, n.Month);
  EXPECT_EQ(1, n.Day);
  EXPECT_EQ(0, n.Hour);
  EXPECT_EQ(0, n.Min);
}

// ---- Received messages --------------------------------------------------------------------------

std::vector<Bytes>* gReceived = nullptr;

void Keep(InterTaskMsg_t* msg) {
  const UInt8* p = static_cast<const UInt8*>(msg->dataBuf);
  // The bytes are copied out first, because the message and its buffer are released on the next
  // line.
  gReceived->emplace_back(p, p + msg->dataLength);
  FreeInterTaskMsg(msg);
}

TEST(SimNetSms, DeliverUnitIsDecodedAsTheBasebandHandsItOn) {
  std::vector<Bytes> received;
  gReceived = &received;
  // Both flags start at the opposite of what is expected, so a body that never ran cannot pass.
  bool accepted = false, malformed = true;
  RunInKernel([&] {
    SYS_RegisterForMSEvent(Keep, 0);
    // SCA +4917000000; SMS-DELIVER with a concatenation header; originator
    // 0301234 (national); PID 0; class 1, 7-bit; 2009-03-04 05:06:07 +2h;
    // header 05 00 03 2A 02 01 then "Hi" after one fill bit.
    Bytes pdu = {0x06, 0x91, 0x94, 0x71, 0x00, 0x00, 0x00, 0x44, 0x07, 0x81, 0x30,
                 0x10, 0x32, 0xF4, 0x00, 0x11, 0x90, 0x30, 0x40, 0x50, 0x60, 0x70,
                 0x80, 0x09, 0x05, 0x00, 0x03, 0x2A, 0x02, 0x01, 0x90, 0x69};
    accepted = SimNetDeliverSms(pdu, 0xFFFF, 10);
    // Twelve octets end inside the originator's number, after two of its four digit octets.
    malformed = SimNetDeliverSms(Bytes(pdu.begin(), pdu.begin() + 12), 0xFFFF, 10);
    KnSleep(50);
  });
  // The pointer refers to a local vector and must not outlive this test.
  gReceived = nullptr;
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(malformed);
  // One message, not two: the cut unit must not reach the handler either.
  ASSERT_EQ(1u, received.size());
  ASSERT_EQ(sizeof(SmsSimMsg_t), received[0].size());
  SmsSimMsg_t m;
  std::memcpy(&m, received[0].data(), sizeof m);
  EXPECT_EQ(0x81, m.daoaAddress.TypeOfAddress);
  EXPECT_STREQ("0301234", m.daoaAddress.Number);
  EXPECT_STREQ("4917000000", m.msgParam.rx.ServCenterAddress.Number);
  EXPECT_EQ(1, m.msgParam.rx.codingScheme.MsgClass);
  EXPECT_EQ(0, m.msgParam.rx.codingScheme.MsgAlphabet);
  EXPECT_EQ(1, m.msgParam.rx.usrDataHeaderInd);
  // Time octets are BCD with swapped nibbles: 0x90 is year 09, and 0x80 is zone 08, eight quarter
  // hours.
  EXPECT_EQ(0x09, m.msgParam.rx.srvCenterTime.absolute.years);
  EXPECT_EQ(0x07, m.msgParam.rx.srvCenterTime.absolute.seconds);
  EXPECT_EQ(8, m.msgParam.rx.srvCenterTime.absolute.time_zone);
  EXPECT_EQ(5, m.udhLen);
  // The unit states 9 septets; the six header octets and the fill bit take 49 bits, or 7 septets,
  // leaving two for the text.
  EXPECT_EQ(2, m.textLen);
  EXPECT_EQ(0, std::memcmp("Hi", m.text_data, 2));
  EXPECT_EQ(0xFFFF, m.rec_no);
}

// ---- Network names ------------------------------------------------------------------------------

TEST(SimNetNames, RegisteredNetworkIsNamedByItsOwnNamesOverTheLookUpTable) {
  PLMN_NAME_t longBefore{}, longAfter{}, otherAfter{}, shortAfter{};
  Boolean otherFound = true;
  RunInKernel([&] {
    SimNetPlmn home;
    home.mccMnc = "21404";
    home.longName = "Table Name";
    int h = SimNetAddPlmn(home);
    SimNetPlmn other;
    other.mccMnc = "21401";
    SimNetAddPlmn(other);
    SimNetSetServingPlmn(h);
    SimNetRegister(REG_STATE_NORMAL_SERVICE, REG_STATE_NORMAL_SERVICE, GSMCAUSE_SUCCESS, 1);
    KnSleep(10);
    MS_GetPLMNNameByCode(0x12F4, 0x40, 0, false, &longBefore, &shortAfter);
    SimNetSendNetworkName("Own Name", "ON", 1);
    KnSleep(10);
    MS_GetPLMNNameByCode(0x12F4, 0x40, 0, false, &longAfter, &shortAfter);
    // 0x10 reads as MNC 01, the second network, which was added without names.
    otherFound = MS_GetPLMNNameByCode(0x12F4, 0x10, 0, false, &otherAfter, &shortAfter);
    // The look-up of the other network was given shortAfter too, so the home network is asked
    // again before its short name is checked.
    MS_GetPLMNNameByCode(0x12F4, 0x40, 0, false, &longAfter, &shortAfter);
  });
  EXPECT_EQ(PLMN_NAME_TYPE_LKUP_TABLE, longBefore.nameType);
  EXPECT_EQ(0, std::memcmp("Table Name", longBefore.name, longBefore.name_size));
  EXPECT_EQ(PLMN_NAME_TYPE_NITZ, longAfter.nameType);
  EXPECT_EQ(0, std::memcmp("Own Name", longAfter.name, longAfter.name_size));
  EXPECT_EQ(0, std::memcmp("ON", shortAfter.name, shortAfter.name_size));
  // Another network keeps what it had (no names at all).
  EXPECT_FALSE(otherFound);
  EXPECT_EQ(PLMN_NAME_TYPE_INVALID, otherAfter.nameType);
}

}  // namespace
