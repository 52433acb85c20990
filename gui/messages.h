#pragma once

// Every message box and one-line question of Telvor goes through here, so that a test can see
// what was asked (kind, title, text) and answer it without running a real modal loop.

#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace messages {

enum class Kind {
    Critical,
    Warning,
    Information,
    Question,
    About,
    AboutQt,
    TextInput,
    OpenFile,
    SaveFile,
    OpenFolder
};

// What is about to be shown.
struct Box {
    Kind kind = Kind::Information;
    QString title = {};
    QString text = {};   // the message, the label of a text question, or a file dialog's folder
    QString detail = {}; // the system's reason, shown under the message; may be empty
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QLineEdit::EchoMode echo = QLineEdit::Normal; // text questions only
    QString filter = {};                          // file dialogs only, as QFileDialog takes it
};

// How it was answered: the button pressed and, for a text question or a file dialog, the text
// entered or the file chosen (QMessageBox::Ok or QMessageBox::Cancel).
struct Answer {
    QMessageBox::StandardButton button = QMessageBox::Ok;
    QString text = {};
    QString filter = {}; // a file dialog's chosen filter; empty: its first
};

// While a responder is set, nothing is shown: the responder sees every box and answers it.
using Responder = std::function<Answer(const Box&)>;
void setResponder(Responder responder);

// A critical box titled "Error"; with more buttons than OK it asks, and returns the answer.
QMessageBox::StandardButton error(QWidget* parent, const QString& text, const QString& detail = {},
                                  QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// A warning box titled "Warning".
void warning(QWidget* parent, const QString& text, const QString& detail = {});
QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                            QMessageBox::No);
void about(QWidget* parent, const QString& title, const QString& text);
void aboutQt(QWidget* parent);

// A one-line text question; nothing when the user cancels.
std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                               QLineEdit::EchoMode echo = QLineEdit::Normal, const QString& initial = {});

// The platform's file dialogs; nothing when the user cancels. `chosenFilter`, when given, is set
// to the filter the user left chosen (one of `filter`'s entries).
std::optional<QString> askOpenFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                                       const QString& filter = {});
std::optional<QString> askSaveFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                                       const QString& filter = {}, QString* chosenFilter = nullptr);
// The platform's folder dialog; nothing when the user cancels.
std::optional<QString> askExistingFolder(QWidget* parent, const QString& caption, const QString& dir = {});

} // namespace messages
