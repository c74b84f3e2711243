#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QVariant>

class PagingTapWatcher;

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
} // namespace ui

// The full-screen picture pager: one page per picture, a position label, and a
// "保存" button at the top right that saves the picture on show into the user's
// picture folder. It opens by zooming out of the view the page names for the picture
// (its thumbnail on screen) and closes by zooming back into the one of the picture
// then on show; without such a view it slides. A picture being loaded shows its
// thumbnail meanwhile. A tap on a picture closes the browser; closing it sets the
// session store's isDismiss flag, so the page beneath keeps its list.
//
// A page opens it as its data source:
//     auto *browser = new PhotoBrowserViewController;
//     browser->setDataSource(this);
//     browser->setCurrentIndexPath(ui::IndexPath(0, tappedIndex));
//     browser->showFrom(this);
class PhotoBrowserViewController : public ui::ViewController {
    Q_OBJECT
public:
    // One picture: by address, or at hand (which wins); its thumbnail shows while the
    // address loads; `toView` is where it sits on the page (nullptr: nowhere).
    struct Photo {
        QUrl url;
        QPixmap image;
        QPixmap thumbnail;
        QPointer<QWidget> toView;

        // From what pages keep in their picture lists: an address (QString or QUrl)
        // or a picture (QPixmap or QImage).
        static Photo fromEntry(const QVariant &entry);
    };
    // The pictures, in sections; the browser pages through all of them in order.
    class DataSource {
    public:
        virtual ~DataSource() = default;
        virtual int numberOfSectionInPhotosInPickerBrowser(PhotoBrowserViewController *) { return 1; }
        virtual int photoBrowserNumberOfItemsInSection(PhotoBrowserViewController *browser, int section) = 0;
        virtual Photo photoBrowserPhotoAtIndexPath(PhotoBrowserViewController *browser,
                                                   const ui::IndexPath &indexPath) = 0;
    };

    static constexpr qint64 kZoomMs = ui::ViewController::kTransitionMs;

    explicit PhotoBrowserViewController(QObject *parent = nullptr);

    // Read once, when the browser's view is made; not owned.
    void setDataSource(DataSource *dataSource) { m_dataSource = dataSource; }
    // Where the browser opens (kept within the pictures), and the picture on show.
    void setCurrentIndexPath(const ui::IndexPath &indexPath);
    ui::IndexPath currentIndexPath() const;
    // The same, counting the pictures of all sections in a row.
    void setCurrentPhotoIndex(int index);
    int currentPhotoIndex() const { return m_current; }
    int photoCount() const { return int(m_photos.size()); }

    // Presents the browser over `page`: zooming out of the picture's view when the
    // page shows one, else sliding up.
    void showFrom(ui::ViewController *page);
    // The picture that flies between the page and the browser; hidden otherwise.
    ui::ImageView *zoomView() const { return m_zoomView; }

    // Saves the picture on show; the tip tells whether it worked.
    void savePhoto();
    // Where saved pictures go: the user's picture folder unless set (tests).
    static void setAlbumDirectory(const QString &dir);
    static QString albumDirectory();

    ui::Button *saveButton() const { return m_saveButton; }
    ui::ImageView *photoView(int index) const;
    // Closes the browser: zooming into the picture's view on the page when it shows
    // there, else sliding down.
    void close();

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QImage shownImage() const;
    void pageChanged();
    void updateIndexLabel();
    void readPhotos();
    // The picture's view on the page, in the browser's coordinates; empty when it is
    // not on screen in the browser's window.
    QRectF sourceRect(int index) const;
    // Where the picture lies when the browser shows it.
    QRectF shownRect(int index) const;
    QPixmap bestPicture(int index) const;
    // Flies the picture between its view on the page and the browser, fading the
    // backdrop in or out; the pager shows only when it has landed inside.
    void zoom(bool in, std::function<void()> done);
    void setChromeVisible(bool visible);

    DataSource *m_dataSource = nullptr;
    QList<Photo> m_photos;
    QList<ui::IndexPath> m_paths; // of each picture, in order
    ui::IndexPath m_startPath;
    bool m_startByPath = false;
    int m_current = 0;
    ui::ScrollView *m_strip = nullptr;
    QList<QPointer<ui::ImageView>> m_views;
    ui::Label *m_indexLabel = nullptr;
    ui::Button *m_saveButton = nullptr;
    ui::ImageView *m_zoomView = nullptr;
    PagingTapWatcher *m_tapWatcher = nullptr;
    ui::Animation m_zoom;
};
