#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <functional>

// The invitation sheet over the whole window: "微信" (tag 0) and "亲友团" (tag 1) side by
// side above "取消" (tag 2). It only reports the chosen tag; the two choices leave it
// open, "取消" closes it, a tap beside the buttons closes it without a report.
class JQXGroupShareView : public ui::View {
    Q_OBJECT
public:
    enum Tag { kWeChat = 0, kFriends = 1, kCancel = 2 };
    static constexpr qreal kPanelDesignHeight = 155;

    explicit JQXGroupShareView(const QRectF &frame, QWidget *parent = nullptr);

    // A new sheet laid over the key window, above its pages and bars.
    static JQXGroupShareView *shareInstance();

    void setBlock(std::function<void(int tag)> block) { m_block = std::move(block); }

    ui::View *panel() const { return m_panel; }
    ui::View *dimView() const { return m_dimView; }
    ui::Button *button(int tag) const;

private:
    void createUI();
    void click(int tag);
    void close();

    std::function<void(int tag)> m_block;
    ui::View *m_dimView = nullptr;
    ui::View *m_panel = nullptr;
    QList<ui::Button *> m_buttons;
};
