#include "kits/ecommerce/FakeECommerceKit.h"

#include "kits/common/CallOnce.h"

namespace kits {

void FakeECLoginService::completeLogin(const ECLoginResult &result) {
    if (result.status == ECLoginResult::Status::Success) {
        loggedIn = true;
        user = result.user;
    }
    callOnce(pendingLogin, result);
}

void FakeECMediaStore::succeed(int index, const QString &url) {
    callOnceAt(pending, index, &Pending::success, url);
}

void FakeECMediaStore::fail(int index, const rx::Error &error) {
    callOnceAt(pending, index, &Pending::failure, error);
}

void FakeECommerceKit::completeSession(bool ok, const rx::Error &error) {
    auto success = std::move(pendingSuccess);
    auto failure = std::move(pendingFailure);
    pendingSuccess = nullptr;
    pendingFailure = nullptr;
    if (ok)
        callOnce(success);
    else
        callOnce(failure, error);
}

} // namespace kits
