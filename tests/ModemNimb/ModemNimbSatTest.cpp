// Tests of the modem SIM-toolkit adaptation against the simulated baseband's
// toolkit: the card's commands converted into the toolkit device's records
// (caught where the device would take them), the kit's records released
// after the commands that hand them over, terminal responses with their
// result codes, texts and overrides, the call-control and MO short-message
// envelopes and their results, event downloads and the event list, the
// menu selection message, and damaged messages refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MemMgr.h"
#include "ModemNimbSat.h"
#include "OemDevSimAtk.h"
#include "TelTestSupport.h"

using namespace teltest;

// Named apart from the other adaptation tests, which share a unity source.
namespace simattest {
namespace {

using Bytes = std::vector<UINT8>;

struct Cmd {
  UINT32 type, status;
  Bytes data;
};
std::vector<Cmd> gCmds;

void Recorder(UINT32 type, UINT32 status, const void* p, UINT32 n) {
  Cmd c{type, status, {}};
  if (p != nullptr) c.data.assign(static_cast<const UINT8*>(p), static_cast<const UINT8*>(p) + n);
  gCmds.push_back(c);
}

template <typename Rec>
Rec As(const Cmd& c) {
  Rec r;
  std::memset(&r, 0, sizeof r);
  EXPECT_EQ(sizeof r, c.data.size());
  std::memcpy(&r, c.data.data(), c.data.size() < sizeof r ? c.data.size() : sizeof r);
  return r;
}

// Telephony platform with the recorder in place of the toolkit device.
void Boot() {
  gCmds.clear();
  BootTelephony();
  EnableDebugLines();
  gpOemSimAtkCallbackFunc = Recorder;
  bRequestedIconDisplay = FALSE;
}

// A command of the card, and time for the adaptation to hand it over.
template <typename Kit>
void Card(const Kit& cmd) {
  SimNetSatkCommand(cmd, 10);
  WaitMs(100);
}

SATKString_t Str(std::string& bytes, Unicode_t type = UNICODE_GSM) {
  return {reinterpret_cast<UInt8*>(bytes.data()), static_cast<UInt16>(bytes.size()), type};
}

std::string Text(const char* s, size_t n) { return std::string(s, n); }

SimNetSatkResponse LastResponse() {
  const auto r = SimNetSatkResponses();
  return r.empty() ? SimNetSatkResponse{} : r.back();
}

SimAtkResult Result(UINT8 gen, UINT8 me = 0) {
  return {static_cast<SimAtkResultType>(gen), static_cast<SimAtkMeProblem>(me)};
}

int DebugLinesWith(const std::string& part) {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLines())
    n += l.message.find(part) != std::string::npos;
  return n;
}

// ---- Commands -----------------------------------------------------------------------------------

TEST(ModemNimbSat, DisplayTextWithAnIconIsAnsweredOnceAsSuccessWithoutTheIcon) {
  RunInKernel([] {
    Boot();
    const size_t blocks = KitHeapLiveBlocks();
    std::string hello = "Hello";
    DisplayText_t k{};
    k.stkStr = Str(hello);
    k.isHighPrio = true;
    k.isSustained = true;
    k.icon = {3, false, true};
    Card(k);
    TASK_ASSERT(ASSERT_EQ(1u, gCmds.size()));
    EXPECT_EQ(SIMATK_EVENT_DISPLAY_TEXT_IND, gCmds[0].type);
    EXPECT_EQ(SIMATK_SUCCESS, gCmds[0].status);
    const auto r = As<SimAtkDisplayTextIndData>(gCmds[0]);
    EXPECT_EQ(1, r.commandDetail.commandNumber);
    EXPECT_EQ(SIMATK_CMD_TYPE_DISPLAY_TEXT, r.commandDetail.commandType);
    EXPECT_EQ(SIMATK_MSG_PRIORITY_HIGH, r.commandDetail.u.cqDisplayText.msgPriority);
    EXPECT_EQ(SIMATK_WAIT_FOR_USER_TO_CLEAR_MSG, r.commandDetail.u.cqDisplayText.msgClear);
    EXPECT_EQ(0xFF, r.deviceIdentities.source);  // not filled: the start fill
    EXPECT_NE(FALSE, r.text.bPresent);
    EXPECT_EQ("Hello", Text(r.text.string, r.text.stringLen));
    EXPECT_EQ(SIMATK_ALPHABET_FROMAT_8BIT_DATA, r.text.dcs.alphabetFormat);
    EXPECT_EQ(0xFF, r.text.dcs.rawDcs);
    EXPECT_TRUE(r.iconId.bPresent);
    EXPECT_EQ(SIMATK_ICON_QUALI_NOT_SELF_EXPLANATORY, r.iconId.iconQualifier);
    EXPECT_EQ(0, r.iconId.iconInfo.width);
    EXPECT_TRUE(r.bImmediateResponseRequested);

    EXPECT_TRUE(ModemNimbSimAtkSendDisplayTextRsp(SimAtkResultWord(Result(0))));
    EXPECT_EQ(SATK_Result_CmdSuccessIconNotDisplayed, LastResponse().result1);
    EXPECT_EQ(vaziZez_client_id, LastResponse().clientID);
    EXPECT_FALSE(LastResponse().hasText);
    EXPECT_EQ(blocks, KitHeapLiveBlocks());  // the answered command is the kit's no more
    EXPECT_TRUE(ModemNimbSimAtkSendDisplayTextRsp(SimAtkResultWord(Result(0))));
    EXPECT_EQ(SATK_Result_CmdSuccess, LastResponse().result1);
  });
}

TEST(ModemNimbSat, DisplayTextOnNetwork51503GetsAnApostropheForTheEleventhByte) {
  auto nand = BoardNand();  // the network start-up reads the factory items
  RunInKernel([] {
    Boot();
    StartNetworkOn(AddNetwork("51503"));
    std::string text = "It is 10 o\x92s";  // byte 10 is the right single quote
    DisplayText_t k{};
    k.stkStr = Str(text);
    Card(k);
    TASK_ASSERT(ASSERT_EQ(1u, gCmds.size()));
    const auto r = As<SimAtkDisplayTextIndData>(gCmds[0]);
    EXPECT_EQ(0x27, static_cast<UINT8>(r.text.string[10]));
  });
}

TEST(ModemNimbSat, PlayToneTonesDurationsAndTheAlphaCodingFix) {
  struct Case {
    UInt8 kitTone;
    SimAtkToneType tone;
  };
  const Case tones[] = {{0, SIMATK_TONE_TYPE_GENERAL_BEEP},
                        {5, SIMATK_TONE_TYPE_RADIO_PATH_NOT_AVAILABLE},
                        {18, SIMATK_TONE_TYPE_NEGATIVE_ACK_TONE},
                        {19, SIMATK_TONE_TYPE_NOT_IN_USE}};
  RunInKernel([&] {
    Boot();
    std::string text =
        "A\x80"
        "B";
    for (const Case& c : tones) {
      PlayTone_t k{};
      k.stkStr = Str(text);
      k.toneType = c.kitTone;
      k.duration = 25600;
      Card(k);
    }
    PlayTone_t silent{};
    Card(silent);
    TASK_ASSERT(ASSERT_EQ(5u, gCmds.size()));
    for (size_t i = 0; i < 4; ++i) {
      const auto r = As<SimAtkPlayToneIndData>(gCmds[i]);
      EXPECT_EQ(tones[i].tone, r.tone.type) << static_cast<int>(tones[i].kitTone);
      EXPECT_EQ(SIMATK_TIME_UNIT_SECONDS, r.duration.timeUnit);
      EXPECT_EQ(25, r.duration.timeInterval);
      EXPECT_TRUE(r.alphaId.bPresent);
      EXPECT_EQ(std::string("A\0B", 3), Text(r.alphaId.string, r.alphaId.stringLen));
    }
    const auto r = As<SimAtkPlayToneIndData>(gCmds[4]);
    EXPECT_TRUE(r.alphaId.bPresent);  // present and empty: the user is not told
    EXPECT_EQ(0, r.alphaId.stringLen);
  });
}

TEST(ModemNimbSat, DurationsTakeTheLargestUnitTheirValueNeeds) {
  struct Case {
    UINT32 ms;
    SimAtkTimeUnit unit;
    UINT8 interval;
  };
  const Case cases[] = {
      {0, SIMATK_TIME_UNIT_TENTHS_OF_SECONDS, 0}, {25599, SIMATK_TIME_UNIT_TENTHS_OF_SECONDS, 255},
      {25600, SIMATK_TIME_UNIT_SECONDS, 25},      {255999, SIMATK_TIME_UNIT_SECONDS, 255},
      {256000, SIMATK_TIME_UNIT_MINUTES, 4},      {15359999, SIMATK_TIME_UNIT_MINUTES, 255},
      {20000000, SIMATK_TIME_UNIT_MINUTES, 255}};
  for (const Case& c : cases) {
    SimAtkDuration d{};
    __ModemNimbStkGetDuration(c.ms, &d);
    EXPECT_EQ(c.unit, d.timeUnit) << c.ms;
    EXPECT_EQ(c.interval, d.timeInterval) << c.ms;
  }
}

TEST(ModemNimbSat, AlphabetsAndTheCardsCodingOfAlphaIdentifiers) {
  const std::pair<UINT8, SimAtkAlphabetFormat> alphabets[] = {
      {UNICODE_GSM, SIMATK_ALPHABET_FROMAT_8BIT_DATA},
      {UNICODE_UCS1, SIMATK_ALPHABET_FROMAT_8BIT_DATA},
      {UNICODE_80, SIMATK_ALPHABET_FROMAT_UCS2},
      {UNICODE_81, SIMATK_ALPHABET_FROMAT_UCS2},
      {UNICODE_82, SIMATK_ALPHABET_FROMAT_UCS2},
      {UNICODE_UCS2, SIMATK_ALPHABET_FROMAT_UCS2},
      {UNICODE_RESERVED, SIMATK_ALPHABET_FROMAT_RESERVED}};
  for (const auto& [type, format] : alphabets)
    EXPECT_EQ(format, __ModemNimbStkGetAlphabetFormat(type)) << static_cast<int>(type);
  UINT8 text[8] = {'a', 0x80, 'b'};
  EXPECT_EQ(3u, __ModemNimbSTK_SetUCS2Format(text, 3, 8, UNICODE_GSM));
  EXPECT_EQ((Bytes{'a', 0, 'b'}), Bytes(text, text + 3));
  UINT8 ucs[4] = {0x00, 0x41, 0x00, 0x42};
  EXPECT_EQ(4u, __ModemNimbSTK_SetUCS2Format(ucs, 3, 4, UNICODE_81));  // room for 3 and the type
  EXPECT_EQ((Bytes{0x81, 0x00, 0x41, 0x00}), Bytes(ucs, ucs + 4));
  UINT8 plain[2] = {0x00, 0x41};
  EXPECT_EQ(2u, __ModemNimbSTK_SetUCS2Format(plain, 2, 2, UNICODE_UCS2));
  EXPECT_EQ((Bytes{0x00, 0x41}), Bytes(plain, plain + 2));
}

TEST(ModemNimbSat, SetupMenuTitlesItemsAndTheRemovalOfTheMenu) {
  RunInKernel([] {
    Boot();
    std::string title = std::string("\x00\x41\x00\x42\x00\x43\x00\x44\x00\x45", 10);
    std::string one = "One", longText(50, 'x'), wide(130, 'w');
    SetupMenu_t k{};
    k.title = Str(title, UNICODE_81);
    k.isHelpAvailable = true;
    k.items.listSize = 3;
    k.items.pItemIdList[0] = 5;
    k.items.pItemList[0] = Str(one);
    k.items.pItemIdList[1] = 7;
    k.items.pItemList[1] = Str(longText);
    k.items.pItemIdList[2] = 9;
    k.items.pItemList[2] = Str(wide, UNICODE_80);
    k.items.isNextActIndListExist = true;
    k.items.pNextActIndList[0] = 0x24;
    Card(k);
    TASK_ASSERT(ASSERT_EQ(1u, gCmds.size()));
    const auto r = As<SimAtkSetupMenuIndData>(gCmds[0]);
    EXPECT_EQ(SIMATK_SELECTION_PREFERENCE_USING_SOFT_KEY,
              r.commandDetail.u.cqSetupMenu.selectionPreference);
    EXPECT_TRUE(r.commandDetail.u.cqSetupMenu.bHelpInfoAvailable);
    EXPECT_TRUE(r.alphaId.bPresent);
    TASK_ASSERT(ASSERT_EQ(11, r.alphaId.stringLen));
    EXPECT_EQ(0x81, static_cast<UINT8>(r.alphaId.string[0]));
    EXPECT_EQ(title, Text(r.alphaId.string + 1, 10));
    EXPECT_EQ(3, r.menuItemCount);
    EXPECT_TRUE(r.menuItem[0].bValid);
    EXPECT_EQ(5, r.menuItem[0].itemId);
    EXPECT_EQ("One",
              Text(reinterpret_cast<const char*>(r.menuItem[0].text), r.menuItem[0].textLen));
    EXPECT_EQ(SIMATK_MENU_ITEM_TEXT_MAX, r.menuItem[1].textLen);  // cut to the item's room
    EXPECT_EQ(SIMATK_MENU_ITEM_TEXT_MAX, r.menuItem[2].textLen);  // a long UCS2 item is not copied
    EXPECT_EQ(0xFF, r.menuItem[2].text[0]);
    EXPECT_EQ(3, r.itemNextActionIndiList.listCount);
    EXPECT_EQ(0x24, r.itemNextActionIndiList.list[0]);
    EXPECT_FALSE(r.lastItemInList.bValid);
    EXPECT_TRUE(ModemNimbSimAtkSendSetupMenuRsp(SimAtkResultWord(Result(0))));

    // The card removes its menu: one empty item reaches the client.
    SetupMenu_t none{};
    Card(none);
    TASK_ASSERT(ASSERT_EQ(2u, gCmds.size()));
    const auto removal = As<SimAtkSetupMenuIndData>(gCmds[1]);
    EXPECT_FALSE(removal.alphaId.bPresent);
    EXPECT_EQ(1, removal.menuItemCount);
    EXPECT_FALSE(removal.menuItem[0].bValid);
    EXPECT_EQ(0, removal.menuItem[0].textLen);
    EXPECT_EQ(0, removal.itemNextActionIndiList.listCount);
    // A menu beyond the record's 40 items never reaches the client.
    SetupMenu_t big{};
    big.items.listSize = 41;
    for (int i = 0; i < 41; ++i) big.items.pItemList[i] = Str(one);
    Card(big);
    EXPECT_EQ(2u, gCmds.size());
  });
}

TEST(ModemNimbSat, SelectItemTakesEveryItemTheDefaultAndTheKitsAnswer) {
  RunInKernel([] {
    Boot();
    std::string title = "Pick", a = "A", empty;
    SelectItem_t k{};
    k.isAlphaIdProvided = true;
    k.title = Str(title);
    k.defaultItem = 2;
    k.items.listSize = 2;
    k.items.pItemIdList[0] = 1;
    k.items.pItemList[0] = Str(a);
    k.items.pItemIdList[1] = 2;
    k.items.pItemList[1] = Str(empty);
    Card(k);
    TASK_ASSERT(ASSERT_EQ(1u, gCmds.size()));
    const auto r = As<SimAtkSelectItemIndData>(gCmds[0]);
    EXPECT_TRUE(r.commandDetail.u.cqSelectItem.bPresentationTypeSpecified);
    EXPECT_EQ(SIMATK_PRESENTATION_TYPE_DATA_VALUE, r.commandDetail.u.cqSelectItem.presentationType);
    EXPECT_EQ("Pick", Text(r.alphaId.string, r.alphaId.stringLen));
    EXPECT_EQ(2, r.itemIdentifier);
    EXPECT_TRUE(r.menuItem[1].bValid);  // every item of a selection is valid
    EXPECT_EQ(0, r.menuItem[1].textLen);
    SimAtkSelectItemRspData rsp{};
    rsp.result = Result(0);
    rsp.itemIdentifier = 2;
    EXPECT_TRUE(ModemNimbSimAtkSendSelectItemRsp(&rsp));
    EXPECT_EQ(SATK_EVENT_SELECT_ITEM, LastResponse().event);
    EXPECT_EQ(2, LastResponse().menuID);
    EXPECT_EQ(1, DebugLinesWith("SATKCmdResp return TRUE"));
    EXPECT_FALSE(ModemNimbSimAtkSendSelectItemRsp(&rsp));  // answered already
    EXPECT_EQ(1, DebugLinesWith("SATKCmdResp return FALSE"));
  });
}

TEST(ModemNimbSat, GetInkeyAndGetInputKindsAndTheCodingOfTheirAnswers) {
  RunInKernel([] {
    Boot();
    struct Kind {
      SATKInKeyType_t kit;
      SimAtkInKeyType inKey;
      BOOL alphabetSet;
      UINT8 alphabet;
    };
    const Kind inkeys[] = {
        {SATK_INKEY_YES_NO, SIMATK_INKEY_TYPE_YES_NO_REQUESTED, FALSE, 0},
        {SATK_INKEY_DIGITS, SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED, FALSE, 1},
        {SATK_INKEY_SMS_DEFAULT, SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED, TRUE, 1},
        {SATK_INKEY_UCS2, SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED, TRUE, 2},
        {SATK_INKEY_DIGITS_UCS2, SIMATK_INKEY_TYPE_CHARACTER_SET_ENABLED, TRUE, 2}};
    for (const Kind& c : inkeys) {
      GetInkey_t k{};
      k.inKeyType = c.kit;
      Card(k);
      const auto r = As<SimAtkGetInKeyIndData>(gCmds.back());
      EXPECT_EQ(c.inKey, r.commandDetail.u.cqGetInKey.inKeyType) << c.kit;
      EXPECT_EQ(c.alphabetSet, r.commandDetail.u.cqGetInKey.bUsingAlphabetSet) << c.kit;
      EXPECT_EQ(c.alphabet, r.commandDetail.u.cqGetInKey.alphabetType) << c.kit;
      EXPECT_FALSE(r.text.bPresent);  // a zero start fill
    }
    // The key's coding goes with the answer.
    const std::pair<SimAtkAlphabetFormat, Unicode_t> keyCodings[] = {
        {SIMATK_ALPHABET_FROMAT_SMS_DEFAULT, UNICODE_GSM},
        {SIMATK_ALPHABET_FROMAT_8BIT_DATA, UNICODE_UCS1},
        {SIMATK_ALPHABET_FROMAT_UCS2, UNICODE_UCS2},
        {SIMATK_ALPHABET_FROMAT_RESERVED, UNICODE_RESERVED}};
    for (const auto& [format, type] : keyCodings) {
      SimAtkGetInKeyRspData rsp{};
      rsp.text.dcs.alphabetFormat = format;
      rsp.text.stringLen = 1;
      rsp.text.string[0] = 'Y';
      ModemNimbSimAtkSendGetInKeyRsp(&rsp);
      EXPECT_EQ(type, LastResponse().textType);
      EXPECT_EQ((Bytes{'Y'}), LastResponse().text);
    }

    // GET INPUT: the coding asked for decides the answer's.
    struct Input {
      SATKInKeyType_t kit;
      bool packed;
      Unicode_t answer;
    };
    const Input inputs[] = {{SATK_INKEY_SMS_DEFAULT, true, UNICODE_GSM},
                            {SATK_INKEY_SMS_DEFAULT, false, UNICODE_UCS1},
                            {SATK_INKEY_UCS2, true, UNICODE_UCS2},
                            {SATK_INKEY_DIGITS_UCS2, false, UNICODE_UCS2}};
    std::string dflt = "12";
    for (const Input& c : inputs) {
      GetInput_t k{};
      k.inPutType = c.kit;
      k.isPacked = c.packed;
      k.minLen = 1;
      k.maxLen = 8;
      k.defaultSATKStr = Str(dflt);
      Card(k);
      const auto r = As<SimAtkGetInputIndData>(gCmds.back());
      EXPECT_EQ(c.packed ? FALSE : TRUE, r.commandDetail.u.cqGetInput.bUserInputUnpackedFormat);
      EXPECT_TRUE(r.defaultText.bPresent);
      EXPECT_EQ("12", Text(r.defaultText.string, r.defaultText.stringLen));
      EXPECT_EQ(c.kit == SATK_INKEY_DIGITS_UCS2 ? TRUE : FALSE, r.defaultText.bDigitOnly);
      EXPECT_EQ(8, r.responseLength.max);
      SimAtkGetInputRspData rsp{};
      rsp.text.stringLen = 2;
      ModemNimbSimAtkSendGetInputRsp(&rsp);
      EXPECT_EQ(c.answer, LastResponse().textType) << c.kit << " packed " << c.packed;
    }
  });
}

TEST(ModemNimbSat, RefreshListsTheChangedFilesAndRereadsTheProviderNameOnce) {
  RunInKernel([] {
    Boot();
    Refresh_t k{};
    k.refreshType = SIMATK_CMD_QUALI_REFRESH_FILE_CHANGE_NOTIFICATION;
    k.number_of_file = 4;
    k.changed_file[0] = {3, {0x3F00, 0x7F20, 0x6F46}};
    k.changed_file[1] = {2, {0x3F00, 0x6F07}};
    k.changed_file[2] = {3, {0x3F00, 0x7F20, 0x6F46}};
    k.changed_file[3] = {0, {}};  // a path that names no file
    Card(k);
    TASK_ASSERT(ASSERT_EQ(1u, gCmds.size()));
    const auto r = As<SimAtkRefreshIndData>(gCmds[0]);
    EXPECT_EQ(SIMATK_CMD_QUALI_REFRESH_FILE_CHANGE_NOTIFICATION, r.commandDetail.u.cqRefresh);
    EXPECT_EQ(4, r.fileList.fileIdCount);
    EXPECT_EQ(0x6F46, r.fileList.fileId[0]);
    EXPECT_EQ(0x6F07, r.fileList.fileId[1]);
    EXPECT_EQ(SIM_EFILE_INVALID, r.fileList.fileId[3]);
    EXPECT_EQ(1u, ModemLines("SIM_SendReadSvcProvNameReq 26").size());
  });
}

TEST(ModemNimbSat, HandedOverRecordsAreReleasedAndConvertedFirst) {
  RunInKernel([] {
    Boot();
    const size_t blocks = KitHeapLiveBlocks();
    std::string ucs = "ab", fixed = "c\x80";
    SendSs_t ss{};
    ss.isAlphaIdProvided = true;
    ss.text = Str(ucs, UNICODE_80);
    ss.num = {1, 1, 8, "**21*12#"};
    Card(ss);
    SendUssd_t ussd{};
    ussd.isAlphaIdProvided = false;
    ussd.text = Str(fixed);
    ussd.num.dcs = 0x48;  // UCS2 in bits 3-2
    ussd.num.len = 99;
    std::memcpy(ussd.num.Num, "*100#", 6);
    Card(ussd);
    SetupCall_t call{};
    call.callType = SIMATK_CMD_QUALI_SETUP_CALL_PUTTING_ALL_OTHER_CALLS_ON_HOLD;
    call.num = {1, 1, "+4930123"};
    call.IsConfirmAlphaIdProvided = true;
    call.confirmPhaseStr = Str(fixed);
    call.setupPhaseStr = Str(fixed);
    call.confirmPhaseIcon = {1, true, true};
    Card(call);
    SendMOSMS_t sms{};
    sms.sca_ton_npi = 0x91;
    sms.sca_len = 4;
    std::memcpy(sms.sca_number, "\x94\x71\x00\xF9", 4);
    sms.pdu_len = 3;
    std::memcpy(sms.pdu, "\x01\x02\x03", 3);
    Card(sms);
    EXPECT_EQ(blocks, KitHeapLiveBlocks());  // the records and their texts are released
    TASK_ASSERT(ASSERT_EQ(4u, gCmds.size()));

    const auto s = As<SimAtkSendSsIndData>(gCmds[0]);
    EXPECT_TRUE(s.alphaId.bPresent);
    EXPECT_EQ(std::string("\x80"
                          "ab"),
              Text(s.alphaId.string, s.alphaId.stringLen));
    EXPECT_EQ("**21*12#", Text(s.ssString.string, s.ssString.stringLen));
    EXPECT_EQ(1, s.ssString.ton);

    const auto u = As<SimAtkSendUssdIndData>(gCmds[1]);
    EXPECT_FALSE(u.alphaId.bPresent);
    EXPECT_EQ(0, u.alphaId.stringLen);
    EXPECT_EQ(SIMATK_ALPHABET_FROMAT_UCS2, u.ussdString.dcs.alphabetFormat);
    EXPECT_EQ(0x48, u.ussdString.dcs.rawDcs);
    EXPECT_EQ("*100#", Text(u.ussdString.ussdString, u.ussdString.ussdStringLen));

    const auto c = As<SimAtkSetupCallIndData>(gCmds[2]);
    EXPECT_EQ(SIMATK_CMD_QUALI_SETUP_CALL_PUTTING_ALL_OTHER_CALLS_ON_HOLD,
              c.commandDetail.u.cqSetupCall);
    EXPECT_EQ("+4930123", Text(c.address.diallingNumber, c.address.diallingNumberLen));
    EXPECT_FALSE(c.address.bBcdFormat);
    EXPECT_EQ(SIMATK_TIME_UNIT_MINUTES, c.duration.timeUnit);
    EXPECT_EQ(0, c.duration.timeInterval);
    EXPECT_TRUE(c.userConfirmPhaseAlphaId.bPresent);
    EXPECT_EQ(std::string("c\0", 2),
              Text(c.userConfirmPhaseAlphaId.string, c.userConfirmPhaseAlphaId.stringLen));
    EXPECT_FALSE(c.callSetupPhaseAlphaId.bPresent);
    EXPECT_EQ(2, c.callSetupPhaseAlphaId.stringLen);  // kept although not provided
    EXPECT_TRUE(c.userConfirmPhaseIconId.bPresent);
    // A set-up call's icon does not change its answer.
    ModemNimbSimAtkSendSetupCallRsp(SimAtkResultWord(Result(0)));
    EXPECT_EQ(SATK_Result_CmdSuccess, LastResponse().result1);

    const auto m = As<SimAtkSendSmsIndData>(gCmds[3]);
    EXPECT_TRUE(m.alphaIdPresent);  // no text: present and empty
    EXPECT_EQ(0, m.alphaId.stringLen);
    EXPECT_EQ(1, m.address.ton);
    EXPECT_EQ(1, m.address.npi);
    EXPECT_EQ(8, m.address.diallingNumberLen);
    EXPECT_TRUE(m.address.bBcdFormat);
    EXPECT_EQ(0, std::memcmp(m.address.diallingNumber, "\x94\x71\x00\xF9", 4));
    EXPECT_EQ(SIMATK_SMS_TPDU_TYPE_SUBMIT_TPDU, m.smsTpud.tpduType);
    EXPECT_EQ(3, m.smsTpud.dataLen);
    EXPECT_EQ(3, m.tpduDataLen);
    EXPECT_EQ(0, std::memcmp(m.tpduData, "\x01\x02\x03", 3));
  });
}

TEST(ModemNimbSat, BrowserIdleTextDtmfAndLanguageCommands) {
  RunInKernel([] {
    Boot();
    std::string alpha = "Go", text = "Web";
    LaunchBrowserReq_t b{};
    b.browser_action = SIMATK_CMD_QUALI_USE_EXISTING_BROWSER;
    std::snprintf(b.url, sizeof b.url, "http://example.org/");
    b.bearer_length = 2;
    b.bearer[0] = SIMATK_BEARER_GPRS;
    b.bearer[1] = SIMATK_BEARER_CSD;
    b.prov_length = 1;
    b.prov_file[0].prov_file_len = 4;
    std::memcpy(b.prov_file[0].prov_file_data, "\x3F\x00\x7F\x20", 4);
    b.text = Str(text);
    b.alpha_id = Str(alpha);
    Card(b);
    std::string idle(300, 'i');
    IdleModeText_t i{};
    i.stkStr = Str(idle);
    Card(i);
    SendStkDtmf_t d{};
    std::snprintf(d.dtmf, sizeof d.dtmf, "1234p5");
    Card(d);
    SimNetSatkProvideLanguage(10);
    WaitMs(100);
    TASK_ASSERT(ASSERT_EQ(4u, gCmds.size()));

    const auto l = As<SimAtkLaunchBrowserIndData>(gCmds[0]);
    EXPECT_EQ(SIMATK_CMD_QUALI_USE_EXISTING_BROWSER, l.commandDetail.u.cqLaunchBrowser);
    EXPECT_STREQ("http://example.org/", l.URL.string);
    EXPECT_EQ(SIMATK_BEARER_GPRS, l.bearer.bearerList[0]);
    EXPECT_EQ(1, l.provisioningRefCount);
    EXPECT_EQ(0, std::memcmp(l.provisioningRef[0].provisioningFilePath, "\x3F\x00\x7F\x20", 4));
    EXPECT_EQ("Web", Text(l.text.string, l.text.stringLen));
    EXPECT_TRUE(l.alphaId.bPresent);  // the card gave its own
    EXPECT_EQ("Go", Text(l.alphaId.string, l.alphaId.stringLen));

    const auto t = As<SimAtkSetupIdleModeTextIndData>(gCmds[1]);
    EXPECT_EQ(274, t.text.stringLen);

    const auto dt = As<SimAtkSendDtmfCommandIndData>(gCmds[2]);
    EXPECT_FALSE(dt.alphaId.bPresent);
    EXPECT_EQ("1234p5", Text(dt.dtmfString.szDtmfTone, dt.dtmfString.stringLen));

    EXPECT_EQ(SIMATK_EVENT_PROVIDE_LOCAL_INFO_IND, gCmds[3].type);
    const auto p = As<SimAtkProvideLocalInfoIndData>(gCmds[3]);
    EXPECT_EQ(SIMATK_CMD_QUALI_PROVIDE_LANGUAGE_SETTING, p.commandDetail.u.cqProvideLocalInfo);
    const std::pair<SimAtkLangaugeType, const char*> languages[] = {
        {SIMATK_LP_ENGLISH, "en"},
        {SIMATK_LP_GREEK, "gr"},
        {SIMATK_LP_POLISH, "po"},
        {static_cast<SimAtkLangaugeType>(20), "xu"}};
    for (const auto& [language, letters] : languages) {
      SimAtkProvideLocalInfoRspData rsp{};
      rsp.langInfo = language;
      ModemNimbSimAtkSendProvideLocalInfoRsp(&rsp);
      EXPECT_EQ(SATK_EVENT_PROV_LOCAL_LANG, LastResponse().event);
      EXPECT_EQ(Bytes(letters, letters + 2), LastResponse().text) << letters;
    }
  });
}

// ---- Results ------------------------------------------------------------------------------------

TEST(ModemNimbSat, ResultsAndAdditionalInformationMapToTheKitsCodes) {
  const std::pair<UINT8, UINT8> general[] = {
      {0, 0},   {1, 0},   {2, 0},   {3, 3},   {4, 4},   {5, 5},   {6, 20},  {15, 20}, {16, 10},
      {17, 11}, {18, 12}, {19, 13}, {20, 14}, {21, 20}, {32, 20}, {33, 21}, {34, 22}, {35, 23},
      {36, 20}, {37, 25}, {38, 26}, {39, 20}, {47, 20}, {48, 30}, {49, 31}, {50, 32}, {51, 33},
      {52, 52}, {53, 20}, {54, 36}, {55, 37}, {56, 20}, {57, 39}, {58, 20}, {255, 20}};
  for (const auto& [gen, r1] : general) {
    UINT8 a = 0xEE, b = 0xEE;
    __ModemNimbgetStkResult(SimAtkResultWord(Result(gen)), &a, &b);
    EXPECT_EQ(r1, a) << static_cast<int>(gen);
  }
  const std::pair<UINT8, UINT8> additional[] = {{0, 0},   {4, 4},   {5, 72},    {6, 6},   {9, 9},
                                                {10, 72}, {71, 72}, {145, 145}, {255, 72}};
  for (const auto& [me, r2] : additional) {
    UINT8 a = 0, b = 0;
    __ModemNimbgetStkResult(SimAtkResultWord(Result(33, me)), &a, &b);
    EXPECT_EQ(r2, b) << static_cast<int>(me);
  }
}

TEST(ModemNimbSat, UssdAndSetupCallResponsesOverrideTheirCodes) {
  RunInKernel([] {
    Boot();
    ModemNimbSimAtkSendUssdRsp(SimAtkResultWord(Result(55, 71)));
    EXPECT_EQ(SATK_Result_USSDError, LastResponse().result1);
    EXPECT_EQ(SATK_Result_UnknowAlphabet, LastResponse().result2);
    ModemNimbSimAtkSendUssdRsp(SimAtkResultWord(Result(33, 71)));
    EXPECT_EQ(SATK_Result_Invalid2, LastResponse().result2);
    struct Case {
      UINT8 gen, me, r1;
    };
    const Case calls[] = {{32, 2, SATK_Result_Busy_On_Call},
                          {33, 145, SATK_Result_User_Busy},
                          {33, 2, SATK_Result_NetUnableToProcessCmd},
                          {32, 145, SATK_Result_MeUnableToProcessCmd}};
    for (const Case& c : calls) {
      ModemNimbSimAtkSendSetupCallRsp(SimAtkResultWord(Result(c.gen, c.me)));
      EXPECT_EQ(SATK_EVENT_SETUP_CALL, LastResponse().event);
      EXPECT_EQ(c.r1, LastResponse().result1)
          << static_cast<int>(c.gen) << "/" << static_cast<int>(c.me);
    }
  });
}

// ---- Envelopes ----------------------------------------------------------------------------------

TEST(ModemNimbSat, CallControlOfACallGoesWithTheVoiceCapabilitiesAndComesBackConfirmed) {
  RunInKernel([] {
    Boot();
    SimNetSatkControl control;
    control.alpha = {'O', 'K'};
    SimNetSatkSetControl(control);
    SimAtkCallControlReqData req{};
    req.bAddressPresent = TRUE;
    req.u.address.ton = static_cast<SimTypeOfNumber>(6);        // beyond 4: sent as 5
    req.u.address.npi = static_cast<SimNumberingPlanIdent>(2);  // not a plan kept: 0
    req.u.address.diallingNumberLen = 5;
    std::memcpy(req.u.address.diallingNumber, "12345", 5);
    req.subAddress.subAddressLen = 25;
    std::memset(req.subAddress.subAddress, 0x21, 25);
    EXPECT_TRUE(ModemNimbSimAtkSendCallControlReq(&req));
    const auto lines = ModemLines("SATK_SendCcSetupReq");
    TASK_ASSERT(ASSERT_EQ(1u, lines.size()));
    std::string sub;
    for (int i = 0; i < STK_CC_SUBADDR_SEND_MAX; ++i) sub += "21";  // cut to 19 bytes
    EXPECT_EQ("SATK_SendCcSetupReq " + std::to_string(vaziZez_client_id) +
                  " ton 5 npi 0 12345 bc1 A0" + std::string(30, '0') + " sub " + sub + " bc2 " +
                  std::string(32, '0') + " rpt 0 orig 1",
              lines[0]);
    EXPECT_EQ(1u, ModemLines("MNCC_ResetVoiceBCs").size());
    WaitMs(300);
    TASK_ASSERT(ASSERT_EQ(1u, gCmds.size()));
    EXPECT_EQ(SIMATK_EVENT_CALL_CONTROL_CNF, gCmds[0].type);
    const auto c = As<SimAtkCallControlCnfData>(gCmds[0]);
    EXPECT_EQ(SIMATK_SUCCESS, c.eventStatus);
    EXPECT_EQ(SIMATK_CALL_CONTROL_R_ALLOWED_NO_MOD, c.callControlResult);
    EXPECT_TRUE(c.bAddressPresent);
    EXPECT_EQ(5, c.u.address.ton);
    EXPECT_EQ("12345", Text(c.u.address.diallingNumber, c.u.address.diallingNumberLen));
    EXPECT_EQ(1, c.ccp1.dataLen);  // up to the capability's first 0 byte
    EXPECT_EQ(static_cast<char>(0xA0), c.ccp1.data[0]);
    EXPECT_EQ(0, c.ccp2.dataLen);
    EXPECT_TRUE(c.bSubAddressPresent);
    EXPECT_EQ(19, c.subAddress.subAddressLen);
    EXPECT_TRUE(c.alphaIdentifier.bPresent);
    EXPECT_EQ(SIMATK_ALPHABET_FROMAT_8BIT_DATA, c.alphaIdentifier.dcs.alphabetFormat);
    EXPECT_EQ("OK", Text(c.alphaIdentifier.string, c.alphaIdentifier.stringLen));

    // A busy toolkit and a card error come back without a result.
    const std::pair<StkCallControlResult_t, SimAtkEventStatus> failures[] = {
        {STK_CC_TOOLKIT_BUSY, SIMATK_CARD_BUSY}, {STK_CC_SIM_ERROR, SIMATK_ERROR}};
    for (const auto& [result, status] : failures) {
      control.result = result;
      SimNetSatkSetControl(control);
      ModemNimbSimAtkSendCallControlReq(&req);
      WaitMs(300);
      const auto f = As<SimAtkCallControlCnfData>(gCmds.back());
      EXPECT_EQ(status, f.eventStatus);
      EXPECT_EQ(SIMATK_CALL_CONTROL_R_RESERVED, f.callControlResult);
    }
  });
}

TEST(ModemNimbSat, CallControlOfSsAndUssdStringsAndOfShortMessages) {
  RunInKernel([] {
    Boot();
    auto ss = [](const char* s) {
      SimAtkCallControlReqData req{};
      req.bSsStringPresent = TRUE;
      req.u.ssString.stringLen = static_cast<UINT8>(std::strlen(s));
      std::memcpy(req.u.ssString.string, s, req.u.ssString.stringLen);
      ModemNimbSimAtkSendCallControlReq(&req);
    };
    ss("**21*+4930#");
    ss("*#21#");
    ss("**21*0301#");
    const auto lines = ModemLines("SATK_SendCcSsReq");
    TASK_ASSERT(ASSERT_EQ(3u, lines.size()));
    const std::string id = std::to_string(vaziZez_client_id);
    EXPECT_EQ("SATK_SendCcSsReq " + id + " type 91 AA124A39B0 orig 1", lines[0]);
    EXPECT_EQ("SATK_SendCcSsReq " + id + " type FF BA12FB orig 1", lines[1]);
    EXPECT_EQ("SATK_SendCcSsReq " + id + " type 81 AA120A03B1 orig 1", lines[2]);
    WaitMs(300);
    TASK_ASSERT(ASSERT_EQ(3u, gCmds.size()));
    const auto c = As<SimAtkCallControlCnfData>(gCmds[0]);
    EXPECT_TRUE(c.bSsStringPresent);
    EXPECT_EQ(1, c.u.ssString.ton);  // type 0x91
    EXPECT_EQ(1, c.u.ssString.npi);
    EXPECT_EQ("**21*4930#", Text(c.u.ssString.string, c.u.ssString.stringLen));

    SimAtkCallControlReqData ussd{};
    ussd.bUssdStringPresent = TRUE;
    ussd.u.ussdString.ussdStringLen = 200;  // the string's own length counts
    std::memcpy(ussd.u.ussdString.ussdString, "*100#", 6);
    ModemNimbSimAtkSendCallControlReq(&ussd);
    EXPECT_EQ("SATK_SendCcUssdReq " + id + " dcs 44 2A31303023 orig 1",
              ModemLines("SATK_SendCcUssdReq").at(0));
    WaitMs(300);
    const auto u = As<SimAtkCallControlCnfData>(gCmds.back());
    EXPECT_TRUE(u.bUssdStringPresent);
    EXPECT_EQ(SIMATK_ALPHABET_FROMAT_8BIT_DATA, u.u.ussdString.dcs.alphabetFormat);
    EXPECT_EQ(0x44, u.u.ussdString.dcs.rawDcs);
    EXPECT_EQ("*100#", Text(u.u.ussdString.ussdString, u.u.ussdString.ussdStringLen));

    SimAtkMoSmsControlReqData sms{};
    sms.address1 = {
        static_cast<SimTypeOfNumber>(1), static_cast<SimNumberingPlanIdent>(1), 4, TRUE, {}};
    std::memcpy(sms.address1.diallingNumber, "\x94\x71", 2);
    sms.address2 = {
        static_cast<SimTypeOfNumber>(0), static_cast<SimNumberingPlanIdent>(5), 5, FALSE, {}};
    std::memcpy(sms.address2.diallingNumber, "12*4#", 5);
    ModemNimbSimAtkSendMoSmsControlReq(&sms);
    EXPECT_EQ("SATK_SendCcSmsReq " + id + " sc 91 9471 dest 85 214AFB orig 0",
              ModemLines("SATK_SendCcSmsReq").at(0));
    EXPECT_EQ(1, DebugLinesWith("ModemNimbSat  ::NPI Value is wrong..!!"));
    SimNetSatkControl busy;
    busy.result = STK_CC_TOOLKIT_BUSY;
    SimNetSatkSetControl(busy);
    ModemNimbSimAtkSendMoSmsControlReq(&sms);
    WaitMs(300);
    TASK_ASSERT(ASSERT_EQ(6u, gCmds.size()));
    EXPECT_EQ(SIMATK_EVENT_MO_SMS_CONTROL_CNF, gCmds[4].type);
    const auto ok = As<SimAtkMoSmsControlCnfData>(gCmds[4]);
    EXPECT_EQ(SIMATK_SUCCESS, ok.eventStatus);
    EXPECT_EQ(SIMATK_MO_SMS_CONTROL_R_ALLOWED_NO_MOD, ok.moSmsControlResult);
    EXPECT_EQ("4917", Text(ok.address1.diallingNumber, ok.address1.diallingNumberLen));
    EXPECT_EQ(1, ok.address1.ton);
    EXPECT_EQ("12*4#", Text(ok.address2.diallingNumber, ok.address2.diallingNumberLen));
    const auto refused = As<SimAtkMoSmsControlCnfData>(gCmds[5]);
    EXPECT_EQ(SIMATK_CARD_BUSY, refused.eventStatus);
    EXPECT_EQ(SIMATK_MO_SMS_CONTROL_R_NOT_ALLOWED, refused.moSmsControlResult);
  });
}

TEST(ModemNimbSat, EventDownloadsAndTheCardsEventList) {
  RunInKernel([] {
    Boot();
    auto download = [](SimAtkEventDownloadType type, UINT8 value) {
      SimAtkEventDownloadReqData d{};
      d.eventDownloadType = type;
      if (type == SIMATK_EVENT_DW_TYPE_LANGUAGE_SELECTION)
        d.u.languageSelection.language.language = static_cast<SimAtkLangaugeType>(value);
      if (type == SIMATK_EVENT_DW_TYPE_BROWSER_TERMINATION)
        d.u.browserTermination.browserTerminationCause =
            static_cast<SimAtkBrowserTerminationCause>(value);
      EXPECT_TRUE(ModemNimbSimAtkSendEventDownloadReq(&d));
    };
    download(SIMATK_EVENT_DW_TYPE_USER_ACTIVITY, 0);
    download(SIMATK_EVENT_DW_TYPE_IDLE_SCREEN_AVAILABLE, 0);
    download(SIMATK_EVENT_DW_TYPE_LANGUAGE_SELECTION, SIMATK_LP_ENGLISH);
    download(SIMATK_EVENT_DW_TYPE_LANGUAGE_SELECTION, 16);
    download(SIMATK_EVENT_DW_TYPE_BROWSER_TERMINATION, SIMATK_BROWSER_TERMINATED_BY_USER);
    download(SIMATK_EVENT_DW_TYPE_BROWSER_TERMINATION, SIMATK_BROWSER_TERMINATED_BY_ERROR);
    download(SIMATK_EVENT_DW_TYPE_MT_CALL, 0);  // not sent
    std::vector<std::string> sent;
    for (const std::string& l : SimModemCalls())
      if (l.compare(0, 10, "SATK_SendU") == 0 || l.compare(0, 10, "SATK_SendI") == 0 ||
          l.compare(0, 10, "SATK_SendL") == 0 || l.compare(0, 10, "SATK_SendB") == 0)
        sent.push_back(l);
    EXPECT_EQ(
        (std::vector<std::string>{"SATK_SendUserActivityEvent", "SATK_SendIdleScreenAvaiEvent",
                                  "SATK_SendLangSelectEvent 656E", "SATK_SendLangSelectEvent 0000",
                                  "SATK_SendBrowserTermEvent 1", "SATK_SendBrowserTermEvent 0"}),
        sent);

    SimNetSatkSetupEventList(0x01B0, 10);
    SimNetSatkSetupEventList(0x0001, 20);
    WaitMs(100);
    TASK_ASSERT(ASSERT_EQ(2u, gCmds.size()));
    const auto e = As<SimAtkSetupEventListIndData>(gCmds[0]);
    EXPECT_EQ(SIMATK_CMD_TYPE_SETUP_EVENT_LIST, e.commandDetail.commandType);
    EXPECT_EQ((Bytes{4, 5, 7, 8}),
              Bytes(e.eventList.list, e.eventList.list + e.eventList.eventListCount));
    EXPECT_EQ(0, As<SimAtkSetupEventListIndData>(gCmds[1]).eventList.eventListCount);
  });
}

TEST(ModemNimbSat, MenuSelectionMessageAnswersTheKitAndEndsTheSessionOfATestCard) {
  RunInKernel([] {
    Boot();
    SimAtkMenuSelectionReqData sel{};
    sel.itemIdentifier = 3;
    sel.bRequestHelp = TRUE;
    SimNetBroadcastRaw(MSG_SATK_EVENT_MENU_SELECTION, &sel, sizeof sel, 10);
    WaitMs(100);
    EXPECT_EQ(SATK_EVENT_MENU_SELECTION, LastResponse().event);
    EXPECT_EQ(0, LastResponse().clientID);
    EXPECT_EQ(1, LastResponse().result1);  // help asked
    EXPECT_EQ(3, LastResponse().menuID);
    EXPECT_TRUE(gCmds.empty());
    SimNetSetSimType(SIMTYPE_TEST_SIM);
    SimNetBroadcastRaw(MSG_SATK_EVENT_MENU_SELECTION, &sel, sizeof sel, 10);
    SimNetSatkSessionEnd(20);
    WaitMs(100);
    TASK_ASSERT(ASSERT_EQ(2u, gCmds.size()));
    for (const Cmd& c : gCmds) {
      EXPECT_EQ(SIMATK_EVENT_END_PRAOCTIVE_SESSION_IND, c.type);
      EXPECT_EQ(SIMATK_CMD_TYPE_END_PROACTIVE_SESSION,
                As<SimAtkEndProactiveSessionIndData>(c).commandType);
    }
    // The client's own menu selection goes with the task's client id.
    EXPECT_TRUE(ModemNimbSimAtkSendMenuSelectionReq(&sel));
    EXPECT_EQ(vaziZez_client_id, LastResponse().clientID);
  });
}

TEST(ModemNimbSat, DamagedToolkitMessagesAreDroppedUntouched) {
  RunInKernel([] {
    Boot();
    const UINT8 shortPayload[3] = {SATK_EVENT_DISPLAY_TEXT, 0, 0};
    SimNetBroadcastRaw(MSG_SATK_EVENT_DISPLAY_TEXT, shortPayload, sizeof shortPayload, 10);
    // A SEND SS record on the DISPLAY TEXT id is neither read nor freed.
    SATK_EventData_t wrongKind{};
    wrongKind.msgType = SATK_EVENT_SEND_SS;
    SendSs_t kept{};
    wrongKind.u.send_ss = &kept;
    SimNetBroadcastRaw(MSG_SATK_EVENT_DISPLAY_TEXT, &wrongKind, sizeof wrongKind, 20);
    SATK_EventData_t noRecord{};
    noRecord.msgType = SATK_EVENT_GET_INKEY;
    SimNetBroadcastRaw(MSG_SATK_EVENT_GET_INKEY, &noRecord, sizeof noRecord, 30);
    const UINT8 shortControl[4] = {};
    SimNetBroadcastRaw(MSG_STK_CALL_CONTROL_SETUP_RSP, shortControl, sizeof shortControl, 40);
    SimNetBroadcastRaw(MSG_SIM_MMI_SETUP_EVENT_IND, shortControl, 1, 50);
    WaitMs(200);
    EXPECT_TRUE(gCmds.empty());
    EXPECT_EQ(2, DebugLinesWith("no payload"));
    EXPECT_EQ(2, DebugLinesWith("refused"));
  });
}

}  // namespace
}  // namespace simattest
