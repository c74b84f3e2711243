#pragma once

#include "platform/ui/View.h"

#include <optional>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The won peaches as a large "+N" over the peach picture. Setting a count plays the
// reward sound when the user's "Sound" switch is "on". The view takes no touches: its
// holder lays a close button over it (see JQXPeachOverlay).
class JQXPeach : public ui::View {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 297;
    static constexpr qreal kHeight = 280;

    explicit JQXPeach(QWidget *parent = nullptr);

    // "null", "Null" and no value count as empty; anything else becomes its leading
    // whole number ("12abc" 12, "007" 7, "abc" 0) and plays "get.mp3".
    void setMoney(const std::optional<QString> &money);
    QString money() const { return m_money; }

    ui::ImageView *backImageView() const { return m_backImageView; }
    ui::Label *moneyLable() const { return m_moneyLable; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A hidden view hears of its size only once shown: laid out on each change too.
    void layoutSubviews();

    QString m_money;
    ui::ImageView *m_backImageView = nullptr;
    ui::Label *m_moneyLable = nullptr;
};
