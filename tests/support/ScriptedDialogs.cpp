/*
 * Plays the user's part in the dialogs. A call is recorded first, then the dialog's hook runs if
 * it has one, and only then is the next answer taken from that dialog's queue, so a hook sees its
 * own call in the log and can still queue the answer to it.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

template <typename T>
std::optional<T> takeAnswer(std::deque<std::optional<T>>& queue, const char* dialog)
{
    if (queue.empty()) {
        // ADD_FAILURE does not end the test, so the caller goes on with a cancelled dialog.
        ADD_FAILURE() << "the " << dialog << " dialog was shown but the test queued no answer";
        return std::nullopt;
    }
    const bool cancelled = !queue.front().has_value();
    // Copied out before pop_front destroys the element it comes from.
    T value = cancelled ? T() : *queue.front();
    queue.pop_front();
    if (cancelled)
        return std::nullopt;
    return value;
}

QString colorText(ColorRef c)
{
    // Each channel is padded to two digits: red 255, green 0, blue 10 gives #ff000a.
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

std::optional<QString> ScriptedDialogs::savePicture(const QString& folder,
                                                    const QString& proposedName,
                                                    const SaveNameCheck& check)
{
    proposedSaveNames_ << proposedName;
    saveFolders_ << folder;
    log_ << QStringLiteral("save: ") + proposedName;
    if (whileSaveShown)
        whileSaveShown();
    // Each pass uses up one answer. The loop ends on an accepted name, on Cancel, or on an empty
    // queue, which counts as Cancel; without a check every name is accepted.
    for (;;) {
        const std::optional<QString> chosen = takeAnswer(saveAnswers_, "save");
        const QString refusal = chosen && check ? check(*chosen) : QString();
        if (refusal.isEmpty())
            return chosen;
        refusals_ << refusal;
        log_ << QStringLiteral("refused: ") + refusal;
    }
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

bool ScriptedDialogs::askYesOrNo(const QString& question)
{
    questions_ << question;
    log_ << QStringLiteral("question: ") + question;
    // Cancel and an empty queue both count as no.
    return takeAnswer(questionAnswers_, "question").value_or(false);
}

} // namespace quill::test
