/*
 * Runs the profile settings page: a table of editable rows, a footer with the picture strip and
 * the logout button, and the requests behind them. Edits stay in the row fields, which the page
 * remembers by pointer, until 完成 gathers them into one save; a save tapped during an avatar upload
 * waits for that upload to end. Answers return through contentUpdated, which picks the step by
 * tag, and the local user store is written after the server has accepted. The chosen region lives
 * in static state of the view model, so it is cleared when the page loads and on logout.
 */
#include "me/JQXMyInfoViewController.h"

#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/Ownership.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/LoginGate.h"
#include "kits/Kits.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "kits/share/ShareKit.h"
#include "me/JQXAccountIDViewController.h"
#include "me/JQXMyInfoViewModel.h"
#include "messaging/SPKitFacade.h"
#include "platform/device/ImagePicker.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>

namespace {
// These strings are both what the sex field shows and what the code compares, so a changed wording
// has to stay the same in the chooser, the field and sexCode().
const QString kMan = QStringLiteral("男");
const QString kWoman = QStringLiteral("女");
// The values just have to differ: selectSexBtn() tests for kManTag and treats another tag as the
// woman's row.
constexpr int kManTag = 222;
constexpr int kWomanTag = 444;
} // namespace

// Creates the views for each kind of row once. The avatar and the arrow start hidden and the field
// starts disabled; setCellData() then switches them per row, so a reused cell needs no rebuilding.
JQXMyInfoCell::JQXMyInfoCell(QWidget *parent) : ui::TableViewCell(Style::Default, kIdentifier, parent) {
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    ui::View *content = contentView();
    m_titleLabel = new ui::Label(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(ui::Font::systemFont(16));
    m_contentTF = new ui::TextField(content);
    m_contentTF->setObjectName(QStringLiteral("contentTextField"));
    m_contentTF->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_contentTF->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    m_contentTF->setTextColor(Design::hex("#888888"));
    m_contentTF->setFont(ui::Font::systemFont(14));
    m_contentTF->setEnabled(false);
    m_headImageView = new ui::ImageView(content);
    m_headImageView->setObjectName(QStringLiteral("headImageView"));
    m_headImageView->setCornerRadius(8);
    m_headImageView->hide();
    m_rightArrowView = new ui::ImageView(resourceImage(QStringLiteral("myInfo_arrow")), content);
    m_rightArrowView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    m_rightArrowView->hide();
    m_lineView = new ui::View(content);
    m_lineView->setBackgroundColor(Design::hex("#d8d8d8"));
}

void JQXMyInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    m_titleLabel->setFrame(QRectF(15, (h - 30) / 2, 80, 30));
    // The title's right edge cancels out of x plus width, so the field ends 28 before the right
    // edge however wide the title is. The avatar ends at the same place: with w = 375 both stop at
    // 347.
    m_contentTF->setFrame(
        QRectF(m_titleLabel->frame().right() + 40, (h - 30) / 2, w - 28 - m_titleLabel->frame().right() - 40, 30));
    m_headImageView->setFrame(QRectF(w - 28 - 65, (h - 65) / 2, 65, 65));
    // At its own size, one width in from the right edge.
    const QSizeF arrow = m_rightArrowView->image().deviceIndependentSize();
    m_rightArrowView->setFrame(QRectF(w - 2 * arrow.width(), (h - arrow.height()) / 2, arrow.width(), arrow.height()));
    m_lineView->setFrame(QRectF(0, 0, w, 0.5));
}

// Sets enabled state, visibility and texts for either outcome, not just when a flag is on, because
// a reused cell still carries the state of its former row. The avatar's picture is loaded from the
// stored address, so a picture not yet saved has to be put back by the caller afterwards.
void JQXMyInfoCell::setCellData(const JQXMyInfoUIModel &model) {
    m_contentTF->setEnabled(model.isEdit);
    m_headImageView->setVisible(model.isArrowAndImage);
    m_rightArrowView->setVisible(model.isArrowAndImage || model.isArrow);
    if (model.isArrowAndImage)
        m_headImageView->setImageUrl(JQXUserInfoManagerShared::sharedInstance().readHeaderUrl(), avatarPlaceholder());
    m_titleLabel->setText(model.title);
    m_contentTF->setText(model.content);
}

JQXMyInfoViewController::JQXMyInfoViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("信息设置"));
}

