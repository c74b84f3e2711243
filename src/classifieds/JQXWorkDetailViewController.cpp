/*
 * Shows one job: it asks for the detail by m_aid and, when the answer comes, builds the sections
 * in a scroll view. Each section below the first takes its top from the frame of the one above, so
 * showDetail has to run the setup methods in their order, and the last one sets the scrollable
 * height. A timer slides the picture carousel one page on; the scroll callbacks move the dots and
 * jump back from the wrap page. Pressing the carousel stops that timer and releasing it asks for a
 * new one.
 */
#include "classifieds/JQXWorkDetailViewController.h"

#include "classifieds/ClassifiedsCall.h"
#include "classifieds/ClassifiedsUi.h"
#include "classifieds/JQXSeekWorkService.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

#include <QEvent>

namespace {

// A section's red marker and blue title, `top` below the section's top.
ui::Label *sectionTitle(QWidget *section, const QString &title, qreal top, qreal markerWidth) {
    auto *marker = new ui::View(section);
    marker->setBackgroundColor(Design::hex("#ed604f"));
    marker->setCornerRadius(5);
    marker->setFrame(QRectF(Design::s(15), top, markerWidth, Design::s(20)));
    auto *heading = classifieds::label(section, title, 18, Design::hex("#3c6cad"));
    heading->setFrame(
        QRectF(marker->frame().left() + markerWidth + Design::s(10), top, section->width(), Design::s(20)));
    return heading;
}

// A rule one pixel high, 15 units in from both edges. The caller gets the view back so that it can
// go on laying out from the rule's top.
ui::View *line(QWidget *section, qreal top) {
    auto *l = new ui::View(section);
    l->setBackgroundColor(Design::hex("#dedede"));
    l->setFrame(QRectF(Design::s(15), top, section->width() - 2 * Design::s(15), 1));
    return l;
}

// The height a text needs in system font 16 at `width`.
qreal textHeight(const QString &text, qreal width) {
    // This label is only measured, never shown. Its font has to match the labels sized by it, or
    // their frames would cut the text or leave a gap.
    ui::Label measure(text);
    measure.setFont(ui::Font::systemFont(16));
    measure.setNumberOfLines(0);
    return measure.sizeThatFits(QSizeF(width, 0)).height();
}

} // namespace

JQXWorkDetailViewController::JQXWorkDetailViewController(QObject *parent) : ClassifiedsDetailPage(15, parent) {
    setHidesBottomBarWhenPushed(true);
}

JQXWorkDetailViewController::~JQXWorkDetailViewController() = default;

void JQXWorkDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    configNavgationBar();
    // The sections are built inside this scroll view, so it has to exist before the answer comes.
    setUpglobalScrolleview();
    getjobDetailTonetwork();
    setupCallphoneNumber();
}

void JQXWorkDetailViewController::setUpglobalScrolleview() {
    m_globalScrolleview = new ui::ScrollView(view());
    m_globalScrolleview->setObjectName(QStringLiteral("globalScrollView"));
    m_globalScrolleview->setBackgroundColor(Design::hex("#f0f0f0"));
    m_globalScrolleview->setFrame(QRectF(view()->rect()));
}

void JQXWorkDetailViewController::getjobDetailTonetwork() {
    QPointer<JQXWorkDetailViewController> self(this);
    // m_aid goes out as compId. The blocks hold a QPointer, which turns null when the page is
    // deleted, so a late answer touches nothing.
    m_bag << JQXSeekWorkService::seekworkdatelsWithparam(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("compId"), m_aid},
         {QStringLiteral("source"), QStringLiteral("ios")}},
        [self](const JQXJobDetail &detail, const SuccessBaseModel &answer) {
            if (!self || classifieds::tipRefusal(answer, self->view()))
                return;
            self->showDetail(detail);
        },
        [self](const rx::Error &) {
            if (self)
                classifieds::tipFailure(self->view());
        });
}

void JQXWorkDetailViewController::showDetail(const JQXJobDetail &detail) {
    if (m_jobdetail)
        return; // the sections are built once
    // Stored first, since the setup methods and pictureCount read the job from m_jobdetail.
    m_jobdetail = detail;
    setupTopview();
    setupPostionandCommpaydescribe();
    setUpCarousel();
    setupCompanyDes();
    classifieds::enableCall(m_callButton, detail.contactTel);
}

