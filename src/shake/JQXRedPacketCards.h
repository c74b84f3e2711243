#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <optional>

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
} // namespace ui

// The red packet cards that stand ready for a caller: each hands a tap to its holder
// and shows the amount the holder gives back with the sound "get.wav", after which it
// takes no more taps.

// A card with a pass word (口令) field and an open area over the picture "redPacket".
class JQXRedPacketView : public ui::View {
    Q_OBJECT
public:
    explicit JQXRedPacketView(QWidget *parent = nullptr);

    void setClickOpenBlock(std::function<void(ui::Button *, const QString &)> block) {
        m_clickOpenBlock = std::move(block);
    }
    // "null", "Null", empty and absent show "0" silently; anything else shows with two
    // decimals and plays the sound ("abc" 0.00).
    void setMoney(const std::optional<QString> &money);
    QString money() const { return m_money; }
    void openButtonClick(ui::Button *sender);

    ui::ImageView *backImageView() const { return m_backImageView; }
    ui::Button *openButton() const { return m_openButton; }
    ui::Label *moneyLabel() const { return m_moneyLabel; }
    ui::ImageView *verificationImageView() const { return m_verificationImageView; }
    ui::TextField *textField() const { return m_textField; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    ui::ImageView *m_backImageView = nullptr;
    ui::Button *m_openButton = nullptr;
    ui::Label *m_moneyLabel = nullptr;
    ui::ImageView *m_verificationImageView = nullptr;
    ui::TextField *m_textField = nullptr;
    std::function<void(ui::Button *, const QString &)> m_clickOpenBlock;
    QString m_money;
};

// An unopened red packet from a sender: picture, sender line, greeting, open button.
class JQXLotteryView : public ui::View {
    Q_OBJECT
public:
    explicit JQXLotteryView(QWidget *parent = nullptr);

    void setClickOpenBlock(std::function<void(ui::Button *)> block) { m_clickOpenBlock = std::move(block); }
    // The sender's picture from the URL as given; "LotteryHeader" until it loads.
    void setHeader(const QString &url);
    void setHeader1(const QString &text);
    void setHeader2(const QString &text);
    void setContent(const QString &text);
    // "null" and "Null" count as empty; a non-empty amount shows with two decimals on
    // "LotteryOpend" and plays the sound ("0" too).
    void setMoney(const std::optional<QString> &money);
    QString money() const { return m_money; }
    void clickOpen(ui::Button *sender);

    ui::ImageView *headerImageView() const { return m_headerImageView; }
    ui::Label *headerLabel1() const { return m_headerLabel1; }
    ui::Label *headerLabel2() const { return m_headerLabel2; }
    ui::Label *contentLabel() const { return m_contentLabel; }
    ui::Button *openButton() const { return m_openButton; }
    // Which picture the button shows: "LotteryNormal" or "LotteryOpend".
    QString openButtonPicture() const { return m_buttonPicture; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();
    void setButtonPicture(const QString &name);

    ui::ImageView *m_backImageView = nullptr;
    ui::ImageView *m_headerImageView = nullptr;
    ui::Label *m_headerLabel1 = nullptr;
    ui::Label *m_headerLabel2 = nullptr;
    ui::Label *m_contentLabel = nullptr;
    ui::Button *m_openButton = nullptr;
    std::function<void(ui::Button *)> m_clickOpenBlock;
    QString m_header;
    QString m_money;
    QString m_buttonPicture;
};
