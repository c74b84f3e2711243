// The classifieds as a user reaches them from the tab bar, end to end over HTTP against
// the stand-in service, pictures through its media store.
#include "../shop/address/PopTestSupport.h"
#include "ClassifiedsPageTest.h"

#include "classifieds/ClassifiedsPublishForm.h"
#include "classifieds/JQXPreviewHouseInfoViewController.h"
#include "classifieds/JQXPublishHouseInfoController.h"
#include "classifieds/JQXRentHouseCell.h"
#include "classifieds/JQXRentHouseDetailCell.h"
#include "classifieds/JQXRentHouseDetailViewController.h"
#include "classifieds/JQXRentHouseViewController.h"
#include "classifieds/JQXSecondHandDetailViewController.h"
#include "classifieds/JQXSecondHandPublishViewController.h"
#include "classifieds/JQXSecondhandViewController.h"
#include "classifieds/JQXSeekWorkViewController.h"
#include "classifieds/JQXWorkDetailViewController.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "platform/device/Phone.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "shop/address/JQXSelectCityController.h"

#include <QPlainTextEdit>

using namespace classifieds_test;

namespace {

// Walks whole user journeys through the job, second-hand and rental lists: a test opens the shake
// tab, picks a segment, goes into a page, and checks what it shows against what was typed, sent or
// dialled. The fixture replaces the phone opener, so a call ends up as text in dialled. Pages and
// replies arrive late, which is why the helpers pair settle for a page change with awaitAnswers
// for its data, and a test reads a page after both. The publishing tests go full circle: form,
// upload, request, list, detail.
class FlowTest : public ClassifiedsPageTest {
protected:
    void SetUp() override {
        ClassifiedsPageTest::SetUp();
        useRealMediaStore();
        // The opener gets the URL instead of the system, so a test can compare the exact number
        // without placing a call.
        device::Phone::setOpenerForTesting([this](const QUrl &url) { dialled << url.toString(); });
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture and is set through a static function, so it
        // would outlast the test. Clearing it first keeps a later call from writing into a
        // destroyed dialled.
        device::Phone::setOpenerForTesting(nullptr);
        ClassifiedsPageTest::TearDown();
    }

    // In the city chooser on top: a province, then one of its cities, then "确定".
    void chooseCityInChooser(const QString &province, const QString &city) {
        auto *chooser = topPage<JQXSelectCityController>();
        // A failed ASSERT leaves this helper only. The calling test carries on with the failure
        // recorded, so it makes its own checks on the page and the city afterwards.
        ASSERT_TRUE(chooser);
        awaitAnswers();
        // The round is recognised by comparing the name with province, so the two names must
        // differ; equal ones would pick the province field twice.
        for (const QString &name : {province, city}) {
            // The city field comes once a province is chosen.
            JQXSelectField *field = name == province ? chooser->provinceLabel() : chooser->cityLabel();
            ASSERT_TRUE(field) << name.toStdString();
            ASSERT_TRUE(test::tap(field->button()));
            awaitAnswers();
            hudGone();
            JQXAreaChoosePopView *pop = address_test::openPop(window.get());
            ASSERT_TRUE(pop) << name.toStdString();
            // indexOf gives -1 for a name the wheel lacks, and the next check turns that into a
            // failure showing the name.
            const int row = int(address_test::wheelTitles(pop).indexOf(name));
            ASSERT_GE(row, 0) << name.toStdString();
            // The wheel is taken to open on row 0, so the first entry is confirmed as it stands.
            // For another row, turnWheelTo receives advance, so that it can let time pass while
            // the wheel moves.
            if (row > 0) {
                ASSERT_TRUE(address_test::turnWheelTo(pop, row, [this](qint64 ms) { advance(ms); }));
            }
            ASSERT_TRUE(test::tap(pop->sureButton()));
            advance(300);
            awaitAnswers();
        }
        auto *sure = test::find<ui::Button>(shakeNav()->navigationBar(), QStringLiteral("sureButton"));
        ASSERT_TRUE(sure && test::tap(sure));
        // First the way back, then the replies for the new city, so that the caller can read the
        // list straight away.
        settle();
        awaitAnswers();
    }
    void type(ui::TextField *field, const QString &text) { ASSERT_TRUE(test::typeText(field, text)); }
    void describe(ClassifiedsPublishForm *form, const QString &text) {
        // Gaining focus takes the grey hint out of the text view, so it has to come before the
        // typing; dropping it afterwards ends the edit as a user would.
        form->describeTextView()->textEdit()->setFocus();
        test::processEvents();
        ASSERT_TRUE(test::typeText(form->describeTextView(), text));
        form->describeTextView()->textEdit()->clearFocus();
        test::processEvents();
    }
    // Sends the form and waits for its request and the way back to the list.
    void sendAndAwait(ClassifiedsPublishForm *form, const QString &route) {
        ASSERT_TRUE(tapInForm(form, form->sureButton()));
        // The request goes out once the uploads are done, so the helper waits for the request
        // itself; awaitAnswers alone could return between the two.
        ASSERT_TRUE(waitForRequests(route, 1)) << "the photos were stored and the form went out";
        awaitAnswers();
        // The tip is read before settle and tipGone, while it is still on the screen.
        EXPECT_EQ(test::currentTipText(), "发布成功");
        settle();
        awaitAnswers();
        tipGone();
    }

