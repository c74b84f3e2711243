/*
 * Sends a gift of peaches to one account and tells the opener when the server accepts it. A press
 * on the send button disables it, checks the typed count and posts the request with a Relay as
 * delegate, so the answer finds its way whether or not the page still exists. While the page
 * lives, the Relay passes the answer on and the page reports a tip or calls the opener's block and
 * closes. The account id and the block must be set before the button is pressed, since both are
 * read at that moment.
 */
#include "wallet/JQXSendPeachViewController.h"

#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXWalletRules.h"

// Stands between the request and the page until the answer arrives: a page closed
// with "取消" meanwhile no longer hears it, but an accepted gift still reaches the
// opener's block, which tells the chat partner.
class JQXSendPeachViewController::Relay : public APIRequestDelegate {
public:
    // Takes its own copies of the block and the count, because the page's members are gone once
    // the page is destroyed.
    Relay(JQXSendPeachViewController *page, SendPeach block, QString count)
        : m_page(page), m_block(std::move(block)), m_count(std::move(count)) {}

    // Either the page or the relay calls the block, not both: a living page does so itself in its
    // own getDataAndUrl. With the page gone, a refused gift passes silently, as there is no view
    // left to show a tip.
    void getDataAndUrl(const QJsonValue &data, const QString &url) override {
        if (m_page)
            m_page->getDataAndUrl(data, url);
        else if (json::isSuccess(data) && m_block)
            m_block(m_count, json::text(data, u"message"));
        // The relay is created with new for one request and ends itself on the answer. This has to
        // stay the last statement, since no member may be touched after it.
        delete this;
    }
    void getDataError() override {
        if (m_page)
            m_page->getDataError();
        delete this;
    }

private:
    // Turns null by itself when the page is destroyed, which is what the two callbacks test.
    QPointer<JQXSendPeachViewController> m_page;
    SendPeach m_block;
    QString m_count;
};

JQXSendPeachViewController::JQXSendPeachViewController(QObject *parent) : ui::ViewController(parent) {}

JQXSendPeachViewController::~JQXSendPeachViewController() = default;

void JQXSendPeachViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(kTitle);
    navigationItem()->setTitle(kTitle);
    setLeftNavBtn();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    creatUI();
}

// The guarded pointer keeps a late tap from reaching a destroyed page. Cancelling only leaves the
// page; a request already sent goes on.
void JQXSendPeachViewController::setLeftNavBtn() {
    QPointer<JQXSendPeachViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
        Feedback::kCancel,
        [self] {
            if (self)
                self->clickLeftItem();
        },
        QStringLiteral("cancelButton")));
}

void JQXSendPeachViewController::creatUI() {
    const qreal w = ui::Screen::width();
    const qreal stripHeight = Design::s(40);
    const qreal rowHeight = Design::s(50);
    auto *strip = Makers::rule(QRectF(0, 0, w, stripHeight), Design::hex("#f1f0f6"), view());
    Makers::label(QStringLiteral("*每送出1枚桃，您收藏的桃子将会减少一枚"), 14, Qt::black, strip)
        ->setFrame(QRectF(10, 0, w - 20, stripHeight));

    auto *row = Makers::rule(QRectF(0, stripHeight, w, rowHeight), Qt::white, view());
    Makers::label(kTitle, 18, Qt::black, row)->setFrame(QRectF(10, 0, w / 2 - 10, rowHeight));
    ui::Label *unit = Makers::label(QStringLiteral("枚"), 18, Qt::black, row);
    unit->setFrame(QRectF(w - 10 - 20, 0, 20, rowHeight));
    m_textField = new ui::TextField(row);
    m_textField->setObjectName(QStringLiteral("countTextField"));
    m_textField->setFont(ui::Font::systemFont(14));
    m_textField->setPlaceholder(QStringLiteral("填写数量"));
    m_textField->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_textField->setKeyboardType(ui::TextField::KeyboardType::NumberPad);
    // The field ends 10 short of the unit label. With a width of 375 the label starts at 345, so
    // the field is 325 wide and runs from 10 to 335.
    m_textField->setFrame(QRectF(10, 0, unit->frame().left() - 10 - 10, rowHeight));

    m_btn = new ui::Button(kTitle, view());
    m_btn->setObjectName(QStringLiteral("sendButton"));
    m_btn->setTitleColor(Qt::black);
    m_btn->setFrame(QRectF(20, row->frame().bottom() + 40, w - 40, 47));
    setButtonReady(true);
    QPointer<JQXSendPeachViewController> self(this);
    m_btn->addAction([self] {
        if (self)
            self->btnClick();
    });
}

// Colour and enabled flag change together here, so the look matches what btnClick tests.
void JQXSendPeachViewController::setButtonReady(bool ready) {
    m_btn->setBackgroundColor(Design::hex(ready ? "#09ba07" : "#888888"));
    m_btn->setEnabled(ready);
}

void JQXSendPeachViewController::btnClick() {
    // Disabled first, so a second press sends nothing.
    if (!m_btn->isEnabled())
        return;
    setButtonReady(false);
    const std::optional<qint64> count = JQXWalletRules::giftCount(m_textField->text());
    if (!count) {
        auto *alert = new ui::AlertController(QStringLiteral("提示"), kCountRefusal);
        alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Cancel);
        alert->present(this);
        // Nothing was sent, so the user may correct the count and press again.
        setButtonReady(true);
        return;
    }
    requestSendPeachAPI(*count);
}

void JQXSendPeachViewController::requestSendPeachAPI(qint64 count) {
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    // Set before the relay is built, which copies it. The block later gets this text, not whatever
    // the field holds by then: a count of 5 is reported as "5".
    m_sentCount = QString::number(count);
    auto request = APIRequset::initWithUrl(platform::Settings::instance().communityHost() + kGiftPath);
    request->setDelegate(new Relay(this, m_sendPeach, m_sentCount));
    request->APIPOSTRequsetWithParameters({
        {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
        {QStringLiteral("accountId"), m_personID},
        {QStringLiteral("flowersnum"), count},
        {QStringLiteral("content"), kGreeting},
        {QStringLiteral("source"), QStringLiteral("ios")},
        {QStringLiteral("type"), kGiftToPerson},
    });
}

// Reached through the relay while the page exists. A refusal leaves the page open with the button
// ready for another try; an acceptance closes it.
void JQXSendPeachViewController::getDataAndUrl(const QJsonValue &data, const QString &) {
    JQXLoading::hideHUDAnimated(true, view());
    if (!json::isSuccess(data)) {
        JQXLoading::JQXToolTipInWindow(kRefusedTip, view());
        setButtonReady(true);
        return;
    }
    // The block runs before the page leaves, while its members are certain to be there. An opener
    // that set no block just sees the page close.
    if (m_sendPeach)
        m_sendPeach(m_sentCount, json::text(data, u"message"));
    clickLeftItem();
}

void JQXSendPeachViewController::getDataError() {
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(kFailureTip, view());
}

void JQXSendPeachViewController::clickLeftItem() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
