// Every list the client pages through is read along an index in its own order, so a
// page costs the same however many rows lie behind it: no query of a page scans a
// table it filters or sorts the rows in a temporary tree. Two lists gather the caller's
// own rows from several places (the friend circle from each friend, the friends by the
// spelling of their names): they may sort what they gathered, but still read it along
// indexes, so they cost what the caller's circle holds, not what the store holds.
#include "ServerHttp.h"

#include "server/Database.h"

#include <QRegularExpression>

namespace servertest {
namespace {

struct PagedRoute {
    const char *route;
    Params params;
    bool sortsOwnRows = false;
};

struct Plan {
    QString sql;
    QStringList steps;
};

class PagedListPlans : public StandInTest, public ::testing::WithParamInterface<PagedRoute> {
protected:
    // The plan of every page read while `call` runs.
    QList<Plan> pagePlans(const std::function<void()> &call) {
        server::Database &db = server().databaseForTesting();
        QList<std::pair<QString, QVariantList>> seen;
        db.observeSelectsForTesting([&](const QString &sql, const QVariantList &args) {
            if (sql.contains(QLatin1String(" LIMIT ")) && !sql.startsWith(QLatin1String("EXPLAIN")))
                seen.append({sql, args});
        });
        call();
        db.observeSelectsForTesting(nullptr);
        QList<Plan> plans;
        for (const auto &[sql, args] : std::as_const(seen)) {
            Plan plan{sql, {}};
            for (const auto &row : db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args))
                plan.steps << row.value(QStringLiteral("detail")).toString();
            plans << plan;
        }
        return plans;
    }
};

TEST_P(PagedListPlans, ReadAPageAlongAnIndex) {
    const PagedRoute &row = GetParam();
    Params params = row.params;
    params << Params{{"token", m_token}, {"pageNumber", "2"}, {"pageSize", "10"}};
    const QList<Plan> plans = pagePlans([&] {
        const Answer a = get(QString::fromLatin1(row.route), params);
        EXPECT_EQ(a.code(), 10000) << a.body.toStdString();
    });
    ASSERT_FALSE(plans.isEmpty()) << "the route reads a page";
    for (const Plan &plan : plans) {
        // A scan of a table in its own order is a read along its key, unless the
        // query filters what it reads.
        QString outer = plan.sql;
        static const QRegularExpression nested(QStringLiteral("\\([^()]*\\)"));
        while (outer.contains(nested))
            outer.remove(nested);
        const bool filters = outer.contains(QLatin1String(" WHERE "));
        for (const QString &step : plan.steps) {
            if (!row.sortsOwnRows) {
                EXPECT_FALSE(step.contains(QLatin1String("TEMP B-TREE")))
                    << step.toStdString() << "\n in " << plan.sql.toStdString();
            }
            EXPECT_FALSE(step.startsWith(QLatin1String("SCAN ")) && !step.contains(QLatin1String("INDEX")) &&
                         !step.contains(QLatin1String("CONSTANT ROW")) && filters)
                << step.toStdString() << "\n in " << plan.sql.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PagedListPlans,
    ::testing::Values(PagedRoute{"community/community/detail", {{"id", "1"}}},
                      PagedRoute{"community/community/detail", {{"id", "1"}, {"lastTopicId", "28"}}},
                      PagedRoute{"community/community/myattentions", {}},
                      PagedRoute{"community/community/getcommunities", {}},
                      PagedRoute{"community/reply/getreplies", {{"id", "28"}}},
                      PagedRoute{"community/flowers/flowerlist", {{"uid", "10001"}}},
                      PagedRoute{"community/flowers/flowerlist", {{"uid", "10001"}, {"type", "1"}}},
                      PagedRoute{"community/flowers/getflowers", {{"topicId", "28"}}},
                      PagedRoute{"community/topic/friendTopics", {}, true},
                      PagedRoute{"community/community/usercommunity", {{"uid", "10001"}}},
                      PagedRoute{"community/im/user/partner", {{"type", "1"}}, true},
                      PagedRoute{"main/packet/mypacket", {}}, PagedRoute{"main/collection/list", {}},
                      PagedRoute{"main/group/groups", {}}, PagedRoute{"main/advance/record", {}},
                      PagedRoute{"main/order/getorders", {{"status", "0"}}}, PagedRoute{"shop/product/products", {}},
                      PagedRoute{"test/shopUsed/list", {{"cityName", "西安"}}},
                      PagedRoute{"main/renthouse/gethouses", {{"city", "西安"}}}),
    [](const auto &info) {
        std::string name = info.param.route;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_" + std::to_string(info.index);
    });

} // namespace
} // namespace servertest
