/*
 * Shows the kit's conversations as a searchable table and opens a page preview on a long press.
 * Everything shown comes from m_rows, which reload() rebuilds from the conversation service and
 * the search text; typing, list changes and names that arrive late all lead back to it. A press
 * seen by eventFilter starts a timer that calls previewAt, and the preview ends through
 * commitPreview, runPreviewAction or dismissPreview. The kit is held weakly, so each use locks it
 * first and copes with its absence.
 */
#include "kits/im/ui/IMConversationListViewController.h"

#include "kits/im/ui/IMConversationTitle.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QDateTime>
#include <QMouseEvent>

namespace kits {

namespace {

const QString kCellId = QStringLiteral("IMConversationCell");
constexpr qint64 kLongPressMs = 500;
// Shared by all controllers of this class. While it is empty, previews have no actions.
std::function<QList<IMPreviewAction>(ui::ViewController *)> s_previewActions;

QPixmap namedPicture(const QString &name) {
    const QString path = platform::Resources::imagePath(name);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

// A time of zero or less gives no text. The day is compared with the platform clock, so a message
// from today shows its hour and one from any other day shows month and day.
QString timeText(qint64 ms) {
    if (ms <= 0)
        return QString();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
    const QDateTime now = platform::Clock::current().currentDateTime();
    return at.date() == now.date() ? at.toString(QStringLiteral("HH:mm")) : at.toString(QStringLiteral("MM-dd"));
}

class ConversationCell : public ui::TableViewCell {
public:
    ConversationCell() : ui::TableViewCell(Style::Default, kCellId) {
        avatar = new ui::ImageView(contentView());
        avatar->setObjectName(QStringLiteral("conversationAvatarImageView"));
        avatar->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
        title = new ui::Label(contentView());
        title->setObjectName(QStringLiteral("conversationTitleLabel"));
        title->setFont(ui::Font::systemFont(16));
        content = new ui::Label(contentView());
        content->setObjectName(QStringLiteral("conversationContentLabel"));
        content->setFont(ui::Font::systemFont(13));
        content->setTextColor(QColor(0x88, 0x88, 0x88));
        time = new ui::Label(contentView());
        time->setObjectName(QStringLiteral("conversationTimeLabel"));
        time->setFont(ui::Font::systemFont(11));
        time->setTextColor(QColor(0xaa, 0xaa, 0xaa));
        time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        badge = new ui::Label(contentView());
        badge->setObjectName(QStringLiteral("unreadBadgeLabel"));
        badge->setFont(ui::Font::systemFont(11));
        badge->setTextColor(Qt::white);
        badge->setBackgroundColor(QColor(0xf4, 0x3f, 0x3f));
        badge->setTextAlignment(Qt::AlignCenter);
        badge->setCornerRadius(9);
    }
    // With a width of 320 the title runs from 66 to 250 and the time from 250 to 310, so they do
    // not overlap.
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        avatar->setFrame(QRectF(10, 10, 46, 46));
        title->setFrame(QRectF(66, 12, w - 66 - 70, 22));
        time->setFrame(QRectF(w - 70, 12, 60, 18));
        content->setFrame(QRectF(66, 38, w - 66 - 16, 18));
        // The badge grows with its text but is at least 18 wide, which makes it round at its
        // corner radius of 9. Its centre stays at x = 57, by the avatar's right edge at 56: a
        // width of 18 starts at 48, a width of 30 at 42.
        const int badgeWidth = std::max(18, int(badge->sizeThatFits(QSizeF(60, 18)).width()) + 10);
        badge->setFrame(QRectF(48 - badgeWidth / 2.0 + 9, 4, badgeWidth, 18));
    }
    ui::ImageView *avatar;
    ui::Label *title;
    ui::Label *content;
    ui::Label *time;
    ui::Label *badge;
};

} // namespace

IMConversationListViewController::IMConversationListViewController(const std::shared_ptr<IMKit> &kit, QObject *parent)
    : ui::ViewController(parent), m_kit(kit) {
    setTitle(QStringLiteral("消息"));
}

IMConversationListViewController::~IMConversationListViewController() {
    if (auto kit = m_kit.lock())
        kit->conversationService().listChangedHandlers().remove(description());
}

QString IMConversationListViewController::description() const {
    // Serves as the key of the list-changed handler. The address keeps it distinct among living
    // controllers and the same between adding and removing.
    return QStringLiteral("<IMConversationListViewController: 0x%1>").arg(quintptr(this), 0, 16);
}

void IMConversationListViewController::setPreviewActionsProvider(
    std::function<QList<IMPreviewAction>(ui::ViewController *)> provider) {
    s_previewActions = std::move(provider);
}

// The data source, delegate and handlers are in place before the first reload, and the caller's
// block runs last, when the rows already exist.
void IMConversationListViewController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    m_search = new ui::TextField(view());
    m_search->setObjectName(QStringLiteral("conversationSearchField"));
    m_search->setPlaceholder(QStringLiteral("搜索"));
    m_search->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    m_search->setBackgroundColor(QColor(0xf0, 0xf0, 0xf0));
    m_search->setTextChangedAction([this](const QString &) { reload(); });
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("conversationsTableView"));
    m_table->setSeparatorInset(66);
    m_table->registerCell(kCellId, [] { return new ConversationCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // The same table kept as a plain QWidget pointer, which eventFilter can still use while the
    // table is being torn down.
    m_previewArea = m_table.data();
    m_table->installEventFilter(this);
    // The destructor removes this handler by the same key. The guard ties the callback to this
    // controller's life.
    if (auto kit = m_kit.lock())
        kit->conversationService().listChangedHandlers().add(description(), 1, m_life.guard([this] { reload(); }));
    layoutContent();
    reload();
    if (m_didLoad)
        m_didLoad();
}

void IMConversationListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Times are worded relative to today and avatars come from cached profiles, so both can be out
    // of date after the page was away.
    reload();
}

