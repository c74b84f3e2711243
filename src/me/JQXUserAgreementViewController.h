#pragma once

#include "core/ui/pages/JQXBaseViewController.h"

#include <QPointer>

namespace ui {
class WebView;
}

// The user agreement ("用户协议"), read from the program's own page html/zhuce.html.
class JQXUserAgreementViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    explicit JQXUserAgreementViewController(QObject *parent = nullptr);
    ~JQXUserAgreementViewController() override;

    ui::WebView *webView() const;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<ui::WebView> m_webView;
};
