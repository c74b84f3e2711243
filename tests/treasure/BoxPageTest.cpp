// The box page against the stand-in service: its content, music, tool bar, sign-up,
// link page and the timed claim of a box found by shaking.
#include "TreasureFixture.h"
#include "core/net/Failure.h"

#include "../core/OpensslCli.h"

#include "core/ui/pages/JQXWebViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "server/Database.h"
#include "shake/JQXPeach.h"
#include "treasure/JQXBoxRules.h"

#include <QJsonDocument>
#include <QLineEdit>

namespace treasure_test {
namespace {

// Logs in before each test. The second argument of openBox() tells how the box was reached: "0"
// for one found by shaking, which starts the timed claim, and "1" for one opened from a list,
// which does not.
class BoxPageTest : public TreasureTest {
protected:
    void SetUp() override {
        TreasureTest::SetUp();
        logIn();
    }
    // Gives an empty string when no alert shows, so a comparison with an expected message fails
    // instead of reading through an empty optional.
    QString alertMessage() {
        const auto alert = test::currentAlert();
        return alert ? alert->message : QString();
    }
    // Clears the field directly, then enters the text key by key so that the field's own limits
    // apply. Empty text just leaves it cleared. The ASSERT ends this helper only: the calling test
    // is marked failed but goes on.
    void type(ui::TextField *field, const QString &text) {
        field->setText(QString());
        if (!text.isEmpty()) {
            ASSERT_TRUE(test::typeText(field, text));
        }
    }
};

TEST_F(BoxPageTest, ShowsTheStoreTheFoldingTextThePicturesAndTheSignUpSection) {
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("1"));
    ASSERT_TRUE(page->companyLabel());
    EXPECT_EQ(page->companyLabel()->text(), QStringLiteral("长安区老字号烧麦"));
    // The service stores a relative picture path, and the page must put the image host in front of
    // it.
    EXPECT_EQ(page->storeImageView()->imageUrl().toString(),
              platform::Settings::instance().imageHost() + QStringLiteral("store/101.jpg"));
    EXPECT_TRUE(tabs->isTabBarHidden());

    // More than three lines: three shown under "全文", then all under "收起".
    ASSERT_TRUE(page->showAllButton());
    EXPECT_EQ(page->showAllLabel()->text(), QStringLiteral("全文"));
    EXPECT_EQ(page->detailLabel()->numberOfLines(), 3);
    // Both measures are taken while the text is folded. Unfolding must move the form down by
    // exactly what the content grew: if the text gains 40 points, the form moves 40. A form placed
    // only once would be overlapped by the long text.
    const qreal folded = page->contentView()->height();
    const qreal formTop = page->formView()->y();
    page->showAllBtnClick();
    EXPECT_EQ(page->showAllLabel()->text(), QStringLiteral("收起"));
    // Zero lines means no limit, so the whole text shows.
    EXPECT_EQ(page->detailLabel()->numberOfLines(), 0);
    EXPECT_GT(page->contentView()->height(), folded);
    EXPECT_DOUBLE_EQ(page->formView()->y() - formTop, page->contentView()->height() - folded);
    // Folding again must restore the first height exactly, or each pair of clicks would shift the
    // page a little.
    page->showAllBtnClick();
    EXPECT_EQ(page->showAllLabel()->text(), QStringLiteral("全文"));
    EXPECT_DOUBLE_EQ(page->contentView()->height(), folded);

    ASSERT_EQ(page->pictureViews().size(), 3);
    ASSERT_EQ(page->captionLabels().size(), 3);
    EXPECT_EQ(page->captionLabels()[0]->text(), QStringLiteral("招牌羊肉烧麦，皮薄馅大"));
    // Captions stand between the pictures: the second picture starts below the caption of the
    // first.
    EXPECT_GT(page->pictureViews()[1]->y(), page->captionLabels()[0]->y());
    EXPECT_TRUE(page->detailsRow()->isVisible());
    EXPECT_EQ(page->mobileLabel()->text(), QStringLiteral("联系电话： 0311-86051234"));
    EXPECT_TRUE(page->addressLabel()->text().startsWith(QStringLiteral("详细地址：  石家庄市长安区")));
}

TEST_F(BoxPageTest, AShortTextHasNoToggleAndABoxWithoutALinkHasNoDetailsRow) {
    auto *page = openBox(QStringLiteral("108"), QStringLiteral("1"));
    EXPECT_FALSE(page->showAllButton());
    EXPECT_FALSE(page->detailsRow()->isVisible());
    // The row is hidden and cannot be tapped, so its handler is called directly; without a link it
    // answers with an alert and opens no page.
    page->goToUrl_h5();
    EXPECT_EQ(alertMessage(), QStringLiteral("暂无详情"));
}

TEST_F(BoxPageTest, TheDetailsRowOpensTheMerchantsPageAndLeavingStopsTheMusicForGood) {
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("1"));
    ASSERT_EQ(music.players.size(), 1u);
    const auto player = music.players[0];
    EXPECT_EQ(player->url.toString(), baseUrl() + QStringLiteral("images/music/box-loop.mp3"));
    EXPECT_TRUE(player->playing);
    EXPECT_TRUE(page->player()->isLooping());
    // Plays the track to its end. A looping player must start over by itself, which raises the
    // count of plays from one to two.
    player->end();
    test::processEvents();
    EXPECT_EQ(player->plays, 2); // again from the start

