// Build-time tool: draws the built-in sample picture and renders the wizard's
// welcome picture from it with the composer, so both come from our own code.
// Usage: quillbox-make-assets OUTPUT_DIR

#include "Composer.h"
#include "CoverBmpWriter.h"
#include "CoverJpegWriter.h"
#include "EmbeddedFonts.h"
#include "Failure.h"
#include "SampleArt.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw quill::Failure(QStringLiteral("cannot write %1").arg(path));
}

// The welcome picture's settings: the sample on a blue gradient, captioned.
quill::FieldValues welcomeFields()
{
    using quill::Field;
    quill::FieldValues fields;
    fields.set(Field::CoverWidth, QStringLiteral("1024"));
    fields.set(Field::CoverHeight, QStringLiteral("768"));
    fields.set(Field::Caption, QStringLiteral("Quillbox"));
    const std::pair<Field, const char*> colors[] = {
        {Field::TopRed, "16"},    {Field::TopGreen, "38"},     {Field::TopBlue, "84"},
        {Field::BottomRed, "96"}, {Field::BottomGreen, "150"}, {Field::BottomBlue, "204"},
        {Field::ShadowRed, "40"}, {Field::ShadowGreen, "60"},  {Field::ShadowBlue, "110"},
    };
    for (const auto& [field, text] : colors)
        fields.set(field, QString::fromLatin1(text));
    return fields;
}

// The whole cover as the wizard makes it from the sample: the picture moved
// 40 pixels up from the centre, the credit line drawn.
quill::Surface composeWelcome(quill::Surface sample)
{
    const quill::FieldValues fields = welcomeFields();
    quill::Composer composer(fields);
    composer.composeCover(std::move(sample), QStringLiteral("0"), QStringLiteral("-40"), true);
    return std::move(*composer.cover.bitmap);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2 || !quill::registerEmbeddedFonts()) {
        std::fprintf(stderr, "usage: quillbox-make-assets OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    try {
        const quill::Surface sample = quill::drawSampleArt();
        writeBytes(out.filePath(QStringLiteral("sample.bmp")), quill::encodeCoverBmp(sample));
        const quill::Surface welcome = composeWelcome(sample);
        // Halved colour: the window decodes it at every start, and shows it
        // at a third of its size, where full colour would not be seen.
        writeBytes(out.filePath(QStringLiteral("welcome.jpg")),
                   quill::encodeJpeg(welcome, 90, quill::JpegColorSampling::Halved));
    } catch (const quill::Failure& failure) {
        std::fprintf(stderr, "quillbox-make-assets: %s\n", failure.what());
        return 1;
    }
    return 0;
}
