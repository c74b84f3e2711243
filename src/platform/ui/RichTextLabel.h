#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QTextDocument;

namespace ui {

// A text laid out for one width, in which runs of characters may give way to views:
// the run is replaced by one place as large as its view, which the label shows there.
// Set the font (the system font of 17 unless set), the text, the line spacing and the
// views, then lay it out for a width.
class TextContainer {
public:
    TextContainer();
    ~TextContainer();
    TextContainer(const TextContainer &other);
    TextContainer &operator=(const TextContainer &other);

    void setFont(const QFont &font);
    QFont font() const { return m_font; }
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setLinesSpacing(qreal spacing);
    qreal linesSpacing() const { return m_lineSpacing; }

    // Replaces the characters [position, position + length) by a place of `size` where
    // `view` (may be null, for measuring) shows. A range outside the text, or one that
    // overlaps a run already replaced, is refused (false).
    bool addView(QWidget *view, const QSizeF &size, int position, int length);
    // The same for the first occurrence of `run`; false when the text lacks it.
    bool addViewReplacingText(QWidget *view, const QSizeF &size, const QString &run);
    // The view's own size.
    bool addViewReplacingText(QWidget *view, const QString &run);

    // A copy laid out at `width`.
    TextContainer createTextContainerWithTextWidth(qreal width) const;
    void layout(qreal width);
    qreal textWidth() const { return m_width; }
    // The laid-out text's height (0 before layout).
    qreal textHeight() const;
    // Where each view sits in the laid-out text, in the order they were added.
    QList<QRectF> viewRects() const;
    QList<QWidget *> views() const;

    void draw(QPainter &painter, const QColor &color) const;

private:
    struct Attachment {
        int position = 0;
        int length = 0;
        QSizeF size;
        QPointer<QWidget> view;
    };
    void build() const;

    QFont m_font;
    QString m_text;
    qreal m_lineSpacing = 0;
    QList<Attachment> m_attachments; // by position
    qreal m_width = -1;
    mutable std::unique_ptr<QTextDocument> m_document;
    mutable QList<int> m_objectPositions; // of each attachment in the document
};

// Shows a TextContainer: its text in the label's colour, its views where their runs
// were, aligned to the top, middle or bottom of the label.
class RichTextLabel : public View {
    Q_OBJECT
public:
    enum class VerticalAlignment { Top, Center, Bottom };

    explicit RichTextLabel(QWidget *parent = nullptr);

    void setVerticalAlignment(VerticalAlignment alignment);
    VerticalAlignment verticalAlignment() const { return m_alignment; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_color; }
    // The label takes the container's views as its children.
    void setTextContainer(const TextContainer &container);
    const TextContainer &textContainer() const { return m_container; }
    // The whole points the text needs at that width.
    int getHeightWithWidth(qreal width) const;
    QString text() const { return m_container.text(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal textTop() const;
    void placeViews();

    TextContainer m_container;
    VerticalAlignment m_alignment = VerticalAlignment::Top;
    QColor m_color = Qt::black;
};

} // namespace ui
