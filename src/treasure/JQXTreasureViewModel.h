#pragma once

#include "core/net/PagedViewModel.h"
#include "treasure/JQXTreasureService.h"

// The nearby offers ("packet/mypacket"), ten to a page, with the session's token. A
// refusal fails (its message on errorSignal) and leaves the rows as they were.
class JQXTreasureViewModel : public PagedViewModel<JQXTreasureModel> {
    Q_OBJECT
public:
    static inline const QString kBoxInfoTag = QStringLiteral("treasureBoxInfo");

    explicit JQXTreasureViewModel(QObject *parent = nullptr);
    ~JQXTreasureViewModel() override;

    // One box's detail, kept in dataModel and announced with kBoxInfoTag.
    void requestBoxInfo(const QVariantMap &params);
    const JQXBoxInfoModel &dataModel() const { return m_dataModel; }

    // A slot for callers; no call fills it.
    const JQXTreasureInfoModel &treasureInfoModel() const { return m_treasureInfoModel; }
    void setTreasureInfoModel(const JQXTreasureInfoModel &model) { m_treasureInfoModel = model; }

protected:
    rx::Observable<QList<JQXTreasureModel>> pageStream(int pageNumber, int pageSize) override;

private:
    JQXBoxInfoModel m_dataModel;
    JQXTreasureInfoModel m_treasureInfoModel;
    JQXTreasureService m_service;
};
