#pragma once

#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"

#include <QList>

// The withdrawal records, ten to a page. updatedContentSignal carries nil when the
// list changed. A failed page leaves the list and the page number as they were; an
// answer to a request that a newer one replaced is dropped.
class JQXDrawRecordViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit JQXDrawRecordViewModel(QObject *parent = nullptr);
    ~JQXDrawRecordViewModel() override;

    // The last page that arrived; 1 before any.
    qint64 pageNO() const { return m_pageNO; }
    const QList<JQXDrawRecordModel> &dataArray() const { return m_dataArray; }
    JQXMyInfoService &service() { return m_service; }

    // GET "advance/record" with {"token", "pageSize", "pageNumber"}: page 1 replaces
    // the list, a later page adds to it.
    void requestRecordList(const QVariantMap &params);
    // The first page again, or the page after the last one that arrived.
    void refresh(const QString &token);
    void nextPage(const QString &token);

private:
    void requestPage(const QString &token, qint64 page);

    qint64 m_pageNO = 1;
    QList<JQXDrawRecordModel> m_dataArray;
    JQXMyInfoService m_service;
    rx::Disposable m_pending;
};
