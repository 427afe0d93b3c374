// Tests of the network adaptation and the OEM network port against the
// simulated network: start-up with its band, attach and radio choices (the
// factory items of the NV backup block included), registration records in
// both domains with the operator name table and the national-roaming
// exceptions, manual and automatic selection, the operator search, signal
// levels and their five-sample window, cell changes, network time and
// names, the service-provider name and the home zone.
#include <gtest/gtest.h>

#include <cstring>

#include "ModemNimbNetwork.h"
#include "NvBackup.h"
#include "OemTapiNetwork.h"
#include "TelTestSupport.h"

using namespace teltest;

namespace {

using Lines = std::vector<std::string>;

// Start-up reads the factory items of the NV backup block, which lives on
// the board's NAND: every test here runs with a formatted board.
template <class Base>
class OnBoard : public Base {
 protected:
  // Built by the member initialiser, so the board exists before a test body runs, and owned by the
  // fixture, so it lasts until the test object is destroyed. Taking the base as a template
  // parameter lets plain and parameterised fixtures share it.
  std::unique_ptr<hostnand::NandChip> nand_ = BoardNand();
};

class Network : public OnBoard<::testing::Test> {};

// Gathers selection, search and general network lines in one list, keeping their relative order.
// The names are beginnings of trace lines: "TapiNetwork" also covers error, cell, signal and
// network-time indications. The function must be called as teltest::Lines because the alias above
// hides its name here.
Lines NetworkEvents() {
  return Lines{teltest::Lines({"TapiSelectNetwork", "TapiSearchNetwork", "TapiNetwork"})};
}

// Narrower than NetworkEvents: it takes registration indications and leaves out the confirmations
// of a manual selection, which begin with TapiSelectNetworkCnf.
Lines Registrations() { return teltest::Lines({"TapiSelectNetworkInd"}); }

// A home network 214-04 ("HomeNet") as the serving network, started and
// registered.
int StartHome() {
  // The index AddNetwork returns selects the serving network and is handed on to the caller. Tests
  // that need a signal indication with known values set the signal before they call this.
  int home = AddNetwork("21404", "HomeNet");
  StartNetworkOn(home);
  return home;
}

// Packs decimal codes, MCC in the upper 16 bits and MNC in the lower: 214 and 4 give 0x00D60004.
// The NV items and baseband messages use swapped decimal digits instead (0x12F4, 0x40), so the two
// forms must not be mixed. The record is cleared first so that fields not set here read as zero.
TapiSystemId SystemIdOf(UINT32 mcc, UINT32 mnc) {
  TapiSystemId s;
  std::memset(&s, 0, sizeof s);
  s.systemType = TAPI_SYSTEM_GSM;
  s.systemId = (mcc << 16) | mnc;
  return s;
}

// ---- Start-up -----------------------------------------------------------------------------------

TEST_F(Network, StartUpSetsBandAttachModeAndPowersUpInOrder) {
  // Both traces are copied out while the simulated kernel runs and compared after it has ended.
  // The modem trace shows the order of baseband calls, the other one what reached the telephony
  // layer.
  Lines modem, regs;
  RunInKernel([&] {
    BootTelephony();
    // Level 60 lies in the range that the GSM level table below converts to 90 per cent, and
    // quality 20 passes unchanged, hence (90,20) in the expected lines.
    SimNetSetSignal(60, 20, 1);
    StartHome();
    modem = ModemLines("");
    regs = NetworkEvents();
  });
  int band = -1;
  // The position of the band call is looked up rather than fixed, since booting may trace other
  // calls before it. The two assertions that follow stop the test before an index of -1 or one
  // past the end is used.
  for (size_t i = 0; i < modem.size(); ++i)
    if (modem[i] == "MS_SetSupportedRATandBand 0 0") band = static_cast<int>(i);
  ASSERT_GE(band, 0);
  ASSERT_LT(band + 3, static_cast<int>(modem.size()));
  // The three calls must follow the band call directly and in this order: start band, attach mode,
  // power-up. An unrelated call traced between them would fail the test.
  EXPECT_EQ("MS_SetStartBand 1", modem[band + 1]);
  EXPECT_EQ("MS_SetAttachMode 1", modem[band + 2]);
  EXPECT_EQ("SYS_ProcessPowerUpReq", modem[band + 3]);
  // The signal before registration, the first cell, the signal again (the
  // state changed), the record, and the signal once more (the packet
  // domain's state changed too).
  EXPECT_EQ(
      (Lines{"TapiNetworkRadioInfoInd(90,20)", "TapiNetworkCellInfoInd(plmn=1,lac=1,rac=1,cell=1)",
             "TapiNetworkRadioInfoInd(90,20)",
             "TapiSelectNetworkInd(level=3,type=4,ps=1,sys=5,id=214-04,name=HomeNet,spn=,"
             "roam=0,home=1,dspn=0,drplmn=1,fail=0/0)",
             "TapiNetworkRadioInfoInd(90,20)"}),
      regs);
}

// Network mode -> band of MS_SetSupportedRATandBand; a mode outside the
// table ends the start-up before any baseband call and keeps the radio off.
struct BandCase {
  TapiNetworkMode mode;
  int band;  // -1: refused
};
// GoogleTest finds this overload by the argument's type and uses it to print the parameter in test
// listings and failures, in place of the raw bytes of the struct.
void PrintTo(const BandCase& c, std::ostream* os) { *os << "mode " << static_cast<int>(c.mode); }

class NetworkBand : public OnBoard<::testing::TestWithParam<BandCase>> {};

TEST_P(NetworkBand, FollowsTheNetworkMode) {
  const BandCase c = GetParam();
  Lines band, power;
  // Starts as TRUE, the opposite of the expected result, so the check below passes only if the
  // start-up really returned FALSE.
  BOOL flight = TRUE;
  RunInKernel([&] {
    BootTelephony();
    TapiStartupNetworkInfo info = StartupInfo(c.mode);
    // Called directly rather than through the port's table so that its result, whether flight mode
    // is on, can be checked. A refused mode also returns FALSE, so that result alone does not tell
    // success from refusal; the two traces do.
    flight = ModemNimbNwStartupNetwork(&info);
    band = ModemLines("MS_SetSupportedRATandBand");
    // The prefix covers the power-up, no-RF and power-down requests alike, so an empty list means
    // that none of the three was sent.
    power = ModemLines("SYS_Process");
  });
  EXPECT_FALSE(flight);
  if (c.band < 0) {
    EXPECT_TRUE(band.empty());
    EXPECT_TRUE(power.empty());
  } else {
    EXPECT_EQ(Lines{"MS_SetSupportedRATandBand 0 " + std::to_string(c.band)}, band);
    EXPECT_EQ(Lines{"SYS_ProcessPowerUpReq"}, power);
  }
}

// The single-band rows add up to the combined ones: GSM900 is 2 and DCS1800 is 4, which makes 6
// for GSM; GSM850 is 16 and PCS1900 is 8, which makes 24 for 850/1900. Automatic and GSM with
// WCDMA both give 0. WCDMA alone and the four-band mode are among the refused values, although
// they are named constants.
INSTANTIATE_TEST_SUITE_P(Table, NetworkBand,
                         ::testing::Values(BandCase{TAPI_NETWORK_MODE_AUTOMATIC, 0},
                                           BandCase{TAPI_NETWORK_MODE_GSM_AND_WCDMA, 0},
                                           BandCase{TAPI_NETWORK_MODE_GSM, 6},
                                           BandCase{TAPI_NETWORK_MODE_GSM_850_1900, 24},
                                           BandCase{TAPI_NETWORK_MODE_GSM850, 16},
                                           BandCase{TAPI_NETWORK_MODE_GSM900, 2},
                                           BandCase{TAPI_NETWORK_MODE_DCS1800, 4},
                                           BandCase{TAPI_NETWORK_MODE_PCS1900, 8},
                                           BandCase{TAPI_NETWORK_MODE_GSM_850_900_1800_1900, -1},
                                           BandCase{TAPI_NETWORK_MODE_NONE, -1},
                                           BandCase{TAPI_NETWORK_MODE_WCDMA, -1}));

// Service domain and power-on attach -> attach mode.
struct AttachCase {
  TapiNetworkServiceDomain domain;
  BOOL attach;
  int mode;
};
void PrintTo(const AttachCase& c, std::ostream* os) {
  *os << "domain " << static_cast<int>(c.domain) << " attach " << c.attach;
}

class NetworkAttach : public OnBoard<::testing::TestWithParam<AttachCase>> {};

TEST_P(NetworkAttach, FollowsDomainAndPowerOnAttach) {
  const AttachCase c = GetParam();
  Lines attach;
  RunInKernel([&] {
    BootTelephony();
    TapiStartupNetworkInfo info = StartupInfo();
    // The default start-up record is altered in these two fields alone, so a different attach mode
    // can come from nothing else.
    info.serviceDomain = c.domain;
    info.bPoweronGprsAttach = c.attach;
    Table()->pStartupNetworkProc(&info);
    attach = ModemLines("MS_SetAttachMode");
  });
  EXPECT_EQ(Lines{"MS_SetAttachMode " + std::to_string(c.mode)}, attach);
}

// In these rows the power-on attach flag changes the result for the combined domain, which falls
// from GSM_GPRS to GSM_ONLY without it. The packet domain gives GPRS_ONLY with either flag, and
// the circuit domain stays GSM_ONLY even with the flag set.
INSTANTIATE_TEST_SUITE_P(
    Table, NetworkAttach,
    ::testing::Values(AttachCase{TAPI_SERVICE_DOMAIN_PS, TRUE, ATTACH_MODE_GPRS_ONLY},
                      AttachCase{TAPI_SERVICE_DOMAIN_PS, FALSE, ATTACH_MODE_GPRS_ONLY},
                      AttachCase{TAPI_SERVICE_DOMAIN_CS, TRUE, ATTACH_MODE_GSM_ONLY},
                      AttachCase{TAPI_SERVICE_DOMAIN_COMBINED, TRUE, ATTACH_MODE_GSM_GPRS},
                      AttachCase{TAPI_SERVICE_DOMAIN_COMBINED, FALSE, ATTACH_MODE_GSM_ONLY},
                      AttachCase{TAPI_SERVICE_DOMAIN_AUTOMATIC, TRUE, ATTACH_MODE_GSM_GPRS}));

TEST_F(Network, ManualStartUpSelectsTheStoredNetwork) {
  Lines modem;
  Lines regs;
  RunInKernel([&] {
    BootTelephony();
    AddNetwork("21404", "HomeNet");
    int other = AddNetwork("21401", "Movistar");
    // Each byte holds two digits with the first in the low half: 0x12 reads 2, 1 and 0xF4 reads 4
    // followed by the filler F, which marks a two-digit MNC.
    NvWriteInt(NV_SI_NETWORK_MANUAL_PLMN_MCC, 0x12F4);  // 214, two-digit MNC
    // 0x10 read low half first is 0, 1. The high byte 0x77 is there to be dropped: it must not
    // show up in the selected value 0x1012F4.
    NvWriteInt(NV_SI_NETWORK_MANUAL_PLMN_MNC, 0x7710);  // MNC 01 in the low byte
    // No network serves at first, so the registration seen later has to come from the stored
    // selection and not from a network that was already found.
    SimNetSetServingPlmn(-1);
    (void)other;
    // FALSE asks for manual selection, which the trace shows as "MS_SetPlmnMode 1".
    TapiStartupNetworkInfo info = StartupInfo(TAPI_NETWORK_MODE_AUTOMATIC, FALSE);
    Table()->pStartupNetworkProc(&info);
    WaitMs(1500);
    modem = ModemLines("");
    regs = Registrations();
  });
  int mode = -1;
  for (size_t i = 0; i < modem.size(); ++i)
    if (modem[i] == "MS_SetPlmnMode 1") mode = static_cast<int>(i);
  ASSERT_GE(mode, 0);
  ASSERT_LT(mode + 1, static_cast<int>(modem.size()));
  // The MNC's low byte stands above the 16-bit MCC: 0x10 shifted left by 16 and joined with 0x12F4
  // gives 0x1012F4. It has to follow the mode call directly.
  EXPECT_EQ("setSelectedPlmn 0x1012F4", modem[mode + 1]);
  ASSERT_EQ(1u, regs.size());
  // The simulated network calls itself Movistar. The record says Yoigo because the operator name
  // table wins over the announced name.
  EXPECT_NE(std::string::npos, regs[0].find("id=214-01,name=Yoigo,"));
}

TEST_F(Network, FlightModeAtStartUpKeepsTheRadioOff) {
  BOOL flight = FALSE;
  Lines power, regs;
  UINT8 flag = 0;
  RunInKernel([&] {
    BootTelephony();
    // A usable network is in place, so the missing registration can only be due to the radio being
    // off and not to a lack of coverage.
    SimNetSetServingPlmn(AddNetwork("21404", "HomeNet"));
    TapiStartupNetworkInfo info = StartupInfo();
    info.offlineMode = TAPI_NETWORK_OFFLINE_MODE_ON;
    flight = ModemNimbNwStartupNetwork(&info);
    flag = bFlightModeOn;
    // Longer than the 1500 ms in which the manual start-up test gets its record, so an unwanted
    // registration would have time to appear.
    WaitMs(2000);
    power = ModemLines("SYS_Process");
    regs = Registrations();
  });
  EXPECT_TRUE(flight);
  EXPECT_EQ(1, flag);
  // Comparing the whole list also proves that no power-up request went out before or after the
  // no-RF request.
  EXPECT_EQ(Lines{"SYS_ProcessNoRfReq"}, power);
  EXPECT_TRUE(regs.empty());
}

TEST_F(Network, FlightModeRequestsSwitchTheRadio) {
  Lines power;
  // Both start with the opposite of the expected value, so a flag that was not read back would be
  // noticed.
  UINT8 on = 0, off = 1;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    Table()->pSetOfflineModeProc(TAPI_NETWORK_OFFLINE_MODE_ON);
    on = bFlightModeOn;
    // The radio is already off here. The expected list holds one no-RF request for the two calls,
    // so going from ON to ON_INTERNAL must not send another.
    Table()->pSetOfflineModeProc(TAPI_NETWORK_OFFLINE_MODE_ON_INTERNAL);
    Table()->pSetOfflineModeProc(TAPI_NETWORK_OFFLINE_MODE_OFF);
    off = bFlightModeOn;
    Table()->pShutdownNetworkProc();
    WaitMs(500);
    power = ModemLines("SYS_Process");
  });
  EXPECT_EQ(1, on);
  EXPECT_EQ(0, off);
  // In order: the start-up, offline mode on, offline mode off and the shutdown. The internal
  // offline request between the second and third leaves no line.
  EXPECT_EQ((Lines{"SYS_ProcessPowerUpReq", "SYS_ProcessNoRfReq", "SYS_ProcessPowerUpReq",
                   "SYS_ProcessPowerDownReq"}),
            power);
}

