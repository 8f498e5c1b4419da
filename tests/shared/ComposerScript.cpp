/*
 * Turns any byte string into a bounded run of composer operations and reports the first outcome
 * that is not allowed. A single reader supplies the picture, the caption, the choice of steps and
 * their arguments, so the same bytes always lead to the same choices. Two flags keep the order:
 * sizing needs a picture that has been read, and drawing or dragging needs a sizing that
 * succeeded. Sizing and drawing go through runStep, which lets the failures known to
 * isComposerFailure pass and turns anything else into a description that ends the run.
 */
#include "ComposerScript.h"

#include "Arith.h"
#include "Composer.h"
#include "Failure.h"
#include "Messages.h"
#include "OutcomeChecks.h"
#include "PreviewFit.h"

#include <QRegularExpression>
#include <array>
#include <exception>
#include <functional>

namespace quill::fuzz {
namespace {

// The script's bytes, read front to back; past the end every read gives 0.
class ScriptBytes {
public:
    explicit ScriptBytes(const QByteArray& bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ >= bytes_.size(); }
    uint8_t byte() { return atEnd() ? 0 : uint8_t(bytes_[at_++]); }
    // Low byte first: the bytes 01 02 00 00 give 513. If the script ends midway, the missing high
    // bytes are 0.
    uint32_t word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(byte()) << (8 * i);
        return value;
    }
    // 0 .. count - 1.
    int choice(int count) { return byte() % count; }
    // One byte picks the length, 0 to `longest`, counted in bytes and not characters; the bytes
    // need not be valid UTF-8.
    QString text(int longest)
    {
        const int length = choice(longest + 1);
        QByteArray utf8;
        for (int i = 0; i < length; ++i)
            utf8.append(char(byte()));
        return QString::fromUtf8(utf8);
    }

private:
    // Held by reference, so the array given to the constructor must outlive the reader.
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

// Values where the arithmetic changes course, and the ends of the range.
constexpr std::array<int32_t, 20> TellingValues = {
    0,   1,   -1,  2,   5,   45,  90, -90,       180,       270,
    255, 256, 100, 200, 600, 800, 89, INT32_MAX, INT32_MIN, INT32_MIN + 1};

// A caption is free text. Any other field gets a telling value, a moderate number, any 32-bit
// number, or text that need not be a number at all, which exercises the conversion failure too.
QString fieldText(ScriptBytes& in, Field field)
{
    if (field == Field::Caption)
        return in.text(6);
    switch (in.choice(4)) {
    case 0:
        return QString::number(TellingValues[size_t(in.choice(int(TellingValues.size())))]);
    case 1:
        // The remainder is 0 to 4000, so the number lies between -2000 and 2000.
        return QString::number(int32_t(in.word() % 4001) - 2000);
    case 2:
        return QString::number(int32_t(in.word()));
    default:
        return in.text(5);
    }
}

Surface pictureFrom(ScriptBytes& in)
{
    // Sides run from 0 to 32, width read first. A zero side gives an empty surface and takes no
    // pixel bytes from the script.
    const int width = in.choice(33), height = in.choice(33);
    if (width == 0 || height == 0)
        return Surface();
    Surface picture(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.rowAddress(y);
        for (int x = 0; x < width; ++x) {
            const uint8_t kind = in.byte();
            // Kinds 0 to 63 become magenta, the transparent colour. Reads past the end give 0, so
            // a short script leaves the rest of the picture transparent. Other kinds spread over
            // the channels modulo 256: 100 gives blue 100, green 188 and red 20.
            const bool transparent = kind < 64;
            row[3 * x] = transparent ? 255 : kind;
            row[3 * x + 1] = transparent ? 0 : uint8_t(kind * 7);
            row[3 * x + 2] = transparent ? 255 : uint8_t(kind * 13);
        }
    }
    return picture;
}

bool isComposerFailure(const QString& message)
{
    // The quoted text comes from the script and may hold line breaks, which a dot does not match
    // by default.
    static const QRegularExpression notAnInteger(
        QStringLiteral("^'.*' is not a valid integer value$"),
        QRegularExpression::DotMatchesEverythingOption);
    return message == msg::rangeCheckError() || message == msg::divisionByZero() ||
           message == msg::floatDivisionByZero() || message == msg::invalidFloatOperation() ||
           notAnInteger.match(message).hasMatch() ||
           isHonestTooLarge(message, TooLarge::PastTheLimit);
}

// Steps 3 to 6: one pass, or the credit line, on its own.
using Pass = void (Composer::*)();
// Indexed by step - 3, so the order here decides what steps 3 to 6 mean.
constexpr Pass SinglePasses[] = {&Composer::paintBackground, &Composer::paintShadow,
                                 &Composer::paintPictureWithReflection, &Composer::drawCredit};

// Runs one step; a failure it may raise is part of the game.
std::string runStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Failure& failure) {
        if (!isComposerFailure(failure.message()))
            return "unexpected message \"" + failure.message().toStdString() + '"';
    } catch (const std::exception& e) {
        return std::string("exception other than a failure: ") + e.what();
    } catch (...) {
        return "exception of an unknown type";
    }
    return {};
}

} // namespace

std::string checkComposerScript(const QByteArray& script)
{
    ScriptBytes in(script);
    FieldValues fields;
    Composer composer(fields);
    composer.openPicture(pictureFrom(in));
    fields.set(Field::Caption, in.text(6));

    bool read = false, sized = false;
    // The window's picture area, which every fit of the preview starts from.
    const PreviewBox pictureArea{30, 57, 280, 363};
    std::string problem;
    // Each step uses up at least one byte, so a short script ends before 32 steps.
    for (int steps = 0; steps < 32 && problem.empty() && !in.atEnd(); ++steps) {
        const int step = in.choice(10);
        switch (step) {
        case 0: {
            const Field field = Field(in.choice(FieldCount));
            fields.set(field, fieldText(in, field));
            break;
        }
        case 1:
            // Leaving the first page: the size page comes before any pass.
            composer.readPicture();
            read = true;
            sized = false;
            break;
        case 2:
            if (!read)
                break;
            // Cleared before the attempt and set again only after applySize returns, so a sizing
            // that throws leaves the passes locked.
            sized = false;
            problem = runStep([&] {
                composer.applySize(
                    [&](int32_t w, int32_t h) { fitPreview(pictureArea, w, h, 646, 509, 27); });
                sized = true;
            });
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            if (sized)
                problem = runStep([&] { (composer.*SinglePasses[step - 3])(); });
            break;
        case 7:
            if (sized) {
                // A drag: the picture moves by any distance; a whole recomposition follows.
                const int32_t dx = int32_t(in.word());
                const int32_t dy = int32_t(in.word());
                composer.movePicture(dx, dy);
                problem = runStep([&] { composer.recompose(); });
            }
            break;
        case 8:
            // Another picture opened: both bitmaps are new, nothing is bound.
            composer.openPicture(pictureFrom(in));
            read = sized = false;
            break;
        default:
            // What saving does: a recomposition and the credit line.
            if (sized)
                problem = runStep([&] {
                    composer.recompose();
                    composer.drawCredit();
                });
            break;
        }
    }
    return problem;
}

} // namespace quill::fuzz
