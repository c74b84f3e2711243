#pragma once

#include "platform/ui/View.h"

#include <QFont>
#include <QList>
#include <QPointer>

#include <functional>

namespace ui {

class Button;
class Label;
class NavigationItem;

// The bar of a navigation controller: 20 points of status bar, then 44 points with a
// back chevron (when the stack holds more than one page), the title or title view in
// the middle and the page's bar buttons on either side.
class NavigationBar : public View {
    Q_OBJECT
public:
    static constexpr int kStatusBarHeight = 20;
    static constexpr int kHeight = 64;

    explicit NavigationBar(QWidget *parent = nullptr);

    // Shows a page's item; `fallbackTitle` when the item has no title of its own.
    void setItem(NavigationItem *item, const QString &fallbackTitle, bool showsBackButton);
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    void setBarTintColor(const QColor &color) { setBackgroundColor(color); }
    QColor barTintColor() const { return backgroundColor(); }
    // Colour of the chevron and of text buttons.
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    void setTitleColor(const QColor &color);
    void setTitleFont(const QFont &font);
    void setShadowHidden(bool hidden);

    QString title() const;
    Label *titleLabel() const { return m_titleLabel; }
    // Null while the bar shows no back button.
    Button *backButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void relayout();
    Button *makeButton(const QString &objectName);

    QPointer<NavigationItem> m_item;
    QString m_fallbackTitle;
    bool m_showsBack = false;
    std::function<void()> m_backAction;
    QColor m_tint;
    QColor m_titleColor = Qt::black;
    bool m_shadowHidden = false;
    Label *m_titleLabel = nullptr;
    Button *m_back = nullptr;
    QList<Button *> m_left;
    QList<Button *> m_right;
    QPointer<QWidget> m_titleView;
    QMetaObject::Connection m_itemConnection;
};

} // namespace ui
