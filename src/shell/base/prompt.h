#pragma once
// Every message box, question, input box and file dialog goes through this
// interface, so tests can answer them from a script.

#include "accesspoint.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kesta {

class Prompt
{
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompt() = default;
    // A modal box with one OK button.
    virtual void message(Icon icon, const QString &title, const QString &text) = 0;
    // Yes/No (or Yes/No/Cancel when withCancel) question; Enter gives
    // defaultAnswer. A question before something is erased or overwritten
    // names the device and defaults to No (see destructiveQuestion).
    virtual Answer question(Icon icon, const QString &title, const QString &text, bool withCancel = false,
                            Answer defaultAnswer = Answer::Yes) = 0;
    // A Yes/No question with a table under its text, a row of cells per item
    // and the columns named by header (what a write is about to change: the
    // field, its value on the device, the value written). The table scrolls
    // when it is long; without rows only the text shows. Enter gives
    // defaultAnswer. Unless a prompt shows tables, the rows become lines of
    // the text.
    virtual Answer tableQuestion(Icon icon, const QString &title, const QString &text, const QStringList &header,
                                 const QList<QStringList> &rows, Answer defaultAnswer = Answer::No)
    {
        QStringList lines{text};
        if (!rows.isEmpty())
            lines << header.join(QStringLiteral(" | "));
        for (const QStringList &row : rows)
            lines << row.join(QStringLiteral(" | "));
        return question(icon, title, lines.join(QLatin1Char('\n')), false, defaultAnswer);
    }
    // A Yes/No question before an erase or overwrite: No is the default.
    Answer destructiveQuestion(const QString &title, const QString &text)
    {
        return question(Icon::Question, title, text, false, Answer::No);
    }
    // A Yes/No question that does not wait for its answer: `answered` gets it
    // later, and whatever runs meanwhile goes on (a key write must not stop
    // while a box is open). Enter gives defaultAnswer; closing the box is No.
    virtual void questionLater(Icon icon, const QString &title, const QString &text, Answer defaultAnswer,
                               std::function<void(Answer)> answered) = 0;
    // Text input; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &label, const QString &initial) = 0;
    // File dialogs; empty when cancelled. filter as in QFileDialog ("CSV (*.csv)").
    virtual QString openFileName(const QString &caption, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix) = 0;
    // An existing folder; empty when cancelled.
    virtual QString existingFolder(const QString &caption) = 0;
    // One of the items (its index); nullopt when cancelled.
    virtual std::optional<int> chooseItem(const QString &caption, const QString &label, const QStringList &items) = 0;
    // Which access point of a controller that works with two: First or
    // Second; nullopt when the operator closed the chooser.
    virtual std::optional<AccessPoint> chooseAccessPoint() = 0;

    // Shorthands for the standard boxes.
    void information(const QString &text, const QString &title = {}) { message(Icon::Information, title, text); }
    // Titled "Ошибка" in the interface language unless a title is given.
    void error(const QString &text, const QString &title = QString())
    {
        message(Icon::Error, title.isEmpty() ? QCoreApplication::translate("Prompt", "Ошибка") : title, text);
    }
};

} // namespace kesta