void JQXWorkDetailViewController::setupTopview() {
    ui::View *content = m_globalScrolleview->contentView();
    const qreal w = ui::Screen::width();
    m_topview = new ui::View(content);
    m_topview->setObjectName(QStringLiteral("topView"));
    m_topview->setBackgroundColor(Qt::white);
    m_topview->setFrame(QRectF(0, 0, w, Design::s(80)));

    auto *logo = new ui::ImageView(m_topview);
    logo->setObjectName(QStringLiteral("logoImageView"));
    logo->setCornerRadius(5);
    logo->setFrame(QRectF(Design::s(15), Design::s(15), Design::s(50), Design::s(50)));
    logo->setImageUrl(m_jobdetail->logoUrl, resourceImage(QStringLiteral("shop_communityIcon")));
    const qreal left = logo->frame().right() + Design::s(15);
    // Two lines of 0.4 * 50 = 20 units fill the middle of the 80-unit section: the name from 20 to
    // 40, the salary and the licence from 40 to 60.
    const qreal lineHeight = 0.4 * Design::s(50);
    auto *name = classifieds::label(m_topview, m_jobdetail->jobName, 18, Design::hex("#333333"), true);
    name->setObjectName(QStringLiteral("jobNameLabel"));
    name->setFrame(QRectF(left, Design::s(20), w - left, lineHeight));
    const qreal bottomLine = Design::s(80) - Design::s(20) - lineHeight;
    auto *salary = classifieds::label(m_topview, m_jobdetail->jobSalary, 16, Design::hex("#ed604f"));
    salary->setObjectName(QStringLiteral("salaryLabel"));
    salary->setFrame(QRectF(left, bottomLine, 0.6 * (w - left), lineHeight));
    auto *licence = classifieds::label(m_topview, QStringLiteral("执照已认证"), 16, Design::hex("#3c6cad"));
    const qreal licenceWidth = 0.35 * (w - left);
    licence->setFrame(QRectF(w - Design::s(15) - licenceWidth, bottomLine, licenceWidth, lineHeight));
    auto *rule = new ui::View(m_topview);
    rule->setBackgroundColor(Design::hex("#dedede"));
    rule->setFrame(QRectF(0, Design::s(80) - 1, w, 1));
    // Shown once built: a child added to a shown view stays hidden.
    m_topview->show();
}

void JQXWorkDetailViewController::setupPostionandCommpaydescribe() {
    const qreal w = ui::Screen::width();
    m_postionview = new ui::View(m_globalScrolleview->contentView());
    m_postionview->setObjectName(QStringLiteral("positionView"));
    m_postionview->setBackgroundColor(Qt::white);
    // The width must be right from the start, because sectionTitle and line read it; 600 is a
    // provisional height, replaced once the text is measured.
    m_postionview->setFrame(QRectF(0, m_topview->frame().bottom() + Design::s(20), w, 600));

    ui::Label *title = sectionTitle(m_postionview, QStringLiteral("职位描述"), Design::s(15), Design::s(10));
    auto *jobDesc = classifieds::label(m_postionview, m_jobdetail->jobDesc, 16, Design::hex("#333333"));
    jobDesc->setObjectName(QStringLiteral("jobDescLabel"));
    jobDesc->setNumberOfLines(0);
    jobDesc->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text keeps the margin on the right that it keeps on the left, as a text
    // view's inset would give it.
    const qreal descWidth = w - 2 * Design::s(15);
    const qreal t = float(textHeight(m_jobdetail->jobDesc, descWidth));
    jobDesc->setFrame(QRectF(Design::s(15), title->frame().bottom() + Design::s(15), descWidth, t));
    qreal top = line(m_postionview, jobDesc->frame().top() + t + Design::s(15))->frame().top();

    const struct {
        const char *title;
        QString value;
        const char *name;
        qreal markerWidth;
    } rows[] = {{"公司名称", m_jobdetail->compName, "compNameLabel", Design::s(10)},
                {"公司地址", m_jobdetail->compAddress, "compAddressLabel", 10},
                {"公司邮箱", m_jobdetail->contactEmail, "contactEmailLabel", Design::s(10)}};
    // Each pass puts the heading 15 units under `top`, the value 35 under the heading's top, and
    // moves `top` 85 on. The first rule lies at t + 65, so the values start at t + 115, t + 200
    // and t + 285.
    for (const auto &row : rows) {
        ui::Label *heading =
            sectionTitle(m_postionview, QString::fromUtf8(row.title), top + Design::s(15), row.markerWidth);
        auto *value = classifieds::label(m_postionview, row.value, 16, Design::hex("#333333"));
        value->setObjectName(QLatin1String(row.name));
        // Kept off the right edge as the description is.
        value->setFrame(QRectF(Design::s(15), heading->frame().top() + Design::s(20) + Design::s(15),
                               w - 2 * Design::s(15), Design::s(20)));
        top = value->frame().top() + Design::s(20) + Design::s(15);
        // The loop runs by reference, so the address tells which row this is, and the last one
        // gets no rule. The index 2 has to change when rows are added or removed.
        if (&row != &rows[2])
            top = line(m_postionview, top)->frame().top();
    }
    // The last value ends at t + 285 + 20 = t + 305 units, so a height of t + 310 leaves 5 below
    // it.
    m_postionview->setFrame(QRectF(0, m_postionview->frame().top(), w, t + Design::s(310)));
    // The 100 is the top section's 80 plus the gap of 20 under it, which makes this the bottom
    // edge of the position section.
    m_cacheHeight = t + Design::s(310) + Design::s(100);
    m_postionview->show();
}

