#pragma once

#include "core/ui/pages/PhotoBrowserViewController.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace ui {
class ViewController;
}

// Opens the picture pager over a page. Entries are picture addresses (QString or
// QUrl) or pictures (QPixmap, QImage). Once the browser shows, it owns this object.
class JQXPhotoBrowser : public QObject, public PhotoBrowserViewController::DataSource {
    Q_OBJECT
public:
    explicit JQXPhotoBrowser(QObject *parent = nullptr);

    // Presents the browser from `current` at `index` (kept within the pictures);
    // null, with nothing shown, without a page or without pictures.
    PhotoBrowserViewController *photoBrowserWithIndex(int index, ui::ViewController *current,
                                                      const QVariantList &dataSource);
    PhotoBrowserViewController *photoBrowserWithIndex(int index, ui::ViewController *current,
                                                      const QStringList &addresses);

    QVariantList dataArr() const { return m_dataArr; }

    int photoBrowserNumberOfItemsInSection(PhotoBrowserViewController *browser, int section) override;
    PhotoBrowserViewController::Photo photoBrowserPhotoAtIndexPath(PhotoBrowserViewController *browser,
                                                                   const ui::IndexPath &indexPath) override;

private:
    QVariantList m_dataArr;
};
