// The address list's marking mode: marks kept by address id, alerts, and every
// deletion answer leaving mode, label and marks in agreement.
#include "AddressTest.h"

#include "Recorder.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shop/address/JQXMyAddressViewModel.h"
#include "shop/data/JQXOrderCenterService.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace address_test;

namespace {

class MyAddressListTest : public AddressTest {
protected:
    void SetUp() override {
        AddressTest::SetUp();
        // With a session in place the address row leads straight to the list and not to the login
        // gate.
        logInAs();
    }
    NavigatonBarView *bar(JQXMyAddressViewController *page) { return page->navigationBarView(); }
    QList<int> selectedRows(JQXMyAddressViewController *page) {
        QList<int> rows;
        for (const ui::IndexPath &p : page->tableView()->indexPathsForSelectedRows())
            rows << p.row;
        // Sorted so that comparisons do not depend on the order in which the table reports its
        // selection.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Deletes through the service and not through the page, which leaves the page's rows out of
    // date on purpose. A failed ASSERT in here ends only this helper, and the calling test goes
    // on.
    void deleteOnServer(const QString &ids) {
        JQXOrderCenterService service;
        test::Recorder<JQXDeleteAddressModel> rec(service.serviceRequestDeleShop({{"token", token()}, {"ids", ids}}));
        // The service is a local object, so the call has to finish before the function returns.
        ASSERT_TRUE(test::waitUntil([&] { return rec.finished(); }));
        ASSERT_TRUE(rec.last().isSuccess());
    }
    // Checks every visible sign of marking mode together with the marks, which are compared in the
    // order they were tapped and not in row order.
    void expectStillMarking(JQXMyAddressViewController *list, const QStringList &marks) {
        EXPECT_TRUE(list->isMarking());
        EXPECT_EQ(bar(list)->rightLabel()->text(), "删除");
        EXPECT_EQ(bar(list)->leftLabel()->text(), "取消");
        EXPECT_TRUE(list->tableView()->isEditing());
        EXPECT_EQ(list->markedIds(), marks);
    }
};

TEST_F(MyAddressListTest, DeletingWithNothingMarkedAsksForAMark) {
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(tapRow(list, 1));
    // Tapping a marked row takes its mark away, so the two taps leave nothing to delete.
    ASSERT_TRUE(tapRow(list, 1)); // marked, then unmarked
    EXPECT_TRUE(list->markedIds().isEmpty());
    ASSERT_TRUE(tapBarRight(list));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "温馨提示");
    EXPECT_EQ(alert->message, "请选择要删除的地址");
    EXPECT_EQ(alert->buttons, QStringList{"确定"});
    ASSERT_TRUE(test::pressAlertButton("确定"));
    // The alert only informs: pressing its button must not send a deletion with an empty id list.
    EXPECT_TRUE(requestsTo("main/address/del").isEmpty());
}

TEST_F(MyAddressListTest, CancelForgetsTheMarksAndBringsBackTheBackButtonAndAddButton) {
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(tapBarRight(list));
    // While marking, the back picture makes way for the text 取消 on the same side of the bar.
    EXPECT_TRUE(bar(list)->leftButton()->currentImage().isNull());
    ASSERT_TRUE(tapRow(list, 0));
    ASSERT_TRUE(tapBarLeft(list));
    EXPECT_FALSE(list->isMarking());
    EXPECT_EQ(bar(list)->rightLabel()->text(), "编辑");
    EXPECT_TRUE(bar(list)->leftLabel()->text().isEmpty());
    EXPECT_FALSE(bar(list)->leftButton()->currentImage().isNull());
    EXPECT_TRUE(list->tableView()->tableFooterView());
    EXPECT_TRUE(selectedRows(list).isEmpty());
    EXPECT_EQ(topPage<JQXMyAddressViewController>(), list) << "取消 left the page";

    // Entering the mode a second time shows that the marks were really dropped and not just hidden
    // by the cancel.
    ASSERT_TRUE(tapBarRight(list));
    EXPECT_TRUE(list->markedIds().isEmpty());
    EXPECT_TRUE(selectedRows(list).isEmpty());
    // The left button has two meanings: this tap ends marking mode, and the next one, outside the
    // mode, leaves the page.
    ASSERT_TRUE(tapBarLeft(list));
    ASSERT_TRUE(tapBarLeft(list));
    settle();
    EXPECT_NE(topPage<JQXMyAddressViewController>(), list) << "back did not leave";
}

// A reload (each time the page shows) keeps the marks of addresses still listed, on
// their new rows, and drops the rest; the deletion then sends exactly those.
TEST_F(MyAddressListTest, AReloadKeepsTheMarksOfAddressesStillListed) {
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(tapRow(list, 1));
    ASSERT_TRUE(tapRow(list, 0));
    // Row 1 holds address 2 and was tapped first, so the marks read 2, 1.
    EXPECT_EQ(list->markedIds(), QStringList({"2", "1"}));

    // The service loses address 1 while the page still lists it, so row 1 is still address 2 for
    // the tap that follows.
    deleteOnServer("1");
    // The edit icon works while marking; coming back reloads the list.
    ASSERT_TRUE(test::tap(cellAt(list, 1)->editImageView()));
    settle();
    ASSERT_TRUE(tapBarLeft(topPage<JQXAddAddressViewController>()));
    settle();
    awaitAnswers();
    ASSERT_EQ(topPage<JQXMyAddressViewController>(), list);
    ASSERT_EQ(list->tableView()->numberOfRows(0), 1);
    expectStillMarking(list, {"2"});
    // Address 2 has moved from row 1 to row 0. Marks restored by row number would have pointed at
    // a row that no longer exists.
    EXPECT_EQ(selectedRows(list), QList<int>{0});

    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    awaitAnswers();
    EXPECT_EQ(fieldOf(requestsTo("main/address/del").last(), "ids"), "2");
    EXPECT_EQ(list->tableView()->numberOfRows(0), 0);
}

TEST_F(MyAddressListTest, ARefusedDeletionStaysInMarkingModeWithItsMarks) {
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(tapRow(list, 1));
    // The fault carries its own message, and the tip must show that text and not a general one.
    server().setFault("main/address/del", {server::FaultKind::Refusal, QStringLiteral("地址不存在")});
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), "地址不存在");
    hudGone();
    EXPECT_FALSE(test::isHudShowing(list->view()));
    expectStillMarking(list, {"2"});
    EXPECT_EQ(selectedRows(list), QList<int>{1});
    EXPECT_EQ(list->tableView()->numberOfRows(0), 2);

    // Trying again sends the same marks.
    server().clearFaults();
    // The first tip has to run out before the second attempt, so the retry starts from a clear
    // screen.
    tipGone();
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    awaitAnswers();
    EXPECT_EQ(fieldOf(requestsTo("main/address/del").last(), "ids"), "2");
    EXPECT_EQ(list->tableView()->numberOfRows(0), 1);
}

