#include "platform/ui/TextView.h"

#include "platform/ui/Font.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace ui {

TextView::TextView(QWidget *parent) : View(parent) {
    setFont(Font::systemFont(15));
    setBackgroundColor(Qt::white);
    m_edit = new QPlainTextEdit(this);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    onChanged();
}

void TextView::setContentInset(const QMargins &insets) {
    m_insets = insets;
    m_edit->setGeometry(rect().marginsRemoved(m_insets));
}

void TextView::becomeFirstResponder() {
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TextView::resignFirstResponder() {
    m_edit->clearFocus();
}

void TextView::onChanged() {
    if (m_enforcing)
        return;
    QString t = m_edit->toPlainText();
    if (m_maxLength > 0 && t.size() > m_maxLength) {
        // Cut what went past the limit, keeping the caret where typing goes on.
        m_enforcing = true;
        QTextCursor cursor = m_edit->textCursor();
        const int pos = std::min<int>(cursor.position(), m_maxLength);
        t = t.left(m_maxLength);
        m_edit->setPlainText(t);
        cursor = m_edit->textCursor();
        cursor.setPosition(pos);
        m_edit->setTextCursor(cursor);
        m_enforcing = false;
    }
    if (t == m_text.value())
        return;
    m_text.setValue(t);
    if (m_changed) {
        auto action = m_changed;
        action(t);
    }
}

void TextView::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    m_edit->setGeometry(rect().marginsRemoved(m_insets));
}

} // namespace ui
