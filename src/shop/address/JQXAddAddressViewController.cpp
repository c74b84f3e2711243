/*
 * Shows the form for a delivery address and saves it as a new one or as a change to an existing
 * one. Tapping a region field requests its list, contentUpdated opens the pop-up when the list
 * arrives, and the choose methods store the pick. The picked models, not the label texts, decide
 * whether the form is complete and what is sent. saveAddress checks the form through refusal
 * before requestUploadInfo reads those models. After a successful save the page shows a tip,
 * waits, hands a new address to a pay-order page below it and goes back.
 */
#include "shop/address/JQXAddAddressViewController.h"

#include "core/CommonUtls/NSStringValidation.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "shop/address/AddressPageSupport.h"
#include "shop/address/JQXAddAddressViewModel.h"
#include "shop/address/JQXAreaChoosePopView.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QTextLayout>

namespace {

// Select fields show their texts behind three blanks.
const QString kIndent = QStringLiteral("   ");

// A fixed choice uses the region model so that it fits the same pop-up as the region lists. Its
// code lies in type, while a real region is told apart by regionId.
JQXOrderProvinceModel choice(const QString &text, qint64 code) {
    JQXOrderProvinceModel m;
    m.regionName = text;
    m.type = code;
    return m;
}

JQXOrderProvinceModel region(const QString &id, const QString &name) {
    JQXOrderProvinceModel m;
    m.regionId = id;
    m.regionName = name;
    return m;
}

// The text of a fixed choice's code; an unknown code reads as the list's last entry.
QString textOf(const QList<JQXOrderProvinceModel> &choices, qint64 code) {
    for (const JQXOrderProvinceModel &c : choices)
        if (c.type == code)
            return c.regionName;
    return choices.last().regionName;
}

} // namespace

JQXAddAddressViewController::JQXAddAddressViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXAddAddressViewController::~JQXAddAddressViewController() = default;

JQXAddAddressViewModel *JQXAddAddressViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXAddAddressViewController::setViewModel(JQXAddAddressViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

QList<JQXOrderProvinceModel> JQXAddAddressViewController::addressTypes() {
    // The codes are what the save sends as "type". editAddressInfo relies on the order too: it
    // takes the first entry for a personal address and the last for any other.
    return {choice(QStringLiteral("个人"), 0), choice(QStringLiteral("公司"), 1)};
}

QList<JQXOrderProvinceModel> JQXAddAddressViewController::receiptTimes() {
    return {choice(QStringLiteral("收货时间不限"), 0), choice(QStringLiteral("周一至周五"), 1),
            choice(QStringLiteral("周六日/节假日收货"), 2)};
}

JQXSelectField *JQXAddAddressViewController::selectField(Tag tag) const {
    switch (tag) {
    case kProvinceTag:
        return m_provinceLabel;
    case kCityTag:
        return m_cityLabel;
    case kAreaTag:
        return m_countryLabel;
    case kTypeTag:
        return m_classifyLabel;
    case kTimeTag:
        return m_timeLabel;
    }
    // Reached only by a value outside the five tags; the switch has no default, so a compiler can
    // warn when a new tag is not handled.
    return nullptr;
}

void JQXAddAddressViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    // The view model must be set by now: it is bound here, before a field exists that could start
    // a request, and editAddressInfo asks it for the address to edit.
    m_viewModel.bind(this, m_bag, &JQXAddAddressViewController::contentUpdated, &address_page::showNetworkFailure);
    configNavgationBar();
    // From here the order matters. The scroll view comes first because the rows are its children,
    // each group of rows continues below the one before, the save button goes under the last row,
    // and the old address is filled in once all fields exist.
    createScrollView();
    getUserInfo();
    getAddressInfo();
    getOrderInfo();
    createSureBtn();
    editAddressInfo();
}

void JQXAddAddressViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    // Hidden at every appearance and shown again at every disappearance, so the pages before and
    // after this one keep the navigation controller's bar.
    address_page::setSystemBarHidden(this, true);
}

void JQXAddAddressViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    address_page::setSystemBarHidden(this, false);
}

