#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

class PagingTapWatcher;

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
} // namespace ui

// The full-screen picture pager: one page per picture, a position label, and a
// "保存" button at the top right that saves the picture on show into the user's
// picture folder. A tap on a picture closes the browser; closing it sets the session
// store's isDismiss flag, so the page beneath keeps its list.
class PhotoBrowserViewController : public ui::ViewController {
    Q_OBJECT
public:
    // A remote (or local) picture by address, or a picture already at hand.
    struct Photo {
        QUrl url;
        QPixmap image;
    };
    class DataSource {
    public:
        virtual ~DataSource() = default;
        virtual int numberOfPhotos(PhotoBrowserViewController *browser) = 0;
        virtual Photo photoAt(PhotoBrowserViewController *browser, int index) = 0;
    };

    explicit PhotoBrowserViewController(QObject *parent = nullptr);

    // Read once, when the browser's view is made; not owned.
    void setDataSource(DataSource *dataSource) { m_dataSource = dataSource; }
    void setCurrentPhotoIndex(int index);
    int currentPhotoIndex() const { return m_current; }
    int photoCount() const { return int(m_photos.size()); }

    // Saves the picture on show; the tip tells whether it worked.
    void savePhoto();
    // Where saved pictures go: the user's picture folder unless set (tests).
    static void setAlbumDirectory(const QString &dir);
    static QString albumDirectory();

    ui::Button *saveButton() const { return m_saveButton; }
    ui::ImageView *photoView(int index) const;
    // Closes the browser, animated.
    void close();

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QImage shownImage() const;
    void pageChanged();
    void updateIndexLabel();

    DataSource *m_dataSource = nullptr;
    QList<Photo> m_photos;
    int m_current = 0;
    ui::ScrollView *m_strip = nullptr;
    QList<QPointer<ui::ImageView>> m_views;
    ui::Label *m_indexLabel = nullptr;
    ui::Button *m_saveButton = nullptr;
    PagingTapWatcher *m_tapWatcher = nullptr;
};
