#pragma once

#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXRowsView.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "wallet/JQXBalanceViewModel.h"
#include <QPointer>

// "我的零钱": the balance and the frozen money, the withdrawal records, and the start
// of a withdrawal: the withdrawal page once the payout channel is bound, else the
// pass code that binds it.
class JQXBalanceViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我的零钱");
    static inline const QString kLowBalanceRefusal = QStringLiteral("提现金额不足，不能提现！");
    static inline const QString kPassCodePrefix = QStringLiteral("口令号：");

    explicit JQXBalanceViewController(QObject *parent = nullptr);
    ~JQXBalanceViewController() override;

    JQXBalanceViewModel *viewModel() const;
    // Takes the view model; set by the opener before the page loads.
    void setViewModel(JQXBalanceViewModel *viewModel);

    JQXRowsView *balanceMoneyView() const { return m_balanceMoneyView; }
    JQXRowsView *frozenMoneyView() const { return m_frozenMoneyView; }
    JQXRowsView *recordView() const { return m_recordView; }
    ui::Button *drawButton() const { return m_drawButton; }
    ui::View *bgView() const { return m_bgView; }
    ui::Label *commandLabel() const { return m_commandLabel; }

    void getSurplusMoney();
    // "我要提现".
    void drawMoneyButton();
    // Opens the withdrawal records.
    void rightButtonClick() override;
    // A touch that no control takes hides the pass-code panel.
    void touchesBegan();
    ui::Label *createBaceLabel(const QString &text);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showPassCodePanel();
    void configNavigationBar();
    void createUI();
    void creatView();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void drawCodeArrived();

    ViewModelBinding<JQXBalanceViewModel> m_viewModel;
    QPointer<JQXRowsView> m_balanceMoneyView;
    QPointer<JQXRowsView> m_frozenMoneyView;
    QPointer<JQXRowsView> m_recordView;
    QPointer<ui::Button> m_drawButton;
    QPointer<ui::View> m_bgView;
    QPointer<ui::Label> m_commandLabel;
    // What the pass-code panel hid of the page, shown again when it goes.
    QList<QPointer<QWidget>> m_underPanel;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