    // tap() needs the row itself at the tapped point, so the row is scrolled clear of the screen's
    // edge and the tool bar first.
    reveal(page->scrollView(), page->detailsRow());
    ASSERT_TRUE(test::tap(page->detailsRow()));
    settle();
    auto *web = qobject_cast<JQXWebViewController *>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->titleStr(), QStringLiteral("更多详情"));
    EXPECT_EQ(web->url(), baseUrl() + QStringLiteral("main/merchant/101"));
    // Leaving must give the player up altogether; a player that was only paused would still be
    // alive here.
    EXPECT_FALSE(player->alive);

    nav->popViewController(false);
    settle();
    // Coming back must neither build a second player nor ask for the detail again, so both counts
    // stay at one.
    EXPECT_EQ(music.players.size(), 1u);
    EXPECT_EQ(requestsTo(QStringLiteral("main/packet/detail")).size(), 1);
}

TEST_F(BoxPageTest, MusicWaitsForTheSoundSwitchAndTheToggleIsTheVolume) {
    // The switch is stored before the page opens, so that the page finds it off when the detail
    // arrives: the player is made but not started.
    platform::UserDefaults::standard().setString(QStringLiteral("off"), QStringLiteral("Sound"));
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("1"));
    ASSERT_EQ(music.players.size(), 1u);
    EXPECT_FALSE(music.players[0]->playing);
    // The toggle changes only the volume, first to 0 and then back to 1. It must not start music
    // that the sound switch holds back.
    page->rightButtonClick();
    EXPECT_TRUE(page->navigationBarView()->rightButton()->isSelected());
    EXPECT_EQ(music.players[0]->volume, 0.0f);
    EXPECT_FALSE(music.players[0]->playing);
    page->rightButtonClick();
    EXPECT_EQ(music.players[0]->volume, 1.0f);
}

TEST_F(BoxPageTest, TheTogglePressedBeforeTheDetailAppliesToThePlayerWhenItIsMade) {
    // The slow answer leaves the page without a player while the toggle is pressed. The fault is
    // then cleared and the detail asked for again through the view model, so the player is made
    // after the press and has to take over the muted state.
    server().setFault(QStringLiteral("main/packet/detail"), {server::FaultKind::Slow});
    auto *page = pushBox(QStringLiteral("101"), QStringLiteral("1"));
    page->rightButtonClick();
    server().setFault(QStringLiteral("main/packet/detail"), {});
    page->viewModel()->requestBoxInfo(
        {{QStringLiteral("token"), token}, {QStringLiteral("packetId"), QStringLiteral("101")}});
    settleNetwork();
    // The last player is checked because the page may have received more than one detail by now.
    ASSERT_FALSE(music.players.empty());
    EXPECT_EQ(music.players.back()->volume, 0.0f);
    EXPECT_TRUE(music.players.back()->playing);
}

TEST_F(BoxPageTest, CollectingSavesTheBoxOnceAndTheServiceSaysSoTheSecondTime) {
    auto *page = openBox(QStringLiteral("107"), QStringLiteral("1"));
    ASSERT_TRUE(test::tap(page->collectView()));
    settleNetwork();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("收藏成功"));
    const auto sent = requestsTo(QStringLiteral("main/collection/add")).last();
    EXPECT_EQ(field(sent, QStringLiteral("packetId")), QStringLiteral("107"));
    // The page was opened with 107 alone, so the advert id 2107 can only come from the detail the
    // service sent.
    EXPECT_EQ(field(sent, QStringLiteral("advertisingId")), QStringLiteral("2107"));
    // Asks the service for its own list instead of trusting the tip; with a page size of one, the
    // box must be the first entry.
    const QJsonObject list =
        call(Httphelper::AFGET(mainHost() + QStringLiteral("collection/list"),
                               {{QStringLiteral("token"), token}, {QStringLiteral("pageSize"), 1}}));
    EXPECT_EQ(json::text(list.value(QStringLiteral("resultCode")).toArray().at(0), u"packetId"), QStringLiteral("107"));
    // The first tip has to be gone before the second tap, or the check below could read the old
    // text.
    pastTip();
    ASSERT_TRUE(test::tap(page->collectView()));
    settleNetwork();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您已收藏过该优惠"));
}

// A collect whose answer is lost: the saved offers say whether the service kept it.
const QString kSaved = QStringLiteral("收藏成功");

// One way of losing the answer, with the outcome it must have. The tip follows the number of saved
// rows and not the kind of fault: one row means success, none means the network tip.
struct LostCollectCase {
    const char *name;
    server::FaultKind kind;
    qint64 saved; // rows of the box saved after it
    QString tip;  // what the page says
};
void PrintTo(const LostCollectCase &c, std::ostream *os) {
    *os << c.name;
}

