/*
 * Turns command-line arguments into a ParsedCommand and checks the values of cover options.
 * parseRenderArguments walks the arguments with an ArgumentReader and gives each cover option to
 * applyCoverValue; a manifest's keys reach the same function through setCoverValue, without their
 * dashes. Bad input travels as a UsageError, which those two entry points catch and turn into
 * text, so none leaves this code. The files that options name are only noted, not opened. Whether
 * output, format, quality and background agree is a separate question, answered by
 * coverFormatProblem.
 */
#include "RenderOptions.h"

#include "FileNameBytes.h"
#include "OutputPattern.h"
#include "SettingKeys.h"

#include <array>
#include <optional>

namespace quill {
namespace {

// The text is complete as it stands; whoever throws it must be called inside the try of
// parseRenderArguments or setCoverValue.
struct UsageError {
    QString problem;
};

// A cursor over the arguments. The caller checks atEnd(), calls next() for a name, and calls
// value() only for an option that takes one, since that may use up another argument.
class ArgumentReader {
public:
    // Keeps a reference, not a copy: the list must outlive the reader.
    explicit ArgumentReader(const QStringList& arguments) : args_(arguments) {}

    bool atEnd() const { return index_ >= args_.size(); }

    // Splits "--name=value" and takes the value of "--name value" from the next argument.
    void next(QString& name, std::optional<QString>& inlineValue)
    {
        // Needs an argument left; atEnd() is not checked here.
        const QString arg = args_[index_++];
        // Only the first "=" of a "--" argument splits it: "--caption=a=b" gives "--caption" and
        // "a=b". "-o=x" stays whole and ends up as an unknown option, and after "--" a picture
        // called "--a=b.png" keeps its name.
        const qsizetype eq = !optionsEnded_ && arg.startsWith(QLatin1String("--"))
                                 ? arg.indexOf(QLatin1Char('='))
                                 : -1;
        name = eq < 0 ? arg : arg.left(eq);
        // "--caption=" gives an empty value, not none, so that value() does not take the next
        // argument for it.
        inlineValue = eq < 0 ? std::nullopt : std::optional<QString>(arg.mid(eq + 1));
    }

    // True once "--" has been read: every argument after it is the picture.
    bool optionsEnded() const { return optionsEnded_; }
    void endOptions() { optionsEnded_ = true; }

    QString value(const QString& name, const std::optional<QString>& inlineValue)
    {
        if (inlineValue)
            return *inlineValue;
        if (atEnd())
            throw UsageError{QStringLiteral("option %1 needs a value").arg(name)};
        // Taken whatever it looks like, so "--offset -5,3" works, and an option's name standing
        // here becomes the value.
        return args_[index_++];
    }

private:
    const QStringList& args_;
    qsizetype index_ = 0;
    bool optionsEnded_ = false;
};

QStringList splitParts(const QString& name, const QString& value, int count, const char* shape)
{
    // Empty parts count: "5," is two parts, the second empty. Only the number of parts is checked
    // here, not what they hold.
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != count)
        throw UsageError{QStringLiteral("option %1 takes %2").arg(name, QLatin1String(shape))};
    return parts;
}

bool isOutputOption(const QString& name)
{
    return name == QLatin1String("-o") || name == QLatin1String("--output");
}

// The setting an option sets ("--top"), or none.
const SettingKey* settingOfOption(const QString& name)
{
    // The name goes on without its dashes: "--top" is looked up as "top", and "-o" is never looked
    // up.
    return name.startsWith(QLatin1String("--")) ? settingKeyNamed(name.mid(2)) : nullptr;
}

// The options that take a value and set up one cover, in their long form.
bool isCoverValueOption(const QString& name)
{
    // Decides whether an argument has a value to take, and must stay in step with applyCoverValue:
    // an option listed here without a branch there would have its value read and dropped without a
    // word.
    if (isOutputOption(name) || name == QLatin1String("--format") ||
        name == QLatin1String("--quality") || name == QLatin1String("--offset") ||
        name == QLatin1String("--fit-picture") || name == QLatin1String("--background"))
        return true;
    return settingOfOption(name) != nullptr;
}

// "WxH": two whole numbers of at least 1.
QSize fitBox(const QString& name, const QString& value)
{
    const QStringList parts = value.split(QLatin1Char('x'));
    bool widthOk = false, heightOk = false;
    // "640x480" gives 640 and 480. With "1x2x3" or "640X480" there are not two parts, so both
    // flags stay false and the value is refused; toInt also fails on a number too large for an
    // int.
    const int width = parts.size() == 2 ? parts[0].toInt(&widthOk) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&heightOk) : 0;
    if (!widthOk || !heightOk || width < 1 || height < 1)
        throw UsageError{
            QStringLiteral("option %1 takes WxH, two whole numbers of at least 1").arg(name)};
    return QSize(width, height);
}

