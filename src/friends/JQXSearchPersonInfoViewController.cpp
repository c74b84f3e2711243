/*
 * Shows another person's record, built from two answers that arrive one after the other.
 * viewDidLoad asks for the record; getDataAndUrl receives both answers and tells them apart by
 * their url. The record fills the row values, asks for the pictures if it has an id, and builds
 * the table; the pictures then rebuild just the footer. The friend and self flags decide the
 * footer's buttons, so they and the account id have to be set before the view loads.
 */
#include "friends/JQXSearchPersonInfoViewController.h"

#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "friends/JQXEditRemarkViewController.h"
#include "friends/JQXFriendsPages.h"
#include "friends/JQXPersonFormat.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QJsonObject>

namespace {
// The same key registers the cell class and dequeues it, which is what the cast in cellForRow
// relies on.
const QString kSearchPersonCellId = QStringLiteral("JQXSearchPresonInfoCell");
} // namespace

// The value label is left out here because row 0 shows a picture in its place; valueLabel() makes
// it when a row needs it.
JQXSearchPresonInfoCell::JQXSearchPresonInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_rule = new ui::View(contentView());
    m_rule->setBackgroundColor(Design::hex("#f1f0f6"));
    m_titleLabel = new ui::Label(contentView());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextColor(Qt::black);
    m_titleLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

ui::Label *JQXSearchPresonInfoCell::valueLabel() {
    if (!m_valueLabel) {
        m_valueLabel = new ui::Label(contentView());
        m_valueLabel->setObjectName(QStringLiteral("valueLabel"));
        m_valueLabel->setTextColor(Qt::black);
        m_valueLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A label made after the cell was laid out has no frame yet, so the layout is run at once.
        // show() is needed too, since Qt keeps a child hidden when it is added to a parent already
        // on screen.
        layoutSubviews();
        m_valueLabel->show();
    }
    return m_valueLabel;
}

void JQXSearchPresonInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    // Two equal columns inside margins of 15. On a screen and cell 375 wide each is 172.5: the
    // title spans 15 to 187.5 and the value starts at 375 - 15 - 172.5 = 187.5, so they meet
    // without overlapping.
    const qreal labelW = (ui::Screen::width() - 30) / 2;
    m_rule->setFrame(QRectF(0, h - 1, w, 1));
    m_titleLabel->setFrame(QRectF(15, (h - 30) / 2, labelW, 30));
    if (m_valueLabel)
        m_valueLabel->setFrame(QRectF(w - 15 - labelW, (h - 30) / 2, labelW, 30));
}

JQXSearchPersonInfoViewController::JQXSearchPersonInfoViewController(QObject *parent)
    : JQXIMRootViewController(parent) {
    setTitle(QStringLiteral("详细资料"));
    setHidesBottomBarWhenPushed(true);
}

JQXSearchPersonInfoViewController::~JQXSearchPersonInfoViewController() {
    // The table holds this object as its source and delegate, so both links are cut before the
    // object goes. The QPointer reads null if the table went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void JQXSearchPersonInfoViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("详细资料"));
    QPointer<JQXSearchPersonInfoViewController> weak(this);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("more-3"))),
        [weak] {
            if (weak)
                weak->rightButtonClick();
        },
        QStringLiteral("remarkBarButton")));
    // Uses the account id as it stands now; setting it later does not repeat the request.
    m_calls.requestInfo(m_accountId, view());
}

