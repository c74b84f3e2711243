/*
 * Builds the fixed menu at construction, requests the user's information and the order counts, and
 * turns a credit text into a title and a colour. An information answer has three ways out:
 * unmapped ones are dropped, accepted but unreadable ones go to the error signal, and the rest,
 * refusals included, are stored and then announced. The credit verdict is a static function that
 * uses no view model state.
 */
#include "me/JQXMyAccountViewModel.h"

#include "core/net/ClientMapping.h"
#include "core/net/ModelRequest.h"
#include "core/ui/kit/Design.h"

JQXMyAccountViewModel::JQXMyAccountViewModel(QObject *parent) : BaseViewModel(parent) {
    m_accountArray = {
        {
            {QStringLiteral("我的零钱"), QStringLiteral("myAccount_change"), true, false},
            {QStringLiteral("我的蟠桃"), QStringLiteral("myAccount_peach"), true, false},
        },
        {
            {QStringLiteral("邀请朋友"), QStringLiteral("myfriend"), true, false},
            {QStringLiteral("优惠收藏"), QStringLiteral("myAccount_collect"), true, false},
        },
        {
            {QStringLiteral("清除缓存"), QStringLiteral("myAccount_wipeCache"), false, false},
            {QStringLiteral("关于我们"), QStringLiteral("myAccount_versionCheck"), true, true},
        },
    };
}

JQXMyAccountViewModel::~JQXMyAccountViewModel() = default;

void JQXMyAccountViewModel::requestPersonalInfo(const QVariantMap &params) {
    request<JQXMyAccountModel, JQXMyAccountViewModel>(m_infoService.serviceRequestPersonalInfo(params), this,
                                                      [](JQXMyAccountViewModel *self, const JQXMyAccountModel &model) {
                                                          // Returns without a signal, so neither the stored
                                                          // model nor a listener learns of an answer that was
                                                          // not mapped.
                                                          if (!model.mapped)
                                                              return;
                                                          // An accepted answer that cannot be read is a failure: the
                                                          // user shown stays.
                                                          if (model.isSuccess() && !model.readable()) {
                                                              self->errorSignal().onNext(mapping::unreadable());
                                                              return;
                                                          }
                                                          // Stored before the signal goes out, because a
                                                          // listener reads the answer back through
                                                          // accountModel().
                                                          self->m_accountModel = model;
                                                          self->updatedContentSignal().onNext(kPersonalInfo);
                                                      });
}

void JQXMyAccountViewModel::requestOrderNum(const QVariantMap &params) {
    // The member pointer names the field that receives the answer.
    requestModel(this, m_service.serviceRequestOrderNum(params), &JQXMyAccountViewModel::m_dataModel);
}

// Reads the leading ASCII digits and ignores the rest: "79.5" counts as 79 and gives 走火入魔, "100"
// gives 一个好人. Empty text or "-5" has no leading digit and counts as 0, which gives 无药可救.
JQXCreditVerdict JQXCreditVerdict::forCredit(const QString &credit) {
    const QString text = credit.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
        ++digits;
    bool ok = false;
    // Long digit runs overflow to "not a value", which reads as any other value.
    const qlonglong value = digits ? text.left(digits).toLongLong(&ok) : 0;
    // The -1 marks an overflow. It lies outside the ranges below, as does a value above 100, so
    // both reach the last verdict.
    const qlonglong credits = ok || !digits ? value : -1;
    if (credits == 100)
        return {QStringLiteral("一个好人"), Design::hex("#09ba07")};
    if (credits >= 80 && credits <= 99)
        return {QStringLiteral("误入歧途"), Design::hex("#ff9402")};
    if (credits >= 50 && credits <= 79)
        return {QStringLiteral("走火入魔"), Design::hex("#ed604f")};
    return {QStringLiteral("无药可救"), Design::hex("#515151")};
}
