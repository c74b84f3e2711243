/*
 * Plays the messaging service for tests, which decide when and how each sign-in, request and start
 * is answered. Requests pile up in the channel in the order made and stay there after their
 * answer, so a test can look back at them. Contact adds take another way: the constructor's
 * handler collects them, and they never reach the channel.
 */
#include "kits/im/FakeIMService.h"

#include "kits/common/CallOnce.h"
#include "platform/foundation/Clock.h"

namespace kits {

// The state is set before the callback, which may ask who is signed in. An error leaves the
// earlier state as it was.
void FakeIMLoginService::completeLogin(const rx::Error &error) {
    if (error.code == 0) {
        loggedIn = true;
        person = askProvider().loginId;
    }
    callOnce(pendingLogin, error);
}

void FakeIMChannel::request(const QString &op, const QJsonObject &args, Reply reply) {
    if (!open) {
        // A request refused here is not recorded, so count() and ops() do not show it.
        failLater(reply, imError(kIMErrorNotSignedIn, QStringLiteral("not signed in")));
        return;
    }
    requests.append(Request{op, args, reply, false});
    const auto it = autoAnswers.constFind(op);
    if (it == autoAnswers.constEnd())
        return;
    // Marked now though the reply runs later, so that answer() cannot answer it a second time.
    requests.last().answered = true;
    const QJsonObject result = it.value();
    platform::dispatchMain([reply, result] {
        if (reply)
            reply(result, rx::Error{});
    });
}

bool FakeIMChannel::reply(const QString &op, const QJsonObject &result, const rx::Error &error) {
    for (Request &r : requests) {
        if (r.op != op || r.answered)
            continue;
        // Marked before the call, so a nested answer() for the same op moves on to the next
        // request.
        r.answered = true;
        const Reply reply = r.reply; // the reply may make further requests
        if (reply)
            reply(result, error);
        // Leaves at once because a request made by the callback may have reallocated the list, and
        // then r and the loop's iterators are no longer valid.
        return true;
    }
    return false;
}

bool FakeIMChannel::answer(const QString &op, const QJsonObject &result) {
    return reply(op, result, rx::Error{});
}

bool FakeIMChannel::fail(const QString &op, int code, const QString &message) {
    return reply(op, {}, imError(code, message));
}

void FakeIMChannel::failAll(const QString &op, int code) {
    // Each failure runs a callback that may add requests, so the search starts over from the front
    // every time. Matching requests added on the way fail as well.
    while (true) {
        bool any = false;
        for (const Request &r : std::as_const(requests))
            if (!r.answered && (op.isEmpty() || r.op == op)) {
                any = true;
                fail(r.op, code);
                break;
            }
        if (!any)
            return;
    }
}

int FakeIMChannel::count(const QString &op) const {
    return int(std::count_if(requests.begin(), requests.end(), [&](const Request &r) { return r.op == op; }));
}

int FakeIMChannel::pendingCount(const QString &op) const {
    return int(
        std::count_if(requests.begin(), requests.end(), [&](const Request &r) { return r.op == op && !r.answered; }));
}

QJsonObject FakeIMChannel::lastArgs(const QString &op) const {
    for (auto it = requests.crbegin(); it != requests.crend(); ++it)
        if (it->op == op)
            return it->args;
    return {};
}

QStringList FakeIMChannel::ops() const {
    QStringList out;
    for (const Request &r : requests)
        out << r.op;
    return out;
}

FakeIMService::FakeIMService() {
    // The kit object exists from the start so a test can reach its services before it
    // answers a start; kitForApp() only hands it out once a start succeeded.
    auto login = std::make_unique<FakeIMLoginService>();
    auto channel = std::make_unique<FakeIMChannel>();
    // The plain pointers are taken before the moves below leave the unique_ptrs empty.
    m_login = login.get();
    m_channel = channel.get();
    m_prepared = std::make_shared<IMKit>(std::move(login), std::move(channel));
    m_prepared->contactService().setAddContactHandler(
        [adds = m_contactAdds](const QString &person, const QString &intro, IMContactService::AddReply answer) {
            adds->append(ContactAdd{person, intro, std::move(answer)});
        });
}

void FakeIMService::answerContactAdd(int index, int result, const QString &message) {
    if (index < 0 || index >= m_contactAdds->size())
        return;
    // Moved out because the callback may append to the list. The entry itself stays, so the
    // indexes of later requests do not shift.
    auto completion = std::move((*m_contactAdds)[index].completion);
    if (completion)
        completion(result, message);
}

rx::Error FakeIMService::syncInit(const QString &appKey) {
    startedWithKeys << appKey;
    // A failed start leaves kit as it was, so one from an earlier success is still handed out.
    if (startCode == kIMStartOk)
        kit = m_prepared;
    if (startCode == kIMStartOk)
        return {};
    return imError(startCode, QStringLiteral("start answered by the test"));
}

} // namespace kits