void JQXAddAddressViewController::configNavgationBar() {
    setTitle(kTitle);
    JQXBaseViewController::configNavgationBar(kTitle);
    if (NavigatonBarView *bar = navigationBarView()) {
        bar->setNavagationBarStyle(1);
        bar->titleLabel()->setFont(ui::Font::systemFont(20));
    }
}

// The form ends at the page's own bottom, which lies above the tab bar when the bar
// shows, so the save button can always be scrolled to.
void JQXAddAddressViewController::viewDidLayoutSubviews() {
    JQXBaseViewController::viewDidLayoutSubviews();
    // The test covers a layout pass that comes before createScrollView, and the lower limit of 0
    // keeps the height from turning negative in a view shorter than the bar.
    if (m_scrollView)
        m_scrollView->setFrame(QRectF(0, NavigatonBarView::kHeight, view()->width(),
                                      std::max<qreal>(0, view()->height() - NavigatonBarView::kHeight)));
}

void JQXAddAddressViewController::createScrollView() {
    auto *scroll = new ui::ScrollView(view());
    scroll->setObjectName(QStringLiteral("formScrollView"));
    scroll->setBackgroundColor(Qt::white);
    scroll->setFrame(
        QRectF(0, NavigatonBarView::kHeight, ui::Screen::width(), ui::Screen::height() - NavigatonBarView::kHeight));
    scroll->show();
    m_scrollView = scroll;
    auto *band = new ui::View(scroll->contentView());
    band->setBackgroundColor(Design::hex("#f1f0f6"));
    band->setFrame(QRectF(0, 0, ui::Screen::width(), 10));
    // m_preview is the bottom edge of what has been laid out so far, in content coordinates. It
    // starts at the height of the grey band, and addRow moves it down with each row.
    m_preview = 10;
    // A tap beside the fields puts the keyboard away.
    scroll->contentView()->setTapAction([this] { packUpKeyboard(); });
}

ui::TextField *JQXAddAddressViewController::createBaceTextField(const QString &placeholder) {
    auto *field = new ui::TextField(m_scrollView->contentView());
    field->setBorderStyle(ui::TextField::BorderStyle::None);
    field->setPlaceholder(placeholder);
    field->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setTextColor(Design::hex("#555555"));
    field->setFont(ui::Font::systemFont(14));
    // The edit centres its line by the Latin font's height, while the Chinese typed into it
    // comes from a taller fallback font and would sit higher than the row's caption: it is
    // lowered to where a label of the same font puts its line.
    QTextLayout line(QStringLiteral("中"), field->font());
    line.beginLayout();
    const QTextLine laid = line.createLine();
    line.endLayout();
    const QFontMetricsF latin(field->font());
    // A centred line has its baseline at half of height plus ascent minus descent, so half the
    // difference between the two fonts is the distance to lower. With 15 and 4 for the Chinese
    // line and 13 and 3 for the Latin font, that is (11 - 10) / 2 = 0.5.
    const qreal lower = ((laid.ascent() - laid.descent()) - (latin.ascent() - latin.descent())) / 2;
    if (lower > 0)
        field->lineEdit()->setTextMargins(0, qRound(2 * lower), 0, 0);
    auto *gap = new ui::View;
    gap->resize(5, 1);
    field->setLeftView(gap, ui::TextField::ViewMode::Always);
    return field;
}

JQXSelectField *JQXAddAddressViewController::createBaceSelectLabel(const QString &placeholder, Tag tag) {
    const JQXSelectField::Arrow arrow{"orderCenter_updown", QSizeF(Design::s(8) * 1.5, Design::s(8)), 10};
    // The tag goes into the field because btnSelect is given only the field and tells the five
    // apart by it.
    auto *field = new JQXSelectField(kIndent + placeholder, tag, arrow, m_scrollView->contentView());
    field->setSelectTarget(this);
    return field;
}