void IMConversationListViewController::viewDidLayoutSubviews() {
    layoutContent();
}

void IMConversationListViewController::layoutContent() {
    // Layout can be asked for before viewDidLoad has built the widgets. The search field is
    // created before the table, so this one check covers both.
    if (!m_table)
        return;
    const QRect bounds = view()->rect();
    m_search->setFrame(QRectF(8, 6, bounds.width() - 16, 30));
    m_table->setGeometry(0, 42, bounds.width(), bounds.height() - 42);
    if (m_empty)
        m_empty->move((bounds.width() - m_empty->width()) / 2, (bounds.height() - m_empty->height()) / 2);
}

// The page view becomes the parent of the new widget, and the former one is destroyed unless the
// same widget is passed again. Null just removes it. QWidget::setParent hides a widget, so its
// visibility is set afterwards.
void IMConversationListViewController::setViewForEmptyList(QWidget *emptyView) {
    if (m_empty && m_empty != emptyView)
        m_empty->deleteLater();
    m_empty = emptyView;
    if (emptyView) {
        emptyView->setParent(view());
        layoutContent();
        emptyView->setVisible(m_rows.isEmpty());
    }
}

ui::TextField *IMConversationListViewController::searchField() const {
    return m_search;
}

bool IMConversationListViewController::isSearchActive() const {
    return m_search && (!m_search->text().isEmpty() || m_search->isEditing());
}

// Returns the stored name if there is one, else whatever conversationTitle can give at once. When
// the name arrives it is stored before reload(), because the reload calls this method again and
// must find it. The QPointer covers an answer that comes after the page is gone.
QString IMConversationListViewController::titleFor(const IMConversationPtr &c) {
    auto kit = m_kit.lock();
    if (!kit || !c)
        return QString();
    const QString id = c->conversationId();
    if (m_titles.contains(id))
        return m_titles.value(id);
    QPointer<IMConversationListViewController> self(this);
    return conversationTitle(*kit, c, [self, id](const QString &name) {
        if (!self)
            return;
        self->m_titles.insert(id, name);
        self->reload();
    });
}

QString IMConversationListViewController::previewFor(const IMConversationPtr &c) {
    QString text = c ? c->latestContent() : QString();
    auto kit = m_kit.lock();
    const IMMessagePtr last = c && c->count() > 0 ? c->objectAt(c->count() - 1) : nullptr;
    // Only the newest message's author is looked for in the text. If the content is "u7 joined"
    // and u7 is known as Alice, the row reads "Alice joined".
    const QString person = last ? last->author.personId : QString();
    // A notice written with its sender's account id ("…邀请你加入群…") reads with their name.
    if (!kit || person.isEmpty() || !text.contains(person))
        return text;
    const QString name = kit->contactService().displayNameFor(person);
    // Getting the id back means that no name is known yet. The text is then returned unchanged,
    // and the row is redrawn once the name has been fetched.
    if (name != person)
        return text.replace(person, name);
    QPointer<IMConversationListViewController> self(this);
    askForName(*kit, last->author, m_askedNames, this, [self] {
        if (self)
            self->reload();
    });
    return text;
}

