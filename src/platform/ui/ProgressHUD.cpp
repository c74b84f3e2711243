/*
 * Covers a host view with a box that stacks a spinner or custom view, a title and a detail line.
 * The static functions find an overlay among the host's direct children, reuse it or add one, and
 * end in present(), which sets the title and brings it to the front. Changes of content go through
 * relayout(), which measures and centres everything anew. Hiding is one-way: the overlay is
 * marked, fades and is then deleted, so a later show() builds a fresh one.
 */
#include "platform/ui/ProgressHUD.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

namespace ui {

namespace {

constexpr int kPadding = 20;
constexpr int kMaxTextWidth = 200;
// A spinner's or a custom view's box.
QColor hudBoxColor() {
    return QColor(0, 0, 0, 204);
}

} // namespace

ProgressHUD::ProgressHUD(QWidget *host) : View(host) {
    setObjectName(QStringLiteral("progressHUD"));
    setTapAction([] {}); // what lies beneath takes no touches while loading
    m_box = new View(this);
    m_box->setBackgroundColor(hudBoxColor());
    m_box->setCornerRadius(8);
    m_spinner = new ActivityIndicator(ActivityIndicator::Style::WhiteLarge, m_box);
    m_title = new Label(m_box);
    m_title->setObjectName(QStringLiteral("progressHUDTitleLabel"));
    m_title->setFont(Font::boldSystemFont(15));
    m_title->setTextColor(Qt::white);
    m_title->setTextAlignment(Qt::AlignCenter);
    m_title->setNumberOfLines(0);
    m_detail = new Label(m_box);
    m_detail->setFont(Font::systemFont(12));
    m_detail->setTextColor(Qt::white);
    m_detail->setTextAlignment(Qt::AlignCenter);
    m_detail->setNumberOfLines(0);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1);
    setGraphicsEffect(m_opacity);
    // Follows the host's size from here on. `host` must not be null, which add() checks before
    // constructing.
    host->installEventFilter(this);
    setGeometry(host->rect());
}

ProgressHUD *ProgressHUD::hudFor(QWidget *in) {
    if (!in)
        return nullptr;
    const auto huds = in->findChildren<ProgressHUD *>(Qt::FindDirectChildrenOnly);
    // Searched from the back, where raise() puts a widget among its siblings, so the topmost
    // overlay wins. One that is fading out is passed over.
    for (auto it = huds.crbegin(); it != huds.crend(); ++it) {
        if (!(*it)->m_hiding)
            return *it;
    }
    return nullptr;
}

ProgressHUD *ProgressHUD::show(QWidget *in, const QString &title) {
    if (!in)
        return nullptr;
    ProgressHUD *hud = hudFor(in);
    return hud ? hud->present(title) : add(in, title);
}

ProgressHUD *ProgressHUD::add(QWidget *in, const QString &title) {
    if (!in)
        return nullptr;
    auto *hud = new ProgressHUD(in);
    hud->m_spinner->startAnimating();
    return hud->present(title);
}

ProgressHUD *ProgressHUD::present(const QString &title) {
    // A hideAfter() left from an earlier showing must not close this one early.
    m_autoHide.cancel();
    setTitle(title);
    if (auto *win = qobject_cast<Window *>(parentWidget()))
        win->addOverlay(this);
    View::show();
    raise();
    return this;
}

bool ProgressHUD::hide(QWidget *in, bool animated) {
    ProgressHUD *hud = hudFor(in);
    if (!hud)
        return false;
    hud->hide(animated);
    return true;
}

void ProgressHUD::hide(bool animated) {
    if (m_hiding)
        return;
    // Set before the fade starts, so hudFor() stops returning this overlay at once and a second
    // hide() cannot restart the fade.
    m_hiding = true;
    m_autoHide.cancel();
    QPointer<ProgressHUD> self(this);
    // The fade belongs to this overlay and stops with it.
    m_fade.start(
        animated ? kFadeMs : 0,
        [self](qreal t) {
            if (self)
                self->m_opacity->setOpacity(1 - t);
        },
        [self] {
            if (!self)
                return;
            // Qualified because the hide overloads declared in ProgressHUD cover the one from
            // QWidget.
            self->View::hide();
            deleteSoon(self);
        });
}

