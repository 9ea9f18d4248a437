/*
 * Answers the program's Prompt calls with Qt dialogs parented to m_parent. Most methods build a
 * box, run exec and turn the button pressed into a Prompt answer, an optional value or an empty
 * string. Titles pass through shownTitle, so an untitled box takes the parent window's title. The
 * input and choice dialogs also go through keepTitleWhole, so that title is not cut. questionLater
 * is the one box that does not run its own loop; its answer reaches the caller through a callback
 * when the box finishes.
 */
#include "widgetprompt.h"

#include "accesspointdialog.h"
#include "windowtitle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kesta {

static QMessageBox::Icon toIcon(Prompt::Icon i)
{
    switch (i) {
    case Prompt::Icon::Information: return QMessageBox::Information;
    case Prompt::Icon::Warning: return QMessageBox::Warning;
    case Prompt::Icon::Error: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    }
    // Reached only for an Icon value outside the four cases; such a box shows no icon.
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

namespace {

// A Yes/No (and Cancel) box with the buttons in the interface language and
// the default answer on Enter.
void setUpQuestion(QMessageBox &box, bool withCancel, Prompt::Answer defaultAnswer)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons);
    // The texts are looked up in the WidgetPrompt translation context, so the buttons follow the
    // interface language.
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("WidgetPrompt", "Да"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("WidgetPrompt", "Нет"));
    if (withCancel)
        box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("WidgetPrompt", "Отмена"));
    switch (defaultAnswer) {
    case Prompt::Answer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
    case Prompt::Answer::No: box.setDefaultButton(QMessageBox::No); break;
    // Without a Cancel button, a Cancel default falls back to No, because the default must be a
    // button the box actually has.
    case Prompt::Answer::Cancel: box.setDefaultButton(withCancel ? QMessageBox::Cancel : QMessageBox::No); break;
    }
}

} // namespace

Prompt::Answer WidgetPrompt::question(Icon icon, const QString &title, const QString &text, bool withCancel,
                                      Answer defaultAnswer)
{
    QMessageBox box(toIcon(icon), shownTitle(title), text, QMessageBox::NoButton, m_parent);
    setUpQuestion(box, withCancel, defaultAnswer);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, such as a box closed from its title bar, counts as Cancel when Cancel is
    // shown and as No otherwise.
    default: return withCancel ? Answer::Cancel : Answer::No;
    }
}

void WidgetPrompt::questionLater(Icon icon, const QString &title, const QString &text, Answer defaultAnswer,
                                 std::function<void(Answer)> answered)
{
    // The box outlives this call and deletes itself once closed (WA_DeleteOnClose). The callback
    // is moved into a lambda whose connection context is the box itself, so the connection goes
    // away with the box.
    auto *box = new QMessageBox(toIcon(icon), shownTitle(title), text, QMessageBox::NoButton, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    setUpQuestion(*box, false, defaultAnswer);
    QObject::connect(box, &QMessageBox::finished, box, [answered = std::move(answered)](int result) {
        // Only Yes counts as Yes; any other ending, including closing the box, reports No.
        answered(result == QMessageBox::Yes ? Answer::Yes : Answer::No);
    });
    // Shown without a loop of its own: the caller's work goes on.
    box->open();
}

Prompt::Answer WidgetPrompt::tableQuestion(Icon icon, const QString &title, const QString &text,
                                           const QStringList &header, const QList<QStringList> &rows,
                                           Answer defaultAnswer)
{
    QDialog box(m_parent);
    box.setObjectName(QStringLiteral("TableQuestion"));
    box.setWindowTitle(shownTitle(title));
    box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *iconLabel = new QLabel(&box);
    // int(icon) indexes this array, so each Icon value must equal the position of its pixmap here.
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                              QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion};
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    iconLabel->setPixmap(box.style()->standardIcon(pixmaps[int(icon)], nullptr, &box).pixmap(iconSize, iconSize));
    iconLabel->setAlignment(Qt::AlignTop);
    auto *textLabel = new QLabel(text, &box);
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(true);
    auto *top = new QHBoxLayout;
    top->addWidget(iconLabel);
    top->addWidget(textLabel, 1);

    auto *table = new QTableWidget(int(rows.size()), int(header.size()), &box);
    table->setHorizontalHeaderLabels(header);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setWordWrap(true);
    // The inner bound drops cells beyond the header's width, and rows shorter than the header
    // leave their last cells empty.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < header.size() && c < rows.at(r).size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    // The first column as wide as its texts (up to half the table), the
    // others share the rest; rows as high as their wrapped texts.
    QHeaderView *columns = table->horizontalHeader();
    // No column grows past 300 pixels, content-sized or not; longer cell text wraps because word
    // wrap is on.
    columns->setMaximumSectionSize(300);
    columns->setSectionResizeMode(QHeaderView::Stretch);
    // With a single column, that column stays stretched to the full width instead of shrinking to
    // its text.
    if (header.size() > 1)
        columns->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A few rows take the height they need, not a scroll area's default.
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // An empty row list hides the table, leaving only the text and the buttons.
    table->setVisible(!rows.isEmpty());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, &box);
    QPushButton *yes = buttons->button(QDialogButtonBox::Yes);
    QPushButton *no = buttons->button(QDialogButtonBox::No);
    yes->setText(QCoreApplication::translate("WidgetPrompt", "Да"));
    no->setText(QCoreApplication::translate("WidgetPrompt", "Нет"));
    // Any default other than Yes, including Cancel, makes No the default, since this dialog has no
    // Cancel button.
    QPushButton *preferred = defaultAnswer == Answer::Yes ? yes : no;
    preferred->setDefault(true);
    preferred->setFocus();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);

    auto *v = new QVBoxLayout(&box);
    v->addLayout(top);
    v->addWidget(table, 1);
    v->addWidget(buttons);
    // A few rows fit the table's own height; more get a taller window.
    box.resize(640, rows.size() <= 6 ? box.sizeHint().height() : 480);
    // Escape or closing the window rejects the dialog, so either reads as No.
    return box.exec() == QDialog::Accepted ? Answer::Yes : Answer::No;
}

std::optional<QString> WidgetPrompt::input(const QString &caption, const QString &label, const QString &initial)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(shownTitle(caption));
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    // Widens the dialog so its title shows whole, both now and on every later show or title
    // change.
    keepTitleWhole(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString WidgetPrompt::openFileName(const QString &caption, const QString &filter)
{
    // An empty string means the operator cancelled.
    return QFileDialog::getOpenFileName(m_parent, caption, QString(), filter);
}

QString WidgetPrompt::saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dlg(m_parent, caption, QString(), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(defaultSuffix);
    // Cancelling, or accepting with no file selected, returns an empty string. The default suffix
    // is added to a name typed without one.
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
    // The combo is not editable, so the text returned is one of the items, and indexOf maps it
    // back to a position. With duplicates the first position wins: choosing the third entry of {A,
    // B, A} returns 0.
    const QString chosen = dialog.textValue();
    const qsizetype index = items.indexOf(chosen);
    // An index of -1 comes only from text that is not in items, for example when the list was
    // empty; that case gives no choice rather than an index.
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

std::optional<AccessPoint> WidgetPrompt::chooseAccessPoint()
{
    // A chooser set through setAccessPointDialog is reused. Otherwise a stack dialog is made that
    // lives only for this one question.
    if (m_accessPointDialog)
        return m_accessPointDialog->choose();
    AccessPointDialog dialog(m_parent);
    return dialog.choose();
}

} // namespace kesta
