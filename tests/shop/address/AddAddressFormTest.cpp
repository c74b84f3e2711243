// The address form: its six checks, the phone field's limit, the tips of the region
// fields, the levels kept in step, and a save whose answer is no model.
#include "AddressTest.h"

#include "server/Database.h"
#include "shop/address/JQXAddAddressViewModel.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <utility>

using namespace address_test;
using Tag = JQXAddAddressViewController::Tag;

namespace {

// The demo account's office: 四川省 / 成都市 / 武侯区, a company address.
JQXOrderMyAddressModel office() {
    JQXOrderMyAddressModel a;
    a.mapped = true;
    a.aid = QStringLiteral("2");
    a.name = QStringLiteral("陈小桃");
    a.mobile = QStringLiteral("13800138000");
    a.province = QStringLiteral("四川省");
    a.provinceId = QStringLiteral("510000");
    a.city = QStringLiteral("成都市");
    a.cityId = QStringLiteral("510100");
    a.regionName = QStringLiteral("武侯区");
    a.regionId = QStringLiteral("510107");
    a.address = QStringLiteral("天府大道北段 1700 号");
    a.type = 1;
    a.receiptgoodsTime = 1;
    return a;
}

class AddAddressFormTest : public AddressTest {
protected:
    // Logs in before any page is opened, because the form loads and saves the addresses of the
    // account in use.
    void SetUp() override {
        AddressTest::SetUp();
        logInAs();
    }
    // Pushes the form straight onto the Mine tab, with no address list beneath it. The model is
    // set before the push, so the page has it when it appears. The default argument is evaluated
    // at each call, so each form opened without one gets a new, empty model.
    JQXAddAddressViewController *open(JQXAddAddressViewModel *model = new JQXAddAddressViewModel) {
        auto *page = new JQXAddAddressViewController;
        page->setViewModel(model);
        page->setHidesBottomBarWhenPushed(true);
        tabs()->setSelectedIndex(JQXTableBarController::kMineTab);
        mineNav()->pushViewController(page, true);
        settle();
        return page;
    }
    // A form opened this way saves to address/update, whereas one with the default model saves to
    // address/add.
    JQXAddAddressViewController *openEdit() { return open(new JQXAddAddressViewModel(1, office())); }
    // Pastes as a whole, as a finger's paste does, past the number pad's keys.
    static void paste(ui::TextField *field, const QString &text) { field->setText(field->text() + text); }
    // Returned untrimmed on purpose: a choice just made has three leading blanks and a stored name
    // has none, and the tests tell them apart by that.
    QString fieldText(JQXAddAddressViewController *page, Tag tag) { return page->selectField(tag)->text(); }
};

// How far a case fills the form before "保存".
enum class Filled { Nothing, Name, NameAndPhone, Regions, Kind, Detail };

// One row: how far the form is filled, what goes into the name and phone fields, and the alert
// expected.
struct CheckCase {
    const char *name;
    Filled filled;
    QString consignee;
    QString phone; // typed
    QString pastedPhone;
    QString message;
    // Lets GoogleTest print the row's name in a failure instead of the bytes of the struct.
    friend void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }
};

class SaveCheckTest : public AddAddressFormTest, public ::testing::WithParamInterface<CheckCase> {};

