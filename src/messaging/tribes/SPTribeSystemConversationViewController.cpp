/*
 * Shows the tribe notices of one system conversation as a table of cards and sends the user's
 * answers to invitations. The page reads its rows straight from the conversation and registers
 * callbacks on it that turn each content change into a table change, keeping a reader who was at
 * the bottom there. A card passes its button presses to the page as its delegate, and the page
 * hands them to the tribe service. The page's description string is the key for both its callbacks
 * and its waiting indicator, so the destructor can remove them.
 */
#include "messaging/tribes/SPTribeSystemConversationViewController.h"

#include "core/ui/kit/JQXLoading.h"
#include "core/ui/pages/JQXIMRootViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/View.h"

namespace {
// Zero is also what a missing or non-numeric status reads as, so such a notice gets the small card
// without buttons.
constexpr int kPlainNotice = 0;
constexpr int kInvitation = 3;
} // namespace

// The card

SPTribeSystemMessageCell::SPTribeSystemMessageCell(QWidget *parent)
    : ui::TableViewCell(Style::Default, kReuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    contentView()->setBackgroundColor(QColor(0xf1, 0xf0, 0xf6));
    m_card = new ui::View(contentView());
    m_card->setObjectName(QStringLiteral("contentBackgroundView"));
    m_card->setBackgroundColor(Qt::white);
    m_card->setCornerRadius(6);
    m_avatar = new ui::ImageView(m_card);
    m_avatar->setObjectName(QStringLiteral("avatarImageView"));
    m_avatar->setCircle(true);
    m_tribeName = new ui::Label(m_card);
    m_tribeName->setObjectName(QStringLiteral("tribeNameLabel"));
    m_tribeName->setFont(ui::Font::boldSystemFont(15));
    m_description = new ui::Label(m_card);
    m_description->setObjectName(QStringLiteral("typeDescriptionLabel"));
    m_description->setFont(ui::Font::systemFont(13));
    m_description->setTextColor(QColor(0x66, 0x66, 0x66));
    // "<name>邀请你加入群“<tribe>”" is wider than the card: it wraps into the room down to
    // the separator.
    m_description->setNumberOfLines(2);
    m_separator = new ui::View(m_card);
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setBackgroundColor(QColor(0xe5, 0xe5, 0xe5));
    m_status = new ui::Label(m_card);
    m_status->setObjectName(QStringLiteral("statusInfoLabel"));
    m_status->setTextColor(QColor(0x88, 0x88, 0x88));
    m_status->setTextAlignment(Qt::AlignCenter);
    m_operations = new ui::View(m_card);
    m_operations->setObjectName(QStringLiteral("operationsContentView"));
    auto *accept = new ui::Button(QStringLiteral("同意"), m_operations);
    accept->setObjectName(QStringLiteral("acceptButton"));
    accept->setTitleColor(QColor(0x09, 0xba, 0x07));
    // The press only goes to the delegate. The card itself keeps its buttons until it is
    // configured again with a changed status.
    accept->addAction([this] { acceptButtonPressed(); });
    auto *ignore = new ui::Button(QStringLiteral("忽略"), m_operations);
    ignore->setObjectName(QStringLiteral("ignoreButton"));
    ignore->setTitleColor(QColor(0x88, 0x88, 0x88));
    ignore->addAction([this] { ignoreButtonPressed(); });
}

// The card is 10 lower than its row. A row of 86 gives a card of 76, which ends where the
// separator would start; a row of 130 gives 120, room for the strip that runs from 78 to 114.
int SPTribeSystemMessageCell::heightForStatus(int status) {
    return status == kPlainNotice ? 86 : 130;
}

int SPTribeSystemMessageCell::statusOf(const kits::IMMessage &message) {
    return message.body.info.value(QStringLiteral("status"), kPlainNotice).toInt();
}

