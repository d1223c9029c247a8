#pragma once

#include "ui/dialogs.h"

#include <QList>
#include <QString>

#include <deque>
#include <optional>

namespace spritel::ui::test {

// Dialogs that answer from a script and record what the windows showed.
class AnsweringDialogs : public Dialogs {
public:
    struct Shown {
        enum class Kind { Message, Question, Error };
        Kind kind;
        QString text;
        QString caption;
    };

    // Next file dialog answers: the chosen files (confirm) or nullopt (cancel).
    std::deque<std::optional<FileDialogAnswer>> fileAnswers;
    // Next question answers: true for OK. A question with no answer left is cancelled.
    std::deque<bool> questionAnswers;

    QList<Shown> shown;
    QList<FileDialog> fileDialogs;

    void confirmFiles(const QStringList& files, int filterIndex = 1)
    {
        fileAnswers.push_back(FileDialogAnswer{files, filterIndex});
    }
    void cancelFiles() { fileAnswers.push_back(std::nullopt); }

    qsizetype count(Shown::Kind kind) const
    {
        qsizetype n = 0;
        for (const Shown& s : shown)
            n += s.kind == kind ? 1 : 0;
        return n;
    }

    std::optional<FileDialogAnswer> runFileDialog(const FileDialog& dialog) override
    {
        fileDialogs.append(dialog);
        if (fileAnswers.empty())
            return std::nullopt;
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    void message(const QString& text, const QString& caption) override
    {
        shown.append({Shown::Kind::Message, text, caption});
    }

    bool question(const QString& text, const QString& caption) override
    {
        shown.append({Shown::Kind::Question, text, caption});
        if (questionAnswers.empty())
            return false;
        const bool answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }

    void error(const QString& text) override { shown.append({Shown::Kind::Error, text, QString()}); }
};

} // namespace spritel::ui::test