void ProgressHUD::hideAfter(qint64 ms, bool animated) {
    QPointer<ProgressHUD> self(this);
    m_autoHide.after(ms, [self, animated] {
        if (self)
            self->hide(animated);
    });
}

QString ProgressHUD::title() const {
    return m_title->text();
}

void ProgressHUD::setTitle(const QString &title) {
    m_title->setText(title);
    relayout();
}

void ProgressHUD::setDetail(const QString &detail) {
    m_detail->setText(detail);
    relayout();
}

// Text alone is a message: it looks like a tip and, like a tip, only informs.
void ProgressHUD::setMode(Mode mode) {
    m_mode = mode;
    setUserInteractionEnabled(mode != Mode::Text);
    // Overwrites a colour given to setBoxColor(), so that one has to be called after setMode().
    m_box->setBackgroundColor(mode == Mode::Text ? Toast::boxColor() : hudBoxColor());
    if (mode == Mode::Spinner)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    relayout();
}

void ProgressHUD::setCustomView(QWidget *view) {
    if (m_custom == view)
        return;
    // The overlay owns the old view, so replacing it deletes it. Without the check above, passing
    // the same view again would delete the one about to be shown.
    delete m_custom.data();
    m_custom = view;
    if (view)
        view->setParent(m_box);
    relayout();
}

void ProgressHUD::setDimsBackground(bool dims) {
    setBackgroundColor(dims ? QColor(0, 0, 0, 77) : QColor(Qt::transparent));
}

void ProgressHUD::setBoxColor(const QColor &color) {
    m_box->setBackgroundColor(color);
}

void ProgressHUD::setTitleColor(const QColor &color) {
    m_title->setTextColor(color);
    m_detail->setTextColor(color);
}

// Measures the parts, sizes the box around them and stacks them with gaps of 8. With a 37 by 37
// spinner and a 60 by 18 title, the content is 37 + 8 + 18 = 63, so the box is 100 by 103, the
// spinner sits at y = 20 and the title at y = 65. Parts with an empty size are hidden and take no
// gap.
void ProgressHUD::relayout() {
    QWidget *top = nullptr;
    if (m_mode == Mode::Spinner)
        top = m_spinner;
    else if (m_mode == Mode::Custom)
        top = m_custom;
    if (m_custom)
        m_custom->setVisible(m_mode == Mode::Custom);

    const QSize topSize = top ? (top->size().isEmpty() ? top->sizeHint() : top->size()) : QSize();
    auto textSize = [](Label *l) {
        if (l->text().isEmpty())
            return QSize();
        const QSizeF s = l->sizeThatFits(QSizeF(kMaxTextWidth, 0));
        return QSize(qCeil(s.width()), qCeil(s.height()));
    };
    const QSize titleSize = textSize(m_title);
    const QSize detailSize = textSize(m_detail);
    int w = std::max({topSize.width(), titleSize.width(), detailSize.width()});
    int content = 0;
    for (const QSize &s : {topSize, titleSize, detailSize}) {
        if (!s.isEmpty())
            content += (content > 0 ? 8 : 0) + s.height();
    }
    w += 2 * kPadding;
    int h = content + 2 * kPadding;
    // A spinner's box stays square-ish so short texts do not squeeze it.
    if (top) {
        w = std::max(w, 100);
        h = std::max(h, std::min(w, 100));
    }
    m_box->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    int y = (h - content) / 2;
    // Has to use the same order and gap as the sum above, or the stack is no longer centred.
    auto place = [&](QWidget *widget, const QSize &s) {
        if (!widget)
            return;
        widget->setVisible(!s.isEmpty());
        if (s.isEmpty())
            return;
        widget->setGeometry((w - s.width()) / 2, y, s.width(), s.height());
        y += s.height() + 8;
    };
    place(top, topSize);
    place(m_title, titleSize);
    place(m_detail, detailSize);
    // place() handles only the current top view, so the other modes put the spinner away here.
    if (m_mode != Mode::Spinner)
        m_spinner->hide();
}

bool ProgressHUD::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        // The geometry comes first because relayout() centres the box by the overlay's own width
        // and height.
        setGeometry(parentWidget()->rect());
        relayout();
    }
    return View::eventFilter(watched, event);
}

} // namespace ui
