/*
 * Builds and configures the small pieces that pages are made of, and wires a few of them to
 * navigation or to a busy flag. Views made with a parent widget belong to that parent, while the
 * refresh header comes back without one, for the caller to place. Callbacks hold their page or
 * button through QPointer, so a late tap or value after its deletion does nothing. Both ready-made
 * back items go through popItem.
 */
#include "core/ui/kit/Makers.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>

#include <cmath>

// Takes charge of page: it goes either to the navigation stack or to delete, so a caller must not
// count on the pointer afterwards. from must not be null, as it is used unchecked.
void Makers::pushHidingTabBar(ui::ViewController *from, ui::ViewController *page) {
    if (!page)
        return;
    ui::NavigationController *nav = from->navigationController();
    if (!nav) {
        delete page;
        return;
    }
    // Set before the push, so the flag is in place when the stack takes the page.
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}

void Makers::configBackBar(JQXBaseViewController *page, const QString &title, const QFont &titleFont) {
    page->setTitle(title);
    page->configNavgationBar(title);
    NavigatonBarView *bar = page->navigationBarView();
    if (!bar)
        return;
    bar->setNavagationBarStyle(1);
    bar->titleLabel()->setFont(titleFont);
    // Pages set their bar again when an answer changes the title: one rule under it.
    if (page->view()->findChild<QWidget *>(QStringLiteral("hairlineView"), Qt::FindDirectChildrenOnly))
        return;
    // Starts half a point above the bar's bottom edge and ends exactly on it. The object name is
    // what the search above finds, so it must stay the same in both places, and the rule must stay
    // a direct child of the page's view.
    rule(QRectF(0, NavigatonBarView::kHeight - 0.5, ui::Screen::width(), 0.5), Design::hex("#b2b2b2"), page->view())
        ->setObjectName(QStringLiteral("hairlineView"));
}

JQXRowsView *Makers::makeRow(QWidget *parent, quint64 mode, const QString &icon, const QString &title,
                             const QRectF &frame, const QString &objectName, bool arrow) {
    auto *row = new JQXRowsView(parent);
    row->setObjectName(objectName);
    row->setMode(mode);
    row->setFrame(frame);
    row->setIconImage(resourceImage(icon));
    row->setIsArrow(arrow);
    // The mode, frame, icon and arrow go in before the subviews are built, and the title label is
    // used only afterwards; keep this order.
    row->creatSubViews();
    row->titleLabel()->setText(title);
    return row;
}

ui::Label *Makers::label(const QString &text, qreal fontSize, const QColor &color, QWidget *parent) {
    auto *l = new ui::Label(text, parent);
    l->setFont(ui::Font::systemFont(fontSize));
    l->setTextColor(color);
    return l;
}

void Makers::fitLineHeight(ui::Label *label) {
    const QRectF frame = label->frame();
    const qreal line = std::ceil(QFontMetricsF(label->font()).height());
    // The centre is kept: a frame at y 10 with height 12 has its centre at 16, so a line of 18
    // moves it to y 7 with height 18. A frame that is already high enough stays untouched.
    if (frame.height() < line)
        label->setFrame(QRectF(frame.x(), frame.center().y() - line / 2, frame.width(), line));
}

ui::View *Makers::rule(const QRectF &frame, const QColor &color, QWidget *parent) {
    auto *v = new ui::View(parent);
    v->setBackgroundColor(color);
    v->setFrame(frame);
    return v;
}

ui::View *Makers::hairline(QWidget *parent, const QString &objectName) {
    auto *v = new ui::View(parent);
    v->setObjectName(objectName);
    v->setBackgroundColor(Design::hex("#d8d8d8"));
    return v;
}

void Makers::restWhileBusy(ui::Button *button, const rx::Variable<bool> &busy, rx::DisposeBag &bag) {
    // The subscription lives in bag and may outlast the button, hence the weak pointer.
    QPointer<ui::Button> weak(button);
    bag.add(busy.values().subscribe([weak](bool loading) {
        if (weak)
            weak->setEnabled(!loading);
    }));
}

void Makers::setPlaceholder(ui::TextView *box, const QString &text, const QColor &color) {
    box->setPlaceholder(text);
    // The box's palette is copied, changed in one role and put back, so its other colours stay as
    // they were.
    QPalette palette = box->textEdit()->palette();
    palette.setColor(QPalette::PlaceholderText, color);
    box->textEdit()->setPalette(palette);
}

ui::BarButtonItem Makers::popItem(ui::ViewController *page, const QString &image, const QString &objectName) {
    QPointer<ui::ViewController> weak(page);
    return ui::BarButtonItem::withImage(
        QIcon(resourceImage(image)),
        [weak] {
            // The stack is looked up at the tap, not when the item is made, so an item can be
            // built before its page is pushed.
            if (weak && weak->navigationController())
                weak->navigationController()->popViewController(true);
        },
        objectName);
}

ui::BarButtonItem Makers::returnItem(ui::ViewController *page, const QString &objectName) {
    return popItem(page, QStringLiteral("jqx_return"), objectName);
}

ui::BarButtonItem Makers::backItem(ui::ViewController *page) {
    return popItem(page, QStringLiteral("returnblack"), QStringLiteral("backButton"));
}

const QList<QPixmap> &Makers::refreshFrames() {
    // Filled once, on the first call, and shared from then on. QPixmap needs a running GUI
    // application, so that call must not come from a static initialiser.
    static const QList<QPixmap> frames = [] {
        QList<QPixmap> out;
        for (int i = 1; i <= 24; ++i)
            out << resourceImage(QStringLiteral("refresh%1.jpg").arg(i));
        return out;
    }();
    return frames;
}

ui::RefreshHeader *Makers::refreshHeader(std::function<void()> action) {
    auto *header = new ui::RefreshHeader(std::move(action));
    // Passed as a function, so making the header does not by itself have to load the 24 pictures.
    header->setAnimationImages([] { return refreshFrames(); });
    return header;
}

ui::Button *Makers::foldButton(QWidget *parent, const QString &objectName) {
    auto *button = new ui::Button(parent);
    button->setObjectName(objectName);
    button->setFont(ui::Font::systemFont(16));
    button->setTitleColor(Design::hex("#3c6cad"));
    button->setTitle(QStringLiteral("展开"));
    // Only the titles are set here; the page has to handle the tap and switch the selected state
    // itself.
    button->setTitle(QStringLiteral("收起"), ui::Control::State::Selected);
    return button;
}

void Makers::detachTable(ui::TableView *table) {
    if (!table)
        return;
    // From here on the table has no page object to ask for rows, so the page can be torn down
    // first.
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}
