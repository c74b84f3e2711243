// The address pages as a user reaches them from the tab bar, end to end over HTTP
// against the stand-in service.
#include "AddressTest.h"

#include "me/JQXMyAccountViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shop/address/JQXMyAddressViewModel.h"

using namespace address_test;

namespace {

class AddressFlowTest : public AddressTest {};

TEST_F(AddressFlowTest, ANewAddressIsSavedThroughTheFivePopUpsAndListed) {
    ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)));
    settle();
    auto *mine = topPage<JQXMyAccountViewController>();
    ASSERT_TRUE(mine);
    // Without a session the row asks for a login first.
    ASSERT_TRUE(test::tap(mine->addressRowView()));
    settle();
    logInThroughGate();

    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(list);
    EXPECT_FALSE(tabs()->tabBar()->isVisible());
    EXPECT_EQ(rowTexts(list), QStringList({"陈小桃 13800138000|重庆市 渝中区 重庆市 解放碑民权路 28 号 6 栋 1203",
                                           "陈小桃 13800138000|四川省 武侯区 成都市 天府大道北段 1700 号环球中心 W6 区 9 楼"}));
    EXPECT_EQ(fieldOf(requestsTo("main/address/addresslist").last(), "token"), token());

    ASSERT_TRUE(test::tap(list->addAddressButton()));
    settle();
    auto *add = topPage<JQXAddAddressViewController>();
    ASSERT_TRUE(add);
    fillForm(add, "周一", "13512345678", "四川省", "绵阳市", "游仙区", "公司", "科创园区 3 号楼", "周一至周五");
    EXPECT_EQ(add->selectField(JQXAddAddressViewController::kCityTag)->text(), "   绵阳市");
    ASSERT_TRUE(tapInForm(add, add->sureBtn()));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), "保存成功");
    const auto sent = requestsTo("main/address/add");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(fieldOf(sent.first(), "regionId"), "510704");
    EXPECT_EQ(fieldOf(sent.first(), "type"), "1");
    EXPECT_EQ(fieldOf(sent.first(), "receiptgoodsTime"), "1");
    EXPECT_TRUE(fieldOf(sent.first(), "id").isNull());
    EXPECT_EQ(add->addressModel()->aid, storedAddresses(token()).last().value("id").toString());

    advance(JQXAddAddressViewController::kBackDelayMs - 1);
    EXPECT_EQ(topPage<JQXAddAddressViewController>(), add) << "went back before its second";
    advance(1);
    settle();
    awaitAnswers();
    ASSERT_EQ(topPage<JQXMyAddressViewController>(), list);
    const QStringList rows = rowTexts(list);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.last(), "周一 13512345678|四川省 游仙区 绵阳市 科创园区 3 号楼");
}

} // namespace