void JQXAddAddressViewController::addRow(const QString &caption, QWidget *field, qreal fieldRightInset,
                                         const char *dividerColor) {
    const qreal w = ui::Screen::width();
    // Rows stack from m_preview, so the order of the addRow calls is the order on screen. If s()
    // left numbers unchanged, the first row would start at 10 + 10 = 20, its divider would lie at
    // 65, and m_preview would become 65.5 for the next row.
    const qreal top = m_preview + Design::s(10);
    auto *label = new ui::Label(caption, m_scrollView->contentView());
    label->setFont(ui::Font::systemFont(16));
    label->setTextColor(Design::hex("#000000"));
    label->setFrame(QRectF(Design::s(20), top, Design::s(70), Design::s(30)));
    const qreal left = Design::s(20) + Design::s(70) + Design::s(10);
    // The field fills what is left between the caption and the right inset. Widget geometry is in
    // whole pixels, so the rectangle is rounded.
    field->setGeometry(QRectF(left, top, w - fieldRightInset - left, Design::s(30)).toRect());
    auto *divider = new ui::View(m_scrollView->contentView());
    divider->setBackgroundColor(Design::hex(dividerColor));
    divider->setFrame(QRectF(15, top + Design::s(30) + Design::s(15), w - 30, 0.5));
    m_preview = divider->frame().bottom();
}

void JQXAddAddressViewController::getUserInfo() {
    m_consigneeField = createBaceTextField(QStringLiteral("请填写收货人姓名"));
    m_consigneeField->setObjectName(QStringLiteral("consigneeTextField"));
    addRow(QStringLiteral("收货人"), m_consigneeField, 35, "#d8d8d8");

    m_photoNumberField = createBaceTextField(QStringLiteral("请填写手机号码"));
    m_photoNumberField->setObjectName(QStringLiteral("photoNumberTextField"));
    m_photoNumberField->setKeyboardType(ui::TextField::KeyboardType::NumberPad);
    // Eleven characters at most; a longer paste is refused whole.
    JQXAccountForm::limitLength(m_photoNumberField, kPhoneMaxLength);
    addRow(QStringLiteral("手机号码"), m_photoNumberField, Design::s(30), "#c7c7c7");
}

void JQXAddAddressViewController::getAddressInfo() {
    m_provinceLabel = createBaceSelectLabel(QStringLiteral("选择省"), kProvinceTag);
    m_provinceLabel->setObjectName(QStringLiteral("provinceLabel"));
    addRow(QStringLiteral("省份"), m_provinceLabel, Design::s(30), "#c7c7c7");
    m_cityLabel = createBaceSelectLabel(QStringLiteral("选择市"), kCityTag);
    m_cityLabel->setObjectName(QStringLiteral("cityLabel"));
    addRow(QStringLiteral("市"), m_cityLabel, Design::s(30), "#c7c7c7");
    m_countryLabel = createBaceSelectLabel(QStringLiteral("选择区/县"), kAreaTag);
    m_countryLabel->setObjectName(QStringLiteral("countryLabel"));
    addRow(QStringLiteral("区/县"), m_countryLabel, Design::s(30), "#c7c7c7");
}

void JQXAddAddressViewController::getOrderInfo() {
    m_classifyLabel = createBaceSelectLabel(QStringLiteral("选择个人/公司"), kTypeTag);
    m_classifyLabel->setObjectName(QStringLiteral("classifyLabel"));
    addRow(QStringLiteral("选择类别"), m_classifyLabel, Design::s(30), "#c7c7c7");
    m_addressDetailField = createBaceTextField(QStringLiteral("详细地址"));
    m_addressDetailField->setObjectName(QStringLiteral("addressDetailTextField"));
    addRow(QStringLiteral("详细地址"), m_addressDetailField, Design::s(30), "#c7c7c7");
    m_timeLabel = createBaceSelectLabel(QStringLiteral("选择收货时间"), kTimeTag);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    addRow(QStringLiteral("收货时间"), m_timeLabel, Design::s(30), "#c7c7c7");
}

