// These tests link the same features as the community's (community, posts, circle,
// friends, me and what they stand on) and open their pages: the same install serves.
#include "../community/InstallPages.cpp"
