#pragma once

#include "server/Area.h"
#include "server/Reply.h"
#include "server/areas/community/CommunityTopics.h"

#include <QString>

#include <optional>
#include <variant>

#include <vector>

namespace server {

class Call;
class RouteTable;

// What a post gathers after it is written: replies and their praises, peaches given
// to it, and the forwards and new posts; tables in the order they are made and seeded,
// after the communities' own.
std::vector<Table> postTables();
std::vector<const char *> postIndexes();

// "reply/getreplies", "reply/add", "reply/delreply", "praise/praisenicknames",
// "flowers/flowerlist", "flowers/getflowers", "topic/sharetopic", "topic/saveshare",
// "topic/add" and the posting rules.
void addPostRoutes(RouteTable &routes);

// "topic/praise" of type "2": a reply, once per user.
Reply praiseReply(Call &call);
// "flowers/add" of type "1": peaches given to a post by the signed-in caller in
// call.userId (the wallet's route, which also takes type "2", checks the caller).
Reply giveToPost(Call &call);

// The caller on a route that anyone may reach but only a user may use: no token is
// refused in words ("请先登录"), a token the service does not know ends the session.
std::variant<qint64, Reply> signedInCaller(const Call &call);

// The live post named by the parameter; the refusal to answer with when the id is
// malformed or the post is gone ("帖子不存在").
std::variant<TopicFacts, Reply> topicParam(const Call &call, const QString &name);

// The caller praises the row `id` once: a row in `praises` (keyed by `key` and user_id)
// and one more praise_num in `counted`, in one transaction. Answers the refusal when the
// caller praised it before or the store failed. The names are our own, never a
// request's.
std::optional<Reply> praiseOnce(Call &call, const char *praises, const char *key, const char *counted, qint64 id);

// A new post by the signed-in caller in call.userId, in the community or (nullopt) in
// the friend circle: "content", "location" and "urls" (the picture store's addresses,
// in the writer's order) by the posting rules; answers the new "id".
Reply publishTopic(Call &call, std::optional<qint64> community);

// A text's length as a reader counts it: characters, not UTF-16 units.
qsizetype characterCount(const QString &text);

// The parts of addPostRoutes.
void addPostReplyRoutes(RouteTable &routes);
void addPostGiftRoutes(RouteTable &routes);
void addPostPublishRoutes(RouteTable &routes);

} // namespace server
