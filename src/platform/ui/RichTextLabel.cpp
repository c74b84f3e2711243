/*
 * Lays out text with widgets set into it and paints it, with the widgets placed over the gaps. The
 * container holds the text, font, spacing and attachments, and builds a QTextDocument from them
 * when first needed; changing one of these drops the document. In the document each view is a
 * placeholder character of the view's size. The label adopts the container's views as children and
 * moves them onto the placeholders, with the same vertical offset as the painting.
 */
#include "platform/ui/RichTextLabel.h"

#include "platform/ui/Font.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int kPlaceObject = QTextFormat::UserObject + 1;
constexpr int kPlaceSize = QTextFormat::UserProperty + 1;

// The place a view takes in the text: as large as the view, drawn by the view itself.
class PlaceHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override {
        return format.property(kPlaceSize).toSizeF();
    }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

} // namespace

TextContainer::TextContainer() : m_font(Font::systemFont(17)) {}

TextContainer::~TextContainer() = default;

// The document is left out, so a copy builds its own when first asked. Both containers refer to
// the same widgets.
TextContainer::TextContainer(const TextContainer &other)
    : m_font(other.m_font), m_text(other.m_text), m_lineSpacing(other.m_lineSpacing),
      m_attachments(other.m_attachments), m_width(other.m_width) {}

TextContainer &TextContainer::operator=(const TextContainer &other) {
    if (this == &other)
        return *this;
    m_font = other.m_font;
    m_text = other.m_text;
    m_lineSpacing = other.m_lineSpacing;
    m_attachments = other.m_attachments;
    m_width = other.m_width;
    m_document.reset();
    m_objectPositions.clear();
    return *this;
}

void TextContainer::setFont(const QFont &font) {
    m_font = font;
    m_document.reset();
}

void TextContainer::setText(const QString &text) {
    m_text = text;
    // Attachments are positions in the old text and mean nothing in the new one.
    m_attachments.clear();
    m_document.reset();
}

void TextContainer::setLinesSpacing(qreal spacing) {
    m_lineSpacing = std::max<qreal>(0, spacing);
    m_document.reset();
}

// Puts a view in place of `length` characters; 0 inserts it without replacing text. Ranges may
// touch but not overlap: with one at position 2 and length 3, a view at 5 is accepted and one at 4
// refused. m_text itself stays as it was, so positions keep referring to the full text.
bool TextContainer::addView(QWidget *view, const QSizeF &size, int position, int length) {
    if (position < 0 || length < 0 || position + length > m_text.size())
        return false;
    for (const Attachment &a : m_attachments) {
        const bool apart = position + length <= a.position || a.position + a.length <= position;
        if (!apart || (length == 0 && position == a.position))
            return false;
    }
    Attachment attachment{position, length, size, view};
    // Kept sorted by position, since build() walks the text once from front to back.
    const auto at = std::lower_bound(m_attachments.begin(), m_attachments.end(), position,
                                     [](const Attachment &a, int p) { return a.position < p; });
    m_attachments.insert(at, attachment);
    m_document.reset();
    return true;
}

// Takes the first match. As m_text is not changed, a second call with the same run finds the same
// place and is refused as an overlap. An empty run is refused because indexOf() would report it at
// 0.
bool TextContainer::addViewReplacingText(QWidget *view, const QSizeF &size, const QString &run) {
    const int at = run.isEmpty() ? -1 : int(m_text.indexOf(run));
    return at >= 0 && addView(view, size, at, int(run.size()));
}

bool TextContainer::addViewReplacingText(QWidget *view, const QString &run) {
    return view && addViewReplacingText(view, QSizeF(view->size()), run);
}

TextContainer TextContainer::createTextContainerWithTextWidth(qreal width) const {
    TextContainer laidOut(*this);
    laidOut.layout(width);
    return laidOut;
}

void TextContainer::layout(qreal width) {
    m_width = std::max<qreal>(0, width);
    m_document.reset();
    build();
}

void TextContainer::build() const {
    // A negative width means no layout has been asked for: there is no document, the height is 0
    // and there are no rectangles.
    if (m_document || m_width < 0)
        return;
    m_document = std::make_unique<QTextDocument>();
    QTextDocument *doc = m_document.get();
    doc->setDocumentMargin(0);
    doc->setDefaultFont(m_font);
    doc->setUndoRedoEnabled(false);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    doc->documentLayout()->registerHandler(kPlaceObject, new PlaceHandler(doc));

    QTextCursor cursor(doc);
    QTextBlockFormat block;
    if (m_lineSpacing > 0)
        block.setLineHeight(m_lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    const QTextCharFormat plain;
    m_objectPositions.clear();
    int from = 0;
    for (const Attachment &a : m_attachments) {
        cursor.insertText(m_text.mid(from, a.position - from), plain);
        // Read before the insertion, so it is the placeholder's own position in the document. In
        // "ab[x]cd" with "[x]" replaced, the placeholder is at 2 and "cd" starts at 3, not at 5 as
        // in m_text.
        m_objectPositions << cursor.position();
        QTextCharFormat place;
        place.setObjectType(kPlaceObject);
        place.setProperty(kPlaceSize, a.size);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), place);
        from = a.position + a.length;
    }
    cursor.insertText(m_text.mid(from), plain);
    doc->setTextWidth(m_width);
}

