/*
 * Builds a person's profile page from two chained requests and carries out its friend actions.
 * Each appearance asks for the record; its answer supplies the user id for the pictures request,
 * and the second answer triggers the build. The builders share m_sections as their parent and
 * m_bottom as the running vertical position, so they must run from top to bottom. Taps go to
 * buttonTapped, markChage or gotoArea, and work on messaging contacts goes through the replaceable
 * functions in contacts().
 */
#include "friends/JQXPersonMaterialViewController.h"

#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "friends/JQXEditRemarkViewController.h"
#include "friends/JQXFriendsPages.h"
#include "kits/im/IMKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QJsonObject>

namespace {

// Gives null while there is no messaging kit, so callers test the result before using it.
kits::IMContactService *contactService() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    return kit ? &kit->contactService() : nullptr;
}

ui::Label *label(QWidget *parent, const QString &text, qreal size, const char *color) {
    auto *l = new ui::Label(text, parent);
    l->setFont(ui::Font::systemFont(size));
    l->setTextColor(Design::hex(color));
    // Sized to its text here, because callers use the label's width and height to align it.
    l->sizeToFit();
    return l;
}

ui::View *line(QWidget *parent, qreal y, qreal width) {
    auto *v = new ui::View(parent);
    v->setBackgroundColor(Design::hex("#d8d8d8"));
    v->setFrame(QRectF(0, y, width, 0.5));
    return v;
}

} // namespace

// One function-local static serves every page, and the returned reference is writable, so
// replacing an entry changes the behaviour of all of them. The initialisers go by position and
// must follow the field order of Contacts. By default blacklisting and remarks report an error,
// the cached name is empty and openConversation is null.
JQXPersonMaterialViewController::Contacts &JQXPersonMaterialViewController::contacts() {
    static Contacts c{
        // Removing drops the person from the kit's friends.
        [](const QString &personId, std::function<void(QString)> done) {
            kits::IMContactService *service = contactService();
            if (!service) {
                done(QStringLiteral("no messaging kit"));
                return;
            }
            // The kit is given a whole new list, not a single removal. removeAll also drops
            // duplicates, and an id that is not in the list still ends in success.
            QStringList friends = service->friends();
            friends.removeAll(personId);
            service->setFriends(friends);
            done(QString());
        },
        [](const QString &, std::function<void(QString)> done) { done(QStringLiteral("no black list")); },
        [](const QString &) { return QString(); },
        [](const QString &, const QString &, std::function<void(QString)> done) { done(QStringLiteral("no remarks")); },
        nullptr,
    };
    return c;
}

JQXPersonMaterialViewController::JQXPersonMaterialViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("个人资料"));
    setHidesBottomBarWhenPushed(true);
}

JQXPersonMaterialViewController::~JQXPersonMaterialViewController() = default;

void JQXPersonMaterialViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    navigationItem()->setLeftBarButtonItem(JQXFriendsPages::backItem(this));
}

void JQXPersonMaterialViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Applied on each appearance and undone in viewWillDisappear, so the bar's look does not
    // follow the user to another page.
    m_darkBar.apply(navigationController());
    // Reads m_accountId as it stands now, so the account id has to be set before the page appears.
    m_calls.requestInfo(m_accountId, view());
}

void JQXPersonMaterialViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    m_darkBar.restore();
}

// A refused or failed call ends the overlay and says why instead of leaving it up.
void JQXPersonMaterialViewController::failed(const QString &message) {
    // Both requests run under the one overlay that requestInfo raised, so a failure of either has
    // to end it here.
    JQXLoading::hideHUDAnimated(true, view());
    tip(message.isEmpty() ? Failure::kNetworkTip : message);
}

// No message comes with this callback, so the empty text selects the general network tip.
void JQXPersonMaterialViewController::getDataError() {
    failed(QString());
}

