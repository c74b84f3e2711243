/*
 * Presents a list of images or addresses in a PhotoBrowserViewController and acts as its data
 * source. The address overload wraps the strings as variants and passes them to the other one,
 * which stores the list before the browser can ask for it. The browser's requests are then
 * answered from that list, each entry becoming a pixmap or a URL according to its stored type.
 */
#include "core/ui/JQXPhotoBrowser.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPixmap>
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
    // With three photos, index 7 opens the last one, 2, and -1 the first, 0.
    browser->setCurrentPhotoIndex(std::clamp(index, 0, int(dataSource.size()) - 1));
    // The browser now owns this object and deletes it along with itself, so no member may be used
    // once presenting has begun.
    setParent(browser);
    // A page that already presents something refuses the browser, which then goes.
    QPointer<PhotoBrowserViewController> shown(browser);
    current->presentViewController(browser, true);
    // Null if the browser was deleted while being presented.
    return shown.data();
}

int JQXPhotoBrowser::numberOfPhotos(PhotoBrowserViewController *) {
    return int(m_dataArr.size());
}

PhotoBrowserViewController::Photo JQXPhotoBrowser::photoAt(PhotoBrowserViewController *, int index) {
    PhotoBrowserViewController::Photo photo;
    // An index outside the list gives an empty photo.
    if (index < 0 || index >= m_dataArr.size())
        return photo;
    const QVariant &entry = m_dataArr.at(index);
    switch (entry.typeId()) {
    case QMetaType::QPixmap:
        photo.image = entry.value<QPixmap>();
        break;
    case QMetaType::QImage:
        photo.image = QPixmap::fromImage(entry.value<QImage>());
        break;
    case QMetaType::QUrl:
        photo.url = entry.toUrl();
        break;
    default:
        // Entries of other types, strings included, are read as address text.
        photo.url = ui::ImageLoader::urlFromString(entry.toString());
        break;
    }
    return photo;
}
