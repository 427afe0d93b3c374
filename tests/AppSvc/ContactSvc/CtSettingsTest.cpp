// Settings, flags, callbacks and helpers of the contacts service: the
// registry file's defaults and keys, the unique-id counter, the SIM card's
// identity, the change-callback registries and synchronisation slots, the
// number, address, quoting and date helpers, and the digit count.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "CtSimCard.h"
#include "CtTestEnv.h"
#include "DevPhoneStatus.h"
#include "DevSIM.h"
#include "EventMgr.h"
#include "FmTestFiles.h"
#include "NvMgr.h"
#include "Registry.h"

using namespace cttest;

namespace {

TEST(CtSettings, FreshFileGivesDefaultsAndSettersWriteTheirKeys) {
  RunCt([]() {
    int v = -1;
    EXPECT_TRUE(CtSvcGetCtSetting(CT_STORAGE, &v));
    EXPECT_EQ(2, v);
    EXPECT_TRUE(CtSvcGetCtSetting(CT_VIEW, &v));
    EXPECT_EQ(0, v);
    EXPECT_EQ(0, CtGetDefaultGroupFlag());
    EXPECT_EQ(0, CtGetDefaultGroupNameFlag(3));
    EXPECT_TRUE(CtCheckDefaultGroupNameFlag(3));
    EXPECT_TRUE(CtSvcSetCtSetting(CT_ORDER, 1));
    EXPECT_TRUE(CtSvcSetCtSetting(CT_STORAGE, 0));
    EXPECT_TRUE(CtSetDefaultGroupNameFlag());
    EXPECT_EQ(1, CtGetDefaultGroupNameFlag(2));
    EXPECT_TRUE(CtSvcGetCtSetting(CT_ORDER, &v));
    EXPECT_EQ(0, v);
    EXPECT_EQ(
        "[sectionOne]\nitem_storage=0\nctdefaultgroup_0=1\nctdefaultgroup_1=1\nctdefaultgroup_2="
        "1\n",
        fmfiles::ReadFile("/Registry/CtSet.ini"));
  });
}

// Every settings access loads its file in the registry's order: an absent
// file is created empty at its first use, by a read too; a file that is
// there but holds no registry text fails the access, which prints the
// registry's error when it has a line for it; an absent file that cannot be
// created fails the access with its load line.
TEST(CtSettings, AbsentFileIsCreatedAndAnUnreadableOneFailsWithItsError) {
  CtRecord card;
  int value = 0;
  CtDeviceType type = CT_USE_TYPE_NONE;
  struct Case {
    const char* what;
    std::function<BOOL()> access;
    BOOL fresh;        // its result on an absent file
    bool reads;        // it leaves the created file empty
    const char* line;  // its line for a file that cannot be read
  } cases[] = {
      {"get setting", [&] { return CtSvcGetCtSetting(CT_VIEW, &value); }, TRUE, true,
       "CtSvcGetCtSetting: errCode="},
      {"set setting", [&] { return CtSvcSetCtSetting(CT_STORAGE, STORE_SIM); }, TRUE, false,
       "CtSvcSetCtSetting: errCode="},
      {"get device type", [&] { return CtGetDeviceType(&type); }, TRUE, true,
       "CtReadDeviceType: errCode="},
      {"set device type", [&] { return CtSetDeviceType(CT_USE_TYPE_SIM); }, TRUE, false,
       "CtUpdateDeviceType: errCode="},
      {"get speed-dial view", [&] { return CtSvcGetSDViewType(&value); }, TRUE, true,
       "CtSvcGetSDViewType: errCode="},
      {"set speed-dial view", [&] { return CtSvcSetSDViewType(CT_SPEEDDIAL_VIEW_LIST); }, TRUE,
       false, "CtSvcSetSDViewType: errCode="},
      // The default storage asks each time, and there is no card with an
      // e-mail file: FALSE either way, told apart by the line.
      {"e-mail on the SIM", [&] { return CtIsEnableStoreEmailinSIM(); }, FALSE, true,
       "CtIsEnableStoreEmailinSIM: errCode="},
      {"unique id", [&] { return (BOOL)(CtGetUniqueID() != 0); }, TRUE, false,
       "CtGetUniqueID: errCode="},
      {"read own card", [&] { return CtReadMyRecord(&card); }, TRUE, true,
       "CtReadMyRecord: errCode="},
      {"store own card", [&] { return CtUpdateMyRecord(&card); }, TRUE, false,
       "CtReadMyRecord: errCode="},
      // No line for the error: the load line stands for every failure.
      {"group name flag", [&] { return CtCheckDefaultGroupNameFlag(0); }, TRUE, false,
       "CtGetDefaultGroupName: RegLoad() Failed hReg=-1"},
  };
  RunCt([&]() {
    ShowCtLines();
    CtDbInitCtRecord(&card);
    const std::string err = std::to_string((int)REGERR_SYNTAX);
    for (const Case& c : cases) {
      FmRemoveFile("/Registry/CtSet.ini");
      EXPECT_EQ(c.fresh, c.access()) << c.what;
      const std::string made = fmfiles::ReadFile("/Registry/CtSet.ini");
      if (c.reads)
        EXPECT_EQ("", made) << c.what;
      else
        EXPECT_NE("<absent>", made) << c.what;
      TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile("/Registry/CtSet.ini", "no registry text\n")));
      capture::Reset();
      EXPECT_FALSE(c.access()) << c.what;
      const std::string expected =
          std::string(c.line) + (std::strstr(c.line, "errCode=") != nullptr ? err : "") + "\n";
      EXPECT_EQ(expected, LastCtLine()) << c.what;
      EXPECT_EQ("no registry text\n", fmfiles::ReadFile("/Registry/CtSet.ini")) << c.what;
    }
    // No folder to create the file in: reads fail as well.
    FmRemoveFile("/Registry/CtSet.ini");
    TASK_ASSERT(ASSERT_TRUE(FmRemoveDir("/Registry")));
    capture::Reset();
    EXPECT_FALSE(CtSvcGetCtSetting(CT_VIEW, &value));
    EXPECT_EQ("CtSvcGetCtSetting: RegLoad() Failed hReg=-1\n", LastCtLine());
    _tagXDN own;
    EXPECT_FALSE(_CtSvcGetOwnNumberInIniFile(&own));
    EXPECT_EQ("_CtSvcGetOwnNumberInIniFile: RegLoad() failed for creating\n", LastCtLine());
  });
}

