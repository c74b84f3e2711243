/*
 * Lets the user pick a province and then one of its cities, and stores the city's name as a user
 * default on confirmation. A tap on a field arrives in btnSelect, which starts a GET with this
 * page as delegate; the answer comes back through getDataAndUrl, which opens a chooser whose pick
 * goes to chooseProvince or chooseCity. The province pick creates the city field and supplies the
 * region id for the city request, so the two steps have to run in that order. The fields' texts
 * double as state: confirmation goes by whether each still shows its placeholder.
 */
#include "shop/address/JQXSelectCityController.h"

#include "core/net/JsonMap.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shop/address/JQXAreaChoosePopView.h"

namespace {

// Two spaces, where a placeholder starts with one, so a chosen text can never equal the
// placeholder: "  " plus even an empty name differs from " 选择市". rightButtonClick depends on that
// difference.
const QString kCityChosenIndent = QStringLiteral("  ");

} // namespace

JQXSelectCityController::JQXSelectCityController(QObject *parent) : ui::ViewController(parent) {
    setTitle(kTitle);
}

JQXSelectCityController::~JQXSelectCityController() = default;

void JQXSelectCityController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    const QString host = platform::Settings::instance().mainHost();
    // Kept as a member because getDataAndUrl compares an answer's url with it to tell provinces
    // from cities. Host and path are joined with no slash added between them.
    m_provinceURL = host + QStringLiteral("address/province");
    m_cityURL = host + QStringLiteral("address/region");
    configNavgationBar();
    createProvinceLabel();
}

// Its buttons live on the navigation controller's bar, which the page below may have
// hidden for a bar of its own. The white bold title needs a dark bar; the bar gets its
// look back when the page goes, so the pages below keep theirs.
void JQXSelectCityController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    nav->setNavigationBarHidden(false, false);
    ui::NavigationBar *bar = nav->navigationBar();
    // Saved only while nothing is held, so a second appearance without a disappearance between
    // them can't record this page's own green and white as the look to restore.
    if (!m_barBefore)
        m_barBefore =
            BarLook{bar->barTintColor(), bar->tintColor(), bar->titleLabel()->textColor(), bar->titleLabel()->font()};
    bar->setBarTintColor(Design::hex("#09ba07"));
    bar->setTintColor(Qt::white);
    bar->setTitleColor(Qt::white);
    bar->setTitleFont(ui::Font::boldSystemFont(20));
}

void JQXSelectCityController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    ui::NavigationController *nav = navigationController();
    if (!nav || !m_barBefore)
        return;
    ui::NavigationBar *bar = nav->navigationBar();
    bar->setBarTintColor(m_barBefore->bar);
    bar->setTintColor(m_barBefore->tint);
    bar->setTitleColor(m_barBefore->title);
    bar->setTitleFont(m_barBefore->titleFont);
    // Emptied so that the next appearance reads the bar afresh, including changes other pages made
    // in the meantime.
    m_barBefore.reset();
}

void JQXSelectCityController::configNavgationBar() {
    // The button closures hold a guarded pointer, so a tap delivered after the page is destroyed
    // does nothing.
    QPointer<JQXSelectCityController> self(this);
    ui::NavigationItem *item = navigationItem();
    item->setTitle(kTitle);
    item->setLeftBarButtonItem(ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("jqx_return_press"))),
        [self] {
            if (self)
                self->leftButtonClick();
        },
        QStringLiteral("backButton")));
    item->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        QStringLiteral("确定"),
        [self] {
            if (self)
                self->rightButtonClick();
        },
        QStringLiteral("sureButton")));
}

JQXSelectField *JQXSelectCityController::createBaceSelectLabel(const QString &word, Tag tag, const QRectF &frame) {
    JQXSelectField *field = JQXSelectField::chooserField(word, tag, frame, view());
    // Routes the field's tap to btnSelect, which tells the fields apart by their tag.
    field->setSelectTarget(this);
    return field;
}

void JQXSelectCityController::createProvinceLabel() {
    auto *caption = new ui::Label(kTitle, view());
    caption->setFont(ui::Font::systemFont(14));
    caption->setTextColor(Design::hex("#555555"));
    caption->setFrame(QRectF(20, 20, 80, 40));
    m_provinceLabel = createBaceSelectLabel(QStringLiteral("选择省"), kProvinceTag,
                                            QRectF(caption->frame().right() + 10, 20, kFieldWidth, 40));
    m_provinceLabel->setObjectName(QStringLiteral("provinceLabel"));
}

