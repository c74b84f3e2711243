/*
 * Turns two kinds of list request into one paged list. Each public request stores its source and
 * parameters through requestList(), which then starts the base class's paging, and pageStream()
 * builds the service call for a page from what was stored.
 */
#include "posts/JQXFlowerDetailViewModel.h"

#include "posts/JQXListPages.h"

JQXFlowerDetailViewModel::JQXFlowerDetailViewModel(QObject *parent) : PagedViewModel(kDefaultPageSize, parent) {}

JQXFlowerDetailViewModel::~JQXFlowerDetailViewModel() = default;

void JQXFlowerDetailViewModel::requestUserFlowerDetailList(const QVariantMap &params) {
    requestList(Source::User, params);
}

void JQXFlowerDetailViewModel::requestFlowerDetailList(const QVariantMap &params) {
    requestList(Source::Post, params);
}

void JQXFlowerDetailViewModel::requestList(Source source, const QVariantMap &params) {
    // Compared before m_source is overwritten. A page number above 1 continues the list only when
    // the source is unchanged, so a User request for page 2 after a Post list starts over with
    // refresh().
    const bool sameList = source == m_source;
    m_source = source;
    m_listParams = params;
    if (sameList && params.value(kPageNumberKey).toInt() > 1)
        loadMore();
    else
        refresh();
}

rx::Observable<QList<JQXFlowerDetailModel>> JQXFlowerDetailViewModel::pageStream(int pageNumber, int pageSize) {
    QVariantMap params = m_listParams;
    params.insert(kPageNumberKey, pageNumber);
    params.insert(QStringLiteral("pageSize"), QString::number(pageSize));
    switch (m_source) {
    case Source::User:
        return rowsOf(m_service.serviceRequestUserFlowerDetailList(params));
    case Source::Post:
        return rowsOf(m_service.serviceRequestFlowerDetailList(params));
    case Source::None:
        break;
    }
    return rx::Observable<QList<JQXFlowerDetailModel>>::just({});
}
