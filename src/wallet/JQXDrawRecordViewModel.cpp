#include "wallet/JQXDrawRecordViewModel.h"

#include <QPointer>

JQXDrawRecordViewModel::JQXDrawRecordViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXDrawRecordViewModel::~JQXDrawRecordViewModel() {
    m_pending.dispose();
}

void JQXDrawRecordViewModel::refresh(const QString &token) {
    requestPage(token, 1);
}

void JQXDrawRecordViewModel::nextPage(const QString &token) {
    requestPage(token, m_pageNO + 1);
}

void JQXDrawRecordViewModel::requestPage(const QString &token, qint64 page) {
    requestRecordList({{QStringLiteral("token"), token},
                       {QStringLiteral("pageSize"), QString::number(kPageSize)},
                       {QStringLiteral("pageNumber"), page}});
}

void JQXDrawRecordViewModel::requestRecordList(const QVariantMap &params) {
    const qint64 page = params.value(QStringLiteral("pageNumber")).toLongLong();
    // A newer request replaces the one still out: its late answer must not land.
    m_pending.dispose();
    QPointer<JQXDrawRecordViewModel> self(this);
    m_pending = m_service.serviceRequestRecordList(params).subscribe(
        [self, page](const QList<JQXDrawRecordModel> &records) {
            if (!self)
                return;
            if (page <= 1)
                self->m_dataArray.clear();
            self->m_dataArray.append(records);
            self->m_pageNO = std::max<qint64>(page, 1);
            self->updatedContentSignal().onNext(QVariant());
        },
        [self](const rx::Error &error) {
            if (self)
                self->errorSignal().onNext(error);
        });
    addDisposeSignal(m_pending);
}
