#pragma once

#include "platform/ui/View.h"

#include <QPixmap>
#include <QString>

namespace ui {
class Button;
class Label;
} // namespace ui

// One partner button of the login page's partner row: the partner's picture, its name
// under it and a plain button underneath both that takes the taps.
class JQXShareView : public ui::View {
    Q_OBJECT
public:
    explicit JQXShareView(QWidget *parent = nullptr);

    ui::Button *iconButton() const { return m_iconButton; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Button *cilckButton() const { return m_cilckButton; }

    // Shows the picture at its own size, centred at the top, and the title under it;
    // the tap area spans both. The view grows downwards to hold the title, since a
    // child outside its parent would not show.
    void setImageAndTitle(const QPixmap &image, const QString &title);

    // The gap between picture and title on a screen of this width.
    static int titleGap();

private:
    // Children: they go with the view.
    ui::Button *m_iconButton = nullptr;
    ui::Label *m_titleLabel = nullptr;
    ui::Button *m_cilckButton = nullptr;
};