void JQXPersonMaterialViewController::getDataAndUrl(const QJsonValue &data, const QString &url) {
    const JQXPersonAnswer answer(data);
    if (!answer.accepted) {
        failed(answer.message);
        return;
    }
    // Both answers arrive in this method and only the URL tells them apart. Whatever is not the
    // record is taken as the pictures answer.
    if (url == userInfoUrl()) {
        m_imageUrl = answer.text("imgUrl");
        m_nickName = answer.text("nickName");
        // Only the masked form is kept for display. Comparisons and actions use m_accountId, which
        // stays whole.
        m_aid = answer.maskedAccount();
        m_area = answer.region();
        m_uid = answer.text("id");
        m_rpText = answer.text("credit");
        // The pictures request needs this id. Without it no second answer would come to end the
        // overlay, so the chain stops here as a failure.
        if (m_uid.isEmpty()) {
            failed(QString());
            return;
        }
        m_calls.requestPictures(m_uid.toLongLong());
        // Returns with the overlay still up, since the page is built only after the pictures
        // answer.
        return;
    }
    JQXLoading::hideHUDAnimated(true, view());
    m_pics = answer.pictures();
    // The three counts come with the pictures answer, not with the record.
    m_friendsNum = answer.text("friendCount");
    m_postsNum = answer.text("topicCount");
    m_peachNum = answer.text("receivedFlowersCount");
    getPersonMark();
}

void JQXPersonMaterialViewController::getPersonMark() {
    // The entry is tested first because a replaced Contacts may leave this function empty, and
    // calling an empty std::function throws.
    m_markName = contacts().cachedDisplayName ? contacts().cachedDisplayName(m_accountId) : QString();
    // A remark the user gave shows even before the kit has cached the person's profile.
    if (kits::IMContactService *service = m_markName.isEmpty() ? contactService() : nullptr)
        m_markName = service->remark(m_accountId);
    // Every appearance builds anew: the old sections go first.
    delete m_sections;
    // m_sections is a QPointer, so it is null on the first build and deleting it does nothing.
    // Later builds remove the old widgets with their parent, which keeps sections from piling up.
    m_sections = new ui::View(view());
    m_sections->setObjectName(QStringLiteral("sectionsView"));
    m_sections->setFrame(QRectF(0, 0, view()->width(), view()->height()));
    // The order matters: the header sets m_bottom, the next two builders read it and move it down,
    // and the buttons are placed below the last value.
    setupHeaderView();
    setupMarkView();
    setupLocationArea();
    setupNokownbtn();
    // A widget added to a parent that is already visible stays hidden until shown. Showing the
    // container last brings up its children together, except those hidden explicitly.
    m_sections->show();
}

