// Presets on the command line and in manifests: a look saved once and
// rendered again, with options and entry keys over it.

#include "Preset.h"
#include "PresetFile.h"
#include "RenderFixtures.h"
#include "RenderOptions.h"
#include "SettingKeys.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

// Checks presets by bytes: a look must give the same cover file whether it comes from a preset, a
// manifest entry or plain options, and saving it must give the same JSON text. The helpers run the
// renderer in the test's folder, where SetUp has put pic.bmp; cover() and saved() expect success
// and return bytes, valueIn() picks one value out of a saved preset, and expectFailure() checks a
// run that is refused. The order the tests hold the renderer to is, lowest first: the command
// line's preset, its options, the entry's preset, the entry's own keys. The last test calls
// renderUsage() and readPreset() directly and needs no fixture.
class RenderPreset : public RenderInFolder {
protected:
    void SetUp() override { writeFile(path("pic.bmp"), pictureBmp(3)); }

    // The cover these arguments write, the picture's included.
    QByteArray cover(const QStringList& args) const
    {
        const RenderRun run = render(args + QStringList{"-o", "cover.bmp", "pic.bmp"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray bytes = readFile(path("cover.bmp"));
        // Removed so that the next call cannot hand back this cover when its own run wrote none.
        QFile::remove(path("cover.bmp"));
        return bytes;
    }

    // The preset these arguments save, from standard output.
    QByteArray saved(const QStringList& args) const
    {
        const RenderRun run = render(args + QStringList{"--save-preset", "-"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        return run.out;
    }

    // The value a saved preset holds for a key, as its JSON text.
    static QByteArray valueIn(const QByteArray& preset, const char* key)
    {
        // The lazy group stops before an optional comma, so the line for width gives 200 from
        // `200,` and the last key, which has no comma, matches too. Strings keep their quotes and
        // escapes, and a key that is absent gives empty bytes. The newline and the four spaces tie
        // the match to the saved layout: a change of indentation breaks every lookup.
        const QRegularExpression line(QStringLiteral("\n    \"%1\": ([^\n]*?),?\n")
                                          .arg(QRegularExpression::escape(QLatin1String(key))));
        return line.match(QString::fromUtf8(preset)).captured(1).toUtf8();
    }

    // Runs `args` and expects the exit code and a message holding every one of `named`.
    void expectFailure(const QStringList& args, int exitCode, const QStringList& named) const
    {
        const RenderRun run = render(args);
        EXPECT_EQ(run.exitCode, exitCode) << run.err.toStdString();
        // One newline means one message: a second complaint or a usage text printed after it fails
        // here.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        for (const QString& name : named)
            EXPECT_TRUE(run.err.contains(name))
                << "not named: " << name.toStdString() << " in " << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("cover.bmp")));
    }
};

// Settings of every kind away from their first values, and the offset.
const QStringList ManyOptions = {
    "--width",         "320",
    "--height",        "240",
    "--caption",       "Мастер, \"2\"",
    "--top",           "10,20,$1E",
    "--bottom",        "200,100,300",
    "--transparent",   "0,0,0",
    "--mirror-length", "60",
    "--start-shading", "80",
    "--shadow-length", "30",
    "--shadow-angle",  "-45",
    "--shadow-color",  "1,2,3",
    "--offset",        "5,-7",
};

} // namespace

TEST_F(RenderPreset, ASavedPresetRendersTheCoverOfItsOptionsByteForByte)
{
    const RenderRun save = render(ManyOptions + QStringList{"--save-preset", "look.json"});
    ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
    EXPECT_EQ(save.out, QByteArray());
    EXPECT_FALSE(QFile::exists(path("cover.bmp")));
    const QByteArray preset = readFile(path("look.json"));
    EXPECT_TRUE(preset.startsWith("{\n    \"quillbox-preset\": 1,\n")) << preset.toStdString();
    // Colors are saved in one decimal form whatever form the option had: $1E is hexadecimal for
    // 30.
    EXPECT_EQ(valueIn(preset, "top"), "\"10,20,30\"");
    EXPECT_EQ(valueIn(preset, "caption"), "\"Мастер, \\\"2\\\"\"");
    // Standard output takes the same bytes.
    EXPECT_EQ(saved(ManyOptions), preset);

    const QByteArray expected = cover(ManyOptions);
    // Two empty results would compare equal below, so a cover must exist first.
    ASSERT_FALSE(expected.isEmpty());
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two whole images.
    EXPECT_TRUE(cover({"--preset", "look.json"}) == expected);
    // Saved again from the preset alone, the same preset.
    EXPECT_EQ(saved({"--preset", "look.json"}), preset);
}

TEST_F(RenderPreset, OptionsOverrideThePresetWhicheverComesFirst)
{
    writeFile(path("look.json"), R"({"quillbox-preset": 1, "width": 300, "top": "9,9,9",
                                     "shadow-length": 12, "offset": "3,4"})");
    // The third list names other.json, which is not written here: the run succeeds only if the
    // later --preset replaces the earlier one before a file is opened. It also tries the
    // `--name=value` form.
    for (const QStringList& args : {
             QStringList{"--width", "200", "--offset", "0,0", "--preset", "look.json"},
             QStringList{"--preset", "look.json", "--width", "200", "--offset", "0,0"},
             QStringList{"--preset", "other.json", "--width=200", "--preset=look.json",
                         "--offset=0,0"},
         }) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const QByteArray preset = saved(args);
        EXPECT_EQ(valueIn(preset, "width"), "200");
        // An offset of 0,0 counts as given and beats the preset's 3,4; it is not taken for an
        // offset left out.
        EXPECT_EQ(valueIn(preset, "offset"), "\"0,0\"");
        EXPECT_EQ(valueIn(preset, "top"), "\"9,9,9\"");
        EXPECT_EQ(valueIn(preset, "shadow-length"), "12");
        // What neither names keeps its first value.
        EXPECT_EQ(valueIn(preset, "height"), "600");
    }
    // The same rule seen in the picture: the option's width 200 replaces the preset's 300, and the
    // preset's other three values stay.
    EXPECT_TRUE(
        cover({"--preset", "look.json", "--width", "200"}) ==
        cover({"--width", "200", "--top", "9,9,9", "--shadow-length", "12", "--offset", "3,4"}));
}

