// Tests of the FM radio over the FM profile's host layer, the test standing
// for the Bluetooth task that delivers the profile's events: the radio's
// life from create to delete with the receiver's enabling sequence, tunes
// that wait while the chip is busy, seeks that wrap at the band's ends,
// scans and the stations they report, RDS modes and data, signal strength,
// the country code, and the factory test mode over a stand-in chip.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "FmRadioChip.h"
#include "GL_Record.h"
#include "Harness.h"
#include "NvMgr.h"
#include "OemAvRadio.h"
#include "audio/AudioHw.h"
#include "dsp/DspKit.h"

namespace {

using audiotest::RunAudio;
using Strings = std::vector<std::string>;

// Builds a zeroed event with just the three fields most tests need and requires the profile to
// take it. An event that should be refused, or one with RDS flags, has to go to FmProfileDeliver
// directly.
void Deliver(tBTA_FM_EVT event, UINT16 freq = 0, UINT8 status = 0, INT8 rssi = 0) {
  tBTA_FM d{};
  d.freq = freq;
  d.status = status;
  d.rssi = rssi;
  TASK_ASSERT(ASSERT_TRUE(FmProfileDeliver(event, d)));
}

// A radio created, started and reported ready by the chip.
AvRadioInfo* StartedRadio() {
  // Resetting first empties the call record, so a test that reads FmProfileCalls() without a mark
  // sees this radio's calls from the very first one.
  FmProfileReset();
  AvRadioInfo* r = AvMgrNewRadio(0, SND_TYPE_FMRADIO);
  TASK_ASSERT(EXPECT_TRUE(OemAvCreateRadio(0)));
  // The frequency given here causes no tune by itself: the calls the first test lists after the
  // start contain none. A test that needs a station tunes or sets btc_fm_cb.cur_freq.
  TASK_ASSERT(EXPECT_TRUE(OemAvStartRadio(0, 9950)));
  // The receiver's answers come in the order of the enabling sequence, which goes on step by step
  // as they arrive. Leaving one out would leave the radio short of ready.
  Deliver(BTA_FM_ENABLE_EVT);
  Deliver(BTA_FM_CFG_BLEND_MUTE_EVT);
  Deliver(BTA_FM_SCAN_STEP_EVT);
  return r;
}

// Keeps the calls made since the mark whose text begins with the prefix, in their order; rfind
// with position 0 matches only at the start. BTC_ and BTA_ calls are told apart by this, so
// "BTC_FmTuneFreq" does not find "BTA_FmTuneFreq".
Strings Calls(size_t from, const char* prefix) {
  Strings out;
  for (const std::string& c : FmProfileCalls(from))
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

TEST(FmRadio, ARadioLivesFromCreateToDeleteAndTunesWaitWhileTheChipIsBusy) {
  RunAudio([&] {
    avtest::Boot();
    AvRadioInfo* r = StartedRadio();
    EXPECT_NE(SND_INVALID_CHANNEL, r->hSndChannel);
    EXPECT_EQ(TRUE, bFM_ON);
    EXPECT_EQ((Strings{"CREATED radio 0", "STARTED radio 0"}), avtest::TakeIndications());
    EXPECT_EQ((Strings{"OemFmRadioEnableDevice()", "BTC_FmCfgBlendMute()", "BTC_FmSetScanStep(0)",
                       "BTC_FmSetSNRThresh(8)", "BTC_FmSetPreScanQualThresh(10, 0, 0, 24)"}),
              FmProfileCalls());
    // The first signal strength switches live reports on.
    EXPECT_EQ(0, OemAvGetRadioRssi(0));
    tBTA_FM quality{};
    quality.rssi = 40;
    ASSERT_TRUE(FmProfileDeliver(BTA_FM_AUD_DATA_EVT, quality));
    EXPECT_EQ(40, OemAvGetRadioRssi(0));
    EXPECT_EQ(40, gTestRadioAudData.rssi) << "the test commands' copy";
    size_t mark = FmProfileMark();
    // Only the first tune reaches the chip. The other two also return TRUE, but there is one
    // waiting place: 10010 is stored and then overwritten by 10110, so 10010 is never tuned. Bit 0
    // of fm_pending says that a tune waits.
    EXPECT_TRUE(OemAvTuneRadio(0, 9950));
    EXPECT_TRUE(OemAvTuneRadio(0, 10010));  // busy: these two wait, the newest wins
    EXPECT_TRUE(OemAvTuneRadio(0, 10110));
    EXPECT_EQ((Strings{"BTC_FmTuneFreq(9950)"}), Calls(mark, "BTC_FmTuneFreq"));
    EXPECT_EQ(1, btc_fm_cb.fm_pending & 1);
    EXPECT_EQ(10110, btc_fm_cb.pending_freq);
    Deliver(BTA_FM_TUNE_EVT, 9950);
    // The list is put together from two filtered lists, the routing first, so it proves the number
    // and arguments of the calls and the order of the two tunes, but not when the routing came
    // between them.
    EXPECT_EQ((Strings{"BTC_FmRouteAudio(1, 0)", "BTC_FmTuneFreq(9950)", "BTC_FmTuneFreq(10110)"}),
              [&] {
                Strings s = Calls(mark, "BTC_FmRouteAudio");
                for (const std::string& t : Calls(mark, "BTC_FmTuneFreq")) s.push_back(t);
                return s;
              }());
    Deliver(BTA_FM_TUNE_EVT, 10110);  // no second routing, nothing waits
    EXPECT_EQ(1u, Calls(mark, "BTC_FmRouteAudio").size());
    EXPECT_EQ(2u, Calls(mark, "BTC_FmTuneFreq").size());
    // One indication for each tune that completed; the replaced 10010 leaves no trace.
    EXPECT_EQ((Strings{"TUNED radio 0", "TUNED radio 0"}), avtest::TakeIndications());
    mark = FmProfileMark();
    EXPECT_TRUE(OemAvStopRadio(0));
    EXPECT_EQ(SND_INVALID_CHANNEL, r->hSndChannel);
    // Sound is muted and the live quality reports are switched off before the receiver is
    // disabled. The stop only asks for the disable; bFM_ON is checked after the chip's answer
    // below.
    EXPECT_EQ((Strings{"BTC_FmMuteAudio(1)", "BTA_FmReadAudioQuality(0)", "BTC_FmDisable()"}),
              FmProfileCalls(mark));
    Deliver(BTA_FM_DISABLE_EVT);
    EXPECT_EQ(FALSE, bFM_ON);
    EXPECT_FALSE(FmProfileDeliver(BTA_FM_ENABLE_EVT, tBTA_FM{}));  // the device let go of slot 14
    EXPECT_TRUE(OemAvDeleteRadio(0));
    EXPECT_EQ(-1, hCurRadio);
    EXPECT_EQ(INVALID_HOBJ, ghAvRadioSemaTune);
    EXPECT_EQ((Strings{"STOPPED radio 0", "DELETED radio 0"}), avtest::TakeIndications());
  });
}

TEST(FmRadio, SeeksWrapAtTheEndsOfTheBandAndEndWhereTheyBegan) {
  struct Case {
    UINT16 from;
    UINT8 direction;
    const char* search;
  };
  // The search starts one step of 10 beyond the current frequency and ends on it, so the whole
  // band is swept once. Upwards from 9000 it runs from 9010 to 9000; upwards from 10800 the next
  // step, 10810, is off the band, so it starts at 8750. The last argument is 128 upwards and 0
  // downwards.
  const Case cases[] = {
      {10800, 1, "BTA_FmComboSearch(8750, 10800, 105, 128)"},
      {8750, 0, "BTA_FmComboSearch(10800, 8750, 105, 0)"},
      {9000, 1, "BTA_FmComboSearch(9010, 9000, 105, 128)"},
      {9000, 0, "BTA_FmComboSearch(8990, 9000, 105, 0)"},
  };
  RunAudio([&] {
    avtest::Boot();
    StartedRadio();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.search);
      // Set directly in the control block, so that no tune call gets into the record and no tune
      // is left running when the seek begins.
      btc_fm_cb.cur_freq = c.from;
      const size_t mark = FmProfileMark();
      EXPECT_TRUE(OemAvSeekRadio(0, c.direction, nullptr));
      EXPECT_EQ((Strings{c.search}), FmProfileCalls(mark));
      EXPECT_EQ(TRUE, bSearching);
      // Ends the search before the next case, which would otherwise begin with bSearching still
      // set.
      Deliver(BTA_FM_SEARCH_CMPL_EVT, c.from);
      EXPECT_EQ(FALSE, bSearching);
    }
  });
}

