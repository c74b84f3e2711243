#pragma once

#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/ViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include <QImage>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>

// Photographs of both sides of the identity card, uploaded to the media store's
// private space and handed to the service for review; an accepted submission returns
// to the withdrawal page. Shows the navigation controller's own bar.
class JQXTakePhotoController : public ui::ViewController {
    Q_OBJECT
public:
    enum Slot { Front = 0, Back = 1 };
    static constexpr int kFrontTag = 10085;
    static constexpr int kBackTag = 10086;
    static inline const QString kTitle = QStringLiteral("身份验证");
    static inline const QString kMissingRefusal = QStringLiteral("身份证正反面图片不能为空！");
    static inline const QString kAcceptedTip = QStringLiteral("成功，请等待审核");
    static inline const QString kRetryTip = QStringLiteral("请重新上传");
    static inline const QString kFailureTip = QStringLiteral("请检查网络设置");
    static inline const QString kSubmitPath = QStringLiteral("trade/withdraw/bingdCard");
    // How long the accepted tip shows before the page returns.
    static constexpr qint64 kReturnDelayMs = 2000;

    explicit JQXTakePhotoController(QObject *parent = nullptr);
    ~JQXTakePhotoController() override;

    ui::ImageView *imageView(Slot slot) const { return m_imageViews[slot]; }
    ui::Button *photoButton(Slot slot) const { return m_photoBtns[slot]; }
    ui::Label *placeholder(Slot slot) const { return m_photos[slot]; }
    ui::ScrollView *scrollView() const { return m_scrollView; }
    bool isSubmitting() const { return m_attempt.active; }

    void leftButtonClick();
    // The camera for the slot of the button's tag.
    void photoBtnClick(int tag);
    // "提交".
    void rightButtonClick();
    // Back to the withdrawal page under the notice.
    void push();

    static QImage reSizeImage(const QImage &image, const QSize &size);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    struct Attempt {
        int id = 0;
        bool active = false;
        QStringList addresses{QString(), QString()}; // by slot
    };

    void setupNavgationBar();
    void setupUI();
    void pictureTaken(Slot slot, const QImage &picture);
    void uploadArrived(int attemptId, Slot slot, const QString &address);
    void uploadFailed(int attemptId);
    void submitPhotoesToserive(const QStringList &addresses);
    void submissionAnswered(const QJsonValue &answer);
    void endAttempt(const QString &tip);
    void updateSubmitButton();

    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::ImageView> m_imageViews[2];
    QPointer<ui::Button> m_photoBtns[2];
    QPointer<ui::Label> m_photos[2];
    Attempt m_attempt;
    bool m_accepted = false;
    platform::ScopedTimer m_returnTimer;
    rx::DisposeBag m_uploads; // the running attempt's
    rx::DisposeBag m_bag;     // last: requests end first
};
