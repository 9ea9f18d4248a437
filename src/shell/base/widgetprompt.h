#pragma once
// Prompt shown with Qt's standard dialogs.

#include "prompt.h"

class QWidget;

namespace kesta {

class WidgetPrompt : public Prompt
{
public:
    explicit WidgetPrompt(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void message(Icon icon, const QString &title, const QString &text) override;
    Answer question(Icon icon, const QString &title, const QString &text, bool withCancel) override;
    std::optional<QString> input(const QString &caption, const QString &label, const QString &initial) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix) override;

private:
    QWidget *m_parent;
};

} // namespace kesta
