// The SQL layer's bound statements and their type codes: the code each
// declared column type gives its result field, and parameters of every
// code, the fixed-length, timestamp, decimal and float ones included,
// stored as their values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DbTestEnv.h"
#include "dbkit/Db2Sql.h"

using namespace dbtest;

namespace {

// Fills parameter k with `size` bytes of `value` as the code `type`.
void Param(Db2Bind* p, int k, int type, const void* value, unsigned long size) {
  std::memset(p[k].pBuffer, 0, p[k].bufferLength);
  std::memcpy(p[k].pBuffer, value, size);
  p[k].bufferType = type;
  *p[k].pLength = size;
  *p[k].pIsNull = 0;
}

}  // namespace

TEST(Db2StmtTypes, ColumnsGiveTheirCodesAndEveryParameterCodeIsTaken) {
  KnStopReason why = RunDb({}, [] {
    TASK_ASSERT(ASSERT_TRUE(Db2Dispatch(0, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_GE(Db2QueryEx("create table t(a tinyint, b smallint, c int, d bigint, e "
                                     "double, f varchar(10), g nvarchar(10), h datetime, i "
                                     "char(4), j varchar(10), k int)"),
                          0));
    hDb2Stmt in = Db2StmtCreate("insert into t values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TASK_ASSERT(ASSERT_GE(in, 0));
    Db2Bind* p = Db2StmtGetBindParamFields(in);
    TASK_ASSERT(ASSERT_EQ(11, Db2StmtGetParamCount(in)));
    const int8_t a = -3;
    const int16_t b = -300;
    const int32_t c = 70000;
    const int64_t d = 5000000000LL;
    const float e = 2.5f;
    const uint16_t g[2] = {'x', 'y'};
    const DbKitDate h{2009, 5, 1, 9, 30, 0, {0, 0}};
    Param(p, 0, DB2_SQL_TINYINT, &a, 1);
    Param(p, 1, DB2_SQL_SMALLINT, &b, 2);
    Param(p, 2, DB2_SQL_INT, &c, 4);
    Param(p, 3, DB2_SQL_BIGINT, &d, 8);
    Param(p, 4, DB2_SQL_FLOAT, &e, 4);
    Param(p, 5, DB2_SQL_CHAR, "ab", 2);
    Param(p, 6, DB2_SQL_NCHAR, g, 4);
    Param(p, 7, DB2_SQL_TIMESTAMP, &h, sizeof h);
    Param(p, 8, DB2_SQL_VARCHAR, "abcd", 4);
    Param(p, 9, DB2_SQL_DECIMAL, "12.50", 5);
    Param(p, 10, DB2_SQL_NONE, "", 0);
    EXPECT_EQ(1, Db2StmtExecute(in));
    Db2StmtDestroy(in);
    EXPECT_EQ("-3|-300|70000|5000000000|2.5|ab|xy|2009-05-01 09:30:00|abcd|12.50|\n",
              KitRows(Db2GetHandle(), "select * from t"));

    hDb2Stmt out = Db2StmtCreate("select * from t");
    TASK_ASSERT(ASSERT_GE(out, 0));
    EXPECT_EQ(1, Db2StmtExecute(out));
    EXPECT_EQ(1, Db2StmtGetNextRow(out));
    const Db2Bind* r = Db2StmtGetBindResFields(out);
    // The codes as numbers: what a caller compiled against the layer compares.
    const int codes[] = {2, 3, 4, 6, 8, 12, 13, 17, 12, 12, 4};
    for (int k = 0; k < 11; k++) EXPECT_EQ(codes[k], r[k].bufferType) << "column " << k;
    EXPECT_EQ(-3, *static_cast<const int8_t*>(r[0].pBuffer));
    EXPECT_EQ(5000000000LL, *static_cast<const int64_t*>(r[3].pBuffer));
    const DbKitDate* got = static_cast<const DbKitDate*>(r[7].pBuffer);
    EXPECT_EQ(2009, got->year);
    EXPECT_EQ(30, got->minute);
    EXPECT_NE(0, *r[10].pIsNull);
    Db2StmtClearRow(out);
    Db2StmtDestroy(out);
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}

// A bound statement's text has the callers' format buffer, as a query's
// has: one byte too long it is refused whole (no handle taken), never cut
// and prepared as other SQL.
TEST(Db2StmtTypes, StatementTextBeyondTheFormatBufferIsRefused) {
  KnStopReason why = RunDb({}, [] {
    TASK_ASSERT(ASSERT_TRUE(Db2Dispatch(0, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_GE(Db2QueryEx("create table t(a int)"), 0));
    // Cut at the buffer's end the text would delete every row; whole it
    // deletes those equal to the bound value.
    std::string text(DB2_QUERY_SIZE, ' ');
    const std::string head = "delete from t";
    text.replace(0, head.size(), head);
    const std::string tail = "where a = ?";
    text.replace(text.size() - tail.size(), tail.size(), tail);
    SysSetLastError(0);
    EXPECT_EQ(-1, Db2StmtCreate("%s", text.c_str()));
    EXPECT_EQ(Db2LastErrorOf(DBKIT_ERR_TOOLONG), SysGetLastError());
    text.erase(head.size(), 1);  // one byte shorter: it fits
    hDb2Stmt h = Db2StmtCreate("%s", text.c_str());
    EXPECT_EQ(0, h);  // the first handle: the refused text took none
    EXPECT_EQ(1, Db2StmtGetParamCount(h));
    Db2StmtDestroy(h);
    EXPECT_TRUE(Db2Dispatch(1, 0, 0, nullptr));
  });
  EXPECT_EQ(KN_STOP_IDLE, why);
}
