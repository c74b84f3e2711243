/*
 * Builds the page once in viewDidLoad and afterwards only places its views again. setupScrollView
 * copies the picture's address and text out of the model, then viewDidLayoutSubviews puts the
 * description under the picture. The model has to be set before the view loads, because neither
 * value is read again later.
 */
#include "community/JQXCarouselDetailViewController.h"

#include "community/JQXPictureUrl.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Makers.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

JQXCarouselDetailViewController::JQXCarouselDetailViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("详情"));
    // The tab bar stays hidden while the picture shows.
    setHidesBottomBarWhenPushed(true);
}

JQXCarouselDetailViewController::~JQXCarouselDetailViewController() = default;

void JQXCarouselDetailViewController::viewDidLoad() {
    setupNavgationBar();
    setupScrollView();
}

void JQXCarouselDetailViewController::setupNavgationBar() {
    view()->setBackgroundColor(Qt::white);
    navigationItem()->setTitle(title());
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
}

void JQXCarouselDetailViewController::setupScrollView() {
    m_scrollView = new ui::ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("detailScrollView"));
    // The picture keeps a 2:1 shape inside equal side margins: if s() returned its argument, a
    // screen 375 wide would give 355 by 177.5. It follows the screen's width, while the
    // description follows the view's.
    const qreal w = ui::Screen::width() - Design::s(20);
    m_picture = new ui::ImageView(m_scrollView->contentView());
    m_picture->setObjectName(QStringLiteral("carouselDetailImageView"));
    m_picture->setFrame(QRectF(Design::s(10), Design::s(10), w, w / 2));
    m_picture->setImageUrl(JQXPictureUrl::urlFor(m_model.picUrl));
    m_description = new ui::Label(m_scrollView->contentView());
    m_description->setObjectName(QStringLiteral("carouselDescriptionLabel"));
    m_description->setFont(ui::Font::systemFont(17));
    m_description->setTextColor(Qt::black);
    m_description->setNumberOfLines(0);
    m_description->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setText(QStringLiteral("     ") + m_model.pageDesp);
    // Run by hand, because the description and the scroll view have no frame until this pass.
    viewDidLayoutSubviews();
}

void JQXCarouselDetailViewController::viewDidLayoutSubviews() {
    // Before setupScrollView has run there is nothing to place; the scroll view stands for all
    // three views here.
    if (!m_scrollView)
        return;
    const QSize size = view()->size();
    m_scrollView->setFrame(QRectF(0, 0, size.width(), size.height()));
    const qreal top = m_picture->frame().bottom() + Design::s(10);
    const qreal width = size.width() - 2 * Design::s(10);
    // Measured at the same width the frame gets below; a different width would wrap the text
    // differently and make this height wrong.
    const qreal height = m_description->sizeThatFits(QSizeF(width, 0)).height();
    // The content is at least as high as the view: with a margin of 10, a top of 200 and a text
    // 700 high make 910, while in a view 600 high a text of 100 leaves 600.
    m_description->setFrame(QRectF(Design::s(10), top, width, height));
    // The text can be read to its end.
    m_scrollView->setContentSize(QSizeF(size.width(), qMax<qreal>(size.height(), top + height + Design::s(10))));
}

void JQXCarouselDetailViewController::leftButtonClick() {
    if (navigationController())
        navigationController()->popViewController(true);
}
