// Communities and posts: the summary of a person's posts and friends that the personal
// pages show and how posts show their author, kept per account in community_profiles;
// the communities, their posts, the carousel and the introductions (CommunityTables).
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/account/AccountViews.h"
#include "server/areas/community/CommunityTables.h"
#include "server/areas/community/PostRoutes.h"

namespace server {

namespace {

const Key kSummaryKeys[] = {
    {"pics", "topic_pics"},
    {"friendCount", "friend_count"},
    {"receivedFlowersCount", "received_flowers_count"},
    {"topicCount", "topic_count"},
};

Reply topicPictures(Call &call) {
    const auto subject = subjectId(call);
    if (const auto *refused = std::get_if<Reply>(&subject))
        return *refused;
    const auto row =
        call.db().selectOne(QStringLiteral("SELECT topic_pics, friend_count, received_flowers_count, topic_count"
                                           " FROM community_profiles WHERE user_id = ?"),
                            {std::get<qint64>(subject)});
    if (!row)
        return refusal(QStringLiteral("用户不存在"));
    return success(rowJson(call, *row, kSummaryKeys));
}

bool addCommunityProfile(ServerState &state, qint64 userId) {
    return state.db.exec(QStringLiteral("INSERT OR IGNORE INTO community_profiles (user_id) VALUES (?)"), {userId}) >=
           0;
}

} // namespace

Area communityArea() {
    Area area{
        "community",
        {
            {"community_profiles", "user_id INTEGER PRIMARY KEY REFERENCES users (id),"
                                   " friend_count INTEGER NOT NULL DEFAULT 0,"
                                   " received_flowers_count INTEGER NOT NULL DEFAULT 0,"
                                   " topic_count INTEGER NOT NULL DEFAULT 0,"
                                   " topic_pics TEXT NOT NULL DEFAULT '',"
                                   // How posts show their author: the kind ("110" stands out), the
                                   // credit level and the badge's text.
                                   " user_type TEXT NOT NULL DEFAULT '0',"
                                   " credit TEXT NOT NULL DEFAULT '',"
                                   " credit_label TEXT NOT NULL DEFAULT ''"},
        },
        {},
        [](RouteTable &routes) {
            routes.add(QStringLiteral("community/topic/usertopicpics"), Get | Post, Access::Token, topicPictures);
            addCommunityListRoutes(routes);
            addTopicRoutes(routes);
            addCommunityPageRoutes(routes);
            addPostRoutes(routes);
        },
        addCommunityProfile,
    };
    for (const Table &table : communityTables())
        area.tables.push_back(table);
    for (const Table &table : postTables())
        area.tables.push_back(table);
    area.indexes = communityIndexes();
    for (const char *index : postIndexes())
        area.indexes.push_back(index);
    return area;
}

} // namespace server
