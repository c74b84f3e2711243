#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// The first page of the "家乡味" tab: the region picture with two slogans; a tap in the
// picture's band opens the goods grid.
class JQXBackControllerController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXBackControllerController(QObject *parent = nullptr);

    ui::ImageView *mapImageView() const { return m_map; }
    // The invisible button across the picture's band.
    ui::Button *regionButton() const { return m_button; }

    // Opens the goods grid on the tab's navigation stack.
    void ClickBtn();

protected:
    void viewDidLoad() override;

private:
    void createUI();

    QPointer<ui::ImageView> m_map;
    QPointer<ui::Button> m_button;
};