TEST(CtSettings, StoredValuesReadBackAndSimEmailNeedsStorageAndCard) {
  RunCt([]() {
    ShowCtLines();
    int value = -1;
    CtDeviceType type = CT_USE_TYPE_NONE;
    EXPECT_TRUE(CtSvcGetSDViewType(&value));
    EXPECT_EQ(CT_SPEEDDIAL_VIEW_GRID, value);
    EXPECT_TRUE(CtSvcSetSDViewType(CT_SPEEDDIAL_VIEW_LIST));
    EXPECT_TRUE(CtSvcGetSDViewType(&value));
    EXPECT_EQ(CT_SPEEDDIAL_VIEW_LIST, value);
    EXPECT_TRUE(CtSetDeviceType(CT_USE_TYPE_SIM_AND_PHONE));
    EXPECT_TRUE(CtGetDeviceType(&type));
    EXPECT_EQ(CT_USE_TYPE_SIM_AND_PHONE, type);
    EXPECT_EQ(0, CtReadSimTypeInfo());
    EXPECT_TRUE(CtUpdateSimTypeInfo(6));
    EXPECT_EQ(6, CtReadSimTypeInfo());
    EXPECT_TRUE(CtUpdateSimType(3));
    const std::string file = fmfiles::ReadFile("/Registry/CtSet.ini");
    EXPECT_NE(std::string::npos, file.find("[sectionFour]\nspeeddial_Viewtype=1\n")) << file;
    EXPECT_NE(std::string::npos, file.find("simType=3\n")) << file;
    // E-mail addresses go to the SIM only when new contacts may be saved
    // there and the card has an e-mail file.
    TASK_ASSERT(ASSERT_TRUE(CtSvcSetCtSetting(CT_STORAGE, STORE_PHONE)));
    capture::Reset();
    EXPECT_FALSE(CtIsEnableStoreEmailinSIM());
    EXPECT_EQ("CtIsEnableStoreEmailinSIM: Default Storage : PHONE!!\n", LastCtLine());
    TASK_ASSERT(ASSERT_TRUE(CtSvcSetCtSetting(CT_STORAGE, STORE_SIM)));
    Sim().Install(5);
    capture::Reset();
    EXPECT_FALSE(CtIsEnableStoreEmailinSIM()) << "a GSM card has no e-mail file";
    EXPECT_EQ("CtIsEnableStoreEmailinSIM: Default Storage : 1, SimStatus : 0\n", LastCtLine());
  });
}

TEST(CtSettings, UsimEmailFileTakesEmailsWhenTheStorageAsksEachTime) {
  RunCt([]() {
    Sim().InstallUsim(5);
    EXPECT_TRUE(CtIsEnableStoreEmailinSIM());
  });
}

