/*
 * Sends a gift of peaches and settles what became of it when the answer is lost. Each request goes
 * through m_gift first, which either lets sendFlower run or reports the gift as already arrived.
 * The outcome of the send is then told back to m_gift, as answered or as lost. Listeners hear of
 * the result through the content signal or the error signal.
 */
#include "posts/JQXSendFlowerViewModel.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "posts/JQXListPages.h"

#include <QPointer>

namespace {

using GiftViewModel = JQXSendFlowerViewModel;
using LostGift = LostWrite<JQXFlowerDetailModel>;

QString valueOf(const QVariantMap &params, const char *key) {
    return params.value(QLatin1String(key)).toString();
}

// The post's newest gift records: where a gift shows.
LostGift::Ways giftWays(JQXCommunitService &service) {
    // The four functions read the records, give a record's id, match a record to a gift, and tell
    // whether two requests are the same gift. The service is held by reference, so it has to
    // outlive the object that keeps these functions.
    return LostGift::Ways{
        [&service](const QVariantMap &gift) {
            // The token is read at the time of the lookup, not taken from the gift, and only the
            // first ten records are asked for.
            const QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                     {QStringLiteral("topicId"), valueOf(gift, "topicId")},
                                     {QStringLiteral("pageSize"), QStringLiteral("10")},
                                     {QStringLiteral("pageNumber"), 1}};
            return rowsOf(service.serviceRequestFlowerDetailList(params));
        },
        [](const JQXFlowerDetailModel &record) { return record.aid; },
        [](const QVariantMap &gift, const JQXFlowerDetailModel &record) {
            // All three must agree: a gift of "3" without a message matches only a record of this
            // user with num "3" and empty content.
            return record.uid == JQXUserInfoManagerShared::sharedInstance().readUid() &&
                   record.num == valueOf(gift, "flowersnum") && record.content == valueOf(gift, "content");
        },
        [](const QVariantMap &a, const QVariantMap &b) {
            // The token is left out, so a gift repeated after a new login still counts as the same
            // one.
            return sameWrite(a, b, {"topicId", "flowersnum", "content"});
        }};
}

} // namespace

JQXSendFlowerViewModel::JQXSendFlowerViewModel(QObject *parent) : BaseViewModel(parent), m_gift(giftWays(m_service)) {}

JQXSendFlowerViewModel::~JQXSendFlowerViewModel() = default;

void JQXSendFlowerViewModel::requestSendFlower(const QVariantMap &params) {
    QPointer<GiftViewModel> self(this);
    m_gift.send(
        params,
        [self, params] {
            if (self)
                self->sendFlower(params);
        },
        [self](const QList<JQXFlowerDetailModel> &) {
            if (self)
                self->taken();
        },
        [self](const rx::Error &error) {
            if (self)
                self->errorSignal().onNext(error);
        });
}

void JQXSendFlowerViewModel::sendFlower(const QVariantMap &params) {
    QPointer<GiftViewModel> self(this);
    // Used where it is unknown whether the gift arrived: m_gift searches the records and ends in
    // taken() or in an error.
    auto lost = [self, params](const rx::Error &error) {
        if (!self)
            return;
        self->m_gift.lost(
            params, error,
            [self](const QList<JQXFlowerDetailModel> &) {
                if (self)
                    self->taken();
            },
            [self](const rx::Error &failure) {
                if (self)
                    self->errorSignal().onNext(failure);
            });
    };
    addDisposeSignal(m_service.serviceRequestSendFlower(params).subscribe(
        [self, lost](const JQXSendFlowerSuccessModel &answer) {
            if (!self)
                return;
            // An answer that cannot be read proves neither success nor refusal, so it is handled
            // like a lost one.
            if (!answer.mapped)
                return lost(rx::Error{net::kErrorDomain, net::kNotJson, QStringLiteral("answer is no object")});
            // The gift is settled and the model stored before the signal goes out, because
            // listeners read successModel() at once.
            self->m_gift.answered();
            self->m_successModel = answer;
            self->updatedContentSignal().onNext(QVariant());
        },
        [self, lost](const rx::Error &error) {
            if (!self)
                return;
            // A refusal is a definite answer: the gift is settled, and no search of the records is
            // needed.
            if (mapping::isRefusal(error)) {
                self->m_gift.answered();
                self->errorSignal().onNext(error);
                return;
            }
            lost(error);
        }));
}

// The gift arrived though its answer was lost: taken, with no count.
void JQXSendFlowerViewModel::taken() {
    // Starts from a fresh model, so no count or message of an earlier answer is left in it.
    JQXSendFlowerSuccessModel answer;
    answer.mapped = true;
    answer.code = 10000;
    m_successModel = answer;
    updatedContentSignal().onNext(QVariant());
}