class LostCollectTest : public BoxPageTest, public ::testing::WithParamInterface<LostCollectCase> {};

TEST_P(LostCollectTest, SaysWhatTheSavedOffersHold) {
    auto *page = openBox(QStringLiteral("107"), QStringLiteral("1"));
    server::Fault fault{GetParam().kind};
    // With a delay of 15 seconds against a limit of 10, the request gives up 5 seconds before its
    // answer is due.
    fault.delayMs = 15'000; // past the request's 10 seconds
    server().setFault(QStringLiteral("main/collection/add"), fault);
    ASSERT_TRUE(test::tap(page->collectView()));
    // Only the late answer needs the clock. The test waits until the service holds the answer,
    // which shows that it has handled the request, and then moves time to the request's limit.
    // Moving it sooner could end the request before the service had seen it.
    if (GetParam().kind == server::FaultKind::Late) {
        ASSERT_TRUE(test::waitUntil([this] { return server().heldAnswerCount() == 1; }));
        advance(10'000);
    }
    // Two rounds are needed: one for the lost collect and one for the question about the saved
    // offers that follows it.
    settleNetwork();
    settleNetwork();
    server().clearFaults();

    EXPECT_EQ(test::currentTipText(), GetParam().tip);
    // Reads the store directly, past the page and the service's answers. The exact count also
    // catches a collect that was repeated and saved twice.
    const auto row = server().databaseForTesting().selectOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM collections WHERE packet_id = 107 AND user_id = ?"),
        {shake_test::kDemoUid});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("n")).toLongLong(), GetParam().saved);
}

// The first three faults strike after the row is saved, so the page must report success although
// the answer never arrived whole. The error status leaves no row. The last argument names the
// tests by case, and GoogleTest needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(Faults, LostCollectTest,
                         ::testing::Values(LostCollectCase{"TimedOut", server::FaultKind::Late, 1, kSaved},
                                           LostCollectCase{"Truncated", server::FaultKind::Truncated, 1, kSaved},
                                           LostCollectCase{"Reset", server::FaultKind::Reset, 1, kSaved},
                                           LostCollectCase{"NeverDone", server::FaultKind::ErrorStatus, 0,
                                                           Failure::kNetworkTip}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BoxPageTest, ContactAsksThenCallsTheMerchant) {
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("1"));
    ASSERT_TRUE(test::tap(page->phoneButton()));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("服务电话"));
    EXPECT_EQ(alert->message, QStringLiteral("0311-86051234"));
    EXPECT_EQ(alert->buttons, (QStringList{"取消", "呼叫"}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    test::processEvents();
    // Cancelling must dial nothing, and this is checked before the second alert, whose call would
    // hide a wrong one.
    EXPECT_TRUE(dialled.isEmpty());
    ASSERT_TRUE(test::tap(page->phoneButton()));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("呼叫")));
    test::processEvents();
    // callAddress() keeps the hyphen and adds slashes, while the address handed over for dialling
    // has digits only: 0311-86051234 becomes tel:031186051234.
    EXPECT_EQ(treasure::callAddress(QStringLiteral("0311-86051234")), QStringLiteral("tel://0311-86051234"));
    EXPECT_EQ(dialled, QStringList{QStringLiteral("tel:031186051234")});
}

TEST_F(BoxPageTest, NothingOfTheToolBarActsBeforeTheDetail) {
    server().setFault(QStringLiteral("main/packet/detail"), {server::FaultKind::Slow});
    auto *page = pushBox(QStringLiteral("101"), QStringLiteral("1"));
    // The handlers are called directly, without taps, because the detail has not arrived and the
    // page may not have its buttons yet.
    page->phoneBtnClick();
    page->collectViewClick();
    page->btnClick(301);
    EXPECT_FALSE(test::currentAlert());
    EXPECT_TRUE(requestsTo(QStringLiteral("main/collection/add")).isEmpty());
}

// On the 320-point screen: contact 130, collect and go there 95 each, each caption
// under its 20-point icon with 5 points between them, inside the 50-point bar.
TEST_F(BoxPageTest, TheToolBarSplitsTheWidthAndKeepsEachCaptionUnderItsIcon) {
    ASSERT_EQ(ui::Screen::width(), 320);
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("1"));
    EXPECT_EQ(page->toolbarView()->frame(), QRectF(0, page->view()->height() - 50, 320, 50));
    // The three parts meet without gaps and fill the width: 0 to 130, 130 to 225 and 225 to 320.
    EXPECT_EQ(page->phoneButton()->frame(), QRectF(0, 0, 130, 50));
    EXPECT_EQ(page->collectView()->frame(), QRectF(130, 0, 95, 50));
    EXPECT_EQ(page->locationView()->frame(), QRectF(225, 0, 95, 50));
    for (ui::View *part : {page->collectView(), page->locationView()}) {
        SCOPED_TRACE(part->objectName().toStdString());
        const auto *icon = part->findChild<ui::ImageView *>();
        const auto *caption = part->findChild<ui::Label *>();
        ASSERT_TRUE(icon && caption);
        // The icon reaches from 5 to 25, the gap to 30 and the caption to 50, which is the full
        // height of the bar.
        EXPECT_EQ(icon->frame().top(), 5);
        EXPECT_EQ(icon->frame().height(), 20);
        EXPECT_EQ(caption->frame(), QRectF(0, 30, 95, 20));
    }
}