// A deletion answer that the page cannot use; the name labels the generated test and its printed
// parameter.
struct FailedAnswer {
    const char *name;
    QByteArray deleteBody; // empty: the call fails in transport
    friend void PrintTo(const FailedAnswer &c, std::ostream *os) { *os << c.name; }
};

class DeletionWithoutAnswerTest : public MyAddressListTest, public ::testing::WithParamInterface<FailedAnswer> {};

// An answer that is no model, or none at all: the wait ends with the network tip and
// nothing else changes.
TEST_P(DeletionWithoutAnswerTest, EndsTheWaitWithTheNetworkTip) {
    QJsonArray rows;
    // Two rows are served so that the final count can show that a failed deletion removed nothing,
    // not even the marked row.
    for (const char *id : {"1", "2"})
        rows.append(QJsonObject{{"id", id}, {"name", "陈小桃"}, {"mobile", "13800138000"}, {"type", 0}});
    QHash<QString, QByteArray> bodies{
        {"address/addresslist",
         QJsonDocument(QJsonObject{{"code", 10000}, {"message", "ok"}, {"resultCode", rows}}).toJson()}};
    // A path left out of the table is answered with a 404, which is how an empty body becomes a
    // failed call.
    if (!GetParam().deleteBody.isEmpty())
        bodies.insert("address/del", GetParam().deleteBody);
    answerMainWith(bodies);
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_EQ(list->tableView()->numberOfRows(0), 2);
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(tapRow(list, 0));
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    // Checked before any waiting: the overlay must be up while the deletion is under way, or its
    // later absence would prove nothing.
    EXPECT_TRUE(test::isHudShowing(list->view()));
    awaitAnswers();
    hudGone();
    EXPECT_FALSE(test::isHudShowing(list->view()));
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    expectStillMarking(list, {"1"});
    EXPECT_EQ(list->tableView()->numberOfRows(0), 2);
}

