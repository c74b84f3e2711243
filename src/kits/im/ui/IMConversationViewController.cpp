/*
 * Shows one conversation as a table of message bubbles above an input view, with a banner on top
 * while the line is down. Each message goes through makeModel and makeView, once to measure its
 * row and again when a cell is configured, so hooks shape both. Changes in the conversation come
 * back through callbacks registered under followKey, which drop stale heights and reload the
 * table. The send methods all end in sendBody, and failures are reported through sendFailed.
 * Callbacks that may outlive the page hold it through a QPointer and do nothing once it is gone.
 */
#include "kits/im/ui/IMConversationViewController.h"

#include "kits/im/ui/IMConversationTitle.h"
#include "kits/im/ui/IMInputView.h"
#include "kits/im/ui/IMRecordKit.h"
#include "platform/device/Pasteboard.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <cmath>

namespace kits {

namespace {

constexpr int kAvatar = 40;
constexpr int kMargin = 10;
constexpr qint64 kBubblePressMs = 500;
// A press that moves farther is a drag (as far as the list lets a press move before it
// scrolls), not the start of a long press.
constexpr qreal kStillPressDistance = 6;
// The sender's name over a bubble in a tribe.
constexpr int kSenderNameHeight = 16;
const QString kMessageCellId = QStringLiteral("IMMessageCell");

// A plain grey square stands in when the image is not among the resources, so an avatar is not
// left blank.
QPixmap defaultAvatar() {
    const QString path = platform::Resources::imagePath(QStringLiteral("demo_head_120"));
    if (!path.isEmpty())
        return QPixmap(path);
    QPixmap p(kAvatar, kAvatar);
    p.fill(QColor(0xcc, 0xcc, 0xcc));
    return p;
}

// The width is capped so that an avatar column with its margins stays free on both sides, 2 * (40
// + 20) = 120 in all. On a screen 320 wide the default of 240 becomes 200; on one 375 wide the cap
// is 255 and 240 stands.
int bubbleWidthLimit(IMKit *kit) {
    const int configured = kit ? kit->uiSettings().maxBubbleWidth : 0;
    return std::min(configured > 0 ? configured : 240, ui::Screen::width() - 2 * (kAvatar + 2 * kMargin));
}

} // namespace

// A row: the author's avatar beside the bubble, or a note in the middle.
class IMMessageCell : public ui::TableViewCell {
public:
    IMMessageCell() : ui::TableViewCell(Style::Default, kMessageCellId) {
        setSelectionStyle(SelectionStyle::None);
        // The page's grey shows around the bubbles, so a white bubble stands out.
        setBackgroundColor(Qt::transparent);
        m_avatar = new ui::ImageView(contentView());
        m_avatar->setObjectName(QStringLiteral("avatarImageView"));
        m_avatar->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
        m_failed = new ui::Label(QStringLiteral("!"), contentView());
        m_failed->setObjectName(QStringLiteral("sendFailedLabel"));
        m_failed->setTextColor(Qt::white);
        m_failed->setBackgroundColor(QColor(0xed, 0x60, 0x4f));
        m_failed->setTextAlignment(Qt::AlignCenter);
        m_failed->setCornerRadius(9);
        m_failed->hide();
        m_name = new ui::Label(contentView());
        m_name->setObjectName(QStringLiteral("senderNameLabel"));
        m_name->setFont(ui::Font::systemFont(12));
        m_name->setTextColor(QColor(0x88, 0x88, 0x88));
        m_name->hide();
    }

