#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

template <typename T>
std::optional<T> takeAnswer(std::deque<std::optional<T>>& queue, const char* dialog)
{
    if (queue.empty()) {
        ADD_FAILURE() << "the " << dialog << " dialog was shown but the test queued no answer";
        return std::nullopt;
    }
    const bool cancelled = !queue.front().has_value();
    T value = cancelled ? T() : *queue.front();
    queue.pop_front();
    if (cancelled)
        return std::nullopt;
    return value;
}

QString colorText(ColorRef c)
{
    return QStringLiteral("#%1%2%3")
        .arg(redOf(c), 2, 16, QLatin1Char('0'))
        .arg(greenOf(c), 2, 16, QLatin1Char('0'))
        .arg(blueOf(c), 2, 16, QLatin1Char('0'));
}

} // namespace

std::optional<QString> ScriptedDialogs::openPicture()
{
    ++openCalls_;
    log_ << QStringLiteral("open");
    if (whileOpenShown)
        whileOpenShown();
    return takeAnswer(openAnswers_, "open");
}

void ScriptedDialogs::rememberOpenedPicture(const QString& path)
{
    log_ << QStringLiteral("remember: ") + path;
}

std::optional<QString> ScriptedDialogs::savePicture(const QString& proposedName)
{
    proposedSaveNames_ << proposedName;
    log_ << QStringLiteral("save: ") + proposedName;
    if (whileSaveShown)
        whileSaveShown();
    return takeAnswer(saveAnswers_, "save");
}

std::optional<ColorRef> ScriptedDialogs::pickColor(ColorRef initial)
{
    initialColors_.push_back(initial);
    log_ << QStringLiteral("color: ") + colorText(initial);
    if (whileColorShown)
        whileColorShown();
    return takeAnswer(colorAnswers_, "colour");
}

void ScriptedDialogs::showError(const QString& text)
{
    errors_ << text;
    log_ << QStringLiteral("error: ") + text;
}

void ScriptedDialogs::showNote(const QString& text)
{
    notes_ << text;
    log_ << QStringLiteral("note: ") + text;
}

} // namespace quill::test
