/*
 * Loads translation files for a locale into a QTranslator: the program's own from its translations
 * folder, and Qt's from Qt's installation.
 */
#include "translation.h"

#include "programFiles.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadTranslation(QTranslator& translator, const QLocale& locale) {
    // Tries "telvor_cs_CZ", then "telvor_cs", for each of the locale's UI languages.
    return translator.load(locale, QStringLiteral("telvor"), QStringLiteral("_"),
                           programFiles::translationsDir());
}

bool loadQtTranslation(QTranslator& translator, const QLocale& locale) {
    // Uses the same naming scheme as loadTranslation, with the prefix "qtbase" and Qt's
    // translations path.
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
