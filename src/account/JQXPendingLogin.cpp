/*
 * Carries one login answer from the moment it is held to the moment its check succeeds or is given
 * up. presentCheck() picks the page from the held answer and remembers the gate, and complete()
 * merges the verified values into the answer and writes the result as the session. Both complete()
 * and cancel() go through discard(), so neither leaves an answer or a gate for the next login.
 */
#include "account/JQXPendingLogin.h"

#include "account/JQXBindingPhoneViewController.h"
#include "account/JQXRegisterViewModel.h"
#include "account/JQXReqMsgViewController.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/NavigationController.h"

namespace {
// Both markers are compared as exact text, so an empty value asks for neither check.
const QString kNoPhoneBound = QStringLiteral("0");
const QString kNewDevice = QStringLiteral("1");
} // namespace

JQXPendingLogin &JQXPendingLogin::shared() {
    static JQXPendingLogin pending;
    return pending;
}

bool JQXPendingLogin::needsBinding(const JQXLoginModel &answer) {
    return answer.mapped && answer.code == 10000 && answer.bind == kNoPhoneBound;
}

bool JQXPendingLogin::needsDeviceCheck(const JQXLoginModel &answer) {
    return answer.mapped && answer.code == 10000 && answer.loginStatue == kNewDevice;
}

void JQXPendingLogin::hold(const JQXLoginModel &answer) {
    m_answer = answer;
}

bool JQXPendingLogin::presentCheck(ui::ViewController *gate, const QString &mobile) {
    // The answer is tested before it is dereferenced, and a refusal comes before anything changes,
    // so a gate remembered earlier is kept.
    if (!gate || !m_answer || !needsCheck(*m_answer))
        return false;
    ui::ViewController *page = nullptr;
    // The binding goes first: an answer with bind "0" and loginStatue "1" opens the binding page,
    // not the notice.
    if (needsBinding(*m_answer)) {
        auto *binding = new JQXBindingPhoneViewController;
        binding->setViewModel(new JQXRegisterViewModel);
        binding->setUid(m_answer->userId);
        // A login that still owes its binding carries the binding's key as its token.
        binding->setBindingKey(m_answer->accessToken);
        page = binding;
    } else {
        auto *notice = new JQXReqMsgViewController;
        notice->setMobile(mobile.isEmpty() ? m_answer->mobile : mobile);
        page = notice;
    }
    m_gate = gate;
    gate->presentViewController(new ui::NavigationController(page), true);
    return true;
}

void JQXPendingLogin::complete(const Verified &verified, ui::ViewController *checkPage) {
    auto &store = JQXUserInfoManagerShared::sharedInstance();
    if (m_answer) {
        // Works on a copy. The token is replaced unconditionally, because the held one may be only
        // the binding's key. The other values change only where the check gave one: with no
        // verified mobile the held mobile stays, while a verified but empty string does replace
        // it.
        JQXLoginModel session = *m_answer;
        session.accessToken = verified.token;
        session.userId = verified.userId.value_or(session.userId);
        session.accountId = verified.accountId.value_or(session.accountId);
        session.mobile = verified.mobile.value_or(session.mobile);
        session.bind = verified.bind.value_or(session.bind);
        session.passwd = verified.passwd.value_or(session.passwd);
        // Also remembers the account from the mobile.
        store.loginSuccessfulSaveData(session);
    } else {
        // Nothing held: the login road wrote the session already; only the keys the
        // check gives change.
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, verified.token);
        if (verified.userId)
            JQXUserInfoManagerShared::writeEncrypted(session_key::kUserId, *verified.userId);
        if (verified.accountId)
            JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, *verified.accountId);
        if (verified.passwd)
            JQXUserInfoManagerShared::writeEncrypted(session_key::kPwd, *verified.passwd);
        if (verified.mobile)
            store.loginSaveAmount(*verified.mobile);
        if (verified.bind)
            store.saveBind(*verified.bind);
    }
    // Copied out because discard() clears m_gate. Nothing is held any more by the time the gate
    // closes.
    QPointer<ui::ViewController> gate = m_gate;
    discard();

    // Has to follow the writes above: the account id and the password are read back from the
    // store, not taken from `verified`.
    SPKitFacade::sharedInstance().callThisAfterISVAccountLoginSuccessWithIMLoginId(store.readAccountId(),
                                                                                   store.readLoginPwd());
    // The gate is null when no check was presented through presentCheck() or when the gate was
    // destroyed meanwhile. The way out is then found from the check page: through its presenter,
    // or from the page itself if it has none.
    if (gate)
        closeGate(gate);
    else if (checkPage)
        closeGate(checkPage->presentingViewController() ? checkPage->presentingViewController() : checkPage);
}

void JQXPendingLogin::cancel() {
    discard();
    // Messaging signs out while the login data is still stored; the removal comes last.
    SPKitFacade::sharedInstance().callThisBeforeISVAccountLogout();
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
}

void JQXPendingLogin::discard() {
    m_answer.reset();
    m_gate.clear();
}

void JQXPendingLogin::closeGate(ui::ViewController *pageInGate) {
    if (!pageInGate)
        return;
    if (ui::ViewController *presenter = pageInGate->presentingViewController())
        presenter->dismissViewController(true);
    else
        pageInGate->dismissViewController(true);
}
