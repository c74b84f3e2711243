/*
 * Measures and paints a label's text in two modes: plain text broken up by breakLines, and rich
 * text laid out in a temporary QTextDocument. A filled m_html selects the rich mode, while m_text
 * holds the plain form in both, so emptiness is tested on m_text when painting. No layout is kept:
 * sizeThatFits, lineCount and paintEvent each lay the text out again from the current fields, and
 * the setters store values and ask for a repaint. Measuring uses the label's own font; painting
 * plain text may use a smaller one from fittedFont.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Font.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

namespace ui {

namespace {

struct Line {
    QString text;
    qreal width = 0;
};

struct Lines {
    std::vector<Line> lines;
    qreal lineHeight = 0;
    // Counts the spacing below the last line too: three lines of 20 with a spacing of 4 give 72.
    // paintEvent takes that last gap off before it aligns the block.
    qreal height() const { return lines.empty() ? 0 : lines.size() * lineHeight; }
    qreal width() const {
        qreal w = 0;
        for (const auto &l : lines)
            w = std::max(w, l.width);
        return w;
    }
};

// Breaks the text into at most `maxLines` lines of `width`; the last kept line gets
// "…" when text remains.
Lines breakLines(const QString &text, const QFont &font, qreal width, int maxLines, qreal spacing, bool anywhere) {
    Lines out;
    const QFontMetricsF fm(font);
    out.lineHeight = fm.height() + spacing;
    if (text.isEmpty())
        return out;
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    bool truncated = false;
    for (int p = 0; p < paragraphs.size() && !truncated; ++p) {
        const QString &para = paragraphs[p];
        if (maxLines == 1) {
            // One line: no wrapping, only the tail is cut.
            out.lines.push_back({para, fm.horizontalAdvance(para)});
            // Further paragraphs count as cut text even when the first one fits: "Hello" with a
            // second paragraph after it is shown as "Hello…".
            truncated = p + 1 < paragraphs.size();
            break;
        }
        QTextLayout layout(para, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width decides how much text the line takes, so its start, length and natural
            // width can be read only after this call.
            line.setLineWidth(width);
            // A valid line beyond the limit proves that text remains. With a limit of 2 and a
            // paragraph that wraps into three, the third line is created here but not stored.
            if (maxLines > 0 && int(out.lines.size()) == maxLines) {
                truncated = true;
                break;
            }
            const QString part = para.mid(line.textStart(), line.textLength());
            out.lines.push_back({part, line.naturalTextWidth()});
        }
        layout.endLayout();
        if (para.isEmpty() && (maxLines <= 0 || int(out.lines.size()) < maxLines))
            out.lines.push_back({QString(), 0});
        if (maxLines > 0 && int(out.lines.size()) >= maxLines && p + 1 < paragraphs.size())
            truncated = true;
    }
    if (!out.lines.empty()) {
        Line &last = out.lines.back();
        if (truncated || fm.horizontalAdvance(last.text) > width + 0.5) {
            QString tail = last.text;
            // Added before eliding, so a short last line such as "abc" still ends up as "abc…"; a
            // line too long for the width loses characters until the mark fits.
            if (truncated)
                tail += QStringLiteral("…");
            last.text = fm.elidedText(tail, Qt::ElideRight, width);
            last.width = fm.horizontalAdvance(last.text);
        }
    }
    return out;
}

} // namespace

Label::Label(QWidget *parent) : View(parent) {
    setFont(Font::systemFont(17));
    // As on the phone, a label lets touches through to what lies beneath it until
    // it is given a tap action or told to take them.
    setUserInteractionEnabled(false);
}

Label::Label(const QString &text, QWidget *parent) : Label(parent) {
    setText(text);
}

void Label::setText(const QString &text) {
    // A filled m_html would win over the new text in both measuring and painting.
    m_html.clear();
    m_text = text;
    updateGeometry();
    update();
}

void Label::setAttributedText(const QString &html) {
    m_html = html;
    QTextDocument doc;
    doc.setHtml(html);
    // Keeps text() and the empty checks in paintEvent and lineCount meaningful for rich text.
    m_text = doc.toPlainText();
    updateGeometry();
    update();
}

void Label::setTextColor(const QColor &color) {
    m_color = color;
    update();
}

void Label::setTextAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    // A horizontal flag alone, such as Qt::AlignRight, would otherwise put the text at the top,
    // since paintEvent starts from y = 0.
    if (!(m_alignment & Qt::AlignVertical_Mask))
        m_alignment |= Qt::AlignVCenter;
    update();
}

void Label::setNumberOfLines(int lines) {
    m_lines = std::max(0, lines);
    updateGeometry();
    update();
}

void Label::setLineSpacing(qreal spacing) {
    m_lineSpacing = spacing;
    updateGeometry();
    update();
}

void Label::setBreaksAnywhere(bool anywhere) {
    m_anywhere = anywhere;
    update();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts, qreal minimumScale) {
    m_adjusts = adjusts;
    m_minimumScale = qBound<qreal>(0.1, minimumScale, 1);
    update();
}

// Shrinks the font in proportion to the overflow, but not below the minimum scale. A 20 pixel font
// whose text is 200 wide becomes 15 in a width of 150; in a width of 80 it stops at 10 with a
// scale of 0.5, and breakLines then cuts the rest. Sizes are rounded down to whole pixels, at
// least 1.
QFont Label::fittedFont(qreal width) const {
    QFont f = font();
    if (!m_adjusts || m_lines != 1 || m_text.isEmpty())
        return f;
    // pixelSize() is -1 for a font set in points, so the resolved size is used then.
    const qreal full = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    const qreal natural = QFontMetricsF(f).horizontalAdvance(m_text);
    if (natural <= width)
        return f;
    const qreal size = std::max(full * m_minimumScale, full * width / natural);
    f.setPixelSize(std::max(1, int(size)));
    return f;
}

void Label::layOutHtml(QTextDocument &doc, qreal width) const {
    doc.setDefaultFont(font());
    doc.setDocumentMargin(0);
    // Must come before setHtml: a default style sheet has no effect on content already in the
    // document.
    doc.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(m_color.name()));
    doc.setHtml(m_html);
    doc.setTextWidth(width);
    doc.size(); // lays the lines out, so each block's layout holds them
}

// Rich lines take their height from the fonts that draw them (a fallback font for
// Chinese is taller than the label's own), so the limit counts the laid-out lines.
// Rich text has always wrapped freely, so only a limit above one line applies to it.
qreal Label::htmlHeight(const QTextDocument &doc) const {
    const qreal whole = doc.size().height();
    if (m_lines <= 1)
        return whole;
    int seen = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // Lines are counted across blocks. With a limit of 2, a one-line block followed by a
            // wrapped one ends the height at the bottom of the second block's first line; text
            // with fewer lines falls through to the whole height.
            if (++seen == m_lines) {
                const QTextLine line = layout->lineAt(i);
                return std::min(whole, top + line.y() + line.height());
            }
        }
    }
    return whole;
}

QSizeF Label::sizeThatFits(const QSizeF &bounds) const {
    // A width of zero or less means unbounded; the height of `bounds` is not used.
    const qreal width = bounds.width() > 0 ? bounds.width() : 1e6;
    if (!m_html.isEmpty()) {
        QTextDocument doc;
        layOutHtml(doc, width);
        return QSizeF(std::min(width, doc.idealWidth()), htmlHeight(doc));
    }
    const Lines lines = breakLines(m_text, font(), width, m_lines, m_lineSpacing, m_anywhere);
    return QSizeF(std::min(width, lines.width()), lines.height());
}

int Label::lineCount(qreal width) const {
    if (m_text.isEmpty())
        return 0;
    if (m_html.isEmpty())
        return int(breakLines(m_text, font(), width, 0, m_lineSpacing, m_anywhere).lines.size());
    QTextDocument doc;
    layOutHtml(doc, width);
    int lines = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

void Label::sizeToFit() {
    const bool wraps = m_lines != 1 && width() > 0;
    const QSizeF s = sizeThatFits(QSizeF(wraps ? width() : 0, 0));
    // Rounded up, since a label narrower than its text would have the tail elided when painted.
    resize(wraps ? width() : qCeil(s.width()), qCeil(s.height()));
}

QSize Label::sizeHint() const {
    const QSizeF s = sizeThatFits(QSizeF(width() > 0 && m_lines != 1 ? width() : 0, 0));
    return QSize(qCeil(s.width()), qCeil(s.height()));
}

void Label::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = rect();
    if (!m_html.isEmpty()) {
        QTextDocument doc;
        layOutHtml(doc, r.width());
        QTextOption option = doc.defaultTextOption();
        option.setAlignment(m_alignment & Qt::AlignHorizontal_Mask);
        doc.setDefaultTextOption(option);
        const qreal h = htmlHeight(doc);
        qreal y = 0;
        if (m_alignment & Qt::AlignVCenter)
            y = (r.height() - h) / 2;
        else if (m_alignment & Qt::AlignBottom)
            y = r.height() - h;
        p.translate(0, y);
        // The painter has moved down by y, so the label's own top edge is now at -y.
        p.setClipRect(QRectF(0, -y, r.width(), r.height()));
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette.setColor(QPalette::Text, m_color);
        doc.documentLayout()->draw(&p, ctx);
        return;
    }
    const QFont f = fittedFont(r.width());
    // Lines beyond the label's height are not drawn; the last shown one is cut.
    const QFontMetricsF fm(f);
    int maxLines = m_lines;
    // n lines need only n - 1 gaps, so one spacing is added to the height before dividing. Height
    // 50, font height 20 and spacing 5 give 55 / 25, so two lines. At least one line is kept
    // however low the label is.
    const int fitting = std::max(1, int((r.height() + m_lineSpacing) / (fm.height() + m_lineSpacing)));
    if (maxLines == 0 || maxLines > fitting)
        maxLines = m_lines == 1 ? 1 : fitting;
    const Lines lines = breakLines(m_text, f, r.width(), maxLines, m_lineSpacing, m_anywhere);
    const qreal total = lines.height() - m_lineSpacing;
    qreal y = 0;
    if (m_alignment & Qt::AlignVCenter)
        y = (r.height() - total) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = r.height() - total;
    p.setFont(f);
    p.setPen(m_color);
    for (const auto &line : lines.lines) {
        qreal x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (r.width() - line.width) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = r.width() - line.width;
        // drawText takes the baseline, which lies one ascent below the line's top.
        p.drawText(QPointF(x, y + fm.ascent()), line.text);
        y += lines.lineHeight;
    }
}

void Label::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    View::changeEvent(event);
}

} // namespace ui
