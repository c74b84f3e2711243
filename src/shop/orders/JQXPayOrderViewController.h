#pragma once

#include "core/ui/Ownership.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "shop/orders/JQXPayOrderViewModel.h"

#include <QPointer>

// The pay-order page "支付订单", as far as its openers need it: it takes the view model
// that says what to pay. Its table and payment come with the orders and payment work.
class JQXPayOrderViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXPayOrderViewController(QObject *parent = nullptr) : ui::ViewController(parent) {
        setTitle(QStringLiteral("支付订单"));
    }

    JQXPayOrderViewModel *viewModel() const { return m_viewModel; }
    // Takes the view model.
    void setViewModel(JQXPayOrderViewModel *viewModel) { replaceOwned(this, m_viewModel, viewModel); }

protected:
    // The pages that open it may hide the system bar; this page needs its back button.
    void viewWillAppear(bool animated) override {
        Q_UNUSED(animated);
        if (ui::NavigationController *nav = navigationController())
            nav->setNavigationBarHidden(false, false);
    }

private:
    QPointer<JQXPayOrderViewModel> m_viewModel;
};
