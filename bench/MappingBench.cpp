// Mapping a 10 000-row list answer from bytes to models, beside the bare parse of the
// same bytes; the ratio of the two is printed at the end (the target is at most 2).
#include "core/models/JQXCollectModel.h"
#include "core/net/ClientMapping.h"

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>

#include <malloc.h>

namespace {

QByteArray listAnswer(int rows) {
    QJsonArray list;
    for (int i = 0; i < rows; ++i) {
        list.append(QJsonObject{{"id", i},
                                {"addTime", "2026-12-01 10:00:00"},
                                {"content", QStringLiteral("家乡的桃子熟了，快来摇一摇 %1").arg(i)},
                                {"advertisingId", QString::number(1000 + i)},
                                {"latitude", 30.2741 + i * 1e-5},
                                {"longitude", "120.1551"},
                                {"mobile", "13800138000"},
                                {"musicUrl", "music/a.mp3"},
                                {"packetId", i * 7},
                                {"pic", QStringLiteral("pics/%1.jpg").arg(i)},
                                {"title", QStringLiteral("鲜果铺 %1").arg(i)},
                                {"uid", "42"},
                                {"url", "http://example.invalid/a"},
                                {"address", "西湖区文三路 1 号"}});
    }
    return QJsonDocument(QJsonObject{{"code", 10000}, {"message", "ok"}, {"resultCode", list}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray &answerBytes() {
    static const QByteArray bytes = listAnswer(10000);
    return bytes;
}

// The answer is built before the timed loop: built on first use inside it, one slow
// build on a busy machine was what got reported.
void BM_ParseOnly(benchmark::State &state) {
    const QByteArray &bytes = answerBytes();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The rows mapped last stay until the next ones replace them, as a page keeps the rows
// it shows: dropping all of them before each round lets the allocator hand the heap's
// top back to the system and fault it in again every round, which is no cost of mapping.
void BM_ParseAndMap(benchmark::State &state) {
    const QByteArray &bytes = answerBytes();
    QList<JQXCollectModel> shown;
    for (auto _ : state) {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        auto models = mapping::listOf<JQXCollectModel>(QJsonValue(doc.object()));
        benchmark::DoNotOptimize(models);
        if (models.size() != 10000)
            state.SkipWithError("wrong row count");
        shown = std::move(models);
    }
}
BENCHMARK(BM_ParseAndMap)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Both sides run with the heap kept between rounds. Where the rows freed last lie at the
// heap's top, glibc hands the top back and faults it in again every round: a cost of this
// loop's layout, not of mapping, that a page keeping its rows does not pay.
const bool kHeapKept = [] {
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
}();

// CPU time and the median of repetitions: other work on the machine moves neither much.
const bool kCompared = bench::compare("BM_ParseAndMap", "BM_ParseOnly", 2.0, bench::Timing::Cpu);

} // namespace
