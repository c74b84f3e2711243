#pragma once

#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXRowsView.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/ui/Button.h"
#include "wallet/JQXMyPeachViewModel.h"
#include <QPointer>

// "我的蟠桃": the peaches by grade with their unit prices, the selling notice, and
// the way to the sell page once the server's sell check passes.
class JQXMyPeachViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我的蟠桃");
    static inline const QString kNoticeTitle = QStringLiteral("卖桃公告");
    static inline const QString kNoticePath = QStringLiteral("public/getnotice");

    explicit JQXMyPeachViewController(QObject *parent = nullptr);
    ~JQXMyPeachViewController() override;

    JQXMyPeachViewModel *viewModel() const;
    // Takes the view model; set by the opener before the page loads.
    void setViewModel(JQXMyPeachViewModel *viewModel);

    JQXRowsView *norPeach() const { return m_norPeach; }
    JQXRowsView *hundredPeach() const { return m_hundredPeach; }
    JQXRowsView *thousandPeach() const { return m_thousandPeach; }
    JQXRowsView *tenThousandPeach() const { return m_tenThousandPeach; }
    JQXRowsView *freezePeach() const { return m_freezePeach; }
    ui::Button *sellButton() const { return m_sellButton; }

    void getRequestPeach();
    // "我要卖桃": the sell check.
    void sellPeachButton();
    // Opens the selling notice.
    void announcementButtonClick();
    void showLoginView();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void configNavigationBar();
    void createUI();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void openSellPage();

    ViewModelBinding<JQXMyPeachViewModel> m_viewModel;
    QPointer<JQXRowsView> m_norPeach;
    QPointer<JQXRowsView> m_hundredPeach;
    QPointer<JQXRowsView> m_thousandPeach;
    QPointer<JQXRowsView> m_tenThousandPeach;
    QPointer<JQXRowsView> m_freezePeach;
    QPointer<ui::Button> m_sellButton;
    // The ordinary peaches of the last good answer: what a sale sells.
    QString m_sellableCount;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