// A new city field takes the place of the one before.
void JQXSelectCityController::createCityLabel() {
    // Deleting through the guarded pointer also covers the first province pick, when there is no
    // city field yet. The fresh field starts on its placeholder, so a city picked for the former
    // province no longer passes the check in rightButtonClick, although m_city still holds its
    // name.
    delete m_cityLabel.data();
    // Shifted by the field width of 80 plus 10, which leaves a gap of 10 after the province field,
    // on the same row and in the same size.
    m_cityLabel = createBaceSelectLabel(QStringLiteral("选择市"), kCityTag,
                                        m_provinceLabel->frame().translated(kFieldWidth + 10, 0));
    m_cityLabel->setObjectName(QStringLiteral("cityLabel"));
}

void JQXSelectCityController::btnSelect(JQXSelectField *field) {
    if (!field)
        return;
    if (field->tag() == kProvinceTag)
        requsetProvince();
    else if (field->tag() == kCityTag)
        requsetCity();
}

// Needs the URL built in viewDidLoad. The delegate is set before the request starts, so the answer
// has a receiver.
void JQXSelectCityController::requsetProvince() {
    const auto request = APIRequset::initWithUrl(m_provinceURL);
    request->setDelegate(this);
    request->APIGETRequest();
}

// Asks for the cities of the province picked last, whose id chooseProvince left in m_regionId.
void JQXSelectCityController::requsetCity() {
    const auto request = APIRequset::initWithUrl(m_cityURL);
    request->setDelegate(this);
    // In the query, escaped by the request layer.
    request->APIGETRequestWithParameters({{QStringLiteral("regionId"), m_regionId}});
}

// Receives the answers of both requests. Any url other than the province one is taken as the city
// answer.
void JQXSelectCityController::getDataAndUrl(const QJsonValue &data, const QString &url) {
    const bool isProvince = url == m_provinceURL;
    const QJsonArray list = json::array(json::at(data, u"resultCode"));
    (isProvince ? m_provinceDataArr : m_cityDataArr) = list;
    QList<JQXOrderProvinceModel> regions;
    for (const QJsonValue &element : list) {
        JQXOrderProvinceModel region;
        // An element that is not an object stays in the list, marked as unmapped, so the chooser's
        // rows match the answer's elements one for one.
        region.mapped = element.isObject();
        region.regionId = json::text(element, u"regionId");
        region.regionName = json::text(element, u"regionName");
        regions << region;
    }
    // The chooser opens for an empty list too. The callback passed here decides which level the
    // pick is stored for.
    if (isProvince)
        JQXAreaChoosePopView::showPopForPage(this, &JQXSelectCityController::chooseProvince, regions,
                                             QStringLiteral("请选择省份"));
    else
        JQXAreaChoosePopView::showPopForPage(this, &JQXSelectCityController::chooseCity, regions,
                                             QStringLiteral("请选择城市"));
}

void JQXSelectCityController::chooseProvince(const JQXOrderProvinceModel &province) {
    m_provinceLabel->setText(kCityChosenIndent + province.regionName);
    createCityLabel();
    // Sent as "regionId" by the next city request, so it has to follow each new province.
    m_regionId = province.regionId;
    m_provinceModel = province;
}

void JQXSelectCityController::chooseCity(const JQXOrderProvinceModel &city) {
    m_cityLabel->setText(kCityChosenIndent + city.regionName);
    // This name is what rightButtonClick stores; the model kept beside it serves only the
    // accessor.
    m_city = city.regionName;
    m_cityModel = city;
}

void JQXSelectCityController::rightButtonClick() {
    // Checked from the top level down, so the hint names the first choice still open, and the page
    // stays.
    if (m_provinceLabel->showsPlaceholder()) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("请选择省份"), view());
        return;
    }
    // The null test comes first because the city field doesn't exist until a province is picked.
    if (!m_cityLabel || m_cityLabel->showsPlaceholder()) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("请选择城市"), view());
        return;
    }
    platform::UserDefaults::standard().setString(m_city, kCityKey);
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// Closes without writing the user default, so the city stored earlier stays in force.
void JQXSelectCityController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
