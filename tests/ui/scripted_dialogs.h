#pragma once

#include "ui/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace spritel::ui::test {

// The window's dialogs answered from a script, with a record of everything shown. A file dialog
// or question that comes without a scripted answer is cancelled and noted in `unanswered`.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, Question, Error, YesNo, SaveQuestion };
    struct Shown {
        Kind kind;
        QString text;
        QString caption;
    };

    // The next file dialog is confirmed with these files and filter entry, or cancelled.
    void confirmFiles(const QStringList& files, int filterIndex = 1);
    void cancelFiles();
    // The next question is answered OK (true) or Cancel.
    void answerQuestion(bool ok);
    // The next yes/no question is answered Tak (true) or Nie.
    void answerYesNo(bool yes);
    // The next "save the changes?" question gets this answer; without one it is cancelled.
    void answerSave(SaveAnswer answer);

    QList<Shown> shown;             // message boxes, questions and error boxes, in order
    QList<FileDialog> fileDialogs;  // each file dialog as it was opened
    QStringList unanswered;         // what came without a scripted answer

    qsizetype count(Kind kind) const;
    QList<Shown> all(Kind kind) const;

    std::optional<FileDialogAnswer> runFileDialog(const FileDialog& dialog) override;
    void message(const QString& text, const QString& caption) override;
    bool question(const QString& text, const QString& caption) override;
    void error(const QString& text) override;
    bool yesNo(const QString& text, const QString& caption) override;
    SaveAnswer askToSave(const QString& text, const QString& caption) override;

private:
    struct FileAnswer {
        bool confirmed = false;
        FileDialogAnswer answer;
    };
    std::deque<FileAnswer> fileAnswers_;
    std::deque<bool> questionAnswers_;
    std::deque<bool> yesNoAnswers_;
    std::deque<SaveAnswer> saveAnswers_;
};

} // namespace spritel::ui::test
