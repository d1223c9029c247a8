#include "tests/ui/scripted_dialogs.h"

#include <utility>

namespace spritel::ui::test {

void ScriptedDialogs::confirmFiles(const QStringList& files, int filterIndex)
{
    fileAnswers_.push_back({true, FileDialogAnswer{files, filterIndex}});
}

void ScriptedDialogs::cancelFiles()
{
    fileAnswers_.push_back({false, {}});
}

void ScriptedDialogs::answerQuestion(bool ok)
{
    questionAnswers_.push_back(ok);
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
    if (fileAnswers_.empty()) {
        unanswered.append(dialog.name);
        return std::nullopt;
    }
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

} // namespace spritel::ui::test
