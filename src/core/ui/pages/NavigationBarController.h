#pragma once

#include "core/ui/pages/BaseViewController.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/rx/Disposable.h"

#include <QPointer>

// A page with its own navigation bar at the top of its view: the back arrow when it
// is not the root of its navigation stack, and the default back behaviour.
class NavigationBarController : public BaseViewController, public NavigatonBarViewDelegate {
    Q_OBJECT
public:
    // Posted by the application delegate when the program returns to the foreground.
    static const QString kWillEnterForegroundNotification;

    explicit NavigationBarController(QObject *parent = nullptr);
    ~NavigationBarController() override;

    // Made when the view loads.
    NavigatonBarView *navigationBarView() const { return m_navigationBarView; }

    // Pops the page, animated; pages override it to go elsewhere.
    void leftButtonClick() override;
    void rightButtonClick() override {}

    // Kept for the pages; this desktop has no swipe-back gesture to switch off.
    bool closeInteractiveGesture() const { return m_closeInteractiveGesture; }
    void setCloseInteractiveGesture(bool close) { m_closeInteractiveGesture = close; }
    // A hint that the page may reload when it shows again: set when the view loads
    // and when the page left for a page of its own kind, cleared by a return to the
    // foreground.
    bool isCanRefresh() const { return m_isCanRefresh; }
    void setIsCanRefresh(bool can) { m_isCanRefresh = can; }

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<NavigatonBarView> m_navigationBarView;
    bool m_closeInteractiveGesture = false;
    bool m_isCanRefresh = false;
    rx::DisposeBag m_bag; // last: ends the observers first
};
