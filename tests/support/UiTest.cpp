/*
 * Drives widgets as a user would and reads back what they show. Taps and keys are sent as
 * synthetic Qt events after checks that the target can take them; a failed check records a
 * GoogleTest failure and returns false, so callers can wrap these calls in ASSERT_TRUE. Lookups
 * return null or an empty result instead and leave the verdict to the test. Presses on alert
 * buttons go through tap(), so they obey the same rules about hidden and covered widgets.
 */
#include "UiTest.h"

#include "AppTest.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

namespace test {

namespace {

QString describe(const QWidget *w) {
    if (!w)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// isVisibleTo() looks at the widget and its parents below the window, so a hidden parent counts as
// hidden while the window itself need not be on screen. Null is not shown.
bool shown(const QWidget *w) {
    return w && w->isVisibleTo(w->window()) && !w->isHidden();
}

void sendMouse(QWidget *target, QEvent::Type type, const QPointF &local) {
    const QPointF global = target->mapToGlobal(local);
    // On release the left button is the cause of the event but no longer held, so buttons() must
    // be empty, as Qt reports for a real mouse.
    QMouseEvent event(type, local, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The checks apply to the outer control, while the keys go to the inner editor that holds the
// text.
bool typeInto(QWidget *editor, QWidget *control, const QString &text) {
    if (!shown(control)) {
        ADD_FAILURE() << "typeText: " << describe(control).toStdString() << " is not on screen";
        return false;
    }
    if (!control->isEnabled()) {
        ADD_FAILURE() << "typeText: " << describe(control).toStdString() << " is disabled";
        return false;
    }
    editor->setFocus(Qt::OtherFocusReason);
    // A key handler may delete the editor; typing then stops with false and records no failure of
    // its own.
    QPointer<QWidget> guard(editor);
    for (const QChar ch : text) {
        if (!guard)
            return false;
        // Qt's key codes for Latin letters are those of the capitals: 'a' is sent as key 0x41 with
        // the text "a". Other signs go as Key_unknown, and the editor takes them from the text.
        const int key = ch.isDigit() || ch.isLetter() ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &release);
    }
    return true;
}

} // namespace

QWidget *findWidget(QWidget *root, const QString &objectName) {
    return find<QWidget>(root, objectName);
}

QWidget *findByText(QWidget *root, const QString &text) {
    if (!root)
        return nullptr;
    // The root is looked at first and may match even when hidden; its descendants must be shown.
    QList<QWidget *> candidates{root};
    candidates += root->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(candidates)) {
        if (!shown(w) && w != root)
            continue;
        // A widget without a "text" property gives an invalid value, so a search for an empty text
        // does not match it.
        const QVariant value = w->property("text");
        if (value.isValid() && value.toString() == text)
            return w;
    }
    return nullptr;
}

bool tapAt(QWidget *widget, const QPointF &pos) {
    if (!widget) {
        ADD_FAILURE() << "tap: no widget";
        return false;
    }
    if (!shown(widget)) {
        ADD_FAILURE() << "tap: " << describe(widget).toStdString() << " is not on screen";
        return false;
    }
    // Qt hands a real click on such a widget to whatever lies below it, while an event sent
    // directly would still arrive, so the tap is refused.
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        ADD_FAILURE() << "tap: " << describe(widget).toStdString() << " takes no touches (no tap action)";
        return false;
    }
    // Deliver where a real click lands: the deepest widget at that point, which must
    // be the widget itself or lie inside it.
    QWidget *top = widget->window();
    const QPoint inTop = widget->mapTo(top, pos.toPoint());
    QWidget *hit = top->childAt(inTop);
    if (!hit)
        hit = top;
    if (hit != widget && !widget->isAncestorOf(hit)) {
        ADD_FAILURE() << "tap: " << describe(widget).toStdString() << " is covered by " << describe(hit).toStdString();
        return false;
    }
    // The point is converted again for the widget hit. With the target at (10, 20) in the window
    // and a child at (12, 22), a tap at (5, 5) is (15, 25) in the window and (3, 3) in the child.
    const QPointF local = hit->mapFrom(top, inTop);
    // The press may close the page and delete the widget; the release is then dropped and the tap
    // still counts as done.
    QPointer<QWidget> guard(hit);
    sendMouse(hit, QEvent::MouseButtonPress, local);
    if (guard)
        sendMouse(guard, QEvent::MouseButtonRelease, local);
    return true;
}

bool tap(QWidget *widget) {
    if (!widget) {
        ADD_FAILURE() << "tap: no widget";
        return false;
    }
    // The floating-point rectangle gives the exact middle: a 95 by 50 widget is tapped at (47.5,
    // 25).
    return tapAt(widget, QRectF(widget->rect()).center());
}

bool typeText(ui::TextField *field, const QString &text) {
    if (!field) {
        ADD_FAILURE() << "typeText: no field";
        return false;
    }
    return typeInto(field->lineEdit(), field, text);
}

ui::TableViewCell *cellAt(ui::TableView *table, int section, int row) {
    if (!table)
        return nullptr;
    const ui::IndexPath path(section, row);
    // Scrolling and a round of events come before the lookup, so that a row outside the visible
    // part can get its cell.
    table->scrollToRow(path, ui::CollectionViewBase::ScrollPosition::Middle);
    processEvents();
    return table->cellForRow(path);
}

bool pressReturn(ui::TextField *field) {
    if (!field || !shown(field)) {
        ADD_FAILURE() << "pressReturn: no field on screen";
        return false;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field->lineEdit(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field->lineEdit(), &release);
    return true;
}

bool typeText(ui::TextView *view, const QString &text) {
    if (!view) {
        ADD_FAILURE() << "typeText: no text view";
        return false;
    }
    return typeInto(view->textEdit(), view, text);
}

std::optional<AlertInfo> currentAlert() {
    ui::AlertController *alert = ui::AlertController::current();
    if (!alert)
        return std::nullopt;
    return AlertInfo{alert->title(), alert->message(), alert->actionTitles(),
                     alert->style() == ui::AlertController::Style::ActionSheet};
}

bool pressAlertButton(const QString &title) {
    ui::AlertController *alert = ui::AlertController::current();
    if (!alert) {
        ADD_FAILURE() << "pressAlertButton(" << title.toStdString() << "): no alert is showing";
        return false;
    }
    ui::Button *button = alert->buttonForAction(title);
    if (!button) {
        ADD_FAILURE() << "pressAlertButton: the alert \"" << alert->title().toStdString() << "\" has no button \""
                      << title.toStdString()
                      << "\" (it has: " << alert->actionTitles().join(QStringLiteral(", ")).toStdString() << ")";
        return false;
    }
    return tap(button);
}

QString currentTipText() {
    return ui::Toast::currentText();
}

bool isHudShowing(QWidget *view) {
    return ui::ProgressHUD::hudFor(view) != nullptr;
}

} // namespace test
