#pragma once

#include "platform/ui/View.h"

#include <functional>

// The empty-list view: a picture, "你还没有任何相关订单哦" (or a list's own text) and
// optionally a buy button.
// The shared instance is never shown; it takes the buy buttons' taps and keeps the
// callback of the latest call that asked for a button.
class JQXNoDataView : public ui::View {
    Q_OBJECT
public:
    static constexpr int kTopOffset = 64;

    static JQXNoDataView &defaultView();

    // Adds a new empty-list container to the host (nothing removes earlier ones) and
    // answers the shared instance. Without the button the callback is not touched.
    static JQXNoDataView &getNoDataViewWithSuperView(QWidget *superView, bool isButton,
                                                     std::function<void()> callback = {});

    // The same view without a button, saying `text` of the list it stands for.
    static void showEmptyList(QWidget *superView, const QString &text);

    void setBlock(std::function<void()> block) { m_block = std::move(block); }
    // The buy button's action.
    void click();

private:
    explicit JQXNoDataView(QWidget *parent = nullptr);

    std::function<void()> m_block;
};
