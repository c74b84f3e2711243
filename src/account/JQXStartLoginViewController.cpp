#include "account/JQXStartLoginViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "account/JQXStartLoginViewModel.h"
#include "app/Ownership.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

JQXStartLoginViewController::JQXStartLoginViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("登录"));
}

JQXStartLoginViewController::~JQXStartLoginViewController() = default;

JQXStartLoginViewModel *JQXStartLoginViewController::viewModel() const {
    return m_viewModel;
}

void JQXStartLoginViewController::setViewModel(JQXStartLoginViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXStartLoginViewController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
    QPointer<JQXStartLoginViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
        QStringLiteral("关闭"),
        [self] {
            if (self)
                self->close();
        },
        QStringLiteral("closeButton")));
}

void JQXStartLoginViewController::close() {
    dismissViewController(true);
}
