// The perspective warp on the box covers it is made for: the four warps of a
// box (front, spine and their reflections), and the same composited onto the
// cover's rows. bench/imagemagick-warp.sh gives ImageMagick's time for the
// same faces.

#include "PerspectiveWarp.h"
#include "WarpScenes.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <vector>

using namespace quill;

namespace {

const WarpScene& sceneFor(int64_t which)
{
    static const WarpScene small = smallBoxScene();
    static const WarpScene large = largeBoxScene();
    return which == 0 ? small : large;
}

struct Box {
    const WarpScene& scene;
    QImage front, spine;
    WarpLayer box, reflection;

    explicit Box(const WarpScene& s)
        : scene(s), front(frontSource(s)), spine(spineSource(s)),
          box(boundsOf({s.faces[0], s.faces[1]}, s.bounds)),
          reflection(boundsOf({s.faces[2], s.faces[3]}, s.bounds))
    {}

    void warp(unsigned threads)
    {
        box.clear();
        reflection.clear();
        addWarpedImage(box, front, scene.faces[0], threads);
        addWarpedImage(box, spine, scene.faces[1], threads);
        addWarpedImage(reflection, front, scene.faces[2], threads);
        addWarpedImage(reflection, spine, scene.faces[3], threads);
    }
};

// Arguments: 0 for the 800 × 600 cover, 1 for the 3840 × 2160 one; the
// threads (0: as many as the machine has).
void BM_BoxWarps(benchmark::State& state)
{
    Box box(sceneFor(state.range(0)));
    for (auto _ : state) {
        box.warp(unsigned(state.range(1)));
        benchmark::DoNotOptimize(box.box.row(box.box.clip().y()));
        benchmark::ClobberMemory();
    }
}

// The four warps and both layers composited over the cover's 24-bit rows,
// each row over its own colour.
void BM_BoxOnCover(benchmark::State& state)
{
    Box box(sceneFor(state.range(0)));
    const QSize size = box.scene.cover;
    std::vector<uint8_t> cover(size_t(size.width()) * size_t(size.height()) * 3);
    for (auto _ : state) {
        box.warp(0);
        for (const WarpLayer* layer : {&box.reflection, &box.box})
            for (int32_t y = layer->clip().top(); y <= layer->clip().bottom(); ++y)
                compositeRowOverPixels(*layer, y, cover.data() + size_t(y) * size.width() * 3);
        benchmark::DoNotOptimize(cover.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_BoxWarps)
    ->ArgNames({"large", "threads"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxOnCover)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