// Cells are reused, so every part that depends on the message is set again here. A null message is
// stored, which turns answers off, but the old texts stay on the card.
void SPTribeSystemMessageCell::configureWithMessage(const kits::IMMessagePtr &message) {
    m_message = message;
    if (!message)
        return;
    const kits::IMMessageBody &body = message->body;
    m_tribeName->setText(body.info.value(QStringLiteral("tribeName")).toString());
    m_avatar->setImage(SPUtil::picture(QStringLiteral("demo_group_120")));
    const int status = statusOf(*message);
    // The buttons and the status label share one strip, so at most one of them shows: status 3
    // shows the buttons, 1 the label, and 0 neither of them nor the separator.
    m_operations->setVisible(status == kInvitation);
    m_separator->setVisible(status != kPlainNotice);
    m_status->setVisible(status != kPlainNotice && status != kInvitation);
    // Another status, such as 5, leaves the label visible but empty.
    m_status->setText(status == 1   ? QStringLiteral("已同意")
                      : status == 2 ? QStringLiteral("已忽略")
                      : status == 6 ? QStringLiteral("已拒绝")
                                    : QString());
    // The text goes in as it came, with the sender's id in it, so the card can be read before a
    // name is known.
    m_description->setText(body.text);
    const QString sender = message->author.personId;
    // The empty id is ruled out first because any text contains the empty string, and replacing it
    // would put the name between all the characters.
    if (sender.isEmpty() || !body.text.contains(sender)) {
        layoutSubviews();
        return;
    }
    // The callback writes to this local by reference and the value is read right after the call,
    // so only an answer given during the call counts.
    QString cached;
    SPUtil::sharedInstance().syncGetCachedProfileIfExists(
        message->author, [&](bool, const kits::IMPerson &, const QString &n, const SPAvatar &) { cached = n; });
    if (!cached.isEmpty()) {
        showDescription(cached);
    } else {
        // The answer may come after the cell is gone or shows another notice. If the name for
        // notice A arrives when the cell already holds B, the ids differ and it is dropped; an
        // empty name is dropped too, and the id stays in the text.
        QPointer<SPTribeSystemMessageCell> self(this);
        const QString id = message->messageId;
        auto show = [self, id](const QString &name) {
            if (self && !name.isEmpty() && self->m_message && self->m_message->messageId == id)
                self->showDescription(name);
        };
        // Both callbacks end in the same function, and a second name simply replaces the first.
        SPUtil::sharedInstance().asyncGetProfileWithPerson(
            message->author, [show](const kits::IMPerson &, const QString &n, const SPAvatar &) { show(n); },
            [show](bool, const kits::IMPerson &, const QString &n, const SPAvatar &) { show(n); });
    }
    layoutSubviews();
}

// Starts from the message's text and not from the label's, so it can run repeatedly: the id is
// still there to be replaced when a newer name comes.
void SPTribeSystemMessageCell::showDescription(const QString &name) {
    if (m_message)
        m_description->setText(QString(m_message->body.text).replace(m_message->author.personId, name));
}

// The delegate is a plain pointer that the cell does not own; without one the press does nothing.
void SPTribeSystemMessageCell::acceptButtonPressed() {
    if (m_delegate)
        m_delegate->tribeInvitationCellWantsAccept(this);
}

void SPTribeSystemMessageCell::ignoreButtonPressed() {
    if (m_delegate)
        m_delegate->tribeInvitationCellWantsIgnore(this);
}

// Places everything by fixed offsets inside the card. The description ends at 36 + 36 = 72, just
// above the separator at 76, which leaves room for its two lines.
void SPTribeSystemMessageCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect();
    m_card->setGeometry(10, 5, r.width() - 20, r.height() - 10);
    const int w = m_card->width();
    m_avatar->setFrame(QRectF(12, 12, 50, 50));
    m_tribeName->setFrame(QRectF(72, 12, w - 84, 22));
    m_description->setFrame(QRectF(72, 36, w - 84, 36));
    m_separator->setFrame(QRectF(0, 76, w, 0.5));
    m_status->setFrame(QRectF(0, 78, w, 36));
    m_operations->setFrame(QRectF(0, 78, w, 36));
    const auto buttons = m_operations->findChildren<ui::Button *>();
    // The buttons are told apart by object name, so the name set in the constructor must match
    // this one. With a card 320 wide, accept covers 0 to 160 and ignore 160 to 320.
    for (ui::Button *b : buttons)
        b->setFrame(QRectF(b->objectName() == QLatin1String("acceptButton") ? 0 : w / 2.0, 0, w / 2.0, 36));
}