    // Runs again whenever the cell is reused for another row, so everything that depends on the
    // message is set anew here. The press is ended first: a timer started on the former message
    // would otherwise open the menu for the new one.
    void configure(IMConversationViewController *page, const IMMessagePtr &message) {
        endPress();
        m_page = page;
        m_message = message;
        // The old bubble was given a raw pointer to the old model, so it has to go before the
        // reset below frees that model.
        delete m_bubble;
        m_model.reset(page->makeModel(message));
        m_bubble = page->makeView(m_model.get());
        m_name->setText(page->nameOverBubble(m_model.get()));
        m_name->setVisible(!m_name->text().isEmpty());
        // Without a bubble there is nothing to place or tap; layoutSubviews makes the same check.
        if (!m_bubble)
            return;
        m_bubbleArea = m_bubble;
        m_bubble->setParent(contentView());
        m_bubble->setViewModel(m_model.get());
        m_bubble->installEventFilter(this);
        // Qt delivers mouse and menu events to the child under the pointer, so the children are
        // filtered too, or a press on the text inside a bubble would go unseen. Children added
        // after this point are not covered.
        for (QWidget *child : m_bubble->findChildren<QWidget *>())
            child->installEventFilter(this);
        // The closures below keep the message itself but hold the page and the bubble weakly, so a
        // late tap finds null instead of a dead page.
        QPointer<IMConversationViewController> weakPage(page);
        const IMMessagePtr m = message;
        QPointer<IMBubbleView> bubble(m_bubble);
        m_bubble->onLink = [weakPage](const QString &link) {
            IMKit *kit = weakPage ? weakPage->kit() : nullptr;
            if (kit && kit->uiHooks().onClickUrl)
                kit->uiHooks().onClickUrl(link, weakPage);
        };
        m_bubble->onTap = [weakPage, m, bubble] {
            if (weakPage)
                weakPage->bubbleTapped(m, bubble);
        };
        m_avatar->setTapAction([weakPage, m] {
            IMKit *kit = weakPage ? weakPage->kit() : nullptr;
            if (kit && kit->uiHooks().onClickAvatar)
                kit->uiHooks().onClickAvatar(m->author, weakPage);
        });
        const bool center = m_model->layout == kIMBubbleLayoutCenter;
        m_avatar->setVisible(!center);
        if (!center) {
            IMKit *kit = page->kit();
            // Only the cache is read here; no profile is requested for an avatar. Without a
            // profile or an avatar address the default picture is set, which also clears the
            // picture of the row this cell showed before.
            const auto profile = kit ? kit->contactService().cachedProfile(m->author.personId) : std::nullopt;
            m_avatar->setCornerRadius(kit ? kit->uiSettings().avatarCornerRadius : 4);
            if (profile && !profile->avatarUrl.isEmpty())
                m_avatar->setImageUrl(profile->avatarUrl, defaultAvatar());
            else
                m_avatar->setImage(defaultAvatar());
        }
        // Set on each configure, so a reused cell does not carry the mark over to a message that
        // was sent.
        m_failed->setVisible(m->outgoing && m->status == IMMessage::Status::Failed);
        m_failed->setTapAction([weakPage, m] {
            if (weakPage)
                weakPage->resend(m);
        });
        m_bubble->show();
        // The new bubble has no position yet, and a reused cell whose size did not change may get
        // no layout pass of its own.
        layoutSubviews();
    }

    // Places the parts by the model's layout. The vertical sums must agree with heightForRow: a
    // side bubble has 10 above and 10 below plus 16 for a name, a centred note has 5 above and 5
    // below.
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        if (!m_bubble || !m_model)
            return;
        const QSize size = m_bubble->contentSize();
        const int w = contentView()->width();
        switch (m_model->layout) {
        case kIMBubbleLayoutCenter:
            m_bubble->setGeometry((w - size.width()) / 2, kMargin / 2, size.width(), size.height());
            break;
        case kIMBubbleLayoutRight:
            // With a content width of 375 and a bubble 100 wide, the avatar starts at 325, the
            // bubble at 215 and the failed mark at 191.
            m_avatar->setGeometry(w - kMargin - kAvatar, kMargin, kAvatar, kAvatar);
            m_bubble->setGeometry(w - 2 * kMargin - kAvatar - size.width(), kMargin, size.width(), size.height());
            // The mark is 18 wide and starts 24 left of the bubble, which leaves a gap of 6; it is
            // centred on the bubble's height.
            m_failed->setGeometry(m_bubble->x() - 24, kMargin + (size.height() - 18) / 2, 18, 18);
            break;
        default: {
            // isHidden reads the label's own flag, so the answer is right even while the cell
            // itself is not on screen. With a name the bubble starts at 26 instead of 10.
            const int top = m_name->isHidden() ? kMargin : kMargin + kSenderNameHeight;
            m_avatar->setGeometry(kMargin, kMargin, kAvatar, kAvatar);
            m_name->setFrame(QRectF(2 * kMargin + kAvatar, kMargin - 2, w - 3 * kMargin - kAvatar, kSenderNameHeight));
            m_bubble->setGeometry(2 * kMargin + kAvatar, top, size.width(), size.height());
            break;
        }
        }
    }

