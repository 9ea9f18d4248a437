#pragma once
// The texts of kestacan-cli in the interface language: written in Russian,
// as the Russian interface shows them, and looked up in the program's
// catalogue under the context "CliText" when another language is chosen
// (see TranslationLoader). Usage lines registered before the catalogue is
// installed are marked with QT_TRANSLATE_NOOP("CliText", ...) and translated
// when printed.

#include <QCoreApplication>

class CliText
{
    Q_DECLARE_TR_FUNCTIONS(CliText)
};