void JQXAddAddressViewController::createSureBtn() {
    ui::Button *button =
        JQXAccountForm::greenButton(QStringLiteral("保存"), 16, Design::s(5), m_scrollView->contentView());
    button->setObjectName(QStringLiteral("saveButton"));
    button->setFrame(QRectF(20, m_preview + Design::s(20), ui::Screen::width() - 40, 47));
    // The action holds a guarded pointer, so a click that is delivered after the page is gone does
    // nothing.
    QPointer<JQXAddAddressViewController> self(this);
    button->addAction([self] {
        if (self)
            self->saveAddress();
    });
    m_sureBtn = button;
    // The button is the last item, so its bottom edge plus 30 points of air is the height that can
    // be scrolled. A row added after this call would not be counted.
    m_scrollView->setContentSize(QSizeF(ui::Screen::width(), button->frame().bottom() + 30));
}

void JQXAddAddressViewController::editAddressInfo() {
    if (!m_viewModel->isEditing())
        return;
    // isEditing has to mean that sModel is not null, because it is dereferenced without another
    // test.
    const JQXOrderMyAddressModel &a = *m_viewModel->sModel();
    m_consigneeField->setText(a.name);
    m_photoNumberField->setText(a.mobile);
    m_provinceLabel->setText(a.province);
    // The models are filled along with the labels, since refusal and requestUploadInfo read only
    // the models. An address that is opened and saved untouched thus sends its old ids, and
    // picking the same province again keeps city and area because the ids match.
    m_provinceModel = region(a.provinceId, a.province);
    m_cityLabel->setText(a.city);
    m_cityModel = region(a.cityId, a.city);
    m_countryLabel->setText(a.regionName);
    m_areaModel = region(a.regionId, a.regionName);
    m_classifyLabel->setText(a.isPersonal() ? addressTypes().first().regionName : addressTypes().last().regionName);
    m_typeModel = choice(m_classifyLabel->text(), a.type);
    m_addressDetailField->setText(a.address);
    m_timeLabel->setText(textOf(receiptTimes(), a.receiptgoodsTime));
    // The code is taken from the address itself and not from the text shown, so it goes back as it
    // came unless the user picks another time.
    m_timeModel = choice(m_timeLabel->text(), a.receiptgoodsTime);
}

void JQXAddAddressViewController::packUpKeyboard() {
    for (ui::TextField *field : {m_photoNumberField.data(), m_consigneeField.data(), m_addressDetailField.data()})
        if (field)
            field->resignFirstResponder();
}

void JQXAddAddressViewController::btnSelect(JQXSelectField *field) {
    packUpKeyboard();
    if (!field)
        return;
    switch (field->tag()) {
    case kProvinceTag:
        // A province has no level above it, so the request needs no condition and the tip stays
        // empty.
        address_page::requestLevel(view(), true, QString(), [this] { m_viewModel->requestAllAreaData(); });
        break;
    case kCityTag:
        address_page::requestLevel(view(), m_provinceModel.has_value(), QStringLiteral("请先选择省份"),
                                   [this] { m_viewModel->requestCityDataForId(m_provinceModel->regionId); });
        break;
    case kAreaTag:
        address_page::requestLevel(view(), m_cityModel.has_value(), QStringLiteral("请先选择城市"),
                                   [this] { m_viewModel->requestAreaDataForId(m_cityModel->regionId); });
        break;
    case kTypeTag:
        // The type and time lists are fixed in this class, so their pop-ups open at once, with no
        // request and no overlay.
        addTypeView();
        break;
    case kTimeTag:
        addReceiptTimeView();
        break;
    }
}

void JQXAddAddressViewController::contentUpdated(const QVariant &value) {
    // Both requestLevel and requestUploadInfo put the overlay up, so it goes for every answer
    // before the tag is looked at.
    JQXLoading::hideHUDAnimated(true, view());
    const QString tag = value.toString();
    if (tag == JQXAddAddressViewModel::kProvince) {
        address_page::openOrTell(view(), m_viewModel->provinceArray(), [this] { addProvincePopView(); });
    } else if (tag == JQXAddAddressViewModel::kCity) {
        address_page::openOrTell(view(), m_viewModel->cityArray(), [this] { addCityPopView(); });
    } else if (tag == JQXAddAddressViewModel::kArea) {
        address_page::openOrTell(view(), m_viewModel->areaArray(), [this] { addAreaPopView(); });
    } else {
        JQXLoading::hideHUDAnimated(true, view());
        // Any tag other than the three lists is taken as the answer to a save, whether it added or
        // edited. A new kind of request needs its own branch above, or its answer would be judged
        // by successModel.
        if (m_viewModel->successModel().isSuccess())
            saved();
        else
            JQXLoading::JQXToolTipInWindow(kSaveFailed, view());
    }
}

