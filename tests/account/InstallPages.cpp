// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountRoutes.h"
#include "me/MeRoutes.h"

namespace {
[[maybe_unused]] const bool kAccountPagesInstalled = [] {
    AccountRoutes::install();
    MeRoutes::install();
    return true;
}();
} // namespace
