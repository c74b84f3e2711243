#pragma once

#include "platform/ui/View.h"

#include <QFont>
#include <QList>
#include <QPointer>

#include <functional>

namespace ui {

class TabBarItem;

// The 49-point bar of a tab bar controller: one button per item with its picture, its
// title (in the tint colour while selected) and its badge.
class TabBar : public View {
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget *parent = nullptr);

    void setItems(const QList<TabBarItem *> &items);
    int count() const { return m_buttons.size(); }
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    // Runs with the index of the item a user tapped.
    void setItemTapAction(std::function<void(int)> action) { m_tapAction = std::move(action); }

    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    void setUnselectedItemTintColor(const QColor &color);
    QColor unselectedItemTintColor() const { return m_unselectedTint; }
    void setBarTintColor(const QColor &color) { setBackgroundColor(color); }
    void setTitleFont(const QFont &font);
    void setShadowHidden(bool hidden);

    // The button of an item, named "tabBarItem<index>" for tests.
    View *itemView(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void relayout();
    void refresh();

    QList<QPointer<TabBarItem>> m_items;
    QList<View *> m_buttons;
    int m_selected = -1;
    QColor m_tint;
    QColor m_unselectedTint;
    QFont m_titleFont;
    bool m_shadowHidden = false;
    std::function<void(int)> m_tapAction;
};

} // namespace ui