TEST(CtSettings, OwnNumberKeepsItsInternationalMark) {
  struct Case {
    const char* number;
    INT32 international;
    INT32 used;  // read back
  } cases[] = {{"491701234", 1, 1}, {"", 1, 1}, {"0301234", 0, 1}, {"", 0, 0}};
  RunCt([&]() {
    for (const Case& c : cases) {
      _tagXDN in{};
      std::strcpy(in.szName, "Me");
      std::strcpy(in.szPhoneNumber, c.number);
      in.bInternational = c.international;
      TASK_ASSERT(ASSERT_TRUE(_CtSvcSetOwnNumberInIniFile(&in)) << c.number);
      _tagXDN out;
      std::memset(&out, 0x5A, sizeof out);
      TASK_ASSERT(ASSERT_TRUE(_CtSvcGetOwnNumberInIniFile(&out)) << c.number);
      EXPECT_EQ(c.used, out.bUsed) << c.number;
      EXPECT_EQ(c.international, out.bInternational) << c.number;
      EXPECT_STREQ("Me", out.szName) << c.number;
      EXPECT_STREQ(c.number, out.szPhoneNumber) << c.number;
      EXPECT_EQ(0, out.index) << c.number << ": the entry is cleared first";
    }
    EXPECT_EQ("[sectionFour]\nownnumbername=Me\nownnumbernumber=\nownnumbernumberInternational=\n",
              fmfiles::ReadFile("/Registry/CtOwnNumber.ini"));
    capture::ExpectReports(ASSERTION_REQUIRE, "pSimXdnRecord");
    EXPECT_FALSE(_CtSvcSetOwnNumberInIniFile(nullptr));
    EXPECT_FALSE(_CtSvcGetOwnNumberInIniFile(nullptr));
  });
}

TEST(CtSettings, UniqueIdsAreOddAndNeverRepeat) {
  RunCt([]() {
    EXPECT_EQ(3, CtGetUniqueID());
    EXPECT_EQ(5, CtGetUniqueID());
    EXPECT_EQ(7, CtGetUniqueID());
  });
}

TEST(CtSettings, SimIdentityIsComparedOnceARunAndRecorded) {
  RunCt([]() {
    InsertSimCard(OpenSimCard({0x98, 0x10, 0x02, 0, 0, 0, 0, 0, 0, 0x01}, "214040123456789"));
    EXPECT_TRUE(CtSimIsChanged());
    EXPECT_TRUE(CtCheckICCID());
    EXPECT_TRUE(CtSimIsChanged());  // cached for the run
    std::string file = fmfiles::ReadFile("/Registry/CtSet.ini");
    EXPECT_NE(std::string::npos, file.find("simICCID0=152\n")) << file;
    EXPECT_NE(std::string::npos, file.find("simICCID9=1\n")) << file;
    // The same card again: nothing to record.
    EXPECT_TRUE(CtCheckICCID());
    EXPECT_EQ(file, fmfiles::ReadFile("/Registry/CtSet.ini"));
  });
}

TEST(CtSettings, CardSeenBeforeIsNotAChange) {
  RunCt([]() {
    InsertSimCard(OpenSimCard({0x98, 0x44, 0, 0, 0, 0, 0, 0, 0, 0x07}, "214040123456789"));
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile(
        "/Registry/CtSet.ini",
        "[sectionZero]\nsimICCID0=152\nsimICCID1=68\nsimICCID2=0\nsimICCID3=0\nsimICCID4=0\n"
        "simICCID5=0\nsimICCID6=0\nsimICCID7=0\nsimICCID8=0\nsimICCID9=7\n")));
    EXPECT_FALSE(CtSimIsChanged());
  });
}

TEST(CtSettings, WithoutSimDeviceTheStoredEmptyIdentityStands) {
  RunCt([]() {
    EXPECT_FALSE(CtSimIsChanged());
    EXPECT_TRUE(CtCheckICCID());
    EXPECT_EQ(std::string::npos, fmfiles::ReadFile("/Registry/CtSet.ini").find("simICCID"));
  });
}

