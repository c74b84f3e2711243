/*
 * Lets the user pick a province, then a city, then an area, and hands all three to the opener. A
 * tap on a field goes through btnSelect to a request, its tagged answer through contentUpdated to
 * a pop-up, and the pick to the matching choose method. Each choice is held as an optional model
 * beside its field, and the two must change together. Fields for the lower levels are made only
 * once the level above is chosen, and made anew when that choice changes.
 */
#include "shop/address/JQXSelectAreaViewController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "shop/address/AddressPageSupport.h"
#include "shop/address/JQXAreaChoosePopView.h"
#include "shop/address/JQXAreaViewModel.h"

namespace {

const QString kAreaChosenIndent = QStringLiteral("   ");

} // namespace

JQXSelectAreaViewController::JQXSelectAreaViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXSelectAreaViewController::~JQXSelectAreaViewController() = default;

JQXAreaViewModel *JQXSelectAreaViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXSelectAreaViewController::setViewModel(JQXAreaViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

// Can be null for the city or area, whose fields do not exist until the level above has been
// chosen.
JQXSelectField *JQXSelectAreaViewController::field(Tag tag) const {
    switch (tag) {
    case kProvinceTag:
        return m_provinceLabel;
    case kCityTag:
        return m_cityLabel;
    case kAreaTag:
        return m_countryLabel;
    }
    return nullptr;
}

void JQXSelectAreaViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    // Bound before the first field exists, so no request can be started by a tap ahead of the
    // binding.
    m_viewModel.bind(this, m_bag, &JQXSelectAreaViewController::contentUpdated, &address_page::showNetworkFailure);
    configNavgationBar();
    createProvinceLabel();
}

void JQXSelectAreaViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    address_page::setSystemBarHidden(this, true);
}

void JQXSelectAreaViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    // Undoes viewWillAppear, so the page shown next does not inherit the hidden bar.
    address_page::setSystemBarHidden(this, false);
}

void JQXSelectAreaViewController::configNavgationBar() {
    setTitle(kTitle);
    JQXBaseViewController::configNavgationBar(kTitle);
    NavigatonBarView *bar = navigationBarView();
    bar->rightLabel()->setText(QStringLiteral("确定"));
    bar->rightLabel()->setTextColor(Qt::black);
    bar->rightLabel()->show();
}

JQXSelectField *JQXSelectAreaViewController::createBaceSelectLabel(const QString &word, Tag tag, const QRectF &frame) {
    JQXSelectField *field = JQXSelectField::chooserField(word, tag, frame, view());
    // Makes this page the receiver of the field's taps, which arrive in btnSelect and are told
    // apart by the tag.
    field->setSelectTarget(this);
    return field;
}

void JQXSelectAreaViewController::createProvinceLabel() {
    auto *caption = new ui::Label(QStringLiteral("选择城市"), view());
    caption->setFont(ui::Font::systemFont(14));
    caption->setTextColor(Design::hex("#555555"));
    caption->setFrame(QRectF(kGap, NavigatonBarView::kHeight + 20, kFieldWidth, 40));
    m_caption = caption;
    // Each field sits one field width plus one gap to the right of the one before, starting from
    // the caption, so each needs its left neighbour's frame.
    const QRectF next = caption->frame().translated(kFieldWidth + kGap, 0);
    m_provinceLabel = createBaceSelectLabel(QStringLiteral("选择省"), kProvinceTag, next);
    m_provinceLabel->setObjectName(QStringLiteral("provinceLabel"));
}

// A new field of a level takes the place of the one it had.
void JQXSelectAreaViewController::createCityLabel() {
    // Deleting through a null QPointer does nothing, so the first creation and a replacement take
    // the same path.
    delete m_cityLabel.data();
    const QRectF next = m_provinceLabel->frame().translated(kFieldWidth + kGap, 0);
    m_cityLabel = createBaceSelectLabel(QStringLiteral("选择市"), kCityTag, next);
    m_cityLabel->setObjectName(QStringLiteral("cityLabel"));
}

void JQXSelectAreaViewController::createCountryLabel() {
    delete m_countryLabel.data();
    // Placed from the city field, which must therefore exist; chooseProvince makes that one first.
    const QRectF next = m_cityLabel->frame().translated(kFieldWidth + kGap, 0);
    m_countryLabel = createBaceSelectLabel(QStringLiteral("选择地区"), kAreaTag, next);
    m_countryLabel->setObjectName(QStringLiteral("countryLabel"));
}

void JQXSelectAreaViewController::btnSelect(JQXSelectField *field) {
    if (!field)
        return;
    switch (field->tag()) {
    case kProvinceTag:
        // Provinces have no level above them, so the condition is simply true.
        address_page::requestLevel(view(), true, QString(), [this] { m_viewModel->requestAllAreaInfo(); });
        break;
    case kCityTag:
        // The callback dereferences m_provinceModel, so it may run only when the condition passed
        // beside it holds. The city level below follows the same rule.
        address_page::requestLevel(view(), m_provinceModel.has_value(), QStringLiteral("请先选择省份"),
                                   [this] { m_viewModel->requestCityInfoForId(m_provinceModel->regionId); });
        break;
    case kAreaTag:
        address_page::requestLevel(view(), m_cityModel.has_value(), QStringLiteral("请先选择城市"),
                                   [this] { m_viewModel->requestAreaInfoForId(m_cityModel->regionId); });
        break;
    }
}

