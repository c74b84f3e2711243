/*
 * Passes page messages on to the tip and alert widgets; the two failure calls first hide an
 * overlay, then show a tip in the same view.
 */
#include "core/ui/kit/Feedback.h"

#include "core/net/Failure.h"
#include "core/ui/kit/JQXLoading.h"
#include "platform/ui/AlertController.h"

void Feedback::tip(const QString &text, QWidget *view) {
    JQXLoading::JQXToolTipInWindow(text, view);
}

void Feedback::showNetworkFailure(QWidget *view) {
    JQXLoading::hideHUDAnimated(true, view);
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view);
}

void Feedback::showFailure(const rx::Error &error, QWidget *view) {
    // Takes down one overlay per call, the last one added; a page that stacked two must hide the
    // other itself.
    JQXLoading::hideHUDAnimated(true, view);
    JQXLoading::JQXToolTipInWindow(Failure::tipFor(error), view);
}

void Feedback::alert(ui::ViewController *from, const QString &title, const QString &message) {
    auto *alert = new ui::AlertController(title, message);
    alert->addAction(kOk);
    alert->present(from);
}
