/*
 * Declares a page that is controller, table data source, table delegate and share delegate in one
 * object, so table and share view call back into the page itself. Its views are kept as QPointer
 * members that turn null when the widget is destroyed, which lets the inline getters hand them out
 * without owning them. Answers from the view model come back through one handler for content and
 * one for errors.
 */
#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include "me/JQXMyAccountViewModel.h"
namespace ui {
// Forward declarations are enough here, because the header keeps these types as QPointer members
// and calls nothing on them.
class Button;
class ImageView;
class Label;
} // namespace ui

// The root page of the "关于我" tab: its own title bar, the user header, the order block
// and the menu.
class JQXMyAccountViewController : public JQXBaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ShareBottomViewDelegate {
    Q_OBJECT
public:
    static inline const QString kWaitText = QStringLiteral("敬请期待");
    // In milliseconds, so 2000 gives the two seconds promised at pressBtn.
    static constexpr qint64 kWaitMs = 2000;

    explicit JQXMyAccountViewController(QObject *parent = nullptr);
    ~JQXMyAccountViewController() override;

    JQXMyAccountViewModel *viewModel() const;
    // Takes the view model; set before the page shows.
    void setViewModel(JQXMyAccountViewModel *viewModel);

    // Null before the table has been made and again after it is destroyed, so callers must check
    // the result.
    ui::TableView *tableView() const { return m_tableView; }
    void showLoginView();
    // The address row: the login gate without a user, else the user's addresses.
    void myAddressClick();
    void myOrderClick();
    // A shortcut: "敬请期待" over the whole window for two seconds.
    void pressBtn(int index);
    void headerViewClick();
    void gotoPersonalHTML5();
    void gotoRPViewController();
    void startShare();
    void dismissBG();
    void sendShareBtnWithView(JQXShareBottomView *view, int index) override;

    // Like tableView(), these three can return null: a QPointer starts empty and clears itself
    // when its widget goes.
    ui::View *addressRowView() const { return m_addressRow; }
    ui::View *waitView() const { return m_bgView; }
    JQXShareBottomView *shareView() const { return m_shareView; }

    int numberOfSections(ui::TableView *tableView) override;
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeader(ui::TableView *tableView, int section) override;
    QWidget *viewForHeader(ui::TableView *tableView, int section) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    // "优惠收藏": the collected offers, with the tab bar hidden.
    void openCollectedOffers();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void configNavigationBar();
    void createTableView();
    void createUserInfo();
    void placeVerdict();
    void createMyOrderView();
    void requsetPersonalInfo();
    // The tag says what arrived: the view model announces the user's information as kPersonalInfo
    // and the order counts with an empty tag.
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void clearCache();
    void setRpBtnColorWithRp(const QString &credit);

    ViewModelBinding<JQXMyAccountViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_headerView;
    QPointer<ui::View> m_preview;
    QPointer<ui::View> m_addressRow;
    QPointer<ui::ImageView> m_logoView;
    QPointer<ui::Label> m_nickNameLabel;
    QPointer<ui::Button> m_gradeBtn;
    QPointer<ui::Button> m_integralBtn;
    QPointer<ui::Label> m_rpLabel;
    QPointer<ui::Label> m_accountLabel;
    QPointer<ui::Label> m_todayGxLabel;
    QPointer<ui::Button> m_rpBtn;
    QPointer<ui::View> m_bgView;
    QPointer<JQXShareBottomView> m_shareView;
    platform::ScopedTimer m_waitTimer;
    rx::DisposeBag m_bag;
};
