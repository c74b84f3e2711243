#pragma once

#include "core/models/JQXMyAccountModel.h"
#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"
#include "me/JQXMyAccountUIModel.h"
#include "shop/data/JQXOrderCenterService.h"

#include <QColor>
#include <QList>
#include <optional>

// The view model of the "关于我" tab: the fixed menu and the user's information.
class JQXMyAccountViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kPersonalInfo = QStringLiteral("PersonalInfo");

    explicit JQXMyAccountViewModel(QObject *parent = nullptr);
    ~JQXMyAccountViewModel() override;

    // The menu by section; fixed once made.
    const QList<QList<JQXMyAccountUIModel>> &accountArray() const { return m_accountArray; }
    // The last information answer, refusals included; nothing before the first.
    const std::optional<JQXMyAccountModel> &accountModel() const { return m_accountModel; }

    // GET "user/getuserinfo"; kPersonalInfo once an answer object is stored.
    void requestPersonalInfo(const QVariantMap &params);

    JQXMyInfoService &infoService() { return m_infoService; }

    // GET "group/allnum": the order counts, kept as dataModel and announced with an
    // empty tag. Nothing on the page asks for them yet.
    void requestOrderNum(const QVariantMap &params);
    const Ordernum &dataModel() const { return m_dataModel; }

private:
    QList<QList<JQXMyAccountUIModel>> m_accountArray;
    std::optional<JQXMyAccountModel> m_accountModel;
    JQXMyInfoService m_infoService;
    JQXOrderCenterService m_service;
    Ordernum m_dataModel;
};

// The verdict on a character value: by the whole number its text starts with (0 without one).
struct JQXCreditVerdict {
    QString title;
    QColor background;
    static JQXCreditVerdict forCredit(const QString &credit);
};
