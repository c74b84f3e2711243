#pragma once

#include "core/ui/pages/JQXBaseViewController.h"
#include "core/ui/views/JQXCountDownButton.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXSellMyPeachViewModel.h"
#include <QPointer>

// "我要卖桃": how many ordinary peaches to sell, a voice code to the bound phone,
// then the sale; a sale that goes through returns to the my-peaches page.
class JQXSellPeachViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我要卖桃");
    static inline const QString kNoCountRefusal = QStringLiteral("请输入卖桃数量");
    static inline const QString kEmptyRefusal = QStringLiteral("数量或者验证码不能为空");
    // How long the success tip shows before the page goes back.
    static constexpr qint64 kBackDelayMs = 2000;

    explicit JQXSellPeachViewController(QObject *parent = nullptr);
    ~JQXSellPeachViewController() override;

    JQXSellMyPeachViewModel *viewModel() const;
    // Takes the view model; set by the opener before the page loads.
    void setViewModel(JQXSellMyPeachViewModel *viewModel);
    QString peachCount() const { return m_peachCount; }
    void setPeachCount(const QString &count) { m_peachCount = count; }

    ui::TextField *sellCountField() const { return m_sellCountField; }
    JQXCountDownButton *verificationBtn() const { return m_verificationBtn; }
    ui::TextField *verificationField() const { return m_verificationField; }
    ui::Button *sellBtn() const { return m_sellBtn; }
    ui::Label *phoneLabel() const { return m_phoneLabel; }

    // "卖桃".
    void sellPeach();
    void sellPeachGet();
    void showLoginView();

protected:
    void viewDidLoad() override;

private:
    void configNavgationBar();
    void createUI();
    ui::TextField *createBaceTextField(const QString &placeholder, QWidget *parent);
    void codeButtonTouched(JQXCountDownButton *button);
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);

    QString m_peachCount;
    ViewModelBinding<JQXSellMyPeachViewModel> m_viewModel;
    QPointer<ui::TextField> m_sellCountField;
    QPointer<JQXCountDownButton> m_verificationBtn;
    QPointer<ui::TextField> m_verificationField;
    QPointer<ui::Button> m_sellBtn;
    QPointer<ui::Label> m_phoneLabel;
    platform::ScopedTimer m_backTimer;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
