#pragma once

// Telvor's texts in the user's language: "telvor_" + locale name, ".qm" files shipped beside the
// program. A missing file leaves the texts in English.

class QLocale;
class QTranslator;

// Loads the translation for the locale into the translator; false when there is none.
bool loadTranslation(QTranslator& translator, const QLocale& locale);
