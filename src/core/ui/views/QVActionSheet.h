#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace ui {
class Button;
class Label;
} // namespace ui

// A bottom sheet of full-width text buttons over a dimmed screen: an optional grey
// title, an optional destructive button, other buttons and an optional cancel
// button. It slides up when made, is put on screen by showInView(), and reports the
// tapped button's index to the block: the destructive button first, then the other
// buttons in order, the cancel button last. A tap on the dimmed area closes it
// without an answer.
class QVActionSheet : public ui::View {
    Q_OBJECT
public:
    using Block = std::function<void(qint64 index)>;

    static constexpr qint64 kSlideMs = 250;
    static constexpr qreal kButtonHeight = 40;

    // Empty texts (and an empty list) mean the part is absent.
    QVActionSheet(const QString &title, const QString &cancelButtonTitle, const QString &destructiveButtonTitle,
                  const QStringList &otherButtonTitles, QWidget *parent = nullptr);

    // Replaces any earlier block and shows the sheet over the whole window. The view
    // only finds the window when there is no key window.
    void showInView(QWidget *view, Block block);

    void clickOnButtonWith(ui::Button *button);
    // Slides out, then the sheet deletes itself.
    void tappedCancel();
    // A tap on the panel outside the buttons neither chooses nor closes.
    void tappedBackGroundView() {}

    ui::View *backGroundView() const { return m_backGroundView; }
    qreal panelHeight() const { return m_height; }
    bool isHadTitle() const { return m_isHadTitle; }
    bool isHadDestructionButton() const { return m_isHadDestructionButton; }
    bool isHadOtherButton() const { return m_isHadOtherButton; }
    bool isHadCancelButton() const { return m_isHadCancelButton; }
    QList<ui::Button *> buttons() const;
    bool isClosing() const { return m_closing; }

private:
    void creatButtonsWithTitle(const QString &title, const QString &cancelTitle, const QString &destructiveTitle,
                               const QStringList &otherTitles);
    void creatTitleLabelWith(const QString &title);
    ui::Button *creatDestructiveButtonWith(const QString &title);
    ui::Button *creatOtherButtonWith(const QString &title, qint64 position);
    ui::Button *creatCancelButtonWith(const QString &title);
    ui::Button *makeButton(const QString &title, qreal y);
    void placeButton(ui::Button *button, qreal y);
    void setDimAlpha(qreal alpha);

    ui::View *m_backGroundView = nullptr;
    QList<QPointer<ui::Button>> m_buttons;
    QList<QPointer<ui::View>> m_lines;
    qreal m_height = 0;
    qint64 m_postionIndexNumber = 0;
    bool m_isHadTitle = false;
    bool m_isHadDestructionButton = false;
    bool m_isHadOtherButton = false;
    bool m_isHadCancelButton = false;
    bool m_closing = false;
    Block m_block;
    ui::Animation m_slide;
};
