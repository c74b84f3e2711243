/*
 * Wraps a borderless QPlainTextEdit in a View as a multi-line input with placeholder, insets and a
 * length limit. Typing and setText both arrive through textChanged in onChanged, which cuts the
 * text to the limit, updates the stream and then runs the change action. heightThatFits lays the
 * text out separately, so measuring for some width leaves the editor untouched.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Font.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextLayout>

#include <cmath>

namespace ui {

TextView::TextView(QWidget *parent) : View(parent) {
    setFont(Font::systemFont(15));
    setBackgroundColor(Qt::white);
    m_edit = new QPlainTextEdit(this);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::PlaceholderText, QColor(0xc7, 0xc7, 0xcd));
    m_edit->setPalette(pal);
    m_edit->viewport()->setAutoFillBackground(false);
    setFocusProxy(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &TextView::onChanged);
    resize(200, 100);
}

TextView::~TextView() {
    // The editor is a child and is deleted only by the base class, after this class's members are
    // gone, so its signals must be cut off first.
    disconnect(m_edit, nullptr, this, nullptr);
}

QString TextView::text() const {
    return m_edit->toPlainText();
}

void TextView::setText(const QString &text) {
    m_edit->setPlainText(m_maxLength > 0 ? text.left(m_maxLength) : text);
}

void TextView::setPlaceholder(const QString &placeholder) {
    m_edit->setPlaceholderText(placeholder);
}

QString TextView::placeholder() const {
    return m_edit->placeholderText();
}

void TextView::setTextColor(const QColor &color) {
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Text, color);
    m_edit->setPalette(pal);
}

void TextView::setEditable(bool editable) {
    m_edit->setReadOnly(!editable);
}

bool TextView::isEditable() const {
    return !m_edit->isReadOnly();
}

void TextView::setMaxLength(int length) {
    m_maxLength = std::max(0, length);
    // QPlainTextEdit has no length limit of its own; running the check here cuts text that is
    // already too long.
    onChanged();
}

void TextView::setContentInset(const QMargins &insets) {
    m_insets = insets;
    m_edit->setGeometry(rect().marginsRemoved(m_insets));
}

// Lines are laid out as the edit lays them out: each paragraph wrapped at the text's
// width, every line with its leading, the document's margin around them.
qreal TextView::heightThatFits(qreal width) const {
    // An empty view is measured by its placeholder, so that a long one fits too.
    const QString text = m_edit->toPlainText().isEmpty() ? m_edit->placeholderText() : m_edit->toPlainText();
    const qreal margin = m_edit->document()->documentMargin();
    // A width of 200 with side insets of 10 and a document margin of 4 leaves 172 for the text.
    const qreal textWidth = std::max<qreal>(1, width - m_insets.left() - m_insets.right() - 2 * margin);
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setWrapMode(m_edit->wordWrapMode());
    qreal height = 0;
    // Empty parts are kept, so a blank line counts: "a", an empty line and "b" give three lines.
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, m_edit->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(textWidth);
            height += line.height();
        }
        layout.endLayout();
    }
    // The edit counts a line as shown only when it ends a point above the bottom margin.
    return std::ceil(height + 2 * margin + 1) + m_insets.top() + m_insets.bottom();
}

void TextView::becomeFirstResponder() {
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TextView::resignFirstResponder() {
    m_edit->clearFocus();
}

void TextView::onChanged() {
    // The setPlainText below emits textChanged again; this flag stops that nested call.
    if (m_enforcing)
        return;
    QString t = m_edit->toPlainText();
    if (m_maxLength > 0 && t.size() > m_maxLength) {
        // Cut what went past the limit, keeping the caret where typing goes on.
        m_enforcing = true;
        QTextCursor cursor = m_edit->textCursor();
        // setPlainText moves the caret to the start, so its place is saved first and held within
        // the limit: 12 becomes 10 when the limit is 10.
        const int pos = std::min<int>(cursor.position(), m_maxLength);
        t = t.left(m_maxLength);
        m_edit->setPlainText(t);
        cursor = m_edit->textCursor();
        cursor.setPosition(pos);
        m_edit->setTextCursor(cursor);
        m_enforcing = false;
    }
    // textChanged can come without new text, for example when a character typed at the end was
    // just cut off again; the stream and the action then stay quiet.
    if (t == m_text.value())
        return;
    m_text.setValue(t);
    if (m_changed) {
        // The copy keeps the function alive if the action sets another one.
        auto action = m_changed;
        action(t);
    }
}

void TextView::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    m_edit->setGeometry(rect().marginsRemoved(m_insets));
}

} // namespace ui