// The factory items 10 (network mode) and 11 (power-on attach) of the NV
// backup block win once: they are stored as NV items and removed.
TEST_F(Network, FactoryItemsOverrideTheStartUpOnce) {
  Lines band, attach;
  int mode = -1, poweronAttach = -1, item10 = 0, item11 = 0;
  RunInKernel([&] {
    BootTelephony();
    // The mode sits in the first byte and the rest are zero. It differs from the DCS1800 passed to
    // the start-up, so the band tells which source was used: 2 for the factory item, 4 for the
    // caller's record.
    UINT8 factoryMode[4] = {TAPI_NETWORK_MODE_GSM900, 0, 0, 0};
    UINT8 factoryAttach[2] = {0, 0};
    TASK_ASSERT(ASSERT_EQ(1, Flash_Write_NV_Data(factoryMode, NV_SETBAND)));
    TASK_ASSERT(ASSERT_EQ(1, Flash_Write_NV_Data(factoryAttach, NV_AUTO_ATTACH_I)));
    TapiStartupNetworkInfo info = StartupInfo(TAPI_NETWORK_MODE_DCS1800);
    Table()->pStartupNetworkProc(&info);
    // The same record is passed again on purpose. With the factory items gone, the second start-up
    // follows the caller, so the band goes from 2 to 4 and the attach mode from 2 to 1.
    Table()->pStartupNetworkProc(&info);
    band = ModemLines("MS_SetSupportedRATandBand");
    attach = ModemLines("MS_SetAttachMode");
    // Read after both start-ups: the stored mode is still GSM900 although the second one used
    // DCS1800. A start-up therefore does not write the caller's mode back to this item.
    mode = NvGetInt(NV_SI_NETWORK_MODE);
    poweronAttach = NvGetInt(NV_SI_POWERON_ATTACH);
    UINT8 buf[4];
    // Reading a removed item returns -1, whereas the writes above returned 1. The buffer is as
    // large as the larger of the two items.
    item10 = Flash_Read_NV_Data(buf, NV_SETBAND);
    item11 = Flash_Read_NV_Data(buf, NV_AUTO_ATTACH_I);
  });
  EXPECT_EQ((Lines{"MS_SetSupportedRATandBand 0 2", "MS_SetSupportedRATandBand 0 4"}), band);
  EXPECT_EQ((Lines{"MS_SetAttachMode 2", "MS_SetAttachMode 1"}), attach);
  EXPECT_EQ(TAPI_NETWORK_MODE_GSM900, mode);
  EXPECT_EQ(0, poweronAttach);
  EXPECT_EQ(-1, item10);
  EXPECT_EQ(-1, item11);
}