// An identity or SIM type access on a file the registry cannot read fails
// with its own line; a failed comparison is not kept for the run.
TEST(CtSettings, UnreadableSettingsFailTheSimIdentityAndTypeAccesses) {
  struct Case {
    std::function<BOOL()> access;
    const char* line;
  } cases[] = {
      {[] { return CtSimIsChanged(); }, "CtSimIsChanged(): RegLoad() Failed hReg=-1\n"},
      {[] { return CtCheckICCID(); }, "__CtCheckSimID: RegLoad() Failed hReg=-1\n"},
      {[] { return (BOOL)(CtReadSimTypeInfo() != -1); },
       "__CtSimGetTypeInfo: RegLoad() Failed hReg=-1\n"},
      {[] { return CtUpdateSimType(2); }, "CtUpdateSimType: RegLoad() Failed hReg=-1\n"},
      {[] { return CtUpdateSimTypeInfo(2); }, "__CtSimSetTypeInfo: RegLoad() Failed hReg=-1\n"},
  };
  RunCt([&]() {
    ShowCtLines();
    InsertSimCard(OpenSimCard({0x98, 0x10, 0x02, 0, 0, 0, 0, 0, 0, 0x01}, "214040123456789"));
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile("/Registry/CtSet.ini", "no registry text\n")));
    for (const Case& c : cases) {
      capture::Reset();
      EXPECT_FALSE(c.access()) << c.line;
      EXPECT_EQ(c.line, LastCtLine());
    }
    FmRemoveFile("/Registry/CtSet.ini");
    EXPECT_TRUE(CtSimIsChanged()) << "the failed comparison was not cached";
  });
}

TEST(CtSettings, AccessibilityFollowsRemoteSimAndNoSimMode) {
  RunCt([]() {
    Sim().Install();
    EXPECT_TRUE(CtIsRecordAccessable(CT_RECORD_TYPE_ADN));
    EXPECT_FALSE(CtIsRecordAccessable(CT_RECORD_TYPE_SDN));
    PhsSetStatus(PS_BTREMOTESIM, 1);
    EXPECT_TRUE(CtIsRecordAccessable(CT_RECORD_TYPE_PHONE));
    EXPECT_FALSE(CtIsRecordAccessable(CT_RECORD_TYPE_ADN));
    EXPECT_FALSE(CtIsRecordAccessable(CT_RECORD_TYPE_FDN));
    PhsSetStatus(PS_BTREMOTESIM, 0);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
    EXPECT_FALSE(CtIsRecordAccessable(CT_RECORD_TYPE_MSISDN)) << "no store of its own";
    EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size());
  });
}

BOOL CbA(const CtRecord*, const CtRecord*, CtManipulateType) { return TRUE; }
BOOL CbB(const CtRecord*, const CtRecord*, CtManipulateType) { return TRUE; }
BOOL CbC(const CtRecord*, const CtRecord*, CtManipulateType) { return TRUE; }

TEST(CtSettings, CallbackRegistriesKeepOrderAndRemoveEveryCopy) {
  RunCt([]() {
    EXPECT_FALSE(CtUnregisterCtInfoManipulateCallback(CbA));
    EXPECT_TRUE(CtRegisterCtInfoManipulateCallback(CbA));
    EXPECT_TRUE(CtRegisterCtInfoManipulateCallback(CbB));
    EXPECT_TRUE(CtRegisterCtInfoManipulateCallback(CbC));
    EXPECT_TRUE(CtUnregisterCtInfoManipulateCallback(CbB));
    EXPECT_EQ(2, gCtSyncCtInfoWithAppsCallbackCnt);
    EXPECT_EQ(&CbA, gpCtSyncCtInfoWithAppsCallback[0]);
    EXPECT_EQ(&CbC, gpCtSyncCtInfoWithAppsCallback[1]);
    EXPECT_EQ(nullptr, gpCtSyncCtInfoWithAppsCallback[2]);
    EXPECT_TRUE(CtRegisterCtInfoManipulateCallback(CbA));
    EXPECT_TRUE(CtUnregisterCtInfoManipulateCallback(CbA));
    EXPECT_EQ(1, gCtSyncCtInfoWithAppsCallbackCnt);
    for (int k = 1; k < CT_CALLBACK_MAX; k++) EXPECT_TRUE(CtRegisterCtInfoManipulateCallback(CbB));
    EXPECT_FALSE(CtRegisterCtInfoManipulateCallback(CbB));  // the eleventh
    EXPECT_EQ(CT_CALLBACK_MAX, gCtSyncCtInfoWithAppsCallbackCnt);
  });
}

BOOL StateOk(CtSyncState, BOOL) { return TRUE; }
BOOL ResultOk(int, void*, CtSyncRecordState) { return TRUE; }

