/*
 * Replays prepared answers to the dialogs a window opens and records what the window asked. A test
 * queues its answers before it triggers the action; each kind of answer has its own first-in,
 * first-out queue, so order matters within a kind but not between kinds. An asking method records
 * the request first, then takes the front answer or falls back to a cancelling result, so it
 * returns at once and never waits for a user.
 */
#include "tests/ui/scripted_dialogs.h"

#include <utility>

namespace spritel::ui::test {

void ScriptedDialogs::confirmFiles(const QStringList& files, int filterIndex)
{
    fileAnswers_.push_back({true, FileDialogAnswer{files, filterIndex}});
}

void ScriptedDialogs::cancelFiles()
{
    // The empty answer is never read: runFileDialog returns nullopt as soon as it finds
    // `confirmed` false.
    fileAnswers_.push_back({false, {}});
}

void ScriptedDialogs::answerQuestion(bool ok)
{
    questionAnswers_.push_back(ok);
}

void ScriptedDialogs::answerYesNo(bool yes)
{
    yesNoAnswers_.push_back(yes);
}

void ScriptedDialogs::answerSave(SaveAnswer answer)
{
    saveAnswers_.push_back(answer);
}

qsizetype ScriptedDialogs::count(Kind kind) const
{
    return all(kind).size();
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::all(Kind kind) const
{
    QList<Shown> found;
    for (const Shown& box : shown)
        if (box.kind == kind)
            found.append(box);
    return found;
}

std::optional<FileDialogAnswer> ScriptedDialogs::runFileDialog(const FileDialog& dialog)
{
    fileDialogs.append(dialog);
    // A missing answer and a scripted cancel both give nullopt, but only the missing one leaves
    // the dialog's name in `unanswered`.
    if (fileAnswers_.empty()) {
        unanswered.append(dialog.name);
        return std::nullopt;
    }
    // Copied, not referenced: pop_front destroys the front element.
    const FileAnswer next = fileAnswers_.front();
    fileAnswers_.pop_front();
    if (!next.confirmed)
        return std::nullopt;
    return next.answer;
}

void ScriptedDialogs::message(const QString& text, const QString& caption)
{
    shown.append({Kind::Message, text, caption});
}

bool ScriptedDialogs::question(const QString& text, const QString& caption)
{
    shown.append({Kind::Question, text, caption});
    if (questionAnswers_.empty()) {
        unanswered.append(text);
        return false;
    }
    const bool ok = questionAnswers_.front();
    questionAnswers_.pop_front();
    return ok;
}

void ScriptedDialogs::error(const QString& text)
{
    shown.append({Kind::Error, text, QString()});
}

bool ScriptedDialogs::yesNo(const QString& text, const QString& caption)
{
    shown.append({Kind::YesNo, text, caption});
    if (yesNoAnswers_.empty()) {
        unanswered.append(text);
        return false;
    }
    const bool yes = yesNoAnswers_.front();
    yesNoAnswers_.pop_front();
    return yes;
}

Dialogs::SaveAnswer ScriptedDialogs::askToSave(const QString& text, const QString& caption)
{
    shown.append({Kind::SaveQuestion, text, caption});
    if (saveAnswers_.empty()) {
        unanswered.append(text);
        return SaveAnswer::Cancel;
    }
    const SaveAnswer answer = saveAnswers_.front();
    saveAnswers_.pop_front();
    return answer;
}

} // namespace spritel::ui::test
