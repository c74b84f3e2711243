#include "classifieds/JQXSecondHandPublishViewController.h"

#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXSeekWorkService.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "platform/foundation/Logging.h"

namespace {

ClassifiedsPublishForm::Config secondHandForm() {
    ClassifiedsPublishForm::Config config;
    config.rows = {
        {QStringLiteral("标       题"), QStringLiteral("请输入标题"), Qt::AlignLeft, QStringLiteral("titleField")},
        {QStringLiteral("价       格"), QStringLiteral("元"), Qt::AlignRight, QStringLiteral("rentField")}};
    config.describeCaption = QStringLiteral("商品描述");
    config.describeHint = JQXSecondHandPublishViewController::kDescribeHint;
    config.picsCaption = QStringLiteral("商品照片");
    config.photoLimit = JQXSecondHandPublishViewController::kPhotoLimit;
    config.otherIdentity = QStringLiteral("商家");
    config.sureTitle = QStringLiteral("发布");
    return config;
}

} // namespace

JQXSecondHandPublishViewController::JQXSecondHandPublishViewController(QObject *parent)
    : ClassifiedsPublishForm(secondHandForm(), parent) {}

JQXSecondHandPublishViewController::~JQXSecondHandPublishViewController() = default;

void JQXSecondHandPublishViewController::previewButtonCilck() {
    qCDebug(lcUi) << "预览";
}

void JQXSecondHandPublishViewController::sureButtonCilck() {
    sendPosts();
}

// Without photos the description must say something.
void JQXSecondHandPublishViewController::sendPosts() {
    if (imageArray().isEmpty() && descriptionText().isEmpty()) {
        showAlert(QStringLiteral("温馨提示"), QStringLiteral("内容不能为空！"), QStringLiteral("确定"));
        return;
    }
    if (readyToSend())
        startSend();
}

QVariantMap JQXSecondHandPublishViewController::publishParameters(const QStringList &pictureUrls) const {
    return {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
            {QStringLiteral("source"), QStringLiteral("ios")},
            {QStringLiteral("title"), titleField()->text()},
            {QStringLiteral("price"), rentField()->text()},
            {QStringLiteral("shopDesc"), descriptionText()},
            {QStringLiteral("identity"), publisherIdentity()},
            {QStringLiteral("contactName"), contactField()->text()},
            {QStringLiteral("mobile"), phoneField()->text()},
            {QStringLiteral("picUrls"), pictureUrls.join(QLatin1Char(','))},
            {QStringLiteral("cityName"), classifieds::requestCity()},
            // The service names the area after the city from its own regions.
            {QStringLiteral("areaName"), QString()}};
}

rx::Disposable JQXSecondHandPublishViewController::publish(const QStringList &pictureUrls,
                                                           std::function<void(const SuccessBaseModel &)> answered,
                                                           std::function<void(const rx::Error &)> failed) {
    return JQXSeekWorkService::secondhandpublishWithpara(
        publishParameters(pictureUrls),
        [answered = std::move(answered)](const SecondHandPublishModel &model) { answered(model); }, std::move(failed));
}
