#include "kits/im/FakeIMService.h"

#include "kits/common/CallOnce.h"

namespace kits {

void FakeIMLoginService::completeLogin(const rx::Error &error) {
    if (error.code == 0) {
        loggedIn = true;
        person = askProvider().loginId;
    }
    callOnce(pendingLogin, error);
}

FakeIMService::FakeIMService() {
    // The kit object exists from the start so a test can reach its services before it
    // answers a start; kitForApp() only hands it out once a start succeeded.
    auto login = std::make_unique<FakeIMLoginService>();
    m_login = login.get();
    m_prepared = std::make_shared<IMKit>(std::move(login));
    m_prepared->contactService().setAddContactHandler(
        [adds = m_contactAdds](const QString &person, const QString &intro, IMContactService::AddAnswer answer) {
            adds->append(ContactAdd{person, intro, std::move(answer)});
        });
}

void FakeIMService::answerContactAdd(int index, int result) {
    if (index < 0 || index >= m_contactAdds->size())
        return;
    auto completion = std::move((*m_contactAdds)[index].completion);
    if (completion)
        completion(result);
}

rx::Error FakeIMService::syncInit(const QString &appKey) {
    startedWithKeys << appKey;
    if (startCode == kIMStartOk)
        kit = m_prepared;
    if (startCode == kIMStartOk)
        return {};
    return {QStringLiteral("kits.im"), startCode, QStringLiteral("start answered by the test")};
}

} // namespace kits
