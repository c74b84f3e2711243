#include "circle/JQXPostedViewController.h"

#include "circle/JQXFRuleViewController.h"

JQXPostedViewController::JQXPostedViewController(QObject *parent)
    : JQXSendPostViewController(QStringLiteral("人脉圈说说"), parent) {}

JQXPostedViewController::~JQXPostedViewController() = default;

void JQXPostedViewController::sendPost() {
    const QStringList &urls = pictureAddresses();
    // With pictures an empty text goes as "", and the box shows it.
    if (!urls.isEmpty() && contentTextView()->text().isEmpty())
        contentTextView()->setText(QString());
    QVariantMap params{{QStringLiteral("token"), JQXPostPages::token()},
                       {QStringLiteral("content"), contentTextView()->text()},
                       {QStringLiteral("type"), QStringLiteral("1")}};
    if (!urls.isEmpty())
        params.insert(QStringLiteral("urls"), urls.join(QLatin1Char(',')));
    viewModel()->requestPosted(params, urls, QStringLiteral("urls"));
}

ui::ViewController *JQXPostedViewController::makeRulesPage() {
    return new JQXFRuleViewController;
}
