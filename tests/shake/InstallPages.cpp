// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountPages.h"
#include "classifieds/ClassifiedsPages.h"
#include "me/MePages.h"
#include "messaging/MessagingPages.h"
#include "treasure/TreasurePages.h"

namespace {
[[maybe_unused]] const bool kShakePagesInstalled = [] {
    AccountPages::install();
    ClassifiedsPages::install();
    MePages::install();
    MessagingPages::install();
    TreasurePages::install();
    return true;
}();
} // namespace
