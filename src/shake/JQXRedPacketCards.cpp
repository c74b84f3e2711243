/*
 * Two cards that pass a tap on their open button to a handler and later show the amount given to
 * setMoney. The card does not work out the amount itself: the holder's handler runs first, and the
 * holder calls setMoney when it knows the result. That call cleans up the text, changes the look,
 * plays the sound where there is an amount and disables the button. Frames are computed by hand in
 * layoutSubviews, once at construction and again on each resize.
 */
#include "shake/JQXRedPacketCards.h"

#include "core/media/LZAudioTool.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

// "%.2f" of the text read as a single-precision number ("12.5" 12.50, "abc" 0.00).
QString twoDecimals(const QString &text) {
    // Text that does not parse, such as "12,5", becomes 0. Single precision shows in large
    // amounts: "16777217" comes out as 16777216.00. The cast is there because asprintf takes a
    // double for %f.
    return QString::asprintf("%.2f", double(text.trimmed().toFloat()));
}

} // namespace

// The pass-word card

JQXRedPacketView::JQXRedPacketView(QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("redPacketView"));
    // Created first, so Qt keeps the picture beneath the label, field and button that follow.
    m_backImageView = new ui::ImageView(resourceImage(QStringLiteral("redPacket")), this);
    m_moneyLabel = new ui::Label(this);
    m_moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    m_moneyLabel->setTextColor(Qt::red);
    m_moneyLabel->setFont(ui::Font::systemFont(18));
    m_moneyLabel->setTextAlignment(Qt::AlignCenter);
    m_verificationImageView = new ui::ImageView(this);
    m_textField = new ui::TextField(this);
    m_textField->setObjectName(QStringLiteral("passwordTextField"));
    m_textField->setKeyboardType(ui::TextField::KeyboardType::NumberPad);
    m_textField->setBorderStyle(ui::TextField::BorderStyle::None);
    m_textField->setPlaceholder(QStringLiteral("输口令 领红包"));
    m_textField->setPlaceholderColor(Design::hex("#9b9b9b"));
    m_textField->setFont(ui::Font::boldSystemFont(ui::Screen::height() == 480 ? 14 : 16));
    m_openButton = new ui::Button(this);
    m_openButton->setObjectName(QStringLiteral("openButton"));
    // The action holds the card through a QPointer and does nothing once the card is destroyed.
    QPointer<JQXRedPacketView> self(this);
    m_openButton->addAction([self] {
        if (self)
            self->openButtonClick(self->m_openButton);
    });
    layoutSubviews();
}

void JQXRedPacketView::openButtonClick(ui::Button *sender) {
    // The handler gets the text exactly as typed, empty included; without a handler the tap is
    // ignored.
    if (m_clickOpenBlock)
        m_clickOpenBlock(sender, m_textField->text());
}

void JQXRedPacketView::setMoney(const std::optional<QString> &money) {
    QString value = money.value_or(QString());
    // The amount can arrive as the word "null" in text form, so both spellings are treated like a
    // missing value.
    if (value.isEmpty() || value == QLatin1String("null") || value == QLatin1String("Null"))
        value = QStringLiteral("0");
    // Keeps the cleaned text, not the formatted one: for "8.5" money() returns "8.5" while the
    // label reads 8.50.
    m_money = value;
    // A comparison of text, not of numbers: "0.0" is not caught here, so it shows as 0.00 and
    // plays the sound.
    if (value == QLatin1String("0")) {
        m_moneyLabel->setText(value);
    } else {
        m_moneyLabel->setText(twoDecimals(value));
        LZAudioTool::playMusic(QStringLiteral("get.wav"));
    }
    // Applies to "0" as well. Nothing in this class enables the button again, so a holder that
    // wants another try has to do it through openButton().
    m_openButton->setEnabled(false);
}

void JQXRedPacketView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutSubviews();
}