qreal TextContainer::textHeight() const {
    build();
    return m_document ? m_document->documentLayout()->documentSize().height() : 0;
}

QList<QRectF> TextContainer::viewRects() const {
    build();
    QList<QRectF> rects;
    if (!m_document)
        return rects;
    for (int i = 0; i < m_attachments.size() && i < m_objectPositions.size(); ++i) {
        const int pos = m_objectPositions.at(i);
        const QTextBlock block = m_document->findBlock(pos);
        const QTextLayout *layout = block.layout();
        const int inBlock = pos - block.position();
        const QTextLine line = layout ? layout->lineForTextPosition(inBlock) : QTextLine();
        if (!line.isValid()) {
            // An empty rectangle keeps the list in step with views().
            rects << QRectF();
            continue;
        }
        const QSizeF size = m_attachments.at(i).size;
        // With the block at 0, a line at y = 20, an ascent of 30 and a view 24 high, the view's
        // top is 0 + 20 + 30 - 24 = 26.
        const qreal top = m_document->documentLayout()->blockBoundingRect(block).top();
        // The place stands on the line's baseline, as an inline object does.
        rects << QRectF(QPointF(line.cursorToX(inBlock), top + line.y() + line.ascent() - size.height()), size);
    }
    return rects;
}

QList<QWidget *> TextContainer::views() const {
    QList<QWidget *> out;
    for (const Attachment &a : m_attachments)
        out << a.view.data();
    return out;
}

void TextContainer::draw(QPainter &painter, const QColor &color) const {
    build();
    if (!m_document)
        return;
    QAbstractTextDocumentLayout::PaintContext context;
    // The colour is given at drawing time, so changing it needs a repaint but no new layout.
    context.palette.setColor(QPalette::Text, color);
    m_document->documentLayout()->draw(&painter, context);
}

RichTextLabel::RichTextLabel(QWidget *parent) : View(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void RichTextLabel::setVerticalAlignment(VerticalAlignment alignment) {
    m_alignment = alignment;
    placeViews();
    update();
}

void RichTextLabel::setTextColor(const QColor &color) {
    m_color = color;
    update();
}

void RichTextLabel::setTextContainer(const TextContainer &container) {
    // Has to run before m_container is replaced, while the old list is still known. Views the new
    // container carries over are kept, and so are those someone else has reparented.
    for (QWidget *old : m_container.views()) {
        if (old && old->parent() == this && !container.views().contains(old))
            old->deleteLater();
    }
    m_container = container;
    if (m_container.textWidth() < 0)
        m_container.layout(width());
    for (QWidget *view : m_container.views()) {
        if (!view)
            continue;
        view->setParent(this);
        view->show();
    }
    placeViews();
    update();
}

int RichTextLabel::getHeightWithWidth(qreal width) const {
    // Measured on a copy, so the layout on show is untouched, and rounded up so the last line is
    // not cut.
    return int(std::ceil(m_container.createTextContainerWithTextWidth(width).textHeight()));
}

qreal RichTextLabel::textTop() const {
    // With a height of 100 and text of 60, Center gives 20 and Bottom 40. Taller text makes this
    // negative, so Center cuts both ends and Bottom the beginning.
    const qreal free = height() - m_container.textHeight();
    switch (m_alignment) {
    case VerticalAlignment::Top:
        return 0;
    case VerticalAlignment::Center:
        return free / 2;
    case VerticalAlignment::Bottom:
        return free;
    }
    return 0;
}

void RichTextLabel::placeViews() {
    const QList<QWidget *> views = m_container.views();
    const QList<QRectF> rects = m_container.viewRects();
    const qreal top = textTop();
    for (int i = 0; i < views.size() && i < rects.size(); ++i) {
        if (views.at(i))
            views.at(i)->setGeometry(rects.at(i).translated(0, top).toRect());
    }
}

void RichTextLabel::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(0, textTop());
    m_container.draw(painter, m_color);
}

void RichTextLabel::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    // A new height shifts the aligned text; the line breaks stay at the container's width.
    placeViews();
}

} // namespace ui

#include "RichTextLabel.moc"