// Sets one cover option that takes a value; `name` as given ("-o", "--top").
void applyCoverValue(RenderRequest& request, std::optional<CoverFormat>& format,
                     const QString& name, const QString& value)
{
    if (isOutputOption(name)) {
        if (value.isEmpty())
            throw UsageError{QStringLiteral("option %1 needs a file name").arg(name)};
        // Checked on the way in, because expandOutputPattern assumes a pattern without problems.
        const QString problem = outputPatternProblem(value);
        if (!problem.isEmpty())
            throw UsageError{problem};
        request.output = value;
    } else if (name == QLatin1String("--format")) {
        // An unknown name leaves `format` empty even though this throws, so the caller should not
        // go on with it afterwards.
        format = coverFormatNamed(value);
        if (!format)
            throw UsageError{QStringLiteral("--format takes bmp, png, jpeg or webp")};
    } else if (name == QLatin1String("--quality")) {
        bool ok = false;
        const int quality = value.toInt(&ok);
        if (!ok || quality < MinCoverQuality || quality > MaxCoverQuality)
            throw UsageError{QStringLiteral("--quality takes a whole number from %1 to %2")
                                 .arg(MinCoverQuality)
                                 .arg(MaxCoverQuality)};
        request.quality = quality;
    } else if (name == QLatin1String("--offset")) {
        const QStringList parts = splitParts(name, value, 2, "DX,DY");
        // The offsets stay text in the request; nothing here checks that they are numbers.
        request.offsetX = parts[0];
        request.offsetY = parts[1];
    } else if (name == QLatin1String("--fit-picture")) {
        request.fitPicture = fitBox(name, value);
    } else if (name == QLatin1String("--background")) {
        if (value == QLatin1String("transparent"))
            request.transparentBackground = true;
        else if (value == QLatin1String("opaque"))
            request.transparentBackground = false;
        else
            throw UsageError{QStringLiteral("--background takes opaque or transparent")};
    }
    if (const SettingKey* setting = settingOfOption(name)) {
        // The problem is worded to follow the option's name, as the rest of the sentence.
        const QString problem = setSettingValue(request.fields, *setting, value);
        if (!problem.isEmpty())
            throw UsageError{QStringLiteral("option %1 %2").arg(name, problem)};
    }
    // Worked out after each option, since output and format may come in either order: after "-o
    // a.png" a later "--format" has the last word. Bmp stands in for an output with no known
    // extension, which coverFormatProblem reports.
    request.format = coverFormatFor(request.output, format).value_or(CoverFormat::Bmp);
}

// A file named by an option that reads or writes one: not empty; for reading, not "-".
QString fileOption(ArgumentReader& reader, const QString& name,
                   const std::optional<QString>& inlineValue, bool reading)
{
    const QString path = reader.value(name, inlineValue);
    if (path.isEmpty())
        throw UsageError{QStringLiteral("option %1 needs a file name").arg(name)};
    // --preset is the one that asks for this; --manifest and --save-preset pass false, so "-" gets
    // through for them.
    if (reading && path == StandardStreamName)
        throw UsageError{QStringLiteral("option %1 reads a file, not standard input").arg(name)};
    return path;
}

