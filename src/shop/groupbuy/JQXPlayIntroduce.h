#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <functional>

// How a group-buy works: "拼团玩法" with a "查看详情" link, then four numbered steps,
// the first marked. The page that places it gives the link its action.
class JQXPlayIntroduce : public ui::View {
    Q_OBJECT
public:
    // The header row and the steps row under it: as high as its contents need.
    static constexpr qreal kHeaderHeight = 40;
    static constexpr qreal kHeight = 90;

    explicit JQXPlayIntroduce(QWidget *parent = nullptr);

    // A new steps view as wide as the screen.
    static JQXPlayIntroduce *defaultView(QWidget *parent = nullptr);
    // Keeps the action unless it is empty; answers the view itself.
    JQXPlayIntroduce *accessNextVC(std::function<void()> block);

    ui::Button *detailButton() const { return m_detailButton; }
    ui::Button *arrowButton() const { return m_arrowButton; }
    QList<ui::Button *> stepButtons() const { return m_steps; }

private:
    void createUI();
    void addCustomViewWithView(ui::View *column, int index);
    void click();

    std::function<void()> m_block;
    ui::Button *m_detailButton = nullptr;
    ui::Button *m_arrowButton = nullptr;
    QList<ui::Button *> m_steps;
};
