#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QUrlQuery;
class QPushButton;

namespace kits {

// What a payment app would show: the payment and the choice to pay, cancel or fail.
// Paying asks the payment provider (the setting "kits/paymentHost", "gateway/pay") to
// pay the trade; the provider tells the shop itself, and the window reports paid only
// when the provider says it paid. Cancelling and failing report at once and tell
// nobody. One window at a time. Given no amount, it asks the provider for the trade's.
class PaymentWindow : public QWidget {
    Q_OBJECT
public:
    enum class Outcome { Paid, Cancelled, Failed };

    // `tradeNo` and `amount` (yuan text, empty when the payload carries none) go to the
    // provider; `outcome` runs once.
    PaymentWindow(const QString &title, const QString &tradeNo, const QString &amount,
                  std::function<void(Outcome)> outcome);
    ~PaymentWindow() override;

    static PaymentWindow *current();

    QPushButton *payButton() const { return m_payButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *failButton() const { return m_failButton; }
    QString tradeNo() const { return m_tradeNo; }

    void pay();
    void cancel();
    void fail();

    // The white card in the middle that holds the payment; the rest is the shade.
    QWidget *card() const { return m_card; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void finish(Outcome outcome);
    void showAmount(const QString &amount);
    void askAmount();
    QNetworkReply *postToProvider(const QString &path, const QUrlQuery &form);

    QString m_tradeNo;
    QString m_amount;
    std::function<void(Outcome)> m_outcome;
    QLabel *m_tradeLabel = nullptr;
    QWidget *m_card = nullptr;
    // The program's window as it was when the payment began, drawn dimmed behind the card.
    QPixmap m_backdrop;
    QPushButton *m_payButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_failButton = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_sending = false;
    static QPointer<PaymentWindow> s_current;
};

} // namespace kits
