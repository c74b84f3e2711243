#pragma once

#include "core/net/BaseModel.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

// What the second-hand and the house publishing forms share: the rows, the description
// with its hint shown as text, the photo strip (camera or album, browser, delete), the
// identity choice, and one send at a time: the photos go to the media store, each
// keeping its place, and then the form's own request goes out.
class ClassifiedsPublishForm : public ui::ViewController, public PhotoBrowserViewController::DataSource {
    Q_OBJECT
public:
    enum class Identity { None, Individual, Other };
    static constexpr int kLeftSelectTag = 222;
    static constexpr int kRightSelectTag = 444;
    static constexpr qint64 kCameraDelayMs = 100;
    static constexpr qreal kCaptionWidth = 70;
    static constexpr qreal kRowHeight = 30;
    static inline const QString kTitle = QStringLiteral("发布信息");
    static inline const QString kSelected = QStringLiteral("CityGroup_select");
    static inline const QString kUnselected = QStringLiteral("CityGroup_unSelect");
    static inline const QString kPhotoSpaceDirectory = QStringLiteral("resource/community/topic/pic");

    struct Row {
        QString caption;
        QString placeholder;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString objectName;
    };
    struct Config {
        QList<Row> rows; // above the description
        QString describeCaption;
        QString describeHint;
        QString picsCaption;
        int photoLimit = 0;
        QString otherIdentity; // the choice beside "个人"
        QString sureTitle;
    };

    ~ClassifiedsPublishForm() override;

    // Runs once a publish was accepted, before the form goes back.
    void setPublished(std::function<void()> published) { m_published = std::move(published); }

    const Config &config() const { return m_config; }
    ui::ScrollView *scrollView() const { return m_scrollView; }
    // The text fields of the rows above the description, in order.
    ui::TextField *rowField(int index) const { return m_rowFields.value(index); }
    ui::TextView *describeTextView() const { return m_describeTextView; }
    ui::TextField *contactField() const { return m_contactField; }
    ui::TextField *phoneField() const { return m_phoneField; }
    ui::ScrollView *imageScrollView() const { return m_imageScrollView; }
    QWidget *preview() const { return m_preview; }
    ui::ImageView *leftMark() const { return m_leftMark; }
    ui::ImageView *rightMark() const { return m_rightMark; }
    ui::Button *leftSelectBtn() const { return m_leftSelectBtn; }
    ui::Button *rightSelectBtn() const { return m_rightSelectBtn; }
    ui::Button *previewButton() const { return m_previewButton; }
    ui::Button *sureButton() const { return m_sureButton; }

    const QList<QImage> &imageArray() const { return m_imageArray; }
    const QList<QImage> &thumArray() const { return m_thumArray; }
    // The photo tile i and its delete button; null past the photos.
    QWidget *photoTile(int index) const;
    ui::Button *deleteButton(int index) const;
    Identity identity() const { return m_identity; }
    // 1 for "个人", 0 otherwise.
    int publisherIdentity() const { return m_identity == Identity::Individual ? 1 : 0; }
    // The description as typed; empty while it shows its hint.
    QString descriptionText() const;
    bool isSending() const { return m_sending; }

    void leftButtonClick();
    void addImageForView();
    void chooseSourceType();
    void photoSelecte();
    void takePicture();
    void selectPic(const QImage &image, const QImage &thumbnail);
    void tapBrowser(int index);
    void pressBtn(int index);
    void deleImage(int index);
    void pressSelectBtn(int tag);
    virtual void previewButtonCilck() = 0;
    virtual void sureButtonCilck() = 0;

    int photoBrowserNumberOfItemsInSection(PhotoBrowserViewController *browser, int section) override;
    PhotoBrowserViewController::Photo photoBrowserPhotoAtIndexPath(PhotoBrowserViewController *browser,
                                                                   const ui::IndexPath &indexPath) override;

    // An upload's file name: "ios-<yyyyMMddHHmmss>-<unique>-<index>.jpg".
    static QString uploadFileName(const QDateTime &moment, int index);
    // The photo as it is uploaded: half its width and height, JPEG at quality 80.
    static QByteArray uploadData(const QImage &photo);

protected:
    ClassifiedsPublishForm(Config config, QObject *parent);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // An alert of one button that only closes it.
    void showAlert(const QString &title, const QString &message, const QString &button);
    // The checks every send makes after the form's own: an identity chosen, a session
    // (the login page opens without one). False when the send stops here.
    bool readyToSend();
    // Uploads the photos, then runs publish() with their addresses in photo order.
    void startSend();
    // The form's request; `answered` or `failed` ends the send. The handle is kept
    // until then.
    virtual rx::Disposable publish(const QStringList &pictureUrls,
                                   std::function<void(const SuccessBaseModel &)> answered,
                                   std::function<void(const rx::Error &)> failed) = 0;

private:
    void configNavgationBar();
    void createHouseInfo();
    void createImageBackView();
    void createPersonalInfo();
    void selectSource();
    void layoutBelowStrip();
    ui::Label *createBaceLabel(const QString &text);
    ui::TextField *createBaceTextField(const QString &placeholder);
    void beginDescription();
    void endDescription();
    void showIdentity();
    void uploadsDone(quint64 batch);
    void endSend(const QString &tip);
    void sendAnswered(const SuccessBaseModel &answer);

    Config m_config;
    std::function<void()> m_published;
    QList<QImage> m_imageArray;
    QList<QImage> m_thumArray;
    Identity m_identity = Identity::None;

    QPointer<ui::ScrollView> m_scrollView;
    QList<QPointer<ui::TextField>> m_rowFields;
    QPointer<ui::TextView> m_describeTextView;
    QPointer<QObject> m_describeEdit; // its editor, which the filter knows also while it is torn down
    QPointer<ui::Label> m_picsLabel;
    QPointer<ui::ScrollView> m_imageScrollView;
    QPointer<QWidget> m_preview;
    QList<QPointer<QWidget>> m_tiles;
    QList<QPointer<ui::Button>> m_deleteButtons;
    QPointer<ui::Label> m_contactLabel;
    QPointer<ui::TextField> m_contactField;
    QPointer<ui::Label> m_phoneLabel;
    QPointer<ui::TextField> m_phoneField;
    QPointer<ui::Label> m_identityLabel;
    QPointer<ui::ImageView> m_leftMark;
    QPointer<ui::Label> m_leftText;
    QPointer<ui::ImageView> m_rightMark;
    QPointer<ui::Label> m_rightText;
    QPointer<ui::Button> m_leftSelectBtn;
    QPointer<ui::Button> m_rightSelectBtn;
    QPointer<ui::Button> m_previewButton;
    QPointer<ui::Button> m_sureButton;

    // The send under way: its number, and each photo's address in its place.
    bool m_sending = false;
    quint64 m_batch = 0;
    QStringList m_slots;
    platform::ScopedTimer m_cameraDelay;
    rx::DisposeBag m_send; // last: uploads and the request end first
};
