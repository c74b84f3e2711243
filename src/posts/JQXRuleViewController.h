/*
 * A posts page around a single web view, which is created when the view loads, so webView()
 * answers null before that.
 */
#pragma once

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"
#include "posts/JQXPostPages.h"

#include <QPointer>

// "发帖规则": the community's posting rules, a page the community host serves.
class JQXRuleViewController : public JQXPostsPage {
    Q_OBJECT
public:
    explicit JQXRuleViewController(QObject *parent = nullptr);
    ~JQXRuleViewController() override;

    static QString rulesAddress();
    ui::WebView *webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void loadwebView();

    // Guarded and not owning: it turns null when the web view is destroyed.
    QPointer<ui::WebView> m_webView;
};
