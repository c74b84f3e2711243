/*
 * Runs a refresh as a small state machine for subclasses to build on. Each state change updates
 * the text, starts or stops the frames, lays both out and then tells listeners. beginRefreshing()
 * enters the refreshing state and then runs the action; the action's owner has to report the end
 * through endRefreshing(). Frames may also come as a function, which is held until a pull or
 * refresh needs them.
 */
#include "platform/ui/RefreshControl.h"

#include "platform/ui/ImageView.h"

#include <QFontMetrics>
#include <QLabel>

#include <utility>

namespace ui {

RefreshControl::RefreshControl(std::function<void()> action, QWidget *parent)
    : View(parent), m_action(std::move(action)), m_label(new QLabel(this)), m_animation(new ImageView(this)) {
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPixelSize(14);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: #666666;"));
    m_animation->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_animation->hide();
}

void RefreshControl::beginRefreshing() {
    if (!canBegin())
        return;
    // Entered before the action runs, so a request made from inside the action is refused by
    // canBegin().
    setState(State::Refreshing);
    if (m_action) {
        auto action = m_action; // the action may replace or delete this control
        action();
    }
}

void RefreshControl::endRefreshing() {
    if (m_state == State::Refreshing || m_state == State::Pulling)
        setState(State::Idle);
}

void RefreshControl::setState(State state) {
    if (m_state == state)
        return;
    // Stored before takeFrames(), because setAnimationImages() reads it to decide whether the new
    // frames start cycling.
    m_state = state;
    m_label->setText(m_titles.value(state));
    if (state == State::Refreshing || state == State::Pulling)
        takeFrames();
    if (!m_animation->animationImages().isEmpty()) {
        if (state == State::Refreshing)
            m_animation->startAnimating();
        else
            m_animation->stopAnimating();
    }
    layoutContent();
    emit stateChanged(state);
}

void RefreshControl::setTitle(State state, const QString &title) {
    m_titles.insert(state, title);
    if (state == m_state)
        m_label->setText(title);
    layoutContent();
}

void RefreshControl::setAnimationImages(const QList<QPixmap> &frames, qint64 cycleMs) {
    m_pendingFrames = nullptr;
    m_animation->setAnimationImages(frames);
    // A tenth of a second per frame unless told otherwise.
    m_animation->setAnimationDuration(cycleMs > 0 ? cycleMs : frames.size() * 100);
    m_animation->setImage(frames.isEmpty() ? QPixmap() : frames.first());
    m_animation->setVisible(!frames.isEmpty());
    if (m_state == State::Refreshing)
        m_animation->startAnimating();
    layoutContent();
}

void RefreshControl::setAnimationImages(std::function<QList<QPixmap>()> frames, qint64 cycleMs) {
    if (!frames) {
        setAnimationImages(QList<QPixmap>(), cycleMs);
        return;
    }
    m_animation->setAnimationImages({});
    m_animation->setImage(QPixmap());
    m_pendingFrames = std::move(frames);
    m_cycleMs = cycleMs;
    // The view keeps its place beside the text until the frames come.
    m_animation->setVisible(true);
    if (m_state == State::Refreshing) {
        takeFrames();
        m_animation->startAnimating();
    }
    layoutContent();
}

void RefreshControl::takeFrames() {
    // The stored function is cleared before it is called, so it runs once even if it leads back
    // here.
    if (m_pendingFrames)
        setAnimationImages(std::exchange(m_pendingFrames, nullptr)(), m_cycleMs);
}

void RefreshControl::showPullFrame(qreal fraction) {
    takeFrames();
    const QList<QPixmap> frames = m_animation->animationImages();
    if (frames.isEmpty() || m_animation->isAnimating())
        return;
    // With 8 frames, half a pull shows frame 4; a full pull gives 8, which is bounded to the last
    // index, 7.
    const int index = qBound(0, int(fraction * frames.size()), int(frames.size()) - 1);
    m_animation->setImage(frames.at(index));
}

void RefreshControl::setVisible(bool visible) {
    // isHidden() reflects the control's own flag, so hiding a parent emits nothing.
    const bool wasHidden = isHidden();
    View::setVisible(visible);
    if (wasHidden != isHidden())
        emit visibilityChanged();
}

void RefreshControl::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    layoutContent();
}

void RefreshControl::layoutContent() {
    // Frames sit just left of the centred text, as the phone's list kit shows them.
    m_label->setGeometry(rect());
    if (m_animation->isHidden())
        return;
    const int textWidth = QFontMetrics(m_label->font()).horizontalAdvance(m_label->text());
    // At 320 by 54 with a text 84 wide, the side is 40 and x is 118 - 40 - 10 = 68. When the text
    // leaves too little room, the frames stop at the left edge.
    const int side = qMax(0, height() - 14);
    const int x = (width() - textWidth) / 2 - side - 10;
    m_animation->setGeometry(qMax(0, x), (height() - side) / 2, side, side);
}

} // namespace ui