    IMBubbleView *bubble() const { return m_bubble; }
    ui::Label *failedMark() const { return m_failed; }
    ui::ImageView *avatar() const { return m_avatar; }
    IMMessagePtr message() const { return m_message; }

protected:
    // The bubble's own events, and while a press is held every mouse event of the
    // program: the list takes the moves and the release of a press that began here.
    bool eventFilter(QObject *watched, QEvent *event) override {
        // While a press is held, events of unrelated widgets pass through here too, so a menu or a
        // new press must first be shown to belong to this bubble.
        const bool onBubble = isBubblePart(watched);
        switch (event->type()) {
        case QEvent::ContextMenu:
            if (!onBubble)
                break;
            openMenu();
            // The event is consumed so that it does not travel on to the parents. The mouse events
            // below are passed on, and the bubble can still handle its own taps and links.
            return true;
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (onBubble && mouse->button() == Qt::LeftButton)
                beginPress(mouse->globalPosition());
            break;
        }
        case QEvent::MouseMove: {
            // Global positions are compared because the widget receiving the move may differ from
            // the one that was pressed. A move of 3 by 4 is 5 and still counts as a still press; 5
            // by 5 is about 7.1 and ends it.
            const QPointF moved = static_cast<QMouseEvent *>(event)->globalPosition() - m_pressAt;
            if (m_watching && std::hypot(moved.x(), moved.y()) > kStillPressDistance)
                endPress();
            break;
        }
        case QEvent::MouseButtonRelease:
            // Any release ends the press, wherever it happens; a release before the timer fires
            // therefore opens no menu.
            endPress();
            break;
        default:
            break;
        }
        return ui::TableViewCell::eventFilter(watched, event);
    }

private:
    bool isBubblePart(QObject *watched) const {
        auto *widget = qobject_cast<QWidget *>(watched);
        return m_bubbleArea && widget && (widget == m_bubbleArea || m_bubbleArea->isAncestorOf(widget));
    }
    void beginPress(const QPointF &at) {
        m_pressAt = at;
        // Where the list stood at the start, for the timer to compare with.
        m_pressOffset = m_page && m_page->tableView() ? m_page->tableView()->contentOffset() : QPointF();
        // A second press during a held one restarts the timer but does not install the filter
        // again.
        if (!m_watching) {
            qApp->installEventFilter(this);
            m_watching = true;
        }
        m_pressTimer.after(kBubblePressMs, [this] {
            // A list that moved meanwhile (scrolled, pulled for history) took the press.
            ui::TableView *table = m_page ? m_page->tableView() : nullptr;
            const bool moved = table && (table->isDragging() || table->contentOffset() != m_pressOffset);
            // Called before the decision, so the application-wide filter is removed whether or not
            // the menu opens.
            endPress();
            if (!moved)
                openMenu();
        });
    }
    // Can be called at any time, also with no press held: it stops the timer and takes the filter
    // off the application if it is there.
    void endPress() {
        m_pressTimer.cancel();
        if (m_watching) {
            qApp->removeEventFilter(this);
            m_watching = false;
        }
    }
    // Reached from the held press and from the context menu event. Ending the press here keeps a
    // running timer from opening a second menu after a right click.
    void openMenu() {
        endPress();
        if (m_page && m_message)
            m_page->showMenuForMessage(m_message);
    }

    // Weak, because the page may be destroyed while a cell still exists.
    QPointer<IMConversationViewController> m_page;
    IMMessagePtr m_message;
    std::unique_ptr<IMBubbleViewModel> m_model;
    QPointer<IMBubbleView> m_bubble;
    // The same bubble for the event filter: its children send events while it is torn
    // down, when it is no longer an IMBubbleView but still a QWidget.
    QPointer<QWidget> m_bubbleArea;
    ui::ImageView *m_avatar = nullptr;
    ui::Label *m_failed = nullptr;
    ui::Label *m_name = nullptr;
    platform::ScopedTimer m_pressTimer;
    QPointF m_pressAt;
    QPointF m_pressOffset;
    // True exactly while this cell is installed as a filter on the application; it keeps
    // installing and removing paired.
    bool m_watching = false;
};

IMConversationViewController::IMConversationViewController(const std::shared_ptr<IMKit> &kit,
                                                           const IMConversationPtr &conversation, QObject *parent)
    : ui::ViewController(parent), m_kit(kit), m_conversation(conversation) {
    setHidesBottomBarWhenPushed(true);
}

// The login service and the conversation can outlive the page, so its handlers are taken out of
// both. The kit may already be gone, in which case there is nothing left to remove there.
IMConversationViewController::~IMConversationViewController() {
    if (IMKit *k = kit())
        k->loginService().connectionStatusHandlers().remove(followKey());
    if (m_conversation) {
        m_conversation->removeCallbacks(followKey());
        m_conversation->newMessageHandlers().remove(followKey());
    }
}

