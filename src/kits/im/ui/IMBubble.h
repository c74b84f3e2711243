#pragma once

#include "kits/im/IMTypes.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QSize>

#include <functional>

class QLabel;

namespace ui {
class ImageView;
class Label;
} // namespace ui

namespace kits {

// Layouts of a bubble: 0 in the middle (notes), 1 at the left (received), 2 at the
// right (sent). Bubble styles are the kit's numbers; 3 is the plain custom style, 8 a
// picture bubble without a frame.
inline constexpr int kIMBubbleLayoutCenter = 0;
inline constexpr int kIMBubbleLayoutLeft = 1;
inline constexpr int kIMBubbleLayoutRight = 2;

// What a bubble shows of a message.
class IMBubbleViewModel {
public:
    explicit IMBubbleViewModel(const IMMessagePtr &message);
    virtual ~IMBubbleViewModel() = default;

    IMMessagePtr message() const { return m_message; }
    // The name bubble views check before they show a model.
    virtual QString className() const { return QStringLiteral("IMBubbleViewModel"); }

    int bubbleStyle = 0;
    int layout = kIMBubbleLayoutLeft;

private:
    IMMessagePtr m_message;
};

// A bubble: sizes itself for its content and refreshes from its model.
class IMBubbleView : public ui::View {
    Q_OBJECT
public:
    explicit IMBubbleView(QWidget *parent = nullptr) : ui::View(parent) {}

    void setViewModel(IMBubbleViewModel *model);
    IMBubbleViewModel *viewModel() const { return m_model; }

    virtual QSize contentSize() const = 0;
    virtual void updateBubbleView() {}
    virtual QString viewModelClassName() const = 0;

    // Where a bubble reports taps on its links and on itself (pictures, voice).
    std::function<void(const QString &link)> onLink;
    std::function<void()> onTap;

private:
    IMBubbleViewModel *m_model = nullptr; // owned by the row
};

// The kit's own bubbles for the message kinds it knows.
namespace IMDefaultBubbles {
IMBubbleViewModel *modelFor(const IMMessagePtr &message);
IMBubbleView *viewFor(IMBubbleViewModel *model, int maxWidth);
} // namespace IMDefaultBubbles

// Text with its links (web addresses, host names, "tel:" numbers) made tappable.
class IMTextBubbleView : public IMBubbleView {
    Q_OBJECT
public:
    explicit IMTextBubbleView(int maxWidth, QWidget *parent = nullptr);
    QSize contentSize() const override;
    void updateBubbleView() override;
    QString viewModelClassName() const override { return QStringLiteral("IMBubbleViewModel"); }

    QString text() const { return m_text; }
    QStringList links() const { return m_links; }
    // What a tap on the link does.
    void tapLink(const QString &link);

    // The links of a text, in order.
    static QStringList findLinks(const QString &text);

private:
    QLabel *m_label = nullptr;
    QString m_text;
    QStringList m_links;
    int m_maxWidth;
};

class IMImageBubbleView : public IMBubbleView {
    Q_OBJECT
public:
    explicit IMImageBubbleView(QWidget *parent = nullptr);
    QSize contentSize() const override;
    void updateBubbleView() override;
    QString viewModelClassName() const override { return QStringLiteral("IMBubbleViewModel"); }
    ui::ImageView *imageView() const { return m_image; }

private:
    ui::ImageView *m_image = nullptr;
    QSize m_size;
};

// Text in a rounded box: voice length, place names, notes and unknown custom bodies.
class IMPlainBubbleView : public IMBubbleView {
    Q_OBJECT
public:
    explicit IMPlainBubbleView(int maxWidth, QWidget *parent = nullptr);
    QSize contentSize() const override;
    void updateBubbleView() override;
    QString viewModelClassName() const override { return QStringLiteral("IMBubbleViewModel"); }
    QString text() const;

private:
    ui::Label *m_label = nullptr;
    int m_maxWidth;
};

} // namespace kits
