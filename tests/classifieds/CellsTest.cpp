// The classifieds' rows: what they show of their models and how they are laid out.
#include "AppTest.h"
#include "UiTest.h"

#include "classifieds/JQXRentHouseCell.h"
#include "classifieds/JQXRentHouseDetailCell.h"
#include "classifieds/JQXSecondHandCell.h"
#include "classifieds/JQXSecondHandDetailViewControllerCell.h"
#include "classifieds/JQXSeekWorkCell.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

#include <QFontMetricsF>

namespace {

// Builds single cells without a table, so the tests can read their frames and texts directly.
class ClassifiedsCells : public test::AppTest {
protected:
    // Does what a table would do: sizes the cell and its content view, then lays it out, so frames
    // are ready on return. Sizes are cut to whole points: a height of 82.2 becomes 82.
    template <typename Cell> std::unique_ptr<Cell> cell(qreal height, qreal width = 320) {
        auto c = std::make_unique<Cell>();
        c->resize(int(width), int(height));
        c->contentView()->resize(int(width), int(height));
        c->layoutSubviews();
        return c;
    }
    static JQXSeekWorkModel job(const QString &address, const QString &company) {
        JQXSeekWorkModel m;
        // An address on this machine, so the tests ask no outside server for a picture.
        m.logoUrl = "http://127.0.0.1:1/logo.png";
        m.jobName = "服务员";
        m.compAddress = address;
        m.compName = company;
        m.jobSalary = "3000元";
        return m;
    }
};

TEST_F(ClassifiedsCells, AJobRowStacksItsLinesBesideASquareLogo) {
    auto row = cell<JQXSeekWorkCell>(70);
    const QRectF logo = row->iconImageview()->frame();
    // A row of 70 less a margin of 10 above and below leaves a logo of 50. The text starts at 70,
    // which is 10 + 50 + 10.
    EXPECT_EQ(logo, QRectF(10, 10, 50, 50));
    EXPECT_EQ(row->iconImageview()->cornerRadius(), 5);
    EXPECT_EQ(row->positionLabel()->frame().height(), 20);
    EXPECT_EQ(row->addressLabel()->frame().height(), 15);
    EXPECT_NEAR(row->salaryLabel()->frame().height(), 14.5, 0.5) << "0.29 of the logo, not 0.3";
    EXPECT_EQ(row->positionLabel()->frame().left(), 70);
    EXPECT_EQ(row->addressLabel()->frame().top(), row->positionLabel()->frame().bottom());
    EXPECT_EQ(row->positionLabel()->frame().right(), 320);
}

TEST_F(ClassifiedsCells, AJobRowScalesItsMarginsWithTheScreenButNotItsCorners) {
    // Set before the cell is built, as the layout run inside cell() already uses the screen
    // height. 667 / 568 is about 1.174, so a margin of 10 becomes 11.74.
    platform::Settings::instance().setOverride("screen/height", "667");
    auto row = cell<JQXSeekWorkCell>(70 * 667 / 568.0);
    // The tolerance of 1 leaves room for rounding to whole points but still catches an unscaled
    // 10, which is 1.74 away.
    EXPECT_NEAR(row->iconImageview()->frame().left(), 10 * 667 / 568.0, 1);
    EXPECT_NEAR(row->iconImageview()->frame().top(), 11.74, 1);
    EXPECT_GT(row->iconImageview()->frame().top(), 10);
    // A scaled corner would be about 5.87; it has to stay exactly 5.
    EXPECT_EQ(row->iconImageview()->cornerRadius(), 5);
}

TEST_F(ClassifiedsCells, LayingOutAJobRowAgainKeepsOneSeparatorAtItsBottom) {
    auto row = cell<JQXSeekWorkCell>(70);
    // Together with the layout inside cell() this makes six passes. A row that added a line on
    // each would end up with six of them.
    for (int i = 0; i < 5; ++i)
        row->layoutSubviews();
    int lines = 0;
    // The separator is recognised by its colour among the direct children, so no other direct
    // child may share that colour.
    for (auto *view : row->contentView()->findChildren<ui::View *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (view->backgroundColor() == QColor("#f0f0f0")) {
            ++lines;
            // One point high at the bottom of the row: 70 - 1 = 69.
            EXPECT_EQ(view->frame(), QRectF(0, 69, 320, 1));
        }
    }
    EXPECT_EQ(lines, 1);
}

// One case each for both parts, either part alone, and neither; name becomes the suffix of the
// test's name.
struct CompanyRow {
    const char *name;
    QString address;
    QString company;
    // The dash may stand only between two parts: "A" and "B" give "A-B", while "B" alone stays "B"
    // without a leading dash.
    QString line;
};

// The parameter is mixed in through the interface because ClassifiedsCells already is a test
// fixture.
class CompanyLines : public ClassifiedsCells, public ::testing::WithParamInterface<CompanyRow> {};

TEST_P(CompanyLines, PutTheAddressFirst) {
    auto row = cell<JQXSeekWorkCell>(70);
    row->setSeekWorkmodel(job(GetParam().address, GetParam().company));
    EXPECT_EQ(row->addressLabel()->text(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Jobs, CompanyLines,
                         ::testing::Values(CompanyRow{"both", "A", "B", "A-B"}, CompanyRow{"noAddress", "", "B", "B"},
                                           CompanyRow{"noCompany", "A", "", "A"}, CompanyRow{"neither", "", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClassifiedsCells, AReusedJobRowShowsOnlyItsNewJob) {
    // One cell takes two models in turn, as it does when a table reuses it for another row;
    // nothing of the first job may remain.
    auto row = cell<JQXSeekWorkCell>(70);
    row->setSeekWorkmodel(job("A", "B"));
    JQXSeekWorkModel next = job("C", "D");
    next.jobName = "司机";
    next.jobSalary = "5000元";
    next.logoUrl = "http://127.0.0.1:1/other.png";
    row->setSeekWorkmodel(next);
    EXPECT_EQ(row->positionLabel()->text(), "司机");
    EXPECT_EQ(row->addressLabel()->text(), "C-D");
    EXPECT_EQ(row->salaryLabel()->text(), "5000元");
    EXPECT_EQ(row->iconImageview()->imageUrl(), QUrl("http://127.0.0.1:1/other.png"));
    EXPECT_FALSE(row->iconImageview()->image().isNull()) << "the placeholder shows meanwhile";
}

TEST_F(ClassifiedsCells, ASecondHandRowShowsItsOfferAsTheServiceWordsIt) {
    // Setting the model only stores it; the labels and the picture change when refreshData is
    // called, so a caller needs both, in this order.
    auto row = cell<JQXSecondHandCell>(70);
    JQXSecondHandModel offer;
    offer.title = "九成新儿童自行车";
    offer.price = "180.00";
    offer.identity = "个人";
    offer.titlePic = "http://127.0.0.1:1/a.jpg";
    row->setJQXSecondHandModel(offer);
    EXPECT_TRUE(row->titleLabel()->text().isEmpty()) << "shown only on refreshData";
    row->refreshData();
    EXPECT_EQ(row->titleLabel()->text(), "九成新儿童自行车");
    // The price is shown exactly as given, with its two decimals and nothing added.
    EXPECT_EQ(row->priceLabel()->text(), "180.00");
    EXPECT_EQ(row->resourceLabel()->text(), "个人");
    EXPECT_EQ(row->iconImageview()->imageUrl(), QUrl("http://127.0.0.1:1/a.jpg"));
    EXPECT_EQ(row->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
    EXPECT_EQ(row->iconImageview()->frame(), QRectF(10, 10, 50, 50));
    // The price line ends level with the picture, at 60 in this row of 70.
    EXPECT_EQ(row->priceLabel()->frame().bottom(), row->iconImageview()->frame().bottom());
}

TEST_F(ClassifiedsCells, ASecondHandPictureThatIsNoAddressKeepsThePlaceholder) {
    // An empty text, a text without a scheme and a malformed address; none of them can be fetched.
    for (const QString picture : {"", "not a url", "://x"}) {
        // A new cell for each text, so a placeholder left by an earlier round cannot make a later
        // one pass.
        auto row = cell<JQXSecondHandCell>(70);
        JQXSecondHandModel offer;
        offer.titlePic = picture;
        row->setJQXSecondHandModel(offer);
        row->refreshData();
        // No download may have started, and the next check wants the placeholder in place, not an
        // empty picture.
        EXPECT_FALSE(row->iconImageview()->isLoading()) << picture.toStdString();
        EXPECT_FALSE(row->iconImageview()->image().isNull()) << picture.toStdString();
    }
}

TEST_F(ClassifiedsCells, TheSecondHandDetailRowShowsAnOfferOnlyWhenRefreshed) {
    auto row = cell<JQXSecondHandDetailViewControllerCell>(400);
    JQXSecondHandModel first;
    first.title = "台灯";
    first.price = "35";
    row->setJQXSecondHandModel(first);
    row->refreshData();
    JQXSecondHandModel second;
    second.title = "书桌";
    second.price = "350";
    row->setJQXSecondHandModel(second);
    // The second offer is set but not yet refreshed, so the row must still show the first one
    // whole, name and price alike.
    EXPECT_EQ(row->goodName()->text(), "台灯");
    EXPECT_EQ(row->priceLabel()->text(), "35");
    row->refreshData();
    EXPECT_EQ(row->goodName()->text(), "书桌");
    EXPECT_EQ(row->priceLabel()->text(), "350") << "no currency sign or unit";
    // Fields the offer leaves unset come out as empty texts.
    EXPECT_TRUE(row->resourceLabel()->text().isEmpty());
    EXPECT_TRUE(row->descriText()->text().isEmpty());
    EXPECT_FALSE(row->descriText()->isEditable());
}

// The heading is a button by class only. The bottom edge checked at the end follows from the sums
// beside it: with u at 1 the scaled parts make 340 and the fixed 15 and 5 make 20, 360 in all.
TEST_F(ClassifiedsCells, TheDetailRowsHeadingIsNoButtonToPress) {
    auto row = cell<JQXSecondHandDetailViewControllerCell>(400);
    int pressed = 0;
    row->button()->addAction([&] { ++pressed; });
    // The cell is shown before the tap, so that a missing press is not simply due to a hidden
    // button.
    row->show();
    // The result of the tap is not checked; the counter tells whether the action ran.
    test::tap(row->button());
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(row->button()->currentTitle(), " 商品描述");
    // 5u + 20u, 5u + 15, 10u + 15u, 5u + 30u, 5 + 250u below the top.
    EXPECT_NEAR(row->descriText()->frame().bottom(), 340 + 20, 1);
}

TEST_F(ClassifiedsCells, AHouseRowShowsNumbersAsDigitsAndItsPictureFromTheImageHost) {
    // The picture field holds only a path, which is joined to this host: "h/1.jpg" becomes
    // ".../images/h/1.jpg".
    platform::Settings::instance().setOverride("hosts/image", "http://127.0.0.1:1/images/");
    auto row = cell<JQXRentHouseCell>(90);
    // Price and identity arrive as JSON numbers and must show as plain digits. The key
    // commnuityName has to keep this spelling, as the row reads it so.
    row->setHouse(QJsonObject{{"title", "精装一室"},
                              {"commnuityName", "阳光花园"},
                              {"price", 1500},
                              {"identity", 1},
                              {"pic", "h/1.jpg"},
                              {"id", 17}});
    EXPECT_EQ(row->nameLabel()->text(), "精装一室");
    EXPECT_EQ(row->addressLabel()->text(), "阳光花园");
    EXPECT_EQ(row->priceLabel()->text(), "1500");
    EXPECT_EQ(row->typeLabel()->text(), "1");
    EXPECT_EQ(row->picImageView()->imageUrl(), QUrl("http://127.0.0.1:1/images/h/1.jpg"));
    // A picture of 60 centred in a row of 90: 15 above and 15 below.
    EXPECT_EQ(row->picImageView()->frame(), QRectF(10, 15, 60, 60));
    EXPECT_EQ(row->nameLabel()->numberOfLines(), 2);
    EXPECT_EQ(row->typeLabel()->frame().left(), row->priceLabel()->frame().right());
}

TEST_F(ClassifiedsCells, AHouseRowWithoutAPictureAsksTheHostForNothing) {
    platform::Settings::instance().setOverride("hosts/image", "http://127.0.0.1:1/images/");
    // The record of requests with an empty path is static and outlives a single test, so it is
    // cleared before the row is filled.
    ui::ImageLoader::clearEmptyPathRequests();
    auto row = cell<JQXRentHouseCell>(90);
    row->setHouse(QJsonObject{{"title", "精装一室"}, {"pic", ""}, {"id", 17}});
    // Joining an empty path to the host would give the bare host address; the row must set no
    // address at all.
    EXPECT_TRUE(row->picImageView()->imageUrl().isEmpty());
    EXPECT_FALSE(row->picImageView()->image().isNull()); // the placeholder
    EXPECT_TRUE(ui::ImageLoader::emptyPathRequests().isEmpty());
}

TEST_F(ClassifiedsCells, AParagraphsLabelIsAsTallAsItsText) {
    auto row = cell<JQXRentHouseDetailCell>(90);
    row->contentLabel()->setText(QString());
    row->layoutSubviews();
    // Half a point is added to the measured text height, so an empty text gives 0.5 and not 0.
    EXPECT_LE(row->contentLabel()->frame().height(), 1) << "0.5 for no text";

    const QString fiveLines = QStringLiteral("一\n二\n三\n四\n五");
    row->contentLabel()->setText(fiveLines);
    row->layoutSubviews();
    // Taken from the label's own font, so the expected height holds whichever font the machine
    // provides.
    const qreal line = QFontMetricsF(row->contentLabel()->font()).lineSpacing();
    // The static height and the laid-out frame are held to the same sum, five lines plus 0.5, so a
    // caller that sizes by labelHeight gets room for the label.
    EXPECT_NEAR(JQXRentHouseDetailCell::labelHeight(fiveLines), 5 * line + 0.5, 2);
    EXPECT_NEAR(row->contentLabel()->frame().height(), 5 * line + 0.5, 2);
    EXPECT_GT(row->contentLabel()->frame().height(), 90) << "runs past the row, uncut";
    EXPECT_EQ(row->contentLabel()->frame().left(), 10);
    // 320 less a margin of 10 on each side.
    EXPECT_EQ(row->contentLabel()->frame().width(), 300);
}

} // namespace