JQXMyInfoViewController::~JQXMyInfoViewController() {
    // Ends an upload that is still running when the page goes away.
    m_upload.dispose();
}

void JQXMyInfoViewController::setViewModel(JQXMyInfoViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXMyInfoViewController::tip(const QString &text) {
    JQXLoading::JQXToolTipInWindow(text, view());
}

// Needs the view model to be set already, since it is used from the first lines on. The handlers
// are bound before the picture request is sent, so its answer has somewhere to go.
void JQXMyInfoViewController::viewDidLoad() {
    m_viewModel.bind(this, m_bag, &JQXMyInfoViewController::contentUpdated, &JQXMyInfoViewController::requestFailed);
    // A region chosen on an earlier visit, or by another user, is not this visit's choice.
    JQXMyInfoViewModel::clearChosenRegion();
    // The rows are emptied and built again before the table exists, because the section and row
    // counts are read straight from this array.
    m_viewModel->clearMyInfoArray();
    m_viewModel->assemblyMyInfoData();
    const auto &store = JQXUserInfoManagerShared::sharedInstance();
    m_viewModel->requestPersonalPicsInfo(
        {{QStringLiteral("token"), store.readToken()}, {QStringLiteral("uid"), store.readUid()}});
    setupNavgationBar();
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("myInfoTableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setFrame(QRectF(0, 15, ui::Screen::width(), view()->height() - 15));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Has to follow the creation of the table, as the footer is attached to m_tableView at the end
    // of the call.
    addFootView();
    m_tableView->reloadData();
}

// Runs again when a pushed page is popped, so this is where a region confirmed in the chooser
// reaches its field, and where the shared bar gets this page's look back.
void JQXMyInfoViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
    styleBar();
    // A reload meanwhile may have put another cell in the region's row.
    if (m_tableView)
        if (auto *cell = qobject_cast<JQXMyInfoCell *>(m_tableView->cellForRow(ui::IndexPath{1, 1})))
            m_addressTF = cell->contentTF();
    if (!m_addressTF)
        return;
    // The choice shows when the flag is set and a choice exists; otherwise the field falls back to
    // the stored region. Backing out of the chooser clears the flag, which brings the stored text
    // back on return.
    const std::optional<JQXRegion> chosen = JQXMyInfoViewModel::chosenRegion();
    m_addressTF->setText(m_showChosenRegion && chosen ? chosen->text() : JQXMyInfoViewModel::storedRegion().text());
}

void JQXMyInfoViewController::setupNavgationBar() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // The bar button closures hold a QPointer and not the bare this, so a call arriving after the
    // page is destroyed does nothing.
    QPointer<JQXMyInfoViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("returnblack"))),
        [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        },
        QStringLiteral("backButton")));
    ui::BarButtonItem done = ui::BarButtonItem::withTitle(
        QStringLiteral("完成"),
        [self] {
            if (self)
                self->rightButtonClick();
        },
        QStringLiteral("doneButton"));
    done.tintColor = Design::hex("#353535");
    navigationItem()->setRightBarButtonItem(done);
    styleBar();
}

// The bar is shared with the pages pushed from here, which tint it their own way.
void JQXMyInfoViewController::styleBar() {
    ui::NavigationController *nav = navigationController();
    if (!nav)
        return;
    nav->navigationBar()->setBarTintColor(Qt::white);
    nav->navigationBar()->setTitleColor(Design::hex("#000000"));
    nav->navigationBar()->setTitleFont(ui::Font::systemFont(20));
}