void JQXPersonMaterialViewController::setupHeaderView() {
    const qreal w = view()->width();
    auto *top = new ui::View(m_sections);
    top->setBackgroundColor(Qt::white);
    top->setFrame(QRectF(0, 0, w, Design::s(129)));
    auto *avatar = new ui::ImageView(top);
    avatar->setObjectName(QStringLiteral("avatarImageView"));
    avatar->setFrame(QRectF(Design::s(10), Design::s(10), Design::s(65), Design::s(65)));
    avatar->setCornerRadius(Design::s(5));
    avatar->setImageUrl(m_imageUrl, avatarPlaceholder());
    auto *nick = label(top, m_nickName, 16, "#000000");
    nick->setObjectName(QStringLiteral("nickNameLabel"));
    // Placed by the avatar's frame. The badge, account and credit labels below take their
    // positions from this label in turn, so moving it moves them too.
    nick->move(int(avatar->frame().right() + Design::s(15)), int(avatar->y() + Design::s(3)));
    const person_format::CreditBadge badge = person_format::creditBadge(m_rpText);
    auto *rp = new ui::Button(badge.title, top);
    rp->setObjectName(QStringLiteral("creditBadgeButton"));
    rp->setFont(ui::Font::systemFont(10));
    rp->setTitleColor(Qt::white);
    rp->setBackgroundColor(Design::hex(badge.color), ui::Control::State::Normal);
    rp->setCornerRadius(4);
    rp->setBorder(0.5, Qt::black);
    // Starts 10 design units after the nickname, whose width follows its text, so a longer name
    // pushes the badge to the right.
    rp->setFrame(QRectF(nick->frame().right() + Design::s(10), nick->y() + Design::s(0.5), 49, 19));
    auto *account = label(top, QStringLiteral("账号： %1").arg(m_aid), 14, "#888888");
    account->setObjectName(QStringLiteral("accountLabel"));
    account->setFrame(QRectF(nick->x(), rp->frame().bottom() + Design::s(3), account->width(), Design::s(20)));
    auto *credit = label(top, QStringLiteral("人品值  %1").arg(m_rpText), 14, "#888888");
    credit->setObjectName(QStringLiteral("creditLabel"));
    credit->setFrame(QRectF(nick->x(), account->frame().bottom() + Design::s(2), credit->width(), Design::s(20)));
    // The divider lies at 10 + 65 + 10 = 85 design units: top margin, avatar and the gap below it.
    const qreal lineY = avatar->frame().bottom() + Design::s(10);
    line(top, lineY, w);
    // The 80 units are four gaps of 20: both margins and the two spaces between the labels. At
    // scale 1 and a width of 380 each label is 100 wide, and they start at 20, 140 and 260.
    const qreal labelW = (w - Design::s(80)) / 3;
    const QStringList counts{QStringLiteral("人脉 %1").arg(m_friendsNum), QStringLiteral("发帖 %1").arg(m_postsNum),
                             QStringLiteral("收桃 %1").arg(m_peachNum)};
    const char *names[] = {"friendsLabel", "postsLabel", "peachesLabel"};
    for (int i = 0; i < 3; ++i) {
        auto *l = new ui::Label(top);
        l->setObjectName(QLatin1String(names[i]));
        l->setFont(ui::Font::systemFont(16));
        l->setTextColor(Design::hex("#353535"));
        l->setTextAlignment(Qt::AlignCenter);
        const QString &t = counts.at(i);
        // The first two characters are the caption and get their own colour; the rest is the space
        // and the number. Both parts are escaped because the label reads this text as markup, and
        // the numbers come from the service.
        l->setAttributedText(QStringLiteral("<span style=\"color:#586b95\">%1</span>%2")
                                 .arg(t.left(2).toHtmlEscaped(), t.mid(2).toHtmlEscaped()));
        // Keeps the text without markup readable from the label.
        l->setProperty("plainText", t);
        l->setFrame(QRectF(Design::s(20) + i * (labelW + Design::s(20)), lineY + 0.5, labelW, Design::s(44)));
    }
    // The counts row ends half a pixel past 129 units (85 + 0.5 + 44), so the height is taken
    // again from the content to keep that row from being cut off.
    top->setFrame(QRectF(0, 0, w, qMax(Design::s(129), lineY + 0.5 + Design::s(44))));
    line(top, top->height() - 0.5, w);
    m_bottom = top->frame().bottom();
}

void JQXPersonMaterialViewController::setupMarkView() {
    const qreal w = view()->width();
    auto *row = new ui::View(m_sections);
    row->setObjectName(QStringLiteral("remarkRowView"));
    row->setBackgroundColor(Qt::white);
    row->setFrame(QRectF(0, m_bottom + Design::s(15), w, Design::s(44)));
    line(row, 0, w);
    line(row, row->height() - 0.5, w);
    auto *title = label(row, QStringLiteral("设置备注和标签"), 16, "#353535");
    title->move(int(Design::s(15)), int((row->height() - title->height()) / 2));
    const QPixmap arrowImage = resourceImage(QStringLiteral("locationarrow"));
    auto *arrow = new ui::ImageView(arrowImage, row);
    // A missing arrow image would have size zero, so 8 by 13 holds its place and keeps the remark
    // text beside it in position.
    const QSizeF as = arrowImage.isNull() ? QSizeF(8, 13) : QSizeF(arrowImage.size());
    arrow->setFrame(QRectF(w - Design::s(10) - as.width(), (row->height() - as.height()) / 2, as.width(), as.height()));
    auto *mark = label(row, m_markName, 14, "#888888");
    mark->setObjectName(QStringLiteral("markNameLabel"));
    // Aligned from the right: the text ends 10 units before the arrow, whatever its length.
    mark->move(int(arrow->x() - Design::s(10) - mark->width()), int((row->height() - mark->height()) / 2));
    // The tap action holds a weak pointer, so a tap that outlives the page does nothing.
    QPointer<JQXPersonMaterialViewController> weak(this);
    row->setTapAction([weak] {
        if (weak)
            weak->markChage();
    });
    m_bottom = row->frame().bottom();
}

