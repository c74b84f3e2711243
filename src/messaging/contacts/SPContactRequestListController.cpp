/*
 * Shows incoming friend requests in section 0 and people matched from the phone's address book in
 * the other section. Requests are messages of the kit's contact system conversation, whose
 * callbacks reload the table. The address book part runs in steps: getAddressBook collects the
 * numbers, requestAddressBookFriend sends them to the server, and the answer arrives in
 * getDataAndUrl, which stores the matches through setFriendArray. Accepting or adding someone is
 * asynchronous, and the table reloads after success. Callbacks hold guarded pointers because the
 * page may be closed before they run.
 */
#include "messaging/contacts/SPContactRequestListController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/contacts/SPContactCell.h"
#include "messaging/contacts/SPContactRows.h"
#include "platform/device/AddressBook.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QJsonObject>

namespace {

// Values of a contact message's status that this page draws; any other value leaves the row
// without a label or button.
constexpr int kRequestOpen = 0;
constexpr int kRequestAccepted = 2;
constexpr int kRequestRefused = 3;

// Uses the same frame as smallButton, so a row keeps its look when a button gives way to a state
// text.
ui::Label *stateLabel(const QString &text) {
    auto *label = new ui::Label(text);
    label->setObjectName(QStringLiteral("requestStateLabel"));
    label->setFont(ui::Font::boldSystemFont(12));
    label->setTextColor(Design::hex("#888888"));
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(Qt::AlignCenter);
    label->setGeometry(0, 15, 50, 34);
    return label;
}

ui::Button *smallButton(const QString &title, const QString &objectName, const QColor &background,
                        const QColor &color) {
    auto *button = new ui::Button(title);
    button->setObjectName(objectName);
    button->setBackgroundColor(background);
    button->setTitleColor(color);
    button->setFont(ui::Font::boldSystemFont(12));
    button->setCornerRadius(4);
    button->setGeometry(0, 15, 50, 34);
    return button;
}

} // namespace

SPContactRequestListController::SPContactRequestListController(QObject *parent) : JQXIMRootViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

// The conversation can live on in the kit, so this page's handlers are taken out under the same
// key that added them. The request is cancelled because the page is its delegate and must not be
// called after destruction.
SPContactRequestListController::~SPContactRequestListController() {
    if (m_conversation) {
        m_conversation->removeCallbacks(handlerKey());
        m_conversation->newMessageHandlers().remove(handlerKey());
    }
    if (m_request)
        m_request->cancel();
}

void SPContactRequestListController::viewDidLayoutSubviews() {
    if (m_table)
        m_table->setGeometry(view()->rect());
}

void SPContactRequestListController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    setTitle(QStringLiteral("新的老乡"));
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("requestsTableView"));
    m_table->setGeometry(view()->rect());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_table->registerCell(SPContactCell::kReuseIdentifier, [] { return new SPContactCell; });
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    // Without a kit m_conversation stays null, and section 0 then reports 0 rows.
    if (kit) {
        m_conversation = kit->contactService().contactSystemConversation();
        QPointer<SPContactRequestListController> self(this);
        auto reload = [self] {
            if (self)
                self->reload();
        };
        // Each page under a key of its own: a second page must not take the first one's handler.
        m_conversation->newMessageHandlers().add(handlerKey(), 1,
                                                 [reload](const QList<kits::IMMessagePtr> &) { reload(); });
        kits::IMConversation::Callbacks &callbacks = m_conversation->callbacks(handlerKey());
        callbacks.didChangeContent = reload;
        callbacks.didResetContent = reload;
        // Loading may report through this function as well as through the change callbacks.
        // Reloading only reads the current state again, so repeated calls end in the same table.
        m_conversation->loadMoreMessages(100, [reload](bool) { reload(); });
    }
    reload();
}

// Built from the object's address, which differs between pages alive at the same time and stays
// fixed for one page. The destructor can therefore compute the key again without storing it.
QString SPContactRequestListController::handlerKey() const {
    return QStringLiteral("SPContactRequestListController:%1").arg(quintptr(this));
}

// The table exists only after the view has loaded, while setFriendArray may be called earlier; the
// data is then kept and shown by the reload at the end of viewDidLoad.
void SPContactRequestListController::reload() {
    if (m_table)
        m_table->reloadData();
}