// A seek holds a running FM-radio recording, so that the sweep is not
// recorded, and the search's completion lets the recording go on.
TEST(FmRadio, ASeekHoldsARunningRadioRecordingUntilTheSearchCompletes) {
  RunAudio([&] {
    avtest::Boot();
    DspKitStart();
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, std::vector<unsigned char>(64000, 0x20));
    StartedRadio();
    ASSERT_EQ(RECORD_RC_SUCCESS, Record_FMRadioRecordStart("/Media/r.aac"));
    ASSERT_EQ(MM_REC_STATE_RECORD, Record_RecordStatus());
    btc_fm_cb.cur_freq = 9000;
    EXPECT_TRUE(OemAvSeekRadio(0, 1, nullptr));
    EXPECT_EQ(MM_REC_STATE_PAUSED, Record_RecordStatus());
    // The completion alone resumes the recording; the test makes no resume call of its own.
    Deliver(BTA_FM_SEARCH_CMPL_EVT, 9500);
    EXPECT_EQ(MM_REC_STATE_RECORD, Record_RecordStatus());
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_FMRadioRecordStop());
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_FMRadioRecordClose());
    // Without a recording a seek holds nothing.
    EXPECT_TRUE(OemAvSeekRadio(0, 1, nullptr));
    Deliver(BTA_FM_SEARCH_CMPL_EVT, 9500);
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Deinit());
  });
}

