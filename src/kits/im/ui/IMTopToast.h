#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace ui {
class Label;
}

namespace kits {

// The kit's banner at the top of the window: a title and a content line that go away
// by themselves. A new one replaces the one showing.
class IMTopToast : public ui::View {
    Q_OBJECT
public:
    // In the key window when `in` is null.
    static IMTopToast *show(const QString &title, const QString &content, double seconds, QWidget *in = nullptr);
    static IMTopToast *current();

    QString title() const;
    QString content() const;

private:
    explicit IMTopToast(QWidget *host);
    ui::Label *m_title = nullptr;
    ui::Label *m_content = nullptr;
    platform::ScopedTimer m_close;
    static QPointer<IMTopToast> s_current;
};

} // namespace kits
