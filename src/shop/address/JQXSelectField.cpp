/*
 * Builds the bordered label with a button laid over it and an arrow picture inside that button,
 * and keeps both fitted to the label's size. The constructor only creates the children;
 * resizeEvent places them.
 */
#include "shop/address/JQXSelectField.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

JQXSelectField::JQXSelectField(const QString &placeholderText, int tag, const Arrow &arrow, QWidget *parent)
    : ui::Label(placeholderText, parent), m_placeholder(placeholderText), m_tag(tag), m_arrow(arrow) {
    setFont(ui::Font::systemFont(14));
    setTextColor(Design::hex("#555555"));
    setBackgroundColor(Qt::white);
    setCornerRadius(5);
    setBorder(0.5, Design::hex("#d9d9d9"));
    setUserInteractionEnabled(true);

    auto *button = new ui::Button(this);
    button->setAdjustsWhenHighlighted(false);
    m_button = button;
    auto *picture = new ui::ImageView(resourceImage(QLatin1String(arrow.picture)), button);
    picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    // The arrow lies on top of the button, so it must not take touches itself, or a tap on it
    // would miss the button.
    picture->setUserInteractionEnabled(false);
    m_arrowView = picture;
}

JQXSelectField *JQXSelectField::chooserField(const QString &word, int tag, const QRectF &frame, QWidget *parent) {
    // The leading space becomes part of the stored placeholder, so showsPlaceholder compares
    // against the text including it.
    auto *field = new JQXSelectField(QLatin1Char(' ') + word, tag, Arrow{"orderCenter_down", QSizeF(12, 8), 4}, parent);
    field->setFrame(frame);
    // A child widget added to a parent that is already visible stays hidden until it is shown.
    field->show();
    return field;
}

void JQXSelectField::setSelectAction(std::function<void(JQXSelectField *)> action) {
    QPointer<JQXSelectField> self(this);
    // An empty action is accepted and makes the tap do nothing.
    m_button->addAction([self, action = std::move(action)] {
        if (self && action)
            action(self);
    });
}

void JQXSelectField::resizeEvent(QResizeEvent *event) {
    ui::Label::resizeEvent(event);
    m_button->setGeometry(rect());
    const QSizeF s = m_arrow.size;
    // Set in from the right edge and centred vertically: in an 80 by 40 field, a 12 by 8 arrow
    // with inset 4 lands at x 64, y 16.
    m_arrowView->setFrame(
        QRectF(width() - m_arrow.rightInset - s.width(), (height() - s.height()) / 2, s.width(), s.height()));
}