// Besides the alert, a failed check must send no request and leave the same form on top, with the
// entries there to be completed.
TEST_P(SaveCheckTest, StopsAtTheFirstMissingEntryWithItsAlert) {
    const CheckCase &c = GetParam();
    JQXAddAddressViewController *page = open();
    // The stages are ordered, and each comparison is "at least": Kind, for example, also fills the
    // name, the phone and the regions.
    if (c.filled >= Filled::Name)
        fill(page->consigneeField(), c.consignee);
    // The typed part goes in first and the paste is appended. "1380013800" with "a", and "138001"
    // with " 3800", both come to eleven characters, so it is their content and not their length
    // that the check has to refuse.
    if (c.filled >= Filled::NameAndPhone) {
        fill(page->photoNumberField(), c.phone);
        paste(page->photoNumberField(), c.pastedPhone);
    }
    if (c.filled >= Filled::Regions) {
        // Must run from the top level down: the city field opens no chooser before a province is
        // chosen, nor the area field before a city.
        for (const auto &[tag, choice] : {std::pair{Tag::kProvinceTag, "重庆市"}, std::pair{Tag::kCityTag, "重庆市"},
                                          std::pair{Tag::kAreaTag, "江北区"}}) {
            ASSERT_TRUE(openSelect(page, tag));
            ASSERT_TRUE(pick(QString::fromUtf8(choice)));
        }
    }
    if (c.filled >= Filled::Kind) {
        ASSERT_TRUE(openSelect(page, Tag::kTypeTag));
        ASSERT_TRUE(pick("个人"));
    }
    if (c.filled >= Filled::Detail)
        fill(page->addressDetailField(), "观音桥 1 号");

    ASSERT_TRUE(tapInForm(page, page->sureBtn()));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "温馨提示");
    EXPECT_EQ(alert->message, c.message);
    EXPECT_EQ(alert->buttons, QStringList{"确定"});
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_TRUE(requestsTo("main/address/add").isEmpty());
    EXPECT_EQ(topPage<JQXAddAddressViewController>(), page);
}

// The rows follow the order of the checks: name, phone, regions, kind, detail, receipt time. A
// name of two blanks counts as filled and falls through to the phone. 02863201234 and 12800138000
// have eleven digits and fail on their leading digits, while 19912345678 passes and stops at the
// regions.
INSTANTIATE_TEST_SUITE_P(
    Checks, SaveCheckTest,
    ::testing::Values(
        CheckCase{"EmptyForm", Filled::Nothing, {}, {}, {}, "收货人不能为空！"},
        CheckCase{"NoPhone", Filled::NameAndPhone, "张三", {}, {}, "手机格式不正确！"},
        CheckCase{"BlankConsigneePassesToThePhone", Filled::NameAndPhone, "  ", {}, {}, "手机格式不正确！"},
        CheckCase{"LetterInPhone", Filled::NameAndPhone, "张三", "1380013800", "a", "手机格式不正确！"},
        CheckCase{"PastedBlankInPhone", Filled::NameAndPhone, "张三", "138001", " 3800", "手机格式不正确！"},
        // Digits the service would refuse as a mobile number are caught here, with a reason.
        CheckCase{"TooShortPhone", Filled::NameAndPhone, "张三", "1380013800", {}, "手机格式不正确！"},
        CheckCase{"LandlinePhone", Filled::NameAndPhone, "张三", "02863201234", {}, "手机格式不正确！"},
        CheckCase{"SecondDigitTwo", Filled::NameAndPhone, "张三", "12800138000", {}, "手机格式不正确！"},
        CheckCase{"NewerPrefixesPass", Filled::NameAndPhone, "张三", "19912345678", {}, "请选择省市区！"},
        CheckCase{"NoRegions", Filled::NameAndPhone, "张三", "13800138000", {}, "请选择省市区！"},
        CheckCase{"NoKind", Filled::Regions, "张三", "13800138000", {}, "请选择类别！"},
        CheckCase{"NoDetail", Filled::Kind, "张三", "13800138000", {}, "详细地址不能为空！"},
        CheckCase{"NoReceiptTime", Filled::Detail, "张三", "13800138000", {}, "请选择收货时间！"}),
    [](const auto &info) { return std::string(info.param.name); });

// Typing and pasting meet the limit differently. Of twelve typed characters the last is dropped,
// leaving 13800138000. With 13800 in the field, inserting seven more would make twelve, so none
// goes in; inserting six makes exactly eleven and fits.
TEST_F(AddAddressFormTest, ThePhoneFieldTakesElevenCharactersAndRefusesALongerPasteWhole) {
    JQXAddAddressViewController *page = open();
    ui::TextField *phone = page->photoNumberField();
    fill(phone, "138001380001");
    EXPECT_EQ(phone->text(), "13800138000");
    fill(phone, "13800");
    phone->lineEdit()->insert("1380013");
    EXPECT_EQ(phone->text(), "13800") << "a paste past eleven characters is refused whole";
    phone->lineEdit()->insert("138000");
    EXPECT_EQ(phone->text(), "13800138000");
    // Here 0 means no limit, not an empty field: other tests type names into it.
    EXPECT_EQ(page->consigneeField()->maxLength(), 0);
}

