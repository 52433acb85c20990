#pragma once

// Telvor's texts in the user's language: "telvor_" + locale name, ".qm" files shipped beside the
// program. A missing file leaves the texts in English. Qt's own texts come from Qt's installation.

class QLocale;
class QTranslator;

// Loads the translation for the locale into the translator; false when there is none.
bool loadTranslation(QTranslator& translator, const QLocale& locale);
// Loads Qt's own texts (file dialogs, standard buttons, input dialogs) for the locale from Qt's
// translations folder ("qtbase_" + locale name); false when they are not installed.
bool loadQtTranslation(QTranslator& translator, const QLocale& locale);
