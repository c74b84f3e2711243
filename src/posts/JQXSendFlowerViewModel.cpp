#include "posts/JQXSendFlowerViewModel.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "posts/JQXListPages.h"

#include <QPointer>

namespace {

using GiftViewModel = JQXSendFlowerViewModel;

QString topicOf(const QVariantMap &params) {
    return params.value(QStringLiteral("topicId")).toString();
}

bool sameGift(const QVariantMap &a, const QVariantMap &b) {
    for (const char *key : {"topicId", "flowersnum", "content"}) {
        if (a.value(QLatin1String(key)).toString() != b.value(QLatin1String(key)).toString())
            return false;
    }
    return true;
}

} // namespace

JQXSendFlowerViewModel::JQXSendFlowerViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXSendFlowerViewModel::~JQXSendFlowerViewModel() = default;

void JQXSendFlowerViewModel::requestSendFlower(const QVariantMap &params) {
    QPointer<GiftViewModel> self(this);
    if (m_unsettled && sameGift(*m_unsettled, params)) {
        settleGift(
            [self, params] {
                if (self)
                    self->sendFlower(params);
            },
            [self](const rx::Error &error) {
                if (self)
                    self->errorSignal().onNext(error);
            });
        return;
    }
    withKnownGifts(topicOf(params), [self, params] {
        if (self)
            self->sendFlower(params);
    });
}

// Without the records before, a gift that arrived could not be told from an older one:
// one that cannot be read is no reason to hold the gift back, only to look less sharply.
void JQXSendFlowerViewModel::withKnownGifts(const QString &topicId, const std::function<void()> &then) {
    if (m_knownGifts)
        return then();
    QPointer<GiftViewModel> self(this);
    readGifts(
        topicId,
        [self, then](const QList<JQXFlowerDetailModel> &gifts) {
            if (!self)
                return;
            QSet<QString> ids;
            for (const JQXFlowerDetailModel &gift : gifts)
                ids.insert(gift.aid);
            self->m_knownGifts = ids;
            then();
        },
        [self, then](const rx::Error &) {
            if (self)
                then();
        });
}

void JQXSendFlowerViewModel::sendFlower(const QVariantMap &params) {
    QPointer<GiftViewModel> self(this);
    auto lost = [self, params](const rx::Error &error) {
        if (!self)
            return;
        self->m_unsettled = params;
        auto fail = [self, error] {
            if (self)
                self->errorSignal().onNext(error);
        };
        self->settleGift(fail, [fail](const rx::Error &) { fail(); });
    };
    addDisposeSignal(m_service.serviceRequestSendFlower(params).subscribe(
        [self, lost](const JQXSendFlowerSuccessModel &answer) {
            if (!self)
                return;
            if (!answer.mapped)
                return lost(rx::Error{net::kErrorDomain, net::kNotJson, QStringLiteral("answer is no object")});
            self->m_unsettled.reset();
            self->m_successModel = answer;
            self->updatedContentSignal().onNext(QVariant());
        },
        [self, lost](const rx::Error &error) {
            if (!self)
                return;
            if (mapping::isRefusal(error)) {
                self->m_unsettled.reset();
                self->errorSignal().onNext(error);
                return;
            }
            lost(error);
        }));
}

void JQXSendFlowerViewModel::settleGift(const std::function<void()> &missing,
                                        const std::function<void(const rx::Error &)> &unknown) {
    if (!m_unsettled)
        return missing();
    const QVariantMap gift = *m_unsettled;
    const QSet<QString> known = m_knownGifts.value_or(QSet<QString>());
    const QString me = JQXUserInfoManagerShared::sharedInstance().readUid();
    QPointer<GiftViewModel> self(this);
    readGifts(
        topicOf(gift),
        [self, gift, known, me, missing](const QList<JQXFlowerDetailModel> &gifts) {
            if (!self)
                return;
            for (const JQXFlowerDetailModel &record : gifts) {
                if (!known.contains(record.aid) && record.uid == me &&
                    record.num == gift.value(QStringLiteral("flowersnum")).toString() &&
                    record.content == gift.value(QStringLiteral("content")).toString()) {
                    JQXSendFlowerSuccessModel answer;
                    answer.mapped = true;
                    answer.code = 10000;
                    self->m_unsettled.reset();
                    self->m_successModel = answer;
                    self->updatedContentSignal().onNext(QVariant());
                    return;
                }
            }
            missing();
        },
        unknown);
}

void JQXSendFlowerViewModel::readGifts(const QString &topicId,
                                       const std::function<void(const QList<JQXFlowerDetailModel> &)> &done,
                                       const std::function<void(const rx::Error &)> &failed) {
    const QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                             {QStringLiteral("topicId"), topicId},
                             {QStringLiteral("pageSize"), QStringLiteral("10")},
                             {QStringLiteral("pageNumber"), 1}};
    QPointer<GiftViewModel> self(this);
    addDisposeSignal(rowsOf(m_service.serviceRequestFlowerDetailList(params))
                         .subscribe(
                             [self, done](const QList<JQXFlowerDetailModel> &gifts) {
                                 if (self)
                                     done(gifts);
                             },
                             [self, failed](const rx::Error &error) {
                                 if (self)
                                     failed(error);
                             }));
}
