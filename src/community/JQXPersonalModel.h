/*
 * Reads a user's community figures in two steps: the envelope from the answer itself, then the
 * figures from the object under "resultCode". Both land in the same value, so a caller can check
 * the envelope before it uses the figures.
 */
#pragma once

#include "core/net/BaseModel.h"

// A user's community figures ("community/usercommunityinfo").
struct JQXPersonalModel : SuccessBaseModel {
    // The counts are held as text, like the score and level below; code that calculates with them
    // has to convert them first.
    QString attentionCount;
    QString giveFlowersCount;
    QString receivedFlowersCount;
    QString topicCount;
    QString score;
    QString level;
    QString accountId;

    static JQXPersonalModel fromJson(const QJsonValue &answer) {
        using M = JQXPersonalModel;
        // Built once, on the first call, and shared by later ones. A new figure needs both a
        // member and a pair here, or it stays empty.
        static const json::FieldMap<M> fields{{{"attentionCount", &M::attentionCount},
                                               {"giveFlowersCount", &M::giveFlowersCount},
                                               {"receivedFlowersCount", &M::receivedFlowersCount},
                                               {"topicCount", &M::topicCount},
                                               {"score", &M::score},
                                               {"level", &M::level},
                                               {"accountId", &M::accountId}}};
        M m;
        m.mapEnvelope(answer);
        fields.fill(m, json::objectAt(answer, u"resultCode"));
        return m;
    }
};
