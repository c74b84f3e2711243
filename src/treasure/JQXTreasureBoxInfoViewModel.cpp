/*
 * Runs the box pages' requests and hands each answer on in two steps: the model goes into a member
 * slot, then a signal tells the page to read it. Most requests go through requestModel, which is
 * given the slot as a member pointer and, where a tag is used, the tag to announce. The collect of
 * the first class takes a longer path through LostWrite, so that an answer that got lost can still
 * be settled from the saved offers.
 */
#include "treasure/JQXTreasureBoxInfoViewModel.h"

#include "core/net/ClientMapping.h"
#include "core/net/ModelRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"

#include <QPointer>

namespace {

using LostCollect = LostWrite<JQXCollectModel>;

// A map without "packetId" gives an empty string, so two such collects compare as the same one.
QString packetOf(const QVariantMap &params) {
    return params.value(QStringLiteral("packetId")).toString();
}

// A box is saved once: any saved offer of it means the collect arrived, and the newest
// saved offers come first.
LostCollect::Ways collectWays(JQXMyInfoService &saved) {
    // The first lambda holds the service by reference and runs long after this function returns,
    // so the service must outlive the LostCollect built from these ways.
    return LostCollect::Ways{
        [&saved](const QVariantMap &) {
            // The token is read when the lookup runs, not when the view model is built. One page
            // of ten is asked for: a box that is the twelfth newest saved offer is not in it.
            return saved.serviceRequestCollectList(
                {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                 {QStringLiteral("pageNumber"), 1},
                 {QStringLiteral("pageSize"), 10}});
        },
        [](const JQXCollectModel &offer) { return offer.collectId; },
        [](const QVariantMap &collect, const JQXCollectModel &offer) { return offer.packetId == packetOf(collect); },
        [](const QVariantMap &a, const QVariantMap &b) { return packetOf(a) == packetOf(b); },
        [] { return QSet<QString>(); }};
}

} // namespace

JQXTreasureBoxInfoViewModel::JQXTreasureBoxInfoViewModel(QObject *parent)
    : BaseViewModel(parent), m_collect(collectWays(m_savedOffers)) {}
JQXTreasureBoxInfoViewModel::~JQXTreasureBoxInfoViewModel() = default;

void JQXTreasureBoxInfoViewModel::requestBoxInfo(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestBoxInfo(params), &JQXTreasureBoxInfoViewModel::m_dataModel,
                 QVariant(kBoxInfoTag));
}

void JQXTreasureBoxInfoViewModel::requestCollectBox(const QVariantMap &params) {
    // The callbacks may run after the page has dropped this view model; the QPointer then reads
    // null and the result is discarded.
    QPointer<JQXTreasureBoxInfoViewModel> self(this);
    auto found = [self](const QList<JQXCollectModel> &) {
        if (!self)
            return;
        // The lookup yields saved offers, not a collect answer, so a success answer is built by
        // hand and takes the same route through collected() as a real one.
        JQXTreasureBoxInfoModel answer;
        answer.mapped = true;
        answer.code = 10000;
        answer.message = QStringLiteral("收藏成功");
        self->collected(answer);
    };
    auto failed = [self](const rx::Error &error) {
        if (self)
            self->errorSignal().onNext(error);
    };
    m_collect.sendStream<JQXTreasureBoxInfoModel>(
        params, [self, params] { return self->m_service.serviceRequestCollectBox(params); },
        [self](const JQXTreasureBoxInfoModel &answer) {
            if (self)
                self->collected(answer);
        },
        found, failed);
}

void JQXTreasureBoxInfoViewModel::collected(const JQXTreasureBoxInfoModel &answer) {
    // The slot is filled before the signal, so a subscriber reading boxInfoModel() on this tag
    // gets the new answer.
    m_boxInfoModel = answer;
    updatedContentSignal().onNext(QVariant(kCollectTag));
}

void JQXTreasureBoxInfoViewModel::requestApply(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestApply(params), &JQXTreasureBoxInfoViewModel::m_goldEggModel,
                 QVariant(kApplyTag));
}

void JQXTreasureBoxInfoViewModel::requestGetMoney(const QVariantMap &params) {
    // Writes the slot that collected() also writes, so a claim and a collect replace each other's
    // answer; read it while handling the signal.
    requestModel(this, m_service.serviceRequestGetMoney(params), &JQXTreasureBoxInfoViewModel::m_boxInfoModel);
}

JQXNewBoxInfoViewModel::JQXNewBoxInfoViewModel(QObject *parent) : BaseViewModel(parent) {}
JQXNewBoxInfoViewModel::~JQXNewBoxInfoViewModel() = default;

void JQXNewBoxInfoViewModel::requestCollectBox(const QVariantMap &params) {
    // Goes straight through requestModel: a lost answer is not looked up among the saved offers
    // here.
    requestModel(this, m_service.serviceRequestCollectBox(params), &JQXNewBoxInfoViewModel::m_boxInfoModel);
}

JQXGoldEggViewModel::JQXGoldEggViewModel(QObject *parent) : BaseViewModel(parent) {}
JQXGoldEggViewModel::~JQXGoldEggViewModel() = default;

void JQXGoldEggViewModel::requestApply(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestApply(params), &JQXGoldEggViewModel::m_goldEggModel);
}
