#include "posts/JQXSendFlowerViewController.h"

#include "community/JQXCommunityPages.h"
#include "core/ui/Ownership.h"
#include "platform/ui/NavigationItem.h"
#include "posts/JQXSendFlowerViewModel.h"

JQXSendFlowerViewController::JQXSendFlowerViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("送桃"));
}

JQXSendFlowerViewController::~JQXSendFlowerViewController() = default;

JQXSendFlowerViewModel *JQXSendFlowerViewController::viewModel() const {
    return m_viewModel;
}

void JQXSendFlowerViewController::setViewModel(JQXSendFlowerViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXSendFlowerViewController::viewDidLoad() {
    navigationItem()->setLeftBarButtonItem(JQXCommunityPages::backItem(this));
}
