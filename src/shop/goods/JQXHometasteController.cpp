/*
 * Builds the tab's title buttons and its sideways pager, and puts the two child pages into the
 * pager. The pager's offset is the one record of which page shows: a tap on a title only moves the
 * offset, and the scroll action sets the titles and underlines from it. A new layout keeps the
 * page by turning the offset into a page number and back.
 */
#include "shop/goods/JQXHometasteController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "shop/goods/GoodsPageSupport.h"
#include "shop/goods/JQXBackControllerController.h"
#include "shop/goods/JQXHTFreshViewController.h"

JQXHometasteController::JQXHometasteController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("家乡味"));
}

JQXHometasteController::~JQXHometasteController() = default;

void JQXHometasteController::viewDidLoad() {
    // Once: later visits to the tab ask nothing, logged in or not.
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin())
        goods_page::showLoginGate(this);
    setupNavigationItem();
    setupScrolleview();
}

void JQXHometasteController::setupNavigationItem() {
    if (ui::NavigationController *nav = navigationController())
        nav->navigationBar()->setTintColor(Qt::white);

    // The two titles are 80 wide and start at 0 and 104, which leaves 24 between them and fills
    // the 184. Their height of 42 leaves the last 2 of the 44 for the underlines.
    auto *titleView = new ui::View;
    titleView->setObjectName(QStringLiteral("hometasteTitleView"));
    titleView->resize(184, 44);
    auto makeTitle = [titleView](const QString &text, int x, int tag, const QString &name) {
        auto *button = new ui::Button(text, titleView);
        button->setObjectName(name);
        button->setFrame(QRectF(x, 0, 80, 42));
        button->setTag(tag);
        button->setFont(ui::Font::systemFont(18));
        button->setTitleColor(Design::hex("#000000"), ui::Control::State::Normal);
        button->setTitleColor(Design::hex("#09ba07"), ui::Control::State::Selected);
        button->setTitleColor(Design::hex("#09ba07"), ui::Control::State::Highlighted);
        return button;
    };
    m_back = makeTitle(QStringLiteral("dezo"), 0, kBackTag, QStringLiteral("dezoButton"));
    // The pager starts at offset 0, so the first title is selected and the second underline hidden
    // below, without waiting for a scroll.
    m_back->setSelected(true);
    m_shop = makeTitle(QStringLiteral("美味到家"), 104, kShopTag, QStringLiteral("freshButton"));
    auto makeLine = [titleView](int x, const QString &name) {
        auto *line = new ui::View(titleView);
        line->setObjectName(name);
        line->setBackgroundColor(Design::hex("#09ba07"));
        line->setFrame(QRectF(x, 42, 80, 2));
        return line;
    };
    m_headscroll = makeLine(0, QStringLiteral("dezoUnderlineView"));
    m_headview = makeLine(104, QStringLiteral("freshUnderlineView"));
    m_headview->hide();

    QPointer<JQXHometasteController> self(this);
    for (ui::Button *button : {m_back.data(), m_shop.data()}) {
        // The button's own action refers to it weakly, as it does to the page, so a late tap finds
        // null instead of a dead object.
        QPointer<ui::Button> sender(button);
        button->addAction([self, sender] {
            if (self && sender)
                self->changeView(sender);
        });
    }
    navigationItem()->setTitleView(titleView);
}

void JQXHometasteController::setupScrolleview() {
    const int w = ui::Screen::width();
    const int h = ui::Screen::height();
    m_tableScroll = new ui::ScrollView(view());
    m_tableScroll->setObjectName(QStringLiteral("hometastePagerView"));
    m_tableScroll->setGeometry(view()->rect());
    m_tableScroll->setBackgroundColor(Qt::transparent);
    m_tableScroll->setPagingEnabled(true);
    // As wide as two pages and no taller than itself: it moves sideways only.
    m_tableScroll->setContentSize(QSizeF(2.0 * view()->width(), 0));
    QPointer<JQXHometasteController> self(this);
    m_tableScroll->setScrollAction([self](const QPointF &) {
        if (self)
            self->scrollViewDidScroll(self->m_tableScroll);
    });
    m_tableScroll->show();

    m_backController = new JQXBackControllerController;
    adoptChild(m_backController);
    // The child's view lives in the pager's content and so moves with the offset; the second
    // child's view starts one screen width further right.
    m_backController->view()->setParent(m_tableScroll->contentView());
    m_backController->view()->setGeometry(0, 0, w, h);
    m_backController->view()->show();

    m_freshController = new JQXHTFreshViewController;
    adoptChild(m_freshController);
    m_freshController->view()->setParent(m_tableScroll->contentView());
    m_freshController->view()->setGeometry(w, 0, w, h);
    m_freshController->view()->show();
}

void JQXHometasteController::viewDidLayoutSubviews() {
    if (!m_tableScroll)
        return;
    // Taken before the pager gets its new size, because the old offset means nothing against the
    // new width. At width 320 an offset of 320 is page 1; after growing to 1000 the offset becomes
    // 1000, whereas the old 320 would lie nearer to page 0. A pager caught between pages goes to
    // the nearer one, and a width of 0 counts as page 0.
    const qreal page = m_tableScroll->width() > 0 ? m_tableScroll->contentOffset().x() / m_tableScroll->width() : 0;
    m_tableScroll->setGeometry(view()->rect());
    m_tableScroll->setContentSize(QSizeF(2.0 * view()->width(), 0));
    m_tableScroll->setContentOffset(QPointF(std::round(page) * view()->width(), 0));
}

// Both pages are reported whichever one the pager shows; a child that has been destroyed is left
// out.
QList<ui::ViewController *> JQXHometasteController::childViewControllersOnScreen() const {
    QList<ui::ViewController *> children;
    for (ui::ViewController *child : {static_cast<ui::ViewController *>(m_backController.data()),
                                      static_cast<ui::ViewController *>(m_freshController.data())})
        if (child)
            children << child;
    return children;
}

void JQXHometasteController::scrollViewDidScroll(ui::ScrollView *scrollView) {
    // The titles hang in the navigation item and not in this page's view, so they are checked
    // apart from the pager.
    if (!scrollView || scrollView != m_tableScroll || !m_back || !m_shop)
        return;
    // Exactly half way already counts as the second page.
    const bool second = scrollView->contentOffset().x() >= scrollView->width() / 2.0;
    m_shop->setSelected(second);
    m_back->setSelected(!second);
    m_headscroll->setVisible(!second);
    m_headview->setVisible(second);
}

// Moves the pager and nothing else; selecting the title and showing its line is left to
// scrollViewDidScroll(), so taps and drags end in the same state.
void JQXHometasteController::changeView(ui::Button *sender) {
    if (!sender || !m_tableScroll)
        return;
    const qreal x = sender->tag() == kBackTag ? 0 : view()->width();
    m_tableScroll->setContentOffset(QPointF(x, 0), false);
}
