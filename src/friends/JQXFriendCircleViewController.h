#pragma once

#include "core/nav/PageRouter.h"
#include "core/ui/views/HMPopMenu.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "friends/JQXFriendsPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <functional>

namespace ui {
class ScrollView;
} // namespace ui

// The root page of the "diz" tab: the conversation list, the friend circle, the
// contacts and the tribes side by side under a strip of four tabs, and the "+" menu.
class JQXFriendCircleViewController : public ui::ViewController, public ShareBottomViewDelegate {
    Q_OBJECT
public:
    // The person search of "添加老乡", the messaging page; none while messaging's pages
    // are not installed.
    static ui::ViewController *searchContactPage();

    static constexpr int kItemTag = 10000;
    static constexpr int kHighlightTag = 10004;

    explicit JQXFriendCircleViewController(QObject *parent = nullptr);
    ~JQXFriendCircleViewController() override;

    void setClickCancelBlock(std::function<void()> block) { m_clickCancelBlock = std::move(block); }
    // The search-bar delegate: a search bar that ends editing runs the cancel block.
    bool searchBarShouldBeginEditing() const { return true; }
    void searchBarTextDidEndEditing();

    // Tab k (0 to 3) tapped.
    void pressBtn(int k);
    int selectedTab() const { return m_selected; }
    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::ViewController *tableViewController() const { return m_tableViewController; }
    ui::ViewController *circleVC() const { return m_circleVC; }
    ui::ViewController *addressBookVC() const { return m_addressBookVC; }
    ui::ViewController *tribeVC() const { return m_tribeVC; }
    HMPopMenu *popView() const { return m_popView; }
    JQXShareBottomView *shareView() const { return m_shareView; }

    void rightBarButtonClick();
    void friendButtonClick();
    void circleButtonClick();
    void setButtonClick();
    void startShare();
    void showLoginView();
    void sendShareBtnWithView(JQXShareBottomView *view, int index) override;

    // The reminder pop-up nothing opens: built and shown by whoever wants it.
    HMPopMenu *showPopAlertView();
    HMPopMenu *popAlertView() const { return m_popAlertView; }
    QString isSelectedVoice() const { return m_isSelectedVoice; }
    QString isSelectedShake() const { return m_isSelectedShake; }
    void voiceButtonClick();
    void shockButtonClick();
    void popAlertViewClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // The page of the chosen tab comes and goes with this one: back from a page pushed
    // over it (the circle's composer), the circle reads its posts again.
    QList<ui::ViewController *> childViewControllersOnScreen() const override;

private:
    void addheadView();
    void addSubviews();
    void layoutPager();
    void placePage(ui::ViewController *page, int k);
    // The hosted page, or a plain page of that title while its feature is not installed.
    ui::ViewController *hostedPage(nav::PageId<> id, const QString &title);
    static bool isStandIn(const ui::ViewController *page);
    // The conversation list in place of the tip, once the messaging kit can make it.
    void showConversationsOnceThere();
    QString kitStartKey() const;
    void addCircle();
    void addAddressView();
    void dropPage(QPointer<ui::ViewController> &page);
    QWidget *creatPopContentView();
    QWidget *creatPopAlertView();
    void toggle(QString &pending, ui::Button *button);

    ui::View *m_headerView = nullptr;
    ui::ScrollView *m_scrollView = nullptr;
    QPointer<ui::ViewController> m_tableViewController;
    QPointer<ui::ViewController> m_circleVC;
    QPointer<ui::ViewController> m_addressBookVC;
    QPointer<ui::ViewController> m_tribeVC;
    QPointer<HMPopMenu> m_popView;
    QPointer<JQXShareBottomView> m_shareView;
    QPointer<HMPopMenu> m_popAlertView;
    QPointer<ui::Button> m_voiceButton;
    QPointer<ui::Button> m_shockButton;
    QString m_isSelectedVoice;
    QString m_isSelectedShake;
    std::function<void()> m_clickCancelBlock;
    int m_selected = 0;
    JQXDarkBar m_darkBar;
};