struct TipCase {
    const char *name;
    Tag tag;
    // The fault the server gives to the province request; empty leaves the server as it is.
    std::optional<server::FaultKind> provinceFault;
    QString tip;
    bool asked; // the province list was asked for
    friend void PrintTo(const TipCase &c, std::ostream *os) { *os << c.name; }
};

class RegionTipTest : public AddAddressFormTest, public ::testing::WithParamInterface<TipCase> {};

// Covers both ways a region field can fail to open: the level above is not chosen yet, which is
// settled without a request, or the province list was asked for and did not come. In each case a
// tip takes the place of the chooser.
TEST_P(RegionTipTest, ShowsTheTipAndNoPopUp) {
    const TipCase &c = GetParam();
    // Set before the form is opened, so the province request meets it whenever the form sends it.
    if (c.provinceFault)
        server().setFault("main/address/province", {*c.provinceFault});
    JQXAddAddressViewController *page = open();
    ASSERT_TRUE(tapInForm(page, page->selectField(c.tag)->button()));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), c.tip);
    EXPECT_FALSE(openPop(window.get()));
    EXPECT_EQ(requestsTo("main/address/province").size(), c.asked ? 1 : 0);
    EXPECT_TRUE(requestsTo("main/address/region").isEmpty());
    // The tip has to go away by itself and leave no overlay on the form.
    hudGone();
    EXPECT_FALSE(test::isHudShowing(page->view()));
}