// --save-preset writes a look and renders nothing: what would be rendered,
// or how, has no place beside it.
void checkSavingAPreset(const ParsedCommand& command, const QString& outputChoice)
{
    // The common start of the three messages below, each of which ends the sentence its own way.
    const QString save = QStringLiteral("--save-preset writes the look and renders nothing");
    if (!command.pictures.isEmpty())
        throw UsageError{save + QStringLiteral(", so it takes no picture")};
    if (command.manifest)
        throw UsageError{save + QStringLiteral(", so it takes no --manifest")};
    // `outputChoice` is the first such option on the command line, so with "--jobs 2 --format png"
    // the message names --jobs.
    if (!outputChoice.isEmpty())
        throw UsageError{save + QStringLiteral(", and %1 says how a cover is written, which "
                                               "is no part of a look")
                                    .arg(outputChoice)};
}

int jobCount(const QString& value)
{
    bool ok = false;
    const int jobs = value.toInt(&ok);
    // toInt fails for "4x", for an empty value and for a number beyond an int, so these are
    // refused along with 0 and negative numbers.
    if (!ok || jobs < 1)
        throw UsageError{QStringLiteral("--jobs takes a whole number of at least 1")};
    return jobs;
}

// Options that take no value refuse one given as "--name=value".
void takeNoValue(const QString& name, const std::optional<QString>& inlineValue)
{
    // "--no-credit=" is refused too: an empty value is still a value given.
    if (inlineValue)
        throw UsageError{QStringLiteral("option %1 takes no value").arg(name)};
}

QString dashed(const QString& name)
{
    return QStringLiteral("--") + name;
}

} // namespace

QString defaultCoverOutput(CoverFormat format)
{
    switch (format) {
    case CoverFormat::Png:
        return QStringLiteral("cover.png");
    case CoverFormat::Jpeg:
        return QStringLiteral("cover.jpg");
    case CoverFormat::WebP:
        return QStringLiteral("cover.webp");
    // Leaves the switch for the return below it, which serves as the answer for BMP.
    case CoverFormat::Bmp:
        break;
    }
    return QStringLiteral("cover.bmp");
}

// An explicit format wins, then standard output means BMP, then the name decides. Empty when the
// name does not tell; callers that need a format must handle that.
std::optional<CoverFormat> coverFormatFor(const QString& output,
                                          const std::optional<CoverFormat>& format)
{
    if (format)
        return format;
    if (output == StandardStreamName)
        return CoverFormat::Bmp;
    // The window's rule too.
    return coverFormatOfName(output);
}

QString coverFormatProblem(const QString& output, const std::optional<CoverFormat>& format,
                           const std::optional<int>& quality, bool transparentBackground)
{
    // Every later check relies on a chosen format, so the case without one returns first. The
    // first problem found is the one reported.
    const std::optional<CoverFormat> chosen = coverFormatFor(output, format);
    if (!chosen)
        return QStringLiteral("the output %1 has no known extension (.bmp, .png, .jpg, .jpeg, "
                              ".webp); --format bmp|png|jpeg|webp names the format")
            .arg(shownFileName(output));
    // Either way the file would deny its name or what was asked for.
    const std::optional<CoverFormat> named =
        output == StandardStreamName ? std::nullopt : coverFormatOfExtension(output);
    // "--format png" with "a.webp" is refused, but with a name whose extension says nothing it is
    // fine. Standard output names no format, so any may be asked for there.
    if (named && *named != *chosen)
        return QStringLiteral("--format asks for %1, but the extension of the output %2 names %3")
            .arg(coverFormatTitle(*chosen), shownFileName(output), coverFormatTitle(*named));
    if (quality && !coverFormatTakesQuality(*chosen))
        return QStringLiteral("--quality is for JPEG and WebP, not %1 (output %2)")
            .arg(coverFormatTitle(*chosen), shownFileName(output));
    if (transparentBackground && !coverFormatHoldsAlpha(*chosen))
        return QStringLiteral(
                   "a transparent background needs a PNG or WebP output, not %1 (output %2)")
            .arg(coverFormatTitle(*chosen), shownFileName(output));
    return QString();
}

// Takes names as a manifest writes them: "top" is known, "--top" is not.
std::optional<CoverOptionKind> coverOptionKind(const QString& name)
{
    if (name == QLatin1String("no-credit"))
        return CoverOptionKind::Flag;
    if (!name.startsWith(QLatin1Char('-')) && isCoverValueOption(dashed(name)))
        return CoverOptionKind::Value;
    return std::nullopt;
}

