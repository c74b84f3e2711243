// The address pages as a user reaches them from the tab bar, end to end over HTTP
// against the stand-in service.
#include "AddressTest.h"

#include "Recorder.h"
#include "me/JQXMyAccountViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shop/address/JQXMyAddressViewModel.h"
#include "shop/data/JQXOrderCenterService.h"

using namespace address_test;

namespace {

// Adds nothing to AddressTest, whose SetUp leaves a bare tab bar with no login page over it. Each
// case therefore has to log in for itself before it can reach the addresses.
class AddressFlowTest : public AddressTest {};

// Covers the whole way in once: the login gate, the list, the form with its five pop-ups, the
// saved request and the return to the list. The other cases take the shorter logInAs.
TEST_F(AddressFlowTest, ANewAddressIsSavedThroughTheFivePopUpsAndListed) {
    ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)));
    settle();
    auto *mine = topPage<JQXMyAccountViewController>();
    ASSERT_TRUE(mine);
    // Without a session the row asks for a login first.
    ASSERT_TRUE(test::tap(mine->addressRowView()));
    settle();
    // Logging in only takes the gate away and does not carry on to the addresses, so
    // openAddressList taps the same row a second time, now with a session.
    logInThroughGate();

    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(list);
    EXPECT_FALSE(tabs()->tabBar()->isVisible());
    // rowTexts joins the user label and the address label with a bar and drops the line breaks.
    // The first address repeats 重庆市 because its province and its city have the same name.
    EXPECT_EQ(rowTexts(list),
              QStringList({"陈小桃 13800138000|重庆市重庆市渝中区解放碑民权路 28 号 6 栋 1203",
                           "陈小桃 13800138000|四川省成都市武侯区天府大道北段 1700 号环球中心 W6 区 9 楼"}));
    EXPECT_EQ(fieldOf(requestsTo("main/address/addresslist").last(), "token"), token());

    ASSERT_TRUE(test::tap(list->addAddressButton()));
    settle();
    auto *add = topPage<JQXAddAddressViewController>();
    ASSERT_TRUE(add);
    // The five pop-ups are province, city, area, kind and time. The last two go out as numbers: 公司
    // and 周一至周五 each arrive as "1" in the checks below.
    fillForm(add, "周一", "13512345678", "四川省", "绵阳市", "游仙区", "公司", "科创园区 3 号楼", "周一至周五");
    // A choice taken from a wheel is shown behind three spaces, while the edit case finds the
    // fields of a saved address without them. The texts are compared exactly, so the spaces count.
    EXPECT_EQ(add->selectField(JQXAddAddressViewController::kCityTag)->text(), "   绵阳市");
    ASSERT_TRUE(tapInForm(add, add->sureBtn()));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), "保存成功");
    const auto sent = requestsTo("main/address/add");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(fieldOf(sent.first(), "regionId"), "510704");
    EXPECT_EQ(fieldOf(sent.first(), "type"), "1");
    EXPECT_EQ(fieldOf(sent.first(), "receiptgoodsTime"), "1");
    // fieldOf gives a null string when no pair has the name, so isNull proves that a new address
    // carries no id. isEmpty would also accept an id sent with an empty value.
    EXPECT_TRUE(fieldOf(sent.first(), "id").isNull());
    // The form keeps the id the service gave the new address, which is the last one in the stored
    // list. storedAddresses sends a list request of its own, so it also shows up in later
    // requestsTo results.
    EXPECT_EQ(add->addressModel()->aid, storedAddresses(token()).last().value("id").toString());

    // Stopping one millisecond short and then adding that one pins the delay from both sides: the
    // form must still be on top at kBackDelayMs - 1 and gone at kBackDelayMs.
    advance(JQXAddAddressViewController::kBackDelayMs - 1);
    EXPECT_EQ(topPage<JQXAddAddressViewController>(), add) << "went back before its second";
    advance(1);
    settle();
    awaitAnswers();
    // The same list page must come back, not a new one, and it must show the third row without
    // being reopened.
    ASSERT_EQ(topPage<JQXMyAddressViewController>(), list);
    const QStringList rows = rowTexts(list);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.last(), "周一 13512345678|四川省绵阳市游仙区科创园区 3 号楼");
}

} // namespace

