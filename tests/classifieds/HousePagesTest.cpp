// A house's description page and the preview of a house post.
#include "CannedHost.h"
#include "ClassifiedsPageTest.h"

#include "classifieds/JQXPreviewHouseInfoViewController.h"
#include "classifieds/JQXRentHouseDetailCell.h"
#include "classifieds/JQXRentHouseDetailViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

using namespace classifieds_test;

namespace {

// Opens a house's description page or the preview of a post from the shake tab, then reads back
// what their widgets hold. Each page gets its data through setters before it is pushed. The
// description page then needs an answer, from the test server or, for odd payloads, from a canned
// host; the preview shows what it was handed. Both openers return null when the tab does not open,
// so each test asserts the pointer before using it.
class HousePagesTest : public ClassifiedsPageTest {
protected:
    // With `canned`, its answers come once the lists have theirs.
    JQXRentHouseDetailViewController *openHouse(const QString &id, CannedHost *canned = nullptr) {
        if (!openShakeTab())
            return nullptr;
        // Tests read the current tip after this, so one left over from the lists must not be taken
        // for the detail page's.
        tipGone();
        if (canned)
            canned->point();
        auto *detail = new JQXRentHouseDetailViewController;
        detail->setHouseId(id);
        shakeNav()->pushViewController(detail, true);
        // The push has to settle before the wait: rows can be counted only once the description's
        // answer is in.
        settle();
        awaitAnswers();
        return detail;
    }
    // Reads the text from the cells, not from the page's data. A missing cell gives an empty
    // string, so the result keeps one entry per row.
    static QStringList paragraphs(JQXRentHouseDetailViewController *page) {
        QStringList out;
        for (int row = 0; row < page->tableView()->numberOfRows(0); ++row) {
            auto *cell = static_cast<JQXRentHouseDetailCell *>(page->tableView()->cellForRow(ui::IndexPath(0, row)));
            out << (cell ? cell->contentLabel()->text() : QString());
        }
        return out;
    }
    JQXPreviewHouseInfoViewController *openPreview(const QString &text, int pictures) {
        if (!openShakeTab())
            return nullptr;
        auto *preview = new JQXPreviewHouseInfoViewController;
        preview->setDescriptInfo(text);
        QList<QPixmap> photos;
        for (int i = 0; i < pictures; ++i) {
            QPixmap photo(40, 30);
            // Hues step by 60 to tell the photos apart: five give 0, 60, 120, 180 and 240. A
            // seventh would reach 360, which QColor does not accept as a hue.
            photo.fill(QColor::fromHsv(i * 60, 200, 200));
            photos << photo;
        }
        preview->setCarouselArray(photos);
        shakeNav()->pushViewController(preview, true);
        settle();
        return preview;
    }
};

TEST_F(HousePagesTest, AHousesDescriptionShowsItsParagraphsUnderTheHeading) {
    JQXRentHouseDetailViewController *detail = openHouse("1");
    ASSERT_TRUE(detail && detail->tableView());
    EXPECT_EQ(requestsTo("main/renthouse/detail").last().query.size(), 1) << "the id alone";
    EXPECT_EQ(paragraphs(detail), QStringList({"南北通透，采光好，家具家电齐全。",
                                               "小区绿化好，楼下就是公交站和菜市场。", "押一付三，可短租。"}));
    // 90 is the height of a row with a short paragraph; the long paragraph below is measured
    // against it.
    EXPECT_EQ(detail->heightForRow(detail->tableView(), ui::IndexPath(0, 0)), 90);
    EXPECT_EQ(detail->heightForHeader(detail->tableView(), 0), 30);
    QWidget *header = detail->tableView()->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_TRUE(test::findByText(header, "房源描述"));
    ASSERT_TRUE(tapBack());
    EXPECT_TRUE(topPage<JQXCityGroupViewController>());
}

TEST_F(HousePagesTest, ALongParagraphMakesItsRowTaller) {
    CannedHost canned;
    const QString longText(400, QChar(u'房'));
    // The second paragraph's content is a bare JSON number, to show that it becomes the text "17"
    // and is not dropped.
    canned.answer(
        "/main/renthouse/detail",
        QStringLiteral(R"({"code":10000,"resultCode":[{"content":"%1"},{"content":17}]})").arg(longText).toUtf8());
    JQXRentHouseDetailViewController *detail = openHouse("17", &canned);
    ASSERT_TRUE(detail && detail->tableView());
    EXPECT_EQ(paragraphs(detail), QStringList({longText, "17"})) << "a number shows its digits";
    const qreal tall = detail->heightForRow(detail->tableView(), ui::IndexPath(0, 0));
    EXPECT_GT(tall, 90);
    // The row must be at least as high as the cell's own measure of the same text, or the
    // paragraph would be cut off.
    EXPECT_GE(tall, JQXRentHouseDetailCell::labelHeight(longText));
}

// The name ends up in the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct PayloadRow {
    const char *name;
    QByteArray body;
    QString tip;
};

