// The store's contract with the routes: how values go in and come back, and that a
// statement it cannot run as written runs not at all.
#include "server/Database.h"

#include <gtest/gtest.h>

namespace {

// One row for each kind of value: `given` is bound on insert, `storedNull` says whether the
// database must hold a NULL for it, and `read` is compared when it does not.
struct StoredValue {
    const char *name;
    QVariant given;
    bool storedNull;
    QVariant read; // what a read answers; for a null, compared as text
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name instead of
// the raw bytes of the struct.
void PrintTo(const StoredValue &value, std::ostream *out) {
    *out << value.name;
}

class DatabaseValues : public ::testing::TestWithParam<StoredValue> {};

TEST_P(DatabaseValues, GoInAndComeBackAsTheRoutesExpect) {
    server::Database db(QString{});
    ASSERT_TRUE(db.isOpen());
    // The column has no type, so no declared type converts the value and the test sees what
    // binding and reading do by themselves.
    ASSERT_EQ(db.exec(QStringLiteral("CREATE TABLE t (v)")), 0);
    ASSERT_EQ(db.insert(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {GetParam().given}), 1);

    // The database itself is asked whether it stored a NULL; the answer then does not depend on
    // how a read turns NULL into a QVariant.
    const auto row = db.selectOne(QStringLiteral("SELECT v, v IS NULL AS missing FROM t"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("missing")).toLongLong(), GetParam().storedNull ? 1 : 0);
    const QVariant read = row->value(QStringLiteral("v"));
    if (GetParam().storedNull) {
        EXPECT_TRUE(read.isNull());
        // QString() also equals an empty string, so this holds for a null or an empty text.
        EXPECT_EQ(read.toString(), QString());
    } else {
        EXPECT_EQ(read, GetParam().read);
    }
}

// Null text must be stored as NULL but empty text as text. 1 << 40 does not fit 32 bits, so a cut
// to int would show, and the bytes hold a zero in the middle with their length of 3 given, so
// treating them as a C string would lose two. The lambda's names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Db, DatabaseValues,
    ::testing::Values(StoredValue{"NullText", QVariant(QString()), true, {}},
                      StoredValue{"NoValue", QVariant(), true, {}},
                      StoredValue{"EmptyText", QVariant(QStringLiteral("")), false, QVariant(QStringLiteral(""))},
                      StoredValue{"ChineseText", QVariant(QStringLiteral("桃友")), false,
                                  QVariant(QStringLiteral("桃友"))},
                      StoredValue{"Whole", QVariant(qint64(1) << 40), false, QVariant(qlonglong(1) << 40)},
                      StoredValue{"Truth", QVariant(true), false, QVariant(qlonglong(1))},
                      StoredValue{"Fraction", QVariant(2.5), false, QVariant(2.5)},
                      StoredValue{"Bytes", QVariant(QByteArray("a\0b", 3)), false, QVariant(QByteArray("a\0b", 3))}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Database, RunsNothingOfAStatementItCannotRunAsWritten) {
    server::Database db(QString{});
    ASSERT_EQ(db.exec(QStringLiteral("CREATE TABLE t (v INTEGER)")), 0);
    // Two statements in one text, and a value too few or too many.
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO t (v) VALUES (1); DELETE FROM t")), -1);
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO t (v) VALUES (?)")), -1);
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {1, 2}), -1);
    // The empty table proves more than the -1 answers: a first INSERT run alone, a missing value
    // bound as NULL or a surplus value ignored would each have left a row.
    EXPECT_EQ(db.select(QStringLiteral("SELECT v FROM t")).size(), 0);
}

TEST(Database, KeepsATransactionWholeOrNotAtAll) {
    server::Database db(QString{});
    ASSERT_EQ(db.exec(QStringLiteral("CREATE TABLE t (v INTEGER)")), 0);
    // The callback's result decides: false undoes the insert, and transaction() itself answers
    // false. The insert must succeed first, or the missing row would prove nothing.
    EXPECT_FALSE(db.transaction([&] {
        EXPECT_GE(db.exec(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {1}), 0);
        return false;
    }));
    EXPECT_TRUE(db.transaction([&] { return db.exec(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {2}) == 1; }));
    const auto rows = db.select(QStringLiteral("SELECT v FROM t"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("v")).toLongLong(), 2);
    // A transaction after the last one ended starts afresh.
    EXPECT_TRUE(db.transaction([] { return true; }));
}

} // namespace
