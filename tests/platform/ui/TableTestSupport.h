#pragma once

#include "platform/ui/CollectionViewBase.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <vector>

// Shared by the list tests: a data source of row ids, and real mouse gestures.
namespace tabletest {

// A row cell that remembers the id it shows and whether it was reused.
class RowCell : public ui::TableViewCell {
public:
    explicit RowCell(const QString &identifier) : ui::TableViewCell(Style::Default, identifier) {}
    void prepareForReuse() override {
        ui::TableViewCell::prepareForReuse();
        ++reuses;
        shownId.clear();
    }
    QString shownId;
    int reuses = 0;
};

// Sections of row ids, with what the table reported back.
class RowsSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<QStringList> sections;
    QStringList headerTitles;
    QStringList indexTitles;
    std::function<bool(const ui::IndexPath &)> editable;
    std::vector<ui::IndexPath> selected;
    std::vector<ui::IndexPath> deselected;
    std::vector<ui::IndexPath> deleteCommits;

    static RowsSource numbered(int rows, const QString &prefix = QStringLiteral("r")) {
        RowsSource s;
        QStringList ids;
        for (int i = 0; i < rows; ++i)
            ids << prefix + QString::number(i);
        s.sections.push_back(ids);
        return s;
    }
    void attach(ui::TableView &table) {
        table.registerCell(QStringLiteral("Row"), [] { return new RowCell(QStringLiteral("Row")); });
        table.setDataSource(this);
        table.setDelegate(this);
    }
    QString idAt(const ui::IndexPath &p) const { return sections.at(p.section).at(p.row); }

    int numberOfSections(ui::TableView *) override { return int(sections.size()); }
    int numberOfRows(ui::TableView *, int section) override { return int(sections.at(section).size()); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override {
        auto *cell = static_cast<RowCell *>(table->dequeueReusableCell(QStringLiteral("Row")));
        cell->shownId = idAt(path);
        cell->textLabel()->setText(cell->shownId);
        return cell;
    }
    QString titleForHeader(ui::TableView *, int section) override { return headerTitles.value(section); }
    QStringList sectionIndexTitles(ui::TableView *) override { return indexTitles; }
    bool canEditRow(ui::TableView *, const ui::IndexPath &path) override { return editable && editable(path); }
    void commitDelete(ui::TableView *table, const ui::IndexPath &path) override {
        deleteCommits.push_back(path);
        sections[path.section].removeAt(path.row);
        table->deleteRows({path});
    }
    void didSelectRow(ui::TableView *, const ui::IndexPath &path) override { selected.push_back(path); }
    void didDeselectRow(ui::TableView *, const ui::IndexPath &path) override { deselected.push_back(path); }
};

// The ids the table shows on screen, top to bottom.
inline QStringList shownIds(const ui::TableView &table) {
    QStringList ids;
    for (ui::TableViewCell *cell : table.visibleCells())
        ids << static_cast<RowCell *>(cell)->shownId;
    return ids;
}

// The ids the data source holds for the rows on screen, top to bottom.
inline QStringList expectedIds(const ui::TableView &table, const RowsSource &source) {
    QStringList ids;
    for (const ui::IndexPath &p : table.indexPathsForVisibleRows())
        ids << source.idAt(p);
    return ids;
}

// Mouse input as the window would deliver it: to the deepest widget under the press,
// which keeps the rest of the gesture; what it ignores goes on to its parents.
inline QWidget *widgetAt(QWidget *w, QPoint pos) {
    QWidget *child = w->childAt(pos);
    return child ? child : w;
}

inline void drag(QWidget *w, QPoint from, QPoint to, int steps = 8) {
    QWidget *target = widgetAt(w, from);
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(w, from));
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(target, target->mapFrom(w, from + (to - from) * i / steps));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(w, to));
}

inline void tap(QWidget *w, QPoint at) {
    QWidget *target = widgetAt(w, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(w, at));
}

// One notch is 120; negative scrolls towards the end of the list.
inline void wheel(QWidget *w, int angleDelta, QPoint at = QPoint(100, 100)) {
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

inline QPoint centerOf(const QWidget *w, const QWidget *in) {
    return w->mapTo(in, w->rect().center());
}

} // namespace tabletest
