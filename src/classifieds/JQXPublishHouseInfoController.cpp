/*
 * Sets up the shared publishing form for a rental house and supplies its two button actions and
 * the final request. Both buttons pass through previewable(), so a missing description or photo
 * stops either one with the same alert. The preview gets its own list of pixmaps and the
 * description before it is pushed, while sending goes on to readyToSend() and startSend() of the
 * base class. publish() receives picture addresses, not images, and puts them in the request
 * parameters.
 */
#include "classifieds/JQXPublishHouseInfoController.h"

#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXPreviewHouseInfoViewController.h"
#include "classifieds/JQXSeekWorkService.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "platform/ui/NavigationController.h"

namespace {

ClassifiedsPublishForm::Config houseForm() {
    ClassifiedsPublishForm::Config config;
    // The order matters: titleField(), addressField() and rentField() fetch rows 0, 1 and 2, so a
    // row moved or inserted here changes what they return and what is sent under each key.
    config.rows = {
        {QStringLiteral("标       题"), QStringLiteral("请输入标题"), Qt::AlignLeft, QStringLiteral("titleField")},
        {QStringLiteral("小区名称"), QStringLiteral("请输入小区名称"), Qt::AlignLeft, QStringLiteral("addressField")},
        {QStringLiteral("租       金"), QStringLiteral("元/月"), Qt::AlignRight, QStringLiteral("rentField")}};
    config.describeCaption = QStringLiteral("描       述");
    config.describeHint = JQXPublishHouseInfoController::kDescribeHint;
    config.picsCaption = QStringLiteral("房间照片");
    config.photoLimit = JQXPublishHouseInfoController::kPhotoLimit;
    config.otherIdentity = QStringLiteral("中介");
    config.sureTitle = QStringLiteral("完成");
    return config;
}

} // namespace

JQXPublishHouseInfoController::JQXPublishHouseInfoController(QObject *parent)
    : ClassifiedsPublishForm(houseForm(), parent) {
    setHidesBottomBarWhenPushed(true);
}

JQXPublishHouseInfoController::~JQXPublishHouseInfoController() = default;

bool JQXPublishHouseInfoController::previewable() {
    if (descriptionText().isEmpty() || imageArray().isEmpty()) {
        showAlert(QStringLiteral("温馨提示"), QStringLiteral("内容不能为空"), QStringLiteral("取消"));
        return false;
    }
    return true;
}

void JQXPublishHouseInfoController::previewButtonCilck() {
    if (!previewable())
        return;
    auto *preview = new JQXPreviewHouseInfoViewController;
    preview->setDescriptInfo(descriptionText());
    QList<QPixmap> pictures;
    // The form holds QImage and the carousel takes QPixmap, so each photo is converted; the order
    // of the form is kept.
    for (const QImage &photo : imageArray())
        pictures.append(QPixmap::fromImage(photo));
    preview->setCarouselArray(pictures);
    // The page has no parent, so without a navigation controller to take it nothing would own it
    // and it is deleted.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(preview, true);
    else
        delete preview;
}

void JQXPublishHouseInfoController::sureButtonCilck() {
    // The && stops at the first failure, so readyToSend() is not asked while the description or
    // the photos are missing.
    if (previewable() && readyToSend())
        startSend();
}

QVariantMap JQXPublishHouseInfoController::publishParameters(const QStringList &pictureUrls) const {
    // The rent goes out as typed text, and the pictures as one string: "a" and "b" become "a,b",
    // no pictures an empty string.
    return {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
            {QStringLiteral("title"), titleField()->text()},
            {QStringLiteral("commnuityName"), addressField()->text()},
            {QStringLiteral("price"), rentField()->text()},
            {QStringLiteral("content"), descriptionText()},
            {QStringLiteral("contactName"), contactField()->text()},
            {QStringLiteral("mobile"), phoneField()->text()},
            {QStringLiteral("identity"), publisherIdentity()},
            {QStringLiteral("picUrls"), pictureUrls.join(QLatin1Char(','))},
            {QStringLiteral("city"), classifieds::requestCity()}};
}

rx::Disposable JQXPublishHouseInfoController::publish(const QStringList &pictureUrls,
                                                      std::function<void(const SuccessBaseModel &)> answered,
                                                      std::function<void(const rx::Error &)> failed) {
    return JQXSeekWorkService::renthousepublishWithpara(publishParameters(pictureUrls), std::move(answered),
                                                        std::move(failed));
}
