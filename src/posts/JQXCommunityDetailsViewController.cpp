#include "posts/JQXCommunityDetailsViewController.h"

#include "community/JQXCommunityPages.h"
#include "core/ui/Ownership.h"
#include "platform/ui/NavigationItem.h"
#include "posts/JQXCommunityDetailViewModel.h"

JQXCommunityDetailsViewController::JQXCommunityDetailsViewController(
    const QStringList &imageArray, const QStringList &thumArray,
    const JQXHomeFeelAttentionModel &attentionModel, const JQXCommunityInfoModel &cellModel, QObject *parent)
    : ui::ViewController(parent), m_imageArray(imageArray), m_thumArray(thumArray),
      m_attentionModel(attentionModel), m_cellModel(cellModel) {
    setTitle(QStringLiteral("详情"));
}

JQXCommunityDetailsViewController::~JQXCommunityDetailsViewController() = default;

JQXCommunityDetailViewModel *JQXCommunityDetailsViewController::viewModel() const {
    return m_viewModel;
}

void JQXCommunityDetailsViewController::setViewModel(JQXCommunityDetailViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXCommunityDetailsViewController::viewDidLoad() {
    navigationItem()->setLeftBarButtonItem(JQXCommunityPages::backItem(this));
}
