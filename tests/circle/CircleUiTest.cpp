/*
 * Gives the circle tests their common steps: opening a circle or a person's space, tapping with a
 * wait for the answers, and asking the service directly. Each page gets its view model before it
 * is pushed. openOwnCircle() logs in first, because the circle is opened for whoever holds the
 * session.
 */
#include "CircleUiTest.h"

#include "circle/CirclePages.h"
#include "community/JQXCommunityInfoViewModel.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace circle_test {

void CircleUiTest::SetUp() {
    CommunityUiTest::SetUp();
    CirclePages::install();
}

JQXCircleViewController *CircleUiTest::openCircle() {
    auto *page = new JQXCircleViewController;
    page->setViewModel(new JQXCommunityInfoViewModel);
    push(page);
    // Kept in a QPointer, which turns null if the page is destroyed while a test still refers to
    // it.
    m_circle = page;
    return page;
}

void CircleUiTest::openOwnCircle() {
    logIn();
    openCircle();
    tipGone();
}

JQXPersonalCommunityViewController *CircleUiTest::openSpace(const QString &uid, const QString &mark) {
    auto *page = new JQXPersonalCommunityViewController;
    page->setViewModel(new JQXCommunityInfoViewModel);
    page->setUid(uid);
    page->setMark(mark);
    push(page);
    return page;
}

void CircleUiTest::tapAndWait(QWidget *widget) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(test::tap(widget));
    settle();
    awaitAnswers();
}

QJsonObject CircleUiTest::askService(const QString &route, const QList<QPair<QString, QString>> &query) {
    QUrl url(baseUrl() + route);
    QUrlQuery q;
    q.setQueryItems(query);
    url.setQuery(q);
    // A client of its own keeps this question apart from the app's request code, so the answer
    // shows what the service itself holds.
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(url));
    EXPECT_TRUE(test::waitUntil([reply] { return reply->isFinished(); }));
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

QStringList CircleUiTest::ids(JQXTimelineViewController *page) const {
    QStringList out;
    for (const JQXCommunityInfoModel &post : page->viewModel()->dataArray())
        out << post.aid;
    return out;
}

} // namespace circle_test
