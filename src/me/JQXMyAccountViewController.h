#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class JQXMyAccountViewModel;

// The root page of the "关于我" tab: the user, the shortcuts and the menu.
class JQXMyAccountViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXMyAccountViewController(QObject *parent = nullptr);
    ~JQXMyAccountViewController() override;

    JQXMyAccountViewModel *viewModel() const;
    // Takes the view model; set before the page shows.
    void setViewModel(JQXMyAccountViewModel *viewModel);

    ui::TableView *tableView() const { return m_tableView; }
    void showLoginView();
    // The address row: the login gate without a user, else the user's addresses.
    void myAddressClick();
    ui::View *addressRowView() const { return m_addressRow; }

    int numberOfSections(ui::TableView *tableView) override;
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeader(ui::TableView *tableView, int section) override;
    QWidget *viewForHeader(ui::TableView *tableView, int section) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    // "优惠收藏": the collected offers, with the tab bar hidden.
    void openCollectedOffers();

protected:
    void viewDidLoad() override;

private:
    void createTableView();
    void createAddressRow();

    QPointer<JQXMyAccountViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_addressRow;
};