// A refusal by the service reads as "no data", while an HTML error page with status 500 is told as
// a network problem.
INSTANTIATE_TEST_SUITE_P(Tips, RegionTipTest,
                         ::testing::Values(TipCase{"CityBeforeProvince", Tag::kCityTag, {}, "请先选择省份", false},
                                           TipCase{"AreaBeforeCity", Tag::kAreaTag, {}, "请先选择城市", false},
                                           TipCase{"RefusedList", Tag::kProvinceTag, server::FaultKind::Refusal,
                                                   "没有数据", true},
                                           TipCase{"TransportFailure", Tag::kProvinceTag, server::FaultKind::Html500,
                                                   "请检查您的网络,稍后再试", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The stored province shows as "四川省", but a kind picked in the chooser shows as "   个人" with three
// blanks in front. The wheels are checked for their order as well as their entries.
TEST_F(AddAddressFormTest, EditModeShowsTheStoredNamesWithoutBlanksAndANewChoiceWithThem) {
    JQXAddAddressViewController *page = openEdit();
    EXPECT_EQ(fieldText(page, Tag::kProvinceTag), "四川省");
    EXPECT_EQ(page->addressDetailField()->text(), "天府大道北段 1700 号");
    ASSERT_TRUE(openSelect(page, Tag::kTypeTag));
    EXPECT_EQ(wheelTitles(openPop(window.get())), QStringList({"个人", "公司"}));
    ASSERT_TRUE(pick("个人"));
    EXPECT_EQ(fieldText(page, Tag::kTypeTag), "   个人");
    ASSERT_TRUE(openSelect(page, Tag::kTimeTag));
    EXPECT_EQ(wheelTitles(openPop(window.get())), QStringList({"收货时间不限", "周一至周五", "周六日/节假日收货"}));
}

// The lists hold two kinds and three times. Codes beyond them, 3 and 7, show the last entry of
// their list instead of an empty field.
TEST_F(AddAddressFormTest, StoredCodesOutsideTheListsReadAsCompanyAndWeekends) {
    JQXOrderMyAddressModel odd = office();
    odd.type = 3;
    odd.receiptgoodsTime = 7;
    JQXAddAddressViewController *page = open(new JQXAddAddressViewModel(1, odd));
    EXPECT_EQ(fieldText(page, Tag::kTypeTag), "公司");
    EXPECT_EQ(fieldText(page, Tag::kTimeTag), "周六日/节假日收货");
}

// Lower levels go only when a different upper level is confirmed; "取消", or the same
// province again, changes nothing.
TEST_F(AddAddressFormTest, RegionLevelsStayInStep) {
    JQXAddAddressViewController *page = openEdit();
    JQXAreaChoosePopView *pop = openSelect(page, Tag::kProvinceTag);
    ASSERT_TRUE(pop);
    // The wheel is turned to another province before cancelling, so that there is a real change to
    // throw away.
    ASSERT_TRUE(turnWheelTo(pop, int(wheelTitles(pop).indexOf("重庆市")), advancer()));
    ASSERT_TRUE(test::tap(pop->cancelButton()));
    EXPECT_EQ(page->cityModel()->regionId, "510100");
    EXPECT_EQ(page->areaModel()->regionId, "510107");
    EXPECT_EQ(fieldText(page, Tag::kProvinceTag), "四川省");

    // Confirming the province already set must not count as a change, or the city and area below
    // it would be lost.
    ASSERT_TRUE(openSelect(page, Tag::kProvinceTag));
    ASSERT_TRUE(pick("四川省"));
    EXPECT_EQ(fieldText(page, Tag::kCityTag), "成都市");
    EXPECT_EQ(page->areaModel()->regionId, "510107");

    // A different province drops both lower levels, the models as well as the texts, which return
    // to their placeholders. Saving then stops at the region check although the address was
    // complete when the form opened.
    ASSERT_TRUE(openSelect(page, Tag::kProvinceTag));
    ASSERT_TRUE(pick("重庆市"));
    EXPECT_FALSE(page->cityModel());
    EXPECT_FALSE(page->areaModel());
    EXPECT_EQ(fieldText(page, Tag::kCityTag), "   选择市");
    EXPECT_EQ(fieldText(page, Tag::kAreaTag), "   选择区/县");
    ASSERT_TRUE(tapInForm(page, page->sureBtn()));
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->message, "请选择省市区！");
    ASSERT_TRUE(test::pressAlertButton("确定"));

    ASSERT_TRUE(openSelect(page, Tag::kCityTag));
    ASSERT_TRUE(pick("重庆市"));
    // Choosing a city does not fill in an area; that has to be picked too before the form can be
    // saved.
    EXPECT_EQ(fieldText(page, Tag::kAreaTag), "   选择区/县");
    ASSERT_TRUE(openSelect(page, Tag::kAreaTag));
    ASSERT_TRUE(pick("南岸区"));
    ASSERT_TRUE(tapInForm(page, page->sureBtn()));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), "保存成功");
    const auto sent = requestsTo("main/address/update");
    // One request in all: the earlier press of save, which ended in the alert, sent nothing.
    ASSERT_EQ(sent.size(), 1);
    // Province and city share the name 重庆市, so the ids are what shows that each level sent its
    // own: 500000 and 500100.
    EXPECT_EQ(fieldOf(sent.first(), "provinceId"), "500000");
    EXPECT_EQ(fieldOf(sent.first(), "cityId"), "500100");
    EXPECT_EQ(fieldOf(sent.first(), "regionId"), "500108");
}

// When a chooser closes, focus could fall back to a text field with its contents selected, and the
// next key would then replace them. The test picks from a region chooser and from the kind
// chooser, and looks at the focus after each.
TEST_F(AddAddressFormTest, APickerClosingLeavesTheTypedNameAlone) {
    JQXAddAddressViewController *page = open();
    fill(page->consigneeField(), "李雷");
    fill(page->photoNumberField(), "13600136061");
    for (const auto &[tag, choice] : {std::pair{Tag::kProvinceTag, "重庆市"}, std::pair{Tag::kTypeTag, "个人"}}) {
        ASSERT_TRUE(openSelect(page, tag));
        ASSERT_TRUE(pick(QString::fromUtf8(choice)));
        auto *focus = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // The focus may be null here. The message is built when the check fails, and that needs a
        // focus that is not null.
        EXPECT_FALSE(focus && focus->hasSelectedText()) << "the next key would replace " << focus->text().toStdString();
        EXPECT_NE(focus, page->consigneeField()->lineEdit());
    }
    EXPECT_EQ(page->consigneeField()->text(), "李雷");
}

