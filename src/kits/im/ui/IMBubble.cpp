/*
 * Turns one chat message into a model and a widget sized for its content. IMDefaultBubbles chooses
 * the layout and the view class from the body type; the view stays blank until setViewModel stores
 * the model and runs that class's updateBubbleView. Text and plain bubbles fill their label first
 * and place it from contentSize afterwards, because the measurement reads what was just filled in.
 * Taps leave through onLink and onTap, which are looked up at the moment of the tap and may be
 * unset.
 */
#include "kits/im/ui/IMBubble.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>

namespace kits {

namespace {

constexpr int kPadding = 10;
const QColor kSentColor(0x9e, 0xea, 0x6a);
const QColor kReceivedColor(Qt::white);

int layoutOf(const IMMessagePtr &m) {
    return m && m->outgoing ? kIMBubbleLayoutRight : kIMBubbleLayoutLeft;
}

// A null message gives an empty string. A voice length below 1 is shown as 1, so a clip with
// duration 0 reads 1″.
QString plainTextOf(const IMMessagePtr &m) {
    if (!m)
        return QString();
    switch (m->body.type) {
    case IMBodyType::Voice:
        return QStringLiteral("🔊 %1″").arg(std::max(1, m->body.duration));
    case IMBodyType::Location:
        return QStringLiteral("📍 ") + m->body.text;
    default:
        return m->body.summary();
    }
}

} // namespace

IMBubbleViewModel::IMBubbleViewModel(const IMMessagePtr &message) : m_message(message) {
    layout = layoutOf(message);
}

// The model is only borrowed, so it must outlive its use here. Passing null is allowed: the update
// methods then draw an empty bubble.
void IMBubbleView::setViewModel(IMBubbleViewModel *model) {
    m_model = model;
    updateBubbleView();
}

// The message must not be null, since its body is read at once. The constructor has already chosen
// left or right from the direction; a system note overrides that with the centre, which
// IMPlainBubbleView later reads as its sign to draw a note.
IMBubbleViewModel *IMDefaultBubbles::modelFor(const IMMessagePtr &message) {
    auto *model = new IMBubbleViewModel(message);
    if (message->body.type == IMBodyType::SystemNote)
        model->layout = kIMBubbleLayoutCenter;
    return model;
}

// Returns null without a model or message. The new view has no parent and has not been given the
// model yet, so the caller must do both.
IMBubbleView *IMDefaultBubbles::viewFor(IMBubbleViewModel *model, int maxWidth) {
    const IMMessagePtr m = model ? model->message() : nullptr;
    if (!m)
        return nullptr;
    switch (m->body.type) {
    case IMBodyType::Text:
        return new IMTextBubbleView(maxWidth);
    case IMBodyType::Image:
        return new IMImageBubbleView();
    default:
        return new IMPlainBubbleView(maxWidth);
    }
}

// Text

QStringList IMTextBubbleView::findLinks(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral("(tel:\\+?[0-9][0-9-]*)|((?:[A-Za-z][A-Za-z0-9+.-]*://|www\\.)[^\\s<>\"]+)|"
                       "((?:[A-Za-z0-9-]+\\.)+(?:com|cn|net|org|info|io)(?:/[^\\s<>\"]*)?)"));
    QStringList out;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(0);
    return out;
}

IMTextBubbleView::IMTextBubbleView(int maxWidth, QWidget *parent) : IMBubbleView(parent), m_maxWidth(maxWidth) {
    setObjectName(QStringLiteral("textBubbleView"));
    setCornerRadius(6);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("textBubbleLabel"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::RichText);
    m_label->setFont(ui::Font::systemFont(15));
    m_label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_label, &QLabel::linkActivated, this, [this](const QString &link) { tapLink(link); });
}

void IMTextBubbleView::tapLink(const QString &link) {
    if (onLink)
        onLink(link);
}

void IMTextBubbleView::updateBubbleView() {
    const IMMessagePtr m = viewModel() ? viewModel()->message() : nullptr;
    m_text = m ? m->body.text : QString();
    m_links = findLinks(m_text);
    QString html;
    int at = 0;
    for (const QString &link : std::as_const(m_links)) {
        // Searching from the end of the previous link keeps repeated links apart. In "tel:1 b
        // tel:1" the first is found at 0 and moves `at` to 5; the second is then found at 8, and
        // the 3 characters between are copied as text.
        const int found = int(m_text.indexOf(link, at));
        html += m_text.mid(at, found - at).toHtmlEscaped();
        // The label reads rich text, so both links and plain pieces are escaped. The two-argument
        // arg() fills both places in one pass, so a percent sequence inside a link is not mistaken
        // for a place marker.
        html += QStringLiteral("<a href=\"%1\" style=\"color:#1a6bd6\">%2</a>")
                    .arg(link.toHtmlEscaped(), link.toHtmlEscaped());
        at = found + int(link.size());
    }
    html += m_text.mid(at).toHtmlEscaped();
    // Done after escaping, or the inserted tags would be shown as text.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    m_label->setText(html);
    setBackgroundColor(viewModel() && viewModel()->layout == kIMBubbleLayoutRight ? kSentColor : kReceivedColor);
    const QSize size = contentSize();
    m_label->setGeometry(kPadding, kPadding, size.width() - 2 * kPadding, size.height() - 2 * kPadding);
}

