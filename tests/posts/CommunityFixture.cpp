// The community tests' window fixture and canned host serve the posts tests as well:
// the posts pages open from the community page.
#include "../community/CannedHost.cpp"
#include "../community/CommunityUiTest.cpp"
