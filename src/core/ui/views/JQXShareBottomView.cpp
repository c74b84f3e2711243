/*
 * Builds a sheet with a dim layer and a bottom panel that holds a grid of share buttons and a
 * cancel button. Every button's tap goes through shareBtnClick, which reports the button's tag to
 * the delegate; closing the sheet is left to the delegate. The grid is laid out once from the
 * screen width, while layoutPanel fits the dim layer, the panel and the cancel button again after
 * a resize or a new panel height.
 */
#include "core/ui/views/JQXShareBottomView.h"

#include "core/ui/kit/PixelFrame.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// The caption lies along the button's bottom; it is at least as high as its line, so
// the clipped button does not cut the text.
constexpr qreal kCaptionHeight = 12;
constexpr qreal kItemCornerRadius = 25;

} // namespace

JQXShareBottomView::JQXShareBottomView(QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("shareBottomView"));
    setGeometry(ui::Screen::bounds());
    setBackgroundColor(Qt::transparent);
}

void JQXShareBottomView::createShareViewWithTitleArray(const QStringList &titles, const QStringList &images) {
    // The sheet is built once; later calls with other titles or images are ignored.
    if (m_shareView)
        return;
    // The shorter list decides, so a title without an image, or the reverse, is dropped and both
    // lookups below stay in range.
    const int itemCount = int(std::min(titles.size(), images.size()));
    // Fewer items than kMaxColumns share the full width instead of leaving empty columns.
    const int columns = std::min(itemCount, kMaxColumns);

    // Created before the panel, because Qt stacks later siblings on top and the panel has to lie
    // above the dimming.
    m_dimView = new ui::View(this);
    m_dimView->setObjectName(QStringLiteral("shareDimView"));
    m_dimView->setBackgroundColor(QColor(0, 0, 0, 128));
    m_dimView->setGeometry(rect());

    m_shareView = new ui::View(this);
    m_shareView->setObjectName(QStringLiteral("shareView"));
    m_shareView->setBackgroundColor(QColor(248, 248, 248));

    // Without items there are no columns, and the test avoids dividing by zero.
    const qreal cellWidth = columns > 0 ? qreal(ui::Screen::width()) / columns : 0;
    const QFont captionFont = ui::Font::systemFont(14);
    const qreal captionHeight = std::max(kCaptionHeight, std::ceil(QFontMetricsF(captionFont).height()));
    qreal x = 0;
    qreal y = 0;
    for (int i = 0; i < itemCount; ++i) {
        auto *button = new ui::Button(m_shareView);
        button->setObjectName(QStringLiteral("shareItem%1Button").arg(i));
        button->setGeometry(pixelFrame(QRectF(x, y, cellWidth, kItemHeight)));
        // The tag is the item's position in both lists and is what the delegate receives.
        button->setTag(i);
        button->setImage(QIcon(resourceImage(images.at(i))));
        button->setCornerRadius(kItemCornerRadius);
        // The action holds its button weakly; if the button is gone, shareBtnClick gets null and
        // returns.
        QPointer<ui::Button> guard(button);
        button->addAction([this, guard] { shareBtnClick(guard); });

        auto *caption = new ui::Label(titles.at(i), button);
        caption->setObjectName(QStringLiteral("shareItemTitleLabel"));
        caption->setTextAlignment(Qt::AlignCenter);
        caption->setFont(captionFont);
        caption->setTextColor(QColor(132, 135, 135));
        // Ends exactly at the button's lower edge: a caption 17 high starts at kItemHeight - 17.
        caption->setGeometry(pixelFrame(QRectF(0, kItemHeight - captionHeight, cellWidth, captionHeight)));
        m_items.append(button);

        // The last column sends the next item to the start of a new row. With three columns, items
        // 2 and 5 do so, as both leave a remainder of 2.
        if (i % columns == columns - 1) {
            x = 0;
            y += kItemHeight;
        } else {
            x += cellWidth;
        }
    }

    m_cancelButton = new ui::Button(QStringLiteral("取消"), m_shareView);
    m_cancelButton->setObjectName(QStringLiteral("shareCancelButton"));
    m_cancelButton->setBackgroundColor(Qt::transparent);
    m_cancelButton->setTitleColor(QColor(1, 1, 1));
    m_cancelButton->setFont(ui::Font::systemFont(16));
    // This tag lets the delegate tell cancelling from an item, since both arrive through the same
    // call.
    m_cancelButton->setTag(kCancelIndex);
    m_cancelButton->addAction([this] { shareBtnClick(m_cancelButton); });
    auto *line = new ui::View(m_cancelButton);
    line->setObjectName(QStringLiteral("cancelSeparatorView"));
    line->setBackgroundColor(QColor(223, 223, 223));
    line->setFrame(QRectF(0, 0, ui::Screen::width(), 0.5));

    // The panel and the cancel button have no geometry until this call.
    layoutPanel();
    m_dimView->show();
    m_shareView->show();
    // The search is recursive, so it also reaches the captions and the separator line inside the
    // buttons.
    const auto kids = m_shareView->findChildren<QWidget *>();
    for (QWidget *w : kids)
        w->show();
}

void JQXShareBottomView::setShareViewHeight(qreal height) {
    // Kept for later layouts; it may be set before the sheet is built, since layoutPanel skips
    // views that do not exist yet.
    m_panelHeight = height;
    layoutPanel();
}

void JQXShareBottomView::shareBtnClick(ui::Button *button) {
    if (!button)
        return;
    // The delegate is looked up at the moment of the tap; without one, the tap does nothing.
    if (ShareBottomViewDelegate *d = m_delegate.get())
        d->sendShareBtnWithView(this, button->tag());
}

// The list follows the order of the titles, so a button's position equals its tag; the cancel
// button is not in it.
QList<ui::Button *> JQXShareBottomView::itemButtons() const {
    QList<ui::Button *> out;
    for (const auto &b : m_items)
        out.append(b.data());
    return out;
}

void JQXShareBottomView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutPanel();
}

void JQXShareBottomView::layoutPanel() {
    if (m_dimView)
        m_dimView->setGeometry(rect());
    if (!m_shareView)
        return;
    // Pinned to the sheet's left, right and bottom edges.
    m_shareView->setGeometry(pixelFrame(QRectF(0, height() - m_panelHeight, width(), m_panelHeight)));
    // The position is relative to the panel, so the cancel button stays at the panel's bottom
    // whatever its height.
    m_cancelButton->setGeometry(pixelFrame(QRectF(0, m_panelHeight - kCancelHeight, width(), kCancelHeight)));
}