TEST_F(BoxPageTest, APageWithoutABoxIdSaysSoAndAsksNothing) {
    // The flag is "0", so even the path of a shaken box must stop at the missing id before it asks
    // for a detail.
    auto *page = openBox(QString(), QStringLiteral("0"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("宝箱信息有误"));
    EXPECT_TRUE(requestsTo(QStringLiteral("main/packet/detail")).isEmpty());
    // Without a detail there is nothing to save, so the collect handler must send no request
    // either.
    page->collectViewClick();
    EXPECT_TRUE(requestsTo(QStringLiteral("main/collection/add")).isEmpty());
}

// The second visit finds the pictures in the cache, which answers at once.
TEST_F(BoxPageTest, ABoxOpenedAgainLaysOutItsCachedPictures) {
    auto *first = openBox(QStringLiteral("107"), QStringLiteral("1"));
    ASSERT_EQ(first->pictureViews().size(), 3);
    // Leaving before the pictures have loaded would leave the cache incomplete, and the second
    // visit would not test it. A missing view counts as still loading.
    ASSERT_TRUE(test::waitUntil([&] {
        for (const auto &picture : first->pictureViews()) {
            if (!picture || picture->isLoading())
                return false;
        }
        return true;
    }));
    nav->popViewController(false);
    settle();

    auto *again = openBox(QStringLiteral("107"), QStringLiteral("1"));
    ASSERT_EQ(again->pictureViews().size(), 3);
    ASSERT_EQ(again->captionLabels().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(again->pictureViews()[i]->isLoading());
        // A cached picture can answer while the page is still being built. The captions must
        // nevertheless end up at the lower edge of their pictures, within one point for rounding.
        EXPECT_NEAR(again->captionLabels()[i]->y(), again->pictureViews()[i]->frame().bottom(), 1);
    }
    // The row below must have moved with the pictures too; one point of overlap is allowed for
    // rounding.
    EXPECT_GT(again->detailsRow()->y(), again->captionLabels()[2]->frame().bottom() - 1);
}

TEST_F(BoxPageTest, WithoutPicturesTheSignUpFollowsTheAdvertText) {
    auto *page = openBox(QStringLiteral("104"), QStringLiteral("1"));
    EXPECT_TRUE(page->pictureViews().isEmpty());
    // The line of one point between them; frames land on whole pixels.
    EXPECT_NEAR(page->detailsRow()->y(), page->contentView()->frame().bottom() + 1, 1);
}

TEST_F(BoxPageTest, AShakenBoxWithoutPeachesNeverWaits) {
    auto *page = openBox(QStringLiteral("109"), QStringLiteral("0"));
    // Three times the claim wait is ample for a timer started by mistake to fire.
    advance(3 * JQXNewBoxInfoViewController::kClaimWaitMs);
    settleNetwork();
    EXPECT_FALSE(page->isTime());
    EXPECT_FALSE(page->peachOverlay());
    // This fixture does not shake, so a single nonce request here could only come from a claim.
    EXPECT_TRUE(requestsTo(QStringLiteral("main/public/getnonce")).isEmpty());
}

// An answer that is no JSON object ends the wait: no overlay stays, the network tip shows.
class UnreadableDetailTest : public BoxPageTest, public ::testing::WithParamInterface<server::FaultKind> {};

TEST_P(UnreadableDetailTest, EndsTheLoadingWithTheNetworkTip) {
    // The box is opened as shaken, so the last check also proves that a failed detail does not
    // start the claim wait.
    server().setFault(QStringLiteral("main/packet/detail"), {GetParam()});
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("0"));
    EXPECT_FALSE(ui::ProgressHUD::hudFor(page->view()));
    EXPECT_EQ(test::currentTipText(), Failure::kNetworkTip);
    EXPECT_FALSE(page->companyLabel());
    EXPECT_FALSE(page->isTime());
}

INSTANTIATE_TEST_SUITE_P(Answers, UnreadableDetailTest,
                         ::testing::Values(server::FaultKind::BrokenBody, server::FaultKind::Html500),
                         [](const auto &info) {
                             // Two values need just this choice; a third fault would need a name
                             // of its own, since test names within a suite must differ.
                             return std::string(info.param == server::FaultKind::BrokenBody ? "BrokenBody" : "Html500");
                         });

