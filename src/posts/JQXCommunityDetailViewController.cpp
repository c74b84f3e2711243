#include "posts/JQXCommunityDetailViewController.h"

#include "community/JQXCommunityPages.h"
#include "community/JQXHomeFeelViewModel.h"
#include "core/ui/Ownership.h"
#include "platform/ui/NavigationItem.h"

JQXCommunityDetailViewController::JQXCommunityDetailViewController(QObject *parent)
    : ui::ViewController(parent) {
    setTitle(QStringLiteral("转发"));
}

JQXCommunityDetailViewController::~JQXCommunityDetailViewController() = default;

JQXHomeFeelViewModel *JQXCommunityDetailViewController::viewModel() const {
    return m_viewModel;
}

void JQXCommunityDetailViewController::setViewModel(JQXHomeFeelViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXCommunityDetailViewController::viewDidLoad() {
    navigationItem()->setLeftBarButtonItem(JQXCommunityPages::backItem(this));
}