void JQXWorkDetailViewController::setUpCarousel() {
    const qreal w = ui::Screen::width();
    m_views = new ui::View(m_globalScrolleview->contentView());
    m_views->setObjectName(QStringLiteral("carouselView"));
    m_views->setFrame(QRectF(0, m_postionview->frame().bottom() + Design::s(20), w, Design::s(250)));

    m_scrollView = new ui::ScrollView(m_views);
    m_scrollView->setObjectName(QStringLiteral("carouselScrollView"));
    m_scrollView->setFrame(QRectF(0, 0, w, Design::s(250)));
    m_scrollView->setPagingEnabled(true);
    const int n = pictureCount();
    // The pictures, then the first again: the wrap page the carousel slides onto
    // before it jumps back to the start.
    for (int i = 0; i <= n; ++i) {
        auto *picture = new ui::ImageView(m_scrollView->contentView());
        picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
        picture->setFrame(QRectF(i * w, 0, w, m_scrollView->height()));
        // Without pictures the loop still makes one page, which stays empty; the test also keeps i
        // % n from dividing by zero. With three pictures the pages show 0, 1, 2, 0.
        if (n > 0)
            picture->setImageUrl(m_jobdetail->picUrls.at(i % n));
    }
    m_scrollView->setContentSize(QSizeF((n + 1) * w, m_scrollView->height()));
    m_carousel = m_scrollView.data();
    m_scrollView->installEventFilter(this);
    QPointer<JQXWorkDetailViewController> self(this);
    m_scrollView->setScrollAction([self](const QPointF &) {
        if (self)
            self->carouselScrolled();
    });
    m_scrollView->setDidEndScrollingAction([self] {
        if (self)
            self->carouselStopped();
    });

    m_pageControl = new ui::PageControl(m_views);
    m_pageControl->setObjectName(QStringLiteral("carouselPageControl"));
    // The wrap page gets no dot: three pictures make four pages but three dots.
    m_pageControl->setNumberOfPages(n);
    m_pageControl->setCurrentPageIndicatorTintColor(Design::hex("#ed604f"));
    m_pageControl->setFrame(QRectF(0, Design::s(220), w, Design::s(20)));
    m_pageControl->setUserInteractionEnabled(false);
    // The gap of 20 above the carousel and its height of 250.
    m_cacheHeight += Design::s(270);
    m_views->show();
    addTimer(); // the first turn a full period after the pictures came
}

