#include "widgetprompt.h"

#include "accesspointdialog.h"
#include "windowtitle.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QCoreApplication>

namespace kesta {

static QMessageBox::Icon toIcon(Prompt::Icon i)
{
    switch (i) {
    case Prompt::Icon::Information: return QMessageBox::Information;
    case Prompt::Icon::Warning: return QMessageBox::Warning;
    case Prompt::Icon::Error: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString WidgetPrompt::shownTitle(const QString &title) const
{
    // A box without a title of its own bears the program's, not the name
    // the window system would make up.
    if (title.isEmpty() && m_parent)
        return m_parent->window()->windowTitle();
    return title;
}

void WidgetPrompt::message(Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(toIcon(icon), shownTitle(title), text, QMessageBox::Ok, m_parent);
    box.exec();
}

Prompt::Answer WidgetPrompt::question(Icon icon, const QString &title, const QString &text, bool withCancel,
                                      Answer defaultAnswer)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(toIcon(icon), shownTitle(title), text, buttons, m_parent);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("WidgetPrompt", "Да"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("WidgetPrompt", "Нет"));
    if (withCancel)
        box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("WidgetPrompt", "Отмена"));
    switch (defaultAnswer) {
    case Answer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
    case Answer::No: box.setDefaultButton(QMessageBox::No); break;
    case Answer::Cancel: box.setDefaultButton(withCancel ? QMessageBox::Cancel : QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return withCancel ? Answer::Cancel : Answer::No;
    }
}

std::optional<QString> WidgetPrompt::input(const QString &caption, const QString &label, const QString &initial)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(shownTitle(caption));
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    keepTitleWhole(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString WidgetPrompt::openFileName(const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, caption, QString(), filter);
}

QString WidgetPrompt::saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dlg(m_parent, caption, QString(), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(defaultSuffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

QString WidgetPrompt::existingFolder(const QString &caption)
{
    return QFileDialog::getExistingDirectory(m_parent, caption);
}

std::optional<int> WidgetPrompt::chooseItem(const QString &caption, const QString &label, const QStringList &items)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(shownTitle(caption));
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    keepTitleWhole(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = dialog.textValue();
    const qsizetype index = items.indexOf(chosen);
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

std::optional<AccessPoint> WidgetPrompt::chooseAccessPoint()
{
    if (m_accessPointDialog)
        return m_accessPointDialog->choose();
    AccessPointDialog dialog(m_parent);
    return dialog.choose();
}

} // namespace kesta
