// Qt's own texts in the interface language: with the Russian catalogue
// loaded, the file dialog, the standard buttons and the context menus of line
// edits and spin boxes speak Russian; without it (or for a language Qt has no
// catalogue of) they stay English and the loader says why.

#include "translationloader.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kesta;

namespace {

// The texts of a menu's actions without accelerator marks and shortcuts.
QStringList actionTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            out << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    return out;
}

QStringList lineEditMenu()
{
    QLineEdit edit(QStringLiteral("12345"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    return actionTexts(menu.get());
}

QStringList textEditMenu()
{
    QPlainTextEdit edit(QStringLiteral("трасса"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    return actionTexts(menu.get());
}

// Texts of the buttons of Qt's own (not the desktop's) file dialog.
QStringList fileDialogButtons(QFileDialog::AcceptMode mode)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    QStringList out;
    for (QAbstractButton *b : dialog.findChild<QDialogButtonBox *>()->buttons())
        out << b->text().remove(QLatin1Char('&'));
    return out;
}

QString standardButton(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return box.button(which)->text().remove(QLatin1Char('&'));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void russianQtTexts()
    {
        TranslationLoader loader;
        QVERIFY2(loader.load(TranslationLoader::kInterfaceLanguage), qPrintable(loader.errorString()));
        QCOMPARE(TranslationLoader::kInterfaceLanguage, QStringLiteral("ru"));

        const QStringList open = fileDialogButtons(QFileDialog::AcceptOpen);
        QVERIFY2(open.contains(QStringLiteral("Отмена")), qPrintable(open.join(QLatin1Char('|'))));
        QVERIFY2(open.contains(QStringLiteral("Открыть")), qPrintable(open.join(QLatin1Char('|'))));
        const QStringList save = fileDialogButtons(QFileDialog::AcceptSave);
        QVERIFY2(save.contains(QStringLiteral("Сохранить")), qPrintable(save.join(QLatin1Char('|'))));

        const QStringList edit = lineEditMenu();
        for (const char *text : {"Копировать", "Вставить", "Выделить всё"})
            QVERIFY2(edit.contains(QString::fromUtf8(text)), qPrintable(edit.join(QLatin1Char('|'))));
        const QStringList trace = textEditMenu();
        QVERIFY2(trace.contains(QStringLiteral("Копировать")), qPrintable(trace.join(QLatin1Char('|'))));

        QCOMPARE(standardButton(QDialogButtonBox::Yes), QStringLiteral("Да"));
        QCOMPARE(standardButton(QDialogButtonBox::No), QStringLiteral("Нет"));
        QCOMPARE(standardButton(QDialogButtonBox::Cancel), QStringLiteral("Отмена"));

        // Taken out again: English.
        loader.unload();
        QVERIFY(lineEditMenu().contains(QStringLiteral("Copy")));
        QCOMPARE(standardButton(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
    }

    void missingCatalogue()
    {
        TranslationLoader loader;
        QTemporaryDir empty;
        QVERIFY(!loader.load(QStringLiteral("ru"), empty.path()));
        QVERIFY(loader.errorString().contains(QStringLiteral("qtbase_ru.qm")));
        // A language without a catalogue of ours.
        QVERIFY(!loader.load(QStringLiteral("xx")));
        QVERIFY(loader.errorString().contains(QStringLiteral("kestacan_xx.qm")));
        QVERIFY(lineEditMenu().contains(QStringLiteral("Copy")));
        // A later load replaces nothing it has not installed, and works.
        QVERIFY(loader.load(QStringLiteral("ru")));
        QVERIFY(lineEditMenu().contains(QStringLiteral("Копировать")));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