// ---- Registration -------------------------------------------------------------------------------

TEST_F(Network, SearchingSendsNothingButMarksTheNextSignalReport) {
  Lines regs, radio;
  RunInKernel([&] {
    BootTelephony();
    SimNetSetSignal(60, 20, 1);
    StartHome();
    // Drops the indications of the start-up, so what is gathered below belongs to the steps of
    // this test.
    TapiTraceClear();
    SimNetSetSignal(60, 20, 10);  // unchanged: not reported
    WaitMs(50);
    // The searching state produces no record of its own. Its effect shows in the next line: a
    // signal report equal to the last one, suppressed a moment ago, now goes through once.
    SimNetSendRegistration(MSG_REG_GSM_IND, REG_STATE_SEARCHING, GSMCAUSE_SUCCESS, 10);
    WaitMs(50);
    SimNetSetSignal(60, 20, 10);  // the same level, reported after the state change
    WaitMs(50);
    regs = Registrations();
    radio = teltest::Lines({"TapiNetworkRadioInfoInd"});
  });
  EXPECT_TRUE(regs.empty());
  EXPECT_EQ(Lines{"TapiNetworkRadioInfoInd(90,20)"}, radio);
}

TEST_F(Network, LimitedServiceWhilePacketRegisteredIsFullService) {
  Lines regs;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    TapiTraceClear();
    SimNetSendRegistration(MSG_REG_GSM_IND, REG_STATE_LIMITED_SERVICE, GSMCAUSE_SUCCESS, 10);
    WaitMs(50);
    regs = Registrations();
  });
  ASSERT_EQ(1u, regs.size());
  // A find result of 0 means that the line begins with this text. Level 3 with ps=1 is the outcome
  // because the packet domain is still registered from the start-up; the next test has the same
  // circuit state without it and gets level 2 with type 1.
  EXPECT_EQ(0u, regs[0].find("TapiSelectNetworkInd(level=3,type=3,ps=1,"));
}

TEST_F(Network, LimitedServiceAloneIsEmergencyService) {
  Lines regs;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    // The packet domain has to lose service first. The trace is cleared after that, so the single
    // record checked comes from the limited service alone.
    SimNetSendRegistration(MSG_REG_GPRS_IND, REG_STATE_NO_SERVICE, GSMCAUSE_SUCCESS, 10);
    WaitMs(50);
    TapiTraceClear();
    SimNetSendRegistration(MSG_REG_GSM_IND, REG_STATE_LIMITED_SERVICE, GSMCAUSE_REG_NO_ACCESS, 10);
    WaitMs(50);
    regs = Registrations();
  });
  ASSERT_EQ(1u, regs.size());
  EXPECT_EQ(0u, regs[0].find("TapiSelectNetworkInd(level=2,type=1,ps=0,"));
  // 17 is what the reject table below gives for GSMCAUSE_REG_NO_ACCESS, so the cause is converted
  // for limited service too and not just for a lost network.
  EXPECT_NE(std::string::npos, regs[0].find("fail=0/17)"));
}

TEST_F(Network, PacketRegistrationAloneSendsNoRecord) {
  Lines regs;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    TapiTraceClear();
    // The delays of 10 and 20 keep the loss and the return of packet service in order, and both
    // are over within the wait. Neither may produce a record, since the circuit domain has not
    // changed.
    SimNetSendRegistration(MSG_REG_GPRS_IND, REG_STATE_NO_SERVICE, GSMCAUSE_SUCCESS, 10);
    SimNetSendRegistration(MSG_REG_GPRS_IND, REG_STATE_NORMAL_SERVICE, GSMCAUSE_SUCCESS, 20);
    WaitMs(50);
    regs = Registrations();
  });
  EXPECT_TRUE(regs.empty());
}

TEST_F(Network, TestModeIgnoresRegistrations) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    // Has to be in force before StartHome, whose registrations are the ones to be ignored. All
    // network events are gathered, not just the records, so the cell and signal indications must
    // stay away as well.
    _NvTestOverrideInt(NV_SI_TEST_MODE, 1);
    StartHome();
    events = NetworkEvents();
  });
  EXPECT_TRUE(events.empty());
}

TEST_F(Network, WithoutAnImsiRecordNoRegistrationIsForwarded) {
  Lines regs;
  RunInKernel([&] {
    BootTelephony();
    // Replaces the card data set up by the boot, so it must come after it and before the
    // registration. The network itself still registers; what is held back is the record.
    SetSimDevice("", "", false);
    StartHome();
    regs = Registrations();
  });
  EXPECT_TRUE(regs.empty());
}

// The network name, roaming and home flags of a subscriber of `home`
// registered on `serving`.
struct RoamCase {
  const char* name;
  const char* home;
  const char* serving;
  // The name the simulated network announces. The record may carry another one when the operator
  // table has a name for this pair of home and serving network.
  const char* servingName;
  const char* want;  // part of the record line
};
void PrintTo(const RoamCase& c, std::ostream* os) { *os << c.name; }

class NetworkRoaming : public OnBoard<::testing::TestWithParam<RoamCase>> {};

TEST_P(NetworkRoaming, NamesAndFlagsFollowTheOperatorTables) {
  const RoamCase c = GetParam();
  Lines regs;
  RunInKernel([&] {
    // The subscriber's home code is fixed at boot, while the serving network is added separately,
    // so the two can differ.
    BootTelephony(c.home);
    StartNetworkOn(AddNetwork(c.serving, c.servingName));
    regs = Registrations();
  });
  ASSERT_EQ(1u, regs.size());
  EXPECT_NE(std::string::npos, regs[0].find(c.want)) << regs[0];
}

// A home network in the same country usually counts as home here, so 214-04 on 214-01 gives
// roam=0, home=1. In 510 and 515 the partner networks give roam=0 with home=0, while 510-10 gives
// roam=1: the flags are therefore not simply opposites. An empty row in the name table leaves the
// announced name, as for Elisa.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkRoaming,
    ::testing::Values(
        RoamCase{"Yoigo", "21404", "21401", "Movistar", "name=Yoigo,spn=,roam=0,home=1,"},
        RoamCase{"TeleRing", "23207", "23203", "Drei", "name=tele.ring,spn=,roam=0,home=1,"},
        RoamCase{"EmptyRowKeepsTheName", "24421", "24405", "Elisa",
                 "name=Elisa,spn=,roam=0,home=1,"},
        RoamCase{"Abroad", "21404", "22201", "TIM", "name=TIM,spn=,roam=1,home=0,"},
        RoamCase{"NationalRoaming510", "51021", "51001", "Telkomsel", "roam=0,home=0,"},
        RoamCase{"NationalRoaming515", "51518", "51503", "Smart", "roam=0,home=0,"},
        RoamCase{"OtherNetwork510", "51021", "51010", "Other", "roam=1,home=0,"}));

// Registration reject cause -> the record's failure cause.
struct RejectCase {
  NetworkCause_t cause;
  int want;
};
void PrintTo(const RejectCase& c, std::ostream* os) {
  *os << "cause " << static_cast<int>(c.cause);
}

class NetworkReject : public OnBoard<::testing::TestWithParam<RejectCase>> {};