struct SaveAnswerCase {
    const char *name;
    QByteArray body; // of "address/update"; empty: no answer (a transport failure)
    QString tip;
    friend void PrintTo(const SaveAnswerCase &c, std::ostream *os) { *os << c.name; }
};

class SaveAnswerTest : public AddAddressFormTest, public ::testing::WithParamInterface<SaveAnswerCase> {};

// Every save ends its wait: the overlay goes and the page stays, to be saved again.
TEST_P(SaveAnswerTest, EndsTheWaitAndStays) {
    const SaveAnswerCase &c = GetParam();
    JQXAddAddressViewController *page = openEdit();
    QHash<QString, QByteArray> bodies;
    // An empty body leaves the path out of the map, which is how the row with no answer is made.
    if (!c.body.isEmpty())
        bodies.insert("address/update", c.body);
    answerMainWith(bodies);
    ASSERT_TRUE(tapInForm(page, page->sureBtn()));
    // The overlay has to be seen while the request is under way; otherwise its absence later would
    // prove nothing.
    EXPECT_TRUE(test::isHudShowing(page->view()));
    awaitAnswers();
    hudGone();
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(test::currentTipText(), c.tip);
    // A successful save leaves the form after kBackDelayMs. Waiting three times as long shows that
    // a failed one has set no such return going.
    advance(JQXAddAddressViewController::kBackDelayMs * 3);
    EXPECT_EQ(topPage<JQXAddAddressViewController>(), page);
}

// A refusal and a body that is an array instead of an object give the same tip; no answer at all
// gives the network tip.
INSTANTIATE_TEST_SUITE_P(Answers, SaveAnswerTest,
                         ::testing::Values(SaveAnswerCase{"Refused",
                                                          R"({"code":20001,"message":"省市区不正确","resultCode":""})",
                                                          "保存失败"},
                                           SaveAnswerCase{"NoObject", "[]", "保存失败"},
                                           SaveAnswerCase{"NoAnswer", {}, "请检查您的网络,稍后再试"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The form is opened through the list's own button and given a block that counts its calls. After
// the save it must return to the same list object with the count still 0.
TEST_F(AddAddressFormTest, AnAddSavedFromTheListCallsNoBlockAndReturnsToIt) {
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(test::tap(list->addAddressButton()));
    settle();
    auto *add = topPage<JQXAddAddressViewController>();
    ASSERT_TRUE(add);
    int handed = 0;
    add->setBlock([&](const JQXOrderMyAddressModel &) { ++handed; });
    fillForm(add, "李四", "13612345678", "重庆市", "重庆市", "渝北区", "个人", "金开大道 99 号", "收货时间不限");
    ASSERT_TRUE(tapInForm(add, add->sureBtn()));
    awaitAnswers();
    // The form stays up for this delay after a successful save and then goes back by itself.
    advance(JQXAddAddressViewController::kBackDelayMs);
    settle();
    EXPECT_EQ(topPage<JQXMyAddressViewController>(), list);
    EXPECT_EQ(handed, 0);
}

// An add whose answer is lost (the line reset, the answer cut) after the service saved
// it is found among the addresses: told saved, and kept once.
class LostAddTest : public AddAddressFormTest, public ::testing::WithParamInterface<server::FaultKind> {};

// The service stores the address but its answer never arrives whole, so the form cannot tell from
// the add itself whether it worked. Sending the add again would risk a second copy, so the form
// has to look for the address instead.
TEST_P(LostAddTest, IsToldSavedAndKeptOnce) {
    JQXMyAddressViewController *list = openAddressList();
    ASSERT_TRUE(test::tap(list->addAddressButton()));
    settle();
    auto *add = topPage<JQXAddAddressViewController>();
    ASSERT_TRUE(add);
    fillForm(add, "赵重发", "13612345678", "重庆市", "重庆市", "渝北区", "个人", "金开大道 99 号", "收货时间不限");
    // Set for address/add alone, so the look at the addresses that follows gets an ordinary
    // answer.
    server().setFault(QStringLiteral("main/address/add"), server::Fault{GetParam()});
    ASSERT_TRUE(tapInForm(add, add->sureBtn()));
    awaitAnswers();
    // The first wait ends with the lost add, the second with the request it leads to.
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), "保存成功");
    // Counted in the database, since the tip would read the same with two copies stored. The name
    // is used for this add alone, so any further row would be a repeat.
    const auto row = server().databaseForTesting().selectOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM addresses WHERE name = ?"), {QStringLiteral("赵重发")});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("n")).toLongLong(), 1);
    server().clearFaults();
}

INSTANTIATE_TEST_SUITE_P(Faults, LostAddTest, ::testing::Values(server::FaultKind::Reset, server::FaultKind::Truncated),
                         [](const auto &info) {
                             return std::string(info.param == server::FaultKind::Reset ? "Reset" : "Truncated");
                         });

// The page is left by hand while its own return is still pending. When that delay runs out,
// nothing more may be popped: the guard shows that the form is gone, and the one controller left
// is the tab's first page.
TEST_F(AddAddressFormTest, LeavingBeforeTheSecondIsUpEndsNothingElse) {
    JQXAddAddressViewController *page = openEdit();
    QPointer<JQXAddAddressViewController> guard(page);
    ASSERT_TRUE(tapInForm(page, page->sureBtn()));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), "保存成功");
    mineNav()->popViewController(false);
    advance(JQXAddAddressViewController::kBackDelayMs);
    settle();
    EXPECT_FALSE(guard);
    EXPECT_EQ(mineNav()->viewControllers().size(), 1);
}

