#pragma once

#include "server/Area.h"

#include <vector>

namespace server {

class RouteTable;

// The communities, their followers and managers, their posts with pictures, praises
// and reports, the home-feeling carousel and the introductions: tables in the order
// they are made and seeded, after the area's per-account profiles.
std::vector<Table> communityTables();
std::vector<const char *> communityIndexes();

// "community/myattentions", "community/getcommunities", "community/regioncommunity",
// "attention/add", the carousel and the introductions.
void addCommunityListRoutes(RouteTable &routes);
// "community/detail", "topic/praise", "report/add", "topic/deltopic" and the managers'
// "op/topic/..." calls.
void addTopicRoutes(RouteTable &routes);
// The pages of our own the program shows in web views.
void addCommunityPageRoutes(RouteTable &routes);

} // namespace server
