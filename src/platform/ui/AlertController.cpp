/*
 * Shows an alert or a bottom action sheet over a window and runs the handler of the action the
 * user picks. present() puts the dimmed view on the window and build() fills its panel, choosing
 * the layout by style; actions or fields added while it is up cause a rebuild. Buttons and Enter
 * lead to pressAction(), and cancel() leads there or to dismiss(). Both end in close(), which
 * hides the view and schedules the object's deletion, so an instance can be shown only once.
 */
#include "platform/ui/AlertController.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>

namespace ui {

namespace {

// Alerts on screen in the order they were presented; current() relies on that order. The entries
// turn null if an alert is destroyed.
QList<QPointer<AlertController>> &showingAlerts() {
    static QList<QPointer<AlertController>> list;
    return list;
}

constexpr int kAlertWidth = 270;
constexpr int kAlertButtonHeight = 44;
constexpr int kSheetButtonHeight = 57;
constexpr int kSheetMargin = 8;
const QColor kSystemBlue(0x00, 0x7a, 0xff);
const QColor kDestructiveRed(0xff, 0x3b, 0x30);
const QColor kSeparator(0, 0, 0, 40);

View *separator(QWidget *parent, const QRect &frame) {
    auto *line = new View(parent);
    line->setBackgroundColor(kSeparator);
    line->setUserInteractionEnabled(false);
    line->setGeometry(frame);
    line->show();
    return line;
}

Label *textLabel(QWidget *parent, const QString &text, const QFont &font, const QColor &color, int width) {
    auto *label = new Label(text, parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignCenter);
    label->setNumberOfLines(0);
    label->resize(width, 0);
    label->sizeToFit();
    // Keeps the height found by sizeToFit() but restores the full width, so the text is centred
    // across the whole column.
    label->resize(width, label->height());
    label->show();
    return label;
}

} // namespace

AlertController::AlertController(const QString &title, const QString &message, Style style, QObject *parent)
    : QObject(parent), m_title(title), m_message(message), m_style(style) {
    m_view = new View;
    m_view->setObjectName(style == Style::Alert ? QStringLiteral("alertView") : QStringLiteral("actionSheetView"));
    // Enter reaches it from the alert's text fields too, which leave the key to their parents.
    m_view->installEventFilter(this);
    m_watched = m_view.data();
    m_view->setBackgroundColor(QColor(0, 0, 0, 102));
    m_view->hide();
    m_panel = new View(m_view);
    m_panel->setTapAction([] {}); // a tap on the panel between buttons neither chooses nor closes
    // The view holds the tap action, so the action checks that the alert still exists instead of
    // trusting a bare this.
    QPointer<AlertController> self(this);
    m_view->setTapAction([self] {
        // Outside an action sheet: its cancel action, or just closing when it has none.
        if (self && self->m_style == Style::ActionSheet)
            self->cancel();
    });
}

AlertController::~AlertController() {
    showingAlerts().removeAll(this);
    // Also clears entries whose alert has already gone.
    showingAlerts().removeAll(nullptr);
    // The view is created without a parent, so the alert deletes it itself.
    delete m_view.data();
}

void AlertController::addAction(const QString &title, ActionStyle style, std::function<void()> handler) {
    // Actions are only ever appended. Buttons remember an index into this list, so removing or
    // reordering entries would make them run the wrong handler.
    m_actions.append({title, style, std::move(handler)});
    if (m_showing)
        build();
}

// Only alerts have text fields; an action sheet gets null. The panel owns the returned field, so
// the caller must not delete it.
TextField *AlertController::addTextField(const std::function<void(TextField *)> &configure) {
    if (m_style != Style::Alert)
        return nullptr;
    auto *field = new TextField(m_panel);
    field->setObjectName(QStringLiteral("alertTextField%1").arg(m_fields.size()));
    field->setBorderStyle(TextField::BorderStyle::Line);
    field->setFont(Font::systemFont(13));
    // Runs after the defaults, so the caller can override the font or border. Position and size
    // are set later by the layout.
    if (configure)
        configure(field);
    m_fields.append(field);
    if (m_showing)
        build();
    return field;
}

QList<TextField *> AlertController::textFields() const {
    QList<TextField *> out;
    for (const auto &f : m_fields) {
        if (f)
            out.append(f);
    }
    return out;
}

QStringList AlertController::actionTitles() const {
    QStringList out;
    for (const auto &a : m_actions)
        out.append(a.title);
    return out;
}

void AlertController::present(ViewController *from) {
    present(from ? from->window() : nullptr);
}

void AlertController::present(Window *window) {
    // A second call while showing, or after closing, does nothing.
    if (m_showing || m_done)
        return;
    Window *w = window ? window : Window::keyWindow();
    // With no window the alert is used up: it is scheduled for deletion without emitting closed()
    // or running a handler.
    if (!w) {
        qCWarning(lcUi) << "alert: no window to show" << m_title;
        m_done = true;
        deleteSoon(this);
        return;
    }
    // From here the window owns the alert, which is destroyed with it at the latest.
    setParent(w);
    m_showing = true;
    showingAlerts().append(this);
    // Must precede build(), because both layouts place the panel from the view's size.
    m_view->setGeometry(w->rect());
    build();
    w->addOverlay(m_view);
    // Something inside the view needs the focus, or Enter would not reach eventFilter().
    if (TextField *first = textFields().value(0))
        first->becomeFirstResponder();
    else
        m_view->setFocus();
}

// Returns the y just below the last label, or the given y when both texts are empty. Labels start
// at x = 16, so callers pass the parent's width less 32.
int AlertController::addHeading(QWidget *parent, int y, int width, const QFont &titleFont, const QColor &color) {
    if (!m_title.isEmpty()) {
        Label *t = textLabel(parent, m_title, titleFont, color, width);
        t->setObjectName(QStringLiteral("alertTitleLabel"));
        t->move(16, y);
        y += t->height();
    }
    if (!m_message.isEmpty()) {
        if (!m_title.isEmpty())
            y += 4;
        Label *m = textLabel(parent, m_message, Font::systemFont(13), color, width);
        m->setObjectName(QStringLiteral("alertMessageLabel"));
        m->move(16, y);
        y += m->height();
    }
    return y;
}

// The button carries the action's index, not its title, so two actions with the same title still
// run their own handlers.
Button *AlertController::makeButton(int index) {
    const Action &a = m_actions[index];
    auto *b = new Button(a.title, m_panel);
    b->setObjectName(QStringLiteral("alertButton%1").arg(index));
    const bool sheet = m_style == Style::ActionSheet;
    b->setFont(a.style == ActionStyle::Cancel ? Font::boldSystemFont(sheet ? 18 : 17)
                                              : Font::systemFont(sheet ? 18 : 17));
    b->setTitleColor(a.style == ActionStyle::Destructive ? kDestructiveRed : kSystemBlue);
    QPointer<AlertController> self(this);
    b->addAction([self, index] {
        if (self)
            self->pressAction(index);
    });
    b->show();
    return b;
}

void AlertController::build() {
    // Rebuilt whole: labels and buttons belong to the panel, text fields are kept.
    const auto kids = m_panel->children();
    for (QObject *o : kids) {
        auto *w = qobject_cast<QWidget *>(o);
        // Fields stay so that typed text and focus survive a rebuild. A sheet's grouped buttons go
        // with the group that holds them.
        if (!w || qobject_cast<TextField *>(w))
            continue;
        w->hide();
        // The old widget lives on until its deferred deletion; without a name it can't be found in
        // place of its successor.
        w->setObjectName(QString());
        deleteSoon(w);
    }
    m_buttons.clear();
    if (m_style == Style::Alert)
        layoutAlert();
    else
        layoutSheet();
}

void AlertController::layoutAlert() {
    // 270 less 16 on each side gives 238.
    const int inner = kAlertWidth - 32;
    m_panel->setBackgroundColor(QColor(0xf9, 0xf9, 0xf9));
    m_panel->setCornerRadius(13);
    int y = addHeading(m_panel, 20, inner, Font::boldSystemFont(17), Qt::black);
    for (const auto &f : std::as_const(m_fields)) {
        if (!f)
            continue;
        y += 12;
        f->setGeometry(16, y, inner, 28);
        f->show();
        // Advances 6 less than the field's height, which the next gap makes up. With the heading
        // ending at 60, the first field covers 72 to 100 and y becomes 94; the second starts at
        // 106, 6 below the first.
        y += 28 - 6;
    }
    y += 20;

    const int count = int(m_actions.size());
    if (count == 2) {
        // Two buttons share a row, the cancel one on the left.
        const int cancelFirst = m_actions[1].style == ActionStyle::Cancel ? 1 : 0;
        const int order[2] = {cancelFirst, 1 - cancelFirst};
        separator(m_panel, QRect(0, y, kAlertWidth, 1));
        separator(m_panel, QRect(kAlertWidth / 2, y, 1, kAlertButtonHeight));
        QList<QPointer<Button>> byIndex(2);
        for (int slot = 0; slot < 2; ++slot) {
            Button *b = makeButton(order[slot]);
            b->setGeometry(slot * kAlertWidth / 2, y, kAlertWidth / 2, kAlertButtonHeight);
            // Stored by action index, not by position on screen, because buttonForAction() matches
            // the list against m_actions.
            byIndex[order[slot]] = b;
        }
        m_buttons = byIndex;
        y += kAlertButtonHeight;
    } else {
        // One under the other; cancel actions last.
        QList<int> order;
        // Two passes keep the order of adding within each group: Cancel, A, B gives the order 1,
        // 2, 0.
        for (int i = 0; i < count; ++i) {
            if (m_actions[i].style != ActionStyle::Cancel)
                order.append(i);
        }
        for (int i = 0; i < count; ++i) {
            if (m_actions[i].style == ActionStyle::Cancel)
                order.append(i);
        }
        QList<QPointer<Button>> byIndex(count);
        for (int i : order) {
            separator(m_panel, QRect(0, y, kAlertWidth, 1));
            Button *b = makeButton(i);
            b->setGeometry(0, y, kAlertWidth, kAlertButtonHeight);
            byIndex[i] = b;
            y += kAlertButtonHeight;
        }
        m_buttons = byIndex;
    }
    // By now y is the panel's full height. It is centred but never starts above 20: a panel of 200
    // in a view of 667 starts at 233, while one of 300 in a view of 200 starts at 20.
    m_panel->setGeometry((m_view->width() - kAlertWidth) / 2, std::max(20, (m_view->height() - y) / 2), kAlertWidth, y);
    m_panel->show();
}

void AlertController::layoutSheet() {
    const int width = m_view->width() - 2 * kSheetMargin;
    m_panel->setBackgroundColor(Qt::transparent);
    m_panel->setCornerRadius(0);
    auto *group = new View(m_panel);
    group->setBackgroundColor(QColor(0xf9, 0xf9, 0xf9));
    group->setCornerRadius(13);
    // The group covers the panel's upper part, so it needs the same empty tap action.
    group->setTapAction([] {});
    group->show();
    int y = 0;
    // Without a heading y stays 0, which also leaves out the line above the first button.
    if (!m_title.isEmpty() || !m_message.isEmpty())
        y = addHeading(group, 14, width - 32, Font::boldSystemFont(13), QColor(0x8f, 0x8f, 0x8f)) + 14;
    QList<QPointer<Button>> byIndex(m_actions.size());
    int cancelIndex = -1;
    for (int i = 0; i < m_actions.size(); ++i) {
        // Only the first cancel action gets the separate button at the bottom; a further one stays
        // in the group as an ordinary row.
        if (m_actions[i].style == ActionStyle::Cancel && cancelIndex < 0) {
            cancelIndex = i;
            continue;
        }
        if (y > 0)
            separator(group, QRect(0, y, width, 1));
        Button *b = makeButton(i);
        b->setParent(group);
        b->setGeometry(0, y, width, kSheetButtonHeight);
        // Needed again because setParent() hides a widget.
        b->show();
        byIndex[i] = b;
        y += kSheetButtonHeight;
    }
    group->setGeometry(0, 0, width, y);
    // A sheet with nothing but a cancel action has no group to show, and the gap below is left out
    // as well.
    group->setVisible(y > 0);
    int total = y;
    if (cancelIndex >= 0) {
        if (total > 0)
            total += kSheetMargin;
        Button *b = makeButton(cancelIndex);
        b->setBackgroundColor(Qt::white);
        b->setCornerRadius(13);
        b->setGeometry(0, total, width, kSheetButtonHeight);
        byIndex[cancelIndex] = b;
        total += kSheetButtonHeight;
    }
    m_buttons = byIndex;
    // Anchored to the bottom. Two actions and a cancel without heading make 114 + 8 + 57 = 179, so
    // in a view of 667 the panel starts at 480.
    m_panel->setGeometry(kSheetMargin, m_view->height() - total - kSheetMargin, width, total);
    m_panel->show();
}

// Returns the first match when titles repeat. Before the first build there are no buttons, so the
// result is null.
Button *AlertController::buttonForAction(const QString &title) const {
    for (int i = 0; i < m_actions.size() && i < m_buttons.size(); ++i) {
        if (m_actions[i].title == title && m_buttons[i])
            return m_buttons[i];
    }
    return nullptr;
}

void AlertController::pressAction(int index) {
    if (!m_showing || index < 0 || index >= m_actions.size())
        return;
    // A copy, so the handler can still run if something connected to closed() deletes the alert.
    const Action action = m_actions[index];
    // Closing comes before the handler, so a handler that presents another alert finds this one no
    // longer showing. It also makes a second press do nothing.
    close();
    emit closed();
    if (action.handler)
        action.handler();
}

// The action for Enter: the last Default one, else the last Cancel one, else -1. Destructive
// actions are never chosen, and a sheet has no default at all.
int AlertController::defaultActionIndex() const {
    if (m_style != Style::Alert)
        return -1;
    int cancel = -1;
    for (int i = int(m_actions.size()) - 1; i >= 0; --i) {
        if (m_actions[i].style == ActionStyle::Default)
            return i;
        if (m_actions[i].style == ActionStyle::Cancel && cancel < 0)
            cancel = i;
    }
    return cancel;
}

// Besides an index there are two special results: -2 means a sheet that may simply close, -1 an
// alert that has to stay open until an action is chosen.
int AlertController::cancelActionIndex() const {
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style == ActionStyle::Cancel)
            return i;
    }
    return m_style == Style::ActionSheet ? -2 : -1;
}

