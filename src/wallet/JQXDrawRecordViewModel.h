#pragma once

#include "core/net/PagedViewModel.h"
#include "core/user/JQXMyInfoService.h"

// The withdrawal records, ten to a page, in the order the service sends them.
// updatedContentSignal carries nil when a page arrived.
class JQXDrawRecordViewModel : public PagedViewModel<JQXDrawRecordModel> {
    Q_OBJECT
public:
    explicit JQXDrawRecordViewModel(QObject *parent = nullptr);
    ~JQXDrawRecordViewModel() override;

    JQXMyInfoService &service() { return m_service; }

    // GET "advance/record" with {"token", "pageSize", "pageNumber"}, as the list's
    // pages ask for it.
    rx::Observable<QList<JQXDrawRecordModel>> requestRecordList(const QVariantMap &params);

protected:
    rx::Observable<QList<JQXDrawRecordModel>> pageStream(int pageNumber, int pageSize) override;

private:
    JQXMyInfoService m_service;
};