// Without a kit the list becomes empty. Rows keep the service's order, and a filter of blanks
// alone is trimmed to nothing and lets every conversation through. Otherwise the title or the
// latest content must contain the filter, ignoring case.
void IMConversationListViewController::reload() {
    auto kit = m_kit.lock();
    m_rows.clear();
    if (kit) {
        const QString filter = m_search ? m_search->text().trimmed() : QString();
        for (const IMConversationPtr &c : kit->conversationService().conversations())
            if (filter.isEmpty() || titleFor(c).contains(filter, Qt::CaseInsensitive) ||
                c->latestContent().contains(filter, Qt::CaseInsensitive))
                m_rows << c;
    }
    // Comes after m_rows is complete, since the table asks this object for its row count and
    // cells.
    if (m_table)
        m_table->reloadData();
    if (m_empty)
        m_empty->setVisible(m_rows.isEmpty());
}

ui::TableViewCell *IMConversationListViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    // The cast holds because the only cells registered under this id are ConversationCells. A
    // reused cell still carries its former row, so every field is set again below.
    auto *cell = static_cast<ConversationCell *>(table->dequeueReusableCell(kCellId));
    if (!cell)
        cell = new ConversationCell;
    const IMConversationPtr c = m_rows.value(path.row);
    if (!c)
        return cell;
    auto kit = m_kit.lock();
    cell->title->setText(titleFor(c));
    cell->content->setText(previewFor(c));
    cell->time->setText(timeText(c->latestTime()));
    // 99 is shown as it is, 100 becomes "99+", and a count of 0 hides the badge.
    cell->badge->setText(c->unreadCount() > 99 ? QStringLiteral("99+") : QString::number(c->unreadCount()));
    cell->badge->setVisible(c->unreadCount() > 0);
    cell->avatar->setCornerRadius(kit ? kit->uiSettings().avatarCornerRadius : 4);
    const QPixmap fallback = namedPicture(c->type() == IMConversationType::Tribe ? QStringLiteral("IMTribeHread")
                                                                                 : QStringLiteral("demo_head_120"));
    // Set first so that a reused cell does not keep the former conversation's picture while a
    // better one is looked up.
    cell->avatar->setImage(fallback);
    if (kit && (c->type() == IMConversationType::P2P || c->type() == IMConversationType::Feedback)) {
        const auto profile = kit->contactService().cachedProfile(c->person().personId);
        if (profile && !profile->avatarUrl.isEmpty())
            cell->avatar->setImageUrl(profile->avatarUrl, fallback);
    } else if (kit && c->isCustom() && kit->profileProviders().customConversation) {
        // The provider may answer after the cell has been destroyed; the QPointer is then null and
        // the answer is dropped.
        QPointer<ui::ImageView> avatar(cell->avatar);
        kit->profileProviders().customConversation(c->conversationId(), [avatar](bool ok, const IMProfileItem &item) {
            if (avatar && ok && !item.avatarName.isEmpty())
                avatar->setImage(namedPicture(item.avatarName));
        });
    }
    // The badge's width depends on the text just set, so the frames are worked out again.
    cell->layoutSubviews();
    // Presses on a row reach the cell, not the table, so the long press has to be watched here
    // too. Qt keeps one entry per filter object, so repeating this for a reused cell does not
    // deliver events twice.
    cell->installEventFilter(this);
    return cell;
}

void IMConversationListViewController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    table->deselectRow(path, true);
    if (const IMConversationPtr c = m_rows.value(path.row); c && m_select)
        m_select(c);
}

void IMConversationListViewController::commitDelete(ui::TableView *, const ui::IndexPath &path) {
    auto kit = m_kit.lock();
    // m_rows is left alone here; the handler added in viewDidLoad rebuilds it when the service
    // reports the change.
    if (const IMConversationPtr c = m_rows.value(path.row); c && kit)
        kit->conversationService().removeConversation(c->conversationId());
}

// Previews

void IMConversationListViewController::registerForPreviewing(IMPreviewingDelegate *delegate, QWidget *sourceView) {
    m_previewing = delegate;
    m_context.sourceView = sourceView;
}

bool IMConversationListViewController::eventFilter(QObject *watched, QEvent *event) {
    // The table and its cells also send events while they are torn down, when they are
    // plain widgets: they are looked at as such.
    QWidget *table = m_previewArea;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (table && widget && (widget == table || table->isAncestorOf(widget)) && m_previewing) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // previewAt expects table coordinates, so a press on a cell is mapped. The condition
            // above guarantees that the table is an ancestor, as mapTo requires.
            m_pressAt = widget == table ? at : widget->mapTo(table, at);
            m_pressTimer.after(kLongPressMs, m_life.guard([this] { previewAt(m_pressAt); }));
        } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove) {
            // Letting go or moving before 500 ms have passed ends the long press. The event is
            // still passed on, so taps and scrolling are not swallowed.
            if (event->type() == QEvent::MouseButtonRelease || m_pressTimer.isActive())
                m_pressTimer.cancel();
        }
    }
    return ui::ViewController::eventFilter(watched, event);
}

