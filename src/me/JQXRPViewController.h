#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class WebView;
}

// "人品值": the character-value page of the community host, under the navigation
// controller's own bar, loaded once.
class JQXRPViewController : public ui::ViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("人品值");
    explicit JQXRPViewController(QObject *parent = nullptr);

    QString url() const;
    ui::WebView *webView() const;
    void leftButtonClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupNavgationBar();
    void loadwebView();

    QPointer<ui::WebView> m_webView;
};
