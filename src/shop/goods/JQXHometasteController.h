#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "shop/goods/JQXBackControllerController.h"
#include "shop/goods/JQXHTFreshViewController.h"

#include <QPointer>

// The root page of the "家乡味" tab: two pages side by side in a horizontal pager,
// switched by the two titles of the navigation bar, "dezo" (the region picture that
// opens the goods) and "美味到家" (fresh produce). It asks for a login once, when it
// is first shown.
class JQXHometasteController : public ui::ViewController {
    Q_OBJECT
public:
    enum Tag { kBackTag = 24, kShopTag = 25, kPagerTag = 2 };

    explicit JQXHometasteController(QObject *parent = nullptr);
    ~JQXHometasteController() override;

    ui::Button *back() const { return m_back; }
    ui::Button *shop() const { return m_shop; }
    ui::View *headscroll() const { return m_headscroll; }
    ui::View *headview() const { return m_headview; }
    ui::ScrollView *tableScroll() const { return m_tableScroll; }
    JQXBackControllerController *backController() const { return m_backController; }
    JQXHTFreshViewController *freshController() const { return m_freshController; }

    // The titles' action: "dezo" shows the first page, the other title the second.
    void changeView(ui::Button *sender);
    // The titles and underlines follow the pager, switching at half a page.
    void scrollViewDidScroll(ui::ScrollView *scrollView);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    QList<ui::ViewController *> childViewControllersOnScreen() const override;

private:
    void setupNavigationItem();
    void setupScrolleview();

    QPointer<ui::Button> m_back;
    QPointer<ui::Button> m_shop;
    QPointer<ui::View> m_headscroll;
    QPointer<ui::View> m_headview;
    QPointer<ui::ScrollView> m_tableScroll;
    QPointer<JQXBackControllerController> m_backController;
    QPointer<JQXHTFreshViewController> m_freshController;
};
