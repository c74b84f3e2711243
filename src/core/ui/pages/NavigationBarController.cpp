/*
 * Gives a page its own bar and keeps a hint on whether the page may reload. Loading the view
 * builds the bar, makes the page its delegate and starts listening for the foreground
 * notification; bar clicks then arrive at leftButtonClick and rightButtonClick. The notification
 * clears the hint, and each disappearance works it out anew from the navigation stack.
 */
#include "core/ui/pages/NavigationBarController.h"

#include "core/ui/kit/Design.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <QPixmap>

const QString NavigationBarController::kWillEnterForegroundNotification =
    QStringLiteral("UIApplicationWillEnterForegroundNotification");

namespace {

QIcon icon(const QString &name) {
    const QString path = platform::Resources::imagePath(name);
    // A picture that is not found gives a null icon instead of one built on an empty path.
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace

NavigationBarController::NavigationBarController(QObject *parent) : BaseViewController(parent) {}

NavigationBarController::~NavigationBarController() = default;

void NavigationBarController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));

    auto *bar = new NavigatonBarView(icon(QStringLiteral("returnblack")), icon(QStringLiteral("jqx_return_black")),
                                     QIcon(), QIcon(), Qt::black, view());
    m_navigationBarView = bar;
    bar->backGroundImgeView()->setBackgroundColor(Design::hex("#ffffff"));
    ui::NavigationController *nav = navigationController();
    // Root means the stack holds one page and that page has exactly this object's class. A page
    // held inside a different root page fails the test, as does one with no navigation controller,
    // and both get the back arrow.
    const bool isRoot = nav && nav->viewControllers().size() == 1 && nav->topViewController() &&
                        nav->topViewController()->metaObject() == metaObject();
    bar->setNavagationBarStyle(isRoot ? 0 : 1);
    bar->titleLabel()->setFont(ui::Font::boldSystemFont(20));
    bar->setDelegate(this);
    bar->setGeometry(0, 0, view()->width(), NavigatonBarView::kHeight);
    bar->show();

    m_isCanRefresh = true;
    QPointer<NavigationBarController> self(this);
    // Each page whose view has loaded listens for itself, so pages covered by others lose their
    // hint too.
    m_bag.add(platform::NotificationCenter::defaultCenter().addObserver(kWillEnterForegroundNotification,
                                                                        [self](const platform::Notification &) {
                                                                            if (self)
                                                                                self->m_isCanRefresh = false;
                                                                        }));
}

void NavigationBarController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    const ui::NavigationController *nav = navigationController();
    const bool inStack = nav && nav->viewControllers().contains(this);
    const ui::ViewController *last = inStack ? nav->topViewController() : nullptr;
    // Covered by a page of its own class or a subclass, the page gets true; covered by an
    // unrelated class, or no longer in the stack, it gets false. This overwrites what the
    // notification or setIsCanRefresh left.
    m_isCanRefresh = last && last->metaObject()->inherits(metaObject());
}

void NavigationBarController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    // Only the width follows the view. The bar places its own parts again when it is resized.
    if (m_navigationBarView)
        m_navigationBarView->resize(view()->width(), NavigatonBarView::kHeight);
}

void NavigationBarController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
