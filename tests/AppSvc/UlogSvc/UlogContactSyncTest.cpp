// Tests of the log's update on contact changes: a new contact names its
// entries, a changed or deleted contact hands its entries over to another
// contact with the number or clears them, e-mail messages follow their
// address, and picture changes reach the entries.
#include <cstring>
#include <string>
#include <utility>

#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

std::string Names() {
  return Rows(
      "select lognumber, logname, ctindex, storagetype, phonetype, callerid from "
      "UlogDistinctDbTable order by clogdbindex");
}

TEST(UlogContactSync, AddedAndDeletedContactsRenameTheirEntries) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_TERMINATED, "+447700900123"));
    Add(Call(ULOG_LOG_MISSED, "0207946000"));
    Add(Msg(ULOG_LOG_RECEIVED_MSG, ""));  // neither number nor e-mail: never matched
    const int ann = AddContact("Ann", {"07700900123"}, "", "/User/ann.jpg");
    EXPECT_EQ("+447700900123|Ann|" + std::to_string(ann) +
                  "|0|0|/User/ann.jpg\n"
                  "0207946000||-1|-1|-1|\n||-1|-1|-1|\n",
              Names());
    // A second contact with the same number: deleting Ann hands it over.
    const int bob = AddContact("Bob", {"447700900123"});
    EXPECT_TRUE(CtDbCtDelete(ann, CT_RECORD_TYPE_PHONE));
    EXPECT_EQ("+447700900123|Bob|" + std::to_string(bob) +
                  "|0|0|\n"
                  "0207946000||-1|-1|-1|\n||-1|-1|-1|\n",
              Names());
    EXPECT_TRUE(CtDbCtDelete(bob, CT_RECORD_TYPE_PHONE));
    EXPECT_EQ("+447700900123||" + std::to_string(bob) +
                  "|-1|-1|\n"
                  "0207946000||-1|-1|-1|\n||-1|-1|-1|\n",
              Names());
    EXPECT_LE(3, Refreshes());
  });
}

TEST(UlogContactSync, EmailMessagesFollowTheirAddress) {
  RunUlog([]() {
    Add(Msg(ULOG_LOG_RECEIVED_MSG, "", 64, "ann@example.org"));
    AddContact("Ann", {"0123456789"}, "ann@example.org");
    EXPECT_EQ("0123456789|Ann\n", Rows("select lognumber, logname from UlogDistinctDbTable"));
  });
}

TEST(UlogContactSync, PictureChangesReachTheEntries) {
  RunUlog([]() {
    CtRecord before{}, after{};
    std::strcpy(before.szImage, "/User/old.jpg");
    std::strcpy(after.szImage, "/User/new.jpg");
    UlogInfo e = Call(ULOG_LOG_ORIGINATED, "111");
    std::strcpy(e.szCallerIdPath, "/User/old.jpg");
    Add(e);
    CUlogSvcContactSync::ContactSync(&before, &after, CT_MANIPULATE_UPDATE_CALLER_ID);
    EXPECT_EQ("/User/new.jpg\n", Rows("select callerid from UlogDistinctDbTable"));
    after.szImage[0] = '\0';
    CUlogSvcContactSync::ContactSync(&after, &after, CT_MANIPULATE_UPDATE_CALLER_ID);
    std::strcpy(before.szImage, "/User/new.jpg");
    CUlogSvcContactSync::ContactSync(&before, &after, CT_MANIPULATE_UPDATE_CALLER_ID);
    EXPECT_EQ("\n", Rows("select callerid from UlogDistinctDbTable"));
  });
}

// The contact's record and number types as the log stores them; 255 (read
// back as -1 from the 8-bit fields) stands for a kind the log has none of.
TEST(UlogContactSync, RecordAndNumberTypesMapToTheLogsOwn) {
  RunUlog([]() {
    const std::pair<int, int> storage[] = {{CT_RECORD_TYPE_PHONE, ULOG_STORAGE_PHONE},
                                           {CT_RECORD_TYPE_ADN, ULOG_STORAGE_ADN},
                                           {CT_RECORD_TYPE_SDN, ULOG_STORAGE_SDN},
                                           {CT_RECORD_TYPE_FDN, ULOG_STORAGE_FDN},
                                           {CT_RECORD_TYPE_MSISDN, -1},
                                           {CT_RECORD_TYPE_NONE, -1}};
    for (const auto& [ct, log] : storage)
      EXPECT_EQ(log, (int)CUlogSvcContactSync::__GetStorageType((CtRecordType)ct)) << ct;
    const std::pair<int, int> phone[] = {
        {CT_PHONE_MOBILE_PRIVATE, ULOG_PHONE_MOBILE_PRIVATE},
        {CT_PHONE_MOBILE_BUSINESS, ULOG_PHONE_MOBILE_BUSINESS},
        {CT_PHONE_FIXEDLINE_PRIVATE, ULOG_PHONE_FIXED_LINE_PRIVATE},
        {CT_PHONE_FIXEDLINE_BUSINESS, ULOG_PHONE_FIXED_LINE_BUSINESS},
        {CT_PHONE_FAX, ULOG_PHONE_FAX},
        {CT_PHONE_ETC, ULOG_PHONE_ETC},
        {CT_PHONE_VIDEO_CALL, ULOG_PHONE_VIDEO_CALL},
        {CT_PHONE_DTMF, ULOG_PHONE_MOBILE_PRIVATE},
        {CT_PHONE_SIM, ULOG_PHONE_SIM},
        {CT_PHONE_FDN, ULOG_PHONE_UNREG},
        {10, -1},
        {40, -1},
        {CT_PHONE_INVALID, ULOG_PHONE_MOBILE_PRIVATE}};
    for (const auto& [ct, log] : phone)
      EXPECT_EQ(log, (int)CUlogSvcContactSync::__GetPhoneType((CtPhoneType)ct)) << ct;
  });
}

}  // namespace
