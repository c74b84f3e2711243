#pragma once

#include "platform/rx/Subject.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

class QLineEdit;

namespace ui {

class Button;

// A one-line text input: placeholder, secure entry, a keyboard kind (the number and
// phone pads take only what their keys can type), an optional length limit, a left
// view and a clear button. Its text is also a stream: textValue() gives the current
// text and then each change, textChanges() the changes only.
class TextField : public View {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    enum class KeyboardType { Default, NumberPad, PhonePad, DecimalPad, EmailAddress };
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };
    enum class BorderStyle { None, Line, RoundedRect };

    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    void setPlaceholderColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setTextAlignment(Qt::Alignment alignment);

    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const;
    void setKeyboardType(KeyboardType type);
    KeyboardType keyboardType() const { return m_keyboard; }
    // 0 for no limit.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }

    // The field owns the view; it sits at the left edge, vertically centred.
    void setLeftView(QWidget *view, ViewMode mode = ViewMode::Always);
    QWidget *leftView() const { return m_leftView; }
    void setClearButtonMode(ViewMode mode);
    void setBorderStyle(BorderStyle style);

    // Runs on every change of the text, typed or set.
    void setTextChangedAction(std::function<void(const QString &)> action) { m_changed = std::move(action); }
    // Runs when the return key is pressed.
    void setReturnAction(std::function<void()> action) { m_return = std::move(action); }
    rx::Observable<QString> textValue() const { return m_text.values(); }
    rx::Observable<QString> textChanges() const { return m_text.changes(); }

    void becomeFirstResponder();
    void resignFirstResponder();
    bool isEditing() const;
    // The editor inside, for typing in tests.
    QLineEdit *lineEdit() const { return m_edit; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void onTextChanged(const QString &text);
    bool shows(ViewMode mode) const;

    QLineEdit *m_edit = nullptr;
    Button *m_clear = nullptr;
    QPointer<QWidget> m_leftView;
    ViewMode m_leftMode = ViewMode::Always;
    ViewMode m_clearMode = ViewMode::Never;
    BorderStyle m_border = BorderStyle::None;
    KeyboardType m_keyboard = KeyboardType::Default;
    int m_maxLength = 0;
    std::function<void(const QString &)> m_changed;
    std::function<void()> m_return;
    rx::Variable<QString> m_text;
};

} // namespace ui
