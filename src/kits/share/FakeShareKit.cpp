/*
 * Lets a test answer recorded shares and logins by their position, through the shared call-once
 * helper.
 */
#include "kits/share/FakeShareKit.h"

#include "kits/common/CallOnce.h"

namespace kits {

void FakeShareKit::answerPost(int index, int responseCode) {
    callOnceAt(posts, index, &Post::completion, responseCode);
}

void FakeShareKit::answerLogin(int index, const SocialLoginResponse &response) {
    // The index is checked here because logins is read before callOnceAt; storing first lets the
    // completion find the account in accounts().
    if (index >= 0 && index < logins.size() && response.responseCode == kShareResponseSuccess)
        storedAccounts[logins[index].platformName] = response.account;
    callOnceAt(logins, index, &Login::completion, response);
}

} // namespace kits