// The page's address tells living pages apart, so two pages on one conversation do not overwrite
// each other's handlers. An address can be reused after a page is destroyed, which is one more
// reason for the destructor to remove them.
QString IMConversationViewController::followKey() const {
    return QStringLiteral("IMConversationViewController:%1").arg(quintptr(this));
}

// Null before the view is loaded and after setInputView has put another view in its place.
IMInputView *IMConversationViewController::messageInputView() const {
    return m_kitInput;
}

// Null once the kit is gone. The returned pointer does not keep the kit alive, so callers fetch it
// anew and check it instead of storing it.
IMKit *IMConversationViewController::kit() const {
    return m_kit.lock().get();
}

void IMConversationViewController::viewDidLoad() {
    view()->setBackgroundColor(QColor(0xeb, 0xeb, 0xeb));
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("messagesTableView"));
    m_table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_table->setBackgroundColor(QColor(0xeb, 0xeb, 0xeb));
    m_table->setAllowsSelection(false);
    m_table->registerCell(kMessageCellId, [] { return new IMMessageCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    QPointer<IMConversationViewController> self(this);
    // Pulling down asks for older messages; false keeps the list from jumping to its end when they
    // come.
    m_table->setRefreshHeader(new ui::RefreshHeader([self] {
        if (self)
            self->loadMore(false);
    }));
    auto *input = new IMInputView(this, view());
    m_kitInput = input;
    m_input = input;
    m_inputHeight = input->preferredHeight();
    connect(input, &IMInputView::heightChanged, this, [this] {
        // Once another input view is in place, its height was given by the caller and the kit's
        // own view must not change it.
        if (m_kitInput && m_input == m_kitInput)
            setInputViewHeight(m_kitInput->preferredHeight());
    });
    if (IMKit *k = kit())
        input->recordKit()->setKit(k);
    // A title set before the view loads is kept. Otherwise the best name known now is shown and
    // replaced if a better one arrives.
    if (title().isEmpty() && kit()) {
        QPointer<IMConversationViewController> named(this);
        setTitle(conversationTitle(*kit(), m_conversation, [named](const QString &name) {
            if (named)
                named->setTitle(name);
        }));
    }
    followConversation();
    followConnection();
    // Comes after followConnection, which creates the banner this layout has to take into account,
    // and before the first scroll, which needs the table's size.
    layoutContent();
    m_table->reloadData();
    scrollToBottom();
    // A chat that got messages while the program was closed holds only those: its
    // earlier history comes with them.
    if (m_conversation && m_conversation->count() < kMessagesPerLoad)
        loadMore(true);
}

void IMConversationViewController::setBubbleViewModelHook(ModelHook hook) {
    m_modelHook = std::move(hook);
    bubblesChanged();
}

void IMConversationViewController::setBubbleViewHook(ViewHook hook) {
    m_viewHook = std::move(hook);
    bubblesChanged();
}

void IMConversationViewController::setPrepareForUseHook(PrepareHook hook) {
    m_prepareHook = std::move(hook);
    bubblesChanged();
}

// Cached heights were measured with the former hooks' bubbles, so they are all dropped before the
// table asks again.
void IMConversationViewController::bubblesChanged() {
    m_heights.clear();
    if (m_table)
        m_table->reloadData();
}

// Called when the view loads and again each time it appears. The same key is used each time, so
// the page keeps addressing its own callback slot.
void IMConversationViewController::followConversation() {
    if (!m_conversation)
        return;
    QPointer<IMConversationViewController> self(this);
    auto reload = [self] {
        if (!self || !self->m_table)
            return;
        self->m_table->reloadData();
    };
    IMConversation::Callbacks &cb = m_conversation->callbacks(followKey());
    cb.didResetContent = reload;
    cb.willChangeContent = nullptr;
    // A changed message may need another height. Only the cached value is dropped here; reloading
    // is left to didChangeContent.
    cb.objectDidChange = [self](const IMMessagePtr &m, int, int, int) {
        if (self)
            self->m_heights.remove(m->messageId);
    };
    // Unlike a reset, which only reloads, this also moves to the last row. The reload comes first
    // so that the table knows the row it is sent to.
    cb.didChangeContent = [self] {
        if (!self || !self->m_table)
            return;
        self->m_table->reloadData();
        self->scrollToBottom();
    };
    // Each page of the conversation hears for itself: another page of it (a preview) must
    // not take the place of the one on screen.
    m_conversation->newMessageHandlers().add(followKey(), 1, [self](const QList<IMMessagePtr> &) {
        // A page that is loaded but covered leaves new messages unread; viewDidAppear marks them
        // when it comes back.
        if (self && self->isOnScreen() && self->m_conversation)
            self->m_conversation->markAsRead();
    });
}

void IMConversationViewController::loadMore(bool toBottom) {
    if (!m_conversation) {
        // The pull has already started the header's animation, and with no conversation no answer
        // would come to stop it.
        if (m_table && m_table->refreshHeader())
            m_table->refreshHeader()->endRefreshing();
        return;
    }
    // Decided before the request, since the count is no longer zero when the answer arrives.
    // Pulling in an empty chat ends at the last message; pulling with messages shown does not
    // scroll to the end.
    const bool first = toBottom || m_conversation->count() == 0;
    QPointer<IMConversationViewController> self(this);
    m_conversation->loadMoreMessages(kMessagesPerLoad, [self, first](bool more) {
        if (!self || !self->m_table)
            return;
        self->m_hasMore = more;
        if (self->m_table->refreshHeader())
            self->m_table->refreshHeader()->endRefreshing();
        self->m_table->reloadData();
        if (first)
            self->scrollToBottom();
    });
}

void IMConversationViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    followConversation();
    // Catches up on messages that came while the page was off screen, which the new message
    // handler skipped.
    if (m_conversation)
        m_conversation->markAsRead();
}

void IMConversationViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
}

void IMConversationViewController::viewDidLayoutSubviews() {
    layoutContent();
}

// Null until the view has loaded, and still null afterwards if the kit was gone by then.
ui::Label *IMConversationViewController::connectionBanner() const {
    return m_connectionBanner;
}

void IMConversationViewController::followConnection() {
    IMKit *k = kit();
    if (!k)
        return;
    m_connectionBanner = new ui::Label(kLineDownText, view());
    m_connectionBanner->setObjectName(QStringLiteral("connectionBannerLabel"));
    m_connectionBanner->setFont(ui::Font::systemFont(13));
    m_connectionBanner->setTextColor(QColor(0x8a, 0x5a, 0x00));
    m_connectionBanner->setBackgroundColor(QColor(0xff, 0xf4, 0xd6));
    m_connectionBanner->setTextAlignment(Qt::AlignCenter);
    m_connectionBanner->hide();
    QPointer<IMConversationViewController> self(this);
    k->loginService().connectionStatusHandlers().add(followKey(), 0, [self](int status) {
        if (self)
            self->connectionChanged(status);
    });
}

void IMConversationViewController::connectionChanged(int status) {
    if (!m_connectionBanner)
        return;
    // Connecting counts as down too, so the banner stays up through an attempt to reconnect
    // instead of flickering.
    const bool down = status == kIMStatusNoConnection || status == kIMStatusConnecting;
    // isVisibleTo asks whether the banner would show if the page were shown, so the comparison
    // also works before the page is on screen. An unchanged state needs no new layout.
    if (down == m_connectionBanner->isVisibleTo(view()))
        return;
    m_connectionBanner->setVisible(down);
    layoutContent();
}

// Stacks banner, table and input from top to bottom. In a view 600 high with an input of 50 and no
// banner the table gets 550; with the input hidden it gets all 600. Safe to call before the view
// is loaded, when it does nothing.
void IMConversationViewController::layoutContent() {
    if (!isViewLoaded() || !m_table)
        return;
    const QRect bounds = view()->rect();
    const int input = m_inputHidden || !m_input ? 0 : m_inputHeight;
    const int banner = m_connectionBanner && m_connectionBanner->isVisibleTo(view()) ? kBannerHeight : 0;
    if (banner)
        m_connectionBanner->setGeometry(0, 0, bounds.width(), banner);
    m_table->setGeometry(0, banner, bounds.width(), bounds.height() - input - banner);
    if (m_input) {
        // When hidden, the input lies just below the bottom edge and keeps its full height, ready
        // to be shown again.
        m_input->setGeometry(0, bounds.height() - input, bounds.width(), m_inputHeight);
        m_input->setVisible(!m_inputHidden);
    }
}

// Replaces the input area. With a null view the table takes the whole height, whatever `height`
// says.
void IMConversationViewController::setInputView(QWidget *inputView, int height) {
    // Loading the view later would run viewDidLoad, which would put the kit's own input over the
    // one given here.
    if (!isViewLoaded())
        view();
    // A former view that is not the kit's own is only hidden, not deleted.
    if (m_input && m_input != inputView)
        m_input->hide();
    if (m_kitInput && m_kitInput != inputView) {
        // The kit's input does not come back after this. Deletion waits for the event loop, so a
        // call made from one of its own handlers does not destroy it while it is still running.
        m_kitInput->deleteLater();
        m_kitInput = nullptr;
    }
    m_input = inputView;
    if (inputView) {
        inputView->setParent(view());
        inputView->show();
    }
    m_inputHeight = height;
    layoutContent();
}

