#pragma once

#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXRowsView.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXDrawMoneyViewModel.h"
#include <QJsonValue>
#include <QPointer>

// "我要提现": an amount of the balance, the identity check the server asks for, a
// confirmation, then the withdrawal.
class JQXDrawMoneyViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我要提现");
    static inline const QString kAmountRefusal = QStringLiteral("请输入正确的金额");
    static inline const QString kConfirmMessage = QStringLiteral("确认提现？");
    static inline const QString kCheckFailureTip = QStringLiteral("请检查网络设置");
    static inline const QString kCheckPath = QStringLiteral("trade/withdraw/checkBingdCard");
    static inline const QString kSelectedImage = QStringLiteral("orderCenter_selected");
    static inline const QString kUnselectedImage = QStringLiteral("orderCenter_unSelected");

    explicit JQXDrawMoneyViewController(QObject *parent = nullptr);
    ~JQXDrawMoneyViewController() override;

    QString surplusMoney() const { return m_surplusMoney; }
    // The balance as the balance page received it; set before the page loads.
    void setSurplusMoney(const QString &money) { m_surplusMoney = money; }
    JQXDrawMoneyViewModel *viewModel() const;
    // Takes the view model; set by the opener before the page loads.
    void setViewModel(JQXDrawMoneyViewModel *viewModel);

    JQXRowsView *moneyView() const { return m_moneyView; }
    ui::TextField *moneyTextField() const { return m_moneyTextField; }
    ui::Button *sureBtn() const { return m_sureBtn; }
    // The tag of the chosen amount button; 0 for none.
    int count() const { return m_count; }

    // "确认".
    void drawMoney();
    // A choice among amount buttons of the page's view, by their tags.
    void moneySelect(ui::Button *sender);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void configNavigationBar();
    void createUI();
    void checkAnswered(const QJsonValue &answer, const QString &amount);
    void confirmWithdrawal(const QString &amount);
    void updateSureButton();
    void withdrawalAnswered(const QVariant &nil);
    void requestFailed(const rx::Error &error);

    QString m_surplusMoney;
    ViewModelBinding<JQXDrawMoneyViewModel> m_viewModel;
    QPointer<JQXRowsView> m_moneyView;
    QPointer<ui::TextField> m_moneyTextField;
    QPointer<ui::Button> m_sureBtn;
    int m_count = 0;
    bool m_checking = false;
    rx::Disposable m_check;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
