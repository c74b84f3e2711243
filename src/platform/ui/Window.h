#pragma once

#include "platform/rx/Disposable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;

namespace ui {

class ViewController;

// The program's one window, of the phone's size. It shows the root controller, above
// it the presented controllers, and above those the overlay layer (alerts, action
// sheets, tips, progress). Its shake item and key belong to device::Shake; a shake of
// this window reaches the controllers on screen as a motion.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // Takes the controller; the one it replaces disappears and is deleted soon.
    void setRootViewController(ViewController *vc);
    ViewController *rootViewController() const;
    void makeKeyAndVisible();
    bool isKeyWindow() const { return s_key == this; }
    // The window made key last, else any window on screen.
    static Window *keyWindow();
    // The window a widget lies in.
    static Window *windowOf(const QWidget *widget);
    // Runs `fn` once the key window has drawn its first frame, so work that shows later
    // does not hold that frame back; posted at once when it has, or when none is shown.
    static void afterFirstFrame(std::function<void()> fn);

    QAction *shakeAction() const { return m_shakeAction; }
    // Escape and Alt+Left: the front page's back button when it was pushed, else the
    // close or cancel button of a presented page. False when there was none to press.
    bool goBack();

    // Puts a widget into the overlay layer, above pages and presented controllers.
    void addOverlay(QWidget *overlay);
    // Keeps the overlays above whatever was added last.
    void raiseOverlays();
    // A presented controller's view: the whole window, above the pages.
    void showPresentedView(QWidget *view);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRoot();
    // The motion begins and ends at once, offered to the controllers on screen in the
    // front-most layer (what is presented last, else the root).
    void deliverShake();

    QPointer<ViewController> m_root;
    QAction *m_shakeAction = nullptr;
    QAction *m_backAction = nullptr;
    QAction *m_closeAction = nullptr;
    rx::Disposable m_shakeObserver;
    bool m_drawn = false;
    std::vector<std::function<void()>> m_afterFirstFrame;
    static QPointer<Window> s_key;
};

} // namespace ui
