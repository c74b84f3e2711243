#pragma once

#include "platform/rx/Subject.h"
#include "platform/ui/View.h"

#include <functional>

class QPlainTextEdit;

namespace ui {

// A multi-line text input (or a read-only text when not editable), with a
// placeholder, an optional length limit and its text as a stream. Like a phone's, it
// scrolls without a scroll bar.
class TextView : public View {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    QString text() const;
    void setText(const QString &text);
    void setPlaceholder(const QString &placeholder);
    QString placeholder() const;
    void setTextColor(const QColor &color);
    void setEditable(bool editable);
    bool isEditable() const;
    // 0 for no limit; longer input is cut at the limit.
    void setMaxLength(int length);
    void setContentInset(const QMargins &insets);
    // How high the view must be, at `width`, to show its whole text (its placeholder
    // when empty) without scrolling.
    qreal heightThatFits(qreal width) const;

    void setTextChangedAction(std::function<void(const QString &)> action) { m_changed = std::move(action); }
    rx::Observable<QString> textValue() const { return m_text.values(); }
    rx::Observable<QString> textChanges() const { return m_text.changes(); }

    void becomeFirstResponder();
    void resignFirstResponder();
    QPlainTextEdit *textEdit() const { return m_edit; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onChanged();

    QPlainTextEdit *m_edit = nullptr;
    QMargins m_insets = QMargins(4, 8, 4, 8);
    int m_maxLength = 0;
    bool m_enforcing = false;
    std::function<void(const QString &)> m_changed;
    rx::Variable<QString> m_text;
};

} // namespace ui