TEST(FmRadio, ScansReportTheirStationsAndASeekBelievesTheFrequenciesAScanDrops) {
  RunAudio([&] {
    avtest::Boot();
    StartedRadio();
    avtest::TakeIndications();
    size_t mark = FmProfileMark();
    EXPECT_TRUE(OemAvAutoSeekRadio(0, nullptr));
    EXPECT_EQ((Strings{"BTA_FmSearchFreq(0x81, 105)"}), FmProfileCalls(mark));
    Deliver(BTA_FM_SEARCH_EVT, 10400, 0, 30);  // dropped by a scan
    Deliver(BTA_FM_SEARCH_EVT, 9950, 0, 30);   // dropped by a scan
    EXPECT_TRUE(avtest::TakeIndications().empty());
    // The reports run from 8750 to 9740, which leaves out both dropped frequencies, so the count
    // of 100 below would show it if either had been stored.
    for (UINT16 i = 0; i < 100; ++i) Deliver(BTA_FM_SEARCH_EVT, UINT16(8750 + 10 * i), 0, 25);
    // The count goes on after the table has started again at entry 0, so it is not the index of
    // the newest entry: report 99, at 9740, is in entry 0 while the count is 100.
    EXPECT_EQ(100u, channelCount);
    EXPECT_EQ(float(8750 + 10 * 99), channelInfo[0].Frequency);  // the 100th went to entry 0
    EXPECT_EQ(float(8760), channelInfo[1].Frequency);
    EXPECT_EQ(25, channelInfo[1].rssi);
    EXPECT_EQ(100u, avtest::TakeIndications().size());
    Deliver(BTA_FM_SEARCH_CMPL_EVT, 9000);
    EXPECT_EQ((Strings{"SEEK_COMPLETED radio 9000"}), avtest::TakeIndications());
    // A completion while the receiver was busy is retried, not reported.
    mark = FmProfileMark();
    // Status 10 is the busy answer: the search is asked for again, and the client hears nothing
    // until a completion with status 0.
    Deliver(BTA_FM_SEARCH_CMPL_EVT, 9000, 10);
    EXPECT_EQ((Strings{"BTC_FmSearchFreq(3)"}), FmProfileCalls(mark));
    EXPECT_TRUE(avtest::TakeIndications().empty());
    // A seek that stops on 104.00 MHz reports it, then tunes there.
    btc_fm_cb.cur_freq = 10300;
    EXPECT_TRUE(OemAvSeekRadio(0, 1, nullptr));
    Deliver(BTA_FM_SEARCH_EVT, 10400, 0, 28);
    Deliver(BTA_FM_SEARCH_CMPL_EVT, 10400);
    // SEARCHED carries the address of the station's table entry, not its frequency, so a client
    // must read the entry before a later report overwrites it. TUNED follows from the search's
    // completion; the test delivers no tune event here.
    EXPECT_EQ((Strings{"SEARCHED radio " +
                           std::to_string(ULONG(reinterpret_cast<uintptr_t>(&channelInfo[1]))),
                       "SEEK_COMPLETED radio 10400", "TUNED radio 0"}),
              avtest::TakeIndications());
    // A programme type other than 0 turns the scan into one for that type, with mode 0x82 instead
    // of 0x81. The setting is a global, hence the return to 0 at the end.
    gFM_AutoSearchPTYType = 5;
    mark = FmProfileMark();
    EXPECT_TRUE(OemAvAutoSeekRadio(0, nullptr));
    EXPECT_EQ((Strings{"BTA_FmSearchFreq(0x82, 105, type 1 value 5)"}), FmProfileCalls(mark));
    gFM_AutoSearchPTYType = 0;
  });
}

