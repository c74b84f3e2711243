#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

class QGraphicsOpacityEffect;

namespace ui {
class ActivityIndicator;
class Button;
class Label;
} // namespace ui

// The one view behind the tips and the loading box (a spinner, an optional title and
// an optional close button over a dimmed host). It is in at most one host at a time;
// showing it elsewhere moves it there.
class JQXToolLoadingView : public ui::View {
    Q_OBJECT
public:
    static constexpr qint64 kAnimationMs = 300;
    static constexpr qreal kDimAlpha = 0.3;

    explicit JQXToolLoadingView(QWidget *parent = nullptr);

    // A tip: takes a loading box down (without its close block) and shows the text over
    // the view, whose touches go on as before.
    void showToolTip(const QString &text, double seconds, QWidget *view);
    // The loading box; a close block adds the close button and runs when it closes.
    void showLoading(const QString &title, std::function<void()> closeBlock, QWidget *view);
    // Runs the close block, then fades out and leaves the host.
    void close();
    // Leaves the host at once.
    void removeFromSuperview();

    bool isLoadingShowing() const { return parentWidget() && !m_closing; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Button *closeButton() const { return m_closeButton; }
    View *contentView() const { return m_contentView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Answers whether the view was already in that host.
    bool attach(QWidget *host);
    void showTitleLabel(const QString &text);
    void layoutLoading();
    void setDim(qreal alpha);

    View *m_bgView = nullptr;
    View *m_contentView = nullptr;
    View *m_cirBgView = nullptr;
    ui::Label *m_titleLabel = nullptr;
    ui::Button *m_closeButton = nullptr;
    ui::ActivityIndicator *m_loading = nullptr;
    QGraphicsOpacityEffect *m_contentOpacity = nullptr;
    std::function<void()> m_closeBlock;
    bool m_closing = false;
    ui::Animation m_animation;
};
