/*
 * Checks how a command line becomes a ParsedCommand, without starting a process or rendering
 * anything. Each test hands a list of arguments to parseRenderArguments, mostly through parse(),
 * and looks at the action first, since the request and the pictures matter only when it is Render.
 * Setting values are expected back as the texts that were typed, because converting them to
 * numbers comes later. Command lines that cannot be understood must give a usage error with a
 * problem text.
 */
#include "RenderOptions.h"

#include <gtest/gtest.h>

using namespace quill;
using Action = ParsedCommand::Action;

namespace {

// Takes the arguments as UTF-8, without a program name in front, so captions outside ASCII can be
// written directly in the tests.
ParsedCommand parse(std::initializer_list<const char*> args)
{
    QStringList list;
    for (const char* a : args)
        list << QString::fromUtf8(a);
    return parseRenderArguments(list);
}

} // namespace

TEST(RenderOptions, DefaultsMatchTheWindow)
{
    const ParsedCommand c = parse({});
    ASSERT_EQ(c.action, Action::Render);
    EXPECT_TRUE(c.pictures.isEmpty());
    EXPECT_EQ(c.request.output, "cover.bmp");
    EXPECT_EQ(c.request.format, CoverFormat::Bmp);
    EXPECT_TRUE(c.request.credit);
    for (int i = 0; i < FieldCount; ++i)
        EXPECT_EQ(c.request.fields.fieldText(Field(i)), defaultFieldText(Field(i)));
}

TEST(RenderOptions, SettingsStayFieldTexts)
{
    // Mixes both spellings, "--name value" and "--name=value". An option that needs a value takes
    // the next argument even when it is empty or starts with a dash, as "-5,$10" does. Lists are
    // cut at the commas only, so 300, -1 and x10 reach their fields unchecked.
    const ParsedCommand c =
        parse({"--width", "12a", "--top=300,-1,x10", "--caption", "Версия 2", "--shadow-angle", "",
               "-o", "out.PNG", "--offset", "-5,$10", "--no-credit", "pic.jpg"});
    ASSERT_EQ(c.action, Action::Render) << c.problem.toStdString();
    const FieldValues& f = c.request.fields;
    EXPECT_EQ(f.fieldText(Field::CoverWidth), "12a");
    EXPECT_EQ(f.fieldText(Field::TopRed), "300");
    EXPECT_EQ(f.fieldText(Field::TopGreen), "-1");
    EXPECT_EQ(f.fieldText(Field::TopBlue), "x10");
    EXPECT_EQ(f.fieldText(Field::Caption), QString::fromUtf8("Версия 2"));
    EXPECT_EQ(f.fieldText(Field::ShadowAngle), "");
    EXPECT_EQ(c.request.output, "out.PNG");
    EXPECT_EQ(c.request.format, CoverFormat::Png);
    EXPECT_EQ(c.request.offsetX, "-5");
    EXPECT_EQ(c.request.offsetY, "$10");
    EXPECT_FALSE(c.request.credit);
    EXPECT_EQ(c.pictures, QStringList{"pic.jpg"});
}

TEST(RenderOptions, ExplicitFormatWinsInAnyLetterCase)
{
    // The extension decides the format only when --format is not given; here the two disagree on
    // purpose.
    EXPECT_EQ(parse({"-o", "a.png", "--format", "bmp"}).request.format, CoverFormat::Bmp);
    EXPECT_EQ(parse({"-o", "a.bmp", "--format=png"}).request.format, CoverFormat::Png);
    EXPECT_EQ(parse({"-o", "a.png", "--format", "BMP"}).request.format, CoverFormat::Bmp);
    EXPECT_EQ(parse({"--format", "Png"}).request.format, CoverFormat::Png);
}

TEST(RenderOptions, WithoutAnOutputTheFormatAskedForNamesTheDefaultOne)
{
    for (const CoverFormat format :
         {CoverFormat::Bmp, CoverFormat::Png, CoverFormat::Jpeg, CoverFormat::WebP}) {
        SCOPED_TRACE(coverFormatTitle(format).toStdString());
        // Ties three functions together: the default name must have an extension that is read back
        // as the same format, and the check of name against format must find nothing to say, which
        // is an empty string.
        EXPECT_EQ(coverFormatOfExtension(defaultCoverOutput(format)), format);
        EXPECT_EQ(coverFormatProblem(defaultCoverOutput(format), format, std::nullopt, false),
                  QString());
    }
    EXPECT_EQ(parse({"--format", "webp"}).request.output, "cover.webp");
    // "c.gif" is kept although gif is no value that --format takes: parsing does not judge the
    // name of an output.
    EXPECT_EQ(parse({"--format", "webp", "-o", "c.gif"}).request.output, "c.gif");
    // A named output stays as it is, for the plan to refuse.
    EXPECT_EQ(parse({"-o", "cover.bmp", "--format", "png"}).request.output, "cover.bmp");
    EXPECT_EQ(parse({}).request.output, defaultCoverOutput(CoverFormat::Bmp));
}

