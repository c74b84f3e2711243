/*
 * Puts two pages side by side in a horizontal scroll view and switches between them with a
 * segmented control in the navigation bar. viewDidLoad() builds the control, the scroll view and
 * the home page, then leaves the second page to rebuildFriendPage(), which can also replace it
 * later. Both pages are adopted as child controllers while their views live in the scroll view.
 */
#include "community/JQXShopViewController.h"

#include "community/JQXHomeFeelViewModel.h"
#include "community/JQXHomeFeelingViewController.h"
#include "core/CommonUtls/UIViewAdditions.h"
#include "core/nav/Pages.h"
#include "core/ui/kit/Design.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"

namespace {
constexpr int kPagesTop = 64;
} // namespace

JQXShopViewController::JQXShopViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXShopViewController::~JQXShopViewController() = default;

void JQXShopViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    NavigatonBarView *bar = navigationBarView();
    m_segment = new ui::SegmentedControl({QStringLiteral("rez"), QStringLiteral("亲友团")}, bar);
    m_segment->setObjectName(QStringLiteral("switchSegmentedControl"));
    m_segment->setFont(ui::Font::systemFont(15));
    m_segment->setBackgroundColor(Design::hex("#d63623"));
    m_segment->setTintColor(Design::hex("#ed604f"));
    m_segment->setCornerRadius(Design::s(13));
    const qreal segmentH = Design::s(27);
    const qreal side = Design::s(60);
    // Measured from the bar's bottom edge, which leaves 8 points below the control.
    m_segment->setFrame(QRectF(side, NavigatonBarView::kHeight - 8 - segmentH, w - 2 * side, segmentH));
    // Set before the action is attached, so it can't trigger segmentChanged() while m_pageScroll
    // does not exist yet.
    m_segment->setSelectedSegmentIndex(0);
    QPointer<JQXShopViewController> weak(this);
    m_segment->addAction(
        [weak] {
            if (weak && weak->m_segment)
                weak->segmentChanged(weak->m_segment->selectedSegmentIndex());
        },
        ui::Control::Event::ValueChanged);
    m_segment->show();

    m_pageScroll = new ui::ScrollView(view());
    m_pageScroll->setObjectName(QStringLiteral("shopPageScrollView"));
    m_pageScroll->setPagingEnabled(true);
    // Dragging is off, so the pages move through the control alone and its selected segment keeps
    // matching the page shown.
    m_pageScroll->setScrollEnabled(false);
    m_pageScroll->setFrame(QRectF(0, kPagesTop, w, h - kPagesTop));
    m_pageScroll->setContentSize(QSizeF(2 * w, h - kPagesTop));

    auto *home = new JQXHomeFeelingViewController;
    home->setViewModel(new JQXHomeFeelViewModel);
    adoptChild(home);
    home->view()->setParent(m_pageScroll->contentView());
    home->view()->setGeometry(0, 0, int(w), int(h - kPagesTop));
    home->view()->show();
    m_homeFeel = home;
    rebuildFriendPage();
    m_pageScroll->show();
}

// Needs the scroll view, so it must not run before viewDidLoad() has created it.
void JQXShopViewController::rebuildFriendPage() {
    if (m_friendPage) {
        // The old view goes at once, before the new one takes its place; the controller itself is
        // deleted later, from the event loop.
        delete m_friendPage->view();
        m_friendPage->deleteLater();
    }
    const qreal w = ui::Screen::width();
    // The friends' "diz" page, or a plain page while the friends pages are not installed.
    ui::ViewController *page = nav::makePage(pages::FriendCircle);
    if (!page)
        page = new ui::ViewController;
    page->setTitle(QStringLiteral("亲友团"));
    adoptChild(page);
    ui::View *v = page->view();
    UIViewAdditions::setTag(v, kFriendPageTag);
    v->setBackgroundColor(Design::hex("#f1f0f6"));
    v->setParent(m_pageScroll->contentView());
    v->setGeometry(int(w), 0, int(w), m_pageScroll->height());
    v->show();
    m_friendPage = page;
}

void JQXShopViewController::segmentChanged(int index) {
    // Index 0, or a negative one for no selection, scrolls to x 0; a higher index scrolls one page
    // width, to where the friends' page starts.
    m_pageScroll->setContentOffset(QPointF(index <= 0 ? 0 : m_pageScroll->width(), 0), true);
}