// The rows of ink a rectangle of the picture holds (pixels darker than the light
// greys of the form's background), top and bottom; an empty span when none.
std::pair<int, int> inkRows(const QImage &image, const QRect &area) {
    // A value of -1 means no ink was found, so callers have to check for it before they use the
    // rows.
    int top = -1;
    int bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                // The top is set once, at the first row with ink, while the bottom moves down with
                // each later one: ink in rows 12 to 25 gives {12, 25}, even with blank rows
                // between.
                if (top < 0)
                    top = y;
                bottom = y;
                // One dark pixel settles the row, so the scan goes on to the next.
                break;
            }
    return {top, bottom};
}

// Typed Chinese text stands on its row's line: its ink centred where its caption's is.
TEST_F(AddAddressFormTest, TypedChineseTextLinesUpWithItsCaption) {
    JQXAddAddressViewController *page = open();
    ui::TextField *field = page->consigneeField();
    field->setText(QStringLiteral("陈小桃"));
    test::processEvents();
    // Taking the picture of the content view itself, not of the window, puts it in the coordinates
    // that geometry() gives for the view's direct children, however far the form is scrolled.
    QWidget *content = page->scrollView()->contentView();
    const QImage shot = content->grab().toImage();
    ui::Label *caption = nullptr;
    // Direct children only, because the geometry of a deeper label would be relative to another
    // parent.
    for (auto *label : content->findChildren<ui::Label *>(Qt::FindDirectChildrenOnly))
        if (label->text() == QStringLiteral("收货人"))
            caption = label;
    ASSERT_TRUE(caption);
    const auto captionInk = inkRows(shot, caption->geometry());
    const auto typedInk = inkRows(shot, field->geometry());
    // Without any ink both middles would be -1 and agree, so each span is checked before the two
    // are compared.
    ASSERT_GE(captionInk.first, 0);
    ASSERT_GE(typedInk.first, 0) << "no typed text drawn";
    // Compares the middles of the two spans, not their edges, as the glyphs differ in height. Ink
    // in rows 20 to 33 has its middle at 26.5 and ink in rows 21 to 34 at 27.5: one pixel apart,
    // which still passes.
    EXPECT_NEAR((typedInk.first + typedInk.second) / 2.0, (captionInk.first + captionInk.second) / 2.0, 1.0);
}

} // namespace
