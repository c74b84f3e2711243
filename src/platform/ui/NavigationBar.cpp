/*
 * Builds a page's bar from its NavigationItem and lays it out by hand. setItem, a tint change and
 * the item's changed signal all lead to rebuild, which throws the old buttons away, makes new
 * ones, picks the title view or the title label and ends in relayout. relayout only positions what
 * rebuild left in the members, so it can also run alone when the bar is resized. Buttons belong to
 * the bar and last until the next rebuild, so a pointer from backButton should not be kept across
 * one.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/NavigationItem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr int kButtonHeight = 44;
constexpr int kSideMargin = 8;

// Draws the arrow into a pixmap of at least twice its 13 by 22 size, so at a ratio of 2 it holds
// 26 by 44 pixels. The ratio is set before the painter starts, which lets the path use unscaled
// coordinates. The colour is baked in, so a new tint needs a new icon.
QIcon chevronIcon(const QColor &color) {
    const qreal dpr = std::max<qreal>(2, qGuiApp ? qGuiApp->devicePixelRatio() : 1);
    QPixmap pm(QSize(13, 22) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(11, 2);
    path.lineTo(2, 11);
    path.lineTo(11, 20);
    p.drawPath(path);
    return QIcon(pm);
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent) : View(parent), m_tint(0x33, 0x33, 0x33) {
    setBackgroundColor(QColor(0xf8, 0xf8, 0xf8));
    m_titleLabel = new Label(this);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitleLabel"));
    m_titleLabel->setFont(Font::boldSystemFont(17));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    // A long title shrinks to 60 percent at most; what still does not fit is elided by the label.
    m_titleLabel->setAdjustsFontSizeToFitWidth(true, 0.6);
    resize(Screen::width(), kHeight);
}

void NavigationBar::setItem(NavigationItem *item, const QString &fallbackTitle, bool showsBackButton) {
    // Setting the same item again keeps the one connection; connecting each time would run rebuild
    // several times for one change.
    if (m_item != item) {
        disconnect(m_itemConnection);
        m_item = item;
        if (item)
            m_itemConnection = connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    m_fallbackTitle = fallbackTitle;
    m_showsBack = showsBackButton;
    rebuild();
}

void NavigationBar::setTintColor(const QColor &color) {
    m_tint = color;
    rebuild();
}

void NavigationBar::setTitleColor(const QColor &color) {
    m_titleColor = color;
    m_titleLabel->setTextColor(color);
}

void NavigationBar::setTitleFont(const QFont &font) {
    m_titleLabel->setFont(font);
}

void NavigationBar::setShadowHidden(bool hidden) {
    m_shadowHidden = hidden;
    update();
}

QString NavigationBar::title() const {
    return m_titleLabel->text();
}

Button *NavigationBar::backButton() const {
    return m_back;
}

Button *NavigationBar::makeButton(const QString &objectName) {
    auto *b = new Button(this);
    b->setObjectName(objectName);
    b->setFont(Font::systemFont(16));
    b->setTitleColor(m_tint);
    b->show();
    return b;
}

void NavigationBar::rebuild() {
    // A button's own action may have led here: it goes on the next turn, not now.
    auto discard = [](Button *b) {
        if (!b)
            return;
        b->hide();
        // The old button lives on until the next turn, and its name must not clash with the new
        // button that takes it over.
        b->setObjectName(QString());
        deleteSoon(b);
    };
    discard(m_back);
    m_back = nullptr;
    for (Button *b : std::as_const(m_left))
        discard(b);
    for (Button *b : std::as_const(m_right))
        discard(b);
    m_left.clear();
    m_right.clear();
    // A page's title view stays the page's; the bar only shows it while it is on top.
    if (m_titleView && (!m_item || m_item->titleView() != m_titleView))
        m_titleView->hide();
    m_titleView = nullptr;

    const QList<BarButtonItem> left = m_item ? m_item->leftBarButtonItems() : QList<BarButtonItem>();
    const QList<BarButtonItem> right = m_item ? m_item->rightBarButtonItems() : QList<BarButtonItem>();
    const bool hidesBack = m_item && m_item->hidesBackButton();

    // A page's own left items take the place of the back button, so the two never share the left
    // side.
    if (m_showsBack && !hidesBack && left.isEmpty()) {
        m_back = makeButton(QStringLiteral("backButton"));
        m_back->setImage(chevronIcon(m_tint));
        m_back->setImageSize(QSize(13, 22));
        m_back->setContentHorizontalAlignment(Qt::AlignLeft);
        m_back->setContentEdgeInsets(QMargins(8, 0, 0, 0));
        m_back->setAccessibleName(QStringLiteral("返回"));
        m_back->resize(44, kButtonHeight);
        // m_backAction is looked up at the tap, so an action set after the button was built still
        // works.
        m_back->addAction([this] {
            if (m_backAction)
                m_backAction();
        });
    }
    auto build = [this](const QList<BarButtonItem> &items, QList<Button *> &out, const QString &side) {
        for (int i = 0; i < items.size(); ++i) {
            const BarButtonItem &item = items[i];
            QString name = item.objectName;
            // Unnamed items are named by side and position: "leftBarButton", then
            // "leftBarButton1", "leftBarButton2".
            if (name.isEmpty())
                name = i == 0 ? side + QStringLiteral("BarButton") : side + QStringLiteral("BarButton%1").arg(i);
            Button *b = makeButton(name);
            b->setTitle(item.title);
            b->setImage(item.image);
            if (item.tintColor.isValid())
                b->setTitleColor(item.tintColor);
            b->setEnabled(item.enabled);
            if (item.action)
                b->addAction(item.action);
            const QSize hint = b->sizeHint();
            // Room for the content plus 16, but at least 44 wide: a hint of 20 gives 44, a hint of
            // 50 gives 66.
            b->resize(std::max(44, hint.width() + 16), kButtonHeight);
            out.append(b);
        }
    };
    build(left, m_left, QStringLiteral("left"));
    build(right, m_right, QStringLiteral("right"));

    if (m_item && m_item->titleView()) {
        m_titleView = m_item->titleView();
        m_titleView->setParent(this);
        // Qt hides a widget when its parent changes, so it has to be shown again afterwards.
        m_titleView->show();
        m_titleLabel->hide();
    } else {
        m_titleLabel->setText(m_item && !m_item->title().isEmpty() ? m_item->title() : m_fallbackTitle);
        m_titleLabel->show();
    }
    relayout();
}

void NavigationBar::relayout() {
    const int top = kStatusBarHeight;
    const int h = height() - top;
    int leftEdge = 0;
    if (m_back) {
        m_back->move(0, top + (h - m_back->height()) / 2);
        leftEdge = m_back->width();
    }
    int x = kSideMargin;
    for (Button *b : std::as_const(m_left)) {
        b->move(x, top + (h - b->height()) / 2);
        x += b->width();
        leftEdge = std::max(leftEdge, x);
    }
    int rightEdge = width();
    x = width() - kSideMargin;
    // Laid out from the outer edge inwards, so the first right item stands furthest right.
    for (Button *b : std::as_const(m_right)) {
        x -= b->width();
        b->move(x, top + (h - b->height()) / 2);
        rightEdge = x;
    }
    // The title stays centred on the bar, as wide as the wider side allows.
    const int inset = std::max(std::max(leftEdge, width() - rightEdge), 60) + 4;
    // On a bar 375 wide with a back button of 44 and a right button of 66, the sides take 44 and
    // 74; the inset is 78 and the title gets 219.
    const int titleWidth = std::max(0, width() - 2 * inset);
    if (m_titleView) {
        // A title view keeps its own size, or its size hint while it has none, and is then capped
        // to the space between the buttons and to the height below the status bar.
        QSize s = m_titleView->size();
        if (s.isEmpty())
            s = m_titleView->sizeHint();
        s.setWidth(std::min(s.width(), width() - 2 * std::max(leftEdge, width() - rightEdge)));
        s.setHeight(std::min(s.height(), h));
        m_titleView->setGeometry((width() - s.width()) / 2, top + (h - s.height()) / 2, s.width(), s.height());
    }
    m_titleLabel->setGeometry(inset, top, titleWidth, h);
}

void NavigationBar::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    if (m_shadowHidden)
        return;
    QPainter p(this);
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), QColor(0, 0, 0, 60));
}

void NavigationBar::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    relayout();
}

} // namespace ui
