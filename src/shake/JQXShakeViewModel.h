#pragma once

#include "core/models/JQXBoxNumberModel.h"
#include "core/net/BaseViewModel.h"
#include "shake/JQXShakeModels.h"
#include "shake/JQXShakeService.h"

#include <memory>

// The shake page's view model: each answer is kept in its own slot and announced by
// a tag ("Location", "BoxInfo", "BoxNumber", "BoxUnReadNum") on updatedContentSignal,
// stored before it is sent. A refusal is an answer like any other; an answer that is
// not a JSON object is dropped; a transport failure goes to errorSignal.
class JQXShakeViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kLocationTag = QStringLiteral("Location");
    static inline const QString kBoxInfoTag = QStringLiteral("BoxInfo");
    static inline const QString kBoxNumberTag = QStringLiteral("BoxNumber");
    static inline const QString kBoxUnReadNumTag = QStringLiteral("BoxUnReadNum");

    explicit JQXShakeViewModel(QObject *parent = nullptr);
    ~JQXShakeViewModel() override;

    // POST "user/location".
    void requestLocation(const QVariantMap &params);
    // POST "packet/getbox" with the one parameter "sign".
    void requestBoxInfo(const QVariantMap &params);
    // GET "packet/packetcount".
    void requestBoxNumber(const QVariantMap &params);
    // GET "packet/newpacket", through the tab bar's service.
    void requestGetBoxTotalNumber(const QVariantMap &params);

    const JQXProvinceModel &provinceModel() const { return m_provinceModel; }
    const JQXShakeBoxInfoModel &boxInfoModel() const { return m_boxInfoModel; }
    const JQXShakeBoxNumberModel &boxNumberModel() const { return m_boxNumberModel; }
    const JQXBoxNumberModel &boxNumberModel1() const { return m_boxNumberModel1; }
    JQXShakeService &service() { return *m_service; }

private:
    JQXProvinceModel m_provinceModel;
    JQXShakeBoxInfoModel m_boxInfoModel;
    JQXShakeBoxNumberModel m_boxNumberModel;
    JQXBoxNumberModel m_boxNumberModel1;
    std::unique_ptr<JQXShakeService> m_service;
};