TEST_P(NetworkReject, CauseIsConverted) {
  const RejectCase c = GetParam();
  Lines regs;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    TapiTraceClear();
    // The same state change is used for every cause, so the rows differ in nothing but the
    // conversion. One record is expected even for causes that convert to 0.
    SimNetSendRegistration(MSG_REG_GSM_IND, REG_STATE_NO_SERVICE, c.cause, 10);
    WaitMs(50);
    regs = Registrations();
  });
  ASSERT_EQ(1u, regs.size());
  // The closing bracket is part of the search so that the whole number has to match and not just
  // its first digits.
  EXPECT_NE(std::string::npos, regs[0].find(",fail=0/" + std::to_string(c.want) + ")")) << regs[0];
}

// Many causes share a result: a system failure, a timeout and a missing network all become 17, and
// an illegal and an unknown subscriber both become 3. A maintainer therefore cannot get the
// baseband's cause back from the record.
INSTANTIATE_TEST_SUITE_P(
    Table, NetworkReject,
    ::testing::Values(
        RejectCase{GSMCAUSE_SUCCESS, 0}, RejectCase{GSMCAUSE_REG_INVALID_SIM, 111},
        RejectCase{GSMCAUSE_REG_INVALID_ME, 6}, RejectCase{GSMCAUSE_REG_NO_NETWORK, 17},
        RejectCase{GSMCAUSE_REG_NO_GPRS, 7}, RejectCase{GSMCAUSE_REG_NO_ACCESS, 17},
        RejectCase{GSMCAUSE_REG_SERVICE_DISABLED, 17}, RejectCase{GSMCAUSE_REG_NO_CAUSE, 0},
        RejectCase{GSMCAUSE_ERROR_TIMEOUT, 17}, RejectCase{GSMCAUSE_ERROR_UNKNOWN_SUBSCRIBER, 3},
        RejectCase{GSMCAUSE_ERROR_ILLEGAL_SUBSCRIBER, 3},
        RejectCase{GSMCAUSE_ERROR_BEARER_SVC_NOT_PROVISIONED, 111},
        RejectCase{GSMCAUSE_ERROR_ILLEGAL_EQUIPMENT, 6},
        RejectCase{GSMCAUSE_ERROR_SYSTEM_FAILURE, 17}, RejectCase{GSMCAUSE_ERROR_DATA_MISSING, 111},
        RejectCase{GSMCAUSE_ERROR_REJECTED, 111}));

TEST_F(Network, CellChangesAreReportedOnlyWhenSomethingChanged) {
  Lines cells;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    // Repeats the registration with the cell already reported. It must add nothing, which is why
    // the expected list goes straight from the start-up line to the changed cell.
    SimNetSendRegistration(MSG_REG_GPRS_IND, REG_STATE_NORMAL_SERVICE, GSMCAUSE_SUCCESS, 10);
    WaitMs(50);
    MSRegInfo_t r{};
    r.regState = REG_STATE_NORMAL_SERVICE;
    // The area, routing area and network below equal those of the running registration, so their
    // flags stay 0 and cell=1 stands alone. A different value in one of them would set its flag
    // too.
    r.lac = 0x1001;
    r.cell_id = 0x2003;  // another cell of the same area
    r.mcc = 0x12F4;
    r.mnc = 0x40;
    r.netInfo.rat = RAT_GSM;
    r.rac = 3;
    SimNetBroadcastRaw(MSG_REG_GPRS_IND, &r, sizeof r, 10);
    WaitMs(50);
    r.netInfo.rat = RAT_UMTS;  // the cell id is not read on UMTS
    SimNetBroadcastRaw(MSG_REG_GPRS_IND, &r, sizeof r, 10);
    WaitMs(50);
    cells = teltest::Lines({"TapiNetworkCellInfoInd"});
  });
  EXPECT_EQ((Lines{"TapiNetworkCellInfoInd(plmn=1,lac=1,rac=1,cell=1)",
                   "TapiNetworkCellInfoInd(plmn=0,lac=0,rac=0,cell=1)",
                   "TapiNetworkCellInfoInd(plmn=0,lac=0,rac=0,cell=1)"}),
            cells);
}

// ---- Selection ----------------------------------------------------------------------------------

TEST_F(Network, ManualSelectionOfTheRegisteredNetworkIsAnsweredAtOnce) {
  Lines cnf;
  int mcc = 0, mnc = 0;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    // Cleared first, so the values read later can only have been written by the selection.
    NvWriteInt(NV_SI_NETWORK_MANUAL_PLMN_MCC, 0);
    NvWriteInt(NV_SI_NETWORK_MANUAL_PLMN_MNC, 0);
    TapiTraceClear();
    TapiSystemId s = SystemIdOf(214, 4);
    Table()->pSelectNetworkProc(&s);
    cnf = teltest::Lines({"TapiSelectNetworkCnf"});  // before any message could arrive
    mcc = NvGetInt(NV_SI_NETWORK_MANUAL_PLMN_MCC);
    mnc = NvGetInt(NV_SI_NETWORK_MANUAL_PLMN_MNC);
    // Covers the time a baseband confirmation takes in the next test. The comparison with exactly
    // one line then shows that no second confirmation follows.
    WaitMs(4000);
    cnf = teltest::Lines({"TapiSelectNetworkCnf"});
  });
  EXPECT_EQ((Lines{"TapiSelectNetworkCnf(level=3,type=4,ps=1,sys=5,id=214-04,name=HomeNet,spn=,"
                   "roam=0,home=1,dspn=0,drplmn=1,fail=0/0)"}),
            cnf);
  // The decimal 214 and 4 of the request are stored in the swapped-digit form, 0x12F4 and 0x40,
  // which is what a manual start-up reads back.
  EXPECT_EQ(0x12F4, mcc);
  EXPECT_EQ(0x40, mnc);
}

TEST_F(Network, ManualSelectionIsConfirmedByTheBaseband) {
  Lines cnf, modem;
  int mcc = 0;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    AddNetwork("21401", "Movistar");
    TapiTraceClear();
    TapiSystemId s = SystemIdOf(214, 1);
    Table()->pSelectNetworkProc(&s);
    WaitMs(100);
    // Another network has to be registered first, so after 100 ms there must be no confirmation
    // yet. Unlike in the test above, the answer waits for the baseband.
    EXPECT_TRUE(teltest::Lines({"TapiSelectNetworkCnf"}).empty());
    WaitMs(3000);
    cnf = teltest::Lines({"TapiSelectNetworkCnf"});
    modem = ModemLines("MS_PlmnSelect");
    mcc = NvGetInt(NV_SI_NETWORK_MANUAL_PLMN_MCC);
  });
  // The code goes out as text, 21401, built from the packed system id 214 and 1. The serving
  // network's name plays no part in the request.
  EXPECT_EQ(Lines{"MS_PlmnSelect 1 1 2 21401"}, modem);
  ASSERT_EQ(1u, cnf.size());
  EXPECT_EQ(0u, cnf[0].find("TapiSelectNetworkCnf(level=3,type=4,ps=1,sys=5,id=214-01,name=Yoigo,"))
      << cnf[0];
  EXPECT_EQ(0x12F4, mcc);
}

TEST_F(Network, FailedSelectionAbortsAndStillConfirms) {
  Lines cnf, abort;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    AddNetwork("21401", "Movistar");
    // The baseband accepts the request but ends it with result 2. That differs from a refused
    // call, tested next, which produces an error indication and no confirmation.
    SimNetSetPlmnSelectResult(2);
    TapiTraceClear();
    TapiSystemId s = SystemIdOf(214, 1);
    Table()->pSelectNetworkProc(&s);
    WaitMs(3500);
    cnf = teltest::Lines({"TapiSelectNetworkCnf"});
    abort = ModemLines("MS_AbortPlmnSelect");
  });
  EXPECT_EQ(Lines{"MS_AbortPlmnSelect"}, abort);
  ASSERT_EQ(1u, cnf.size());
  EXPECT_EQ(0u, cnf[0].find("TapiSelectNetworkCnf(level=1,")) << cnf[0];
  EXPECT_NE(std::string::npos, cnf[0].find("fail=0/2)")) << cnf[0];
}

TEST_F(Network, RefusedSelectionIsAnInvalidParameter) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    TapiTraceClear();
    // Applies to the next request alone. The network 214-01 need not be added, because the call is
    // turned down before it could be looked for.
    SimNetRefuseNextPlmnSelect();
    TapiSystemId s = SystemIdOf(214, 1);
    Table()->pSelectNetworkProc(&s);
    WaitMs(4000);
    events = NetworkEvents();
  });
  // The list also covers TapiSelectNetworkCnf, so this proves that a refused selection is answered
  // by the error and not confirmed later as well.
  EXPECT_EQ(Lines{"TapiNetworkCommonErrorInd(1)"}, events);
}