void IMConversationViewController::setInputViewHeight(int height) {
    m_inputHeight = height;
    layoutContent();
}

void IMConversationViewController::setInputViewHidden(bool hidden, bool) {
    m_inputHidden = hidden;
    layoutContent();
}

void IMConversationViewController::addDefaultPlugins() {
    // The kit's input is created in viewDidLoad, so the view has to exist before plugins can be
    // added. If that input was replaced, nothing is added.
    if (!isViewLoaded())
        view();
    if (!m_kitInput)
        return;
    m_kitInput->addPlugin(std::make_unique<IMPhotoPlugin>());
    m_kitInput->addPlugin(std::make_unique<IMCameraPlugin>());
    m_kitInput->addPlugin(std::make_unique<IMLocationPlugin>());
    m_kitInput->addPlugin(std::make_unique<IMEmoticonPlugin>());
}

// A hook may answer null for messages it does not care about, which then get the default model.
// The caller owns the result.
IMBubbleViewModel *IMConversationViewController::makeModel(const IMMessagePtr &message) const {
    if (m_modelHook)
        if (IMBubbleViewModel *model = m_modelHook(message))
            return model;
    return IMDefaultBubbles::modelFor(message);
}

// Picks the bubble in three steps: the view hook, the default if that gives none, then the prepare
// hook, which may return another bubble or null to keep this one. Callers must still expect null.
IMBubbleView *IMConversationViewController::makeView(IMBubbleViewModel *model) const {
    IMBubbleView *bubble = m_viewHook ? m_viewHook(model) : nullptr;
    if (!bubble)
        bubble = IMDefaultBubbles::viewFor(model, bubbleWidthLimit(kit()));
    if (m_prepareHook && bubble)
        if (IMBubbleView *prepared = m_prepareHook(bubble))
            bubble = prepared;
    return bubble;
}

int IMConversationViewController::numberOfRows(ui::TableView *, int) {
    return m_conversation ? m_conversation->count() : 0;
}

ui::TableViewCell *IMConversationViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    // The cast holds because kMessageCellId is registered with IMMessageCell alone.
    auto *cell = static_cast<IMMessageCell *>(table->dequeueReusableCell(kMessageCellId));
    if (!cell)
        cell = new IMMessageCell;
    if (IMMessagePtr m = m_conversation ? m_conversation->objectAt(path.row) : nullptr)
        cell->configure(this, m);
    return cell;
}

// Measures a row by building a model and a bubble just for that, through the same hooks the cell
// uses, so the height fits what is drawn. The result is cached by message id until the message
// changes or a hook is set.
qreal IMConversationViewController::heightForRow(ui::TableView *, const ui::IndexPath &path) {
    const IMMessagePtr m = m_conversation ? m_conversation->objectAt(path.row) : nullptr;
    if (!m)
        return 0;
    if (const auto it = m_heights.constFind(m->messageId); it != m_heights.constEnd())
        return it.value();
    std::unique_ptr<IMBubbleViewModel> model(makeModel(m));
    // Declared after the model, so it is destroyed before the model it was given.
    std::unique_ptr<IMBubbleView> bubble(makeView(model.get()));
    // Room for the avatar and its margins, 60, is the least a side row gets and the height used
    // when there is no bubble.
    int height = kAvatar + 2 * kMargin;
    if (bubble) {
        bubble->setViewModel(model.get());
        const int content = bubble->contentSize().height();
        // An unknown sender is shown by id, so the name line is already counted and the height
        // stays valid when the real name arrives.
        const int name = nameOverBubble(model.get()).isEmpty() ? 0 : kSenderNameHeight;
        // For content 30 high, a centred note gets 40, a side bubble max(60, 50) = 60, and one
        // with a sender's name max(60, 66) = 66.
        height =
            model->layout == kIMBubbleLayoutCenter ? content + kMargin : std::max(height, content + 2 * kMargin + name);
    }
    m_heights.insert(m->messageId, height);
    return height;
}

