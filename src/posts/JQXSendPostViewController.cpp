#include "posts/JQXSendPostViewController.h"

#include "community/JQXCommunityPages.h"
#include "core/ui/Ownership.h"
#include "platform/ui/NavigationItem.h"
#include "posts/JQXSendPostViewModel.h"

JQXSendPostViewController::JQXSendPostViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("发帖"));
}

JQXSendPostViewController::~JQXSendPostViewController() = default;

JQXSendPostViewModel *JQXSendPostViewController::viewModel() const {
    return m_viewModel;
}

void JQXSendPostViewController::setViewModel(JQXSendPostViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXSendPostViewController::viewDidLoad() {
    navigationItem()->setLeftBarButtonItem(JQXCommunityPages::backItem(this));
}
