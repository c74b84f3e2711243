#pragma once

#include "community/JQXCommunityInfoModel.h"
#include "community/JQXToppicsModel.h"
#include "core/net/JQXListAnswer.h"

#include <optional>

// One page of a community's posts ("community/detail"): the viewer's rights in the
// community, then the posts. A refusal has neither.
struct JQXPostPage : JQXAnswerStatus {
    std::optional<JQXToppicsModel> header;
    QList<JQXCommunityInfoModel> posts;

    static JQXPostPage fromJson(const QJsonValue &answer) {
        JQXPostPage p;
        const QJsonValue result = p.readStatus(answer, QJsonValue::Object);
        if (!p.accepted)
            return p;
        // Posts that are no list (null, an object) are not "no posts": the page keeps its
        // own. A page without the key has none.
        const QJsonValue topics = result.toObject().value(QLatin1String("topics"));
        if (!topics.isUndefined() && !mapping::isListPayload(topics)) {
            p.accepted = false;
            p.unreadable = true;
            return p;
        }
        p.header = JQXToppicsModel::fromJson(result);
        p.posts = json::mapArray<JQXCommunityInfoModel>(topics);
        return p;
    }
};
