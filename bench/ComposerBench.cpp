// A full recomposition (background, shadow, caption, picture, reflection) as
// a drag step runs it, beside the memory floor of the same sizes: filling the
// cover's bytes once and copying the picture's bytes once.

#include "BenchMain.h"
#include "BenchPicture.h"
#include "Composer.h"
#include "Fields.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

using namespace quill;

namespace {

struct Setup {
    // Must stay declared before composer, whose initialiser uses it: members are initialised in
    // declaration order.
    FieldValues fields;
    Composer composer{fields};

    Setup(int32_t coverWidth, int32_t coverHeight, int32_t pictureWidth, int32_t pictureHeight,
          bool caption)
    {
        fields.set(Field::CoverWidth, QString::number(coverWidth));
        fields.set(Field::CoverHeight, QString::number(coverHeight));
        fields.set(Field::TopGreen, QStringLiteral("64"));
        fields.set(Field::BottomRed, QStringLiteral("75"));
        fields.set(Field::BottomGreen, QStringLiteral("110"));
        fields.set(Field::BottomBlue, QStringLiteral("128"));
        if (caption)
            fields.set(Field::Caption, QStringLiteral("Quillbox"));
        // The picture is opened and read and the size applied here, so the timed loops do not
        // include this work.
        composer.openPicture(benchPicture(pictureWidth, pictureHeight));
        composer.readPicture();
        composer.applySize();
    }
};

// Arguments: cover width, cover height, picture width, picture height, caption.
void BM_Recompose(benchmark::State& state)
{
    Setup setup(int32_t(state.range(0)), int32_t(state.range(1)), int32_t(state.range(2)),
                int32_t(state.range(3)), state.range(4) != 0);
    for (auto _ : state) {
        setup.composer.recompose();
        // Reading a cover byte and clobbering memory keep the compiler from dropping the painting
        // as unused.
        benchmark::DoNotOptimize(setup.composer.cover.rows[0][0]);
        benchmark::ClobberMemory();
    }
}

// The same sizes: every byte of the cover written once, every byte of the
// picture copied once.
void BM_MemoryFloor(benchmark::State& state)
{
    // Three bytes a pixel: 800 × 600 gives 1,440,000 bytes. Widening before multiplying keeps the
    // product in size_t.
    const size_t coverBytes = size_t(state.range(0)) * size_t(state.range(1)) * 3;
    const size_t pictureBytes = size_t(state.range(2)) * size_t(state.range(3)) * 3;
    // Constructing the vectors writes every byte, so their pages are already in use when timing
    // starts.
    std::vector<uint8_t> cover(coverBytes, 1), picture(pictureBytes, 2), copy(pictureBytes, 3);
    uint8_t fill = 0;
    for (auto _ : state) {
        // The value changes with each iteration and wraps from 255 to 0, so no fill repeats the
        // one before it.
        std::memset(cover.data(), ++fill, coverBytes);
        std::memcpy(copy.data(), picture.data(), pictureBytes);
        benchmark::DoNotOptimize(cover.data());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// The passes one by one, to see where a recomposition's time goes.
void BM_Pass(benchmark::State& state)
{
    Setup setup(int32_t(state.range(0)), int32_t(state.range(1)), int32_t(state.range(2)),
                int32_t(state.range(3)), state.range(4) != 0);
    // Gives the shadow and picture passes a painted cover to start from. It is not repeated
    // between their iterations, which therefore draw over their own earlier output.
    setup.composer.paintBackground();
    for (auto _ : state) {
        // The sixth argument picks the pass: 0 is the background, 1 the shadow and any other value
        // the picture with its reflection. The caption has no pass of its own here.
        switch (state.range(5)) {
        case 0:
            setup.composer.paintBackground();
            break;
        case 1:
            setup.composer.paintShadow();
            break;
        default:
            setup.composer.paintPictureWithReflection();
            break;
        }
        benchmark::ClobberMemory();
    }
}

// The order is the one the benchmarks read by index: cover width and height, then picture width
// and height. Both vectors must be defined above the registrations, which use them during static
// initialisation.
const std::vector<int64_t> small = {800, 600, 640, 480};
const std::vector<int64_t> large = {3840, 2160, 1920, 1080};

// Takes base by value, so the shared size lists stay unchanged. For example, small with {0, 2}
// becomes 800, 600, 640, 480, 0, 2.
std::vector<int64_t> args(std::vector<int64_t> base, std::initializer_list<int64_t> more)
{
    base.insert(base.end(), more);
    return base;
}

} // namespace

BENCHMARK(BM_Recompose)
    ->ArgNames({"coverW", "coverH", "picW", "picH", "caption"})
    ->Args(args(small, {0}))
    ->Args(args(small, {1}))
    ->Args(args(large, {0}))
    ->Args(args(large, {1}))
    ->Unit(benchmark::kMicrosecond);
// Takes the bare size lists because it reads only the first four arguments.
BENCHMARK(BM_MemoryFloor)
    ->ArgNames({"coverW", "coverH", "picW", "picH"})
    ->Args(small)
    ->Args(large)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pass)
    ->ArgNames({"coverW", "coverH", "picW", "picH", "caption", "pass"})
    ->Args(args(small, {0, 0}))
    ->Args(args(small, {0, 1}))
    ->Args(args(small, {0, 2}))
    ->Args(args(small, {1, 2}))
    ->Args(args(large, {0, 0}))
    ->Args(args(large, {0, 1}))
    ->Args(args(large, {0, 2}))
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    chooseOffscreenPlatform();
    // Qt removes the options it knows from argc and argv, so the benchmark library does not see
    // them as unrecognised.
    QGuiApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
