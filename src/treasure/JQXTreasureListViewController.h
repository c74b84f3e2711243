#pragma once

#include "shake/JQXTitledPage.h"
#include "treasure/JQXTreasureViewModel.h"

#include <QPointer>

// The nearby offers ("同城优惠"), opened from the shake page's heart button.
class JQXTreasureListViewController : public JQXTitledPage {
    Q_OBJECT
public:
    explicit JQXTreasureListViewController(QObject *parent = nullptr)
        : JQXTitledPage(QStringLiteral("同城优惠"), parent) {}

    JQXTreasureViewModel *viewModel() const { return m_viewModel; }
    // The page takes the view model.
    void setViewModel(JQXTreasureViewModel *viewModel) {
        m_viewModel = viewModel;
        if (viewModel)
            viewModel->setParent(this);
    }

private:
    QPointer<JQXTreasureViewModel> m_viewModel;
};
