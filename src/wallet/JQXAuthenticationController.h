#pragma once

#include "platform/ui/ViewController.h"

#include "platform/ui/Button.h"
#include <QPointer>

// Why the identity card has to be photographed before a withdrawal, and the way to
// the photos page. Shows the navigation controller's own bar while it is on top.
class JQXAuthenticationController : public ui::ViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("身份验证");

    explicit JQXAuthenticationController(QObject *parent = nullptr);
    ~JQXAuthenticationController() override;

    ui::Button *photoButton() const { return m_photoButton; }

    // Back to the withdrawal page.
    void leftButtonClick();
    // "拍二代身份证": a fresh photos page.
    void gotoPhoto();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupNavgationBar();
    void setupUI();

    QPointer<ui::Button> m_photoButton;
};
