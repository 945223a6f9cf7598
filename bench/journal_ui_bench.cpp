// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal's cost on a 100 MB page read from its file: a
// keystroke at the end with the journal off and on, the journal written
// after every key (the program waits for a pause of a second, or five
// seconds at most), counted in the process's processor time (the writer's
// thread too), the bytes written and the peak memory; and a recovery of
// that page with 10,000 edits, the file read again included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "app/fonts.h"
#include "app/recovery_journals.h"
#include "support/corpus_files.h"
#include "editor/recovery_journal.h"
#include "editor/ui/html_edit.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "file/file_digest.h"
#include "process_memory.h"
#include "ui_bench_pages.h"

namespace lumbrel {
namespace {

constexpr std::size_t kHundredMegabytes = 100'000'000;

// Bytes this process has handed to write calls so far.
long long WrittenBytes() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long long value = 0;
  while (in >> key >> value)
    if (key == "wchar:") return value;
  return -1;
}

const QString& PageFile(const QTemporaryDir& dir) {
  static QString path;
  path = dir.filePath("page.html");
  if (!QFile::exists(path)) {
    const std::string page = test::MakeBigHtml(kHundredMegabytes, true);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(page.data(), static_cast<qint64>(page.size()));
  }
  return path;
}

void BM_KeystrokeAtEndOf100MB(benchmark::State& state) {
  const bool journalled = state.range(0) != 0;
  QTemporaryDir dir;
  const QString page = PageFile(dir);
  CRecoveryJournals journals(dir.filePath("journals"));
  journals.SetDelays(0, 0);
  CLumbrelDoc doc;
  if (journalled) journals.Track(&doc);
  CLumbrelView view(&doc, nullptr, LUMBREL_BENCH_DATA_DIR "/");
  if (!doc.Load(page)) return state.SkipWithError("the page was not read");
  view.OnInitialUpdate();
  CHtmlEdit& edit = view.GetEdit();
  edit.SetSel(-1, -1);
  QCoreApplication::processEvents();
  journals.Flush();  // the file's digest, taken once it is read
  const long peakBefore = StatusKb("VmHWM:");
  const long long writtenBefore = WrittenBytes();
  const Position lengthBefore = edit.GetTextLength();
  std::int64_t keys = 0;
  for (auto _ : state) {
    Press(edit, Qt::Key_X, QStringLiteral("x"));
    QCoreApplication::processEvents();
    journals.Flush();
    ++keys;
  }
  state.counters["written_B_per_key"] = static_cast<double>(WrittenBytes() - writtenBefore) / static_cast<double>(keys);
  state.counters["peak_rise_MB"] = static_cast<double>(StatusKb("VmHWM:") - peakBefore) / 1024.0;
  if (edit.GetTextLength() != lengthBefore + keys) state.SkipWithError("the letters were not typed");
  const bool written = !QDir(dir.filePath("journals")).entryList({"*.journal"}, QDir::Files).isEmpty();
  if (written != journalled) state.SkipWithError(journalled ? "no journal was written" : "a journal was written");
}
BENCHMARK(BM_KeystrokeAtEndOf100MB)
    ->ArgName("journal")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(400)
    ->Repetitions(3);

// The edits a user makes in a few places of a page: typing runs, a few
// letters taken back now and then.
std::string EditsJournal(const std::string& path, std::uint64_t textSize, int edits) {
  const std::optional<FileDigest> d = DigestFile(path);
  JournalBase base;
  base.isFile = true;
  base.path = path;
  base.size = static_cast<std::uint64_t>(d->stamp.size);
  base.sha256 = d->sha256;
  base.encoding = "UTF-8";
  base.textSize = textSize;
  std::string j = JournalStart() + FileBaseRecord(base);
  std::mt19937 rng(3);
  std::uint64_t length = textSize, at = 0;
  JournalState s;
  s.encoding = "UTF-8";
  s.path = path;
  for (int i = 0; i < edits; ++i) {
    if (i % 1000 == 0) at = rng() % length;  // ten places
    if (i % 7 == 6) {
      AppendDelete(j, at - 1, 1);
      --at, --length;
    } else {
      AppendInsert(j, at, i % 3 ? "あ" : "<");
      const std::uint64_t n = i % 3 ? 3 : 1;
      at += n, length += n;
    }
    if (i % 20 == 19) AppendState(j, s);
  }
  AppendState(j, s);
  return j;
}

void BM_Recover100MBWith10000Edits(benchmark::State& state) {
  QTemporaryDir dir;
  const QString page = PageFile(dir);
  std::string journal;
  {
    CLumbrelDoc doc;
    CLumbrelView view(&doc, nullptr, LUMBREL_BENCH_DATA_DIR "/");
    doc.Load(page);
    journal = EditsJournal(QFile::encodeName(page).toStdString(),
                           static_cast<std::uint64_t>(view.GetEdit().GetTextLength()), 10'000);
  }
  const QString journalPath = dir.filePath("a.journal");
  {
    QFile f(journalPath);
    f.open(QIODevice::WriteOnly);
    f.write(journal.data(), static_cast<qint64>(journal.size()));
  }
  for (auto _ : state) {
    CLumbrelDoc doc;
    CLumbrelView view(&doc, nullptr, LUMBREL_BENCH_DATA_DIR "/");
    QFile f(journalPath);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const DecodedJournal j = DecodeJournal(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (j.reading != JournalReading::Read || !CRecoveryJournals::BaseIsOnDisk(j)) return state.SkipWithError("unread");
    if (!doc.Load(page)) return state.SkipWithError("the page was not read");
    if (!CRecoveryJournals::ReplayInto(view.GetEdit(), j)) return state.SkipWithError("the edits did not fit");
    view.OnInitialUpdate();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_Recover100MBWith10000Edits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

// The same page opened with no journal to replay, for the share that is
// the open's own.
void BM_Open100MB(benchmark::State& state) {
  QTemporaryDir dir;
  const QString page = PageFile(dir);
  for (auto _ : state) {
    CLumbrelDoc doc;
    CLumbrelView view(&doc, nullptr, LUMBREL_BENCH_DATA_DIR "/");
    if (!doc.Load(page)) return state.SkipWithError("the page was not read");
    view.OnInitialUpdate();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_Open100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace lumbrel

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  lumbrel::RegisterFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
