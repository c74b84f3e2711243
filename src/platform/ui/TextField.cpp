/*
 * Wraps a frameless QLineEdit in a View and places an optional left view and a clear button beside
 * it. Text changes, typed or set, arrive through the editor's textChanged in onTextChanged, which
 * lays out again, then updates the stream, then runs the change action. Changes of focus, size,
 * enabled state or border style end in relayout, which decides what shows and how much width is
 * left for the editor.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace ui {

namespace {

constexpr int kClearSide = 22;

QIcon clearIcon() {
    // Twice the pixels with a ratio of 2 keeps the icon sharp on dense screens while the drawing
    // below stays in 22-point coordinates: the circle spans 3 to 19 and the cross 8 to 14, both
    // centred on 11.
    QPixmap pm(QSize(kClearSide, kClearSide) * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xc7, 0xc7, 0xcc));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(3, 3, 16, 16));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(14, 14));
    p.drawLine(QPointF(14, 8), QPointF(8, 14));
    return QIcon(pm);
}

} // namespace

TextField::TextField(QWidget *parent) : View(parent) {
    setFont(Font::systemFont(17));
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = m_edit->palette();
    // A transparent base lets the background and border of the surrounding View show through the
    // editor.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::PlaceholderText, QColor(0xc7, 0xc7, 0xcd));
    m_edit->setPalette(pal);
    // The focus goes to the editor, not to this field, so only a filter on the editor tells when
    // editing starts or ends.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &TextField::onTextChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_return) {
            // Run from a copy, since the action may call setReturnAction and so replace the
            // function that is still running.
            auto action = m_return;
            action();
        }
    });

    m_clear = new Button(this);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_clear->setImage(clearIcon());
    m_clear->setImageSize(QSize(kClearSide, kClearSide));
    // Taking the focus on a press would end editing, and in WhileEditing mode relayout would then
    // hide the button before the tap is complete.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->addAction([this] {
        m_edit->clear();
        m_edit->setFocus();
    });
    m_clear->hide();
    resize(200, 30);
}

TextField::~TextField() {
    // The editor's last signals must not reach a half-destroyed field.
    disconnect(m_edit, nullptr, this, nullptr);
}

QString TextField::text() const {
    return m_edit->text();
}

void TextField::setText(const QString &text) {
    m_edit->setText(m_maxLength > 0 ? text.left(m_maxLength) : text);
}

QString TextField::placeholder() const {
    return m_edit->placeholderText();
}

void TextField::setPlaceholder(const QString &placeholder) {
    m_edit->setPlaceholderText(placeholder);
}

void TextField::setPlaceholderColor(const QColor &color) {
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::PlaceholderText, color);
    m_edit->setPalette(pal);
}

void TextField::setTextColor(const QColor &color) {
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Text, color);
    m_edit->setPalette(pal);
}

void TextField::setTextAlignment(Qt::Alignment alignment) {
    m_edit->setAlignment(alignment);
}

void TextField::setSecureTextEntry(bool secure) {
    m_edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

bool TextField::isSecureTextEntry() const {
    return m_edit->echoMode() == QLineEdit::Password;
}

// The hints only suggest an on-screen keyboard; the pattern is what also holds a hardware keyboard
// to the same characters. Kinds without a pattern accept any text.
void TextField::setKeyboardType(KeyboardType type) {
    m_keyboard = type;
    QString pattern;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
    case KeyboardType::NumberPad:
        pattern = QStringLiteral("[0-9]*");
        hints = Qt::ImhDigitsOnly;
        break;
    case KeyboardType::PhonePad:
        pattern = QStringLiteral("[0-9+*#]*");
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::DecimalPad:
        // Takes "12", "12." and ".5" but refuses a second point, as in "1.2.3". All parts are
        // optional, so the field can still be emptied.
        pattern = QStringLiteral("[0-9]*\\.?[0-9]*");
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    case KeyboardType::EmailAddress:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::Default:
        break;
    }
    m_edit->setInputMethodHints(hints);
    if (pattern.isEmpty()) {
        m_edit->setValidator(nullptr);
        return;
    }
    // QLineEdit does not take ownership of a validator; the parent passed here is what ties its
    // lifetime to the editor.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_edit));
}

void TextField::setMaxLength(int length) {
    // Zero and negative lengths both mean no limit: -3 is stored as 0, and the editor gets back
    // 32767, its own default.
    m_maxLength = std::max(0, length);
    m_edit->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

void TextField::setLeftView(QWidget *view, ViewMode mode) {
    // Passing the current view again only changes its mode; another view, or null, deletes the old
    // one.
    if (m_leftView != view)
        delete m_leftView.data();
    m_leftView = view;
    m_leftMode = mode;
    // A widget is hidden when it gets a new parent, so relayout must follow to show it as the mode
    // asks.
    if (view)
        view->setParent(this);
    relayout();
}

void TextField::setClearButtonMode(ViewMode mode) {
    m_clearMode = mode;
    relayout();
}

void TextField::setBorderStyle(BorderStyle style) {
    m_border = style;
    switch (style) {
    case BorderStyle::None:
        setBorder(0, Qt::transparent);
        setCornerRadius(0);
        break;
    case BorderStyle::Line:
        setBorder(1, QColor(0xc7, 0xc7, 0xcc));
        setCornerRadius(0);
        // White is filled in only where the background is fully transparent, so a colour set
        // earlier is kept.
        if (backgroundColor().alpha() == 0)
            setBackgroundColor(Qt::white);
        break;
    case BorderStyle::RoundedRect:
        setBorder(1, QColor(0xdd, 0xdd, 0xdd));
        setCornerRadius(5);
        if (backgroundColor().alpha() == 0)
            setBackgroundColor(Qt::white);
        break;
    }
    relayout();
}

void TextField::changeEvent(QEvent *event) {
    View::changeEvent(event);
    // The clear button is not shown in a disabled field.
    if (event->type() == QEvent::EnabledChange)
        relayout();
}

void TextField::becomeFirstResponder() {
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TextField::resignFirstResponder() {
    m_edit->clearFocus();
}

bool TextField::isEditing() const {
    return m_edit->hasFocus();
}

bool TextField::shows(ViewMode mode) const {
    switch (mode) {
    case ViewMode::Never:
        return false;
    case ViewMode::WhileEditing:
        return isEditing();
    case ViewMode::UnlessEditing:
        return !isEditing();
    case ViewMode::Always:
        return true;
    }
    return false;
}

void TextField::relayout() {
    // Worked example for a bordered field 200 wide with no left view: the editor runs from 7 to
    // 193. With the clear button showing, the right edge moves in by 26 to 167, the button takes
    // 169 to 191 and the editor is 160 wide.
    const int inset = m_border == BorderStyle::None ? 0 : 7;
    int left = inset;
    int right = width() - inset;
    if (m_leftView) {
        const bool show = shows(m_leftMode);
        m_leftView->setVisible(show);
        if (show) {
            // A view that has a size keeps it, otherwise its size hint is used; the height is
            // limited to the field's.
            QSize s = m_leftView->size().isEmpty() ? m_leftView->sizeHint() : m_leftView->size();
            s.setHeight(std::min(s.height(), height()));
            m_leftView->setGeometry(0, (height() - s.height()) / 2, s.width(), s.height());
            // The view starts at 0, not at the inset, so the text begins at the larger of the two:
            // a view 30 wide puts it at 30, one 5 wide in a bordered field at 7.
            left = std::max(left, s.width());
        }
    }
    const bool clear = shows(m_clearMode) && !m_edit->text().isEmpty() && isEnabled();
    m_clear->setVisible(clear);
    if (clear) {
        right -= kClearSide + 4;
        m_clear->setGeometry(right + 2, (height() - kClearSide) / 2, kClearSide, kClearSide);
    }
    // A field too narrow for its side views gives a width of 0, not a negative one.
    m_edit->setGeometry(left, 0, std::max(0, right - left), height());
}

void TextField::onTextChanged(const QString &text) {
    // The first or last character can make the clear button appear or vanish. The stream is
    // updated before the action, so both already agree with text() when the action runs.
    relayout();
    m_text.setValue(text);
    if (m_changed) {
        auto action = m_changed;
        action(text);
    }
}

void TextField::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    relayout();
}

bool TextField::eventFilter(QObject *watched, QEvent *event) {
    // hasFocus() already gives the new state when these events are sent, so relayout can run
    // before the editor handles them. The event is then passed on, since the editor needs it for
    // its caret.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        relayout();
    return View::eventFilter(watched, event);
}

} // namespace ui
