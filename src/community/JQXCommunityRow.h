#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// What the three community rows share: the logo, the name, the line of follower and
// post counts, one button at the right and the bottom line. The rows differ in their
// model, their button and the callback it runs; a row never talks to the service.
class JQXCommunityRow : public ui::TableViewCell {
    Q_OBJECT
public:
    // Rows are 60 design points high.
    static qreal rowHeight();
    static QString countText(const QString &attentionNum, const QString &blogNum);

    ui::ImageView *logoView() const { return m_logo; }
    ui::Label *communityLabel() const { return m_communityLabel; }
    ui::Label *countLabel() const { return m_countLabel; }
    ui::Button *rowButton() const { return m_button; }

    void layoutSubviews() override;

    struct Look {
        qreal logoRatio = 0.6;     // of the content's height
        qreal countRise = 10;      // design points the counts rise into the name's box
        bool circleButton = false; // the forward target's check mark
        bool insetBottomLine = false;
    };

protected:
    JQXCommunityRow(const QString &reuseIdentifier, const Look &look, const QString &buttonName);

    void showCommunity(const QString &name, const QString &pic, const QString &attentionNum, const QString &blogNum);

private:
    Look m_look;
    ui::ImageView *m_logo = nullptr;
    ui::Label *m_communityLabel = nullptr;
    ui::Label *m_countLabel = nullptr;
    ui::Button *m_button = nullptr;
    ui::View *m_bottomLine = nullptr;
};
