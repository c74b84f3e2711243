/*
 * Builds a row's child views once, according to its mode, and places them by hand on each resize.
 * creatSubViews makes the shared parts first, then the labels of the mode, and then runs
 * layoutRow. The switch in layoutRow uses the labels without checking them, so it has to match
 * what the builders made, and the mode must not change after building. A tap on the row runs the
 * stored callback.
 */
#include "core/ui/views/JQXRowsView.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/PixelFrame.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kIconLeft = 15;
constexpr qreal kTitleGap = 10;
constexpr qreal kArrowRight = 10;

} // namespace

JQXRowsView::JQXRowsView(QWidget *parent) : ui::View(parent) {}

void JQXRowsView::creatSubViews() {
    if (m_built)
        return;
    // Set before layoutRow runs, which returns early while this is false.
    m_built = true;
    setBackgroundColor(Qt::white);
    setTapAction([this] { rowViewClick(); });

    // The arrow is decided here for good; a later setIsArrow adds or removes nothing.
    if (m_isArrow) {
        m_arrowView = new ui::ImageView(resourceImage(QStringLiteral("myAccount_arrow")), this);
        m_arrowView->setObjectName(QStringLiteral("arrowImageView"));
    }
    m_separator = new ui::View(this);
    m_separator->setObjectName(QStringLiteral("separatorView"));
    m_separator->setBackgroundColor(Design::hex("#d8d8d8"));

    switch (m_mode) {
    case AccountRow:
        creatAccoutRow();
        break;
    case BalanceRow:
        creatBalanceRow();
        break;
    case PeachRow:
        creatPeachRow();
        break;
    // The mode is a plain number, so it can hold a value outside the enum; such a row gets no icon
    // or labels, just the separator and perhaps the arrow.
    default:
        break;
    }
    // The row may have got its frame before it was built, and then no resize would follow to place
    // the new children.
    layoutRow();
    // Qt keeps children hidden when they are added to a parent that is already visible, so they
    // are shown explicitly.
    const auto kids = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : kids)
        w->show();
}

// Leaves the label without a position; layoutRow places it.
ui::Label *JQXRowsView::makeLabel(qreal fontSize, const QColor &color, const QString &name) {
    auto *label = new ui::Label(this);
    label->setObjectName(name);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(color);
    return label;
}

void JQXRowsView::creatAccoutRow() {
    // Made even when no icon was set; the empty picture then measures zero by zero.
    m_iconView = new ui::ImageView(m_iconImage, this);
    m_iconView->setObjectName(QStringLiteral("iconImageView"));
    m_titleLabel = makeLabel(16, Design::hex("#353535"), QStringLiteral("titleLabel"));
}

void JQXRowsView::creatBalanceRow() {
    m_iconView = new ui::ImageView(m_iconImage, this);
    m_iconView->setObjectName(QStringLiteral("iconImageView"));
    m_titleLabel = makeLabel(16, Qt::black, QStringLiteral("titleLabel"));
    m_rightTitleLabel = makeLabel(18, Design::hex("#ed604f"), QStringLiteral("rightTitleLabel"));
    m_rightTitleLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A third of the row: a large amount shrinks to stay whole.
    m_rightTitleLabel->setAdjustsFontSizeToFitWidth(true);
}

void JQXRowsView::creatPeachRow() {
    // Reuses the balance row's icon, title and right value, then adds the subtitle and changes the
    // title's alignment.
    creatBalanceRow();
    m_subTitleLabel = makeLabel(14, Design::hex("#888888"), QStringLiteral("subTitleLabel"));
    // The two line boxes overlap by a few points; the title keeps to the top of its box
    // and the subtitle to the bottom of its own, so their letters never meet.
    m_titleLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_subTitleLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

void JQXRowsView::rowViewClick() {
    if (m_viewClick) {
        auto click = m_viewClick; // the block may replace itself
        click(nullptr);
    }
}

void JQXRowsView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutRow();
}

void JQXRowsView::layoutRow() {
    // Resizes that arrive before creatSubViews have nothing to place yet.
    if (!m_built)
        return;
    const qreal w = width();
    const qreal h = height();
    // The title and value widths of the balance and peach rows come from the screen, not from the
    // row, so they stay the same when the row is narrower.
    const qreal screenW = ui::Screen::width();

    qreal arrowLeft = w;
    if (m_arrowView) {
        const QSizeF a = m_arrowView->image().deviceIndependentSize();
        // A row 375 wide with an arrow 8 wide puts the arrow at 357, and an account title then
        // ends at 347.
        arrowLeft = w - kArrowRight - a.width();
        m_arrowView->setGeometry(pixelFrame(QRectF(arrowLeft, (h - a.height()) / 2, a.width(), a.height())));
    }
    m_separator->setFrame(QRectF(0, h - 0.5, w, 0.5));

    // Without an icon the picture is empty and the title starts at 15 + 10.
    qreal iconRight = kIconLeft;
    if (m_iconView) {
        const QSizeF i = m_iconImage.deviceIndependentSize();
        m_iconView->setGeometry(pixelFrame(QRectF(kIconLeft, (h - i.height()) / 2, i.width(), i.height())));
        iconRight = kIconLeft + i.width();
    }
    // An icon 24 wide ends at 39, so the title starts at 49.
    const qreal titleLeft = iconRight + kTitleGap;

    switch (m_mode) {
    case AccountRow: {
        // Stops short of the arrow, or of the row's edge, so a long title never runs
        // under either.
        const qreal right = m_arrowView ? arrowLeft - kTitleGap : w - kArrowRight;
        // The lower bound of 0 keeps a very narrow row from giving a negative width. With 375
        // points, no icon and no arrow, the title runs from 25 to 365.
        m_titleLabel->setGeometry(pixelFrame(QRectF(titleLeft, 0, std::max<qreal>(0, right - titleLeft), h)));
        break;
    }
    case BalanceRow:
        m_titleLabel->setGeometry(pixelFrame(QRectF(titleLeft, 0, screenW / 2, h)));
        // On a 375 point screen the value is 125 wide; in a row of that width it starts at 240 and
        // ends 10 short of the edge.
        m_rightTitleLabel->setGeometry(pixelFrame(QRectF(w - 10 - screenW / 3, 0, screenW / 3, h)));
        break;
    case PeachRow: {
        const qreal lineH = Design::s(20);
        const qreal inset = Design::s(10);
        m_titleLabel->setGeometry(pixelFrame(QRectF(titleLeft, inset, screenW / 2, lineH)));
        // Measured up from the bottom. With unscaled sizes in a row 55 high, the title covers 10
        // to 30 and the subtitle 25 to 45, an overlap of 5.
        m_subTitleLabel->setGeometry(pixelFrame(QRectF(iconRight + 12, h - inset - lineH, screenW / 2, lineH)));
        m_rightTitleLabel->setGeometry(pixelFrame(QRectF(w - 15 - screenW / 3, 0, screenW / 3, h)));
        break;
    }
    default:
        break;
    }
}