void JQXMyInfoViewController::addFootView() {
    const qreal w = ui::Screen::width();
    auto *foot = new ui::View;
    foot->setBackgroundColor(Design::hex("#f1f0f6"));
    foot->resize(int(w), 130);
    auto *space = new ui::View(foot);
    space->setObjectName(QStringLiteral("spaceRowView"));
    space->setBackgroundColor(Qt::white);
    space->setFrame(QRectF(0, 0, w, 60));
    Makers::rule(QRectF(0, 0, w, 0.5), Design::hex("#dedede"), space);
    auto *label = new ui::Label(QStringLiteral("空间"), space);
    label->setFont(ui::Font::systemFont(16));
    label->setFrame(QRectF(15, 15, 80, 30));
    const QPixmap arrowImage = resourceImage(QStringLiteral("myInfo_arrow"));
    const QSizeF arrowSize = arrowImage.deviceIndependentSize();
    auto *arrow = new ui::ImageView(arrowImage, space);
    arrow->setObjectName(QStringLiteral("spaceArrowImageView"));
    arrow->setBackgroundColor(Qt::black);
    arrow->setFrame(
        QRectF(w - 2 * arrowSize.width(), (60 - arrowSize.height()) / 2, arrowSize.width(), arrowSize.height()));
    // Lets a tap on the arrow pass through to the row below it, which owns the tap action. The
    // picture strip gets the same attribute for the same reason.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picsView = new ui::View(space);
    m_picsView->setObjectName(QStringLiteral("picsView"));
    // The strip's left edge works out as w - 25 - (w - 120) = 95 for any width, which is where the
    // label (15 + 80) ends. With w = 375 it runs from 95 to 350, and a height of 48 at y = 6
    // centres it in the 60 high row.
    m_picsView->setFrame(QRectF(w - 25 - (w - 120), 6, w - 120, 48));
    m_picsView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The arguments are collected at the moment of the tap, so the personal space gets the counts
    // from the latest picture answer and the nickname as it stands in the field, saved or not. An
    // uploaded avatar's address is preferred once there is one.
    space->setTapAction([self = QPointer<JQXMyInfoViewController>(this)] {
        if (!self || !self->navigationController())
            return;
        const JQXUserInfoManagerShared &store = JQXUserInfoManagerShared::sharedInstance();
        // A new avatar's address, else the one the tab was shown (the stored one before
        // the tab's first answer).
        const QString shown = self->m_iconUrl.isEmpty() ? store.readHeaderUrl() : self->m_iconUrl;
        ui::ViewController *page = nav::makePage(
            pages::PersonalSpace,
            pages::PersonalSpaceArgs{.accountId = store.readAccountId(),
                                     .uid = store.readUid(),
                                     .friendCount = self->m_friendCount,
                                     .peachCount = self->m_peachCount,
                                     .topicCount = self->m_topicCount,
                                     .nickName = self->m_nickTF ? self->m_nickTF->text() : store.readNickName(),
                                     .imageUrl = self->m_isUpdateImage && !self->m_imageUrl.isEmpty() ? self->m_imageUrl
                                                                                                      : shown,
                                     .navColor = QStringLiteral("3")});
        // A null page is not pushed.
        if (page)
            Makers::pushHidingTabBar(self, page);
    });
    auto *logout = new ui::Button(QStringLiteral("退出登录"), foot);
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setBackgroundColor(Design::hex("#09ba07"), ui::Control::State::Normal);
    logout->setTitleColor(Qt::white);
    logout->setCornerRadius(5);
    logout->setFont(ui::Font::systemFont(17));
    logout->setFrame(QRectF(20, space->frame().bottom() + 20, w - 40, Design::s(40)));
    QPointer<JQXMyInfoViewController> self(this);
    logout->addAction([self] {
        if (self)
            self->logoutAccount();
    });
    // Attached last, when the row and the button are already in place.
    m_tableView->setTableFooterView(foot);
}

int JQXMyInfoViewController::numberOfSections(ui::TableView *) {
    return int(m_viewModel->myInfoArray().size());
}

int JQXMyInfoViewController::numberOfRows(ui::TableView *, int section) {
    // value() yields an empty list for a section out of range, so such a request answers 0 rows
    // where operator[] would assert or read past the end.
    return int(m_viewModel->myInfoArray().value(section).size());
}

