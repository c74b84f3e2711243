#pragma once

#include "core/nav/Pages.h"
#include "core/net/APIRequset.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
namespace ui {
class ViewController;
}

// The two calls both person pages make: the person's record by account id, then the
// pictures of their posts by user id. One delegate hears both answers; whatever is
// under way ends with this object.
class JQXPersonCalls {
public:
    explicit JQXPersonCalls(APIRequestDelegate *delegate) : m_delegate(delegate) {}
    ~JQXPersonCalls();
    JQXPersonCalls(const JQXPersonCalls &) = delete;
    JQXPersonCalls &operator=(const JQXPersonCalls &) = delete;

    static QString userInfoUrl();
    static QString picturesUrl();

    // Asks for the record, the loading overlay over `view` until the page takes it away.
    void requestInfo(const QString &accountId, QWidget *view);
    void requestPictures(qint64 uid);

private:
    APIRequestDelegate *m_delegate;
    std::shared_ptr<APIRequset> m_infoRequest;
    std::shared_ptr<APIRequset> m_picsRequest;
};

// An answer of either call: its "resultCode" once the service accepted (code 10000),
// else the refusal's message (empty when it gave none).
struct JQXPersonAnswer {
    explicit JQXPersonAnswer(const QJsonValue &data);

    bool accepted = false;
    QString message;
    QJsonObject result;

    QString text(const char *key) const;
    // The record's account as the pages show it (masked), empty when there is none.
    QString maskedAccount() const;
    // The record's province, city and county.
    QString region() const;
    // The pictures answer's names; empty pieces ("a,,b", a trailing ",") name none.
    QStringList pictures() const;
};

// Pushes a person's space over the tab bar; nothing without a user id or a stack.
void openPersonalSpace(ui::ViewController *from, const pages::PersonalSpaceArgs &args);
