#include "circle/JQXPostedViewController.h"

#include "circle/CirclePages.h"
#include "circle/JQXFRuleViewController.h"
#include "core/session/JQXUserInfoManagerShared.h"

JQXPostedViewController::JQXPostedViewController(QObject *parent)
    : JQXSendPostViewController(QStringLiteral("人脉圈说说"), parent) {}

JQXPostedViewController::~JQXPostedViewController() = default;

// Under the circle's dark bar, as the rules page it opens.
void JQXPostedViewController::viewWillAppear(bool animated) {
    JQXSendPostViewController::viewWillAppear(animated);
    CirclePages::darkenBar(navigationController());
}

void JQXPostedViewController::sendPost() {
    const QStringList &urls = pictureAddresses();
    // The prompt is the box's own, never its text: with pictures an empty box goes as "".
    QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                       {QStringLiteral("content"), contentTextView()->text()},
                       {QStringLiteral("type"), QStringLiteral("1")}};
    if (!urls.isEmpty())
        params.insert(QStringLiteral("urls"), urls.join(QLatin1Char(',')));
    viewModel()->requestPosted(params, urls, QStringLiteral("urls"));
}

ui::ViewController *JQXPostedViewController::makeRulesPage() {
    return new JQXFRuleViewController;
}
