#pragma once

#include "platform/ui/Animation.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class View;
class Window;

// A page: owns its root view, made on first use by view() (loadView, then viewDidLoad
// once), and hears when it appears and disappears. Containers (navigation and tab bar
// controllers) own their children; a presenting controller owns what it presents.
// A controller that a container lets go (popped, dismissed, replaced) is deleted on
// the next turn of the main queue unless someone took it by then (gave it a parent).
class ViewController : public QObject {
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    // FullScreen hides the presenter beneath what it presents; OverCurrentContext
    // leaves it on screen, so a page without a background of its own shows it through.
    enum class ModalPresentationStyle { FullScreen, OverCurrentContext };
    enum class MotionType { Shake };
    // Length of animated pushes, pops, presentations and dismissals.
    static constexpr qint64 kTransitionMs = 300;

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    View *view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    NavigationItem *navigationItem();
    TabBarItem *tabBarItem();
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }

    ViewController *parentViewController() const { return m_parentVC; }
    // The nearest container of that kind above this controller.
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    // The controller that presented this one (or the presented container holding it).
    ViewController *presentingViewController() const;
    // What this controller, or the container holding it, presents now.
    ViewController *presentedViewController() const;
    // The window showing this controller, if any.
    Window *window() const;

    // Shows `vc` over the whole window, sliding up when animated; the presenter
    // disappears beneath it. The completion runs on the main queue afterwards, only
    // while this controller lives. Presenting over a controller that already presents
    // another is refused (and `vc`, now without an owner, is deleted).
    void presentViewController(ViewController *vc, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller presents or, when it presents nothing, this
    // controller (or the presented container holding it); what the dismissed one
    // presents goes with it.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // How this controller shows when presented; FullScreen unless told.
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }

    Appearance appearance() const { return m_appearance; }
    bool isOnScreen() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }

    // Containers call these around a change of what shows; each callback runs once per
    // change and the children on screen hear it too.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Both at once, for changes without animation; safe if a callback deletes `vc`.
    static void changeAppearance(ViewController *vc, bool appearing);

    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // After the root view changed size.
    virtual void viewDidLayoutSubviews() {}

    // A device motion, offered to the controllers on screen in the front-most layer,
    // children before their containers; a controller that takes it answers true and
    // the ones above it never hear it. The default passes it on.
    virtual bool motionBegan(MotionType motion) {
        Q_UNUSED(motion);
        return false;
    }
    virtual bool motionEnded(MotionType motion) {
        Q_UNUSED(motion);
        return false;
    }
    virtual bool motionCancelled(MotionType motion) {
        Q_UNUSED(motion);
        return false;
    }

signals:
    void titleChanged();

protected:
    // Makes the root view; the default is a white View of the screen's size.
    virtual void loadView();
    virtual void viewDidLoad() {}
    // For loadView overrides; the controller owns the view.
    void setView(View *view);

    // Containment, for the containers.
    virtual QList<ViewController *> childViewControllersOnScreen() const { return {}; }
    virtual void layoutChildViews() {}
    QList<ViewController *> childViewControllers() const;
    void adoptChild(ViewController *child);
    // Lets go of a child: no longer ours, deleted soon unless taken.
    void releaseChild(ViewController *child);
    // Another container took `child`, or it is being destroyed (`alive` false: do not
    // call into it).
    virtual void childLeft(ViewController *child, bool alive) {
        Q_UNUSED(child);
        Q_UNUSED(alive);
    }

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Deletes a controller let go by its owner on the next main-queue turn, unless it
    // has a parent or a container by then.
    static void releaseLater(ViewController *vc);

private:
    friend class Window;

    ViewController *containmentRoot();
    const ViewController *containmentRoot() const;
    // Removes everything this controller presents at once (for replacements).
    void dismissPresentedNow();
    // Offers a motion to the controllers on screen under this one, children first;
    // true once one took it.
    bool deliverMotion(MotionType motion, bool (ViewController::*handler)(MotionType));
    void forgetChild(ViewController *child, bool alive);

    QPointer<View> m_view;
    const void *m_viewObject = nullptr; // identity only, never dereferenced
    bool m_loadingView = false;
    QString m_title;
    NavigationItem *m_navigationItem = nullptr;
    TabBarItem *m_tabBarItem = nullptr;
    QPointer<ViewController> m_parentVC;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    // Whether presenting m_presented made this controller disappear.
    bool m_presenterHidden = false;
    bool m_hidesBottomBar = false;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
    Animation m_presentation;
};

} // namespace ui
