// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountPages.h"
#include "messaging/MessagingPages.h"
#include "posts/PostsPages.h"

namespace {
[[maybe_unused]] const bool kPostsPagesInstalled = [] {
    AccountPages::install();
    MessagingPages::install();
    PostsPages::install();
    return true;
}();
} // namespace