// The page

SPTribeSystemConversationViewController::SPTribeSystemConversationViewController(QObject *parent)
    : ui::ViewController(parent) {
    setTitle(QStringLiteral("群系统信息"));
    setHidesBottomBarWhenPushed(true);
}

// The page may go while an answer is still awaited, so its waiting indicator is taken down here as
// well as in the answer's callback.
SPTribeSystemConversationViewController::~SPTribeSystemConversationViewController() {
    removeContentChangeBlocks();
    SPUtil::sharedInstance().setWaitingIndicatorShown(false, description());
}

// The object's address keeps the key different for each living page and the same for the page's
// whole life, which adding and removing by key depend on.
QString SPTribeSystemConversationViewController::description() const {
    return QStringLiteral("<SPTribeSystemConversationViewController: 0x%1>").arg(quintptr(this), 0, 16);
}

void SPTribeSystemConversationViewController::viewDidLoad() {
    view()->setBackgroundColor(QColor(0xf1, 0xf0, 0xf6));
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("tribeNoticesTableView"));
    m_table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_table->setBackgroundColor(QColor(0xf1, 0xf0, 0xf6));
    m_table->setContentInset(QMarginsF(0, 5, 0, 0));
    m_table->registerCell(SPTribeSystemMessageCell::kReuseIdentifier, [] { return new SPTribeSystemMessageCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    QPointer<SPTribeSystemConversationViewController> self(this);
    m_table->setRefreshHeader(new ui::RefreshHeader([self] {
        if (self)
            self->refreshControlAction();
    }));
    navigationItem()->setLeftBarButtonItem(
        JQXIMRootViewController::backItem(this, QStringLiteral("jqx_return"), [self] {
            if (self)
                self->clickLeftItem();
        }));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        QStringLiteral("清空"),
        [self] {
            if (self)
                self->clearBarButtonItemPressed();
        },
        QStringLiteral("clearButton")));
    // The conversation is fetched before the two calls below because both use it. Without a kit it
    // stays null and the page shows an empty table.
    if (kits::IMKit *kit = SPKitFacade::sharedInstance().imKit())
        m_conversation = kit->tribeService().tribeSystemConversation();
    // The callbacks are registered before the first load, so the rows it brings are reported to
    // the table.
    addContentChangeBlocks();
    refreshControlAction();
    viewDidLayoutSubviews();
}

// Tips go on the navigation controller's view, which stays when this page is popped; a page
// outside a stack uses its own view.
QWidget *SPTribeSystemConversationViewController::tipHost() {
    return navigationController() ? navigationController()->view() : view();
}

// The table is checked because a layout pass may come before viewDidLoad has made it.
void SPTribeSystemConversationViewController::viewDidLayoutSubviews() {
    if (m_table)
        m_table->setGeometry(view()->rect());
}

void SPTribeSystemConversationViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (m_conversation)
        m_conversation->markAsRead();
}

// Loads one more page of notices, for the pull and for the first display alike. The answer says
// whether more remain; once it is false the header is disabled and later calls take the early
// branch.
void SPTribeSystemConversationViewController::refreshControlAction() {
    QPointer<SPTribeSystemConversationViewController> self(this);
    auto stop = [self](bool more) {
        if (!self || !self->m_table)
            return;
        self->m_canLoadMore = more;
        if (self->m_table->refreshHeader()) {
            self->m_table->refreshHeader()->endRefreshing();
            self->m_table->refreshHeader()->setEnabled(more);
        }
    };
    // Without a conversation no answer would come: the pull ends at once.
    if (!m_conversation || !m_canLoadMore) {
        stop(false);
        return;
    }
    m_conversation->loadMoreMessages(kPageSize, stop);
}

