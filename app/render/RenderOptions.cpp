#include "RenderOptions.h"

#include <array>
#include <optional>

namespace quill {
namespace {

struct ScalarOption {
    const char* name;
    Field field;
};

constexpr ScalarOption scalarOptions[] = {
    {"--width", Field::CoverWidth},
    {"--height", Field::CoverHeight},
    {"--caption", Field::Caption},
    {"--mirror-length", Field::ReflectionLength},
    {"--start-shading", Field::StartShading},
    {"--shadow-length", Field::ShadowLength},
    {"--shadow-angle", Field::ShadowAngle},
};

struct ColourOption {
    const char* name;
    std::array<Field, 3> fields;
};

constexpr ColourOption colourOptions[] = {
    {"--top", {Field::TopRed, Field::TopGreen, Field::TopBlue}},
    {"--bottom", {Field::BottomRed, Field::BottomGreen, Field::BottomBlue}},
    {"--transparent", {Field::TransparentRed, Field::TransparentGreen, Field::TransparentBlue}},
    {"--shadow-color", {Field::ShadowRed, Field::ShadowGreen, Field::ShadowBlue}},
};

struct UsageError {
    QString problem;
};

class ArgumentReader {
public:
    explicit ArgumentReader(const QStringList& arguments) : args_(arguments) {}

    bool atEnd() const { return index_ >= args_.size(); }

    // Splits "--name=value" and takes the value of "--name value" from the next argument.
    void next(QString& name, std::optional<QString>& inlineValue)
    {
        const QString arg = args_[index_++];
        const qsizetype eq = !optionsEnded_ && arg.startsWith(QLatin1String("--"))
                                 ? arg.indexOf(QLatin1Char('='))
                                 : -1;
        name = eq < 0 ? arg : arg.left(eq);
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
        return args_[index_++];
    }

private:
    const QStringList& args_;
    qsizetype index_ = 0;
    bool optionsEnded_ = false;
};

QStringList splitParts(const QString& name, const QString& value, int count, const char* shape)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != count)
        throw UsageError{QStringLiteral("option %1 takes %2").arg(name, QLatin1String(shape))};
    return parts;
}

void takePicture(RenderRequest& request, const QString& path)
{
    if (request.picturePath)
        throw UsageError{QStringLiteral("only one picture can be given")};
    request.picturePath = path;
}

bool endsWithPng(const QString& path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

} // namespace

QString renderUsage()
{
    return QStringLiteral(
        "Usage: quillbox-render [options] [--] [PICTURE]\n"
        "Composes a software cover from PICTURE (a JPEG or BMP file; - reads it from\n"
        "standard input; the built-in sample picture when none is given) and writes\n"
        "it as a 24-bit BMP or a PNG.\n"
        "\n"
        "  -o, --output FILE        the cover to write (default cover.bmp; - for\n"
        "                           standard output)\n"
        "      --format bmp|png     the file format (default: png for *.png, else bmp)\n"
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
        "      --no-credit          leave out the credit line\n"
        "  -h, --help               show this help\n"
        "      --version            show the version\n"
        "  --                       end of options: what follows is the picture\n");
}

ParsedCommand parseRenderArguments(const QStringList& arguments)
{
    ParsedCommand command;
    RenderRequest& request = command.request;
    std::optional<CoverFormat> format;
    ArgumentReader reader(arguments);
    try {
        while (!reader.atEnd()) {
            QString name;
            std::optional<QString> inlineValue;
            reader.next(name, inlineValue);

            if (reader.optionsEnded()) {
                takePicture(request, name);
                continue;
            }
            if (name == QLatin1String("--")) {
                reader.endOptions();
                continue;
            }
            if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
                command.action = ParsedCommand::Action::Help;
                return command;
            }
            if (name == QLatin1String("--version")) {
                command.action = ParsedCommand::Action::Version;
                return command;
            }
            if (name == QLatin1String("--no-credit")) {
                request.credit = false;
                continue;
            }
            if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
                request.output = reader.value(name, inlineValue);
                if (request.output.isEmpty())
                    throw UsageError{QStringLiteral("option %1 needs a file name").arg(name)};
                continue;
            }
            if (name == QLatin1String("--format")) {
                const QString value = reader.value(name, inlineValue);
                if (value.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
                    format = CoverFormat::Bmp;
                else if (value.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
                    format = CoverFormat::Png;
                else
                    throw UsageError{QStringLiteral("--format takes bmp or png")};
                continue;
            }
            if (name == QLatin1String("--offset")) {
                const QStringList parts =
                    splitParts(name, reader.value(name, inlineValue), 2, "DX,DY");
                request.offsetX = parts[0];
                request.offsetY = parts[1];
                continue;
            }
            bool known = false;
            for (const ScalarOption& option : scalarOptions) {
                if (name == QLatin1String(option.name)) {
                    request.fields.set(option.field, reader.value(name, inlineValue));
                    known = true;
                }
            }
            for (const ColourOption& option : colourOptions) {
                if (name == QLatin1String(option.name)) {
                    const QStringList parts =
                        splitParts(name, reader.value(name, inlineValue), 3, "R,G,B");
                    for (int i = 0; i < 3; ++i)
                        request.fields.set(option.fields[size_t(i)], parts[i]);
                    known = true;
                }
            }
            if (known)
                continue;
            if (name.startsWith(QLatin1Char('-')) && name != StandardStreamName)
                throw UsageError{QStringLiteral("unknown option %1").arg(name)};
            takePicture(request, name);
        }
    } catch (const UsageError& error) {
        command.action = ParsedCommand::Action::UsageError;
        command.problem = error.problem;
        return command;
    }
    request.format =
        format.value_or(endsWithPng(request.output) ? CoverFormat::Png : CoverFormat::Bmp);
    return command;
}

} // namespace quill