void JQXAddAddressViewController::showPop(const QList<JQXOrderProvinceModel> &list, const QString &title,
                                          void (JQXAddAddressViewController::*apply)(const JQXOrderProvinceModel &)) {
    // The member function passed as apply receives the chosen entry, which lets one helper serve
    // all five lists.
    JQXAreaChoosePopView::showPopForPage(this, apply, list, title);
}

void JQXAddAddressViewController::addProvincePopView() {
    showPop(m_viewModel->provinceArray(), QStringLiteral("请选择省份"), &JQXAddAddressViewController::chooseProvince);
}

void JQXAddAddressViewController::addCityPopView() {
    showPop(m_viewModel->cityArray(), QStringLiteral("请选择城市"), &JQXAddAddressViewController::chooseCity);
}

void JQXAddAddressViewController::addAreaPopView() {
    showPop(m_viewModel->areaArray(), QStringLiteral("地区"), &JQXAddAddressViewController::chooseArea);
}

void JQXAddAddressViewController::addTypeView() {
    showPop(addressTypes(), QStringLiteral("请选择类别"), &JQXAddAddressViewController::chooseType);
}

void JQXAddAddressViewController::addReceiptTimeView() {
    showPop(receiptTimes(), QStringLiteral("请选择收货时间"), &JQXAddAddressViewController::chooseTime);
}

// A different province or city drops the levels below it at once, so no save can
// send an area that does not lie in the held city.
void JQXAddAddressViewController::chooseProvince(const JQXOrderProvinceModel &province) {
    // The empty case is tested first, so the ids are compared only when a province is held. Going
    // from province A to B clears city and area, while choosing A again leaves both.
    if (!m_provinceModel || m_provinceModel->regionId != province.regionId) {
        m_cityModel.reset();
        m_areaModel.reset();
        m_cityLabel->showPlaceholder();
        m_countryLabel->showPlaceholder();
    }
    m_provinceModel = province;
    m_provinceLabel->setText(kIndent + province.regionName);
}

void JQXAddAddressViewController::chooseCity(const JQXOrderProvinceModel &city) {
    // The province stays as it is, since the offered cities were requested for it; only the area
    // depends on the city.
    if (!m_cityModel || m_cityModel->regionId != city.regionId) {
        m_areaModel.reset();
        m_countryLabel->showPlaceholder();
    }
    m_cityModel = city;
    m_cityLabel->setText(kIndent + city.regionName);
}

void JQXAddAddressViewController::chooseArea(const JQXOrderProvinceModel &area) {
    m_areaModel = area;
    m_countryLabel->setText(kIndent + area.regionName);
}

void JQXAddAddressViewController::chooseType(const JQXOrderProvinceModel &type) {
    m_typeModel = type;
    m_classifyLabel->setText(kIndent + type.regionName);
}

void JQXAddAddressViewController::chooseTime(const JQXOrderProvinceModel &time) {
    m_timeModel = time;
    m_timeLabel->setText(kIndent + time.regionName);
}

std::optional<QString> JQXAddAddressViewController::refusal() const {
    // The checks follow the form from top to bottom and the first failure is reported, so the user
    // sees one message at a time. An empty result promises that all five picked models hold a
    // value, and requestUploadInfo depends on that.
    if (m_consigneeField->text().isEmpty())
        return QStringLiteral("收货人不能为空！");
    // The service's own rule, so a number it would refuse is caught here with a reason.
    if (!NSStringValidation::isMainlandMobile(m_photoNumberField->text()))
        return QStringLiteral("手机格式不正确！");
    if (!m_provinceModel || !m_cityModel || !m_areaModel)
        return QStringLiteral("请选择省市区！");
    if (!m_typeModel)
        return QStringLiteral("请选择类别！");
    if (m_addressDetailField->text().isEmpty())
        return QStringLiteral("详细地址不能为空！");
    if (!m_timeModel)
        return QStringLiteral("请选择收货时间！");
    return std::nullopt;
}