// Works in layers: setCellData() first writes what the view model holds, then the steps below lay
// the page's unsaved state over it, namely the nickname limit, a confirmed region and a picked
// avatar. Moving setCellData() further down would wipe the region and the avatar again.
ui::TableViewCell *JQXMyInfoViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = qobject_cast<JQXMyInfoCell *>(tableView->dequeueReusableCell(JQXMyInfoCell::kIdentifier));
    if (!cell)
        cell = new JQXMyInfoCell;
    cell->setCellData(m_viewModel->myInfoArray().value(indexPath.section).value(indexPath.row));
    // Cells are reused across rows: only the nickname's field keeps the nickname's limit.
    const bool nickRow = indexPath.section == 0 && indexPath.row == 1;
    if (!nickRow) {
        // Removes the limit from a field that used to be the nickname's. The pointer is dropped
        // with it, so that validation and saving do not read the nickname from another row's
        // field.
        cell->contentTF()->setTextChangedAction({});
        if (m_nickTF == cell->contentTF())
            m_nickTF = nullptr;
    }
    // Skipped when the field is already the remembered one, since its action is still installed.
    if (nickRow && m_nickTF != cell->contentTF()) {
        m_nickTF = cell->contentTF();
        // The closure gets its own weak pointer to this field and does not go through m_nickTF,
        // which may point to another cell's field by the time the text changes.
        QPointer<ui::TextField> field = m_nickTF;
        // Qt applies the edit where the cursor stands; the rest is cut whole characters at a time.
        m_nickTF->setTextChangedAction([field](const QString &text) {
            const QString limited = JQXMyInfoViewModel::limitNickName(text);
            // Text already within the limit is left untouched, so ordinary typing is not
            // rewritten.
            if (field && limited != text)
                field->setText(limited);
        });
    }
    // A reload answered late must not put back the stored region over a confirmed choice.
    if (indexPath.section == 1 && indexPath.row == 1) {
        const std::optional<JQXRegion> chosen = JQXMyInfoViewModel::chosenRegion();
        if (m_showChosenRegion && chosen)
            cell->contentTF()->setText(chosen->text());
    }
    // After a picture was picked, a different cell in the avatar row has just been given the
    // stored address, so the picture is copied over from the view that shows it. With no such view
    // left the copy is an empty pixmap.
    if (indexPath.section == 0 && indexPath.row == 0 && m_headImageView != cell->headImageView() && m_isUpdateImage) {
        cell->headImageView()->setImage(m_headImageView ? m_headImageView->image() : QPixmap());
    }
    return cell;
}

qreal JQXMyInfoViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    // The avatar row is 85 high to hold the 65 high picture with (85 - 65) / 2 = 10 above and
    // below.
    return indexPath.section == 0 && indexPath.row == 0 ? 85 : 44;
}

qreal JQXMyInfoViewController::heightForHeader(ui::TableView *, int section) {
    return section == 0 ? 0 : 15;
}

QWidget *JQXMyInfoViewController::viewForHeader(ui::TableView *, int section) {
    // Matches heightForHeader(), which gives section 0 no height. Later sections get a 15 high
    // strip in the page's background colour, which reads as a gap between white blocks.
    if (section == 0)
        return nullptr;
    auto *gap = new ui::View;
    gap->setBackgroundColor(Design::hex("#f1f0f6"));
    return gap;
}

// Before a row opens its picker or chooser, the view to be updated later is remembered from the
// tapped cell; if the cell cannot be found, the earlier pointer stays. The nickname row has no
// branch here because it is edited in place.
void JQXMyInfoViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = qobject_cast<JQXMyInfoCell *>(tableView->cellForRow(indexPath));
    if (indexPath.section == 0 && indexPath.row == 0) {
        if (cell)
            m_headImageView = cell->headImageView();
        selectHeaderImage();
    } else if (indexPath.section == 0 && indexPath.row == 2) {
        auto *page = new JQXAccountIDViewController;
        // Both states are handed over before the push, so the page has them when it loads.
        page->setSayState(m_sayState);
        page->setAccountState(m_accountState);
        if (navigationController())
            navigationController()->pushViewController(page, true);
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        if (cell)
            m_sexTF = cell->contentTF();
        selectSexView(m_sexTF ? m_sexTF->text() : QString());
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        if (cell)
            m_addressTF = cell->contentTF();
        openRegionChooser();
    }
}

// Passes the chooser two callbacks, one for a confirmed choice and one for backing out. Neither
// writes to the region field: they set the state that viewWillAppear() and cellForRow() read.
void JQXMyInfoViewController::openRegionChooser() {
    QPointer<JQXMyInfoViewController> self(this);
    auto chosen = [self](const QList<JQXOrderProvinceModel> &levels) {
        // Three levels are needed to fill the region, as indexes 0 to 2 are read below. A shorter
        // list is ignored and leaves the earlier choice and the flag as they are.
        if (levels.size() < 3)
            return;
        // Saved in static state and therefore outside the check on the page, so the choice is kept
        // even if the page is gone. Level 0 supplies the province, level 1 the city and level 2
        // the last name and id.
        JQXMyInfoViewModel::saveChosenRegion({levels[0].regionName, levels[0].regionId, levels[1].regionName,
                                              levels[1].regionId, levels[2].regionName, levels[2].regionId});
        // A confirmed choice shows, whatever an earlier back-out left.
        if (self)
            self->m_showChosenRegion = true;
    };
    auto backedOut = [self](const QVariant &) {
        if (self)
            self->m_showChosenRegion = false;
    };
    nav::pushPage(navigationController(), nav::makePage(pages::SelectArea, chosen, backedOut));
}

