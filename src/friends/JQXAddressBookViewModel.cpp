/*
 * Collects the partner list page by page, deletes a friend, and sorts friends into letter groups
 * with matching titles. Pages gather in m_loading and replace m_partnerListArray only when the
 * last one is in, so a load that fails midway leaves the earlier list readable.
 */
#include "friends/JQXAddressBookViewModel.h"

#include <algorithm>

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

JQXAddressBookViewModel::JQXAddressBookViewModel(QObject *parent) : BaseViewModel(parent) {}

void JQXAddressBookViewModel::requestIMPartnerListData(const QVariantMap &params) {
    // Page 1 starts a new load; the follow-up calls below come with 2 or more and keep what is
    // already collected.
    if (m_pageNO <= 1) {
        m_pageNO = 1;
        m_loading.clear();
    }
    request<JQXPartnerService::People, JQXAddressBookViewModel>(
        m_service.serviceRequestIMPartnerList(params), this,
        [params](JQXAddressBookViewModel *self, const JQXPartnerService::People &page) {
            self->m_loading.append(page);
            const int size = params.value(QStringLiteral("pageSize"), kPageSize).toInt();
            // A full page means there may be more: 23 friends take pages of 10, 10 and 3, while 20
            // friends take a third, empty one. A size of 0 or less stops after the first page.
            if (size > 0 && page.size() >= size) {
                ++self->m_pageNO;
                QVariantMap next = params;
                next.insert(QStringLiteral("pageNumber"), self->m_pageNO);
                self->requestIMPartnerListData(next);
                return;
            }
            self->m_partnerListArray = self->m_loading;
            self->m_pageNO = 1;
            self->updatedContentSignal().onNext(QVariant());
        });
}

void JQXAddressBookViewModel::requestDeleteFriend(const QVariantMap &params) {
    request<JQXIMDeleteFriendSuccessModel, JQXAddressBookViewModel>(
        m_service.serviceRequestDeleteFriend(params), this,
        [](JQXAddressBookViewModel *self, const JQXIMDeleteFriendSuccessModel &m) {
            if (!m.mapped)
                return;
            // A refusal by the service is signalled as well, so the receiver has to ask
            // isSuccess().
            self->m_successModel = m;
            self->updatedContentSignal().onNext(QStringLiteral("IMDelete"));
        });
}

JQXAddressBookViewModel::Groups JQXAddressBookViewModel::getFriendListDataBy(QList<JQXAddressBookModel> friends) {
    // Friends with equal pinyin keep the order they came in. "Bo", "an", "Al" and "1x" end up as
    // the groups Al, Bo, an and 1x.
    std::stable_sort(friends.begin(), friends.end(), [](const JQXAddressBookModel &a, const JQXAddressBookModel &b) {
        return QString::compare(a.pinyin, b.pinyin, Qt::CaseSensitive) < 0;
    });
    Groups groups;
    QList<JQXAddressBookModel> current;
    QList<JQXAddressBookModel> others;
    // Starts as the null character, which equals no letter, so the first letter met opens a group.
    QChar letter;
    for (const JQXAddressBookModel &f : friends) {
        const QChar first = f.pinyin.isEmpty() ? QChar() : f.pinyin.at(0);
        if (!isAsciiLetter(first)) {
            others.append(f);
            continue;
        }
        if (first != letter) {
            if (!current.isEmpty())
                groups.append(current);
            current.clear();
            letter = first;
        }
        current.append(f);
    }
    if (!current.isEmpty())
        groups.append(current);
    if (!others.isEmpty())
        groups.append(others);
    return groups;
}

// Gives one title per group in the same order, so both lists share an index. Titles are upper
// case, so a group of "a" and one of "A" are both titled "A".
QStringList JQXAddressBookViewModel::getFriendListSectionBy(const Groups &groups) {
    QStringList titles;
    for (const auto &group : groups) {
        const QString pinyin = group.isEmpty() ? QString() : group.first().pinyin;
        const QChar first = pinyin.isEmpty() ? QChar() : pinyin.at(0);
        titles << (isAsciiLetter(first) ? QString(first.toUpper()) : QStringLiteral("#"));
    }
    return titles;
}
