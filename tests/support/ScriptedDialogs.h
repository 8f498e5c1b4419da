#pragma once

#include "Dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace quill::test {

// UserDialogs for headless tests: every dialog answers from a queue the test
// fills beforehand, and every call is recorded. A dialog called with an
// empty queue is a test failure and answers as if cancelled.
class ScriptedDialogs : public UserDialogs {
public:
    // Answers, taken in order; std::nullopt stands for Cancel. A save answer
    // that the dialog's check refuses is not returned: its refusal is
    // recorded and the next answer taken, as a user who reads the refusal
    // and chooses again in the dialog that stays open.
    void answerOpen(std::optional<QString> path) { openAnswers_.push_back(std::move(path)); }
    void answerSave(std::optional<QString> path) { saveAnswers_.push_back(std::move(path)); }
    void answerColor(std::optional<ColorRef> color) { colorAnswers_.push_back(color); }
    void answerQuestion(bool yes) { questionAnswers_.push_back(yes); }
    void cancelOpen() { answerOpen(std::nullopt); }
    void cancelSave() { answerSave(std::nullopt); }
    void cancelColor() { answerColor(std::nullopt); }

    // Run while the dialog is "shown", before it answers: lets a test look at
    // the state the program is in at that moment.
    std::function<void()> whileOpenShown;
    std::function<void()> whileSaveShown;
    std::function<void()> whileColorShown;

    // What was asked, in call order.
    int openCalls() const { return openCalls_; }
    const QStringList& proposedSaveNames() const { return proposedSaveNames_; }
    // The folders the save dialog was asked to open in.
    const QStringList& saveFolders() const { return saveFolders_; }
    // The texts of the names the save dialog's check refused.
    const QStringList& refusals() const { return refusals_; }
    const QStringList& questions() const { return questions_; }
    const std::vector<ColorRef>& initialColors() const { return initialColors_; }
    const QStringList& errors() const { return errors_; }
    const QStringList& notes() const { return notes_; }
    // Every call as one line: "open", "remember: <path>", "save: <name>",
    // "refused: <text>", "color: #rrggbb", "error: <text>", "note: <text>",
    // "question: <text>".
    const QStringList& log() const { return log_; }

    // True when every queued answer has been used.
    bool allAnswersUsed() const
    {
        return openAnswers_.empty() && saveAnswers_.empty() && colorAnswers_.empty() &&
               questionAnswers_.empty();
    }

    std::optional<QString> openPicture() override;
    void rememberOpenedPicture(const QString& path) override;
    std::optional<QString> savePicture(const QString& folder, const QString& proposedName,
                                       const SaveNameCheck& check) override;
    std::optional<ColorRef> pickColor(ColorRef initial) override;
    void showError(const QString& text) override;
    void showNote(const QString& text) override;
    bool askYesOrNo(const QString& question) override;

private:
    std::deque<std::optional<QString>> openAnswers_;
    std::deque<std::optional<QString>> saveAnswers_;
    std::deque<std::optional<ColorRef>> colorAnswers_;
    std::deque<std::optional<bool>> questionAnswers_;
    int openCalls_ = 0;
    QStringList proposedSaveNames_;
    QStringList saveFolders_;
    QStringList refusals_;
    QStringList questions_;
    std::vector<ColorRef> initialColors_;
    QStringList errors_;
    QStringList notes_;
    QStringList log_;
};

} // namespace quill::test
