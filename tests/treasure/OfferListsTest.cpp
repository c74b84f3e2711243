// The nearby offers and the collected offers against the stand-in service.
#include "AppTest.h"
#include "TreasureFixture.h"

#include "account/JQXStartLoginViewController.h"
#include "core/Notifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "server/Database.h"
#include "treasure/JQXCollectViewController.h"
#include "treasure/JQXTreasureCell.h"
#include "treasure/JQXTreasureListViewController.h"

#include <QFontMetricsF>

#include <functional>

namespace treasure_test {
namespace {

// Runs the two offer lists through real requests to the in-process service, then compares three
// things: the rows on screen, the view model's data and the requests the service saw. Lists load
// when they appear, so a test prepares login, place, faults or database rows before opening the
// page if the first load should feel them, and after opening it if rows should already be there.
// Requests, timers and fades are moved on by the settle and advance helpers, and a check made too
// early would see the old state. The row pictures are tested apart from the lists, on single cells
// built by each case.
class NearbyListTest : public TreasureTest {
protected:
    // The observer is added before the list is shown, because the first load already posts the
    // change and would otherwise be missed. A second call in one test would add a second observer
    // and count each change twice.
    JQXTreasureListViewController *openList() {
        auto *list = new JQXTreasureListViewController;
        list->setViewModel(new JQXTreasureViewModel);
        rx::DisposeBag &bag = observers;
        bag << platform::NotificationCenter::defaultCenter().addObserver(
            notifications::kChangeBox, [this](const platform::Notification &) { ++boxChanges; });
        show(list);
        settleNetwork();
        return list;
    }
    // Moves the account to another city on the service. Call it before openList(), whose first
    // load depends on the stored place. The coordinates stay the same for every call; only city
    // and district vary.
    void reportPlace(const QString &city, const QString &district) {
        const QJsonObject answer = call(Httphelper::AFPOST(mainHost() + QStringLiteral("user/location"),
                                                           {{QStringLiteral("token"), token},
                                                            {QStringLiteral("latitude"), QStringLiteral("39.9")},
                                                            {QStringLiteral("longitude"), QStringLiteral("116.4")},
                                                            {QStringLiteral("cityname"), city},
                                                            {QStringLiteral("county"), district}}));
        ASSERT_EQ(json::int64(answer, QLatin1String("code")), 10000);
    }
    int boxChanges = 0;
    // Kept as a member so the subscription outlives openList(). It is declared after the counter
    // and therefore destroyed before it, while the observer's captured fixture is still whole.
    rx::DisposeBag observers;
};

TEST_F(NearbyListTest, ALoggedInAppearanceLoadsPageOneAndAnnouncesTheBoxes) {
    logIn();
    auto *list = openList();
    ASSERT_EQ(list->viewModel()->dataArray().size(), 10);
    EXPECT_EQ(boxChanges, 1);
    EXPECT_EQ(list->tableView()->numberOfRows(0), 10);
    auto *cell = qobject_cast<JQXTreasureCell *>(list->tableView()->cellForRow(ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->companyLabel()->text(), QStringLiteral("谈固东街烘焙坊"));

    // Pull-up appends, pull-down replaces.
    list->tableView()->refreshFooter()->beginLoadingMore();
    settleNetwork();
    // The second page is added to the first, 10 + 10 rows; the pull-down further on drops back to
    // 10 instead of growing to 30.
    EXPECT_EQ(list->viewModel()->dataArray().size(), 20);
    EXPECT_EQ(list->tableView()->numberOfRows(0), 20);
    list->tableView()->refreshHeader()->beginRefreshing();
    settleNetwork();
    EXPECT_EQ(list->viewModel()->dataArray().size(), 10);
    // One request each for the appearance, the pull-up and the pull-down; a doubled load would
    // show here even though the row counts fit.
    EXPECT_EQ(requestsTo(QStringLiteral("main/packet/mypacket")).size(), 3);
}

TEST_F(NearbyListTest, AnEmptyCityShowsNoDataWithoutAFooter) {
    logIn();
    reportPlace(QStringLiteral("北京"), QStringLiteral("东城区"));
    auto *list = openList();
    EXPECT_TRUE(list->viewModel()->dataArray().isEmpty());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("没有数据"));
    EXPECT_FALSE(list->tableView()->refreshFooter()->isVisible());
}

TEST_F(NearbyListTest, WithoutAUserNothingIsAskedAndAPullOpensTheLoginPage) {
    // Opening the list without logIn() still settles the network, so a request sent by mistake
    // would have reached the service before the check.
    auto *list = openList();
    EXPECT_TRUE(requestsTo(QStringLiteral("main/packet/mypacket")).isEmpty());
    EXPECT_EQ(boxChanges, 0);
    list->tableView()->refreshHeader()->beginRefreshing();
    settle();
    // The header must stop spinning although no request was made, since no answer will come to end
    // it.
    EXPECT_FALSE(list->tableView()->refreshHeader()->isRefreshing());
    auto *presented = qobject_cast<ui::NavigationController *>(list->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presented->topViewController()));
    EXPECT_TRUE(requestsTo(QStringLiteral("main/packet/mypacket")).isEmpty());
}

TEST_F(NearbyListTest, ARefusalKeepsTheRowsAndSaysWhy) {
    logIn();
    auto *list = openList();
    // The fault is set after the first load, so there are ten rows that the refused refresh could
    // wrongly clear.
    server().setFault(QStringLiteral("main/packet/mypacket"), {server::FaultKind::Refusal, QStringLiteral("服务繁忙")});
    list->tableView()->refreshHeader()->beginRefreshing();
    settleNetwork();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("服务繁忙"));
    EXPECT_EQ(list->tableView()->numberOfRows(0), 10);
}

