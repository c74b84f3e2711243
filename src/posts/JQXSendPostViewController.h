#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "kits/map/LocationKit.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "posts/JQXPostPages.h"
#include "posts/JQXSendPostViewModel.h"

#include <QImage>
#include <QList>
#include <QPointer>

// "发帖": a new post in one community: a text, up to nine pictures from the camera or
// the library, a place from the phone's location, and the way to the posting rules.
// "发送" uploads the pictures to the media store, then sends the post with their
// addresses in the writer's order.
class JQXSendPostViewController : public JQXPostsPage, public PhotoBrowserViewController::DataSource {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("说点什么……");
    static inline const QString kLocationPrompt = QStringLiteral("所在位置");
    static inline const QString kLocationFailed = QStringLiteral("定位失败");
    static constexpr int kMaxPictures = 9;
    static constexpr qint64 kCameraDelayMs = 100;
    static constexpr qint64 kCloseDelayMs = 2000;
    static inline const QString kPictureDirectory = QStringLiteral("resource/community/topic/pic");

    explicit JQXSendPostViewController(QObject *parent = nullptr);
    ~JQXSendPostViewController() override;

    // The community the post goes to.
    QString cid() const { return m_cid; }
    void setCid(const QString &cid) { m_cid = cid; }
    JQXSendPostViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXSendPostViewModel *viewModel) { m_viewModel.set(this, viewModel); }

    const QList<QImage> &imageArray() const { return m_imageArray; }
    const QList<QImage> &thumArray() const { return m_thumArray; }
    ui::TextView *contentTextView() const { return m_contentTextView; }
    ui::View *imageScrollView() const { return m_imageScrollView; }
    ui::Label *locationLabel() const { return m_locationLabel; }
    ui::Button *sendBtn() const { return m_sendBtn; }
    // The side of a picture cell: 70 on a screen 320 wide.
    static qreal side();

    // "发送".
    void rightButtonClick();
    // The location row.
    void getuserLoaction();
    // The add cell.
    void addImageForView();
    void tapBrowser(int index);
    void deleImage(int index);
    // A picture at full size and its thumbnail, as the picker gives them.
    void addPicture(const QImage &image, const QImage &thumbnail);
    // How a city and district read in the location row: 石家庄市 and 长安区 give
    // 石家庄长安区; an empty city gives way to the province.
    static QString placeText(const QString &province, const QString &city, const QString &district);
    // The name a picture goes to the media store under: the time, the account, a random
    // part and its position, so that two writers never meet.
    static QString uploadName(const QDateTime &time, const QString &accountId, const QString &random, int index);

    int photoBrowserNumberOfItemsInSection(PhotoBrowserViewController *browser, int section) override;
    PhotoBrowserViewController::Photo photoBrowserPhotoAtIndexPath(PhotoBrowserViewController *browser,
                                                                   const ui::IndexPath &indexPath) override;

protected:
    // A composer of another kind: its own title, request and rules page.
    JQXSendPostViewController(const QString &title, QObject *parent);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // Sends the post once every picture has its address (in pictureAddresses()).
    virtual void sendPost();
    virtual ui::ViewController *makeRulesPage();
    const QStringList &pictureAddresses() const { return m_picArr; }

private:
    void setupNavgationBar();
    void createScrollView();
    void selectSource();
    void chooseSourceType();
    void photoSelecte();
    void takePhoto();
    void growTextView();
    void layoutPage();

    void sendPosts();
    void endSend();
    void restoreSendButton();
    void contentUpdated(const QVariant &);
    void requestFailed(const rx::Error &);

    QString m_cid;
    QList<QImage> m_imageArray;
    QList<QImage> m_thumArray;
    // The addresses of the current send's uploads, by the pictures' positions.
    QStringList m_picArr;
    int m_uploadsLeft = 0;
    bool m_placeFound = false;
    qreal m_textHeight = 50;

    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_container;
    QPointer<ui::TextView> m_contentTextView;
    QPointer<ui::View> m_imageScrollView;
    QList<QPointer<ui::View>> m_cells;
    QPointer<ui::View> m_locationRow;
    QPointer<ui::Label> m_locationLabel;
    QPointer<ui::Button> m_sendBtn;
    QPointer<ui::Button> m_rulesBtn;
    kits::LocationManager m_locationManager;
    platform::ScopedTimer m_cameraTimer;
    ViewModelBinding<JQXSendPostViewModel> m_viewModel;
    rx::DisposeBag m_uploads; // the current send's uploads
    rx::DisposeBag m_bag;     // last: subscriptions end first
};
