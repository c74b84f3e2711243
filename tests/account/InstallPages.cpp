// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountPages.h"
#include "me/MePages.h"

namespace {
[[maybe_unused]] const bool kAccountPagesInstalled = [] {
    AccountPages::install();
    MePages::install();
    return true;
}();
} // namespace