TEST_F(NearbyListTest, ARowOpensItsBoxWithoutAClaim) {
    logIn();
    auto *list = openList();
    ASSERT_TRUE(test::tap(list->tableView()->cellForRow(ui::IndexPath(0, 3))));
    settle();
    settleNetwork();
    auto *box = qobject_cast<JQXNewBoxInfoViewController *>(nav->topViewController());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->packetId(), QStringLiteral("107"));
    EXPECT_EQ(box->status(), QStringLiteral("1"));
    EXPECT_TRUE(tabs->isTabBarHidden());
    // Waits a full second beyond the claim delay, so a claim that is merely late would also be
    // caught, both as an overlay and as a request.
    advance(JQXNewBoxInfoViewController::kClaimWaitMs + 1000);
    EXPECT_FALSE(box->peachOverlay());
    EXPECT_TRUE(requestsTo(QStringLiteral("main/packet/addpeach")).isEmpty());

    // Back: page 1 again and the box count.
    nav->popViewController(false);
    settle();
    settleNetwork();
    EXPECT_EQ(boxChanges, 2);
}

TEST_F(NearbyListTest, TheInvitationHeaderSharesTheLinkByPlatform) {
    logIn();
    auto *list = openList();
    EXPECT_FALSE(list->headerView());
    // Loading the list does not build the header; it exists only after this call, so the test
    // makes it itself.
    list->createHeaderView();
    ASSERT_TRUE(list->headerView());
    EXPECT_TRUE(list->soundImageView()->isAnimating());
    EXPECT_EQ(list->soundImageView()->animationImages().size(), 4);
    ASSERT_TRUE(test::tap(test::find<ui::Button>(list->headerView(), QStringLiteral("inviteButton"))));
    ASSERT_TRUE(list->shareView());
    EXPECT_EQ(list->shareView()->tag(), 1);

    // The second argument is the position of the button in the share view, and it selects the
    // platform: 0 gives the chat session checked below.
    list->sendShareBtnWithView(list->shareView(), 0);
    ASSERT_EQ(fakes.share->posts.size(), 1);
    EXPECT_EQ(fakes.share->posts[0].platformName, QStringLiteral("wxsession"));
    const QString link = platform::Settings::instance().mainHost() + QStringLiteral("share/register?fromId=10001");
    EXPECT_EQ(fakes.share->posts[0].content.text, QStringLiteral("rez，家乡味，亲友团，同城抢蟠桃！") + link);
    // The timeline entry carries the link in its own url field, whereas the posted text has the
    // link appended to the greeting.
    EXPECT_EQ(fakes.share->platformData[QStringLiteral("wxtimeline")].url, link);

    // With the app missing, button 3 ends in an alert and posts nothing, so the count stays at 1.
    fakes.share->qqInstalled = false;
    list->sendShareBtnWithView(list->shareView(), 3);
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("您的设备没有安装QQ"));
    EXPECT_EQ(fakes.share->posts.size(), 1);
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));

    // This is the second post, because button 3 sent none; that is why the answer below goes to
    // index 1. It carries no image.
    list->sendShareBtnWithView(list->shareView(), 5);
    EXPECT_TRUE(fakes.share->posts.last().content.image.isNull());
    fakes.share->answerPost(1, 200);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("分享成功"));
    list->sendShareBtnWithView(list->shareView(), JQXShareBottomView::kCancelIndex);
    // The share view goes away by deferred deletion, so pending deletes have to run before it can
    // be seen as gone.
    flushDeletes();
    EXPECT_FALSE(list->shareView());
}

