#pragma once

#include "core/ui/pages/JQXIMRootViewController.h"
#include "friends/JQXFriendsPages.h"
#include "friends/JQXRoarFriendViewModel.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QPointer>

// A row of "已吼来的朋友": picture and nickname.
class JQXRoarFriendTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit JQXRoarFriendTableViewCell(const QString &reuseIdentifier = QStringLiteral("RoarFriendCell"),
                                        QWidget *parent = nullptr);
    ui::ImageView *avatarImageView() const { return m_avatarImageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    // An empty picture text shows "CreatTribe-3".
    void setCellWithImageUrlAndTitle(const QString &imageUrl, const QString &title);

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::ImageView> m_avatarImageView;
    QPointer<ui::Label> m_titleLabel;
};

// "已吼来的朋友": the people who came through the user's invitation, page by page, each
// marked " 已添加" or offered "添加" (accepting their friend request).
class JQXRoarFriendViewController : public JQXIMRootViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXRoarFriendViewController(QObject *parent = nullptr);
    ~JQXRoarFriendViewController() override;

    // Set before the view loads; the page keeps it.
    void setViewModel(JQXRoarFriendViewModel *viewModel);
    JQXRoarFriendViewModel *viewModel() const { return m_viewModel; }
    ui::TableView *tableView() const { return m_tableView; }

    // The "添加" of the row at `index`.
    void buttonClic(int index);

    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void creatTableView();
    void loadRoarFrienList();
    void contentUpdated();
    void requestFailed();

    QPointer<JQXRoarFriendViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    JQXDarkBar m_darkBar;
    rx::DisposeBag m_bag;
};
