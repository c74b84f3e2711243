/*
 * Defines the database layout behind the community routes: a list of tables with their column
 * text, and a list of SQL statements that add indexes and triggers to those tables. Posts are the
 * centre; pictures, praises and reports point to a post, while follows and managers tie a user to
 * a community. The triggers keep each community's blog_num in step with its live posts, so code
 * that adds or deletes a post does not have to touch that count.
 */
#include "server/areas/community/CommunityTables.h"

namespace server {

// An entry stands below the tables it references: regions before communities, communities before
// topics, topics before their pictures, praises and reports. The users table is referenced but not
// made here, so it has to exist already.
std::vector<Table> communityTables() {
    // The two-column primary keys hold the rule of one praise, report, follow or manager row per
    // user and target; markOnce recognises a repeat by its insert being ignored on that key.
    // Columns such as content are NOT NULL with an empty default, and the default does not help an
    // insert that passes NULL explicitly.
    return {
        {"community_regions", "id INTEGER PRIMARY KEY, region_name TEXT NOT NULL,"
                              " parent_id INTEGER NOT NULL DEFAULT 0, sort_order INTEGER NOT NULL DEFAULT 0"},
        {"communities", "id INTEGER PRIMARY KEY, region_id INTEGER NOT NULL REFERENCES community_regions (id),"
                        " name TEXT NOT NULL, pic TEXT NOT NULL DEFAULT '', url TEXT NOT NULL DEFAULT '',"
                        " type INTEGER NOT NULL DEFAULT 0,"
                        " attention_num INTEGER NOT NULL DEFAULT 0 CHECK (attention_num >= 0),"
                        " create_time TEXT NOT NULL DEFAULT '',"
                        // Its live posts, kept by the triggers below: a list of communities
                        // must not count every post of each for every page.
                        " blog_num INTEGER NOT NULL DEFAULT 0"},
        {"community_follows", "user_id INTEGER NOT NULL REFERENCES users (id),"
                              " community_id INTEGER NOT NULL REFERENCES communities (id),"
                              " create_time TEXT NOT NULL DEFAULT '', PRIMARY KEY (user_id, community_id)"},
        {"community_managers", "user_id INTEGER NOT NULL REFERENCES users (id),"
                               " community_id INTEGER NOT NULL REFERENCES communities (id),"
                               " auth_str TEXT NOT NULL DEFAULT '', PRIMARY KEY (user_id, community_id)"},
        // A forward keeps its own row; its text and pictures are the source post's. A
        // friend-circle post belongs to no community.
        {"topics", "id INTEGER PRIMARY KEY, community_id INTEGER REFERENCES communities (id),"
                   " user_id INTEGER NOT NULL REFERENCES users (id), title TEXT NOT NULL DEFAULT '',"
                   " content TEXT NOT NULL DEFAULT '', create_time TEXT NOT NULL,"
                   " location TEXT NOT NULL DEFAULT '', label INTEGER NOT NULL DEFAULT 0,"
                   " top_time TEXT, isshare INTEGER NOT NULL DEFAULT 0, share_content TEXT NOT NULL DEFAULT '',"
                   " source_topic_id INTEGER REFERENCES topics (id),"
                   " praise_num INTEGER NOT NULL DEFAULT 0, flowers_num INTEGER NOT NULL DEFAULT 0,"
                   " report_num INTEGER NOT NULL DEFAULT 0, replies_num INTEGER NOT NULL DEFAULT 0,"
                   " forward_num INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0,"
                   // A community's order (topped first, the latest topped first, then the
                   // newest) as plain columns, so an index serves it and its pages.
                   " top_flag INTEGER AS (top_time IS NOT NULL), top_key TEXT AS (COALESCE(top_time, ''))"},
        {"topic_pics", "id INTEGER PRIMARY KEY, topic_id INTEGER NOT NULL REFERENCES topics (id),"
                       " sort INTEGER NOT NULL DEFAULT 0, pic TEXT NOT NULL, small_pic TEXT NOT NULL DEFAULT ''"},
        {"topic_praises", "topic_id INTEGER NOT NULL REFERENCES topics (id),"
                          " user_id INTEGER NOT NULL REFERENCES users (id), create_time TEXT NOT NULL DEFAULT '',"
                          " PRIMARY KEY (topic_id, user_id)"},
        {"topic_reports", "topic_id INTEGER NOT NULL REFERENCES topics (id),"
                          " user_id INTEGER NOT NULL REFERENCES users (id), create_time TEXT NOT NULL DEFAULT '',"
                          " PRIMARY KEY (topic_id, user_id)"},
        {"carousel_pics", "id INTEGER PRIMARY KEY, pic_url TEXT NOT NULL, page_desp TEXT NOT NULL DEFAULT '',"
                          " create_time TEXT NOT NULL DEFAULT '', sort INTEGER NOT NULL DEFAULT 0"},
        {"community_introduces", "id INTEGER PRIMARY KEY,"
                                 " community_id INTEGER NOT NULL REFERENCES communities (id),"
                                 " type INTEGER NOT NULL DEFAULT 0, typename TEXT NOT NULL DEFAULT '',"
                                 " content TEXT NOT NULL DEFAULT '', create_time TEXT NOT NULL DEFAULT ''"},
        {"community_introduce_pics", "id INTEGER PRIMARY KEY,"
                                     " introduce_id INTEGER NOT NULL REFERENCES community_introduces (id),"
                                     " sort INTEGER NOT NULL DEFAULT 0, pic TEXT NOT NULL,"
                                     " width INTEGER NOT NULL DEFAULT 0, height INTEGER NOT NULL DEFAULT 0"},
    };
}

// Each statement says IF NOT EXISTS, so the list can be run again. For the same reason, a
// definition changed under its old name does not replace one the database already has.
std::vector<const char *> communityIndexes() {
    // topics_community fits the community page: equality on community_id and deleted, then the
    // sort columns read backwards, with SQLite's row id as the last tie-break. Marking a post
    // deleted where blog_num is 12 takes one off for the old row and adds none for the new, giving
    // 11; moving a live post takes one from the old community and gives one to the new. A NULL
    // community_id equals no id, so such a post is counted nowhere.
    return {
        "CREATE INDEX IF NOT EXISTS topics_community ON topics (community_id, deleted, top_flag, top_key, create_time)",
        "CREATE INDEX IF NOT EXISTS topics_user ON topics (user_id, deleted)",
        "CREATE INDEX IF NOT EXISTS communities_popular ON communities (attention_num DESC)",
        "CREATE INDEX IF NOT EXISTS community_follows_added ON community_follows (user_id, create_time DESC,"
        " community_id)",
        "CREATE TRIGGER IF NOT EXISTS topics_counted AFTER INSERT ON topics WHEN NEW.deleted = 0 BEGIN"
        " UPDATE communities SET blog_num = blog_num + 1 WHERE id = NEW.community_id; END",
        "CREATE TRIGGER IF NOT EXISTS topics_recounted AFTER UPDATE OF deleted, community_id ON topics BEGIN"
        " UPDATE communities SET blog_num = blog_num - 1 WHERE id = OLD.community_id AND OLD.deleted = 0;"
        " UPDATE communities SET blog_num = blog_num + 1 WHERE id = NEW.community_id AND NEW.deleted = 0; END",
        "CREATE TRIGGER IF NOT EXISTS topics_uncounted AFTER DELETE ON topics WHEN OLD.deleted = 0 BEGIN"
        " UPDATE communities SET blog_num = blog_num - 1 WHERE id = OLD.community_id; END",
        "CREATE INDEX IF NOT EXISTS topic_pics_topic ON topic_pics (topic_id, sort)",
        "CREATE INDEX IF NOT EXISTS communities_region ON communities (region_id)",
    };
}

} // namespace server
