#include "kits/pay/PaymentWindow.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace kits {

namespace {
// The provider's code for a call it carried out (a trade paid, an amount given).
constexpr int kProviderDone = 10000;
} // namespace

QPointer<PaymentWindow> PaymentWindow::s_current;

PaymentWindow::PaymentWindow(const QString &title, const QString &tradeNo, const QString &amount,
                             std::function<void(Outcome)> outcome)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_tradeNo(tradeNo), m_amount(amount),
      m_outcome(std::move(outcome)), m_network(std::make_unique<QNetworkAccessManager>()) {
    // A payment app shows one payment: one left open is dropped without a word.
    if (s_current) {
        s_current->m_outcome = nullptr;
        s_current->hide();
        s_current->deleteLater();
    }
    s_current = this;
    setObjectName(QStringLiteral("paymentWindow"));
    setWindowTitle(title);
    // The payment app takes the phone's screen: a card over the program's window, shaded.
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("paymentCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->resize(280, 280);
    auto *layout = new QVBoxLayout(m_card);
    auto *heading = new QLabel(title, m_card);
    heading->setObjectName(QStringLiteral("titleLabel"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto *what = new QLabel(m_card);
    what->setObjectName(QStringLiteral("tradeLabel"));
    m_tradeLabel = what;
    what->setTextFormat(Qt::RichText);
    showAmount(amount);
    what->setAlignment(Qt::AlignCenter);
    layout->addWidget(what);
    const auto button = [&](const QString &text, const QString &name, void (PaymentWindow::*action)()) {
        auto *b = new QPushButton(text, m_card);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, action);
        layout->addWidget(b);
        return b;
    };
    m_payButton = button(QStringLiteral("支付"), QStringLiteral("payButton"), &PaymentWindow::pay);
    m_cancelButton = button(QStringLiteral("取消"), QStringLiteral("cancelButton"), &PaymentWindow::cancel);
    m_failButton = button(QStringLiteral("失败"), QStringLiteral("failButton"), &PaymentWindow::fail);
    // The program's own look: a white card, its red for the one action that pays, the
    // others plain.
    setStyleSheet(QStringLiteral("QWidget#paymentCard { background: #ffffff; border-radius: 8px; }"
                                 "QPushButton { min-height: 36px; border-radius: 5px; font-size: 15px; color: #333333;"
                                 " background: #ffffff; border: 1px solid #d8d8d8; }"
                                 "QPushButton:disabled { color: #ababab; }"
                                 "QPushButton#payButton { color: #ffffff; background: #ed604f; border: none; }"
                                 "QPushButton#payButton:disabled { background: #f4a399; }"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #000000;"));
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    if (amount.isEmpty() && !tradeNo.isEmpty())
        askAmount();
    // Over the whole of the program's window, not in a corner of the desktop; with no
    // program window on screen, the card alone.
    resize(m_card->size());
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != this && top->isVisible() && top->windowType() != Qt::Dialog) {
            m_backdrop = top->grab();
            setGeometry(top->geometry());
            break;
        }
    }
}

void PaymentWindow::resizeEvent(QResizeEvent *) {
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

void PaymentWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(rect(), m_backdrop);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

PaymentWindow::~PaymentWindow() = default;

void PaymentWindow::showAmount(const QString &amount) {
    // The amount stands out in the program's red; the trade number small and grey.
    const QString trade = QStringLiteral("<span style=\"font-size: 12px; color: #999999;\">交易 %1</span>")
                              .arg(m_tradeNo.toHtmlEscaped());
    m_tradeLabel->setText(amount.isEmpty()
                              ? trade
                              : trade + QStringLiteral("<br><span style=\"font-size: 26px; font-weight: bold;"
                                                       " color: #ed604f;\">￥%1</span>")
                                            .arg(amount.toHtmlEscaped()));
}

QNetworkReply *PaymentWindow::postToProvider(const QString &path, const QUrlQuery &form) {
    QNetworkRequest request(QUrl(platform::Settings::instance().value(QStringLiteral("kits/paymentHost")) + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    return m_network->post(request, form.toString(QUrl::FullyEncoded).toUtf8());
}

void PaymentWindow::askAmount() {
    // The payment app shows what it is asked to pay: a request that names no amount
    // (WeChat's) has its trade's amount from the provider.
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("tradeNo"), m_tradeNo);
    QNetworkReply *reply = postToProvider(QStringLiteral("gateway/trade"), form);
    QPointer<PaymentWindow> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply] {
        reply->deleteLater();
        if (!self || reply->error() != QNetworkReply::NoError)
            return;
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QString amount =
            answer.value(QLatin1String("resultCode")).toObject().value(QLatin1String("amount")).toString();
        if (answer.value(QLatin1String("code")).toVariant().toInt() == kProviderDone && !amount.isEmpty())
            self->showAmount(amount);
    });
}

PaymentWindow *PaymentWindow::current() {
    return s_current;
}

void PaymentWindow::pay() {
    if (m_sending || !m_outcome)
        return;
    m_sending = true;
    m_payButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    m_failButton->setEnabled(false);
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("tradeNo"), m_tradeNo);
    form.addQueryItem(QStringLiteral("amount"), m_amount);
    QNetworkReply *reply = postToProvider(QStringLiteral("gateway/pay"), form);
    QPointer<PaymentWindow> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply] {
        reply->deleteLater();
        if (!self)
            return;
        // Paid only on the provider's word; whether the order shows it paid is still
        // the paying page's own check with the shop.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const bool paid = reply->error() == QNetworkReply::NoError &&
                          answer.value(QLatin1String("code")).toVariant().toInt() == kProviderDone;
        qCDebug(lcKits) << "payment provider paid:" << paid;
        self->finish(paid ? Outcome::Paid : Outcome::Failed);
    });
}

void PaymentWindow::cancel() {
    finish(Outcome::Cancelled);
}

void PaymentWindow::fail() {
    finish(Outcome::Failed);
}

void PaymentWindow::closeEvent(QCloseEvent *event) {
    // Closing the payment app without choosing is a cancel.
    if (m_outcome)
        finish(Outcome::Cancelled);
    event->accept();
}

void PaymentWindow::finish(Outcome outcome) {
    auto report = std::move(m_outcome);
    m_outcome = nullptr;
    if (s_current == this)
        s_current = nullptr;
    hide();
    deleteLater();
    if (report)
        report(outcome);
}

} // namespace kits
