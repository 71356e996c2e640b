// The template index of a library of about 1 GB: 100 templates of 15 faces with
// 700 KB pictures each. The library is written sparse (picture bytes are holes), which
// costs the index nothing since it seeks over them, and is removed at the end.
// The index must take well under 50 ms.
#include "faces/TemplateLibrary.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

constexpr int kTemplates = 100;
constexpr qint32 kPictureBytes = 700 * 1024;

void writeInt16(QFile &file, qint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    file.write(raw, 2);
}

void writeInt32(QFile &file, qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    file.write(raw, 4);
}

void writeText(QFile &file, const QByteArray &text)
{
    writeInt16(file, static_cast<qint16>(text.size()));
    file.write(text);
}

bool writeSparseLibrary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    writeInt32(file, kTemplates);
    for (int t = 0; t < kTemplates; ++t) {
        writeText(file, "Template " + QByteArray::number(t));
        for (int face = 1; face <= kTemplateFaceCount; ++face) {
            writeInt16(file, 1);
            writeInt32(file, kPictureBytes);
            writeInt32(file, 0);
            file.seek(file.pos() + kPictureBytes);
            writeText(file, "Face" + QByteArray::number(face) + ".jpg");
        }
    }
    return file.error() == QFileDevice::NoError;
}

QString g_libraryPath;
QString g_workFolder;

void BM_LoadTemplateIndex(benchmark::State &state)
{
    TemplateLibrary library(g_libraryPath, g_workFolder);
    for (auto _ : state) {
        if (!library.reload() || library.index().size() != kTemplates) {
            state.SkipWithError("the library did not read");
            break;
        }
        benchmark::DoNotOptimize(library.index().constData());
    }
    state.counters["library_MB"] = static_cast<double>(QFile(g_libraryPath).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadTemplateIndex)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vantrel-bench-XXXXXX"));
    g_libraryPath = folder.filePath(QStringLiteral("Templates.tpl"));
    g_workFolder = folder.path();
    if (!folder.isValid() || !writeSparseLibrary(g_libraryPath)) {
        fprintf(stderr, "cannot write the benchmark library in %s\n", qPrintable(folder.path()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0; // the temporary folder and the library go with it
}