// A failure ends the overlay and says so rather than leaving the page covered.
void JQXSearchPersonInfoViewController::getDataError() {
    // Fields and table are left as they are, so rows already built stay on screen.
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

void JQXSearchPersonInfoViewController::getDataAndUrl(const QJsonValue &data, const QString &url) {
    const JQXPersonAnswer answer(data);
    // Done before the answer is judged, so a refusal also uncovers the page.
    JQXLoading::hideHUDAnimated(true, view());
    if (!answer.accepted) {
        JQXLoading::JQXToolTipInWindow(answer.message.isEmpty() ? Failure::kNetworkTip : answer.message, view());
        return;
    }
    // Any accepted answer with another url is taken as the pictures, so a further kind of request
    // would need its own branch here.
    if (url == userInfoUrl()) {
        m_imageUrl = answer.text("imgUrl");
        m_nickName = answer.text("nickName");
        m_uid = answer.text("id");
        // The order has to match m_titleArray: picture, nickname, masked account, sex, region.
        // cellForRow pairs the two lists by row number.
        m_dataArray = {m_imageUrl, m_nickName, answer.maskedAccount(),
                       person_format::sexText(int(json::int64(answer.result.value(QLatin1String("sex"))))),
                       answer.region()};
        // Without an id there is nothing to ask pictures for, and the space row keeps an empty
        // strip.
        if (!m_uid.isEmpty())
            m_calls.requestPictures(m_uid.toLongLong());
        createTableView();
        return;
    }
    m_pics = answer.pictures();
    addFootView();
}

void JQXSearchPersonInfoViewController::viewDidLayoutSubviews() {
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

// The table is made once; a later record answer reuses it and refreshes the titles, footer and
// rows.
void JQXSearchPersonInfoViewController::createTableView() {
    if (!m_tableView) {
        m_tableView = new ui::TableView(view());
        m_tableView->setObjectName(QStringLiteral("personInfoTableView"));
        m_tableView->setBackgroundColor(Qt::transparent);
        m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
        m_tableView->setGeometry(view()->rect());
        m_tableView->registerClass<JQXSearchPresonInfoCell>(kSearchPersonCellId);
        m_tableView->setRowHeight(60);
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
        m_tableView->show();
    }
    m_titleArray = {QStringLiteral("头像"), QStringLiteral("昵称"), QStringLiteral("账号"), QStringLiteral("性别"),
                    QStringLiteral("地区")};
    // Picks up m_pics as it stands, so the page is complete before the pictures answer; that
    // answer calls addFootView again.
    addFootView();
    m_tableView->reloadData();
}

// Counts titles, not values. Both lists are read with value(), so a missing entry gives an empty
// text instead of an out-of-range read.
int JQXSearchPersonInfoViewController::numberOfRows(ui::TableView *, int) {
    return int(m_titleArray.size());
}

ui::TableViewCell *JQXSearchPersonInfoViewController::cellForRow(ui::TableView *tableView,
                                                                 const ui::IndexPath &indexPath) {
    auto *cell = static_cast<JQXSearchPresonInfoCell *>(tableView->dequeueReusableCell(kSearchPersonCellId));
    cell->titleLabel()->setText(m_titleArray.value(indexPath.row));
    if (indexPath.row == 0) {
        // Looked up by object name so that a cell reused for row 0 keeps one picture view instead
        // of gaining another on each reload.
        auto *avatar = cell->contentView()->findChild<ui::ImageView *>(QStringLiteral("avatarImageView"));
        if (!avatar) {
            avatar = new ui::ImageView(cell->contentView());
            avatar->setObjectName(QStringLiteral("avatarImageView"));
            avatar->setCornerRadius(5);
            // A 50 by 50 square in the 60 high row, 5 from the top and 15 from the right: at a
            // screen width of 375 it starts at x = 310.
            avatar->setFrame(QRectF(ui::Screen::width() - 15 - 50, 5, 50, 50));
            avatar->show();
        }
        avatar->setImageUrl(QUrl(m_dataArray.value(0)), avatarPlaceholder());
    } else {
        // A reused cell may still carry the picture from row 0. Deleting is harmless when none is
        // found, because findChild then returns null.
        delete cell->contentView()->findChild<ui::ImageView *>(QStringLiteral("avatarImageView"));
        cell->valueLabel()->setText(m_dataArray.value(indexPath.row));
    }
    return cell;
}

// Builds a whole new footer from the current flags and pictures instead of patching the old one.
// Before the table exists it does nothing; m_pics is kept, and createTableView calls it again.
void JQXSearchPersonInfoViewController::addFootView() {
    if (!m_tableView)
        return;
    const qreal w = ui::Screen::width();
    auto *foot = new ui::View;
    foot->setObjectName(QStringLiteral("personInfoFootView"));
    foot->setBackgroundColor(Design::hex("#f1f0f6"));
    // The 170 holds the space row (0 to 60), the first button (70 to 110) and the delete button
    // (120 to 160) with 10 to spare. The height is the same when there is no delete button.
    foot->resize(int(w), 170);
    auto *space = new ui::View(foot);
    space->setObjectName(QStringLiteral("spaceRowView"));
    space->setBackgroundColor(Qt::white);
    space->setFrame(QRectF(0, 0, w, 60));
    QPointer<JQXSearchPersonInfoViewController> weak(this);
    space->setTapAction([weak] {
        if (weak)
            weak->gotoPersonalCommunity();
    });
    auto *rule = new ui::View(foot);
    rule->setBackgroundColor(Design::hex("#dedede"));
    rule->setFrame(QRectF(0, 0, w, 0.5));
    auto *label = new ui::Label(QStringLiteral("空间"), space);
    label->setFont(ui::Font::systemFont(16));
    label->setTextColor(Qt::black);
    label->setFrame(QRectF(15, 15, 80, 30));
    const QPixmap arrowImage = resourceImage(QStringLiteral("myInfo_arrow"));
    // The fallback size keeps the frame from collapsing to zero if the image can't be loaded.
    const QSizeF as = arrowImage.isNull() ? QSizeF(8, 13) : QSizeF(arrowImage.size());
    auto *arrow = new ui::ImageView(arrowImage, space);
    // Leaves a gap of one arrow width at the right: with w = 375 and a width of 8 it spans 359 to
    // 367.
    arrow->setFrame(QRectF(w - 2 * as.width(), (60 - as.height()) / 2, as.width(), as.height()));
    // Gives 48, so each picture sits 6 from the top and the next starts 53 further right (48 plus
    // a gap of 5).
    const qreal stripH = 60 * 0.8;
    for (int i = 0; i < m_pics.size(); ++i) {
        auto *pic = new ui::ImageView(space);
        pic->setObjectName(QStringLiteral("spacePicture%1ImageView").arg(i));
        pic->setFrame(QRectF(label->frame().right() + i * (stripH + 5), (60 - stripH) / 2, stripH, stripH));
        pic->setImageUrl(Design::imageUrl(m_pics.at(i)), resourceImage(QStringLiteral("default110x110")));
    }
    // The caption tests the same condition as buttonClick; change both together, or the button
    // will do something other than it says.
    auto *first = new ui::Button(m_isfriend || m_isMe ? QStringLiteral("发送消息") : QStringLiteral("添加好友"), foot);
    first->setObjectName(QStringLiteral("firstActionButton"));
    first->setFont(ui::Font::systemFont(17));
    first->setTitleColor(Qt::white);
    first->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
    first->setCornerRadius(5);
    first->setFrame(QRectF(20, 70, w - 40, 40));
    first->addAction([weak] {
        if (weak)
            weak->buttonClick();
    });
    // Depends on the friend flag alone, so one's own record without that flag gets the message
    // button and no delete button.
    if (m_isfriend) {
        auto *remove = new ui::Button(QStringLiteral("删除好友"), foot);
        remove->setObjectName(QStringLiteral("secondActionButton"));
        remove->setFont(ui::Font::systemFont(17));
        remove->setTitleColor(Qt::black);
        remove->setBackgroundColor(Qt::white, ui::Control::State::Normal);
        remove->setBorder(0.5, Qt::red);
        remove->setCornerRadius(5);
        remove->setFrame(QRectF(20, 120, w - 40, 40));
        remove->addAction([weak] {
            if (weak)
                weak->deleteButtonClick();
        });
    }
    m_tableView->setTableFooterView(foot);
}

void JQXSearchPersonInfoViewController::buttonClick() {
    if (m_isfriend || m_isMe) {
        // openConversation is a hook that may be unset; the tap then does nothing.
        if (JQXPersonMaterialViewController::contacts().openConversation)
            JQXPersonMaterialViewController::contacts().openConversation(m_accountId, navigationController());
        return;
    }
    JQXFriendsPages::addFriend(this, m_accountId);
}

void JQXSearchPersonInfoViewController::deleteButtonClick() {
    QPointer<JQXSearchPersonInfoViewController> weak(this);
    JQXPersonMaterialViewController::contacts().remove(m_accountId, [weak](const QString &error) {
        // An empty error text means the removal succeeded, and the page closes. On an error it
        // stays open. The answer can come after the page has gone, hence the weak pointer.
        if (weak && error.isEmpty() && weak->navigationController())
            weak->navigationController()->popViewController(true);
    });
}

void JQXSearchPersonInfoViewController::rightButtonClick() {
    auto *edit = new JQXEditRemarkViewController;
    edit->setAccountId(m_accountId);
    if (navigationController())
        navigationController()->pushViewController(edit, true);
    else
        delete edit;
}

void JQXSearchPersonInfoViewController::gotoPersonalCommunity() {
    // The account id comes from the caller, the other three from the record answer, so they are
    // empty until that has arrived.
    openPersonalSpace(this, {.accountId = m_accountId, .uid = m_uid, .nickName = m_nickName, .imageUrl = m_imageUrl});
}
