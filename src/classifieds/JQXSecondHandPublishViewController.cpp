/*
 * Configures the shared publishing form for second-hand goods and supplies what is special to
 * them. Preview copies the fields into a detail and opens the detail page without sending
 * anything. Sending checks the content and hands over to the base form's startSend(), while
 * publish() turns the fields and the picture addresses into the service request.
 */
#include "classifieds/JQXSecondHandPublishViewController.h"

#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXSecondHandDetailViewController.h"
#include "classifieds/JQXSeekWorkService.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "platform/ui/NavigationController.h"

namespace {

ClassifiedsPublishForm::Config secondHandForm() {
    ClassifiedsPublishForm::Config config;
    // The order matters: titleField() reads row 0 and rentField() reads row 1, so a row added in
    // front would shift both.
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

// The offer as its detail will show it once published: the same page, with the form's
// texts and photos as they stand.
void JQXSecondHandPublishViewController::previewButtonCilck() {
    JQXSecondDetail offer;
    offer.title = titleField()->text();
    // A price in yuan reads as the service writes it back, to the fen.
    bool isNumber = false;
    // "12.5" becomes "12.50", while words or a grouped number such as "1,000" do not parse and are
    // shown as typed. The detail page adds "元" itself.
    const double yuan = rentField()->text().trimmed().toDouble(&isNumber);
    offer.price = isNumber ? QString::number(yuan, 'f', 2) : rentField()->text();
    offer.shopDesc = descriptionText();
    offer.contactName = contactField()->text();
    offer.mobile = phoneField()->text();
    offer.cityName = classifieds::requestCity();
    // With no choice made the identity stays empty, so an unfinished form can still be previewed.
    if (identity() != Identity::None)
        offer.identity = identity() == Identity::Individual ? QStringLiteral("个人") : QStringLiteral("商家");
    QList<QPixmap> pictures;
    for (const QImage &photo : imageArray())
        pictures.append(QPixmap::fromImage(photo));
    auto *preview = new JQXSecondHandDetailViewController;
    // The preview must be set before the page is pushed, since viewDidLoad() uses it to decide
    // whether to send a request.
    preview->setPreview(offer, pictures);
    // Without a navigation controller nothing takes the page over, so it is deleted here.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(preview, true);
    else
        delete preview;
}

void JQXSecondHandPublishViewController::sureButtonCilck() {
    sendPosts();
}

// Without photos the description must say something.
void JQXSecondHandPublishViewController::sendPosts() {
    // Either one is enough: a photo without text passes, and so does text without a photo. This
    // check comes before readyToSend(), so a form with neither gets this alert first.
    if (imageArray().isEmpty() && descriptionText().isEmpty()) {
        showAlert(QStringLiteral("温馨提示"), QStringLiteral("内容不能为空！"), QStringLiteral("确定"));
        return;
    }
    if (readyToSend())
        startSend();
}

// The price goes out as typed, so "12.5" is not padded as it is in the preview. Picture addresses
// are joined with commas into one text, and an empty list gives an empty text.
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

// The wrapper adapts the callback types: the service answers with a SecondHandPublishModel, and
// the form expects its SuccessBaseModel part. The returned Disposable gives the caller hold of the
// running request.
rx::Disposable JQXSecondHandPublishViewController::publish(const QStringList &pictureUrls,
                                                           std::function<void(const SuccessBaseModel &)> answered,
                                                           std::function<void(const rx::Error &)> failed) {
    return JQXSeekWorkService::secondhandpublishWithpara(
        publishParameters(pictureUrls),
        [answered = std::move(answered)](const SecondHandPublishModel &model) { answered(model); }, std::move(failed));
}