// Ends the wait for whichever answer came, then opens the pop-up of the tagged level. A value that
// matches no tag opens nothing.
void JQXSelectAreaViewController::contentUpdated(const QVariant &value) {
    JQXLoading::hideHUDAnimated(true, view());
    const QString tag = value.toString();
    if (tag == JQXAreaViewModel::kCenterProvince)
        address_page::openOrTell(view(), m_viewModel->provinceArray(), [this] { addProvincePopView(); });
    else if (tag == JQXAreaViewModel::kCenterCity)
        address_page::openOrTell(view(), m_viewModel->cityArray(), [this] { addCityPopView(); });
    else if (tag == JQXAreaViewModel::kCenterCountry)
        address_page::openOrTell(view(), m_viewModel->countryArray(), [this] { addAreaPopView(); });
}

void JQXSelectAreaViewController::addProvincePopView() {
    JQXAreaChoosePopView::showPopForPage(this, &JQXSelectAreaViewController::chooseProvince,
                                         m_viewModel->provinceArray(), QStringLiteral("请选择省份"));
}

void JQXSelectAreaViewController::addCityPopView() {
    JQXAreaChoosePopView::showPopForPage(this, &JQXSelectAreaViewController::chooseCity, m_viewModel->cityArray(),
                                         QStringLiteral("请选择城市"));
}

void JQXSelectAreaViewController::addAreaPopView() {
    JQXAreaChoosePopView::showPopForPage(this, &JQXSelectAreaViewController::chooseArea, m_viewModel->countryArray(),
                                         QStringLiteral("地区"));
}

// Only a different province or city drops the levels below it: their fields show
// their placeholders again, so "确定" can never send an area of another city.
void JQXSelectAreaViewController::chooseProvince(const JQXOrderProvinceModel &province) {
    // Compared by regionId before the old choice is overwritten; afterwards the two would always
    // match. The first choice counts as a change, as nothing was held.
    const bool changed = !m_provinceModel || m_provinceModel->regionId != province.regionId;
    m_provinceModel = province;
    m_provinceLabel->setText(kAreaChosenIndent + province.regionName);
    // Picking the same province again keeps the city and area already chosen.
    if (!changed)
        return;
    m_cityModel.reset();
    m_countryModel.reset();
    // Also the way the city field first appears, after the first province is picked.
    createCityLabel();
    // The area field is renewed only if it was there; otherwise it waits for a city. Going from a
    // full choice to another province leaves both lower fields at their placeholders, and "确定"
    // then stops at the city hint.
    if (m_countryLabel)
        createCountryLabel();
}

void JQXSelectAreaViewController::chooseCity(const JQXOrderProvinceModel &city) {
    // After a change of province m_cityModel is empty, so the next city counts as changed whatever
    // its id.
    const bool changed = !m_cityModel || m_cityModel->regionId != city.regionId;
    m_cityModel = city;
    m_cityLabel->setText(kAreaChosenIndent + city.regionName);
    if (!changed)
        return;
    m_countryModel.reset();
    createCountryLabel();
}

// Nothing lies below this level, so there is nothing to compare or reset.
void JQXSelectAreaViewController::chooseArea(const JQXOrderProvinceModel &area) {
    m_countryModel = area;
    m_countryLabel->setText(kAreaChosenIndent + area.regionName);
}

void JQXSelectAreaViewController::rightButtonClick() {
    // A level counts as chosen only if its field exists, shows a real choice and has a model
    // behind it. The last test also protects the dereferences further down.
    auto missing = [](const QPointer<JQXSelectField> &field, const std::optional<JQXOrderProvinceModel> &held) {
        return !field || field->showsPlaceholder() || !held;
    };
    // Checked from the top level down, so the user is told of the highest gap first, the one that
    // must be filled before the others can be.
    if (missing(m_provinceLabel, m_provinceModel)) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("请选择省份"), view());
        return;
    }
    if (missing(m_cityLabel, m_cityModel)) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("请选择城市"), view());
        return;
    }
    if (missing(m_countryLabel, m_countryModel)) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("请选择地区"), view());
        return;
    }
    // Hands over province, city and area in that order, before the pop. The page goes back even
    // when no block is set.
    if (m_sendAreaBlock)
        m_sendAreaBlock({*m_provinceModel, *m_cityModel, *m_countryModel});
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void JQXSelectAreaViewController::leftButtonClick() {
    // Taken before the pop lets the page go.
    const BackAreaBlock back = m_backAreaBlock;
    JQXBaseViewController::leftButtonClick();
    // Called after the base class has handled the button, with an empty value, as nothing was
    // chosen.
    if (back)
        back(QVariant());
}

void JQXSelectAreaViewController::showLoginView() {
    presentLoginGate(this);
}