QSize IMTextBubbleView::contentSize() const {
    const QFontMetrics fm(m_label->font());
    // Measures the plain text, not the HTML, with a height too large to limit it. Empty text is
    // measured as a space to keep one line's height. With m_maxWidth 220, lines wrap at 200; a
    // text of 50 by 18 gives a bubble of 72 by 38, and a label 52 wide.
    const QRect r = fm.boundingRect(QRect(0, 0, m_maxWidth - 2 * kPadding, 100000), Qt::TextWordWrap,
                                    m_text.isEmpty() ? QStringLiteral(" ") : m_text);
    return QSize(r.width() + 2 * kPadding + 2, r.height() + 2 * kPadding);
}

// Picture

IMImageBubbleView::IMImageBubbleView(QWidget *parent) : IMBubbleView(parent) {
    setObjectName(QStringLiteral("imageBubbleView"));
    m_image = new ui::ImageView(this);
    m_image->setObjectName(QStringLiteral("bubbleImageView"));
    m_image->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_image->setCornerRadius(6);
    m_image->setTapAction([this] {
        if (onTap)
            onTap();
    });
}

void IMImageBubbleView::updateBubbleView() {
    const IMMessagePtr m = viewModel() ? viewModel()->message() : nullptr;
    QImage picture;
    if (m)
        picture.loadFromData(m->body.data);
    // Data that cannot be read gives a 100 by 100 box. Otherwise the picture is fitted into 120 by
    // 120, small ones enlarged too, and each side is then raised to at least 40: 600 by 100
    // becomes 120 by 20, then 120 by 40.
    QSize size = picture.isNull() ? QSize(100, 100) : picture.size().scaled(120, 120, Qt::KeepAspectRatio);
    m_size = size.expandedTo(QSize(40, 40));
    m_image->setImage(picture);
    m_image->setGeometry(0, 0, m_size.width(), m_size.height());
}

QSize IMImageBubbleView::contentSize() const {
    return m_size.isValid() ? m_size : QSize(100, 100);
}

// Plain

IMPlainBubbleView::IMPlainBubbleView(int maxWidth, QWidget *parent) : IMBubbleView(parent), m_maxWidth(maxWidth) {
    setObjectName(QStringLiteral("plainBubbleView"));
    setCornerRadius(6);
    m_label = new ui::Label(this);
    m_label->setObjectName(QStringLiteral("plainBubbleLabel"));
    m_label->setNumberOfLines(0);
    m_label->setFont(ui::Font::systemFont(15));
    setTapAction([this] {
        if (onTap)
            onTap();
    });
}

QString IMPlainBubbleView::text() const {
    return m_label->text();
}

void IMPlainBubbleView::updateBubbleView() {
    const IMMessagePtr m = viewModel() ? viewModel()->message() : nullptr;
    const bool note = viewModel() && viewModel()->layout == kIMBubbleLayoutCenter;
    m_label->setText(plainTextOf(m));
    // Text and font must be set before contentSize, which asks the label for its fit. The font is
    // set again on each update because the layout may have changed.
    m_label->setFont(ui::Font::systemFont(note ? 12 : 15));
    m_label->setTextColor(note ? Qt::white : Qt::black);
    m_label->setTextAlignment(note ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    setBackgroundColor(
        note ? QColor(0xc8, 0xc8, 0xc8)
             : (viewModel() && viewModel()->layout == kIMBubbleLayoutRight ? kSentColor : kReceivedColor));
    const QSize size = contentSize();
    const int pad = note ? 6 : kPadding;
    m_label->setFrame(QRectF(pad, pad / 2.0, size.width() - 2 * pad, size.height() - pad));
}

QSize IMPlainBubbleView::contentSize() const {
    const bool note = viewModel() && viewModel()->layout == kIMBubbleLayoutCenter;
    const int pad = note ? 6 : kPadding;
    // Rounded up so that the label never gets less than its text needs. For a fit of 100 by 15, a
    // note is 112 by 21 with its label at (6, 3), 100 by 15. Another bubble is 120 by 35 with its
    // label at (10, 5), 100 by 25, where vertical centring leaves 10 pixels above and below the
    // text.
    const QSizeF fit = m_label->sizeThatFits(QSizeF(m_maxWidth - 2 * pad, 100000));
    return QSize(int(std::ceil(fit.width())) + 2 * pad, int(std::ceil(fit.height())) + pad + (note ? 0 : kPadding));
}

} // namespace kits