namespace {

// A third address for the demo account, saved behind the pages' back.
QString addAddressOnServer(const QString &token, const QString &name) {
    // Uses the client's own service class, so the address passes the same route as one from the
    // form. The token decides which account gets it.
    JQXOrderCenterService service;
    test::Recorder<JQXAddressSuccessModel> rec(service.serviceRequestAddAddress({{"token", token},
                                                                                 {"name", name},
                                                                                 {"mobile", "13712345678"},
                                                                                 {"provinceId", "440000"},
                                                                                 {"cityId", "440300"},
                                                                                 {"regionId", "440304"},
                                                                                 {"address", "深南大道 6008 号"},
                                                                                 {"type", 0},
                                                                                 {"receiptgoodsTime", 0}}));
    // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and does not
    // compile in a function that returns a QString. The check for empty values then keeps last()
    // from being called when no answer came.
    EXPECT_TRUE(test::waitUntil([&] { return rec.finished(); }));
    EXPECT_FALSE(rec.values.empty());
    return rec.values.empty() ? QString() : rec.last().aid;
}

// Gives "id:name" for each address, such as "2:陈小桃", so that one comparison shows which records
// are left and in what order.
QStringList namesOf(const QList<QJsonObject> &addresses) {
    QStringList names;
    for (const QJsonObject &a : addresses)
        names << a.value("id").toString() + QLatin1Char(':') + a.value("name").toString();
    return names;
}

TEST_F(AddressFlowTest, TheEditIconOpensTheAddressAndAnUpdateSendsItsIdAndTwelveFields) {
    logInAs();
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(list);
    // Rows count from 0, so this is the second address, the one whose id is checked as "2" below.
    ASSERT_TRUE(test::tap(cellAt(list, 1)->editImageView()));
    settle();
    auto *edit = topPage<JQXAddAddressViewController>();
    ASSERT_TRUE(edit);
    using Tag = JQXAddAddressViewController::Tag;
    EXPECT_EQ(edit->consigneeField()->text(), "陈小桃");
    EXPECT_EQ(edit->selectField(Tag::kProvinceTag)->text(), "四川省");
    EXPECT_EQ(edit->selectField(Tag::kCityTag)->text(), "成都市");
    EXPECT_EQ(edit->selectField(Tag::kAreaTag)->text(), "武侯区");
    EXPECT_EQ(edit->selectField(Tag::kTypeTag)->text(), "公司");
    EXPECT_EQ(edit->selectField(Tag::kTimeTag)->text(), "周一至周五");

    ASSERT_TRUE(openSelect(edit, Tag::kCityTag));
    // The wheel offers the cities of 四川省, the province the form was filled with, although no
    // province was picked in this case.
    EXPECT_EQ(wheelTitles(openPop(window.get())), QStringList({"成都市", "绵阳市", "南充市"}));
    ASSERT_TRUE(pick("南充市"));
    // 武侯区 belongs to 成都市, so a new city must put the area back to its prompt. An area then has to
    // be picked again before saving.
    EXPECT_EQ(edit->selectField(Tag::kAreaTag)->text(), "   选择区/县") << "the area of the old city stayed";
    ASSERT_TRUE(openSelect(edit, Tag::kAreaTag));
    ASSERT_TRUE(pick("顺庆区"));
    // The areas are asked for by the city just picked: 511300 is the value that also goes out as
    // cityId. Only the value of the first query pair is looked at, not its name.
    EXPECT_EQ(requestsTo("main/address/region").last().query.first().second, "511300");
    ASSERT_TRUE(tapInForm(edit, edit->sureBtn()));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), "保存成功");

    const auto sent = requestsTo("main/address/update");
    ASSERT_EQ(sent.size(), 1);
    const server::NameValues &fields = sent.first().query;
    // Names are gathered without "source" and sorted, so the order of sending does not matter.
    // Thirteen are expected: the id and the twelve fields of the address and its token.
    QStringList names;
    for (const auto &pair : fields)
        if (pair.first != "source")
            names << pair.first;
    names.sort();
    EXPECT_EQ(names, QStringList({"address", "city", "cityId", "id", "mobile", "name", "province", "provinceId",
                                  "receiptgoodsTime", "regionId", "regionName", "token", "type"}));
    EXPECT_EQ(fieldOf(sent.first(), "id"), "2");
    EXPECT_EQ(fieldOf(sent.first(), "cityId"), "511300");
    EXPECT_EQ(fieldOf(sent.first(), "regionId"), "511302");
    // Unlike an add, which leaves the new address in addressModel, an update leaves it unset.
    EXPECT_FALSE(edit->addressModel().has_value());

    advance(JQXAddAddressViewController::kBackDelayMs);
    settle();
    awaitAnswers();
    ASSERT_EQ(topPage<JQXMyAddressViewController>(), list);
    // Only city and area change; the detail text stays as it was. value(1) gives an empty string
    // if the row is gone, which fails the comparison instead of reading past the end.
    EXPECT_EQ(rowTexts(list).value(1), "陈小桃 13800138000|四川省南充市顺庆区天府大道北段 1700 号环球中心 W6 区 9 楼");
}