int SPContactRequestListController::numberOfRows(ui::TableView *, int section) {
    if (section == 0)
        return m_conversation ? m_conversation->count() : 0;
    return int(m_friends.size());
}

qreal SPContactRequestListController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    // The height follows the screen: 568 gives about 60 and 667 gives about 70.5.
    return ui::Screen::height() * 0.1056338028169014;
}

ui::TableViewCell *SPContactRequestListController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    auto *cell = static_cast<SPContactCell *>(table->dequeueReusableCell(SPContactCell::kReuseIdentifier));
    if (!cell)
        cell = new SPContactCell;
    if (path.section == 0)
        fillRequest(cell, path.row);
    else
        fillPhoneContact(cell, path.row);
    return cell;
}

// Past the check for a message, each path sets the accessory view, with null where nothing
// belongs. A reused cell would otherwise keep the button or label of the row it showed before.
void SPContactRequestListController::fillRequest(SPContactCell *cell, int row) {
    const kits::IMMessagePtr message = m_conversation ? m_conversation->objectAt(row) : nullptr;
    if (!message)
        return;
    // The author of the message is the person asking, so the name and avatar come from there, and
    // the cell is passed along for a profile that arrives later.
    const SPRowDisplay display = SPRowDisplay::forPerson(cell, m_table, message->author, true);
    cell->configureWithAvatar(display.avatar, display.title, QStringLiteral("请求添加为亲友"));
    if (message->body.type != kits::IMBodyType::ContactSystem) {
        cell->setAccessoryView(nullptr);
        return;
    }
    switch (message->body.status) {
    case kRequestAccepted:
        cell->setAccessoryView(stateLabel(QStringLiteral("已接受")));
        break;
    case kRequestRefused:
        cell->setAccessoryView(stateLabel(QStringLiteral("拒绝")));
        break;
    case kRequestOpen: {
        auto *accept =
            smallButton(QStringLiteral("接受"), QStringLiteral("acceptButton"), Design::hex("#09ba07"), Qt::white);
        QPointer<SPContactRequestListController> self(this);
        // The button remembers the message id, not the row. If a request drawn at row 3 has moved
        // to row 5 when the button is pressed, indexOf finds row 5 and the right person is
        // accepted.
        const QString id = message->messageId;
        accept->addAction([self, id] {
            if (self && self->m_conversation)
                self->acceptRequest(self->m_conversation->indexOf(id));
        });
        cell->setAccessoryView(accept);
        break;
    }
    default:
        cell->setAccessoryView(nullptr);
    }
}

// Answers the author of the message at the row, and does nothing when there is no kit or no
// message there.
void SPContactRequestListController::acceptRequest(int row) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    const kits::IMMessagePtr message = m_conversation ? m_conversation->objectAt(row) : nullptr;
    if (!kit || !message)
        return;
    QPointer<SPContactRequestListController> self(this);
    kit->contactService().answerRequest(message->author, true, QString(), [self](const rx::Error &error) {
        if (!self)
            return;
        // A refusal keeps the row's button, and says so.
        if (error.code != 0) {
            JQXLoading::JQXToolTipInWindow(QStringLiteral("接受失败"), self->view());
            return;
        }
        // Nothing here alters the message's status; the reload draws whatever status the message
        // holds by then.
        self->reload();
    });
}

// A row outside m_friends gives an empty map, and so empty texts, instead of failing.
void SPContactRequestListController::fillPhoneContact(SPContactCell *cell, int row) {
    const QVariantMap entry = m_friends.value(row);
    // Overwrites the id left by the cell's previous use, so a late profile for that person does
    // not match this row.
    cell->setIdentifier(entry.value(QStringLiteral("accountId")).toString());
    cell->configureWithAvatar(SPAvatar{QImage(), entry.value(QStringLiteral("pic")).toString()},
                              entry.value(QStringLiteral("nickName")).toString(), QStringLiteral("手机联系人："));
    // The status is compared as text, the same form in which addPhoneContact stores it after a
    // successful request.
    if (entry.value(QStringLiteral("status")).toString() == QLatin1String("2")) {
        cell->setAccessoryView(stateLabel(QStringLiteral("已添加")));
        return;
    }
    auto *add = smallButton(QStringLiteral("添加"), QStringLiteral("addPhoneContactButton"), Design::hex("#f8f8f8"),
                            Design::hex("#000000"));
    QPointer<SPContactRequestListController> self(this);
    add->addAction([self, row] {
        if (self)
            self->addPhoneContact(row);
    });
    cell->setAccessoryView(add);
}