void SPTribeSystemConversationViewController::addContentChangeBlocks() {
    // The table first takes the conversation's present count, so the single-row changes that
    // follow start from matching rows.
    if (m_table)
        m_table->reloadData();
    if (!m_conversation)
        return;
    QPointer<SPTribeSystemConversationViewController> self(this);
    // The conversation holds these callbacks, so a strong pointer in them would keep the
    // conversation alive through itself.
    std::weak_ptr<kits::IMConversation> conversation = m_conversation;
    // A callback acts only while the page lives and the conversation is still the one it shows.
    auto mine = [self, conversation] {
        return self && conversation.lock() && conversation.lock() == self->m_conversation;
    };
    kits::IMConversation::Callbacks &cb = m_conversation->callbacks(description());
    cb.didResetContent = [self, mine] {
        if (!mine())
            return;
        // The position is taken before the reload, since the new rows change where the bottom is.
        self->m_atEnd = self->isTableViewDidScrollBottom();
        self->m_table->reloadData();
        if (self->m_atEnd) {
            self->scrollTableViewToLastRow(false);
            self->m_atEnd = false;
        }
    };
    // Measured before the rows change: a new row of 130 below would make a reader at the bottom
    // look scrolled away. didChangeContent uses the result.
    cb.willChangeContent = [self, mine] {
        if (mine())
            self->m_atEnd = self->isTableViewDidScrollBottom();
    };
    // All rows are in section 0. The table asks the conversation for its current count, so each
    // change reported here has to be matched by one row operation; an unknown kind is ignored.
    cb.objectDidChange = [self, mine](const kits::IMMessagePtr &, int oldIndex, int kind, int newIndex) {
        if (!mine() || !self->m_table)
            return;
        switch (kind) {
        case kits::IMConversation::Insert:
            self->m_table->insertRows({ui::IndexPath(0, newIndex)});
            break;
        case kits::IMConversation::Delete:
            self->m_table->deleteRows({ui::IndexPath(0, oldIndex)});
            break;
        case kits::IMConversation::Move:
            self->m_table->deleteRows({ui::IndexPath(0, oldIndex)});
            self->m_table->insertRows({ui::IndexPath(0, newIndex)});
            break;
        case kits::IMConversation::Update:
            self->m_table->reloadRows({ui::IndexPath(0, oldIndex)});
            break;
        default:
            break;
        }
    };
    // Scrolls only if the reader was at the bottom before the change, so that someone reading
    // elsewhere is not moved.
    cb.didChangeContent = [self, mine] {
        if (mine() && self->m_atEnd && self->m_table->isVisible())
            self->scrollTableViewToLastRow(false);
    };
}

void SPTribeSystemConversationViewController::removeContentChangeBlocks() {
    if (m_conversation)
        m_conversation->removeCallbacks(description());
}

// Counts as the bottom when less than the last row's height is hidden below. With content 1000,
// frame 600 and a last row of 130, offset 300 hides 100 and is the bottom, while offset 250 hides
// 150 and is not. An empty list counts as the bottom, so its first rows are scrolled to.
bool SPTribeSystemConversationViewController::isTableViewDidScrollBottom() {
    if (!m_table || !m_conversation || m_conversation->count() == 0)
        return true;
    const qreal contentHeight = m_table->contentSize().height();
    const qreal frameHeight = m_table->height();
    const qreal offset = m_table->contentOffset().y();
    const kits::IMMessagePtr last = m_conversation->objectAt(m_conversation->count() - 1);
    const int rowHeight = SPTribeSystemMessageCell::heightForStatus(SPTribeSystemMessageCell::statusOf(*last));
    return contentHeight - (frameHeight + offset) < rowHeight;
}

