// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "app/InstallPages.h"

namespace {
[[maybe_unused]] const bool kCirclePagesInstalled = [] {
    installAllPages();
    return true;
}();
} // namespace
