// Micro-benchmarks of the table readers and writers and of the grid frame, run in a
// directory that holds a table file "bench.csv" (bench/run.sh makes one with make_table).
//
//   cd DIR && vorkal_bench [--benchmark_filter=...]
//
// Loading (LoadTableFile) is run first and leaves "wrk_01.txt", which the work-table
// benchmarks read. Byte rates are of the file each benchmark reads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "core/app_state.h"
#include "grid/grid_layout.h"
#include "model/export_csv.h"
#include "model/table_file.h"
#include "model/table_loading.h"
#include "model/work_table.h"
#include "platform/files.h"

namespace vorkal {
namespace {

const std::string kTable = "bench.csv";

std::int64_t sizeOf(const std::string& path) {
  return static_cast<std::int64_t>(fileSize(path).value_or(0));
}

// The column count of the loaded work table, from the table file's last line.
int columnCount() {
  static const int count = [] {
    TableFileReader in(kTable);
    TableField field;
    int last = 0;
    while (in.next(field)) last = field.field;
    return last;
  }();
  return count;
}

void BM_LoadTableFile(benchmark::State& state) {
  for (auto _ : state) {
    const LoadResult result = LoadTableFile(kTable);
    if (result.failure) state.SkipWithError(result.failure->detail.c_str());
  }
  state.SetBytesProcessed(state.iterations() * sizeOf(kTable));
}

void BM_TableFileReader(benchmark::State& state) {
  for (auto _ : state) {
    TableFileReader in(kTable);
    TableField field;
    std::int64_t fields = 0;
    while (in.next(field)) ++fields;
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(state.iterations() * sizeOf(kTable));
}

void BM_WorkTableReadRows(benchmark::State& state) {
  for (auto _ : state) {
    WorkTableReader in(WorkTable::kFile);
    Row row;
    std::int64_t rows = 0;
    while (in.readRow(row, columnCount())) ++rows;
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(state.iterations() * sizeOf(WorkTable::kFile));
}

// Opening the work table indexes it, skipping every row.
void BM_WorkTableOpen(benchmark::State& state) {
  for (auto _ : state) {
    WorkTable table(columnCount());
    benchmark::DoNotOptimize(table.rowCount());
  }
  state.SetBytesProcessed(state.iterations() * sizeOf(WorkTable::kFile));
}

// What undo and redo cannot do without: a version renamed into place, and the row index read
// again. The baseline of the "undo" and "redo" scenarios.
void BM_RenameAndIndex(benchmark::State& state) {
  const std::string names[] = {"bench_version_a.tmp", "bench_version_b.tmp"};
  removeFile(names[0]);
  removeFile(names[1]);
  if (!linkFile(WorkTable::kFile, names[0])) state.SkipWithError("no second name for the table");
  int at = 0;
  for (auto _ : state) {
    if (!replaceFile(names[at], names[1 - at])) state.SkipWithError("cannot rename");
    at = 1 - at;
    WorkTable table(columnCount());
    benchmark::DoNotOptimize(table.rowCount());
  }
  removeFile(names[at]);
  state.SetBytesProcessed(state.iterations() * sizeOf(WorkTable::kFile));
}

void BM_WorkTableWriter(benchmark::State& state) {
  const Row row = {"2024.01.05  ", "meeting plan budget", "notes  second line 42", "x"};
  constexpr int kRows = 200000;
  for (auto _ : state) {
    WorkTableWriter out("bench_writer.txt", static_cast<int>(row.size()), Durability::noFlush);
    for (int i = 0; i < kRows; ++i) out.writeRow(row);
    if (!out.commit()) state.SkipWithError(out.failure()->detail.c_str());
  }
  state.SetBytesProcessed(state.iterations() * sizeOf("bench_writer.txt"));
  removeFile("bench_writer.txt");
}

void BM_ExportCsv(benchmark::State& state) {
  WorkTable table(columnCount());
  for (auto _ : state) {
    const ExportResult result = ExportCsv(table, "bench_export.csv");
    if (result.failure) state.SkipWithError(result.failure->detail.c_str());
  }
  state.SetBytesProcessed(state.iterations() * sizeOf("bench_export.csv"));
  removeFile("bench_export.csv");
}

// One grid frame as the browser draws it: the rows from the cursor on, read through the
// row index, and the frame's lines. Argument: the cursor row counted back from the last
// row (0 for row 2, the top of the table).
void BM_Frame(benchmark::State& state) {
  WorkTable table(columnCount());
  AppState s;
  s.tableName = kTable;
  s.columnCount = table.columnCount();
  s.rowCount = table.rowCount();
  s.consoleColumns = 80;
  s.consoleRows = 25;
  s.rowNumberWidth = 7;
  s.columnWidth = 12;
  s.defaultColumnWidth = 12;
  s.cursorColumn = 1;
  s.cursorRow = state.range(0) == 0 ? 2 : std::max(table.rowCount() - 10, 2);
  s.columnWidths.assign(static_cast<std::size_t>(s.columnCount), ColumnWidth{});
  std::vector<Row> window;
  Row row;
  for (auto _ : state) {
    window.clear();
    table.seekRow(s.cursorRow);
    for (int shown = 0; shown < tableRowsShown(s.consoleRows) && table.readNext(row); ++shown) {
      window.push_back(row);
    }
    benchmark::DoNotOptimize(frameLines(s, GridMode::browse, window, false));
  }
  state.SetLabel("row " + std::to_string(s.cursorRow));
}

// Loading runs first: it writes the work table that the others read.
BENCHMARK(BM_LoadTableFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableFileReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkTableReadRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkTableOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameAndIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkTableWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Frame)->Name("BM_FrameNear")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Name("BM_FrameFar")->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorkal

BENCHMARK_MAIN();
