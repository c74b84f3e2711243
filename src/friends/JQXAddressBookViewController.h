#pragma once

#include "friends/JQXAddressBookViewModel.h"
#include "friends/JQXFriendsPages.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <optional>
#include <tuple>

// "通讯录": the partner list grouped by pinyin under "添加朋友" and "发起群聊"; a swipe
// deletes a friend from the messaging contacts, then from the service.
class JQXAddressBookViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXAddressBookViewController(QObject *parent = nullptr);
    ~JQXAddressBookViewController() override;

    // Set before the view loads; the page keeps it.
    void setViewModel(JQXAddressBookViewModel *viewModel);
    JQXAddressBookViewModel *viewModel() const { return m_viewModel; }
    const JQXAddressBookViewModel::Groups &data() const { return m_data; }
    QStringList section() const { return m_section; }
    ui::TableView *tableView() const { return m_tableView; }
    QString footerText() const { return m_footerLabel ? m_footerLabel->text() : QString(); }

    // The friend at (group, row) asked to go: the messaging contacts first, then the service.
    void deleteFriendAt(int group, int row);

    int numberOfSections(ui::TableView *) override;
    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    bool canEditRow(ui::TableView *, const ui::IndexPath &indexPath) override { return indexPath.section > 0; }
    void commitDelete(ui::TableView *, const ui::IndexPath &indexPath) override;
    QString titleForHeader(ui::TableView *, int section) override;
    QWidget *viewForHeader(ui::TableView *, int section) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void rightButtonClick();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void loadAddressBookList();
    void contentUpdated(const QVariant &tag);
    void requestFailed();
    void putBack();

    QPointer<JQXAddressBookViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Label> m_footerLabel;
    JQXAddressBookViewModel::Groups m_data;
    QStringList m_section;
    // The friend taken off the page while its deletion is on its way.
    std::optional<std::tuple<int, int, JQXAddressBookModel>> m_pending;
    JQXDarkBar m_darkBar;
    rx::DisposeBag m_bag;
};
