#pragma once

#include "core/net/BaseViewModel.h"
#include "friends/JQXPartnerService.h"

#include <QList>
#include <QStringList>

// The friends of the partner list and deleting one of them. A load walks every page
// (ten a page) before it announces the list, so the list and its count are whole.
class JQXAddressBookViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    using Groups = QList<QList<JQXAddressBookModel>>;

    explicit JQXAddressBookViewModel(QObject *parent = nullptr);

    int pageNO() const { return m_pageNO; }
    void setPageNO(int pageNO) { m_pageNO = pageNO; }
    const QList<JQXAddressBookModel> &partnerListArray() const { return m_partnerListArray; }
    const JQXIMDeleteFriendSuccessModel &successModel() const { return m_successModel; }

    // From pageNO on; nil on updatedContentSignal once a short page ends the list.
    void requestIMPartnerListData(const QVariantMap &params);
    // "IMDelete" on updatedContentSignal with successModel set.
    void requestDeleteFriend(const QVariantMap &params);

    // Letter groups in pinyin order (by character code, so "A" before "a"), then the
    // group of the rest.
    static Groups getFriendListDataBy(QList<JQXAddressBookModel> friends);
    static QStringList getFriendListSectionBy(const Groups &groups);

private:
    JQXPartnerService m_service;
    int m_pageNO = 1;
    QList<JQXAddressBookModel> m_partnerListArray;
    QList<JQXAddressBookModel> m_loading;
    JQXIMDeleteFriendSuccessModel m_successModel;
};
