#include "translation.h"

#include "programFiles.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool loadTranslation(QTranslator& translator, const QLocale& locale) {
    // Tries "telvor_cs_CZ", then "telvor_cs", for each of the locale's UI languages.
    return translator.load(locale, QStringLiteral("telvor"), QStringLiteral("_"),
                           programFiles::translationsDir());
}