TEST_F(RenderPreset, AnEntrysKeysOverrideItsPresetAndTheCommandLineLiesUnderBoth)
{
    // The preset is named relative to the manifest's folder, which is not the current one.
    ASSERT_TRUE(QDir(dir.path()).mkpath("job/looks"));
    writeFile(path("job/looks/dark.json"),
              R"({"quillbox-preset": 1, "top": "20,20,20", "bottom": "5,5,5", "width": 400})");
    // Entries 1 and 2 hold the same settings with "preset" written last and first, since the order
    // of keys in an entry must not decide which value wins.
    writeFile(path("job/m.json"), R"([
  {"output": "1.bmp", "picture": "../pic.bmp", "top": "200,0,0", "preset": "looks/dark.json"},
  {"preset": "looks/dark.json", "top": "200,0,0", "picture": "../pic.bmp", "output": "2.bmp"},
  {"picture": "../pic.bmp", "output": "3.bmp", "preset": "looks/dark.json"},
  {"picture": "../pic.bmp", "output": "4.bmp"}
])");
    // The presets also set bottom, so its value here must lose to theirs; shadow-angle is set
    // nowhere else and must reach every cover.
    const QStringList commandLine = {"--bottom", "1,1,1", "--shadow-angle", "10"};
    const RenderRun run = render(commandLine + QStringList{"--manifest", "job/m.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Top 200,0,0 is the entry's, over the preset's 20,20,20; bottom 5,5,5 is the preset's, over
    // the command line's 1,1,1; width 400 is the preset's and shadow-angle 10 the command line's.
    // The expected cover is made with --bottom given twice, which relies on the last one winning.
    const QByteArray entryOverPreset =
        cover(commandLine + QStringList{"--top", "200,0,0", "--bottom", "5,5,5", "--width", "400"});
    EXPECT_TRUE(readFile(path("job/1.bmp")) == entryOverPreset);
    EXPECT_TRUE(readFile(path("job/2.bmp")) == entryOverPreset);
    EXPECT_TRUE(readFile(path("job/3.bmp")) ==
                cover(commandLine +
                      QStringList{"--top", "20,20,20", "--bottom", "5,5,5", "--width", "400"}));
    // An entry without a preset gets the command line alone: nothing carries over from the entries
    // before it.
    EXPECT_TRUE(readFile(path("job/4.bmp")) == cover(commandLine));

    // The command line's own preset lies under the entry's preset too.
    writeFile(path("wide.json"), R"({"quillbox-preset": 1, "width": 500, "shadow-length": 9})");
    writeFile(path("job/m.json"),
              R"([{"picture": "../pic.bmp", "output": "5.bmp", "preset": "looks/dark.json"}])");
    const RenderRun both =
        render(commandLine + QStringList{"--preset", "wide.json", "--manifest", "job/m.json"});
    ASSERT_EQ(both.exitCode, 0) << both.err.toStdString();
    // Only shadow-length 9 is left of wide.json, as its width 500 loses to the 400 of dark.json.
    EXPECT_TRUE(readFile(path("job/5.bmp")) ==
                cover(commandLine + QStringList{"--shadow-length", "9", "--top", "20,20,20",
                                                "--bottom", "5,5,5", "--width", "400"}));
}

TEST_F(RenderPreset, APresetsProblemIsAUsageErrorAndOneThatCannotBeReadAFailure)
{
    writeFile(path("bad.json"), R"({"quillbox-preset": 1, "top": "1,2"})");
    writeFile(path("later.json"), R"({"quillbox-preset": 2})");
    // One byte over the limit. Blanks alone are no valid JSON either, so the expected message
    // shows that the size is judged before the content.
    writeFile(path("big.json"), QByteArray(MaxPresetBytes + 1, ' '));
    writeFile(path("m.json"), R"([{"output": "x.bmp", "preset": "bad.json"}])");
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo.json")).constData(), 0600), 0);
    struct Case {
        QStringList args;
        int exitCode;
        QStringList named;
    };
    // Exit code 2 stands for a preset or an option that is wrong, 1 for a file that cannot be
    // opened. A problem inside a preset is told with the name as typed after --preset, but with
    // the full path when a manifest names it, behind the entry's number, which counts from 1. The
    // last case shows that a preset is checked just as strictly when it is only to be saved again.
    const Case cases[] = {
        {{"--preset", "bad.json"}, 2, {"quillbox-render: bad.json: key \"top\": takes R,G,B."}},
        {{"--preset", "later.json"}, 2, {"later.json: key \"quillbox-preset\": version 2"}},
        {{"--preset", "big.json"}, 2, {"big.json: larger than 1 MiB"}},
        {{"--manifest", "m.json"},
         2,
         {"m.json: entry 1, key \"preset\": " + path("bad.json") + ": key \"top\": takes R,G,B"}},
        {{"--preset", "missing.json"},
         1,
         {"Cannot open file \"" + path("missing.json") + "\". No such file or directory."}},
        // A pipe is refused before it is opened, so no writer is waited for.
        {{"--preset", "fifo.json"}, 1, {"Cannot open file \"" + path("fifo.json") + "\""}},
        {{"--preset", "-"}, 2, {"option --preset reads a file, not standard input"}},
        {{"--preset", "bad.json", "--save-preset", "-"}, 2, {"bad.json: key \"top\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectFailure(c.args, c.exitCode, c.named);
    }
}

TEST_F(RenderPreset, SavingAPresetRendersNothingAndTakesNothingThatWouldBeRendered)
{
    // Three kinds of refusal: a picture, a manifest or an output, which ask for a cover; --quality
    // and --no-credit, which a preset cannot hold; and values that are no number or out of range.
    const QStringList refused[] = {
        {"--save-preset", "look.json", "pic.bmp"},
        {"--manifest", "m.json", "--save-preset", "look.json"},
        {"-o", "x.png", "--save-preset", "look.json"},
        {"--save-preset", "look.json", "--quality", "90"},
        {"--save-preset", "look.json", "--no-credit"},
        {"--save-preset", "look.json", "--width", "abc"},
        {"--save-preset", "look.json", "--height", "0"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        expectFailure(args, 2, {"quillbox-render: "});
        // The refusal must come before the file is created, so even an empty look.json fails the
        // test.
        EXPECT_FALSE(QFile::exists(path("look.json")));
    }
    EXPECT_TRUE(render({"--save-preset", "look.json", "--width", "abc"})
                    .err.contains("option --width: 'abc' is not a valid integer value"));
}

TEST(RenderPresetKeys, EveryOptionIsASettingOrSaysHowACoverIsWritten)
{
    // The options of the help, but those of the command itself.
    const QStringList commandOnly = {"help", "version", "manifest", "preset", "save-preset"};
    // Finds long names anywhere in the help, so an option added there is tested without a change
    // here. Short ones such as -o do not match.
    const QRegularExpression option(QStringLiteral("--([a-z-]+)"));
    QStringList names;
    for (const auto& match : option.globalMatch(renderUsage()))
        names << match.captured(1);
    names.removeDuplicates();
    // Without this, a pattern that found nothing would let the loop below pass without checking a
    // name.
    ASSERT_GT(names.size(), 15);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        if (commandOnly.contains(name) || settingKeyNamed(name) ||
            name == QLatin1String(PresetOffsetKey))
            continue;
        // A name that is neither a setting, the offset nor the command's own is tried as a preset
        // key, and the complaint must be about the key, not its value 1. A new option in the help
        // thus fails here until it is sorted into one of these groups.
        const QString problem =
            readPreset(QStringLiteral(R"({"quillbox-preset": 1, "%1": 1})").arg(name).toUtf8(),
                       PresetLook())
                .problem;
        EXPECT_TRUE(problem.contains("says how a cover is written")) << problem.toStdString();
    }
    // Keys of a manifest entry: a preset holds a look, not what to draw or where to write it, and
    // must refuse them in the same words.
    for (const char* key : {"picture", "output"})
        EXPECT_TRUE(readPreset(QStringLiteral(R"({"quillbox-preset": 1, "%1": "a"})")
                                   .arg(QLatin1String(key))
                                   .toUtf8(),
                               PresetLook())
                        .problem.contains("says how a cover is written"));
}
