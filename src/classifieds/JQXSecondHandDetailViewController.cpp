/*
 * Shows one offer, either fetched by its suId or handed over as a preview. The page is first built
 * without a detail, and the answer then stores one and builds the same content again through
 * creatImageplaer() and setupTopic(), in that order. A preview has its detail before loading, so
 * it is built once and sends no request. The pager is a loop between a timer that slides one page
 * on and a stop handler that returns from the last page to the first.
 */
#include "classifieds/JQXSecondHandDetailViewController.h"

#include "classifieds/ClassifiedsCall.h"
#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXSeekWorkService.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "platform/ui/ImageView.h"

JQXSecondHandDetailViewController::JQXSecondHandDetailViewController(QObject *parent)
    : ClassifiedsDetailPage(35, parent) {}

JQXSecondHandDetailViewController::~JQXSecondHandDetailViewController() = default;

void JQXSecondHandDetailViewController::setPreview(const JQXSecondDetail &detail, const QList<QPixmap> &pictures) {
    // The flag makes pictureCount() and the pager read m_previewPictures instead of the addresses,
    // and ends viewDidLoad() before the call button and the request.
    m_preview = true;
    setTitle(QStringLiteral("预览"));
    m_seconddetail = detail;
    m_previewPictures = pictures;
}

void JQXSecondHandDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    configNavgationBar();
    // The pager comes first because it creates m_globalScrolleview, and setupTopic() puts its
    // blocks into that view. Without a detail this pass gives a page with blank texts and no
    // pictures.
    creatImageplaer();
    setupTopic();
    if (m_preview)
        return;
    // This precedes the request because the success handler passes m_callButton on to
    // enableCall().
    setupCallphoneNumber();
    getsecondDetailTonetwork();
}

void JQXSecondHandDetailViewController::getsecondDetailTonetwork() {
    bool ok = false;
    // Spaces around the id are tolerated: " 42 " is sent as 42. Text that is not a whole number,
    // such as "a1", is sent as 0, and the request still goes out.
    const qint64 id = m_suId.trimmed().toLongLong(&ok);
    // The answer can arrive when the page is gone, so both handlers test this guarded pointer
    // before they touch a member.
    QPointer<JQXSecondHandDetailViewController> self(this);
    m_bag << JQXSeekWorkService::secondhanddatelsWithparam(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("suId"), ok ? id : 0},
         {QStringLiteral("source"), QStringLiteral("ios")}},
        [self](const JQXSecondDetail &detail, const SuccessBaseModel &answer) {
            if (!self || classifieds::tipRefusal(answer, self->view()))
                return;
            // The detail is stored before the rebuild, since both builders read m_seconddetail. A
            // refused answer returns above, which leaves the first, blank content in place.
            self->m_seconddetail = detail;
            self->creatImageplaer();
            self->setupTopic();
            classifieds::enableCall(self->m_callButton, detail.mobile);
        },
        [self](const rx::Error &) {
            if (self)
                classifieds::tipFailure(self->view());
        });
}

