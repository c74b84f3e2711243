// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountRoutes.h"
#include "messaging/MessagingRoutes.h"
#include "posts/PostsRoutes.h"

namespace {
[[maybe_unused]] const bool kPostsPagesInstalled = [] {
    AccountRoutes::install();
    MessagingRoutes::install();
    PostsRoutes::install();
    return true;
}();
} // namespace
