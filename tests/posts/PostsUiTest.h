#pragma once

#include "../community/CommunityUiTest.h"

#include "community/JQXCommunityInfoViewController.h"
#include "posts/JQXCommunityDetailsViewController.h"

#include <QJsonObject>

namespace posts_test {

// A post's pages over the stand-in, opened as a user opens them: from 山城老乡会's page
// on the first tab's stack. Post 28 (by 蓉城阿妹, praised by three) has 25 replies; the
// demo account wrote replies 76 and 79 there.
class PostsUiTest : public community_test::CommunityUiTest {
protected:
    JQXCommunityInfoViewController *openCommunity();
    // The post's row on the community page, tapped.
    JQXCommunityDetailsViewController *openPost(const QString &aid = QStringLiteral("28"));
    JQXCommunityDetailsViewController *detail() const { return m_detail; }

    // Taps and lets the push, pop or answers that follow run.
    void tapAndWait(QWidget *widget);
    void wait();
    // The detail page's reply rows.
    ui::TableViewCell *replyRow(int row) { return cellAt(m_detail->tableView(), 0, row); }
    int rowOfReply(const QString &aid) const { return m_detail->viewModel()->indexOfReply(aid); }
    void loadAllReplies();
    void reply(const QString &text);
    // An answer of the stand-in read with Qt's own client.
    QJsonObject askService(const QString &route, const QList<QPair<QString, QString>> &query);
    qint64 peachesOfDemoAccount();

    QPointer<JQXCommunityInfoViewController> m_community;
    QPointer<JQXCommunityDetailsViewController> m_detail;
};

} // namespace posts_test
