#pragma once
// Prompt answered from a script, for tests: every call is recorded, and
// answers are taken from queues (defaults: No, cancelled input, no file).

#include "prompt.h"

#include <QQueue>
#include <QStringList>

namespace kesta {

class ScriptedPrompt : public Prompt
{
public:
    struct Call
    {
        QString kind; // "message", "question", "input", "open", "save", "folder", "choose"
        Icon icon = Icon::Information;
        QString title;
        QString text;
        Answer defaultAnswer = Answer::Yes; // question: what Enter would have given
        QStringList header = {};            // a table question's columns
        QList<QStringList> rows = {};       // and its rows
    };

    QList<Call> calls;
    QQueue<Answer> answers;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> files; // answers of the open, save and folder dialogs
    QQueue<std::optional<int>> choices;
    // The access-point chooser's answer (nullopt: closed), and how often it was asked.
    std::optional<AccessPoint> accessPoint;
    int accessPointQuestions = 0;

    void message(Icon icon, const QString &title, const QString &text) override
    {
        calls.append({QStringLiteral("message"), icon, title, text});
    }
    Answer question(Icon icon, const QString &title, const QString &text, bool, Answer defaultAnswer) override
    {
        calls.append({QStringLiteral("question"), icon, title, text, defaultAnswer});
        return answers.isEmpty() ? Answer::No : answers.dequeue();
    }
    // Answered at once, from the same queue as question().
    void questionLater(Icon icon, const QString &title, const QString &text, Answer defaultAnswer,
                       std::function<void(Answer)> answered) override
    {
        answered(question(icon, title, text, false, defaultAnswer));
    }
    Answer tableQuestion(Icon icon, const QString &title, const QString &text, const QStringList &header,
                         const QList<QStringList> &rows, Answer defaultAnswer) override
    {
        calls.append({QStringLiteral("question"), icon, title, text, defaultAnswer, header, rows});
        return answers.isEmpty() ? Answer::No : answers.dequeue();
    }
    std::optional<QString> input(const QString &caption, const QString &label, const QString &initial) override
    {
        calls.append({QStringLiteral("input"), Icon::Question, caption, label});
        if (inputs.isEmpty())
            return std::nullopt;
        const auto v = inputs.dequeue();
        return v ? v : std::optional<QString>();
        Q_UNUSED(initial);
    }
    // The file dialogs' filter is their text.
    QString openFileName(const QString &caption, const QString &filter) override
    {
        calls.append({QStringLiteral("open"), Icon::Question, caption, filter});
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString saveFileName(const QString &caption, const QString &filter, const QString &) override
    {
        calls.append({QStringLiteral("save"), Icon::Question, caption, filter});
        return files.isEmpty() ? QString() : files.dequeue();
    }

    QString existingFolder(const QString &caption) override
    {
        calls.append({QStringLiteral("folder"), Icon::Question, caption, {}});
        return files.isEmpty() ? QString() : files.dequeue();
    }
    std::optional<int> chooseItem(const QString &caption, const QString &label, const QStringList &items) override
    {
        calls.append({QStringLiteral("choose"), Icon::Question, caption, label + QLatin1Char('\n') + items.join(QLatin1Char('\n'))});
        return choices.isEmpty() ? std::nullopt : choices.dequeue();
    }

    std::optional<AccessPoint> chooseAccessPoint() override
    {
        ++accessPointQuestions;
        return accessPoint;
    }

    QString lastText() const { return calls.isEmpty() ? QString() : calls.last().text; }
};

} // namespace kesta
