/*
 * Static helpers that keep no object state: they build the login screen, bar items, headers and
 * buttons for a caller, or act on the table or view passed in. The only thing held between calls
 * is the list of refresh frames, which refreshHeader hands to the headers it makes.
 */
#include "community/JQXCommunityPages.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/ui/JQXLoading.h"
#include "core/ui/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <QIcon>
#include <QPointer>

void JQXCommunityPages::showLoginView(ui::ViewController *from) {
    if (!from)
        return;
    auto *login = new JQXStartLoginViewController;
    login->setViewModel(new JQXStartLoginViewModel);
    from->presentViewController(new ui::NavigationController(login), true);
}

ui::BarButtonItem JQXCommunityPages::backItem(ui::ViewController *page) {
    // The page is held weakly, so a tap after it is destroyed, or while it has no navigation
    // controller, does nothing.
    QPointer<ui::ViewController> weak(page);
    return ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("returnblack"))),
        [weak] {
            if (weak && weak->navigationController())
                weak->navigationController()->popViewController(true);
        },
        QStringLiteral("backButton"));
}

const QList<QPixmap> &JQXCommunityPages::refreshFrames() {
    // Filled on the first call and kept for the life of the process, so later headers reuse the
    // loaded pictures. The file names count from 1, hence the loop bounds.
    static const QList<QPixmap> frames = [] {
        QList<QPixmap> out;
        for (int i = 1; i <= 24; ++i)
            out << resourceImage(QStringLiteral("refresh%1.jpg").arg(i));
        return out;
    }();
    return frames;
}

ui::RefreshHeader *JQXCommunityPages::refreshHeader(std::function<void()> action) {
    auto *header = new ui::RefreshHeader(std::move(action));
    header->setAnimationImages(refreshFrames());
    return header;
}

ui::Button *JQXCommunityPages::foldButton(QWidget *parent, const QString &objectName) {
    auto *button = new ui::Button(parent);
    button->setObjectName(objectName);
    button->setFont(ui::Font::systemFont(16));
    button->setTitleColor(CommUtls::colorWithHexString(QStringLiteral("#3c6cad")));
    button->setTitle(QStringLiteral("展开"));
    // The second title belongs to the selected state, so the owner switches the text by changing
    // the selection alone.
    button->setTitle(QStringLiteral("收起"), ui::Control::State::Selected);
    return button;
}

void JQXCommunityPages::detachTable(ui::TableView *table) {
    if (!table)
        return;
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

void JQXCommunityPages::tip(const QString &text, QWidget *view) {
    JQXLoading::JQXToolTipInWindow(text, view);
}
