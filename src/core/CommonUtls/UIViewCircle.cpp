/*
 * Sets corner radius and border together; both default overloads end in cornerRadius().
 */
#include "core/CommonUtls/UIViewCircle.h"

#include "platform/ui/Button.h"

void UIViewCircle::cornerRadiusDefault(ui::View *view) {
    // Half the width at this moment; after a resize call it again.
    if (view)
        cornerRadius(view, view->width() / 2.0);
}

void UIViewCircle::cornerRadiusDefault(ui::Button *button) {
    cornerRadius(button, kButtonRadius);
}

void UIViewCircle::cornerRadius(ui::View *view, qreal radius, const QColor &color, qreal width) {
    if (!view)
        return;
    view->setCornerRadius(radius);
    view->setBorder(width, color);
}