// The cell stands alone and is never shown, so it gets no layout pass of its own: the size has to
// be set first and layoutSubviews() called by hand before frames can be compared.
TEST(TreasureCellTest, ShowsTheCardWithItsGreetingAndAHiddenOpenButton) {
    JQXTreasureCell cell;
    cell.resize(320, 108);
    JQXTreasureModel model;
    model.title = QStringLiteral("烘焙坊");
    cell.setCellData(model);
    cell.layoutSubviews();
    EXPECT_EQ(cell.companyLabel()->text(), QStringLiteral("烘焙坊"));
    EXPECT_EQ(cell.greetingLabel()->text(), QStringLiteral("猴年大吉"));
    // isHidden() tells that the button itself was hidden. isVisible() would be false for any child
    // of a cell that is not on screen and would prove nothing.
    EXPECT_TRUE(cell.openButton()->isHidden());
    EXPECT_TRUE(cell.openButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(cell.logoImageView()->image().isNull()); // the placeholder
    // In a cell 320 wide the picture spans 50 to 264 and leaves 56 on the right; in height it
    // spans 10 to 103 of 108.
    EXPECT_EQ(cell.hbBgImageView()->frame(), QRectF(50, 10, 214, 93));
}

// The offer rows show their store's picture from the image host; a row without one
// shows the placeholder and asks the host for nothing.
struct RowPictureCase {
    // Also becomes the end of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char *name;
    // Fills a fresh cell with the given path and returns the picture's address by value, because
    // the cell is gone when the function returns.
    std::function<QUrl(const QString &pic)> shown;
    // GoogleTest finds this friend through the argument's type and prints the name in failure
    // messages; without it the case would appear as raw bytes.
    friend void PrintTo(const RowPictureCase &row, std::ostream *os) { *os << row.name; }
};

class RowPictureTest : public test::AppTest, public ::testing::WithParamInterface<RowPictureCase> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        platform::Settings::instance().setOverride(QStringLiteral("hosts/image"),
                                                   QStringLiteral("http://127.0.0.1:1/images/"));
        // The record of empty requests is static and outlives a single test, so it is cleared here
        // to keep earlier tests from counting.
        ui::ImageLoader::clearEmptyPathRequests();
    }
};

TEST_P(RowPictureTest, JoinsThePathToTheImageHost) {
    // The host setting ends in a slash and the path starts without one, so the joined address must
    // have exactly one between them.
    EXPECT_EQ(GetParam().shown(QStringLiteral("store/1.jpg")),
              QUrl(QStringLiteral("http://127.0.0.1:1/images/store/1.jpg")));
}