// Gives a name only for incoming messages in a tribe. The nickname in that tribe comes first, then
// the contact's display name, and the id while neither is known.
QString IMConversationViewController::senderNameFor(const IMMessagePtr &message) {
    IMKit *k = kit();
    if (!k || !message || message->outgoing || !m_conversation || m_conversation->type() != IMConversationType::Tribe)
        return QString();
    const QString person = message->author.personId;
    const auto member = k->tribeService().memberRecord(message->author, m_conversation->tribe().tribeId);
    if (member && !member->nickname.isEmpty())
        return member->nickname;
    const QString name = k->contactService().displayNameFor(person);
    // A display name equal to the id means that none is known. This runs for every measuring and
    // drawing of a row, so askForName and m_askedNames keep it from sending a request each time.
    if (name == person) {
        QPointer<IMConversationViewController> self(this);
        askForName(*k, message->author, m_askedNames, this, [self] {
            if (self && self->m_table)
                self->m_table->reloadData();
        });
    }
    return name;
}

// Only left bubbles carry a name; notes in the middle and bubbles on the right get an empty one,
// which hides the label.
QString IMConversationViewController::nameOverBubble(IMBubbleViewModel *model) {
    return model && model->layout == kIMBubbleLayoutLeft ? senderNameFor(model->message()) : QString();
}

// Searches only the rows on screen, so a message scrolled out of view gives null. The bubble is
// deleted when its cell is configured again, so the pointer should not be kept.
IMBubbleView *IMConversationViewController::bubbleViewFor(const QString &messageId) const {
    if (!m_table)
        return nullptr;
    for (ui::TableViewCell *cell : m_table->visibleCells()) {
        auto *row = static_cast<IMMessageCell *>(cell);
        if (row->message() && row->message()->messageId == messageId)
            return row->bubble();
    }
    return nullptr;
}

// The avatar view belongs to the cell and stays with it, so after reuse it shows another message's
// author.
QWidget *IMConversationViewController::avatarViewFor(const QString &messageId) const {
    if (!m_table)
        return nullptr;
    for (ui::TableViewCell *cell : m_table->visibleCells()) {
        auto *row = static_cast<IMMessageCell *>(cell);
        if (row->message() && row->message()->messageId == messageId)
            return row->avatar();
    }
    return nullptr;
}

// An empty conversation has no last row; the index would be -1.
void IMConversationViewController::scrollToBottom() {
    if (!m_table || !m_conversation || m_conversation->count() == 0)
        return;
    m_table->scrollToRow(ui::IndexPath(0, m_conversation->count() - 1), ui::TableView::ScrollPosition::Bottom, false);
}

// An image opens only if the program supplied a preview hook, while a voice message plays here
// directly. Other types do nothing on a tap.
void IMConversationViewController::bubbleTapped(const IMMessagePtr &message, QWidget *from) {
    IMKit *k = kit();
    if (!k || !message)
        return;
    if (message->body.type == IMBodyType::Image && k->uiHooks().onPreviewImage)
        k->uiHooks().onPreviewImage(message, m_conversation, this, from);
    else if (message->body.type == IMBodyType::Voice)
        IMVoicePlayer::play(message->body.data);
}

// The order is the order on screen: copy for text messages, then the program's own items, then
// delete.
QList<IMConversationViewController::MenuItem>
IMConversationViewController::menuItemsFor(const IMMessagePtr &message) const {
    QList<MenuItem> items;
    if (!message)
        return items;
    if (message->body.type == IMBodyType::Text) {
        const QString text = message->body.text;
        items << MenuItem{QStringLiteral("复制"),
                          [text](const QVariantMap &) { device::Pasteboard::generalPasteboard().setString(text); }};
    }
    if (m_menuHook)
        items << m_menuHook(message);
    // Held by the action itself, so deleting works even if the page is gone when the item is
    // chosen.
    const IMConversationPtr conversation = m_conversation;
    items << MenuItem{QStringLiteral("删除"), [conversation](const QVariantMap &info) {
                          if (conversation)
                              conversation->removeLocalMessage(info.value(QStringLiteral("messageId")).toString());
                      }};
    return items;
}

void IMConversationViewController::showMenuForMessage(const IMMessagePtr &message) {
    const QList<MenuItem> items = menuItemsFor(message);
    // The list is empty only for a null message, so this check also covers the uses of `message`
    // below.
    if (items.isEmpty())
        return;
    auto *sheet = new ui::AlertController(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("messageMenuSheet"));
    const QVariantMap info{{QStringLiteral("messageId"), message->messageId},
                           {QStringLiteral("conversationId"), conversationId()}};
    for (const MenuItem &item : items) {
        // Items from the menu hook may have a title without an action; choosing such an item just
        // closes the sheet.
        auto action = item.action;
        sheet->addAction(item.title, ui::AlertController::ActionStyle::Default, [action, info] {
            if (action)
                action(info);
        });
    }
    sheet->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    sheet->present(this);
}

