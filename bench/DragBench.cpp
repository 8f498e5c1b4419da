// One drag step as the user makes it: a mouse move over the preview of the
// real window, through the toolkit's input, which recomposes the whole
// 800 × 600 cover (background, shadow, caption, picture, reflection) and
// repaints the preview. The window runs on the offscreen platform with a
// 640 × 480 picture opened through answering dialogs.

#include "BenchMain.h"
#include "BenchPicture.h"
#include "CoverBmpWriter.h"
#include "CoverFile.h"
#include "WizardRun.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace quill;

namespace {

// Dialogs that open one picture and report failures to the benchmark.
class AnsweringDialogs : public UserDialogs {
public:
    explicit AnsweringDialogs(QString picture) : picture_(std::move(picture)) {}
    std::optional<QString> openPicture() override { return picture_; }
    std::optional<QString> savePicture(const QString&, const QString&,
                                       const SaveNameCheck&) override
    {
        return std::nullopt;
    }
    std::optional<ColorRef> pickColor(ColorRef) override { return std::nullopt; }
    void showError(const QString& text) override { failures << text; }
    void showNote(const QString&) override {}
    bool askYesOrNo(const QString&) override { return true; }

    QStringList failures;

private:
    QString picture_;
};

// Moves around the preview's centre, each one at a new position, so that
// the toolkit passes every one on.
constexpr int MoveCycle = 16;
QPoint movePosition(int i)
{
    const int k = i % MoveCycle;
    return QPoint(140 + (k < 8 ? k : 16 - k) * 3 - 12, 105 + (k % 4) * 2 - 3);
}

void BM_DragMove(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    writeCoverFile(path, benchPicture(640, 480));

    AnsweringDialogs dialogs(path);
    WizardRun run(dialogs);
    MainWindow& window = run.window();
    if (state.range(0) != 0)
        window.field(Field::Caption)->setText(QStringLiteral("Quillbox 1.0"));
    window.showCentred();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    // The buttons as UI automation finds them, by their names.
    QPushButton* const openButton = window.findChild<QPushButton*>("btnOpen");
    QPushButton* const nextButton = window.findChild<QPushButton*>("btnForv");
    QTest::mouseClick(openButton, Qt::LeftButton);
    QTest::mouseClick(nextButton, Qt::LeftButton);
    QTest::mouseClick(nextButton, Qt::LeftButton);
    if (run.sequence().currentPage() != Page::Colors || !window.preview()->isVisible()) {
        state.SkipWithError("the colours page was not reached");
        return;
    }

    QWindow* handle = window.windowHandle();
    const auto inWindow = [&](QPoint p) { return window.preview()->mapTo(&window, p); };
    QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(QPoint(140, 105)));
    if (!run.preview().dragging) {
        state.SkipWithError("the press did not grab the picture");
        return;
    }

    int i = 0;
    for (auto _ : state)
        QTest::mouseMove(handle, inWindow(movePosition(++i)));

    const QPoint last = movePosition(i);
    const int32_t expectedDragX =
        int32_t(std::lround(last.x() * 800.0 / window.preview()->width()));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(last));
    if (!dialogs.failures.isEmpty())
        state.SkipWithError(dialogs.failures.front().toUtf8().constData());
    else if (run.preview().dragX != expectedDragX)
        state.SkipWithError("the moves did not reach the preview");
    state.counters["moves"] = benchmark::Counter(double(state.iterations()));
}

} // namespace

BENCHMARK(BM_DragMove)
    ->ArgName("caption")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    chooseOffscreenPlatform();
    QApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