void JQXPersonMaterialViewController::setupLocationArea() {
    const qreal w = view()->width();
    // Side of one square picture: the screen width less 80 units, shared by five. The row's height
    // below is this side plus 20 units, which leaves 10 above and below.
    const qreal s = (ui::Screen::width() - Design::s(80)) / 5;
    auto *areaRow = new ui::View(m_sections);
    areaRow->setBackgroundColor(Qt::white);
    areaRow->setFrame(QRectF(0, m_bottom + Design::s(15), w, Design::s(44)));
    auto *title = label(areaRow, QStringLiteral("地区"), 16, "#353535");
    title->move(int(Design::s(15)), int((areaRow->height() - title->height()) / 2));
    auto *area = label(areaRow, m_area, 14, "#888888");
    area->setObjectName(QStringLiteral("areaLabel"));
    area->move(int(w - Design::s(26) - area->width()), int((areaRow->height() - area->height()) / 2));
    line(areaRow, areaRow->height() - 0.5, w);

    auto *down = new ui::View(m_sections);
    down->setObjectName(QStringLiteral("spaceRowView"));
    down->setBackgroundColor(Qt::white);
    down->setFrame(QRectF(0, areaRow->frame().bottom(), w, s + Design::s(20)));
    auto *space = label(down, QStringLiteral("空间"), 16, "#353535");
    space->move(int(Design::s(15)), int((down->height() - space->height()) / 2));
    const QPixmap arrowImage = resourceImage(QStringLiteral("locationarrow"));
    auto *arrow = new ui::ImageView(arrowImage, down);
    const QSizeF as = arrowImage.isNull() ? QSizeF(8, 13) : QSizeF(arrowImage.size());
    arrow->setFrame(
        QRectF(w - Design::s(10) - as.width(), (down->height() - as.height()) / 2, as.width(), as.height()));
    // Leaves 26 units on the right, so the pictures end clear of the arrow, which lies 10 units
    // from the edge.
    qreal right = w - Design::s(26);
    // Runs from the last picture to the first while moving left, so they still read in list order.
    // At scale 1 and a width of 375 the side is 59: the last picture starts at 290 and the one
    // before it at 221.
    for (qsizetype i = m_pics.size() - 1; i >= 0; --i) {
        auto *pic = new ui::ImageView(down);
        pic->setObjectName(QStringLiteral("spacePicture%1ImageView").arg(i));
        pic->setFrame(QRectF(right - s, (down->height() - s) / 2, s, s));
        pic->setImageUrl(Design::imageUrl(m_pics.at(i)), resourceImage(QStringLiteral("default110x110")));
        right -= s + Design::s(10);
    }
    QPointer<JQXPersonMaterialViewController> weak(this);
    down->setTapAction([weak] {
        if (weak)
            weak->gotoArea();
    });
    m_bottom = down->frame().bottom();
}

