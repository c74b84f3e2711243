#pragma once

#include "platform/ui/View.h"

#include <QHash>
#include <QList>
#include <QPixmap>

#include <functional>

class QLabel;

namespace ui {

class ImageView;

// Shared part of the pull-down header and the load-more footer of the lists: a state
// text, optional animation frames and the action. The action never runs twice at
// once: a control that is already refreshing ignores further requests until
// endRefreshing().
class RefreshControl : public View {
    Q_OBJECT
public:
    // Pulling is the header's "released now, it refreshes"; NoMoreData the footer's end.
    enum class State { Idle, Pulling, Refreshing, NoMoreData };
    Q_ENUM(State)

    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // Shows the refreshing state and runs the action, unless refreshing already (or,
    // for the footer, hidden or at the end of the data).
    void beginRefreshing();
    // Back to idle; the footer's end-of-data state stays.
    void endRefreshing();

    void setTitle(State state, const QString &title);
    QString title(State state) const { return m_titles.value(state); }
    QLabel *stateLabel() const { return m_label; }

    // Frames shown while pulling (chosen by how far) and cycled while refreshing.
    void setAnimationImages(const QList<QPixmap> &frames, qint64 cycleMs = 0);
    // The same, decoded by `frames` at the first pull or refresh: a list that is only
    // shown decodes none of them.
    void setAnimationImages(std::function<QList<QPixmap>()> frames, qint64 cycleMs = 0);
    ImageView *animationView() const { return m_animation; }

    // The height the list gives the control.
    virtual int preferredHeight() const = 0;

    void setVisible(bool visible) override;

signals:
    void stateChanged(ui::RefreshControl::State state);
    void visibilityChanged();

protected:
    explicit RefreshControl(std::function<void()> action, QWidget *parent);

    void setState(State state);
    virtual bool canBegin() const { return m_state != State::Refreshing; }
    // Shows the frame for a pull of `fraction` (0 to 1) of the control's height.
    void showPullFrame(qreal fraction);
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();
    // Decodes the frames given as a function, once.
    void takeFrames();

    State m_state = State::Idle;
    std::function<void()> m_action;
    QHash<State, QString> m_titles;
    QLabel *m_label = nullptr;
    ImageView *m_animation = nullptr;
    std::function<QList<QPixmap>()> m_pendingFrames;
    qint64 m_cycleMs = 0;
};

} // namespace ui