// The common path of the send methods. With no conversation the completion gets an error and a
// null message before this returns.
void IMConversationViewController::sendBody(const IMMessageBody &body, const QVariantMap &controlParameters,
                                            std::function<void(const rx::Error &, const IMMessagePtr &)> completion) {
    if (!m_conversation) {
        if (completion)
            completion(imError(kIMErrorNotStarted, QStringLiteral("no conversation")), nullptr);
        return;
    }
    QPointer<IMConversationViewController> self(this);
    m_conversation->sendMessage(body, controlParameters, nullptr,
                                [self, completion](const rx::Error &e, const IMMessagePtr &m) {
                                    // Only the notice needs the page; the completion is called
                                    // even if the page was closed while the message was on its
                                    // way.
                                    if (e.code != 0 && self)
                                        self->sendFailed(e);
                                    if (completion)
                                        completion(e, m);
                                });
    scrollToBottom();
}

// The line's failures say what happens next; the service's refusals say its words.
void IMConversationViewController::sendFailed(const rx::Error &error) {
    IMKit *k = kit();
    // Without a notification hook no notice is shown, though the caller's completion still learns
    // of the error.
    if (!k || !k->uiHooks().notification)
        return;
    k->uiHooks().notification(this, kSendFailedTitle, IMKit::lineFailure(error) ? kWillResendText : error.message, 2);
}

void IMConversationViewController::resend(const IMMessagePtr &message) {
    // A tap can arrive after the state has changed, and a message that is no longer failed must
    // not be sent a second time.
    if (!m_conversation || !message || message->status != IMMessage::Status::Failed)
        return;
    QPointer<IMConversationViewController> self(this);
    m_conversation->resendMessage(message->messageId, [self](const rx::Error &e) {
        if (e.code != 0 && self)
            self->sendFailed(e);
    });
}

// Null when the row is off screen or its message shows no failed mark.
QWidget *IMConversationViewController::resendMarkFor(const QString &messageId) const {
    if (!m_table)
        return nullptr;
    for (ui::TableViewCell *cell : m_table->visibleCells()) {
        auto *row = static_cast<IMMessageCell *>(cell);
        if (row->message() && row->message()->messageId == messageId && !row->failedMark()->isHidden())
            return row->failedMark();
    }
    return nullptr;
}

void IMConversationViewController::sendText(const QString &text) {
    if (!text.isEmpty())
        sendBody(IMMessageBody::makeText(text));
}

void IMConversationViewController::sendImage(const QImage &image) {
    if (!image.isNull())
        sendBody(IMMessageBody::makeImage(image));
}

// The image travels in the closure, so the one confirmed is the one sent, even if the caller has
// changed its own since. Cancelling sends nothing.
void IMConversationViewController::sendImageAfterConfirming(const QImage &image) {
    if (image.isNull())
        return;
    auto *alert = new ui::AlertController(QStringLiteral("发送这张图片？"), QString());
    alert->setObjectName(QStringLiteral("sendImageAlert"));
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    QPointer<IMConversationViewController> self(this);
    alert->addAction(QStringLiteral("发送"), ui::AlertController::ActionStyle::Default, [self, image] {
        if (self)
            self->sendImage(image);
    });
    alert->present(this);
}

void IMConversationViewController::sendImageData(const QByteArray &data) {
    if (!data.isEmpty())
        sendBody(IMMessageBody::makeImage(data, 0));
}

void IMConversationViewController::sendVoice(const QByteArray &data, int seconds) {
    if (!data.isEmpty())
        sendBody(IMMessageBody::makeVoice(data, seconds));
}

// There is no empty value to turn away here, so any coordinates are sent, with or without a name.
void IMConversationViewController::sendLocation(double latitude, double longitude, const QString &name) {
    sendBody(IMMessageBody::makeLocation(latitude, longitude, name));
}

IMFeedbackViewController::IMFeedbackViewController(const std::shared_ptr<IMKit> &kit,
                                                   const IMConversationPtr &conversation, QObject *parent)
    : IMConversationViewController(kit, conversation, parent) {
    // Set before the view loads, so viewDidLoad finds a title and does not look up the other
    // person's name.
    setTitle(QStringLiteral("意见反馈"));
    setHidesBottomBarWhenPushed(true);
}

} // namespace kits