// Returns false when nothing was closed, either because the alert isn't showing or because it has
// no cancel action.
bool AlertController::cancel() {
    if (!m_showing)
        return false;
    const int index = cancelActionIndex();
    if (index >= 0)
        pressAction(index);
    else if (index == -2)
        dismiss();
    return index != -1;
}

bool AlertController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_watched.data() && event->type() == QEvent::KeyPress && m_showing) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int index = defaultActionIndex();
        // Return and the keypad's Enter are separate keys in Qt. With no default action the event
        // passes on unhandled.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && index >= 0) {
            pressAction(index);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Closes without running any action's handler; closed() is still emitted.
void AlertController::dismiss() {
    if (!m_showing)
        return;
    close();
    emit closed();
}

// Does not check m_showing itself; both callers do so first and emit closed() afterwards.
void AlertController::close() {
    m_showing = false;
    m_done = true;
    // Removed now and not at deletion, so current() and isAlertShowing() stop counting it at once.
    showingAlerts().removeAll(this);
    if (m_view)
        m_view->hide();
    // Handlers may still read the text fields: the alert goes on the next turn.
    deleteSoon(this);
}

// Action sheets don't count here, though current() does return them.
bool AlertController::isAlertShowing() {
    for (const auto &a : showingAlerts()) {
        if (a && a->m_showing && a->m_style == Style::Alert)
            return true;
    }
    return false;
}

AlertController *AlertController::current() {
    const auto &list = showingAlerts();
    // Walks from the end, so the most recently presented alert or sheet wins.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (*it && (*it)->m_showing)
            return *it;
    }
    return nullptr;
}

} // namespace ui
