/*
 * Stacks a full-size cover button under a picture panel that holds the caller's content view.
 * Showing the menu attaches it to the key window and places the panel; a page may then move it
 * into its own view. Tapping the cover dismisses it, which tells the delegate, hides the menu and
 * has it deleted. Dismissal is final: the showing and moving calls do nothing afterwards.
 */
#include "core/ui/views/HMPopMenu.h"

#include "core/ui/kit/PixelFrame.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/StretchableImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/Window.h"

namespace {

const char *const kPanelImage = "HMpopMenu";
const char *const kRoundPanelImage = "7BD4DB3E-EE17-4330-B692-DE7D19B25822";

} // namespace

HMPopMenu::HMPopMenu(QWidget *contentView) : ui::View(nullptr), m_contentView(contentView) {
    setObjectName(QStringLiteral("popMenuView"));
    m_cover = new ui::Button(this);
    m_cover->setObjectName(QStringLiteral("popMenuCoverButton"));
    m_cover->setBackgroundColor(Qt::transparent);
    m_cover->setAdjustsWhenHighlighted(false);
    m_cover->addAction([this] { coverClick(); });

    m_container = new StretchableImageView(this);
    m_container->setObjectName(QStringLiteral("popMenuContainerView"));
    m_container->setImage(resourceImage(QLatin1String(kPanelImage)));
    // Taps between the rows stay in the panel instead of reaching the cover.
    m_container->setTapAction([] {});
    // As a child of the panel the content is deleted along with the menu. If it is destroyed
    // earlier, the QPointer turns null and showInRect() skips it.
    if (m_contentView)
        m_contentView->setParent(m_container);
}

void HMPopMenu::showInRect(const QRectF &rect) {
    if (m_dismissed)
        return;
    ui::Window *window = ui::Window::keyWindow();
    if (!window)
        return;
    window->addOverlay(this);
    setGeometry(window->rect());
    m_container->setGeometry(pixelFrame(rect));
    if (m_contentView) {
        m_contentView->setParent(m_container);
        // Measured from the panel's corner, so just the size of `rect` counts: 120 by 200 gives a
        // content of 110 by 180.
        m_contentView->setGeometry(pixelFrame(QRectF(5, 12, rect.width() - 10, rect.height() - 20)));
        m_contentView->show();
    }
    m_cover->show();
    m_container->show();
    // The panel must lie above the cover, or taps on its rows would close the menu.
    m_container->raise();
}

void HMPopMenu::moveToView(QWidget *view) {
    if (!view || m_dismissed)
        return;
    // The panel keeps its place, now measured from the view's top; the cover fits the
    // view, where the taps that close the menu land.
    setParent(view);
    setGeometry(view->rect());
    // Qt hides a widget when its parent changes, so it has to be shown again.
    show();
    raise();
}

void HMPopMenu::dismiss() {
    if (m_dismissed)
        return;
    // Set before the delegate is told, so a dismiss() from inside the callback returns at once.
    // The callback may also delete the menu, hence the guarded pointer.
    m_dismissed = true;
    QPointer<HMPopMenu> self(this);
    if (HMPopMenuDelegate *d = m_delegate.get())
        d->popMenuDidDismissed(this);
    if (!self)
        return;
    hide();
    ui::deleteSoon(this);
}

void HMPopMenu::setBackground(const QPixmap &image) {
    m_container->setImage(image);
}

void HMPopMenu::setDimBackground(bool dim) {
    m_dimBackground = dim;
    // Dimming is black at 30 percent: 76.5 rounds to an alpha of 77.
    m_cover->setBackgroundColor(dim ? QColor(0, 0, 0, qRound(255 * 0.3)) : QColor(Qt::transparent));
}

// Shares the panel's picture with setBackground(), so the later call decides what shows. A
// position other than 0, 1 or 2 is stored but changes no picture.
void HMPopMenu::setArrowPosition(int position) {
    m_arrowPosition = position;
    switch (position) {
    case 0:
        m_container->setImage(resourceImage(QLatin1String(kRoundPanelImage)));
        m_container->setCornerRadius(10);
        break;
    case 1:
    case 2:
        m_container->setImage(resourceImage(QLatin1String(kPanelImage)));
        break;
    default:
        break;
    }
}

void HMPopMenu::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    // Keeps the cover over the whole menu in the window or in a page's view; the panel's frame is
    // left alone.
    m_cover->setGeometry(rect());
}