ui::ViewController *IMConversationListViewController::previewAt(const QPoint &location) {
    if (!m_previewing || !isViewLoaded())
        return nullptr;
    // An open preview is dropped before the delegate is asked, so it is gone even if no new page
    // comes back.
    dismissPreview();
    ui::ViewController *page = m_previewing->previewingContextViewControllerForLocation(m_context, location);
    if (!page)
        return nullptr;
    m_previewed = page;
    page->setParent(this); // kept until opened or let go
    m_previewActions = s_previewActions ? s_previewActions(page) : QList<IMPreviewAction>();
    auto *overlay = new ui::View(view()->window());
    overlay->setObjectName(QStringLiteral("previewOverlayView"));
    overlay->setBackgroundColor(QColor(0, 0, 0, 140));
    overlay->setGeometry(overlay->parentWidget()->rect());
    const QRect area = overlay->rect();
    QWidget *pageView = page->view();
    pageView->setParent(overlay);
    // Leaves room for the buttons: in a window 640 high with two actions the page is 640 - 100 -
    // 88 = 452 high and ends at 491. The buttons start at 501 and 545, each 40 high with a gap of
    // 4.
    pageView->setGeometry(20, 40, area.width() - 40, area.height() - 100 - 44 * int(m_previewActions.size()));
    pageView->show();
    // Created after the page view and with the same geometry, so it lies on top and takes the taps
    // that would otherwise reach the page's own controls.
    auto *commit = new ui::View(overlay);
    commit->setObjectName(QStringLiteral("previewCommitView"));
    commit->setGeometry(pageView->geometry());
    commit->setTapAction(m_life.guard([this] { commitPreview(); }));
    int y = pageView->geometry().bottom() + 10;
    for (const IMPreviewAction &action : std::as_const(m_previewActions)) {
        auto *button = new ui::Button(action.title, overlay);
        button->setObjectName(QStringLiteral("previewActionButton"));
        button->setBackgroundColor(Qt::white);
        button->setTitleColor(action.style == IMPreviewAction::Style::Destructive ? QColor(0xff, 0x3b, 0x30)
                                                                                  : QColor(0x00, 0x7a, 0xff));
        button->setCornerRadius(8);
        button->setFrame(QRectF(20, y, area.width() - 40, 40));
        const QString title = action.title;
        button->addAction(m_life.guard([this, title] { runPreviewAction(title); }));
        y += 44;
    }
    overlay->show();
    overlay->raise();
    m_previewOverlay = overlay;
    return page;
}

QStringList IMConversationListViewController::previewActionTitles() const {
    QStringList out;
    for (const IMPreviewAction &a : m_previewActions)
        out << a.title;
    return out;
}

void IMConversationListViewController::runPreviewAction(const QString &title) {
    // The handler is copied out because dismissPreview clears the list that holds it. If two
    // actions share a title, the later one runs; an unknown title only closes the preview. The
    // page is released with deleteLater, so it still exists while the handler runs.
    std::function<void()> handler;
    for (const IMPreviewAction &a : std::as_const(m_previewActions))
        if (a.title == title)
            handler = a.handler;
    dismissPreview();
    if (handler)
        handler();
}

void IMConversationListViewController::commitPreview() {
    QPointer<ui::ViewController> page = m_previewed;
    if (!page || !m_previewing)
        return;
    // The page's view must leave the overlay first, or it would be destroyed together with it.
    page->view()->setParent(nullptr);
    if (m_previewOverlay)
        m_previewOverlay->deleteLater();
    m_previewOverlay = nullptr;
    // Forgetting the page and clearing its parent hands it over to the delegate: a later
    // dismissPreview can no longer delete it. All preview state is reset before the delegate is
    // called, so it may start or dismiss a preview itself.
    m_previewed = nullptr;
    m_previewActions.clear();
    page->setParent(nullptr);
    m_previewing->previewingContextCommitViewController(m_context, page);
}

// Does nothing harmful when no preview is open. Deletion is deferred because the call can come
// from a button inside the overlay, which must survive its own click.
void IMConversationListViewController::dismissPreview() {
    if (m_previewOverlay)
        m_previewOverlay->deleteLater();
    m_previewOverlay = nullptr;
    if (m_previewed)
        m_previewed->deleteLater();
    m_previewed = nullptr;
    m_previewActions.clear();
}

} // namespace kits
