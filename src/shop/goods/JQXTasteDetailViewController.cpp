/*
 * Ties the script functions to the address the web view is showing. viewDidLoad installs the
 * handlers ahead of the first document when the detail address passes isServicePage, and each
 * finished load checks the address again and installs or removes them. A handler still asks mayAct
 * before it acts, because the address and the navigation stack can change after the handlers went
 * in. Each call ends in one scriptCallHandled, with false when it was refused.
 */
#include "shop/goods/JQXTasteDetailViewController.h"

#include "core/ui/pages/NavigatonBarView.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"
#include "shop/goods/GoodsPageSupport.h"
#include "shop/groupbuy/JQXGroupPlayViewController.h"
#include "shop/orders/JQXPayOrderViewModel.h"

#include <QRegularExpression>

namespace {

// These names are used to register, to remove and to report a function, and must match what the
// page's script calls.
const QString kHref = QStringLiteral("href");
const QString kPlayflow = QStringLiteral("playflow");
const QString kToLogin = QStringLiteral("toLogin");

// The kind as an integer: leading blanks skipped, digits up to the first other
// character, none giving 0 ("02" and "2x" are 2).
int leadingInteger(const QString &text) {
    // At most nine digits are taken, so toInt can't overflow: 999999999 still fits a 32-bit int.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,9})"));
    const QRegularExpressionMatch match = digits.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Takes one to eighteen digits, which fit a signed 64-bit number. An empty text fails, so a
// missing first argument is refused too.
bool isProductId(const QString &text) {
    static const QRegularExpression id(QStringLiteral("^\\d{1,18}$"));
    return id.match(text).hasMatch();
}

} // namespace

JQXTasteDetailViewController::JQXTasteDetailViewController(QObject *parent) : JQXWebViewController(parent) {
    setTitleStr(kTitle);
}

JQXTasteDetailViewController::~JQXTasteDetailViewController() = default;

bool JQXTasteDetailViewController::isServicePage(const QUrl &url) {
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    const platform::Settings &settings = platform::Settings::instance();
    for (const QString &host : {settings.mainHost(), settings.communityHost(), settings.shopHost(),
                                settings.imageHost(), settings.testHost()}) {
        const QUrl base(host);
        // A setting that is empty or has no host is skipped, so it can't match any address.
        if (!base.isValid() || base.host().isEmpty())
            continue;
        // The closing slash makes the prefix test stop at a whole path segment: a base path of
        // /shop accepts /shop/a but not /shopping.
        QString basePath = base.path();
        if (!basePath.endsWith(QLatin1Char('/')))
            basePath += QLatin1Char('/');
        // Ports are compared with the scheme's default filled in, so an https address without a
        // port equals one with 443.
        if (url.scheme() == base.scheme() && url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
            url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
                base.port(base.scheme() == QLatin1String("https") ? 443 : 80) &&
            url.path().startsWith(basePath))
            return true;
    }
    return false;
}

void JQXTasteDetailViewController::viewDidLoad() {
    JQXWebViewController::viewDidLoad();
    ui::WebView *web = webView();
    if (!web)
        return;
    // Before the first document starts, so its script finds the functions at once.
    if (isServicePage(QUrl::fromUserInput(detailUrlString())))
        installBridge();
    QPointer<JQXTasteDetailViewController> self(this);
    // The load's success flag is ignored; the address shown after the load alone decides whether
    // the functions stay.
    connect(web, &ui::WebView::loadFinished, this, [self](bool) {
        if (!self)
            return;
        if (self->webView() && isServicePage(self->webView()->url()))
            self->installBridge();
        else
            self->removeBridge();
    });
}

void JQXTasteDetailViewController::viewWillAppear(bool animated) {
    JQXWebViewController::viewWillAppear(animated);
    if (NavigatonBarView *bar = navigationBarView())
        bar->titleLabel()->setFont(ui::Font::boldSystemFont(20));
}

// Asked anew for each call. A page without a navigation controller, or covered by another page,
// refuses.
bool JQXTasteDetailViewController::mayAct() const {
    const ui::NavigationController *nav = navigationController();
    return webView() && isServicePage(webView()->url()) && nav && nav->topViewController() == this;
}

void JQXTasteDetailViewController::installBridge() {
    ui::WebView *web = webView();
    QPointer<JQXTasteDetailViewController> self(this);
    // Each call arrives after the script's call returned; a page that has gone hears nothing.
    web->registerHandler(kHref, [self](const QStringList &args) {
        if (self)
            self->href(args);
    });
    web->registerHandler(kPlayflow, [self](const QStringList &args) {
        if (self)
            self->playflow(args);
    });
    web->registerHandler(kToLogin, [self](const QStringList &args) {
        if (self)
            self->toLogin(args);
    });
}

void JQXTasteDetailViewController::removeBridge() {
    ui::WebView *web = webView();
    for (const QString &name : {kHref, kPlayflow, kToLogin})
        web->removeHandler(name);
}

void JQXTasteDetailViewController::href(const QStringList &args) {
    // A missing or unreadable kind becomes 0, which the test below refuses along with everything
    // but 1 and 2.
    const int kind = args.size() >= 2 ? leadingInteger(args.at(1)) : 0;
    if (!mayAct() || !isProductId(args.value(0)) || (kind != 1 && kind != 2)) {
        emit scriptCallHandled(kHref, false);
        return;
    }
    goods_page::openPayOrder(
        this, kind == 1 ? JQXPayOrderViewModel::kGroupPurchase : JQXPayOrderViewModel::kSinglePurchase, args.at(0));
    // True means the request was passed on to openPayOrder, not that an order was made.
    emit scriptCallHandled(kHref, true);
}

void JQXTasteDetailViewController::playflow(const QStringList &args) {
    // Strict parsing turns a malformed address into an invalid QUrl, and isServicePage rejects
    // that, as it does the empty one from a missing argument.
    const QUrl rules(args.value(0), QUrl::StrictMode);
    // Only a page of the service: the rules page shows whatever address it is given.
    if (!mayAct() || !isServicePage(rules)) {
        emit scriptCallHandled(kPlayflow, false);
        return;
    }
    auto *page = new JQXGroupPlayViewController;
    page->setUrlString(rules.toString());
    goods_page::pushPage(this, page);
    emit scriptCallHandled(kPlayflow, true);
}

void JQXTasteDetailViewController::toLogin(const QStringList &) {
    // Read once before the gate opens, since showing it may change the stack; the signal then
    // reports the decision that was acted on.
    const bool acted = mayAct();
    if (acted)
        showLoginView();
    emit scriptCallHandled(kToLogin, acted);
}

void JQXTasteDetailViewController::showLoginView() {
    goods_page::showLoginGate(this);
}
