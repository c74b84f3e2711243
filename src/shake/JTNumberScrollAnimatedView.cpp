/*
 * Turns a number into text, one character per column, and stacks digit pictures in a clipping view
 * for each column. setValue and startAnimation both tear down and rebuild all columns through
 * prepareAnimations; only startAnimation then sets them rolling. Changes to length, density or
 * direction therefore show at the next rebuild, not at once.
 */
#include "shake/JTNumberScrollAnimatedView.h"

#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

namespace {

QPixmap digitPicture(int digit) {
    return resourceImage(QStringLiteral("shake_img_number%1.png").arg(digit));
}

} // namespace

JTNumberScrollAnimatedView::JTNumberScrollAnimatedView(QWidget *parent) : ui::View(parent) {
    setObjectName(QStringLiteral("numberScrollView"));
    m_font = ui::Font::systemFont(17);
    // The list index is the digit itself, which is how createContentForLayer looks a size up.
    for (int digit = 0; digit < 10; ++digit)
        m_sizeList.append(digitPicture(digit).deviceIndependentSize());
}

void JTNumberScrollAnimatedView::setValue(qint64 value) {
    m_value = value;
    prepareAnimations();
}

QList<ui::View *> JTNumberScrollAnimatedView::scrollLayers() const {
    QList<ui::View *> out;
    for (const auto &layer : m_scrollLayers)
        out.append(layer);
    return out;
}

QList<ui::ImageView *> JTNumberScrollAnimatedView::scrollLabels() const {
    QList<ui::ImageView *> out;
    for (const auto &label : m_scrollLabels)
        out.append(label);
    return out;
}

double JTNumberScrollAnimatedView::rollDuration(int column) const {
    // Each column rolls one offset longer than the one to its left, which makes them stop in
    // order. With the defaults and three columns: 1.5 - 0.6 = 0.9 s, then 1.1 s and 1.3 s.
    return m_duration - m_numbersText.size() * m_durationOffset + column * m_durationOffset;
}

void JTNumberScrollAnimatedView::startAnimation() {
    prepareAnimations();
    createAnimations();
}

void JTNumberScrollAnimatedView::stopAnimation() {
    for (auto &roll : m_rolls)
        roll->finish();
    m_rolls.clear();
}

bool JTNumberScrollAnimatedView::isAnimating() const {
    for (const auto &roll : m_rolls) {
        if (roll->isRunning())
            return true;
    }
    return false;
}

void JTNumberScrollAnimatedView::prepareAnimations() {
    // The rolls go first, since they move labels that the next loop deletes. Deleting a column's
    // view takes its digit labels along as children, so m_scrollLabels needs only clearing.
    m_rolls.clear();
    for (const auto &column : m_columns)
        delete column.data();
    m_columns.clear();
    m_scrollLayers.clear();
    m_scrollLabels.clear();
    m_numbersText.clear();
    createNumbersText();
    createScrollLayers();
}

void JTNumberScrollAnimatedView::createNumbersText() {
    QString text = QString::number(m_value);
    // Zeros fill the front up to the minimum: 42 with a minimum of 5 becomes "00042". A longer
    // number is never cut.
    if (quint32(text.size()) < m_minLength)
        text = QString(qsizetype(m_minLength) - text.size(), QLatin1Char('0')) + text;
    for (const QChar c : text)
        m_numbersText.append(QString(c));
}

void JTNumberScrollAnimatedView::createScrollLayers() {
    const qreal h = height();
    for (int i = 0; i < m_numbersText.size(); ++i) {
        // Columns start every 30.5 points, so the third one begins at x = 61.
        const QRectF frame(i * (kColumnWidth + kColumnGap), 0, kColumnWidth, h);
        auto *background = new ui::ImageView(resourceImage(QStringLiteral("shake_img_bg")), this);
        background->setFrame(frame);
        background->show();
        m_columns.append(background);
        // The column clips its digits; they move inside it.
        auto *layer = new ui::View(this);
        layer->setFrame(frame);
        layer->show();
        m_columns.append(layer);
        m_scrollLayers.append(layer);
        createContentForLayer(layer, m_numbersText.at(i));
    }
}

void JTNumberScrollAnimatedView::createContentForLayer(ui::View *layer, const QString &numberText) {
    // Anything but a digit (a sign, a point) shows as 0.
    const int digit = numberText.at(0).isDigit() ? numberText.at(0).digitValue() : 0;
    QList<int> digits;
    // kNoRolling is the largest quint32, so without this test the loop's condition would hold for
    // every j and it would not end.
    if (m_density != kNoRolling) {
        for (quint32 j = 0; j <= m_density; ++j)
            digits.append(int((digit + j) % 10));
    }
    // The strip begins and ends with the column's digit. Digit 3 at density 2 gives 3, 4, 5, 3, or
    // 3, 5, 4, 3 once reversed for a descending roll.
    digits.append(digit);
    if (!m_isAscending)
        std::reverse(digits.begin(), digits.end());
    qreal y = 2;
    for (const int d : digits) {
        auto *label = new ui::ImageView(digitPicture(d), layer);
        label->setProperty("digit", d);
        const QSizeF size = m_sizeList.value(d);
        label->setFrame(QRectF(4, y, size.width(), size.height()));
        label->show();
        m_scrollLabels.append(label);
        y += size.height() + 5.5;
    }
}

void JTNumberScrollAnimatedView::createAnimations() {
    for (int k = 0; k < m_scrollLayers.size(); ++k) {
        QPointer<ui::View> layer = m_scrollLayers.at(k);
        if (!layer)
            continue;
        const auto labels = layer->findChildren<ui::ImageView *>(QString(), Qt::FindDirectChildrenOnly);
        if (labels.isEmpty())
            continue;
        // The digit the column stops on lies at the top after a descending roll and at
        // the bottom before an ascending one; the roll ends with the column at rest.
        const qreal travel = labels.last()->frame().top();
        const bool ascending = m_isAscending;
        QList<QPointer<ui::ImageView>> moving;
        QList<qreal> rest;
        for (auto *label : labels) {
            moving.append(label);
            rest.append(label->frame().top());
        }
        auto roll = std::make_unique<ui::Animation>();
        roll->start(
            qint64(rollDuration(k) * 1000),
            [moving, rest, travel, ascending](qreal t) {
                // An ascending strip starts shifted up by the whole travel and comes down to rest;
                // a descending one starts at rest and moves up.
                const qreal offset = ascending ? -travel * (1 - t) : -travel * t;
                for (int i = 0; i < moving.size(); ++i) {
                    if (moving.at(i))
                        moving.at(i)->move(4, qRound(rest.at(i) + offset));
                }
            },
            [moving, rest] {
                // A descending roll ends on the last picture, and this puts the strip back on the
                // first. Both show the same digit, so the number stays the same.
                for (int i = 0; i < moving.size(); ++i) {
                    if (moving.at(i))
                        moving.at(i)->move(4, qRound(rest.at(i)));
                }
            });
        m_rolls.push_back(std::move(roll));
    }
}
