/*
 * Shows a single banner at the top of a host widget and removes it after a given time. s_current
 * tracks the banner: show() reuses it under the same host, updating its texts and frames, and
 * builds a new one when the host differs. Its timer hides it and schedules its deletion, after
 * which the tracking pointer clears itself.
 */
#include "kits/im/ui/IMTopToast.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace kits {

QPointer<IMTopToast> IMTopToast::s_current;

IMTopToast::IMTopToast(QWidget *host) : ui::View(host) {
    setObjectName(QStringLiteral("imTopToastView"));
    setBackgroundColor(QColor(0, 0, 0, 204));
    setUserInteractionEnabled(false);
    m_title = new ui::Label(this);
    m_title->setObjectName(QStringLiteral("imTopToastTitleLabel"));
    m_title->setTextColor(Qt::white);
    m_title->setFont(ui::Font::boldSystemFont(14));
    m_content = new ui::Label(this);
    m_content->setObjectName(QStringLiteral("imTopToastContentLabel"));
    m_content->setTextColor(Qt::white);
    m_content->setFont(ui::Font::systemFont(13));
}

IMTopToast *IMTopToast::show(const QString &title, const QString &content, double seconds, QWidget *in) {
    QWidget *host = in ? in : ui::Window::keyWindow();
    if (!host)
        return nullptr;
    // A banner under another host is given up rather than moved.
    if (s_current && s_current->parentWidget() != host) {
        s_current->deleteLater();
        s_current = nullptr;
    }
    if (!s_current)
        s_current = new IMTopToast(host);
    IMTopToast *toast = s_current;
    const int width = host->width();
    toast->setGeometry(0, 0, width, 64);
    toast->m_title->setText(title);
    toast->m_content->setText(content);
    // With a title, the title spans y 20 to 40 and the content 40 to 58. Without one, the title
    // has no height and the content moves up to 28.
    toast->m_title->setFrame(QRectF(12, 20, width - 24, title.isEmpty() ? 0 : 20));
    toast->m_content->setFrame(QRectF(12, title.isEmpty() ? 28 : 40, width - 24, 18));
    if (auto *win = qobject_cast<ui::Window *>(host))
        win->addOverlay(toast);
    toast->QWidget::show();
    toast->raise();
    QPointer<IMTopToast> weak(toast);
    // Fractions of a second count: 2.5 becomes 2500 ms. The weak pointer covers a banner destroyed
    // with its host before the time is up.
    toast->m_close.after(qint64(seconds * 1000), [weak] {
        if (weak) {
            weak->hide();
            weak->deleteLater();
        }
    });
    return toast;
}

IMTopToast *IMTopToast::current() {
    // A hidden banner exists until its deferred deletion runs, so existence alone does not mean
    // that it is showing.
    return s_current && s_current->isVisible() ? s_current.data() : nullptr;
}

QString IMTopToast::title() const {
    return m_title->text();
}

QString IMTopToast::content() const {
    return m_content->text();
}

} // namespace kits
