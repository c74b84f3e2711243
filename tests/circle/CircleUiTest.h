#pragma once

#include "../community/CommunityUiTest.h"

#include "circle/JQXCircleViewController.h"
#include "circle/JQXPersonalCommunityViewController.h"

#include <QJsonObject>

namespace circle_test {

// The circle's pages over the stand-in. The demo account (10001) is friends with 10002
// to 10005; their posts fill more than two pages of ten. 10002 (蓉城阿妹) wrote 12 posts.
class CircleUiTest : public community_test::CommunityUiTest {
protected:
    void SetUp() override;

    // The friend circle pushed on the tab's stack, its first page in.
    JQXCircleViewController *openCircle();
    // The demo account's circle, its tips gone.
    void openOwnCircle();
    // A person's space pushed on the stack.
    JQXPersonalCommunityViewController *openSpace(const QString &uid, const QString &mark = {});
    void tapAndWait(QWidget *widget);
    // An answer of the stand-in read with Qt's own client.
    QJsonObject askService(const QString &route, const QList<QPair<QString, QString>> &query);
    QStringList ids(JQXTimelineViewController *page) const;
    // The list requests that reached the stand-in on that route.
    int listRequests(const QString &route) const { return int(requestsTo(route).size()); }

    QPointer<JQXCircleViewController> m_circle;
};

} // namespace circle_test
