#pragma once

#include "platform/rx/Disposable.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

class JQXRootViewModel;
struct JQXRootModel;

namespace ui {
class Window;
}

// The window's first content: it asks for the current version, then shows the
// new-feature guide on the first run of a version or enters the tab bar at once. The
// version answer may come later, over the guide or the tab bar; the page stays alive
// (its navigation controller is kept) to take it.
class JQXRootViewController : public ui::ViewController {
    Q_OBJECT
public:
    // The version the check reports as ours.
    static constexpr int kVersionCode = 6;
    static const QStringList &guideImageNames();

    explicit JQXRootViewController(QObject *parent = nullptr);
    ~JQXRootViewController() override;

    JQXRootViewModel *viewModel() const;
    // Takes the view model.
    void setViewModel(JQXRootViewModel *viewModel);
    // The window whose root this page replaces.
    ui::Window *rootWindow() const;
    void setWindow(ui::Window *window);

    // A new tab bar becomes the window's root.
    void enter();
    bool hasEntered() const { return m_entered; }

protected:
    void viewDidLoad() override;

private:
    void contentUpdated(const QVariant &tag);
    void checkFailed();
    void offerUpdate(const JQXRootModel &model);
    void showAdvert(const QStringList &pictures);
    void replaceWindowRoot(ui::ViewController *next);
    void showTip(const QString &text);

    QPointer<JQXRootViewModel> m_viewModel;
    QPointer<ui::Window> m_window;
    bool m_entered = false;
    bool m_awaitingSession = false;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
