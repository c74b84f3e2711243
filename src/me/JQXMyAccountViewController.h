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

protected:
    void viewDidLoad() override;

private:
    QPointer<JQXMyAccountViewModel> m_viewModel;
};
