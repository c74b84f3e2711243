/*
 * Gives a new pager a list of pictures and then serves as its data source. Opening stores the
 * list, sets the start index and presents the browser; the browser gets its count and pictures
 * through the two data source methods, which read the stored list. This object becomes the
 * browser's child, so it lives as long as the browser does.
 */
#include "core/ui/views/JQXPhotoBrowser.h"

#include "platform/ui/ViewController.h"

#include <QPointer>

JQXPhotoBrowser::JQXPhotoBrowser(QObject *parent) : QObject(parent) {}

PhotoBrowserViewController *JQXPhotoBrowser::photoBrowserWithIndex(int index, ui::ViewController *current,
                                                                   const QStringList &addresses) {
    QVariantList list;
    for (const QString &a : addresses)
        list.append(a);
    return photoBrowserWithIndex(index, current, list);
}

PhotoBrowserViewController *JQXPhotoBrowser::photoBrowserWithIndex(int index, ui::ViewController *current,
                                                                   const QVariantList &dataSource) {
    if (!current || dataSource.isEmpty())
        return nullptr;
    m_dataArr = dataSource;
    auto *browser = new PhotoBrowserViewController;
    browser->setDataSource(this);
    // Three pictures and index 7 open at 2, and index -1 opens at 0. The empty check above keeps
    // the upper bound from falling below 0.
    browser->setCurrentPhotoIndex(std::clamp(index, 0, int(dataSource.size()) - 1));
    setParent(browser);
    // A page that already presents something refuses the browser, which then goes.
    QPointer<PhotoBrowserViewController> shown(browser);
    // If the browser is deleted in here, this object goes with it as its child, so only the local
    // pointer may be used afterwards.
    browser->showFrom(current);
    return shown.data();
}

int JQXPhotoBrowser::photoBrowserNumberOfItemsInSection(PhotoBrowserViewController *, int section) {
    return section == 0 ? int(m_dataArr.size()) : 0;
}

PhotoBrowserViewController::Photo JQXPhotoBrowser::photoBrowserPhotoAtIndexPath(PhotoBrowserViewController *,
                                                                                const ui::IndexPath &indexPath) {
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= m_dataArr.size())
        return {};
    return PhotoBrowserViewController::Photo::fromEntry(m_dataArr.at(indexPath.row));
}
