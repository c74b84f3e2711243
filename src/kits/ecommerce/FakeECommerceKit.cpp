/*
 * Delivers the answers that the fake e-commerce services hold back until told to give them.
 * Callbacks are taken out of their storage before they run, so each answers once and may start a
 * new request from inside.
 */
#include "kits/ecommerce/FakeECommerceKit.h"

#include "kits/common/CallOnce.h"

namespace kits {

void FakeECLoginService::completeLogin(const ECLoginResult &result) {
    if (result.status == ECLoginResult::Status::Success) {
        // The state changes before the callback runs, so the callback already sees the user as
        // logged in. A failure or cancellation leaves it untouched.
        loggedIn = true;
        user = result.user;
    }
    callOnce(pendingLogin, result);
}

rx::Disposable FakeECMediaStore::upload(const MediaUpload &upload, MediaProgress progress, MediaSuccess success,
                                        MediaFailure failure) {
    // The flag is shared with the handle, so disposing it works even after the store is gone.
    auto cancelled = std::make_shared<bool>(false);
    pending.append(Pending{upload, std::move(progress), std::move(success), std::move(failure), cancelled});
    return rx::Disposable([cancelled] { *cancelled = true; });
}

bool FakeECMediaStore::isCancelled(int index) const {
    // An index out of range counts as not cancelled, so callers check the range themselves.
    return index >= 0 && index < pending.size() && *pending[index].cancelled;
}

void FakeECMediaStore::reportProgress(int index, qint64 sent, qint64 total) {
    if (index >= 0 && index < pending.size() && !isCancelled(index) && pending[index].progress)
        pending[index].progress(sent, total);
}

void FakeECMediaStore::succeed(int index, const QString &url) {
    if (index < 0 || index >= pending.size() || isCancelled(index))
        return;
    pending[index].failure = nullptr; // one answer per upload
    callOnceAt(pending, index, &Pending::success, url);
}

void FakeECMediaStore::fail(int index, const rx::Error &error) {
    if (index < 0 || index >= pending.size() || isCancelled(index))
        return;
    pending[index].success = nullptr;
    callOnceAt(pending, index, &Pending::failure, error);
}

void FakeECommerceKit::completeSession(bool ok, const rx::Error &error) {
    // Both are taken out and cleared first: one answer uses up the pair.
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