TEST_F(Network, SelectionConfirmationWithoutARequestIsIgnored) {
  Lines cnf;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    // The message is sent without a selection pending. The adaptation has to remember that it
    // asked, or the telephony layer would get a confirmation nobody waits for.
    PlmnSelectCnf_t c{1};
    SimNetBroadcastRaw(MSG_PLMN_SELECT_CNF, &c, sizeof c, 10);
    WaitMs(50);
    cnf = teltest::Lines({"TapiSelectNetworkCnf"});
  });
  EXPECT_TRUE(cnf.empty());
}

// The numeric text a selection sends: the MNC's hundreds digit only when
// it is not 0.
struct PlmnTextCase {
  UINT32 mcc, mnc;
  const char* text;
};
void PrintTo(const PlmnTextCase& c, std::ostream* os) { *os << c.text; }

class NetworkPlmnText : public OnBoard<::testing::TestWithParam<PlmnTextCase>> {};

TEST_P(NetworkPlmnText, IsSentToTheBaseband) {
  const PlmnTextCase c = GetParam();
  Lines modem;
  RunInKernel([&] {
    BootTelephony();
    TapiSystemId s = SystemIdOf(c.mcc, c.mnc);
    Table()->pSelectNetworkProc(&s);
    // Read without a wait: the baseband call is made within the request itself. No network has
    // been started here, so the selection does not depend on being registered.
    modem = ModemLines("MS_PlmnSelect");
  });
  EXPECT_EQ(Lines{std::string("MS_PlmnSelect 1 1 2 ") + c.text}, modem);
}

// The MCC is padded to three digits and the MNC to two: 1 and 1 give "00101". The code 310 and 10
// gives "31010", so a three-digit MNC with a leading zero is sent in its two-digit form.
INSTANTIATE_TEST_SUITE_P(Table, NetworkPlmnText,
                         ::testing::Values(PlmnTextCase{214, 4, "21404"},
                                           PlmnTextCase{310, 260, "310260"},
                                           PlmnTextCase{310, 10, "31010"},
                                           PlmnTextCase{1, 1, "00101"}));

TEST_F(Network, SelectionOfAnImpossibleCodeIsRefusedBeforeTheBaseband) {
  Lines events, modem;
  RunInKernel([&] {
    BootTelephony();
    // An MCC has three digits, so 1000 cannot be written as one. The error is the same as for a
    // refused call, but the empty modem trace shows that the baseband was not asked.
    TapiSystemId s = SystemIdOf(1000, 1);
    Table()->pSelectNetworkProc(&s);
    events = NetworkEvents();
    modem = ModemLines("MS_PlmnSelect");
  });
  EXPECT_EQ(Lines{"TapiNetworkCommonErrorInd(1)"}, events);
  EXPECT_TRUE(modem.empty());
}

TEST_F(Network, AutomaticSelectionOnTheRegisteredNetworkResendsTheState) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetSetSignal(60, 20, 1);
    StartHome();
    TapiTraceClear();
    Table()->pSetSelectionModeProc(TAPI_MODE_AUTOMATIC);
    // Gathered without a wait, so the signal and then the record are sent from within the request,
    // with no message from the baseband needed.
    events = NetworkEvents();
  });
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ("TapiNetworkRadioInfoInd(90,20)", events[0]);
  EXPECT_EQ(0u, events[1].find("TapiSelectNetworkInd(level=3,type=4,")) << events[1];
}

TEST_F(Network, RefusedAutomaticSelectionIsAWrongState) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    SimNetSetSignal(60, 20, 1);
    StartHome();
    TapiTraceClear();
    SimNetRefuseNextPlmnSelect();
    Table()->pSetSelectionModeProc(TAPI_MODE_AUTOMATIC);
    events = NetworkEvents();
  });
  ASSERT_EQ(3u, events.size());
  // The error comes first and the state is sent again all the same, which makes three events where
  // the accepted request gives two. The value 2 sets this case apart from the 1 of a refused
  // manual selection.
  EXPECT_EQ("TapiNetworkCommonErrorInd(2)", events[0]);
  EXPECT_EQ("TapiNetworkRadioInfoInd(90,20)", events[1]);
}

TEST_F(Network, ManualModeSendsNothingToTheBaseband) {
  Lines events, modem;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    TapiTraceClear();
    Table()->pSetSelectionModeProc(TAPI_MODE_MANUAL);
    events = Registrations();
    modem = ModemLines("MS_PlmnSelect");
  });
  // Switching to manual mode picks no network by itself. It sends the registration record again,
  // which a later test uses to see a changed name.
  EXPECT_EQ(1u, events.size());
  EXPECT_TRUE(modem.empty());
}

TEST_F(Network, ReselectionModesReachTheirBasebandCalls) {
  Lines modem;
  RunInKernel([&] {
    BootTelephony();
    Table()->pReselectNetworkProc(TAPI_NETWORK_RESELECT_MODE_NORMAL);
    Table()->pReselectNetworkProc(TAPI_NETWORK_RESELECT_MODE_MANUAL_CANCEL);
    Table()->pReselectNetworkProc(TAPI_NETWORK_RESELECT_MODE_SELECT_CANCEL);
    // The prefix matches the automatic search and both abort calls, so one list shows the three
    // requests in order and would reveal an additional one.
    modem = ModemLines("MS_A");
  });
  EXPECT_EQ((Lines{"MS_AutoSearchReq", "MS_AbortSearchPLMN", "MS_AbortPlmnSelect"}), modem);
}

TEST_F(Network, SearchIsConfirmedAndALaterListIsAnIndication) {
  Lines events;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    AddNetwork("21401", "Movistar");
    SimNetPlmn barred;
    barred.mccMnc = "22201";
    barred.longName = "TIM";
    barred.forbidden = true;
    SimNetAddPlmn(barred);
    TapiTraceClear();
    Table()->pSearchNetworkProc();
    // Lets the search finish, so that the list sent next arrives with no search pending and has to
    // become an indication.
    WaitMs(4500);
    SEARCHED_PLMN_LIST_t list{};
    list.num_of_plmn = 1;
    // 0x22F2 and 0x10 are 222 and 01 with swapped digits. The entry carries no name, so the "TIM"
    // in the expected indication has to be found by the adaptation.
    list.searched_plmn[0] = SearchedPlmn_t{0x22F2, 0x1001, 0x10, 1, RAT_UMTS, 0};
    SimNetBroadcastRaw(MSG_PLMNLIST_IND, &list, sizeof list, 10);
    WaitMs(50);
    events = teltest::Lines({"TapiSearchNetwork"});
  });
  // The two digits after each name tell home from forbidden: 10 for both 214 networks and 01 for
  // the barred one. 214-01 is listed as Yoigo, so the operator name table applies to searches too.
  EXPECT_EQ((Lines{"TapiSearchNetworkCnf(3,214-04:HomeNet:10;214-01:Yoigo:10;222-01:TIM:01)",
                   "TapiSearchNetworkInd(1,222-01:TIM:01)"}),
            events);
}

// A list whose count runs past its payload carries only what the payload
// holds.
TEST_F(Network, OperatorListCountIsBoundedByThePayload) {
  TapiNetworkList list;
  BOOL have = FALSE;
  RunInKernel([&] {
    BootTelephony();
    // Byte 1 claims 200 entries, but after the two leading bytes there is room for just one of 8
    // bytes. It reads 0x12F4 and 0x40, network 214-04, with the low byte of each 16-bit value
    // first. Trusting the count would read far past the message.
    UInt8 payload[2 + 8] = {0, 200, 0xF4, 0x12, 0x01, 0x10, 0x40, 0, RAT_GSM, 0};
    SimNetBroadcastRaw(MSG_PLMNLIST_IND, payload, sizeof payload, 10);
    WaitMs(50);
    have = TapiTraceLastRecord("TapiSearchNetworkInd", &list);
  });
  ASSERT_TRUE(have);
  EXPECT_EQ(1, list.entryCount);
  EXPECT_EQ((214u << 16) | 4u, list.systemList[0].systemId);
  EXPECT_TRUE(list.systemList[0].bHome);
}