// Positions follow the screen: the 568-point layout unless the screen is one of the
// phone's older sizes.
void JQXRedPacketView::layoutSubviews() {
    const qreal u = Design::unit();
    const qreal w = width();
    const qreal cx = w / 2;
    // Places a box by its centre line, moved sideways by shift; a negative shift goes left. With w
    // = 300, u = 1 and a screen height of 568 the money label is 300 / 4 = 75 wide and starts at x
    // = 150 - 4 - 37.5 = 108.5.
    auto centred = [cx](qreal top, qreal shift, qreal width, qreal height) {
        return QRectF(cx + shift - width / 2, top, width, height);
    };
    m_backImageView->setFrame(QRectF(0, 0, w, height()));
    const int screenHeight = ui::Screen::height();
    if (screenHeight == 480) {
        m_moneyLabel->setFrame(centred(152 * u, -4 * u, w / 4, 20 * u));
        m_verificationImageView->setFrame(centred(217 * u, -3 * u, 65 * u, 23 * u));
        m_textField->setFrame(centred(304 * u, -5 * u, w / 2 - 3 * u, 40 * u));
        // The button's x comes from the field's right edge, so the field must be placed first. On
        // this screen it overlaps the field by 5; in the other branches it starts right at the
        // edge.
        m_openButton->setFrame(QRectF(m_textField->frame().right() - 5, 303 * u, w / 6, 40 * u));
    } else if (screenHeight == 568) {
        m_moneyLabel->setFrame(centred(132 * u, -4 * u, w / 4, 20 * u));
        m_verificationImageView->setFrame(centred(183.75 * u, -3 * u, 56 * u, 18 * u));
        m_textField->setFrame(centred(255 * u, -12 * u, w / 2 - 3 * u, 40 * u));
        m_openButton->setFrame(QRectF(m_textField->frame().right(), 253 * u, w / 6, 40 * u));
    } else if (screenHeight == 667) {
        m_moneyLabel->setFrame(centred(110 * u, -4 * u, w / 4, 20 * u));
        m_verificationImageView->setFrame(centred(157 * u, -3 * u, 56 * u, 16 * u));
        m_textField->setFrame(centred(213 * u, -12 * u, w / 2 - 3 * u, 40 * u));
        m_openButton->setFrame(QRectF(m_textField->frame().right(), 212 * u, w / 6, 40 * u));
    } else {
        // Every height other than 480, 568 and 667 lands here. The field is lower here, 30 units
        // instead of 40, and the button is wider, w / 5 instead of w / 6.
        m_moneyLabel->setFrame(centred(100 * u, -4 * u, w / 4, 20 * u));
        m_verificationImageView->setFrame(centred(142 * u, -3 * u, 46 * u, 14 * u));
        m_textField->setFrame(centred(195 * u, -13 * u, w / 2 - 3 * u, 30 * u));
        m_openButton->setFrame(QRectF(m_textField->frame().right(), 195 * u, w / 5, 30 * u));
    }
}

// The sender's card

JQXLotteryView::JQXLotteryView(QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("lotteryView"));
    m_backImageView = new ui::ImageView(resourceImage(QStringLiteral("LotteryBack")), this);
    m_headerImageView = new ui::ImageView(resourceImage(QStringLiteral("LotteryHeader")), this);
    const QColor gold = QColor::fromRgbF(0.8941f, 0.8235f, 0.5843f, 1.0f);
    // The three text lines differ only in name, text and size, so one helper gives them the same
    // colour and alignment.
    auto label = [this, gold](const QString &name, const QString &text, qreal size) {
        auto *l = new ui::Label(text, this);
        l->setObjectName(name);
        l->setTextAlignment(Qt::AlignCenter);
        l->setTextColor(gold);
        l->setFont(ui::Font::systemFont(size));
        return l;
    };
    // Default texts, which stay until the holder replaces them through setHeader1, setHeader2 and
    // setContent.
    m_headerLabel1 = label(QStringLiteral("headerLabel1"), QStringLiteral("云朵狸科技"), 16);
    m_headerLabel2 = label(QStringLiteral("headerLabel2"), QStringLiteral("给您发了一个红包"), 16);
    m_contentLabel = label(QStringLiteral("contentLabel"), QStringLiteral("猴年大吉，天天快乐"), 20);
    m_openButton = new ui::Button(this);
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_openButton->setTitleColor(Design::hex("#ed604f"));
    m_openButton->setFont(ui::Font::boldSystemFont(22));
    setButtonPicture(QStringLiteral("LotteryNormal"));
    QPointer<JQXLotteryView> self(this);
    m_openButton->addAction([self] {
        if (self)
            self->clickOpen(self->m_openButton);
    });
    layoutSubviews();
}

