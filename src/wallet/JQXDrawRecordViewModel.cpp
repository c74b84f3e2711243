/*
 * Supplies the paged base class with withdrawal records: pageStream adds the token and the paging
 * values, and requestRecordList hands them to the service.
 */
#include "wallet/JQXDrawRecordViewModel.h"

#include "core/session/JQXUserInfoManagerShared.h"

JQXDrawRecordViewModel::JQXDrawRecordViewModel(QObject *parent)
    : PagedViewModel<JQXDrawRecordModel>(kDefaultPageSize, parent) {}

JQXDrawRecordViewModel::~JQXDrawRecordViewModel() = default;

rx::Observable<QList<JQXDrawRecordModel>> JQXDrawRecordViewModel::requestRecordList(const QVariantMap &params) {
    return m_service.serviceRequestRecordList(params);
}

rx::Observable<QList<JQXDrawRecordModel>> JQXDrawRecordViewModel::pageStream(int pageNumber, int pageSize) {
    // The token is read afresh for each page rather than kept in the view model.
    return requestRecordList({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                              {QStringLiteral("pageSize"), QString::number(pageSize)},
                              {QStringLiteral("pageNumber"), pageNumber}});
}