// Built again with the detail: the new content replaces the empty one.
void JQXSecondHandDetailViewController::creatImageplaer() {
    const qreal w = ui::Screen::width();
    // Deleting the outer scroll view also deletes its children: the pager, the page control and
    // both text blocks. Their QPointers become null, and on the first call the delete acts on a
    // null pointer, which does nothing. setupTopic() must follow each call to put the text blocks
    // back.
    delete m_globalScrolleview;
    m_globalScrolleview = new ui::ScrollView(view());
    m_globalScrolleview->setObjectName(QStringLiteral("globalScrollView"));
    m_globalScrolleview->setBackgroundColor(Design::hex("#f0f0f0"));
    m_globalScrolleview->setFrame(QRectF(view()->rect()));
    m_globalScrolleview->setContentSize(QSizeF(w, 800));

    // The addresses are stored before pictureCount() is asked, because outside a preview it
    // returns the size of this list.
    m_imageDataArray = m_seconddetail ? m_seconddetail->picUrls : QStringList();
    const int n = pictureCount();
    m_scrollView = new ui::ScrollView(m_globalScrolleview->contentView());
    m_scrollView->setObjectName(QStringLiteral("pagerScrollView"));
    m_scrollView->setFrame(QRectF(0, 0, w, Design::s(250)));
    m_scrollView->setPagingEnabled(true);
    // Swiping is off, so the pages move through the timer and the jump in pagerStopped().
    m_scrollView->setUserInteractionEnabled(false);
    // From two pictures on, a copy of the first follows the last, so the pager slides on
    // to it and then jumps back unseen.
    const int pages = n >= 2 ? n + 1 : n;
    // With three pictures there are four pages, and i % n picks 0, 1, 2, 0. With none the loop
    // does not run, so there is no division by zero.
    for (int i = 0; i < pages; ++i) {
        auto *picture = new ui::ImageView(m_scrollView->contentView());
        picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
        picture->setFrame(QRectF(i * w, 0, w, Design::s(250)));
        if (m_preview)
            picture->setImage(m_previewPictures.at(i % n));
        else
            picture->setImageUrl(m_imageDataArray.at(i % n));
    }
    // At least one page width is kept, even when there are no pictures.
    m_scrollView->setContentSize(QSizeF(std::max(1, pages) * w, Design::s(250)));
    QPointer<JQXSecondHandDetailViewController> self(this);
    m_scrollView->setDidEndScrollingAction([self] {
        if (self)
            self->pagerStopped();
    });

    // The page control is a sibling of the pager, not a child of its content, so it stays in place
    // while the pictures slide beneath it.
    m_pageControl = new ui::PageControl(m_scrollView->parentWidget());
    m_pageControl->setObjectName(QStringLiteral("pagerPageControl"));
    // It counts the real pictures; the copy at the end gets no dot of its own.
    m_pageControl->setNumberOfPages(n);
    m_pageControl->setBackgroundColor(Qt::black);
    m_pageControl->setCurrentPageIndicatorTintColor(Qt::red);
    m_pageControl->setPageIndicatorTintColor(Qt::gray);
    m_pageControl->setFrame(QRectF((w - 50) / 2, Design::s(250) - Design::s(20) - 15, 50, 15));
    m_pageControl->setVisible(n > 0);
    m_pageControl->setUserInteractionEnabled(false);
    // Shown once the pager is in it: a child added to a shown view stays hidden.
    m_globalScrolleview->show();
    // A newly added view lies above its siblings. Lowering it keeps the rebuilt content from
    // covering views such as the call button.
    m_globalScrolleview->lower();
    // The picture count may have gone from none to several with this build, so the timer is
    // decided anew.
    startPager();
}