// A detail without an id a call needs: that call says so and sends nothing.
struct MissingIdCase {
    // One id blanked in the stored box, and whether collecting and claiming must still work
    // without it. Signing up is refused in both cases and so has no field.
    const char *name;
    const char *column; // blanked in the stored box
    bool collects;
    bool claims;
};
void PrintTo(const MissingIdCase &c, std::ostream *os) {
    *os << c.name;
}

class MissingIdTest : public BoxPageTest, public ::testing::WithParamInterface<MissingIdCase> {};

TEST_P(MissingIdTest, OnlyTheCallsThatHaveTheirIdsAreSent) {
    const MissingIdCase &c = GetParam();
    // A column name cannot be bound as an SQL parameter, so it is put into the text. Exactly one
    // changed row proves that the box exists.
    ASSERT_EQ(server().databaseForTesting().exec(
                  QStringLiteral("UPDATE packets SET %1 = '' WHERE id = 101").arg(QLatin1String(c.column))),
              1);
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("0"));
    // Counts the time already spent on the test's clock since the page opened, so that the claim
    // can later be met at its exact moment. It starts with what openBox() used and grows by 3000
    // for each tip waited out.
    qint64 elapsed = kOpenedMs;

    type(page->messgaeField(), QStringLiteral("王先生"));
    type(page->phoneField(), QStringLiteral("13812345678"));
    // Signing up needs both the merchant id and the advert id, so it is refused whichever is
    // blank. Collecting and claiming need the advert id but not the merchant id, which is why the
    // second case lets them through.
    page->submitBox();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("活动信息不完整，暂不能报名"));
    EXPECT_TRUE(requestsTo(QStringLiteral("main/coupon/add")).isEmpty());
    pastTip();
    elapsed += 3000;

    // Called directly so that the check does not depend on where the button lies or what covers
    // it.
    page->collectViewClick();
    settleNetwork();
    EXPECT_EQ(test::currentTipText(),
              c.collects ? QStringLiteral("收藏成功") : QStringLiteral("宝箱信息不完整，无法收藏"));
    EXPECT_EQ(requestsTo(QStringLiteral("main/collection/add")).size(), c.collects ? 1 : 0);
    pastTip();
    elapsed += 3000;

    // No peaches are shown for a claim that cannot be made.
    advance(JQXNewBoxInfoViewController::kClaimWaitMs - elapsed);
    // Overlay, sound and nonce request belong together: either the claim starts and all three
    // appear, or the page explains itself and none does.
    EXPECT_EQ(page->peachOverlay() != nullptr, c.claims);
    EXPECT_EQ(sounds.count(QStringLiteral("get.mp3")), c.claims ? 1 : 0);
    if (!c.claims) {
        EXPECT_EQ(test::currentTipText(), QStringLiteral("宝箱信息不完整，无法领取"));
    }
    settleNetwork();
    EXPECT_EQ(requestsTo(QStringLiteral("main/public/getnonce")).isEmpty(), !c.claims);
}