TEST(CtSettings, SyncSlotsFirstRegistrationStaysAndSyncSwitches) {
  RunCt([]() {
    EXPECT_TRUE(CtSvcDispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_FALSE(CtSvcDispatch(CTSVC_DISPATCH_START, 0, 0, nullptr));
    Sim().Install(5);
    EXPECT_TRUE(CtSvcDispatch(CTSVC_DISPATCH_MSISDN_LOADING_START, 0, 0, nullptr));
    SimRunQuiet();
    // The card has no MSISDN file: the own number comes from its ini file.
    EXPECT_EQ(1, CtSimGetStateInfo()->simInfo[CT_SIM_MSISDN].recordCount);
    EXPECT_FALSE(CtRegisterSyncCallback(StateOk, ResultOk));
    EXPECT_FALSE(CtEndSync());
    EXPECT_TRUE(CtStartSync());
    EXPECT_FALSE(CtStartSync());
    EXPECT_TRUE(CtEndSync());
    EXPECT_TRUE(CtSvcDispatch(DLL_DELETE, 0, 0, nullptr));
  });
}

TEST(CtSettings, PrintRecordTakesKindsUpToOtherAndCutsEveryText) {
  RunCt([]() {
    CtRecord r = Phone("Anna", {"0401", "0402", "0403", "0404"});
    r.phoneInfo[0].phoneType = CT_PHONE_VIDEO_CALL;
    r.phoneInfo[1].phoneType = CT_PHONE_ETC;
    r.phoneInfo[2].phoneType = CT_PHONE_FDN;
    r.phoneInfo[3].phoneType = CT_PHONE_FIXEDLINE_BUSINESS;
    std::memset(r.phoneInfo[4].szNumber, '9', 41);
    r.phoneInfo[4].szNumber[41] = '\0';
    std::strcpy(r.szFirstName, "Anna");
    std::strcpy(r.szLastName, "Lee");
    std::strcpy(r.szEMail[3], "anna@mail.test");
    std::strcpy(r.szMemo, "memo");
    std::strcpy(r.szImage, "/User/Photos/anna.jpg");
    BPPCtAppEventInfo out;
    std::memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(&out, CtPrintViaBTInfo(&out, &r));
    const INT8 kinds[5] = {BPP_CT_PHONE_MOBILE, BPP_CT_PHONE_ETC, BPP_CT_PHONE_MOBILE,
                           BPP_CT_PHONE_WORK, BPP_CT_PHONE_INVALID};
    for (int i = 0; i < 5; i++) EXPECT_EQ(kinds[i], out.phoneInfo[i].phoneType) << i;
    EXPECT_STREQ("0401", out.phoneInfo[0].szNumber);
    EXPECT_EQ(std::string(40, '9'), out.phoneInfo[4].szNumber)
        << "cut to the profile's 40 characters";
    EXPECT_STREQ("", out.szEMail[0]);
    EXPECT_STREQ("anna@mail.test", out.szEMail[3]);
    EXPECT_STREQ("Anna", out.szFirstName);
    EXPECT_STREQ("Lee", out.szLastName);
    EXPECT_STREQ("memo", out.szMemo);
    EXPECT_STREQ("/User/Photos/anna.jpg", out.szImage);
    EXPECT_EQ(0, out.szImage[256]) << "the whole record is cleared first";
    capture::ExpectReports(ASSERTION_REQUIRE, "pCtPrintViaBT");
    capture::ExpectReports(ASSERTION_REQUIRE, "pRecord");
    EXPECT_EQ(nullptr, CtPrintViaBTInfo(nullptr, &r));
    EXPECT_EQ(nullptr, CtPrintViaBTInfo(&out, nullptr));
  });
}

TEST(CtComponent, RegisteredTableAndDispatchActions) {
  RunCt([]() {
    TASK_ASSERT(ASSERT_TRUE(CtSvcDispatch(DLL_CREATE, 0, 0, nullptr)));
    auto* self = static_cast<TCtSvc*>(SysGetInterfaceEx(CID_CTSVC));
    TASK_ASSERT(ASSERT_EQ(&ctsvc, self));
    ECtSvc* t = self->pVtblECtSvc;
    TASK_ASSERT(ASSERT_NE(nullptr, t));
    EXPECT_EQ(t, SysGetInterface(CID_CTSVC)) << "other components find the table";
    EXPECT_EQ(0u, self->sb);
    const INT32 refs = self->refCount;
    EXPECT_EQ((UINT32)(refs + 1), t->AddRef());
    EXPECT_EQ((UINT32)refs, t->Release());
    for (void* slot : t->reserved1) EXPECT_EQ(nullptr, slot);
    for (void* slot : t->reserved2) EXPECT_EQ(nullptr, slot);
    EXPECT_EQ(&CtReadMyRecord, t->CtReadMyRecord);
    EXPECT_EQ(&CtConvertVCard2Record, t->CtConvertVCard2Record);
    EXPECT_EQ(&CtRegisterSyncCallback, t->CtRegisterSyncCallback);
    EXPECT_EQ(&CtDaysToDate, t->CtDaysToDate);
    EXPECT_EQ(nullptr, t->CtGetThumbNailBitmap());
    EXPECT_TRUE(t->CtSetThumbNailBitmap());
    EXPECT_TRUE(t->CtRemoveThumbNailFile());
    int bmp = 0;
    EXPECT_TRUE(t->CtFreeThumbNailBitmap(&bmp));
    EXPECT_FALSE(t->Dispatch(CTSVC_DISPATCH_SIM_RECORD_RESPONSE, 0, 0, nullptr));
    EXPECT_FALSE(t->Dispatch(CTSVC_DISPATCH_START, 0, 0, nullptr));
    WmEventHandler* eh = CtSvcGetInstance();
    EXPECT_STREQ("CtSvc", eh->szName);
    EXPECT_EQ(EV_RESPONSE, eh->eventMap[0].fromEvent);
    EXPECT_EQ(EV_NOTIFY, eh->eventMap[1].fromEvent);
    EXPECT_EQ(0xFFFF, eh->eventMap[2].fromEvent);
    EXPECT_EQ(nullptr, eh->eventMap[2].handleEvent);
    WmEvent ev{};
    EXPECT_TRUE(eh->eventMap[0].handleEvent(eh->pState, &ev));
    capture::ExpectReports(ASSERTION_REQUIRE, "bmp != NULL");
    EXPECT_FALSE(t->CtFreeThumbNailBitmap(nullptr));
    EXPECT_TRUE(CtSvcDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(nullptr, SysGetInterfaceEx(CID_CTSVC));
  });
}

TEST(CtHelpers, QuotingDoublesApostrophesAndPercentSigns) {
  char out[64];
  EXPECT_TRUE(CtSvcConvQueryString("50% o'clock", out));
  EXPECT_STREQ("50%% o''clock", out);
  EXPECT_FALSE(CtSvcConvQueryString(nullptr, out));
}

TEST(CtHelpers, NumberAcceptanceTable) {
  struct Case {
    const char* in;
    BOOL removePlus;
    BOOL result;
    const char* out;
    BOOL flag;  // flag after the call (starts TRUE)
  } cases[] = {
      {"*21#+4912345", TRUE, TRUE, "*21#4912345", FALSE},
      {"*21#+4912345", FALSE, TRUE, "*21#+4912345", FALSE},
      {"*21*1#+49+12345", TRUE, FALSE, "*21*1#+49+12345", FALSE},
      {"12+34", TRUE, FALSE, "12+34", TRUE},
      {"+4912", TRUE, TRUE, "+4912", TRUE},
      {"0123", TRUE, TRUE, "0123", FALSE},
      {"01a3", TRUE, FALSE, "01a3", TRUE},
  };
  for (const Case& c : cases) {
    char buf[42];
    std::strcpy(buf, c.in);
    BOOL flag = TRUE;
    EXPECT_EQ(c.result, CtConvert2ValidPhoneNumber(buf, c.removePlus, &flag)) << c.in;
    EXPECT_STREQ(c.out, buf) << c.in;
    EXPECT_EQ(c.flag, flag) << c.in;
  }
}

TEST(CtHelpers, AddressesAndDialledNumbers) {
  RunCt([]() {
    EXPECT_TRUE(CtSvcCheckValidAddress("a@b"));
    EXPECT_FALSE(CtSvcCheckValidAddress("a@@b"));
    EXPECT_FALSE(CtSvcCheckValidAddress("@ab"));
    EXPECT_FALSE(CtSvcCheckValidAddress("a,b@c"));
    EXPECT_FALSE(CtSvcCheckValidAddress(""));
    EXPECT_FALSE(CtSvcCheckValidNumber("P123"));
    EXPECT_FALSE(CtSvcCheckValidNumber("12 3"));
    EXPECT_TRUE(CtSvcCheckValidNumber("+123"));
  });
}

TEST(CtHelpers, PackedDatesAndDateArithmetic) {
  RunCt([]() {
    TmDate d{2030, 12, 31};
    EXPECT_EQ(20301231u, CtDateToDays(&d));
    d = TmDate{2031, 1, 1};
    EXPECT_EQ(18991231u, CtDateToDays(&d));
    capture::ExpectReports(ASSERTION_REQUIRE, "days <= 20301231");
    EXPECT_FALSE(CtDaysToDate(20301232, &d));
    EXPECT_TRUE(CtDaysToDate(5, &d));
    EXPECT_EQ(1899, d.year);
    TmDate from{2008, 2, 28}, out{};
    EXPECT_TRUE(CtGetDateAfterNDays(&from, &out, 2));
    EXPECT_EQ(2008, out.year);
    EXPECT_EQ(3, out.month);
    EXPECT_EQ(1, out.day);
    from = TmDate{2009, 1, 1};
    EXPECT_TRUE(CtGetDateAfterNDays(&from, &out, -1));
    EXPECT_EQ(2008, out.year);
    EXPECT_EQ(12, out.month);
    EXPECT_EQ(31, out.day);
  });
}

TEST(CtHelpers, DigitCountByCountryOperatorAndPreset) {
  struct Case {
    int country, op;
    int digits;
  } cases[] = {{NV_SI_PRE_CONFIGURATION_COUNTRY_CHINA, 0, 11},
               {NV_SI_PRE_CONFIGURATION_COUNTRY_GERMANY, 0, 10},
               {95, 0, 10},  // a Philippine operator variant
               {NV_SI_PRE_CONFIGURATION_COUNTRY_TAIWAN, 0, 9},
               {NV_SI_PRE_CONFIGURATION_COUNTRY_VIETNAMESE, 0, 9},
               {NV_SI_PRE_CONFIGURATION_COUNTRY_RUSSIA, 0, 7},
               {NV_SI_PRE_CONFIGURATION_COUNTRY_SYRIA, 0, 7},
               {NV_SI_PRE_CONFIGURATION_COUNTRY_THAI, 0, 8},
               {NV_SI_PRE_CONFIGURATION_COUNTRY_DEFAULT, 0, 8},
               {NV_SI_PRE_CONFIGURATION_COUNTRY_DEFAULT, 47, 7},
               {NV_SI_PRE_CONFIGURATION_COUNTRY_DEFAULT, 46, 8}};
  RunCt([&]() {
    // A card of country 274 in the slot.
    InsertSimCard(OpenSimCard({0x98, 0x54, 0x27, 0, 0, 0, 0, 0, 0, 0x01}, "274011234567890"));
    TASK_ASSERT(ASSERT_STREQ("274", SimGetImsiInfo()->mcc));
    for (const Case& c : cases) {
      _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, c.country);
      _NvTestOverrideInt(NV_SI_OPERATOR, c.op);
      EXPECT_EQ(c.digits, CtSvcGetDigitsCount2Compare()) << c.country << " " << c.op;
    }
  });
}

// The factory file holds the count once it was computed: the first call
// writes it there, and from then on the stored count wins over the country.

TEST(CtHelpers, DigitCountIsStoredAtItsFirstUseAndThenWins) {
  RunCt([]() {
    ShowCtLines();
    MakeFactorySettingsFolder();
    _NvTestOverrideInt(NV_SI_OPERATOR, 0);
    _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, NV_SI_PRE_CONFIGURATION_COUNTRY_GERMANY);
    EXPECT_EQ(10, CtSvcGetDigitsCount2Compare());
    EXPECT_EQ("[sectionOne]\nCLIDigits=10\n", fmfiles::ReadFile(CT_FACTORY_SET_FILE));
    _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, NV_SI_PRE_CONFIGURATION_COUNTRY_CHINA);
    capture::Reset();
    EXPECT_EQ(10, CtSvcGetDigitsCount2Compare());
    EXPECT_EQ("CtPreConfigDataForQVX:  iCLIDigit:10 ,  numberCount:11\n", LastCtLine());
  });
}

