/*
 * Builds four groups of icon, label and button, and places them by hand whenever the view is
 * resized or given its content. The groups stay hidden until setImage() fills them. One index from
 * 0 to 3 runs through the name tables, the member arrays and the Action values, so their orders
 * must agree. A tap travels from the button through click() to the delegate as a tag.
 */
#include "posts/JQXPraiseView.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
const char *const kButtonNames[4] = {"forwardButton", "flowerButton", "praiseButton", "replyButton"};
const char *const kLabelNames[4] = {"forwardLabel", "flowerLabel", "praiseLabel", "replyLabel"};
constexpr qreal kLabelWidth = 40;
constexpr qreal kGap = 5;
} // namespace

JQXPraiseView::JQXPraiseView(QWidget *parent) : ui::View(parent) {
    for (int i = 0; i < 4; ++i) {
        m_icons[i] = new ui::ImageView(this);
        m_icons[i]->hide();
        m_labels[i] = new ui::Label(this);
        m_labels[i]->setObjectName(QLatin1String(kLabelNames[i]));
        m_labels[i]->hide();
        m_buttons[i] = new ui::Button(this);
        m_buttons[i]->setObjectName(QLatin1String(kButtonNames[i]));
        m_buttons[i]->setTag(kForward + i);
        m_buttons[i]->hide();
        // Index 2 gives tag 2002, which is kPraise; button() and label() subtract kForward to get
        // back to the index.
        const int tag = kForward + i;
        m_buttons[i]->addAction([this, tag] { click(tag); });
    }
}

void JQXPraiseView::setImage(const QStringList &images, const QStringList &titles) {
    for (int i = 0; i < 4; ++i) {
        // value() answers an empty string past the end, so lists shorter than four do not read out
        // of range.
        m_icons[i]->setImage(resourceImage(images.value(i)));
        m_icons[i]->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        m_icons[i]->setCornerRadius(Design::s(5));
        m_labels[i]->setText(titles.value(i));
        m_labels[i]->setFont(ui::Font::systemFont(14));
        m_labels[i]->setTextColor(Design::hex(QLatin1String(i == 1 ? "#586b95" : "#3c6cad")));
        // The button lies over its icon and label and takes every tap on the group.
        for (QWidget *w : {static_cast<QWidget *>(m_icons[i]), static_cast<QWidget *>(m_labels[i]),
                           static_cast<QWidget *>(m_buttons[i])}) {
            w->show();
            w->raise();
        }
    }
    relayout();
}

void JQXPraiseView::click(int tag) {
    // Without a delegate the tap is dropped.
    if (auto *delegate = m_delegate.get())
        delegate->sendpraiseBtnWithView(this, tag);
}

void JQXPraiseView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    relayout();
}

void JQXPraiseView::relayout() {
    const qreal h = height();
    const qreal icon = 0.8 * h;
    auto place = [&](int i, qreal iconLeft, qreal iconWidth) {
        m_icons[i]->setFrame(QRectF(iconLeft, (h - icon) / 2, iconWidth, icon));
        const qreal labelLeft = iconLeft + iconWidth + kGap;
        m_labels[i]->setFrame(QRectF(labelLeft, 0, kLabelWidth, h));
        // The button spans the icon, the gap and the label, so a tap between them counts too.
        m_buttons[i]->setFrame(QRectF(iconLeft, 0, labelLeft + kLabelWidth - iconLeft, h));
    };
    place(0, 0, icon);
    // From the right: reply, praise, then peaches, whose icon is a little wider.
    qreal right = width();
    // Each group ends kGap left of the one placed before it. At width 300 and height 20 the reply
    // icon starts at 300 - 40 - 5 - 16 = 239, praise at 234 - 61 = 173, and peaches, with an icon
    // 18 wide, at 168 - 63 = 105. The forward group ends at 61.
    const int order[3] = {3, 2, 1};
    for (int i : order) {
        const qreal iconWidth = i == 1 ? 0.9 * h : icon;
        const qreal iconLeft = right - kLabelWidth - kGap - iconWidth;
        place(i, iconLeft, iconWidth);
        right = iconLeft - kGap;
    }
}
