#pragma once

#include "core/session/JQXLoginModel.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace ui {
class ViewController;
}

// A login answer that still asks for the phone binding ("bind" "0") or the check of
// a device the service does not trust yet ("loginStatue" "1"). It is kept in memory
// only, so backing out, a crash or quitting leaves no session behind; the session is
// written when the binding or the check succeeds.
class JQXPendingLogin {
public:
    static JQXPendingLogin &shared();

    // Code 10000 answers only.
    static bool needsBinding(const JQXLoginModel &answer);
    static bool needsDeviceCheck(const JQXLoginModel &answer);
    static bool needsCheck(const JQXLoginModel &answer) { return needsBinding(answer) || needsDeviceCheck(answer); }

    // Keeps the answer, replacing any earlier one.
    void hold(const JQXLoginModel &answer);
    bool isHolding() const { return m_answer.has_value(); }
    // The held answer; an empty one when nothing is held.
    JQXLoginModel answer() const { return m_answer.value_or(JQXLoginModel{}); }

    // For a held answer that asks for a check: presents the check's page over `gate`,
    // in a navigation controller of its own (the binding page with the answer's user
    // id, else the new-device notice for `mobile`, or the answer's mobile when that is
    // empty), and remembers the gate to close it when the check succeeds. False when
    // nothing held asks for a check.
    bool presentCheck(ui::ViewController *gate, const QString &mobile);

    // What a successful binding or check hands over: the new token and, where the
    // check gives them, the values that replace the held answer's.
    struct Verified {
        QString token;
        std::optional<QString> userId;
        std::optional<QString> accountId;
        std::optional<QString> mobile; // also the remembered account
        std::optional<QString> bind;
        std::optional<QString> passwd;
    };
    // Writes the session from the held answer with `verified` applied (only the
    // verified keys when nothing is held), forgets the answer, starts the messaging
    // sign-in without waiting and closes the login gate that `checkPage` lies over.
    void complete(const Verified &verified, ui::ViewController *checkPage);

    // Backing out of a check: forgets the answer, signs out of messaging and removes
    // whatever session is stored (the remembered account stays).
    void cancel();
    // Forgets the answer and the gate, nothing else.
    void discard();

    // Closes the login gate from a page on the gate's own navigation stack (the gate,
    // registration): that navigation controller goes, with everything it presents. A
    // gate that was not presented stays; what it presents goes, and the gate closes
    // itself when it appears with a session stored.
    static void closeGate(ui::ViewController *pageInGate);

private:
    JQXPendingLogin() = default;

    std::optional<JQXLoginModel> m_answer;
    QPointer<ui::ViewController> m_gate;
};