void JQXSecondHandDetailViewController::setupTopic() {
    const qreal w = ui::Screen::width();
    ui::View *content = m_globalScrolleview->contentView();
    m_topBlock = new ui::View(content);
    m_topBlock->setBackgroundColor(Qt::white);
    m_topBlock->setFrame(QRectF(0, Design::s(250), w, Design::s(85)));
    const QString title = m_seconddetail ? m_seconddetail->title : QString();
    m_titleLabel = classifieds::label(m_topBlock, title, 18, Qt::black, true);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFrame(QRectF(Design::s(15), Design::s(15), w - Design::s(15), Design::s(20)));
    // The unit is added once there is a detail, so the blank page does not show a lone "元".
    const QString price = m_seconddetail ? QStringLiteral("%1元").arg(m_seconddetail->price) : QString();
    m_priceLabel = classifieds::label(m_topBlock, price, 18, Qt::red);
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    m_priceLabel->setFrame(QRectF(Design::s(15), m_titleLabel->frame().bottom() + Design::s(15),
                                  m_titleLabel->width() / 2.0, Design::s(20)));
    const QString identity = m_seconddetail ? m_seconddetail->identity : QString();
    m_identityLabel = classifieds::label(m_topBlock, identity, 16, Design::hex("#586b95"));
    m_identityLabel->setObjectName(QStringLiteral("identityLabel"));
    m_identityLabel->setFrame(QRectF(w - Design::s(15) - Design::s(40), m_priceLabel->frame().top(), Design::s(40),
                                     m_priceLabel->frame().height()));

    m_descriptionBlock = new ui::View(content);
    m_descriptionBlock->setBackgroundColor(Qt::white);
    auto *mark = new ui::View(m_descriptionBlock);
    mark->setBackgroundColor(Design::hex("#ed604f"));
    mark->setCornerRadius(5);
    mark->setFrame(QRectF(Design::s(15), Design::s(15), Design::s(10), Design::s(20)));
    auto *heading = classifieds::label(m_descriptionBlock, QStringLiteral("商品描述"), 18, Design::hex("#3c6cad"));
    heading->setFrame(QRectF(mark->frame().right() + Design::s(10), Design::s(15),
                             w - Design::s(10) - mark->frame().right() - Design::s(10), Design::s(20)));
    m_descriptionLabel = classifieds::label(m_descriptionBlock, m_seconddetail ? m_seconddetail->shopDesc : QString(),
                                            16, Design::hex("#333333"));
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setNumberOfLines(0);
    m_descriptionLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The description is as tall as its text, and the block and the page follow it.
    const qreal textWidth = w - 2 * Design::s(15);
    // With Design::s() taken as 1 to 1, the description starts at 50. A text 500 high ends at 550,
    // the block becomes 565 high and ends at 915, and the page is 915 + 55 + 60 = 1030 high. A
    // short text leaves the page at its minimum of 800.
    const qreal textHeight = std::max(Design::s(40), m_descriptionLabel->sizeThatFits(QSizeF(textWidth, 0)).height());
    m_descriptionLabel->setFrame(
        QRectF(Design::s(15), heading->frame().bottom() + Design::s(15), textWidth, textHeight));
    const qreal blockHeight = std::max(Design::s(100), m_descriptionLabel->frame().bottom() + Design::s(15));
    m_descriptionBlock->setFrame(QRectF(0, m_topBlock->frame().bottom() + Design::s(15), w, blockHeight));
    // The outer scroll view is already visible when these blocks are added, so they must be shown
    // explicitly.
    m_topBlock->show();
    m_descriptionBlock->show();
    m_globalScrolleview->setContentSize(
        QSizeF(w, std::max<qreal>(800, m_descriptionBlock->frame().bottom() + Design::s(55) + 60)));
}

// Over the pictures' lower right corner: the tab bar stays under this page, and 55
// points above its bottom the button would lie over the description's heading.
qreal JQXSecondHandDetailViewController::callButtonBottom() {
    return Design::s(250) - Design::s(15);
}

void JQXSecondHandDetailViewController::callToCompany() {
    classifieds::confirmCall(this, QStringLiteral("卖家电话"), m_seconddetail ? m_seconddetail->mobile : QString());
}

// One timer, running while the page shows and there are pictures to turn.
void JQXSecondHandDetailViewController::startPager() {
    // Cancelling first lets this be called repeatedly, by startTurning() or after a rebuild,
    // without two timers turning the pages.
    m_timer.cancel();
    if (pictureCount() < 2 || !isOnScreen())
        return;
    QPointer<JQXSecondHandDetailViewController> self(this);
    m_timer.every(kPagerMs, [self] {
        if (self)
            self->ruuingTimer();
    });
}

void JQXSecondHandDetailViewController::ruuingTimer() {
    const qreal w = m_scrollView ? m_scrollView->width() : 0;
    if (w <= 0)
        return;
    // This is the page to slide to. At width 320 and offset 640 with three pictures it is 3, the
    // copy of the first, so the dot goes to 0 while the slide still runs forward to 960.
    const int n = int(m_scrollView->contentOffset().x() / w) + 1;
    m_pageControl->setCurrentPage(n >= pictureCount() ? 0 : n);
    m_scrollView->setContentOffset(QPointF(n * w, 0), true);
}

void JQXSecondHandDetailViewController::pagerStopped() {
    const qreal w = m_scrollView->width();
    // The copy rests at pictureCount() * w, which is 960 for three pictures of width 320. Going
    // back to 0 without animation swaps it for the same picture, and the next tick slides on to
    // the second.
    if (w > 0 && m_scrollView->contentOffset().x() >= pictureCount() * w) {
        m_pageControl->setCurrentPage(0);
        m_scrollView->setContentOffset(QPointF(0, 0), false);
    }
}
