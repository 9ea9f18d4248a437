#pragma once
// Prompt shown with Qt's standard dialogs.

#include "prompt.h"

class QWidget;

namespace kesta {

class AccessPointDialog;

class WidgetPrompt : public Prompt
{
public:
    explicit WidgetPrompt(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    // The access-point chooser the program keeps (its window TForm6); without
    // one, a chooser is made for each question.
    void setAccessPointDialog(AccessPointDialog *dialog) { m_accessPointDialog = dialog; }

    void message(Icon icon, const QString &title, const QString &text) override;
    Answer question(Icon icon, const QString &title, const QString &text, bool withCancel,
                    Answer defaultAnswer) override;
    void questionLater(Icon icon, const QString &title, const QString &text, Answer defaultAnswer,
                       std::function<void(Answer)> answered) override;
    Answer tableQuestion(Icon icon, const QString &title, const QString &text, const QStringList &header,
                         const QList<QStringList> &rows, Answer defaultAnswer) override;
    std::optional<QString> input(const QString &caption, const QString &label, const QString &initial) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix) override;
    QString existingFolder(const QString &caption) override;
    std::optional<int> chooseItem(const QString &caption, const QString &label, const QStringList &items) override;
    std::optional<AccessPoint> chooseAccessPoint() override;

private:
    // The title a box bears: its own, or the program's window title.
    QString shownTitle(const QString &title) const;

    QWidget *m_parent;
    AccessPointDialog *m_accessPointDialog = nullptr;
};

} // namespace kesta
