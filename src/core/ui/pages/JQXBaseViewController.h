#pragma once

#include "core/ui/pages/NavigationBarController.h"
#include "platform/ui/Button.h"

#include <QPointer>

#include <functional>

namespace ui {
class ProgressHUD;
} // namespace ui

// The base of the pages that draw their own 65-point navigation bar: the title
// set-up, timed messages over the navigation controller, and a back-to-top button
// for a long scrolling list.
class JQXBaseViewController : public NavigationBarController {
    Q_OBJECT
public:
    // How long a showMsg text stays.
    static constexpr qint64 kMessageMs = 1500;

    explicit JQXBaseViewController(QObject *parent = nullptr);
    ~JQXBaseViewController() override;

    // The title, this page as the bar's delegate, a white bar and both buttons shown
    // (the right one blank until the page gives it a picture or hides it).
    void configNavgationBar(const QString &title);

    // A text alone over the navigation controller (the page's own view without one)
    // for about 1.5 seconds.
    void showMsg(const QString &text);
    // A spinner with the text while `task` runs off the main thread; then, on the main
    // thread and only while the page lives, `finish` runs and the overlay goes.
    void showMsg(const QString &text, std::function<void()> task, std::function<void()> finish);

    // Shows the back-to-top button over a list scrolled more than two screens down,
    // hides it otherwise. Takes a ui::ScrollView or a list (ui::CollectionViewBase).
    virtual void scrollViewDidScroll(QWidget *scrollView);
    void backTop(ui::Button *button);

    QWidget *currentScrollView() const { return m_currentScrollView; }
    // The list the button returns to the top; a list (ui::CollectionViewBase) also
    // reports its scrolling to scrollViewDidScroll from then on.
    void setCurrentScrollView(QWidget *scrollView);
    ui::Button *backTopButton() const { return m_backTopBtn; }

protected:
    void viewDidLoad() override;

private:
    void get();
    QWidget *overlayHost();

    QPointer<ui::ProgressHUD> m_runHUD;
    QPointer<ui::Button> m_backTopBtn;
    QPointer<QWidget> m_currentScrollView;
    QMetaObject::Connection m_scrollConnection;
};
