#pragma once

#include "core/net/APIRequset.h"
#include "core/ui/pages/JQXIMRootViewController.h"
#include "kits/im/IMKit.h"
#include "platform/ui/TableView.h"

#include <QJsonArray>
#include <QPointer>
#include <QVariantMap>

class SPContactCell;

// "新的老乡": the friend requests that reached the user, each with its state and, while
// open, "接受"; below them the phone contacts the service knows, once asked for.
class SPContactRequestListController : public JQXIMRootViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public APIRequestDelegate {
    Q_OBJECT
public:
    explicit SPContactRequestListController(QObject *parent = nullptr);
    ~SPContactRequestListController() override;

    ui::TableView *tableView() const { return m_table; }
    kits::IMConversationPtr conversation() const { return m_conversation; }
    QStringList addressBookArray() const { return m_addressBook; }
    QString allPhoneNumber() const { return m_allPhoneNumber; }
    QList<QVariantMap> friendArray() const { return m_friends; }
    void setFriendArray(const QList<QVariantMap> &friends);

    // Reads the phone numbers of the address book (a vCard file here) without blocking;
    // `done` runs once they are read.
    void getAddressBook(std::function<void()> done = nullptr);
    // Asks the service which of the numbers belong to its users.
    void requestAddressBookFriend();
    void acceptRequest(int row);
    // "添加" of a phone contact: a friend request to its account, then "已添加".
    void addPhoneContact(int row);

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(ui::TableView *) override { return m_friends.isEmpty() ? 1 : 2; }
    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override;
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override { table->deselectRow(path, false); }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void fillRequest(SPContactCell *cell, int row);
    void fillPhoneContact(SPContactCell *cell, int row);
    void reload();
    QString handlerKey() const;

    QPointer<ui::TableView> m_table;
    kits::IMConversationPtr m_conversation;
    QStringList m_addressBook;
    QString m_allPhoneNumber;
    QList<QVariantMap> m_friends;
    std::shared_ptr<APIRequset> m_request;
};
