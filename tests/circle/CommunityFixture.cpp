// The community tests' window fixture and canned host serve the circle tests as well.
#include "../community/CannedHost.cpp"
#include "../community/CommunityUiTest.cpp"
