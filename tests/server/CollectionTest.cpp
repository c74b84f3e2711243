// Saved offers: paging, and deleting only one's own.
#include "ServerHttp.h"

#include <QJsonArray>

namespace servertest {
namespace {

class Collections : public StandInTest {
protected:
    // Keeps the order of the answer, so comparing two lists of ids checks the sorting along with
    // the content.
    QStringList ids(const Answer &a) {
        QStringList out;
        for (const QJsonValue &v : a.array())
            out << v.toObject().value("id").toString();
        return out;
    }
    // Page number and size are strings so that malformed values can be sent as they stand. An
    // empty tokenValue means the fixture's own m_token, so this helper cannot ask without a token.
    Answer list(const QString &number, const QString &size, const QString &tokenValue = {}) {
        return get(
            "main/collection/list",
            {{"token", tokenValue.isEmpty() ? m_token : tokenValue}, {"pageNumber", number}, {"pageSize", size}});
    }
    Answer remove(const QString &idList) { return getAs("main/collection/del", {{"ids", idList}}); }
};

struct PageRow {
    const char *name;
    QString number;
    QString size;
    QStringList ids; // newest saved first
};

class Pages : public Collections, public ::testing::WithParamInterface<PageRow> {};

// The seeded account saved offers 1 to 12, the later ones later.
TEST_P(Pages, SliceTheNewestFirst) {
    const Answer a = list(GetParam().number, GetParam().size);
    EXPECT_EQ(a.code(), 10000);
    // The pastTheEnd row expects no ids, so this check is what shows that its result is still an
    // array.
    EXPECT_TRUE(a.result().isArray());
    EXPECT_EQ(ids(a), GetParam().ids);
}

// Page 3 of five skips ten of the twelve offers and leaves 2 and 1; page 12 of one skips eleven
// and leaves 1. A page past the end succeeds with no rows.
INSTANTIATE_TEST_SUITE_P(
    Paging, Pages,
    ::testing::Values(PageRow{"firstOfTen", "1", "10", {"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}},
                      PageRow{"secondOfTen", "2", "10", {"2", "1"}}, PageRow{"pastTheEnd", "3", "10", {}},
                      PageRow{"thirdOfFive", "3", "5", {"2", "1"}}, PageRow{"sizeOne", "12", "1", {"1"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Collections, MalformedPagingIsRefused) {
    // The list takes its type from the first entry, which therefore spells out std::pair. The last
    // number is all digits, yet larger than a 32-bit integer holds.
    for (const auto &[number, size] : {std::pair{"0", "10"},
                                       {"-1", "10"},
                                       {"abc", "10"},
                                       {"1.5", "10"},
                                       {"1", "0"},
                                       {"1", "x"},
                                       {"99999999999", "10"}}) {
        EXPECT_EQ(list(number, size).code(), 20001) << number << "/" << size;
    }
}

TEST_F(Collections, OffersCarryTheirBoxes) {
    const QJsonObject newest = list("1", "1").array().at(0).toObject();
    EXPECT_EQ(newest.value("id").toString(), "12");
    EXPECT_EQ(newest.value("packetId").toString(), "12");
    EXPECT_EQ(newest.value("uid").toString(), "10001");
    EXPECT_FALSE(newest.value("title").toString().isEmpty());
    EXPECT_FALSE(newest.value("address").toString().isEmpty());
    EXPECT_EQ(newest.value("pic").toString(), "packet/12.jpg");
    // An absent field is no string and fails here, while an empty string passes.
    for (const char *field :
         {"addTime", "content", "advertisingId", "latitude", "longitude", "mobile", "musicUrl", "url"})
        EXPECT_TRUE(newest.value(field).isString()) << field;
}

TEST_F(Collections, DeletingTouchesOnlyTheCallersOwnOffers) {
    const QString other = token(kOtherPhone);
    ASSERT_EQ(ids(list("1", "10", other)), (QStringList{"14", "13"}));
    // Offer 13 is the other account's: the call still succeeds, 1 and 12 go and 13 stays.
    EXPECT_EQ(remove("1,13,12").code(), 10000);
    EXPECT_EQ(ids(list("1", "20")), (QStringList{"11", "10", "9", "8", "7", "6", "5", "4", "3", "2"}));
    EXPECT_EQ(ids(list("1", "10", other)), (QStringList{"14", "13"}));
}

TEST_F(Collections, MalformedIdListsDeleteNothing) {
    for (const QString idList : {"", ",", "1 OR 1=1", "1,abc", "1;DELETE FROM collections", "-1", "0x1"})
        EXPECT_EQ(remove(idList).code(), 20001) << idList.toStdString();
    // "1,abc" starts with an id that could be deleted, so the full twelve show that a list is
    // refused whole.
    EXPECT_EQ(ids(list("1", "20")).size(), 12);
}

TEST_F(Collections, TheNewBoxCountLeavesOutSavedBoxes) {
    // 24 seeded boxes, 12 of them saved by this account.
    EXPECT_EQ(getAs("main/packet/newpacket").object().value("count").toString(), "12");
    // One offer fewer leaves 11 boxes saved: 24 - 11 = 13.
    remove("5");
    EXPECT_EQ(getAs("main/packet/newpacket").object().value("count").toString(), "13");
}

} // namespace
} // namespace servertest
