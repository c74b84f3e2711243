/*
 * Offers static calls for tips and loading overlays, built on two separate mechanisms. Tips and
 * the loading box share a single tool view, made on demand and held by the shared manager. The
 * activity overlay and the title-and-detail notice are progress HUDs, a new one per call. The
 * shorter tip calls only fill in the time or the window and end in the call that takes all three
 * arguments.
 */
#include "core/ui/kit/JQXLoading.h"

#include "core/ui/kit/JQXToolLoadingView.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"

#include <QPixmap>

#include <cmath>

namespace {

// Both the number of pictures and the highest number in their names.
constexpr int kLoadingFrames = 24;
constexpr qint64 kLoadingCycleMs = 1000;

} // namespace

// Counted down from the last: 24, 23 ... 1.
const QList<QPixmap> &JQXLoading::loadingFrames() {
    // Loaded once, at the first call, which must come after the GUI application exists because
    // pixmaps need it.
    static const QList<QPixmap> frames = [] {
        QList<QPixmap> out;
        for (int i = kLoadingFrames; i >= 1; --i) {
            const QPixmap frame(platform::Resources::imagePath(QStringLiteral("refresh%1.jpg").arg(i)));
            // A picture that cannot be loaded is left out, so the list may be shorter than 24 or
            // even empty.
            if (!frame.isNull())
                out.append(frame);
        }
        return out;
    }();
    return frames;
}

const QString &JQXLoading::activityTitle() {
    static const QString title = QStringLiteral("正在载入数据...");
    return title;
}

JQXLoading &JQXLoading::sharedManager() {
    static JQXLoading *instance = new JQXLoading; // lives as long as the program
    return *instance;
}

JQXToolLoadingView *JQXLoading::getJQXToolLoadingView() {
    // The guarded pointer turns null when a host deletes the view along with itself, so this one
    // test covers both the first use and a lost view.
    if (!m_loadingView)
        m_loadingView = new JQXToolLoadingView;
    return m_loadingView;
}

qint64 JQXLoading::toMs(double seconds) {
    // 2.0 gives 2000. Zero, negative values and NaN all fail the comparison and give 0.
    return seconds > 0 ? qint64(std::llround(seconds * 1000)) : 0;
}

void JQXLoading::JQXToolTipInWindow(const QString &text, double seconds, QWidget *view) {
    // Also the path taken when there is no key window: the tip is dropped before a tool view is
    // made for it.
    if (!view)
        return;
    sharedManager().getJQXToolLoadingView()->showToolTip(text, seconds, view);
}

void JQXLoading::JQXToolTipInWindow(const QString &text, QWidget *view) {
    JQXToolTipInWindow(text, kTipSeconds, view);
}

void JQXLoading::JQXToolTipInWindow(const QString &text) {
    JQXToolTipInWindow(text, kTipSeconds, ui::Window::keyWindow());
}

void JQXLoading::JQXToolTipInWindow(const QString &text, double seconds) {
    JQXToolTipInWindow(text, seconds, ui::Window::keyWindow());
}

void JQXLoading::JQXToolTipInKeyboardWindow(const QString &text) {
    JQXToolTipInWindow(text, kTipSeconds, ui::Window::keyWindow());
}

ui::ProgressHUD *JQXLoading::JQXToolTipInWindowTitle(const QString &title, const QString &detail, double seconds) {
    ui::ProgressHUD *hud = ui::ProgressHUD::add(ui::Window::keyWindow(), title);
    // No overlay was added; the null goes on to the caller, who must check before using the
    // result.
    if (!hud)
        return nullptr;
    hud->setMode(ui::ProgressHUD::Mode::Text);
    hud->setDetail(detail);
    hud->hideAfter(toMs(seconds));
    return hud;
}

ui::ProgressHUD *JQXLoading::showActivityViewFromHUDTitle(const QString &title, QWidget *view) {
    Q_UNUSED(title);
    ui::ProgressHUD *hud = ui::ProgressHUD::add(view);
    if (!hud)
        return nullptr;
    auto *picture = new ui::ImageView;
    picture->setObjectName(QStringLiteral("loadingImageView"));
    const QList<QPixmap> &frames = loadingFrames();
    // Without frames the overlay still appears, with an empty picture; first() must not be called
    // on an empty list.
    if (!frames.isEmpty()) {
        picture->setImage(frames.first());
        // The picture takes the size of the first frame.
        picture->resize(frames.first().size());
        picture->setAnimationImages(frames);
        picture->setAnimationDuration(kLoadingCycleMs);
        picture->setAnimationRepeatCount(0);
        picture->startAnimating();
    }
    hud->setCustomView(picture);
    hud->setMode(ui::ProgressHUD::Mode::Custom);
    hud->setDimsBackground(false);
    // An alpha of 77 out of 255 makes the box about 30% black.
    hud->setBoxColor(QColor(0, 0, 0, 77));
    hud->setTitleColor(Qt::black);
    // The overlay's title font is its own; the loading text is the small one.
    if (auto *label = hud->findChild<ui::Label *>(QStringLiteral("progressHUDTitleLabel")))
        label->setFont(ui::Font::systemFont(12));
    hud->setTitle(activityTitle());
    return hud;
}

void JQXLoading::hideHUDAnimated(bool animated, QWidget *view) {
    ui::ProgressHUD::hide(view, animated);
}

void JQXLoading::JQXLoadingInWindow(const QString &title, std::function<void()> close) {
    QWidget *window = ui::Window::keyWindow();
    // Without a key window nothing is shown, and `close` is discarded without being run.
    if (!window)
        return;
    sharedManager().getJQXToolLoadingView()->showLoading(title, std::move(close), window);
}

void JQXLoading::JQXHideInWindow() {
    // Reads the pointer directly, because getJQXToolLoadingView would create a view just to take
    // it down.
    if (auto *view = sharedManager().m_loadingView.data())
        view->removeFromSuperview();
}