void JQXMyInfoViewController::selectSexView(const QString &current) {
    // Removes an overlay that is still open, so two never lie on top of each other. Deleting a
    // null pointer does nothing, which covers the first opening.
    delete m_bottomView.data();
    const qreal w = view()->width();
    QColor shade = QColor::fromRgbF(0.0464f, 0.0487f, 0.0812f);
    shade.setAlphaF(0.5f);
    m_bottomView = new ui::View(view());
    m_bottomView->setObjectName(QStringLiteral("sexOverlayView"));
    m_bottomView->setBackgroundColor(shade);
    m_bottomView->setGeometry(view()->rect());
    QPointer<ui::View> overlay = m_bottomView;
    // A tap on the shade closes the chooser and leaves the sex field as it was. The weak copy
    // refers to this overlay, not to whatever m_bottomView holds later.
    m_bottomView->setTapAction([overlay] { delete overlay.data(); });
    const qreal inset = Design::s(60);
    const qreal boxHeight = Design::s(180);
    auto *box = new ui::View(m_bottomView);
    box->setObjectName(QStringLiteral("sexBoxView"));
    box->setBackgroundColor(Qt::white);
    box->setFrame(QRectF(inset, view()->height() / 2 - 62 - boxHeight / 2, w - 2 * inset, boxHeight));
    // The empty action lets the box take taps on its own blank areas, so that they do not count as
    // taps on the shade, which would close the chooser.
    box->setTapAction([] {});
    // Three equal rows: the title, then 男, then 女. With a box 180 high they start at 0, 60 and
    // 120, and the first check mark sits at 60 + 30 - 10 = 80, centred in its row.
    const qreal row = boxHeight / 3;
    auto *title = new ui::Label(QStringLiteral("性别"), box);
    title->setTextColor(Design::hex("#555555"));
    title->setFont(ui::Font::systemFont(20));
    title->setFrame(QRectF(20, 0, box->width() / 2, row));
    QPointer<JQXMyInfoViewController> self(this);
    const QPixmap unselected = resourceImage(QStringLiteral("Chat_unSelect_1"));
    for (int i = 0; i < 2; ++i) {
        const int tag = i == 0 ? kManTag : kWomanTag;
        auto *label = new ui::Label(i == 0 ? kMan : kWoman, box);
        label->setTextColor(Design::hex("#555555"));
        label->setFont(ui::Font::systemFont(20));
        label->setFrame(QRectF(20, row * (i + 1), box->width() / 2, row));
        auto *check = new ui::ImageView(unselected, box);
        check->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
        check->setFrame(QRectF(box->width() - 20 - 20, row * (i + 1) + row / 2 - 10, 20, 20));
        (i == 0 ? m_topImageView : m_bottomImageView) = check;
        // Has no text and spans the whole row. It is created after the label and the check mark,
        // so it lies above them and a tap anywhere in the row reaches it.
        auto *button = new ui::Button(box);
        button->setObjectName(i == 0 ? QStringLiteral("manButton") : QStringLiteral("womanButton"));
        button->setTag(tag);
        button->setFrame(QRectF(0, row * (i + 1), box->width(), row));
        button->addAction([self, tag] {
            if (self)
                self->selectSexBtn(tag);
        });
        Makers::rule(QRectF(0, row * (i + 1) - 0.5, box->width(), 0.5), Design::hex("#dedede"), box);
    }
    (current == kMan ? m_topImageView : m_bottomImageView)->setImage(resourceImage(QStringLiteral("Chat_select_1")));
    // A child added to a parent that is already visible stays hidden until it is shown; raise()
    // then puts it above the table.
    m_bottomView->show();
    m_bottomView->raise();
}