TEST(CtHelpers, FactoryPresetWinsOverTheCountry) {
  RunCt([]() {
    ShowCtLines();
    MakeFactorySettingsFolder();
    TASK_ASSERT(
        ASSERT_TRUE(fmfiles::WriteFile(CT_FACTORY_SET_FILE, "[sectionOne]\nCLIDigits=9\n")));
    _NvTestOverrideInt(NV_SI_OPERATOR, 0);
    _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, NV_SI_PRE_CONFIGURATION_COUNTRY_GERMANY);
    EXPECT_EQ(9, CtSvcGetDigitsCount2Compare());
    EXPECT_EQ("CtPreConfigDataForQVX:  iCLIDigit:9 ,  numberCount:10\n", LastCtLine());
    _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, NV_SI_PRE_CONFIGURATION_COUNTRY_TAIWAN);
    EXPECT_EQ(9, CtSvcGetDigitsCount2Compare());
    EXPECT_EQ("[sectionOne]\nCLIDigits=9\n", fmfiles::ReadFile(CT_FACTORY_SET_FILE));
  });
}

TEST(CtHelpers, OperatorRuleNeedsACardOfItsCountry) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, 0);
    _NvTestOverrideInt(NV_SI_OPERATOR, 47);
    EXPECT_EQ(8, CtSvcGetDigitsCount2Compare()) << "no SIM device";
    InsertSimCard(OpenSimCard({0x98, 0x34, 0x40, 0, 0, 0, 0, 0, 0, 0x01}, "214040123456789"));
    TASK_ASSERT(ASSERT_STREQ("214", SimGetImsiInfo()->mcc));
    EXPECT_EQ(8, CtSvcGetDigitsCount2Compare()) << "a card of another country";
  });
}

