#pragma once

#include "core/net/APIRequset.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include <functional>

// "送桃": ordinary peaches as a gift to the partner of a one-to-one chat. The
// opener sets the partner and a block that hears of an accepted gift (the count
// sent and the server's message); the page then closes.
class JQXSendPeachViewController : public ui::ViewController, public APIRequestDelegate {
    Q_OBJECT
public:
    using SendPeach = std::function<void(const QString &count, const QString &message)>;

    static inline const QString kTitle = QStringLiteral("送桃");
    static inline const QString kCountRefusal = QStringLiteral("请输出送桃数量");
    static inline const QString kRefusedTip = QStringLiteral("发送失败");
    static inline const QString kFailureTip = QStringLiteral("请检查您的网络");
    static inline const QString kGreeting = QStringLiteral("猴年送桃，大吉大利");
    static inline const QString kGiftPath = QStringLiteral("flowers/add");
    static constexpr int kGiftToPerson = 2;

    explicit JQXSendPeachViewController(QObject *parent = nullptr);
    ~JQXSendPeachViewController() override;

    QString personID() const { return m_personID; }
    // The partner's account id; set by the opener before the push.
    void setPersonID(const QString &personID) { m_personID = personID; }
    void setSendPeach(SendPeach block) { m_sendPeach = std::move(block); }

    ui::TextField *textField() const { return m_textField; }
    ui::Button *btn() const { return m_btn; }

    void btnClick();
    void clickLeftItem();

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

protected:
    void viewDidLoad() override;

private:
    class Relay;

    void setLeftNavBtn();
    void creatUI();
    void requestSendPeachAPI(qint64 count);
    void setButtonReady(bool ready);

    QString m_personID;
    SendPeach m_sendPeach;
    // The count of the gift under way, as sent.
    QString m_sentCount;
    QPointer<ui::TextField> m_textField;
    QPointer<ui::Button> m_btn;
};