// ---- Signal -------------------------------------------------------------------------------------

struct LevelCase {
  UINT8 level;
  UINT8 want;  // rxLevel of a zeroed record
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << static_cast<int>(c.level); }

class NetworkGsmLevel : public OnBoard<::testing::TestWithParam<LevelCase>> {};

TEST_P(NetworkGsmLevel, IsConvertedToPerCent) {
  const LevelCase c = GetParam();
  TapiNetworkRadioInfo radio;
  // The record is cleared because the expected levels are stated for a zeroed one. A result of 0
  // thus does not tell a written 0 from a field left as it was.
  std::memset(&radio, 0, sizeof radio);
  RunInKernel([&] {
    BootTelephony();
    SimNetSetRat(RAT_GSM);
    __ModemNimbNwConvertRssiInfo(c.level, 33, &radio);
  });
  EXPECT_EQ(c.want, radio.rxLevel);
  // On GSM the quality is handed through as it is, whereas the UMTS conversion below passes it
  // through a window.
  EXPECT_EQ(33, radio.rxQuality);
}

// The rows sit on both sides of the steps: 35 to 104 gives 90, 30 to 34 gives 80, 25 to 29 gives
// 65, and so on down to 10. High values wrap around: 226 is -30 as a signed byte and still gives
// 10, while 225 gives 0. A change to a limit should move a pair of rows together.
INSTANTIATE_TEST_SUITE_P(Table, NetworkGsmLevel,
                         ::testing::Values(LevelCase{110, 0}, LevelCase{105, 0}, LevelCase{104, 90},
                                           LevelCase{45, 90}, LevelCase{35, 90}, LevelCase{34, 80},
                                           LevelCase{30, 80}, LevelCase{29, 65}, LevelCase{25, 65},
                                           LevelCase{24, 50}, LevelCase{20, 50}, LevelCase{19, 35},
                                           LevelCase{15, 35}, LevelCase{14, 20}, LevelCase{10, 20},
                                           LevelCase{8, 20}, LevelCase{7, 10}, LevelCase{0, 10},
                                           LevelCase{226, 10}, LevelCase{225, 0},
                                           LevelCase{111, 0}));

struct UmtsCase {
  UINT8 level, quality, want;
};
void PrintTo(const UmtsCase& c, std::ostream* os) {
  *os << "level " << static_cast<int>(c.level) << " quality " << static_cast<int>(c.quality);
}

class NetworkUmtsLevel : public OnBoard<::testing::TestWithParam<UmtsCase>> {};

// The first sample of a fresh window is used as it is.
TEST_P(NetworkUmtsLevel, IsConvertedByLevelAndQuality) {
  const UmtsCase c = GetParam();
  TapiNetworkRadioInfo radio;
  std::memset(&radio, 0, sizeof radio);
  RunInKernel([&] {
    BootTelephony();
    SimNetSetRat(RAT_UMTS);
    // The window outlives a single call, so without the reset a sample could be averaged with
    // earlier ones and the expected value would no longer follow from this row.
    __ModemNimbNwResetRssiLevel();
    __ModemNimbNwConvertRssiInfo(c.level, c.quality, &radio);
  });
  EXPECT_EQ(c.want, radio.rxLevel);
}

// Above level 90 the quality does not count: 91 with 0 gives 90. At 90 it decides: 31, 27, 23 and
// 19 give 90, 80, 65 and 50, while 51 drops to 35. At the bottom the level decides again, with 231
// giving 10 and 230 giving 0.
INSTANTIATE_TEST_SUITE_P(
    Table, NetworkUmtsLevel,
    ::testing::Values(UmtsCase{91, 0, 90}, UmtsCase{90, 31, 90}, UmtsCase{90, 27, 80},
                      UmtsCase{90, 23, 65}, UmtsCase{90, 19, 50}, UmtsCase{90, 51, 35},
                      UmtsCase{28, 50, 90}, UmtsCase{27, 27, 80}, UmtsCase{27, 26, 65},
                      UmtsCase{27, 20, 50}, UmtsCase{27, 5, 35}, UmtsCase{22, 27, 65},
                      UmtsCase{18, 23, 50}, UmtsCase{18, 19, 35}, UmtsCase{18, 5, 20},
                      UmtsCase{13, 23, 50}, UmtsCase{13, 21, 35}, UmtsCase{13, 18, 20},
                      UmtsCase{9, 35, 35}, UmtsCase{9, 34, 20}, UmtsCase{6, 40, 20},
                      UmtsCase{6, 39, 10}, UmtsCase{5, 0, 10}, UmtsCase{231, 0, 10},
                      UmtsCase{230, 0, 0}));

// On UMTS the sixth sample onwards is the window's average, less its
// minimum and maximum, or a quarter of its sum when the newest sample is
// the special value.
TEST_F(Network, UmtsSamplesAreAveragedOverTheirWindow) {
  std::vector<int> quality;
  RunInKernel([&] {
    BootTelephony();
    SimNetSetRat(RAT_UMTS);
    __ModemNimbNwResetRssiLevel();
    // The first five samples come back unchanged while the window fills; 60 then pushes out 10.
    // The last sample is the special value 1. The usual rule would give (181 - 1 - 60) / 3 = 40
    // for it, so the expected 45 shows that the other rule was used.
    const UINT8 samples[] = {10, 20, 30, 40, 50, 60, 1};
    for (UINT8 q : samples) {
      // A new cleared record for each sample, so a value left over from the one before cannot pass
      // for a result.
      TapiNetworkRadioInfo radio;
      std::memset(&radio, 0, sizeof radio);
      __ModemNimbNwConvertRssiInfo(60, q, &radio);
      quality.push_back(radio.rxQuality);
    }
  });
  // Window 20..60: (200 - 20 - 60) / 3 = 40; then 30,40,50,60,1 ends in the
  // special quality 1: 181 / 4 = 45.
  EXPECT_EQ((std::vector<int>{10, 20, 30, 40, 50, 40, 45}), quality);
}

// Without radio access the level is 10, while the quality goes through its
// window as on UMTS: the sixth report is the window's average.
TEST_F(Network, WithoutRadioAccessTheLevelIs10) {
  std::vector<int> level, quality;
  RunInKernel([&] {
    BootTelephony();
    // No radio access is set here, unlike in the tests above. Level 40 would give 90 on GSM, so
    // the constant 10 shows that the level is not converted.
    __ModemNimbNwResetRssiLevel();
    const UINT8 samples[] = {20, 30, 40, 50, 60, 70};
    for (UINT8 q : samples) {
      TapiNetworkRadioInfo radio;
      std::memset(&radio, 0, sizeof radio);
      __ModemNimbNwConvertRssiInfo(40, q, &radio);
      level.push_back(radio.rxLevel);
      quality.push_back(radio.rxQuality);
    }
  });
  EXPECT_EQ((std::vector<int>{10, 10, 10, 10, 10, 10}), level);
  // Window 30..70: (250 - 30 - 70) / 3 = 50.
  EXPECT_EQ((std::vector<int>{20, 30, 40, 50, 60, 50}), quality);
}

TEST_F(Network, TwoReportsOfTheSameLevelGiveOneIndication) {
  Lines radio;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    TapiTraceClear();
    SimNetSetSignal(60, 20, 10);
    // Both values change, yet nothing is sent, so a new quality alone does not cause a report. The
    // quality 22 becomes visible with the next change of level, in (80,22).
    SimNetSetSignal(61, 22, 20);  // still 90 %
    SimNetSetSignal(30, 22, 30);  // 80 %
    WaitMs(100);
    radio = teltest::Lines({"TapiNetworkRadioInfoInd"});
  });
  EXPECT_EQ((Lines{"TapiNetworkRadioInfoInd(90,20)", "TapiNetworkRadioInfoInd(80,22)"}), radio);
}

// ---- Network time, names, service provider and home zone ----------------------------------------