TEST(RenderOptions, DoubleDashEndsTheOptions)
{
    struct Case {
        std::initializer_list<const char*> args;
        const char* picture; // nullptr: none
    };
    const Case cases[] = {
        {{"--"}, nullptr},
        {{"--", "--width"}, "--width"},
        {{"--", "-o"}, "-o"},
        {{"--", "--x=1"}, "--x=1"},
        {{"--", "-"}, "-"},
        {{"--caption", "--", "--", "-h"}, "-h"}, // the first "--" is the caption
        {{"-"}, "-"},
    };
    for (const Case& c : cases) {
        // What follows the "--" is a picture even when it looks like an option, and the "--"
        // itself is not among the pictures. A lone "-" is a picture with or without it.
        const ParsedCommand command = parse(c.args);
        ASSERT_EQ(command.action, Action::Render) << command.problem.toStdString();
        if (c.picture)
            EXPECT_EQ(command.pictures, QStringList{c.picture});
        else
            EXPECT_TRUE(command.pictures.isEmpty());
    }
    EXPECT_EQ(parse({"--caption", "--", "--", "-h"}).request.fields.fieldText(Field::Caption),
              "--");
    EXPECT_EQ(parse({"--", "a.jpg", "-b.jpg"}).pictures, (QStringList{"a.jpg", "-b.jpg"}));
    EXPECT_EQ(parse({"a.jpg", "--", "-o"}).pictures, (QStringList{"a.jpg", "-o"}));
}

TEST(RenderOptions, UsageErrors)
{
    // These fail on their form alone: an unknown option, a missing or empty value, a wrong number
    // of parts, a value where none is taken, or options that do not go together. --save-preset
    // refuses pictures, a manifest and the options about output, format, jobs and background,
    // while settings such as --width may stand beside it.
    const QStringList cases[] = {
        {"--bogus"},
        {"--width"},
        {"--top", "1,2"},
        {"--top", "1,2,3,4"},
        {"--format", "gif"},
        {"--jobs", "0"},
        {"--jobs", "two"},
        {"--manifest", ""},
        {"--offset", "5"},
        {"-o", ""},
        {"--offset", "1,2,3"},
        {"--shadow-color", "1,2"},
        {"-o"},
        {"-x"},
        {"--no-credit=banana"},
        {"--no-credit="},
        {"--help=x"},
        {"--version=x"},
        {"--fit-picture", "800"},
        {"--fit-picture", "0x600"},
        {"--fit-picture", "800x"},
        {"--fit-picture", "-4x3"},
        {"--fit-picture", "axb"},
        {"--fit-picture", "1x2x3"},
        {"--fit-picture", "800X600"},
        {"--preset"},
        {"--preset", ""},
        {"--preset", "-"},
        {"--save-preset", ""},
        {"--save-preset", "p.json", "a.jpg"},
        {"--save-preset", "p.json", "--manifest", "m.json"},
        {"-o", "a.bmp", "--save-preset", "p.json"},
        {"--save-preset", "-", "--format", "png"},
        {"--jobs", "2", "--save-preset", "-"},
        {"--save-preset", "-", "--background", "opaque"},
    };
    for (const QStringList& args : cases) {
        const ParsedCommand c = parseRenderArguments(args);
        EXPECT_EQ(c.action, Action::UsageError) << args.join(' ').toStdString();
        EXPECT_FALSE(c.problem.isEmpty());
    }
    EXPECT_EQ(parse({"--help"}).action, Action::Help);
    EXPECT_EQ(parse({"--version"}).action, Action::Version);
}

TEST(RenderOptions, OffsetPartsAreConvertedOnlyWhenThePictureMoves)
{
    // Not understood is only a wrong number of parts; a part that is no
    // integer fails later with the conversion message, as a field does.
    const ParsedCommand c = parse({"--offset", "1,2a"});
    ASSERT_EQ(c.action, Action::Render);
    EXPECT_EQ(c.request.offsetX, "1");
    EXPECT_EQ(c.request.offsetY, "2a");
}

TEST(RenderOptions, APresetKnowsWhichSettingsTheOptionsGave)
{
    const ParsedCommand c = parse({"--top", "1,2,3", "--preset", "a.json", "-o", "x.png",
                                   "--offset=1,2", "--preset=p.json", "--caption", "", "pic.bmp"});
    ASSERT_EQ(c.action, Action::Render) << c.problem.toStdString();
    EXPECT_EQ(c.preset, "p.json");
    EXPECT_EQ(c.savePreset, std::nullopt);
    // Holds the settings without their dashes, in the order they were given. An empty caption
    // counts as given, while -o and --preset are no settings and are left out. Of two presets the
    // later one is kept.
    EXPECT_EQ(c.settingsGiven, (QStringList{"top", "offset", "caption"}));
    const ParsedCommand save = parse({"--save-preset", "-", "--width", "9"});
    ASSERT_EQ(save.action, Action::Render) << save.problem.toStdString();
    EXPECT_EQ(save.savePreset, "-");
}
