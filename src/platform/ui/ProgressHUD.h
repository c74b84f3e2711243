#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QPointer>

class QGraphicsOpacityEffect;

namespace ui {

class ActivityIndicator;
class Label;

// The progress overlay: a dark box with a spinner (or a custom view, or text alone)
// and a title, laid over a view. With a spinner or a custom view it takes the view's
// touches while it shows; text alone is a message, and touches go through it. One per
// view: showing again over the same view updates the one there.
class ProgressHUD : public View {
    Q_OBJECT
public:
    enum class Mode { Spinner, Text, Custom };
    static constexpr qint64 kFadeMs = 200;

    static ProgressHUD *show(QWidget *in, const QString &title = {});
    // Always a new overlay on top of any already there; each needs its own hide.
    static ProgressHUD *add(QWidget *in, const QString &title = {});
    // Hides the view's overlay; false when it has none.
    static bool hide(QWidget *in, bool animated = true);
    // The overlay added last over the view and still showing, if any.
    static ProgressHUD *hudFor(QWidget *in);

    QString title() const;
    void setTitle(const QString &title);
    void setDetail(const QString &detail);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // Shown in place of the spinner in Custom mode; the overlay owns it.
    void setCustomView(QWidget *view);
    void setDimsBackground(bool dims);
    void setBoxColor(const QColor &color);
    void setTitleColor(const QColor &color);
    // Hides itself after the delay.
    void hideAfter(qint64 ms, bool animated = true);
    void hide(bool animated);
    bool isHiding() const { return m_hiding; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ProgressHUD(QWidget *host);
    ProgressHUD *present(const QString &title);
    void relayout();

    View *m_box = nullptr;
    ActivityIndicator *m_spinner = nullptr;
    Label *m_title = nullptr;
    Label *m_detail = nullptr;
    QPointer<QWidget> m_custom;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    Mode m_mode = Mode::Spinner;
    bool m_hiding = false;
    Animation m_fade;
    platform::ScopedTimer m_autoHide;
};

} // namespace ui
