#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QNetworkAccessManager;
class QPushButton;

namespace kits {

// What a payment app would show: the payment and the choice to pay, cancel or fail.
// Paying tells the stand-in service through its payment notification ("trade/notify",
// signed with the payment key of the settings) and reports once it has answered;
// cancelling and failing report at once and tell nobody. One window at a time.
class PaymentWindow : public QWidget {
    Q_OBJECT
public:
    enum class Outcome { Paid, Cancelled, Failed };

    // `tradeNo` and `amount` (yuan text, empty when the payload carries none) go into
    // the notification; `outcome` runs once.
    PaymentWindow(const QString &title, const QString &tradeNo, const QString &amount,
                  std::function<void(Outcome)> outcome);
    ~PaymentWindow() override;

    static PaymentWindow *current();
    // The notification's signature: hex HMAC-SHA256 of "tradeNo|amount".
    static QString signature(const QString &tradeNo, const QString &amount);

    QPushButton *payButton() const { return m_payButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *failButton() const { return m_failButton; }
    QString tradeNo() const { return m_tradeNo; }

    void pay();
    void cancel();
    void fail();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void finish(Outcome outcome);

    QString m_tradeNo;
    QString m_amount;
    std::function<void(Outcome)> m_outcome;
    QPushButton *m_payButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_failButton = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_sending = false;
    static QPointer<PaymentWindow> s_current;
};

} // namespace kits
