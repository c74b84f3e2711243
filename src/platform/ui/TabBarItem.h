#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

namespace ui {

// What a page shows in its tab bar controller's bar: title, pictures and badge.
class TabBarItem : public QObject {
    Q_OBJECT
public:
    explicit TabBarItem(QObject *parent = nullptr);

    // Empty means the page's title.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);
    // The picture of the selected tab; the plain one when null.
    QIcon selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QIcon &image);
    // Empty hides the badge.
    QString badgeValue() const { return m_badge; }
    void setBadgeValue(const QString &badge);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

signals:
    void changed();

private:
    QString m_title;
    QIcon m_image;
    QIcon m_selectedImage;
    QString m_badge;
    int m_tag = 0;
};

} // namespace ui
