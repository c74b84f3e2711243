#include "me/JQXMyAccountViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "core/ui/Ownership.h"
#include "me/JQXMyAccountViewModel.h"
#include "platform/ui/View.h"

JQXMyAccountViewController::JQXMyAccountViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("关于我"));
}

JQXMyAccountViewController::~JQXMyAccountViewController() = default;

JQXMyAccountViewModel *JQXMyAccountViewController::viewModel() const {
    return m_viewModel;
}

void JQXMyAccountViewController::setViewModel(JQXMyAccountViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXMyAccountViewController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
}
