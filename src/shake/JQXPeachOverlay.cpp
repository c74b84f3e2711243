/*
 * Builds one overlay in the key window, gives it the amount and the tap handler, and takes it down
 * on request. A tap only runs the caller's handler, so the holder has to call remove() to make the
 * overlay go.
 */
#include "shake/JQXPeachOverlay.h"

#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "shake/JQXPeach.h"

JQXPeachOverlay::JQXPeachOverlay(QWidget *window) : ui::View(window) {
    setObjectName(QStringLiteral("peachBackView"));
    setBackgroundColor(QColor(0, 0, 0, qRound(255 * 0.2)));
    setUserInteractionEnabled(true);
    setFrame(QRectF(ui::Screen::bounds()));
    m_peachView = new JQXPeach(this);
    m_peachView->setFrame(QRectF((width() - JQXPeach::kWidth) / 2, (height() - JQXPeach::kHeight) / 2, JQXPeach::kWidth,
                                 JQXPeach::kHeight));
    // Created after the peach view, so Qt stacks it on top and it receives the taps over that
    // area.
    m_closeBtn = new ui::Button(this);
    m_closeBtn->setObjectName(QStringLiteral("peachCloseButton"));
    m_closeBtn->setFrame(m_peachView->frame());
}

JQXPeachOverlay *JQXPeachOverlay::show(const QString &money, std::function<void()> closeTapped) {
    ui::Window *window = ui::Window::keyWindow();
    if (!window)
        return nullptr;
    auto *overlay = new JQXPeachOverlay(window);
    overlay->m_peachView->setMoney(money);
    QPointer<JQXPeachOverlay> self(overlay);
    overlay->m_closeBtn->addAction([self, closeTapped = std::move(closeTapped)] {
        if (self && closeTapped)
            closeTapped();
    });
    window->addOverlay(overlay);
    return overlay;
}

void JQXPeachOverlay::remove() {
    if (m_removed)
        return;
    m_removed = true;
    // Hidden at once but deleted later, because the call can come from the close button's own
    // action and that button is a child of this view.
    hide();
    deleteLater();
}
