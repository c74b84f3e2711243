#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/LostWrite.h"

// A new post and a forward show among the writer's own posts ("community/usercommunity"
// of the caller, newest first): where a write whose answer was lost is looked for. The
// service must outlive the write that uses these ways.
namespace own_posts {

using LostPost = LostWrite<JQXCommunityInfoModel>;

// "topic/add" {"content", "communityId", "urls"} and "friends/publishtopic" (no
// "communityId"): a post of the caller's with that text, in that community or in none.
// Its pictures are uploaded again on each try, so only their count tells two apart.
LostPost::Ways postWays(JQXCommunitService &service);
// "topic/saveshare" {"topicId", "to_community_ids", "content"}: a forward of the caller's
// of that post into that community, with that comment.
LostPost::Ways forwardWays(JQXCommunitService &service);

} // namespace own_posts