void JQXAddAddressViewController::saveAddress() {
    // Saved already: the page is on its way back, and a second add would store the
    // address twice.
    if (m_saved)
        return;
    packUpKeyboard();
    // A refusal leaves everything in place, so the user can correct the field and tap again.
    if (const auto message = refusal()) {
        JQXAccountForm::showRefusal(*message, this);
        return;
    }
    requestUploadInfo();
}

void JQXAddAddressViewController::requestUploadInfo() {
    const QString token = JQXUserInfoManagerShared::sharedInstance().readToken();
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在保存"), view());
    // Each region goes out as both name and id. The models are dereferenced without a test here,
    // so this method may be called only after refusal has returned nothing.
    QVariantMap params{
        {QStringLiteral("token"), token},
        {QStringLiteral("name"), m_consigneeField->text()},
        {QStringLiteral("mobile"), m_photoNumberField->text()},
        {QStringLiteral("province"), m_provinceModel->regionName},
        {QStringLiteral("provinceId"), m_provinceModel->regionId},
        {QStringLiteral("city"), m_cityModel->regionName},
        {QStringLiteral("cityId"), m_cityModel->regionId},
        {QStringLiteral("regionName"), m_areaModel->regionName},
        {QStringLiteral("regionId"), m_areaModel->regionId},
        {QStringLiteral("address"), m_addressDetailField->text()},
        {QStringLiteral("type"), m_typeModel->type},
        {QStringLiteral("receiptgoodsTime"), m_timeModel->type},
    };
    if (m_viewModel->isEditing()) {
        // An edit is an add with the id of the existing address on top. It returns before
        // m_addressModel is set, which is why an edited address is not handed to a pay-order page
        // later.
        params.insert(QStringLiteral("id"), m_viewModel->sModel()->aid);
        m_viewModel->requestEditAddress(params);
        return;
    }
    JQXOrderMyAddressModel address;
    address.mapped = true;
    address.name = params.value(QStringLiteral("name")).toString();
    address.mobile = params.value(QStringLiteral("mobile")).toString();
    address.province = m_provinceModel->regionName;
    address.city = m_cityModel->regionName;
    address.regionName = m_areaModel->regionName;
    address.address = params.value(QStringLiteral("address")).toString();
    address.type = m_typeModel->type;
    // The copy is taken as the request goes out, so typing while the answer is under way does not
    // change what the opener receives. It has no id yet; saved adds the one from the answer.
    m_addressModel = address;
    m_viewModel->requestAddAddress(params);
}

void JQXAddAddressViewController::saved() {
    // Set before the delay starts, because the save button can still be tapped until the page
    // leaves.
    m_saved = true;
    if (m_addressModel)
        m_addressModel->aid = m_viewModel->successModel().aid;
    JQXLoading::JQXToolTipInWindow(kSaved, view());
    QPointer<JQXAddAddressViewController> self(this);
    // The delay leaves time to read the tip. The page may be closed meanwhile, so the callback
    // checks that it still exists.
    m_backTimer.after(kBackDelayMs, [self] {
        if (self)
            self->returnToOpener();
    });
}

void JQXAddAddressViewController::returnToOpener() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    const QList<ui::ViewController *> stack = nav->viewControllers();
    const qsizetype index = stack.indexOf(this);
    // Gone from its stack meanwhile (the user went back): nothing more to do.
    if (index < 0)
        return;
    // In a stack of pay-order page and this one, the index is 1 and the page below is entry 0. As
    // the root page it has nothing below, and the address is not handed on.
    ui::ViewController *below = index > 0 ? stack.at(index - 1) : nullptr;
    // The pay-order page takes the new address; it is known only by its class name here.
    if (m_block && m_addressModel && below && index == stack.size() - 1 && below->inherits("JQXPayOrderViewController"))
        m_block(*m_addressModel);
    // Asked again after m_block, which may have changed the stack. With another page on top, a pop
    // would remove that page instead of this one.
    if (nav->topViewController() == this)
        nav->popViewController(true);
}
