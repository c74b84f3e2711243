/*
 * Shows a row of items as equally wide buttons and reports taps on them by index. setItems()
 * rebuilds the buttons, while a change of selection, colour, font or item content goes through
 * refresh(), which hands each existing button its state again. The buttons keep no link to the
 * bar's settings, so a new setting reaches them only by way of configure(). A tap merely calls the
 * tap action; the selection moves when setSelectedIndex() is called.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Font.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/TabBarItem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr int kImageSide = 25;

// One item of the bar; it draws what its bar tells it.
class TabBarButton : public View {
public:
    explicit TabBarButton(QWidget *parent) : View(parent) { setCursor(Qt::PointingHandCursor); }

    // A null item is allowed: it clears the title and badge, and the button then paints no
    // content.
    void configure(TabBarItem *item, bool selected, const QColor &tint, const QColor &plain, const QFont &font) {
        m_item = item;
        m_selected = selected;
        m_tint = tint;
        m_plain = plain;
        m_font = font;
        const QString title = item ? item->title() : QString();
        // Tests find items by their visible title.
        setProperty("text", title);
        setProperty("badge", item ? item->badgeValue() : QString());
        setProperty("selected", selected);
        setAccessibleName(title);
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        View::paintEvent(event);
        if (!m_item)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QString title = m_item->title();
        // An item without a selected image keeps its ordinary one while selected.
        const QIcon icon = m_selected && !m_item->selectedImage().isNull() ? m_item->selectedImage() : m_item->image();
        const QFontMetricsF fm(m_font);
        const bool hasIcon = !icon.isNull();
        // Without a title the icon is centred vertically. With one it starts at 5 and ends at 30,
        // and the title follows at 33; a title without an icon takes the full height.
        const qreal imageTop = title.isEmpty() ? (height() - kImageSide) / 2.0 : 5;
        const QRectF imageRect((width() - kImageSide) / 2.0, imageTop, kImageSide, kImageSide);
        if (hasIcon)
            icon.paint(&p, imageRect.toAlignedRect(), Qt::AlignCenter);
        if (!title.isEmpty()) {
            p.setFont(m_font);
            p.setPen(m_selected ? m_tint : m_plain);
            const QRectF titleRect(0, hasIcon ? imageRect.bottom() + 3 : 0, width(), hasIcon ? fm.height() : height());
            p.drawText(titleRect, Qt::AlignHCenter | (hasIcon ? Qt::AlignTop : Qt::AlignVCenter),
                       fm.elidedText(title, Qt::ElideRight, width() - 4));
        }
        const QString badge = m_item->badgeValue();
        if (!badge.isEmpty()) {
            QFont bf = Font::systemFont(13);
            const QFontMetricsF bm(bf);
            const qreal h = 18;
            // At least as wide as high, so a short badge is a circle and a longer one a pill: text
            // 12 wide gives 22 by 18.
            const qreal w = std::max(h, bm.horizontalAdvance(badge) + 10);
            // Starts 6 right of the centre, so it overlaps the icon's upper right corner, as the
            // icon reaches 12.5 to that side.
            const QRectF r(width() / 2.0 + 6, 2, w, h);
            QPainterPath path;
            path.addRoundedRect(r, h / 2, h / 2);
            p.fillPath(path, QColor(0xff, 0x3b, 0x30));
            p.setFont(bf);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, badge);
        }
    }

private:
    // Guarded, because the item can be deleted while the button still exists; painting then stops
    // after the background.
    QPointer<TabBarItem> m_item;
    bool m_selected = false;
    QColor m_tint;
    QColor m_plain;
    QFont m_font;
};

} // namespace

TabBar::TabBar(QWidget *parent)
    : View(parent), m_tint(0x09, 0xba, 0x07), m_unselectedTint(0x92, 0x92, 0x92), m_titleFont(Font::systemFont(10)) {
    setBackgroundColor(Qt::white);
    resize(Screen::width(), kHeight);
}

// Items of the old list are disconnected first, so one that left no longer refreshes the bar and
// one that stays is not connected twice. Null items keep their place in the row. A selection past
// the new end falls back to the first item, or to -1 when the list is empty.
void TabBar::setItems(const QList<TabBarItem *> &items) {
    for (const auto &old : std::as_const(m_items)) {
        if (old)
            disconnect(old, nullptr, this, nullptr);
    }
    m_items.clear();
    for (TabBarItem *item : items) {
        m_items.append(item);
        if (item)
            connect(item, &TabBarItem::changed, this, &TabBar::refresh);
    }
    if (m_selected >= m_items.size())
        m_selected = m_items.isEmpty() ? -1 : 0;
    rebuild();
}

void TabBar::setSelectedIndex(int index) {
    // Stored unchecked: an index that matches no button leaves all of them unselected.
    m_selected = index;
    refresh();
}

void TabBar::setTintColor(const QColor &color) {
    m_tint = color;
    refresh();
}

void TabBar::setUnselectedItemTintColor(const QColor &color) {
    m_unselectedTint = color;
    refresh();
}

void TabBar::setTitleFont(const QFont &font) {
    m_titleFont = font;
    refresh();
}

void TabBar::setShadowHidden(bool hidden) {
    m_shadowHidden = hidden;
    update();
}

View *TabBar::itemView(int index) const {
    // value() gives null for an index outside the list.
    return m_buttons.value(index);
}

void TabBar::rebuild() {
    // A tap on one of these buttons may have led here: they go on the next turn.
    for (View *b : std::as_const(m_buttons)) {
        b->hide();
        // The name is cleared because the new buttons reuse it, and a lookup by name must not find
        // an old one still waiting for deletion.
        b->setObjectName(QString());
        deleteSoon(b);
    }
    m_buttons.clear();
    QPointer<TabBar> self(this);
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new TabBarButton(this);
        b->setObjectName(QStringLiteral("tabBarItem%1").arg(i));
        b->setTapAction([self, i] {
            if (self && self->m_tapAction)
                self->m_tapAction(i);
        });
        b->show();
        m_buttons.append(b);
    }
    // New buttons have neither place nor content until both of these calls have run.
    relayout();
    refresh();
}

void TabBar::refresh() {
    // The cast holds because rebuild() puts nothing but TabBarButtons into the list.
    for (int i = 0; i < m_buttons.size(); ++i)
        static_cast<TabBarButton *>(m_buttons[i])
            ->configure(m_items.value(i), i == m_selected, m_tint, m_unselectedTint, m_titleFont);
}

void TabBar::relayout() {
    if (m_buttons.isEmpty())
        return;
    const qreal w = qreal(width()) / m_buttons.size();
    // Each width is the difference of two rounded edges, so neighbours meet without gaps or
    // overlaps. Three buttons in 320 get edges at 0, 107, 213 and 320, hence widths of 107, 106
    // and 107.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(qRound(i * w), 0, qRound((i + 1) * w) - qRound(i * w), height());
}

void TabBar::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    if (m_shadowHidden)
        return;
    QPainter p(this);
    // The shadow is a translucent line half a point high along the top edge.
    p.fillRect(QRectF(0, 0, width(), 0.5), QColor(0, 0, 0, 60));
}

void TabBar::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    relayout();
}

} // namespace ui
