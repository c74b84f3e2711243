#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

class Button;
class TextField;
class ViewController;
class Window;

// An alert (a centred box) or an action sheet (buttons from the bottom), shown in the
// window's overlay layer. Presenting never blocks: the caller goes on at once and the
// chosen action's handler runs later, after the alert has closed. A closed alert
// deletes itself on the next turn of the main queue.
class AlertController : public QObject {
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };
    enum class ActionStyle { Default, Cancel, Destructive };
    struct Action {
        QString title;
        ActionStyle style = ActionStyle::Default;
        std::function<void()> handler;
    };

    explicit AlertController(const QString &title, const QString &message, Style style = Style::Alert,
                             QObject *parent = nullptr);
    ~AlertController() override;

    void addAction(const QString &title, ActionStyle style = ActionStyle::Default, std::function<void()> handler = {});
    // Alerts only; `configure` sets the new field up (placeholder, secure entry...).
    TextField *addTextField(const std::function<void(TextField *)> &configure = {});
    QList<TextField *> textFields() const;

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    Style style() const { return m_style; }
    QList<Action> actions() const { return m_actions; }
    QStringList actionTitles() const;

    // In the given window, else the key window. Without any window the alert cannot
    // show: it is deleted and no handler ever runs.
    void present(Window *window = nullptr);
    // In the window of the given controller.
    void present(ViewController *from);
    bool isShowing() const { return m_showing; }
    // What a tap on the action's button does: close, then run its handler.
    void pressAction(int index);
    // Closes without running any handler.
    void dismiss();
    // The action Enter chooses on an alert: the last plain one, else the cancel one;
    // never a destructive one. -1 when there is none.
    int defaultActionIndex() const;
    // The action Escape chooses: the cancel one (on an action sheet, as a tap outside it
    // does, closing it when it has none). -1 when there is none; -2 only closes.
    int cancelActionIndex() const;
    // What Escape does: false when there was nothing to cancel.
    bool cancel();
    // The button of an action, for tests; null when there is none of that title.
    Button *buttonForAction(const QString &title) const;
    View *view() const { return m_view; }

    // Whether an alert (not an action sheet) is on screen in any window.
    static bool isAlertShowing();
    // The alert or action sheet shown last and still showing.
    static AlertController *current();

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void layoutAlert();
    void layoutSheet();
    void close();
    Button *makeButton(int index);
    // Title and message from `y` on; answers the y below them.
    int addHeading(QWidget *parent, int y, int width, const QFont &titleFont, const QColor &color);

    QString m_title;
    QString m_message;
    Style m_style;
    QList<Action> m_actions;
    QPointer<View> m_view;
    // The same view as the event filter sees it: a view torn down sends events while only
    // its QObject part is left, which must not be reached through its own type.
    QPointer<QObject> m_watched;
    QPointer<View> m_panel;
    QList<QPointer<TextField>> m_fields;
    QList<QPointer<Button>> m_buttons;
    bool m_showing = false;
    bool m_done = false;
};

} // namespace ui
