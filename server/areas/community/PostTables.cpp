/*
 * Declares the tables for replies, reply praises and gifts of peaches, with the indexes that serve
 * reading them by post or by user. Constraints in the schema back the handlers' rules: counts
 * cannot go negative and a user can praise a reply once.
 */
#include "server/areas/community/PostRoutes.h"

namespace server {

// topic_replies must precede reply_praises, which references it. The (reply_id, user_id) key is
// what lets praiseOnce recognise a repeat from an ignored insert.
std::vector<Table> postTables() {
    return {
        // A reply answers the post (to_user_id NULL) or someone who wrote in it.
        {"topic_replies", "id INTEGER PRIMARY KEY, topic_id INTEGER NOT NULL REFERENCES topics (id),"
                          " user_id INTEGER NOT NULL REFERENCES users (id),"
                          " to_user_id INTEGER REFERENCES users (id), content TEXT NOT NULL,"
                          " praise_num INTEGER NOT NULL DEFAULT 0 CHECK (praise_num >= 0),"
                          " create_time TEXT NOT NULL"},
        {"reply_praises", "reply_id INTEGER NOT NULL REFERENCES topic_replies (id),"
                          " user_id INTEGER NOT NULL REFERENCES users (id), create_time TEXT NOT NULL DEFAULT '',"
                          " PRIMARY KEY (reply_id, user_id)"},
        // Peaches given to a post: from the giver's wallet to the post's author's count.
        {"topic_flowers", "id INTEGER PRIMARY KEY, topic_id INTEGER NOT NULL REFERENCES topics (id),"
                          " from_user_id INTEGER NOT NULL REFERENCES users (id),"
                          " to_user_id INTEGER NOT NULL REFERENCES users (id),"
                          " num INTEGER NOT NULL CHECK (num > 0), content TEXT NOT NULL DEFAULT '',"
                          " create_time TEXT NOT NULL"},
    };
}

// Each index ends in id, so rows picked by its first column come out in id order without a sort,
// as the reply list needs.
std::vector<const char *> postIndexes() {
    return {
        "CREATE INDEX IF NOT EXISTS topic_replies_topic ON topic_replies (topic_id, id)",
        "CREATE INDEX IF NOT EXISTS topic_flowers_from ON topic_flowers (from_user_id, id)",
        "CREATE INDEX IF NOT EXISTS topic_flowers_to ON topic_flowers (to_user_id, id)",
        "CREATE INDEX IF NOT EXISTS topic_flowers_topic ON topic_flowers (topic_id, id)",
    };
}

} // namespace server