TEST_F(AddressFlowTest, TwoMarkedAddressesGoInOneDeletionInMarkingOrder) {
    logInAs();
    // Saved before the list is opened, so the first load already brings three rows.
    const QString third = addAddressOnServer(token(), "王三");
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView()->numberOfRows(0), 3);

    // The right bar button has two roles: the first tap starts marking, and the next one, with
    // rows marked, asks whether to delete them.
    ASSERT_TRUE(tapBarRight(list));
    EXPECT_TRUE(list->isMarking());
    EXPECT_TRUE(list->tableView()->isEditing());
    EXPECT_FALSE(list->tableView()->tableFooterView());
    // The lower row is marked first on purpose. Row order would send the first address's id 1
    // ahead of the third one's, while marking order sends the third one's id first.
    ASSERT_TRUE(tapRow(list, 2));
    ASSERT_TRUE(tapRow(list, 0));
    EXPECT_EQ(cellAt(list, 2)->findChild<QWidget *>("selectMarkImageView")->isVisible(), true);
    ASSERT_TRUE(tapBarRight(list));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "温馨提示");
    EXPECT_EQ(alert->message, "您确定要删除选中的地址？");
    EXPECT_EQ(alert->buttons, QStringList({"取消", "确定"}));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    awaitAnswers();

    const auto sent = requestsTo("main/address/del");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(fieldOf(sent.first(), "ids"), third + ",1");
    EXPECT_EQ(test::currentTipText(), "删除成功");
    EXPECT_FALSE(list->isMarking());
    EXPECT_FALSE(list->tableView()->isEditing());
    EXPECT_TRUE(list->tableView()->tableFooterView());
    EXPECT_EQ(rowTexts(list),
              QStringList{"陈小桃 13800138000|四川省成都市武侯区天府大道北段 1700 号环球中心 W6 区 9 楼"});
    // The page could drop its rows without the service having done so, so the stored list is asked
    // for as well.
    EXPECT_EQ(namesOf(storedAddresses(token())), QStringList{"2:陈小桃"});
}

TEST_F(AddressFlowTest, InChooseKindATapHandsTheAddressOverAndGoesBack) {
    logInAs();
    // Records each call of the block as an id and the emptied flag, with "-" standing for a call
    // without an address. Comparing the whole vector also catches a second call.
    std::vector<std::pair<QString, bool>> handed;
    JQXMyAddressViewController *list =
        openChooseList([&](const std::optional<JQXOrderMyAddressModel> &a, bool emptied) {
            handed.emplace_back(a ? a->aid : "-", emptied);
        });
    ASSERT_TRUE(tapRow(list, 1));
    settle();
    EXPECT_EQ(handed, (std::vector<std::pair<QString, bool>>{{"2", false}}));
    // openChooseList pushed the page on top of the account page, so going back shows that one.
    EXPECT_TRUE(topPage<JQXMyAccountViewController>());
}

TEST_F(AddressFlowTest, InChooseKindDeletingTheLastAddressTellsTheOpenerAndStays) {
    // This account has a single address, so one deletion empties the list.
    logInAs(QStringLiteral("13900139000"));
    std::vector<std::pair<QString, bool>> handed;
    JQXMyAddressViewController *list =
        openChooseList([&](const std::optional<JQXOrderMyAddressModel> &a, bool emptied) {
            handed.emplace_back(a ? a->aid : "-", emptied);
        });
    ASSERT_EQ(list->tableView()->numberOfRows(0), 1);
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(tapRow(list, 0));
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    awaitAnswers();
    EXPECT_EQ(handed, (std::vector<std::pair<QString, bool>>{{"-", true}}));
    settle();
    // Checked after settle, so that a page on its way out would be noticed. Only a chosen address
    // takes the user back; an emptied list does not.
    EXPECT_EQ(topPage<JQXMyAddressViewController>(), list);
    EXPECT_EQ(list->tableView()->numberOfRows(0), 0);
    EXPECT_TRUE(list->addAddressButton()->isVisible());
}

// An empty list shows only the add button, and "编辑" does nothing on it.
TEST_F(AddressFlowTest, AnEmptiedListKeepsOnlyItsAddButton) {
    logInAs();
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(tapRow(list, 0));
    ASSERT_TRUE(tapRow(list, 1));
    ASSERT_TRUE(tapBarRight(list));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    awaitAnswers();
    tipGone();
    EXPECT_EQ(list->tableView()->numberOfRows(0), 0);
    ASSERT_TRUE(list->addAddressButton());
    EXPECT_TRUE(list->addAddressButton()->isVisible());
    ASSERT_TRUE(tapBarRight(list));
    EXPECT_FALSE(list->isMarking());
    EXPECT_FALSE(test::currentAlert());
}

} // namespace
