#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QString>

class QTextDocument;

namespace ui {

// A text of one or more lines: font, colour, alignment, a line limit whose last line
// ends in "…" when the text does not fit, optional shrinking to the width, and
// optional rich text (Qt's HTML subset) for the pages that mix styles. Like the
// phone's label it lets touches through until it gets a tap action.
class Label : public View {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Rich text replaces the plain text until setText is called again.
    void setAttributedText(const QString &html);
    QString attributedText() const { return m_html; }

    void setTextColor(const QColor &color);
    QColor textColor() const { return m_color; }
    // Left and vertically centred unless told otherwise.
    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const { return m_alignment; }
    // 0 means as many lines as the text needs; rich text heeds only limits above one.
    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_lines; }
    void setLineSpacing(qreal spacing);
    // Breaks lines anywhere rather than between words.
    void setBreaksAnywhere(bool anywhere);
    void setAdjustsFontSizeToFitWidth(bool adjusts, qreal minimumScale = 0.5);
    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }

    // The size the text needs within `bounds` (width limits the lines).
    QSizeF sizeThatFits(const QSizeF &bounds) const;
    // The lines the whole text takes at `width`, as drawn, whatever the line limit.
    int lineCount(qreal width) const;
    // Resizes the label to its text, keeping its width when it wraps.
    void sizeToFit();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont fittedFont(qreal width) const;
    // Rich text laid out as it is drawn, and the height of its first `m_lines` lines.
    void layOutHtml(QTextDocument &doc, qreal width) const;
    qreal htmlHeight(const QTextDocument &doc) const;

    QString m_text;
    QString m_html;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_lines = 1;
    qreal m_lineSpacing = 0;
    bool m_anywhere = false;
    bool m_adjusts = false;
    qreal m_minimumScale = 0.5;
};

} // namespace ui
