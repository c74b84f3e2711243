#pragma once

#include "core/net/PagedViewModel.h"
#include "core/user/JQXMyInfoService.h"

// The collected offers ("collection/list"), ten to a page, and their deletion
// ("collection/del"), whose answer is kept in deleteModel and announced with
// kDeleteTag. The page removes the deleted rows itself.
class JQXCollectViewModel : public PagedViewModel<JQXCollectModel> {
    Q_OBJECT
public:
    static inline const QString kDeleteTag = QStringLiteral("DeleteCollect");

    explicit JQXCollectViewModel(QObject *parent = nullptr);
    ~JQXCollectViewModel() override;

    // {"token", "ids"}: the collection ids joined with ",".
    void requestDeleteCollect(const QVariantMap &params);
    const JQXDeleteCollectModel &deleteModel() const { return m_deleteModel; }

protected:
    rx::Observable<QList<JQXCollectModel>> pageStream(int pageNumber, int pageSize) override;

private:
    JQXDeleteCollectModel m_deleteModel;
    JQXMyInfoService m_service;
};
