/*
 * Compares each change with the last accepted text by length, then restores, cuts or accepts it.
 */
#include "posts/JQXTextLimit.h"

#include "platform/ui/TextView.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <memory>

namespace {
void putBack(ui::TextView *box, const QString &text) {
    box->setText(text);
    box->textEdit()->moveCursor(QTextCursor::End);
}
} // namespace

void JQXTextLimit::attach(ui::TextView *box, int limit, std::function<void()> refused) {
    if (!box)
        return;
    auto last = std::make_shared<QString>(box->text());
    QPointer<ui::TextView> weak(box);
    // With a limit of 5, typing into "abcde" restores it and runs refused, while pasting "defg"
    // after "abc" keeps "abcde" without an alert. A same-length replacement is no insertion and
    // passes.
    box->setTextChangedAction([weak, limit, refused, last](const QString &text) {
        if (!weak)
            return;
        const bool inserted = text.size() > last->size();
        if (inserted && last->size() >= limit) {
            putBack(weak, *last);
            if (refused)
                refused();
            return;
        }
        if (text.size() > limit) {
            putBack(weak, text.left(limit));
            return;
        }
        *last = text;
    });
}