INSTANTIATE_TEST_SUITE_P(Details, MissingIdTest,
                         ::testing::Values(MissingIdCase{"NoAdvertId", "advertising_id", false, false},
                                           MissingIdCase{"NoMerchantId", "mid", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The sign-up form.

struct SignUpCase {
    // What is entered and the alert expected for it. An empty alert means that the form passes and
    // is sent.
    const char *name;
    QString person;
    QString phone;
    QString alert; // empty: sent
};
void PrintTo(const SignUpCase &c, std::ostream *os) {
    *os << c.name;
}

class SignUpFormTest : public BoxPageTest, public ::testing::WithParamInterface<SignUpCase> {};

TEST_P(SignUpFormTest, ChecksTheFieldsBeforeSending) {
    const SignUpCase &c = GetParam();
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("1"));
    type(page->messgaeField(), c.person);
    type(page->phoneField(), c.phone);
    page->submitBox();
    // A refused form must stop before the network: the alert shows and no request is recorded. The
    // rest of the test covers the sent form only.
    if (!c.alert.isEmpty()) {
        const auto alert = test::currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
        EXPECT_EQ(alert->message, c.alert);
        EXPECT_EQ(alert->buttons, (QStringList{"取消", "确定"}));
        EXPECT_TRUE(requestsTo(QStringLiteral("main/coupon/add")).isEmpty());
        return;
    }
    settleNetwork();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("报名成功"));
    const auto sent = requestsTo(QStringLiteral("main/coupon/add")).last();
    // The merchant and advert ids come from the detail of box 101; the user enters neither.
    EXPECT_EQ(field(sent, QStringLiteral("mid")), QStringLiteral("3101"));
    EXPECT_EQ(field(sent, QStringLiteral("aid")), QStringLiteral("2101"));
    // The fields keep their text after success, so the second submit sends the same form, and the
    // refusal of the repeat comes from the service.
    EXPECT_EQ(page->phoneField()->text(), c.phone);
    pastTip();
    page->submitBox();
    settleNetwork();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您已报名过该活动"));
}

// With both fields empty the alert names the phone, so its presence is checked before the name's.
// Ten digits pass both of these checks and fail on the number's form.
INSTANTIATE_TEST_SUITE_P(Forms, SignUpFormTest,
                         ::testing::Values(SignUpCase{"BothEmpty", "", "", QStringLiteral("电话不能为空")},
                                           SignUpCase{"NoName", "", "13812345678", QStringLiteral("称呼不能为空")},
                                           SignUpCase{"TenDigits", QStringLiteral("王先生"), "1381234567",
                                                      QStringLiteral("请输入正确的手机号码")},
                                           SignUpCase{"Valid", QStringLiteral("王先生"), "13812345678", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// One edit of the field. With a selection length of 0, selectionStart is just the cursor position.
struct PhoneEditCase {
    const char *name;
    QString before;
    int selectionStart;
    int selectionLength;
    QString typed;
    QString after;
};
void PrintTo(const PhoneEditCase &c, std::ostream *os) {
    *os << c.name;
}

// Needs neither a page nor a server, since the limit works on a plain line edit.
class PhoneFieldTest : public ::testing::TestWithParam<PhoneEditCase> {};

// An edit goes in at the cursor, over the selection, then the text keeps 11.
TEST_P(PhoneFieldTest, AppliesTheEditAtTheCursorThenKeepsEleven) {
    const PhoneEditCase &c = GetParam();
    QLineEdit edit;
    // Attached before the first text is set, so the starting text passes through the limit as
    // well; those of the cases are at most 11 digits and stay whole.
    treasure::limitPhoneField(&edit);
    edit.setText(c.before);
    edit.setSelection(c.selectionStart, c.selectionLength);
    // Without a selection the cursor is placed explicitly, since the edit must go in there and not
    // at the end.
    if (c.selectionLength == 0)
        edit.setCursorPosition(c.selectionStart);
    // insert() replaces the selected text, as typing or pasting does.
    edit.insert(c.typed);
    EXPECT_EQ(edit.text(), c.after);
}

// The cut comes after the edit and takes from the end. In LongPasteOverASelection "12" gives way
// to "0000", which makes 1380000345678, and the first 11 digits are 13800003456. In InsertMidText
// the 9 stays and the final 8 drops out. A letter is removed, so "138a" goes back to 138.
INSTANTIATE_TEST_SUITE_P(
    Edits, PhoneFieldTest,
    ::testing::Values(PhoneEditCase{"TwelfthDigit", "13812345678", 11, 0, "9", "13812345678"},
                      PhoneEditCase{"PasteAtTheEnd", "1381234", 7, 0, "56789", "13812345678"},
                      PhoneEditCase{"PasteOverASelection", "13812345678", 3, 4, "00", "138005678"},
                      PhoneEditCase{"LongPasteOverASelection", "13812345678", 3, 2, "0000", "13800003456"},
                      PhoneEditCase{"InsertMidText", "13812345678", 3, 0, "9", "13891234567"},
                      PhoneEditCase{"InsertMidTextWithRoom", "1381234567", 0, 0, "0", "01381234567"},
                      PhoneEditCase{"Letters", "138", 3, 0, "a", "138"}),
    [](const auto &info) { return std::string(info.param.name); });

// A link as the service may send it and the address to open for it; an empty page means that none
// may be opened.
struct LinkCase {
    const char *name;
    const char *link;
    const char *page; // empty: none
};
void PrintTo(const LinkCase &c, std::ostream *os) {
    *os << c.name;
}

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTest, OpensWithAnHttpSchemeOrNone) {
    const auto page = treasure::merchantPage(QString::fromUtf8(GetParam().link));
    EXPECT_EQ(page.value_or(QString()), QString::fromUtf8(GetParam().page));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTest,
                         ::testing::Values(LinkCase{"BareHttp", "http://", ""}, LinkCase{"Empty", "", ""},
                                           LinkCase{"UpperCaseHttps", "HTTPS://x.cn/A", "HTTPS://x.cn/A"},
                                           LinkCase{"WithoutScheme", "x.cn/Path", "http://x.cn/Path"},
                                           LinkCase{"HostAndPort", "x.cn:8080/a", "http://x.cn:8080/a"},
                                           LinkCase{"Http", "http://x.cn/b?c=1", "http://x.cn/b?c=1"},
                                           LinkCase{"Script", "javascript:alert(1)", ""},
                                           LinkCase{"File", "file:///etc/passwd", ""},
                                           LinkCase{"BareHttps", "HTTPS://", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The claim of a box found by shaking.

class ClaimTest : public BoxPageTest {
protected:
    void SetUp() override {
        // The service credits only a box that this account has found, so the shake must come first
        // and must yield 101. The shake itself asks for a nonce, so tests below start with one
        // such request already recorded.
        BoxPageTest::SetUp();
        ASSERT_EQ(shakeForABox(), QStringLiteral("101"));
    }
};

TEST_F(ClaimTest, LeavingBeforeTenSecondsClaimsNothingNowOrOnReturn) {
    const qint64 before = peaches();
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("0"));
    EXPECT_TRUE(page->isTime());
    // Subtracts the time openBox() used and the time the next transition will take, so the
    // merchant's page is in front about 9 seconds after opening, one second before the claim is
    // due.
    advance(9000 - kOpenedMs - ui::ViewController::kTransitionMs);
    reveal(page->scrollView(), page->detailsRow());
    ASSERT_TRUE(test::tap(page->detailsRow()));
    settle();
    nav->popViewController(false);
    settle();
    // Far more than the second that was left: a timer only paused by leaving would fire now, after
    // the return.
    advance(20'000);
    settleNetwork();
    EXPECT_FALSE(page->peachOverlay());
    EXPECT_TRUE(requestsTo(QStringLiteral("main/public/getnonce")).size() == 1); // the test's own shake
    EXPECT_TRUE(requestsTo(QStringLiteral("main/packet/addpeach")).isEmpty());
    EXPECT_EQ(peaches(), before);
}

// A collect answered late (9 s) after the peaches came up still says what it did.
TEST_F(ClaimTest, ACollectAnsweredAfterThePeachesCameUpStillSaysSo) {
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("0"));
    server::Fault late{server::FaultKind::Late};
    // The tap comes 2 seconds after openBox() returns, so its answer is due at 11 seconds or
    // later, behind the peaches at 10. Nine seconds also stay below the request's limit of ten, so
    // the answer arrives and does not time out.
    late.delayMs = 9'000;
    server().setFault(QStringLiteral("main/collection/add"), late);
    advance(2'000);
    ASSERT_TRUE(test::tap(page->collectView()));
    // The clock may move only once the service holds the answer; otherwise the delay might not
    // have begun.
    ASSERT_TRUE(test::waitUntil([this] { return server().heldAnswerCount() == 1; }));
    advance(JQXNewBoxInfoViewController::kClaimWaitMs);
    ASSERT_TRUE(page->peachOverlay());
    settleNetwork();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("收藏成功"));
    ui::Toast *tip = ui::Toast::current();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(page->peachOverlay()->isAncestorOf(tip)) << "told over the peaches, not under them";
    server().clearFaults();
}

TEST_F(ClaimTest, StayingTenSecondsShowsThePeachesAndCreditsThemOnce) {
    const qint64 before = peaches();
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("0"));
    // Checks the limit to the millisecond: one short of the wait nothing shows, and the last one
    // brings the peaches up.
    advance(JQXNewBoxInfoViewController::kClaimWaitMs - kOpenedMs - 1);
    EXPECT_FALSE(page->peachOverlay());
    advance(1);
    ASSERT_TRUE(page->peachOverlay());
    EXPECT_EQ(page->peachOverlay()->peachView()->moneyLable()->text(), QStringLiteral("+8"));
    EXPECT_EQ(sounds.count(QStringLiteral("get.mp3")), 1);
    // The first nonce belongs to the shake in SetUp() and the second to the claim, which is sent
    // only after that nonce arrives.
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/public/getnonce"), 2));
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/addpeach"), 1));
    settleNetwork();
    EXPECT_TRUE(page->peachOverlay()); // credited: it stays until touched
    EXPECT_EQ(peaches(), before + 8);

    const auto claim = requestsTo(QStringLiteral("main/packet/addpeach")).first();
    const QString sign = field(claim, QStringLiteral("sign"));
    const QJsonObject fields = server().decodeSign(sign).value_or(QJsonObject());
    // QJsonObject keeps its keys sorted, so this comparison holds in whatever order the fields
    // were written. It also fails if a field is added.
    EXPECT_EQ(fields.keys(), (QStringList{"aid", "nonce", "packetId", "token"}));
    EXPECT_EQ(fields.value("aid").toString(), QStringLiteral("2101"));
    EXPECT_EQ(fields.value("packetId").toString(), QStringLiteral("101"));
    EXPECT_EQ(fields.value("token").toString(), token);

    // The same body again credits nothing.
    const QJsonObject replay =
        call(Httphelper::AFPOST(mainHost() + QStringLiteral("packet/addpeach"), {{QStringLiteral("sign"), sign}}));
    // The repeated body carries the same nonce, which the service accepts once; any code but 10000
    // is a refusal, and the balance stays at the single credit of 8.
    EXPECT_EQ(json::int64(replay, QLatin1String("code")), 20001);
    EXPECT_EQ(peaches(), before + 8);

    ASSERT_TRUE(test::tap(page->peachOverlay()->closeBtn()));
    test::processEvents();
    EXPECT_FALSE(page->peachOverlay());
}

TEST_F(ClaimTest, TheClaimDecryptsWithOpensslToItsFourFields) {
    if (!test::opensslAvailable())
        GTEST_SKIP() << "no openssl command";
    openBox(QStringLiteral("101"), QStringLiteral("0"));
    advance(JQXNewBoxInfoViewController::kClaimWaitMs);
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/addpeach"), 1));
    settleNetwork();
    const auto claim = requestsTo(QStringLiteral("main/packet/addpeach")).first();
    // The setting holds the key as Base64. AES-128 takes 16 bytes, so only the first 16 decoded
    // bytes are used.
    const QByteArray key =
        QByteArray::fromBase64(platform::Settings::instance().value(QStringLiteral("crypto/signingKey")).toLatin1());
    // The field's value is still percent-encoded text and has to be turned back into its original
    // bytes before decryption.
    const auto plain =
        test::opensslEnc(test::opensslCipherArgs("aes-128-ecb", key.left(16), true),
                         QByteArray::fromPercentEncoding(field(claim, QStringLiteral("sign")).toLatin1()));
    ASSERT_TRUE(plain.has_value());
    const QJsonObject fields = QJsonDocument::fromJson(*plain).object();
    EXPECT_EQ(fields.keys(), (QStringList{"aid", "nonce", "packetId", "token"}));
    EXPECT_EQ(fields.value("nonce").toString().size(), 32);
}

TEST_F(ClaimTest, ARefusedClaimTakesThePeachesAwayWithTheServicesMessage) {
    // Box 102 was never found by this account.
    auto *page = openBox(QStringLiteral("102"), QStringLiteral("0"));
    advance(JQXNewBoxInfoViewController::kClaimWaitMs);
    // The peaches appear when the wait ends, before the service has answered; a refusal then has
    // to take them away again.
    ASSERT_TRUE(page->peachOverlay());
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/addpeach"), 1));
    settleNetwork();
    EXPECT_FALSE(page->peachOverlay());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您还没有摇到这个宝箱"));
}

TEST_F(ClaimTest, ARefusedNonceSendsNoClaimAndTakesThePeachesAway) {
    // The refusal brings its own message, and the page must show that text instead of its general
    // network tip.
    server().setFault(QStringLiteral("main/public/getnonce"), {server::FaultKind::Refusal, QStringLiteral("稍后再试")});
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("0"));
    advance(JQXNewBoxInfoViewController::kClaimWaitMs);
    settleNetwork();
    EXPECT_FALSE(page->peachOverlay());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("稍后再试"));
    // A claim without a nonce would be pointless, so the chain must end at the first refusal.
    EXPECT_TRUE(requestsTo(QStringLiteral("main/packet/addpeach")).isEmpty());
}

// A nonce or a claim lost in transport takes the peaches away with the network tip.
class LostClaimTest : public ClaimTest, public ::testing::WithParamInterface<const char *> {};

// The parameter is the path whose answer is broken, so the same expectations cover both steps of
// the claim.
TEST_P(LostClaimTest, CreditsNothingAndShowsNoPeaches) {
    const qint64 before = peaches();
    server().setFault(QString::fromUtf8(GetParam()), {server::FaultKind::BrokenBody});
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("0"));
    advance(JQXNewBoxInfoViewController::kClaimWaitMs);
    ASSERT_TRUE(page->peachOverlay());
    settleNetwork();
    EXPECT_FALSE(page->peachOverlay());
    EXPECT_EQ(test::currentTipText(), Failure::kNetworkTip);
    // The fault is lifted before the balance is read, so that the check runs against a service
    // answering normally.
    server().setFault(QString::fromUtf8(GetParam()), {});
    EXPECT_EQ(peaches(), before);
}

INSTANTIATE_TEST_SUITE_P(Calls, LostClaimTest, ::testing::Values("main/public/getnonce", "main/packet/addpeach"),
                         [](const auto &info) {
                             return std::string(QByteArray(info.param).endsWith("getnonce") ? "Nonce" : "Claim");
                         });

TEST_F(ClaimTest, ABoxFromAListNeverClaims) {
    // The account did find box 101 by shaking, so the flag "1" alone keeps the claim from
    // starting. Thirty seconds are three times the wait.
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("1"));
    advance(30'000);
    EXPECT_FALSE(page->isTime());
    EXPECT_FALSE(page->peachOverlay());
}

} // namespace
} // namespace treasure_test

namespace treasure_test {
namespace {

TEST_F(BoxPageTest, TheSpareCallAndTheHiddenWebLayerStandReady) {
    auto *page = openBox(QStringLiteral("101"), QStringLiteral("1"));
    page->callPhone();
    // The alert repeats the label's whole text, prefix included, while the dialled address must
    // hold the digits alone.
    EXPECT_EQ(alertMessage(), QStringLiteral("拨打电话：联系电话： 0311-86051234"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    test::processEvents();
    EXPECT_EQ(dialled, QStringList{QStringLiteral("tel:031186051234")});

    EXPECT_FALSE(page->webView());
    // The web layer is made on demand and starts hidden, so before this call there is none.
    page->openAge();
    ASSERT_TRUE(page->webView());
    EXPECT_FALSE(page->webView()->isVisible());
    // Shown by hand first: the layer starts hidden, so closeView() would otherwise have nothing to
    // change and the last check would prove nothing.
    page->webView()->show();
    page->closeView();
    EXPECT_FALSE(page->webView()->isVisible());
}

} // namespace
} // namespace treasure_test