void JQXWorkDetailViewController::setupCompanyDes() {
    const qreal w = ui::Screen::width();
    m_bottomview = new ui::View(m_globalScrolleview->contentView());
    m_bottomview->setObjectName(QStringLiteral("bottomView"));
    m_bottomview->setBackgroundColor(Qt::white);
    m_bottomview->setFrame(QRectF(0, m_views->frame().bottom(), w, Design::s(200)));
    ui::Label *title = sectionTitle(m_bottomview, QStringLiteral("公司简介"), Design::s(15), 10);
    auto *intro = classifieds::label(m_bottomview, m_jobdetail->compDesc, 16, Design::hex("#333333"));
    intro->setObjectName(QStringLiteral("compDescLabel"));
    intro->setNumberOfLines(0);
    intro->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Measured at the width the label gets below; at another width the lines would break elsewhere
    // and the height would not fit.
    const qreal c = textHeight(m_jobdetail->compDesc, w - Design::s(30));
    intro->setFrame(QRectF(Design::s(15), title->frame().bottom() + Design::s(15), w - Design::s(30), c));
    // The 65 units around the text are 15 above the title, 20 for it, 15 under it and 15 below the
    // text.
    m_bottomview->setFrame(QRectF(0, m_bottomview->frame().top(), w, c + Design::s(65)));
    // The content ends under the introduction with room for the floating call button, so
    // its last line can be scrolled clear of it.
    m_cacheHeight = m_bottomview->frame().bottom() + callButtonReach();
    m_globalScrolleview->setContentSize(QSizeF(w, m_cacheHeight));
    m_bottomview->show();
}

void JQXWorkDetailViewController::callToCompany() {
    // Before the answer there is no job, so the number passed on is empty.
    classifieds::confirmCall(this, QStringLiteral("招聘电话"), m_jobdetail ? m_jobdetail->contactTel : QString());
}

int JQXWorkDetailViewController::pictureCount() const {
    return m_jobdetail ? int(m_jobdetail->picUrls.size()) : 0;
}

void JQXWorkDetailViewController::addTimer() {
    // No timer starts while the carousel is held or the page is off the screen, so callers need
    // not check either.
    if (m_dragging || !isOnScreen())
        return;
    QPointer<JQXWorkDetailViewController> self(this);
    m_timer.every(kCarouselMs, [self] {
        if (self)
            self->startPalyimage();
    });
}

void JQXWorkDetailViewController::removeTimer() {
    m_timer.cancel();
}

void JQXWorkDetailViewController::startPalyimage() {
    if (!m_scrollView || !m_pageControl)
        return; // before the answer
    const int n = pictureCount();
    // The page comes from the dots, not from the offset. With three pictures, page 2 is followed
    // by 3, the wrap page; carouselScrolled then sets the dots to 0, so the next turn goes to 1.
    // Without pictures page and n are both 0 and the carousel stays where it is.
    const int page = m_pageControl->currentPage();
    const int next = page == n ? 0 : page + 1;
    m_scrollView->setContentOffset(QPointF(next * m_scrollView->width(), 0), true);
}

// The dots follow the pictures; the wrap page counts as the first.
void JQXWorkDetailViewController::carouselScrolled() {
    const qreal width = m_scrollView->width();
    if (width <= 0)
        return;
    // The cast cuts off the fraction, so going forward the dot changes only when the next page is
    // fully in: 1.9 widths still give 1. With three pictures, 3 widths give 3, which becomes 0.
    const int index = int(m_scrollView->contentOffset().x() / width);
    m_pageControl->setCurrentPage(index >= pictureCount() ? 0 : index);
}

// Resting on the wrap page, the carousel jumps back to the first picture unseen.
void JQXWorkDetailViewController::carouselStopped() {
    const int n = pictureCount();
    // With three pictures 375 wide the jump comes at an offset of 1125. Without the n > 0 test an
    // empty carousel would pass at offset 0 and jump whenever it stops.
    if (n > 0 && m_scrollView->contentOffset().x() >= n * m_scrollView->width()) {
        m_scrollView->setContentOffset(QPointF(0, 0), false);
        m_pageControl->setCurrentPage(0);
    }
}

// A finger on the carousel stops its turning; the next turn comes a full period after
// it lifts.
bool JQXWorkDetailViewController::eventFilter(QObject *watched, QEvent *event) {
    if (m_carousel && watched == m_carousel) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragging = true;
            removeTimer();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Cleared before addTimer, which does nothing while m_dragging is set.
            m_dragging = false;
            addTimer();
        }
    }
    // Press and release are only watched here; the base class decides whether the event goes on to
    // the scroll view.
    return ui::ViewController::eventFilter(watched, event);
}