void SPTribeSystemConversationViewController::scrollTableViewToLastRow(bool animated) {
    // An empty conversation has no last row; its index would be -1.
    if (!m_table || !m_conversation || m_conversation->count() == 0)
        return;
    m_table->scrollToRow(ui::IndexPath(0, m_conversation->count() - 1), ui::TableView::ScrollPosition::Bottom,
                         animated);
}

void SPTribeSystemConversationViewController::clickLeftItem() {
    if (navigationController())
        navigationController()->popViewController(true);
}

// The page closes two seconds after the service answers, on success and on failure alike, which
// leaves time to read the failure tip. Without a kit the same delayed close runs at once, with no
// tip.
void SPTribeSystemConversationViewController::clearBarButtonItemPressed() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    QPointer<SPTribeSystemConversationViewController> self(this);
    auto close = [self] {
        // The user may go back during the delay, so the page and its navigation controller are
        // checked again when the time is up.
        platform::Clock::current().after(kClearCloseMs, [self] {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        });
    };
    if (!kit) {
        close();
        return;
    }
    kit->tribeService().clearSystemMessages([self, close](const rx::Error &e) {
        if (e.code != 0 && self)
            JQXLoading::JQXToolTipInWindow(QStringLiteral("清空失败"), self->tipHost());
        close();
    });
}

ui::TableViewCell *SPTribeSystemConversationViewController::cellForRow(ui::TableView *table,
                                                                       const ui::IndexPath &path) {
    // The cast relies on this identifier being registered for SPTribeSystemMessageCell alone, as
    // viewDidLoad does.
    auto *cell =
        static_cast<SPTribeSystemMessageCell *>(table->dequeueReusableCell(SPTribeSystemMessageCell::kReuseIdentifier));
    if (!cell)
        cell = new SPTribeSystemMessageCell;
    // The delegate is set on reused cells too, and before the message, so a card on screen can
    // pass its presses on.
    cell->setDelegate(this);
    cell->configureWithMessage(m_conversation ? m_conversation->objectAt(path.row) : nullptr);
    return cell;
}

// Reads the status by the same function as the card, so the row is tall enough for the parts the
// card shows. A row without a message gets height 0.
qreal SPTribeSystemConversationViewController::heightForRow(ui::TableView *, const ui::IndexPath &path) {
    const kits::IMMessagePtr m = m_conversation ? m_conversation->objectAt(path.row) : nullptr;
    return m ? SPTribeSystemMessageCell::heightForStatus(SPTribeSystemMessageCell::statusOf(*m)) : 0;
}

// The 1 sent here is the status that a card shows as agreed, and the 2 below the one it shows as
// ignored.
void SPTribeSystemConversationViewController::tribeInvitationCellWantsAccept(SPTribeSystemMessageCell *cell) {
    answer(cell, 1, QStringLiteral("接受群邀请失败"));
}

void SPTribeSystemConversationViewController::tribeInvitationCellWantsIgnore(SPTribeSystemMessageCell *cell) {
    answer(cell, 2, QStringLiteral("忽略群邀请失败"));
}

// Sends the answer for the cell's message and shows the waiting indicator until the service
// replies. The card is not changed here: it shows the new status when the conversation reports an
// update and the row is reloaded.
void SPTribeSystemConversationViewController::answer(SPTribeSystemMessageCell *cell, int status,
                                                     const QString &failure) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!cell || !cell->message())
        return;
    if (!kit) {
        JQXLoading::JQXToolTipInWindow(failure, tipHost());
        return;
    }
    // The key is copied into the callback because the page can no longer be asked for it once it
    // is gone.
    const QString key = description();
    SPUtil::sharedInstance().setWaitingIndicatorShown(true, key);
    QPointer<SPTribeSystemConversationViewController> self(this);
    kit->tribeService().processSystemMessage(cell->message()->body, status, [self, key, failure](const rx::Error &e) {
        // The indicator goes before the page is checked, so it is taken down even if the page has
        // closed; only the tip needs a living page.
        SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        if (self && e.code != 0)
            JQXLoading::JQXToolTipInWindow(failure, self->tipHost());
    });
}
