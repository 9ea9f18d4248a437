#pragma once
// What a page shows the operator, gathered from its widget tree: labels,
// buttons, group titles, combo items, line-edit placeholders, tooltips,
// window titles, menu actions, table headers and cells (text and tooltip).
// Each text comes with where it was found, for the failure message.
// Also the English catalogue for a test's lifetime, as the programs load it.

#include "scriptedprompt.h"
#include "translationloader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace kesta::test {

inline bool hasCyrillic(const QString &text)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

inline QString widgetPlace(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + name;
}

// "place: text" for every text the widget and its children show; rows of
// item views up to maxRows.
inline QStringList shownTexts(QWidget *root, int maxRows = 50)
{
    QStringList out;
    const auto add = [&out](const QString &where, const QString &text) {
        if (!text.trimmed().isEmpty())
            out << where + QStringLiteral(": ") + text;
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        const QString at = widgetPlace(w);
        add(at + QStringLiteral(" tooltip"), w->toolTip());
        if (w->isWindow())
            add(at + QStringLiteral(" title"), w->windowTitle());
        if (auto *l = qobject_cast<QLabel *>(w))
            add(at, l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(at, b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            add(at, g->title());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            add(at + QStringLiteral(" placeholder"), e->placeholderText());
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                add(at + QStringLiteral(" item"), c->itemText(i));
        if (auto *m = qobject_cast<QMenu *>(w))
            for (QAction *a : m->actions())
                add(at + QStringLiteral(" action"), a->text());
        if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
            const QAbstractItemModel *model = v->model();
            if (!model || qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            for (int c = 0; c < model->columnCount(); ++c) {
                add(at + QStringLiteral(" header"), model->headerData(c, Qt::Horizontal).toString());
                add(at + QStringLiteral(" header tooltip"), model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
            for (int r = 0; r < std::min(model->rowCount(), maxRows); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QModelIndex i = model->index(r, c);
                    add(at + QStringLiteral(" cell"), i.data().toString());
                    add(at + QStringLiteral(" cell tooltip"), i.data(Qt::ToolTipRole).toString());
                }
        }
    }
    return out;
}

// Visible labels, buttons, check boxes and combo boxes that the layout made
// narrower than their text needs (a combo box: its longest item), as
// "place: text (width < needed)".
inline QStringList cutTexts(QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->wordWrap() || l->text().isEmpty())
                continue;
            text = l->text();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (b->text().isEmpty())
                continue;
            text = b->text();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            text = c->currentText();
        } else {
            continue;
        }
        const int needed = w->minimumSizeHint().isValid() ? std::max(w->minimumSizeHint().width(), 0) : 0;
        const int hint = w->sizeHint().width();
        if (w->width() < std::max(needed, hint))
            out << QStringLiteral("%1: %2 (%3 < %4)").arg(widgetPlace(w), text).arg(w->width()).arg(std::max(needed, hint));
    }
    return out;
}

// Saves a picture of the widget as FOLDER/NAME.png when KESTA_SCREENSHOTS
// names a folder (for looking at the layout by eye).
inline void screenshot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("KESTA_SCREENSHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

inline QStringList cyrillicTexts(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        if (hasCyrillic(t))
            out << t;
    return out;
}

// Titles and texts of every question and message the prompt was given.
inline QString promptTexts(const ScriptedPrompt &prompt)
{
    QStringList out;
    for (const ScriptedPrompt::Call &c : prompt.calls)
        out << c.title << c.text;
    return out.join(QLatin1Char('\n'));
}

// The English catalogue installed while it lives; Russian (no catalogue of
// ours) again when it goes.
struct English
{
    TranslationLoader loader;
    bool ok = false;
    English() { ok = loader.load(QStringLiteral("en")); }
    ~English() { loader.unload(); }
    English(const English &) = delete;
    English &operator=(const English &) = delete;
};

} // namespace kesta::test