TEST(CtHelpers, MatchKeyTakesTheTrailingDigitsAtMostTen) {
  RunCt([]() {
    _NvTestOverrideInt(NV_SI_ADM_PRE_CONFIGURATION, 4);
    char key[22];
    EXPECT_TRUE(CtSvcGetSrchPhNumSubstring("+861391234567", key));
    EXPECT_STREQ("6139123456", key);
    EXPECT_FALSE(CtSvcGetSrchPhNumSubstring("", key));
  });
}

TEST(CtHelpers, FileNameCleaningAndUtf8Test) {
  RunCt([]() {
    char name[64];
    std::strcpy(name, ". a/b:c");
    EXPECT_TRUE(CtRemoveUnSupportedChar(name));
    EXPECT_STREQ("a b c", name);
    EXPECT_TRUE(CtAppIsUTF8("\xC3\xBC"));
    EXPECT_FALSE(CtAppIsUTF8("\xFC"));
  });
}

TEST(CtHelpers, RecordInitialisationAndDefaultRepair) {
  CtRecord r;
  EXPECT_TRUE(CtDbInitCtRecord(&r));
  EXPECT_EQ(0, r.defaultPostcardIndex);
  EXPECT_EQ(-1, r.defaultEmailIndex);
  EXPECT_EQ(0xFFFFFFFFu, r.uid);
  std::strcpy(r.phoneInfo[3].szNumber, "3");
  CtDbSetDefaultIndexHasOne(&r);
  EXPECT_EQ(3, r.defaultPhoneIndex);
  EXPECT_EQ(3, r.defaultVCallIndex);
  EXPECT_EQ(3, r.defaultMmsIndex);
  CtDbInitCtRecord(&r);
  std::strcpy(r.szEMail[2], "x@y");
  CtDbSetDefaultIndexHasOne(&r);
  EXPECT_EQ(2, r.defaultEmailIndex);
  EXPECT_EQ(7, r.defaultMmsIndex);
  WCHAR empty[2] = {0, 0};
  EXPECT_TRUE(CtDbUtilHandleNoName(empty));
  EXPECT_EQ(0xFFFF, empty[0]);
  WCHAR one[2] = {'A', 0};
  EXPECT_FALSE(CtDbUtilHandleNoName(one));
  EXPECT_EQ('A', one[0]);
  EXPECT_EQ(1899, r.birthInfo.year);
  EXPECT_EQ(12, r.birthInfo.month);
  EXPECT_EQ(31, r.birthInfo.day);
}

