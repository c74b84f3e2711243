#pragma once

#include "kits/im/IMTypes.h"
#include "kits/im/ui/IMBubble.h"

#include <QPointer>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

class QLabel;

// The custom message: a custom body whose content is the compact JSON text of one
// object with "customizeMessageType", and a summary.
namespace SPCustomMessage {
inline const QString kTypeKey = QStringLiteral("customizeMessageType");
inline const QString kPeach = QStringLiteral("CallingCard");
inline const QString kGreeting = QStringLiteral("Greeting");
inline const QString kBurnAfterReading = QStringLiteral("yuehoujifen");
inline const QString kPeachSummary = QStringLiteral("[送桃]");
inline const QString kBurnSummary = QStringLiteral("阅后即焚");

// The peach message: the count under "personId", exactly as typed.
kits::IMMessageBody peach(const QString &count);
kits::IMMessageBody greeting(const QString &giverName, const QString &count);
// Its content; the transparent command gives it its summary and flag.
QString burnAfterReadingContent(const QString &text);
// The type of a custom body's content; empty when it is no JSON object or has none.
QString typeOf(const QString &content);
// The JSON object as compact text.
QString compact(const QJsonObject &object);
} // namespace SPCustomMessage

// A peach message: "num" is the count under "personId".
class SPCallingCardBubbleViewModel : public kits::IMBubbleViewModel {
public:
    explicit SPCallingCardBubbleViewModel(const kits::IMMessagePtr &message);
    QString className() const override { return QStringLiteral("SPCallingCardBubbleViewModel"); }
    QString num;
};

class SPGreetingBubbleViewModel : public kits::IMBubbleViewModel {
public:
    explicit SPGreetingBubbleViewModel(const kits::IMMessagePtr &message);
    QString className() const override { return QStringLiteral("SPGreetingBubbleViewModel"); }
};

// Any other custom message.
class SPBubbleViewModelCustomize : public kits::IMBubbleViewModel {
public:
    explicit SPBubbleViewModelCustomize(const kits::IMMessagePtr &message);
    QString className() const override { return QStringLiteral("SPBubbleViewModelCustomize"); }
    kits::IMMessageBody bodyCustomize;
};

// The peach bubble: "+" and the count over a peach.
class SPCallingCardBubbleChatView : public kits::IMBubbleView {
    Q_OBJECT
public:
    explicit SPCallingCardBubbleChatView(QWidget *parent = nullptr);
    QSize contentSize() const override { return size(); }
    void updateBubbleView() override;
    QString viewModelClassName() const override { return QStringLiteral("SPCallingCardBubbleViewModel"); }

    ui::ImageView *bubbleImageView() const { return m_bubble; }
    ui::Label *numLabel() const { return m_num; }
    // The picture the bubble shows ("IM_talk_right_tao" or "IM_talk_left_tao").
    QString bubbleImageName() const { return m_bubbleName; }

private:
    ui::View *m_content = nullptr;
    ui::ImageView *m_bubble = nullptr;
    ui::ImageView *m_peach = nullptr;
    ui::Label *m_num = nullptr;
    QString m_bubbleName;
};

class SPGreetingBubbleChatView : public kits::IMBubbleView {
    Q_OBJECT
public:
    explicit SPGreetingBubbleChatView(const QString &num, QWidget *parent = nullptr);
    QSize contentSize() const override { return size(); }
    QString viewModelClassName() const override { return QStringLiteral("SPGreetingBubbleViewModel"); }
    ui::ImageView *imageView() const { return m_image; }

private:
    ui::ImageView *m_image = nullptr;
};

// The generic custom bubble: the body's raw content in white.
class SPBaseBubbleChatViewCustomize : public kits::IMBubbleView {
    Q_OBJECT
public:
    explicit SPBaseBubbleChatViewCustomize(QWidget *parent = nullptr);
    QSize contentSize() const override;
    void updateBubbleView() override { _calculateAndUpdateFitSize(); }
    QString viewModelClassName() const override { return QStringLiteral("SPBubbleViewModelCustomize"); }
    QSize _calculateAndUpdateFitSize();
    ui::Label *label() const { return m_label; }

private:
    ui::Label *m_label = nullptr;
};

// The choice the facade's bubble hooks make.
namespace SPBubbleChoice {
// A model for a custom message; none for any other body.
kits::IMBubbleViewModel *modelForMessage(const kits::IMMessagePtr &message);
kits::IMBubbleView *viewForModel(kits::IMBubbleViewModel *model);
} // namespace SPBubbleChoice