TEST_P(RowPictureTest, AsksForNothingWithoutAPath) {
    EXPECT_TRUE(GetParam().shown(QString()).isEmpty());
    // An empty address on the cell is not enough: the loader notes requests made with an empty
    // path, and there must be none of those either.
    EXPECT_TRUE(ui::ImageLoader::emptyPathRequests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, RowPictureTest,
                         ::testing::Values(RowPictureCase{"TreasureCell",
                                                          [](const QString &pic) {
                                                              JQXTreasureCell cell;
                                                              JQXTreasureModel model;
                                                              model.pic = pic;
                                                              cell.setCellData(model);
                                                              return cell.logoImageView()->imageUrl();
                                                          }},
                                           RowPictureCase{"CollectCell",
                                                          [](const QString &pic) {
                                                              // The collected offers use their own cell and model,
                                                              // with the picture in iconImageView() instead of
                                                              // logoImageView(), so each row type needs its own
                                                              // lambda. A new type is covered by adding a case
                                                              // here.
                                                              JQXCollectTableViewCell cell;
                                                              JQXCollectModel model;
                                                              model.pic = pic;
                                                              cell.setCellData(model);
                                                              return cell.iconImageView()->imageUrl();
                                                          }}),
                         [](const ::testing::TestParamInfo<RowPictureCase> &info) {
                             // Replaces the running number in the test name, giving for example
                             // Rows/RowPictureTest.AsksForNothingWithoutAPath/CollectCell.
                             return std::string(info.param.name);
                         });

// The collected offers: the seeded account saved offers 1 to 12.

class CollectedOffersTest : public TreasureTest {
protected:
    void SetUp() override {
        TreasureTest::SetUp();
        logIn();
    }
    // A blank controller is put underneath first, so the page is pushed as it would be in use and
    // a wrong step back would change the top controller.
    JQXCollectViewController *openOffers() {
        show(new ui::ViewController);
        auto *page = new JQXCollectViewController;
        page->setViewModel(new JQXCollectViewModel);
        nav->pushViewController(page, false);
        settleNetwork();
        return page;
    }
    // The same tap means different things: in editing it chooses the row or lets it go, outside
    // editing it opens the row's box. The row has to be among those the table currently shows.
    void choose(JQXCollectViewController *page, int row) {
        ASSERT_TRUE(test::tap(page->tableView()->cellForRow(ui::IndexPath(0, row))));
    }
    // Asks the service directly, past the page and its view model. A page size of 50 brings all
    // twelve seeded offers in one answer, whereas the page holds ten after its first load.
    QStringList listedIds() {
        const QJsonObject answer =
            call(Httphelper::AFGET(mainHost() + QStringLiteral("collection/list"),
                                   {{QStringLiteral("token"), token}, {QStringLiteral("pageSize"), 50}}));
        QStringList ids;
        for (const QJsonValue &v : answer.value(QStringLiteral("resultCode")).toArray())
            ids << json::text(v, u"id");
        return ids;
    }
    // "删除" of the chosen rows, confirmed, its answer arrived.
    void deleteChosen(JQXCollectViewController *page) {
        // Needs editing mode and at least one chosen row. With none chosen, the alert that comes
        // up asks for a choice and has the same button, so pressing it would delete nothing.
        page->rightButtonClick();
        ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
        test::processEvents();
        settleNetwork();
    }
    // The label shows the page's mode, edit outside editing and delete within it, so the tests
    // read it together with the table's own editing flag.
    QString rightLabel(JQXCollectViewController *page) { return page->navigationBarView()->rightLabel()->text(); }
};

TEST_F(CollectedOffersTest, ListsTheNewestUnderTheLastThirtyDays) {
    auto *page = openOffers();
    ASSERT_EQ(page->viewModel()->dataArray().size(), 10);
    // Newest first: page one holds offers 12 down to 3, so row n shows offer 12 - n. The id checks
    // in the tests below build on this.
    EXPECT_EQ(page->viewModel()->dataArray().first().collectId, QStringLiteral("12"));
    QWidget *header = page->tableView()->headerViewForSection(0);
    ASSERT_TRUE(header);
    // The five leading spaces belong to the title and have to match.
    EXPECT_TRUE(test::findByText(header, QStringLiteral("     最近30天")));
    auto *cell = qobject_cast<JQXCollectTableViewCell *>(page->tableView()->cellForRow(ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->nameLabel()->text().isEmpty());
    EXPECT_EQ(cell->dateLabel()->text(), page->viewModel()->dataArray().first().addTime);
    // Measures the text in the label's own font, since text() returns the full date even when the
    // label is too narrow to draw it.
    EXPECT_LE(QFontMetricsF(cell->dateLabel()->font()).horizontalAdvance(cell->dateLabel()->text()),
              cell->dateLabel()->width())
        << "the date shows whole";
    EXPECT_EQ(rightLabel(page), QStringLiteral("编辑"));
}

TEST_F(CollectedOffersTest, DeletesTheChosenOffersInTheOrderTheyWereChosen) {
    auto *page = openOffers();
    page->rightButtonClick();
    EXPECT_EQ(rightLabel(page), QStringLiteral("删除"));
    EXPECT_EQ(page->navigationBarView()->leftLabel()->text(), QStringLiteral("取消"));
    EXPECT_TRUE(page->tableView()->isEditing());

    // In editing the right button means delete. With nothing chosen it only asks for a choice and
    // stays in editing, so the taps below can follow directly.
    page->rightButtonClick();
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("请选择要删除的收藏信息"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    test::processEvents();

    choose(page, 1);
    choose(page, 0);
    choose(page, 4);
    choose(page, 2);
    choose(page, 2); // chosen and let go
    // The taps hit offers 11, 12, 8 and 10, and the second tap on 10 takes it out again. The order
    // of tapping is kept, not the order of the rows.
    EXPECT_EQ(page->selectedIds(), (QStringList{"11", "12", "8"}));
    auto *mark = test::find<ui::ImageView>(page->tableView()->cellForRow(ui::IndexPath(0, 1)),
                                           QStringLiteral("selectMarkImageView"));
    ASSERT_TRUE(mark);
    // Row 1 is offer 11, which is still chosen, so its mark must show. The check needs the page on
    // screen, because isVisible() also depends on the parents.
    EXPECT_TRUE(mark->isVisible());

    page->rightButtonClick();
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, QStringLiteral("您确定要删除选中的收藏信息？"));
    EXPECT_EQ(alert->buttons, (QStringList{"取消", "确定"}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    test::processEvents();
    settleNetwork();
    // The ids travel as one comma-separated field in the order of choice.
    EXPECT_EQ(field(requestsTo(QStringLiteral("main/collection/del")).last(), QStringLiteral("ids")),
              QStringLiteral("11,12,8"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("删除成功"));
    EXPECT_EQ(rightLabel(page), QStringLiteral("编辑"));
    EXPECT_FALSE(page->tableView()->isEditing());
    EXPECT_EQ(page->tableView()->numberOfRows(0), 7);
    QStringList shown;
    for (const auto &row : page->viewModel()->dataArray())
        shown << row.collectId;
    // The page takes the three rows out of what it has: 7 are left, and offers 2 and 1, which only
    // a further page would bring, are not filled in.
    EXPECT_EQ(shown, (QStringList{"10", "9", "7", "6", "5", "4", "3"}));
    // The service now holds 12 - 3 = 9 offers, so exactly the chosen ones were deleted there too.
    EXPECT_EQ(listedIds(), (QStringList{"10", "9", "7", "6", "5", "4", "3", "2", "1"}));
}

TEST_F(CollectedOffersTest, CancelAndEveryReloadForgetTheChoice) {
    auto *page = openOffers();
    page->rightButtonClick();
    choose(page, 0);
    page->leftButtonClick();
    EXPECT_EQ(rightLabel(page), QStringLiteral("编辑"));
    EXPECT_FALSE(page->tableView()->isEditing());
    EXPECT_TRUE(page->selectedIds().isEmpty());
    EXPECT_EQ(nav->topViewController(), page); // "取消" does not go back

    page->rightButtonClick();
    choose(page, 3);
    page->tableView()->refreshHeader()->beginRefreshing();
    settleNetwork();
    EXPECT_TRUE(page->selectedIds().isEmpty());
    // The refresh drops the choice but not the editing mode. Had editing ended, this press would
    // start it again and no alert would come up.
    page->rightButtonClick();
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("请选择要删除的收藏信息"));
}

TEST_F(CollectedOffersTest, ARefusedDeletionStaysInEditingWithDelete) {
    auto *page = openOffers();
    // The fault affects only the deletion, so the list itself still loads its ten rows.
    server().setFault(QStringLiteral("main/collection/del"), {server::FaultKind::Refusal, QStringLiteral("删除失败")});
    page->rightButtonClick();
    choose(page, 0);
    deleteChosen(page);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("删除失败"));
    EXPECT_EQ(rightLabel(page), QStringLiteral("删除"));
    EXPECT_TRUE(page->tableView()->isEditing());
    // The choice survives the refusal, so the user can press delete again without choosing anew.
    EXPECT_EQ(page->selectedIds(), QStringList{"12"});
    EXPECT_EQ(page->tableView()->numberOfRows(0), 10);
}

TEST_F(CollectedOffersTest, DeletingEveryRowLeavesTheHeaderWithoutTheEmptyTip) {
    // Runs before the page opens and leaves offers 1 and 2, few enough to choose every row. The
    // ASSERT makes sure rows really were removed.
    ASSERT_GT(server().databaseForTesting().exec(QStringLiteral("DELETE FROM collections WHERE id > 2")), 0);
    auto *page = openOffers();
    ASSERT_EQ(page->tableView()->numberOfRows(0), 2);
    page->rightButtonClick();
    choose(page, 0);
    choose(page, 1);
    deleteChosen(page);
    // The tip must still be the one for the deletion; a tip about missing data would have replaced
    // it.
    EXPECT_EQ(test::currentTipText(), QStringLiteral("删除成功"));
    EXPECT_EQ(page->tableView()->numberOfRows(0), 0);
    EXPECT_TRUE(page->tableView()->headerViewForSection(0));
    // Nothing left to edit.
    page->rightButtonClick();
    // The press is ignored when the list is empty, so the label does not turn to delete.
    EXPECT_EQ(rightLabel(page), QStringLiteral("编辑"));
    EXPECT_TRUE(listedIds().isEmpty());
}

TEST_F(CollectedOffersTest, ADeletionAnswerThatIsNoObjectLeavesNoOverlayAndKeepsTheChoice) {
    auto *page = openOffers();
    server().setFault(QStringLiteral("main/collection/del"), {server::FaultKind::BrokenBody});
    page->rightButtonClick();
    choose(page, 2);
    // The steps of deleteChosen() are written out here because that helper runs the event loop and
    // settles the network, after which the overlay of the pending request could no longer be
    // checked.
    page->rightButtonClick();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    // Before any event turn, so the answer cannot have arrived yet.
    ASSERT_TRUE(ui::ProgressHUD::hudFor(page->view()));
    settleNetwork();
    advance(kOpenedMs); // the overlay fades out
    EXPECT_FALSE(ui::ProgressHUD::hudFor(page->view()));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请检查您的网络,稍后再试"));
    EXPECT_EQ(rightLabel(page), QStringLiteral("删除"));
    // Row 2 is offer 10. An unreadable answer is treated like a refusal: editing, the choice and
    // all ten rows stay as they were.
    EXPECT_EQ(page->selectedIds(), QStringList{"10"});
    EXPECT_EQ(page->tableView()->numberOfRows(0), 10);
}

TEST_F(CollectedOffersTest, ARowOutsideEditingOpensItsBox) {
    auto *page = openOffers();
    choose(page, 0);
    settle();
    auto *box = qobject_cast<JQXNewBoxInfoViewController *>(nav->topViewController());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->packetId(), QStringLiteral("12"));
    EXPECT_EQ(box->status(), QStringLiteral("1"));
    // The tapped row must not stay selected, or it would still be highlighted on coming back.
    EXPECT_TRUE(page->tableView()->indexPathsForSelectedRows().isEmpty());
}

TEST_F(CollectedOffersTest, WithNothingCollectedEditingDoesNotStart) {
    // Set before the page opens, so its first load is refused and the list stays empty although
    // the account has saved offers.
    server().setFault(QStringLiteral("main/collection/list"), {server::FaultKind::Refusal});
    auto *page = openOffers();
    EXPECT_TRUE(page->viewModel()->dataArray().isEmpty());
    page->rightButtonClick();
    EXPECT_EQ(rightLabel(page), QStringLiteral("编辑"));
    EXPECT_FALSE(page->tableView()->isEditing());
}

} // namespace
} // namespace treasure_test
