#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace ui {
class ImageView;
}

// A whole number as a row of digit columns drawn from pictures, each column able to
// roll like a slot machine until it stops on its digit, left to right. A number of n
// columns needs 28 × n + 2.5 × (n − 1) points of width.
class JTNumberScrollAnimatedView : public ui::View {
    Q_OBJECT
public:
    static constexpr qreal kColumnWidth = 28;
    static constexpr qreal kColumnGap = 2.5;
    static constexpr quint32 kNoRolling = 0xFFFFFFFFu;

    explicit JTNumberScrollAnimatedView(QWidget *parent = nullptr);

    qint64 value() const { return m_value; }
    // Rebuilds the columns at rest.
    void setValue(qint64 value);
    quint32 minLength() const { return m_minLength; }
    void setMinLength(quint32 length) { m_minLength = length; }
    quint32 density() const { return m_density; }
    void setDensity(quint32 density) { m_density = density; }
    bool isAscending() const { return m_isAscending; }
    void setIsAscending(bool ascending) { m_isAscending = ascending; }
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    double durationOffset() const { return m_durationOffset; }
    void setDurationOffset(double seconds) { m_durationOffset = seconds; }
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    const QList<QSizeF> &sizeList() const { return m_sizeList; }

    // One text per column, one character each.
    const QStringList &numbersText() const { return m_numbersText; }
    // The scrolling part of each column.
    QList<ui::View *> scrollLayers() const;
    // The digits stacked in the columns, column after column.
    QList<ui::ImageView *> scrollLabels() const;
    // How long column k rolls, in seconds.
    double rollDuration(int column) const;

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const;

private:
    void prepareAnimations();
    void createNumbersText();
    void createScrollLayers();
    void createContentForLayer(ui::View *layer, const QString &numberText);
    void createAnimations();

    qint64 m_value = 0;
    quint32 m_minLength = 0;
    quint32 m_density = 10;
    bool m_isAscending = false;
    double m_duration = 1.5;
    double m_durationOffset = 0.2;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QList<QSizeF> m_sizeList;

    QStringList m_numbersText;
    QList<QPointer<ui::View>> m_columns; // background and scrolling parts
    QList<QPointer<ui::View>> m_scrollLayers;
    QList<QPointer<ui::ImageView>> m_scrollLabels;
    std::vector<std::unique_ptr<ui::Animation>> m_rolls;
};