// Redraws both marks, so exactly one is selected whatever was marked before. The choice goes into
// the field on the page and reaches the server with the next save.
void JQXMyInfoViewController::selectSexBtn(int tag) {
    const bool man = tag == kManTag;
    m_topImageView->setImage(resourceImage(man ? QStringLiteral("Chat_select_1") : QStringLiteral("Chat_unSelect_1")));
    m_bottomImageView->setImage(
        resourceImage(man ? QStringLiteral("Chat_unSelect_1") : QStringLiteral("Chat_select_1")));
    if (m_sexTF)
        m_sexTF->setText(man ? kMan : kWoman);
    QPointer<ui::View> overlay = m_bottomView;
    // The overlay stays for 200 ms so the new mark can be seen. The timer deletes the overlay it
    // captured, so one opened in the meantime is not closed by it.
    m_sexTimer.after(200, [overlay] { delete overlay.data(); });
}

// Ends editing of the nickname first, then asks for a source. Without a camera there is nothing to
// choose, so the photo library opens directly without the sheet.
void JQXMyInfoViewController::selectHeaderImage() {
    if (m_nickTF)
        m_nickTF->resignFirstResponder();
    QPointer<JQXMyInfoViewController> self(this);
    // Copied into the sheet's actions, which run after this method has returned, so the page is
    // checked when the source is picked and again when the picture arrives. Cancelling gives an
    // empty optional and changes nothing.
    auto pick = [self](device::ImagePicker::SourceType source) {
        if (!self)
            return;
        device::ImagePicker::pickImage(self->view(), source, [self](const std::optional<device::PickedImage> &picked) {
            if (self && picked)
                self->takeAvatar(picked->image);
        });
    };
    if (!device::ImagePicker::isSourceTypeAvailable(device::ImagePicker::SourceType::Camera)) {
        pick(device::ImagePicker::SourceType::PhotoLibrary);
        return;
    }
    auto *sheet = new ui::AlertController(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("拍照"), ui::AlertController::ActionStyle::Default,
                     [pick] { pick(device::ImagePicker::SourceType::Camera); });
    sheet->addAction(QStringLiteral("从手机相册选择"), ui::AlertController::ActionStyle::Default,
                     [pick] { pick(device::ImagePicker::SourceType::PhotoLibrary); });
    sheet->addAction(Feedback::kCancel, ui::AlertController::ActionStyle::Cancel);
    sheet->present(this);
}

