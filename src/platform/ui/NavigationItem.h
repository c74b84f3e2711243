#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

// What a page shows in its navigation controller's bar while it is on top.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject *parent = nullptr);
    ~NavigationItem() override;

    // Empty means the page's title.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // A view in place of the title; the item owns it.
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    QList<BarButtonItem> leftBarButtonItems() const { return m_left; }
    QList<BarButtonItem> rightBarButtonItems() const { return m_right; }
    void setLeftBarButtonItem(const BarButtonItem &item) { setLeftBarButtonItems({item}); }
    void setRightBarButtonItem(const BarButtonItem &item) { setRightBarButtonItems({item}); }
    void setLeftBarButtonItems(const QList<BarButtonItem> &items);
    void setRightBarButtonItems(const QList<BarButtonItem> &items);

    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem> m_left;
    QList<BarButtonItem> m_right;
    bool m_hidesBack = false;
};

} // namespace ui
