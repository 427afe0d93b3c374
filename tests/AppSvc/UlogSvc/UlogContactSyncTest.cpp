// Tests of the log's update on contact changes: a new contact names its
// entries, a changed or deleted contact hands its entries over to another
// contact with the number or clears them, e-mail messages follow their
// address, and picture changes reach the entries.
#include <cstring>
#include <string>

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

}  // namespace
