/*
 * Drives the community and post pages for the tests, and asks the service directly where a test
 * needs the stored state. openPost() opens the community first if none is open and keeps the
 * post's page in m_detail. reply() and loadAllReplies() use that page unchecked, so a post must be
 * open before them. Taps go through wait(), which lets the page change settle and then waits for
 * answers.
 */
#include "PostsUiTest.h"

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TextField.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace posts_test {

// Model and view model are set before push(), so the page has them when it first shows.
JQXCommunityInfoViewController *PostsUiTest::openCommunity() {
    showRoot(new ui::ViewController);
    JQXHomeFeelAttentionModel community;
    community.aid = QStringLiteral("1");
    community.name = QStringLiteral("山城老乡会");
    m_community = new JQXCommunityInfoViewController;
    m_community->setViewModel(new JQXCommunityInfoViewModel);
    m_community->setAttentModel(community);
    m_community->setIsAttention(true);
    push(m_community);
    return m_community;
}

JQXCommunityDetailsViewController *PostsUiTest::openPost(const QString &aid) {
    if (!m_community)
        openCommunity();
    // A post not in the loaded list gives a negative row and fails here, but EXPECT lets the
    // helper run on.
    const int row = m_community->viewModel()->indexOfPost(aid);
    EXPECT_GE(row, 0) << aid.toStdString();
    // On the post's text: a tap in the middle of a row may land on one of its pictures.
    auto *cell = qobject_cast<JQXCommunityInfoCell *>(cellAt(m_community->tableView(), 0, row));
    EXPECT_TRUE(cell);
    if (cell) {
        ui::Label *text = cell->contentLabel();
        EXPECT_TRUE(test::tapAt(cell, cell->mapFromGlobal(text->mapToGlobal(QPoint(10, text->height() / 2)))));
        wait();
    }
    m_detail = topAs<JQXCommunityDetailsViewController>();
    EXPECT_TRUE(m_detail);
    return m_detail;
}

void PostsUiTest::wait() {
    settle();
    awaitAnswers();
}

void PostsUiTest::tapAndWait(QWidget *widget) {
    EXPECT_TRUE(test::tap(widget));
    wait();
}

void PostsUiTest::loadAllReplies() {
    // At most five loads, so a list that never reports its end cannot hang the test.
    for (int i = 0; i < 5 && !m_detail->viewModel()->isNoMoreData(); ++i) {
        m_detail->tableView()->refreshFooter()->beginLoadingMore();
        awaitAnswers();
    }
}

void PostsUiTest::reply(const QString &text) {
    EXPECT_TRUE(test::typeText(m_detail->field(), text));
    tapAndWait(test::find<ui::Button>(m_detail->view(), QStringLiteral("sendCommentButton")));
}

QJsonObject PostsUiTest::askService(const QString &route, const QList<QPair<QString, QString>> &query) {
    QUrl url(baseUrl() + route);
    QUrlQuery q;
    q.setQueryItems(query);
    url.setQuery(q);
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(url));
    EXPECT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
    // A body that is not JSON gives an empty object.
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

// The count is read as text: a missing field or a JSON number would come out as 0.
qint64 PostsUiTest::peachesOfDemoAccount() {
    return askService(QStringLiteral("main/user/mypeach"),
                      {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}})
        .value(QStringLiteral("resultCode"))
        .toObject()
        .value(QStringLiteral("peachNum"))
        .toString()
        .toLongLong();
}

} // namespace posts_test