TEST_F(Network, NetworkTimeIsReportedInYearsAfter2000) {
  TapiNetworkNITZInfo nitz;
  BOOL have = FALSE;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    RTCTime_t t{7, 6, 5, 3, 4, 3, 2009};  // 2009-03-04 05:06:07, two hours ahead
    SimNetSendNitz(t, 8, 1, 10);
    WaitMs(50);
    have = TapiTraceLastRecord("TapiNetworkNITZInfoInd", &nitz);
  });
  ASSERT_TRUE(have);
  EXPECT_TRUE(nitz.bNetworkTimeAvail);
  EXPECT_TRUE(nitz.bNetworkDLSAvail);
  // The zone and daylight values are filled in below, but this flag stays off for a time message.
  // The separate zone message, tested next, sets it and leaves the time flag off.
  EXPECT_FALSE(nitz.bNetworkTimeZoneAvail);
  EXPECT_FALSE(nitz.bNetworkIdentityAvail);
  EXPECT_EQ(9, nitz.networkTimeZone.year);
  EXPECT_EQ(3, nitz.networkTimeZone.month);
  EXPECT_EQ(4, nitz.networkTimeZone.day);
  // The zone counts quarter hours, so 8 is two hours. The local 05:06:07 is turned back into
  // 03:06:07; the daylight adjustment is reported beside it and not subtracted.
  EXPECT_EQ(3, nitz.networkTimeZone.hour);
  EXPECT_EQ(6, nitz.networkTimeZone.minute);
  EXPECT_EQ(7, nitz.networkTimeZone.second);
  EXPECT_EQ(8, nitz.networkTimeZone.time_zone);
  EXPECT_EQ(TAPI_NETWORK_DLS_ADJ_PLUS_ONE_HOUR, nitz.networkTimeZone.daylightsave);
  EXPECT_EQ((214u << 16) | 4u, nitz.nitzSystemId);
}

struct ZoneCase {
  const char* name;
  const char* network;
  // In quarter hours and signed: 4 is one hour ahead of Greenwich, -20 five hours behind.
  INT8 zone;
  UINT8 dst;
  // Whether an adjustment is reported at all. It is FALSE for the adjustment 3, where the zone
  // itself must still arrive.
  BOOL dlsAvail;
  UINT8 wantDst;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class NetworkTimeZone : public OnBoard<::testing::TestWithParam<ZoneCase>> {};

TEST_P(NetworkTimeZone, DaylightSavingFollowsTheNetwork) {
  const ZoneCase c = GetParam();
  TapiNetworkNITZInfo nitz;
  BOOL have = FALSE;
  RunInKernel([&] {
    BootTelephony(c.network);
    StartNetworkOn(AddNetwork(c.network, "Net"));
    SimNetSendTimeZone(c.zone, c.dst, 10);
    WaitMs(50);
    have = TapiTraceLastRecord("TapiNetworkNITZInfoInd", &nitz);
  });
  ASSERT_TRUE(have);
  EXPECT_TRUE(nitz.bNetworkTimeZoneAvail);
  EXPECT_FALSE(nitz.bNetworkTimeAvail);
  EXPECT_EQ(c.zone, nitz.networkTimeZone.time_zone);
  EXPECT_EQ(c.dlsAvail, nitz.bNetworkDLSAvail);
  EXPECT_EQ(c.wantDst, nitz.networkTimeZone.daylightsave);
}

// The British network 234-15 reports zone 4 with no adjustment, and that is read as summer time,
// giving 1. The same values on 214-04 leave the adjustment at 0, so the rule depends on the
// network's country and not on the zone alone.
INSTANTIATE_TEST_SUITE_P(Cases, NetworkTimeZone,
                         ::testing::Values(ZoneCase{"UkSummer", "23415", 4, 0, TRUE, 1},
                                           ZoneCase{"UkWinter", "23415", 0, 0, TRUE, 0},
                                           ZoneCase{"ElsewherePlusOne", "21404", 4, 0, TRUE, 0},
                                           ZoneCase{"TwoHours", "21404", 8, 2, TRUE, 2},
                                           ZoneCase{"InvalidAdjustment", "21404", 8, 3, FALSE, 0},
                                           ZoneCase{"WestOfGreenwich", "21404", -20, 1, TRUE, 1}));

TEST_F(Network, NetworkNameThatChangesNothingIsNotSent) {
  Lines nitz;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    // The long name equals the one already in the registration record. The new short name is not
    // enough to cause an indication.
    SimNetSendNetworkName("HomeNet", "HN", 10);
    WaitMs(50);
    nitz = teltest::Lines({"TapiNetworkNITZInfoInd"});
  });
  EXPECT_TRUE(nitz.empty());
}

TEST_F(Network, NetworkNameThatChangesTheRegisteredNameIsSent) {
  Lines nitz, regs;
  RunInKernel([&] {
    BootTelephony();
    SimNetSetSignal(60, 20, 1);
    StartHome();
    SimNetSendNetworkName("Home Long", "HL", 10);
    WaitMs(50);
    nitz = teltest::Lines({"TapiNetworkNITZInfoInd"});
    TapiTraceClear();
    // The trace was cleared just before, so the record checked is a fresh one. It shows that the
    // announced name was kept for later records and not just passed on once.
    Table()->pSetSelectionModeProc(TAPI_MODE_MANUAL);  // re-sends the state
    regs = Registrations();
  });
  EXPECT_EQ((Lines{"TapiNetworkNITZInfoInd(id=1,time=0,tz=0,dls=0,0/0/0 0:0:0,zone=0,dst=0,s=HL,"
                   "l=Home Long,sys=Home Long,plmn=214-04)"}),
            nitz);
  ASSERT_EQ(1u, regs.size());
  EXPECT_NE(std::string::npos, regs[0].find("name=Home Long,")) << regs[0];
}

TEST_F(Network, NetworkNameBeforeFullServiceIsSentWithoutTheSystemName) {
  TapiNetworkNITZInfo nitz;
  BOOL have = FALSE;
  RunInKernel([&] {
    BootTelephony();
    // There is no registration yet, so the system name stays empty and the system id 0. A null
    // short name arrives as an empty string.
    SimNetSendNetworkName("Long Name", nullptr, 10);
    WaitMs(50);
    have = TapiTraceLastRecord("TapiNetworkNITZInfoInd", &nitz);
  });
  ASSERT_TRUE(have);
  EXPECT_TRUE(nitz.bNetworkIdentityAvail);
  EXPECT_STREQ("Long Name", nitz.szLongName);
  EXPECT_STREQ("", nitz.szShortName);
  EXPECT_STREQ("", nitz.szSystemName);
  EXPECT_EQ(0u, nitz.nitzSystemId);
}

// A name in a coding the converter cannot read is no name: the record says
// that no network identity came, rather than naming the network by the
// converter's marker text.
TEST_F(Network, NetworkNameOfAnUnreadableCodingIsNoName) {
  TapiNetworkNITZInfo nitz;
  BOOL have = FALSE;
  RunInKernel([&] {
    BootTelephony();
    SimNetSendNetworkName("Long Name", nullptr, 10);
    WaitMs(50);
    // The model holds the name it announced; give it a coding no converter
    // reads and announce it once more.
    auto* name = const_cast<PLMN_NAME_t*>(TIMEZONE_GetNetworkName(1));
    TASK_ASSERT(ASSERT_NE(nullptr, name));
    name->coding = static_cast<PlmnNameCoding_t>(7);
    TapiTraceClear();
    // The message carries nothing but its type. The handler is called directly and takes the names
    // from the network model, which is why changing the coding there is enough.
    InterTaskMsg_t msg{};
    msg.msgType = MSG_NETWORK_NAME_IND;
    BdModemNimbNwUpdateNITZInfoInd(&msg);
    have = TapiTraceLastRecord("TapiNetworkNITZInfoInd", &nitz);
  });
  ASSERT_TRUE(have);
  // An indication is still sent, with the identity flag off. A reader of the record has to check
  // this flag before using the names.
  EXPECT_FALSE(nitz.bNetworkIdentityAvail);
  EXPECT_STREQ("", nitz.szLongName);
}