    // The house form, opened from the list's "发布".
    JQXPublishHouseInfoController *openHouseForm() {
        // Gives null when the tab or the button cannot be reached, so callers check the result
        // before they use it.
        if (!openShakeTab())
            return nullptr;
        chooseSegment(3);
        if (!test::tap(rentPage()->publishBtn()))
            return nullptr;
        settle();
        return topPage<JQXPublishHouseInfoController>();
    }

    QStringList dialled;
};

TEST_F(FlowTest, AJobFromTheListTurnsItsPicturesAndCallsTheRecruiter) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(1);
    ASSERT_TRUE(tapRow(jobsPage()->tableView(), 3));
    auto *detail = topPage<JQXWorkDetailViewController>();
    ASSERT_TRUE(detail);
    awaitAnswers();
    ASSERT_TRUE(detail->jobdetail());
    // One interval starts the turn, the settle time finishes the scroll, and one more frame lets
    // the last step land: page 0 becomes page 1.
    advance(JQXWorkDetailViewController::kCarouselMs + ui::ScrollView::kSettleMs + ui::Animation::kFrameMs);
    EXPECT_EQ(detail->pageControl()->currentPage(), 1);
    ASSERT_TRUE(test::tap(detail->callButton()));
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->title, "招聘电话");
    ASSERT_TRUE(test::pressAlertButton("呼叫"));
    // Comparing the whole list also proves that exactly one number was dialled.
    EXPECT_EQ(dialled, QStringList({"tel:02980010660"}));
}

TEST_F(FlowTest, TheOffersOfAChosenCityOpenTheirDetailAndCallTheSeller) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(2);
    ASSERT_TRUE(test::tap(secondhandPage()->placeBtn()));
    settle();
    chooseCityInChooser("四川省", "成都市");
    ASSERT_TRUE(topPage<JQXCityGroupViewController>()) << "the chooser went back";
    EXPECT_EQ(secondhandPage()->placeLabel()->text(), "成都市");
    // With exactly two offers, last() below and row 1 of the table are the same offer.
    ASSERT_EQ(secondhandPage()->seconLists().size(), 2);
    // The older of the two has two pictures.
    const QString title = secondhandPage()->seconLists().last().title;
    tipGone();
    ASSERT_TRUE(tapRow(secondhandPage()->tableView(), 1));
    auto *detail = topPage<JQXSecondHandDetailViewController>();
    ASSERT_TRUE(detail);
    awaitAnswers();
    ASSERT_TRUE(detail->seconddetail());
    EXPECT_EQ(detail->titleLabel()->text(), title);
    // The label over the list keeps the chosen name, 成都市, while the offer carries the city without
    // its ending, 成都.
    EXPECT_EQ(detail->seconddetail()->cityName, "成都");
    ASSERT_EQ(detail->imageDataArray().size(), 2);
    advance(JQXSecondHandDetailViewController::kPagerMs + ui::ScrollView::kSettleMs + ui::Animation::kFrameMs);
    EXPECT_EQ(detail->PageControl()->currentPage(), 1);
    ASSERT_TRUE(test::tap(detail->callButton()));
    EXPECT_EQ(test::currentAlert()->title, "卖家电话");
    ASSERT_TRUE(test::pressAlertButton("呼叫"));
    // The expected number comes from the loaded detail, so the test holds for whichever offer is
    // listed second.
    EXPECT_EQ(dialled, QStringList({"tel:" + detail->seconddetail()->mobile}));
}