// Returns the problem instead of throwing, empty when the value was taken. After a problem the
// request and `format` are not put back as they were.
QString setCoverValue(RenderRequest& request, std::optional<CoverFormat>& format,
                      const QString& name, const QString& value)
{
    try {
        applyCoverValue(request, format, dashed(name), value);
    } catch (const UsageError& error) {
        return error.problem;
    }
    return QString();
}

void setCoverFlag(RenderRequest& request, const QString& name, bool on)
{
    // The flag is the reverse of the field: true clears `credit`, and false sets it again, so a
    // manifest entry can undo a --no-credit given as a default. Other names change nothing.
    if (name == QLatin1String("no-credit"))
        request.credit = !on;
}

QString coverOptionOf(Field field)
{
    return QLatin1String(settingKeyOf(field).name);
}

QString renderUsage()
{
    // Fixed text: the defaults and limits in it are typed in, so a change to MinCoverQuality,
    // defaultCoverOutput or the list of options has to be made here as well.
    return QStringLiteral(
        "Usage: quillbox-render [options] [--] [PICTURE...]\n"
        "       quillbox-render [options] --manifest FILE\n"
        "Composes a software cover from each PICTURE (a JPEG or BMP file, or a PNG, GIF\n"
        "or other picture Qt can read; - reads it from standard input; the built-in\n"
        "sample picture when none is given) and writes it as a 24-bit BMP, a PNG, a\n"
        "JPEG or a WebP, as the output's extension says.\n"
        "\n"
        "  -o, --output FILE        the cover to write (default cover.bmp, or cover.png\n"
        "                           and so on after --format; - for standard\n"
        "                           output); {name} stands for the picture's\n"
        "                           file name without its extension, {index} for its\n"
        "                           position from 1 ({index:03} pads it with zeros to\n"
        "                           3 digits): one of them is needed for several\n"
        "                           pictures\n"
        "      --format bmp|png|jpeg|webp\n"
        "                           the file format (default: by the output's\n"
        "                           extension, .bmp, .png, .jpg, .jpeg or .webp in any\n"
        "                           letter case, which --format must not contradict;\n"
        "                           bmp on standard output)\n"
        "      --quality N          JPEG quality, 1 to 100 (92; from 90 on, colour is\n"
        "                           kept at every pixel); makes a WebP lossy at that\n"
        "                           quality (lossless without)\n"
        "      --width N            cover width (800)\n"
        "      --height N           cover height (600)\n"
        "      --caption TEXT       caption on the picture's lower edge (none)\n"
        "      --top R,G,B          top colour of the background (0,0,0)\n"
        "      --bottom R,G,B       bottom colour of the background (0,0,0)\n"
        "      --transparent R,G,B  colour keyed out of the picture (255,0,255)\n"
        "      --mirror-length N    reflection length (200)\n"
        "      --start-shading N    reflection's starting shade (100)\n"
        "      --shadow-length N    floor shadow length (50)\n"
        "      --shadow-angle N     shadow angle from the vertical, degrees (30)\n"
        "      --shadow-color R,G,B shadow colour (127,127,127)\n"
        "      --offset DX,DY       move the picture from the centre, in cover pixels\n"
        "      --background transparent|opaque\n"
        "                           transparent: only the background is left out, the\n"
        "                           shadow and reflection fade into alpha (PNG, WebP)\n"
        "      --fit-picture WxH    scale a picture larger than W × H down to fit it,\n"
        "                           keeping its proportions (area averaging)\n"
        "      --no-credit          leave out the credit line\n"
        "      --preset FILE        take the settings above and --offset from a preset,\n"
        "                           a JSON object as --save-preset writes it; options\n"
        "                           given here override it, before or after it\n"
        "      --save-preset FILE   write the settings of this command line, its\n"
        "                           --preset's included, as a preset (- for standard\n"
        "                           output), and render nothing\n"
        "      --manifest FILE      the covers to make, from a JSON array of objects, one\n"
        "                           per cover: \"picture\", \"output\", \"preset\" and any\n"
        "                           option above without its dashes (an entry's own keys\n"
        "                           override its preset); the options given here are the\n"
        "                           defaults of every cover\n"
        "      --jobs N             covers rendered at once (default: one per core)\n"
        "  -h, --help               show this help\n"
        "      --version            show the version\n"
        "  --                       end of options: what follows are pictures\n");
}