class HouseDetailPayloads : public HousePagesTest, public ::testing::WithParamInterface<PayloadRow> {};

// What is not a list of paragraphs shows none, and the answer's message.
TEST_P(HouseDetailPayloads, ShowNoParagraphsAndTheMessage) {
    CannedHost canned;
    canned.answer("/main/renthouse/detail", GetParam().body);
    JQXRentHouseDetailViewController *detail = openHouse("5", &canned);
    // The table exists even with no rows, unlike after a server error, where the page has none.
    ASSERT_TRUE(detail && detail->tableView());
    EXPECT_EQ(detail->tableView()->numberOfRows(0), 0);
    EXPECT_EQ(test::currentTipText(), GetParam().tip);
}

// Code 10000 also comes with a readable list, so the last two rows show that the payload's type
// decides too. With an empty message, as beside the payload 5, the network tip stands in.
INSTANTIATE_TEST_SUITE_P(
    Answers, HouseDetailPayloads,
    ::testing::Values(PayloadRow{"refusal", R"({"code":20001,"message":"房源不存在","resultCode":""})", "房源不存在"},
                      PayloadRow{"nullPayload", R"({"code":10000,"message":"没有描述","resultCode":null})", "没有描述"},
                      PayloadRow{"numberPayload", R"({"code":10000,"message":"","resultCode":5})", kNetworkTip}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HousePagesTest, AFailedDescriptionShowsTheNetworkTip) {
    // Only the detail route fails, so the tab and its lists still load as usual.
    server().setFault("main/renthouse/detail", {server::FaultKind::Html500});
    JQXRentHouseDetailViewController *detail = openHouse("1");
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->tableView());
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
}

TEST_F(HousePagesTest, ThePreviewShowsItsPhotosOnTheCarouselAndItsWholeDescription) {
    const QString text(300, QChar(u'好'));
    JQXPreviewHouseInfoViewController *preview = openPreview(text, 5);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->title(), "预览");
    JQXAutoCarouselView *carousel = preview->autoCarouseView();
    EXPECT_EQ(carousel->dataItem().size(), 5);
    EXPECT_EQ(carousel->geometry(), QRect(0, 0, 320, 250));
    EXPECT_TRUE(carousel->isPlaying());
    ui::Label *description = preview->describeText();
    EXPECT_EQ(description->text(), text);
    EXPECT_TRUE(description->numberOfLines() == 0);
    EXPECT_EQ(description->geometry().left(), 10);
    // A left edge of 10 and a width of 300 leave 10 on the right of the 320 wide page.
    EXPECT_EQ(description->width(), 300);
    EXPECT_GT(description->height(), 100) << "lines broken anywhere, all of them shown";
    EXPECT_GE(preview->scrollView()->contentSize().height(), description->geometry().bottom())
        << "the page scrolls to the end of the text";
    // A tap on a picture does nothing.
    ASSERT_TRUE(test::tap(carousel->scrollView()));
    settle();
    EXPECT_EQ(topPage<JQXPreviewHouseInfoViewController>(), preview);
}

// Nothing is padded or repeated for a single photo: one item, one page dot.
TEST_F(HousePagesTest, APreviewOfOnePhotoShowsOnePicture) {
    JQXPreviewHouseInfoViewController *preview = openPreview("近地铁", 1);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->autoCarouseView()->dataItem().size(), 1);
    EXPECT_EQ(preview->autoCarouseView()->page()->numberOfPages(), 1);
}

} // namespace
