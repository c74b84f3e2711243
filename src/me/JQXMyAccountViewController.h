#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class JQXMyAccountViewModel;

// The root page of the "关于我" tab: the user, the shortcuts and the menu.
class JQXMyAccountViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXMyAccountViewController(QObject *parent = nullptr);
    ~JQXMyAccountViewController() override;

    JQXMyAccountViewModel *viewModel() const;
    // Takes the view model; set before the page shows.
    void setViewModel(JQXMyAccountViewModel *viewModel);

    // "优惠收藏": the collected offers, with the tab bar hidden.
    void openCollectedOffers();

protected:
    void viewDidLoad() override;

private:
    // The menu's row of the collected offers; the rest of the menu comes later.
    void createCollectRow();

    QPointer<JQXMyAccountViewModel> m_viewModel;
};
