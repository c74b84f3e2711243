// Scrolling a 10 000-row table from top to bottom in small steps: the cost per pass,
// and how many cell widgets were alive at most (only the rows on screen should be).
#include "platform/foundation/Paths.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

namespace {

constexpr int kRows = 10000;

// Serves as both data source and delegate, so one flag picks between fixed and automatic heights
// while the cell content stays the same.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit Rows(bool automatic) : m_automatic(automatic) {
        m_icon = QPixmap(30, 30);
        m_icon.fill(QColor(0x09, 0xba, 0x07));
    }
    int numberOfRows(ui::TableView *, int) override { return kRows; }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override {
        // The name has to match the one given to registerCell(), and the cell is used without a
        // null check, so registration must come before the table asks for rows.
        ui::TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("Row"));
        // A reused cell still shows its former row, so text, detail and image are all set again
        // each time.
        cell->textLabel()->setText(QStringLiteral("鲜果铺 %1").arg(path.row));
        cell->detailTextLabel()->setText(QStringLiteral("家乡的桃子熟了 %1").arg(path.row % 97));
        cell->imageView()->setImage(m_icon);
        return cell;
    }
    qreal heightForRow(ui::TableView *, const ui::IndexPath &path) override {
        // Fixed heights cycle through 44, 54 and 64, so a row's offset is no plain multiple of its
        // index. The 10 000 rows add up to 539 990.
        return m_automatic ? ui::TableView::kAutomaticDimension : 44 + (path.row % 3) * 10;
    }

private:
    bool m_automatic;
    QPixmap m_icon;
};

void scrollPasses(benchmark::State &state, bool automatic, int step, bool render) {
    // Declared before the table and so destroyed after it: the table is handed plain pointers to
    // this object.
    Rows rows(automatic);
    ui::TableView table;
    table.resize(320, 568);
    table.registerCell(QStringLiteral("Row"),
                       [] { return new ui::TableViewCell(ui::TableViewCell::Style::Subtitle, QStringLiteral("Row")); });
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
    QImage frame(table.size(), QImage::Format_ARGB32_Premultiplied);

    qsizetype mostCells = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        table.setContentOffset(QPointF(0, 0));
        // Read once per pass, so a content height that changes while scrolling does not move the
        // end of the running pass.
        const qreal end = table.contentSize().height();
        for (qreal y = 0; y < end; y += step) {
            table.setContentOffset(QPointF(0, y));
            if (render) {
                QPainter painter(&frame);
                table.render(&painter);
            }
            // findChildren() searches the whole widget tree and includes hidden cells, so cells
            // parked for reuse count too while they remain inside the table.
            mostCells = std::max(mostCells, table.findChildren<ui::TableViewCell *>().size());
            ++steps;
        }
        benchmark::DoNotOptimize(table.visibleCells().size());
    }
    state.counters["cells_alive"] = double(mostCells);
    // kIsRate divides the total by the elapsed time, so this column reads as steps per second,
    // unlike cells_alive, which is a plain maximum.
    state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}

void BM_TableScroll_FixedHeights(benchmark::State &state) {
    scrollPasses(state, false, 40, false);
}
void BM_TableScroll_AutomaticHeights(benchmark::State &state) {
    scrollPasses(state, true, 40, false);
}
void BM_TableScroll_Painted(benchmark::State &state) {
    // A step of 284 is half the 568 viewport, so neighbouring frames overlap by half. A pass over
    // the fixed heights takes about 1 900 painted frames, against 13 500 steps at 40.
    scrollPasses(state, false, 284, true);
}

BENCHMARK(BM_TableScroll_FixedHeights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableScroll_AutomaticHeights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableScroll_Painted)->Unit(benchmark::kMillisecond);

} // namespace