void JQXPersonMaterialViewController::setupNokownbtn() {
    // The user's own page offers no friend actions: the session's account id, the
    // same test the remark row uses (the remembered login is a phone number).
    if (m_accountId == JQXUserInfoManagerShared::sharedInstance().readAccountId())
        return;
    const qreal w = view()->width();
    const person_format::Buttons buttons = person_format::buttonsFor(m_type, m_isfriend);
    QPointer<JQXPersonMaterialViewController> weak(this);
    auto make = [&](const person_format::Button &b, qreal top, bool first) {
        auto *button = new ui::Button(b.title, m_sections);
        button->setObjectName(first ? QStringLiteral("firstActionButton") : QStringLiteral("secondActionButton"));
        button->setFont(ui::Font::systemFont(18));
        // The tag holds the action code, while the tap below uses its own copy of the action.
        button->setTag(b.action);
        if (first) {
            button->setBackgroundColor(Design::hex("#09ba07"), ui::Control::State::Normal);
            button->setTitleColor(Qt::white);
            button->setCornerRadius(Design::s(5));
        } else {
            button->setBackgroundColor(Qt::white, ui::Control::State::Normal);
            button->setBorder(0.5, Design::hex("#d8d8d8"));
            button->setTitleColor(Qt::black);
            button->setCornerRadius(5);
        }
        button->setFrame(QRectF(20, top, w - 40, 47));
        // An empty title means there is no such button. It is still created, and this explicit
        // hiding holds when the container is shown later.
        button->setVisible(!b.title.isEmpty());
        // Copied because b refers to a local of the outer function, which has returned by the time
        // the button is tapped.
        const person_format::Action action = b.action;
        button->addAction([weak, action] {
            if (weak)
                weak->buttonTapped(action);
        });
        return button;
    };
    ui::Button *first = make(buttons.first, m_bottom + 20, true);
    // Placed from the first button's frame: with a height of 47 and gaps of 20, the second starts
    // 87 below m_bottom.
    make(buttons.second, first->frame().bottom() + 20, false);
}

void JQXPersonMaterialViewController::tip(const QString &text) {
    JQXLoading::JQXToolTipInWindow(text, view());
}

void JQXPersonMaterialViewController::buttonTapped(person_format::Action action) {
    using namespace person_format;
    // The contact functions may answer after the page has closed, so their callbacks hold this
    // pointer and test it before touching the page.
    QPointer<JQXPersonMaterialViewController> weak(this);
    switch (action) {
    case kOpenConversation:
        // Null by default, in which case the tap does nothing.
        if (contacts().openConversation)
            contacts().openConversation(m_accountId, navigationController());
        break;
    case kRemoveAndClose:
    case kRemove:
        contacts().remove(m_accountId, [weak, action](const QString &error) {
            if (!weak)
                return;
            // An empty error means success, and both removal actions then leave the page.
            if (error.isEmpty()) {
                if (weak->navigationController())
                    weak->navigationController()->popViewController(true);
            } else if (action == kRemove) {
                weak->tip(QStringLiteral("删除失败!"));
            }
        });
        break;
    case kAddFirst:
    case kAddSecond:
        addPerson();
        break;
    case kBlackList:
        contacts().blackList(m_accountId, [weak](const QString &error) {
            if (weak)
                weak->tip(error.isEmpty() ? QStringLiteral("成功拉入黑名单") : QStringLiteral("拉入黑名单失败"));
        });
        break;
    case kNone:
        break;
    }
}

void JQXPersonMaterialViewController::addPerson() {
    JQXFriendsPages::addFriend(this, m_accountId);
}

void JQXPersonMaterialViewController::markChage() {
    // The user's own account has no remark to edit, so the tap ends with a tip instead of opening
    // the editor.
    if (m_accountId == JQXUserInfoManagerShared::sharedInstance().readAccountId()) {
        tip(QStringLiteral("不能修改自己的备注"));
        return;
    }
    auto *edit = new JQXEditRemarkViewController;
    edit->setAccountId(m_accountId);
    edit->setMarkName(m_markName);
    // The editor is created without a parent. Pushing hands it to the stack; with no stack it is
    // deleted here, since nothing else would hold it.
    if (navigationController())
        navigationController()->pushViewController(edit, true);
    else
        delete edit;
}

void JQXPersonMaterialViewController::gotoArea() {
    // Passes on what the last answers left in the members. Until a record has arrived m_uid is
    // empty, and openPersonalSpace then does nothing. The navColor field receives the entry kind.
    openPersonalSpace(this, {.accountId = m_accountId,
                             .uid = m_uid,
                             .friendCount = m_friendsNum,
                             .peachCount = m_peachNum,
                             .topicCount = m_postsNum,
                             .nickName = m_nickName,
                             .imageUrl = m_imageUrl,
                             .navColor = m_type});
}