TEST_F(FlowTest, AnOfferWithTwoPhotosComesFirstInItsListWithThePhotosInPickedOrder) {
    ASSERT_TRUE(openShakeTab());
    chooseSegment(2);
    ASSERT_TRUE(test::tap(secondhandPage()->publishBtn()));
    settle();
    auto *form = topPage<JQXSecondHandPublishViewController>();
    ASSERT_TRUE(form);
    addPhotosFromAlbum(form, {Qt::red, Qt::blue});
    ASSERT_EQ(form->imageArray().size(), 2);
    type(form->titleField(), "儿童绘本一箱");
    type(form->rentField(), "60");
    describe(form, "三十本，八成新");
    type(form->contactField(), "陈小桃");
    type(form->phoneField(), "13800138000");
    // The left choice is 个人, which the list entry has to show again further down.
    ASSERT_TRUE(tapInForm(form, form->leftSelectBtn()));
    sendAndAwait(form, "test/shopUsed/add");

    ASSERT_TRUE(topPage<JQXCityGroupViewController>());
    JQXSecondhandViewController *list = secondhandPage();
    ASSERT_FALSE(list->seconLists().isEmpty());
    EXPECT_EQ(list->seconLists().first().title, "儿童绘本一箱");
    EXPECT_EQ(list->seconLists().first().identity, "个人");
    ASSERT_TRUE(tapRow(list->tableView(), 0));
    auto *detail = topPage<JQXSecondHandDetailViewController>();
    ASSERT_TRUE(detail);
    awaitAnswers();
    ASSERT_TRUE(detail->seconddetail());
    const QStringList pictures = detail->seconddetail()->picUrls;
    ASSERT_EQ(pictures.size(), 2);
    const QString sent = fieldOf(requestsTo("test/shopUsed/add").first(), "picUrls");
    // Joining with commas gives the form in which the pictures were sent, so one comparison covers
    // their number, addresses and order.
    EXPECT_EQ(pictures.join(','), sent);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pictures.at(i).startsWith(imageHost() + "resource/community/topic/pic/2026-01-01/ios-"));
        // The file name ends in the photo's place: red, picked first, is -0.jpg and blue is
        // -1.jpg.
        EXPECT_TRUE(pictures.at(i).endsWith(QStringLiteral("-%1.jpg").arg(i))) << "in picked order";
    }
    // 60 was typed; the detail shows the amount with two decimals.
    EXPECT_EQ(detail->priceLabel()->text(), "60.00元");
    EXPECT_EQ(detail->seconddetail()->areaName, "");
    EXPECT_EQ(detail->descriptionLabel()->text(), "三十本，八成新");
}

