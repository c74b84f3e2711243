/*
 * Builds four child pages in a row inside one scroll view and shows one by moving the content
 * offset. A segment change goes through choose(), which sets that offset, and motionEnded() reads
 * it back to tell whether the shake page is showing. Segment order, child order and horizontal
 * position must therefore agree, with the shake page at 0.
 */
#include "shake/JQXCityGroupViewController.h"

#include "core/Notifications.h"
#include "core/nav/Pages.h"
#include "core/ui/kit/Design.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"
#include "shake/JQXShakeViewController.h"
#include "shake/JQXShakeViewModel.h"

JQXCityGroupViewController::JQXCityGroupViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("zod"));
}

JQXCityGroupViewController::~JQXCityGroupViewController() = default;

JQXShakeViewController *JQXCityGroupViewController::shakeViewController() const {
    // Relies on createScrollView() adding the shake page first; before the view has loaded there
    // is no child, and the result is null.
    return qobject_cast<JQXShakeViewController *>(childViewControllers().value(0));
}

void JQXCityGroupViewController::viewDidLoad() {
    m_segment = new ui::SegmentedControl(
        {QStringLiteral("抢优惠"), QStringLiteral("找工作"), QStringLiteral("淘二手"), QStringLiteral("租房子")});
    m_segment->setObjectName(QStringLiteral("citySegmentedControl"));
    m_segment->setFrame(QRectF(0, 16, 276, 28));
    m_segment->setTintColor(Qt::white);
    m_segment->setSelectedSegmentIndex(0);
    QPointer<JQXCityGroupViewController> self(this);
    m_segment->addAction(
        [self] {
            if (self && self->m_segment)
                self->choose(self->m_segment->selectedSegmentIndex());
        },
        ui::Control::Event::ValueChanged);
    navigationItem()->setTitleView(m_segment);
    view()->setBackgroundColor(Design::hex("#ed604f"));
    createScrollView();
}

// The segments are the only way to the other pages, so the bar that carries them stays.
void JQXCityGroupViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController()) {
        nav->navigationBar()->setBarTintColor(Design::hex("#37363b"));
        nav->navigationBar()->setTitleColor(Qt::white);
        nav->setNavigationBarHidden(false);
    }
}

void JQXCityGroupViewController::createScrollView() {
    const int w = ui::Screen::width();
    const int h = ui::Screen::height();
    m_switchScrollView = new ui::ScrollView(view());
    m_switchScrollView->setObjectName(QStringLiteral("switchScrollView"));
    m_switchScrollView->setFrame(QRectF(0, 0, w, h));
    // Four screens wide: at a width of 375 the content is 1500 wide.
    m_switchScrollView->setContentSize(QSizeF(kPageCount * w, h));
    m_switchScrollView->setPagingEnabled(false);
    // This stops the user's dragging only; choose() still moves the offset from code.
    m_switchScrollView->setScrollEnabled(false);

    auto *shake = new JQXShakeViewController;
    // The shake page subscribes to its view model when its view loads.
    shake->setViewModel(new JQXShakeViewModel);
    addPage(shake, 0);
    // The classifieds pages, or plain pages while they are not installed.
    int index = 1;
    for (nav::PageId<> id : {pages::SeekWork, pages::Secondhand, pages::RentHouse}) {
        ui::ViewController *page = nav::makePage(id);
        // A missing page still takes its slot, so that the later segments keep pointing at the
        // right pages.
        addPage(page ? page : new ui::ViewController, index++);
    }
}

// Pages are placed by index times the screen width: at 375 wide, page 2 starts at 750. The view
// model must be set before this call, because view() is asked for here.
void JQXCityGroupViewController::addPage(ui::ViewController *page, int index) {
    adoptChild(page);
    ui::View *pageView = page->view();
    pageView->setParent(m_switchScrollView->contentView());
    pageView->setFrame(QRectF(index * ui::Screen::width(), 0, ui::Screen::width(), ui::Screen::height()));
    pageView->show();
    // A page added while this one is already on screen has missed the appearance pass, so it is
    // told separately.
    if (isOnScreen())
        ui::ViewController::changeAppearance(page, true);
}

void JQXCityGroupViewController::choose(int index) {
    qCDebug(lcUi) << "shake tab: page" << index;
    if (index < 0 || index >= kPageCount || !m_switchScrollView)
        return;
    // The step is the scroll view's width, which createScrollView() set to the screen width the
    // pages are spaced by; changing one without the other would misplace the pages. Without
    // animation the offset is final at once, so a shake right after a switch is judged by the new
    // page.
    m_switchScrollView->setContentOffset(QPointF(index * m_switchScrollView->width(), 0), false);
}

// Nothing is posted yet: the notification waits for the end of the motion, so a cancelled shake
// sends none.
bool JQXCityGroupViewController::motionBegan(MotionType) {
    qCDebug(lcUi) << "shake tab: motion began";
    return true;
}

bool JQXCityGroupViewController::motionEnded(MotionType) {
    // Offset 0 is the shake page, so a shake over the other three pages posts nothing, though it
    // still returns true.
    if (m_switchScrollView && m_switchScrollView->contentOffset().x() == 0)
        platform::NotificationCenter::defaultCenter().post(notifications::kShake);
    return true;
}

bool JQXCityGroupViewController::motionCancelled(MotionType) {
    return true;
}
