#pragma once

#include "platform/ui/View.h"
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

    // The address row: the login gate without a user, else the user's addresses.
    void myAddressClick();
    void showLoginView();
    ui::View *addressRowView() const { return m_addressRow; }

protected:
    void viewDidLoad() override;

private:
    void createAddressRow();

    QPointer<JQXMyAccountViewModel> m_viewModel;
    QPointer<ui::View> m_addressRow;
};