ParsedCommand parseRenderArguments(const QStringList& arguments)
{
    ParsedCommand command;
    // A reference into `command`, so what the options set is already in the result when it is
    // returned.
    RenderRequest& request = command.request;
    ArgumentReader reader(arguments);
    // Kept apart from the output's value, so that "-o cover.bmp" given outright is not mistaken
    // for the default.
    bool outputNamed = false;
    // The first option given that says how a cover is written.
    QString outputChoice;
    const auto noteOutputChoice = [&outputChoice](const QString& name) {
        if (outputChoice.isEmpty())
            outputChoice = name;
    };
    try {
        while (!reader.atEnd()) {
            QString name;
            std::optional<QString> inlineValue;
            reader.next(name, inlineValue);

            // Tested before anything else: after "--" even "-h" or a second "--" is a picture.
            if (reader.optionsEnded()) {
                command.pictures << name;
                continue;
            }
            if (name == QLatin1String("--")) {
                reader.endOptions();
                continue;
            }
            if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
                takeNoValue(name, inlineValue);
                // Returns at once, so what follows --help is not checked, while a mistake before
                // it has already ended the parsing. --version works the same way.
                command.action = ParsedCommand::Action::Help;
                return command;
            }
            if (name == QLatin1String("--version")) {
                takeNoValue(name, inlineValue);
                command.action = ParsedCommand::Action::Version;
                return command;
            }
            if (name == QLatin1String("--no-credit")) {
                takeNoValue(name, inlineValue);
                request.credit = false;
                noteOutputChoice(name);
                continue;
            }
            if (name == QLatin1String("--manifest")) {
                // Given twice, the later file replaces the earlier one; --preset and --save-preset
                // do the same.
                command.manifest = fileOption(reader, name, inlineValue, false);
                continue;
            }
            if (name == QLatin1String("--preset")) {
                command.preset = fileOption(reader, name, inlineValue, true);
                continue;
            }
            if (name == QLatin1String("--save-preset")) {
                command.savePreset = fileOption(reader, name, inlineValue, false);
                continue;
            }
            if (name == QLatin1String("--jobs")) {
                command.jobs = jobCount(reader.value(name, inlineValue));
                noteOutputChoice(name);
                continue;
            }
            if (isCoverValueOption(name)) {
                applyCoverValue(request, command.format, name, reader.value(name, inlineValue));
                outputNamed = outputNamed || isOutputOption(name);
                // Settings and the offset make up the look, so they are noted by key ("top",
                // "offset") and may stand beside --save-preset. The others say how a cover is
                // written and are what checkSavingAPreset objects to. Cutting two characters is
                // right here, as both kinds begin with "--".
                if (settingOfOption(name) || name == QLatin1String("--offset"))
                    command.settingsGiven << name.mid(2);
                else
                    noteOutputChoice(name);
                continue;
            }
            // "-" alone is not an option but the picture read from standard input.
            if (name.startsWith(QLatin1Char('-')) && name != StandardStreamName)
                throw UsageError{QStringLiteral("unknown option %1").arg(name)};
            command.pictures << name;
        }
        // Waits for the end of the loop, because a picture or an output option may come after
        // --save-preset.
        if (command.savePreset)
            checkSavingAPreset(command, outputChoice);
    } catch (const UsageError& error) {
        // The rest of `command` holds whatever was read before the mistake, so a caller has to
        // look at the action first.
        command.action = ParsedCommand::Action::UsageError;
        command.problem = error.problem;
        return command;
    }
    // "--format webp" without an output writes cover.webp; an output given by name is kept as it
    // is.
    if (!outputNamed && command.format)
        request.output = defaultCoverOutput(*command.format);
    // Needed once more because the line above may have changed the output, and because a command
    // without cover options has not worked out a format yet.
    request.format = coverFormatFor(request.output, command.format).value_or(CoverFormat::Bmp);
    return command;
}

} // namespace quill