TEST_F(Network, ServiceProviderNameRefreshesTheRegistration) {
  Lines regs;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    TapiTraceClear();
    SimNetSendSpn(SIMACCESS_SUCCESS, 0, 1, "MyOperator", 10);
    WaitMs(50);
    // Carries a name and both flags, yet produces no record by itself: the three records are the
    // refresh after the first read and the two registrations below. What it does change shows up
    // in the last of them.
    SimNetSendSpn(SIMACCESS_INVALID, 1, 1, "Ignored", 10);
    WaitMs(50);
    // Losing and regaining service forces new records, so the state of the stored service-provider
    // name can be seen again.
    SimNetSendRegistration(MSG_REG_GSM_IND, REG_STATE_NO_SERVICE, GSMCAUSE_SUCCESS, 10);
    SimNetSendRegistration(MSG_REG_GSM_IND, REG_STATE_NORMAL_SERVICE, GSMCAUSE_SUCCESS, 20);
    WaitMs(50);
    regs = Registrations();
  });
  ASSERT_EQ(3u, regs.size());
  // The name shows, and the registered network's name only when the card's
  // first display flag asks for it.
  EXPECT_NE(std::string::npos,
            regs[0].find("name=HomeNet,spn=MyOperator,roam=0,home=1,dspn=1,drplmn=0,"))
      << regs[0];
  // A failed read clears the stored name.
  EXPECT_NE(std::string::npos, regs[2].find("spn=,roam=0,home=1,dspn=0,drplmn=1,")) << regs[2];
}

struct ZoneInfoCase {
  UINT8 status;
  const char* tag;
  const char* want;
};
void PrintTo(const ZoneInfoCase& c, std::ostream* os) {
  *os << "status " << static_cast<int>(c.status);
}

class NetworkHomeZone : public OnBoard<::testing::TestWithParam<ZoneInfoCase>> {};

TEST_P(NetworkHomeZone, IsReportedWithItsTag) {
  const ZoneInfoCase c = GetParam();
  Lines zone;
  RunInKernel([&] {
    BootTelephony();
    SimNetSendHomeZone(c.status, c.tag, 10);
    WaitMs(50);
    zone = teltest::Lines({"TapiNetworkHomeZoneInd"});
  });
  EXPECT_EQ(Lines{c.want}, zone);
}

// Statuses 1 and 2 pass their tag on, cut to 12 characters: "ThirteenChars" loses its last letter.
// Status 0 is reported as 2 with no zone, and an unknown status such as 3 as 0, with its tag
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, NetworkHomeZone,
    ::testing::Values(ZoneInfoCase{1, "Home", "TapiNetworkHomeZoneInd(1,1,Home)"},
                      ZoneInfoCase{2, "City centre", "TapiNetworkHomeZoneInd(1,2,City centre)"},
                      ZoneInfoCase{2, "ThirteenChars", "TapiNetworkHomeZoneInd(1,2,ThirteenChar)"},
                      ZoneInfoCase{0, "", "TapiNetworkHomeZoneInd(2,0,)"},
                      ZoneInfoCase{3, "Odd", "TapiNetworkHomeZoneInd(0,0,)"}));

// ---- Other requests -----------------------------------------------------------------------------

TEST_F(Network, OfflineModeDropsSelectionConfirmations) {
  Lines cnf;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    TapiTraceClear();
    TapiSvcSetOfflineMode(TAPI_NETWORK_OFFLINE_MODE_ON);
    // The registered network is chosen because its selection is answered at once. Nothing but the
    // offline mode differs between the two requests, so the single confirmation shows that one
    // mode holds it back and the other lets it through.
    TapiSystemId s = SystemIdOf(214, 4);
    Table()->pSelectNetworkProc(&s);
    TapiSvcSetOfflineMode(TAPI_NETWORK_OFFLINE_MODE_ON_INTERNAL);
    Table()->pSelectNetworkProc(&s);
    cnf = teltest::Lines({"TapiSelectNetworkCnf"});
  });
  EXPECT_EQ(1u, cnf.size());
}

struct DomainCase {
  TapiNetworkServiceDomain domain;
  const char* want;  // "" none
};
void PrintTo(const DomainCase& c, std::ostream* os) {
  *os << "domain " << static_cast<int>(c.domain);
}

class NetworkDomain : public OnBoard<::testing::TestWithParam<DomainCase>> {};

TEST_P(NetworkDomain, SetsTheMobileClass) {
  const DomainCase c = GetParam();
  Lines modem;
  RunInKernel([&] {
    BootTelephony();
    Table()->pSetServiceDomainProc(c.domain);
    modem = ModemLines("PDP_SetMSClass");
  });
  // The first character decides whether a call is expected. An empty text has to become an empty
  // list, as a list holding one empty line would not equal an empty trace.
  EXPECT_EQ(*c.want ? Lines{c.want} : Lines{}, modem);
}

INSTANTIATE_TEST_SUITE_P(Table, NetworkDomain,
                         ::testing::Values(DomainCase{TAPI_SERVICE_DOMAIN_COMBINED,
                                                      "PDP_SetMSClass 1"},
                                           DomainCase{TAPI_SERVICE_DOMAIN_PS, "PDP_SetMSClass 4"},
                                           DomainCase{TAPI_SERVICE_DOMAIN_CS, "PDP_SetMSClass 3"},
                                           DomainCase{TAPI_SERVICE_DOMAIN_AUTOMATIC, ""}));

TEST_F(Network, NetworkModeChangeSetsTheBandOrReportsTheRefusal) {
  Lines modem, events;
  // Each result starts with the opposite of what is expected, so none of the checks can pass on
  // its initial value.
  BOOL invalid = TRUE, refused = TRUE, accepted = FALSE;
  RunInKernel([&] {
    BootTelephony();
    accepted = ModemNimbNwSetNetworkModePreferenceReq(TAPI_NETWORK_MODE_GSM900);
    invalid = ModemNimbNwSetNetworkModePreferenceReq(TAPI_NETWORK_MODE_WCDMA);
    // The refusal is armed after the WCDMA request, which makes no band call and so could not use
    // it up. It therefore hits the DCS1800 request.
    SimNetRefuseNextBand();
    refused = ModemNimbNwSetNetworkModePreferenceReq(TAPI_NETWORK_MODE_DCS1800);
    modem = ModemLines("");
    events = NetworkEvents();
  });
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(invalid);
  EXPECT_FALSE(refused);
  Lines band;
  // Keeps the MS_ and SYS_ calls in their order and leaves out the rest of the trace. In the
  // result the accepted band is followed by SYS_SelectBand, while the refused one is not.
  for (const std::string& l : modem)
    if (l.compare(0, 3, "MS_") == 0 || l.compare(0, 4, "SYS_") == 0) band.push_back(l);
  EXPECT_EQ(
      (Lines{"MS_SetSupportedRATandBand 0 2", "SYS_SelectBand 1", "MS_SetSupportedRATandBand 0 4"}),
      band);
  EXPECT_EQ(Lines{"TapiNetworkCommonErrorInd(1)"}, events);
}

TEST_F(Network, SubscriptionAttachesOnlyWithThePinVerified) {
  Lines verified, locked;
  RunInKernel([&] {
    BootTelephony();
    Table()->pSetSubscriptionModeProc(TAPI_NETWORK_SUBSCRIP_AVAILABLE);
    Table()->pSetSubscriptionModeProc(TAPI_NETWORK_SUBSCRIP_UNAVAILABLE);
    // Gathered after both requests, and it holds one attach: making the subscription unavailable
    // sends none.
    verified = ModemLines("MS_SendCombinedAttachReq");
    // Takes away the PIN verification while the card stays the same, so the next request differs
    // from the first in that alone.
    SimNetSetSim("21404", false);
    Table()->pSetSubscriptionModeProc(TAPI_NETWORK_SUBSCRIP_AVAILABLE);
    locked = ModemLines("MS_SendCombinedAttachReq");
  });
  EXPECT_EQ(Lines{"MS_SendCombinedAttachReq 0 1 0 2 0x000000"}, verified);
  // The trace is not cleared in between, so the second list still contains the first attach. Equal
  // lists mean that the request with the locked card added nothing.
  EXPECT_EQ(verified, locked);
}

TEST_F(Network, InitialisationKeepsItsStateOnASecondCall) {
  UINT8 state = 0;
  INT32 rowCallNo = 0;
  RunInKernel([&] {
    BootTelephony();
    StartHome();
    // Puts a call into the call table, so the check that the row is free afterwards has something
    // to show.
    Dial("0123");
    // The registration state has to outlast this call, as the network would not register again
    // just because the port was initialised twice.
    Table()->pInitNetworkProc();
    state = mmiGsmRegState;
    rowCallNo = callstateinfo[0].CallNo;
  });
  EXPECT_EQ(REG_STATE_NORMAL_SERVICE, state);
  EXPECT_EQ(CALLNO_FREE, rowCallNo);  // the call table is cleared every time
}

}  // namespace
