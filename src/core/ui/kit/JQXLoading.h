#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class JQXToolLoadingView;

namespace ui {
class ProgressHUD;
}

// The one entry point of the pages for tips and loading overlays. A tip is a short
// text in a dark box that closes by itself; a newer tip replaces an earlier one and
// stays its own full time. The activity overlay stays until the page hides it.
class JQXLoading : public QObject {
    Q_OBJECT
public:
    static constexpr double kTipSeconds = 2.0;
    // What the activity overlay says, whatever title the caller passes.
    static const QString &activityTitle();
    // The loading pictures "refresh24.jpg" down to "refresh1.jpg", which the overlay and
    // the lists' pull-down headers animate.
    static const QList<QPixmap> &loadingFrames();

    static JQXLoading &sharedManager();
    // The one view behind the tips and the loading box; made again if its host took it
    // down with itself.
    JQXToolLoadingView *getJQXToolLoadingView();

    // Tips in a view, or in the key window; 2 seconds unless told.
    static void JQXToolTipInWindow(const QString &text, QWidget *view);
    static void JQXToolTipInWindow(const QString &text, double seconds, QWidget *view);
    static void JQXToolTipInWindow(const QString &text);
    static void JQXToolTipInWindow(const QString &text, double seconds);
    // The window that holds the keyboard: on this desktop, the key window.
    static void JQXToolTipInKeyboardWindow(const QString &text);
    // Title and detail in a text-only overlay over the key window for `seconds`.
    static ui::ProgressHUD *JQXToolTipInWindowTitle(const QString &title, const QString &detail, double seconds);

    // The animated loading picture over the view; each call stacks a new overlay, and
    // each needs its own hide. `title` is not shown (see activityTitle()).
    static ui::ProgressHUD *showActivityViewFromHUDTitle(const QString &title, QWidget *view);
    // Hides the overlay added last over the view; nothing without one.
    static void hideHUDAnimated(bool animated, QWidget *view);

    // The loading box with a spinner in the key window; with a close block it offers a
    // close button, and the block runs when the box closes.
    static void JQXLoadingInWindow(const QString &title, std::function<void()> close);
    // Takes the tool view down at once.
    static void JQXHideInWindow();

private:
    JQXLoading() = default;
    static qint64 toMs(double seconds);

    QPointer<JQXToolLoadingView> m_loadingView;
};
