#pragma once

#include "core/ui/pages/JQXBaseViewController.h"

namespace ui {
class Button;
class ImageView;
} // namespace ui

// A landing page offering to log in or to register: the logo, an advert picture and
// two buttons. Placed first in a navigation controller, it can be left only by the
// pages its buttons push.
class JQXLoginViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    explicit JQXLoginViewController(QObject *parent = nullptr);
    ~JQXLoginViewController() override;

    // "登录": pushes a new login page with a new view model.
    void loginCallBack();
    // "注册": pushes a new registration page with a new view model.
    void registerCallBack();
    // No way back from here.
    void leftButtonClick() override {}

    ui::Button *createBaceButton(const QString &title);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void configNavigationBar();
    void createBackgoundView();
    void createButton();

    ui::ImageView *m_logoView = nullptr;
};