void JQXLotteryView::setButtonPicture(const QString &name) {
    // The name is stored next to the icon so that openButtonPicture() can tell which state is
    // shown. Change the picture through this method only, or the two drift apart.
    m_buttonPicture = name;
    m_openButton->setBackgroundImage(QIcon(resourceImage(name)));
}

void JQXLotteryView::setHeader(const QString &url) {
    m_header = url;
    m_headerImageView->setImageUrl(url, resourceImage(QStringLiteral("LotteryHeader")));
}

void JQXLotteryView::setHeader1(const QString &text) {
    m_headerLabel1->setText(text);
}

void JQXLotteryView::setHeader2(const QString &text) {
    m_headerLabel2->setText(text);
}

void JQXLotteryView::setContent(const QString &text) {
    m_contentLabel->setText(text);
}

void JQXLotteryView::setMoney(const std::optional<QString> &money) {
    QString value = money.value_or(QString());
    // Unlike on the pass-word card, a missing amount becomes empty text here, not "0".
    if (value == QLatin1String("null") || value == QLatin1String("Null"))
        value.clear();
    m_money = value;
    // Any text left counts as an amount: "8.5" gives the title 8.50, and "0" gives 0.00 with the
    // opened picture and the sound.
    if (!value.isEmpty()) {
        m_openButton->setTitle(twoDecimals(value));
        setButtonPicture(QStringLiteral("LotteryOpend"));
        LZAudioTool::playMusic(QStringLiteral("get.wav"));
    } else {
        setButtonPicture(QStringLiteral("LotteryNormal"));
        // The value is empty here, so this wipes the title a former amount may have left.
        m_openButton->setTitle(value);
    }
    // Done for an empty amount too, so the button takes no tap even while it shows the unopened
    // picture.
    m_openButton->setEnabled(false);
}

void JQXLotteryView::clickOpen(ui::Button *sender) {
    if (m_clickOpenBlock)
        m_clickOpenBlock(sender);
}

void JQXLotteryView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutSubviews();
}

void JQXLotteryView::layoutSubviews() {
    const qreal u = Design::unit();
    const qreal w = width();
    m_backImageView->setFrame(QRectF(0, 0, w, height()));
    // Each frame below starts from the bottom of the one above, so the order matters. With u = 1
    // the picture spans 30 to 80, the three labels 90 to 110, 120 to 140 and 160 to 180, and the
    // button 195 to 262.
    m_headerImageView->setFrame(QRectF((w - 50 * u) / 2, 30 * u, 50 * u, 50 * u));
    // Taken from the screen, not from the card, then centred on the card: a screen 320 wide with u
    // = 1 gives 240.
    const qreal labelWidth = ui::Screen::width() - 80 * u;
    m_headerLabel1->setFrame(
        QRectF((w - labelWidth) / 2, m_headerImageView->frame().bottom() + 10 * u, labelWidth, 20 * u));
    m_headerLabel2->setFrame(
        QRectF((w - labelWidth) / 2, m_headerLabel1->frame().bottom() + 10 * u, labelWidth, 20 * u));
    m_contentLabel->setFrame(
        QRectF((w - labelWidth) / 2, m_headerLabel2->frame().bottom() + 20 * u, labelWidth, 20 * u));
    // The button's size and its gap of 15 are fixed and do not scale with u.
    m_openButton->setFrame(QRectF((w - 67) / 2, m_contentLabel->frame().bottom() + 15, 67, 67));
}
