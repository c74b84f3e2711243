/*
 * Writes custom messages as JSON bodies and turns received ones into bubbles. The type string in
 * the content ties it together: the builders write it, modelForMessage reads it to choose a model
 * class, and viewForModel chooses the view by that class. A view then casts its model back to the
 * class it expects before drawing. Adding a type therefore means a builder, a model, a view and a
 * branch in both choosing functions; without them it is shown as raw text.
 */
#include "messaging/chat/SPCustomMessages.h"

#include "core/ui/kit/Design.h"
#include "messaging/SPUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kPeachSide = 150;

// Broken JSON and JSON that is no object both give an empty object, so lookups on it yield empty
// values and callers need no error path.
QJsonObject objectOf(const QString &content) {
    const QJsonDocument doc = QJsonDocument::fromJson(content.toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

// A null message counts as incoming and is laid out on the left.
int layoutOf(const kits::IMMessagePtr &message) {
    return message && message->outgoing ? kits::kIMBubbleLayoutRight : kits::kIMBubbleLayoutLeft;
}

} // namespace

QString SPCustomMessage::compact(const QJsonObject &object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

kits::IMMessageBody SPCustomMessage::peach(const QString &count) {
    // The count stays a string under "personId", the key the peach model reads back; changing one
    // side alone would leave the bubble with a bare "+".
    return kits::IMMessageBody::makeCustom(compact({{kTypeKey, kPeach}, {QStringLiteral("personId"), count}}),
                                           kPeachSummary);
}

kits::IMMessageBody SPCustomMessage::greeting(const QString &giverName, const QString &count) {
    // The content holds just the type. Giver and count exist only in the summary text, so the
    // greeting bubble cannot show them.
    return kits::IMMessageBody::makeCustom(compact({{kTypeKey, kGreeting}}),
                                           QStringLiteral("%1给您送了%2个蟠桃").arg(giverName, count));
}

QString SPCustomMessage::burnAfterReadingContent(const QString &text) {
    return compact({{kTypeKey, kBurnAfterReading}, {QStringLiteral("text"), text}});
}

QString SPCustomMessage::typeOf(const QString &content) {
    return objectOf(content).value(kTypeKey).toString();
}

SPCallingCardBubbleViewModel::SPCallingCardBubbleViewModel(const kits::IMMessagePtr &message)
    : IMBubbleViewModel(message) {
    bubbleStyle = 8;
    layout = layoutOf(message);
    const QJsonValue count = objectOf(message->body.content).value(QStringLiteral("personId"));
    // The count may arrive as a JSON string or a number. Fifteen digits keep a number such as
    // 1000000 from turning into "1e+06"; a missing count gives an empty string.
    num = count.isDouble() ? QString::number(count.toDouble(), 'g', 15) : count.toString();
}

SPGreetingBubbleViewModel::SPGreetingBubbleViewModel(const kits::IMMessagePtr &message) : IMBubbleViewModel(message) {
    bubbleStyle = 8;
    layout = layoutOf(message);
}

SPBubbleViewModelCustomize::SPBubbleViewModelCustomize(const kits::IMMessagePtr &message)
    : IMBubbleViewModel(message), bodyCustomize(message->body) {
    bubbleStyle = message->outgoing ? 3 : 1;
}

SPCallingCardBubbleChatView::SPCallingCardBubbleChatView(QWidget *parent) : IMBubbleView(parent) {
    setObjectName(QStringLiteral("peachBubbleView"));
    setGeometry(0, 0, kPeachSide, kPeachSide);
    m_content = new ui::View(this);
    m_content->setGeometry(0, 0, kPeachSide, kPeachSide);
    m_bubble = new ui::ImageView(m_content);
    m_bubble->setObjectName(QStringLiteral("bubbleImageView"));
    m_bubble->setGeometry(m_content->rect());
    m_bubble->setCornerRadius(10);
    // The peach fills the middle 100 by 100 points.
    m_peach = new ui::ImageView(m_bubble);
    m_peach->setObjectName(QStringLiteral("peachImageView"));
    // 25 points are left on each side of the 150 square.
    m_peach->setGeometry(25, 25, kPeachSide - 50, kPeachSide - 50);
    m_peach->setImage(SPUtil::picture(QStringLiteral("tao")));
    // Its centre lies 35 left of and 10 above the container's.
    m_num = new ui::Label(m_content);
    m_num->setObjectName(QStringLiteral("numLabel"));
    m_num->setFont(ui::Font::boldSystemFont(20));
    m_num->setTextColor(Design::hex("#ed604f"));
    m_num->setTextAlignment(Qt::AlignCenter);
    m_num->setGeometry(0, 0, 80, 130);
}

void SPCallingCardBubbleChatView::updateBubbleView() {
    // A model of another class leaves the bubble as it was, instead of being read as a peach.
    auto *model = dynamic_cast<SPCallingCardBubbleViewModel *>(viewModel());
    if (!model)
        return;
    // The side is picked at each update, not in the constructor, because the view exists before it
    // has a model.
    m_bubbleName = model->layout == kits::kIMBubbleLayoutRight ? QStringLiteral("IM_talk_right_tao")
                                                               : QStringLiteral("IM_talk_left_tao");
    m_bubble->setImage(SPUtil::picture(m_bubbleName));
    m_num->setText(QStringLiteral("+") + model->num);
}

SPGreetingBubbleChatView::SPGreetingBubbleChatView(const QString &, QWidget *parent) : IMBubbleView(parent) {
    setObjectName(QStringLiteral("greetingBubbleView"));
    const QImage peach = SPUtil::picture(QStringLiteral("tao"));
    // The view takes the picture's own size, and 100 by 100 when the picture is missing, so the
    // bubble never collapses to nothing.
    const QSize natural = peach.isNull() ? QSize(100, 100) : peach.size();
    setGeometry(0, 0, natural.width(), natural.height());
    m_image = new ui::ImageView(this);
    m_image->setObjectName(QStringLiteral("greetingImageView"));
    m_image->setGeometry(rect());
    m_image->setImage(peach);
}

SPBaseBubbleChatViewCustomize::SPBaseBubbleChatViewCustomize(QWidget *parent) : IMBubbleView(parent) {
    setObjectName(QStringLiteral("customBubbleView"));
    setBackgroundColor(QColor(0x4c, 0x9b, 0xe8));
    setCornerRadius(6);
    m_label = new ui::Label(this);
    m_label->setObjectName(QStringLiteral("customBubbleLabel"));
    m_label->setBackgroundColor(Qt::transparent);
    m_label->setTextColor(Qt::white);
    m_label->setFont(ui::Font::systemFont(30));
    // Zero lifts the line limit, so long content wraps instead of being cut.
    m_label->setNumberOfLines(0);
    m_label->setTextAlignment(Qt::AlignCenter);
}

QSize SPBaseBubbleChatViewCustomize::_calculateAndUpdateFitSize() {
    auto *model = dynamic_cast<SPBubbleViewModelCustomize *>(viewModel());
    m_label->setText(model ? model->bodyCustomize.content : QString());
    // Text is measured within a width of 200. A fit of 120.4 by 36 rounds up to 121 by 36, giving
    // a bubble of 141 by 56 and a label of 141 by 58; rounding down could clip the last glyphs.
    const QSizeF fit = m_label->sizeThatFits(QSizeF(200, 10000));
    const int w = int(std::ceil(fit.width())), h = int(std::ceil(fit.height()));
    resize(w + 20, h + 20);
    // Two points taller than the bubble, centred at ((w + 20) / 2, (h + 22) / 2).
    m_label->setGeometry(0, 0, w + 20, h + 22);
    return QSize(w + 20, h + 20);
}

QSize SPBaseBubbleChatViewCustomize::contentSize() const {
    // Reports the size left by the last _calculateAndUpdateFitSize, so the view must be updated
    // before this is asked.
    return size();
}

kits::IMBubbleViewModel *SPBubbleChoice::modelForMessage(const kits::IMMessagePtr &message) {
    if (!message || message->body.type != kits::IMBodyType::Custom)
        return nullptr;
    const QString type = SPCustomMessage::typeOf(message->body.content);
    if (type == SPCustomMessage::kPeach)
        return new SPCallingCardBubbleViewModel(message);
    if (type == SPCustomMessage::kGreeting)
        return new SPGreetingBubbleViewModel(message);
    // The catch-all: unknown types, burn-after-reading content and content that is not JSON all
    // end here.
    return new SPBubbleViewModelCustomize(message);
}

kits::IMBubbleView *SPBubbleChoice::viewForModel(kits::IMBubbleViewModel *model) {
    if (dynamic_cast<SPCallingCardBubbleViewModel *>(model))
        return new SPCallingCardBubbleChatView;
    // The text passed to the greeting view is ignored by its constructor.
    if (dynamic_cast<SPGreetingBubbleViewModel *>(model))
        return new SPGreetingBubbleChatView(QStringLiteral("100"));
    if (dynamic_cast<SPBubbleViewModelCustomize *>(model))
        return new SPBaseBubbleChatViewCustomize;
    // Models of other classes get no view from here.
    return nullptr;
}
