#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace ui {
class ActivityIndicator;
class Button;
class ImageView;
class Label;
} // namespace ui

// A state view over a host: loading (picture and spinner), failed (picture, title and
// a retry button) and done (picture and title). Hosts reach it through UIViewLoading.
class JQXLoadingView : public ui::View {
    Q_OBJECT
public:
    enum State { Loading = 8534, Failed = 8535, Done = 8536, Removed = 8537 };

    explicit JQXLoadingView(QWidget *parent = nullptr);

    // The retry block is kept on every call; "刷新" when no button title is given.
    void showJQXLoadingStateView(int state, std::function<void()> cycle, const QString &title,
                                 const QString &buttonTitle);
    // The retry button's action.
    void CycleLoading();
    void startAnimating();
    void stopAnimating();

    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Button *cycleButton() const { return m_cycleButton; }
    ui::ImageView *logoImage() const { return m_logoImage; }
    ui::ActivityIndicator *loading() const { return m_loading; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ensureCycleButton(const QString &buttonTitle);
    void relayout();

    View *m_contentView = nullptr;
    ui::ImageView *m_logoImage = nullptr;
    ui::Label *m_titleLabel = nullptr;
    ui::Button *m_cycleButton = nullptr;
    ui::ActivityIndicator *m_loading = nullptr;
    std::function<void()> m_cycleBlock;
    qreal m_minWidth = 0;
};