TEST(FmRadio, RdsModesWaitForTheFirstTuneAndRdsDataIsReportedOncePerChange) {
  RunAudio([&] {
    avtest::Boot();
    StartedRadio();
    avtest::TakeIndications();
    size_t mark = FmProfileMark();
    // The option is accepted with TRUE although no mode is sent, so the return value does not tell
    // that RDS is running.
    EXPECT_TRUE(OemAvSetRadioOption(0, AvRadioOption{TRUE, FALSE}));  // before a station
    EXPECT_TRUE(Calls(mark, "BTA_FmSetRDSMode").empty());
    OemAvTuneRadio(0, 9800);
    Deliver(BTA_FM_TUNE_EVT, 9800);
    avtest::TakeIndications();
    struct Case {
      BOOL rds, af;
      const char* mode;
    };
    for (const Case& c :
         {Case{TRUE, FALSE, "BTA_FmSetRDSMode(1, 0)"}, Case{FALSE, TRUE, "BTA_FmSetRDSMode(0, 1)"},
          Case{TRUE, TRUE, "BTA_FmSetRDSMode(1, 1)"},
          Case{FALSE, FALSE, "BTA_FmSetRDSMode(0, 0)"}}) {
      mark = FmProfileMark();
      EXPECT_TRUE(OemAvSetRadioOption(0, AvRadioOption{c.rds, c.af}));
      EXPECT_EQ((Strings{c.mode}), Calls(mark, "BTA_FmSetRDSMode"));
      // The answer repeats the mode just asked for and is filled in by hand, as Deliver does not
      // carry these flags.
      tBTA_FM done{};
      done.rds_on = c.rds;
      done.af_on = c.af;
      ASSERT_TRUE(FmProfileDeliver(BTA_FM_RDS_MODE_EVT, done));
    }
    // A mode asked for while a tune runs waits for the tune's end.
    OemAvTuneRadio(0, 9900);
    mark = FmProfileMark();
    OemAvSetRadioOption(0, AvRadioOption{TRUE, FALSE});
    EXPECT_TRUE(Calls(mark, "BTA_FmSetRDSMode").empty());
    Deliver(BTA_FM_TUNE_EVT, 9900);
    EXPECT_EQ((Strings{"BTA_FmSetRDSMode(1, 0)"}), Calls(mark, "BTA_FmSetRDSMode"));
    // Drops the tune's indication, so that the three counted at the end are RDS reports alone.
    avtest::TakeIndications();

    tBTA_FM_RDS ps{};
    std::memcpy(ps.name, "RADIO 1 ", 8);
    OemRadio_rds_cback(BT_RDS_PS_EVT, &ps, 0);
    OemRadio_rds_cback(BT_RDS_PS_EVT, &ps, 0);  // the same name
    tBTA_FM_RDS rt{};
    std::strcpy(rt.text, "Now playing");
    // Radio text is reported only once its flag is 1, so of these two deliveries with the same
    // text the second is the one that counts.
    rt.flag = 0;
    OemRadio_rds_cback(BT_RDS_RT_EVT, &rt, 0);  // not complete
    rt.flag = 1;
    OemRadio_rds_cback(BT_RDS_RT_EVT, &rt, 0);
    tBTA_FM_RDS pi{};
    pi.pi_code = 0xC201;
    OemRadio_rds_cback(BT_RDS_PI_EVT, &pi, 0);
    OemRadio_rds_cback(BT_RDS_PI_EVT, &pi, 0);
    // Programme type names are kept and not reported.
    tBTA_FM_RDS pty{};
    pty.pty = 10;
    std::memcpy(pty.name, "Pop M   ", 8);
    OemRadio_rds_cback(BT_RDS_PTY_EVT, &pty, 0);
    std::memcpy(pty.name, "Hits 24 ", 8);
    // Event 8 uses the same name field as the programme type event but fills a buffer of its own,
    // so neither name replaces the other.
    OemRadio_rds_cback(8, &pty, 0);  // the station's own name for its type
    EXPECT_STREQ("Pop M   ", gszUiPtyData);
    EXPECT_STREQ("Hits 24 ", gszUiPtynData);
    // The music/speech switch is traced, never reported.
    avtest::OpenLog();
    for (const auto& [flag, word] : {std::pair<UINT8, const char*>{1, "Music"}, {0, "Speech"}}) {
      tBTA_FM_RDS ms{};
      ms.flag = flag;
      OemRadio_rds_cback(5, &ms, 0);
      EXPECT_TRUE(avtest::Logged(std::string("OemRadio_rds_cback: MS ") + word)) << word;
    }
    // Read in place, because the checks need the raw records and not just the texts. Three are
    // due: one name, one complete text and one PI code, each delivered twice. The size check comes
    // before the memcpy below, which relies on it.
    const std::vector<AvMgrIndication>& all = AvMgrIndications();
    ASSERT_EQ(3u, all.size());
    for (const AvMgrIndication& i : all) {
      EXPECT_EQ(AV_RADIO_STATE_GET_RDS_DATA, i.state);
      ASSERT_EQ(sizeof(AvRadioRdsInfo), i.record.size());
    }
    AvRadioRdsInfo got[3];
    for (int i = 0; i < 3; ++i) std::memcpy(&got[i], all[size_t(i)].record.data(), sizeof got[i]);
    EXPECT_EQ(AV_RADIO_RDS_EV_TYPE_PS, got[0].rdsEvType);
    EXPECT_EQ(0, std::memcmp("RADIO 1 ", got[0].ps, 8));
    EXPECT_EQ(AV_RADIO_RDS_EV_TYPE_RADIO_TEXT, got[1].rdsEvType);
    EXPECT_STREQ("Now playing", got[1].radioText);
    EXPECT_EQ(AV_RADIO_RDS_EV_TYPE_PI, got[2].rdsEvType);
    EXPECT_EQ(0xC201, got[2].pi);
  });
}

