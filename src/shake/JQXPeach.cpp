/*
 * Turns the given count into clean digits, shows it after a plus sign and places that label
 * relative to the picture's centre. The layout is computed from the view's current size, so it
 * runs once at construction and again on each resize.
 */
#include "shake/JQXPeach.h"

#include "core/net/TextNumber.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shake/JQXPlayVoiceShakeModel.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

JQXPeach::JQXPeach(QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("peachView"));
    setUserInteractionEnabled(false);
    // Created before the label, so that the label is stacked above the picture.
    m_backImageView = new ui::ImageView(resourceImage(QStringLiteral("tao")), this);
    m_moneyLable = new ui::Label(this);
    m_moneyLable->setObjectName(QStringLiteral("moneyLabel"));
    m_moneyLable->setFont(ui::Font::named(QStringLiteral("Helvetica"), 38, true));
    // The font is a copy, so the italic version has to be set back on the label.
    QFont font = m_moneyLable->font();
    font.setItalic(true);
    m_moneyLable->setFont(font);
    m_moneyLable->setTextColor(Design::hex("#ed604f"));
    resize(int(kWidth), int(kHeight));
    layoutSubviews();
}

void JQXPeach::setMoney(const std::optional<QString> &money) {
    QString value = money.value_or(QString());
    if (value == QLatin1String("null") || value == QLatin1String("Null"))
        value.clear();
    m_money = value;
    // An empty count skips both the number conversion and the sound, and the label then shows a
    // bare "+".
    if (!m_money.isEmpty()) {
        m_money = QString::number(json::leadingInteger(m_money));
        // The switch is read on every call, so a change applies from the next count on.
        if (platform::UserDefaults::standard().stringForKey(QStringLiteral("Sound")) == QLatin1String("on"))
            JQXPlayVoiceShakeModel::initForPlayingSoundEffectWith(QStringLiteral("get.mp3")).play();
    }
    m_moneyLable->setText(QLatin1Char('+') + m_money);
}

void JQXPeach::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutSubviews();
}

void JQXPeach::layoutSubviews() {
    const QRectF picture(0, 0, width(), height());
    m_backImageView->setFrame(picture);
    // The 38-point line is taller than 40 design points on a small screen: the label
    // grows to hold it, about the same centre.
    const qreal labelHeight = std::max(Design::s(40), std::ceil(QFontMetricsF(m_moneyLable->font()).height()));
    // The label sits above the middle: at height 280, with Design::s(50) giving 50, its centre is
    // at 140 - 50 = 90, and a 40-high label spans 70 to 110.
    const qreal centreY = picture.center().y() - Design::s(50);
    m_moneyLable->setFrame(QRectF(picture.left() + 40, centreY - labelHeight / 2, 80, labelHeight));
}
