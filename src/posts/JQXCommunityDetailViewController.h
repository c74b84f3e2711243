#pragma once

#include "community/JQXCommunityInfoModel.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class JQXHomeFeelViewModel;

// "转发": forwards a post into another community. What its openers hand it; the
// posts work builds the page.
class JQXCommunityDetailViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXCommunityDetailViewController(QObject *parent = nullptr);
    ~JQXCommunityDetailViewController() override;

    const JQXCommunityInfoModel &sourcemodel() const { return m_sourcemodel; }
    void setSourcemodel(const JQXCommunityInfoModel &post) { m_sourcemodel = post; }
    JQXHomeFeelViewModel *viewModel() const;
    void setViewModel(JQXHomeFeelViewModel *viewModel);

protected:
    void viewDidLoad() override;

private:
    JQXCommunityInfoModel m_sourcemodel;
    QPointer<JQXHomeFeelViewModel> m_viewModel;
};