TEST(FmRadio, TheCountryCodeFollowsTheNvItem) {
  // The value put into the NV item, then the code expected for it. The codes do not follow the
  // order of the values (46 gives 525, 47 gives 502), so each value needs its own pair.
  const std::pair<INT32, UINT16> cases[] = {{46, 525}, {47, 502}, {52, 515}, {67, 510},
                                            {68, 520}, {69, 452}, {1, 450}};
  RunAudio([&] {
    avtest::Boot();
    for (const auto& [item, mcc] : cases) {
      // The item changes without a new boot between the cases, so the code must be read afresh on
      // every call.
      ASSERT_TRUE(_NvTestOverrideInt(299, item));
      EXPECT_EQ(mcc, read_MCC_code_byOEMlayer()) << item;
    }
  });
}

TEST(FmRadio, TheTestModeSwitchesTheReceiverOnTunedAndOffAgain) {
  RunAudio([&] {
    avtest::Boot();
    FmProfileReset();
    // Cleared so that the first start takes the full enabling path; with the receiver marked as
    // on, a start only tunes, as the second one below does.
    bTestRadioEnable = bTestRadioTune = 0;
    // The start returns only when the receiver is enabled and tuned, so something must answer
    // while it waits. The chip has to exist before the call and outlive the last one.
    fmchip::Answering chip;
    ASSERT_TRUE(chip.started());
    size_t mark = FmProfileMark();
    // The test mode takes tenths of a megahertz and multiplies by ten for the chip: 1000 becomes
    // 10000, and 875 becomes 8750.
    EXPECT_EQ(TRUE, Testmode_OemRadio_Start(1, 1, 1000, 14));
    EXPECT_EQ(1, bTestRadioEnable);
    EXPECT_EQ(1, bTestRadioTune);
    EXPECT_EQ(FALSE, bRadioTestMode);
    EXPECT_EQ(TRUE, btc_fm_cb.enabled);
    EXPECT_EQ((Strings{"OemFmRadioEnableDevice()", "BTC_FmCfgBlendMute()", "BTC_FmSetScanStep(0)",
                       "BTC_FmSetSNRThresh(8)", "BTA_FmTuneFreq(10000)", "BTC_FmRouteAudio(1, 0)"}),
              FmProfileCalls(mark));
    // Already on: only a new tune, and the audio is not routed twice.
    mark = FmProfileMark();
    EXPECT_EQ(TRUE, Testmode_OemRadio_Start(1, 0, 875, 3));
    EXPECT_EQ((Strings{"BTA_FmTuneFreq(8750)"}), FmProfileCalls(mark));
    EXPECT_EQ(8750, btc_fm_cb.cur_freq);
    mark = FmProfileMark();
    // A first argument of 0 switches off, and the frequency is then not held to the band: 0 is
    // accepted here.
    EXPECT_EQ(TRUE, Testmode_OemRadio_Start(0, 0, 0, 0));
    EXPECT_EQ(0, bTestRadioEnable);
    EXPECT_EQ(FALSE, btc_fm_cb.enabled);
    EXPECT_EQ((Strings{"BTC_FmMuteAudio(1)", "BTC_FmDisable()"}), FmProfileCalls(mark));
    // Off the band nothing is switched.
    mark = FmProfileMark();
    // The first two lie one step outside the band's ends, 875 and 1080. The third is the largest
    // 16-bit value, whose tenfold, 655350, no longer fits in 16 bits.
    for (UINT16 f : {UINT16(874), UINT16(1081), UINT16(65535)})
      EXPECT_EQ(FALSE, Testmode_OemRadio_Start(1, 1, f, 5)) << f;
    EXPECT_TRUE(FmProfileCalls(mark).empty());
  });
}

TEST(FmRadio, TheTestModeGivesUpOnASilentReceiver) {
  RunAudio([&] {
    avtest::Boot();
    FmProfileReset();
    bTestRadioEnable = bTestRadioTune = 0;
    // No answering chip is made here, so the enabling request stays unanswered: the start returns
    // FALSE, leaves the flag at 0 and never gets as far as a tune.
    EXPECT_EQ(FALSE, Testmode_OemRadio_Start(1, 1, 1000, 5));
    EXPECT_EQ(0, bTestRadioEnable);
    EXPECT_TRUE(Calls(0, "BTA_FmTuneFreq").empty());
  });
}

}  // namespace