// Shows the picture at once and uploads it in the background; the server's record changes with the
// next save.
void JQXMyInfoViewController::takeAvatar(const QImage &picture) {
    m_isUpdateImage = true;
    if (picture.isNull())
        return;
    // The picker's editing: the centred square, then 160×160.
    const int side = qMin(picture.width(), picture.height());
    // Cuts the longer side equally at both ends. For a 400 by 300 picture side is 300 and the copy
    // starts at x = 50, y = 0; the square is then scaled without distortion, because both shapes
    // are square.
    const QImage square = picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    // The conversion drops the alpha channel, which JPEG cannot store.
    const QImage avatar = square.scaled(kAvatarSide, kAvatarSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    if (m_headImageView)
        m_headImageView->setImage(QPixmap::fromImage(avatar));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    avatar.save(&buffer, "JPEG", 80);
    const QDateTime now = platform::Clock::current().currentDateTime();
    kits::MediaUpload upload;
    upload.data = jpeg;
    upload.space = kits::kMediaSpacePublic;
    upload.directory = QStringLiteral("resource/guest/members/headpic/") + now.toString(QStringLiteral("yyyy-MM-dd"));
    // Two pictures in one second must not share a name.
    upload.fileName = QStringLiteral("%1-%2.jpg")
                          .arg(now.toString(QStringLiteral("yyyyMMddHHmmss")))
                          .arg(QRandomGenerator::global()->generate64(), 0, 16);
    // The former upload is ended before a new one starts, so that a late answer for the older
    // picture cannot replace the address of the newer one.
    m_upload.dispose();
    // Set before the upload starts because the callbacks clear it. Set afterwards, it would undo
    // the effect of an answer that came at once, and 完成 would go on waiting.
    m_uploading = true;
    QPointer<JQXMyInfoViewController> self(this);
    m_upload = kits::Kits::instance().ecommerce().mediaStore().upload(
        upload, nullptr,
        [self](const QString &url) {
            if (!self)
                return;
            self->m_uploading = false;
            self->m_imageUrl = url;
            // A save tapped during the upload goes out now, when the new address is already in
            // m_imageUrl.
            if (self->m_saveWaitsForUpload)
                self->sendSave();
        },
        [self](const rx::Error &) {
            if (!self)
                return;
            self->m_uploading = false;
            self->tip(QStringLiteral("头像上传失败"));
            // The waiting save is sent after a failure too, so the other edits are not lost along
            // with the picture.
            if (self->m_saveWaitsForUpload)
                self->sendSave();
        });
}

// Translates the field's text into the code the server gets: 男 gives "1", 女 gives "2" and other
// text gives an empty string.
QString JQXMyInfoViewController::sexCode() const {
    const QString sex = m_sexTF ? m_sexTF->text() : JQXUserInfoManagerShared::sharedInstance().readSex();
    return sex == kMan ? QStringLiteral("1") : sex == kWoman ? QStringLiteral("2") : QString();
}

// Checks the nickname first, so an empty one is reported at once and not after the upload. While
// an upload runs, the tap is just noted and the upload's callbacks send the save; further taps set
// the same flag and still lead to one save.
void JQXMyInfoViewController::rightButtonClick() {
    if (!m_nickTF || m_nickTF->text().isEmpty()) {
        tip(QStringLiteral("昵称不能为空!"));
        return;
    }
    if (m_uploading) {
        // The save goes once the picture has its address.
        m_saveWaitsForUpload = true;
        return;
    }
    sendSave();
}

void JQXMyInfoViewController::sendSave() {
    // Cleared first, so that one noted tap is spent by one save and a later upload does not send
    // it again.
    m_saveWaitsForUpload = false;
    const JQXRegion region = JQXMyInfoViewModel::regionToSave();
    const QString stored = JQXUserInfoManagerShared::sharedInstance().readHeaderUrl();
    // A failed upload leaves the stored address, never an empty one.
    const QString headPic = m_isUpdateImage && !m_imageUrl.isEmpty() ? m_imageUrl : stored;
    QList<QImage> images;
    // The picture is sent along when the avatar's view is known and holds one; otherwise the list
    // stays empty.
    if (m_headImageView && !m_headImageView->image().isNull())
        images << m_headImageView->image().toImage();
    m_viewModel->requestUpdateInfo({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                    {QStringLiteral("nickname"), m_nickTF->text()},
                                    {QStringLiteral("sex"), sexCode()},
                                    {QStringLiteral("province"), region.province},
                                    {QStringLiteral("provinceId"), region.provinceId},
                                    {QStringLiteral("city"), region.city},
                                    {QStringLiteral("cityId"), region.cityId},
                                    {QStringLiteral("country"), region.country},
                                    {QStringLiteral("countryId"), region.countryId},
                                    {QStringLiteral("headPic"), headPic}},
                                   images);
}

// Sorts the answers by tag. Anything other than a save or a logout is handled as the picture
// answer, so a new tag needs its own branch ahead of the last one.
void JQXMyInfoViewController::contentUpdated(const QVariant &tag) {
    const QString name = tag.toString();
    if (name == JQXMyInfoViewModel::kUploadInfo)
        saved();
    else if (name == JQXMyInfoViewModel::kLogout)
        loggedOut();
    else
        showPictures();
}

void JQXMyInfoViewController::requestFailed(const rx::Error &) {
    // The handler serves all of the page's requests, so it also takes down the indicator that
    // requestLoginOut() puts up; without this a failed logout would leave it standing.
    JQXLoading::hideHUDAnimated(true, view());
    tip(Failure::kNetworkTip);
}

void JQXMyInfoViewController::showPictures() {
    const JQXPersonalPicsSuccessModel &model = m_viewModel->personalPicsModel();
    // A code other than 10000 shows the answer's own message and leaves counts and strip as they
    // were.
    if (model.code != 10000) {
        tip(model.message);
        return;
    }
    m_friendCount = model.friendCount;
    m_peachCount = model.receivedFlowersCount;
    m_topicCount = model.topicCount;
    // Fills the strip from right to left, with 5 between the pictures. With a strip 255 wide and
    // 48 high, right goes 250, 197, 144, 91, 38; the last would start at -10, so four pictures
    // fit.
    qreal right = m_picsView->width() - 5;
    const qreal side = m_picsView->height();
    // A user without pictures gets an empty list (or a stray comma): no address to ask.
    for (const QString &path : model.pics.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Only whole pictures: the strip ends before one would be cut by its left edge.
        if (right - side < 0)
            break;
        const QString url = Design::imageUrl(path);
        // Skipped before right is moved, so an entry without an address leaves no gap.
        if (url.isEmpty())
            continue;
        auto *picture = new ui::ImageView(m_picsView);
        picture->setObjectName(QStringLiteral("stripImageView"));
        picture->setImageUrl(url, resourceImage(QStringLiteral("default110x110")));
        picture->setFrame(QRectF(right - side, 0, side, side));
        // Needed because the strip is usually on screen by the time the answer comes, and a child
        // added then starts hidden.
        picture->show();
        right -= side + 5;
    }
}

// The local store is written past the code check, so a refused save leaves it unchanged and keeps
// the page open with the edits still in the fields.
void JQXMyInfoViewController::saved() {
    JQXLoading::hideHUDAnimated(true, view());
    const JQXMyInfoModel &model = m_viewModel->myInfoModel();
    if (model.code != 10000) {
        tip(model.message);
        return;
    }
    tip(QStringLiteral("保存成功!"));
    auto &store = JQXUserInfoManagerShared::sharedInstance();
    store.saveNickName(m_nickTF->text());
    store.saveSex(sexCode());
    const JQXRegion region = JQXMyInfoViewModel::regionToSave();
    store.saveProvince(region.province);
    store.saveProvinceId(region.provinceId);
    store.saveCity(region.city);
    store.saveCityId(region.cityId);
    store.saveCountry(region.country);
    store.saveCountryId(region.countryId);
    // The avatar's address comes from the answer and not from m_imageUrl. An answer without an
    // object keeps the stored address.
    if (model.resultCode.isObject())
        store.saveHeaderUrl(model.resultCode.toObject().value(QStringLiteral("headPic")).toString());
    QPointer<JQXMyInfoViewController> self(this);
    // Returns to the tab's root after a delay. The user may leave by hand before that, hence the
    // check on the page and its navigation controller.
    m_timer.after(kBackToTabMs, [self] {
        if (self && self->navigationController())
            self->navigationController()->popToRootViewController(true);
    });
}

// Signs out of the partner first, then of this program. Types "2", "4" and "5" name a share
// platform whose sign-out is awaited; type "3" signs out of the shopping service directly and,
// like an unknown type, leaves the name empty and goes straight to requestLoginOut().
void JQXMyInfoViewController::logoutAccount() {
    const QString type = JQXUserInfoManagerShared::sharedInstance().readLoginType();
    QString platformName;
    if (type == QStringLiteral("2"))
        platformName = kits::kSharePlatformWechatSession;
    else if (type == QStringLiteral("4"))
        platformName = kits::kSharePlatformQQ;
    else if (type == QStringLiteral("5"))
        platformName = kits::kSharePlatformSina;
    else if (type == QStringLiteral("3"))
        kits::Kits::instance().ecommerce().loginService().logout();
    if (platformName.isEmpty()) {
        requestLoginOut();
        return;
    }
    // The partner's own sign-out failing must not keep the user in this program.
    QPointer<JQXMyInfoViewController> self(this);
    kits::Kits::instance().share().unauthorize(platformName, [self](int) {
        // The follow-up is moved to the main thread because requestLoginOut() touches the view.
        // The page is checked there, when the work runs, and the partner's result code is ignored.
        platform::dispatchMain([self] {
            if (self)
                self->requestLoginOut();
        });
    });
}

void JQXMyInfoViewController::requestLoginOut() {
    // Shown before the request; loggedOut() or requestFailed() takes it down again.
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    m_viewModel->requestLogout();
}

void JQXMyInfoViewController::loggedOut() {
    JQXLoading::hideHUDAnimated(true, view());
    const JQXLogoutModel &model = m_viewModel->logoutModel();
    // A refused logout stops here, with messaging, login data and chosen region untouched, so the
    // user stays signed in.
    if (model.code != 10000) {
        tip(model.message);
        return;
    }
    tip(QStringLiteral("退出成功!"));
    // Signed out of messaging only once the service has let the user go.
    SPKitFacade::sharedInstance().callThisBeforeISVAccountLogout();
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    JQXMyInfoViewModel::clearChosenRegion();
    QPointer<JQXMyInfoViewController> self(this);
    m_timer.after(kLoginPageMs, [self] {
        if (!self)
            return;
        // Held separately from the page, so the login gate's callback can still pop the stack if
        // this page is gone by then.
        QPointer<ui::NavigationController> nav = self->navigationController();
        presentLoginGate(self, 0, [nav] {
            // The tab lies under the login page.
            if (nav)
                nav->popToRootViewController(true);
        });
    });
}