// An entry without an account id cannot be asked for, so it ends with the failure tip, as does a
// missing kit.
void SPContactRequestListController::addPhoneContact(int row) {
    const QString account = m_friends.value(row).value(QStringLiteral("accountId")).toString();
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (account.isEmpty() || !kit) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("添加失败!"), view());
        return;
    }
    QPointer<SPContactRequestListController> self(this);
    // The account is captured because the answer can come after m_friends has been replaced.
    // Matching by account marks the right entry wherever it now stands, and marks each duplicate
    // of it too.
    kit->contactService().addContact(account, QString(), [self, account](int result) {
        if (!self)
            return;
        // Only the failed result stops here; both an immediate friendship and a request waiting
        // for approval mark the row as added.
        if (result == kits::IMContactService::kAddContactFailed) {
            JQXLoading::JQXToolTipInWindow(QStringLiteral("添加失败!"), self->view());
            return;
        }
        // The row says "已添加" once the request went out.
        for (QVariantMap &entry : self->m_friends)
            if (entry.value(QStringLiteral("accountId")).toString() == account)
                entry.insert(QStringLiteral("status"), QStringLiteral("2"));
        self->reload();
    });
}

void SPContactRequestListController::setFriendArray(const QList<QVariantMap> &friends) {
    m_friends = friends;
    reload();
}

// Clears the old numbers at once and gathers the new ones when the system answers. The done
// function also runs when access is refused, then with no numbers, but not when the page has gone.
void SPContactRequestListController::getAddressBook(std::function<void()> done) {
    m_addressBook.clear();
    QPointer<SPContactRequestListController> self(this);
    device::AddressBook::requestContacts(view(), [self, done](bool granted, const QList<device::Contact> &contacts) {
        if (!self)
            return;
        // Each number of a contact is a separate entry, with hyphens removed: a contact with 12-34
        // and 56-78 adds 1234 and 5678.
        if (granted)
            for (const device::Contact &c : contacts)
                for (const QString &phone : c.phones)
                    self->m_addressBook << QString(phone).remove(QLatin1Char('-'));
        // Those two numbers become 1234,5678, the form sent as memberIds. A refusal leaves an
        // empty string.
        self->m_allPhoneNumber = self->m_addressBook.join(QLatin1Char(','));
        if (done)
            done();
    });
}

// Sends the numbers as they stand in m_allPhoneNumber, so it belongs in the done function of
// getAddressBook or later; called earlier, it would send an empty or outdated list.
void SPContactRequestListController::requestAddressBookFriend() {
    m_request =
        APIRequset::initWithUrl(platform::Settings::instance().communityHost() + QStringLiteral("im/user/getfriends"));
    // The delegate is set before the request starts, so the answer has a receiver from the
    // beginning.
    m_request->setDelegate(this);
    const auto &session = JQXUserInfoManagerShared::sharedInstance();
    m_request->APIGETRequestWithParameters({{QStringLiteral("token"), session.readToken()},
                                            {QStringLiteral("accountId"), session.readAccountId()},
                                            {QStringLiteral("memberIds"), m_allPhoneNumber}});
}

void SPContactRequestListController::getDataAndUrl(const QJsonValue &data, const QString &) {
    const QJsonObject answer = data.toObject();
    // A code that is missing or not a number reads as 0 and is treated like any other failure: the
    // rows shown so far stay.
    if (answer.value(QStringLiteral("code")).toInt() != 10000)
        return;
    QList<QVariantMap> friends;
    // With code 10000 and no array the loop runs zero times, and the empty result clears the rows.
    // An element that is not an object becomes an empty map and still takes up a row.
    for (const QJsonValue &v : answer.value(QStringLiteral("resultCode")).toArray())
        friends << v.toObject().toVariantMap();
    setFriendArray(friends);
}

// Only logs, so a failed request leaves the current matches on the page.
void SPContactRequestListController::getDataError() {
    qCWarning(lcUi) << "==========================================error";
}
