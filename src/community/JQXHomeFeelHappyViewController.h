/*
 * Declares the container of the two pages and the title controls that switch them. viewDidLoad
 * creates the pages and controls, the layout hook sizes the scroll view, and a tap enters through
 * changeView. The accessors give null before the view has loaded or once the object they name is
 * destroyed.
 */
#pragma once

#include "platform/ui/ViewController.h"

#include "community/JQXHappyViewController.h"
#include "community/JQXHomeFeelingViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include <QPointer>

// The root page of the "rez" tab: "故乡社区" (the home-feeling page) and "开心一刻"
// (the service's site) side by side, switched only by the two title buttons.
class JQXHomeFeelHappyViewController : public ui::ViewController {
    Q_OBJECT
public:
    // changeView tells the buttons apart by tag, so the two values must differ.
    static constexpr int kHometownTag = 24;
    static constexpr int kHappyTag = 25;

    explicit JQXHomeFeelHappyViewController(QObject *parent = nullptr);
    ~JQXHomeFeelHappyViewController() override;

    ui::Button *hometown() const { return m_hometown; }
    ui::Button *happytime() const { return m_happytime; }
    ui::View *headscroll() const { return m_headscroll; }
    ui::View *headview() const { return m_headview; }
    ui::ScrollView *tableScroll() const { return m_tableScroll; }
    JQXHomeFeelingViewController *homefeel() const { return m_homefeel; }
    JQXHappyViewController *happy() const { return m_happy; }

    // Reads only the button's tag. A null button, or a call before the scroll view exists, does
    // nothing.
    void changeView(ui::Button *button);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    QList<ui::ViewController *> childViewControllersOnScreen() const override;

private:
    void buildTitleView();
    void pageScrolled();

    // These pointers watch without owning: they turn null when the object is deleted elsewhere.
    QPointer<ui::Button> m_hometown;
    QPointer<ui::Button> m_happytime;
    QPointer<ui::View> m_headscroll;
    QPointer<ui::View> m_headview;
    QPointer<ui::ScrollView> m_tableScroll;
    QPointer<JQXHomeFeelingViewController> m_homefeel;
    QPointer<JQXHappyViewController> m_happy;
};