TEST_F(FlowTest, AHouseIsPreviewedSentAndListedWithItsParagraphs) {
    JQXPublishHouseInfoController *form = openHouseForm();
    ASSERT_TRUE(form);
    // The form hides the tab bar, and the list must bring it back after the send.
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    addPhotosFromAlbum(form, {Qt::darkCyan, Qt::darkYellow});
    type(form->titleField(), "曲江南向两室");
    type(form->addressField(), "曲江花园");
    type(form->rentField(), "2300");
    describe(form, "家电齐全");
    type(form->contactField(), "陈小桃");
    type(form->phoneField(), "13800138000");
    ASSERT_TRUE(tapInForm(form, form->rightSelectBtn()));

    ASSERT_TRUE(tapInForm(form, form->previewButton()));
    settle();
    auto *preview = topPage<JQXPreviewHouseInfoViewController>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->autoCarouseView()->dataItem().size(), 2);
    EXPECT_EQ(preview->describeText()->text(), "家电齐全");
    ASSERT_TRUE(tapBack());
    // The same object has to be on top again, not a new form, or the photos and texts entered so
    // far would be gone.
    ASSERT_EQ(topPage<JQXPublishHouseInfoController>(), form);

    // A second paragraph, typed as a new line.
    form->describeTextView()->textEdit()->setFocus();
    // insertPlainText writes at the cursor, so the cursor goes to the end first; otherwise the new
    // line could land inside or before the first paragraph.
    form->describeTextView()->textEdit()->moveCursor(QTextCursor::End);
    form->describeTextView()->textEdit()->insertPlainText("\n近地铁二号线");
    form->describeTextView()->textEdit()->clearFocus();
    sendAndAwait(form, "main/renthouse/add");
    const auto sent = requestsTo("main/renthouse/add").first();
    // The right choice is sent as "0", and the list shows it as 中介.
    EXPECT_EQ(fieldOf(sent, "identity"), "0");
    EXPECT_EQ(fieldOf(sent, "city"), "西安");
    EXPECT_EQ(fieldOf(sent, "commnuityName"), "曲江花园");
    EXPECT_EQ(fieldOf(sent, "picUrls").split(',').size(), 2);

    ASSERT_TRUE(topPage<JQXCityGroupViewController>());
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    JQXRentHouseViewController *list = rentPage();
    auto *row = static_cast<JQXRentHouseCell *>(cellAt(list->tableView(), 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "曲江南向两室");
    EXPECT_EQ(row->typeLabel()->text(), "中介");
    EXPECT_EQ(row->priceLabel()->text(), "2300.00");
    // The row's picture is the first one picked, whose name ends in -0.jpg.
    EXPECT_TRUE(row->picImageView()->imageUrl().toString().endsWith("-0.jpg"));
    ASSERT_TRUE(tapRow(list->tableView(), 0));
    auto *detail = topPage<JQXRentHouseDetailViewController>();
    ASSERT_TRUE(detail);
    awaitAnswers();
    ASSERT_TRUE(detail->tableView());
    // The detail gives each line of the description a row of its own: 家电齐全, a line break and
    // 近地铁二号线 make two rows.
    ASSERT_EQ(detail->tableView()->numberOfRows(0), 2);
    auto *first = static_cast<JQXRentHouseDetailCell *>(detail->tableView()->cellForRow(ui::IndexPath(0, 0)));
    auto *second = static_cast<JQXRentHouseDetailCell *>(detail->tableView()->cellForRow(ui::IndexPath(0, 1)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->contentLabel()->text(), "家电齐全");
    EXPECT_EQ(second->contentLabel()->text(), "近地铁二号线");
}

TEST_F(FlowTest, AFormsPhotoOpensInTheBrowserFromTheTabBarsRoad) {
    JQXPublishHouseInfoController *form = openHouseForm();
    ASSERT_TRUE(form);
    addPhotosFromAlbum(form, {Qt::red, Qt::green});
    QWidget *tile = form->photoTile(0);
    // The point lies near the lower left corner, away from the delete button in the upper right
    // part of the tile.
    ASSERT_TRUE(test::tapAt(tile, QPointF(8, tile->height() - 8)));
    settle();
    // The browser is presented over the tabs and not pushed, so it is looked up there rather than
    // with topPage.
    auto *browser = qobject_cast<PhotoBrowserViewController *>(tabs->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->photoCount(), 2);
    browser->close();
    settle();
    EXPECT_FALSE(tabs->presentedViewController());
    EXPECT_EQ(topPage<JQXPublishHouseInfoController>(), form);
}

} // namespace