// The text [] is valid JSON but an array, so no model can be read from it; the empty body makes
// the call itself fail.
INSTANTIATE_TEST_SUITE_P(Answers, DeletionWithoutAnswerTest,
                         ::testing::Values(FailedAnswer{"NoObject", "[]"}, FailedAnswer{"NoAnswer", {}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A reload that fails, or whose list cannot be read, is no empty list.
struct FailedReload {
    const char *name;
    server::Fault fault;
};

class FailedReloadTest : public MyAddressListTest, public ::testing::WithParamInterface<FailedReload> {};

TEST_P(FailedReloadTest, KeepsTheRowsAndSaysWhy) {
    JQXMyAddressViewController *list = openAddressList();
    // Set after the list has loaded, so the fault meets only the reload and there are two rows to
    // keep.
    server().setFault("main/address/addresslist", GetParam().fault);
    list->loadMyAddressList();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_EQ(list->tableView()->numberOfRows(0), 2);
}

// Builds the fault in an expression, because the case list below has no room for setting a second
// field. The extra value selects how the answer's shape is spoiled.
server::Fault mistyped(server::Mistype how) {
    server::Fault fault{server::FaultKind::Mistyped};
    fault.mistype = how;
    return fault;
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedReloadTest,
                         ::testing::Values(FailedReload{"ErrorPage", {server::FaultKind::Html500}},
                                           FailedReload{"ListAsNull", mistyped(server::Mistype::ArraysAsNull)},
                                           FailedReload{"NoList", mistyped(server::Mistype::NoResult)}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MyAddressListTest, ARowShowsItsKindsPictureAndItsWholeAddress) {
    JQXMyAddressViewController *list = openAddressList();
    JQXMyAddressCell *cell = cellAt(list, 0);
    // Works on a copy of the row's model, so the fields not set here keep real values.
    JQXOrderMyAddressModel other = cell->model();
    // Type 0 has a picture of its own, while types 1 and 2 share one. Going through all three on
    // one cell also shows that each new model replaces the earlier picture.
    for (const auto &[type, picture] : {std::pair{0, "orderCenter_person"}, std::pair{1, "orderCenter_company"},
                                        std::pair{2, "orderCenter_company"}}) {
        other.type = type;
        cell->setCellData(other);
        EXPECT_EQ(cell->companyImageView()->image().toImage(), resourceImage(QLatin1String(picture)).toImage())
            << "type " << type;
    }
    EXPECT_EQ(cell->addressLabel()->numberOfLines(), 2);
    EXPECT_EQ(cell->height(), 80);
    // From the province down, nothing between; a street one character too long for the
    // first line takes the character before with it to the second.
    other.province = QStringLiteral("河北省");
    other.city = QStringLiteral("石家庄市");
    other.regionName = QStringLiteral("长安区");
    ui::Label *label = cell->addressLabel();
    // The probe has the label's font but no line limit, so it reports how the full text would wrap
    // at the label's width.
    ui::Label probe;
    probe.setFont(label->font());
    probe.setNumberOfLines(0);
    QString street = QStringLiteral("号");
    // The street grows from 号 to 街号, 街街号 and so on until the text first needs a second line. At
    // that point exactly one character is too many, whatever the font's width.
    for (;;) {
        other.address = street;
        probe.setText(other.wholeAddress());
        if (probe.lineCount(label->width()) > 1)
            break;
        street.prepend(QStringLiteral("街"));
    }
    cell->setCellData(other);
    // The text ends in 街号 and only 号 overflows. Chopping two characters and adding them back after
    // the break gives the expected text, in which 街 moves down as well so that 号 does not stand
    // alone.
    EXPECT_EQ(label->text(), other.wholeAddress().chopped(2) + QStringLiteral("\n街号"));
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("河北省石家庄市长安区")));
}

} // namespace