// The repair of a record with exactly one number, e-mail or postal address,
// and what it leaves alone.
TEST(CtHelpers, DefaultRepairByTheEntriesARecordHolds) {
  struct Case {
    const char* what;
    void (*fill)(CtRecord*);
    int phone, vcall, email, mms, postcard;  // the defaults afterwards
  } cases[] = {
      {"postal address 1 only, the column default",
       [](CtRecord* r) {
         std::strcpy(r->postalInfo[1].szCity, "Town");
         r->defaultPostcardIndex = CT_POSTADDR_0;
       },
       -1, -1, -1, -1, 1},
      {"one e-mail in slot 1 read with the column default",
       [](CtRecord* r) {
         std::strcpy(r->szEMail[1], "a@b");
         r->defaultEmailIndex = CT_EMAIL_0;
       },
       -1, -1, 1, 6, 0},
      {"two numbers and no e-mail keep their defaults",
       [](CtRecord* r) {
         std::strcpy(r->phoneInfo[0].szNumber, "1");
         std::strcpy(r->phoneInfo[2].szNumber, "2");
       },
       -1, -1, -1, -1, 0},
      {"one number and one e-mail: no MMS default is chosen",
       [](CtRecord* r) {
         std::strcpy(r->phoneInfo[4].szNumber, "4");
         std::strcpy(r->szEMail[0], "a@b");
       },
       4, 4, 0, -1, 0},
  };
  for (const Case& c : cases) {
    CtRecord r;
    CtDbInitCtRecord(&r);
    c.fill(&r);
    CtDbSetDefaultIndexHasOne(&r);
    EXPECT_EQ(c.phone, r.defaultPhoneIndex) << c.what;
    EXPECT_EQ(c.vcall, r.defaultVCallIndex) << c.what;
    EXPECT_EQ(c.email, r.defaultEmailIndex) << c.what;
    EXPECT_EQ(c.mms, r.defaultMmsIndex) << c.what;
    EXPECT_EQ(c.postcard, r.defaultPostcardIndex) << c.what;
  }
}

}  // namespace
