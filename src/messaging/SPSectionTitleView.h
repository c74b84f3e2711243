#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QPointer>

namespace ui {
class Label;
}

// A section's header or footer of the messaging lists: light grey ground, the title in
// the system font at 12 points, in the given colour, without a shadow.
class SPSectionTitleView : public ui::View {
    Q_OBJECT
public:
    SPSectionTitleView(const QString &title, const QColor &textColor, int height, QWidget *parent = nullptr);
    ui::Label *titleLabel() const { return m_label; }

    static inline const QColor kGround = QColor(0xf2, 0xf2, 0xf2);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ui::Label> m_label;
};
